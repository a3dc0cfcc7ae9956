#pragma once
// The state of a listener's rewarded-video requests: an ad layer that repeats or delays a callback
// must not grant a reward twice, and a call that answers no request is ignored with a warning.

namespace Engine {
class Object;
}

namespace UI::Screens {

// One rewarded-video request at a time: at most one reward and one end (closed or failed) each.
class RewardedRequest {
public:
    void Start() { _outstanding = true, _rewarded = false; }
    // True for the first reward of an outstanding request.
    bool TakeReward(const Engine::Object* who);
    // True for the first closed or failed call of an outstanding request; ends it.
    bool TakeEnd(const Engine::Object* who);

private:
    bool _outstanding = false;
    bool _rewarded = false;
};

}  // namespace UI::Screens
