// The leaderboard built from a small pack: where the player starts and lands, the rows drawn around
// the player, the climb and its completion.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/PackSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/content/GameContent.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/StatsTracker.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/UiContent.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"

namespace {

using Profile::PlayerProfile;
using UI::Leaderboard::LeaderboardUI;

// Builds a leaderboard from a pack written in memory and checks the player's places, the rows
// around them and the climb. Show turns the board settings into JSON, loads them, plays out a
// level's kills through the profile and the LevelStarted signal, then instantiates the board and
// shows the scores. The final place is in the profile as soon as the scores are shown, while the
// rows still have to move there with time, by completion or by disabling. With the default
// settings the player's row has index 22, and most expected numbers are counted from it.
struct Board {
    int items = 25;
    // The player's index follows from this: items - below - 1, so 25 - 2 - 1 = 22.
    int below = 2;
    // The draw includes the minimum and leaves out the maximum, so a maximum one above the minimum
    // fixes the boost: 3 and 4 give 3.
    int minBoost = 3, maxBoost = 10;
    // False writes an empty names list into the pack.
    bool names = true;
};

class Leaderboard : public ::testing::Test {
protected:
    // The board's own types, without the whole game's pack rules.
    static Content::GameContentTypes& Types() {
        static Content::GameContentTypes types;
        // A static initialiser runs once, so however many boards are built, the types are
        // registered a single time; the comma expression does the calls in order and ends in true.
        static bool filled =
            (types.components.Register<Engine::RectTransform>(), types.components.Register<Engine::Text>(),
             UI::RegisterUiContent(types.assets, types.components),
             Engine::Assets::Template::RegisterWith(types.assets, types.components), true);
        (void)filled;
        return types;
    }

    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    // Holds the pack behind the current board; the next Show replaces it.
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;

    // Builds the board; the player has `before` kills when the level starts and `after` at its end.
    LeaderboardUI* Show(const Board& b, int32_t storedPlace, int32_t before, int32_t after) {
        Engine::Assets::MemoryPackSource source;
        source.Add("pack.json", R"({"type": "ContentPack", "id": "t", "formatVersion": 1})");
        source.Add("lb.json", R"({"type": "LeaderboardConfig", "id": "lb", "startPlayerPosition": 1500,
            "minPlayerBoost": )" + std::to_string(b.minBoost) +
                                  R"(, "maxPlayerBoost": )" + std::to_string(b.maxBoost) + "}");
        source.Add("names.json", std::string(R"({"type": "PlayersNames", "id": "names", "names": )") +
                                     (b.names ? R"(["Ann", "Bo"])" : "[]") + "}");
        // The row is 40 high, which together with the spacing gives the 45 between rows that the
        // tests expect.
        source.Add("row.json", R"({"type": "Prefab", "id": "row", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 40]},
            {"type": "LeaderboardItem", "rectTransform": "@#RectTransform", "placeText": "@Place#Text",
             "nameText": "@Name#Text", "scoreText": "@Score#Text", "normalState": "@Normal",
             "highlightState": "@Highlight"}],
            "children": [
              {"name": "Place", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Score", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Normal"}, {"name": "Highlight"}]})");
        // The board's own rect is the parent of the rows, and the Bottom child serves as the
        // bottom point.
        source.Add("board.json",
                   R"({"type": "Prefab", "id": "board", "components": [{"type": "RectTransform"},
            {"type": "LeaderboardUI", "config": "leaderboard:lb", "playersNames": "playersNames:names",
             "itemsParent": "@#RectTransform", "itemTemplate": "prefab:row", "bottomPoint": "@Bottom#RectTransform",
             "itemsAmount": )" +
                       std::to_string(b.items) + R"(, "itemsBellowPlayer": )" + std::to_string(b.below) +
                       R"(}],
            "children": [{"name": "Bottom", "components": [{"type": "RectTransform"}]}]})");
        Engine::Assets::ContentErrors errors;
        pack = Engine::Assets::AssetDatabase::Load(source, Types().assets, errors);
        EXPECT_FALSE(errors.HasErrors()) << errors.ToString();
        // The expectation above does not stop the function, so a pack that failed to load has to
        // be caught here before it is used.
        if (!pack) return nullptr;

        PlayerProfile::SetPlaceInLeaderboard(storedPlace);
        PlayerProfile::SetKillings(before);
        // The tracker has to exist before LevelStarted is fired, or it would not hear it; one left
        // from an earlier call is used again.
        if (!Levels::StatsTracker::Instance())
            Engine::GameObject::Create("Stats")->AddComponent<Levels::StatsTracker>();
        // The signal stands between the two kill counts, so the level's kills are after - before:
        // 10 and 12 give 2. Setting both on the same side of it would lose the difference.
        SignalsFramework::SignalExt::Fire(Data::Hub::LevelStarted);
        PlayerProfile::SetKillings(after);
        auto* root = Engine::Instantiate(*pack->Get<Engine::Assets::Template>("board"));
        auto* board = root->GetComponent<LeaderboardUI>();
        board->ShowScores();
        return board;
    }
    static UI::Leaderboard::LeaderboardItem& Row(LeaderboardUI* board, int i) {
        return *board->Items()[static_cast<size_t>(i)].get();
    }
    static float Y(LeaderboardUI* board, int i) { return Row(board, i).Rect()->anchoredPosition().y; }
};

