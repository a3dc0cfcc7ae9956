// The renderer draws a known scene offscreen (Mesa's llvmpipe, no GPU, no display) and the picture
// shows what the engine holds: the sky, lit shapes where they stand, a beam, and the interface.

#include <gtest/gtest.h>

#include <stb_image.h>

#include "SceneKit.h"
#include "app/frontend/CollectFrame.h"
#include "app/frontend/Font.h"
#include "app/frontend/FrontEnd.h"
#include "app/frontend/IconArt.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenshotRequests.h"
#include "engine/services/FileSystem.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

using namespace Engine;
using namespace FrontendTest;

namespace {

const Color kSkyTop{0.15f, 0.35f, 0.75f};
const Color kSkyHorizon{0.95f, 0.85f, 0.6f};

// Gives each test its own headless engine and offscreen front end. The tests put objects into the
// engine's scene, take a picture with Capture() and compare single pixels or counts of pixels with
// what the scene holds there.
class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        headless = std::make_unique<Testing::Headless>();
        Screen::SetResolution(540, 960);  // the game's screen; offscreen the front end keeps it
        Frontend::FrontEndOptions o;
        o.mode = Frontend::FrontEndOptions::Mode::Offscreen;
        o.screenshotDir = "/shots";
        o.vignette = false;  // exact colours at the picture's edges
        // A failure here ends SetUp before Boot(). GoogleTest then skips the test's body but still
        // runs TearDown, where resetting an empty pointer does nothing.
        try {
            frontEnd = std::make_unique<Frontend::FrontEnd>(headless->runtime(), o);
        } catch (const std::exception& e) {
            FAIL() << "cannot render offscreen (an OpenGL ES 3.0 context through SDL's offscreen driver and "
                      "Mesa is needed): "
                   << e.what();
        }
        headless->Boot();
    }
    void TearDown() override {
        // The render settings are global and point at a material that the fixture or a test owns,
        // so the pointer is cleared before that material is destroyed. The front end goes before
        // the engine whose runtime it was given.
        RenderSettings::SetSkybox(nullptr);
        frontEnd.reset();
        headless.reset();
    }

    std::unique_ptr<Testing::Headless> headless;
    std::unique_ptr<Frontend::FrontEnd> frontEnd;
    std::unique_ptr<Material> sky = GradientSky(kSkyTop, kSkyHorizon);
};

// An enemy as the game builds one from primitives: a body, a head and two arms.
void AddEnemy(Vector3 at, Color color) {
    // The parts are placed relative to a point on the ground: the body's middle is 1 above it and
    // the head's 2.05. The tests aim their samples at these heights.
    AddShape("Body", MeshRenderer::Primitive::Capsule, at + Vector3{0, 1, 0}, {0.7f, 1.5f, 0.7f}, color);
    AddShape("Head", MeshRenderer::Primitive::Sphere, at + Vector3{0, 2.05f, 0}, {0.55f, 0.55f, 0.55f},
             color);
    for (float side : {-1.0f, 1.0f})
        AddShape("Arm", MeshRenderer::Primitive::Capsule, at + Vector3{side * 0.5f, 1.2f, 0},
                 {0.22f, 0.9f, 0.22f}, color);
}

