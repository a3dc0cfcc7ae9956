// End to end on the default pack: a new player's game through the real loop, where the only help is
// a scripted finger. It taps the lobby, then on each fight point holds the left half of the screen
// and drags so that the left hand's beam (water; the right hand's knife is left alone) rests on one living
// enemy after another, until the level is won.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/World.h"
#include "engine/testing/Headless.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"
#include "game/hands/AimHandController.h"
#include "game/hands/BeamHand.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PlayerController.h"
#include "game/profile/PlayerProfile.h"
#include "support/ContentGame.h"
#include "support/SignalRecorder.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Profile::PlayerProfile;

constexpr Vector2 kScreenMiddle{540, 960};
constexpr Vector2 kLeftPress{270, 960};  // the middle of the left half
constexpr float kRegionWidth = 540;      // pixels: half of the 1080-wide screen

class BeamEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestSupport::ContentGame>();
        ASSERT_TRUE(game->loaded());
        engine = &game->headless();
        signals = std::make_unique<TestSupport::SignalRecorder>();
    }
    void TearDown() override {
        signals.reset();
        game.reset();
    }

    int64_t Next() const { return engine->clock().frameCount() + 1; }
    Levels::LevelManager* Manager() const { return Engine::FindObjectOfType<Levels::LevelManager>(); }
    // The left side's hand in control.
    Hands::AimHandController* LeftHand() const {
        for (Hands::HandController* c : Engine::FindObjectOfType<Player::PlayerController>()->LeftHands())
            if (c->gameObject()->activeInHierarchy())
                if (auto* aim = dynamic_cast<Hands::AimHandController*>(c); aim && aim->ControlEnabled())
                    return aim;
        return nullptr;
    }
    Enemies::Enemy* FirstLivingEnemy() const {
        Levels::ControlPoint* point = Manager()->CurrentControlPoint();
        if (!point) return nullptr;
        for (auto& e : point->AllEnemies())
            if (e && e->IsAlive()) return e.get();
        return nullptr;
    }

    // Where the finger must be for the beam to pass through `target`: the drag that puts the aim
    // point where the line from the hand's ray origin through the target crosses the aim box.
    Vector2 FingerFor(Hands::AimHandController& hand, Vector3 target) const {
        Engine::Transform* box = hand.GetAim()->transform();
        auto* beam = static_cast<Hands::BeamHand*>(hand.Hand());
        Vector3 o = box->InverseTransformPoint(beam->RayOrigin()->position());
        Vector3 p = box->InverseTransformPoint(target);
        float t = -o.z / (p.z - o.z);
        Vector3 a = o + (p - o) * t;
        Vector2 drag{(a.x - savedAim.x) / 9, (a.y - savedAim.y) / 6};  // the aim sensitivity
        return kLeftPress + drag * kRegionWidth;
    }

    // Holds the left half of the screen and steers the beam onto each living enemy of the current
    // point until none is left; false when that takes longer than `seconds`.
    bool BeamDownThePoint(double seconds) {
        Hands::AimHandController* hand = LeftHand();
        if (!hand) return false;
        savedAim = hand->GetAim()->Target()->localPosition();
        engine->touches().Down(Next(), 1, kLeftPress);
        engine->Frame();
        for (int frame = 0; frame < seconds * 60; ++frame) {
            Enemies::Enemy* enemy = FirstLivingEnemy();
            if (!enemy) break;
            Vector3 chest = enemy->Body()->MiddleSpine()->transform()->position();
            engine->touches().Move(Next(), 1, FingerFor(*hand, chest));
            engine->Frame();
        }
        engine->touches().Up(Next(), 1, kLeftPress);
        engine->Frames(2);
        return FirstLivingEnemy() == nullptr;
    }

    std::unique_ptr<TestSupport::ContentGame> game;  // the default pack installed on a headless engine
    Engine::Testing::Headless* engine = nullptr;
    std::unique_ptr<TestSupport::SignalRecorder> signals;
    Vector3 savedAim;
};

TEST_F(BeamEndToEnd, AScriptedFingerWinsTheFirstLevelWithTheDefaultBeam) {
    ASSERT_TRUE(engine->Until([&] { return signals->Count("LevelProgressChanged") == 1; }, 60));
    // A new player holds a knife on the right and a water beam on the left.
    EXPECT_EQ(PlayerProfile::SelectedRightHandId(), "KnifeHand");
    EXPECT_EQ(PlayerProfile::SelectedLeftHandId(), "WaterHand");
    engine->touches().Tap(Next(), 0, kScreenMiddle, 2);  // the lobby's play
    engine->Frames(3);
    ASSERT_EQ(signals->Count("LevelStarted"), 1);
    ASSERT_NE(LeftHand(), nullptr);
    EXPECT_EQ(LeftHand()->HandId(), "WaterHand");

    int enemies = 0;
    while (signals->Count("PlayerFinished") == 0) {
        ASSERT_TRUE(engine->Until(
            [&] {
                Levels::ControlPoint* p = Manager()->CurrentControlPoint();
                return signals->Count("PlayerFinished") > 0 || (p && p->IsActivated() && FirstLivingEnemy());
            },
            60 * 20))
            << "no fight point became active";
        if (signals->Count("PlayerFinished") > 0) break;
        enemies += static_cast<int>(Manager()->CurrentControlPoint()->AllEnemies().size());
        ASSERT_TRUE(BeamDownThePoint(30)) << "the beam did not bring the point's enemies down";
    }
    ASSERT_TRUE(engine->Until([&] { return signals->Count("LevelComplete") == 1; }, 60 * 5));
    EXPECT_GT(enemies, 0);
    EXPECT_EQ(signals->Count("EnemyDied"), enemies);
    EXPECT_EQ(signals->Count("LevelFailed"), 0);
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 1);
}

}  // namespace
