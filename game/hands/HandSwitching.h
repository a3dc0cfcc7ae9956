#pragma once
// What the rig does with one side's list of hand controllers: exactly one of them is active and in
// control at a time, chosen by hand id.

#include <span>
#include <string_view>

#include "game/hands/HandController.h"

namespace Hands::HandSwitching {

// A single controller is always active and in control, whatever the id. With more, each one is
// active and in control exactly when its HandId equals `id` (so an id that matches none leaves the
// side without a hand); every controller then returns its aim to rest. Null entries are skipped.
void ChooseHand(std::span<HandController* const> hands, std::string_view id);
void ToggleControlAll(std::span<HandController* const> hands, bool state);
void ResetAimAll(std::span<HandController* const> hands);
// The first controller whose HandId is `entityId` and that has skins wears `skinId`; returns it, or
// null when none qualifies.
HandController* ApplySkin(std::span<HandController* const> hands, std::string_view entityId,
                          std::string_view skinId);

}  // namespace Hands::HandSwitching
