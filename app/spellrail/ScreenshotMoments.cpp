#include "ScreenshotMoments.h"

#include <memory>
#include <set>
#include <string>

#include "engine/render/ScreenshotRequests.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/FX/EnemyFX.h"
#include "game/frame/Hub.h"
#include "game/levels/LevelMetaData.h"

namespace Spellrail {

Engine::Disposable RequestScreenshotsAtGameMoments() {
    using Data::Hub;
    struct State {
        std::string level = "Level";
        int segment = 0;
        bool killShot = false;     // the level's first kill is photographed: a beam is in the picture
        bool coinsShot = false;    // the scores stage as its first coin reaches the wallet
        int tutorialStrokes = -1;  // drawing samples since a spell tutorial started; -1: none runs
        std::set<std::string> visualsShot;  // each element visual once per run, named by its object
        Engine::CompositeDisposable subscriptions;
    };
    auto state = std::make_shared<State>();
    auto shoot = [state](const std::string& moment) {
        Engine::ScreenshotRequests::Request(state->level + "-" + moment);
    };
    auto& subs = state->subscriptions;
    subs.Add(
        Hub::LevelGenerationCompleted.Subscribe([state, shoot](const Data::Levels::LevelMetaData& level) {
            state->level = level.Name;
            state->segment = 0;
            state->coinsShot = false;
            shoot("lobby");
        }));
    subs.Add(Hub::SegmentStarted.Subscribe(
        [state, shoot](const Engine::Unit&) { shoot("segment-" + std::to_string(++state->segment)); }));
    subs.Add(Hub::EnemyDied.Subscribe([state, shoot](Enemies::Enemy*) {
        if (state->killShot) return;
        state->killShot = true;
        shoot("first-kill");
    }));
    subs.Add(Enemies::FX::EnemyFX::Showing().Subscribe([state, shoot](const Enemies::FX::EnemyFX* fx) {
        if (state->visualsShot.insert(fx->gameObject()->name()).second)
            shoot("fx-" + fx->gameObject()->name());
    }));
    subs.Add(Hub::LevelComplete.Subscribe([shoot](const Engine::Unit&) { shoot("win"); }));
    subs.Add(Hub::CoinFlightComplete.Subscribe([state, shoot](const Engine::Unit&) {
        if (state->coinsShot) return;
        state->coinsShot = true;
        shoot("scores");
    }));
    // The unlock stage as its fill starts toward the unlock.
    subs.Add(Hub::SpellUnlocked.Subscribe([shoot](const SpellDataBase*) { shoot("unlock-spell"); }));
    subs.Add(Hub::LevelFailed.Subscribe([shoot](const Engine::Unit&) { shoot("fail"); }));
    // A spell tutorial a third of a second into the player's drawing: dimmed, its pointer on the rune.
    subs.Add(
        Hub::SpellTutorialStarted.Subscribe([state](const Engine::Unit&) { state->tutorialStrokes = 0; }));
    subs.Add(
        Hub::SpellTutorialPassed.Subscribe([state](const std::string&) { state->tutorialStrokes = -1; }));
    subs.Add(Hub::GestureUpdated.Subscribe([state, shoot](const Engine::Vector3&) {
        if (state->tutorialStrokes < 0 || ++state->tutorialStrokes != 20) return;
        shoot("spell-tutorial");
    }));
    return Engine::Disposable([state] { state->subscriptions.Dispose(); });
}

}  // namespace Spellrail
