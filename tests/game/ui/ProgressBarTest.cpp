// The progress bars: a bar fills at its speed and calls back once, an instant change wins over a
// running one, the level bar follows the level's signals, and the segmented bar grows and shrinks
// through the pool and fills exactly its first n segments.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiObjects.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/levels/LevelMetaData.h"
#include "game/ui/LevelProgressBarSingle.h"
#include "game/ui/ProgressBarMultiSegmentUI.h"
#include "game/ui/ProgressBarSegment.h"
#include "game/ui/ProgressBarUI.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using namespace Engine;
using Data::Hub;
using SignalsFramework::SignalExt::Fire;
using TestSupport::SetField;
using UI::ProgressBarUI;

// A bar with its fill image under `parent`; the fill starts empty.
ProgressBarUI* MakeBar(Transform* parent, const std::string& name = "Bar") {
    GameObject* go = CreateUIObject(name, parent);
    auto* fill = go->AddComponent<Image>();
    fill->SetType(Image::Type::Filled);
    fill->SetFillAmount(0);
    auto* bar = go->AddComponent<ProgressBarUI>();
    SetField(*bar, "_progressBar", fill);
    return bar;
}

class ProgressBars : public ::testing::Test {
protected:
    TestSupport::GameHarness game;  // 60 frames a second
    Canvas* canvas = CreateCanvas();
    size_t Updating() const { return UpdateSys::UpdateSystem::UpdateCount(); }
};

}  // namespace

TEST_F(ProgressBars, FillsAtItsSpeedAndCallsBackOnceOnArrival) {
    ProgressBarUI* bar = MakeBar(canvas->transform());
    bar->ProgressChanged(0.2f, true);
    int calls = 0;
    bar->ProgressChanged(0.8f, [&] { ++calls; });
    game.Frames(30);  // half a second: 0.5 of the way
    EXPECT_NEAR(bar->FillAmount(), 0.7f, 1e-4f);
    EXPECT_EQ(calls, 0);
    game.Frames(5);
    EXPECT_LT(bar->FillAmount(), 0.8f);
    game.Frames(2);  // 0.6 s, give or take the last frame's rounding
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.8f);
    EXPECT_EQ(calls, 1);
    game.Frame();  // the update system applies a stop in its next pass
    EXPECT_EQ(Updating(), 0u);
    game.Frames(10);
    EXPECT_EQ(calls, 1);
    // Downwards at the same speed; targets outside 0..1 are clamped.
    bar->ProgressChanged(-3.0f, false);
    game.Frames(50);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_EQ(Updating(), 0u);
}

TEST_F(ProgressBars, AnInstantChangeWinsOverARunningOne) {
    ProgressBarUI* bar = MakeBar(canvas->transform());
    int calls = 0;
    bar->ProgressChanged(1.0f, [&] { ++calls; });
    game.Frames(10);
    bar->ProgressChanged(0.3f, true);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.3f);
    game.Frames(2);  // the running update sees the target reached and stops
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.3f);
    EXPECT_EQ(Updating(), 0u);
    EXPECT_EQ(calls, 0);  // that change's callback was forgotten
    // A disabled bar stops where it is; one that is not active jumps straight to its target.
    bar->ProgressChanged(1.0f, false);
    game.Frames(6);
    bar->SetEnabled(false);
    float stopped = bar->FillAmount();
    EXPECT_GT(stopped, 0.3f);
    game.Frames(6);
    EXPECT_FLOAT_EQ(bar->FillAmount(), stopped);
    EXPECT_EQ(Updating(), 0u);
    bar->ProgressChanged(0.6f, [&] { ++calls; });
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.6f);
    EXPECT_EQ(calls, 1);
}

class LevelBar : public ProgressBars {
protected:
    void SetUp() override {
        GameObject* go = CreateUIObject("LevelBar", canvas->transform());
        go->SetActive(false);
        bar = MakeBar(go->transform());
        current = CreateUIObject("Current", go->transform())->AddComponent<Text>();
        next = CreateUIObject("Next", go->transform())->AddComponent<Text>();
        level = go->AddComponent<UI::LevelProgressBarSingle>();
        SetField(*level, "_progressBar", bar);
        SetField(*level, "_currentLevelText", current);
        SetField(*level, "_nextLevelText", next);
        go->SetActive(true);
    }
    bool Shown() const { return level->gameObject()->activeSelf(); }
    void Loaded(int visualLevelIndex) {
        Data::Levels::LevelMetaData meta;
        meta.VisualLevelIndex = visualLevelIndex;
        Fire(Hub::LevelGenerationCompleted, meta);
    }

    UI::LevelProgressBarSingle* level = nullptr;
    ProgressBarUI* bar = nullptr;
    Text* current = nullptr;
    Text* next = nullptr;
};

