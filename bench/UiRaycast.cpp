// Hit-testing the interface: RaycastAll over a screen of 240 graphics (a grid of 60 panels, each
// with a background, an icon and a label inside a canvas group), and one frame of the event system
// with a finger down and moving over it. A counting operator new shows what a frame allocates.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace {

using namespace Engine;

// Lays out a root of 1080 by 1920 filled by six columns of 180 and ten rows of 192. It starts from
// a fresh world, so repeated calls do not stack up screens.
void BuildScreen() {
    World::Reset();
    Canvas* canvas = CreateCanvas();
    auto* root = CreateUIObject("Root", canvas->transform());
    PlaceRect(*root->GetComponent<RectTransform>(), {540, 960}, {1080, 1920});
    root->AddComponent<Image>();
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 6; ++col) {
            GameObject* panel = CreateUIObject("Panel", root->transform());
            // Centres of the grid cells: column 3, row 5 gives {630, 1056}. The panel is smaller
            // than its cell, which leaves gaps of 10 across and 12 down between neighbours.
            PlaceRect(*panel->GetComponent<RectTransform>(), {90.0f + 180.0f * col, 96.0f + 192.0f * row},
                      {170, 180});
            panel->AddComponent<Image>();
            panel->AddComponent<CanvasGroup>();
            GameObject* icon = CreateUIObject("Icon", panel->transform());
            // Relative to the panel's corner: the icon covers heights 50 to 170 and the label
            // below covers 5 to 45, so the two do not overlap.
            PlaceRect(*icon->GetComponent<RectTransform>(), {85, 110}, {120, 120});
            icon->AddComponent<Image>();
            GameObject* label = CreateUIObject("Label", panel->transform());
            PlaceRect(*label->GetComponent<RectTransform>(), {85, 25}, {160, 40});
            label->AddComponent<Text>()->SetText("Item");
        }
    }
}

void BM_RaycastAll(benchmark::State& state) {
    BuildScreen();
    std::vector<RaycastResult> hits;
    // An untimed first call lets the reused hits vector grow to its working size before
    // allocations are counted.
    EventSystem::Current().RaycastAll({545, 1060}, hits);
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        EventSystem::Current().RaycastAll({545, 1060}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["allocs_per_raycast"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    World::Reset();
}
BENCHMARK(BM_RaycastAll);

void BM_EventFrameWithAMovingFinger(benchmark::State& state) {
    BuildScreen();
    ScriptedTouchSource touches;
    Input::Reset();
    // Input reads through this pointer, so the local source must outlive every Input::Update
    // below.
    Input::SetTouchSource(&touches);
    EventSystem::Current().Reset();
    int64_t frame = 0;
    touches.Down(frame, 0, {545, 1060});
    // The touch is scripted for a frame number before Update is called with that same number; the
    // increment then moves on to the next frame. The press is handled here, outside the timing, so
    // the loop measures only moves.
    Input::Update(frame++);
    EventSystem::Current().Process(1.0f / 60.0f);
    long before = BenchSupport::Allocations();
    float x = 545;
    for (auto _ : state) {
        // The finger slides one unit a frame from 545 up to 601 and then jumps back. On the way it
        // crosses x = 570, the left edge of the icon in column 3 (630 - 60), so the graphics under
        // it change during the run.
        x = x > 600 ? 545 : x + 1;
        touches.Move(frame, 0, {x, 1060});
        Input::Update(frame++);
        EventSystem::Current().Process(1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    Input::Reset();
    EventSystem::Current().Reset();
    World::Reset();
}
BENCHMARK(BM_EventFrameWithAMovingFinger);

}  // namespace

BENCHMARK_MAIN();
