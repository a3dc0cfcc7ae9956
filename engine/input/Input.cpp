#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/ModuleState.h"

namespace Engine {

namespace {

struct InputState {
    ITouchSource* source = nullptr;
    bool multiTouch = true;
    int followed = -1;                // with multi-touch off: the finger followed, or -1
    std::vector<int> ignored;         // fingers dropped until they lift
    std::vector<Touch> raw, touches;  // reused every frame
    std::vector<Touch> lastReported;  // what the game saw last frame, to cancel when dropping
    std::vector<int> toCancel;        // dropped since the last update, to report once as Canceled
};

InputState& State() {
    static InputState s;
    return s;
}

bool Contains(const std::vector<int>& v, int id) {
    return std::find(v.begin(), v.end(), id) != v.end();
}

// Drops every finger the game currently sees, except `keep`.
void DropReported(InputState& s, int keep) {
    for (const Touch& t : s.lastReported) {
        if (!t.IsDown() || t.fingerId == keep || Contains(s.ignored, t.fingerId)) continue;
        s.ignored.push_back(t.fingerId);
        s.toCancel.push_back(t.fingerId);
    }
}

}  // namespace

void Input::SetTouchSource(ITouchSource* source) {
    State().source = source;
}
ITouchSource* Input::TouchSource() {
    return State().source;
}

void Input::Update(int64_t frame) {
    InputState& s = State();
    s.raw.clear();
    s.touches.clear();
    if (s.source) s.source->Poll(frame, s.raw);

    for (const Touch& t : s.raw) {
        if (Contains(s.toCancel, t.fingerId)) {
            Touch c = t;
            c.phase = TouchPhase::Canceled;
            c.deltaPosition = {};
            s.touches.push_back(c);
            continue;
        }
        if (Contains(s.ignored, t.fingerId)) continue;
        if (!s.multiTouch) {
            if (s.followed < 0 && t.phase == TouchPhase::Began) s.followed = t.fingerId;
            if (t.fingerId != s.followed) {
                if (t.IsDown()) s.ignored.push_back(t.fingerId);
                continue;
            }
        }
        s.touches.push_back(t);
    }
    // Fingers dropped while the source no longer reports them need no cancel.
    s.toCancel.clear();
    // A finger that lifted is no longer ignored or followed: its id may come back as a new touch.
    for (const Touch& t : s.raw) {
        if (t.IsDown()) continue;
        std::erase(s.ignored, t.fingerId);
        if (s.followed == t.fingerId) s.followed = -1;
    }
    // Ids the source stopped reporting without an end are forgotten too.
    std::erase_if(s.ignored, [&](int id) {
        return std::none_of(s.raw.begin(), s.raw.end(), [&](const Touch& t) { return t.fingerId == id; });
    });
    if (s.followed >= 0 && std::none_of(s.raw.begin(), s.raw.end(), [&](const Touch& t) {
            return t.fingerId == s.followed && t.IsDown();
        }))
        s.followed = -1;
    s.lastReported = s.touches;
}

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

const Touch& Input::GetTouch(int index) {
    auto& t = State().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw ArgumentOutOfRangeError("Input::GetTouch: index " + std::to_string(index) +
                                      " is out of range (" + std::to_string(t.size()) + " touches)");
    return t[static_cast<size_t>(index)];
}

std::span<const Touch> Input::touches() {
    return State().touches;
}

bool Input::multiTouchEnabled() {
    return State().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    InputState& s = State();
    if (s.multiTouch == enabled) return;
    s.multiTouch = enabled;
    if (enabled) {
        s.followed = -1;
        return;
    }
    // Keep the first finger the game sees, drop the rest.
    s.followed = -1;
    for (const Touch& t : s.lastReported) {
        if (t.IsDown()) {
            s.followed = t.fingerId;
            break;
        }
    }
    DropReported(s, s.followed);
}

void Input::ResetInputAxes() {
    InputState& s = State();
    DropReported(s, -1);
    s.followed = -1;
}

void Input::Reset() {
    InputState& s = State();
    s = InputState{};
}

namespace {
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { Input::Reset(); });
}  // namespace

}  // namespace Engine
