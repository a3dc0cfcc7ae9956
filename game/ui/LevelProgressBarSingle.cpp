/*
 * Turns hub signals into calls on the bar, the two labels and the object's own active state.
 * Toggle deactivates the very object this behaviour sits on, so the subscriptions have to keep
 * working while it is inactive: the next level's start signal is what shows it again.
 */
#include "game/ui/LevelProgressBarSingle.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/levels/LevelMetaData.h"

namespace UI {

using Data::Hub;
using Engine::Unit;

void LevelProgressBarSingle::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::LevelGenerationStarted.Subscribe([this](const Data::Levels::LevelData*) {
        ResetProgress();
        Toggle(true);
    }));
    lifetime.Add(Hub::LevelGenerationCompleted.Subscribe(
        [this](const Data::Levels::LevelMetaData& meta) { SetLevel(meta.VisualLevelIndex); }));
    // Progress during play is passed as not instant, unlike the resets, which empty the bar in one
    // step.
    lifetime.Add(
        Hub::LevelProgressChanged.Subscribe([this](const float& progress) { SetProgress(progress, false); }));
    lifetime.Add(Hub::ToggleLab.Subscribe([this](const bool& labOpen) { Toggle(!labOpen); }));
    lifetime.Add(Hub::WinSceenShown.Subscribe([this](const Unit&) { Toggle(false); }));
    lifetime.Add(Hub::LevelFailed.Subscribe([this](const Unit&) { Toggle(false); }));
}

void LevelProgressBarSingle::ResetProgress() {
    SetProgress(0, true);
}

void LevelProgressBarSingle::SetProgress(float progress, bool isInstant) {
    if (_progressBar) _progressBar->ProgressChanged(progress, isInstant);
}

// Index 4 shows 5 and 6. The reset also drops progress reported before the level finished loading.
void LevelProgressBarSingle::SetLevel(int currentLevel) {
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(currentLevel + 1));
    if (_nextLevelText) _nextLevelText->SetText(std::to_string(currentLevel + 2));
    ResetProgress();
}

void LevelProgressBarSingle::Toggle(bool state) {
    gameObject()->SetActive(state);
}

}  // namespace UI
