/*
 * Fills the game's two type registries with what the hands are built from: designer assets go into
 * t.assets, scene components into t.components. One function does it, pairing a C++ type with a
 * string in each call, and that string is the type's own name without its namespace. It builds no
 * hand and keeps no state of its own. The types come from several namespaces, so the headers above
 * bring in effects, sounds, input controls and profile types besides the hands.
 */
#include "game/hands/HandsContentTypes.h"

#include "engine/render/Renderer.h"
#include "game/content/GameContent.h"
#include "game/fx/LineFX.h"
#include "game/fx/LoopSoundPlayer.h"
#include "game/fx/ParticlesBeamFX.h"
#include "game/fx/SpiralBeamFX.h"
#include "game/fx/SpiralLineDrawer.h"
#include "game/fx/StraightBeamFX.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHandController.h"
#include "game/hands/AirBubble.h"
#include "game/hands/AirHand.h"
#include "game/hands/AreaHand.h"
#include "game/hands/AreaHandConfig.h"
#include "game/hands/BeamHand.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/BlackHole.h"
#include "game/hands/Detection/SphereCastDetector.h"
#include "game/hands/ElementBeamHands.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandInput.h"
#include "game/hands/HandSet.h"
#include "game/hands/Joystick.h"
#include "game/hands/LightningBlastHand.h"
#include "game/hands/PumpHand.h"
#include "game/hands/SpellHandConfig.h"
#include "game/hands/TapHandController.h"
#include "game/hands/ThrowHandConfigs.h"
#include "game/hands/WaterHand.h"
#include "game/profile/FeaturesManager.h"
#include "game/profile/SkinConfig.h"
#include "game/spells/SpellDataBase.h"

namespace Hands {

// An overload apart from the two-argument RegisterHandsContent in HandsContent.h: this one takes a
// single struct that holds both registries. HandsContentTypes.h merely forward-declares that
// struct, so its full definition has to be included above before t.assets and t.components can be
// used.
void RegisterHandsContent(Content::GameContentTypes& t) {
    using namespace Data::Hands;
    // The short config names are found through the using-directive, which lasts to the end of this
    // function. A type of the same name declared directly in the enclosing Hands namespace would
    // win the lookup and be registered instead.
    t.assets.Register<BeamHandConfig>("BeamHandConfig");
    t.assets.Register<DarkHandConfig>("DarkHandConfig");
    t.assets.Register<GlassHandConfig>("GlassHandConfig");
    t.assets.Register<IceHandConfig>("IceHandConfig");
    t.assets.Register<MeltHandConfig>("MeltHandConfig");
    t.assets.Register<MetalLiquidHandConfig>("MetalLiquidHandConfig");
    t.assets.Register<BlackHoleHandConfig>("BlackHoleHandConfig");
    t.assets.Register<LightningBlastHandConfig>("LightningBlastHandConfig");
    t.assets.Register<AreaHandConfig>("AreaHandConfig");
    t.assets.Register<AirHandConfig>("AirHandConfig");
    t.assets.Register<PumpHandConfig>("PumpHandConfig");
    t.assets.Register<EarthHandConfig>("EarthHandConfig");
    t.assets.Register<KnifeHandConfig>("KnifeHandConfig");
    t.assets.Register<MeteorHandConfig>("MeteorHandConfig");
    t.assets.Register<ProjectileHandConfig>("ProjectileHandConfig");
    t.assets.Register<SpellDataBase>("SpellDataBase");
    // The skin types are spelled out because the using-directive opens Data::Hands, not
    // Data::Skins; the string still drops the namespace.
    t.assets.Register<Data::Skins::SkinConfig>("SkinConfig");
    t.assets.Register<Data::Skins::HandSkinConfig>("HandSkinConfig");
    t.assets.Register<Data::Skins::SkinConfigList>("SkinConfigList");

    // Components start here. A hand's asset and its component are separate types with separate
    // entries, such as IceHandConfig above and IceHand below, but the two blocks do not pair up
    // one to one: WaterHand has no WaterHandConfig beside it.
    t.components.Register<Engine::MeshRenderer>("MeshRenderer");
    t.components.Register<Engine::LineRenderer>("LineRenderer");
    t.components.Register<Aim>("Aim");
    t.components.Register<AimHandController>("AimHandController");
    t.components.Register<TapHandController>("TapHandController");
    t.components.Register<HandSet>("HandSet");
    t.components.Register<BeamHand>("BeamHand");
    t.components.Register<DarkHand>("DarkHand");
    t.components.Register<GlassHand>("GlassHand");
    t.components.Register<IceHand>("IceHand");
    t.components.Register<MeltHand>("MeltHand");
    t.components.Register<MetalLiquidHand>("MetalLiquidHand");
    t.components.Register<WaterHand>("WaterHand");
    t.components.Register<LightningBlastHand>("LightningBlastHand");
    t.components.Register<BlackHoleHand>("BlackHoleHand");
    t.components.Register<BlackHole>("BlackHole");
    t.components.Register<AreaHand>("AreaHand");
    t.components.Register<AirHand>("AirHand");
    t.components.Register<PumpHand>("PumpHand");
    t.components.Register<AirBubble>("AirBubble");
    t.components.Register<Detection::SphereCastDetector>("SphereCastDetector");
    t.components.Register<UI::Control::HandInput>("HandInput");
    t.components.Register<UI::Control::FullScreenInput>("FullScreenInput");
    // The string equals what Joystick::TypeName() returns; a rename has to change both.
    t.components.Register<UI::Control::Joystick>("Joystick");
    t.components.Register<FX::StraightBeamFX>("StraightBeamFX");
    t.components.Register<FX::SpiralBeamFX>("SpiralBeamFX");
    t.components.Register<FX::ParticlesBeamFX>("ParticlesBeamFX");
    t.components.Register<FX::SpiralLineDrawer>("SpiralLineDrawer");
    t.components.Register<FX::LineFX>("LineFX");
    t.components.Register<Sounds::LoopSoundPlayer>("LoopSoundPlayer");
    t.components.Register<Features::FeaturesManager>("FeaturesManager");
}

}  // namespace Hands
