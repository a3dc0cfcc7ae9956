// The snap carousel, driven by fingers through the event system: after a drag the row settles on
// the nearest item and announces it once, limit items stop at the snap point, the arrows step and
// hide at the ends, and a glide waits out its delay and calls back once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "game/ui/SnapScrollItem.h"
#include "game/ui/SnapScrollView.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using namespace Engine;
using TestSupport::SetField;
using UI::SnapScrollItem;
using UI::SnapScrollView;

class TestItem final : public SnapScrollItem {
public:
    void EnableHighlight() override { ++enabled; }
    void DisableHighlight() override { ++disabled; }
    void SetHighlightPercentage(float p) override { percentage = p; }
    int enabled = 0, disabled = 0;
    float percentage = 0;
};

constexpr float kCenterX = 540, kCenterY = 960, kSpacing = 300;

class SnapScroll : public ::testing::Test {
protected:
    TestSupport::GameHarness game;
    SnapScrollView* view = nullptr;
    Transform* row = nullptr;
    std::vector<TestItem*> items;
    Button* left = nullptr;
    Button* right = nullptr;
    std::vector<int> announced;  // indices of the items ItemHighlighted fired with
    int dragsEnded = 0;

    void SetUp() override {
        Canvas* canvas = CreateCanvas();
        // Built inactive, so the view wakes with its fields set, as a template's would.
        GameObject* viewGo = CreateUIObject("View", canvas->transform());
        viewGo->SetActive(false);
        PlaceRect(*viewGo->GetComponent<RectTransform>(), {kCenterX, kCenterY}, {1080, 400});
        viewGo->AddComponent<Image>()->SetColor({1, 1, 1, 0});
        GameObject* center = CreateUIObject("Center", viewGo->transform());
        GameObject* rowGo = CreateUIObject("Row", viewGo->transform());
        row = rowGo->transform();
        for (int i = 0; i < 5; ++i) {
            GameObject* go = CreateUIObject("Item" + std::to_string(i), row);
            go->transform()->SetLocalPosition({kSpacing * static_cast<float>(i), 0, 0});
            items.push_back(go->AddComponent<TestItem>());
        }
        left = Arrow(canvas, "Left", 100);
        right = Arrow(canvas, "Right", 980);
        view = viewGo->AddComponent<SnapScrollView>();
        SetField(*view, "_itemsParent", row);
        SetField(*view, "_center", center->transform());
        SetField(*view, "_normalSize", Vector2{100, 100});
        SetField(*view, "_highlightSize", Vector2{200, 200});
        SetField(*view, "_maxDistance", 100.0f);
        SetField(*view, "_leftBtn", left);
        SetField(*view, "_rightBtn", right);
        SetField(*view, "_currentItem", static_cast<SnapScrollItem*>(items[0]));
        viewGo->SetActive(true);
        auto& lifetime = viewGo->LifetimeDisposables();
        lifetime.Add(view->ItemHighlighted.Subscribe(
            [this](SnapScrollItem* const& item) { announced.push_back(Index(item)); }));
        lifetime.Add(view->DragEnded.Subscribe([this](const Unit&) { ++dragsEnded; }));
    }
    Button* Arrow(Canvas* canvas, const std::string& name, float x) {
        GameObject* go = CreateUIObject(name, canvas->transform());
        PlaceRect(*go->GetComponent<RectTransform>(), {x, 300}, {120, 120});
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    int Index(const SnapScrollItem* item) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return static_cast<int>(i);
        return -1;
    }
    float X(int item) const { return items[static_cast<size_t>(item)]->transform()->position().x; }
    int64_t Next() { return game.headless().clock().frameCount() + 1; }
    void Drag(float dx) {
        game.headless().touches().Drag(Next(), 0, {kCenterX, kCenterY}, {kCenterX + dx, kCenterY}, 10);
        game.Frames(12);
    }
    void Click(Button* arrow) {
        Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, arrow->transform()->position());
        game.headless().touches().Tap(Next(), 0, at, 1);
        game.Frames(3);
    }
    bool Shown(Button* arrow) const { return arrow->gameObject()->activeSelf(); }
    // Frames until the current item is on the snap point.
    void Settle() {
        ASSERT_TRUE(game.headless().Until(
            [&] { return std::fabs(X(Index(view->CurrentItem())) - kCenterX) < 0.01f; }));
    }
};

}  // namespace

