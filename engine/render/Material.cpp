/*
 * Looks up a material's named properties by linear search and holds the global sky material. If a
 * name occurs twice the first entry wins.
 */
#include "engine/render/Material.h"

namespace Engine {

float Material::GetFloat(std::string_view name, float fallback) const {
    for (auto& p : _floats)
        if (p.name == name) return p.value;
    return fallback;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    for (auto& p : _colors)
        if (p.name == name) return p.value;
    return fallback;
}

Vector4 Material::GetVector(std::string_view name, Vector4 fallback) const {
    for (auto& p : _vectors)
        if (p.name == name) return p.value;
    return fallback;
}

namespace {
const Material*& Sky() {
    static const Material* sky = nullptr;
    return sky;
}
}  // namespace

const Material* RenderSettings::skybox() {
    return Sky();
}
// Only the pointer is stored, without ownership, so the material must stay alive for as long as it
// is the sky.
void RenderSettings::SetSkybox(const Material* material) {
    Sky() = material;
}

}  // namespace Engine
