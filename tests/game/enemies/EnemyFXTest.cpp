// The enemy element visuals: what each shows and hides on Play and Stop, coatings and the ice block
// following the power, the blinking shell, the dissolve over time, puddles, melting and inflating.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/FX/BodyShapeEnemyFX.h"
#include "game/enemies/FX/CoatingEnemyFX.h"
#include "game/enemies/FX/OverlayEnemyFX.h"
#include "game/enemies/FX/TimedEnemyFX.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/fx/ParticleFX.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace EnemyFXTest {

using namespace Engine;
using namespace Enemies::FX;
using TestSupport::SetField;

// Declares the parameters the visuals write to. The tests read the flags and the trigger straight
// back from the animator, so the single state is there only to give the controller something to
// run.
AnimatorController FlagController() {
    AnimatorController c;
    for (const char* flag : {"IsDarkEnergy", "IsFire", "IsGreenBeam", "IsElectricity", "IsInflated"})
        c.parameters.push_back({flag, AnimatorParameterType::Bool, false});
    c.parameters.push_back({"MeteorHit", AnimatorParameterType::Trigger, false});
    c.states = {{"Idle", 1, {"idle", 1, true, "Idle", {}}}};
    return c;
}

// An enemy-like object with an animator, and helpers that add a visual and the parts it drives.
class EnemyFX : public ::testing::Test {
public:
    // The animator gets the address of the fixture's own controller, which is already filled when
    // this body runs because members are initialised first.
    EnemyFX() {
        root = GameObject::Create("Enemy");
        animator = root->AddComponent<Animator>();
        animator->SetController(&controller);
    }
    // The object is switched on or off before the renderer is added, so a part asked for as
    // inactive is already off when its component arrives. Callers who need the object take it
    // through gameObject().
    MeshRenderer* Part(const std::string& name, bool active = true) {
        GameObject* go = GameObject::Create(name, root->transform());
        go->SetActive(active);
        return go->AddComponent<MeshRenderer>();
    }
    // Play-on-awake is turned off so that a system found playing was started by the visual under
    // test and not by its object being activated.
    ParticleSystem* Particles(const std::string& name, bool active = true) {
        GameObject* go = GameObject::Create(name, root->transform());
        go->SetActive(active);
        auto* p = go->AddComponent<ParticleSystem>();
        p->SetPlayOnAwake(false);
        return p;
    }
    // Pass active as false for a visual that switches its own object on, so that a check after
    // Play cannot pass on the starting state.
    template <class T>
    T* Visual(const std::string& name, bool active = true) {
        GameObject* go = GameObject::Create(name, root->transform());
        go->SetActive(active);
        return go->AddComponent<T>();
    }
    // Gives the visual a list of shells that all start hidden. The same shells are appended to the
    // fixture's list for the checks, so a second call in one test would mix the shells of both
    // coatings there.
    template <class T>
    T* Coating(int renderers) {
        T* fx = Visual<T>("Coating");
        std::vector<Ref<Renderer>> list;
        for (int i = 0; i < renderers; ++i) {
            shells.push_back(Part("Shell" + std::to_string(i), false));
            list.emplace_back(shells.back());
        }
        SetField(*fx, "_renderers", list);
        return fx;
    }

    TestSupport::GameHarness harness;
    AnimatorController controller = FlagController();
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    std::vector<MeshRenderer*> shells;
};

// --- Play and Stop over the family ---

