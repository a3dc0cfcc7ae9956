/*
 * Plays the game by itself through scripted touches. Once per frame, before the input module reads
 * the touches, Think refreshes the cached scene objects in _seen and picks one thing to do: answer
 * a screen, continue or start a rune, tap an enemy with a ready knife, or press and drag an aiming
 * finger. The helpers turn world positions into screen points, and TouchLandsOn tests whether a
 * touch there reaches the intended object. _freeFrame keeps one gesture from starting before the
 * last has ended, and frame fields set to -1 mean that no reaction wait is running. Random draws
 * come from several seeded generators, so an extra or missing draw shifts the later choices of
 * that stream.
 */
#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "app/autoplay/ScreenReading.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenshotRequests.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/environment/Box.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/frame/Hub.h"
#include "game/frame/ReferencingUtility.h"
#include "game/frame/SignalExt.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHand.h"
#include "game/hands/AimHandController.h"
#include "game/hands/BeamHand.h"
#include "game/hands/EarthHand.h"
#include "game/hands/HandInput.h"
#include "game/hands/KnifeHand.h"
#include "game/hands/TapHandController.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SkinsManager.h"
#include "game/spells/GestureHandler.h"
#include "game/spells/SpellCaster.h"
#include "game/tutorials/SpellTutorial.h"
#include "game/ui/ComplexSkinShop.h"
#include "game/ui/FailScreen.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/LobbyScreen.h"
#include "game/ui/RateUsScreen.h"
#include "game/ui/ResultStages.h"
#include "game/ui/WinScreen.h"

namespace Autoplay {

using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr int kTapFinger = 10;  // fingers 1 and 2 are the hands
constexpr int kRuneFinger = 3;  // the finger that draws runes
constexpr int kTapHoldFrames = 2;
// Runs before the input module (priority 0) reads this frame's touches.
constexpr int kHookPriority = -1000;
// Frames an aim is held before its finger lifts for a ready knife (a person switches powers).
constexpr int kHoldBeforeTap = 40;
// An enemy that can walk and has come this near (metres from the camera) strikes soon: a finger on an
// enemy further off turns to it.
constexpr float kThreatMetres = 6;
// How near (pixels) the finger comes to where a boulder would hit the target before it lets go, or how
// long it follows a moving one at most (frames).
constexpr float kThrowAimPixels = 6;
constexpr int kThrowAimFrames = 45;

Vector2 ScreenSize() {
    return Engine::Screen::size();
}

// Stays one pixel inside each edge: on a screen 1080 wide, x = 1200 becomes 1079 and x = -5
// becomes 1.
Vector2 ClampToScreen(Vector2 p) {
    Vector2 size = ScreenSize();
    return {Engine::Mathf::Clamp(p.x, 1.0f, size.x - 1.0f), Engine::Mathf::Clamp(p.y, 1.0f, size.y - 1.0f)};
}

// The first button under `root` that a person could press now.
bool FindPressable(const Engine::GameObject& root, Vector2& point) {
    for (Engine::Button* button : root.GetComponentsInChildren<Engine::Button>())
        if (Pressable(*button, point)) return true;
    return false;
}

// A null target fails both casts and counts as not alive. An enemy must also be listed in this
// control point, so one that is alive but belongs to another stop makes the finger let go. For a
// prop the point is not consulted.
bool IsAliveIn(const Levels::ControlPoint& point, const Engine::Behaviour* target) {
    if (auto* prop = dynamic_cast<const Envirnoment::Obstacle*>(target))
        return !prop->IsBroken() && prop->isActiveAndEnabled();
    auto* enemy = dynamic_cast<const Enemies::Enemy*>(target);
    if (!enemy || !enemy->IsAlive()) return false;
    for (const auto& e : point.AllEnemies())
        if (e.get() == enemy) return true;
    return false;
}

// A target without a health interface reads as 0 for its whole life, so FollowTarget sees no drop
// and the give-up time runs from the press.
float HealthOf(const Engine::Behaviour& target) {
    auto* health = dynamic_cast<const Data::Contracts::IHealth*>(&target);
    return health ? health->CurrentHealth() : 0;
}

// The powers leave from different places: a boulder from its origin, a beam from its ray origin,
// others from the hand's transform. That transform also serves when an origin is not set.
// FingerTarget needs the real starting point, or the aim line would be shifted sideways.
Vector3 FiringOrigin(const Hands::AimHand& hand) {
    if (auto* earth = dynamic_cast<const Hands::EarthHand*>(&hand); earth && earth->BoulderOrigin())
        return earth->BoulderOrigin()->position();
    if (auto* beam = dynamic_cast<const Hands::BeamHand*>(&hand); beam && beam->RayOrigin())
        return beam->RayOrigin()->position();
    return hand.transform()->position();
}

// Gives a world position. Enemies are aimed at by the middle of the spine, or by their root when
// they have no body. For props the collider's centre is local, so it goes through the target's
// transform; a box collider is preferred to a capsule.
Vector3 AimPointOf(const Engine::Behaviour& target) {
    if (auto* enemy = dynamic_cast<const Enemies::Enemy*>(&target)) {
        const Enemies::EnemyBody* body = enemy->Body();
        return body ? body->MiddleSpineTransform()->position() : enemy->transform()->position();
    }
    // A prop: the middle of its collider.
    const Engine::GameObject& go = *target.gameObject();
    Vector3 center;
    if (auto* box = go.GetComponent<Engine::BoxCollider>())
        center = box->center();
    else if (auto* capsule = go.GetComponent<Engine::CapsuleCollider>())
        center = capsule->center();
    return target.transform()->TransformPoint(center);
}

// The nearest enemy of `point` on the screen that can walk and is within kThreatMetres of the camera.
Enemies::Enemy* NearestThreat(const Levels::ControlPoint& point, const Engine::Camera& camera) {
    const Vector3 eye = camera.transform()->position();
    Enemies::Enemy* nearest = nullptr;
    // Starting from the range limit lets the one strict comparison below do both jobs: it drops
    // anyone at 6 metres or more and keeps the nearest of the rest.
    float nearestDistance = kThreatMetres;
    for (const auto& ref : point.AllEnemies()) {
        Enemies::Enemy* e = ref.get();
        if (!e || !e->IsAlive() || e->IsImmobilized() || !OnScreen(camera, AimPointOf(*e))) continue;
        const float distance = Vector3::Distance(eye, AimPointOf(*e));
        if (distance < nearestDistance) nearest = e, nearestDistance = distance;
    }
    return nearest;
}

}  // namespace