TEST_F(SnapScroll, AfterADragTheRowSettlesOnTheNearestItemAndAnnouncesItOnce) {
    Drag(-380);  // item 1 ends the drag 80 right of the point, item 2 220 right of it
    EXPECT_EQ(dragsEnded, 1);
    EXPECT_THAT(announced, ::testing::ElementsAre(1));
    Settle();
    EXPECT_EQ(view->CurrentItem(), items[1]);
    EXPECT_THAT(announced, ::testing::ElementsAre(1));
    EXPECT_EQ(items[0]->disabled, 1);
    EXPECT_EQ(items[1]->enabled, 1);
    // Each frame closes the same fraction of the remaining offset: after the settle it stays put.
    float before = X(1);
    game.Frames(5);
    EXPECT_NEAR(X(1), before, 0.01f);

    // Sizes follow the distance: a neighbour 300 away is a third of the way to the highlight size.
    RectTransform* neighbour = items[2]->ItemRect();
    EXPECT_NEAR(items[2]->percentage, 100.0f / 300.0f, 1e-3f);
    EXPECT_NEAR(neighbour->rect().width, 100 + 100.0f / 3.0f, 0.05f);
}

TEST_F(SnapScroll, TheItemExactlyOnThePointHasPercentageOneAndTheHighlightSize) {
    row->SetPosition(row->position() + Vector3{37, 5, 0});
    view->ForceUpdatePosition();
    game.Frames(2);
    EXPECT_FLOAT_EQ(X(0), kCenterX);
    EXPECT_FLOAT_EQ(items[0]->transform()->position().y, kCenterY);
    EXPECT_FLOAT_EQ(items[0]->percentage, 1.0f);
    EXPECT_FLOAT_EQ(items[0]->ItemRect()->rect().width, 200);
    EXPECT_FLOAT_EQ(items[0]->ItemRect()->rect().height, 200);
}

TEST_F(SnapScroll, ALimitItemStopsOnThePointHoweverFarTheRowIsDragged) {
    view->SetRightLimitItem(items[2]);
    Drag(-1500);
    EXPECT_FLOAT_EQ(X(2), kCenterX);
    Settle();
    EXPECT_EQ(view->CurrentItem(), items[2]);
    EXPECT_FLOAT_EQ(X(2), kCenterX);
    EXPECT_FALSE(Shown(right));  // nothing beyond the limit to step to
    // The left limit holds the other way; clearing the limits frees the row again.
    view->SetLeftLimitItem(items[1]);
    Drag(+1500);
    EXPECT_FLOAT_EQ(X(1), kCenterX);
    view->ClearLimits();
    EXPECT_TRUE(Shown(right));
    Drag(+1500);
    EXPECT_GT(X(0), kCenterX);
}

TEST_F(SnapScroll, AGlidePastALimitItemEndsWhereTheLimitStopsIt) {
    view->SetRightLimitItem(items[1]);
    int calls = 0;
    view->ScrollToItem(items[3], [&] { ++calls; });
    ASSERT_TRUE(game.headless().Until([&] { return calls > 0; }, 600));
    EXPECT_FLOAT_EQ(X(1), kCenterX);
    EXPECT_EQ(view->CurrentItem(), items[1]);
    // Snapping is back on: a nudge settles on the limit item again.
    row->SetPosition(row->position() + Vector3{60, 0, 0});
    Settle();
    EXPECT_EQ(calls, 1);
}

TEST_F(SnapScroll, ArrowsStepToTheNeighboursAndHideAtTheEnds) {
    EXPECT_FALSE(Shown(left));
    EXPECT_TRUE(Shown(right));
    Click(right);
    Settle();
    EXPECT_EQ(view->CurrentItem(), items[1]);
    EXPECT_TRUE(Shown(left));
    EXPECT_TRUE(Shown(right));
    for (int i = 0; i < 3; ++i) {
        Click(right);
        Settle();
    }
    EXPECT_EQ(view->CurrentItem(), items[4]);
    EXPECT_FALSE(Shown(right));
    view->ScrollToRightItem();  // at the last item: nothing
    game.Frames(30);
    EXPECT_EQ(view->CurrentItem(), items[4]);
    Click(left);
    Settle();
    EXPECT_EQ(view->CurrentItem(), items[3]);
    EXPECT_TRUE(Shown(right));
    EXPECT_THAT(announced, ::testing::ElementsAre(1, 2, 3, 4, 3));
}

TEST_F(SnapScroll, AGlideWithADelayWaitsThenArrivesAndCallsBackOnce) {
    int calls = 0;
    view->ScrollToItem(items[3], 0.5f, [&] { ++calls; });
    game.Seconds(0.45);
    EXPECT_FLOAT_EQ(X(0), kCenterX);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(game.headless().Until([&] { return calls > 0; }, 600));
    // Arrived: within a tenth of the item's width (its highlight size, 200) of the point.
    EXPECT_LE(std::fabs(X(3) - kCenterX), 20.0f);
    EXPECT_EQ(view->CurrentItem(), items[3]);
    game.Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(X(3), kCenterX, 0.1f);  // snapping has taken over again
}
