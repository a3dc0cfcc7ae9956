/*
 * Turns the autoplay and level-limit options into helper objects bound to a runtime. Either option
 * works without the other, so the members of a session may be null.
 */
#include "AutoplayOption.h"

#include "Options.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/LevelLimit.h"
#include "engine/input/ScriptedTouchSource.h"

namespace Spellrail {

// Defaulted here because the header only forward-declares the member types, and unique_ptr needs
// them complete to delete them.
AutoplaySession::AutoplaySession() = default;
AutoplaySession::~AutoplaySession() = default;

std::unique_ptr<AutoplaySession> AutoplaySession::Start(Engine::Runtime& runtime, const Options& options) {
    if (!options.autoplay && !options.levels) return nullptr;
    std::unique_ptr<AutoplaySession> session(new AutoplaySession());
    if (options.autoplay) {
        session->_touches = std::make_unique<Engine::ScriptedTouchSource>();
        // The player keeps to the session's touch source, which is declared before it and so
        // destroyed after it.
        session->_player = std::make_unique<Autoplay::AutoPlayer>(
            runtime, *session->_touches, Autoplay::AutoPlayerSettings{.seed = options.seed});
    }
    if (options.levels) session->_limit = std::make_unique<Autoplay::LevelLimit>(runtime, *options.levels);
    return session;
}

Engine::ITouchSource* AutoplaySession::touches() const {
    return _touches.get();
}

}  // namespace Spellrail
