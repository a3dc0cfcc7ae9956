#pragma once
// Feature unlock widgets: show the progress toward the next feature as a filling picture and a
// percentage, add the progress through the FeaturesManager, animate the fill from the old to the new
// value and, when the feature is completed, play the unlock animation. The fill never takes longer
// than the maximum evaluation time.

#include <string>

#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/AudioEvent.h"
#include "game/fx/Tweener.h"

namespace UI {

// The fill's run from one percentage to another, shared by both widgets.
class ProgressFill {
public:
    // From `from` by `amount` percent at `speed` percent per second, or faster so that it takes at
    // most `maxTime` seconds.
    void Begin(float from, float amount, float speed, float maxTime);
    // Advances by `dt` seconds; true once the destination is reached.
    bool Step(float dt);
    float Progress() const { return _progress; }
    // "{0}%" with the progress rounded to the nearest integer, halves to even.
    static std::string Percent(float progress);

private:
    float _progress = 0, _speed = 0, _dest = 0;
};

class UnlockUI : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    Engine::Subject<UnlockUI*> onUnlockAnimationComplete;

    bool NewFeatureUnlocked() const { return _newFeatureUnlocked; }
    bool AnimationIsPlaying() const { return _animationIsPlaying; }

    virtual void Setup() = 0;
    // Adds this level's progress and animates it.
    virtual void AnimateProgress() = 0;
    // Completes the feature at once and animates it; nothing in the base.
    virtual void ForceUnlock() {}

protected:
    UnlockUI() = default;
    // Adds through `add` (which returns what it added) and animates the stored progress by it.
    template <class Add>
    void AddAndAnimate(Add add, float speed, float maxTime);
    // Shows the fill at `progress`; the widget's pictures and text.
    virtual void Show(float progress) = 0;
    virtual void PlayUnlockAnimation() = 0;
    virtual void Finished() = 0;
    void OnSystemUpdate(float deltaTime) override;
    void OnDisable() override;
    // Pauses an unlock animation and puts its object back at scale one.
    static void ResetAnimation(Tweening::ABTweener* animation);

    bool _newFeatureUnlocked = false;
    bool _animationIsPlaying = false;
    ProgressFill _fill;
    // Played with the unlock animation (none: silent).
    std::shared_ptr<Audio::AudioEvent> _unlockSound;
};

class UnlockSingleFeatureUI final : public UnlockUI {
public:
    std::string TypeName() const override { return "UnlockSingleFeatureUI"; }

    void Setup() override;
    void AnimateProgress() override;
    void ForceUnlock() override;

    template <class V>
    void Reflect(V& v) {
        v("m_FeatureIcon", m_FeatureIcon);
        v("m_FeatureProgressImage", m_FeatureProgressImage);
        v("m_FeatureUnlockAnimation", m_FeatureUnlockAnimation);
        v("m_ProgressText", m_ProgressText);
        v("m_EvaluationSpeed", m_EvaluationSpeed, {.min = 0});
        v("m_MaxEvaluationTime", m_MaxEvaluationTime, {.min = 0});
        v("_unlockSound", _unlockSound);
    }

protected:
    void Show(float progress) override;
    void PlayUnlockAnimation() override;
    void Finished() override { onUnlockAnimationComplete.OnNext(this); }

private:
    Engine::Ref<Engine::Image> m_FeatureIcon;
    Engine::Ref<Engine::Image> m_FeatureProgressImage;
    Engine::Ref<Tweening::ABTweener> m_FeatureUnlockAnimation;
    Engine::Ref<Engine::Text> m_ProgressText;
    float m_EvaluationSpeed = 0.1f;  // percent per second
    float m_MaxEvaluationTime = 1;   // seconds
};

// Two fill pictures driven together; reports through a value-less subject.
class UnlockFeatureUI final : public UnlockUI {
public:
    std::string TypeName() const override { return "UnlockFeatureUI"; }

    Engine::Subject<Engine::Unit> AnimationComplete;

    void Setup() override;
    void AddProgessForLevel();
    void Evaluate() { AddProgessForLevel(); }
    void AddFullProgress();
    void AnimateProgress() override { AddProgessForLevel(); }
    void ForceUnlock() override { AddFullProgress(); }

    template <class V>
    void Reflect(V& v) {
        v("_firstIcon", _firstIcon);
        v("_firstProgressImage", _firstProgressImage);
        v("_firstUnlockAnimation", _firstUnlockAnimation);
        v("_secondIcon", _secondIcon);
        v("_secondProgressImage", _secondProgressImage);
        v("_secondUnlockAnimation", _secondUnlockAnimation);
        v("_progressText", _progressText);
        v("_evaluationSpeed", _evaluationSpeed, {.min = 0});
        v("_maxEvaluationTime", _maxEvaluationTime, {.min = 0});
        v("_unlockSound", _unlockSound);
    }

protected:
    void Show(float progress) override;
    void PlayUnlockAnimation() override;
    void Finished() override { AnimationComplete.OnNext({}); }

private:
    Engine::Ref<Engine::Image> _firstIcon, _firstProgressImage;
    Engine::Ref<Tweening::ABTweener> _firstUnlockAnimation;
    Engine::Ref<Engine::Image> _secondIcon, _secondProgressImage;
    Engine::Ref<Tweening::ABTweener> _secondUnlockAnimation;
    Engine::Ref<Engine::Text> _progressText;
    float _evaluationSpeed = 0.1f;  // percent per second
    float _maxEvaluationTime = 1;   // seconds
};

}  // namespace UI
