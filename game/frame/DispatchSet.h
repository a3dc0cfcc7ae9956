#pragma once
// The registration set behind each dispatcher pass: the registered objects in insertion order plus
// the pending starts and stops, applied at the beginning of the pass of that kind. Starting and
// stopping are constant time; a pass walks a dense array and does not allocate.
//
// Internal to the update system; game code uses UpdateSystem, TickUpdateSystem or UpdateSystemExt.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "game/frame/UpdateContracts.h"

namespace UpdateSys::Detail {

template <class T>
class DispatchSet {
public:
    // Last call wins: a start cancels a pending stop of the same object and the other way round.
    void Start(T& o) {
        Slot& s = o._slot;
        if (s.pending >= 0) {
            s.pendingInsert = true;
        } else if (s.active < 0) {
            AddPending(o, true);
        }
    }
    void Stop(T& o) {
        Slot& s = o._slot;
        if (s.pending >= 0) {
            s.pendingInsert = false;
        } else if (s.active >= 0) {
            AddPending(o, false);
        }
    }

    // The object is going away: out of the active list and the pending changes at once. Safe during
    // a pass: its entry becomes a hole that the pass skips.
    void Forget(T& o) {
        Slot& s = o._slot;
        if (s.pending >= 0) _pending[static_cast<size_t>(s.pending)] = nullptr;
        if (s.active >= 0) {
            _items[static_cast<size_t>(s.active)] = nullptr;
            ++_holes;
        }
        s.Reset();
    }

    // Applies the pending stops, then the pending starts (in the order they were first requested).
    void Apply() {
        RefuseWhileDispatching();
        for (T* p : _pending) {
            if (p == nullptr) continue;
            Slot& s = p->_slot;
            if (!s.pendingInsert && s.active >= 0) {
                _items[static_cast<size_t>(s.active)] = nullptr;
                s.active = -1;
                ++_holes;
            }
        }
        // Holes cost a skipped pointer per pass; closing them touches every object moved, so that is
        // done once they make up a quarter of the list.
        if (_holes * 4 > _items.size()) Compact();
        for (T* p : _pending) {
            if (p == nullptr) continue;
            Slot& s = p->_slot;
            s.pending = -1;
            if (s.pendingInsert && s.active < 0) {
                s.active = static_cast<int32_t>(_items.size());
                _items.push_back(p);
            }
        }
        _pending.clear();
    }

    // Calls call(object) for every registered object in order, each inside its own guard: when a call
    // throws, fail(object) runs inside the catch block, with nullptr when the object destroyed itself
    // in that call. Objects forgotten during the pass are skipped; starts and stops made during it
    // only change the pending list.
    template <class Call, class Fail>
    void Dispatch(Call&& call, Fail&& fail) {
        RefuseWhileDispatching();
        struct Running {
            bool& flag;
            explicit Running(bool& f) : flag(f) { flag = true; }
            ~Running() { flag = false; }
        } running(_dispatching);
        for (size_t i = 0; i < _items.size(); ++i) {
            T* p = _items[i];
            if (p == nullptr) continue;
            try {
                call(*p);
            } catch (...) {
                fail(_items[i]);
            }
        }
    }

    // Drops every registration and pending change, leaving the objects unregistered.
    void Clear() {
        RefuseWhileDispatching();
        for (T* p : _items)
            if (p != nullptr) p->_slot.Reset();
        for (T* p : _pending)
            if (p != nullptr) p->_slot.Reset();
        _items.clear();
        _pending.clear();
        _holes = 0;
    }

    size_t ActiveCount() const { return _items.size() - _holes; }
    bool IsActive(const T& o) const { return o._slot.active >= 0; }

private:
    // A pass of a kind run from inside a pass of the same kind (or a reset there) would reorder the
    // list being walked. It fails like any other callback error: the outer pass catches and logs it.
    void RefuseWhileDispatching() const {
        if (_dispatching)
            throw std::logic_error("UpdateSystem:: a pass cannot run inside a pass of the same kind");
    }
    void AddPending(T& o, bool insert) {
        o._slot.pending = static_cast<int32_t>(_pending.size());
        o._slot.pendingInsert = insert;
        _pending.push_back(&o);
    }
    // Closes the holes in place, keeping the order of the rest.
    void Compact() {
        size_t w = 0;
        for (size_t r = 0; r < _items.size(); ++r) {
            T* p = _items[r];
            if (p == nullptr) continue;
            p->_slot.active = static_cast<int32_t>(w);
            _items[w++] = p;
        }
        _items.resize(w);
        _holes = 0;
    }

    std::vector<T*> _items;
    std::vector<T*> _pending;
    size_t _holes = 0;
    bool _dispatching = false;
};

}  // namespace UpdateSys::Detail
