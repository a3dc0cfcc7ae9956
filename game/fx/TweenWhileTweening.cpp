/*
 * Turns one tweener's start and completion events into DoB and DoA calls on a list of others;
 * _inverted swaps the two.
 */
#include "game/fx/TweenWhileTweening.h"

#include "engine/scene/GameObject.h"

namespace Tweening::TweeningActions {

void TweenWhileTweening::Awake() {
    if (!_eventsTweener) return;
    // The callbacks capture this, so the subscriptions are tied to the object's lifetime.
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(_eventsTweener->OnStarted.Subscribe([this](const Engine::Unit&) { SendAll(!_inverted); }));
    lifetime.Add(_eventsTweener->Complete.Subscribe([this](const Engine::Unit&) { SendAll(_inverted); }));
}

void TweenWhileTweening::SendAll(bool toB) {
    for (auto& tweener : _manipulatedTweeners) {
        // Empty list entries are skipped.
        if (!tweener) continue;
        if (toB)
            tweener->DoB();
        else
            tweener->DoA();
    }
}

}  // namespace Tweening::TweeningActions
