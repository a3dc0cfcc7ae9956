#pragma once
// The interface font, built into the executable so the game needs no font files at run time:
// DejaVu Sans Bold from Debian's fonts-dejavu-core (a free licence; see /usr/share/doc/fonts-dejavu-core).

#include <cstdint>
#include <span>

namespace Frontend {

// The TrueType file's bytes.
std::span<const uint8_t> EmbeddedFontData();

}  // namespace Frontend
