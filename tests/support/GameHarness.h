#pragma once
// A headless engine with the game's update dispatchers wired into the loop as the game's bootstrap
// wires them, for game-layer tests. The hub and the update system start empty and are emptied again
// at the end, with the rest of the process-wide state (see ModuleState).

#include <memory>

#include "engine/testing/Headless.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateDispatchersStartup.h"
#include "game/frame/UpdateSystem.h"

namespace TestSupport {

class GameHarness {
public:
    explicit GameHarness(Engine::Testing::HeadlessOptions options = {}) {
        _headless = std::make_unique<Engine::Testing::Headless>(options);
        UpdateSys::InstallUpdateDispatchers(_headless->runtime());
    }
    ~GameHarness() = default;
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Engine::Testing::Headless& headless() { return *_headless; }
    void Frame() { _headless->Frame(); }
    void Frames(int n) { _headless->Frames(n); }
    void Seconds(double s) { _headless->Seconds(s); }

private:
    std::unique_ptr<Engine::Testing::Headless> _headless;
};

}  // namespace TestSupport
