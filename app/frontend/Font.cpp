/*
 * Turns text into textured rectangles by way of stb_truetype. The constructor gives each supported
 * code point a fixed index; AtlasFor bakes the glyphs in that same order, so one index serves all
 * sizes. Layout and MeasureLine decode the text, pick an atlas and scale its metrics back to the
 * caller's units. Layout uses working lists in the font, so one font must not lay out text on two
 * threads at once.
 */
#include "app/frontend/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/frontend/EmbeddedFont.h"

namespace Frontend {

namespace {

// Code points every atlas holds: ASCII, Latin-1 and the punctuation and symbols a game's texts use.
constexpr std::pair<uint32_t, uint32_t> kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201E}, {0x2022, 0x2022},
    {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x2605, 0x2606}, {0x2713, 0x2714},
};

constexpr int kMinPixels = 8;
constexpr int kMaxPixels = 160;

// The rung of the size ladder at or above `pixels`.
int LadderSize(float pixels) {
    // For 20 pixels the steps are 8, 10, 12, 15, 18, 22, so atlas 22 is used and scaled down.
    float size = kMinPixels;
    while (size < pixels && size < kMaxPixels) size = std::ceil(size * 1.19f);
    return std::min(kMaxPixels, static_cast<int>(size));
}

}  // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    std::vector<uint32_t> codepoints;
};

