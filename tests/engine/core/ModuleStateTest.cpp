#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ModuleState.h"

using namespace Engine;

namespace {

// Hooks run by stage whatever the order they were registered in, and within a stage in that order.
TEST(ModuleState, ResetAllRunsHooksByStageThenInRegistrationOrder) {
    static std::vector<std::string> ran;
    static bool registered = false;
    if (!registered) {
        using ModuleState::ResetStage;
        ModuleState::AddResetHook(ResetStage::Game, [] { ran.push_back("game"); });
        ModuleState::AddResetHook(ResetStage::Modules, [] { ran.push_back("modules 1"); });
        ModuleState::AddResetHook(ResetStage::Scene, [] { ran.push_back("scene"); });
        ModuleState::AddResetHook(ResetStage::Modules, [] { ran.push_back("modules 2"); });
        registered = true;
    }
    ran.clear();
    ModuleState::ResetAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"scene", "modules 1", "modules 2", "game"}));
}

}  // namespace
