#pragma once
// Tweens: values animated over time through a getter and a setter, and sequences of them.
//
// A tween belongs to a TweenEngine, which the runtime advances once per frame in its frame phase
// (after the routines). A tween created before that phase takes its first step in the same frame.
// The start value is read when the tween starts, that is at its first step after its delay (for a
// tween inside a sequence, when the sequence reaches it). Finished tweens are dropped by the engine:
// a handle to them stays valid and reads as inactive.
//
// Callbacks may do anything, including killing or completing this or any other tween and creating
// new ones: a tween that is finishing or finished ignores further Kill and Complete calls, and tweens
// created during a step take their first step in the next frame.
//
// A tween may be bound to a target (SetTarget). It stops, silently, at its first step after the
// target reports that it is gone, and TweenEngine::Kill/Complete(targetId) reach every top-level tween
// bound to that id.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace Engine {

namespace detail {
class TweenNode;
class SequenceNode;
}  // namespace detail

class TweenEngine;

enum class LoopType {
    Restart,      // every cycle runs from the start value to the end value
    Yoyo,         // odd cycles run backwards
    Incremental,  // every cycle continues from where the last one ended (not for rotations)
};

// Liveness test of a tween's target: true while the target exists.
using TweenAliveCheck = std::function<bool()>;

// A handle to a tween or a sequence. Copies refer to the same tween; a default handle refers to none
// and every call on it does nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsValid() const { return _node != nullptr; }
    // Not yet finished: neither completed nor killed, and its target (if bound) not destroyed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Ran to its end (by time or by Complete).
    bool IsComplete() const;
    // Seconds since the tween began, its delay included; sequences' children count from their slot.
    float elapsed() const;
    // Seconds of one cycle, without the delay.
    float duration() const;
    // Number of cycles; -1 for endless.
    int loops() const;

    // Stops the tween where it is, firing nothing. With `complete`, it first completes with callbacks.
    void Kill(bool complete = false);
    // Jumps to the end of the last cycle (of the current cycle for endless loops), applies the end
    // values and ends the tween. `withCallbacks` fires, in time order, every callback still due (the
    // steps of a sequence, the children's and then the tween's own OnComplete); without it nothing
    // fires. A tween inside a sequence is completed through its sequence only.
    void Complete(bool withCallbacks = true);
    void Pause();
    void Play();

    bool operator==(const TweenHandle& o) const { return _node == o._node; }

protected:
    friend class TweenEngine;
    friend class Sequence;
    explicit TweenHandle(std::shared_ptr<detail::TweenNode> node) : _node(std::move(node)) {}

    void SetDelayImpl(float seconds);
    void SetLoopsImpl(int loops, LoopType type);
    void SetUnscaledImpl(bool unscaled);
    void SetTargetImpl(uint64_t targetId, TweenAliveCheck alive);
    void OnStartImpl(std::function<void()> fn);
    void OnUpdateImpl(std::function<void()> fn);
    void OnCompleteImpl(std::function<void()> fn);

    std::shared_ptr<detail::TweenNode> _node;
};

// The settings shared by tweens and sequences, returning the handle's own type for chaining.
// Settings only take effect before the tween starts (delay, loops) or at any time (callbacks).
template <class Self>
class TweenSettings : public TweenHandle {
public:
    // Wait before the first cycle (seconds, default 0). Negative or NaN counts as 0.
    Self& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return Me();
    }
    // Number of cycles (default 1); -1 loops for ever. 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        SetLoopsImpl(loops, type);
        return Me();
    }
    // With true the tween advances by the unscaled frame time (default false: the scaled one).
    Self& SetUpdate(bool ignoreTimeScale) {
        SetUnscaledImpl(ignoreTimeScale);
        return Me();
    }
    // Binds the tween to an object: `targetId` is the object's instance id, `alive` reads whether
    // it still exists.
    Self& SetTarget(uint64_t targetId, TweenAliveCheck alive) {
        SetTargetImpl(targetId, std::move(alive));
        return Me();
    }
    // Fires once, when the tween starts (after its delay, before its first value is applied).
    Self& OnStart(std::function<void()> fn) {
        OnStartImpl(std::move(fn));
        return Me();
    }
    // Fires after every step that applied a value.
    Self& OnUpdate(std::function<void()> fn) {
        OnUpdateImpl(std::move(fn));
        return Me();
    }
    // Fires once, when the last cycle ends.
    Self& OnComplete(std::function<void()> fn) {
        OnCompleteImpl(std::move(fn));
        return Me();
    }