void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0, n = text.size();
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    while (i < n) {
        uint8_t c = byte(i);
        // The lead byte's top bits give the number of bytes that follow; -1 marks a stray
        // continuation byte or an invalid lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: E2 82 AC gives 2, then 0x82, then 0x20AC, the euro
        // sign.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            uint8_t b = byte(i + static_cast<size_t>(k));
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr uint32_t kMinOf[] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms, surrogates and values past Unicode's end are refused. One byte is
        // skipped, so the rest is examined again: C0 80 gives two U+FFFD.
        if (!ok || cp < kMinOf[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

Font::Font(std::span<const uint8_t> ttf) : _impl(std::make_unique<Impl>()) {
    // stb_truetype gets no length, so the size check makes sure the 12-byte file header can be
    // read.
    if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
        !stbtt_InitFont(&_impl->info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        throw std::runtime_error("the font data is not a TrueType font");
    stbtt_GetFontVMetrics(&_impl->info, &_impl->ascent, &_impl->descent, &_impl->lineGap);
    for (auto [first, last] : kRanges)
        for (uint32_t cp = first; cp <= last; ++cp) {
            _glyphOf[cp] = static_cast<int>(_impl->codepoints.size());
            _impl->codepoints.push_back(cp);
        }
}

Font::~Font() = default;

Font& Font::Embedded() {
    static Font font(EmbeddedFontData());
    return font;
}

// Characters outside kRanges, U+FFFD among them, show as '?', which the ASCII range includes, so
// at() finds it.
int Font::GlyphIndex(uint32_t codepoint) const {
    auto it = _glyphOf.find(codepoint);
    if (it != _glyphOf.end()) return it->second;
    return _glyphOf.at('?');
}

// A std::map keeps its elements in place, so returned references stay valid when more sizes are
// added.
const FontAtlas& Font::AtlasFor(float pixels) {
    int size = LadderSize(pixels);
    auto found = _atlases.find(size);
    if (found != _atlases.end()) return found->second;

    FontAtlas atlas;
    atlas.pixelSize = size;
    std::vector<stbtt_pack_range> ranges;
    std::vector<stbtt_packedchar> packed(_impl->codepoints.size());
    size_t at = 0;
    for (auto [first, last] : kRanges) {
        stbtt_pack_range r{};
        // Sizes the em square rather than the height from ascent to descent, to match the em scale
        // used in Layout.
        r.font_size = STBTT_POINT_SIZE(static_cast<float>(size));
        r.first_unicode_codepoint_in_range = static_cast<int>(first);
        r.num_chars = static_cast<int>(last - first + 1);
        r.chardata_for_range = packed.data() + at;
        at += static_cast<size_t>(r.num_chars);
        ranges.push_back(r);
    }
    // Start near the area the glyphs need and double until they fit.
    int width = 256, height = 256;
    while (width * height < size * size * 300) (width <= height ? width : height) *= 2;
    // Size 22 wants 22 * 22 * 300 = 145200 pixels, so the first try is 512x512. Each failed try
    // packs again into a cleared, larger bitmap.
    for (;;) {
        atlas.width = width;
        atlas.height = height;
        atlas.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        stbtt_pack_context pc;
        // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the
        // atlas is sampled with filtering.
        if (!stbtt_PackBegin(&pc, atlas.pixels.data(), width, height, 0, 1, nullptr))
            throw std::runtime_error("cannot start a font atlas");
        int ok =
            stbtt_PackFontRanges(&pc, _impl->info.data, 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (width >= 4096 && height >= 4096) break;  // keep what fitted
        (width <= height ? width : height) *= 2;
    }
    atlas.glyphs.reserve(packed.size());
    for (const auto& p : packed)
        atlas.glyphs.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
    return _atlases.emplace(size, std::move(atlas)).first->second;
}

float Font::MeasureLine(std::string_view text, float fontSize) {
    const FontAtlas& atlas = AtlasFor(fontSize);
    std::vector<uint32_t> cps;
    DecodeUtf8(text, cps);
    float width = 0;
    for (uint32_t cp : cps) width += atlas.glyphs[static_cast<size_t>(GlyphIndex(cp))].xadvance;
    return width * fontSize / static_cast<float>(atlas.pixelSize);
}

const FontAtlas& Font::Layout(std::string_view text, float fontSize, Engine::Rect rect,
                              Engine::TextAnchor anchor, float pixelsPerUnit, std::vector<GlyphQuad>& out) {
    // A size of 10 at 2 pixels per unit needs 20 pixels: atlas 22, with k = 10 / 22. The floor
    // covers a zero or negative scale.
    const FontAtlas& atlas = AtlasFor(fontSize * std::max(pixelsPerUnit, 1e-3f));
    // Working lists kept between calls, so laying out the same labels each frame allocates nothing.
    std::vector<uint32_t>& cps = _codepoints;
    DecodeUtf8(text, cps);
    const float k = fontSize / static_cast<float>(atlas.pixelSize);  // atlas pixels to local units
    const float em = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(atlas.pixelSize)) * k;
    const float ascent = static_cast<float>(_impl->ascent) * em;
    // Descent is negative in font units, so ascent - descent is a line's full height.
    const float descent = static_cast<float>(_impl->descent) * em;
    const float gap = static_cast<float>(_impl->lineGap) * em;
    auto advance = [&](uint32_t cp) {
        return atlas.glyphs[static_cast<size_t>(GlyphIndex(cp))].xadvance * k;
    };

    // Greedy wrapping at spaces; a word wider than the rectangle stays whole on its own line.
    std::vector<Line>& lines = _lines;
    lines.clear();
    size_t begin = 0;
    // Running up to size() inclusive gives empty text, or text after a final line break, one empty
    // line, so lines.size() - 1 below cannot wrap around.
    while (begin <= cps.size()) {
        size_t end = begin, lastSpace = SIZE_MAX;
        float width = 0, widthAtSpace = 0;
        while (end < cps.size() && cps[end] != '\n') {
            float w = advance(cps[end]);
            if (cps[end] == ' ') {
                lastSpace = end;
                widthAtSpace = width;
            } else if (width + w > rect.width && lastSpace != SIZE_MAX) {
                break;
            }
            width += w;
            ++end;
        }
        // With a width of 10 and advances of 2, "aaa bbb" stops at the second b, as 12 > 10: the
        // first line is "aaa", 6 wide, and the next starts at index 4.
        if (end < cps.size() && cps[end] != '\n') {  // wrapped at the last space
            lines.push_back({begin, lastSpace, widthAtSpace});
            begin = lastSpace + 1;
            continue;
        }
        // Trailing spaces take no room when aligning.
        size_t trimmed = end;
        while (trimmed > begin && cps[trimmed - 1] == ' ') width -= advance(cps[--trimmed]);
        lines.push_back({begin, trimmed, width});
        begin = end + 1;
    }

    float lineHeight = ascent - descent + gap;
    float blockHeight =
        static_cast<float>(lines.size()) * (ascent - descent) + static_cast<float>(lines.size() - 1) * gap;
    // The anchor counts by rows of three: 5 gives column 2 and row 1, right and middle.
    int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;  // row 0 = upper
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + rect.height * 0.5f + blockHeight * 0.5f
                           : rect.y + blockHeight;
    float baseline = top - ascent;
    const float invW = 1.0f / static_cast<float>(atlas.width), invH = 1.0f / static_cast<float>(atlas.height);
    for (const Line& line : lines) {
        float pen = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                  : rect.x + rect.width - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& g = atlas.glyphs[static_cast<size_t>(GlyphIndex(cps[i]))];
            // Glyphs without a box, such as spaces, add no rectangle but still move the pen. Atlas
            // offsets run down and local y up, so yoff2 gives the bottom edge.
            if (g.x1 > g.x0 && g.y1 > g.y0)
                out.push_back({pen + g.xoff * k, baseline - g.yoff2 * k, pen + g.xoff2 * k,
                               baseline - g.yoff * k, g.x0 * invW, g.y0 * invH, g.x1 * invW, g.y1 * invH});
            pen += g.xadvance * k;
        }
        baseline -= lineHeight;
    }
    return atlas;
}

}  // namespace Frontend
