#include "engine/core/ModuleState.h"

#include <vector>

namespace Engine::ModuleState {

namespace {
struct Hook {
    ResetStage stage;
    std::function<void()> reset;
};
// Function-local, so that registrations from other files' start-up find it constructed.
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
}  // namespace

bool AddResetHook(ResetStage stage, std::function<void()> reset) {
    Hooks().push_back({stage, std::move(reset)});
    return true;
}

void ResetAll() {
    for (ResetStage stage : {ResetStage::Scene, ResetStage::Modules, ResetStage::Game})
        for (const Hook& hook : Hooks())
            if (hook.stage == stage) hook.reset();
}

}  // namespace Engine::ModuleState
