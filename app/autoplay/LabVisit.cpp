/*
 * Walks the player through crafting and equipping, one tap per call, as a small state machine:
 * Idle, Craft, Equip. LobbyTarget turns a recorded win into a recipe and then points at the button
 * of the lab that the current step needs. Once a lab is up, LabShown hands over to CraftTarget or
 * EquipTarget, which read the game's state afresh on each call, so a tap that had no effect is
 * simply chosen again. CraftTarget moves the step on when the result is owned, EquipTarget when
 * both hands are as wanted.
 */
#include "app/autoplay/LabVisit.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

#include "app/autoplay/ScreenReading.h"
#include "engine/render/ScreenshotRequests.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/HandController.h"
#include "game/hands/ThrowHandConfigs.h"
#include "game/profile/PlayerProfile.h"
#include "game/tutorials/LabTutorial.h"
#include "game/ui/CraftLabaratory/CraftLabUI.h"
#include "game/ui/Labaratory/LabUI.h"

namespace Autoplay {

using Engine::Vector2;
using Profile::PlayerProfile;
using UI::Labaratory::HandType;

namespace {

const std::optional<std::string>& SelectedOn(HandType side) {
    return side == HandType::Left ? PlayerProfile::SelectedLeftHandId()
                                  : PlayerProfile::SelectedRightHandId();
}

// The rig carries the hand, and it is one the player fights well with: a plain beam it holds on a
// target, or boulders it throws. (Hands that freeze, inflate or blow away leave enemies standing
// too long for its way of fighting.)
bool Plays(const Data::Hands::HandConfig& hand) {
    // Exact types are compared, so a class derived from one of these two is refused, where a
    // dynamic_cast would let it through.
    const auto& kind = typeid(hand);
    if (kind != typeid(Data::Hands::BeamHandConfig) && kind != typeid(Data::Hands::EarthHandConfig))
        return false;
    for (Hands::HandController* c : Engine::FindObjectsOfType<Hands::HandController>(true))
        if (c->HandId() == hand.Id()) return true;
    return false;
}

bool PressableOn(const Engine::Behaviour* owner, Vector2& point) {
    auto* button = owner ? owner->gameObject()->GetComponent<Engine::Button>() : nullptr;
    return button && Pressable(*button, point);
}

bool Shown(const Engine::Button* button, Vector2& point) {
    return button && button->gameObject()->activeInHierarchy() && Pressable(*button, point);
}

}  // namespace

void LabVisit::Find() {
    if (!_craftLab) _craftLab = Engine::FindObjectOfType<UI::CraftLabaratory::CraftLabUI>();
    if (!_craftButton) _craftButton = Engine::FindObjectOfType<UI::CraftLabaratory::CraftLabButton>();
    if (!_lab) _lab = Engine::FindObjectOfType<UI::Labaratory::LabUI>();
    if (!_labButton) _labButton = Engine::FindObjectOfType<UI::Labaratory::LabButton>();
    // EquipTarget checks for itself that the tutorial is active before following it.
    if (!_labTutorial) _labTutorial = Engine::FindObjectOfType<Tutorials::LabTutorial>(true);
}

bool LabVisit::LobbyTarget(Vector2& point) {
    Find();
    if (_step == Step::Idle && _afterWin) {
        // Cleared before the checks below, so one win pays for one look at the recipes even if
        // nothing can be crafted. A win that comes while a step is still under way keeps its flag
        // until the step is Idle again.
        _afterWin = false;
        const auto* config = _craftLab ? _craftLab->CraftConfig() : nullptr;
        if (!config || !config->LockedCombinationAvailable()) return false;
        const auto& owned = PlayerProfile::UnlockedHandIds();
        for (const auto& recipe : config->Recipes())
            if (recipe.FirstHand && recipe.SecondHand && recipe.ResultHand &&
                owned.Contains(recipe.FirstHand->Id()) && owned.Contains(recipe.SecondHand->Id()) &&
                !owned.Contains(recipe.ResultHand->Id())) {
                _first = recipe.FirstHand->Id(), _second = recipe.SecondHand->Id();
                _result = recipe.ResultHand->Id();
                // A borrowed pointer: the recipe must keep this hand alive until CraftTarget has
                // passed it to Plays.
                _resultHand = recipe.ResultHand.get();
                _step = Step::Craft;
                break;
            }
    }
    if (_step == Step::Craft) return PressableOn(_craftButton.get(), point);
    if (_step == Step::Equip) return PressableOn(_labButton.get(), point);
    return false;
}

bool LabVisit::LabShown(bool& wantsTap, Vector2& point) {
    Find();
    if (auto* craft = _craftLab.get(); craft && craft->IsShown()) {
        wantsTap = CraftTarget(*craft, point);
        return true;
    }
    if (auto* lab = _lab.get(); lab && lab->IsActive()) {
        wantsTap = EquipTarget(*lab, point);
        return true;
    }
    return false;
}

bool LabVisit::CraftTarget(UI::CraftLabaratory::CraftLabUI& lab, Vector2& point) {
    // Nothing left to craft here, either because the result has just been obtained or because no
    // recipe was planned: only closing remains.
    if (_step != Step::Craft) return Shown(lab.CloseButton(), point);
    // Owning the result is the sign that the merge went through. The step leaves Craft in this
    // block, so it runs once per recipe and the count rises by one; later calls close the lab
    // through the check above.
    if (PlayerProfile::UnlockedHandIds().Contains(_result)) {
        if (!_craftShot) Engine::ScreenshotRequests::Request("craft-lab");
        _craftShot = true;
        ++_crafted;
        _step = _resultHand && Plays(*_resultHand) ? Step::Equip : Step::Idle;
        // Read before the hand lab is opened, since choosing tiles there can change the left side.
        // Empty means no left hand was selected, and EquipTarget then leaves that side alone.
        _keptLeft = SelectedOn(HandType::Left).value_or("");
        return Shown(lab.CloseButton(), point);
    }
    if (lab.WaitsForAd()) return false;
    // The order makes the free merge win over the one paid with a video. While neither button can
    // be pressed, the hands still have to be picked.
    if (Shown(lab.MergeButton(), point) || Shown(lab.MergeForAdButton(), point)) return true;
    const auto& picked = lab.Combination();
    // One tile per call: the first hand not yet in the combination is tapped, and the second waits
    // until the first shows up there. A hand without a visible tile gives no tap, and the next
    // call looks again.
    for (const std::string* id : {&_first, &_second}) {
        if (std::find(picked.begin(), picked.end(), *id) != picked.end()) continue;
        for (const auto& item : lab.Items())
            if (item && item->HandId() == *id && item->gameObject()->activeInHierarchy() &&
                item->RectTransform()) {
                point = ScreenRect(*item->RectTransform()).center();
                return TouchLandsOn(point, *item->gameObject());
            }
        return false;
    }
    return false;
}

bool LabVisit::EquipTarget(UI::Labaratory::LabUI& lab, Vector2& point) {
    // The tutorial's marked tile first, once its scroll has brought it up; a marked tile that cannot
    // be tapped leaves the choice to the plan (any change moves the tutorial on).
    if (auto* tutorial = _labTutorial.get(); tutorial && tutorial->gameObject()->activeInHierarchy()) {
        UI::Labaratory::HandItem* marked = tutorial->MarkedItem();
        // While the active tutorial has marked nothing, no tap is made, not even to close the lab.
        if (!marked) return false;
        if (marked->Button() && Pressable(*marked->Button(), point)) return true;
    }
    // The side still to set: the crafted hand on the right, then the kept hand back on the left.
    std::optional<HandType> side;
    // For example, with A on the left, B on the right and C crafted, the right is set first. If A
    // is still on the left after that, no side remains and the lab closes; if a tutorial tap put
    // another hand there, the left is set back to A.
    if (SelectedOn(HandType::Right).value_or("") != _result)
        side = HandType::Right;
    else if (!_keptLeft.empty() && SelectedOn(HandType::Left).value_or("") != _keptLeft)
        side = HandType::Left;
    if (_step != Step::Equip || !side) {
        if (_step == Step::Equip && !_labShot) Engine::ScreenshotRequests::Request("hand-lab");
        _labShot = _labShot || _step == Step::Equip;
        _step = Step::Idle;
        return Shown(lab.CloseButton(), point);
    }
    // A tile goes to the highlighted side, so the side is switched first and the tile is tapped on
    // a later call.
    if (lab.HighlightedSide() != *side) return Shown(lab.SideButton(*side), point);
    Engine::GameObject* menu = lab.SideMenu(*side);
    if (!menu) return false;
    const std::string& wanted = *side == HandType::Right ? _result : _keptLeft;
    for (UI::Labaratory::HandItem* item : menu->GetComponentsInChildren<UI::Labaratory::HandItem>())
        if (item->HandId() == wanted) return item->Button() && Pressable(*item->Button(), point);
    return false;
}

}  // namespace Autoplay
