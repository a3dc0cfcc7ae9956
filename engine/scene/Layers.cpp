/*
 * Keeps one table of layer names, created on first use, and answers lookups by linear search, so
 * the lowest layer wins when two share a name.
 */
#include "engine/scene/Layers.h"

#include <array>

#include "engine/core/Errors.h"

namespace Engine::Layers {

namespace {
std::array<std::string, Count>& Names() {
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

const std::string& LayerToName(int layer) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return layer >= 0 && layer < Count ? Names()[layer] : empty;
}

int NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (Names()[i] == name) return i;
    return -1;
}

void SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= Count)
        throw ArgumentOutOfRangeError("Layers::SetLayerName: layer " + std::to_string(layer) +
                                      " is not in 0..31");
    Names()[layer] = std::move(name);
}

LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) mask = mask | LayerMask::Of(layer);
    }
    return mask;
}

}  // namespace Engine::Layers
