/*
 * Redraws the bar from the profile each time the component is enabled, and when a level generation
 * starts while the object is visible. UpdateState chooses the two locations, and LayOutCells
 * places the cells and stores the level count and index in `_run`. Two routines then wait two
 * frames and place the markers from `_run` and the cells' positions, so the layout has to come
 * before them.
 */
#include "game/ui/LocationBarUI.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/hands/FeaturesManager.h"
#include "game/profile/PlayerProfile.h"

namespace UI {

using Profile::PlayerProfile;

void LocationBarUI::Awake() {
    // The subscription belongs to the object's lifetime, not to its enabled time, so it can fire
    // while the bar is hidden. Skipping it then loses nothing, because OnEnable redraws.
    gameObject()->LifetimeDisposables().Add(Data::Hub::LevelGenerationStarted.Subscribe([this](auto&&) {
        if (gameObject()->activeInHierarchy()) UpdateState();
    }));
}

void LocationBarUI::OnEnable() {
    UpdateState();
}

void LocationBarUI::UpdateState() {
    // An empty order would give the clamp below an upper bound of -1 and the modulo a divisor of
    // 0.
    if (!_locationOrder || _locationOrder->LocationsCount() == 0) return;
    int count = _locationOrder->LocationsCount();
    // With 3 locations, a profile index of 7 becomes 2, and the location after it wraps round to
    // 0.
    int current = std::clamp(PlayerProfile::ActualLocationIndex(), 0, count - 1);
    const auto* location = _locationOrder->FindLocation(current);
    const auto* next = _locationOrder->FindLocation((current + 1) % count);
    if (_currentLocationIcon && location) _currentLocationIcon->SetSprite(location->Icon());
    if (_nextLocationIcon && next) _nextLocationIcon->SetSprite(next->Icon());
    LayOutCells(location ? location->LevelsCount() : 0, PlayerProfile::LocationLevelIndex());
    StartRoutine(PlaceNextFeatureMarker());
    StartRoutine(PlacePrevFeatureMarker());
}

void LocationBarUI::LayOutCells(int levels, int levelIndex) {
    _run._levels = levels;
    _run._levelIndex = levelIndex;
    // The first cell's width stands for the whole row; without that cell it is 0 and every
    // position collapses to x = 0.
    float width = !_cells.empty() && _cells[0] ? _cells[0]->rectTransform()->sizeDelta().x : 0;
    if (_cellsParent)
        _cellsParent->SetSizeDelta({width * static_cast<float>(levels), _cellsParent->sizeDelta().y});
    for (size_t i = 0; i < _cells.size(); ++i) {
        Engine::Image* cell = _cells[i].get();
        if (!cell) continue;
        int n = static_cast<int>(i);
        cell->gameObject()->SetActive(n <= levels - 1);
        auto* rect = cell->rectTransform();
        // Half a width is added to reach the cell's middle: at width 100, cell 2 sits at x = 250.
        rect->SetAnchoredPosition({(static_cast<float>(n) + 0.5f) * width, rect->anchoredPosition().y});
        cell->SetColor(n < levelIndex ? _completeColor : n == levelIndex ? _currentColor : _nextColor);
    }
}

void LocationBarUI::PlaceOver(Engine::RectTransform& marker, int cell) {
    bool shown = cell >= 0 && cell < _run._levels && cell < static_cast<int>(_cells.size()) && _cells[cell];
    marker.gameObject()->SetActive(shown);
    if (!shown) return;
    float x = _cells[static_cast<size_t>(cell)]->rectTransform()->anchoredPosition().x;
    marker.SetAnchoredPosition({x, marker.anchoredPosition().y});
}

Engine::Routine LocationBarUI::PlaceNextFeatureMarker() {
    auto* features = Features::FeaturesManager::Instance();
    if (!_handIcon) co_return;
    if (!features || !features->HasLockedFeatures()) {
        _handIcon->gameObject()->SetActive(false);
        co_return;
    }
    co_await Engine::Frames(2);
    // Both may have gone during the wait, so they are checked again.
    if (!_handIcon || !Features::FeaturesManager::Instance()) co_return;
    // At level index 2 with 3 levels to go, the marker lands on cell 4; with 1 to go, on the
    // current cell.
    PlaceOver(*_handIcon,
              Features::FeaturesManager::Instance()->LevelsToNextFeature() + _run._levelIndex - 1);
}

Engine::Routine LocationBarUI::PlacePrevFeatureMarker() {
    if (!_checkmark) co_return;
    if (PlayerProfile::UnlockingFeatureData().Index == 0 || !Features::FeaturesManager::Instance()) {
        _checkmark->gameObject()->SetActive(false);
        co_return;
    }
    co_await Engine::Frames(2);
    if (!_checkmark || !Features::FeaturesManager::Instance()) co_return;
    // An unlock before this location gives a negative cell, which PlaceOver hides.
    PlaceOver(*_checkmark, _run._levelIndex - Features::FeaturesManager::Instance()->LevelsToPrevFeature());
}

}  // namespace UI
