#pragma once
// AutoPlayer: the built-in player. It plays the way a person does, with fingers on the screen: every
// frame, before the input module reads the touches, it looks at what the screen shows and puts
// fingers down, moves and lifts them through a scripted touch source. It never calls the game to
// fight; what it reads is what a person sees (which screen is up, where its buttons are, where the
// enemies of the current stop stand, where each hand points).
//
//  - Lobby up and the level loaded: a tap on the play button (else on the lobby's surface).
//  - Win or fail screen up: a tap on its button, when it shows one, once the leaderboard has climbed.
//  - Back in the lobby after its first win it opens the rate-us prompt once, as the settings' entry
//    does, and rates four stars (five would open the store page).
//  - In the lobby, whenever it can afford a random skin of a hand it owns, it opens the skin shop,
//    picks one such hand by the seed, opens its tab, buys, photographs the shop and closes it.
//  - Back in the lobby after a win it crafts the next hand it can in the craft lab and, when that
//    hand plays, puts it on the right hand in the hand lab (see LabVisit).
//  - At each stop with enemies it draws the rune of one of the spells it owns on the drawing surface
//    (see RuneDrawing): at once where the enemies stand still, else once they are all dead, since
//    enemies that chase leave no time for it.
//  - At a stop with living enemies, a tap hand (the knife) whose knife is ready taps where the
//    camera ray through the tapped point meets an enemy's body, on one of the hand regions; a finger
//    that has held an aim for a while lifts to let it.
//  - At a stop with living enemies: a hand in control takes a target, a finger goes down on that
//    hand's touch region and drags until the hand points at it (an enemy's middle spine, a prop's
//    middle), then holds (the beam fires while the finger is held), following it until it dies or
//    breaks, or until another comes within a few strides while it is further off (one the beam
//    pushed away); then lifts, and a hand takes the next one. A hydrant comes first (it soaks the
//    enemies), then a tower (where a hydrant stands, once half of the enemies are wet), then a crate
//    while no enemy is coming close, else the nearest enemy.
//
// The game follows one finger only, so the player never has two down: a finger goes down at the
// earliest the frame after the last one lifted. The hands take turns, the one that did not fire last
// going first.
//
// The drag is computed from the aim's gain: a drag of one region width moves the aim point by the
// controller's sensitivity (9 units across, 6 up) in the aim box. Everything it decides comes from
// the game's state and its own generator seeded from the run's seed: the same seed plays the same
// game. Times are counted in frames, never read from a clock.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/autoplay/LabVisit.h"
#include "app/autoplay/RuneDrawing.h"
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
namespace Enemies {
class Enemy;
}
namespace Hands {
class AimHandController;
class TapHandController;
}  // namespace Hands
class SpellCaster;
namespace UI::Control {
class HandInput;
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
namespace UI::RateUs {
class RateUsScreen;
}
namespace UI::Skins {
class ComplexSkinShop;
class SkinTab;
}  // namespace UI::Skins

namespace Autoplay {

struct AutoPlayerSettings {
    int32_t seed = 0;
    int reactionFrames = 12;        // frames between seeing something and acting on it (~0.2 s at 60 fps)
    int reactionJitter = 6;         // up to this many frames more, drawn per decision
    int dragFrames = 8;             // frames a finger takes to cross the screen's width
    int giveUpFrames = 600;         // a target that loses no health for this long is dropped (~10 s)
    float pressJitter = 24;         // pixels; where on its region a finger goes down varies by this much
    int buttonCooldownFrames = 30;  // frames between two taps on the interface
    float framesPerSecond = 60;     // the game's frame rate, for the pace of a drawn rune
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
    int runes() const { return _runes; }
    int knifeTaps() const { return _knifeTaps; }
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
        int64_t downFrame = 0;                     // frame it went down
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
        std::vector<Engine::Ref<Hands::TapHandController>> tapControllers;
        std::vector<Engine::Ref<UI::Control::HandInput>> regions;  // the hands' touch regions
        Engine::Ref<SpellCaster> caster;
        Engine::Ref<UI::RateUs::RateUsScreen> rateUs;
        Engine::Ref<UI::Skins::ComplexSkinShop> shop;
        int64_t frame = 0;
        bool walked = false;
    };
    static constexpr int kLookAgainFrames = 15;
    void Look(int64_t frame);
    Levels::ControlPoint* CurrentFight() const;