// One picture, sampled at many points. World positions go through PixelOf with the scene's own
// camera and interface positions through CanvasPixel, so the samples follow the layout instead of
// fixed pixel numbers.
TEST_F(Offscreen, AKnownSceneShowsSkyShapesBeamAndText) {
    RenderSettings::SetSkybox(sky.get());
    Camera* camera = AddCamera({0, 1.7f, -6}, {0, 1.7f, 6});  // level: the top row looks 30 degrees up
    AddShape("Ground", MeshRenderer::Primitive::Plane, {0, 0, 20}, {60, 1, 80}, {0.35f, 0.55f, 0.3f});
    AddShape("Path", MeshRenderer::Primitive::Box, {0, 0.02f, 20}, {2.2f, 0.04f, 80}, {0.55f, 0.45f, 0.35f});
    AddShape("Crate", MeshRenderer::Primitive::Box, {-2.2f, 0.6f, 3}, {1.2f, 1.2f, 1.2f}, {0.6f, 0.4f, 0.2f});
    AddShape("Pillar", MeshRenderer::Primitive::Cylinder, {3.5f, 1.5f, 9}, {0.8f, 3, 0.8f},
             {0.7f, 0.7f, 0.75f});
    const Color enemyColor{0.85f, 0.15f, 0.1f};
    AddEnemy({0.6f, 0, 6}, enemyColor);
    AddEnemy({-2.5f, 0, 11}, enemyColor);
    // The player's forearms low in the view, and a beam from the right hand to the first enemy.
    const Color handColor{0.95f, 0.75f, 0.6f};
    Vector3 fingertip;
    for (float side : {-1.0f, 1.0f}) {
        MeshRenderer* arm = AddShape("Forearm", MeshRenderer::Primitive::Capsule,
                                     {side * 0.42f, 1.15f, -4.7f}, {0.2f, 0.9f, 0.2f}, handColor);
        arm->transform()->SetRotation(Quaternion::Euler(60, 0, side * 22));
        // Read after the rotation is set, or the point would belong to an upright arm. The second
        // pass overwrites the first, so the beam starts at the arm at x 0.42.
        fingertip = arm->transform()->TransformPoint({0, 0.45f, 0});
    }
    const Vector3 target{0.6f, 1.4f, 6};
    AddBeam(fingertip, target, 0.08f, {0.3f, 0.8f, 1.0f, 0.9f});
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->transform()->SetPosition({0.6f, 1.4f, 5.7f});
    // The fixed seed scatters the sparks the same way in every run. With a start speed of 0 they
    // stay around the beam's end, away from the points sampled below.
    ReadFields(*sparks, R"({"playOnAwake": false, "startSize": {"min": 0.08, "max": 0.2},
                            "startColor": [1, 0.85, 0.3, 1], "shapeRadius": 0.35, "randomSeed": 7})");
    sparks->SetStartLifetime(1);
    sparks->SetStartSpeed({0, 0});
    sparks->Emit(24);

    Canvas* canvas = CreateCanvas("HUD");
    // Canvas positions are in units of 1080 x 1920 with y upwards, while the picture is 540 x 960
    // with rows counted downwards: the centre (540, 1740) is at pixel (270, 90).
    AddPanel(canvas->transform(), {540, 1740}, {640, 170}, {0.08f, 0.08f, 0.12f, 0.85f});
    Text* label = AddLabel(canvas->transform(), {540, 1740}, {640, 170}, "LEVEL 3", 96, Color::white());
    AddPanel(canvas->transform(), {540, 1590}, {700, 44}, {0, 0, 0, 0.35f});
    Image* bar = AddPanel(canvas->transform(), {540, 1590}, {700, 44}, {0.2f, 0.9f, 0.3f});
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.5f);
    Text* hint = AddLabel(canvas->transform(), {540, 180}, {1000, 120}, "Drag to aim, release to throw", 54,
                          Color::white());
    hint->SetOutlineColor({0, 0, 0, 0.8f});
    hint->SetOutlineWidth(3);
    headless->Frame();

    Frontend::Picture picture = frontEnd->Capture();
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    // Written before the colour checks, so the picture is there to look at when one of them fails.
    SavePng(picture, OutputPath("known-scene.png"));

    EXPECT_TRUE(ColorNear(picture, {20, 0}, kSkyTop, 3)) << "the sky's top colour at the top";
    // Passes when the channel is above 120 and both others are below half of it: 200, 60, 50 is
    // red, while 200, 110, 50 is not, as 110 is over 100. A ratio is used because lighting changes
    // the brightness of a shape's colour. The result carries the pixel and its colour into the
    // failure message.
    auto dominant = [&](Vector3 world, int channel) {
        Pixel p = PixelOf(*camera, world, picture.height);
        auto c = picture.At(p.x, p.y);
        int v[3] = {c.r, c.g, c.b};
        bool ok = v[channel] > 120;
        for (int i = 0; i < 3; ++i)
            if (i != channel) ok = ok && v[i] < v[channel] / 2;
        return ::testing::AssertionResult(ok) << "pixel (" << p.x << ", " << p.y << ") is " << int(c.r) << ","
                                              << int(c.g) << "," << int(c.b);
    };
    // The point is on the side of the body facing the camera and well below the sparks, which
    // surround y 1.4 and would cover the red.
    EXPECT_TRUE(dominant({0.6f, 0.7f, 5.7f}, 0)) << "the red enemy where it stands";
    EXPECT_TRUE(dominant({-2.5f, 2.05f, 10.8f}, 0)) << "the far enemy's head";
    // Neither end of the sky's gradient passes this check by itself: the horizon's red is about
    // 242 and the top's blue about 191.
    Pixel beam = PixelOf(*camera, Vector3::Lerp(fingertip, target, 0.3f), picture.height);
    auto b = picture.At(beam.x, beam.y);
    EXPECT_TRUE(b.b > 200 && b.r < 140) << "the beam: " << int(b.r) << "," << int(b.g) << "," << int(b.b);
    // The path is 2.2 wide and ends at x -1.1, so x -1.6 is on the grass beside it.
    Pixel ground = PixelOf(*camera, {-1.6f, 0, 14}, picture.height);
    auto g = picture.At(ground.x, ground.y);
    EXPECT_TRUE(g.g > g.r && g.g > g.b) << "the ground";

    // White glyph pixels inside the label's panel, and none once the text is gone.
    Pixel lo = CanvasPixel({220, 1655}, 540, 960), hi = CanvasPixel({860, 1825}, 540, 960);
    int withText = CountBright(picture, lo.x, hi.y, hi.x, lo.y, 200);
    int area = (hi.x - lo.x) * (lo.y - hi.y);
    // Between a fiftieth and a half of the area: enough for letters, too little for a panel that
    // has itself turned white.
    EXPECT_GT(withText, area / 50) << "text pixels in the label";
    EXPECT_LT(withText, area / 2);
    label->SetText("");
    // Capture() shows the changed text without an engine frame in between. The zero also proves
    // that the bright pixels counted before came from the text and not from the scene behind the
    // panel.
    EXPECT_EQ(CountBright(frontEnd->Capture(), lo.x, hi.y, hi.x, lo.y, 200), 0);

    // The bar is filled to its middle.
    EXPECT_TRUE(ColorNear(picture, CanvasPixel({300, 1590}, 540, 960), {0.2f, 0.9f, 0.3f}, 2));
    EXPECT_FALSE(ColorNear(picture, CanvasPixel({800, 1590}, 540, 960), {0.2f, 0.9f, 0.3f}, 40));
}

