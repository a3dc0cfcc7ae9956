/*
 * Registers the asset and component types of the hands, and adds the content rules that go with
 * them. RegisterHandsContent fills the two type tables it is given. The throwing rule works on a
 * whole pack: it walks the node tree of each template, follows animator references to their
 * controllers and reports what ThrowingHandModel finds wrong with them.
 */
#include "game/hands/HandsContent.h"

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Template.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHandController.h"
#include "game/hands/AirBubble.h"
#include "game/hands/AirHand.h"
#include "game/hands/AreaHand.h"
#include "game/hands/AreaHandConfig.h"
#include "game/hands/BeamHand.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/BlackHole.h"
#include "game/hands/Boulder.h"
#include "game/hands/CraftRules.h"
#include "game/hands/Detection/RaySphereDetector.h"
#include "game/hands/Detection/SphereCastDetector.h"
#include "game/hands/Detection/SphereOverlapDetector.h"
#include "game/hands/EarthHand.h"
#include "game/hands/ElementBeamHands.h"
#include "game/hands/FeaturesManager.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandInput.h"
#include "game/hands/HandSet.h"
#include "game/hands/HandsCraftConfig.h"
#include "game/hands/Joystick.h"
#include "game/hands/Knife.h"
#include "game/hands/KnifeHand.h"
#include "game/hands/LightningBlastHand.h"
#include "game/hands/MeteorHand.h"
#include "game/hands/Preview/PreviewHandChooser.h"
#include "game/hands/Projectile.h"
#include "game/hands/ProjectileBase.h"
#include "game/hands/PumpHand.h"
#include "game/hands/SpellHand.h"
#include "game/hands/SpellHandConfig.h"
#include "game/hands/SpellHandController.h"
#include "game/hands/TapHandController.h"
#include "game/hands/ThrowHandConfigs.h"
#include "game/hands/ThrowingHandModel.h"
#include "game/hands/UnlockFeatureConfig.h"
#include "game/hands/WaterHand.h"

