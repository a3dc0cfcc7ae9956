/*
 * Shows a window of rows around the player and animates a climb through it. ShowScores settles the
 * start and final numbers, stores the new place, then has CreateItems top up the rows, FillRows
 * lay them out as they stood before the climb, and PlayClimb build the tween sequence. The
 * player's row keeps its position while the others slide down past it. The steps share the start,
 * final and boost members, so those must be set before the rows are filled.
 */
#include "game/ui/Leaderboard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/frame/UpdateSystem.h"
#include "game/levels/StatsTracker.h"
#include "game/profile/PlayerProfile.h"

namespace UI::Leaderboard {

using Profile::PlayerProfile;

namespace {

// value limited to [0, high]; an empty range (high < 0) gives 0.
int32_t ClampFromZero(int32_t value, int32_t high) {
    return std::max(0, std::min(value, high));
}

}  // namespace

int32_t LeaderboardConfig::PlayerBoost() const {
    return Engine::Random::Range(_minPlayerBoost, _maxPlayerBoost);
}

std::string PlayersNames::GetRandomName() const {
    if (_names.empty()) return LeaderboardUI::PlayerName;
    return _names[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_names.size())))];
}

// --- LeaderboardItem ---

void LeaderboardItem::SetPlace(int32_t value) {
    _place = value;
    if (_placeText) _placeText->SetText(std::to_string(value));
}

void LeaderboardItem::SetNickname(std::string value) {
    _nickname = std::move(value);
    if (_nameText) _nameText->SetText(_nickname);
}

void LeaderboardItem::SetScore(int32_t value) {
    _score = value;
    if (_scoreText) _scoreText->SetText(std::to_string(value));
}

// Keeps the end points as floats for interpolation and shows the start values at once; Update then
// advances the count until ApplyCount ends it.
void LeaderboardItem::Animate(int32_t startPlace, int32_t endPlace, int32_t startScore, int32_t endScore,
                              float duration) {
    _startTime = UpdateSys::UpdateSystem::TimeTotal();
    _duration = duration;
    _startPlace = static_cast<float>(startPlace);
    _endPlace = static_cast<float>(endPlace);
    _startScore = static_cast<float>(startScore);
    _endScore = static_cast<float>(endScore);
    _animating = true;
    ApplyCount(0);
}

void LeaderboardItem::CompleteCount() {
    if (_animating) ApplyCount(1);
}

void LeaderboardItem::Update() {
    if (!_animating) return;
    // A zero duration lands on the end values at once.
    float t = _duration > 0 ? (UpdateSys::UpdateSystem::TimeTotal() - _startTime) / _duration : 1;
    ApplyCount(t);
}

// The casts drop the fraction. Counting place 30 to 26 and score 10 to 14, k = 0.3 gives 28.8 and
// 11.2, shown as 28 and 11; k = 1 lands on 26 and 14.
void LeaderboardItem::ApplyCount(float t) {
    float k = std::clamp(t, 0.0f, 1.0f);
    SetPlace(static_cast<int32_t>(_startPlace + (_endPlace - _startPlace) * k));
    SetScore(static_cast<int32_t>(_startScore + (_endScore - _startScore) * k));
    if (t >= 1) _animating = false;
}

void LeaderboardItem::ToggleHighlight(bool state) {
    _highlighted = state;
    if (_highlightState) _highlightState->SetActive(state);
    if (_normalState) _normalState->SetActive(!state);
}

// --- LeaderboardUI ---

void LeaderboardUI::OnDisable() {
    CompleteAnimation();
}

void LeaderboardUI::CompleteAnimation() {
    // The sequence goes first because completing it can run the callback that starts the player's
    // count; CompleteCount then finishes that count too.
    if (_animSequence.IsActive()) _animSequence.Complete(true);
    if (_playerItemId < static_cast<int>(_items.size()))
        if (auto& player = _items[static_cast<size_t>(_playerItemId)]) player->CompleteCount();
}