// The plain sum of the three channels, from 0 to 765; enough to compare shades of the same
// surface.
int Brightness(const Frontend::Picture& picture, Pixel p) {
    auto c = picture.At(p.x, p.y);
    return c.r + c.g + c.b;
}

TEST_F(Offscreen, TheSunCastsSoftShadowsAndFogFadesTheFarIntoTheHorizon) {
    RenderSettings::SetSkybox(sky.get());
    Camera* camera = AddCamera({0, 1.7f, -6}, {0, 1, 6});
    AddShape("Ground", MeshRenderer::Primitive::Plane, {0, 0, 40}, {300, 1, 300}, {0.5f, 0.5f, 0.5f});
    AddShape("Enemy", MeshRenderer::Primitive::Box, {0, 0.9f, 4}, {0.6f, 1.8f, 0.6f}, {0.8f, 0.2f, 0.2f});
    const Color red{0.85f, 0.1f, 0.1f};
    AddShape("Near", MeshRenderer::Primitive::Box, {2.5f, 0.5f, 6}, {1, 1, 1}, red);
    AddShape("Far", MeshRenderer::Primitive::Box, {14, 3, 70}, {6, 6, 6}, red);
    headless->Frame();
    // Collects the frame's data directly to learn which way the light comes from, so the shadow's
    // place is computed from the sun in use and not from a copied constant.
    Frontend::DrawFrame frame;
    Frontend::FrameCollector(Frontend::Font::Embedded()).Collect(frame);
    Vector3 sun = frame.light.towardsSun;
    // The next step divides by sun.y. A sun near the horizon would throw the shadow far away from
    // the box, and one at 0 would have no shadow point at all.
    ASSERT_GT(sun.y, 0.2f);
    Frontend::Picture picture = frontEnd->Capture();
    SavePng(picture, OutputPath("shadow-and-fog.png"));

    // The shadow of the enemy's middle on the ground, and lit ground 1.5 m to its side.
    Vector3 middle{0, 1.2f, 4};
    // Goes from the box's middle away from the sun until y is 0. With a sun of (0.6, 0.8, 0) the
    // factor is 1.2 / 0.8 = 1.5 and the point is (-0.9, 0, 4).
    Vector3 shadowed = middle - sun * (middle.y / sun.y);
    // A cross product with the up vector is level and at right angles to the sun, so steps along
    // it leave the shadow sideways and stay on the ground.
    Vector3 across = Vector3::Cross(sun, Vector3::up()).normalized();
    Vector3 lit = shadowed - across * 1.5f;
    int dark = Brightness(picture, PixelOf(*camera, shadowed, picture.height));
    int light = Brightness(picture, PixelOf(*camera, lit, picture.height));
    EXPECT_LT(dark, light * 8 / 10) << "under the enemy's shadow " << dark << ", lit ground " << light;

    // Across the shadow's side edge the ground goes from dark to lit through shades between: soft edges.
    int between = 0;
    // The box is 0.6 wide and at most 0.85 across its diagonal, so a walk from -0.6 to 0.6 crosses
    // both side edges of the shadow.
    for (float t = -0.6f; t <= 0.6f; t += 0.01f) {
        int b = Brightness(picture, PixelOf(*camera, shadowed + across * t, picture.height));
        // Counts shades in the middle half of the range: with dark 200 and light 400, those from
        // 251 to 349. Small variations on the lit ground or in the full shadow don't count.
        if (b > dark + (light - dark) / 4 && b < light - (light - dark) / 4) ++between;
    }
    EXPECT_GE(between, 2) << "shades between shadow and light along the edge";

    // The far box has faded toward the horizon; the near one keeps its red.
    auto colorAt = [&](Vector3 world) {
        Pixel p = PixelOf(*camera, world, picture.height);
        return picture.At(p.x, p.y);
    };
    // The sum of the three channels' distances from the horizon colour, in steps of 0 to 255;
    // smaller means more fog.
    auto toHorizon = [&](Vector3 world) {
        auto c = colorAt(world);
        return std::abs(c.r - kSkyHorizon.r * 255) + std::abs(c.g - kSkyHorizon.g * 255) +
               std::abs(c.b - kSkyHorizon.b * 255);
    };
    // Both points lie just in front of the faces turned to the camera, at z 5.5 and 67. The boxes
    // have the same colour, so the difference comes from their distance and not from their paint.
    float nearDistance = toHorizon({2.5f, 0.6f, 5.49f}), farDistance = toHorizon({14, 3, 66.9f});
    EXPECT_LT(farDistance, nearDistance / 2) << "far " << farDistance << ", near " << nearDistance;
    auto nearColor = colorAt({2.5f, 0.6f, 5.49f});
    EXPECT_GT(nearColor.r, 2 * nearColor.g) << "the near box is still red";
}

