#pragma once
// The game on a runtime: the designer data pack it plays (--content DIR, or the pack the game was
// built with), the game installed on the runtime, the advertising adapter that answers the game's
// advertisement requests, and, with --log-signals, every hub signal on stdout. Lives as long as the
// runtime. End writes the save: a phone sends the game to the background (which saves) before it
// ends, a desktop program that ends normally is never paused.

#include <iosfwd>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Rx.h"
#include "game/analytics/AdvertisingAdapter.h"

namespace Engine {
class Runtime;
}

namespace Spellrail {

struct Options;
class AnalyticsLog;

class GameSession {
public:
    // Loads the pack and installs the game on `runtime` (before Boot). Nullptr after printing every
    // problem of a pack that does not load cleanly to `err`.
    static std::unique_ptr<GameSession> Start(Engine::Runtime& runtime, const Options& options,
                                              std::ostream& err);
    ~GameSession();

    // Writes the save as the program ends. False, after one line on `err`, when it could not be
    // written (the old file is then untouched).
    bool End(std::ostream& err);
    // Renders every sound of the pack now, for a build that plays them: no frame then waits for a
    // clip heard for the first time.
    void RenderSounds() const;

private:
    GameSession() = default;
    std::unique_ptr<Engine::Assets::AssetDatabase> _pack;
    std::unique_ptr<Analytics::AdvertisingAdapter> _ads;
    std::unique_ptr<AnalyticsLog> _analyticsLog;
    Engine::Disposable _signalLog;
    Engine::Disposable _screenshotMoments;
};

}  // namespace Spellrail
