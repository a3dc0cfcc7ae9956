/*
 * Builds the hand controllers when the object wakes and connects them to touch input at Start. The
 * hand entries are instantiated twice, once per side, so left and right hold separate objects,
 * while the spell entries are built once. Built fires after all three lists are filled.
 */
#include "game/hands/HandSet.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/hands/AimHandController.h"
#include "game/hands/TapHandController.h"

namespace Hands {

void HandSet::Awake() {
    // A missing parent stops everything: the lists stay empty and Built does not fire.
    if (!_leftParent || !_rightParent) {
        Engine::Log::Error("HandSet:: the left and right parents must be set", this);
        return;
    }
    BuildSide(_leftParent.get(), _hands, _left);
    BuildSide(_rightParent.get(), _hands, _right);
    // Without a spell parent the spells go directly under this object.
    BuildSide(_spellParent ? _spellParent.get() : transform(), _spellHands, _spells);
    Built.OnNext({});
}

void HandSet::BuildSide(Engine::Transform* parent,
                        const std::vector<Engine::Assets::AssetRef<Engine::Assets::Template>>& entries,
                        std::vector<HandController*>& out) {
    for (auto& entry : entries) {
        if (!entry) continue;
        Engine::GameObject* root = Engine::Instantiate(*entry, parent);
        auto* controller = root ? root->GetComponentInChildren<HandController>(true) : nullptr;
        // A failed entry leaves no gap, so the controllers after it sit at lower positions than
        // their entries.
        if (!controller) {
            Engine::Log::Error("HandSet:: hand entry " + entry->id() + " has no hand controller", this);
            continue;
        }
        out.push_back(controller);
    }
}

void HandSet::WireInputs() {
    auto* left = _leftInput.Get();
    auto* right = _rightInput.Get();
    auto* taps = _tapInput.Get();
    if (!left || !right)
        Engine::Log::Warning("HandSet:: touch region " + (left ? _rightInput : _leftInput).key() +
                                 " is not built; that side cannot aim",
                             this);
    auto wire = [&](const std::vector<HandController*>& side, UI::Control::HandInput* region) {
        for (HandController* c : side) {
            // A missing region is still passed on, as null. Tap controllers of both sides share
            // the one gatherer.
            if (auto* aim = dynamic_cast<AimHandController*>(c)) aim->SetInput(region);
            if (auto* tap = dynamic_cast<TapHandController*>(c)) tap->SetInput(taps);
        }
    };
    wire(_left, left);
    wire(_right, right);
}

}  // namespace Hands
