// The interface's icons: every sprite the pack names has art, and the atlas rasterises it once, with
// antialiased edges and clear corners.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/frontend/IconArt.h"
#include "app/frontend/IconAtlas.h"

namespace {

// Every sprite name in the pack: images' "sprite" and the icons of hands, skins, features and locations.
std::set<std::string> SpriteNamesOfThePack() {
    const std::regex field(R"re("(sprite|icon|powerIcon|featureIcon)"\s*:\s*"([^"]+)")re");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SPELLRAIL_SOURCE_DIR "/content")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), field), end; it != end; ++it)
            if (std::string name = (*it)[2]; name[0] != '@') names.insert(name);  // not a reference
    }
    return names;
}

struct CellPixel {
    int r, g, b, a;
};

CellPixel PixelInCell(const Frontend::IconAtlas& atlas, const Frontend::IconAtlas::Slot& slot, float x,
                      float y) {
    using A = Frontend::IconAtlas;
    int px = static_cast<int>(slot.u0 * A::kSize + x * A::kCell);
    int py = static_cast<int>(slot.v0 * A::kSize + (1 - y) * A::kCell);
    const uint8_t* p = &atlas.pixels()[(static_cast<size_t>(py) * A::kSize + static_cast<size_t>(px)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(IconArt, EverySpriteThePackNamesHasArt) {
    std::set<std::string> names = SpriteNamesOfThePack();
    ASSERT_GT(names.size(), 40u) << "the hands', skins' and spells' icons are found";
    for (const std::string& name : names) EXPECT_NE(Frontend::FindIconArt(name), nullptr) << name;
    EXPECT_EQ(Frontend::FindIconArt("hands/none"), nullptr);
}

TEST(IconAtlasCells, EachIconIsRasterisedOnceWithSoftEdgesAndClearCorners) {
    Frontend::IconAtlas atlas;
    EXPECT_EQ(atlas.Find("no/such"), nullptr);
    EXPECT_EQ(atlas.version(), 0);
    const Frontend::IconAtlas::Slot* water = atlas.Find("powers/water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(atlas.Find("powers/water"), water) << "found again, not drawn again";
    EXPECT_EQ(atlas.version(), 1);
    // The drop: blue and opaque in its body, nothing in the corners of its cell.
    CellPixel body = PixelInCell(atlas, *water, 0.5f, 0.5f);
    EXPECT_EQ(body.a, 255);
    EXPECT_GT(body.b, body.r + 80);
    for (float x : {0.02f, 0.98f})
        for (float y : {0.02f, 0.98f}) EXPECT_EQ(PixelInCell(atlas, *water, x, y).a, 0) << x << ", " << y;
    // Across the drop's left edge the coverage ramps through partial values.
    bool partial = false;
    for (int i = 0; i < 20; ++i) {
        int a = PixelInCell(atlas, *water, 0.18f + 0.004f * static_cast<float>(i), 0.38f).a;
        partial = partial || (a > 10 && a < 245);
    }
    EXPECT_TRUE(partial);
    // Every icon covers part of its cell and leaves its corners clear, so none bleeds into the next.
    for (std::string_view name : Frontend::IconArtNames()) {
        const Frontend::IconAtlas::Slot* slot = atlas.Find(name);
        ASSERT_NE(slot, nullptr) << name << ": the atlas holds every icon";
        int covered = 0;
        for (float x = 0.05f; x < 1; x += 0.1f)
            for (float y = 0.05f; y < 1; y += 0.1f) covered += PixelInCell(atlas, *slot, x, y).a > 128;
        EXPECT_GT(covered, 6) << name;
        EXPECT_EQ(PixelInCell(atlas, *slot, 0.01f, 0.01f).a + PixelInCell(atlas, *slot, 0.99f, 0.99f).a, 0)
            << name;
    }
}
