/*
 * Builds the text for a number once per format and serves later requests from a map. Each
 * conversion here passes its map, the number and a small builder to Lookup, then returns a copy,
 * so PurgeCache cannot invalidate text a caller holds. The maps carry no lock, so calls must not
 * overlap across threads.
 */
#include "game/frame/StringCache.h"

#include <unordered_map>

namespace Utility {

namespace {

// One map per format, because the same number yields different text: 7 gives "7", "7." and "07".
struct Caches {
    std::unordered_map<int64_t, std::string> plain;
    std::unordered_map<uint32_t, std::string> unsignedPlain;
    std::unordered_map<int32_t, std::string> dot;
    std::unordered_map<int32_t, std::string> doubleDigits;
    std::unordered_map<int64_t, std::string> thousands;
};

Caches& Get() {
    static Caches caches;
    return caches;
}

// Runs make only on a miss; the returned reference holds until that map is cleared.
template <class Map, class Key, class Make>
const std::string& Lookup(Map& map, Key key, Make make) {
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(key, make()).first;
    return it->second;
}

std::string Grouped(int64_t value) {
    // Work on the magnitude as unsigned so the most negative value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one at i = 1 (6
        // left) and i = 4 (3 left). The i > 0 test keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string StringCache::CachedString(int64_t value) {
    return Lookup(Get().plain, value, [&] { return std::to_string(value); });
}

std::string StringCache::CachedString(uint32_t value) {
    return Lookup(Get().unsignedPlain, value, [&] { return std::to_string(value); });
}

std::string StringCache::CachedDotString(int32_t value) {
    return Lookup(Get().dot, value, [&] { return std::to_string(value) + "."; });
}

std::string StringCache::CachedDoubleDigits(int32_t value) {
    return Lookup(Get().doubleDigits, value, [&] {
        std::string text = std::to_string(value);
        return value <= 9 ? "0" + text : text;
    });
}

std::string StringCache::CachedThousandsString(int64_t value) {
    return Lookup(Get().thousands, value, [&] { return Grouped(value); });
}

void StringCache::PurgeCache() {
    Caches& c = Get();
    c.plain.clear();
    c.unsignedPlain.clear();
    c.dot.clear();
    c.doubleDigits.clear();
}

size_t StringCache::PurgeableCount() {
    Caches& c = Get();
    return c.plain.size() + c.unsignedPlain.size() + c.dot.size() + c.doubleDigits.size();
}

}  // namespace Utility
