#pragma once
// The game on a runtime: the designer data pack it plays (--content DIR, or the pack the game was
// built with), the game installed on the runtime, and, with --log-signals, every hub signal on
// stdout. Lives as long as the runtime.

#include <iosfwd>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Rx.h"

namespace Engine {
class Runtime;
}

namespace Spellrail {

struct Options;

class GameSession {
public:
    // Loads the pack and installs the game on `runtime` (before Boot). Nullptr after printing every
    // problem of a pack that does not load cleanly to `err`.
    static std::unique_ptr<GameSession> Start(Engine::Runtime& runtime, const Options& options,
                                              std::ostream& err);
    ~GameSession();

private:
    GameSession() = default;
    std::unique_ptr<Engine::Assets::AssetDatabase> _pack;
    Engine::Disposable _signalLog;
};

}  // namespace Spellrail
