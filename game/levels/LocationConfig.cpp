/*
 * Gives bounds-checked access to two nested lists of asset references: levels in a location, and
 * locations in the order. Both classes go through the same two templates; Find answers nullptr for
 * an index it can't serve, and At calls Find and throws instead, so a getter and its finder reject
 * the same indices.
 */
#include "game/levels/LocationConfig.h"

#include "engine/core/Errors.h"

namespace Data::Levels {

namespace {
template <class T>
const T* Find(const std::vector<Engine::Assets::AssetRef<T>>& list, int32_t index) {
    // The negative test runs first, so the cast to size_t only sees values from 0 up.
    return index < 0 || static_cast<size_t>(index) >= list.size() ? nullptr
                                                                  : list[static_cast<size_t>(index)].get();
}
template <class T>
const T& At(const std::vector<Engine::Assets::AssetRef<T>>& list, int32_t index, const char* where) {
    // An in-range reference that yields nullptr throws as well. The size becomes an int before the
    // subtraction, so an empty list reports 0..-1 instead of a wrapped size_t.
    if (!Find(list, index))
        throw Engine::ArgumentOutOfRangeError(std::string(where) + ": index " + std::to_string(index) +
                                              " outside 0.." +
                                              std::to_string(static_cast<int>(list.size()) - 1));
    return *list[static_cast<size_t>(index)];
}
}  // namespace

LocationConfig::LocationConfig(std::string icon, std::vector<const LevelData*> levels)
    : _icon(std::move(icon)) {
    for (auto* level : levels) _levels.emplace_back(level);
}

const LevelData& LocationConfig::GetLevel(int32_t index) const {
    return At(_levels, index, "LocationConfig::GetLevel");
}
const LevelData* LocationConfig::FindLevel(int32_t index) const {
    return Find(_levels, index);
}

LocationOrderConfig::LocationOrderConfig(std::vector<const LocationConfig*> locations) {
    for (auto* location : locations) _locations.emplace_back(location);
}

const LocationConfig& LocationOrderConfig::GetLocation(int32_t index) const {
    return At(_locations, index, "LocationOrderConfig::GetLocation");
}
const LocationConfig* LocationOrderConfig::FindLocation(int32_t index) const {
    return Find(_locations, index);
}

}  // namespace Data::Levels
