/*
 * Guides the player through picking a hand on the left, then on the right. Opening the lab
 * activates the object and starts a routine that subscribes to hand changes and introduces the
 * left side; each introduction picks a target, scrolls its tab there and then shows the marker.
 * The hand-change events move the steps along, and deactivating the object ends the run, with
 * OnDisable as the shared cleanup.
 */
#include "game/tutorials/LabTutorial.h"

#include "engine/core/Log.h"
#include "engine/scene/Routine.h"
#include "game/frame/Hub.h"
#include "game/profile/PlayerProfile.h"

namespace Tutorials {

using Data::Hub;
using Profile::PlayerProfile;
using UI::Labaratory::HandItem;
using UI::Labaratory::HandTab;
using UI::Labaratory::HandType;

void LabTutorial::Awake() {
    // Bound to the object's lifetime rather than to its active state, because the object is
    // inactive between visits and must still hear the lab open.
    gameObject()->LifetimeDisposables().Add(
        Hub::ToggleLab.Subscribe([this](bool open) { OnLabToggled(open); }));
    Toggle(false);
}

void LabTutorial::OnLabToggled(bool open) {
    if (!open) {
        if (gameObject()->activeSelf()) Close();
        return;
    }
    if (PlayerProfile::LabTutorialPassed() || !CanBeShowed()) return;
    Toggle(true);
    Play();
}

void LabTutorial::Toggle(bool state) {
    gameObject()->SetActive(state);
    for (HandTab* tab : {_leftTab.get(), _rightTab.get()})
        if (tab) tab->ToggleScrolling(!state);
}

void LabTutorial::SetTargetHands(const std::vector<const Data::Hands::HandConfig*>& hands) {
    _targetHands.clear();
    for (const auto* hand : hands) _targetHands.emplace_back(hand);
}

bool LabTutorial::CanBeShowed() const {
    // An empty reference counts as a hand not owned and keeps the tutorial from showing.
    for (const auto& hand : _targetHands)
        if (!hand || !PlayerProfile::UnlockedHandIds().Contains(hand->Id())) return false;
    return true;
}

void LabTutorial::Play() {
    if (_inputBlocker) _inputBlocker->SetActive(true);
    StartRoutine(PlayRoutine());
}

Engine::Routine LabTutorial::PlayRoutine() {
    // Hand changes during these five frames do not count, as the subscriptions come after the
    // wait.
    for (int i = 0; i < 5; ++i) co_await Engine::EndOfFrame();
    _run._disposalbes.Clear();
    _run._disposalbes.Add(
        Hub::LeftHandChanged.Subscribe([this](const std::string& id) { OnLeftHandChanged(id); }));
    _run._disposalbes.Add(
        Hub::RightHandChanged.Subscribe([this](const std::string& id) { OnRightHandChanged(id); }));
    Introduce(HandType::Left);
}

// Runs as Toggle(false) deactivates the object. The blocker is taken down here too, since the lab
// can close in mid-scroll, before the callback that would lift it.
void LabTutorial::OnDisable() {
    _run._disposalbes.Clear();
    StopAllRoutines();
    _run._marked = nullptr;
    if (_inputBlocker) _inputBlocker->SetActive(false);
}

std::string LabTutorial::FirstTargetOtherThan(const std::string& other, const std::string& own) const {
    // List order decides. With targets A, B, C, A on the other side and B on this one, the result
    // is C; with only A and B there is none, and Introduce closes the tutorial.
    for (const auto& hand : _targetHands)
        if (hand && hand->Id() != other && hand->Id() != own) return hand->Id();
    return {};
}

void LabTutorial::Introduce(HandType side) {
    const bool left = side == HandType::Left;
    HandTab* tab = left ? _leftTab.get() : _rightTab.get();
    std::string& targetId = left ? _run._leftTargetHandId : _run._rightTargetHandId;
    // Read now: the right target differs from the left hand as it is after the left change.
    const auto& other = left ? PlayerProfile::SelectedRightHandId() : PlayerProfile::SelectedLeftHandId();
    const auto& own = left ? PlayerProfile::SelectedLeftHandId() : PlayerProfile::SelectedRightHandId();
    targetId = FirstTargetOtherThan(other.value_or(""), own.value_or(""));
    HandItem* item = tab && !targetId.empty() ? tab->GetItemById(targetId) : nullptr;
    if (!item) {
        // Nothing to point at: closed for good, as after the last step, so the lab is never left
        // behind a marker that points nowhere.
        Engine::Log::Warning("LabTutorial:: no target hand for this side; the tutorial closes", this);
        PlayerProfile::SetLabTutorialPassed(true);
        Close();
        return;
    }
    if (_lab) _lab->HighlightSide(side);
    if (_inputBlocker) _inputBlocker->SetActive(true);
    Engine::Ref<HandItem> target(item);
    // The blocker is lifted only when the scroll ends, so the tile has come to rest before it can
    // be tapped.
    tab->ScrollToItem(targetId, _scrollDuration, [this, target] {
        if (_inputBlocker) _inputBlocker->SetActive(false);
        ShowMarker(target.get());
    });
}

void LabTutorial::ShowMarker(HandItem* item) {
    _run._marked = item;
    if (!_handItemTrackUI || !item) return;
    _handItemTrackUI->Toggle(true);
    // The lab is an overlay: a tile's position is already its screen point.
    _handItemTrackUI->transform()->SetPosition(item->transform()->position());
}

void LabTutorial::OnLeftHandChanged(const std::string&) {
    PlayerProfile::SetLabTutorialPassed(true);
    // The marker goes off first, so it does not hang over the old tile while the right tab
    // scrolls.
    if (_handItemTrackUI) _handItemTrackUI->Toggle(false);
    _run._marked = nullptr;
    Introduce(HandType::Right);
}

// Both sides are subscribed from the start, so a right-hand change during the left step also ends
// the tutorial.
void LabTutorial::OnRightHandChanged(const std::string&) {
    PlayerProfile::SetLabTutorialPassed(true);
    Close();
}

void LabTutorial::Close() {
    if (_handItemTrackUI) _handItemTrackUI->Toggle(false);
    Toggle(false);
}

}  // namespace Tutorials
