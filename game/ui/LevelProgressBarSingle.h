#pragma once
// LevelProgressBarSingle: the bar of the level being played, between the current level's number
// and the next one's. It empties and shows when a level starts loading, takes the numbers when the
// level has loaded, fills along with the level's progress, hides while the lab is open, and hides
// once the level is won or lost.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/ui/ProgressBarUI.h"

namespace UI {

class LevelProgressBarSingle final : public Engine::Behaviour {
public:
    LevelProgressBarSingle() = default;
    std::string TypeName() const override { return "LevelProgressBarSingle"; }
    SPELLRAIL_CLONABLE(LevelProgressBarSingle)

    // Empties the bar at once.
    void ResetProgress();
    // `progress` 0..1.
    void SetProgress(float progress, bool isInstant);
    // Shows `currentLevel` + 1 and `currentLevel` + 2 (a 0-based level index) and empties the bar.
    void SetLevel(int currentLevel);
    // Shows or hides the bar's object.
    void Toggle(bool state);

    template <class V>
    void Reflect(V& v) {
        v("_progressBar", _progressBar);
        v("_currentLevelText", _currentLevelText);
        v("_nextLevelText", _nextLevelText);
    }

protected:
    void Awake() override;

private:
    Engine::Ref<ProgressBarUI> _progressBar;
    Engine::Ref<Engine::Text> _currentLevelText;
    Engine::Ref<Engine::Text> _nextLevelText;
};

}  // namespace UI
