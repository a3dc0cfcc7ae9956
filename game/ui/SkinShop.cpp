/*
 * Runs a skin page: tiles report clicks to the shop, which moves the selection and hands it to the
 * skins manager. Coins and rewarded videos both end in UnlockRandomSkin, which redraws the tiles
 * and then the two offers. _hasLockedSkins is a cached answer shared by the offer buttons, so it
 * must be updated before they are refreshed. Toggle must show the page before Buy or ShowVideo
 * will act.
 */
#include "game/ui/SkinShop.h"

#include <string>

#include "engine/core/Log.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SkinsManager.h"

namespace UI::Skins {

using Data::Hub;
using Profile::PlayerProfile;
using Profile::SkinsManager;
using SignalsFramework::SignalExt::Fire;

namespace {
void Show(Engine::GameObject* look, bool state) {
    if (look) look->SetActive(state);
}
}  // namespace

void SkinItem::Awake() {
    if (_button)
        gameObject()->LifetimeDisposables().Add(
            _button->onClick().Subscribe([this](const Engine::Unit&) { Clicked.OnNext(this); }));
}

// At most one look is active at a time. Selected and locked tiles take no clicks, which is what
// keeps OnItemClicked from selecting a skin that is not owned.
void SkinItem::SetState(UIItemState state) {
    _state = state;
    Show(_selectedState.get(), state == UIItemState::Selected);
    Show(_unlockedState.get(), state == UIItemState::Unlocked);
    Show(_lockedState.get(), state == UIItemState::Locked);
    if (_button) _button->SetInteractable(state == UIItemState::Unlocked);
}

void HandSkinItem::Awake() {
    // The base call subscribes the button; without it the tile would never fire Clicked.
    SkinItem::Awake();
    // The cast gives null for a missing config or one of another kind, and Setup then leaves the
    // icons as they are.
    Setup(dynamic_cast<const Data::Skins::HandSkinConfig*>(SkinConfig()));
}

void HandSkinItem::Setup(const Data::Skins::HandSkinConfig* config) {
    if (!config) return;
    for (auto& icon : _handIcons) {
        if (!icon) continue;
        Engine::Color tint = config->Color();
        // Keeps the icon's own transparency: an icon at alpha 0.5 stays at 0.5 whatever alpha the
        // skin's colour has.
        tint.a = icon->color().a;
        icon->SetColor(tint);
    }
    for (auto& icon : _powerIcons)
        if (icon) icon->SetSprite(config->PowerIcon());
}

void SkinShop::Set(const Data::Skins::SkinConfigList* list, std::vector<SkinItem*> items,
                   Engine::Button* unlock, Engine::Text* price, Engine::Button* unlockByAds) {
    // Must run before Start, which subscribes to these tiles and buttons once.
    _skinList = list;
    _items.assign(items.begin(), items.end());
    _unlockBtn = unlock;
    _unlcokPriceText = price;
    _unlockByAdsBtn = unlockByAds;
}

void SkinShop::Start() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    for (auto& item : _items)
        if (item)
            lifetime.Add(item->Clicked.Subscribe([this](SkinItem* clicked) { OnItemClicked(clicked); }));
    SetItemStates();
    // A balance change can make the price affordable or not, so the buy button is checked again.
    lifetime.Add(Hub::SoftCurrencyChanged.Subscribe([this](int64_t) { RefreshBuyButton(); }));
    if (_unlockBtn) lifetime.Add(_unlockBtn->onClick().Subscribe([this](const Engine::Unit&) { Buy(); }));
    if (_unlockByAdsBtn)
        lifetime.Add(_unlockByAdsBtn->onClick().Subscribe([this](const Engine::Unit&) { ShowVideo(); }));
}

void SkinShop::SetItemStates() {
    SkinsManager* skins = SkinsManager::Instance();
    if (!skins) return;
    auto selected = skins->GetSkinSelectionData(EntityId()).SkinId;
    for (auto& item : _items) {
        // A tile without a config has no id to look up and keeps its current look.
        if (!item || !item->SkinConfig()) continue;
        const std::string& id = item->SkinConfig()->Id();
        if (selected && *selected == id) {
            item->SetState(UIItemState::Selected);
            // Remembered so that the next click can turn this tile back to Unlocked.
            _run._selectedItem = item;
        } else {
            item->SetState(skins->GetSkinData(id).Unlocked ? UIItemState::Unlocked : UIItemState::Locked);
        }
    }
}