// Each case fixes the draw, apart from the last one, so that the limit which cuts the boost can be
// seen on its own.
TEST_F(Leaderboard, StartPlaceAndBoostClamps) {
    struct Case {
        const char* what;
        Board board;
        int32_t stored, before, after;
        int32_t startLow, startHigh;  // start place range, both included
        int32_t boost;                // -1: any draw in [min, max)
    };
    // Three cases draw 9 and are cut: from place 4 only 3 places are left to the top; 12 - 10
    // kills allow 2; and 5 rows with 2 below the player leave 2 rows above. A stored place of 0
    // takes the config's 1500, and a stored 1 starts anew somewhere from 26 to 99, below a board
    // of 25.
    const Case cases[] = {
        {"first showing", {.minBoost = 4, .maxBoost = 5}, 0, 0, 9, 1500, 1500, 4},
        {"the top restarts below the board", {.minBoost = 3, .maxBoost = 4}, 1, 0, 30, 26, 99, 3},
        {"clamped by the place", {.minBoost = 9, .maxBoost = 10}, 4, 0, 30, 4, 4, 3},
        {"clamped by the level's kills", {.minBoost = 9, .maxBoost = 10}, 100, 10, 12, 100, 100, 2},
        {"no kills, no move", {}, 100, 10, 10, 100, 100, 0},
        {"clamped by the rows above the player",
         {.items = 5, .below = 2, .minBoost = 9, .maxBoost = 10},
         1000,
         0,
         50,
         1000,
         1000,
         2},
        {"the default draw", {}, 500, 0, 50, 500, 500, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* board = Show(c.board, c.stored, c.before, c.after);
        ASSERT_NE(board, nullptr);
        EXPECT_GE(board->StartPlace(), c.startLow);
        EXPECT_LE(board->StartPlace(), c.startHigh);
        if (c.boost >= 0) {
            EXPECT_EQ(board->CurrentPlayerBoost(), c.boost);
        } else {
            EXPECT_GE(board->CurrentPlayerBoost(), 3);
            EXPECT_LT(board->CurrentPlayerBoost(), 10);
        }
        EXPECT_EQ(board->FinalPlace(), board->StartPlace() - board->CurrentPlayerBoost());
        // No time has run yet, so the place is stored when the scores are shown and not when the
        // climb ends.
        EXPECT_EQ(PlayerProfile::PlaceInLeaderboard(), board->FinalPlace());
        // Without kills in the level there is nothing to animate.
        EXPECT_EQ(board->IsAnimating(), c.before != c.after);
        // Puts this case's board away before the next one is built.
        board->gameObject()->SetActive(false);
    }
}

// A fixed boost of 5 from place 100, with the score going from 10 to 20; all checks are made
// before any time runs.
TEST_F(Leaderboard, RowsAroundThePlayer) {
    auto* board = Show({.minBoost = 5, .maxBoost = 6}, 100, 10, 20);
    ASSERT_EQ(board->Items().size(), 25u);
    ASSERT_EQ(board->PlayerItemId(), 22);
    auto& player = Row(board, 22);
    EXPECT_EQ(player.Place(), 100);
    EXPECT_EQ(player.Nickname(), "Player");
    EXPECT_EQ(player.Score(), 10);
    EXPECT_TRUE(player.IsHighlighted());
    EXPECT_EQ(player.transform()->GetSiblingIndex(), player.transform()->parent()->childCount() - 1)
        << "drawn above the other rows";
    // Below: the same place first, as before the climb the player still holds it.
    EXPECT_EQ(Row(board, 23).Place(), 100);
    EXPECT_EQ(Row(board, 24).Place(), 101);
    // Rows below the player must stay under the starting score of 10.
    EXPECT_EQ(Row(board, 23).Score(), 9);
    EXPECT_LT(Row(board, 24).Score(), 9);
    // The boost rows climb from just above the start score towards the final one.
    EXPECT_EQ(Row(board, 21).Place(), 99);
    EXPECT_EQ(Row(board, 21).Score(), 11);
    EXPECT_EQ(Row(board, 17).Place(), 95);
    EXPECT_EQ(Row(board, 17).Score(), 17);
    // Row 0 stands 22 rows above the player: 100 - 22 = 78.
    EXPECT_EQ(Row(board, 0).Place(), 78);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        if (i < 17) {
            // These rows are not passed, so they have to beat even the player's final score.
            EXPECT_GT(Row(board, i).Score(), 20);
        }
        if (i > 0) {
            // Equal neighbours are allowed; a lower row must just not score more than the one
            // above it.
            EXPECT_GE(Row(board, i - 1).Score(), Row(board, i).Score());
            EXPECT_FLOAT_EQ(Y(board, i - 1) - Y(board, i), 45) << "row height plus spacing";
        }
        if (i != 22) {
            EXPECT_FALSE(Row(board, i).IsHighlighted());
            EXPECT_TRUE(Row(board, i).Nickname() == "Ann" || Row(board, i).Nickname() == "Bo");
        }
    }
    // The last row sits at zero and the others stack upwards from it, so row i starts at (24 - i)
    // * 45.
    EXPECT_FLOAT_EQ(Y(board, 24), 0);
}