void LeaderboardUI::ShowScores() {
    if (!_config || !_itemTemplate || !_itemsParent || !_bottomPoint) return;
    // The climb's callback reads the start and final members when it runs, so an old climb has to
    // finish before they are overwritten.
    CompleteAnimation();

    int32_t place = PlayerProfile::PlaceInLeaderboard();
    // Place 0 means none is stored yet. From place 1 there is nothing left to climb, so a new
    // place is drawn below the window's size: 26 to 99 with 25 rows.
    if (place == 0)
        place = _config->StartPlayerPosition();
    else if (place == 1)
        place = Engine::Random::Range(_itemsAmount + 1, 100);
    auto* stats = Levels::StatsTracker::Instance();
    _finalScore = PlayerProfile::Killings();
    // The cap keeps the gain from being negative; without a tracker, start equals final and no
    // climb plays.
    _startScore = stats ? std::min(stats->KillingsBeforeLevel(), _finalScore) : _finalScore;
    _startPlace = place;
    // With 25 rows and 2 below the player, this is index 22.
    _playerItemId = std::max(0, _itemsAmount - 1 - _itemsBellowPlayer);

    // The boost is limited by the places left above and by the kills gained. With place 30, a draw
    // of 7 and kills going from 10 to 14, it becomes 4, and the final place is 26.
    int32_t boost = ClampFromZero(_config->PlayerBoost(), place - 1);
    boost = ClampFromZero(boost, _finalScore - _startScore);
    // Never more than the rows above the player, so no boost row runs past the top.
    _currentPlayerBoost = ClampFromZero(boost, _playerItemId);
    _finalPlace = place - _currentPlayerBoost;
    // Stored before anything moves, so cutting the climb short does not lose the new place.
    PlayerProfile::SetPlaceInLeaderboard(_finalPlace);

    CreateItems();
    FillRows();
    if (_startScore != _finalScore) PlayClimb();
}

void LeaderboardUI::CreateItems() {
    // Rows from earlier showings are reused; only the shortfall is created.
    while (static_cast<int>(_items.size()) < _itemsAmount) {
        Engine::GameObject* row = Engine::Instantiate(*_itemTemplate, _itemsParent->transform());
        auto* item = row ? row->GetComponentInChildren<LeaderboardItem>(true) : nullptr;
        if (!item) {
            Engine::Log::Error("LeaderboardUI:: the row template has no LeaderboardItem", this);
            return;
        }
        _items.emplace_back(item);
    }
}

// Distance between neighbouring rows, used for both layout and scrolling. It reads the first row,
// so _items must not be empty.
float LeaderboardUI::Slot() const {
    auto& any = _items.front();
    return (any && any->Rect() ? any->Rect()->rect().height : 0) + _spacing;
}

void LeaderboardUI::FillRows() {
    const int n = static_cast<int>(_items.size());
    if (n == 0) return;
    // Positions are set again on every showing, since an earlier climb has moved the rows. The
    // last item sits at the bottom point.
    const Engine::Vector2 bottom = _bottomPoint->anchoredPosition();
    for (int k = 0; k < n; ++k)
        if (auto& item = _items[static_cast<size_t>(n - 1 - k)]; item && item->Rect())
            item->Rect()->SetAnchoredPosition({bottom.x, bottom.y + static_cast<float>(k) * Slot()});

    const int p = std::min(_playerItemId, n - 1);
    const int32_t boost = _currentPlayerBoost;
    auto row = [&](int index, int32_t place, int32_t score, bool isPlayer) {
        auto& item = _items[static_cast<size_t>(index)];
        if (!item) return;
        item->SetPlace(place);
        item->SetNickname(isPlayer ? PlayerName : _playersNames->GetRandomName());
        item->SetScore(std::max(0, score));
        item->ToggleHighlight(isPlayer);
        item->transform()->SetLocalScale({1, 1, 1});
        // Near the top, rows that would get place 0 or less are hidden: with the player at place 3
        // in row 22, row 20 is place 1 and row 19 disappears.
        item->gameObject()->SetActive(place > 0);
    };

    row(p, _startPlace, _startScore, true);
    if (auto& player = _items[static_cast<size_t>(p)]) player->transform()->SetAsLastSibling();

    int32_t score = _startScore - 1;
    for (int i = p + 1; i < n; ++i) {
        row(i, _startPlace + (i - p - 1), score, false);
        score -= Engine::Random::Range(1, 4);
    }
    // These are the rows the player will pass, scored between the old and new kills. For 10 to 14
    // with a boost of 4, going upwards they get 11, 11, 12 and 12.
    for (int k = 0; k < boost; ++k) {
        float share = std::clamp(static_cast<float>(k) / static_cast<float>(boost), 0.0f, 1.0f);
        float value = static_cast<float>(_startScore + 1) +
                      static_cast<float>(_finalScore - 1 - (_startScore + 1)) * share;
        row(p - 1 - k, _startPlace - 1 - k, static_cast<int32_t>(value), false);
    }
    score = _finalScore;
    // Rows above the boost rows start from the final score and add 1 to 3 each, so they stay ahead
    // of the player after the climb.
    for (int i = p - 1 - boost; i >= 0; --i) {
        score += Engine::Random::Range(1, 4);
        row(i, _startPlace - (p - i), score, false);
    }
}

