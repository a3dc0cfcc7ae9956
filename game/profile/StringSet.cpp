#include "game/profile/StringSet.h"

#include <algorithm>

namespace Profile {

StringSet::StringSet(std::initializer_list<std::string> items) {
    for (const auto& item : items) Add(item);
}

bool StringSet::Add(std::string_view item) {
    if (!_lookup.emplace(item).second) return false;
    _items.emplace_back(item);
    return true;
}

bool StringSet::Remove(std::string_view item) {
    auto it = _lookup.find(item);
    if (it == _lookup.end()) return false;
    _lookup.erase(it);
    _items.erase(std::find(_items.begin(), _items.end(), item));
    return true;
}

void StringSet::Clear() {
    _items.clear();
    _lookup.clear();
}

}  // namespace Profile
