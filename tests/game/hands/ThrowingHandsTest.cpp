// The throwing hands of the default pack, built from their rig entries in front of a pack enemy: the
// knife hand's taps, flight, sticking and reload, and the earth hand's aim line, boulder flight and
// impact damage, and the sounds of both.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PackEnemyFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/enemies/Protection/ProtectiveElement.h"
#include "game/environment/Obstacle.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/fx/AudioObject.h"
#include "game/fx/SoundEventAsset.h"
#include "game/hands/Boulder.h"
#include "game/hands/EarthHand.h"
#include "game/hands/Knife.h"
#include "game/hands/KnifeHand.h"
#include "game/hands/TapHandController.h"
#include "support/CleanupSpawner.h"
#include "support/CountingAudioEvent.h"
#include "support/ExpectMath.h"
#include "support/FieldSet.h"

namespace BeamTest {
namespace {

using Data::Elements::ElementType;

// Throws knives and boulders from the pack's own hand entries and follows each one from tap or aim
// to release, flight, impact and return to the pool. The fixture builds a hand beside an enemy;
// the tests then step time and look up pooled objects that are in use, since a projectile appears
// only at the throw's release moment. Many waits are chosen to fall before or after a release, a
// reload or the end of a flight, so changing those timings means checking the waits too. The
// Cleanup signal ends flights and empties props between cases.
template <class T>
std::vector<T*> InUse() {
    std::vector<T*> out;
    for (T* e : Engine::FindObjectsOfType<T>(true))
        if (e->IsCommissioned()) out.push_back(e);
    return out;
}

class ThrowingHands : public PackEnemyFixture {
protected:
    // The pack's hand entry `id`, its object where a rig's right hand would be (1.5 up, facing +z).
    template <class Power>
    Power* Build(const char* id) {
        Engine::GameObject* side = Engine::GameObject::Create("Right");
        side->transform()->SetPosition({0.2f, 1.5f, 0});
        Engine::GameObject* root =
            Engine::Instantiate(*pack->Get<Engine::Assets::Template>(id), side->transform());
        // Holds only the hand built last; a test that builds two has to save the first before the
        // second call.
        entry = root;
        return root->GetComponentInChildren<Power>();
    }
    // Starts at the eye, as a tap through the camera does. The projectile starts at the hand, so
    // its direction is not the ray's direction.
    Engine::Ray RayTo(Vector3 point) const { return {eye, point - eye}; }
    // Whether a pooled audio player is playing the pack's sound event `id` now.
    static bool Sounding(const char* id) {
        // Players are matched by the event object itself, and those back in the pool are passed
        // over even if they still hold it. The tests that ask for sounds call MakeAudioPooler
        // first.
        const Audio::AudioEvent* event = pack->Get<Audio::SoundEventAsset>(id)->Event().get();
        for (Audio::AudioObject* player : Engine::FindObjectsOfType<Audio::AudioObject>(true))
            if (player->IsCommissioned() && player->Event().get() == event) return true;
        return false;
    }
    // Frames until `done` holds, at most `limit`; whether it did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 60) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is evaluated again for the result, so it must not change anything itself.
        for (int i = 0; i < limit && !done(); ++i) harness.Frames(1);
        return done();
    }

