/*
 * Connects sound events to the content pack's reading and dumping. A registered asset fills its
 * event from the record, a component's field resolves an "audio:id" reference to that shared
 * event, and the dump writes the same form back from the event's name.
 */
#include "game/fx/SoundEventAsset.h"

#include "engine/assets/DataReader.h"
#include "engine/assets/FieldDump.h"

namespace Audio {

using namespace Engine::Assets;

void SoundEventAsset::RegisterWith(AssetTypes& types) {
    types.Register<SoundEventAsset>("SimpleAudioEvent",
                                    [](Asset& asset, const DataValue& data, ReadContext& ctx) {
                                        auto& sound = static_cast<SoundEventAsset&>(asset);
                                        // The dump rebuilds the reference from this name, so it
                                        // has to equal the asset's id.
                                        sound._event->SetName(asset.id());
                                        return ReadRecord(data, *sound._event, ctx, {"type", "id"});
                                    });
}

}  // namespace Audio

namespace Engine::Assets {

bool ReadValue(const DataValue& v, std::shared_ptr<Audio::AudioEvent>& out, ReadContext& ctx) {
    // The reference lives until it has done its job; the field keeps only the event.
    auto ref = std::make_shared<AssetRef<Audio::SoundEventAsset>>();
    if (!ReadValue(v, *ref, ctx)) return false;
    // A failed read leaves the field as it was; from here on, an empty reference means silence.
    out.reset();
    if (ref->empty()) return true;
    if (*ref) {
        out = (*ref)->Event();
        return true;
    }
    // The target is not available yet, so the field is filled after resolving. The callback shares
    // ownership of the reference but holds the field by address: the field must not move or die
    // before it runs.
    ctx.AfterResolve([ref, &out] { out = *ref ? (*ref)->Event() : nullptr; });
    return true;
}

bool ReadValue(const DataValue& v, std::shared_ptr<Engine::AudioMixerGroup>& out, ReadContext& ctx) {
    out.reset();
    if (v.IsNull()) return true;
    ctx.Error(v, "expected null: the pack has no mixer groups, got " + v.Describe());
    return false;
}

}  // namespace Engine::Assets

namespace Audio {

void WriteValue(std::string& out, const std::shared_ptr<AudioEvent>& value) {
    if (value)
        Engine::Assets::WriteString(out, std::string(SoundEventAsset::AssetKind) + ":" + value->name());
    else
        out += "null";
}

}  // namespace Audio

namespace Engine {

void WriteValue(std::string& out, const std::shared_ptr<AudioMixerGroup>& value) {
    if (value)
        Assets::WriteString(out, value->name());
    else
        out += "null";
}

void WriteValue(std::string& out, const std::shared_ptr<AudioClip>& value) {
    if (value)
        Assets::WriteString(out, "clip:" + value->name());
    else
        out += "null";
}

}  // namespace Engine