void LeaderboardUI::PlayClimb() {
    auto& player = _items[static_cast<size_t>(_playerItemId)];
    if (!player) return;
    const float slot = Slot();
    const int n = static_cast<int>(_items.size());
    // With the player in row 22 and a boost of 4, this is row 18, the topmost row that gets
    // passed.
    const int firstMoved = _playerItemId - _currentPlayerBoost;

    auto seq = Engine::TweenEngine::Default().NewSequence();
    // Times are absolute offsets in the sequence. The defaults give 0.7 for growing, 1.5 for
    // counting and the first scroll, 2.2 for the second scroll and 2.85 for raising the places.
    const float scaled = _startDelay;
    const float counted = scaled + _scaleDuration + 0.5f;
    const float scrolled = counted + _firstScrollDuration;
    const float placesRaised = scrolled + 0.5f + 0.15f;
    seq.Insert(scaled, Engine::DOScale(*player->transform(), _itemScale, _scaleDuration));
    Engine::Ref<LeaderboardItem> playerRef = player;
    seq.InsertCallback(counted, [this, playerRef] {
        if (playerRef)
            playerRef->Animate(_startPlace, _finalPlace, _startScore, _finalScore, _firstScrollDuration);
    });
    for (int i = 0; i < n; ++i) {
        auto& item = _items[static_cast<size_t>(i)];
        if (i == _playerItemId || !item || !item->gameObject()->activeSelf() || !item->Rect()) continue;
        Engine::Vector2 start = item->Rect()->anchoredPosition();
        const float boostDrop = static_cast<float>(_currentPlayerBoost) * slot;
        seq.Insert(counted,
                   Engine::DOAnchorPos(*item->Rect(), {start.x, start.y - boostDrop}, _firstScrollDuration));
        // After the first scroll, row 18 of the example lies on the player's position. Moving it
        // and the rows after it one more slot opens the gap, while row 17 ends directly above the
        // player.
        if (i >= firstMoved)
            seq.Insert(scrolled, Engine::DOAnchorPos(*item->Rect(), {start.x, start.y - boostDrop - slot},
                                                     _secondScrollDuration));
    }
    // Every passed or lower row loses one place to the player. With start place 30 and a boost of
    // 4, rows 21 to 18 go from 29..26 to 30..27, and the player holds 26.
    seq.InsertCallback(placesRaised, [this, firstMoved, n] {
        for (int i = std::max(0, firstMoved); i < n; ++i)
            if (auto& item = _items[static_cast<size_t>(i)]; item && i != _playerItemId)
                item->SetPlace(item->Place() + 1);
    });
    seq.Insert(placesRaised, Engine::DOScale(*player->transform(), 1.0f, _scaleDuration));
    // Kept so that CompleteAnimation can finish the climb when the board is disabled or shown
    // again.
    _animSequence = seq;
}

}  // namespace UI::Leaderboard