// Solids skip the far side of closed shapes: a ball inside a box stays hidden whether the box is
// plain or mirrored (a negative scale turns its winding around), and an open plane is seen from
// below as from above.
TEST_F(Offscreen, ClosedShapesHideTheirInsideMirroredOrNot) {
    Camera* camera = AddCamera({0, 0, -6}, {0, 0, 0});
    const Color box{0.2f, 0.3f, 0.9f};
    AddShape("Plain", MeshRenderer::Primitive::Box, {-1.2f, 0, 0}, {1.5f, 1.5f, 1.5f}, box);
    AddShape("Mirrored", MeshRenderer::Primitive::Box, {1.2f, 0, 0}, {-1.5f, 1.5f, 1.5f}, box);
    // Each ball is 1 across inside a box of 1.5. If the wrong side of the box were skipped, the
    // green would show through its front.
    for (float x : {-1.2f, 1.2f})
        AddShape("Ball", MeshRenderer::Primitive::Sphere, {x, 0, 0}, Vector3::one(), Color::green());
    AddShape("Roof", MeshRenderer::Primitive::Plane, {0, 1.6f, 0}, {6, 1, 2}, Color::red());
    headless->Frame();
    Frontend::Picture picture = frontEnd->Capture();
    for (float x : {-1.2f, 1.2f}) {
        // The middle of the front face, straight between the camera's side and the ball.
        Pixel at = PixelOf(*camera, {x, 0, -0.75f}, picture.height);
        auto c = picture.At(at.x, at.y);
        EXPECT_GT(c.b, c.g + 40) << "the box's front at x " << x << ": " << int(c.r) << "," << int(c.g) << ","
                                 << int(c.b);
    }
    // The camera is at height 0 and the plane at 1.6, so this looks at its underside.
    Pixel under = PixelOf(*camera, {0, 1.6f, 0}, picture.height);
    auto roof = picture.At(under.x, under.y);
    EXPECT_GT(roof.r, roof.b + 40) << "the plane's underside is drawn";
}

