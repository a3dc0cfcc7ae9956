// Spells alone clear a stop of the default pack: the game runs as the executable installs it, the
// player starts the first level and then only casts (as the drawing surface does after a recognised
// rune), with no finger on either hand's region. The hub's EnemyDied carries no cause, so the test
// itself watches that no hand ever aims and that the spells' projectiles were in flight.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/testing/Headless.h"
#include "game/enemies/Enemy.h"
#include "game/frame/Hub.h"
#include "game/hands/AimHandController.h"
#include "game/hands/Projectile.h"
#include "game/hands/ProjectileBase.h"
#include "game/hands/SpellHandController.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "support/ContentGame.h"
#include "support/SignalRecorder.h"

namespace {

template <class T>
std::vector<T*> AllOf() {
    std::vector<T*> out;
    for (auto& scene : Engine::World::Get().scenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            scene->GetRootGameObject(i)->GetComponentsInChildren(out, true);
    return out;
}

TEST(SpellsEndToEnd, SparksAndMeteorsAloneKillEveryEnemyOfTheFirstStop) {
    TestSupport::ContentGame game;
    ASSERT_TRUE(game.loaded());
    TestSupport::SignalRecorder signals;
    Engine::Testing::Headless& engine = game.headless();
    ASSERT_TRUE(engine.Until([&] { return signals.Count("LevelProgressChanged") == 1; }, 60));
    engine.touches().Tap(engine.clock().frameCount() + 1, 0, {540, 960}, 2);  // the lobby's play
    engine.Frames(3);
    ASSERT_EQ(signals.Count("LevelStarted"), 1);
    auto* manager = Engine::FindObjectOfType<Levels::LevelManager>();
    ASSERT_TRUE(engine.Until(
        [&] { return manager->CurrentControlPoint() && manager->CurrentControlPoint()->IsActivated(); },
        600));
    Levels::ControlPoint* point = manager->CurrentControlPoint();
    std::vector<Engine::Ref<Enemies::Enemy>> enemies = point->AllEnemies();
    ASSERT_GE(enemies.size(), 2u);
    auto* spells = Engine::FindObjectOfType<SpellHandController>();
    ASSERT_NE(spells, nullptr);
    ASSERT_TRUE(spells->ControlEnabled());
    std::vector<Hands::AimHandController*> hands = AllOf<Hands::AimHandController>();
    std::vector<Hands::HomingProjectile*> sparksSeen;
    bool handAimed = false, meteorFlew = false;

    auto alive = [&] {
        int n = 0;
        for (auto& e : enemies) n += e && e->IsAlive();
        return n;
    };
    const char* spellsToCast[] = {"spark", "meteor"};
    int casts = 0;
    for (int frame = 0; frame < 60 * 20 && alive() > 0; ++frame) {
        if (!spells->Spells().ActiveSpell) {
            // What the drawing surface reports for a rune drawn in the middle of the screen.
            Engine::Camera* camera = Engine::Camera::main();
            Engine::Vector3 centre = camera->ScreenToWorldPoint({540, 960, 1.5f});
            Data::Hub::CastSpell.OnNext({spellsToCast[casts++ % 2], centre});
        }
        engine.Frame();
        for (auto* hand : hands) handAimed |= hand->TakesAim();
        for (auto* spark : AllOf<Hands::HomingProjectile>())
            if (spark->IsCommissioned() && spark->Target()) sparksSeen.push_back(spark);
        for (auto* meteor : AllOf<Hands::Projectile>()) meteorFlew |= meteor->IsCommissioned();
    }
    EXPECT_EQ(alive(), 0) << "after " << casts << " casts";
    EXPECT_FALSE(handAimed);
    EXPECT_FALSE(sparksSeen.empty());
    EXPECT_TRUE(meteorFlew);
    EXPECT_EQ(signals.Count("EnemyDied"), static_cast<int>(enemies.size()));
    EXPECT_EQ(signals.Count("LevelFailed"), 0);
}

}  // namespace
