#pragma once
// The set of strings the player record keeps (owned hands, new hands, spells, passed tutorials).
// Enumeration is in insertion order, as a .NET HashSet<string> enumerates while nothing has been
// removed, so saves and runs are reproducible; membership is a hash lookup.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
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
    bool Contains(std::string_view item) const { return _lookup.count(item) != 0; }
    void Clear();

    size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    std::vector<std::string>::const_iterator begin() const { return _items.begin(); }
    std::vector<std::string>::const_iterator end() const { return _items.end(); }
    const std::vector<std::string>& Items() const { return _items; }

    // Same strings in the same order.
    bool operator==(const StringSet& other) const { return _items == other._items; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    std::vector<std::string> _items;
    std::unordered_set<std::string, Hash, Equal> _lookup;
};

}  // namespace Profile