// One seed feeds three separate generators; the XOR constants only make their sequences differ.
// Bonus and skin choices therefore draw nothing from _random, which times the fighting. The index
// in _fingers matters too: Think reaches the left hand at 0 and the right hand at 1.
AutoPlayer::AutoPlayer(Engine::Runtime& runtime, Engine::ScriptedTouchSource& touches,
                       AutoPlayerSettings settings)
    : _runtime(runtime),
      _touches(touches),
      _settings(settings),
      _random(settings.seed),
      _bonusRandom(settings.seed ^ 0x5bd1e995),
      _skinRandom(settings.seed ^ 0x27d4eb2f),
      _fingers{Finger{1, Side::Left}, Finger{2, Side::Right}},
      _rune(_random, settings.framesPerSecond) {
    // The hook captures this object's address, so the player has to stay where it is in memory for
    // as long as the hook is registered.
    _hook = _runtime.AddPhaseHook(Engine::Phase::Input, kHookPriority, [this] { Think(); });
}

// Without the dispose, the runtime would call Think on a destroyed object at its next input phase.
AutoPlayer::~AutoPlayer() {
    _hook.Dispose();
}

// Refreshes _seen by walking the loaded components, but only on the first call, when a cached
// object has been destroyed, or when kLookAgainFrames have passed. A screen that newly appears can
// thus go unnoticed for up to that many frames.
void AutoPlayer::Look(int64_t frame) {
    // A nonzero id with a dead reference means that the object existed and was destroyed. An id of
    // 0 means it was not found last time, which must not count as lost, or a scene without a shop
    // would be walked every frame.
    auto gone = [](const auto& ref) { return ref.id() != 0 && !ref; };
    bool lost = gone(_seen.lobby) || gone(_seen.win) || gone(_seen.fail) || gone(_seen.level);
    lost = lost || gone(_seen.caster) || gone(_seen.rateUs) || gone(_seen.shop);
    // The lists below only receive live objects during a walk, so an empty reference here can only
    // be one destroyed since then.
    for (const auto& c : _seen.controllers) lost = lost || !c;
    for (const auto& c : _seen.tapControllers) lost = lost || !c;
    for (const auto& r : _seen.regions) lost = lost || !r;
    if (_seen.walked && !lost && frame - _seen.frame < kLookAgainFrames) return;
    _seen.walked = true;
    _seen.frame = frame;
    // One walk over the scenes for all of them: the first of each kind, every hand and region.
    UI::Screens::LobbyScreen* lobby = nullptr;
    UI::Screens::WinScreen* win = nullptr;
    UI::Screens::FailScreen* fail = nullptr;
    Levels::LevelManager* level = nullptr;
    SpellCaster* caster = nullptr;
    UI::RateUs::RateUsScreen* rateUs = nullptr;
    UI::Skins::ComplexSkinShop* shop = nullptr;
    // The component type to look for is deduced from the pointer passed in, and once that pointer
    // is set later matches are ignored.
    auto first = [](auto*& found, Engine::Component* c) {
        if (!found) found = Engine::ComponentCast<std::remove_reference_t<decltype(*found)>>(c);
    };
    // The lists are appended to during the walk, so they have to be emptied first or hands would
    // appear twice.
    _seen.controllers.clear();
    _seen.tapControllers.clear();
    _seen.regions.clear();
    Engine::ForEachComponent(false, [&](Engine::Component* c) {
        first(lobby, c);
        first(win, c);
        first(fail, c);
        first(level, c);
        first(caster, c);
        first(rateUs, c);
        first(shop, c);
        if (auto* aim = Engine::ComponentCast<Hands::AimHandController>(c))
            _seen.controllers.emplace_back(aim);
        if (auto* tap = Engine::ComponentCast<Hands::TapHandController>(c))
            _seen.tapControllers.emplace_back(tap);
        if (auto* region = Engine::ComponentCast<UI::Control::HandInput>(c))
            _seen.regions.emplace_back(region);
        return true;
    });
    // The single references are overwritten even with null, which clears the ones whose object was
    // not found in this walk.
    _seen.lobby = lobby;
    _seen.win = win;
    _seen.fail = fail;
    _seen.level = level;
    _seen.caster = caster;
    _seen.rateUs = rateUs;
    _seen.shop = shop;
}

// Null when there is no level manager, no current control point or the point is not activated yet.
// It is looked up anew on each call, so callers check it every time.
Levels::ControlPoint* AutoPlayer::CurrentFight() const {
    Levels::LevelManager* manager = _seen.level.get();
    Levels::ControlPoint* point = manager ? manager->CurrentControlPoint() : nullptr;
    return point && point->IsActivated() ? point : nullptr;
}

int64_t AutoPlayer::ReactionDelay() {
    return ReactionDelay(_random);
}

// The upper bound of Range is exclusive, hence the + 1: with reactionFrames 10 and reactionJitter
// 5 the result lies between 10 and 15. A negative jitter counts as 0. Passing the generator in
// lets the shop take its delays from its own stream.
int64_t AutoPlayer::ReactionDelay(Engine::RandomGenerator& random) const {
    return _settings.reactionFrames + random.Range(0, std::max(_settings.reactionJitter, 0) + 1);
}

