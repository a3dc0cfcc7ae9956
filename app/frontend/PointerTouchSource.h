#pragma once
// Live pointers (the mouse's left button, fingers on a touch screen) as the engine's touches. The
// window feeds it events as they come; the input phase polls it once a frame.
//
// Every press becomes a finger with the smallest free id (0, 1, ...). Moves within a frame are
// merged into one Moved at the latest position. A finger reports one phase per frame, so a press and
// release that fall into the same frame still give Began, then Ended in the next frame, and a tap
// is never lost.

#include <cstdint>
#include <vector>

#include "engine/input/Touch.h"

namespace Frontend {

class PointerTouchSource final : public Engine::ITouchSource {
public:
    // The mouse's pointer key; touch screens' fingers use the platform's ids, which are not negative.
    static constexpr int64_t kMousePointer = -1;

    // `pointer` names the device's pointer (the mouse, or a touch screen's finger); positions are
    // engine screen pixels, origin bottom-left. A press of a pointer that is already down is ignored.
    void Press(int64_t pointer, Engine::Vector2 position);
    void Move(int64_t pointer, Engine::Vector2 position);
    void Release(int64_t pointer, Engine::Vector2 position);
    // The system took the pointer away (the window lost focus): Canceled, not a release.
    void Cancel(int64_t pointer);
    void CancelAll();

    void Poll(int64_t frame, std::vector<Engine::Touch>& out) override;

    // Whether the pointer is held down.
    bool IsDown(int64_t pointer) const;
    // No finger down and none waiting to report its end.
    bool Idle() const { return _fingers.empty(); }

private:
    enum class End : uint8_t { None, Released, Canceled };
    struct Finger {
        int64_t pointer;
        int id;
        Engine::Vector2 position;  // latest
        Engine::Vector2 reported;  // as last reported
        bool began = false;        // Began reported
        End end = End::None;
        bool gone = false;  // its end was reported
    };
    Finger* Live(int64_t pointer);
    int FreeId() const;

    std::vector<Finger> _fingers;  // in the order they were pressed
};

}  // namespace Frontend
