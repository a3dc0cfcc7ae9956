#pragma once
// The hand lab: the panel in which the player chooses the hand of each side. Two previews show the
// chosen hands (following the hand signals); the left and right buttons pick the side being edited,
// whose preview slides forward and whose hand menu is shown. LabButton is the lobby button's
// marker, on while any unlocked hand has not been worn yet.

#include <string>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/hands/Preview/PreviewHandChooser.h"
#include "game/ui/Indication.h"
#include "game/ui/Labaratory/HandItem.h"

namespace UI::Labaratory {

class LabUI final : public Engine::Behaviour {
public:
    LabUI() = default;
    std::string TypeName() const override { return "LabUI"; }
    SPELLRAIL_CLONABLE(LabUI)

    bool IsActive() const { return _run._isActive; }
    HandType HighlightedSide() const { return _run._side; }
    Engine::Button* SideButton(HandType side) const {
        return side == HandType::Left ? _leftBtn.get() : _rightBtn.get();
    }
    Engine::Button* CloseButton() const { return _closeBtn.get(); }
    Engine::GameObject* SideMenu(HandType side) const {
        return side == HandType::Left ? _leftMenu.get() : _rightMenu.get();
    }
    void Toggle(bool state);
    void HighlightSide(HandType side);

    template <class V>
    void Reflect(V& v) {
        v("_root", _root, {.nonEmpty = true});
        v("_leftHandPreview", _leftHandPreview);
        v("_rightHandPreview", _rightHandPreview);
        v("_leftBtn", _leftBtn);
        v("_rightBtn", _rightBtn);
        v("_closeBtn", _closeBtn);
        v("_leftMenu", _leftMenu);
        v("_rightMenu", _rightMenu);
        v("_previews", _previews);
    }

protected:
    void Awake() override;

private:
    static void ShowIn(Hands::Preview::PreviewHandChooser* preview, const std::string& id);

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Hands::Preview::PreviewHandChooser> _leftHandPreview, _rightHandPreview;
    Engine::Ref<Engine::Button> _leftBtn, _rightBtn, _closeBtn;
    // Each side's menu, shown while its side is highlighted.
    Engine::Ref<Engine::GameObject> _leftMenu, _rightMenu;
    // The 3D previews' holder, outside the interface: shown with the panel.
    Engine::Ref<Engine::GameObject> _previews;

    struct RunState {
        bool _isActive = false;
        HandType _side = HandType::Left;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class LabButton final : public Engine::Behaviour {
public:
    LabButton() = default;
    std::string TypeName() const override { return "LabButton"; }
    SPELLRAIL_CLONABLE(LabButton)

    void Revise();

    template <class V>
    void Reflect(V& v) {
        v("_indication", _indication);
    }

protected:
    void Awake() override;

private:
    Engine::Ref<UI::Indication> _indication;
};

}  // namespace UI::Labaratory
