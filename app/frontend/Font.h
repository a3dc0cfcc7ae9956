#pragma once
// Text for the interface: glyphs of a TrueType font rasterised into atlases (one per pixel size,
// made on first use), and the layout of a label inside its rectangle.
//
// Sizes snap to a small ladder (steps of about 19 %) and a label is drawn from the atlas of the
// next size up, so text that grows in a tween does not bake a new atlas every frame.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace Frontend {

// One glyph in an atlas: its box in the atlas (pixels, y down) and where it sits against the pen
// (pixels at the atlas size, y down from the baseline), and how far the pen moves.
struct GlyphInfo {
    uint16_t x0, y0, x1, y1;
    float xoff, yoff, xoff2, yoff2;
    float xadvance;
};

struct FontAtlas {
    int pixelSize = 0;  // em size in pixels
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // coverage, one byte a pixel, rows top first
    std::vector<GlyphInfo> glyphs;
};

// A glyph of laid-out text: a rectangle in the label's local space (y up) and its atlas corners.
struct GlyphQuad {
    float x0, y0, x1, y1;  // local units: left, bottom, right, top
    float u0, v0, u1, v1;  // atlas: u0,v0 at the top-left corner
};

class Font {
public:
    // Reads a TrueType file; throws std::runtime_error if it is not one. The bytes must outlive the font.
    explicit Font(std::span<const uint8_t> ttf);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The built-in interface font.
    static Font& Embedded();

    // The atlas a label of `pixels` pixels per em is drawn from (made now if it is new).
    const FontAtlas& AtlasFor(float pixels);

    // Lays out UTF-8 `text` at `fontSize` local units per em inside `rect` (local units, y up),
    // wrapping at spaces to the rectangle's width and aligning the lines as `anchor` says; text taller
    // than the rectangle overflows it rather than being cut. `pixelsPerUnit` is the size of one local
    // unit on screen, which picks the atlas. Appends to `out` and returns the atlas used.
    const FontAtlas& Layout(std::string_view text, float fontSize, Engine::Rect rect,
                            Engine::TextAnchor anchor, float pixelsPerUnit, std::vector<GlyphQuad>& out);

    // Width of one line of `text` (no wrapping) at `fontSize` units per em.
    float MeasureLine(std::string_view text, float fontSize);

private:
    struct Impl;
    struct Line {
        size_t begin, end;
        float width;
    };
    int GlyphIndex(uint32_t codepoint) const;
    std::unique_ptr<Impl> _impl;
    std::map<int, FontAtlas> _atlases;
    std::unordered_map<uint32_t, int> _glyphOf;  // code point -> index in every atlas
    std::vector<uint32_t> _codepoints;
    std::vector<Line> _lines;
};

// Decodes UTF-8; invalid bytes come out as U+FFFD, one each.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace Frontend
