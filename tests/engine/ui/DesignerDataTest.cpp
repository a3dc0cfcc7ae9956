// The interface and tween components read their designer fields from data like any record.

#include <gtest/gtest.h>

#include "engine/assets/DataReader.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;
using namespace Engine::Assets;

namespace {
// Parses the text and fills out through its record description, then returns all errors collected
// on the way as one string, empty when there were none. If parsing yields no value, out is left
// untouched and only the parse errors come back.
template <class T>
std::string Read(const std::string& json, T& out) {
    ContentErrors errors;
    DataValue root = DataValue::Parse(json, "ui/test.json", errors);
    if (root.present()) {
        ReadContext ctx(errors);
        ReadRecord(root, out, ctx);
    }
    return errors.ToString();
}
}  // namespace

TEST(DesignerData, InterfaceComponentsReadTheirFields) {
    RectTransform rt;
    EXPECT_EQ(
        Read(R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]})", rt),
        "");
    EXPECT_EQ(rt.anchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(rt.sizeDelta(), (Vector2{0, 120}));

    Image image;
    // Enum fields are given by name in the data. The fill amount and the colour are not read back
    // below, so the empty error text is what speaks for them.
    EXPECT_EQ(Read(R"({"sprite": "coin", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25,
                       "color": "#FFEB04FF", "raycastTarget": false})",
                   image),
              "");
    EXPECT_EQ(image.sprite(), "coin");
    EXPECT_EQ(image.type(), Image::Type::Filled);
    EXPECT_EQ(image.fillMethod(), Image::FillMethod::Radial360);
    EXPECT_FALSE(image.raycastTarget());

    Text text;
    // The braces in the text are plain characters to the reader; no formatting takes place here.
    EXPECT_EQ(Read(R"({"text": "LEVEL {0}", "fontSize": 64, "alignment": "UpperCenter"})", text), "");
    EXPECT_EQ(text.alignment(), TextAnchor::UpperCenter);

    Canvas canvas;
    EXPECT_EQ(Read(R"({"renderMode": "WorldSpace", "sortingOrder": 3, "matchWidthOrHeight": 1})", canvas),
              "");
    EXPECT_EQ(canvas.renderMode(), RenderMode::WorldSpace);
    EXPECT_EQ(canvas.sortingOrder(), 3);

    TweenAnimation anim;
    EXPECT_EQ(Read(R"({"kind": "Scale", "endValue": [1.2, 1.2, 1], "ease": "InOutSine", "loops": -1,
                       "loopType": "Yoyo", "duration": 0.6})",
                   anim),
              "");
    EXPECT_EQ(anim.ease, Ease::InOutSine);
    EXPECT_EQ(anim.loopType, LoopType::Yoyo);
    EXPECT_EQ(anim.loops, -1);

    // Reads into the same object again, now with two unknown enum names. Both must appear in the
    // errors, so reading has to go on after the first bad field instead of stopping there.
    std::string errors = Read(R"({"kind": "Wobble", "ease": "OutBak"})", anim);
    EXPECT_NE(errors.find("Wobble"), std::string::npos) << errors;
    EXPECT_NE(errors.find("OutBak"), std::string::npos) << errors;
}
