#pragma once
// WinScreen: after a completed level it shows "Level {0} completed!" and runs its result stages one
// at a time; after the last stage it asks for the lobby. With no stages it asks for the lobby as soon
// as it is shown, so it can always be left. Every hide asks for an interstitial advertisement.

#include <string>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/AdContracts.h"
#include "game/fx/Tweener.h"
#include "game/levels/LevelMetaData.h"
#include "game/ui/ScreenStage.h"

namespace UI::Screens {

class WinScreen final : public Engine::Behaviour, public Data::Contracts::IInterstitialListener {
public:
    WinScreen() = default;
    std::string TypeName() const override { return "WinScreen"; }
    SPELLRAIL_CLONABLE(WinScreen)

    bool IsActive() const { return _run._isActive; }
    int CurrentStage() const { return _run._currentStage; }

    void Toggle(bool state);
    void OnStageCompleted();

    void InterstitialAdClosedEvent() override {}
    void InterstitialAdShowFailedEvent() override {}

    template <class V>
    void Reflect(V& v) {
        v("_root", _root);
        v("_fadeTweener", _fadeTweener);
        v("_levelCompleteText", _levelCompleteText);
        v("_levelCompleteStr", _levelCompleteStr);
        v("_levelCompleteDelay", _levelCompleteDelay, {.min = 0});
        v("_stages", _stages);
    }

protected:
    void Awake() override;

private:
    void ShowFirstStage();
    Engine::Routine ShowAfterDelay();

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Tweening::ABTweener> _fadeTweener;  // B shown, A hidden
    Engine::Ref<Engine::Text> _levelCompleteText;
    std::string _levelCompleteStr = "Level {0} completed!";
    float _levelCompleteDelay = 2;  // seconds
    std::vector<Engine::Ref<ScreenStage>> _stages;

    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _isActive = false;
        Data::Levels::LevelMetaData _metaData;
        int _currentStage = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Screens
