#pragma once
// The leaderboard: the player's kills ranked among generated players. Only the player's place and
// kills are stored; every other row is drawn anew on each showing, derived from the player's own
// numbers. After a level with kills the player's row climbs a few places.

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace UI::Leaderboard {

class LeaderboardConfig final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "leaderboard";

    int32_t StartPlayerPosition() const { return _startPlayerPosition; }
    // A fresh draw in [_minPlayerBoost, _maxPlayerBoost) on every read.
    int32_t PlayerBoost() const;

    template <class V>
    void Reflect(V& v) {
        v("_startPlayerPosition", _startPlayerPosition, {.min = 1});
        v("_minPlayerBoost", _minPlayerBoost, {.min = 0});
        v("_maxPlayerBoost", _maxPlayerBoost, {.min = 1});
    }

    int32_t _startPlayerPosition = 1500;
    int32_t _minPlayerBoost = 3;
    int32_t _maxPlayerBoost = 10;
};

class PlayersNames final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "playersNames";

    // "Player" when the list is empty, otherwise a uniformly drawn entry.
    std::string GetRandomName() const;

    template <class V>
    void Reflect(V& v) {
        v("_names", _names);
    }

    std::vector<std::string> _names;
};

// One row: place, name and score, and a count from one place and score to another.
class LeaderboardItem final : public Engine::Behaviour {
public:
    LeaderboardItem() = default;
    LeaderboardItem(const LeaderboardItem&) = default;
    SPELLRAIL_CLONABLE(LeaderboardItem)
    std::string TypeName() const override { return "LeaderboardItem"; }

    int32_t Place() const { return _place; }
    void SetPlace(int32_t value);
    const std::string& Nickname() const { return _nickname; }
    void SetNickname(std::string value);
    int32_t Score() const { return _score; }
    void SetScore(int32_t value);
    Engine::RectTransform* Rect() const { return _rectTransform.get(); }

    void Animate(int32_t startPlace, int32_t endPlace, int32_t startScore, int32_t endScore, float duration);
    bool IsAnimating() const { return _animating; }
    // Jumps a running count to its end values.
    void CompleteCount();
    void ToggleHighlight(bool state);
    bool IsHighlighted() const { return _highlighted; }

    template <class V>
    void Reflect(V& v) {
        v("_placeText", _placeText);
        v("_nameText", _nameText);
        v("_scoreText", _scoreText);
        v("_normalState", _normalState);
        v("_highlightState", _highlightState);
        v("_rectTransform", _rectTransform, {.required = true});
    }

protected:
    void Update() override;

private:
    void ApplyCount(float t);

    Engine::Ref<Engine::Text> _placeText, _nameText, _scoreText;
    Engine::Ref<Engine::GameObject> _normalState, _highlightState;
    Engine::Ref<Engine::RectTransform> _rectTransform;

    int32_t _place = 9999;
    std::string _nickname = "player";
    int32_t _score = 999;
    bool _highlighted = false;

    bool _animating = false;
    float _startTime = 0, _duration = 0;
    float _startPlace = 0, _endPlace = 0, _startScore = 0, _endScore = 0;
};

class LeaderboardUI final : public Engine::Behaviour {
public:
    LeaderboardUI() = default;
    std::string TypeName() const override { return "LeaderboardUI"; }

    static constexpr const char* PlayerName = "Player";

    // Draws the board around the player's stored place and, after a level with kills, plays the climb.
    void ShowScores();
    // Jumps the running climb to its end, every step applied.
    void CompleteAnimation();

    const std::vector<Engine::Ref<LeaderboardItem>>& Items() const { return _items; }
    int PlayerItemId() const { return _playerItemId; }
    int32_t CurrentPlayerBoost() const { return _currentPlayerBoost; }
    int32_t StartPlace() const { return _startPlace; }
    int32_t FinalPlace() const { return _finalPlace; }
    bool IsAnimating() const { return _animSequence.IsActive(); }

    template <class V>
    void Reflect(V& v) {
        v("_config", _config, {.required = true});
        v("_playersNames", _playersNames, {.required = true});
        v("_itemsParent", _itemsParent, {.required = true});
        v("_itemsAmount", _itemsAmount, {.min = 1});
        v("_itemsBellowPlayer", _itemsBellowPlayer, {.min = 0});
        v("_itemTemplate", _itemTemplate, {.required = true});
        v("_topPoint", _topPoint);
        v("_bottomPoint", _bottomPoint, {.required = true});
        v("_spacing", _spacing);
        v("_startDelay", _startDelay, {.min = 0});
        v("_itemScale", _itemScale, {.min = 0});
        v("_scaleDuration", _scaleDuration, {.min = 0});
        v("_firstScrollDuration", _firstScrollDuration, {.min = 0});
        v("_secondScrollDuration", _secondScrollDuration, {.min = 0});
    }

protected:
    void OnDisable() override;

private:
    void CreateItems();
    void FillRows();
    void PlayClimb();
    float Slot() const;

    Engine::Assets::AssetRef<LeaderboardConfig> _config;
    Engine::Assets::AssetRef<PlayersNames> _playersNames;
    Engine::Ref<Engine::RectTransform> _itemsParent;
    int _itemsAmount = 25;
    int _itemsBellowPlayer = 2;
    Engine::Assets::AssetRef<Engine::Assets::Template> _itemTemplate;
    Engine::Ref<Engine::RectTransform> _topPoint, _bottomPoint;
    float _spacing = 5;
    float _startDelay = 0.7f;
    float _itemScale = 1.25f;
    float _scaleDuration = 0.3f;
    float _firstScrollDuration = 0.7f;
    float _secondScrollDuration = 0.2f;

    std::vector<Engine::Ref<LeaderboardItem>> _items;  // top first
    int _playerItemId = 0;
    int32_t _currentPlayerBoost = 0;
    int32_t _startPlace = 0, _finalPlace = 0;
    int32_t _startScore = 0, _finalScore = 0;
    Engine::Sequence _animSequence;
};

}  // namespace UI::Leaderboard
