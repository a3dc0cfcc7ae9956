#pragma once
// The game-wide signals. Components that do not know one another talk only through these subjects:
// one per signal, each with a payload of one fixed type, created in this order at start-up and alive
// for the whole run. Delivery is synchronous and in subscription order (see Engine::Subject): a fire
// reaches the subscriptions that exist when it starts, nested fires are delivered inside the outer
// one, and a throwing handler stops that delivery and reaches the code that fired.
//
// Scene objects, assets and listeners travel as pointers that are valid for the duration of the
// delivery; value records travel by value. Payload records owned by other subsystems are declared
// here and defined in their own headers.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Rx.h"

namespace Data::Levels {
class LevelData;
struct LevelMetaData;
}  // namespace Data::Levels
namespace Data::Features {
struct Feature;
}
namespace Data::Skins {
struct SkinSelectionData;
}
namespace Data::RateUs {
struct RateUsRequest;
}
namespace Data::Analytics {
struct RateUsTrackData;
struct AdRevenueData;
struct RVTrackData;
}  // namespace Data::Analytics
namespace Data::Contracts {
class IRewardedVideoListener;
class IInterstitialListener;
}  // namespace Data::Contracts
namespace Enemies {
class Enemy;
}
class SpellDataBase;

namespace Data {

// A drawn gesture: the recognised gesture id (none when nothing matched) and the drawing's bounds.
using GestureResultData = std::pair<std::optional<std::string>, Engine::Bounds>;
// A spell to cast: its id and the world point at the centre of the drawing.
using CastSpellData = std::pair<std::string, Engine::Vector3>;

class Hub {
public:
    Hub() = delete;

    static Engine::Subject<Engine::Unit> Cleanup;
    static Engine::Subject<Engine::Unit> LevelStarted;
    static Engine::Subject<const Data::Levels::LevelData*> LevelGenerationStarted;
    static Engine::Subject<Data::Levels::LevelMetaData> LevelGenerationCompleted;
    static Engine::Subject<float> LevelProgressChanged;
    static Engine::Subject<Engine::Unit> PlayerFinished;
    static Engine::Subject<Engine::Unit> LevelComplete;
    static Engine::Subject<Engine::Unit> LevelFailed;
    static Engine::Subject<Engine::Unit> LoadLevel;
    static Engine::Subject<Engine::Unit> EnemyAttack;
    static Engine::Subject<Engine::Unit> PlayFinishAnimation;
    static Engine::Subject<Engine::Unit> FinishAnimationStarted;
    static Engine::Subject<Enemies::Enemy*> EnemyDied;
    static Engine::Subject<Engine::Unit> RequestLobbyTransition;
    static Engine::Subject<Engine::Unit> CoinFlightComplete;
    static Engine::Subject<bool> ToggleLab;
    static Engine::Subject<bool> ToggleCraftLab;
    static Engine::Subject<std::string> IntroduceHand;
    static Engine::Subject<Data::Features::Feature> IntroduceFeature;
    static Engine::Subject<Engine::Unit> WinSceenShown;
    static Engine::Subject<Engine::Unit> WinSceenClosed;
    static Engine::Subject<Engine::Unit> ShopClosed;
    static Engine::Subject<int64_t> SoftCurrencyChanged;
    static Engine::Subject<bool> VibroDisabled;
    static Engine::Subject<bool> SoundDisabled;
    static Engine::Subject<std::string> RightHandChanged;
    static Engine::Subject<std::string> LeftHandChanged;
    static Engine::Subject<std::string> HandUnlocked;
    static Engine::Subject<Data::Skins::SkinSelectionData> SelectedSkinChanged;
    static Engine::Subject<Data::RateUs::RateUsRequest> ShowRateUs;
    static Engine::Subject<Engine::Unit> RestorePurchases;
    static Engine::Subject<Data::Analytics::RateUsTrackData> TrackRateUs;
    static Engine::Subject<Data::Analytics::AdRevenueData> TrackAdRevenue;
    static Engine::Subject<Engine::Unit> TrackShowInsterstitial;
    static Engine::Subject<Engine::Unit> TrackShowBanner;
    static Engine::Subject<Data::Analytics::RVTrackData> TrackShowRewarded;
    static Engine::Subject<Data::Analytics::RVTrackData> TrackCompleteRewarded;
    static Engine::Subject<Data::Contracts::IRewardedVideoListener*> ShowRewardedVideo;
    static Engine::Subject<Data::Contracts::IInterstitialListener*> ShowInterstitial;
    static Engine::Subject<Engine::Unit> ForceRefreshSoftCurrency;
    static Engine::Subject<Engine::Unit> SpellTutorialStarted;
    static Engine::Subject<std::string> SpellTutorialPassed;
    static Engine::Subject<Engine::Unit> SegmentStarted;
    static Engine::Subject<Engine::Unit> SegmentCompleted;
    static Engine::Subject<Engine::Vector3> GestureStarted;
    static Engine::Subject<Engine::Vector3> GestureUpdated;
    static Engine::Subject<Engine::Unit> GestureEnded;
    static Engine::Subject<GestureResultData> GestureResult;
    static Engine::Subject<CastSpellData> CastSpell;
    static Engine::Subject<const SpellDataBase*> SpellUnlocked;

