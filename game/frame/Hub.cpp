/*
 * Gives the hub's static signals their storage and ties their clearing to the engine's game-stage
 * reset. Reset reaches the subjects through ForEachSignal, not through this list. A new signal
 * therefore needs its declaration, its definition here and a visit line in the header; without the
 * visit it would still work, but its subscriptions would survive a reset.
 */
#include "game/frame/Hub.h"

#include "engine/core/ModuleState.h"

namespace Data {

// Defined in declaration order, so they are created in that order.
Engine::Subject<Engine::Unit> Hub::Cleanup;
Engine::Subject<Engine::Unit> Hub::LevelStarted;
Engine::Subject<const Data::Levels::LevelData*> Hub::LevelGenerationStarted;
// Hub.h only forward-declares this payload, so code that fires or handles the signal must include
// the header that defines it.
Engine::Subject<Data::Levels::LevelMetaData> Hub::LevelGenerationCompleted;
Engine::Subject<float> Hub::LevelProgressChanged;
Engine::Subject<Engine::Unit> Hub::PlayerFinished;
Engine::Subject<Engine::Unit> Hub::LevelComplete;
Engine::Subject<Engine::Unit> Hub::LevelFailed;
Engine::Subject<Engine::Unit> Hub::LoadLevel;
Engine::Subject<Engine::Unit> Hub::EnemyAttack;
Engine::Subject<Engine::Unit> Hub::PlayFinishAnimation;
Engine::Subject<Engine::Unit> Hub::FinishAnimationStarted;
Engine::Subject<Enemies::Enemy*> Hub::EnemyDied;
Engine::Subject<Engine::Unit> Hub::RequestLobbyTransition;
Engine::Subject<Engine::Unit> Hub::CoinFlightComplete;
Engine::Subject<bool> Hub::ToggleLab;
Engine::Subject<bool> Hub::ToggleCraftLab;
Engine::Subject<std::string> Hub::IntroduceHand;
Engine::Subject<Data::Features::Feature> Hub::IntroduceFeature;
Engine::Subject<Engine::Unit> Hub::WinSceenShown;
Engine::Subject<Engine::Unit> Hub::WinSceenClosed;
Engine::Subject<Engine::Unit> Hub::ShopClosed;
Engine::Subject<int64_t> Hub::SoftCurrencyChanged;
Engine::Subject<bool> Hub::VibroDisabled;
Engine::Subject<bool> Hub::SoundDisabled;
Engine::Subject<std::string> Hub::RightHandChanged;
Engine::Subject<std::string> Hub::LeftHandChanged;
Engine::Subject<std::string> Hub::HandUnlocked;
Engine::Subject<Data::Skins::SkinSelectionData> Hub::SelectedSkinChanged;
Engine::Subject<Data::RateUs::RateUsRequest> Hub::ShowRateUs;
Engine::Subject<Engine::Unit> Hub::RestorePurchases;
Engine::Subject<Data::Analytics::RateUsTrackData> Hub::TrackRateUs;
Engine::Subject<Data::Analytics::AdRevenueData> Hub::TrackAdRevenue;
Engine::Subject<Engine::Unit> Hub::TrackShowInsterstitial;
Engine::Subject<Engine::Unit> Hub::TrackShowBanner;
Engine::Subject<Data::Analytics::RVTrackData> Hub::TrackShowRewarded;
Engine::Subject<Data::Analytics::RVTrackData> Hub::TrackCompleteRewarded;
Engine::Subject<Data::Contracts::IRewardedVideoListener*> Hub::ShowRewardedVideo;
Engine::Subject<Data::Contracts::IInterstitialListener*> Hub::ShowInterstitial;
Engine::Subject<Engine::Unit> Hub::ForceRefreshSoftCurrency;
Engine::Subject<Engine::Unit> Hub::SpellTutorialStarted;
Engine::Subject<std::string> Hub::SpellTutorialPassed;
Engine::Subject<Engine::Unit> Hub::SegmentStarted;
Engine::Subject<Engine::Unit> Hub::SegmentCompleted;
Engine::Subject<Engine::Vector3> Hub::GestureStarted;
Engine::Subject<Engine::Vector3> Hub::GestureUpdated;
Engine::Subject<Engine::Unit> Hub::GestureEnded;
// The id inside the pair is optional, so a handler has to check it before use; the bounds come
// either way.
Engine::Subject<GestureResultData> Hub::GestureResult;
Engine::Subject<CastSpellData> Hub::CastSpell;
Engine::Subject<const SpellDataBase*> Hub::SpellUnlocked;

// The visitor is generic because each payload makes a different Subject type, and it takes the
// subject by reference so that the hub's own signal is cleared.
void Hub::Reset() {
    ForEachSignal([](const char*, auto& subject) { subject.UnsubscribeAll(); });
}

namespace {
// Initialising this constant is what registers the hook, at static initialisation and with no call
// from game code. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool g_resetRegistered =
    Engine::ModuleState::AddResetHook(Engine::ModuleState::ResetStage::Game, [] { Hub::Reset(); });
}  // namespace

}  // namespace Data