// Every icon on a sheet (a picture for people, too): each shows its own colours over the panel
// behind it, an image's colour tints it, and the panel shows through around it.
TEST_F(Offscreen, IconsDrawInTheirColoursTintedByTheImage) {
    Canvas* canvas = CreateCanvas("Sheet");
    const Color backing{0.12f, 0.13f, 0.2f};
    AddPanel(canvas->transform(), {540, 960}, {1080, 1920}, backing);
    std::vector<std::string_view> names = Frontend::IconArtNames();
    const float cell = 1080.0f / 8;
    // Eight icons to a row, filled from the top left. A cell is 135 units, and y is taken from
    // 1920 downwards because canvas y grows upwards: icon 9 has its centre at (202.5, 1717.5).
    auto centre = [&](size_t i) {
        return Vector2{cell * (static_cast<float>(i % 8) + 0.5f),
                       1920 - cell * (static_cast<float>(i / 8) + 0.5f)};
    };
    size_t water = 0, hand = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // White leaves an icon's own colours as they are, since the image's colour tints the art.
        Image* icon = AddPanel(canvas->transform(), centre(i), {cell * 0.9f, cell * 0.9f}, Color::white());
        icon->SetSprite(std::string(names[i]));
        if (names[i] == "powers/water") water = i;
        if (names[i] == "hands/fire") {
            hand = i;
            icon->SetColor({1, 0.78f, 0.32f});  // a gold skin
        }
    }
    headless->Frame();
    Frontend::Picture picture = frontEnd->Capture();
    SavePng(picture, OutputPath("icons.png"));
    auto drop = picture.At(CanvasPixel(centre(water) + Vector2{0, -cell * 0.1f}, 540, 960).x,
                           CanvasPixel(centre(water) + Vector2{0, -cell * 0.1f}, 540, 960).y);
    EXPECT_TRUE(drop.b > 200 && drop.r < 120)
        << "the water drop: " << int(drop.r) << "," << int(drop.g) << "," << int(drop.b);
    // The middle finger of the gold hand, above the palm's badge.
    Pixel finger = CanvasPixel(centre(hand) + Vector2{-0.07f, 0.25f} * (cell * 0.9f), 540, 960);
    auto gold = picture.At(finger.x, finger.y);
    EXPECT_TRUE(gold.r > 200 && gold.g > 150 && gold.g < gold.r && gold.b < 120)
        << "the hand wears the tint: " << int(gold.r) << "," << int(gold.g) << "," << int(gold.b);
    // At 0.42 of a cell from the centre the point is still inside the icon's square, which reaches
    // to 0.45. It tests that the art is clear in its corner, not merely the gap between two icons.
    EXPECT_TRUE(ColorNear(
        picture, CanvasPixel(centre(water) + Vector2{-cell * 0.42f, cell * 0.42f}, 540, 960), backing, 3))
        << "the panel around the icon";
}

// The fixture's front end has the vignette switched off, and the second one keeps the default
// options. Both draw the same scene, so a difference in brightness comes from the front end's
// options.
TEST_F(Offscreen, TheVignetteDarkensTheCornersOnly) {
    RenderSettings::SetSkybox(sky.get());
    AddCamera({0, 1, 0}, {0, 1, 10});
    Frontend::Picture plain = frontEnd->Capture();
    // The old front end is destroyed first, so two of them never exist side by side on this
    // runtime.
    frontEnd.reset();
    Frontend::FrontEndOptions o;
    o.mode = Frontend::FrontEndOptions::Mode::Offscreen;
    frontEnd = std::make_unique<Frontend::FrontEnd>(headless->runtime(), o);
    Frontend::Picture framed = frontEnd->Capture();
    EXPECT_LT(Brightness(framed, {2, 957}), Brightness(plain, {2, 957}) * 9 / 10) << "a corner";
    EXPECT_NEAR(Brightness(framed, {270, 480}), Brightness(plain, {270, 480}), 3) << "the middle";
}

TEST_F(Offscreen, SkyIsAGradientFromTheHorizonUp) {
    RenderSettings::SetSkybox(sky.get());
    AddCamera({0, 1, 0}, {0, 1, 10});
    Frontend::Picture level = frontEnd->Capture();
    // Looking level, the middle row is the horizon and the top row looks 30 degrees up.
    EXPECT_TRUE(ColorNear(level, {270, 480}, kSkyHorizon, 3));
    EXPECT_TRUE(ColorNear(level, {270, 0}, kSkyTop, 3));
    // This material lives on the stack while the global settings point at it. Setting nullptr
    // further down ends that before the function returns.
    Material flat("Skybox/Procedural", kSkyHorizon);
    RenderSettings::SetSkybox(&flat);
    EXPECT_TRUE(ColorNear(frontEnd->Capture(), {270, 0}, kSkyHorizon, 1)) << "another sky is one colour";
    RenderSettings::SetSkybox(nullptr);
    Frontend::Picture none = frontEnd->Capture();
    // A wide tolerance of 30, so the default sky must be plainly another colour and not just a
    // slightly different shade of the top.
    EXPECT_FALSE(ColorNear(none, {270, 0}, kSkyTop, 30)) << "no sky material: the default sky";
}

