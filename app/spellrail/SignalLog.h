#pragma once
// --log-signals: every hub signal, as it is fired, as one line "signal <Name> <payload>" (a signal
// without payload prints its name alone).

#include <iosfwd>
#include <string>

#include "engine/core/Rx.h"

namespace Spellrail {

// Subscribes to every signal of the hub; lines go to `out` until the returned handle is disposed.
Engine::Disposable LogSignals(std::ostream& out);

}  // namespace Spellrail
