#include "engine/core/ModuleState.h"

#include <algorithm>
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
    std::vector<Hook*> ordered;
    for (Hook& hook : Hooks()) ordered.push_back(&hook);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Hook* a, const Hook* b) { return a->stage < b->stage; });
    for (Hook* hook : ordered) hook->reset();
}

}  // namespace Engine::ModuleState