struct PlayStopCase {
    const char* name;
    // Builds the visual; returns a check of what shows, called with true after Play, false after Stop.
    std::function<std::function<void(bool)>(EnemyFX&, Enemies::FX::EnemyFX*&)> build;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlayStopCase. Without it a failing case would be printed as raw bytes, since the struct holds a
// std::function.
void PrintTo(const PlayStopCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PlayStop : public EnemyFX, public ::testing::WithParamInterface<PlayStopCase> {};

// Every case runs through the same steps, and one closure judges both ends: what it demands after
// Play must be reversed after Stop.
TEST_P(PlayStop, PlayShowsAndStopHides) {
    // The full name is needed because plain EnemyFX means the fixture inside this namespace.
    Enemies::FX::EnemyFX* fx = nullptr;
    auto shows = GetParam().build(*this, fx);
    fx->Play();
    // Some effects need time to show: the fire case expects live particles, which are emitted only
    // as a frame passes.
    harness.Frame();
    shows(true);
    // The update has no check of its own; it makes Stop prove itself on a visual that was
    // refreshed while playing.
    fx->OnUpdate();
    fx->Stop();
    harness.Frame();
    shows(false);
}

// Builds a visual whose main effect is one animator flag. With ownObject set, its object starts
// inactive and must follow Play and Stop too; otherwise the object starts active and its state is
// not checked. The returned closure refers to the fixture, so it may be used only within the
// running test.
template <class T>
std::function<void(bool)> FlagOnly(EnemyFX& t, Enemies::FX::EnemyFX*& out, const char* flag, bool ownObject) {
    T* fx = t.Visual<T>("FX", !ownObject);
    SetField(*fx, "_animator", Ref<Animator>(t.animator));
    out = fx;
    return [&t, fx, flag, ownObject](bool on) {
        EXPECT_EQ(t.animator->GetBool(flag), on);
        if (ownObject) {
            EXPECT_EQ(fx->gameObject()->activeSelf(), on);
        }
    };
}

// The builders are only stored here and run inside the test body, so their objects are created in
// a live fixture and not during static initialisation.
INSTANTIATE_TEST_SUITE_P(
    Family, PlayStop,
    ::testing::Values(PlayStopCase{"DarkEnergy",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) {
                                       return FlagOnly<DarkEnergyEnemyFX>(t, out, "IsDarkEnergy", false);
                                   }},
                      PlayStopCase{"GreenBeam",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) {
                                       // Unlike DarkEnergy above, this visual is expected to
                                       // switch its own object as well as the flag.
                                       return FlagOnly<GreenBeamEnemyFX>(t, out, "IsGreenBeam", true);
                                   }},
                      PlayStopCase{"Fire",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) -> std::function<void(bool)> {
                                       auto* fx = t.Visual<FireEnemyFX>("Fire");
                                       MeshRenderer* flames = t.Part("Flames", false);
                                       // Renderer and particle system share the Flames object,
                                       // which starts off, so Play has to activate it before
                                       // anything can be emitted.
                                       auto* particles = flames->gameObject()->AddComponent<ParticleSystem>();
                                       particles->SetPlayOnAwake(false);
                                       // At 100 particles a second, one frame of 1/60 s yields
                                       // about 1.7, enough for the count to be above zero right
                                       // after the first frame.
                                       particles->SetRateOverTime(100);
                                       SetField(*fx, "_renderer", Ref<Renderer>(flames));
                                       SetField(*fx, "_particleSystem", Ref<ParticleSystem>(particles));
                                       SetField(*fx, "_animator", Ref<Animator>(t.animator));
                                       out = fx;
                                       return [&t, flames, particles](bool on) {
                                           EXPECT_EQ(flames->gameObject()->activeSelf(), on);
                                           EXPECT_EQ(particles->isPlaying(), on);
                                           // Compares two booleans, so it demands at least one
                                           // particle while on and none at all after Stop.
                                           EXPECT_EQ(particles->particleCount() == 0,
                                                     !on);  // paused and cleared
                                           EXPECT_EQ(t.animator->GetBool("IsFire"), on);
                                       };
                                   }},
                      PlayStopCase{"Light",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) -> std::function<void(bool)> {
                                       auto* fx = t.Visual<LightEnemyFX>("Light");
                                       MeshRenderer* glow = t.Part("Glow", false);
                                       SetField(*fx, "_renderer", Ref<Renderer>(glow));
                                       out = fx;
                                       return [glow](bool on) {
                                           EXPECT_EQ(glow->gameObject()->activeSelf(), on);
                                       };
                                   }},
                      PlayStopCase{"Particle",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) -> std::function<void(bool)> {
                                       // The visual and both systems start inactive, so Play must
                                       // switch on three objects and also start the systems.
                                       auto* fx = t.Visual<ParticleEnemyFX>("Gust", false);
                                       ParticleSystem* a = t.Particles("A", false);
                                       ParticleSystem* b = t.Particles("B", false);
                                       SetField(*fx, "_particles", std::vector<Ref<ParticleSystem>>{a, b});
                                       out = fx;
                                       return [fx, a, b](bool on) {
                                           EXPECT_EQ(fx->gameObject()->activeSelf(), on);
                                           for (ParticleSystem* p : {a, b}) {
                                               EXPECT_EQ(p->gameObject()->activeSelf(), on);
                                               // Playing is asked for only after Play; after Stop
                                               // it is enough that the objects are off.
                                               if (on) {
                                                   EXPECT_TRUE(p->isPlaying());
                                               }
                                           }
                                       };
                                   }},
                      PlayStopCase{"Electricity",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) -> std::function<void(bool)> {
                                       auto* fx = t.Visual<ElectricityEnemyFX>("Electricity");
                                       MeshRenderer* shell = t.Part("Shell");
                                       SetField(*fx, "_renderer", Ref<Renderer>(shell));
                                       SetField(*fx, "_animator", Ref<Animator>(t.animator));
                                       // Far longer than the two frames of this test, so the
                                       // blinking cannot switch the shell off before the check.
                                       SetField(*fx, "_loopDuration", 10.0f);
                                       out = fx;
                                       return [&t, shell](bool on) {
                                           // The shell is switched through the renderer's enabled
                                           // flag, not through its object, which stays active
                                           // here.
                                           EXPECT_EQ(shell->enabled(), on);
                                           EXPECT_EQ(t.animator->GetBool("IsElectricity"), on);
                                       };
                                   }},
                      PlayStopCase{"Water",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) -> std::function<void(bool)> {
                                       // No puddle template or ground layers are set, so this case
                                       // covers only the wet surface; puddles have a fixture of
                                       // their own below.
                                       auto* fx = t.Visual<WaterEnemyFX>("Water");
                                       MeshRenderer* wet = t.Part("Wet", false);
                                       SetField(*fx, "_renderer", Ref<Renderer>(wet));
                                       out = fx;
                                       return
                                           [wet](bool on) { EXPECT_EQ(wet->gameObject()->activeSelf(), on); };
                                   }},
                      PlayStopCase{"Glass",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) -> std::function<void(bool)> {
                                       out = t.Coating<GlassEnemyFX>(2);
                                       return [&t](bool on) {
                                           for (MeshRenderer* s : t.shells) {
                                               EXPECT_EQ(s->gameObject()->activeSelf(), on);
                                           }
                                           // Play is full strength, and the written amount is one
                                           // minus the power, hence 0. The -1 lies outside the
                                           // range of written values, so it cannot be mistaken for
                                           // a result.
                                           if (on) {
                                               EXPECT_EQ(t.shells[0]->GetDrawnFloat("_DissolveAmount", -1),
                                                         0.0f);
                                           }
                                       };
                                   }},
                      PlayStopCase{"Melt",
                                   [](EnemyFX& t, Enemies::FX::EnemyFX*& out) -> std::function<void(bool)> {
                                       auto* fx = t.Visual<MeltEnemyFX>("Melt", false);
                                       MeshRenderer* body = t.Part("Body");
                                       GameObject* puddle = t.Part("Puddle", false)->gameObject();
                                       SetField(*fx, "_mainRenderer", Ref<Renderer>(body));
                                       SetField(*fx, "_pool", Ref<GameObject>(puddle));
                                       out = fx;
                                       return [fx, body, puddle](bool on) {
                                           EXPECT_EQ(fx->gameObject()->activeSelf(), on);
                                           EXPECT_EQ(puddle->activeSelf(), on);
                                           // The shadow runs opposite to the rest: a fully melted
                                           // body casts none, and Stop has to give it back.
                                           EXPECT_EQ(body->castShadows(), !on);
                                       };
                                   }}));