// The order of the checks is the order of priority, and each branch that takes the frame returns.
// At most one aiming finger is held at a time, because a held finger ends the frame before another
// could be pressed.
void AutoPlayer::Think() {
    const int64_t frame = _runtime.clock().frameCount();
    Look(frame);
    if (TapScreens(frame)) {
        // A screen came up in the middle of a gesture: the fingers and the rune are released at
        // once, so that no drag stays held over the screen's buttons.
        for (Finger& f : _fingers)
            if (f.down) Lift(f, frame);
        if (_rune.active()) EndRune(frame);
        return;
    }
    // No screen is up, so the next one starts with a full reading delay instead of inheriting an
    // old deadline.
    _screenSeenFrame = -1;
    if (_rune.active()) {
        // Step returning false ends the rune. The next gesture may start one frame later, so that
        // two touches do not change in the same frame.
        if (!_rune.Step(_touches, kRuneFinger, frame)) _freeFrame = frame + 1;
        return;
    }
    if (TraceTutorialRune(frame)) return;
    for (Finger& f : _fingers)
        if (f.down) {
            Vector2 unused;
            // A knife became ready while the finger aims. After 40 held frames, and only if there
            // is an enemy to tap, the aim is given up so that a later frame can reach TapEnemy,
            // which this loop otherwise blocks.
            Hands::TapHandController* tap = ReadyTapHand();
            if (tap && frame - f.downFrame >= kHoldBeforeTap && FindTapPoint(*tap, unused))
                Lift(f, frame);
            else
                Fight(f, frame);
            return;
        }
    // Cast also returns true while it waits out its reaction time, which keeps a new aim from
    // starting just before the rune.
    if (frame < _freeFrame || Cast(frame) || TapEnemy(frame)) return;
    // The search starts with the hand that did not press last, so the hands take turns. If the
    // first cannot press, the second gets its chance in the same frame.
    for (int i = 0; i < 2; ++i) {
        Finger& f = _fingers[(_firstSide + i) % 2];
        Fight(f, frame);
        if (f.down) {
            _firstSide = 1 - static_cast<int>(f.side);
            return;
        }
    }
}

// Draws at most one rune per control point. True means that the frame is taken, either by the wait
// before the rune or by its first step.
bool AutoPlayer::Cast(int64_t frame) {
    // The last stop that had enemies is remembered, because its rune may be due only after they
    // are dead, when the current point may no longer report any.
    if (Levels::ControlPoint* current = CurrentFight(); current && current->HasEnemies())
        _fightPoint = current;
    Levels::ControlPoint* point = _fightPoint.get();
    SpellCaster* caster = _seen.caster.get();
    auto* handler = caster ? caster->gameObject()->GetComponent<Gestures::GestureHandler>() : nullptr;
    bool wanted = point && point != _castPoint.get() && caster && caster->isActiveAndEnabled() &&
                  !caster->IsInTutorial() && handler && handler->InputEnabled();
    // At a passive stop the rune may be drawn while enemies still live.
    if (wanted && !point->IsPassive()) {
        // Enemies that chase leave no time for a rune: it is drawn once the stop is cleared.
        for (const auto& e : point->AllEnemies()) wanted = wanted && !(e && e->IsAlive());
    }
    // Losing any condition drops the deadline, so the reaction time is counted afresh when the
    // conditions hold again.
    if (!wanted) {
        _runeReadyFrame = -1;
        return false;
    }
    if (_runeReadyFrame < 0) _runeReadyFrame = frame + ReactionDelay();
    if (frame < _runeReadyFrame) return true;
    _runeReadyFrame = -1;
    // Marked before planning, so a stop whose rune cannot be planned is not tried again every
    // frame.
    _castPoint = point;
    if (!_rune.Plan(*caster, FreeBottom())) return false;
    ++_runes;
    _rune.Step(_touches, kRuneFinger, frame);
    return true;
}

// True means that the tutorial owns this frame and no fighting follows. While one is running this
// includes the frames spent waiting for the pointer, the reaction delay and the free frame.
bool AutoPlayer::TraceTutorialRune(int64_t frame) {
    SpellCaster* caster = _seen.caster.get();
    // Casting is blocked from the moment a tutorial starts; its rune is traced once it shows.
    if (!caster || !caster->IsInTutorial()) return false;
    const Tutorials::SpellTutorial* shown = nullptr;
    // If several tutorials run at once, the last one in the list is used.
    for (const Tutorials::SpellTutorial* t : Engine::FindObjectsOfType<Tutorials::SpellTutorial>())
        if (t->IsRunning()) shown = t;
    if (!shown || !shown->Gesture()) return false;
    // An aiming finger still down would compete with the rune finger, so it is released first.
    // Lift also moves _freeFrame on, which puts the rune at least one frame later.
    for (Finger& f : _fingers)
        if (f.down) Lift(f, frame);
    // A person watches the pointer start before drawing.
    if (!shown->IsDemonstrating()) return true;
    if (_runeReadyFrame < 0) _runeReadyFrame = frame + ReactionDelay();
    if (frame < _runeReadyFrame || frame < _freeFrame) return true;
    _runeReadyFrame = -1;
    // A failed plan keeps the frame. The deadline was cleared just before, so another attempt
    // follows after a new reaction delay.
    if (!_rune.Plan(*caster, FreeBottom(), shown->Gesture())) return true;
    ++_runes;
    _rune.Step(_touches, kRuneFinger, frame);
    return true;
}

// The highest upper edge among the active hand regions, handed to the rune planner. Regions
// covering y 0 to 600 and 0 to 500 give 600; with no active region the result is 0.
float AutoPlayer::FreeBottom() const {
    float freeBottom = 0;
    for (const auto& ref : _seen.controllers)
        if (auto* c = ref.get();
            c && c->Input() && c->Input()->isActiveAndEnabled() && c->Input()->Region()) {
            Engine::Rect r = ScreenRect(*c->Input()->Region());
            freeBottom = std::max(freeBottom, r.y + r.height);
        }
    return freeBottom;
}

// Cuts a rune short and leaves one frame before the next gesture, the same gap as after a
// completed one.
void AutoPlayer::EndRune(int64_t frame) {
    _rune.Abort(_touches, kRuneFinger, frame);
    _freeFrame = frame + 1;
}

// ---- the screens around a level ----------------------------------------------------------------

