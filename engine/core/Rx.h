#pragma once
// Reactive pieces: subjects, disposables and a reactive property.
//
// A Subject delivers synchronously, in subscription order. Delivery walks the subscribers that were
// present when it began: a subscriber added during delivery does not get that value, and one disposed
// during delivery is not called afterwards. A handler's exception propagates to the caller of OnNext
// and stops that delivery. Nested OnNext calls are delivered inside the outer call. Delivery does not
// allocate.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Payload of signals that carry no value.
struct Unit {
    bool operator==(const Unit&) const = default;
};

// A handle to something that can be ended once. Copies share the same state; disposing any copy
// disposes all. Dropping a handle does not dispose.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose)
        : _state(std::make_shared<State>(State{std::move(onDispose), false})) {}

    void Dispose() {
        if (!_state || _state->disposed) return;
        _state->disposed = true;
        auto action = std::move(_state->action);
        if (action) action();
    }
    bool IsDisposed() const { return !_state || _state->disposed; }

private:
    struct State {
        std::function<void()> action;
        bool disposed;
    };
    std::shared_ptr<State> _state;
};

// Disposes everything it holds on Dispose, Clear or destruction. Items added after Dispose are
// disposed at once.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    void Add(Disposable d) {
        if (_disposed) {
            d.Dispose();
            return;
        }
        _items.push_back(std::move(d));
    }
    // Disposes the current items; the group stays usable.
    void Clear() {
        auto items = std::move(_items);
        _items.clear();
        for (auto& d : items) d.Dispose();
    }
    void Dispose() {
        _disposed = true;
        Clear();
    }
    bool IsDisposed() const { return _disposed; }
    size_t Count() const { return _items.size(); }

private:
    std::vector<Disposable> _items;
    bool _disposed = false;
};

template <class T>
class Subject {
public:
    using Handler = std::function<void(const T&)>;

    Subject() : _core(std::make_shared<Core>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // Subscribes `handler`; the subscription lasts until the returned handle is disposed.
    [[nodiscard]] Disposable Subscribe(Handler handler) {
        uint64_t id = _core->nextId++;
        _core->entries.push_back(Entry{id, std::move(handler), false});
        std::weak_ptr<Core> weak = _core;
        return Disposable([weak, id] {
            if (auto core = weak.lock()) core->Remove(id);
        });
    }

    void OnNext(const T& value) {
        // Keep the core alive even if a handler destroys the subject's owner.
        std::shared_ptr<Core> core = _core;
        size_t count = core->entries.size();
        ++core->delivering;
        struct Guard {
            Core& c;
            ~Guard() {
                if (--c.delivering == 0 && c.dirty) c.Compact();
            }
        } guard{*core};
        for (size_t i = 0; i < count; ++i) {
            // Index access: subscriptions made during delivery may grow the vector.
            if (core->entries[i].removed) continue;
            Handler& h = core->entries[i].handler;
            h(value);
        }
    }

    // Ends every subscription at once, as if each handle had been disposed; the subject stays usable.
    // For owners that reset global subjects between runs (tests).
    void UnsubscribeAll() {
        for (auto& e : _core->entries) e.removed = true;
        _core->dirty = !_core->entries.empty();
        if (_core->delivering == 0) _core->Compact();
    }

    bool HasObservers() const {
        for (auto& e : _core->entries)
            if (!e.removed) return true;
        return false;
    }
    size_t ObserverCount() const {
        size_t n = 0;
        for (auto& e : _core->entries) n += e.removed ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool removed;
    };
    struct Core {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        int delivering = 0;
        bool dirty = false;

        void Remove(uint64_t id) {
            for (auto& e : entries) {
                if (e.id == id && !e.removed) {
                    e.removed = true;
                    dirty = true;
                    break;
                }
            }
            // A handler must not be destroyed while it may be running.
            if (delivering == 0) Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            dirty = false;
        }
    };
    std::shared_ptr<Core> _core;
};

// A value holder that notifies only on change and hands its current value to a new subscriber.
template <class T>
class ReactiveProperty {
public:
    explicit ReactiveProperty(T initial = T{}) : _value(std::move(initial)) {}

    const T& Value() const { return _value; }
    void SetValue(const T& v) {
        if (v == _value) return;
        _value = v;
        _changed.OnNext(_value);
    }
    [[nodiscard]] Disposable Subscribe(typename Subject<T>::Handler handler) {
        handler(_value);
        return _changed.Subscribe(std::move(handler));
    }

private:
    T _value;
    Subject<T> _changed;
};

using ReactiveBool = ReactiveProperty<bool>;

}  // namespace Engine
