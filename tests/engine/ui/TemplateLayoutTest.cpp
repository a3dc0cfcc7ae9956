// Interface trees built from templates: each element sits where its anchors, pivot and the node's
// position (its anchored position) put it, from the moment the tree is built, and follows its
// parent's rectangle when that changes size.

#include <gtest/gtest.h>

#include "support/ExpectMath.h"

#include "UiFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"

using namespace Engine;
using namespace Engine::Assets;
using TestSupport::ExpectNear;

namespace {

// A 160 x 180 tile for the top-left corner of a list, its root's position the offset of its
// centre from that corner; an icon a little above its anchor, a name label stretched along the
// bottom quarter, a badge pinned inside the top-right corner.
constexpr const char* kTileTemplate = R"({
    "type": "Prefab", "id": "ui.tile", "position": [80, -90, 0],
    "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [160, 180]}],
    "children": [
        {"name": "Icon", "position": [0, 10, 0],
         "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.6], "anchorMax": [0.5, 0.6], "sizeDelta": [100, 100]}]},
        {"name": "Label",
         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.25], "sizeDelta": [0, 0]}]},
        {"name": "Badge", "position": [-4, -4, 0],
         "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [40, 20]}]}
    ]})";

// A screen with its own overlay canvas: a title in a band near the top, a button 100 units above
// the bottom centre.
constexpr const char* kScreenTemplate = R"({
    "type": "Prefab", "id": "ui.screen",
    "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 1}],
    "children": [
        {"name": "Root",
         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
         "children": [
            {"name": "Title",
             "components": [{"type": "RectTransform", "anchorMin": [0, 0.89], "anchorMax": [1, 0.96], "sizeDelta": [0, 0]}]},
            {"name": "Play", "position": [0, 100, 0],
             "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [400, 120]}]}
         ]}
    ]})";

// World-space lower-left and upper-right corners (world units are screen pixels under an overlay
// canvas at the reference resolution).
Rect WorldRect(const Transform* t, const std::string& path = "") {
    const Transform* at = path.empty() ? t : t->Find(path);
    auto corners = at->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    SCOPED_TRACE(what);
    ExpectNear(actual.min(), expected.min());
    ExpectNear(actual.size(), expected.size());
}

class TemplateLayout : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        components.Register<RectTransform>();
        components.Register<Canvas>();
        Template::RegisterWith(types, components);
        pack.Add("pack.json", R"({"type": "ContentPack", "id": "test", "formatVersion": 1})");
        pack.Add("tile.json", kTileTemplate);
        pack.Add("screen.json", kScreenTemplate);
        db = AssetDatabase::Load(pack, types, errors);
        ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    }

    const Template& Get(const std::string& id) { return *db->Get<Template>(id); }

    // A list's content rectangle: stretched along the top of a 1000 x 800 panel centred on the
    // screen, 400 high, growing downward (pivot at its top edge).
    RectTransform* ListContent() {
        Canvas* canvas = CreateCanvas();
        auto* panel = CreateUIObject("Panel", canvas->transform())->GetComponent<RectTransform>();
        panel->SetSizeDelta({1000, 800});
        auto* content = CreateUIObject("Content", panel->transform())->GetComponent<RectTransform>();
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 400});
        content->SetAnchoredPosition({0, 0});
        return content;
    }

    ComponentTypes components;
    AssetTypes types;
    MemoryPackSource pack;
    ContentErrors errors;
    std::unique_ptr<AssetDatabase> db;
};

}  // namespace