bool AutoPlayer::TapScreens(int64_t frame) {
    // The result says whether a screen is up, not whether it was tapped: Think must stop fighting
    // even while there is nothing to press. The chain below sets the precedence, with screens that
    // can lie over the lobby asked before the lobby itself.
    Vector2 point;
    bool screenUp = false, wantsTap = false;
    bool shopping = false;  // taps in and into the shop keep to the shop's random stream
    // Once the win screen is inactive the next one counts as new, and FindWinTap decides about the
    // bonus again.
    if (auto* win = _seen.win.get(); !win || !win->IsActive()) _winSeen = false;
    bool labTap = _labs.LabShown(wantsTap, point);
    if (labTap) {
        screenUp = true;
    } else if (auto* rateUs = _seen.rateUs.get(); rateUs && rateUs->IsShown()) {
        screenUp = true;
        wantsTap = RateUsTarget(*rateUs, point);
    } else if (auto* shop = _seen.shop.get(); shop && shop->IsOpen()) {
        screenUp = shopping = true;
        wantsTap = ShopTarget(*shop, point);
    } else if (auto* lobby = _seen.lobby.get(); lobby && lobby->IsActive()) {
        screenUp = true;
        // Asks for the rating screen once, and only after a leaderboard climb has been watched and
        // the player's data does not hold a complete refusal. The lobby gets no tap in that frame.
        if (lobby->LevelGenerated() && _climbWatched && !_rateRequested && _seen.rateUs &&
            !Profile::PlayerProfile::RateUsData().RateUsDeniedCompletely) {
            // What the settings' rate-us entry sends.
            _rateRequested = true;
            SignalsFramework::SignalExt::Fire(Data::Hub::ShowRateUs,
                                              Data::RateUs::RateUsRequest{.IsCalledFromSettings = true});
            return true;
        }
        // The labs first (a crafted hand is worth more than a skin), then the shop, then play.
        if (lobby->LevelGenerated() && _labs.LobbyTarget(point)) wantsTap = labTap = true;
        int64_t balance = Profile::PlayerProfile::SoftCurrency();
        // Back to the shop only once the balance has changed since it was last left.
        if (auto* shop = _seen.shop.get(); !wantsTap && lobby->LevelGenerated() && shop &&
                                           shop->OpenButton() && balance != _shopLeftBalance) {
            // The chosen tab is kept as long as it is affordable. AffordableSkinTab draws a random
            // number, so calling it every frame would keep changing the choice and use up the skin
            // stream.
            if (!_skinTab || !Profile::SkinsManager::Instance() ||
                !Profile::SkinsManager::Instance()->CanBuyRandomSkin(_skinTab->Shop()->EntityId()))
                _skinTab = AffordableSkinTab(*shop);
            // ShopTarget compares against this balance: as long as it is unchanged, nothing has
            // been bought in this visit.
            _shopOpenBalance = balance;
            _shopShot = false;
            wantsTap = shopping = _skinTab && Pressable(*shop->OpenButton(), point);
        }
        if (!wantsTap && lobby->LevelGenerated()) {
            // The play button, else anywhere on the lobby's own surface.
            wantsTap = FindPressable(*lobby->gameObject(), point);
            // The centre is only used if a touch there really reaches the lobby object and not
            // something drawn over it.
            if (!wantsTap)
                if (auto* rect = lobby->gameObject()->GetComponent<Engine::RectTransform>()) {
                    point = ScreenRect(*rect).center();
                    wantsTap = TouchLandsOn(point, *lobby->gameObject());
                }
        }
    } else if (auto* win = _seen.win.get(); win && win->IsActive()) {
        screenUp = true;
        // WatchingClimb is asked first, so the win screen is not tapped away while the leaderboard
        // still moves.
        wantsTap = !WatchingClimb(*win) && FindWinTap(*win, point);
    } else if (auto* fail = _seen.fail.get(); fail && fail->IsActive()) {
        screenUp = true;
        wantsTap = FindPressable(*fail->gameObject(), point);
    }
    if (!screenUp) return false;
    if (!wantsTap) {
        // With nothing to press the reading time starts over, so a button that appears later is
        // not tapped the instant it shows.
        _screenSeenFrame = -1;
        return true;
    }
    // A person reads the screen before tapping it.
    // The shop's and the labs' taps leave the player's generator alone, so the fights play as they
    // would without them.
    if (_screenSeenFrame < 0 || shopping != _screenSeenShopping) {
        // The deadline is drawn once per wanted tap, and again when the goal changes between shop
        // and other screens. A lab tap uses the fixed reactionFrames and draws no random number at
        // all.
        _screenSeenShopping = shopping;
        _screenSeenFrame = frame + (labTap     ? _settings.reactionFrames
                                    : shopping ? ReactionDelay(_skinRandom)
                                               : ReactionDelay());
    }
    // Three separate waits must be over: reading the screen, the cooldown since the last button,
    // and the touch that was sent last.
    if (frame >= _screenSeenFrame && frame >= _nextTapFrame && frame >= _freeFrame) {
        Tap(point, frame);
        _screenSeenFrame = -1;
    }
    return true;
}

// True while the board animates, which holds back the tap on the win screen. The screenshot flag
// is cleared when no animation runs, so a later climb is photographed again.
bool AutoPlayer::WatchingClimb(const UI::Screens::WinScreen& win) {
    auto* board = win.gameObject()->GetComponentInChildren<UI::Leaderboard::LeaderboardUI>();
    if (!board || !board->IsAnimating()) {
        _climbShot = false;
        return false;
    }
    // TapScreens waits for this flag before it asks for the rating screen.
    _climbWatched = true;
    const auto& items = board->Items();
    const auto id = static_cast<size_t>(board->PlayerItemId());
    // The picture waits until the player's own row moves. The id was cast to an unsigned type, so
    // a negative one becomes a huge number and fails the size check.
    if (!_climbShot && id < items.size() && items[id] && items[id]->IsAnimating()) {
        _climbShot = true;
        Engine::ScreenshotRequests::Request("leaderboard-climb");
    }
    return true;
}

// Considers only hand skins whose hand is owned and whose random skin can be bought now. Null
// means there is no reason to open the shop.
UI::Skins::SkinTab* AutoPlayer::AffordableSkinTab(const UI::Skins::ComplexSkinShop& shop) {
    Profile::SkinsManager* skins = Profile::SkinsManager::Instance();
    if (!skins) return nullptr;
    std::vector<UI::Skins::SkinTab*> affordable;
    for (const auto& ref : shop.Tabs()) {
        auto* tab = dynamic_cast<UI::Skins::HandSkinTab*>(ref.get());
        if (tab && tab->Shop() && tab->HandOwned() && skins->CanBuyRandomSkin(tab->Shop()->EntityId()))
            affordable.push_back(tab);
    }
    if (affordable.empty()) return nullptr;
    // The exclusive upper bound keeps the index valid: three tabs give 0, 1 or 2. The empty list
    // has to be turned away before this.
    return affordable[static_cast<size_t>(_skinRandom.Range(0, static_cast<int>(affordable.size())))];
}

