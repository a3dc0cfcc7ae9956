/*
 * Runs value tweens and sequences over time. Handles share ownership of a node that holds the
 * state; TweenEngine keeps the top-level nodes in a list and, on each Update, passes the running
 * ones their new elapsed time through GoTo. A ValueNode turns that time into a value for its
 * setter, while a SequenceNode passes it on to its children, which the engine no longer drives
 * itself. Callbacks may kill, complete or create tweens in mid-step, so the code rechecks Done
 * before going on, and finished nodes leave the list only in Compact, outside the update loop.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleState.h"

namespace Engine {

namespace detail {

namespace {

// Calls the callback in `slot` without letting a reassignment of the slot (from inside the call)
// destroy the function while it runs.
void Fire(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    // The destructor puts the function back even when it throws, unless the call stored a new one.
    // While it runs the slot is empty, so a nested Fire of the same slot does nothing.
    struct Restore {
        std::function<void()>& slot;
        std::function<void()>& fn;
        ~Restore() {
            if (!slot) slot = std::move(fn);
        }
    } restore{slot, fn};
    fn();
}

float SanitiseSeconds(float seconds, const char* what) {
    if (seconds >= 0.0f && std::isfinite(seconds)) return seconds;
    Log::Warning(std::string("Tween:: ") + what + " must be a finite number of seconds >= 0, got " +
                 std::to_string(seconds) + "; using 0");
    return 0.0f;
}

template <class T>
T Interpolate(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
Quaternion Interpolate(const Quaternion& a, const Quaternion& b0, float t) {
    // Shortest arc, and unclamped so that back and elastic eases overshoot the rotation too.
    Quaternion b = b0;
    // q and -q are the same rotation; a negative dot product means the long way round, so one end
    // is flipped.
    float d = Quaternion::Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // Near-equal rotations have a sine close to 0, and dividing by it would be unstable. Plain
    // blending is close enough there, and the result is normalised in either case.
    if (d > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(d, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

template <class T>
T Offset(const T& value, const T& start, const T& end, int cycles) {
    // From 0 to 10, cycle 2 adds 20, so that cycle runs from 20 to 30.
    return value + (end - start) * static_cast<float>(cycles);
}
template <>
Quaternion Offset(const Quaternion& value, const Quaternion&, const Quaternion&, int) {
    // Rotations do not accumulate: an Incremental loop of them repeats like Restart.
    return value;
}

}  // namespace

// The state and the stepping shared by value tweens and sequences. Subclasses supply a cycle
// length, Startup and Apply; GoTo decides which cycle a time falls in and when callbacks fire. A
// node ends as completed or killed, and either flag makes later steps do nothing; Rewind lifts
// completed but not killed.
class TweenNode {
public:
    virtual ~TweenNode() = default;

    bool Done() const { return completed || killed; }
    // Not finished and its target (if any) still there; reads without ending the tween.
    bool Running() const { return !Done() && (!alive || alive()); }
    virtual float CycleDuration() const = 0;
    float TotalDuration() const {
        if (loops < 0) return std::numeric_limits<float>::infinity();
        // The delay counts once, not per cycle: delay 1, cycle 2 and 3 loops make 7 seconds.
        return delay + CycleDuration() * static_cast<float>(loops);
    }

    // Moves the tween forward to `time` seconds after its beginning (delay included), applying the
    // value there; with `callbacks` it fires OnStart, OnUpdate and OnComplete as they fall due.
    void GoTo(float time, bool callbacks) {
        if (Done() || !CheckAlive()) return;
        elapsed = time;
        if (elapsed < delay) return;
        if (!started) {
            started = true;
            // Start values are read here, after the delay, not when the tween was created, so
            // changes made in between are respected.
            Startup();
            if (callbacks) Fire(onStart);
            if (Done()) return;
        }
        float cycle = CycleDuration();
        float pos = elapsed - delay;
        // An endless tween with cycles of zero length finishes at once; otherwise the division
        // below would be by zero.
        bool finished = loops >= 0 ? pos >= cycle * static_cast<float>(loops) : cycle <= 0.0f;
        if (finished) {
            int last = std::max(loops, 1) - 1;
            Apply(last, cycle, callbacks);
        } else {
            // At pos 5 with 2 second cycles this is cycle 2, 1 second in.
            int n = static_cast<int>(std::floor(pos / cycle));
            Apply(n, pos - cycle * static_cast<float>(n), callbacks);
        }
        if (Done()) return;
        if (callbacks) Fire(onUpdate);
        if (Done() || !finished) return;
        // Set before onComplete runs, so the callback sees a finished tween and a Kill from inside
        // it does nothing.
        completed = true;
        if (engine) engine->MarkDirty();
        if (callbacks) Fire(onComplete);
    }

    virtual void SetEase(Ease, float) {}

    // Back to the state before the first cycle, for a sequence that loops.
    virtual void Rewind() {
        // started stays true, so a replay neither reads the start values again nor fires onStart
        // again.
        elapsed = 0;
        completed = false;
    }

    // False (and the tween killed) once the target reports that it is gone.
    bool CheckAlive() {
        if (killed) return false;
        if (alive && !alive()) {
            killed = true;
            if (engine) engine->MarkDirty();
            return false;
        }
        return true;
    }

    TweenEngine* engine = nullptr;
    SequenceNode* parent = nullptr;  // the sequence that owns this tween, if any
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    // 0 means no target; Kill and Complete by id ignore it.
    uint64_t targetId = 0;
    TweenAliveCheck alive;
    std::function<void()> onStart, onUpdate, onComplete;

    float elapsed = 0;
    bool started = false;
    bool paused = false;
    bool completed = false;
    bool killed = false;

protected:
    // Reads the start values.
    virtual void Startup() = 0;
    // Applies cycle `cycle` at `local` seconds into it (0..CycleDuration()).
    virtual void Apply(int cycle, float local, bool callbacks) = 0;
};

// A tween of one value of type T. The getter runs once, at start-up; after that values are
// computed from the stored start and end, so what others write to the property in between is
// overwritten.
template <class T>
class ValueNode final : public TweenNode {
public:
    ValueNode(std::function<T()> g, std::function<void(T)> s, T e, float d)
        : getter(std::move(g)), setter(std::move(s)), end(e), duration(d) {}

    float CycleDuration() const override { return duration; }
    void SetEase(Ease e, float s) override {
        ease = e;
        overshoot = s;
    }

    void Rewind() override {
        // Before start-up, start holds only a default value, which must not reach the setter.
        if (started && CheckAlive()) setter(start);
        TweenNode::Rewind();
    }

    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};
    float duration = 0;
    Ease ease = Ease::OutQuad;
    float overshoot = DefaultBackOvershoot;

protected:
    void Startup() override { start = getter(); }

    void Apply(int cycle, float local, bool) override {
        float t = duration > 0.0f ? local / duration : 1.0f;
        // Odd cycles run backwards: a quarter into cycle 1 gives t = 0.75. With an even number of
        // loops the tween therefore ends on its start value.
        if (loopType == LoopType::Yoyo && (cycle & 1)) t = 1.0f - t;
        float e = Easing::Evaluate(ease, t, overshoot);
        // Takes the ends as stored, since a + (b - a) can differ from b by rounding.
        T value = e == 0.0f ? start : (e == 1.0f ? end : Interpolate(start, end, e));
        if (loopType == LoopType::Incremental && cycle > 0) value = Offset(value, start, end, cycle);
        setter(value);
    }
};

// A timeline of tweens and callbacks. Children share its clock: Advance sets their time from the
// sequence position, so their own paused and unscaled flags have no effect.
class SequenceNode final : public TweenNode {
public:
    struct Item {
        float start = 0;
        std::shared_ptr<TweenNode> child;  // a tween, or none for a callback
        std::function<void()> callback;
        bool fired = false;
    };

    float CycleDuration() const override { return duration; }

    // Whether steps may still be added; logs why not.
    bool CanBuild(const char* what) const {
        // Steps are fixed once time has run, since Advance may already have passed the position of
        // a new one.
        if (started || elapsed > 0.0f || Done()) {
            Log::Error(std::string("Sequence:: ") + what +
                       " refused: the sequence has already started or ended");
            return false;
        }
        return true;
    }

    // Walks up the parents; adding an ancestor as a child would make nodes own each other in a
    // ring.
    bool IsAncestorOrSelf(const TweenNode* node) const {
        for (const TweenNode* n = this; n; n = n->parent)
            if (n == node) return true;
        return false;
    }

    void AddChild(float at, const std::shared_ptr<TweenNode>& child) {
        at = SanitiseSeconds(at, "a sequence position");
        if (child->loops < 0) {
            Log::Warning("Sequence:: a tween with endless loops cannot be nested; it plays one cycle");
            child->loops = 1;
        }
        child->parent = this;
        items.push_back(Item{at, child, nullptr, false});
        lastStart = at;
        // The child's length is taken once, here, which is why its delay and loops are locked from
        // now on. Inserting 1 second at 1.5 into a 2 second timeline extends it to 2.5; at 0.5 it
        // stays 2.
        duration = std::max(duration, at + child->TotalDuration());
        if (engine) engine->MarkDirty();  // the engine drops it from its top-level list
    }

    void AddCallback(float at, std::function<void()> fn) {
        // Leaves lastStart alone, so a following Join still lines up with the last tween or
        // interval.
        items.push_back(Item{SanitiseSeconds(at, "a sequence position"), nullptr, std::move(fn), false});
        duration = std::max(duration, items.back().start);
    }

    void Rewind() override {
        RewindChildren();
        cycleIndex = 0;
        TweenNode::Rewind();
    }

    // Children back to their start values, in reverse order so that the earliest step's start value
    // wins where several animate the same property.
    void RewindChildren() {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->child && !it->child->killed) it->child->Rewind();
            it->fired = false;
        }
        position = 0;
    }

    std::vector<Item> items;
    float duration = 0;   // end of the timeline
    float lastStart = 0;  // where Join puts its tween
    float position = 0;   // within the current cycle
    int cycleIndex = 0;

protected:
    void Startup() override {}

    void Apply(int cycle, float local, bool callbacks) override {
        // Every cycle runs in full, so each fires its callbacks even when one frame spans several.
        while (cycleIndex < cycle) {
            // Finishes the current cycle before starting the next. With a 2 second timeline and a
            // jump from the beginning to 1 second into cycle 2, this plays two full cycles,
            // rewinding after each, then 1 second of the third. After the last cycle there is no
            // rewind, so end values stay.
            Advance(duration, callbacks);
            if (Done()) return;
            RewindChildren();
            ++cycleIndex;
        }
        Advance(local, callbacks);
    }

private:
    // Moves the timeline to `target`, stopping at every start, end and callback on the way so that
    // everything fires in time order (ties in the order the steps were added).
    void Advance(float target, bool callbacks) {
        for (;;) {
            float next = target;
            for (const Item& it : items) {
                if (it.child ? it.child->Done() : it.fired) continue;
                if (it.start > position && it.start < next) next = it.start;
                if (it.child) {
                    float end = it.start + it.child->TotalDuration();
                    if (end > position && end < next) next = end;
                }
            }
            // With tweens at 0 to 1 and 1 to 3, a callback at 2 and a target of 2.5, the stops are
            // 1, 2 and 2.5.
            position = next;
            for (size_t i = 0; i < items.size(); ++i) {
                Item& it = items[i];
                if (it.start > position) continue;
                if (it.child) {
                    if (it.child->Done()) continue;
                    // Compared through the same sum as the boundary above, so a child whose end was
                    // reached gets exactly its full time despite rounding.
                    float total = it.child->TotalDuration();
                    it.child->GoTo(position >= it.start + total ? total : position - it.start, callbacks);
                } else if (!it.fired) {
                    it.fired = true;
                    if (callbacks) Fire(it.callback);
                }
                if (Done()) return;
            }
            if (position >= target) return;
        }
    }
};

}  // namespace detail

using detail::SequenceNode;
using detail::TweenNode;
using detail::ValueNode;

// ---- TweenHandle ----

bool TweenHandle::IsActive() const {
    return _node && _node->Running();
}
bool TweenHandle::IsPlaying() const {
    return IsActive() && !_node->paused;
}
bool TweenHandle::IsComplete() const {
    return _node && _node->completed;
}
float TweenHandle::elapsed() const {
    return _node ? _node->elapsed : 0.0f;
}
float TweenHandle::duration() const {
    return _node ? _node->CycleDuration() : 0.0f;
}
int TweenHandle::loops() const {
    return _node ? _node->loops : 0;
}

void TweenHandle::Kill(bool complete) {
    if (!_node || _node->Done()) return;
    // With complete, the end value is applied and callbacks fire; without it the value stays where
    // it is and none fire. A nested tween is simply killed, since Complete refuses it.
    if (complete && !_node->parent) {
        Complete(true);
        if (_node->Done()) return;
    }
    _node->killed = true;
    if (_node->engine) _node->engine->MarkDirty();
}

void TweenHandle::Complete(bool withCallbacks) {
    if (!_node || _node->Done()) return;
    if (_node->parent) {
        Log::Warning("Tween:: Complete on a tween inside a sequence is ignored; complete the sequence");
        return;
    }
    // Keeps the tween alive even if a callback drops the last other handle to it.
    std::shared_ptr<TweenNode> keep = _node;
    // An endless tween has no end to jump to, so it is cut off after its current cycle: 5 seconds
    // into 2 second cycles gives 3 loops and an end at 6.
    if (keep->loops < 0) {
        float cycle = keep->CycleDuration();
        float pos = std::max(0.0f, keep->elapsed - keep->delay);
        keep->loops = cycle > 0.0f ? static_cast<int>(std::floor(pos / cycle)) + 1 : 1;
    }
    keep->GoTo(keep->TotalDuration(), withCallbacks);
    // Covers the cases where GoTo returned without finishing, so the tween does not stay active.
    if (!keep->Done()) keep->completed = true;
    if (keep->engine) keep->engine->MarkDirty();
}

void TweenHandle::Pause() {
    if (!IsActive()) return;
    if (_node->parent) {
        Log::Warning("Tween:: a tween inside a sequence is paused through its sequence");
        return;
    }
    _node->paused = true;
}

void TweenHandle::Play() {
    if (!IsActive()) return;
    _node->paused = false;
}

void TweenHandle::SetDelayImpl(float seconds) {
    if (!_node) return;
    if (_node->parent) {
        Log::Warning("Tween:: the delay of a tween inside a sequence cannot change");
        return;
    }
    _node->delay = detail::SanitiseSeconds(seconds, "a delay");
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type) {
    if (!_node) return;
    if (_node->parent) {
        Log::Warning("Tween:: the loops of a tween inside a sequence cannot change");
        return;
    }
    // SequenceNode::Apply takes no account of the loop type, so the others are turned into
    // Restart.
    if (dynamic_cast<SequenceNode*>(_node.get()) && type != LoopType::Restart) {
        Log::Warning("Sequence:: sequences loop with Restart only");
        type = LoopType::Restart;
    }
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    _node->loops = loops < 0 ? -1 : std::max(loops, 1);
    _node->loopType = type;
}

void TweenHandle::SetUnscaledImpl(bool unscaled) {
    if (_node) _node->unscaled = unscaled;
}

void TweenHandle::SetTargetImpl(uint64_t targetId, TweenAliveCheck alive) {
    if (!_node) return;
    _node->targetId = targetId;
    _node->alive = std::move(alive);
}

void TweenHandle::OnStartImpl(std::function<void()> fn) {
    if (_node) _node->onStart = std::move(fn);
}
void TweenHandle::OnUpdateImpl(std::function<void()> fn) {
    if (_node) _node->onUpdate = std::move(fn);
}
void TweenHandle::OnCompleteImpl(std::function<void()> fn) {
    if (_node) _node->onComplete = std::move(fn);
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (_node) _node->SetEase(ease, overshoot);
    return *this;
}

// ---- Sequence ----

SequenceNode* Sequence::Node() const {
    // The unchecked cast relies on a Sequence holding a SequenceNode, which is what NewSequence
    // gives it; an empty handle gives null.
    return static_cast<SequenceNode*>(_node.get());
}

namespace {
bool CheckChild(SequenceNode* seq, const std::shared_ptr<TweenNode>& child) {
    if (!child) {
        Log::Error("Sequence:: cannot add an empty tween handle");
        return false;
    }
    if (seq->IsAncestorOrSelf(child.get())) {
        Log::Error("Sequence:: cannot add a sequence to itself");
        return false;
    }
    if (child->parent) {
        Log::Error("Sequence:: the tween is already inside a sequence");
        return false;
    }
    // A sequence drives a child from its time 0, so one that has already moved would not fit.
    if (child->started || child->elapsed > 0.0f || child->Done()) {
        Log::Error("Sequence:: only a tween that has not started can be added");
        return false;
    }
    if (child->engine != seq->engine) {
        Log::Error("Sequence:: the tween belongs to another tween engine");
        return false;
    }
    return true;
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    SequenceNode* seq = Node();
    if (!seq || !seq->CanBuild("Append") || !CheckChild(seq, tween._node)) return *this;
    seq->AddChild(seq->duration, tween._node);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    SequenceNode* seq = Node();
    if (!seq || !seq->CanBuild("Join") || !CheckChild(seq, tween._node)) return *this;
    // Starts together with the last added tween or interval, or at 0 when there is none.
    seq->AddChild(seq->lastStart, tween._node);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const TweenHandle& tween) {
    SequenceNode* seq = Node();
    if (!seq || !seq->CanBuild("Insert") || !CheckChild(seq, tween._node)) return *this;
    seq->AddChild(atPosition, tween._node);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    SequenceNode* seq = Node();
    if (!seq || !seq->CanBuild("AppendInterval")) return *this;
    // A Join after an interval starts together with that interval, not after it.
    seq->lastStart = seq->duration;
    seq->duration += detail::SanitiseSeconds(seconds, "an interval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    SequenceNode* seq = Node();
    if (!seq || !seq->CanBuild("PrependInterval")) return *this;
    float s = detail::SanitiseSeconds(seconds, "an interval");
    // Shifts the steps already added, callbacks included; an interval of 0.5 moves one at 1 to
    // 1.5.
    for (auto& it : seq->items) it.start += s;
    seq->lastStart += s;
    seq->duration += s;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    SequenceNode* seq = Node();
    if (!seq || !seq->CanBuild("AppendCallback")) return *this;
    seq->AddCallback(seq->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> fn) {
    SequenceNode* seq = Node();
    if (!seq || !seq->CanBuild("InsertCallback")) return *this;
    seq->AddCallback(atPosition, std::move(fn));
    return *this;
}

// ---- TweenEngine ----

TweenEngine::TweenEngine() = default;

TweenEngine::~TweenEngine() {
    // Handles may outlive the engine; they must not reach back into it.
    for (auto& t : _tweens) t->engine = nullptr;
}

TweenEngine& TweenEngine::Default() {
    static TweenEngine engine;
    return engine;
}

namespace {
template <class T>
std::shared_ptr<ValueNode<T>> NewValueNode(std::function<T()> g, std::function<void(T)> s, T end, float d) {
    if (!g || !s) throw ArgumentError("TweenEngine::To needs both a getter and a setter");
    return std::make_shared<ValueNode<T>>(std::move(g), std::move(s), end,
                                          detail::SanitiseSeconds(d, "a duration"));
}
}  // namespace

Tween TweenEngine::MakeTween(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    auto node = NewValueNode(std::move(g), std::move(s), end, d);
    Add(node);
    return Tween(node);
}
Tween TweenEngine::MakeTween(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end,
                             float d) {
    auto node = NewValueNode(std::move(g), std::move(s), end, d);
    Add(node);
    return Tween(node);
}
Tween TweenEngine::MakeTween(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end,
                             float d) {
    auto node = NewValueNode(std::move(g), std::move(s), end, d);
    Add(node);
    return Tween(node);
}
Tween TweenEngine::MakeTween(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end,
                             float d) {
    auto node = NewValueNode(std::move(g), std::move(s), end.normalized(), d);
    // The blend uses the dot product as a cosine, which holds only for unit quaternions.
    Add(node);
    return Tween(node);
}
Tween TweenEngine::MakeTween(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    auto node = NewValueNode(std::move(g), std::move(s), end, d);
    Add(node);
    return Tween(node);
}

Sequence TweenEngine::NewSequence() {
    auto node = std::make_shared<SequenceNode>();
    Add(node);
    return Sequence(node);
}

void TweenEngine::Add(std::shared_ptr<TweenNode> node) {
    node->engine = this;
    _tweens.push_back(std::move(node));
}

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime) {
    if (_updating) {
        Log::Error("TweenEngine:: Update called from inside a tween callback; ignored");
        return;
    }
    ++_updating;
    // Tweens created during this pass sit past `count` and wait for the next frame.
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // The raw pointer holds through callbacks: new tweens may regrow the list, but that moves
        // only the shared pointers, and Compact does nothing during an update.
        TweenNode* node = _tweens[i].get();
        if (node->Done() || node->parent || node->paused) continue;
        float dt = node->unscaled ? unscaledDeltaTime : deltaTime;
        try {
            node->GoTo(node->elapsed + dt, true);
        } catch (const std::exception& e) {
            // A failing setter or callback ends its own tween only.
            Log::Exception(e);
            // For a failing child this ends the whole top-level sequence it sits in.
            node->killed = true;
            _dirty = true;
        }
    }
    --_updating;
    if (_dirty) Compact();
}

void TweenEngine::Compact() {
    // Kill by id from inside a callback gets here in mid-update; erasing then would shift the
    // indices and could free the running node. _dirty is left as it is, so Update can still
    // compact afterwards.
    if (_updating) return;
    std::erase_if(_tweens, [](const std::shared_ptr<TweenNode>& t) { return t->Done() || t->parent; });
    _dirty = false;
}

// Returns owning copies, so callers can run callbacks that change the list while they loop.
std::vector<std::shared_ptr<TweenNode>> TweenEngine::Matching(uint64_t targetId) const {
    std::vector<std::shared_ptr<TweenNode>> out;
    for (auto& t : _tweens)
        if (t->Running() && !t->parent && t->targetId == targetId) out.push_back(t);
    return out;
}

int TweenEngine::Kill(uint64_t targetId, bool complete) {
    if (targetId == 0) return 0;
    int n = 0;
    for (auto& t : Matching(targetId)) {
        if (t->Done()) continue;  // finished by an earlier one's callbacks
        TweenHandle(t).Kill(complete);
        ++n;
    }
    Compact();
    return n;
}

int TweenEngine::Complete(uint64_t targetId, bool withCallbacks) {
    if (targetId == 0) return 0;
    int n = 0;
    for (auto& t : Matching(targetId)) {
        if (t->Done()) continue;
        TweenHandle(t).Complete(withCallbacks);
        ++n;
    }
    Compact();
    return n;
}

void TweenEngine::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenNode>> all;
    // Copied first for the same reason as in Matching; tweens created by the callbacks are not in
    // the copy and survive.
    for (auto& t : _tweens)
        if (!t->Done() && !t->parent) all.push_back(t);
    for (auto& t : all) TweenHandle(t).Kill(complete);
    Compact();
}

// A sequence counts as one however many tweens it holds, and paused tweens count too.
int TweenEngine::ActiveCount() const {
    int n = 0;
    for (auto& t : _tweens) n += (t->Running() && !t->parent) ? 1 : 0;
    return n;
}

bool TweenEngine::IsTweening(uint64_t targetId) const {
    for (auto& t : _tweens)
        if (t->Running() && !t->parent && t->targetId == targetId) return true;
    return false;
}

namespace {
// Registered while static objects are initialised, so a module reset reaches the default engine's
// tweens without any set-up call.
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { TweenEngine::Default().KillAll(); });
}  // namespace

}  // namespace Engine
