#pragma once
// A sound event of the content pack (kind "audio", class "SimpleAudioEvent"): its clips by "clip:"
// reference, the volume and pitch ranges and the play settings. Components name one as
// "audio:id"; an unknown event is a load error, `null` (or leaving the field out) means silence.
//
//   {"type": "SimpleAudioEvent", "id": "enemy.hit", "clips": ["clip:hit.1", "clip:hit.2"],
//    "volume": {"minValue": 0.8, "maxValue": 1}, "pitch": {"minValue": 0.9, "maxValue": 1.1}}

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Reflect.h"
#include "game/fx/AudioClipAsset.h"
#include "game/fx/SimpleAudioEvent.h"

namespace Audio {

class SoundEventAsset final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "audio";

    // The event; named after the asset's id.
    const std::shared_ptr<Events::SimpleAudioEvent>& Event() const { return _event; }

    // Registers "SimpleAudioEvent" files.
    static void RegisterWith(Engine::Assets::AssetTypes& types);

private:
    std::shared_ptr<Events::SimpleAudioEvent> _event = std::make_shared<Events::SimpleAudioEvent>();
};

}  // namespace Audio

namespace Engine::Assets {

// A sound event field takes an "audio:id" reference and holds that event.
bool ReadValue(const DataValue& v, std::shared_ptr<Audio::AudioEvent>& out, ReadContext& ctx);
// The pack names no mixer groups: an event's group field may only be null.
bool ReadValue(const DataValue& v, std::shared_ptr<Engine::AudioMixerGroup>& out, ReadContext& ctx);

}  // namespace Engine::Assets

// Field dumps find these by the value's own namespace.
namespace Audio {
void WriteValue(std::string& out, const std::shared_ptr<AudioEvent>& value);
}
namespace Engine {
void WriteValue(std::string& out, const std::shared_ptr<AudioMixerGroup>& value);
void WriteValue(std::string& out, const std::shared_ptr<AudioClip>& value);
}  // namespace Engine