TEST_F(Offscreen, CanvasGroupAlphaFadesAndRadialFillsTurnClockwise) {
    Canvas* canvas = CreateCanvas("UI");
    GameObject* groupObject = CreateUIObject("Group", canvas->transform());
    auto* rt = groupObject->GetComponent<RectTransform>();
    // Anchors from corner to corner with no size difference stretch the group over the whole
    // canvas, so its children can use canvas positions.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    auto* group = groupObject->AddComponent<CanvasGroup>();
    AddPanel(groupObject->transform(), {540, 1500}, {400, 400}, Color::black());
    // The dial hangs on the canvas and not in the group, so the group's alpha leaves it alone.
    Image* dial = AddPanel(canvas->transform(), {540, 600}, {400, 400}, Color::red());
    dial->SetType(Image::Type::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillAmount(0.25f);  // from the bottom, clockwise: the lower-left quarter

    Pixel panel = CanvasPixel({540, 1500}, 540, 960);
    Frontend::Picture opaque = frontEnd->Capture();
    EXPECT_TRUE(ColorNear(opaque, panel, Color::black(), 1));
    group->SetAlpha(0.5f);
    Frontend::Picture half = frontEnd->Capture();
    // Black at half strength leaves half of the sky's blue. The sky is read near the top of the
    // same column, while the panel's centre is at row 210; the tolerance takes up the gradient
    // between the two.
    auto sky = opaque.At(panel.x, 2), mid = half.At(panel.x, panel.y);
    EXPECT_NEAR(mid.b, sky.b / 2, 20) << "half of the black panel over the sky";
    group->SetAlpha(0);
    Frontend::Picture hidden = frontEnd->Capture();
    EXPECT_FALSE(ColorNear(hidden, panel, Color::black(), 40)) << "a group at alpha 0 hides the panel";

    // The samples are 100 units from the dial's centre in both directions, one in each quarter.
    // This picture was taken with the fill at a quarter; at three quarters the lower right is the
    // one part still empty.
    EXPECT_TRUE(ColorNear(opaque, CanvasPixel({440, 500}, 540, 960), Color::red(), 1)) << "lower left";
    EXPECT_FALSE(ColorNear(opaque, CanvasPixel({640, 500}, 540, 960), Color::red(), 60)) << "lower right";
    EXPECT_FALSE(ColorNear(opaque, CanvasPixel({440, 700}, 540, 960), Color::red(), 60)) << "upper left";
    dial->SetFillAmount(0.75f);
    Frontend::Picture three = frontEnd->Capture();
    EXPECT_TRUE(ColorNear(three, CanvasPixel({640, 700}, 540, 960), Color::red(), 1)) << "upper right at 3/4";
    EXPECT_FALSE(ColorNear(three, CanvasPixel({640, 500}, 540, 960), Color::red(), 60))
        << "lower right at 3/4";
}

TEST_F(Offscreen, AMaskCutsWhatLiesBelowItToItsRectangle) {
    Canvas* canvas = CreateCanvas("UI");
    AddPanel(canvas->transform(), {540, 960}, {1080, 1920}, Color::black());  // nothing bright behind
    // A 400 x 400 viewport holding a strip twice as wide as itself, and a label running past it.
    Image* viewport = AddPanel(canvas->transform(), {540, 960}, {400, 400}, Color{0, 0, 0, 0});
    auto* mask = viewport->gameObject()->AddComponent<RectMask2D>();
    // Positions count from the viewport's lower left corner, so the strip is centred on the
    // viewport and runs from x 140 to 940. The samples at 280 and 800 lie on the strip but outside
    // the viewport.
    AddPanel(viewport->transform(), {200, 200}, {800, 100}, Color::red());
    AddLabel(viewport->transform(), {200, 60}, {800, 80}, "WWWWWWWWWWWWWWWWWWWW", 60, Color::white());

    Frontend::Picture cut = frontEnd->Capture();
    EXPECT_TRUE(ColorNear(cut, CanvasPixel({540, 960}, 540, 960), Color::red(), 1)) << "inside the viewport";
    EXPECT_FALSE(ColorNear(cut, CanvasPixel({800, 960}, 540, 960), Color::red(), 60)) << "right of it";
    EXPECT_FALSE(ColorNear(cut, CanvasPixel({280, 960}, 540, 960), Color::red(), 60)) << "left of it";
    // A band in the lower half of the label, clear of the strip above. Here the first corner is
    // the upper one, so the rows go to CountBright in plain order.
    Pixel lo = CanvasPixel({340, 820}, 540, 960), hi = CanvasPixel({740, 780}, 540, 960);
    int inside = CountBright(cut, lo.x, lo.y, hi.x, hi.y, 200);
    EXPECT_GT(inside, 0) << "the label shows inside";
    // Starts 20 units to the right of the viewport's edge, so a soft edge can't count as uncut
    // text.
    Pixel rightLo = CanvasPixel({760, 820}, 540, 960), rightHi = CanvasPixel({1000, 780}, 540, 960);
    EXPECT_EQ(CountBright(cut, rightLo.x, rightLo.y, rightHi.x, rightHi.y, 200), 0)
        << "and is cut at the edge";

    // The control for the checks above: with the mask off, the same points show the strip and the
    // label, so it was the mask that emptied them.
    mask->SetEnabled(false);
    Frontend::Picture whole = frontEnd->Capture();
    EXPECT_TRUE(ColorNear(whole, CanvasPixel({800, 960}, 540, 960), Color::red(), 1))
        << "unmasked, it runs on";
    EXPECT_GT(CountBright(whole, rightLo.x, rightLo.y, rightHi.x, rightHi.y, 200), 0);
}

// Follows requests from the queue to the files: an engine frame writes them without a call to
// Capture(), and the files are read back through the engine's file system and decoded.
TEST_F(Offscreen, AScreenshotRequestWritesTheFrameAsPng) {
    RenderSettings::SetSkybox(sky.get());
    AddCamera({0, 1.5f, -8}, {0, 1.5f, 0});
    AddShape("Crate", MeshRenderer::Primitive::Box, {0, 1, 0}, {2, 2, 2}, Color::red());
    // The space and the slash must become underscores; a slash kept in the name would point into
    // another directory. The number in front counts the pictures written, which also keeps files
    // with equal labels apart.
    EXPECT_TRUE(ScreenshotRequests::Request("L1-3 segment/2"));
    EXPECT_TRUE(ScreenshotRequests::Request("win"));
    headless->Frame();
    EXPECT_EQ(frontEnd->screenshotsWritten(), 2);
    auto& files = FileSystem::Current();
    ASSERT_TRUE(files.Exists("/shots/0001-L1-3_segment_2.png"));
    ASSERT_TRUE(files.Exists("/shots/0002-win.png"));
    Bytes png = files.ReadAll("/shots/0002-win.png");
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the bytes have the same
    // layout as Picture::rgba. PNG is lossless and nothing in the scene moves, which is why the
    // comparison below can be exact.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    Frontend::Picture fromFile{w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w * h * 4))};
    stbi_image_free(pixels);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(fromFile.rgba, frontEnd->Capture().rgba) << "the file holds the frame";
    // Nothing more is written without a request.
    headless->Frames(3);
    EXPECT_EQ(frontEnd->screenshotsWritten(), 2);

    // A phone-sized headless screen keeps its size for the game; its pictures are halved.
    Screen::SetResolution(1080, 1920);
    EXPECT_EQ(frontEnd->Capture().width, 1080);
    ScreenshotRequests::Request("fail");
    headless->Frame();
    Bytes big = files.ReadAll("/shots/0003-fail.png");
    // Reads the size from the header without decoding the pixels.
    ASSERT_TRUE(stbi_info_from_memory(big.data(), static_cast<int>(big.size()), &w, &h, &n));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

}  // namespace

// --- element visuals on an enemy ---

class ElementLooks : public Offscreen {
protected:
    // The red enemy's body in front of the camera; returns the body.
    MeshRenderer* Enemy() {
        // Call this before RedPixels(): it sets the camera that RedPixels() projects through,
        // which is null until then.
        RenderSettings::SetSkybox(sky.get());
        camera = AddCamera({0, 1.2f, -3}, {0, 1.2f, 6});
        return AddShape("Body", MeshRenderer::Primitive::Capsule, {0, 1.2f, 0}, {0.8f, 1.8f, 0.8f},
                        {0.85f, 0.15f, 0.1f});
    }
    // Reddish pixels (red well above green and blue) around the body.
    int RedPixels(const Frontend::Picture& p) {
        // Two opposite corners of an area around the body at its depth. The higher one in the
        // world has the smaller row, so the rows run from hi.y to lo.y.
        Pixel lo = PixelOf(*camera, {-0.6f, 0.2f, 0}, p.height),
              hi = PixelOf(*camera, {0.6f, 2.2f, 0}, p.height);
        int n = 0;
        for (int y = hi.y; y < lo.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) {
                auto c = p.At(x, y);
                // 200, 60, 50 counts and 200, 110, 50 doesn't, because 110 doubled is over 200.
                // The floor of 90 leaves out dark pixels, where a small difference would already
                // make the ratio.
                if (c.r > 90 && c.r > c.g * 2 && c.r > c.b * 2) ++n;
            }
        return n;
    }
    Camera* camera = nullptr;
};

TEST_F(ElementLooks, AnIceCoatingAtFullPowerColoursTheBodyWhereItIs) {
    Enemy();
    Material ice;
    ReadFields(ice, R"({"shader": "Coating", "color": "#B8E4FFC8", "floats": [{"name": "_Rim", "value": 0.8},
                        {"name": "_Emission", "value": 0.25}, {"name": "_DissolveValue", "value": 1}]})");
    // The same place as the body and 0.1 larger on each axis, so the coat encloses it on all
    // sides.
    MeshRenderer* coat =
        AddShape("Ice", MeshRenderer::Primitive::Capsule, {0, 1.2f, 0}, {0.9f, 1.9f, 0.9f}, Color::white());
    coat->SetSharedMaterial(&ice);
    coat->SetPropertyBlock({});  // the material's own colour
    headless->Frame();
    Frontend::Picture uncoated = frontEnd->Capture();  // a "_DissolveValue" of 1 cuts it all away

    MaterialPropertyBlock block;
    // The block's value takes precedence over the material's 1, so one shared material can serve
    // coats at different strengths.
    block.SetFloat("_DissolveValue", 0);  // what the ice visual writes at power 1
    coat->SetPropertyBlock(block);
    headless->Frame();
    Frontend::Picture coated = frontEnd->Capture();
    SavePng(coated, OutputPath("ice-coating.png"));

    // The coat's radius is 0.45, so this is the point of its surface nearest to the camera.
    Pixel body = PixelOf(*camera, {0, 1.2f, -0.45f}, coated.height);
    auto before = uncoated.At(body.x, body.y), after = coated.At(body.x, body.y);
    EXPECT_TRUE(before.r > 2 * before.b)
        << "plain: " << int(before.r) << "," << int(before.g) << "," << int(before.b);
    EXPECT_GT(after.b, before.b + 80)
        << "coated: " << int(after.r) << "," << int(after.g) << "," << int(after.b);
    EXPECT_GT(after.g, before.g + 80);
    EXPECT_EQ(RedPixels(coated), 0) << "the coat covers the whole body";
    // A point beside the enemy, compared with the same pixel of the picture without the coat. The
    // bytes are divided by 255 because ColorNear takes a Color with channels from 0 to 1.
    Pixel sky = PixelOf(*camera, {2, 2.5f, 0}, coated.height);
    EXPECT_TRUE(ColorNear(coated, sky,
                          Color{uncoated.At(sky.x, sky.y).r / 255.0f, uncoated.At(sky.x, sky.y).g / 255.0f,
                                uncoated.At(sky.x, sky.y).b / 255.0f},
                          2))
        << "nothing changes beside the enemy";
}