TEST_F(LevelBar, ShowsTheLevelNumbersAndFollowsTheLevelsProgress) {
    bar->ProgressChanged(0.7f, true);
    Loaded(2);  // the third level
    EXPECT_EQ(current->text(), "3");
    EXPECT_EQ(next->text(), "4");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);

    Fire(Hub::LevelProgressChanged, 0.5f);
    game.Frames(15);
    EXPECT_NEAR(bar->FillAmount(), 0.25f, 1e-4f);  // it animates
    game.Frames(20);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f);

    Fire(Hub::ToggleLab, true);
    EXPECT_FALSE(Shown());
    Fire(Hub::ToggleLab, false);
    EXPECT_TRUE(Shown());
    Fire(Hub::WinSceenShown);
    EXPECT_FALSE(Shown());
    // The next level starts loading: shown again, empty at once.
    Fire(Hub::LevelGenerationStarted, static_cast<const Data::Levels::LevelData*>(nullptr));
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    Fire(Hub::LevelFailed);
    EXPECT_FALSE(Shown());
    // Progress heard while hidden is there when the bar shows again.
    Fire(Hub::LevelProgressChanged, 1.0f);
    level->Toggle(true);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
}

class Segments : public ProgressBars {
protected:
    void SetUp() override {
        GameObject::Create("Poolers")->AddComponent<Pooling::GenericPooler>();
        // The segment template: an inactive model with its bar, as pool templates are kept.
        model = CreateUIObject("Segment");
        model->SetActive(false);
        auto* segment = model->AddComponent<UI::ProgressBarSegment>();
        SetField(*segment, "_progressBar", MakeBar(model->transform(), "SegmentBar"));
        GameObject* go = CreateUIObject("MultiBar", canvas->transform());
        content = CreateUIObject("Content", go->transform())->transform();
        multi = go->AddComponent<UI::ProgressBarMultiSegmentUI>();
        SetField(*multi, "_content", content);
        SetField(*multi, "_segmentTemplate", Pooling::PoolTemplate(model));
    }
    std::vector<float> Values() const {
        std::vector<float> out;
        for (const auto& s : multi->Segments()) out.push_back(s->Value());
        return out;
    }
    Pooling::GenericPool& Pool() const { return *Pooling::PoolingExt::GenericPooler()->FindPool(model); }

    GameObject* model = nullptr;
    Transform* content = nullptr;
    UI::ProgressBarMultiSegmentUI* multi = nullptr;
};

TEST_F(Segments, SetSegmentCountGrowsAndShrinksThroughThePool) {
    multi->SetSegmentCount(5);
    ASSERT_EQ(multi->Segments().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        auto* segment = multi->Segments()[static_cast<size_t>(i)].get();
        EXPECT_EQ(segment->transform()->parent(), content);
        EXPECT_EQ(segment->transform()->GetSiblingIndex(), i);
        EXPECT_TRUE(segment->gameObject()->activeSelf());
    }
    std::vector<UI::ProgressBarSegment*> made;
    for (const auto& s : multi->Segments()) made.push_back(s.get());
    multi->FillFirst(5, true, true);

    // Down to two: the last three go back, the last one first, and the two kept are emptied.
    multi->SetSegmentCount(2);
    EXPECT_THAT(Values(), ::testing::ElementsAre(0.0f, 0.0f));
    EXPECT_EQ(Pool().AvailableElementsCount(), 3);
    Transform* idle = Pool().Parent.get();
    ASSERT_EQ(idle->childCount(), 3);
    EXPECT_EQ(idle->GetChild(0)->gameObject(), made[4]->gameObject());
    EXPECT_EQ(idle->GetChild(1)->gameObject(), made[3]->gameObject());
    EXPECT_EQ(idle->GetChild(2)->gameObject(), made[2]->gameObject());
    EXPECT_FALSE(made[4]->gameObject()->activeSelf());

    // Up to four again: taken from the pool, nothing new is made.
    multi->SetSegmentCount(4);
    EXPECT_EQ(Pool().GetTotalObjectCount(), 5);
    EXPECT_EQ(Pool().AvailableElementsCount(), 1);
    EXPECT_THAT(Values(), ::testing::ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
    multi->SetSegmentCount(-1);
    EXPECT_TRUE(multi->Segments().empty());
    EXPECT_EQ(Pool().AvailableElementsCount(), 5);
}

TEST_F(Segments, FillFirstFillsExactlyTheFirstN) {
    multi->SetSegmentCount(4);
    multi->FillFirst(2, true, true);
    EXPECT_THAT(Values(), ::testing::ElementsAre(1.0f, 1.0f, 0.0f, 0.0f));
    // Animated: full only after a second at the default speed; asking for more than there are fills all.
    multi->FillFirst(7, false, true);
    auto fill = [&](size_t i) {
        return multi->Segments()[i]->gameObject()->GetComponentInChildren<ProgressBarUI>()->FillAmount();
    };
    game.Frames(30);
    EXPECT_NEAR(fill(3), 0.5f, 1e-4f);
    game.Frames(31);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(fill(i), 1.0f);
    multi->FillFirst(0, true, false);
    EXPECT_FLOAT_EQ(fill(0), 1.0f);  // emptying, not at once
    game.Frames(61);
    EXPECT_FLOAT_EQ(fill(0), 0.0f);
}
