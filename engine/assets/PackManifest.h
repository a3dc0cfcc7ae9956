#pragma once
// The manifest at the root of every pack (pack.json, type "ContentPack").

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"

namespace Engine::Assets {

class PackManifest final : public Asset {
public:
    static constexpr std::string_view AssetKind = "pack";
    static constexpr int SupportedFormat = 1;

    int32_t formatVersion = 0;
    std::string title;
    // The objects of the scene that lives as long as the game (packs for tools may have none).
    AssetRef<Template> persistentScene;

    template <class V>
    void Reflect(V& v) {
        v("formatVersion", formatVersion, {.required = true, .min = SupportedFormat, .max = SupportedFormat});
        v("title", title);
        v("persistentScene", persistentScene);
    }
};

}  // namespace Engine::Assets