protected:
    using TweenHandle::TweenHandle;
    Self& Me() { return static_cast<Self&>(*this); }
};

// A tween of one value.
class Tween final : public TweenSettings<Tween> {
public:
    Tween() = default;
    // Easing of every cycle (default OutQuad, the usual default for interface motion).
    // `overshoot` only affects the back eases.
    Tween& SetEase(Ease ease, float overshoot = DefaultBackOvershoot);

private:
    friend class TweenEngine;
    using TweenSettings::TweenSettings;
};

// A timeline of tweens, intervals and callbacks. Build it before it starts (in the same frame that
// creates it); a running sequence refuses further steps with a logged error. Sequences loop with
// Restart only: children go back to their start values and every step runs again.
class Sequence final : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    // Puts `tween` after everything added so far.
    Sequence& Append(const TweenHandle& tween);
    // Starts `tween` together with the last tween or interval added by Append, Insert or Join (at the
    // start of the timeline if there is none).
    Sequence& Join(const TweenHandle& tween);
    // Puts `tween` at `atPosition` seconds from the start of the timeline.
    Sequence& Insert(float atPosition, const TweenHandle& tween);
    // Adds `seconds` of waiting at the end.
    Sequence& AppendInterval(float seconds);
    // Shifts everything added so far by `seconds` and waits that long at the start.
    Sequence& PrependInterval(float seconds);
    // Calls `fn` once the timeline reaches its current end.
    Sequence& AppendCallback(std::function<void()> fn);
    // Calls `fn` when the timeline reaches `atPosition` seconds.
    Sequence& InsertCallback(float atPosition, std::function<void()> fn);

private:
    friend class TweenEngine;
    using TweenSettings::TweenSettings;
    detail::SequenceNode* Node() const;
};

template <class T>
inline constexpr bool IsTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;

// Owns and advances tweens. The runtime drives Default(); tests may drive their own engine.
class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    static TweenEngine& Default();

    // A tween from the getter's value (read when the tween starts) to `end` over `duration`
    // seconds. Quaternions run along the shortest arc (slerp); colours per channel.
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        static_assert(IsTweenable<T>, "tweens animate float, Vector2, Vector3, Quaternion or Color values");
        return MakeTween(std::move(getter), std::move(setter), end, duration);
    }
    Sequence NewSequence();

    // Advances every playing tween: `deltaTime` is the scaled frame time and `unscaledDeltaTime`
    // the real one, in seconds (typically 1/60 each).
    void Update(float deltaTime, float unscaledDeltaTime);

    // Kills every top-level tween bound to `targetId`; returns how many. With `complete`, they
    // are completed with callbacks first.
    int Kill(uint64_t targetId, bool complete = false);
    // Completes every top-level tween bound to `targetId`; returns how many.
    int Complete(uint64_t targetId, bool withCallbacks = true);
    void KillAll(bool complete = false);
    // Top-level tweens still active (a sequence counts once).
    int ActiveCount() const;
    bool IsTweening(uint64_t targetId) const;

private:
    friend class TweenHandle;
    friend class Sequence;
    friend class detail::TweenNode;
    friend class detail::SequenceNode;
    Tween MakeTween(std::function<float()> g, std::function<void(float)> s, float end, float d);
    Tween MakeTween(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d);
    Tween MakeTween(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d);
    Tween MakeTween(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end,
                    float d);
    Tween MakeTween(std::function<Color()> g, std::function<void(Color)> s, Color end, float d);
    void Add(std::shared_ptr<detail::TweenNode> node);
    void MarkDirty() { _dirty = true; }
    void Compact();
    std::vector<std::shared_ptr<detail::TweenNode>> Matching(uint64_t targetId) const;

    std::vector<std::shared_ptr<detail::TweenNode>> _tweens;
    int _updating = 0;
    bool _dirty = false;
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::LoopType> {
    static constexpr std::string_view What = "loop type";
    static constexpr std::pair<Engine::LoopType, std::string_view> Names[] = {
        {Engine::LoopType::Restart, "Restart"},
        {Engine::LoopType::Yoyo, "Yoyo"},
        {Engine::LoopType::Incremental, "Incremental"},
    };
};
