/*
 * Decides whether bytes are well-formed UTF-8 in one forward pass, stopping at the first bad
 * sequence; empty text passes.
 */
#include "engine/serialization/NrbfRecords.h"

#include <cstring>

namespace Engine::Nrbf {

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Most text is ASCII: skip eight plain bytes at a time.
        while (end - p >= 8) {
            uint64_t word;
            // Copied rather than cast, since p may not be aligned for a 64-bit read.
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p == end) break;
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;  // a continuation byte, an overlong two-byte lead, or above U+10FFFF
        }
        // The lead and its continuation bytes must all fit, which keeps p[i] in bounds: E2 82 at
        // the end leaves 2 bytes with extra 2, so it fails.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;  // overlong
        // Surrogates have no UTF-8 form: ED A0 80 decodes to 0xD800.
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        // Lead F4 can still overshoot: F4 90 80 80 gives 0x110000.
        if (cp > 0x10FFFF) return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace Engine::Nrbf
