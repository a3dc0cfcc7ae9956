/*
 * Stores the strings in insertion order in one vector and finds them through a linear-probing
 * table of positions into it. Add keeps at least half of the slots free, which keeps probes short
 * and guarantees that they end.
 */
#include "game/profile/StringSet.h"

#include <functional>

namespace Profile {

namespace {
size_t HashOf(std::string_view s) {
    return std::hash<std::string_view>{}(s);
}
}  // namespace

StringSet::StringSet(std::initializer_list<std::string> items) {
    for (const auto& item : items) Add(item);
}

uint32_t StringSet::Find(std::string_view item) const {
    if (_slots.empty()) return Free;
    // The table size is a power of two, so the mask replaces a modulo: with 16 slots, hash 35
    // starts at slot 3.
    const size_t mask = _slots.size() - 1;
    for (size_t i = HashOf(item) & mask; _slots[i] != Free; i = (i + 1) & mask)
        if (_items[_slots[i]] == item) return _slots[i];
    return Free;
}

bool StringSet::Add(std::string_view item) {
    if (_slots.empty()) Rehash(16);
    const size_t mask = _slots.size() - 1;
    size_t i = HashOf(item) & mask;
    for (; _slots[i] != Free; i = (i + 1) & mask)
        if (_items[_slots[i]] == item) return false;
    _items.emplace_back(item);
    // With 16 slots the ninth string gives 18 > 16 and the table doubles to 32. Rehash also places
    // the new string, which is already in _items.
    if (2 * _items.size() > _slots.size())
        Rehash(2 * _slots.size());
    else
        _slots[i] = static_cast<uint32_t>(_items.size() - 1);
    return true;
}

bool StringSet::Remove(std::string_view item) {
    const uint32_t position = Find(item);
    if (position == Free) return false;
    _items.erase(_items.begin() + position);  // later positions shift: rebuild the table
    Rehash(_slots.size());
    return true;
}

void StringSet::Reserve(size_t count) {
    _items.reserve(count);
    // Reserving 20 strings goes 16, 32, 64, because 32 is below the 40 slots needed.
    size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    if (slots > _slots.size()) Rehash(slots);
}

void StringSet::Clear() {
    _items.clear();
    _slots.clear();
}

void StringSet::Rehash(size_t slots) {
    _slots.assign(slots, Free);
    const size_t mask = slots - 1;
    for (size_t p = 0; p < _items.size(); ++p) {
        size_t i = HashOf(_items[p]) & mask;
        while (_slots[i] != Free) i = (i + 1) & mask;
        _slots[i] = static_cast<uint32_t>(p);
    }
}

}  // namespace Profile