// Leads one visit through its steps over many frames: select the tab, press unlock, take the
// picture, close. The step is not stored but read from the tab's state, the balance and _shopShot.
bool AutoPlayer::ShopTarget(const UI::Skins::ComplexSkinShop& shop, Vector2& point) {
    int64_t balance = Profile::PlayerProfile::SoftCurrency();
    UI::Skins::SkinTab* tab = _skinTab.get();
    // A purchase changes the balance, which ends this branch and moves the visit on to the
    // picture. If the button cannot be pressed the code falls through too, so the visit does not
    // get stuck.
    if (tab && balance == _shopOpenBalance) {
        const Engine::Button* button = nullptr;
        if (!tab->IsOn())
            button = tab->TabButton() ? tab->TabButton()->Button() : nullptr;
        else
            button = tab->Shop() ? tab->Shop()->UnlockButton() : nullptr;
        if (button && Pressable(*button, point)) return true;
    }
    if (!_shopShot) {
        // Photographed before the close is tapped, so the picture shows the bought skin selected.
        _shopShot = true;
        Engine::ScreenshotRequests::Request("skin-shop");
        // False means no tap in this frame, so the close button also gets a new reading delay.
        return false;
    }
    // TapScreens does not reopen the shop while the balance still equals this value, which
    // prevents an endless loop of opening and closing.
    _shopLeftBalance = balance;
    return shop.CloseButton() && Pressable(*shop.CloseButton(), point);
}

bool AutoPlayer::RateUsTarget(const UI::RateUs::RateUsScreen& screen, Vector2& point) {
    constexpr int kStar = 3;  // four stars
    const auto& stars = screen.Stars();
    // Star indices start at 0. The star remains the target until the screen itself reports it as
    // selected; only then is the rate button considered.
    if (screen.LastSelectedIndex() != kStar) {
        if (kStar >= static_cast<int>(stars.size()) || !stars[kStar]) return false;
        const Engine::Button* star = stars[kStar]->GetButton();
        return star && Pressable(*star, point);
    }
    const Engine::Button* rate = screen.RateButton();
    if (!rate || !Pressable(*rate, point)) return false;
    // Requested when the button first becomes pressable, before TapScreens has waited out its
    // delay, so the chosen stars are still on the screen.
    if (!_rateShot) Engine::ScreenshotRequests::Request("rate-us");
    _rateShot = true;
    return true;
}

bool AutoPlayer::FindWinTap(const UI::Screens::WinScreen& win, Vector2& point) {
    // Runs once per win screen. The bonus is wanted in one case out of three, when the draw from
    // 0, 1 and 2 gives 0. Rolling it every frame would make the bonus almost certain.
    if (!_winSeen) {
        _wantsBonus = _bonusRandom.Range(0, 3) == 0;
        _labs.OnWin();
    }
    _winSeen = true;
    auto* scores = win.gameObject()->GetComponentInChildren<UI::Screens::ScoresStage>();
    // Until this stage is completed, only the reward button is accepted. Falling back to any
    // pressable button here could skip the offer before it shows.
    if (_wantsBonus && scores && !scores->IsCompleted() && scores->RevealsRewardButton()) {
        // Waits for the offer, which shows after the stage's delay.
        const Engine::Button* reward = scores->RewardButton();
        return reward && Pressable(*reward, point);
    }
    // Reached when no bonus is wanted, when the stage offers none or when it is done.
    return FindPressable(*win.gameObject(), point);
}

// For buttons only; TapEnemy sends its own touch so that knife taps do not start the button
// cooldown.
void AutoPlayer::Tap(Vector2 point, int64_t frame) {
    _touches.Tap(frame, kTapFinger, point, kTapHoldFrames);
    // The finger is held for 2 frames and one more is left for the release: a tap at frame 100
    // frees the fingers at 103. With a cooldown of 30 the next button waits until 130, and even a
    // cooldown of 0 leaves 3 frames.
    _freeFrame = frame + kTapHoldFrames + 1;
    _nextTapFrame = frame + std::max(_settings.buttonCooldownFrames, 3);
    ++_taps;
    _lastTap = point;
}

// ---- fighting ----------------------------------------------------------------------------------

Hands::TapHandController* AutoPlayer::ReadyTapHand() const {
    // Takes the first hand in the list that qualifies. Tap hands other than knives are skipped by
    // the cast, and null means that no knife can be thrown now.
    for (const auto& ref : _seen.tapControllers) {
        Hands::TapHandController* c = ref.get();
        auto* knife = c ? dynamic_cast<Hands::KnifeHand*>(c->Hand()) : nullptr;
        // The fake knife in the fist shows when it is ready.
        if (knife && c->isActiveAndEnabled() && c->ControlEnabled() && knife->KnifeReady()) return c;
    }
    return nullptr;
}

// True only in the frame the tap is sent. During the reaction wait it returns false, so Think may
// still start an aim; the tap then has to wait until that finger lifts.
bool AutoPlayer::TapEnemy(int64_t frame) {
    Hands::TapHandController* controller = ReadyTapHand();
    Vector2 point;
    if (!controller || !FindTapPoint(*controller, point)) {
        // The knife or the last reachable enemy is gone, so the next opportunity gets its own
        // reaction time.
        _knifeTapFrame = -1;
        return false;
    }
    if (_knifeTapFrame < 0) _knifeTapFrame = frame + ReactionDelay();
    if (frame < _knifeTapFrame) return false;
    _knifeTapFrame = -1;
    _touches.Tap(frame, kTapFinger, point, kTapHoldFrames);
    _freeFrame = frame + kTapHoldFrames + 1;
    ++_knifeTaps;
    return true;
}

