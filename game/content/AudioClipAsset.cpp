/*
 * Registers the "AudioClip" asset type, whose reader fills a recipe from the JSON record and
 * synthesises the clip from it at once.
 */
#include "game/content/AudioClipAsset.h"

#include <exception>

namespace Content {

using namespace Engine::Assets;

void AudioClipAsset::RegisterWith(AssetTypes& types) {
    types.Register<AudioClipAsset>("AudioClip", [](Asset& asset, const DataValue& data, ReadContext& ctx) {
        auto& clip = static_cast<AudioClipAsset&>(asset);
        if (!ReadRecord(data, clip._recipe, ctx, {"type", "id"})) return false;
        if (clip._recipe.layers.empty()) {
            ctx.Error(data, "expected at least one layer in \"layers\"");
            return false;
        }
        // An exception from the synthesis is turned into a content error at this record, so it
        // does not escape the reader.
        try {
            clip._clip = Engine::AudioClip::Synthesize(asset.id(), clip._recipe);
        } catch (const std::exception& e) {
            ctx.Error(data, std::string("cannot synthesise the clip: ") + e.what());
            return false;
        }
        return true;
    });
}

}  // namespace Content
