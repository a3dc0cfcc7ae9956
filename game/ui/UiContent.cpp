/*
 * Fills the two registries handed in by the caller: one for standalone data assets, one for the
 * components that sit on objects. It is one flat list with no branches and no state of its own.
 * The template argument is the concrete class, so its header has to be included above. A new
 * interface component therefore needs both an include and a line in the list.
 */
#include "game/ui/UiContent.h"
#include "game/ui/SpellUI.h"

#include "engine/assets/Template.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/ui/ButtonHelpers.h"
#include "game/ui/ComplexSkinShop.h"
#include "game/ui/CraftLabaratory/CraftLabUI.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/Indication.h"
#include "game/ui/Labaratory/HandMenu.h"
#include "game/ui/Labaratory/LabUI.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/LevelProgressBarSingle.h"
#include "game/ui/LobbyScreen.h"
#include "game/ui/LocationBarUI.h"
#include "game/ui/PauseTweenersOnState.h"
#include "game/ui/Popup.h"
#include "game/ui/ProgressBarMultiSegmentUI.h"
#include "game/ui/ProgressBarSegment.h"
#include "game/ui/ProgressBarUI.h"
#include "game/ui/RateUsScreen.h"
#include "game/ui/ResizableText.h"
#include "game/ui/ResultStages.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SnapScrollItem.h"
#include "game/ui/SnapScrollView.h"
#include "game/ui/SoftCurrencyPanel.h"
#include "game/ui/SplashScreenBlocker.h"
#include "game/ui/TrackTargetUI.h"
#include "game/ui/UnlockUI.h"
#include "game/ui/WinScreen.h"

namespace UI {

void RegisterUiContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components) {
    // The asset names are written out without their namespace, so renaming the C++ class leaves
    // the registered name unchanged until the string is edited as well.
    assets.Register<Leaderboard::LeaderboardConfig>("LeaderboardConfig");
    assets.Register<Leaderboard::PlayersNames>("PlayersNames");
    // Components are passed by type alone, with no name string. Classes such as WinScreen and
    // TrackTargetUI carry their name in TypeName instead, so changing that string is more than a
    // cosmetic edit.
    components.Register<Screens::LobbyScreen>();
    components.Register<Screens::GameScreen>();
    components.Register<Screens::WinScreen>();
    components.Register<Screens::FailScreen>();
    components.Register<Screens::ScoresStage>();
    components.Register<Screens::UnlockFeatureStage>();
    components.Register<Screens::UnlockSpellStage>();
    // Only the two final widgets are listed. Their base UnlockUI has pure virtual methods, so no
    // instance of it could be created.
    components.Register<UnlockSingleFeatureUI>();
    components.Register<UnlockFeatureUI>();

    // From here through PauseTweenersOnState, all the widgets except ButtonClickSound are also
    // registered by RegisterWidgetsContent, there with explicit names. Adding or renaming a shared
    // widget concerns both lists.
    components.Register<SnapScrollView>();
    components.Register<SnapScrollItem>();
    components.Register<ProgressBarUI>();
    components.Register<LevelProgressBarSingle>();
    components.Register<ProgressBarMultiSegmentUI>();
    components.Register<ProgressBarSegment>();
    components.Register<Popup>();
    components.Register<ResizableText>();
    components.Register<Indication>();
    components.Register<TrackTargetUI>();
    components.Register<DisabledStateBtn>();
    components.Register<SplashScreenBlocker>();
    components.Register<VibroResponseBtn>();
    components.Register<ButtonClickSound>();
    components.Register<PauseTweenersOnState>();
    components.Register<Leaderboard::LeaderboardItem>();
    components.Register<Leaderboard::LeaderboardUI>();
    components.Register<RateUs::StarButton>();
    components.Register<RateUs::RateUsScreen>();
    components.Register<SoftCurrencyPanel>();
    components.Register<SettingsPanel>();
    components.Register<LocationBarUI>();
    // HandSkinItem has its own line beside SkinItem because a template argument names one exact
    // type; a further kind of item or tab would need its own line too.
    components.Register<Skins::SkinItem>();
    components.Register<Skins::HandSkinItem>();
    components.Register<Skins::SkinShop>();
    components.Register<Skins::SkinTabButton>();
    components.Register<Skins::SkinTab>();
    components.Register<Skins::HandSkinTab>();
    components.Register<Skins::ComplexSkinShop>();
    components.Register<Skins::SkinShopButton>();
    components.Register<Labaratory::HandItem>();
    components.Register<Labaratory::HandTabButton>();
    components.Register<Labaratory::HandTab>();
    components.Register<Labaratory::HandMenu>();
    components.Register<Labaratory::LabUI>();
    components.Register<Labaratory::LabButton>();
    components.Register<CraftLabaratory::CraftLabUIItem>();
    components.Register<CraftLabaratory::CraftLabUI>();
    components.Register<CraftLabaratory::CraftLabButton>();
    components.Register<SpellRune>();
    components.Register<SpellUI>();
}

}  // namespace UI
