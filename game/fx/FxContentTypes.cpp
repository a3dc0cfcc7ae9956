/*
 * Registers the sound types in the registries held by one GameContentTypes object. The components
 * are registered under explicit names, which match their class names without the namespace.
 */
#include "game/fx/FxContentTypes.h"

#include "game/content/GameContent.h"
#include "game/fx/AmbientPlayer.h"
#include "game/fx/AudioObject.h"
#include "game/fx/MusicPlayer.h"
#include "game/fx/SoundEventAsset.h"

namespace FX {

void RegisterFxContent(Content::GameContentTypes& t) {
    Audio::SoundEventAsset::RegisterWith(t.assets);
    t.assets.Register<Audio::Music::MusicSettings>("MusicSettings");
    t.components.Register<Audio::AudioObject>("AudioObject");
    t.components.Register<Audio::Music::MusicPlayer>("MusicPlayer");
    t.components.Register<SFX::AmbientPlayer>("AmbientPlayer");
}

}  // namespace FX
