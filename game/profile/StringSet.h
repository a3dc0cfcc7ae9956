#pragma once
// The set of strings the player record keeps (owned hands, new hands, spells, passed tutorials).
// Enumeration is in insertion order, as a .NET HashSet<string> enumerates while nothing has been
// removed, so saves and runs are reproducible. Membership is a hash lookup in an open-addressing
// table of positions, which costs no allocation per entry.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Profile {

class StringSet {
public:
    StringSet() = default;
    StringSet(std::initializer_list<std::string> items);

    // False when the string was already there.
    bool Add(std::string_view item);
    // False when the string was not there.
    bool Remove(std::string_view item);
    bool Contains(std::string_view item) const { return Find(item) != Free; }
    // Room for `count` strings without growing.
    void Reserve(size_t count);
    void Clear();

    size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    std::vector<std::string>::const_iterator begin() const { return _items.begin(); }
    std::vector<std::string>::const_iterator end() const { return _items.end(); }

    // Same strings in the same order.
    bool operator==(const StringSet& other) const { return _items == other._items; }

private:
    static constexpr uint32_t Free = 0xFFFFFFFFu;
    // Position of `item` in _items, or Free.
    uint32_t Find(std::string_view item) const;
    void Rehash(size_t slots);

    std::vector<std::string> _items;
    std::vector<uint32_t> _slots;  // positions in _items; a power of two, at most half full
};

}  // namespace Profile
