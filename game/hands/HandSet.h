#pragma once
// HandSet: builds the rig's hands from the pack. Each listed hand entry (a template holding one hand
// controller with its aim box and power) is built once under the left parent and once under the
// right one, so that any owned hand can go on either side; the rig's PlayerController above it takes
// the two lists. At the first frame each side's aim controllers are wired to that side's touch
// region and tap controllers to the tap gatherer; the spell entries (the spell hand controller with
// its powers) are built once, under the spell parent, for the rig's list of spell controllers; the regions
// live in the game screen, outside the rig, and are named by references into the screens' template that the
// pack checks at load.

#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Template.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandController.h"
#include "game/hands/HandInput.h"

namespace Hands {

class HandSet final : public Engine::Behaviour {
public:
    HandSet() = default;
    std::string TypeName() const override { return "HandSet"; }

    // The built controllers of each side, in entry order.
    const std::vector<HandController*>& LeftHands() const { return _left; }
    const std::vector<HandController*>& RightHands() const { return _right; }
    const std::vector<HandController*>& SpellHands() const { return _spells; }
    // Fires once both lists are built (at creation).
    Engine::Subject<Engine::Unit> Built;

    // Wires every controller to the touch regions of the screens built last (also done at the first
    // frame).
    void WireInputs();

    template <class V>
    void Reflect(V& v) {
        v("_hands", _hands);
        v("_leftParent", _leftParent, {.nonEmpty = true});
        v("_rightParent", _rightParent, {.nonEmpty = true});
        v("_leftInput", _leftInput, {.required = true});
        v("_rightInput", _rightInput, {.required = true});
        v("_tapInput", _tapInput, {.required = true});
        v("_spellHands", _spellHands);
        v("_spellParent", _spellParent);
    }

protected:
    void Awake() override;
    void Start() override { WireInputs(); }

private:
    void BuildSide(Engine::Transform* parent,
                   const std::vector<Engine::Assets::AssetRef<Engine::Assets::Template>>& entries,
                   std::vector<HandController*>& out);

    std::vector<Engine::Assets::AssetRef<Engine::Assets::Template>> _hands;
    Engine::Ref<Engine::Transform> _leftParent;
    Engine::Ref<Engine::Transform> _rightParent;
    Engine::Assets::InstanceRef<UI::Control::HandInput> _leftInput;
    Engine::Assets::InstanceRef<UI::Control::HandInput> _rightInput;
    Engine::Assets::InstanceRef<UI::Control::FullScreenInput> _tapInput;
    std::vector<Engine::Assets::AssetRef<Engine::Assets::Template>> _spellHands;
    Engine::Ref<Engine::Transform> _spellParent;
    std::vector<HandController*> _left, _right, _spells;  // owned by the built objects, children of this rig
};

}  // namespace Hands
