/*
 * Signals set a few flags, and a win is settled by whichever of its two conditions arrives second:
 * OnProgressChanged and OnPlayerFinished each record their own half, check the other and call
 * CompleteLevel. CompleteLevel and FailLevel share the gate _levelStarted, which LevelStarted
 * opens and the first verdict closes, so a later verdict in the same run returns at once. The
 * reward is remembered from LevelGenerationCompleted, which has to come before the win that pays
 * it.
 */
#include "game/levels/LevelProgressHandler.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/LevelIndexStore.h"
#include "game/levels/LevelMetaData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/Saturating.h"

namespace Levels {

using Data::Hub;
using Engine::Unit;
using SignalsFramework::SignalExt::Fire;

void LevelProgressHandler::Awake() {
    // The callbacks capture this, so the subscriptions are handed to the game object's lifetime.
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::LevelGenerationCompleted.Subscribe(
        [this](const Data::Levels::LevelMetaData& meta) { _levelReward = meta.Reward; }));
    lifetime.Add(Hub::LevelStarted.Subscribe([this](const Unit&) {
        _levelStarted = true;
        _playerFinished = false;
    }));
    // Leaving for the lobby shuts the gate without firing a result.
    lifetime.Add(Hub::RequestLobbyTransition.Subscribe([this](const Unit&) { _levelStarted = false; }));
    lifetime.Add(
        Hub::LevelProgressChanged.Subscribe([this](float progress) { OnProgressChanged(progress); }));
    lifetime.Add(Hub::PlayerFinished.Subscribe([this](const Unit&) { OnPlayerFinished(); }));
    lifetime.Add(Hub::EnemyAttack.Subscribe([this](const Unit&) { FailLevel(); }));
}

void LevelProgressHandler::OnProgressChanged(float progress) {
    _levelProgress = progress;
    if (progress >= 1.0f && _playerFinished) CompleteLevel();
}

void LevelProgressHandler::OnPlayerFinished() {
    _playerFinished = true;
    if (_levelProgress >= 1.0f) CompleteLevel();
}

void LevelProgressHandler::CompleteLevel() {
    if (!_levelStarted) return;
    // Closed before anything is fired, so a subscriber that leads back to CompleteLevel or
    // FailLevel cannot pay the reward twice or add a loss to a win.
    _levelStarted = false;
    GiveLevelReward();
    // At this point the reward is credited, but the stored indices still name the level just won.
    Fire(Hub::LevelComplete);
    SwitchToNextLevel();
}

void LevelProgressHandler::GiveLevelReward() {
    Profile::PlayerProfile::SetSoftCurrency(
        Profile::SaturatingAdd(Profile::PlayerProfile::SoftCurrency(), int64_t{_levelReward}));
}

void LevelProgressHandler::SwitchToNextLevel() {
    if (!_locationOrderConfig) {
        Engine::Log::Error("LevelProgressHandler:: no level catalogue; the next level stays the same", this);
        return;
    }
    // The Levels:: qualifier is needed: unqualified, the name would find this member function and
    // not the namespace one.
    Levels::SwitchToNextLevel(*_locationOrderConfig, _store ? *_store : ProfileLevelIndexStore::Get());
}

void LevelProgressHandler::FailLevel() {
    if (!_levelStarted) return;
    _levelStarted = false;
    Fire(Hub::LevelFailed);
}

}  // namespace Levels
