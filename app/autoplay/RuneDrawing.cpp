/*
 * Plans a rune as a list of timed finger positions and plays it back through the scripted touch
 * source. Plan fills the trace and rewinds it; Step then has to be called once per frame, because
 * the samples are spaced one frame apart. Abort may come at any moment and leaves the object ready
 * for the next Plan.
 */
#include "app/autoplay/RuneDrawing.h"

#include <algorithm>

#include "app/autoplay/ScreenReading.h"
#include "engine/gestures/DrawDetector.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/PlayerProfile.h"
#include "game/spells/SpellCaster.h"

namespace Autoplay {

using Engine::Vector2;

// The floor of 1 keeps the sample interval finite when the rate is zero or negative.
RuneDrawing::RuneDrawing(Engine::RandomGenerator& random, float framesPerSecond)
    : _random(random), _framesPerSecond(std::max(framesPerSecond, 1.0f)) {
    _style.sampleInterval = 1.0f / _framesPerSecond;
}

bool RuneDrawing::Plan(const SpellCaster& caster, float freeBottom,
                       const Engine::Gestures::GesturePattern* rune) {
    _trace.clear();
    _next = 0;
    const Engine::Gestures::DrawDetector* detector = caster.Detector();
    const SpellBookData* book = caster.Spells();
    auto* surface = caster.gameObject()->GetComponent<Engine::RectTransform>();
    if (!detector || !book || !surface) return false;
    // The rune being shown, else those a person has learnt: the runes of the spells they own.
    std::vector<const Engine::Gestures::GesturePattern*> owned;
    // A rune passed in is drawn whether or not its spell is owned; one without templates leaves
    // the list empty and the plan fails.
    if (rune) {
        if (!rune->templates().empty()) owned.push_back(rune);
    } else {
        for (const auto& pattern : detector->patterns()) {
            const SpellDataBase* spell = nullptr;
            if (pattern && !pattern->templates().empty() && book->TryGetValue(pattern->id(), spell) &&
                Profile::PlayerProfile::SpellUnlocked(spell->Id()))
                owned.push_back(pattern.get());
        }
    }
    if (owned.empty()) return false;
    const Engine::Rect screen = ScreenRect(*surface);
    // With a surface 500 wide and 1000 high from y = 0 and freeBottom at 400, the free part is 500
    // by 600, so room is 500, the size 250 and the speed 1000. A freeBottom above the surface
    // leaves zero height, which the room check refuses.
    const float bottom = std::clamp(freeBottom, screen.y, screen.y + screen.height);
    const Engine::Rect free{screen.x, bottom, screen.width, screen.y + screen.height - bottom};
    const float room = std::min(free.width, free.height);
    if (room < 80) return false;
    const auto* pattern = owned[static_cast<size_t>(_random.Range(0, static_cast<int>(owned.size())))];
    const auto& drawing = pattern->templates()[static_cast<size_t>(
        _random.Range(0, static_cast<int>(pattern->templates().size())))];
    // A rune a few centimetres across, drawn in well under a second, whatever the screen's pixels.
    _style.size = room * 0.5f;
    _style.speed = _style.size * 4;
    Engine::Gestures::TraceLikeAHand(drawing, free.center(), _style, _random, _trace);
    const Vector2 size = Engine::Screen::size();
    for (auto& p : _trace)
        p.position = {std::clamp(p.position.x, 1.0f, size.x - 1), std::clamp(p.position.y, 1.0f, size.y - 1)};
    // If something else covers the starting point the stroke would go to that, so the trace is
    // dropped and active() stays false.
    if (_trace.empty() || !TouchLandsOn(_trace.front().position, *caster.gameObject())) {
        _trace.clear();
        return false;
    }

    return true;
}

bool RuneDrawing::Step(Engine::ScriptedTouchSource& touches, int fingerId, int64_t frame) {
    // With three samples the calls give down, move, move, up; the fourth returns false, and later
    // calls touch nothing.
    if (_trace.empty() || _next > _trace.size()) return false;
    if (_next == 0)
        touches.Down(frame, fingerId, _trace.front().position);
    else if (_next < _trace.size())
        touches.Move(frame, fingerId, _trace[_next].position);
    else
        touches.Up(frame, fingerId, _trace.back().position);
    ++_next;
    return _next <= _trace.size();
}

void RuneDrawing::Abort(Engine::ScriptedTouchSource& touches, int fingerId, int64_t frame) {
    // At 0 the finger never went down, and past the size it has already lifted; in between, it
    // lifts where the last played sample left it.
    if (_next > 0 && _next <= _trace.size()) touches.Up(frame, fingerId, _trace[_next - 1].position);
    _trace.clear();
    _next = 0;
}

}  // namespace Autoplay
