/*
 * Stores pointer events as they arrive and turns them into at most one touch per finger at each
 * Poll. Press adds a finger, Move, Release and Cancel alter the live one, and Poll reports its
 * state and drops it once its end has gone out. An ended finger stays in the list until then, so
 * its pointer can already be pressed again as a new finger.
 */
#include "app/frontend/PointerTouchSource.h"

#include <algorithm>

namespace Frontend {

using Engine::Touch;
using Engine::TouchPhase;

PointerTouchSource::Finger* PointerTouchSource::Live(int64_t pointer) {
    for (Finger& f : _fingers)
        if (f.pointer == pointer && f.end == End::None) return &f;
    return nullptr;
}

bool PointerTouchSource::IsDown(int64_t pointer) const {
    return const_cast<PointerTouchSource*>(this)->Live(pointer) != nullptr;
}

int PointerTouchSource::FreeId() const {
    for (int id = 0;; ++id) {
        // Fingers still waiting to report their end count as used, so two touches in one poll
        // never share an id.
        bool used =
            std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; });
        if (!used) return id;
    }
}

void PointerTouchSource::Press(int64_t pointer, Engine::Vector2 position) {
    if (Live(pointer)) return;
    _fingers.push_back({pointer, FreeId(), position, position});
}

void PointerTouchSource::Move(int64_t pointer, Engine::Vector2 position) {
    if (Finger* f = Live(pointer)) f->position = position;
}

void PointerTouchSource::Release(int64_t pointer, Engine::Vector2 position) {
    if (Finger* f = Live(pointer)) {
        f->position = position;
        f->end = End::Released;
    }
}

void PointerTouchSource::Cancel(int64_t pointer) {
    if (Finger* f = Live(pointer)) f->end = End::Canceled;
}

void PointerTouchSource::CancelAll() {
    for (Finger& f : _fingers)
        if (f.end == End::None) f.end = End::Canceled;
}

void PointerTouchSource::Poll(int64_t, std::vector<Touch>& out) {
    for (Finger& f : _fingers) {
        Touch t;
        t.fingerId = f.id;
        if (!f.began) {
            // The press comes first, where it happened; later moves and the end follow next frames.
            f.began = true;
            t.phase = TouchPhase::Began;
            // Still the press position, since nothing else writes `reported` before this. Press at
            // (10, 10), move to (14, 10) and release in one frame: this poll gives Began at (10,
            // 10), the next Ended at (14, 10) with a delta of (4, 0).
            t.position = f.reported;
            out.push_back(t);
            continue;
        }
        t.position = f.position;
        t.deltaPosition = f.position - f.reported;
        if (f.end == End::Released)
            t.phase = TouchPhase::Ended;
        else if (f.end == End::Canceled)
            t.phase = TouchPhase::Canceled;
        else
            t.phase = t.deltaPosition == Engine::Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        f.reported = f.position;
        f.gone = f.end != End::None;
        out.push_back(t);
    }
    // Removal waits until the loop is over, as erasing within it would upset the iteration.
    std::erase_if(_fingers, [](const Finger& f) { return f.gone; });
}

}  // namespace Frontend