    // Calls visit(name, subject) for every signal, in declaration order (signal logging, tests).
    template <class Visitor>
    static void ForEachSignal(Visitor&& visit) {
        visit("Cleanup", Cleanup);
        visit("LevelStarted", LevelStarted);
        visit("LevelGenerationStarted", LevelGenerationStarted);
        visit("LevelGenerationCompleted", LevelGenerationCompleted);
        visit("LevelProgressChanged", LevelProgressChanged);
        visit("PlayerFinished", PlayerFinished);
        visit("LevelComplete", LevelComplete);
        visit("LevelFailed", LevelFailed);
        visit("LoadLevel", LoadLevel);
        visit("EnemyAttack", EnemyAttack);
        visit("PlayFinishAnimation", PlayFinishAnimation);
        visit("FinishAnimationStarted", FinishAnimationStarted);
        visit("EnemyDied", EnemyDied);
        visit("RequestLobbyTransition", RequestLobbyTransition);
        visit("CoinFlightComplete", CoinFlightComplete);
        visit("ToggleLab", ToggleLab);
        visit("ToggleCraftLab", ToggleCraftLab);
        visit("IntroduceHand", IntroduceHand);
        visit("IntroduceFeature", IntroduceFeature);
        visit("WinSceenShown", WinSceenShown);
        visit("WinSceenClosed", WinSceenClosed);
        visit("ShopClosed", ShopClosed);
        visit("SoftCurrencyChanged", SoftCurrencyChanged);
        visit("VibroDisabled", VibroDisabled);
        visit("SoundDisabled", SoundDisabled);
        visit("RightHandChanged", RightHandChanged);
        visit("LeftHandChanged", LeftHandChanged);
        visit("HandUnlocked", HandUnlocked);
        visit("SelectedSkinChanged", SelectedSkinChanged);
        visit("ShowRateUs", ShowRateUs);
        visit("RestorePurchases", RestorePurchases);
        visit("TrackRateUs", TrackRateUs);
        visit("TrackAdRevenue", TrackAdRevenue);
        visit("TrackShowInsterstitial", TrackShowInsterstitial);
        visit("TrackShowBanner", TrackShowBanner);
        visit("TrackShowRewarded", TrackShowRewarded);
        visit("TrackCompleteRewarded", TrackCompleteRewarded);
        visit("ShowRewardedVideo", ShowRewardedVideo);
        visit("ShowInterstitial", ShowInterstitial);
        visit("ForceRefreshSoftCurrency", ForceRefreshSoftCurrency);
        visit("SpellTutorialStarted", SpellTutorialStarted);
        visit("SpellTutorialPassed", SpellTutorialPassed);
        visit("SegmentStarted", SegmentStarted);
        visit("SegmentCompleted", SegmentCompleted);
        visit("GestureStarted", GestureStarted);
        visit("GestureUpdated", GestureUpdated);
        visit("GestureEnded", GestureEnded);
        visit("GestureResult", GestureResult);
        visit("CastSpell", CastSpell);
        visit("SpellUnlocked", SpellUnlocked);
    }

    // Ends every subscription of every signal. The signals themselves live on; a new runtime starts
    // from an empty hub.
    static void Reset();
};

}  // namespace Data