TEST_F(ElementLooks, ADissolvingBodyIsCutInAPatternAndGoneAtFullDissolve) {
    MeshRenderer* body = Enemy();
    headless->Frame();
    int whole = RedPixels(frontEnd->Capture());
    // The limits below are fractions of this count; with only a few red pixels they would say
    // nothing.
    ASSERT_GT(whole, 1000);

    MaterialPropertyBlock block;
    // This block replaces the one the shape had, so the red has to be written again along with the
    // dissolve.
    block.SetColor("_Color", {0.85f, 0.15f, 0.1f});
    block.SetFloat("_DissolveAmount", 0.5f);
    body->SetPropertyBlock(block);
    headless->Frame();
    Frontend::Picture half = frontEnd->Capture();
    SavePng(half, OutputPath("dissolve-half.png"));
    // Half dissolved need not mean half of the pixels, as the pattern decides what is cut: out of
    // 3000, anything from 601 to 2399 passes.
    EXPECT_GT(RedPixels(half), whole / 5);
    EXPECT_LT(RedPixels(half), whole * 4 / 5);

    // The block still holds the red, so a count of zero means that the body is gone and not that
    // it has changed colour.
    block.SetFloat("_DissolveAmount", 1);
    body->SetPropertyBlock(block);
    headless->Frame();
    EXPECT_EQ(RedPixels(frontEnd->Capture()), 0);
}