TEST_F(EnemyFX, MeteorFiresItsTriggerOnPlayAndOnEveryNewHit) {
    auto* fx = Visual<MeteorEnemyFX>("Meteor", false);
    SetField(*fx, "_animator", Ref<Animator>(animator));
    SetField(*fx, "_parameter", std::string("MeteorHit"));
    fx->Play();
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(animator->IsTriggerSet("MeteorHit"));
    // The trigger is cleared by hand and no frame runs, so finding it set again can only be the
    // work of OnUpdate.
    animator->ResetTrigger("MeteorHit");
    fx->OnUpdate();
    EXPECT_TRUE(animator->IsTriggerSet("MeteorHit"));
    // The trigger is still pending here. Stop has to withdraw it as well as hide the object, or
    // the hit would play after the visual has ended.
    fx->Stop();
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_FALSE(animator->IsTriggerSet("MeteorHit"));
}

// --- coatings ---

struct CoatingCase {
    const char* name;
    // Passed to SetPower as it stands; the table also holds values outside 0 to 1 to show the
    // clamping.
    float power;
    float value;  // written under the shader value name; < 0: every renderer hidden
};

// Several cases share a name, so the power is printed too to tell them apart.
void PrintTo(const CoatingCase& c, std::ostream* os) {
    *os << c.name << " at " << c.power;
}