// Tries the living enemies from near to far and stops at the first that offers a tappable point.
// point is only meaningful when the result is true.
bool AutoPlayer::FindTapPoint(const Hands::TapHandController& controller, Vector2& point) const {
    Levels::ControlPoint* fight = CurrentFight();
    Engine::Camera* camera = Engine::Camera::main();
    if (!fight || !camera) return false;
    const Vector3 eye = camera->transform()->position();
    // Enemies without a body are left out here, because TapPointOn dereferences the body without
    // checking it.
    std::vector<std::pair<float, const Enemies::Enemy*>> enemies;
    for (const auto& ref : fight->AllEnemies())
        if (const Enemies::Enemy* e = ref.get(); e && e->IsAlive() && e->Body())
            enemies.emplace_back(Vector3::Distance(eye, AimPointOf(*e)), e);
    // The stable sort keeps the order of the fight's list for equal distances, so the same
    // situation gives the same choice.
    std::stable_sort(enemies.begin(), enemies.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, enemy] : enemies)
        if (TapPointOn(*enemy, controller, point)) return true;
    return false;
}

// A bone qualifies if it is on the screen, if a touch there reaches an active hand region, and if
// the knife's ray from that pixel hits this same enemy. The first bone that passes all three wins.
bool AutoPlayer::TapPointOn(const Enemies::Enemy& enemy, const Hands::TapHandController& controller,
                            Vector2& point) const {
    Engine::Camera* camera = Engine::Camera::main();
    auto* knife = dynamic_cast<Hands::KnifeHand*>(controller.Hand());
    if (!camera || !knife) return false;
    // The mask is read from the hand by field name, so the string has to match that field. The ray
    // then uses the same layers as the knife; a failed read leaves a default mask.
    const Engine::LayerMask layers =
        ReadField<Engine::LayerMask>(*knife, "_layers").value_or(Engine::LayerMask());
    const Enemies::EnemyBody& body = *enemy.Body();
    // Spine and head go first as preferred spots; the other bones are for enemies partly hidden
    // behind cover. Null entries are skipped in the loop.
    std::vector<const Enemies::EnemyBone*> bones{body.MiddleSpine(), body.Head()};
    for (const auto& bone : body.AllBones()) bones.push_back(bone.get());
    for (const Enemies::EnemyBone* bone : bones) {
        if (!bone) continue;
        std::optional<Vector2> seen = OnScreen(*camera, bone->transform()->position(), 2);
        if (!seen) continue;
        // The rectangle alone is not enough: a button lying over the region would take the touch,
        // so the topmost receiver is tested as well.
        bool onRegion = false;
        for (const auto& ref : _seen.regions)
            if (auto* region = ref.get(); region && region->isActiveAndEnabled() && region->Region())
                onRegion = onRegion || (ScreenRect(*region->Region()).Contains(*seen) &&
                                        TouchLandsOn(*seen, *region->gameObject()));
        if (!onRegion) continue;
        Engine::RaycastHit hit;
        const Engine::Ray ray = camera->ScreenPointToRay({seen->x, seen->y, 0});
        if (!Engine::Physics::Raycast(ray, hit, knife->MaxDistance(), layers) || !hit.collider) continue;
        // If cover or another enemy is hit first, the tap would not reach the intended one, and
        // the next bone is tried.
        if (Utility::ReferencingUtility::GetPhysRef<Enemies::Enemy>(hit.collider) != &enemy) continue;
        point = *seen;
        return true;
    }
    return false;
}

// A hand's side comes from where its region lies, not from any label: on a screen 1080 wide, a
// region centred at 270 is left and one centred at 540 or more is right. The skipped cases also
// guarantee that the aim, its target, the hand, the input and the region exist, which StartAim
// relies on.
Hands::AimHandController* AutoPlayer::ControllerFor(Side side) const {
    const float middle = ScreenSize().x * 0.5f;
    for (const auto& ref : _seen.controllers) {
        Hands::AimHandController* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->ControlEnabled() || !c->GetAim() ||
            !c->GetAim()->Target() || !c->Hand())
            continue;
        UI::Control::HandInput* input = c->Input();
        if (!input || !input->isActiveAndEnabled() || !input->Region()) continue;
        bool left = ScreenRect(*input->Region()).center().x < middle;
        if (left == (side == Side::Left)) return c;
    }
    return nullptr;
}

// Works out where the finger must be for the power to hit the target, by running the drag mapping
// backwards. It reads pressPos and savedAim, so both must be set beforehand. The result may lie
// outside the screen; callers deal with that.
bool AutoPlayer::FingerTarget(const Finger& finger, const Engine::Behaviour& target, Vector2& out) const {
    Hands::AimHandController* c = finger.controller.get();
    if (!c || !c->GetAim() || !c->GetAim()->Target() || !c->Hand() || !c->Input() || !c->Input()->Region())
        return false;
    Hands::Aim& aim = *c->GetAim();
    Engine::Transform* box = aim.transform();
    // The power fires from its origin (a beam's ray origin, else the hand itself) toward the aim
    // point, so the aim point must lie where the line from there to the enemy crosses the box's plane.
    Vector3 h = box->InverseTransformPoint(FiringOrigin(*c->Hand()));
    Vector3 e = box->InverseTransformPoint(AimPointOf(target));
    const float planeZ = aim.Target()->localPosition().z;
    Vector3 wanted = e;
    // With nearly equal depths the division would blow up, so the target's own position is used as
    // the aim point.
    if (std::fabs(e.z - h.z) > 1e-4f) {
        // t is the share of the way from origin to target at which the plane is met. With h.z =
        // -2, e.z = 8 and the plane at 0, t is 0.2; from h.x = 1 to e.x = 6 the aim point then
        // lies at x = 2.
        float t = (planeZ - h.z) / (e.z - h.z);
        // The plane must lie ahead of the origin in the target's direction. Written as a negation,
        // the test also rejects NaN.
        if (!(t > 0)) return false;
        wanted = h + (e - h) * t;
    }
    // Limited before the conversion to pixels, so the finger is not sent after an aim point
    // outside the permitted range.
    wanted = aim.ClampByRadius(wanted);
    auto sensitivity = ReadField<Vector2>(*c, "_aimSensitivity").value_or(Vector2{9, 6});
    if (sensitivity.x == 0 || sensitivity.y == 0) return false;
    const float width = ScreenRect(*c->Input()->Region()).width;
    if (!(width > 0)) return false;
    // One region width of drag moves the aim point by the sensitivity, on both axes.
    Vector3 move = wanted - finger.savedAim;
    out = finger.pressPos + Vector2{move.x / sensitivity.x * width, move.y / sensitivity.y * width};
    return true;
}