    void Fight(Finger& finger, int64_t frame);
    // A tap hand in control whose knife is ready, if any.
    Hands::TapHandController* ReadyTapHand() const;
    // Taps an enemy with a ready tap hand; true while that keeps the fingers busy.
    bool TapEnemy(int64_t frame);
    // A point of a hand region whose camera ray meets a living enemy's body (nearest enemy first).
    bool FindTapPoint(const Hands::TapHandController& controller, Engine::Vector2& point) const;
    bool TapPointOn(const Enemies::Enemy& enemy, const Hands::TapHandController& controller,
                    Engine::Vector2& point) const;
    // Draws a rune at the current stop once per stop; true while its finger is busy.
    bool Cast(int64_t frame);
    // Traces the rune a spell tutorial shows; true while one is shown.
    bool TraceTutorialRune(int64_t frame);
    // Where the hand regions end: a press above this lands on the drawing surface.
    float FreeBottom() const;
    void EndRune(int64_t frame);
    bool StartAim(Finger& finger, Hands::AimHandController& controller, int64_t frame);
    void FollowTarget(Finger& finger, int64_t frame);
    void Lift(Finger& finger, int64_t frame);
    bool TapScreens(int64_t frame);
    // The win screen's leaderboard still climbing: watched, and photographed once mid-count.
    bool WatchingClimb(const UI::Screens::WinScreen& win);
    // The rate-us prompt: the fourth star, then the rate button; false when nothing is to be tapped.
    bool RateUsTarget(const UI::RateUs::RateUsScreen& screen, Engine::Vector2& point);
    // An owned hand's tab whose random skin is affordable now, chosen by the seed; null when none.
    UI::Skins::SkinTab* AffordableSkinTab(const UI::Skins::ComplexSkinShop& shop);
    // The open shop: the chosen tab, its buy button, then (photographed once) the close button.
    bool ShopTarget(const UI::Skins::ComplexSkinShop& shop, Engine::Vector2& point);
    // The win screen's button to press now, if any: now and then (by the seed) the video bonus.
    bool FindWinTap(const UI::Screens::WinScreen& win, Engine::Vector2& point);
    void Tap(Engine::Vector2 point, int64_t frame);
    int64_t ReactionDelay();
    int64_t ReactionDelay(Engine::RandomGenerator& random) const;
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
    // Whether to take a win screen's video bonus; its own stream, so the choice leaves play alone.
    Engine::RandomGenerator _bonusRandom;
    // Which hand's skin to buy and how fast the shop is read; its own stream too, so shopping
    // leaves play alone.
    Engine::RandomGenerator _skinRandom;
    bool _winSeen = false;
    bool _wantsBonus = false;
    Finger _fingers[2];
    RuneDrawing _rune;
    LabVisit _labs;
    Engine::Ref<Levels::ControlPoint> _fightPoint;  // the last stop seen with enemies
    Engine::Ref<Levels::ControlPoint> _castPoint;   // the stop where the last rune was drawn
    int64_t _runeReadyFrame = -1;
    int64_t _freeFrame = 0;  // earliest frame a finger may go down (one finger at a time)
    int _firstSide = 0;      // index of the hand finger that goes first
    int _runes = 0;
    Seen _seen;
    int64_t _nextTapFrame = 0;
    int64_t _screenSeenFrame = -1;     // first frame the current screen state was seen; -1: none
    bool _screenSeenShopping = false;  // that state was the shop's
    int _taps = 0;
    bool _climbWatched = false;  // a win's leaderboard was seen climbing
    bool _climbShot = false;     // the current climb was photographed
    bool _rateRequested = false;
    bool _rateShot = false;
    Engine::Ref<UI::Skins::SkinTab> _skinTab;  // the tab to buy in while the shop is open
    int64_t _shopOpenBalance = -1;             // the balance when the shop was opened
    int64_t _shopLeftBalance = -1;             // the balance when it was last closed
    bool _shopShot = false;
    Engine::Vector2 _lastTap;
    int _aims = 0;
    int _knifeTaps = 0;
    int64_t _knifeTapFrame = -1;  // when the ready tap hand will tap; -1: not decided
    Engine::Disposable _hook;
};

}  // namespace Autoplay
