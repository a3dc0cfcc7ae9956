/*
 * Points a marker at the nearest living enemy until the player taps. A level start leads to
 * ShowIfNeeded, which checks the profile, listens for taps and joins the update system; each
 * update then picks the target afresh, so the marker moves on when an enemy dies. Hide undoes
 * this, and `_run.shown` keeps joining and leaving the update system in pairs.
 */
#include "game/tutorials/KnifeTutorial.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/enemies/Enemy.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PlayerController.h"
#include "game/profile/PlayerProfile.h"
#include "game/tutorials/EnemyHead.h"

namespace Tutorials {

using Profile::PlayerProfile;
using UpdateSys::UpdateSystem;

void KnifeTutorial::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Data::Hub::LevelStarted.Subscribe([this](const Engine::Unit&) { ShowIfNeeded(); }));
    auto hide = [this](const auto&) { Hide(); };
    lifetime.Add(Data::Hub::LevelComplete.Subscribe(hide));
    lifetime.Add(Data::Hub::LevelFailed.Subscribe(hide));
    lifetime.Add(Data::Hub::LevelGenerationStarted.Subscribe(hide));
    if (_trackTargetUI) _trackTargetUI->Toggle(false);
}

// The update system was handed this object, so it must be left before the object goes.
void KnifeTutorial::OnDestroy() {
    Hide();
}

void KnifeTutorial::ShowIfNeeded() {
    // A second level start while the marker is up must not join the update system again.
    if (!_knifeHandConfig || _run.shown) return;
    const std::string& knife = _knifeHandConfig->Id();
    bool equipped =
        PlayerProfile::SelectedRightHandId() == knife || PlayerProfile::SelectedLeftHandId() == knife;
    if (!PlayerProfile::UnlockedHandIds().Contains(knife) || !equipped ||
        PlayerProfile::KnifeTurorialPassed())
        return;
    _run.inputEvents.Clear();
    if (_input)
        _run.inputEvents.Add(
            _input->Click.Subscribe([this](const Engine::Vector2& p) { OnPlayerClicked(p); }));
    _run.levelManager = Engine::FindObjectOfType<Levels::LevelManager>();
    _run.rig = Engine::FindObjectOfType<Player::PlayerController>();
    if (_trackTargetUI) _trackTargetUI->Toggle(true);
    UpdateSystem::StartUpdate(*this);
    _run.shown = true;
}

void KnifeTutorial::Hide() {
    // Marker and tap listener are dropped even when nothing was shown, which is harmless; leaving
    // the update system is kept for a run that joined it.
    if (_trackTargetUI) _trackTargetUI->Toggle(false);
    _run.inputEvents.Clear();
    if (!_run.shown) return;
    _run.shown = false;
    UpdateSystem::StopUpdate(*this);
}

void KnifeTutorial::OnPlayerClicked(Engine::Vector2) {
    Hide();
    PlayerProfile::SetKnifeTurorialPassed(true);
}

void KnifeTutorial::OnSystemUpdate(float) {
    Levels::LevelManager* manager = _run.levelManager.get();
    // At the finish point the tutorial hides without being passed, so a later level start can show
    // it again.
    if (manager && manager->CurrentControlPointIsFinish()) {
        Hide();
        return;
    }
    Enemies::Enemy* enemy = FindNearestEnemy();
    if (!_trackTargetUI) return;
    _trackTargetUI->Toggle(enemy != nullptr);
    if (enemy) _trackTargetUI->TrackPosition(HeadOf(*enemy));
}

Enemies::Enemy* KnifeTutorial::FindNearestEnemy() const {
    Levels::LevelManager* manager = _run.levelManager.get();
    Levels::ControlPoint* point = manager ? manager->CurrentControlPoint() : nullptr;
    if (!point || !point->HasEnemies()) return nullptr;
    const Engine::Vector3 rig = _run.rig ? _run.rig->Position() : Engine::Vector3::zero();
    const auto& enemies = point->AllEnemies();
    // The first entry only seeds the search and may be dead or null. With a dead first enemy at
    // distance 2 and a living one at 9, the liveness test lets the 9 win although it is farther.
    // If no living enemy replaces the seed, the check at the end returns null.
    Enemies::Enemy* best = enemies.front().get();
    float bestDistance = best ? Engine::Vector3::Distance(rig, HeadOf(*best)) : 0;
    for (size_t i = 1; i < enemies.size(); ++i) {
        Enemies::Enemy* enemy = enemies[i].get();
        if (!enemy || !enemy->IsAlive()) continue;
        float distance = Engine::Vector3::Distance(rig, HeadOf(*enemy));
        if (!best || !best->IsAlive() || distance < bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    return best && best->IsAlive() ? best : nullptr;
}

}  // namespace Tutorials
