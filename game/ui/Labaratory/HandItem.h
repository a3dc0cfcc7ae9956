#pragma once
// A hand tile of the hand lab: selected (the hand on this side), unlocked (owned, can be chosen) or
// locked (not owned), with a new-hand marker. Only an unlocked tile can be clicked; a click fires
// Clicked with the tile.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/hands/HandConfig.h"

namespace UI::Labaratory {

enum class UIItemState : int32_t { Selected = 0, Unlocked = 1, Locked = 2 };
enum class HandType : int32_t { Left = 0, Right = 1 };

class HandItem final : public Engine::Behaviour {
public:
    HandItem() = default;
    std::string TypeName() const override { return "HandItem"; }
    SPELLRAIL_CLONABLE(HandItem)

    const Data::Hands::HandConfig* HandConfig() const { return _handConfig.get(); }
    std::string HandId() const { return _handConfig ? _handConfig->Id() : std::string(); }
    UIItemState State() const { return _run._state; }
    Engine::RectTransform* RectTransform() const { return _rectTransform.get(); }
    Engine::Button* Button() const { return _button.get(); }
    Engine::Subject<HandItem*>& Clicked() { return _run._clicked; }

    // Shows exactly the look of `state`; the button is clickable only while Unlocked.
    void SetState(UIItemState state);
    // The icons' scale for the side (the right side mirrors them).
    void SetHandType(HandType type);
    void ToggleIndicator(bool state);
    bool IndicatorShown() const { return _indicator && _indicator->activeSelf(); }

    template <class V>
    void Reflect(V& v) {
        v("_handConfig", _handConfig, {.nonEmpty = true});
        v("_button", _button, {.nonEmpty = true});
        v("_selectedState", _selectedState);
        v("_unlockedState", _unlockedState);
        v("_lockedState", _lockedState);
        v("_indicator", _indicator);
        v("_handIcons", _handIcons);
        v("_leftIconScale", _leftIconScale);
        v("_rightIconScale", _rightIconScale);
        v("_rectTransform", _rectTransform);
    }

protected:
    void Awake() override;

private:
    Engine::Assets::AssetRef<Data::Hands::HandConfig> _handConfig;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::GameObject> _selectedState, _unlockedState, _lockedState;
    Engine::Ref<Engine::GameObject> _indicator;
    std::vector<Engine::Ref<Engine::Image>> _handIcons;
    Engine::Vector3 _leftIconScale = Engine::Vector3(1, 1, 1);
    Engine::Vector3 _rightIconScale = Engine::Vector3(-1, 1, 1);
    Engine::Ref<Engine::RectTransform> _rectTransform;

    struct RunState {
        UIItemState _state = UIItemState::Locked;
        Engine::Subject<HandItem*> _clicked;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Labaratory

template <>
struct Engine::Assets::EnumInfo<UI::Labaratory::HandType> {
    using E = UI::Labaratory::HandType;
    static constexpr std::string_view What = "hand side";
    static constexpr std::pair<E, std::string_view> Names[] = {{E::Left, "Left"}, {E::Right, "Right"}};
};
