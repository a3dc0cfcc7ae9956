/*
 * Turns "AudioClip" records into rendered clips and lets plain clip fields refer to them. The
 * reader fills the recipe and then synthesises it, so a record ends up either with samples or with
 * a load error. Clip fields are filled later, when the references resolve.
 */
#include "game/fx/AudioClipAsset.h"

#include <exception>

namespace Sounds {

using namespace Engine::Assets;

void AudioClipAsset::RegisterWith(AssetTypes& types) {
    types.Register<AudioClipAsset>("AudioClip", [](Asset& asset, const DataValue& data, ReadContext& ctx) {
        auto& clip = static_cast<AudioClipAsset&>(asset);
        if (!ReadRecord(data, clip._recipe, ctx, {"type", "id"})) return false;
        // Either list alone is enough; a recipe is refused here only when both are empty.
        if (clip._recipe.layers.empty() && clip._recipe.patterns.empty()) {
            ctx.Error(data, "expected at least one layer in \"layers\" or a row in \"patterns\"");
            return false;
        }
        try {
            clip._clip = Engine::AudioClip::Synthesize(asset.id(), clip._recipe);
        } catch (const std::exception& e) {
            ctx.Error(data, std::string("cannot synthesise the clip: ") + e.what());
            return false;
        }
        return true;
    });
}

}  // namespace Sounds

namespace Engine::Assets {

bool ReadValue(const DataValue& v, std::shared_ptr<Engine::AudioClip>& out, ReadContext& ctx) {
    // The reference lives until it has done its job; the field keeps only the clip.
    auto ref = std::make_shared<AssetRef<Sounds::AudioClipAsset>>();
    if (!ReadValue(v, *ref, ctx)) return false;
    // Cleared first, so an empty reference leaves the field null instead of keeping an earlier
    // clip.
    out.reset();
    if (ref->empty()) return true;
    // `out` is captured by reference, so the field must stay at its address until this callback
    // has run.
    ctx.AfterResolve([ref, &out] { out = *ref ? (*ref)->clip() : nullptr; });
    return true;
}

}  // namespace Engine::Assets
