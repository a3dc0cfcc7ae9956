#include "app/frontend/Primitives.h"

namespace Frontend {

const Engine::Mesh& UnitMeshModel(UnitMesh mesh) {
    using Engine::MeshShape;
    auto unit = [](MeshShape shape) {
        Engine::MeshPart part;
        part.shape = shape;
        part.segments = 24;
        return Engine::Mesh({part});
    };
    static const Engine::Mesh models[kUnitMeshCount] = {unit(MeshShape::Box), unit(MeshShape::Sphere),
                                                        unit(MeshShape::Cylinder),
                                                        unit(MeshShape::Hemisphere), unit(MeshShape::Plane)};
    return models[static_cast<int>(mesh)];
}

}  // namespace Frontend
