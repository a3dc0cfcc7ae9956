#pragma once
// A touch source that plays a script of frame-stamped finger actions: for tests, and for the
// built-in player, which drives the game through the same path as a person's fingers.

#include <cstdint>
#include <vector>

#include "engine/input/Touch.h"

namespace Engine {

class ScriptedTouchSource final : public ITouchSource {
public:
    enum class Action { Down, Move, Up, Cancel };

    // Each action takes effect at the first poll of frame `frame` or later. A finger reports one
    // phase per frame, so a second action for the same finger waits for the next frame (a down and
    // an up stamped with the same frame give Began, then Ended one frame later).
    void Down(int64_t frame, int fingerId, Vector2 position);
    void Move(int64_t frame, int fingerId, Vector2 position);
    void Up(int64_t frame, int fingerId, Vector2 position);
    void Cancel(int64_t frame, int fingerId);

    // Down at `frame`, up at the same place `holdFrames` frames later.
    void Tap(int64_t frame, int fingerId, Vector2 position, int holdFrames = 1);
    // Down at `from` on `frame`, `steps` evenly spaced moves one frame apart ending at `to`, then up
    // at `to` one frame after the last move.
    void Drag(int64_t frame, int fingerId, Vector2 from, Vector2 to, int steps);

    void Poll(int64_t frame, std::vector<Touch>& out) override;

    // No action pending and no finger down.
    bool Idle() const { return _pending.empty() && _fingers.empty(); }
    bool IsDown(int fingerId) const;

private:
    struct Event {
        int64_t frame;
        Action action;
        int fingerId;
        Vector2 position;
    };
    struct Finger {
        int id;
        Vector2 position;
    };
    void Schedule(Event e);
    Finger* Find(int fingerId);

    std::vector<Event> _pending;  // ordered by frame, then by the order they were scheduled
    std::vector<Finger> _fingers;
    std::vector<int> _acted;  // fingers that changed this poll; kept to avoid allocating per frame
};

}  // namespace Engine
