#pragma once
// The craft lab: the player picks two owned hands from the grid, they fly into the two slots, and
// the preview shows the hand their recipe makes. A hand not owned yet is merged (the first merge of
// the game is free, later ones take a rewarded video, one hand per video); an owned result is
// applied: it goes on both hands and the level starts, once its scene has loaded. A changed pair
// forgets the merge, so only an owned hand is ever applied. CraftLabButton is the lobby button's
// marker, on while some recipe can make a new hand.

#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/AdContracts.h"
#include "game/hands/HandsCraftConfig.h"
#include "game/hands/Preview/PreviewHandChooser.h"
#include "game/ui/CraftLabaratory/CraftLabUIItem.h"
#include "game/ui/Indication.h"
#include "game/ui/RewardedRequest.h"

namespace UI::CraftLabaratory {

class CraftLabUI final : public Engine::Behaviour, public Data::Contracts::IRewardedVideoListener {
public:
    CraftLabUI() = default;
    std::string TypeName() const override { return "CraftLabUI"; }
    SPELLRAIL_CLONABLE(CraftLabUI)

    bool IsShown() const { return _root && _root->activeSelf(); }
    const std::vector<std::string>& Combination() const { return _run._combination; }
    bool Merged() const { return _run._merged; }
    bool WaitsForAd() const { return _run._waitForAd; }
    const Data::Hands::HandConfig* ResultHand() const { return _run._resultHand; }
    const Data::Craft::HandsCraftConfig* CraftConfig() const { return _craftConfig.get(); }
    const std::vector<Engine::Ref<CraftLabUIItem>>& Items() const { return _items; }
    const std::vector<Engine::Ref<CraftLabUIItem>>& CloneItems() const { return _cloneItems; }
    Engine::Button* MergeButton() const { return _mergeBtn.get(); }
    Engine::Button* MergeForAdButton() const { return _mergeForAdBtn.get(); }
    Engine::Button* ApplyButton() const { return _applyBtn.get(); }
    Engine::Button* CloseButton() const { return _closeBtn.get(); }

    void Toggle(bool state);
    void OnItemClicked(CraftLabUIItem* item);
    void OnCloneItemClicked(CraftLabUIItem* item);
    void MergeCombination();
    void MergeForAd();
    void Apply();

    Data::Contracts::RVShowReason ShowReason() const override { return Data::Contracts::RVShowReason::Craft; }
    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoAdRewardedEvent() override;
    void RewardedVideoAdShowFailedEvent() override;

    template <class V>
    void Reflect(V& v) {
        v("_root", _root, {.nonEmpty = true});
        v("_craftConfig", _craftConfig, {.nonEmpty = true});
        v("_handChooser", _handChooser);
        v("_previews", _previews);
        v("_elementsPanel", _elementsPanel);
        v("_handNameText", _handNameText);
        v("_chooseText", _chooseText);
        v("_mergeBtn", _mergeBtn);
        v("_mergeForAdBtn", _mergeForAdBtn);
        v("_applyBtn", _applyBtn);
        v("_closeBtn", _closeBtn);
        v("_itemsParent", _itemsParent);
        v("_items", _items);
        v("_cloneItems", _cloneItems);
        v("_flyDuration", _flyDuration, {.min = 0});
    }

protected:
    void Awake() override;

private:
    void ResetCombination();
    void ReviseItemsState();
    void RevisePanelsState();
    void ReviseButtonsState();
    void ReviseAll();
    CraftLabUIItem* FirstShownSlot() const;
    bool ResultOwned() const;

    Engine::Ref<Engine::GameObject> _root;
    Engine::Assets::AssetRef<Data::Craft::HandsCraftConfig> _craftConfig;
    Engine::Ref<Hands::Preview::PreviewHandChooser> _handChooser;
    // The 3D preview's holder, outside the interface: shown with the panel.
    Engine::Ref<Engine::GameObject> _previews;
    Engine::Ref<Engine::GameObject> _elementsPanel;
    Engine::Ref<Engine::Text> _handNameText;
    Engine::Ref<Engine::GameObject> _chooseText;
    Engine::Ref<Engine::Button> _mergeBtn, _mergeForAdBtn, _applyBtn, _closeBtn;
    Engine::Ref<Engine::Transform> _itemsParent;
    std::vector<Engine::Ref<CraftLabUIItem>> _items;
    std::vector<Engine::Ref<CraftLabUIItem>> _cloneItems;
    float _flyDuration = 0.1f;  // seconds

    struct RunState {
        std::vector<std::string> _combination;
        int _selectedItemsCount = 0;
        bool _itemAnimationInProcess = false;
        bool _merged = false;
        const Data::Hands::HandConfig* _resultHand = nullptr;
        bool _waitForAd = false;
        bool _levelGenerated = false;
        UI::Screens::RewardedRequest _request;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class CraftLabButton final : public Engine::Behaviour {
public:
    CraftLabButton() = default;
    std::string TypeName() const override { return "CraftLabButton"; }
    SPELLRAIL_CLONABLE(CraftLabButton)

    void Revise();

    template <class V>
    void Reflect(V& v) {
        v("_indication", _indication);
        v("_craftConfig", _craftConfig, {.nonEmpty = true});
    }

protected:
    void Start() override;

private:
    Engine::Ref<UI::Indication> _indication;
    Engine::Assets::AssetRef<Data::Craft::HandsCraftConfig> _craftConfig;
};

}  // namespace UI::CraftLabaratory
