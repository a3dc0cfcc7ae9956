/*
 * Adds progress to the stored profile first and then plays a purely visual run from the old value
 * to the new one. Setup shows the stored value and clears the unlock flag. AddAndAnimate starts
 * the run and subscribes the widget to the update system, and OnSystemUpdate steps the shared
 * ProgressFill, redraws through Show and finally reports through Finished. Progress is counted in
 * percent throughout, with 100 completing a feature.
 */
#include "game/ui/UnlockUI.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/AudioEventExt.h"
#include "game/hands/FeaturesManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/ScreenText.h"

namespace UI {

using Features::FeaturesManager;
using Profile::PlayerProfile;
using UpdateSys::UpdateSystem;

void ProgressFill::Begin(float from, float amount, float speed, float maxTime) {
    _progress = from;
    _dest = from + amount;
    _speed = speed;
    // The time limit overrides a speed that is too slow or not positive. With speed 0.1, limit 1
    // and amount 25, the run would last 250 seconds, so the speed becomes 25 percent per second.
    if (maxTime > 0 && (speed <= 0 || amount / speed > maxTime)) _speed = amount / maxTime;
}

bool ProgressFill::Step(float dt) {
    // The clamp makes the last step land exactly on the destination, so a long frame cannot
    // overshoot and the comparison below is reliable.
    _progress = std::clamp(_progress + _speed * dt, 0.0f, _dest);
    return _progress >= _dest;
}

std::string ProgressFill::Percent(float progress) {
    return Screens::FormatNumber("{0}%", static_cast<int64_t>(std::nearbyint(progress)));
}

template <class Add>
void UnlockUI::AddAndAnimate(Add add, float speed, float maxTime) {
    // Read before add() runs, because add() changes the stored progress and the animation has to
    // start from the old value.
    int before = PlayerProfile::UnlockingFeatureData().Progress;
    int added = add();
    // Decided now from the sum, not when the fill arrives: 80 with 20 added gives 100 and unlocks,
    // 80 with 15 does not.
    _newFeatureUnlocked = before + added >= 100;
    _fill.Begin(static_cast<float>(before), static_cast<float>(added), speed, maxTime);
    _animationIsPlaying = true;
    UpdateSystem::StartUpdate(*this);
}

void UnlockUI::OnSystemUpdate(float deltaTime) {
    bool reached = _fill.Step(deltaTime);
    // Drawn before the early return so that the final value also reaches the screen.
    Show(_fill.Progress());
    if (!reached) return;
    _animationIsPlaying = false;
    if (_newFeatureUnlocked) {
        PlayUnlockAnimation();
        if (_unlockSound) Audio::AudioEventExt::PoolPlay(_unlockSound);
    }
    // Unsubscribes before reporting, so a listener that starts another run from the callback does
    // not have its new subscription removed here.
    UpdateSystem::StopUpdate(*this);
    Finished();
}

// Takes the widget out of the update system when it is disabled. The stored progress is
// unaffected, since it was added before the run began.
void UnlockUI::OnDisable() {
    UpdateSystem::StopUpdate(*this);
}

void UnlockUI::ResetAnimation(Tweening::ABTweener* animation) {
    if (!animation) return;
    animation->Stop();
    animation->gameObject()->transform()->SetLocalScale(Engine::Vector3::one());
}

namespace {
int StoredProgress() {
    return PlayerProfile::UnlockingFeatureData().Progress;
}
// Without a manager nothing is added, so the run starts at its destination and ends on its first
// step.
int AddLevel() {
    return FeaturesManager::Instance() ? FeaturesManager::Instance()->AddProgressForLevel() : 0;
}
int AddAll() {
    return FeaturesManager::Instance() ? FeaturesManager::Instance()->CompleteProgress() : 0;
}
void Fill(Engine::Image* image, float progress) {
    // The image takes a fraction, so 25 percent becomes 0.25.
    if (image) image->SetFillAmount(progress / 100.0f);
}
}  // namespace

void UnlockSingleFeatureUI::Setup() {
    const Features::Feature* feature =
        FeaturesManager::Instance() ? FeaturesManager::Instance()->GetUnlockingFeature() : nullptr;
    // With no feature being unlocked, the icons and colours stay as they were, but the stored
    // progress is still shown.
    if (feature) {
        if (m_FeatureIcon) m_FeatureIcon->SetSprite(feature->FeatureIcon);
        // The progress fills the same icon in the feature's colour.
        if (m_FeatureProgressImage) m_FeatureProgressImage->SetSprite(feature->FeatureIcon);
        if (m_FeatureProgressImage) m_FeatureProgressImage->SetColor(feature->FeatureColor);
        if (m_ProgressText) m_ProgressText->SetOutlineColor(feature->FeatureColor);
    }
    Show(static_cast<float>(StoredProgress()));
    _newFeatureUnlocked = false;
    ResetAnimation(m_FeatureUnlockAnimation.get());
}

void UnlockSingleFeatureUI::Show(float progress) {
    Fill(m_FeatureProgressImage.get(), progress);
    if (m_ProgressText) m_ProgressText->SetText(ProgressFill::Percent(progress));
}

void UnlockSingleFeatureUI::AnimateProgress() {
    AddAndAnimate(AddLevel, m_EvaluationSpeed, m_MaxEvaluationTime);
}
void UnlockSingleFeatureUI::ForceUnlock() {
    AddAndAnimate(AddAll, m_EvaluationSpeed, m_MaxEvaluationTime);
}

void UnlockSingleFeatureUI::PlayUnlockAnimation() {
    if (m_FeatureUnlockAnimation) m_FeatureUnlockAnimation->DoB();
}

// Asks for no feature, so the pictures keep the sprites and colours they already have.
void UnlockFeatureUI::Setup() {
    Show(static_cast<float>(StoredProgress()));
    _newFeatureUnlocked = false;
    ResetAnimation(_firstUnlockAnimation.get());
    ResetAnimation(_secondUnlockAnimation.get());
}

void UnlockFeatureUI::Show(float progress) {
    Fill(_firstProgressImage.get(), progress);
    Fill(_secondProgressImage.get(), progress);
    if (_progressText) _progressText->SetText(ProgressFill::Percent(progress));
}

void UnlockFeatureUI::AddProgessForLevel() {
    AddAndAnimate(AddLevel, _evaluationSpeed, _maxEvaluationTime);
}
void UnlockFeatureUI::AddFullProgress() {
    AddAndAnimate(AddAll, _evaluationSpeed, _maxEvaluationTime);
}

void UnlockFeatureUI::PlayUnlockAnimation() {
    if (_firstUnlockAnimation) _firstUnlockAnimation->DoB();
    if (_secondUnlockAnimation) _secondUnlockAnimation->DoB();
}

}  // namespace UI