// Prefers an unused hydrant, then an unused electricity tower, then a box. Null sends ChooseTarget
// on to the enemies.
Engine::Behaviour* AutoPlayer::ChooseProp(const Finger& finger, Levels::ControlPoint& point) const {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return nullptr;
    const Vector3 eye = camera->transform()->position();
    int living = 0, wet = 0;
    bool someoneClose = false;
    for (const auto& ref : point.AllEnemies()) {
        const Enemies::Enemy* e = ref.get();
        if (!e || !e->IsAlive()) continue;
        ++living;
        wet += e->HasEffect(Data::Elements::ElementType::Water) ? 1 : 0;
        // Crates wait while anyone who can walk is within a few strides of the rig.
        someoneClose = someoneClose || (!e->IsImmobilized() && Vector3::Distance(eye, AimPointOf(*e)) < 7.5f);
    }
    std::vector<Envirnoment::Obstacle*> props =
        point.gameObject()->GetComponentsInChildren<Envirnoment::Obstacle>();
    // A prop the finger gave up on is ruled out completely, unlike an abandoned enemy, which
    // ChooseTarget only ranks last.
    auto usable = [&](Envirnoment::Obstacle* prop) {
        return !prop->IsBroken() && finger.abandoned.get() != prop &&
               OnScreen(*camera, AimPointOf(*prop)).has_value();
    };
    // Also becomes true for a hydrant already used, so that the wet count still holds back the
    // towers after the soaking. With 5 living enemies, 2 wet ones give 4 and the tower waits; 3
    // give 6 and it may be charged.
    bool hydrants = false;
    for (Envirnoment::Obstacle* prop : props)
        if (auto* hydrant = dynamic_cast<Envirnoment::Gidrant*>(prop)) {
            hydrants = true;
            if (!hydrant->Used() && usable(prop)) return prop;
        }
    // Where a hydrant soaks them, the charge waits until half of them are wet: it kills those.
    for (Envirnoment::Obstacle* prop : props)
        if (auto* tower = dynamic_cast<Envirnoment::ElectricityTower*>(prop);
            tower && !tower->Used() && (!hydrants || wet * 2 >= living) && usable(prop))
            return prop;
    if (!someoneClose)
        for (Envirnoment::Obstacle* prop : props)
            if (dynamic_cast<Envirnoment::Box*>(prop) && usable(prop)) return prop;
    return nullptr;
}

// A usable prop comes before any enemy. Among enemies the nearest visible one wins, except that
// the one this finger last gave up on is taken only when there is no other.
Engine::Behaviour* AutoPlayer::ChooseTarget(const Finger& finger) const {
    Levels::ControlPoint* point = CurrentFight();
    Engine::Camera* camera = Engine::Camera::main();
    if (!point || !camera) return nullptr;
    if (Engine::Behaviour* prop = ChooseProp(finger, *point)) return prop;
    Enemies::Enemy* best = nullptr;
    bool bestTaken = true;
    float bestDistance = 0;
    const Vector3 eye = camera->transform()->position();
    for (const auto& ref : point->AllEnemies()) {
        Enemies::Enemy* enemy = ref.get();
        if (!enemy || !enemy->IsAlive() || !OnScreen(*camera, AimPointOf(*enemy))) continue;
        bool taken = finger.abandoned.get() == enemy;
        float distance = Vector3::Distance(eye, AimPointOf(*enemy));
        // Being abandoned outweighs distance: with an abandoned enemy at 4 metres and another at
        // 9, the one at 9 is chosen. Distance decides only between enemies of equal standing.
        if (!best || (bestTaken && !taken) || (bestTaken == taken && distance < bestDistance)) {
            best = enemy;
            bestTaken = taken;
            bestDistance = distance;
        }
    }
    return best;
}

// Handles one finger for one frame. A held finger is checked for reasons to let go and otherwise
// follows its target; a raised one looks for a target, waits out the reaction time and presses.
void AutoPlayer::Fight(Finger& finger, int64_t frame) {
    Hands::AimHandController* controller = ControllerFor(finger.side);
    if (finger.down) {
        Levels::ControlPoint* point = CurrentFight();
        // progressFrame is set at the press and moved on whenever the target loses health, so this
        // measures the time without effect. The target is copied to abandoned first, because Lift
        // clears it.
        if (frame - finger.progressFrame > _settings.giveUpFrames) {
            // The beam does not reach it (cover, out of the aim box): another one first.
            finger.abandoned = finger.target;
            Lift(finger, frame);
            return;
        }
        // Lets go when the hand is disabled or replaced, the fight is over, or the target has died
        // or left this stop. FollowTarget dereferences target and controller, so it relies on this
        // check.
        if (!controller || controller != finger.controller.get() || !point ||
            !IsAliveIn(*point, finger.target.get())) {
            Lift(finger, frame);
            return;
        }
        // One about to strike comes before an enemy further off (say one the beam pushed away).
        if (Engine::Camera* camera = Engine::Camera::main()) {
            Enemies::Enemy* threat = NearestThreat(*point, *camera);
            const Vector3 eye = camera->transform()->position();
            // Work on a prop is not interrupted; only an enemy is dropped for a nearer one. With
            // the target at 9 metres and a walking enemy at 4, the finger lifts and ChooseTarget
            // picks again after the reaction time.
            const bool onEnemy = dynamic_cast<Enemies::Enemy*>(finger.target.get()) != nullptr;
            if (threat && onEnemy && threat != finger.target.get() &&
                Vector3::Distance(eye, AimPointOf(*finger.target)) >
                    Vector3::Distance(eye, AimPointOf(*threat))) {
                Lift(finger, frame);
                return;
            }
        }
        FollowTarget(finger, frame);
        return;
    }
    if (!controller) return;
    // Pressing before the boulder is ready would start an aim with nothing to throw.
    if (auto* earth = dynamic_cast<Hands::EarthHand*>(controller->Hand()); earth && !earth->BoulderReady())
        return;
    Engine::Behaviour* target = ChooseTarget(finger);
    if (!target) {
        // With nobody to aim at the wait is cancelled, so the next target to appear is not
        // attacked at once.
        finger.readyFrame = -1;
        return;
    }
    // Seen now, acted on after a person's reaction time.
    if (finger.readyFrame < 0) finger.readyFrame = frame + ReactionDelay();
    // The target is chosen again in every waiting frame, so the press goes to the best one at that
    // moment, not to the one that started the wait.
    if (frame < finger.readyFrame) return;
    finger.target = target;
    // StartAim reads finger.target, so it is assigned beforehand and taken back on failure.
    // readyFrame stays in the past, so the next attempt comes without a further delay.
    if (!StartAim(finger, *controller, frame)) finger.target = nullptr;
}