TEST_F(TemplateLayout, ATileBuiltIntoAListPlacesItsChildrenByTheirAnchors) {
    RectTransform* content = ListContent();
    // The content's top-left corner on the screen: the panel spans x 40..1040, its top is y 1360.
    const Vector2 corner{40, 1360};
    Transform* tile = Instantiate(Get("ui.tile"), content->transform())->transform();

    ExpectRect(WorldRect(tile), {corner.x, corner.y - 180, 160, 180}, "tile");
    ExpectRect(WorldRect(tile, "Icon"), {corner.x + 30, corner.y - 180 + 108 + 10 - 50, 100, 100}, "icon");
    ExpectRect(WorldRect(tile, "Label"), {corner.x, corner.y - 180, 160, 45}, "label");
    ExpectRect(WorldRect(tile, "Badge"), {corner.x + 160 - 4 - 40, corner.y - 4 - 20, 40, 20}, "badge");

    // Placed in a row by code, then grown about its centre (as a highlighted item is): the
    // children keep their places relative to their anchors.
    auto* rect = tile->gameObject()->GetComponent<RectTransform>();
    rect->SetAnchoredPosition({80 + 170, -90});
    rect->SetSizeDelta({200, 220});
    const Rect grown{corner.x + 250 - 100, corner.y - 90 - 110, 200, 220};
    ExpectRect(WorldRect(tile), grown, "grown tile");
    ExpectRect(WorldRect(tile, "Icon"), {grown.x + 50, grown.y + 132 + 10 - 50, 100, 100}, "grown icon");
    ExpectRect(WorldRect(tile, "Label"), {grown.x, grown.y, 200, 55}, "grown label");
    ExpectRect(WorldRect(tile, "Badge"), {grown.x + 200 - 44, grown.y + 220 - 24, 40, 20}, "grown badge");
}

TEST_F(TemplateLayout, AScreenWithItsOwnCanvasIsLaidOutForTheScreen) {
    Transform* screen = Instantiate(Get("ui.screen"))->transform();
    ExpectRect(WorldRect(screen, "Root/Title"), {0, 0.89f * 1920, 1080, 0.07f * 1920}, "title");
    ExpectRect(WorldRect(screen, "Root/Play"), {340, 40, 400, 120}, "play");

    // A wider phone at the same scale: the title stretches, the button stays above the bottom centre.
    Screen::SetResolution(1440, 1920);
    ExpectRect(WorldRect(screen, "Root/Title"), {0, 0.89f * 1920, 1440, 0.07f * 1920}, "wide title");
    ExpectRect(WorldRect(screen, "Root/Play"), {520, 40, 400, 120}, "wide play");
}

TEST_F(TemplateLayout, ATreeDumpGivesEachElementItsAnchoredPosition) {
    RectTransform* content = ListContent();
    Transform* tile = Instantiate(Get("ui.tile"), content->transform())->transform();
    std::string dump = DumpTree(*tile->gameObject(), components);
    EXPECT_NE(dump.find(R"("name": "Icon", "active": true, "layer": 0, "position": [0, 10, 0])"),
              std::string::npos)
        << dump;

    pack.Add("copy.json", R"({"type": "Prefab", "id": "copy", )" + dump.substr(1));
    ContentErrors copyErrors;
    auto again = AssetDatabase::Load(pack, types, copyErrors);
    ASSERT_FALSE(copyErrors.HasErrors()) << copyErrors.ToString();
    Transform* copy = Instantiate(*again->Get<Template>("copy"), content->transform())->transform();
    for (const char* path : {"", "Icon", "Label", "Badge"})
        ExpectRect(WorldRect(copy, path), WorldRect(tile, path), path);
}

TEST_F(TemplateLayout, ACopyInAWiderListKeepsItsPlaceFromTheCorner) {
    RectTransform* content = ListContent();
    Transform* tile = Instantiate(Get("ui.tile"), content->transform())->transform();
    // A second list, 600 wide and lower on the screen: its top-left corner is at (240, 900).
    auto* other =
        CreateUIObject("Other", content->transform()->parent()->parent())->GetComponent<RectTransform>();
    other->SetSizeDelta({600, 400});
    other->SetAnchoredPosition({0, -260});
    Transform* copy = Instantiate(*tile->gameObject(), other->transform())->transform();
    ExpectRect(WorldRect(copy), {240, 900 - 180, 160, 180}, "copy");
    ExpectRect(WorldRect(copy, "Badge"), {240 + 116, 900 - 24, 40, 20}, "copy's badge");
}
