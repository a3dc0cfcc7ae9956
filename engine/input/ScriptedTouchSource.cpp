/*
 * Plays a script of finger actions back as touches, frame by frame. The scheduling calls only
 * queue events in frame order; Poll takes out those that are due, applies them to the fingers it
 * holds and reports one touch per finger. A finger changes phase at most once per Poll, and what
 * is left over waits in the queue. Polling consumes events, so a second call for the same frame
 * does not repeat the first.
 */
#include "engine/input/ScriptedTouchSource.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

std::string_view ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

// A frame that has already passed is accepted: the next Poll takes the event along with the others
// that are due.
void ScriptedTouchSource::Schedule(Event e) {
    // Stable: after every event of the same or an earlier frame.
    auto at = std::upper_bound(_pending.begin(), _pending.end(), e.frame,
                               [](int64_t f, const Event& x) { return f < x.frame; });
    _pending.insert(at, e);
}

void ScriptedTouchSource::Down(int64_t frame, int fingerId, Vector2 position) {
    Schedule({frame, Action::Down, fingerId, position});
}
void ScriptedTouchSource::Move(int64_t frame, int fingerId, Vector2 position) {
    Schedule({frame, Action::Move, fingerId, position});
}
void ScriptedTouchSource::Up(int64_t frame, int fingerId, Vector2 position) {
    Schedule({frame, Action::Up, fingerId, position});
}
// No position is needed, as Poll reports the cancel where the finger last was.
void ScriptedTouchSource::Cancel(int64_t frame, int fingerId) {
    Schedule({frame, Action::Cancel, fingerId, {}});
}

void ScriptedTouchSource::Tap(int64_t frame, int fingerId, Vector2 position, int holdFrames) {
    Down(frame, fingerId, position);
    Up(frame + std::max(holdFrames, 1), fingerId, position);
}

// With frame 10 and 4 steps, the finger goes down at 10, moves a quarter of the way in each of
// frames 11 to 14 and lifts at 15, without a further change of position.
void ScriptedTouchSource::Drag(int64_t frame, int fingerId, Vector2 from, Vector2 to, int steps) {
    steps = std::max(steps, 1);
    Down(frame, fingerId, from);
    for (int i = 1; i <= steps; ++i)
        Move(frame + i, fingerId, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Up(frame + steps + 1, fingerId, to);
}

ScriptedTouchSource::Finger* ScriptedTouchSource::Find(int fingerId) {
    for (auto& f : _fingers)
        if (f.id == fingerId) return &f;
    return nullptr;
}

// Tells the state after the last Poll: a scheduled down does not count until it is polled, and a
// finger reported as ended is already gone.
bool ScriptedTouchSource::IsDown(int fingerId) const {
    return std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.id == fingerId; });
}

void ScriptedTouchSource::Poll(int64_t frame, std::vector<Touch>& out) {
    size_t first = out.size();
    // Fingers held from earlier frames start as stationary.
    for (const Finger& f : _fingers) out.push_back(Touch{f.id, TouchPhase::Stationary, f.position, {}});

    // The pointer is into out, which a push_back can move, so it is looked up afresh for each
    // event.
    auto touchOf = [&](int fingerId) -> Touch* {
        for (size_t i = first; i < out.size(); ++i)
            if (out[i].fingerId == fingerId) return &out[i];
        return nullptr;
    };
    _acted.clear();
    auto acted = [&](int fingerId) {
        return std::find(_acted.begin(), _acted.end(), fingerId) != _acted.end();
    };

    size_t i = 0;
    // Skipped frames are caught up one phase at a time: if a tap's down at 10 and up at 11 are
    // both due at frame 12, this Poll reports Began and the next one Ended. The index advances
    // only past events kept back, since an erase moves the next event into its place.
    while (i < _pending.size() && _pending[i].frame <= frame) {
        // A copy, because the erase below would invalidate a reference.
        const Event e = _pending[i];
        if (acted(e.fingerId)) {
            ++i;  // this finger already changed phase this frame: keep the action for the next one
            continue;
        }
        _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
        Touch* t = touchOf(e.fingerId);
        Finger* f = Find(e.fingerId);
        std::string finger = std::to_string(e.fingerId);
        switch (e.action) {
            case Action::Down:
                // An ignored event is used up but does not mark the finger as acted, so a later
                // due event for it can still run in this Poll.
                if (f) {
                    Log::Warning("ScriptedTouchSource:: finger " + finger + " is already down; down ignored");
                    break;
                }
                _fingers.push_back({e.fingerId, e.position});
                out.push_back(Touch{e.fingerId, TouchPhase::Began, e.position, {}});
                _acted.push_back(e.fingerId);
                break;
            case Action::Move:
            case Action::Up:
                if (!f) {
                    Log::Warning("ScriptedTouchSource:: finger " + finger + " is not down; " +
                                 (e.action == Action::Move ? "move" : "up") + " ignored");
                    break;
                }
                // t is set whenever f is: held fingers got their touch at the start, and a down
                // adds both.
                t->deltaPosition = e.position - f->position;
                t->position = e.position;
                t->phase =
                    e.action == Action::Up
                        ? TouchPhase::Ended
                        : (t->deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary);
                f->position = e.position;
                _acted.push_back(e.fingerId);
                break;
            case Action::Cancel:
                if (!f) {
                    Log::Warning("ScriptedTouchSource:: finger " + finger + " is not down; cancel ignored");
                    break;
                }
                t->phase = TouchPhase::Canceled;
                _acted.push_back(e.fingerId);
                break;
        }
    }
    // Lifted and cancelled fingers are dropped only after their final touch is in out, so the next
    // Poll no longer reports them and the id can go down again.
    std::erase_if(_fingers, [&](const Finger& f) {
        Touch* t = touchOf(f.id);
        return t && !t->IsDown();
    });
}

}  // namespace Engine
