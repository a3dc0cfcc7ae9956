// The scroll rect: dragged content stays covering its viewport, axes and the component switch turn
// scrolling off, ScrollToItem centres an item as far as the edges allow, and a mask on the viewport
// keeps what is scrolled out of view from being hit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "support/ExpectMath.h"

namespace {

using namespace Engine;
using namespace UiTest;
using TestSupport::ExpectNear;

class Scrolling : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        InstallTouches();
        canvas = CreateCanvas();
        // A 400 x 400 viewport at (500, 500) holding a row of ten 100 x 100 items: 1000 x 400 of content.
        GameObject* view = Element("Viewport", canvas->transform(), {500, 500}, {400, 400});
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetVertical(false);
        GameObject* row = CreateUIObject("Content", view->transform());
        content = row->GetComponent<RectTransform>();
        content->SetAnchorMin({0, 0});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({1000, 0});
        content->SetAnchoredPosition({0, 0});
        for (int i = 0; i < 10; ++i)
            items.push_back(
                Element("Item" + std::to_string(i), row->transform(), {50.0f + 100.0f * i, 200}, {100, 100})
                    ->GetComponent<RectTransform>());
        scroll->SetContent(content);
    }
    // Screen x of the content's left edge.
    float Left() const { return content->GetWorldCorners()[0].x; }
    void DragBy(Vector2 delta) {
        touches.Drag(frame, 0, {500, 500}, Vector2{500, 500} + delta, 8);
        Frames(11);
    }

    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;
};

}  // namespace

TEST_F(Scrolling, DraggedContentFollowsTheFingerWithinItsEdges) {
    EXPECT_FLOAT_EQ(Left(), 300);
    DragBy({-250, 80});  // the vertical part is ignored
    EXPECT_NEAR(Left(), 50, 0.01f);
    EXPECT_NEAR(content->GetWorldCorners()[0].y, 300, 0.01f);
    // Past the right end the content stops with its right edge on the viewport's.
    DragBy({-600, 0});
    EXPECT_NEAR(Left(), -300, 0.01f);
    // And back past the left end.
    DragBy({900, 0});
    EXPECT_NEAR(Left(), 300, 0.01f);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(Scrolling, SwitchedOffItIgnoresDrags) {
    scroll->SetEnabled(false);
    DragBy({-250, 0});
    EXPECT_FLOAT_EQ(Left(), 300);
    scroll->SetEnabled(true);
    scroll->SetHorizontal(false);
    DragBy({-250, 0});
    EXPECT_FLOAT_EQ(Left(), 300);
}

TEST_F(Scrolling, ScrollToItemCentresItAsFarAsTheEdgesAllow) {
    struct Case {
        int item;
        float left;  // screen x of the content's left edge afterwards
    };
    // Item 5's centre (550 into the content) comes to the viewport's centre at 500; items near the
    // ends stop where the content's edges meet the viewport's.
    for (Case c : {Case{5, -50}, Case{0, 300}, Case{9, -300}, Case{3, 150}}) {
        SCOPED_TRACE(c.item);
        Vector2 target = scroll->ContentPositionToShow(*items[static_cast<size_t>(c.item)]);
        scroll->ScrollToItem(*items[static_cast<size_t>(c.item)]);
        EXPECT_NEAR(Left(), c.left, 0.01f);
        ExpectNear(content->anchoredPosition(), target);
    }
}

TEST_F(Scrolling, ContentOutsideTheViewportIsNotHit) {
    items[0]->gameObject()->AddComponent<PressRecorder>(&journal, "item0");
    auto* mask = scroll->gameObject()->GetComponent<RectMask2D>();
    auto hitNames = [](Vector2 p) {
        std::vector<RaycastResult> hits;
        EventSystem::Current().RaycastAll(p, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    };
    // Scrolled to the far end, item 0 lies left of the viewport, around x = -250.
    scroll->ScrollToItem(*items[9]);
    Vector2 where = RectTransformUtility::WorldToScreenPoint(nullptr, items[0]->transform()->position());
    EXPECT_NEAR(where.x, -250, 0.01f);
    EXPECT_THAT(hitNames(where), ::testing::IsEmpty());
    EXPECT_FALSE(items[0]->gameObject()->GetComponent<Image>()->Raycast(where, nullptr));
    mask->SetEnabled(false);
    EXPECT_THAT(hitNames(where), ::testing::ElementsAre("Item0"));
    EXPECT_TRUE(items[0]->gameObject()->GetComponent<Image>()->Raycast(where, nullptr));
    EXPECT_FALSE(RectMask2D::OverlayClipRect(items[0]->gameObject()).has_value());
    mask->SetEnabled(true);
    EXPECT_EQ(RectMask2D::OverlayClipRect(items[0]->gameObject()), Rect(300, 300, 400, 400));

    // Scrolled back into view, it takes a tap.
    scroll->ScrollToItem(*items[0]);
    touches.Tap(frame, 0, {350, 500}, 1);
    Frames(3);
    EXPECT_THAT(journal, ::testing::ElementsAre("item0.down#0", "item0.up#0", "item0.click#0"));
}
