/*
 * Applies a choice of hand, a control state or a skin to a list of controllers supplied by the
 * caller, and keeps no state of its own.
 */
#include "game/hands/HandSwitching.h"

#include "engine/scene/GameObject.h"

namespace Hands::HandSwitching {

namespace {
// Hands being switched off take the same steps, so the one left behind also loses control and
// rests its aim.
void Switch(HandController& c, bool on) {
    c.gameObject()->SetActive(on);
    c.ToggleControl(on);
    c.ResetAim();
}
}  // namespace

void ChooseHand(std::span<HandController* const> hands, std::string_view id) {
    if (hands.empty()) return;
    if (hands.size() == 1) {
        if (hands[0]) Switch(*hands[0], true);
        return;
    }
    for (HandController* c : hands)
        if (c) Switch(*c, c->HandId() == id);
}

void ToggleControlAll(std::span<HandController* const> hands, bool state) {
    for (HandController* c : hands)
        if (c) c->ToggleControl(state);
}

void ResetAimAll(std::span<HandController* const> hands) {
    for (HandController* c : hands)
        if (c) c->ResetAim();
}

HandController* ApplySkin(std::span<HandController* const> hands, std::string_view entityId,
                          std::string_view skinId) {
    for (HandController* c : hands) {
        // A controller with the right id but no skin list is passed over, and the search goes on.
        if (!c || c->HandId() != entityId || !c->HasSkins()) continue;
        c->SetHandSkin(skinId);
        return c;
    }
    return nullptr;
}

}  // namespace Hands::HandSwitching
