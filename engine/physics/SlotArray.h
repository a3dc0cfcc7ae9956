#pragma once
// Records addressed by generational handles. A freed slot is reused (the last freed first) with its
// generation raised, so a handle to the record that was there never matches again; slots are never
// moved, so indices stay valid while their record lives.

#include <cstdint>
#include <vector>

namespace Engine {

template <class Rec, class Id>
class SlotArray {
public:
    // A fresh record in a free slot, else in a new one at the end; returns its index.
    int Emplace() {
        int i;
        if (!_free.empty()) {
            i = _free.back();
            _free.pop_back();
        } else {
            _records.emplace_back();
            _generations.push_back(0);
            _alive.push_back(false);
            i = static_cast<int>(_records.size()) - 1;
        }
        _records[i] = Rec{};
        ++_generations[i];
        _alive[i] = true;
        return i;
    }
    // Ends the record at `i`; its slot waits for the next Emplace. The caller has released what the
    // record holds that must go now.
    void Free(int i) {
        _alive[i] = false;
        _free.push_back(i);
    }

    bool Live(Id id) const {
        return id.index < _records.size() && _alive[id.index] && _generations[id.index] == id.generation;
    }
    bool IsAlive(int i) const { return _alive[i]; }
    Id IdOf(int i) const { return {static_cast<uint32_t>(i), _generations[i]}; }

    Rec& operator[](int i) { return _records[i]; }
    const Rec& operator[](int i) const { return _records[i]; }
    // Slots ever used, live or free.
    int size() const { return static_cast<int>(_records.size()); }
    // Every slot's record, live or free, in index order.
    auto begin() { return _records.begin(); }
    auto end() { return _records.end(); }
    void Clear() {
        _records.clear();
        _generations.clear();
        _alive.clear();
        _free.clear();
    }

private:
    std::vector<Rec> _records;
    std::vector<uint32_t> _generations;
    std::vector<bool> _alive;
    std::vector<int> _free;
};

}  // namespace Engine
