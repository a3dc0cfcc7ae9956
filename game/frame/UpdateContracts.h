#pragma once
// The update contracts. A component implements the ones it needs and registers each with its
// dispatcher (UpdateSystem, TickUpdateSystem) while it needs to run. An object that is destroyed
// while registered leaves its dispatchers in its destructor, so a freed object is never called.

#include <cstdint>

namespace UpdateSys {

class IUpdatable;
class ISecondUpdatable;
class IFixedUpdatable;
class ILateUpdatable;
class ITickUpdatable;

namespace Detail {

// Where one contract of an object stands in its dispatcher. Kept inside the object, so registering
// and unregistering are constant time without any hashing. A copied object starts unregistered.
struct Slot {
    int32_t active = -1;   // index in the dispatcher's active list; -1 when not registered
    int32_t pending = -1;  // index in the list of pending changes; -1 when none is pending
    bool pendingInsert = false;

    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
    bool IsKnown() const { return active >= 0 || pending >= 0; }
    void Reset() {
        active = -1;
        pending = -1;
        pendingInsert = false;
    }
};

template <class T>
class DispatchSet;

// Called from the contracts' destructors.
void Forget(IUpdatable& o);
void Forget(ISecondUpdatable& o);
void Forget(IFixedUpdatable& o);
void Forget(ILateUpdatable& o);
void Forget(ITickUpdatable& o);

}  // namespace Detail

// Marker shared by every contract; a virtual base, so an object has one however many it implements.
class IAnyUpdatable {
public:
    virtual ~IAnyUpdatable() = default;
};

#define SPELLRAIL_UPDATE_CONTRACT_BOOKKEEPING(Contract) \
public:                                                 \
    ~Contract() override {                              \
        if (_slot.IsKnown()) Detail::Forget(*this);     \
    }                                                   \
                                                        \
private:                                                \
    template <class>                                    \
    friend class Detail::DispatchSet;                   \
    Detail::Slot _slot;

// Called once per frame, in the frame phase.
class IUpdatable : public virtual IAnyUpdatable {
public:
    // deltaTime: the frame's delta time times UpdateSystem::TimeScale, in seconds (typically 1/60).
    virtual void OnSystemUpdate(float deltaTime) = 0;
    SPELLRAIL_UPDATE_CONTRACT_BOOKKEEPING(IUpdatable)
};

// Called once per frame after every object's frame update, with the same delta time.
class ISecondUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemSecondUpdate(float deltaTime) = 0;
    SPELLRAIL_UPDATE_CONTRACT_BOOKKEEPING(ISecondUpdatable)
};

// Called once per physics step.
class IFixedUpdatable : public virtual IAnyUpdatable {
public:
    // deltaTime: the fixed physics step times UpdateSystem::TimeScale, in seconds (typically 1/50).
    virtual void OnSystemFixedUpdate(float deltaTime) = 0;
    SPELLRAIL_UPDATE_CONTRACT_BOOKKEEPING(IFixedUpdatable)
};

// Called once per frame in the late phase, after all frame updates.
class ILateUpdatable : public virtual IAnyUpdatable {
public:
    virtual void OnSystemLateUpdate(float deltaTime) = 0;
    SPELLRAIL_UPDATE_CONTRACT_BOOKKEEPING(ILateUpdatable)
};

// Called at a lower rate of the object's own choosing. The object owns its countdown (a plain float
// behind TimeBeforeTickUpdate); the tick dispatcher reads and writes it.
class ITickUpdatable : public virtual IAnyUpdatable {
public:
    // Seconds left before the next tick; at or below 0 the object ticks in the next tick pass.
    virtual float TimeBeforeTickUpdate() const = 0;
    virtual void SetTimeBeforeTickUpdate(float seconds) = 0;
    // Wanted interval between ticks, in seconds (for example 0.5).
    virtual float UpdateTickRate() const = 0;
    // dt: the delta time of the frame in which the tick happens, not the time since the last tick.
    virtual void OnSystemTickUpdate(float dt) = 0;
    SPELLRAIL_UPDATE_CONTRACT_BOOKKEEPING(ITickUpdatable)
};

#undef SPELLRAIL_UPDATE_CONTRACT_BOOKKEEPING

}  // namespace UpdateSys