class CoatingPower : public EnemyFX, public ::testing::WithParamInterface<CoatingCase> {};

// Builds one of three coatings by name, sets the power and reads the value back from every shell.
// A new kind needs its own branch, because any name other than glass and ice is built as metal.
TEST_P(CoatingPower, TheShaderValueFollowsThePowerThroughOneBlock) {
    const CoatingCase& c = GetParam();
    CoatingEnemyFX* fx = nullptr;
    std::string valueName;
    // Copied into a std::string so that the comparisons below look at the text; on const char*
    // they would compare pointers.
    std::string kind = c.name;
    if (kind == "glass") {
        fx = Coating<GlassEnemyFX>(2);
        valueName = "_DissolveAmount";
    } else if (kind == "ice") {
        auto* ice = Coating<IceEnemyFX>(2);
        // The rock is supplied but not checked here; its growth has its own test below.
        SetField(*ice, "_iceRock",
                 Ref<Transform>(GameObject::Create("Rock", root->transform())->transform()));
        fx = ice;
        valueName = "_DissolveValue";
    } else {
        auto* metal = Coating<MetalLiquidEnemyFX>(2);
        // A designer curve: thin until half power, then thickening fast.
        SetField(*metal, "_powerToValue", AnimationCurve({{0, 1}, {0.5f, 0.9f}, {1, 0}}));
        // For this coating the shader value name is a setting, so an unusual one is chosen to show
        // that the field is honoured. Glass and ice are read under names the test does not set.
        SetField(*metal, "_shaderValueName", std::string("_Coat"));
        fx = metal;
        valueName = "_Coat";
    }
    // Taken before any power is set. All shells start with the same shared material, so one
    // pointer serves for comparing each of them.
    const Material* shared = shells[0]->sharedMaterial();
    fx->SetPower(0.6f);  // shown first, so that a later 0 must hide
    fx->SetPower(c.power);
    for (MeshRenderer* s : shells) {
        EXPECT_EQ(s->gameObject()->activeSelf(), c.value >= 0);
        EXPECT_EQ(s->sharedMaterial(), shared);  // values go into the block, never a new material
        if (c.value >= 0) {
            EXPECT_NEAR(s->GetDrawnFloat(valueName, -1), c.value, 1e-5f);
        }
    }
    // Power() reports the clamped value, not the one passed in: 3 reads back as 1 and -0.5 as 0.
    EXPECT_FLOAT_EQ(fx->Power(), std::clamp(c.power, 0.0f, 1.0f));
}

