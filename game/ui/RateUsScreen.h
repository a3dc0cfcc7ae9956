/*
 * Splits the prompt between stars, which know only their index and look, and a screen that holds
 * the selection, the showing rules and the animation. The screen hands each star a pointer to its
 * own subject through Init, and presses come back through it as indices. Reflect binds the limits,
 * timings and scene references, while the selection, lobby flag, reason and running sequence stay
 * out of it as runtime state.
 */
#pragma once
// The rate-us prompt: one to five stars; five open the game's store page, and any rating ends the
// prompting for good. Opened through Hub::ShowRateUs, from the settings (always shown) or
// automatically (only when the counts of sessions, refusals and the delay allow it, returning to the
// lobby when it closes).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/RangedFloat.h"
#include "game/profile/RateUsData.h"

namespace UI::RateUs {

// One star: clicking it flips its state and reports its index.
class StarButton final : public Engine::Behaviour {
public:
    StarButton() = default;
    std::string TypeName() const override { return "StarButton"; }

    // Until this runs there is no subject to report to, so a click changes only the star's own
    // look.
    void Init(int index, Engine::Subject<int>* onPressed);
    // Sets the look; with `notify` the index is reported as a click would.
    void SetState(bool state, bool notify = false);
    bool State() const { return _state; }
    int Index() const { return _index; }
    Engine::Button* GetButton() const { return _button.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_enabledGO", _enabledGO);
        v("_disabledGO", _disabledGO);
        v("_button", _button, {.required = true});
    }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> _enabledGO, _disabledGO;
    Engine::Ref<Engine::Button> _button;
    int _index = 0;
    Engine::Subject<int>* _onPressed = nullptr;  // the prompt's, which owns this star
    bool _state = false;
};

// OnShowRequest is the way in and checks `_root` and `_cg`; OnRate and OnCancel reach Hide without
// that check, so they need both references set.
class RateUsScreen final : public Engine::Behaviour {
public:
    RateUsScreen() = default;
    std::string TypeName() const override { return "RateUsScreen"; }

    // Completed with the application identifier, this opens the game's page in the Android store
    // app.
    static constexpr const char* StoreUrlPrefix = "market://details?id=";

    // Covers automatic prompts only; a request from the settings bypasses it.
    bool ShouldShowRateUs() const;
    // Counts from the last refusal of an automatic prompt, the only kind that updates the stored
    // time.
    bool IsTimePassed() const;
    int SessionsToShowAfter() const { return _sessionsToShowAfter; }
    int LevelsToShowFirstTime() const { return _levelsToShowFirstTime; }
    // Returns the limit compared with the profile's RateUsLevels once a second refusal is
    // recorded.
    int LevelsToUnlockToShowSecondTime() const { return _levelsToShowSecondTime; }
    int64_t DelayBetweenShowsInSeconds() const { return _delayBetweenShowsInSeconds; }

    // Stays true during the fade-out, since the root is switched off only at its end.
    bool IsShown() const { return _root && _root->activeSelf(); }
    // Counts from 0, with -1 for no choice: the third star gives 2, which is rated as 3.
    int LastSelectedIndex() const { return _lastSelectedIndex; }
    const std::vector<Engine::Ref<StarButton>>& Stars() const { return _starButtons; }
    Engine::Button* RateButton() const { return _rateBtn.get(); }

    void OnShowRequest(const Data::RateUs::RateUsRequest& request);
    void OnRate();
    void OnCancel();

    template <class V>
    void Reflect(V& v) {
        // This key has no leading underscore, unlike the field it binds.
        v("DelayBetweenShowsInSeconds", _delayBetweenShowsInSeconds, {.min = 0});
        v("_levelsToShowFirstTime", _levelsToShowFirstTime, {.min = 0});
        v("_levelsToShowSecondTime", _levelsToShowSecondTime, {.min = 0});
        v("_sessionsToShowAfter", _sessionsToShowAfter, {.min = 0});
        v("_minMaxAnimDuration", _minMaxAnimDuration);
        v("_animNoThanksAfter", _animNoThanksAfter, {.min = 0});
        v("_fadeDuration", _fadeDuration, {.min = 0});
        v("_rateTextTransparency", _rateTextTransparency, {.min = 0, .max = 1});
        v("_rateText", _rateText);
        v("_root", _root, {.required = true});
        v("_cg", _cg, {.required = true});
        v("_rateBtn", _rateBtn, {.required = true});
        v("_noThanksTrm", _noThanksTrm);
        v("_rateBtnTrm", _rateBtnTrm);
        v("_cancelBtn", _cancelBtn, {.required = true});
        v("_starButtons", _starButtons);
    }

protected:
    void Awake() override;

private:
    void Show(bool fromMainMenu);
    // Closes at once or with a fade, and fires a pending lobby transition in both cases.
    void Hide(bool instantly);
    void PlayShowAnimation();
    void ToggleRateBtn(bool enabled);
    void OnStarPressed(int index);
    void Track(int32_t result);

    // 86400 seconds is 24 hours; it applies only after a refusal.
    int64_t _delayBetweenShowsInSeconds = 86400;
    // Levels needed after the first refusal; the next limit takes over from the second one on.
    int _levelsToShowFirstTime = 1;
    int _levelsToShowSecondTime = 5;
    // Used only while no refusal is recorded; after that the level limits and the delay decide.
    int _sessionsToShowAfter = 5;
    EditorExtensions::Data::RangedFloat _minMaxAnimDuration{0.15f, 0.2f, 0, 1};
    float _animNoThanksAfter = 1;
    float _fadeDuration = 0.15f;
    // Alpha of the rate text while the button is disabled, before a star is chosen.
    float _rateTextTransparency = 0.3f;
    Engine::Ref<Engine::Text> _rateText;
    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::CanvasGroup> _cg;
    Engine::Ref<Engine::Button> _rateBtn;
    Engine::Ref<Engine::RectTransform> _noThanksTrm, _rateBtnTrm;
    Engine::Ref<Engine::Button> _cancelBtn;
    std::vector<Engine::Ref<StarButton>> _starButtons;

    int _lastSelectedIndex = -1;
    // The stars keep a raw pointer to this subject, so it has to stay in place as long as they can
    // be clicked.
    Engine::Subject<int> _starButtonPressed;
    // Set by each request and used up by Hide, so one request causes at most one transition.
    bool _transitionToMainMenu = false;
    // Kept from the request until Track sends it with the result.
    std::string _showReason;
    // Shared by opening and closing; each kills the sequence before starting its own, so the two
    // never fight over the alpha.
    Engine::Sequence _animation;
};

}  // namespace UI::RateUs
