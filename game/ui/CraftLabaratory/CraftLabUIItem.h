#pragma once
// One hand tile of the craft lab, in the grid or in one of the two slots. A click fires Click with
// the tile, unless the tile is blacked out (its hand has no recipe with the picked one).

#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/hands/HandConfig.h"

namespace UI::CraftLabaratory {

class CraftLabUIItem final : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    CraftLabUIItem() = default;
    std::string TypeName() const override { return "CraftLabUIItem"; }
    SPELLRAIL_CLONABLE(CraftLabUIItem)

    const Data::Hands::HandConfig* HandConfig() const { return _handConfig.get(); }
    std::string HandId() const { return _handConfig ? _handConfig->Id() : std::string(); }
    Engine::Image* Icon() const { return _icon.get(); }
    Engine::RectTransform* RectTransform() const { return _rectTransform.get(); }
    Engine::Subject<CraftLabUIItem*>& Click() { return _run._click; }
    bool IsBlackedOut() const { return _run._isBlackedOut; }
    bool VisualShown() const { return _visual && _visual->activeSelf(); }

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void ToggleBlackout(bool state);
    void ToggleVisual(bool state);
    // Takes over the other tile's hand, icon, name, size and world position.
    void CopyItem(const CraftLabUIItem& other);

    template <class V>
    void Reflect(V& v) {
        v("_handConfig", _handConfig);
        v("_visual", _visual);
        v("_icon", _icon);
        v("_nameText", _nameText);
        v("_normalColor", _normalColor);
        v("_blackoutColor", _blackoutColor);
        v("_rectTransform", _rectTransform, {.nonEmpty = true});
    }

private:
    Engine::Assets::AssetRef<Data::Hands::HandConfig> _handConfig;
    Engine::Ref<Engine::GameObject> _visual;
    Engine::Ref<Engine::Image> _icon;
    // The hand's name under the icon.
    Engine::Ref<Engine::Text> _nameText;
    Engine::Color _normalColor = Engine::Color(1, 1, 1, 1);
    Engine::Color _blackoutColor = Engine::Color(125 / 255.0f, 125 / 255.0f, 125 / 255.0f, 1);
    Engine::Ref<Engine::RectTransform> _rectTransform;

    struct RunState {
        Engine::Subject<CraftLabUIItem*> _click;
        bool _isBlackedOut = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::CraftLabaratory
