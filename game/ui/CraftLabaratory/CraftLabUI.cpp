/*
 * Lets the player pair two hands and gain the hand they make. A clicked item is copied into a free
 * slot and flies into place; on landing its id joins _combination, from which the Revise methods
 * set items, panels and buttons. A valid pair sets _resultHand, a merge (free or for a rewarded
 * video) unlocks it, and Apply selects it for both hands. _selectedItemsCount runs ahead of
 * _combination during a flight, so clicks on items and slots are ignored until it lands.
 */
#include "game/ui/CraftLabaratory/CraftLabUI.h"

#include <algorithm>

#include "engine/tween/TransformTweens.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/ButtonHelpers.h"

namespace UI::CraftLabaratory {

using Data::Hub;
using Engine::Unit;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

namespace {
void SetObjectShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void CraftLabUI::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    for (auto& item : _items)
        if (item)
            lifetime.Add(
                item->Click().Subscribe([this](CraftLabUIItem* clicked) { OnItemClicked(clicked); }));
    for (auto& slot : _cloneItems)
        if (slot)
            lifetime.Add(
                slot->Click().Subscribe([this](CraftLabUIItem* clicked) { OnCloneItemClicked(clicked); }));
    OnClick(*gameObject(), _mergeBtn.get(), [this] { MergeCombination(); });
    OnClick(*gameObject(), _mergeForAdBtn.get(), [this] { MergeForAd(); });
    OnClick(*gameObject(), _applyBtn.get(), [this] { Apply(); });
    OnClick(*gameObject(), _closeBtn.get(), [] { Fire(Hub::ToggleCraftLab, false); });
    lifetime.Add(Hub::ToggleCraftLab.Subscribe([this](bool state) { Toggle(state); }));
    lifetime.Add(Hub::LevelGenerationStarted.Subscribe([this](auto&&) { _run._levelGenerated = false; }));
    lifetime.Add(Hub::LevelGenerationCompleted.Subscribe([this](auto&&) { _run._levelGenerated = true; }));
    // Called directly and not through the signal, so no other listener hears a toggle at start-up.
    Toggle(false);
}

void CraftLabUI::Toggle(bool state) {
    SetObjectShown(_root.get(), state);
    SetObjectShown(_previews.get(), state);
    if (!state) return;
    if (_previews) Hands::Preview::PlaceAtMainCamera(*_previews);
    // A flight that never landed would leave this set, and every later click on an item or slot
    // would be ignored.
    _run._itemAnimationInProcess = false;
    ResetCombination();
    ReviseAll();
}

void CraftLabUI::ReviseAll() {
    ReviseItemsState();
    RevisePanelsState();
    ReviseButtonsState();
}

void CraftLabUI::ResetCombination() {
    _run._resultHand = nullptr;
    _run._selectedItemsCount = 0;
    _run._merged = false;
    for (auto& slot : _cloneItems)
        if (slot) slot->gameObject()->SetActive(false);
    _run._combination.clear();
    if (_handChooser) _handChooser->ChooseEmptyHand();
}

// A slot counts as taken while its object is active; OnItemClicked uses the same test to find a
// free one.
CraftLabUIItem* CraftLabUI::FirstShownSlot() const {
    for (auto& slot : _cloneItems)
        if (slot && slot->gameObject()->activeSelf()) return slot.get();
    return nullptr;
}

void CraftLabUI::OnItemClicked(CraftLabUIItem* item) {
    if (!item || _run._selectedItemsCount >= 2 || _run._itemAnimationInProcess) return;
    if (_run._selectedItemsCount == 1) {
        CraftLabUIItem* first = FirstShownSlot();
        // A hand that makes no pair with the first one replaces it: with A in a slot and no
        // combination of A and C, clicking C empties the slot, and C becomes the first pick.
        if (!first || !_craftConfig->HasCombination(first->HandId(), item->HandId())) ResetCombination();
    }
    CraftLabUIItem* slot = nullptr;
    for (auto& candidate : _cloneItems)
        if (candidate && !candidate->gameObject()->activeSelf()) {
            slot = candidate.get();
            break;
        }
    if (!slot) return;
    ++_run._selectedItemsCount;
    slot->gameObject()->SetActive(true);
    slot->CopyItem(*item);
    // Only the visual is hidden during the flight; on landing ReviseItemsState turns it back on
    // and hides the whole object instead.
    item->ToggleVisual(false);
    _run._itemAnimationInProcess = true;
    Engine::Ref<CraftLabUIItem> landing = slot;
    Engine::DOKill(*slot->transform());
    Engine::DOLocalMove(*slot->transform(), Engine::Vector3(), _flyDuration).OnComplete([this, landing] {
        _run._itemAnimationInProcess = false;
        if (!landing) return;
        _run._combination.push_back(landing->HandId());
        // The Revise methods read _combination and not _resultHand, so they can run before the
        // result is set below.
        ReviseAll();
        if (_run._combination.size() == 2 &&
            _craftConfig->HasCombination(_run._combination[0], _run._combination[1])) {
            _run._resultHand = &_craftConfig->GetResultOf(_run._combination[0], _run._combination[1]);
            if (_handChooser) _handChooser->Choose(_run._resultHand->Id());
        }
    });
}

void CraftLabUI::OnCloneItemClicked(CraftLabUIItem* slot) {
    if (!slot || _run._itemAnimationInProcess) return;
    --_run._selectedItemsCount;
    auto& combination = _run._combination;
    // Found by hand id and not by slot position, so either slot can be emptied first: taking A out
    // of {A, B} leaves {B}, which then counts as the first pick.
    if (auto it = std::find(combination.begin(), combination.end(), slot->HandId()); it != combination.end())
        combination.erase(it);
    slot->gameObject()->SetActive(false);
    // The pair changed: what was merged belongs to the old pair.
    _run._merged = false;
    _run._resultHand = nullptr;
    if (_handChooser) _handChooser->ChooseEmptyHand();
    ReviseAll();
}

void CraftLabUI::ReviseItemsState() {
    const auto& owned = PlayerProfile::UnlockedHandIds();
    const auto& combination = _run._combination;
    for (auto& item : _items) {
        if (!item) continue;
        std::string id = item->HandId();
        bool picked = std::find(combination.begin(), combination.end(), id) != combination.end();
        item->gameObject()->SetActive(owned.Contains(id) && !picked);
        item->ToggleVisual(true);
        // Blackout shows what can be picked next: with nothing picked every item is lit, with one
        // hand picked only those that combine with it, and with two none.
        if (combination.empty())
            item->ToggleBlackout(false);
        else if (combination.size() == 1)
            item->ToggleBlackout(!_craftConfig->HasCombination(combination[0], id));
        else
            item->ToggleBlackout(true);
    }
}

void CraftLabUI::RevisePanelsState() {
    // A bare pair hides only the choose text; the elements panel gives way to the hand's name once
    // the pair is merged.
    bool pair = _run._combination.size() >= 2;
    SetObjectShown(_chooseText.get(), !pair);
    SetObjectShown(_elementsPanel.get(), !pair || !_run._merged);
    if (_handNameText) _handNameText->gameObject()->SetActive(pair && _run._merged);
}

bool CraftLabUI::ResultOwned() const {
    const auto& c = _run._combination;
    // The size test must come first, as it guards the reads of c[0] and c[1], and HasCombination
    // must pass before the result is asked for.
    return c.size() >= 2 && _craftConfig->HasCombination(c[0], c[1]) &&
           PlayerProfile::UnlockedHandIds().Contains(_craftConfig->GetResultOf(c[0], c[1]).Id());
}

void CraftLabUI::ReviseButtonsState() {
    const auto& c = _run._combination;
    // Waiting for an ad hides all three buttons, so no second merge or Apply can be clicked before
    // the ad ends.
    if (c.size() < 2 || _run._waitForAd || !_craftConfig->HasCombination(c[0], c[1])) {
        SetShown(_mergeBtn.get(), false);
        SetShown(_mergeForAdBtn.get(), false);
        SetShown(_applyBtn.get(), false);
        return;
    }
    bool owned = ResultOwned();
    SetShown(_applyBtn.get(), owned || _run._merged);
    bool free = !PlayerProfile::FreeCombinationUsed();
    // For a result not yet owned, one merge button shows: the free one at first, the ad one once
    // the free merge is used. After the merge the hand is owned, so only Apply is left.
    bool offerMerge = !owned && !_run._merged;
    SetShown(_mergeBtn.get(), offerMerge && free);
    SetShown(_mergeForAdBtn.get(), offerMerge && !free);
}

void CraftLabUI::MergeCombination() {
    const Data::Hands::HandConfig* result = _run._resultHand;
    if (!result) return;
    if (_handNameText) _handNameText->SetText(result->Name());
    if (_handChooser) _handChooser->Choose(result->Id());
    // Only a hand that was not yet in the unlocked set is marked as new and announced.
    if (PlayerProfile::UnlockedHandIds().Add(result->Id())) {
        PlayerProfile::NewHandsIds().Add(result->Id());
        Fire(Hub::HandUnlocked, result->Id());
    }
    // Also runs after an ad, where it changes nothing: the ad button is offered only once the free
    // merge is used.
    PlayerProfile::SetFreeCombinationUsed(true);
    _run._merged = true;
    RevisePanelsState();
    ReviseButtonsState();
}

void CraftLabUI::MergeForAd() {
    if (_run._waitForAd) return;
    // The flag and the request are set before the signal goes out, so an answer that comes during
    // Fire finds both in place.
    _run._waitForAd = true;
    _run._request.Start();
    ReviseButtonsState();
    Fire(Hub::ShowRewardedVideo, static_cast<Data::Contracts::IRewardedVideoListener*>(this));
}

void CraftLabUI::RewardedVideoAdRewardedEvent() {
    // _waitForAd stays set here, so the name panel appears at once but the buttons stay hidden
    // until the closed event.
    if (_run._request.TakeReward(this)) MergeCombination();
}

void CraftLabUI::RewardedVideoAdClosedEvent() {
    if (!_run._request.TakeEnd(this)) return;
    _run._waitForAd = false;
    RevisePanelsState();
    ReviseButtonsState();
}

void CraftLabUI::RewardedVideoAdShowFailedEvent() {
    // A failed show ends the wait in the same way; with no reward taken nothing is merged, and the
    // ad button comes back for the pair.
    RewardedVideoAdClosedEvent();
}

void CraftLabUI::Apply() {
    // Only an owned hand goes on; a merge that was not made leaves nothing to apply.
    if (!ResultOwned()) return;
    const std::string id = _craftConfig->GetResultOf(_run._combination[0], _run._combination[1]).Id();
    PlayerProfile::SetSelectedLeftHandId(id);
    PlayerProfile::SetSelectedRightHandId(id);
    Fire(Hub::ToggleCraftLab, false);
    // A level still loading starts from the lobby's next tap instead.
    if (_run._levelGenerated) Fire(Hub::LevelStarted);
}

void CraftLabButton::Start() {
    gameObject()->LifetimeDisposables().Add(
        Hub::HandUnlocked.Subscribe([this](const std::string&) { Revise(); }));
    Revise();
}

// The marker depends on which hands are unlocked, so it is worked out at start and after each
// HandUnlocked; without a config it is off.
void CraftLabButton::Revise() {
    if (_indication)
        _indication->ToggleIndication(_craftConfig && _craftConfig->LockedCombinationAvailable());
}

}  // namespace UI::CraftLabaratory
