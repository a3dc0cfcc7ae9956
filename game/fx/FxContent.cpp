/*
 * Fills the two type registries that the caller passes in, first the asset types and then the
 * component types. Some asset types register through their own static RegisterWith, while the
 * others are given their name here. The components go in without a name argument, unlike in the
 * overload of RegisterFxContent that takes Content::GameContentTypes.
 */
#include "game/fx/FxContent.h"
#include "game/fx/CoinFX/FlightCoin.h"

#include "engine/assets/Template.h"
#include "game/fx/ABAlphaSpriteTweener.h"
#include "game/fx/ABAnchoredMover.h"
#include "game/fx/ABCanvasFader.h"
#include "game/fx/ABColorTweener.h"
#include "game/fx/ABCurveRotatorZ.h"
#include "game/fx/ABLocalMover.h"
#include "game/fx/ABMover.h"
#include "game/fx/ABOffsetTweener.h"
#include "game/fx/ABRectTrmSizeTweener.h"
#include "game/fx/ABScaler.h"
#include "game/fx/AmbientSFXData.h"
#include "game/fx/AudioClipAsset.h"
#include "game/fx/AudioObject.h"
#include "game/fx/EnableTriggerTweeners.h"
#include "game/fx/LineFX.h"
#include "game/fx/LoopSoundPlayer.h"
#include "game/fx/MusicPlayer.h"
#include "game/fx/ParticleFX.h"
#include "game/fx/ParticleSetup.h"
#include "game/fx/ParticlesBeamFX.h"
#include "game/fx/Rotator.h"
#include "game/fx/SoundEventAsset.h"
#include "game/fx/SpiralBeamFX.h"
#include "game/fx/SpiralLineDrawer.h"
#include "game/fx/StraightBeamFX.h"
#include "game/fx/TweenWhileTweening.h"

namespace FX {

void RegisterFxContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components) {
    Sounds::AudioClipAsset::RegisterWith(assets);
    assets.Register<SFX::AmbientSFXData>("AmbientSFXData");
    Audio::SoundEventAsset::RegisterWith(assets);
    assets.Register<Audio::Music::MusicSettings>("MusicSettings");

    // Nothing here finds types by itself, so a new effect component needs its header included
    // above and a line of its own in this list.
    components.Register<ParticleFX>();
    components.Register<ParticleGroupSetup>();
    components.Register<ParticleSetup>();
    components.Register<StraightBeamFX>();
    components.Register<SpiralBeamFX>();
    components.Register<ParticlesBeamFX>();
    components.Register<SpiralLineDrawer>();
    components.Register<LineFX>();
    components.Register<CoinFX::FlightCoin>();
    components.Register<CoinFX::FlightCoinFX>();
    components.Register<Sounds::LoopSoundPlayer>();
    // AudioObject and MusicPlayer, like SoundEventAsset and MusicSettings above, are also
    // registered by the GameContentTypes overload, so a change to how one of them is registered
    // may concern both functions.
    components.Register<Audio::AudioObject>();
    components.Register<Audio::Music::MusicPlayer>();

    using namespace Tweening;
    components.Register<ABCanvasFader>();
    components.Register<ABScaler>();
    components.Register<ABCurveRotatorZ>();
    components.Register<ABMover>();
    components.Register<ABLocalMover>();
    components.Register<ABAnchoredMover>();
    components.Register<ABRectTrmSizeTweener>();
    components.Register<ABAlphaSpriteTweener>();
    components.Register<ABColorTweener>();
    components.Register<ABOffsetTweener>();
    components.Register<Rotator>();
    components.Register<EnableTriggerTweeners>();
    components.Register<TweeningActions::TweenWhileTweening>();
}

}  // namespace FX
