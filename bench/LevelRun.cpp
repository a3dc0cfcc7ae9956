// The level run's per-frame cost: the two-state tweeners that fade and scale the interface (only
// running tweeners are visited), and a whole frame of a level while a control point's fight is on
// (the straggler check projects every enemy's body into the camera). A counting operator new shows
// that neither allocates once running.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/support/FieldSet.h"
#include "AllocationCounter.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "engine/testing/Headless.h"
#include "engine/ui/CanvasGroup.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateDispatchersStartup.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/ABCanvasFader.h"
#include "game/fx/ABScaler.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PlayerController.h"
#include "game/profile/PlayerProfile.h"

namespace {

using namespace Engine;
using TestSupport::SetField;
// Delta passed to the update system by hand, so a pass advances the tweens by the same time
// however long it really took.
constexpr float kFrame = 1.0f / 60.0f;

// Call it after the measuring loop, when the iteration count is final. It reads range(0) as the
// number of items, so the benchmark must be registered with an Arg. The rate is inverted into time
// per item: 200 passes over 1000 faders in 0.1 s are 200,000 items, or 500 ns each.
void Report(benchmark::State& state, long before, const char* name) {
    state.counters[name] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The update system's frame pass over whatever has been started, after one pass to settle.
void MeasureFramePasses(benchmark::State& state) {
    // This pass runs before the baseline is read, so its allocations are not charged to the loop.
    UpdateSys::UpdateSystem::RunFramePass(kFrame);
    long before = BenchSupport::Allocations();
    for (auto _ : state) UpdateSys::UpdateSystem::RunFramePass(kFrame);
    Report(state, before, "allocs_per_pass");
    // The update system is static and shared by the benchmarks in this program, so it is reset
    // before the next one registers its own tweeners.
    UpdateSys::UpdateSystem::Reset();
}

// Canvas faders mid-fade: a slow MoveTowards on frame delta, so none arrives while measured.
void BM_CanvasFadersFramePass(benchmark::State& state) {
    Testing::Headless engine;
    UpdateSys::UpdateSystem::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("Panel");
        auto* group = go->AddComponent<CanvasGroup>();
        auto* fader = go->AddComponent<Tweening::ABCanvasFader>();
        SetField(*fader, "_cg", group);
        SetField(*fader, "_ignoreUpdateTimeScale", false);
        // Kept tiny so the fades outlast the loop. A fader that arrived would no longer be
        // visited, and the pass would look cheaper than 1000 running tweeners.
        SetField(*fader, "_durationSpeedToB", 1e-4f);
        fader->DoB();
    }
    MeasureFramePasses(state);
}
BENCHMARK(BM_CanvasFadersFramePass)->Arg(1000);

// Scalers ping-ponging for ever between two scales on the update-system clock.
void BM_LoopingScalersFramePass(benchmark::State& state) {
    Testing::Headless engine;
    UpdateSys::UpdateSystem::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("Coin");
        auto* scaler = go->AddComponent<Tweening::ABScaler>();
        SetField(*scaler, "_objToScale", go->transform());
        SetField(*scaler, "_scaleA", Vector3{1, 1, 1});
        SetField(*scaler, "_scaleB", Vector3{1.2f, 1.2f, 1.2f});
        SetField(*scaler, "_tweenType", Tweening::TweenType::Lerp);
        // Half a second each way is about 30 passes of 1/60 s, so a longer run also measures the
        // turnarounds and not just the steps in between.
        SetField(*scaler, "_durationToA", 0.5f);
        SetField(*scaler, "_durationToB", 0.5f);
        SetField(*scaler, "_loop", true);
        SetField(*scaler, "_infiniteLoop", true);
        SetField(*scaler, "_ignoreUpdateTimeScale", false);
        scaler->DoB();
    }
    MeasureFramePasses(state);
}
BENCHMARK(BM_LoopingScalersFramePass)->Arg(1000);