// Glass and ice write one minus the clamped power: 0.25 gives 0.75, and 3 counts as 1 and gives 0.
// Metal reads its curve, linear between keys: 0.25 is halfway from 1 to 0.9, so 0.95, and 0.75 is
// halfway from 0.9 to 0, so 0.45. Power 0 hides the shells whatever the curve says, though its
// value there is 1.
INSTANTIATE_TEST_SUITE_P(Table, CoatingPower,
                         ::testing::Values(CoatingCase{"glass", 0.25f, 0.75f}, CoatingCase{"glass", 1, 0},
                                           CoatingCase{"glass", 0, -1}, CoatingCase{"glass", -0.5f, -1},
                                           CoatingCase{"ice", 0.25f, 0.75f}, CoatingCase{"ice", 3, 0},
                                           CoatingCase{"metal", 0.25f, 0.95f},
                                           CoatingCase{"metal", 0.75f, 0.45f}, CoatingCase{"metal", 0, -1}));

TEST_F(EnemyFX, TheIceBlockGrowsFromItsThresholdToFullSizeAtFullPower) {
    auto* ice = Coating<IceEnemyFX>(1);
    Transform* rock = GameObject::Create("Rock", root->transform())->transform();
    rock->gameObject()->SetActive(false);
    SetField(*ice, "_iceRock", Ref<Transform>(rock));
    struct Step {
        float power;
        bool shown;
        float scale;
    };
    // The scale runs from 0 at power 0.8 to 1 at power 1, so 0.9 gives (0.9 - 0.8) / 0.2 = 0.5.
    // The threshold itself already shows the rock, at size 0. The final 0 comes after full size to
    // show that a visible rock is hidden again.
    for (Step s : {Step{0.7f, false, 0}, Step{0.8f, true, 0}, Step{0.9f, true, 0.5f}, Step{1, true, 1},
                   Step{0, false, 0}}) {
        ice->SetPower(s.power);
        EXPECT_EQ(rock->gameObject()->activeSelf(), s.shown) << "power " << s.power;
        // The scale of a hidden rock is left open, so the 0 in those steps is only a filler.
        if (s.shown) {
            EXPECT_NEAR(rock->localScale().x, s.scale, 1e-5f) << "power " << s.power;
        }
    }
}

// --- the timed visuals ---

TEST_F(EnemyFX, TheElectricShellBlinksAtItsLoopDurationUntilStoppedOrDeactivated) {
    auto* fx = Visual<ElectricityEnemyFX>("Electricity");
    MeshRenderer* shell = Part("Shell");
    SetField(*fx, "_renderer", Ref<Renderer>(shell));
    SetField(*fx, "_animator", Ref<Animator>(animator));
    // Between six and seven frames of 1/60 s: each half period is seven frames.
    SetField(*fx, "_loopDuration", 6.5f / 60);
    fx->Play();
    std::vector<bool> states;  // halfway through each half period
    // Three frames in, then steps of seven, gives samples at frames 3, 10, 17, 24 and 31, while
    // the switches fall near 7, 14, 21 and 28. Sampling in the middle keeps a switch that lands
    // one frame early or late from changing the result.
    harness.Frames(3);
    for (int i = 0; i < 5; ++i) {
        states.push_back(shell->enabled());
        harness.Frames(7);
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false, true}));
    fx->Stop();
    harness.Seconds(0.5);
    EXPECT_FALSE(shell->enabled());

    fx->Play();
    // The shell is a separate object and stays active, so it keeps the lit state that Play gave
    // it. Only the visual that drives the blinking is switched off.
    fx->gameObject()->SetActive(false);
    harness.Seconds(0.5);
    EXPECT_TRUE(shell->enabled());  // no more blinking once its object is off
}