TEST_F(Leaderboard, RowsAboveTheTopAreHidden) {
    // From place 10 at index 22, row i has place i - 12, so rows 0 to 12 come out at zero or less
    // and are hidden.
    auto* board = Show({.minBoost = 3, .maxBoost = 4, .names = false}, 10, 0, 50);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(board, i).gameObject()->activeSelf(), Row(board, i).Place() > 0);
        EXPECT_EQ(Row(board, i).Nickname(), "Player") << "an empty names list";
    }
    EXPECT_EQ(Row(board, 12).Place(), 0);
    EXPECT_EQ(Row(board, 13).Place(), 1);
}

// The end state of a climb of 3 places from 100, however it was reached.
void ExpectClimbed(LeaderboardUI* board, float y23Before, float y10Before) {
    auto& player = *board->Items()[22].get();
    // The player's row keeps index 22 in the list and only its place and score change: 100 - 3 =
    // 97.
    EXPECT_EQ(player.Place(), 97);
    EXPECT_EQ(player.Score(), 20);
    EXPECT_FLOAT_EQ(player.transform()->localScale().x, 1);
    // This row shared place 100 with the player before the climb and now drops by one.
    EXPECT_EQ(board->Items()[23]->Place(), 101);
    // Row 19 started at 97, the place the player takes, and moves to 98; row 18 at 96 was out of
    // reach.
    EXPECT_EQ(board->Items()[19]->Place(), 98) << "the rows passed make room";
    EXPECT_EQ(board->Items()[18]->Place(), 96) << "rows above the passed ones keep their place";
    // Row 23 slides down four row steps, 180 units, and row 10 only three, 135 units.
    EXPECT_FLOAT_EQ(board->Items()[23]->Rect()->anchoredPosition().y, y23Before - 4 * 45);
    EXPECT_FLOAT_EQ(board->Items()[10]->Rect()->anchoredPosition().y, y10Before - 3 * 45);
    EXPECT_FALSE(board->IsAnimating());
}

TEST_F(Leaderboard, ClimbRunsToItsEnd) {
    auto* board = Show({.minBoost = 3, .maxBoost = 4}, 100, 10, 20);
    // The starting heights are read before any time runs, since the end state is checked as a
    // shift from them.
    const float y23 = Y(board, 23), y10 = Y(board, 10);
    game.Seconds(1.2);
    // At 1.2 s the player's row has grown to 1.25 but has not changed place yet.
    EXPECT_FLOAT_EQ(Row(board, 22).transform()->localScale().x, 1.25f);
    EXPECT_EQ(Row(board, 22).Place(), 100);
    game.Seconds(0.5);
    // At 1.7 s the climb is midway, so the place has to be 99 or 98.
    EXPECT_LT(Row(board, 22).Place(), 100);
    EXPECT_GT(Row(board, 22).Place(), 97);
    game.Seconds(3);
    ExpectClimbed(board, y23, y10);
}

// Both ways of cutting the climb short must give the same end state as letting it run, so all
// three share one check.
TEST_F(Leaderboard, CompletingOrDisablingJumpsToTheEnd) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled" : "completed");
        auto* board = Show({.minBoost = 3, .maxBoost = 4}, 100, 10, 20);
        const float y23 = Y(board, 23), y10 = Y(board, 10);
        // The same moment the running climb is caught midway in the test above, so there is
        // something left to jump over.
        game.Seconds(1.7);
        if (disable)
            board->gameObject()->SetActive(false);
        else
            board->CompleteAnimation();
        ExpectClimbed(board, y23, y10);
        EXPECT_EQ(PlayerProfile::PlaceInLeaderboard(), 97);
        // In the first round the board is still active here and is put away before the second is
        // built; in the second round it is off already.
        board->gameObject()->SetActive(false);
    }
}

}  // namespace
