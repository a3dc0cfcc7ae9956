#pragma once
// The game on the page: the runtime, the game and its pack, the built-in player when asked for, and
// the front end on the canvas, run from the browser's animation frames. A person's frames last as
// long as the browser's; the built-in player's each last one frame interval (as many as keep up with
// the clock), so its run is the same as the native headless one for a seed. When the page is hidden (the
// phone's home button, another tab) the game loses focus and is paused at once, which saves, as a phone's
// game does; shown again, it resumes.

#include <memory>

#include "app/spellrail/Options.h"
#include "app/web/BrowserUrlOpener.h"
#include "app/web/IndexedDbFileSystem.h"
#include "engine/runtime/Runtime.h"

namespace Frontend {
class FrontEnd;
}
namespace Spellrail {
class AutoplaySession;
class GameSession;
}  // namespace Spellrail

namespace Web {

class WebGame {
public:
    // Where the save lives: a folder kept in IndexedDB.
    static constexpr const char* kDataFolder = "/data";

    // Starts the game and its frames, or reports on the page why it cannot start. The game lives
    // until it quits.
    static void Start(const Spellrail::Options& options);

private:
    explicit WebGame(const Spellrail::Options& options);
    ~WebGame();
    void Boot();
    static void Step(void* self);
    void Step();
    void RunFrame(double seconds);
    bool Finished() const;
    void PageShown(bool shown);
    void MeasureStep(double started, double ended);

    Spellrail::Options _options;
    IndexedDbFileSystem _files;
    Engine::Runtime _runtime;
    std::unique_ptr<Spellrail::GameSession> _game;
    std::unique_ptr<Spellrail::AutoplaySession> _autoplay;
    BrowserUrlOpener _urls;
    std::unique_ptr<Frontend::FrontEnd> _frontEnd;
    double _last = 0;    // ms, the start of the previous step
    double _behind = 0;  // s, the built-in player's game time still to run
    long _frames = 0;    // game frames run
    // The current second: its start (ms), the animation frames in it and the time spent in them,
    // and the game frames run before it.
    double _windowStart = 0, _windowWork = 0, _windowWorst = 0;
    long _windowSteps = 0, _windowStartFrames = 0;
};

}  // namespace Web