TEST_F(EnemyFX, ADissolveReachesFullAtItsDurationAndHoldsIt) {
    Material dissolve("Dissolve", Color::white());
    MeshRenderer* body = Part("Body");
    MeshRenderer* arm = Part("Arm");
    auto* fx = Visual<DissolveEnemyFX>("Dissolve");
    SetField(*fx, "_renderer", Ref<Renderer>(body));
    // The arm is listed apart from the main renderer, and must get the same material and the same
    // amount as the body.
    SetField(*fx, "_bodyParts", std::vector<Ref<Renderer>>{arm});
    SetField(*fx, "_dissolveMaterial", Assets::AssetRef<Material>(&dissolve));
    SetField(*fx, "_shaderValueName", std::string("_DissolveAmount"));
    SetField(*fx, "_duration", 1.0f);
    harness.Frame();
    fx->Play();
    // The material is swapped within Play itself; no frame has passed yet.
    EXPECT_EQ(body->sharedMaterial(), &dissolve);
    EXPECT_EQ(arm->sharedMaterial(), &dissolve);
    harness.Seconds(0.5);
    // Half of the 1 s duration has gone. The tolerance of 0.04 covers about two frames of 1/60 s,
    // so an update that starts a frame late still passes.
    EXPECT_NEAR(body->GetDrawnFloat("_DissolveAmount"), 0.5f, 0.04f);
    // 1.1 s have now passed, more than the duration, so the exact 1.0 below shows that the amount
    // is capped and does not run on to 1.1.
    harness.Seconds(0.6);
    EXPECT_EQ(body->GetDrawnFloat("_DissolveAmount"), 1.0f);
    EXPECT_EQ(arm->GetDrawnFloat("_DissolveAmount"), 1.0f);
    // The drawn value stays at 1 from here on, so only the block's version can tell whether the
    // visual is still writing.
    uint64_t version = body->propertyBlockVersion();
    harness.Seconds(0.2);
    EXPECT_GT(body->propertyBlockVersion(), version);  // keeps writing 1 until stopped
    fx->Stop();
    // Read again after Stop, so that a write made by Stop itself would not count against the
    // check.
    version = body->propertyBlockVersion();
    harness.Seconds(0.2);
    EXPECT_EQ(body->propertyBlockVersion(), version);

    // A body destroyed while dissolving: the visual does nothing more.
    fx->Play();
    // Only the body goes; the arm remains in the list, so the running dissolve meets a mix of
    // destroyed and living renderers.
    Engine::Destroy(body->gameObject());
    harness.Seconds(0.2);
    SUCCEED();
}

// Progress cannot be found by dividing by this duration, so zero has to lead straight to the end
// value. One frame must give exactly 1, and the body part list is left unset, so the main renderer
// alone has to be enough.
TEST_F(EnemyFX, AZeroDurationDissolvesAtOnce) {
    Material dissolve("Dissolve", Color::white());
    MeshRenderer* body = Part("Body");
    auto* fx = Visual<DissolveEnemyFX>("Dissolve");
    SetField(*fx, "_renderer", Ref<Renderer>(body));
    SetField(*fx, "_dissolveMaterial", Assets::AssetRef<Material>(&dissolve));
    SetField(*fx, "_shaderValueName", std::string("_DissolveAmount"));
    SetField(*fx, "_duration", 0.0f);
    fx->Play();
    harness.Frame();
    EXPECT_EQ(body->GetDrawnFloat("_DissolveAmount", -1), 1.0f);
}