namespace Hands {

namespace {
using Engine::Assets::TemplateNode;

// The controller of the animator beside each throwing hand model must release the projectile; a
// problem names the controller's file.
void CheckThrowingAnimators(const Engine::Assets::AssetDatabase& pack, const TemplateNode& node,
                            Engine::Assets::ContentErrors& errors) {
    // Finds the first component of this node with the given type name, or null. Parts without a
    // type are skipped. The result points into the node's own list, so nothing is copied.
    auto part = [&node](std::string_view type) -> const TemplateNode::Part* {
        for (const TemplateNode::Part& p : node.components)
            if (p.type && p.type->typeName == type) return &p;
        return nullptr;
    };
    const TemplateNode::Part* animator = part("Animator");
    // Both must sit on the same node. A model whose animator is on a parent or child is not
    // checked here.
    if (part("ThrowingHandModel") && animator) {
        // The template is examined as data, without building it, so the reference is read as text.
        // One that is not a string fails the prefix test below, since the prefix contains at least
        // the colon.
        const Engine::Assets::DataValue ref = animator->data.Member("controller");
        const std::string id = ref.IsString() ? ref.AsString() : std::string();
        // A reference is written as kind, colon, id. If the kind were "k", "k:throw" would be
        // looked up as "throw"; a reference to another kind is ignored.
        const std::string prefix = std::string(Engine::RuntimeAnimatorController::AssetKind) + ":";
        if (id.starts_with(prefix))
            if (auto* controller = pack.Get<Engine::RuntimeAnimatorController>(id.substr(prefix.size()))) {
                // The error is placed at the controller and its text names the template's file. A
                // controller used by two templates is therefore reported once for each, which
                // shows both users.
                Engine::Assets::DataValue at = pack.SourceOf(*controller);
                for (const std::string& problem : ThrowingHandModel::Problems(*controller))
                    errors.Error(at.file(), at.path(),
                                 "a throwing hand (" + node.source.file() + ") plays this: " + problem);
            }
    }
    // Descends even when this node had nothing to check, so a model at any depth is found.
    for (const TemplateNode& child : node.children) CheckThrowingAnimators(pack, child, errors);
}

// Starts at each template's root; a pack without templates produces no errors.
void ThrowingAnimatorsRule(const Engine::Assets::AssetDatabase& pack, Engine::Assets::ContentErrors& errors) {
    for (const auto* t : pack.All<Engine::Assets::Template>())
        CheckThrowingAnimators(pack, t->root(), errors);
}
}  // namespace

// Assets are registered under an explicit name, components by their type alone. A new hand type
// needs a line in the matching block to enter these tables.
void RegisterHandsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components) {
    using namespace Data::Hands;
    assets.Register<BeamHandConfig>("BeamHandConfig");
    // Spelled out in full because the using directive above covers only Data::Hands.
    assets.Register<Data::Features::UnlockFeatureConfig>("UnlockFeatureConfig");
    assets.Register<DarkHandConfig>("DarkHandConfig");
    assets.Register<GlassHandConfig>("GlassHandConfig");
    assets.Register<IceHandConfig>("IceHandConfig");
    assets.Register<MeltHandConfig>("MeltHandConfig");
    assets.Register<MetalLiquidHandConfig>("MetalLiquidHandConfig");
    assets.Register<BlackHoleHandConfig>("BlackHoleHandConfig");
    assets.Register<LightningBlastHandConfig>("LightningBlastHandConfig");
    assets.Register<AreaHandConfig>("AreaHandConfig");
    assets.Register<AirHandConfig>("AirHandConfig");
    assets.Register<PumpHandConfig>("PumpHandConfig");
    assets.Register<EarthHandConfig>("EarthHandConfig");
    assets.Register<KnifeHandConfig>("KnifeHandConfig");
    assets.Register<MeteorHandConfig>("MeteorHandConfig");
    assets.Register<ProjectileHandConfig>("ProjectileHandConfig");
    // Passed as a function that takes the whole pack, since the check crosses from templates to
    // the controllers they refer to.
    assets.AddRule(ThrowingAnimatorsRule);
    assets.Register<Data::Craft::HandsCraftConfig>("HandsCraftConfig");
    Data::Craft::AddCraftRules(assets);

    // HandController has pure virtual functions and cannot be instantiated, so it has no entry of
    // its own; concrete components are listed instead.
    components.Register<Aim>();
    components.Register<AimHandController>();
    components.Register<TapHandController>();
    components.Register<HandSet>();
    components.Register<BeamHand>();
    components.Register<DarkHand>();
    components.Register<GlassHand>();
    components.Register<IceHand>();
    components.Register<MeltHand>();
    components.Register<MetalLiquidHand>();
    components.Register<WaterHand>();
    components.Register<LightningBlastHand>();
    components.Register<BlackHoleHand>();
    components.Register<BlackHole>();
    components.Register<AreaHand>();
    components.Register<AirHand>();
    components.Register<PumpHand>();
    components.Register<AirBubble>();
    components.Register<ThrowingHandModel>();
    components.Register<EarthHand>();
    components.Register<Boulder>();
    components.Register<KnifeHand>();
    components.Register<Knife>();
    components.Register<Detection::SphereCastDetector>();
    components.Register<Detection::RaySphereDetector>();
    components.Register<Detection::SphereOverlapDetector>();
    components.Register<MeteorHand>();
    components.Register<Projectile>();
    components.Register<HomingProjectile>();
    components.Register<ProjectileHand>();
    components.Register<SparkleHand>();
    components.Register<SpellHandController>();
    // HandSet's input references name this type for the two touch regions and the next one for the
    // tap gatherer.
    components.Register<UI::Control::HandInput>();
    components.Register<UI::Control::FullScreenInput>();
    components.Register<UI::Control::Joystick>();
    // Its unlock list is the UnlockFeatureConfig asset registered above.
    components.Register<Features::FeaturesManager>();
    components.Register<Preview::PreviewHand>();
    components.Register<Preview::PreviewHandChooser>();
}

}  // namespace Hands
