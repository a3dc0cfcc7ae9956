// The rig wears the selected hand skins on the default pack, on each side that holds the hand.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/hands/AimHand.h"
#include "game/hands/AimHandController.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SkinsManager.h"
#include "support/ContentGame.h"

namespace {

// Loads the game with its content, selects a skin for one hand through the SkinsManager, and
// compares the drawn colours of that hand's renderers before and after.
std::vector<Engine::Color> WaterHandColours() {
    std::vector<Engine::Color> out;
    for (auto* c : Engine::FindObjectsOfType<Hands::AimHandController>(true))
        if (c->HandId() == "WaterHand" && c->Hand() && c->Hand()->HandRenderer())
            out.push_back(c->Hand()->HandRenderer()->GetDrawnColor(Engine::Color::white()));
    return out;
}

TEST(RigSkins, AChangedSelectionTintsTheHandOnBothSides) {
    Engine::Color gold{1.0f, 0.78f, 0.32f, 1};
    {
        TestSupport::ContentGame game;
        ASSERT_TRUE(game.loaded());
        game.headless().Frames(3);
        auto before = WaterHandColours();
        // The later comparison pairs the colours by index, so two earlier entries must exist.
        ASSERT_EQ(before.size(), 2u);  // one WaterHand entry on each side
        Profile::SkinsManager::Instance()->SelectSkin("WaterHand", "WaterHand.gold");
        auto after = WaterHandColours();
        for (size_t i = 0; i < after.size(); ++i) {
            // The skin multiplies the colour already there: red times 1 stays as it was, while a
            // blue of 0.5 would become 0.16.
            EXPECT_NEAR(after[i].r, before[i].r * gold.r, 1e-5f);
            EXPECT_NEAR(after[i].b, before[i].b * gold.b, 1e-5f);
        }
    }
}

}  // namespace