// Sets up a pooler and a puddle template, so that puddles can be counted through the pool. The
// visual is given only the template, not the pooler.
class Puddles : public EnemyFX {
protected:
    Puddles() {
        generic = GameObject::Create("Poolers")->AddComponent<Pooling::GenericPooler>();
        puddle = GameObject::Create("Puddle");
        // The template is switched off before its effect is added, so the original does not play
        // in the scene beside its copies.
        puddle->SetActive(false);
        puddle->AddComponent<::FX::ParticleFX>();
    }
    // A wet visual standing on a ground box turned by `slope` degrees about x.
    WaterEnemyFX* WetOn(float slope) {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(kGround);
        ground->transform()->SetRotation(Quaternion::Euler(slope, 0, 0));
        // The box is 1 high, so its centre lies half a unit below its top face. Turning that
        // offset with the box keeps the top face passing through the origin at any slope; an
        // unturned offset would shift the surface as the slope grows.
        ground->transform()->SetPosition(ground->transform()->rotation() * Vector3{0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
        auto* fx = Visual<WaterEnemyFX>("Water");
        MeshRenderer* wet = Part("Wet", false);
        SetField(*fx, "_renderer", Ref<Renderer>(wet));
        SetField(*fx, "_waterPoolFX", Pooling::PoolTemplate(puddle));
        // The mask must name the layer given to the ground above, which is why both use kGround.
        SetField(*fx, "_groundLayers", LayerMask::Of(kGround));
        // Play leaves its first puddle at once, so the ground is given a frame in the scene before
        // a test can call it.
        harness.Frame();
        return fx;
    }
    // Puddles made so far (each stays out longer than these tests look).
    int PuddlesMade() const { return generic->GetTotalObjectCount(Pooling::PoolTemplate(puddle)); }
    static constexpr int kGround = 8;
    Pooling::GenericPooler* generic = nullptr;
    // Serves both as the template the visual copies and as the key under which the pool counts.
    GameObject* puddle = nullptr;
};

// The count covers objects created, so it would miss a puddle that reused a returned one. Both
// windows are short enough that the first puddle is still out when the second is due.
TEST_F(Puddles, AWetEnemyLeavesOneAtOnceAndThenEveryDelayOnFlatGround) {
    WaterEnemyFX* fx = WetOn(0);
    fx->Play();
    EXPECT_EQ(PuddlesMade(), 1);
    harness.Seconds(1.0);  // 0.8 s later the next one; the first has a life of 2 s
    EXPECT_EQ(PuddlesMade(), 2);
    // A third puddle would be due 1.6 s after Play, which falls within the next second, so an
    // unchanged count shows that Stop ended the series.
    fx->Stop();
    harness.Seconds(1.0);
    EXPECT_EQ(PuddlesMade(), 2);
}

TEST_F(Puddles, AWetEnemyOnASlopeLeavesNone) {
    WaterEnemyFX* fx = WetOn(20);
    fx->Play();
    // On flat ground this span would have room for puddles at 0, 0.8 and 1.6 s, so a count of 0
    // rules out both the immediate one and the later ones.
    harness.Seconds(2.0);
    EXPECT_EQ(PuddlesMade(), 0);
}

// --- melting and inflating ---

TEST_F(EnemyFX, MeltingTurnsTheShadowOffFromItsPowerAndGrowsThePuddle) {
    auto* fx = Visual<MeltEnemyFX>("Melt", false);
    MeshRenderer* body = Part("Body");
    GameObject* puddle = Part("Puddle", false)->gameObject();
    SetField(*fx, "_mainRenderer", Ref<Renderer>(body));
    SetField(*fx, "_pool", Ref<GameObject>(puddle));
    fx->SetPower(0.5f);
    EXPECT_TRUE(body->castShadows());
    EXPECT_TRUE(puddle->activeSelf());
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    // The puddle's scale equals the power.
    EXPECT_FLOAT_EQ(puddle->transform()->localScale().x, 0.5f);
    // 0.85 already turns the shadow off and 0.84 brings it back, so the limit is inclusive and
    // works the same way in both directions, with no memory of earlier powers.
    fx->SetPower(0.85f);
    EXPECT_FALSE(body->castShadows());
    fx->SetPower(0.84f);
    EXPECT_TRUE(body->castShadows());
    fx->SetPower(0);
    EXPECT_FALSE(puddle->activeSelf());
    EXPECT_FALSE(fx->gameObject()->activeSelf());
}

TEST_F(EnemyFX, InflationFollowsThePowerAndTheAnimatorFlagHoldsUntilStopped) {
    auto* fx = Visual<PumpEnemyAnimFX>("Pump", false);
    MeshRenderer* torso = Part("Torso");
    // The unrelated shape is added first, so Inflate has index 1. A visual that simply drove shape
    // 0 would fail the weight checks below.
    torso->AddBlendShape({"Thin", {0.8f, 1, 0.8f}});
    torso->AddBlendShape({"Inflate", {2, 1, 2}});
    MeshRenderer* plain = Part("NoShapes");  // skipped, not a crash
    GameObject* puffs = Particles("Puffs", false)->gameObject();
    SetField(*fx, "_renderers", std::vector<Ref<MeshRenderer>>{torso, plain});
    SetField(*fx, "_particles", Ref<GameObject>(puffs));
    SetField(*fx, "m_Animator", Ref<Animator>(animator));
    SetField(*fx, "m_AnimThreshold", 0.6f);
    // The field holds the hash of the parameter name, while the checks ask for the flag by name;
    // both must lead to the same parameter.
    SetField(*fx, "m_AnimTriggerHash", StringToHash("IsInflated"));

    fx->SetPower(0.5f);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(puffs->activeSelf());
    // Weights run from 0 to 100, so power 0.5 becomes 50. The shape widens x to 2 at full weight,
    // so half weight gives 1 + 0.5 * (2 - 1) = 1.5.
    EXPECT_FLOAT_EQ(torso->GetBlendShapeWeight(1), 50);
    EXPECT_FLOAT_EQ(torso->GetBlendShapeWeight(0), 0);
    EXPECT_NEAR(torso->BlendShapeScale().x, 1.5f, 1e-5f);
    EXPECT_FALSE(animator->GetBool("IsInflated"));

    fx->SetPower(1);
    EXPECT_FALSE(puffs->activeSelf());  // full: nothing more goes in
    EXPECT_FLOAT_EQ(torso->GetBlendShapeWeight(1), 100);
    EXPECT_TRUE(animator->GetBool("IsInflated"));
    // 0.2 is below the 0.6 threshold, yet the flag stays set: falling power does not clear it,
    // only Stop does.
    fx->SetPower(0.2f);
    EXPECT_TRUE(animator->GetBool("IsInflated"));

    fx->Stop();
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(torso->GetBlendShapeWeight(1), 0);
    EXPECT_FALSE(animator->GetBool("IsInflated"));
}

TEST_F(EnemyFX, EachVisualAnnouncesItselfWhenItComesIntoView) {
    std::vector<std::string> shown;
    auto sub = Enemies::FX::EnemyFX::Showing().Subscribe(
        [&](const Enemies::FX::EnemyFX* fx) { shown.push_back(fx->gameObject()->name()); });
    auto* glass = Coating<GlassEnemyFX>(1);
    glass->SetPower(0.3f);
    // The coating is already visible, so these further powers must not announce it again; the
    // expected list holds "Coating" once.
    glass->SetPower(0.5f);
    glass->SetPower(0.9f);
    auto* light = Visual<LightEnemyFX>("Light");
    MeshRenderer* glow = Part("Glow", false);
    SetField(*light, "_renderer", Ref<Renderer>(glow));
    // Play announces a visual just as a first power above zero does for the coating.
    light->Play();
    EXPECT_EQ(shown, (std::vector<std::string>{"Coating", "Light"}));
    // The event is reached through a static call and is not owned by this test, while the callback
    // refers to the local list, so the subscription has to end before that list goes out of scope.
    sub.Dispose();
}

}  // namespace EnemyFXTest
