/*
 * Checks that the first settings component becomes the shared instance, that a later one destroys
 * its own object without taking that place, and that the place is free again once the first is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/Headless.h"
#include "game/profile/GameSettings.h"

using Engine::GameObject;
using Engine::Testing::Headless;

namespace {

TEST(GameSettings, TheFirstRegistersASecondDestroysItselfBothFixTheFrameRate) {
    Headless engine;
    engine.Boot();
    const Data::GameSettingsConfig config(5);
    GameObject* first = GameObject::Create("Settings");
    GameSettings* settings = first->AddComponent<GameSettings>(&config);
    EXPECT_EQ(GameSettings::Instance(), settings);
    EXPECT_EQ(GameSettings::Instance()->PassiveLevelsCount(), 5);
    EXPECT_EQ(engine.runtime().targetFrameRate(), 60);

    // Moves the rate away from 60, so that reading 60 again below proves the second component set
    // it although it destroyed itself.
    engine.runtime().SetTargetFrameRate(30);
    GameObject* second = GameObject::Create("Settings copy");
    second->AddComponent<GameSettings>();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_EQ(GameSettings::Instance(), settings);
    EXPECT_EQ(engine.runtime().targetFrameRate(), 60);
    engine.Frame();

    Engine::Destroy(first);
    engine.Frame();
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    // Without an asset the designers' default holds.
    GameSettings* bare = GameObject::Create("Bare")->AddComponent<GameSettings>();
    EXPECT_EQ(GameSettings::Instance(), bare);
    EXPECT_EQ(bare->PassiveLevelsCount(), 2);
}

}  // namespace
