#pragma once
// The manifest at the root of every pack (pack.json, type "ContentPack").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"

namespace Engine::Assets {

// A named physics layer of the pack's layer table.
struct LayerName {
    int32_t layer = 0;
    std::string name;
    template <class V>
    void Reflect(V& v) {
        v("layer", layer, {.required = true, .min = 0, .max = 31});
        v("name", name, {.required = true, .nonEmpty = true});
    }
};

class PackManifest final : public Asset {
public:
    static constexpr std::string_view AssetKind = "pack";
    static constexpr int SupportedFormat = 1;

    int32_t formatVersion = 0;
    std::string title;
    // The objects of the scene that lives as long as the game (packs for tools may have none).
    AssetRef<Template> persistentScene;
    // Names of the physics layers, set before the rest of the pack is read.
    std::vector<LayerName> layers;
    // Further templates built into the persistent scene after it, each a root of its own (the rig,
    // the screens), in this order.
    std::vector<AssetRef<Template>> persistentTemplates;

    template <class V>
    void Reflect(V& v) {
        v("formatVersion", formatVersion, {.required = true, .min = SupportedFormat, .max = SupportedFormat});
        v("title", title);
        v("persistentScene", persistentScene);
        v("layers", layers);
        v("persistentTemplates", persistentTemplates);
    }
};

}  // namespace Engine::Assets
