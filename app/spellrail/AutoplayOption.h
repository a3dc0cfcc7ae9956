#pragma once
// `--autoplay` and `--levels N` on a runtime: the built-in player with the touch source it drives,
// and the stop after N finished levels.

#include <memory>

namespace Engine {
class ITouchSource;
class Runtime;
class ScriptedTouchSource;
}  // namespace Engine
namespace Autoplay {
class AutoPlayer;
class LevelLimit;
}  // namespace Autoplay

namespace Spellrail {

struct Options;

class AutoplaySession {
public:
    // Before Boot; nullptr when neither option is given. Lives as long as the runtime.
    static std::unique_ptr<AutoplaySession> Start(Engine::Runtime& runtime, const Options& options);
    ~AutoplaySession();

    // The touches the built-in player makes, for the input module; nullptr without --autoplay.
    Engine::ITouchSource* touches() const;

private:
    AutoplaySession();
    std::unique_ptr<Engine::ScriptedTouchSource> _touches;
    std::unique_ptr<Autoplay::AutoPlayer> _player;
    std::unique_ptr<Autoplay::LevelLimit> _limit;
};

}  // namespace Spellrail
