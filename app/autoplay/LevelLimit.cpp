#include "app/autoplay/LevelLimit.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "game/frame/Hub.h"

namespace Autoplay {

LevelLimit::LevelLimit(Engine::Runtime& runtime, int64_t levels)
    : _runtime(runtime), _levels(std::max<int64_t>(levels, 1)) {
    _subscriptions.Add(Data::Hub::LevelComplete.Subscribe([this](const Engine::Unit&) { ++_completed; }));
    _subscriptions.Add(Data::Hub::RequestLobbyTransition.Subscribe([this](const Engine::Unit&) {
        if (_reached || _completed < _levels) return;
        _reached = true;
        // The frame that asked for the lobby still finishes; the loop stops after it.
        _runtime.RequestQuit(0);
    }));
}

LevelLimit::~LevelLimit() {
    _subscriptions.Dispose();
}

}  // namespace Autoplay
