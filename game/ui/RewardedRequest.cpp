/*
 * Matches rewarded-video callbacks to the open request, refusing repeats and strays with a
 * warning.
 */
#include "game/ui/RewardedRequest.h"

#include "engine/core/Log.h"

namespace UI::Screens {

bool RewardedRequest::TakeReward(const Engine::Object* who) {
    // Leaves _outstanding set, as the closing call must still end the request; a reward arriving
    // after that end is refused.
    if (_outstanding && !_rewarded) return _rewarded = true;
    Engine::Log::Warning("a rewarded call that answers no outstanding request is ignored", who);
    return false;
}

bool RewardedRequest::TakeEnd(const Engine::Object* who) {
    if (_outstanding) {
        _outstanding = false;
        return true;
    }
    Engine::Log::Warning("a closing call that answers no outstanding request is ignored", who);
    return false;
}

}  // namespace UI::Screens
