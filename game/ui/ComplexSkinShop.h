#pragma once
// The skin shop panel: one tab per skinnable hand, each with its button in a scrolled row and its
// page (SkinShop). It always opens on its first tab; every close, the one at start-up included,
// reports Hub.ShopClosed and asks for an interstitial. Tabs of hands the player does not own are
// locked. SkinShopButton lights the open button's marker while some random unlock is affordable.

#include <string>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AdContracts.h"
#include "game/ui/Indication.h"
#include "game/ui/SkinShop.h"

namespace UI::Skins {

class SkinTabButton final : public Engine::Behaviour {
public:
    SkinTabButton() = default;
    std::string TypeName() const override { return "SkinTabButton"; }
    SPELLRAIL_CLONABLE(SkinTabButton)

    Engine::Button* Button() const { return _button.get(); }
    // The enabled look shows while `on`, the disabled one otherwise.
    void SetLook(bool on);
    void SetClickable(bool state);
    void SetLocked(bool state);

    template <class V>
    void Reflect(V& v) {
        v("_enabledState", _enabledState);
        v("_disabledState", _disabledState);
        v("_lockGO", _lockGO);
        v("_button", _button);
    }

private:
    Engine::Ref<Engine::GameObject> _enabledState;
    Engine::Ref<Engine::GameObject> _disabledState;
    Engine::Ref<Engine::GameObject> _lockGO;
    Engine::Ref<Engine::Button> _button;
};

class SkinTab : public Engine::Behaviour {
public:
    SkinTab() = default;
    std::string TypeName() const override { return "SkinTab"; }
    SPELLRAIL_CLONABLE(SkinTab)

    bool IsOn() const { return _run._isOn; }
    SkinShop* Shop() const { return _shop.get(); }
    SkinTabButton* TabButton() const { return _button.get(); }
    // Sets the button, shows or hides the page, and when turned on fires Activated.
    void Toggle(bool state);

    Engine::FreshOnCopy<Engine::Subject<SkinTab*>> Activated;  // a copy has no listeners

    template <class V>
    void Reflect(V& v) {
        v("_button", _button);
        v("_shop", _shop, {.nonEmpty = true});
    }

protected:
    void Awake() override;
    // The button can open the tab only while it is off; its enabled look shows while on.
    virtual void SetButtonState(bool on);

    Engine::Ref<SkinTabButton> _button;
    Engine::Ref<SkinShop> _shop;

private:
    struct RunState {
        bool _isOn = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

// A tab that stays locked while the player does not own the page's hand.
class HandSkinTab final : public SkinTab {
public:
    HandSkinTab() = default;
    std::string TypeName() const override { return "HandSkinTab"; }
    SPELLRAIL_CLONABLE(HandSkinTab)

    bool HandOwned() const;

protected:
    void OnEnable() override;
    void SetButtonState(bool on) override;
};

class ComplexSkinShop final : public Engine::Behaviour, public Data::Contracts::IInterstitialListener {
public:
    ComplexSkinShop() = default;
    std::string TypeName() const override { return "ComplexSkinShop"; }
    SPELLRAIL_CLONABLE(ComplexSkinShop)

    bool IsOpen() const { return _root && _root->activeSelf(); }
    SkinTab* CurrentTab() const { return _run._currentTab.get(); }
    const std::vector<Engine::Ref<SkinTab>>& Tabs() const { return _tabs; }
    Engine::Button* OpenButton() const { return _openBtn.get(); }
    Engine::Button* CloseButton() const { return _closeBtn.get(); }

    void Open();
    void Close();

    void InterstitialAdClosedEvent() override {}
    void InterstitialAdShowFailedEvent() override {}

    template <class V>
    void Reflect(V& v) {
        v("_root", _root);
        v("_openBtn", _openBtn);
        v("_closeBtn", _closeBtn);
        v("_tabButtonsScrollContent", _tabButtonsScrollContent);
        v("_tabs", _tabs);
    }

protected:
    void Start() override;

private:
    void OnTabActivated(SkinTab* tab);

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::Button> _openBtn;
    Engine::Ref<Engine::Button> _closeBtn;
    Engine::Ref<Engine::RectTransform> _tabButtonsScrollContent;
    std::vector<Engine::Ref<SkinTab>> _tabs;

    struct RunState {
        Engine::Ref<SkinTab> _currentTab;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class SkinShopButton final : public Engine::Behaviour {
public:
    SkinShopButton() = default;
    std::string TypeName() const override { return "SkinShopButton"; }
    SPELLRAIL_CLONABLE(SkinShopButton)

    // The marker is on exactly while some random unlock is affordable.
    void Refresh();

    template <class V>
    void Reflect(V& v) {
        v("_indication", _indication);
    }

protected:
    void Start() override;

private:
    Engine::Ref<Indication> _indication;
};

}  // namespace UI::Skins
