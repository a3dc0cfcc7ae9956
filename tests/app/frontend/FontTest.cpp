// Text layout with the built-in font: wrapping, alignment and bad UTF-8.

#include <gtest/gtest.h>

#include "app/frontend/Font.h"

using Frontend::Font;
using Frontend::GlyphQuad;

namespace {

// The limits start inside out, so the first quad sets all four. With no quads, left stays greater
// than right.
struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};
Extent Bounds(const std::vector<GlyphQuad>& quads) {
    Extent e;
    for (const auto& q : quads) {
        e.left = std::min(e.left, q.x0);
        e.right = std::max(e.right, q.x1);
        e.bottom = std::min(e.bottom, q.y0);
        e.top = std::max(e.top, q.y1);
    }
    return e;
}

TEST(Font, LabelsWrapAtSpacesAndAlignInTheirRectangle) {
    Font& font = Font::Embedded();
    std::vector<GlyphQuad> one, wrapped;
    font.Layout("Fire Water", 40, {0, 0, 1000, 100}, Engine::TextAnchor::MiddleCenter, 1, one);
    font.Layout("Fire Water", 40, {0, 0, 150, 100}, Engine::TextAnchor::MiddleCenter, 1, wrapped);
    EXPECT_EQ(one.size(), 9u) << "no quad for the space";
    ASSERT_EQ(wrapped.size(), 9u);
    Extent a = Bounds(one), b = Bounds(wrapped);
    EXPECT_NEAR((a.left + a.right) / 2, 500, 2) << "centred";
    EXPECT_NEAR((a.bottom + a.top) / 2, 50, 8);
    // A second line adds a full line height, so the block must be clearly taller than the single
    // line, not just different by a pixel or two.
    EXPECT_GT(b.top - b.bottom, 1.6f * (a.top - a.bottom)) << "two lines";
    EXPECT_LT(b.right - b.left, 150) << "within the width";

    std::vector<GlyphQuad> left, right;
    font.Layout("Go", 40, {0, 0, 400, 100}, Engine::TextAnchor::UpperLeft, 1, left);
    font.Layout("Go", 40, {0, 0, 400, 100}, Engine::TextAnchor::LowerRight, 1, right);
    EXPECT_LT(Bounds(left).left, 10);
    // y grows upwards here: text at the top of a rectangle 100 high ends near 100, and text at the
    // bottom starts near 0.
    EXPECT_GT(Bounds(left).top, 85);
    EXPECT_GT(Bounds(right).right, 390);
    EXPECT_LT(Bounds(right).bottom, 15);
    // Sizes scale the layout, not the shape.
    EXPECT_NEAR(font.MeasureLine("Spellrail", 80), 2 * font.MeasureLine("Spellrail", 40), 2.0f);
}

TEST(Font, Utf8DecodesAndBadBytesBecomeReplacementCharacters) {
    std::vector<uint32_t> cps;
    // One, two, three and four byte sequences in a row.
    Frontend::DecodeUtf8("A\xC3\xA9\xE2\x80\xA6\xF0\x9F\x94\xA5", cps);
    EXPECT_EQ(cps, (std::vector<uint32_t>{'A', 0xE9, 0x2026, 0x1F525}));
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFFa"
    // would be one escape, not a byte and the letter a.
    Frontend::DecodeUtf8(
        "\xFF"
        "a\xC3"
        "b\xE2\x80",
        cps);
    // The list is replaced, not appended to. The cut-off sequence E2 80 at the end gives one
    // replacement for each of its bytes.
    EXPECT_EQ(cps, (std::vector<uint32_t>{0xFFFD, 'a', 0xFFFD, 'b', 0xFFFD, 0xFFFD}));
    // Decoded without a check, these bytes would give 0x2F.
    Frontend::DecodeUtf8("\xC0\xAF", cps);  // an overlong '/'
    EXPECT_EQ(cps, (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    // A code point the font lacks is drawn as '?', not skipped.
    std::vector<GlyphQuad> quads;
    Font::Embedded().Layout("\xF0\x9F\x94\xA5", 40, {0, 0, 200, 100}, Engine::TextAnchor::MiddleCenter, 1,
                            quads);
    EXPECT_EQ(quads.size(), 1u);
}

}  // namespace
