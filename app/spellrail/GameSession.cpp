/*
 * Assembles the game on a runtime and saves the player's progress at the end. Start loads the
 * pack, attaches the optional listeners and then installs the game, so the failures it reports by
 * returning null come before the runtime is given the game. The session owns the pack and the
 * listeners, and the pack, as the first member, is destroyed last.
 */
#include "GameSession.h"

#include <iostream>
#include <ostream>

#include "AnalyticsLog.h"
#include "Options.h"
#include "ScreenshotMoments.h"
#include "SignalLog.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/PackSource.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DebugOptions.h"
#include "game/content/GameContent.h"
#include "game/content/GameInstall.h"
#include "game/fx/AudioClipAsset.h"
#include "game/profile/PlayerProfile.h"

namespace Spellrail {

std::unique_ptr<GameSession> GameSession::Start(Engine::Runtime& runtime, const Options& options,
                                                std::ostream& err) {
    std::string dir = options.content ? *options.content : std::string(SPELLRAIL_DEFAULT_CONTENT);
    Engine::Assets::DirectoryPackSource source(dir);
    if (!source.exists()) {
        err << "spellrail: no content pack at " << dir << "\n";
        return nullptr;
    }
    Engine::Assets::ContentErrors errors;
    auto pack = Content::LoadPack(source, errors);
    // Loading collects its errors instead of stopping at the first, so one run lists them all.
    // Even a single error refuses the pack.
    if (errors.HasErrors()) {
        for (auto& e : errors.entries()) err << e.ToString() << "\n";
        err << "spellrail: the content pack " << dir << " has errors\n";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<GameSession> session(new GameSession());
    session->_pack = std::move(pack);
    if (options.logSignals) session->_signalLog = LogSignals(std::cout);
    if (options.screenshotDir) session->_screenshotMoments = RequestScreenshotsAtGameMoments();
    if (options.analyticsLog) {
        try {
            session->_analyticsLog = std::make_unique<AnalyticsLog>(*options.analyticsLog);
        } catch (const std::exception& e) {
            err << "spellrail: " << e.what() << "\n";
            // Dropping the half-built session runs its destructor, which ends the signal and
            // screenshot subscriptions made above.
            return nullptr;
        }
    }
    Content::InstallGame(runtime, *session->_pack);
    // After the game's own start-up hooks, so the debug options exist by then.
    if (!options.debugOptions.empty())
        runtime.AddStartupHook(Engine::StartupStage::AfterFirstScene,
                               [&runtime, commands = options.debugOptions] {
                                   // Commands run in the order given. The first that fails
                                   // requests exit code 1 and skips the rest: if the second of
                                   // three fails, the third never runs.
                                   for (const std::string& command : commands) {
                                       std::string error;
                                       if (Engine::DebugOptionRegistry::Run(command, error)) continue;
                                       std::cerr << "spellrail: " << error << "\n";
                                       runtime.RequestQuit(1);
                                       return;
                                   }
                               });
    session->_ads = std::make_unique<Analytics::AdvertisingAdapter>();
    return session;
}

void GameSession::RenderSounds() const {
    // The samples are not used here; asking for them is what gets each clip rendered ahead of
    // play.
    for (const Sounds::AudioClipAsset* asset : _pack->All<Sounds::AudioClipAsset>()) asset->clip()->data();
}

bool GameSession::End(std::ostream& err) {
    // With no profile loaded there is nothing to save, which counts as success. The check comes
    // first so that SaveData runs only on a loaded profile.
    if (!Profile::PlayerProfile::IsLoaded() || Profile::PlayerProfile::SaveData()) return true;
    err << "spellrail: the progress could not be saved: " << Profile::PlayerProfile::LastSaveError() << "\n";
    return false;
}

GameSession::~GameSession() {
    // The adapter goes first, while the pack and the log are still alive. The two subscriptions
    // end next, before the members are destroyed.
    _ads.reset();
    _signalLog.Dispose();
    _screenshotMoments.Dispose();
}

}  // namespace Spellrail