    Engine::GameObject* entry = nullptr;
    const Vector3 eye{0, 1.7f, -0.3f};
};

class Knives : public ThrowingHands {
protected:
    void SetUp() override {
        ThrowingHands::SetUp();
        hand = Build<Hands::KnifeHand>("rig.hand.KnifeHand");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // hand without checking it again.
        ASSERT_NE(hand, nullptr);
    }
    Hands::KnifeHand* hand = nullptr;
};

TEST_F(Knives, AKnifeLeavesAtTheReleaseSticksIntoTheBoneItHitsAndMovesWithIt) {
    const float health = enemy->CurrentHealth();
    hand->Tap(RayTo(Spine()));
    EXPECT_FALSE(hand->KnifeReady());
    EXPECT_TRUE(InUse<Hands::Knife>().empty()) << "nothing leaves before the throw's release moment";
    harness.Seconds(0.5);
    std::vector<Hands::Knife*> knives = InUse<Hands::Knife>();
    ASSERT_EQ(knives.size(), 1u);
    Hands::Knife* knife = knives.front();
    ASSERT_NE(knife->StuckIn(), nullptr);
    auto* bone = knife->StuckIn()->gameObject()->GetComponent<Enemies::EnemyBone>();
    ASSERT_NE(bone, nullptr) << "stuck into one of the enemy's bones";
    EXPECT_TRUE(knife->StuckIn()->IsChildOf(enemy->transform()));
    EXPECT_LT(enemy->CurrentHealth(), health) << "steel damage";
    EXPECT_FALSE(knife->IsFlying());
    // Pushed by the knife and falling, the bone carries the knife along.
    const Vector3 local = bone->transform()->InverseTransformPoint(knife->transform()->position());
    const Vector3 before = bone->transform()->position();
    harness.Seconds(1);
    // The bone has to have moved noticeably, or the next check would also pass for a knife left
    // hanging in the air.
    EXPECT_GT((bone->transform()->position() - before).magnitude(), 0.05f);
    TestSupport::ExpectNear(knife->transform()->position(), bone->transform()->TransformPoint(local), 1e-3f);
    EXPECT_TRUE(hand->KnifeReady()) << "reloaded 0.5 s after the release";
}

TEST_F(Knives, TheThrowSoundsAtTheReleaseAndTheStabWhereTheKnifeSticks) {
    TestSupport::MakeAudioPooler();
    hand->Tap(RayTo(Spine()));
    harness.Frames(1);
    EXPECT_FALSE(Sounding("knife.throw")) << "silent until the release";
    // Stops on the first frame with a knife out. A fixed wait could run past the hit, and the stab
    // has to be still silent below.
    ASSERT_TRUE(FramesUntil([] { return !InUse<Hands::Knife>().empty(); }));
    EXPECT_TRUE(Sounding("knife.throw"));
    EXPECT_FALSE(Sounding("knife.stab"));
    Hands::Knife* knife = InUse<Hands::Knife>().front();
    ASSERT_TRUE(FramesUntil([knife] { return knife->StuckIn() != nullptr; }));
    EXPECT_TRUE(Sounding("knife.stab"));
}

TEST_F(Knives, TheFistIsDrawnBackAtTheReleaseThenSwingsThroughAndHome) {
    auto* model = entry->GetComponentInChildren<Hands::ThrowingHandModel>();
    const Vector3 rest = model->transform()->localPosition();
    hand->Tap(RayTo(Spine()));
    ASSERT_TRUE(FramesUntil([] { return !InUse<Hands::Knife>().empty(); }));
    // Swing is positive while the fist is behind its rest position, with a smaller z, and negative
    // once it has passed it.
    EXPECT_GT(model->Swing(), 0.5f);
    EXPECT_LT(model->transform()->localPosition().z, rest.z - 0.05f) << "drawn back";
    harness.Seconds(0.1);
    EXPECT_LT(model->Swing(), 0);
    EXPECT_GT(model->transform()->localPosition().z, rest.z) << "swung through";
    harness.Seconds(0.5);
    TestSupport::ExpectNear(model->transform()->localPosition(), rest, 1e-4f);
}

TEST_F(Knives, AKnifeInABoneWhoseGearHoldsDamagesTheGearThroughTheBoneAndDoesNotPush) {
    Enemies::Enemy* armoured = SpawnEnemy({-2, 0, 6}, "enemy.armoured");
    harness.Frames(5);
    Enemies::EnemyBone* head = armoured->Body()->Head();
    auto* helmet = head->gameObject()->GetComponentInChildren<Enemies::Protection::ProtectiveElement>();
    ASSERT_NE(helmet, nullptr);
    // One knife would break the pack's helmet.
    TestSupport::SetField(*helmet, "m_MaxHealth", 1000.0f);
    helmet->SetCurrentHealth(1000);
    const float health = armoured->CurrentHealth();
    hand->Tap(RayTo(head->transform()->position() + Vector3(0, 0.1f, 0)));
    harness.Seconds(0.5);
    ASSERT_EQ(InUse<Hands::Knife>().size(), 1u);
    // The knife sits in the head bone itself, although it is the helmet that loses health.
    ASSERT_EQ(InUse<Hands::Knife>().front()->StuckIn(), head->transform());
    // 60 damage doubled by the head is 120, which leaves the helmet at 880.
    EXPECT_FLOAT_EQ(helmet->CurrentHealth(), 1000 - 60 * 2) << "the head's steel multiplier is 2";
    EXPECT_EQ(armoured->CurrentHealth(), health);
    const Vector3 before = head->transform()->position();
    harness.Seconds(0.5);
    EXPECT_LT((head->transform()->position() - before).magnitude(), 0.03f) << "not knocked";
}

TEST_F(Knives, ATapDuringTheReloadThrowsNothingAndOneAtTheSkyAimsAtTheRaysEnd) {
    const Engine::Ray sky{eye, {0, 1, 1}};
    hand->Tap(sky);
    // A ray that meets nothing is aimed at the point 36 units along it, and the throw runs from
    // the knife's origin to that point, so it is not parallel to the ray.
    const Vector3 end = sky.GetPoint(36);
    TestSupport::ExpectNear(hand->ThrowDirection(), (end - hand->KnifeOrigin()->position()).normalized(),
                            1e-5f);
    harness.Seconds(0.2);  // released, reloading
    hand->Tap(RayTo(Spine()));
    harness.Seconds(0.1);
    hand->Tap(RayTo(Spine()));
    harness.Seconds(0.1);
    EXPECT_EQ(InUse<Hands::Knife>().size(), 1u) << "taps during the reload are dropped, not queued";
    // The sky knife meets nothing and goes back to its pool past 25 units.
    harness.Seconds(0.6);
    EXPECT_TRUE(InUse<Hands::Knife>().empty());
    hand->Tap(RayTo(Spine()));
    harness.Seconds(0.5);
    EXPECT_EQ(InUse<Hands::Knife>().size(), 1u) << "ready again after the reload";
}

TEST_F(Knives, AKnifeThatHitsAWallSticksThereAndDamagesIt) {
    // The wall is 0.4 deep and centred on z = 5, so the face towards the hand is at 4.8.
    Prop* wall = MakeProp({-3, 1.5f, 5}, TargetType::Obstacle, false, {2, 3, 0.4f});
    hand->Tap(RayTo({-3, 1.5f, 5}));
    harness.Seconds(0.5);
    std::vector<Hands::Knife*> knives = InUse<Hands::Knife>();
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_EQ(knives.front()->StuckIn(), wall->transform());
    EXPECT_NEAR(knives.front()->transform()->position().z, 5 - 0.2f, 0.05f) << "at the wall's face";
    ASSERT_EQ(wall->damages.size(), 1u);
    EXPECT_EQ(wall->damages.front(), 60);  // the pack's knife damage
    EXPECT_EQ(wall->lastElement, ElementType::Steel);
    // The clean-up takes the knife out of the wall and back into its pool.
    SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
    EXPECT_TRUE(InUse<Hands::Knife>().empty());
    // A pooled knife left under a prop would be destroyed along with it.
    EXPECT_FALSE(knives.front()->transform()->IsChildOf(wall->transform()));
}

TEST_F(Knives, AKnifeSticksInTheLevelsPropsAndLeavesACrateThatBurstsWithIt) {
    struct Case {
        const char* prop;
        float aimHeight;
        bool staysStuck;  // a crate bursts into boards, nothing left to stick in
    };
    for (Case c : {Case{"prop.tower", 1.5f, true}, Case{"prop.hydrant", 0.6f, true},
                   Case{"prop.crate", 0.4f, false}}) {
        SCOPED_TRACE(c.prop);
        Engine::GameObject* place = Engine::GameObject::Create("Place");
        place->transform()->SetPosition({-3, 0, 5});
        Engine::GameObject* prop =
            Engine::Instantiate(*pack->Get<Engine::Assets::Template>(c.prop), place->transform());
        hand->Tap(RayTo({-3, c.aimHeight, 5}));
        // Breaking is the sign that the knife has hit, and the knives are read in that same frame,
        // before anything else can move them.
        ASSERT_TRUE(FramesUntil([&] { return prop->GetComponent<Envirnoment::Obstacle>()->IsBroken(); }));
        std::vector<Hands::Knife*> knives = InUse<Hands::Knife>();
        if (c.staysStuck) {
            ASSERT_EQ(knives.size(), 1u);
            EXPECT_EQ(knives.front()->StuckIn(), prop->transform());
            // The prop is already broken at this point; the knife has to stay in it all the same.
            harness.Seconds(1);
            EXPECT_TRUE(knives.front()->transform()->IsChildOf(prop->transform())) << "still in it";
        } else {
            EXPECT_TRUE(knives.empty()) << "back in its pool, not hanging where the crate stood";
        }
        // The clean-up comes before the destruction, so that a knife still stuck in the prop is
        // back in its pool and does not go with it.
        SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
        Engine::Destroy(place);
        // A tap during the reload is dropped, so the next case must not start until the hand is
        // ready.
        ASSERT_TRUE(FramesUntil([&] { return hand->KnifeReady(); }));
    }
}

TEST_F(Knives, AHandSwitchedOffBetweenTapAndReleaseThrowsAgainOnceBackOn) {
    hand->Tap(RayTo(Spine()));
    entry->SetActive(false);  // a hand switch before the release
    harness.Seconds(1);
    entry->SetActive(true);
    harness.Seconds(0.5);
    EXPECT_TRUE(InUse<Hands::Knife>().empty()) << "the interrupted throw is dropped";
    // The tap clears readiness at once, before the release. An interrupted throw has to give it
    // back, or the hand would never throw again.
    ASSERT_TRUE(hand->KnifeReady());
    hand->Tap(RayTo(Spine()));
    harness.Seconds(0.5);
    EXPECT_EQ(InUse<Hands::Knife>().size(), 1u);
}

TEST_F(Knives, AKnifeTakenDuringTheCleanupIsNotThrown) {
    auto* model = entry->GetComponentInChildren<Hands::ThrowingHandModel>();
    // The throw is started on the model directly, without a tap, so that the knife is asked for
    // while the clean-up is being handled.
    TestSupport::CleanupSpawner::Take([model] { model->Throw(); });
    SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
    harness.Frames(3);
    EXPECT_TRUE(InUse<Hands::Knife>().empty());
    // InUse would pass over a knife that is back in its pool but still active or flying, so
    // inactive and pooled knives are examined as well.
    for (Hands::Knife* knife : Engine::FindObjectsOfType<Hands::Knife>(true)) {
        EXPECT_FALSE(knife->gameObject()->activeSelf());
        EXPECT_FALSE(knife->IsFlying());
    }
}

TEST_F(Knives, WithTheKnifeOnBothHandsOneTapThrowsTwoKnives) {
    Engine::GameObject* eyes = Engine::GameObject::Create("MainCamera");
    eyes->SetTag(Engine::Camera::MainCameraTag);
    eyes->transform()->SetPosition(eye);
    Engine::Camera* camera = eyes->AddComponent<Engine::Camera>();
    // Saved here because the second Build overwrites entry.
    Engine::GameObject* first = entry;
    Build<Hands::KnifeHand>("rig.hand.KnifeHand");
    // Both sides' tap controllers listen to the one gatherer of taps.
    auto* taps = Engine::GameObject::Create("FullScreenInput")->AddComponent<UI::Control::FullScreenInput>();
    for (Engine::GameObject* side : {first, entry}) {
        auto* controller = side->GetComponent<Hands::TapHandController>();
        controller->SetInput(taps);
        controller->ToggleControl(true);
    }
    Engine::Vector3 screen = camera->WorldToScreenPoint(Spine());
    // The tap is raised on the gatherer itself, with no touch or screen region involved. Each
    // controller turns the screen point back into a ray through the spine, as the camera stands at
    // the eye the other tests use.
    taps->Click.OnNext({screen.x, screen.y});
    harness.Seconds(0.5);
    EXPECT_EQ(InUse<Hands::Knife>().size(), 2u);
}

class Boulders : public ThrowingHands {
protected:
    void SetUp() override {
        ThrowingHands::SetUp();
        hand = Build<Hands::EarthHand>("rig.hand.EarthHand");
        ASSERT_NE(hand, nullptr);
    }
    // A drag onto `point` and the release.
    void AimAndRelease(Vector3 point) {
        // The aim is placed before TakeAim reads it, and EndAiming comes last because it is what
        // starts the throw.
        hand->StartAiming(aim);
        aim->SetWorldPosition(point);
        hand->TakeAim(aim, 0.02f);
        hand->EndAiming(aim);
    }
    Hands::EarthHand* hand = nullptr;
};

TEST_F(Boulders, TheBoulderLeavesAtTheReleaseFliesStraightForItsRangeThenFalls) {
    hand->StartAiming(aim);
    const Vector3 target{20, 1.7f, 20};  // well clear of the enemy
    aim->SetWorldPosition(target);
    hand->TakeAim(aim, 0.02f);
    ASSERT_NE(hand->AimLine(), nullptr);
    EXPECT_TRUE(hand->AimLine()->enabled());
    TestSupport::ExpectNear(hand->AimLine()->GetPosition(0), hand->BoulderOrigin()->position(), 1e-5f);
    TestSupport::ExpectNear(hand->AimLine()->GetPosition(1), target, 1e-4f);
    hand->EndAiming(aim);
    EXPECT_FALSE(hand->AimLine()->enabled());
    EXPECT_TRUE(InUse<Hands::Boulder>().empty()) << "nothing leaves before the throw's release moment";
    harness.Seconds(0.15);
    std::vector<Hands::Boulder*> boulders = InUse<Hands::Boulder>();
    ASSERT_EQ(boulders.size(), 1u);
    Hands::Boulder* boulder = boulders.front();
    const Vector3 start = boulder->transform()->position();
    const Vector3 direction = (target - hand->BoulderOrigin()->position()).normalized();
    // Driven at 25 units per second along the aim for 20 units (0.8 s), gravity or not.
    harness.Seconds(0.6);
    ASSERT_TRUE(boulder->IsPowered());
    const Vector3 flown = boulder->transform()->position() - start;
    // The two lengths agree only without sideways drift or drop; 0.6 s of free fall would already
    // have cost about 1.8 units of height.
    EXPECT_NEAR(Vector3::Dot(flown, direction), flown.magnitude(), 1e-2f) << "a straight line";
    // Set again each step; only the one step's gravity since the last setting shows.
    TestSupport::ExpectNear(boulder->Body()->velocity(), direction * 25, 9.81f * 0.02f + 1e-3f);
    // Now at least 1.0 s into the flight, past the 0.8 s, whenever in the first 0.15 s the boulder
    // left.
    harness.Seconds(0.4);
    EXPECT_FALSE(boulder->IsPowered());
    harness.Seconds(0.2);
    const Vector3 v = boulder->Body()->velocity();
    // Half of 25 is 12.5. Only the horizontal part is compared, because gravity has been changing
    // the vertical part since the power ended.
    EXPECT_NEAR(Vector3(v.x, 0, v.z).magnitude(), 12.5f * Vector3(direction.x, 0, direction.z).magnitude(),
                0.3f)
        << "half the speed kept";
    EXPECT_LT(v.y, direction.y * 12.5f - 1) << "falling under gravity";
}

TEST_F(Boulders, TheThrowSoundsAtTheRelease) {
    TestSupport::MakeAudioPooler();
    AimAndRelease({20, 1.7f, 20});
    EXPECT_FALSE(Sounding("boulder.throw"));
    ASSERT_TRUE(FramesUntil([] { return !InUse<Hands::Boulder>().empty(); }));
    EXPECT_TRUE(Sounding("boulder.throw"));
}

TEST_F(Boulders, ImpactDamageGrowsWithTheImpactsStrengthUpToItsMaximum) {
    hand->StartAiming(aim);
    AimAndRelease({20, 1.7f, 20});
    harness.Seconds(0.15);
    Hands::Boulder* boulder = InUse<Hands::Boulder>().front();
    // Placed away from the boulder's path, so that the hits come only from the calls below.
    Prop* prop = MakeProp({30, 0.5f, 0});
    struct Case {
        float impulse, damage;
    };
    // The pack's boulder: 80 damage at 50 N·s or more.
    for (Case c : {Case{25, 40}, Case{50, 80}, Case{200, 80}, Case{0, 0}}) {
        Engine::Collision hit;
        hit.collider = prop->gameObject()->GetComponent<Engine::Collider>();
        hit.impulse = {0, 0, c.impulse};
        // Called directly rather than through a physical impact, so that the impulse is exactly
        // the one in the case.
        boulder->OnCollisionEnter(hit);
        ASSERT_FALSE(prop->damages.empty());
        EXPECT_FLOAT_EQ(prop->damages.back(), c.damage) << "impulse " << c.impulse;
        EXPECT_EQ(prop->lastElement, ElementType::Earth);
    }
    EXPECT_FALSE(boulder->IsPowered()) << "a collision ends the powered flight";
}

TEST_F(Boulders, ABoulderThrownAtTheEnemyHurtsAndKnocksItBack) {
    const float health = enemy->CurrentHealth();
    const Vector3 root = enemy->Body()->RootBone()->Position();
    AimAndRelease(Spine());
    harness.Seconds(0.6);
    EXPECT_LT(enemy->CurrentHealth(), health);
    // The hand throws towards +z, so a push away from it shows as a larger z.
    EXPECT_GT(enemy->Body()->RootBone()->Position().z - root.z, 0.3f) << "knocked away from the rig";
    ASSERT_EQ(InUse<Hands::Boulder>().size(), 1u);
    // Hitting the enemy ends the powered flight but does not send the boulder back to its pool.
    EXPECT_FALSE(InUse<Hands::Boulder>().front()->IsPowered());
}

TEST_F(Boulders, ASecondReleaseWithinTheReloadOrAfterTheLevelEndedThrowsNothing) {
    AimAndRelease({20, 1.7f, 20});
    harness.Seconds(0.5);
    AimAndRelease({-20, 1.7f, 20});
    EXPECT_FALSE(hand->AimLine()->enabled()) << "the lost release still hides the line";
    // Long enough for the reload to end. The one boulder still in use is from the first throw, so
    // the second release was dropped, not delayed.
    harness.Seconds(1.2);
    EXPECT_EQ(InUse<Hands::Boulder>().size(), 1u);
    // Readiness is confirmed before the level ends, so the refusal that follows comes from the
    // signal and not from a reload.
    ASSERT_TRUE(hand->BoulderReady());
    SignalsFramework::SignalExt::Fire(Data::Hub::LevelComplete);
    AimAndRelease({20, 1.7f, 20});
    harness.Seconds(1);
    EXPECT_EQ(InUse<Hands::Boulder>().size(), 1u);
    hand->ResetToInitialState();  // the next level
    EXPECT_TRUE(hand->BoulderReady());
}

}  // namespace
}  // namespace BeamTest