// Expects a controller that passed ControllerFor and a finger whose target is set. False means
// that no touch was sent and the finger is still up.
bool AutoPlayer::StartAim(Finger& finger, Hands::AimHandController& controller, int64_t frame) {
    UI::Control::HandInput& input = *controller.Input();
    const Engine::Rect region = ScreenRect(*input.Region());
    // FingerTarget reads the controller, the saved aim and the press position, so all three are
    // filled in before it is called.
    finger.controller = &controller;
    finger.savedAim = controller.GetAim()->Target()->localPosition();
    // Where the finger will have to go, seen from the region's centre: the press point is then
    // chosen so that the whole drag stays on the screen.
    finger.pressPos = region.center();
    Vector2 end;
    if (!FingerTarget(finger, *finger.target, end)) return false;
    // The drag depends only on the aim point's move, not on where the finger starts, so the vector
    // measured from the centre holds for any press point.
    const Vector2 drag = end - finger.pressPos;
    const Vector2 size = ScreenSize();
    const float margin = 2;
    // Limits one axis so that both start and end fit. For a region from 0 to 400, a screen of 1000
    // and a drag of 800, a is 2 and b is 198: a wish of 200 becomes 198 and the drag ends at 998.
    // If a exceeds b no start fits, and only the region counts; FollowTarget then clamps the end.
    auto place = [&](float wanted, float lo, float hi, float d, float screen) {
        float a = std::max(lo + margin, margin - d), b = std::min(hi - margin, screen - margin - d);
        if (a > b) return Engine::Mathf::Clamp(wanted, lo + margin, hi - margin);
        return Engine::Mathf::Clamp(wanted, a, b);
    };
    Vector2 jitter{_random.Range(-_settings.pressJitter, _settings.pressJitter),
                   _random.Range(-_settings.pressJitter, _settings.pressJitter)};
    Vector2 wanted = region.center() + jitter;
    Vector2 press{place(wanted.x, region.x, region.x + region.width, drag.x, size.x),
                  place(wanted.y, region.y, region.y + region.height, drag.y, size.y)};
    // Something else of the interface may lie over the region there: try points toward its middle.
    bool lands = TouchLandsOn(press, *input.gameObject());
    // Each try halves the distance to the centre, so after four tries a sixteenth of it is left.
    for (int i = 1; i <= 4 && !lands; ++i) {
        press = Vector2::Lerp(press, region.center(), 0.5f);
        lands = TouchLandsOn(press, *input.gameObject());
    }
    if (!lands) return false;
    // The real press point replaces the centre used for the calculation; later calls of
    // FingerTarget measure from it.
    finger.pressPos = press;
    finger.position = press;
    finger.down = true;
    // Health and frame at the press are the baseline for the give-up time in Fight.
    finger.targetHealth = HealthOf(*finger.target);
    finger.progressFrame = frame;
    finger.downFrame = frame;
    _touches.Down(frame, finger.id, press);
    ++_aims;
    return true;
}

// Moves the held finger one step toward where the target now requires it. The point is computed
// anew each frame, so a moving target is followed.
void AutoPlayer::FollowTarget(Finger& finger, int64_t frame) {
    Engine::Behaviour& target = *finger.target;
    float health = HealthOf(target);
    // Any loss of health counts as progress and restarts the give-up time, whatever caused it.
    if (health < finger.targetHealth) finger.progressFrame = frame;
    finger.targetHealth = health;
    Vector2 wanted;
    if (!FingerTarget(finger, target, wanted)) {
        Lift(finger, frame);
        return;
    }
    wanted = ClampToScreen(wanted);
    // dragFrames is the time for crossing the whole screen width: at 1080 pixels and 20 frames the
    // finger moves at most 54 pixels per frame. The lower limit of 1 avoids a division by zero.
    const float step = ScreenSize().x / static_cast<float>(std::max(_settings.dragFrames, 1));
    Vector2 delta = wanted - finger.position;
    float length = delta.magnitude();
    // A finger held perfectly still on its press point would read as a tap for the first moments.
    if (length < 0.5f && finger.position == finger.pressPos) {
        // One pixel to the right is enough to leave the press point. Afterwards the position
        // differs from pressPos and this case no longer applies.
        wanted = finger.position + Vector2{1, 0};
        delta = wanted - finger.position;
        length = 1;
    }
    // A thrown power lets go once it points at the target (near enough, or after a while on a moving
    // one): the release throws.
    if (dynamic_cast<Hands::EarthHand*>(finger.controller->Hand()) &&
        (length < kThrowAimPixels || frame - finger.downFrame > kThrowAimFrames)) {
        Lift(finger, frame);
        return;
    }
    // Close enough: the finger rests and no move is sent, but it stays down so a beam keeps
    // firing.
    if (length < 0.5f) return;
    // The last step lands exactly on the goal; longer ways are shortened to step, so the finger
    // cannot overshoot and swing back.
    Vector2 next = length <= step ? wanted : finger.position + delta * (step / length);
    finger.position = next;
    _touches.Move(frame, finger.id, next);
}

// Ends the touch at the finger's last position, which for a boulder is also the throw. The finger
// needs a new reaction time before its next press, and no other gesture starts before the next
// frame. abandoned is kept, since ChooseTarget needs it afterwards.
void AutoPlayer::Lift(Finger& finger, int64_t frame) {
    _touches.Up(frame, finger.id, finger.position);
    finger.down = false;
    finger.target = nullptr;
    finger.controller = nullptr;
    finger.readyFrame = frame + ReactionDelay();
    _freeFrame = frame + 1;
}

}  // namespace Autoplay
