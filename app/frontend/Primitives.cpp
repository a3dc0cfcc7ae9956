/*
 * Builds the renderer's basic meshes on first use and keeps them in static storage, so the
 * returned references stay valid while the program runs.
 */
#include "app/frontend/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Frontend {

const Engine::Mesh& UnitMeshModel(UnitMesh mesh) {
    using Engine::MeshShape;
    auto unit = [](MeshShape shape) {
        Engine::MeshPart part;
        part.shape = shape;
        part.segments = 24;
        return Engine::Mesh({part});
    };
    // Indexed by the enum's value, so the order here must match UnitMesh.
    static const Engine::Mesh models[kUnitMeshCount] = {unit(MeshShape::Box), unit(MeshShape::Sphere),
                                                        unit(MeshShape::Cylinder),
                                                        unit(MeshShape::Hemisphere), unit(MeshShape::Plane)};
    return models[static_cast<int>(mesh)];
}

const Engine::Mesh& CapsuleModel(float heightOverDiameter) {
    static std::map<int, Engine::Mesh> models;
    // The height is keyed in 32nds, so 1.5 and 1.51 both give 48 and share a mesh. Its size comes
    // from the key, not the argument, so the result does not depend on which caller came first.
    int key = static_cast<int>(std::lround(std::max(heightOverDiameter, 1.0f) * 32));
    auto it = models.find(key);
    if (it != models.end()) return it->second;
    Engine::MeshPart part;
    part.shape = Engine::MeshShape::Capsule;
    part.size = {1, static_cast<float>(key) / 32, 1};
    part.segments = 16;
    return models.emplace(key, Engine::Mesh({part})).first->second;
}

}  // namespace Frontend
