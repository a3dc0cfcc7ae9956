#pragma once
// A sound of the content pack (kind "clip"): a synthesis recipe, rendered to samples when the pack
// loads. A recipe the synthesiser refuses is a load error.
//
//   {"type": "AudioClip", "id": "loop.wind", "sampleRate": 22050,
//    "layers": [{"wave": "Noise", "duration": 4, "volume": 0.3, "attack": 0.5, "release": 0.5}]}

#include <memory>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Reflect.h"
#include "engine/audio/AudioClip.h"

template <>
struct Engine::Assets::EnumInfo<Engine::SynthLayer::Wave> {
    static constexpr std::string_view What = "wave";
    static constexpr std::pair<Engine::SynthLayer::Wave, std::string_view> Names[] = {
        {Engine::SynthLayer::Wave::Sine, "Sine"},
        {Engine::SynthLayer::Wave::Square, "Square"},
        {Engine::SynthLayer::Wave::Triangle, "Triangle"},
        {Engine::SynthLayer::Wave::Saw, "Saw"},
        {Engine::SynthLayer::Wave::Noise, "Noise"}};
};

namespace Sounds {

class AudioClipAsset final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "clip";

    // The rendered clip; never null after a clean load.
    const std::shared_ptr<Engine::AudioClip>& clip() const { return _clip; }
    const Engine::SynthRecipe& recipe() const { return _recipe; }

    // Registers "AudioClip" files.
    static void RegisterWith(Engine::Assets::AssetTypes& types);

private:
    Engine::SynthRecipe _recipe;
    std::shared_ptr<Engine::AudioClip> _clip;
};

}  // namespace Sounds

namespace Engine::Assets {

// A clip field (std::shared_ptr<AudioClip>) takes a "clip:id" reference and holds that clip.
bool ReadValue(const DataValue& v, std::shared_ptr<Engine::AudioClip>& out, ReadContext& ctx);

}  // namespace Engine::Assets
