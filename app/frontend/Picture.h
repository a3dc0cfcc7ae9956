#pragma once
// A picture read back from the renderer: RGBA, rows top first.

#include <cstdint>
#include <vector>

namespace Frontend {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    struct Rgba {
        uint8_t r, g, b, a;
    };
    // The pixel at column x, row y counted from the top; zero outside the picture.
    Rgba At(int x, int y) const;
};

}  // namespace Frontend
