#pragma once
// Number-to-text caches for labels that redraw every frame. Every conversion is culture-independent:
// the text is the same on every device. Values are returned by value; texts of up to 15 characters
// fit the string's inline buffer, so a cached lookup does not allocate.

#include <cstdint>
#include <string>

namespace Utility {

class StringCache {
public:
    StringCache() = delete;

    // Decimal text ("-42"); 32-bit and 64-bit values share one cache.
    static std::string CachedString(int32_t value) { return CachedString(static_cast<int64_t>(value)); }
    static std::string CachedString(int64_t value);
    // Decimal text of an unsigned value, kept in a cache of its own.
    static std::string CachedString(uint32_t value);
    // "true" or "false".
    static std::string CachedString(bool value) { return value ? "true" : "false"; }
    // "1" or "0", the form the analytics events carry.
    static std::string CachedStringAnalytics(bool value) { return value ? "1" : "0"; }
    // Decimal text followed by "." ("3.").
    static std::string CachedDotString(int32_t value);
    // Decimal text with a leading "0" for values of 9 or less ("07", "12").
    static std::string CachedDoubleDigits(int32_t value);
    // Grouped by thousands with "," and no decimals ("1,234,567", "-1,000").
    static std::string CachedThousandsString(int64_t value);

    // Empties the plain, unsigned, dot and double-digit caches; the thousands cache stays.
    static void PurgeCache();
    // Entries in the caches PurgeCache empties; for tests.
    static size_t PurgeableCount();
};

}  // namespace Utility
