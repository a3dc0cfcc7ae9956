#pragma once
// A headless engine with the game's frame driver hooked into the loop, for game-layer tests: the
// update system's frame, fixed and late passes run in the loop's Update, FixedUpdate and LateUpdate
// phases. The hub and the update system start empty and are emptied again at the end.

#include <memory>

#include "engine/core/Rx.h"
#include "engine/testing/Headless.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"

namespace TestSupport {

class GameHarness {
public:
    explicit GameHarness(Engine::Testing::HeadlessOptions options = {}) {
        Data::Hub::ResetForTests();
        UpdateSys::UpdateSystem::ResetForTests();
        _headless = std::make_unique<Engine::Testing::Headless>(options);
        Engine::Runtime& rt = _headless->runtime();
        Engine::Clock& clock = rt.clock();
        _hooks.Add(rt.AddPhaseHook(Engine::Phase::FixedUpdate, 0, [&clock] {
            UpdateSys::UpdateSystem::RunFixedPass(clock.fixedDeltaTime());
        }));
        _hooks.Add(rt.AddPhaseHook(Engine::Phase::Update, 0,
                                   [&clock] { UpdateSys::UpdateSystem::RunFramePass(clock.deltaTime()); }));
        _hooks.Add(rt.AddPhaseHook(Engine::Phase::LateUpdate, 0,
                                   [&clock] { UpdateSys::UpdateSystem::RunLatePass(clock.deltaTime()); }));
    }
    ~GameHarness() {
        _hooks.Dispose();
        _headless.reset();
        UpdateSys::UpdateSystem::ResetForTests();
        Data::Hub::ResetForTests();
    }
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Engine::Testing::Headless& headless() { return *_headless; }
    void Frame() { _headless->Frame(); }
    void Frames(int n) { _headless->Frames(n); }
    void Seconds(double s) { _headless->Seconds(s); }
    float Time() { return _headless->clock().time(); }

private:
    std::unique_ptr<Engine::Testing::Headless> _headless;
    Engine::CompositeDisposable _hooks;
};

}  // namespace TestSupport
