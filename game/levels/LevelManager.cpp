/*
 * Turns signals into the course of a level. Start looks up the rig and the points and then waits
 * for LevelStarted, which activates the first point after a delay. A point's Passed leads to
 * OnPlatformPassed, which either reports the finish or starts ContinueAfterDelay; that makes the
 * next point current and sends the rig on. The rig's arrival comes back through
 * OnPlayerReachedControlPoint, which activates the point and closes the loop. The current index
 * and the failed flag are what these steps share.
 */
#include "game/levels/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "game/enemies/Enemy.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/PlayerController.h"
#include "game/profile/GameSettings.h"
#include "game/profile/PlayerProfile.h"

namespace Levels {

using SignalsFramework::SignalExt::Fire;

void LevelManager::Start() {
    _waitForContinue = Engine::WaitSeconds(_continueDelay);
    // Must precede InitialzieLevel, which hands the camera to each point.
    _mainCamera = Engine::Camera::main();
    ResetProgress();
    InitialzieLevel();
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(
        Data::Hub::LevelStarted.Subscribe([this](const Engine::Unit&) { StartRoutine(StartLevel()); }));
    lifetime.Add(Data::Hub::LevelFailed.Subscribe([this](const Engine::Unit&) { OnLevelFailed(); }));
}

void LevelManager::Configure(float continueDelay, float startLevelDelay, Engine::Spline* spline) {
    _continueDelay = continueDelay;
    _startLevelDelay = startLevelDelay;
    _spline = spline;
}

void LevelManager::SetSpline(Engine::Spline* spline) {
    _spline = spline;
}

void LevelManager::ResetProgress() {
    _progress = 0;
    Fire(Data::Hub::LevelProgressChanged, 0.0f);
}

bool LevelManager::IsPassiveLevel() const {
    const GameSettings* settings = GameSettings::Instance();
    int passiveLevels =
        settings ? settings->PassiveLevelsCount() : Data::GameSettingsConfig().PassiveLevelsCount;
    // With a count of 2, the visual indices 0 and 1 are passive and 2 is not.
    return Profile::PlayerProfile::VisualLevelIndex() < passiveLevels;
}

void LevelManager::InitialzieLevel() {
    _controlPoints.clear();
    // The order of this list is the order of the run: the first entry is the start, the last one
    // the finish.
    if (_spline)
        for (ControlPoint* point : _spline->gameObject()->GetComponentsInChildren<ControlPoint>())
            _controlPoints.emplace_back(point);
    else
        Engine::Log::Error("LevelManager:: the level has no path spline", this);

    _player = Engine::FindObjectOfType<Player::PlayerController>();
    if (_player) {
        _player->SetPathSpline(_spline.get());
        gameObject()->LifetimeDisposables().Add(_player->ControlPointReached.Subscribe(
            [this](ControlPoint* point) { OnPlayerReachedControlPoint(point); }));
    } else {
        Engine::Log::Error("LevelManager:: no PlayerController found; the rig cannot ride this level", this);
    }

    bool passive = IsPassiveLevel();
    for (size_t i = 0; i < _controlPoints.size(); ++i) {
        ControlPoint* point = _controlPoints[i].get();
        // Init must come before the hiding below: it collects active enemies only, so a point
        // hidden first would end up with none and pass as a finish.
        point->Init(_player.get(), _mainCamera.get());
        point->SetIsPassive(passive);
        gameObject()->LifetimeDisposables().Add(
            point->Passed.Subscribe([this](const Engine::Unit&) { OnPlatformPassed(); }));
        if (i > 0) point->ToggleContent(false);
    }
    if (_controlPoints.empty())
        Engine::Log::Error("LevelManager:: the level has no control points; the run cannot start", this);
    SetCurrentControlPoint(0);
}

Engine::Routine LevelManager::StartLevel() {
    co_await Engine::WaitSeconds(_startLevelDelay);
    if (ControlPoint* point = CurrentControlPoint()) point->Activate();
}

bool LevelManager::CurrentControlPointIsFinish() const {
    // With three points only index 2 is the finish. Without points this is false, as 1 is not 0.
    return _currentControlPointIndex + 1 == static_cast<int>(_controlPoints.size());
}

void LevelManager::OnPlayerReachedControlPoint(ControlPoint* point) {
    Fire(Data::Hub::SegmentStarted);
    if (point != CurrentControlPoint()) {
        if (_player) _player->ContinueMovement();  // rolling past a point that is not the goal
        return;
    }
    point->Activate();
    // The previous content stays up while the rig rolls away from it and is hidden only on arrival
    // at the next goal.
    DisablePreviousContent();
}

void LevelManager::OnPlatformPassed() {
    if (_levelFailed) return;
    Fire(Data::Hub::SegmentCompleted);
    if (CurrentControlPointIsFinish()) {
        Fire(Data::Hub::PlayerFinished);
        return;
    }
    StartRoutine(ContinueAfterDelay());
}

Engine::Routine LevelManager::ContinueAfterDelay() {
    // A second Passed during the pause must not advance the run twice. Each later exit clears the
    // flag, or the next point could never continue.
    if (_continueInProcess) co_return;
    _continueInProcess = true;
    co_await _waitForContinue;
    // A loss during the pause ends the run here: no progress, no next point, no roll-on.
    if (_levelFailed) {
        _continueInProcess = false;
        co_return;
    }
    int next = _currentControlPointIndex + 1;
    // With three points the first step gives 1/2 and the second 2/2. A point that passes without
    // being the finish has another after it, so the divisor is at least 1.
    _progress = static_cast<float>(next) / static_cast<float>(_controlPoints.size() - 1);
    Fire(Data::Hub::LevelProgressChanged, _progress);
    // The new goal is set and its content shown before the rig moves; otherwise an arrival would
    // not match the current point and the rig would roll past it.
    SetCurrentControlPoint(next);
    if (ControlPoint* point = CurrentControlPoint()) point->ToggleContent(true);
    if (_player) _player->ContinueMovement();
    _continueInProcess = false;
}

void LevelManager::SetCurrentControlPoint(int index) {
    if (_controlPoints.empty()) {
        _currentControlPointIndex = 0;
        _currentControlPoint = nullptr;
        return;
    }
    // The empty case has returned above, since the upper bound would be -1 there.
    index = Engine::Mathf::Clamp(index, 0, static_cast<int>(_controlPoints.size()) - 1);
    _currentControlPointIndex = index;
    _currentControlPoint = _controlPoints[static_cast<size_t>(index)];
    ControlPointChanged.OnNext(_currentControlPoint.get());
}

void LevelManager::OnLevelFailed() {
    _levelFailed = true;
    StopActiveEnemies();
}

void LevelManager::StopActiveEnemies() {
    ControlPoint* point = CurrentControlPoint();
    if (!point || CurrentControlPointIsFinish()) return;
    for (auto& enemy : point->AllEnemies())
        if (enemy) enemy->StopMovement();
}

void LevelManager::DisablePreviousContent() {
    // The first point has no predecessor, and index -1 would wrap around in the cast.
    if (_currentControlPointIndex > 0)
        if (ControlPoint* previous = _controlPoints[static_cast<size_t>(_currentControlPointIndex - 1)].get())
            previous->ToggleContent(false);
}

}  // namespace Levels
