#pragma once
// The icons of IconArt rasterised into one RGBA texture, each the first time it is drawn, in a cell
// of its own. Edges are antialiased from each shape's signed distance; colours are stored with
// alpha premultiplied, so linear filtering and mipmaps blend edges without dark fringes.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Frontend {

class IconAtlas {
public:
    static constexpr int kCell = 128;               // pixels per icon side
    static constexpr int kColumns = 8;              // cells per row and column
    static constexpr int kSize = kCell * kColumns;  // the texture's side in pixels

    // Texture coordinates of an icon: u0, v0 at its top-left corner.
    struct Slot {
        float u0, v0, u1, v1;
    };

    // The cell of `sprite`, rasterised now if it is new; null when the sprite has no art (or, which
    // the art's size rules out, when every cell is taken).
    const Slot* Find(std::string_view sprite);
    // kSize x kSize RGBA pixels, rows top first (empty until the first icon).
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Counts the icons added, so a renderer knows when to upload the pixels again.
    int version() const { return static_cast<int>(_slots.size()); }

private:
    std::map<std::string, Slot, std::less<>> _slots;
    std::vector<uint8_t> _pixels;
};

}  // namespace Frontend
