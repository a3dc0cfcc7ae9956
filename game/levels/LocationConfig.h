#pragma once
// The level catalogue's designer data: a location is an ordered list of levels with an icon (kind
// "location"); the location order lists the locations (kind "locationOrder"). The catalogue is the
// concatenation of the locations' levels in that order. The loader insists that every location has
// a level and the order a location, so game code indexes only valid entries.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "game/levels/LevelData.h"

namespace Data::Levels {

class LocationConfig final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "location";

    LocationConfig() = default;
    // A location built in code (tools, tests).
    LocationConfig(std::string icon, std::vector<const LevelData*> levels);

    // Sprite name of the location bar's icon.
    const std::string& Icon() const { return _icon; }
    int32_t LevelsCount() const { return static_cast<int32_t>(_levels.size()); }
    // Throws Engine::ArgumentOutOfRangeError outside 0..LevelsCount - 1.
    const LevelData& GetLevel(int32_t index) const;
    // nullptr where GetLevel would throw (and for a reference a broken pack left unresolved).
    const LevelData* FindLevel(int32_t index) const;

    template <class V>
    void Reflect(V& v) {
        v("_icon", _icon);
        v("_levels", _levels, {.nonEmpty = true});
    }

private:
    std::string _icon;
    std::vector<Engine::Assets::AssetRef<LevelData>> _levels;
};

class LocationOrderConfig final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "locationOrder";

    LocationOrderConfig() = default;
    explicit LocationOrderConfig(std::vector<const LocationConfig*> locations);

    int32_t LocationsCount() const { return static_cast<int32_t>(_locations.size()); }
    // Throws Engine::ArgumentOutOfRangeError outside 0..LocationsCount - 1.
    const LocationConfig& GetLocation(int32_t index) const;
    const LocationConfig* FindLocation(int32_t index) const;

    template <class V>
    void Reflect(V& v) {
        v("_locations", _locations, {.nonEmpty = true});
    }

private:
    std::vector<Engine::Assets::AssetRef<LocationConfig>> _locations;
};

}  // namespace Data::Levels