// A whole frame of a level while the first point's fight is on: the rig stands at the point, its
// enemies stand in view (the straggler check projects each one every frame) and nobody dies.
void BM_LevelFrameDuringAFight(benchmark::State& state) {
    Data::Hub::Reset();
    UpdateSys::UpdateSystem::Reset();
    Profile::PlayerProfile::Reset();
    Profile::PlayerProfile::SetVisualLevelIndex(5);
    // Held by pointer so that it can be destroyed at a chosen point, before the static systems are
    // reset at the end.
    auto engine = std::make_unique<Testing::Headless>();
    UpdateSys::InstallUpdateDispatchers(engine->runtime());
    {
        // The braces end this build before the first frame runs, so the rig and level are
        // completely wired by then. Keep new objects and SetField calls inside them.
        ObjectTreeBuild build;
        GameObject* rig = GameObject::Create("Rig");
        auto* cart = GameObject::Create("Cart", rig->transform())->AddComponent<SplineController>();
        GameObject* eyes = GameObject::Create("Eyes", rig->transform());
        GameObject* camera = GameObject::Create("Camera", eyes->transform());
        // The tag marks this as the main camera. It hangs under the eyes, which the player is
        // given below.
        camera->SetTag(Camera::MainCameraTag);
        camera->AddComponent<Camera>();
        auto* player =
            GameObject::Create("Player", rig->transform())->AddComponent<Player::PlayerController>();
        SetField(*player, "_eyes", eyes->transform());
        SetField(*player, "_splineController", cart);

        GameObject* level = GameObject::Create("Level");
        auto* spline = GameObject::Create("Path", level->transform())->AddComponent<Spline>();
        for (int i = 0; i < 2; ++i) {
            GameObject* point = GameObject::Create("Point", spline->transform());
            // The point sits at y = 1.7 but its content is placed in world space at y = 0. A local
            // position would inherit the 1.7 and lift the enemies off the ground.
            point->transform()->SetLocalPosition({0, 1.7f, 10.0f * static_cast<float>(i)});
            GameObject* content = GameObject::Create("Content", point->transform());
            content->transform()->SetPosition({0, 0, 10.0f * static_cast<float>(i)});
            point->AddComponent<Levels::ControlPoint>()->Configure(content, true);
            // The test on i gives enemies to the first point alone; the second has empty content.
            for (int e = 0; i == 0 && e < state.range(0); ++e) {
                GameObject* go = GameObject::Create("Enemy", content->transform());
                // Rows of ten spread over x from -2 to 2, with a new row one unit deeper after
                // every tenth. Enemy 13 stands at x = -0.67, z = 9, and 100 enemies fill z = 8 to
                // 17.
                go->transform()->SetLocalPosition(
                    {-2.0f + 4.0f * static_cast<float>(e % 10) / 9.0f, 0, 8.0f + static_cast<float>(e / 10)});
                GameObject* spineObject = GameObject::Create("Spine", go->transform());
                spineObject->transform()->SetLocalPosition({0, 1, 0});
                auto* body = go->AddComponent<Enemies::EnemyBody>();
                auto* enemy = go->AddComponent<Enemies::Enemy>();
                // The parts refer to each other: the bone to its enemy, the body to the enemy and
                // the spine bone, the enemy to its body. The links are set by hand here, so a new
                // field that the check follows needs a line too.
                auto* spine = spineObject->AddComponent<Enemies::EnemyBone>();
                SetField(*spine, "_enemy", enemy);
                SetField(*body, "_self", enemy);
                SetField(*body, "_middleSpine", spine);
                SetField(*enemy, "_maxHealth", 100.0f);
                SetField(*enemy, "_body", body);
            }
        }
        // Added last, once the spline and both of its points exist to be handed over.
        level->AddComponent<Levels::LevelManager>()->Configure(0.5f, 0.1f, spline);
    }
    // One frame before the signal and 30 after it give the run time to start and reach the first
    // fight. The check that follows confirms that it did.
    engine->Frame();
    SignalsFramework::SignalExt::Fire(Data::Hub::LevelStarted);
    engine->Frames(30);
    auto* manager = FindObjectOfType<Levels::LevelManager>();
    // SkipWithError does not return. The loop over state then runs no iterations and control still
    // reaches the resets at the end, so the next benchmark starts from reset state.
    if (!manager->CurrentControlPoint()->IsActivated()) state.SkipWithError("the fight did not start");
    long before = BenchSupport::Allocations();
    for (auto _ : state) engine->Frame();
    Report(state, before, "allocs_per_frame");
    // If the fight ended part way, the remaining frames would lack its work and pull the average
    // down, so the result is rejected.
    if (!manager->CurrentControlPoint()->IsActivated()) state.SkipWithError("the fight ended while measured");
    // The engine goes first, so its objects are torn down while the hub, profile and update system
    // still hold their state.
    engine.reset();
    Profile::PlayerProfile::Reset();
    UpdateSys::UpdateSystem::Reset();
    Data::Hub::Reset();
}
// One row of enemies and then ten; comparing ns_per_item between them shows how much of the frame
// is fixed cost.
BENCHMARK(BM_LevelFrameDuringAFight)->Arg(10)->Arg(100);

}  // namespace

// Expands to main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
