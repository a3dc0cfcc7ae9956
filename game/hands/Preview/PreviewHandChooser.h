#pragma once
// Hand previews of the labs: a PreviewHand sits on the model of one hand; a PreviewHandChooser holds
// the previews of one side (or of the craft lab's result) and shows the one of the chosen id, or
// the empty hand, and slides forward while its side is the one being edited.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/hands/HandConfig.h"

namespace Hands::Preview {

// Puts the previews' holder at the main camera's pose, so that its previews are seen in front of it
// wherever the rig stands; nothing without a main camera.
void PlaceAtMainCamera(Engine::GameObject& holder);

class PreviewHand final : public Engine::Behaviour {
public:
    PreviewHand() = default;
    std::string TypeName() const override { return "PreviewHand"; }
    SPELLRAIL_CLONABLE(PreviewHand)

    // The configuration's id; empty without one.
    std::string_view Id() const { return _config ? std::string_view(_config->Id()) : std::string_view(); }

    template <class V>
    void Reflect(V& v) {
        v("_config", _config, {.nonEmpty = true});
    }

private:
    Engine::Assets::AssetRef<Data::Hands::HandConfig> _config;
};

class PreviewHandChooser final : public Engine::Behaviour {
public:
    PreviewHandChooser() = default;
    std::string TypeName() const override { return "PreviewHandChooser"; }
    SPELLRAIL_CLONABLE(PreviewHandChooser)

    // Hides the empty hand and shows exactly the previews whose id is `id` (none for an unknown id).
    void Choose(std::string_view id);
    // Hides every preview and shows the empty hand.
    void ChooseEmptyHand();
    // Slides to the selected local position (true) or back to the normal one over _animDuration.
    void ToggleSelection(bool state);

    template <class V>
    void Reflect(V& v) {
        v("_emptyHand", _emptyHand);
        v("_hands", _hands);
        v("_normalLocalPos", _normalLocalPos);
        v("_selectedLocalPos", _selectedLocalPos);
        v("_animDuration", _animDuration, {.min = 0});
    }

private:
    Engine::Ref<Engine::GameObject> _emptyHand;
    std::vector<Engine::Ref<PreviewHand>> _hands;
    Engine::Vector3 _normalLocalPos;
    Engine::Vector3 _selectedLocalPos;
    float _animDuration = 0.2f;  // seconds
};

}  // namespace Hands::Preview
