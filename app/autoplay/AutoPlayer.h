#pragma once
// AutoPlayer: the built-in player. It plays the way a person does, with fingers on the screen: every
// frame, before the input module reads the touches, it looks at what the screen shows and puts
// fingers down, moves and lifts them through a scripted touch source. It never calls the game to
// fight; what it reads is what a person sees (which screen is up, where its buttons are, where the
// enemies of the current stop stand, where each hand points).
//
//  - Lobby up and the level loaded: a tap on the play button (else on the lobby's surface).
//  - Win or fail screen up: a tap on its button, when it shows one.
//  - At a stop with living enemies: each hand in control takes a target, puts a finger down on its
//    side's touch region and drags until the hand points at it (an enemy's middle spine, a prop's
//    middle), then holds (the beam fires while the finger is held), following it until it dies or
//    breaks; then lifts and takes the next one. A hydrant comes first (it soaks the enemies), then a
//    tower once an enemy is wet or no hydrant is left; a crate when the other hand is on an enemy;
//    else an enemy, the nearest first, the other hand a different one where there is one.
//
// The drag is computed from the aim's gain: a drag of one region width moves the aim point by the
// controller's sensitivity (9 units across, 6 up) in the aim box. Everything it decides comes from
// the game's state and its own generator seeded from the run's seed: the same seed plays the same
// game. Times are counted in frames, never read from a clock.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Rx.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Runtime;
class ScriptedTouchSource;
}  // namespace Engine
namespace Engine {
class Behaviour;
}
namespace Hands {
class AimHandController;
}
namespace Levels {
class ControlPoint;
class LevelManager;
}  // namespace Levels
namespace UI::Screens {
class FailScreen;
class LobbyScreen;
class WinScreen;
}  // namespace UI::Screens

namespace Autoplay {

struct AutoPlayerSettings {
    int32_t seed = 0;
    int reactionFrames = 12;        // frames between seeing something and acting on it (~0.2 s at 60 fps)
    int reactionJitter = 6;         // up to this many frames more, drawn per decision
    int dragFrames = 8;             // frames a finger takes to cross the screen's width
    int giveUpFrames = 600;         // a target that loses no health for this long is dropped (~10 s)
    float pressJitter = 24;         // pixels; where on its region a finger goes down varies by this much
    int buttonCooldownFrames = 30;  // frames between two taps on the interface
};

class AutoPlayer {
public:
    // Hooks into `runtime`'s input phase and drives `touches`, which must be the input module's
    // source; both must outlive the player.
    AutoPlayer(Engine::Runtime& runtime, Engine::ScriptedTouchSource& touches,
               AutoPlayerSettings settings = {});
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // What it has done so far.
    int taps() const { return _taps; }
    int aims() const { return _aims; }
    // Where the last tap on the interface went, pixels.
    Engine::Vector2 lastTap() const { return _lastTap; }

    // Decides and schedules this frame's touches; called by the input-phase hook.
    void Think();

private:
    enum class Side { Left, Right };
    struct Finger {
        int id;
        Side side;
        bool down = false;
        Engine::Ref<Hands::AimHandController> controller;
        Engine::Ref<Engine::Behaviour> target;     // an enemy or a prop
        Engine::Ref<Engine::Behaviour> abandoned;  // given up on; chosen again only when nothing else is left
        Engine::Vector2 pressPos;                  // pixels, where it went down
        Engine::Vector3 savedAim;                  // aim point (box-local) when it went down
        Engine::Vector2 position;                  // pixels, now
        int64_t readyFrame = 0;                    // earliest frame for its next decision
        int64_t progressFrame = 0;                 // last frame the target lost health
        float targetHealth = 0;
    };

    // The screens, the level and the hands, found by walking the scenes now and then rather than
    // every frame: again after kLookAgainFrames, or at once when something found before is gone.
    struct Seen {
        Engine::Ref<UI::Screens::LobbyScreen> lobby;
        Engine::Ref<UI::Screens::WinScreen> win;
        Engine::Ref<UI::Screens::FailScreen> fail;
        Engine::Ref<Levels::LevelManager> level;
        std::vector<Engine::Ref<Hands::AimHandController>> controllers;
        int64_t frame = 0;
        bool walked = false;
    };
    static constexpr int kLookAgainFrames = 15;
    void Look(int64_t frame);
    Levels::ControlPoint* CurrentFight() const;

    void Fight(Finger& finger, int64_t frame);
    bool StartAim(Finger& finger, Hands::AimHandController& controller, int64_t frame);
    void FollowTarget(Finger& finger, int64_t frame);
    void Lift(Finger& finger, int64_t frame);
    bool TapScreens(int64_t frame);
    void Tap(Engine::Vector2 point, int64_t frame);
    int64_t ReactionDelay();
    // Where the finger must be for the hand to point at `target`; false when it cannot be worked out.
    bool FingerTarget(const Finger& finger, const Engine::Behaviour& target, Engine::Vector2& out) const;
    Hands::AimHandController* ControllerFor(Side side) const;
    Engine::Behaviour* ChooseTarget(const Finger& finger) const;
    // The point's intact prop worth a hand now, if any.
    Engine::Behaviour* ChooseProp(const Finger& finger, Levels::ControlPoint& point) const;

    Engine::Runtime& _runtime;
    Engine::ScriptedTouchSource& _touches;
    AutoPlayerSettings _settings;
    Engine::RandomGenerator _random;
    Finger _fingers[2];
    Seen _seen;
    int64_t _nextTapFrame = 0;
    int64_t _screenSeenFrame = -1;  // first frame the current screen state was seen; -1: none
    int _taps = 0;
    Engine::Vector2 _lastTap;
    int _aims = 0;
    Engine::Disposable _hook;
};

}  // namespace Autoplay