void SkinShop::OnItemClicked(SkinItem* item) {
    SkinsManager* skins = SkinsManager::Instance();
    if (!skins || !item || !item->SkinConfig()) return;
    // The old tile is released first: if it were the clicked one, the reverse order would leave it
    // Unlocked instead of Selected.
    if (SkinItem* previous = _run._selectedItem.get()) previous->SetState(UIItemState::Unlocked);
    item->SetState(UIItemState::Selected);
    _run._selectedItem = item;
    skins->SelectSkin(EntityId(), item->SkinConfig()->Id());
}

void SkinShop::Toggle(bool state) {
    // Set before the refreshes, since RefreshBuyButton returns early on a page that is not shown.
    _run._shown = state;
    gameObject()->SetActive(state);
    if (!state) return;
    SkinsManager* skins = SkinsManager::Instance();
    _run._hasLockedSkins = skins && skins->HasLockedSkins(EntityId());
    RefreshVideoButton();
    RefreshBuyButton();
}

void SkinShop::RefreshVideoButton() {
    if (_unlockByAdsBtn) _unlockByAdsBtn->gameObject()->SetActive(_run._hasLockedSkins);
}

void SkinShop::RefreshBuyButton() {
    SkinsManager* skins = SkinsManager::Instance();
    if (!_run._shown || !_unlockBtn || !skins) return;
    _unlockBtn->gameObject()->SetActive(_run._hasLockedSkins);
    if (!_run._hasLockedSkins) return;
    int32_t price = skins->GetSkinShopData(EntityId()).RandomUnlockPrice;
    if (_unlcokPriceText) _unlcokPriceText->SetText(std::to_string(price));
    // A balance equal to the price is enough: at 500 the button is clickable with 500 coins and
    // not with 499.
    _unlockBtn->SetInteractable(PlayerProfile::SoftCurrency() >= price);
}

void SkinShop::Buy() {
    SkinsManager* skins = SkinsManager::Instance();
    // The button's look may be stale; the balance and the offer are checked now.
    if (!_run._shown || !skins || !skins->CanBuyRandomSkin(EntityId())) return;
    auto shop = skins->GetSkinShopData(EntityId());
    // Uses the old price, which is raised only afterwards in the local copy `shop`.
    PlayerProfile::SetSoftCurrency(PlayerProfile::SoftCurrency() - shop.RandomUnlockPrice);
    Fire(Hub::ForceRefreshSoftCurrency);
    shop.RandomUnlockPrice = SkinsManager::NextRandomUnlockPrice(
        shop.RandomUnlockPrice, _skinList->RandomUnlockPriceIncreaseMultiplier());
    // Stores the raised price before UnlockRandomSkin, whose last step puts the current price on
    // the button.
    SkinsManager::ApplySkinShopData(shop);
    UnlockRandomSkin();
}

// Shared by the coin purchase and the video reward. Once the last locked skin is unlocked, the new
// _hasLockedSkins hides both offers.
void SkinShop::UnlockRandomSkin() {
    SkinsManager* skins = SkinsManager::Instance();
    if (!skins) return;
    skins->UnlockRandomSkin(EntityId());
    SetItemStates();
    _run._hasLockedSkins = skins->HasLockedSkins(EntityId());
    RefreshVideoButton();
    RefreshBuyButton();
}

void SkinShop::ShowVideo() {
    if (!_run._shown) return;
    // Hidden so that a second tap cannot restart the request; the reward or the end of the request
    // refreshes it.
    if (_unlockByAdsBtn) _unlockByAdsBtn->gameObject()->SetActive(false);
    _run._request.Start();
    Fire(Hub::ShowRewardedVideo, static_cast<Data::Contracts::IRewardedVideoListener*>(this));
}

void SkinShop::RewardedVideoAdRewardedEvent() {
    // The page need not be shown: a reward that arrives after it was hidden still grants its skin.
    if (_run._request.TakeReward(this)) UnlockRandomSkin();
}

void SkinShop::RewardedVideoAdClosedEvent() {
    // Brings the offer back if skins are still locked, also when the video was closed without a
    // reward.
    if (_run._request.TakeEnd(this)) RefreshVideoButton();
}

void SkinShop::RewardedVideoAdShowFailedEvent() {
    if (_run._request.TakeEnd(this)) RefreshVideoButton();
}

}  // namespace UI::Skins
