#pragma once
// `--levels N`: ends the program with exit code 0 once N levels are finished. A level is finished
// when it is complete and its win screen has let go of it (the request for the lobby), so the
// profile has credited it and the last picture of it has been shown. Counts levels won while it
// lives, whoever plays them.

#include <cstdint>

#include "engine/core/Rx.h"

namespace Engine {
class Runtime;
}

namespace Autoplay {

class LevelLimit {
public:
    // `levels` at least 1.
    LevelLimit(Engine::Runtime& runtime, int64_t levels);
    ~LevelLimit();
    LevelLimit(const LevelLimit&) = delete;
    LevelLimit& operator=(const LevelLimit&) = delete;

    int64_t completed() const { return _completed; }
    bool reached() const { return _reached; }

private:
    Engine::Runtime& _runtime;
    int64_t _levels;
    int64_t _completed = 0;
    bool _reached = false;
    Engine::CompositeDisposable _subscriptions;
};

}  // namespace Autoplay
