#pragma once
// Firing signals: the one way the game fires a hub signal. Both forms push the value into the subject,
// which delivers it at once to its current subscribers.

#include <type_traits>

#include "engine/core/Rx.h"

namespace SignalsFramework {

namespace SignalExt {

// Fires a signal without payload.
inline void Fire(Engine::Subject<Engine::Unit>& stream) {
    stream.OnNext(Engine::Unit{});
}

// Fires a signal with `data`; the payload type is the subject's, so 1 fires a float signal as 1.0f.
template <class T>
void Fire(Engine::Subject<T>& stream, const std::type_identity_t<T>& data) {
    stream.OnNext(data);
}

}  // namespace SignalExt

}  // namespace SignalsFramework
