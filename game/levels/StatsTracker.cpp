/*
 * Counts enemy deaths straight into the profile and keeps level-start snapshots of kills and soft
 * currency, against which the level's results are measured.
 */
#include "game/levels/StatsTracker.h"

#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/Saturating.h"

namespace Levels {

using Profile::PlayerProfile;

void StatsTracker::Awake() {
    // A duplicate returns before subscribing; otherwise each death would count twice.
    if (_instance) {
        Engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    _killingsBeforeLevel = PlayerProfile::Killings();
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Data::Hub::EnemyDied.Subscribe([](Enemies::Enemy* const&) {
        PlayerProfile::SetKillings(Profile::SaturatingAdd(PlayerProfile::Killings(), 1));
    }));
    lifetime.Add(Data::Hub::LevelStarted.Subscribe([this](const Engine::Unit&) {
        _killingsBeforeLevel = PlayerProfile::Killings();
        _softCurrencyBeforeLevel = PlayerProfile::SoftCurrency();
        _collectedCoins = 0;
    }));
    // Derived from the balance, not summed: starting at 100, a balance of 130 gives 30, and
    // spending down to 80 gives -20.
    lifetime.Add(Data::Hub::SoftCurrencyChanged.Subscribe(
        [this](int64_t balance) { _collectedCoins = balance - _softCurrencyBeforeLevel; }));
}

}  // namespace Levels
