#pragma once
// One hand's page of the skin shop: its skins as tiles (selected, owned, locked) and two offers, a
// random locked skin for coins or for a rewarded video. Owned tiles are selected by a tap. Every
// rule of ownership, selection and price is the skins manager's; a purchase goes through only while
// the skins manager says it can be afforded at that moment, and each video grants one skin.

#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/AdContracts.h"
#include "game/profile/SkinConfig.h"
#include "game/ui/ResultStages.h"
#include "game/ui/UIItemState.h"

namespace UI::Skins {

class SkinItem : public Engine::Behaviour {
public:
    SkinItem() = default;
    std::string TypeName() const override { return "SkinItem"; }
    SPELLRAIL_CLONABLE(SkinItem)

    const Data::Skins::SkinConfig* SkinConfig() const { return _skinConfig.get(); }
    UIItemState State() const { return _state; }
    // Shows exactly the look of `state`; the tile is clickable only while owned and not selected.
    void SetState(UIItemState state);

    // Fires the tile when its button is clicked.
    Engine::FreshOnCopy<Engine::Subject<SkinItem*>> Clicked;  // a copy has no listeners

    // Set in code (tools, tests); before the object wakes.
    void SetSkinConfig(const Data::Skins::SkinConfig* config) { _skinConfig = config; }

    template <class V>
    void Reflect(V& v) {
        v("_skinConfig", _skinConfig, {.nonEmpty = true});
        v("_button", _button);
        v("_selectedState", _selectedState);
        v("_unlockedState", _unlockedState);
        v("_lockedState", _lockedState);
    }

protected:
    void Awake() override;

private:
    Engine::Assets::AssetRef<Data::Skins::SkinConfig> _skinConfig;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::GameObject> _selectedState;
    Engine::Ref<Engine::GameObject> _unlockedState;
    Engine::Ref<Engine::GameObject> _lockedState;
    UIItemState _state = UIItemState::Locked;
};

// A tile of a hand skin: its hand icons wear the skin's tint, its power icons the skin's icon.
class HandSkinItem final : public SkinItem {
public:
    HandSkinItem() = default;
    std::string TypeName() const override { return "HandSkinItem"; }
    SPELLRAIL_CLONABLE(HandSkinItem)

    // Hand icons take the skin's colour with their own alpha; power icons show its power icon.
    void Setup(const Data::Skins::HandSkinConfig* config);

    template <class V>
    void Reflect(V& v) {
        SkinItem::Reflect(v);
        v("_handIcons", _handIcons);
        v("_powerIcons", _powerIcons);
    }

protected:
    void Awake() override;

private:
    std::vector<Engine::Ref<Engine::Image>> _handIcons;
    std::vector<Engine::Ref<Engine::Image>> _powerIcons;
};

class SkinShop final : public Engine::Behaviour, public Data::Contracts::IRewardedVideoListener {
public:
    SkinShop() = default;
    std::string TypeName() const override { return "SkinShop"; }
    SPELLRAIL_CLONABLE(SkinShop)

    // The hand id of the page's skin list ("" without one).
    std::string EntityId() const { return _skinList ? _skinList->EntityId() : std::string(); }
    bool IsShown() const { return _run._shown; }
    SkinItem* SelectedItem() const { return _run._selectedItem.get(); }
    const std::vector<Engine::Ref<SkinItem>>& Items() const { return _items; }
    Engine::Button* UnlockButton() const { return _unlockBtn.get(); }
    Engine::Button* UnlockByAdsButton() const { return _unlockByAdsBtn.get(); }

    // Shows or hides the page; a shown page recomputes its two offers.
    void Toggle(bool state);
    // Pays the current price and unlocks a random skin, while the page is shown and it can be
    // afforded.
    void Buy();
    // Asks for a rewarded video that unlocks a random skin, while the page is shown.
    void ShowVideo();

    Data::Contracts::RVShowReason ShowReason() const override { return Data::Contracts::RVShowReason::Skin; }
    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoAdRewardedEvent() override;
    void RewardedVideoAdShowFailedEvent() override;

    // Set in code (tools, tests); before the object wakes.
    void Set(const Data::Skins::SkinConfigList* list, std::vector<SkinItem*> items, Engine::Button* unlock,
             Engine::Text* price, Engine::Button* unlockByAds);

    template <class V>
    void Reflect(V& v) {
        v("_skinList", _skinList, {.nonEmpty = true});
        v("_unlockBtn", _unlockBtn);
        v("_unlcokPriceText", _unlcokPriceText);
        v("_unlockByAdsBtn", _unlockByAdsBtn);
        v("_items", _items);
    }

protected:
    void Start() override;

private:
    void OnItemClicked(SkinItem* item);
    void SetItemStates();
    void UnlockRandomSkin();
    void RefreshVideoButton();
    void RefreshBuyButton();

    Engine::Assets::AssetRef<Data::Skins::SkinConfigList> _skinList;
    Engine::Ref<Engine::Button> _unlockBtn;
    Engine::Ref<Engine::Text> _unlcokPriceText;
    Engine::Ref<Engine::Button> _unlockByAdsBtn;
    std::vector<Engine::Ref<SkinItem>> _items;

    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Ref<SkinItem> _selectedItem;
        bool _hasLockedSkins = false;
        bool _shown = false;
        Screens::RewardedRequest _request;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Skins
