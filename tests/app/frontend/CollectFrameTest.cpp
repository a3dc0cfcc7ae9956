// What the renderer is given for a scene, checked without a GPU: which shapes are drawn and how,
// line ribbons, and the interface's drawing order.

#include <gtest/gtest.h>

#include "SceneKit.h"
#include "app/frontend/CollectFrame.h"
#include "app/frontend/Font.h"
#include "engine/render/Screen.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

using namespace Engine;
using namespace FrontendTest;
using Frontend::DrawFrame;
using Frontend::UnitMesh;

namespace {

// Fixture for the tests below. The members are built in declaration order, so the headless game
// exists before the collector and outlives it. Each test gets its own fixture, so shapes, cameras
// and canvases are added from scratch every time.
class Collect : public ::testing::Test {
protected:
    void SetUp() override {
        // The pixel figures in the interface tests rest on this size: 540 is half of the 1080
        // reference width, so reference lengths come out halved in the overlay.
        Screen::SetResolution(540, 960);
        headless.Boot();
    }
    // Collects into a new DrawFrame and returns it by value, so a test can keep an earlier frame
    // and compare it with a later one. It does not advance the game; a test that needs time to
    // pass, or a Destroy carried out, calls headless.Frame() itself.
    DrawFrame Frame() {
        DrawFrame f;
        collector.Collect(f);
        return f;
    }
    Testing::Headless headless;
    Frontend::FrameCollector collector{Frontend::Font::Embedded()};
};

// Removes shapes from the draw in two different ways, by disabling the component (B) and by
// deactivating the object (C), then walks down the fallbacks for the colour of a shape.
TEST_F(Collect, OnlyEnabledRenderersOnActiveObjectsAreDrawnAndNothingWithoutACamera) {
    AddShape("A", MeshRenderer::Primitive::Box, {0, 0, 5}, Vector3::one(), Color::red());
    MeshRenderer* b =
        AddShape("B", MeshRenderer::Primitive::Sphere, {1, 0, 5}, Vector3::one(), Color::green());
    MeshRenderer* c = AddShape("C", MeshRenderer::Primitive::Box, {2, 0, 5}, Vector3::one(), Color::blue());
    EXPECT_TRUE(Frame().solid.empty()) << "no camera, no world";
    AddCamera({0, 0, 0}, {0, 0, 1});
    b->SetEnabled(false);
    c->gameObject()->SetActive(false);
    DrawFrame f = Frame();
    // A is the one shape left: B's renderer is disabled and C's object is inactive.
    ASSERT_EQ(f.solid.size(), 1u);
    EXPECT_EQ(f.solid[0].mesh, UnitMesh::Box);
    EXPECT_EQ(f.solid[0].color, Color::red());
    // The drawn colour: the block's "_Color", else the material's, else the default look.
    MeshRenderer* plain =
        AddShape("Plain", MeshRenderer::Primitive::Box, {0, 1, 5}, Vector3::one(), Color::red());
    // The empty block replaces the one that held red, so with no material set the colour falls
    // through to the default. Plain is entry 1 because A is still entry 0.
    plain->SetPropertyBlock({});
    EXPECT_EQ(Frame().solid[1].color, Frontend::kDefaultMeshColor);
    Material stone("Standard", {0.4f, 0.4f, 0.45f});
    plain->SetSharedMaterial(&stone);
    EXPECT_EQ(Frame().solid[1].color, stone.color());
    // The renderer was given the address of the local stone, so it is destroyed, and a frame run,
    // while stone still exists.
    Destroy(plain->gameObject());
    headless.Frame();
    Destroy(b->gameObject());
    headless.Frame();
    // The object b pointed to is gone after that frame, so the pointer is cleared rather than left
    // dangling.
    b = nullptr;
    EXPECT_EQ(Frame().solid.size(), 1u);
}

// Opaque and see-through shapes go to separate lists: the white capsule lands in solid, the two
// spheres with alpha 0.5 in seeThrough.
TEST_F(Collect, ACapsuleKeepsRoundCapsAndSeeThroughShapesComeFarToNear) {
    AddCamera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* capsule =
        AddShape("Bone", MeshRenderer::Primitive::Capsule, {0, 0, 10}, {0.5f, 3, 0.5f}, Color::white());
    capsule->transform()->SetLocalScale({2, 2, 2});
    AddShape("Near", MeshRenderer::Primitive::Sphere, {0, 0, 3}, Vector3::one(), {1, 1, 1, 0.5f});
    AddShape("Far", MeshRenderer::Primitive::Sphere, {0, 0, 30}, Vector3::one(), {1, 1, 1, 0.5f});
    DrawFrame f = Frame();
    ASSERT_EQ(f.solid.size(), 1u) << "one mesh for the whole capsule";
    const Engine::Mesh* mesh = f.solid[0].asset;
    ASSERT_NE(mesh, nullptr);
    // Caps of diameter 0.5 at the ends of a 2.5 body, all doubled by the object's scale.
    const Frontend::Mat4& m = f.solid[0].model;
    // The bounds are in mesh space, so they go through the model matrix first. The half height is
    // 3 / 2 = 1.5, and the object's scale of 2 makes it 3.0. A scale applied twice, or left out,
    // would show here.
    EXPECT_NEAR(m.MultiplyPoint({0, mesh->boundsMax().y, 0}).y, 3.0f, 1e-4f)
        << "the capsule's full height of 3, scaled by 2, centred on 0";
    EXPECT_NEAR(m.MultiplyPoint({0, mesh->boundsMin().y, 0}).y, -3.0f, 1e-4f);
    // The radius is 0.5 / 2 = 0.25, doubled to 0.5 by the scale. MultiplyVector leaves out the
    // object's position, so just the length is measured.
    EXPECT_NEAR(m.MultiplyVector({mesh->boundsMax().x, 0, 0}).magnitude(), 0.5f, 1e-3f) << "round, 1 across";
    ASSERT_EQ(f.seeThrough.size(), 2u);
    // Near was created before Far, so creation order would fail this. Blending needs the farther
    // surface laid down first.
    EXPECT_GT(f.seeThrough[0].depth, f.seeThrough[1].depth);
}

TEST_F(Collect, ALineIsARibbonOfItsWidthFacingTheCamera) {
    AddCamera({0, 0, 0}, {0, 0, 1});
    LineRenderer* line = AddBeam({-1, 0, 5}, {1, 0, 5}, 0.2f, Color::red());
    line->SetWidth(0.2f, 0.4f);
    DrawFrame f = Frame();
    // One segment is a quad of two triangles, hence six vertices. The first two are the pair
    // across the start of the line, which the start width check below relies on.
    ASSERT_EQ(f.world.vertices.size(), 6u);
    float minY = 1e9f, maxY = -1e9f;
    for (const auto& v : f.world.vertices) {
        EXPECT_FLOAT_EQ(v.z, 5.0f) << "in the plane facing the camera";
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(maxY - minY, 0.4f, 1e-5f) << "as wide as its end width at the end";
    EXPECT_NEAR(f.world.vertices[1].y - f.world.vertices[0].y, 0.2f, 1e-5f)
        << "and its start width at the start";
    EXPECT_FLOAT_EQ(f.world.vertices[0].r, 1.0f);
    EXPECT_FLOAT_EQ(f.world.vertices[0].b, 0.0f);
    // Local points follow the object.
    line->SetUseWorldSpace(false);
    line->transform()->SetPosition({0, 2, 0});
    // The ribbon is now centred on y = 2 and its wider end reaches 0.2 below that, so the lowest
    // vertex is at 1.8. The loop reads a data member of the returned temporary, which keeps the
    // whole frame alive until the loop ends.
    for (const auto& v : Frame().world.vertices) EXPECT_GT(v.y, 1.7f);
    line->SetPositionCount(1);
    EXPECT_TRUE(Frame().world.vertices.empty()) << "one point draws nothing";
}

// The canvas with the higher order is created first, so drawing in creation order would fail. The
// panels have different colours, which lets a vertex's colour tell whose panel it belongs to.
TEST_F(Collect, TheInterfaceIsDrawnInCanvasOrder) {
    Canvas* top = CreateCanvas("Top", 5);
    Canvas* bottom = CreateCanvas("Bottom", 0);
    AddPanel(top->transform(), {540, 960}, {100, 100}, Color::red());
    AddPanel(bottom->transform(), {540, 960}, {100, 100}, Color::green());
    // A nested canvas with its own order rises above both; a disabled one hides its subtree.
    GameObject* popup = CreateUIObject("Popup", bottom->transform());
    auto* nested = popup->AddComponent<Canvas>();
    // Popup is a child of Bottom, whose order is 0; the override is what lets its own order of 9
    // count against the other canvases.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(9);
    AddPanel(popup->transform(), {50, 50}, {100, 100}, Color::blue());
    GameObject* hidden = CreateUIObject("Hidden", bottom->transform());
    hidden->AddComponent<Canvas>()->SetEnabled(false);
    AddPanel(hidden->transform(), {50, 50}, {100, 100}, Color::white());
    DrawFrame f = Frame();
    // Three visible panels of six vertices each: green at 0 to 5, red at 6 to 11, blue at 12 to
    // 17. The white panel under the disabled canvas adds none.
    ASSERT_EQ(f.overlay.vertices.size(), 18u);
    EXPECT_EQ(f.overlay.vertices[0].g, 1.0f) << "the lower canvas first";
    EXPECT_EQ(f.overlay.vertices[6].r, 1.0f);
    EXPECT_EQ(f.overlay.vertices[12].b, 1.0f) << "the nested canvas with order 9 last";
    // Overlay units are screen pixels: the panel is 100 reference pixels, 50 on a 540-wide screen.
    EXPECT_NEAR(f.overlay.vertices[1].x - f.overlay.vertices[0].x, 50.0f, 1e-3f);
}

}  // namespace

#include "engine/particles/ParticleSystem.h"

namespace {

TEST_F(Collect, LiveParticlesAreSoftDiscsThatFollowALocalSystem) {
    AddCamera({0, 0, 0}, {0, 0, 1});
    GameObject* go = GameObject::Create("Sparks");
    go->transform()->SetPosition({0, 0, 10});
    auto* sparks = go->AddComponent<ParticleSystem>();
    // With no automatic start and no speed, the particles in the frame are the ones emitted by
    // hand, resting at the system's position.
    sparks->SetPlayOnAwake(false);
    sparks->SetStartSpeed({0, 0});
    sparks->SetStartLifetime(2);
    sparks->Emit(4);
    DrawFrame f = Frame();
    ASSERT_EQ(f.world.batches.size(), 1u);
    EXPECT_EQ(f.world.batches[0].fill, Frontend::FlatFill::Round);
    ASSERT_EQ(f.world.vertices.size(), 4u * 18) << "an octagon of six triangles each";
    // The octagon holds the whole soft disc (u, v within 0.5 of the middle) inside the sprite's square.
    for (const auto& v : f.world.vertices) {
        EXPECT_GE(std::min(v.u, v.v), -1e-5f);
        EXPECT_LE(std::max(v.u, v.v), 1 + 1e-5f);
        // Together with the two bounds above, this keeps each corner between the disc and the
        // square. In a regular octagon whose sides touch the disc, the corners lie 0.5 /
        // cos(22.5°), about 0.541, from the middle.
        EXPECT_GE(std::hypot(v.u - 0.5f, v.v - 0.5f), 0.5f) << "corners lie outside the disc";
    }
    go->transform()->SetPosition({0, 5, 10});
    for (const auto& v : Frame().world.vertices)
        EXPECT_GT(v.y, 3.0f) << "local particles move with the system";
    sparks->Clear();
    EXPECT_TRUE(Frame().world.vertices.empty());
    sparks->SetAdditive(true);
    sparks->Emit(1);
    // The fill is chosen by the additive flag: the same system gave Round before. Using at() makes
    // a missing batch throw instead of reading past the end.
    EXPECT_EQ(Frame().world.batches.at(0).fill, Frontend::FlatFill::Glow) << "additive particles glow";
}

TEST_F(Collect, ElementLooksReachTheDraw) {
    AddCamera({0, 0, 0}, {0, 0, 1});
    MeshRenderer* body =
        AddShape("Body", MeshRenderer::Primitive::Box, {0, 0, 5}, Vector3::one(), Color::red());
    body->AddBlendShape({"Inflate", {2, 1, 3}});
    // Weights run to 100, so 50 blends half way from the plain scale of 1 towards the shape's {2,
    // 1, 3}, giving {1.5, 1, 2}.
    body->SetBlendShapeWeight(0, 50);
    body->SetCastShadows(false);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::red());
    block.SetFloat("_DissolveValue", 0.3f);
    block.SetColor("_EdgeColor", Color::blue());
    body->SetPropertyBlock(block);
    DrawFrame f = Frame();
    ASSERT_EQ(f.solid.size(), 1u);
    EXPECT_FALSE(f.solid[0].look.castsShadow);
    EXPECT_FLOAT_EQ(f.solid[0].look.dissolve, 0.3f);
    EXPECT_EQ(f.solid[0].look.edge, Color::blue());
    // Half way to a shape twice as wide and three times as deep.
    Vector3 corner = f.solid[0].model.MultiplyPoint({0.5f, 0.5f, 0.5f}) - Vector3{0, 0, 5};
    // The unit box's corner at 0.5 on each axis is multiplied by those factors: 0.5 x 1.5 = 0.75,
    // 0.5 x 1 = 0.5 and 0.5 x 2 = 1.0. The object's position was subtracted first.
    EXPECT_NEAR(corner.x, 0.75f, 1e-5f);
    EXPECT_NEAR(corner.y, 0.5f, 1e-5f);
    EXPECT_NEAR(corner.z, 1.0f, 1e-5f);

    // This is a different property from the "_DissolveValue" of 0.3 set above, which still let the
    // box be drawn. The changed block has to be handed to the renderer again.
    block.SetFloat("_DissolveAmount", 1);
    body->SetPropertyBlock(block);
    EXPECT_TRUE(Frame().solid.empty()) << "a fully dissolved surface is not drawn at all";
}

}  // namespace

namespace {

TEST_F(Collect, AWorldSpaceCanvasIsDrawnInTheWorldThroughTheCamera) {
    Canvas* board = CreateCanvas("HealthBar");
    board->SetRenderMode(RenderMode::WorldSpace);
    auto* rect = board->rectTransform();
    rect->SetSizeDelta({100, 20});
    board->transform()->SetPosition({0, 2, 8});
    board->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 units = 1 metre
    GameObject* fill = CreateUIObject("Fill", board->transform());
    auto* fillRect = fill->GetComponent<RectTransform>();
    // Anchors at opposite corners with a size delta of zero stretch Fill over the whole 100 x 20
    // board, so the width measured below is the board's own.
    fillRect->SetAnchorMin({0, 0});
    fillRect->SetAnchorMax({1, 1});
    fillRect->SetSizeDelta({0, 0});
    fill->AddComponent<Image>()->SetColor(Color::green());
    EXPECT_TRUE(Frame().world.vertices.empty()) << "without a camera it is not seen";
    AddCamera({0, 0, 0}, {0, 0, 1});
    DrawFrame f = Frame();
    EXPECT_TRUE(f.overlay.vertices.empty());
    ASSERT_EQ(f.world.vertices.size(), 6u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : f.world.vertices) {
        EXPECT_NEAR(v.z, 8.0f, 1e-4f);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(maxX - minX, 1.0f, 1e-4f) << "a metre wide in the world";
}

}  // namespace

#include "engine/gestures/GestureLine.h"

namespace {

TEST_F(Collect, ADrawnRuneIsARibbonAlongItsStrokes) {
    Canvas* canvas = CreateCanvas("Screen");
    GameObject* go = CreateUIObject("Line", canvas->transform());
    // The rectangle covers the whole reference screen, so the line's points, given as fractions of
    // it, are also fractions of the screen: 0.25 x 540 = 135, 0.75 x 540 = 405 and 0.5 x 960 =
    // 480.
    PlaceRect(*go->GetComponent<RectTransform>(), {540, 960}, {1080, 1920});
    auto* line = go->AddComponent<Gestures::GestureLine>();
    line->SetColor(Color::red());
    line->BeginLine({0.25f, 0.5f});
    line->AddPoint({0.75f, 0.5f});
    line->BeginLine({0.5f, 0.1f});  // a lone point draws nothing
    DrawFrame f = Frame();
    // Six vertices are the one segment of the first stroke. Had the second BeginLine joined its
    // point to the stroke before, there would be more.
    ASSERT_EQ(f.overlay.vertices.size(), 6u);
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& v : f.overlay.vertices) {
        EXPECT_EQ(v.r, 1.0f);
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    // Half the screen across (540 px wide) and the line's width high (10 reference pixels, 5 on screen),
    // run on by half the width at each end.
    EXPECT_NEAR(lo, 135 - 2.5f, 0.01f);
    EXPECT_NEAR(hi, 405 + 2.5f, 0.01f);
    EXPECT_NEAR(bottom, 480 - 2.5f, 0.01f);
    EXPECT_NEAR(top, 480 + 2.5f, 0.01f);
}

}  // namespace

#include "engine/render/ScreenShake.h"

namespace {

// An icon is the largest square its rectangle holds; a filled one shows its lower part; a sprite
// without art keeps the plain rounded panel.
TEST_F(Collect, AnImageWithIconArtIsDrawnAsThatIconSquareAndCentred) {
    Canvas* canvas = CreateCanvas("Lab");
    // The rectangle is wider than high, so its height of 200 sets the square's side. Centred at
    // (270, 480) on screen with a side of 100, the icon spans 220 to 320 across and 430 to 530 up.
    Image* icon = AddPanel(canvas->transform(), {540, 960}, {400, 200}, Color::white());
    icon->SetSprite("hands/water");
    Image* unknown = AddPanel(canvas->transform(), {200, 200}, {100, 100}, Color::white());
    unknown->SetSprite("hands/none");
    DrawFrame f = Frame();
    // The two images need different fills, so they cannot share a batch.
    ASSERT_EQ(f.overlay.batches.size(), 2u);
    EXPECT_EQ(f.overlay.batches[0].fill, Frontend::FlatFill::Icon);
    EXPECT_EQ(f.overlay.batches[1].fill, Frontend::FlatFill::Panel);
    ASSERT_NE(f.icons, nullptr);
    // 100 x 100 screen pixels (200 reference pixels) around the screen's centre.
    const auto& v = f.overlay.vertices;
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (size_t i = 0; i < 6; ++i) {
        lo = std::min(lo, v[i].x);
        hi = std::max(hi, v[i].x);
        bottom = std::min(bottom, v[i].y);
        top = std::max(top, v[i].y);
    }
    EXPECT_NEAR(lo, 220, 0.01f);
    EXPECT_NEAR(hi, 320, 0.01f);
    EXPECT_NEAR(bottom, 430, 0.01f);
    EXPECT_NEAR(top, 530, 0.01f);

    icon->SetType(Image::Type::Filled);
    icon->SetFillMethod(Image::FillMethod::Vertical);
    icon->SetFillAmount(0.25f);
    f = Frame();
    // Without this reset the full icon's top of 530 would remain the maximum and hide the new one.
    top = -1e9f;
    for (size_t i = 0; i < 6; ++i) top = std::max(top, f.overlay.vertices[i].y);
    EXPECT_NEAR(top, 430 + 25, 0.01f) << "a quarter of the icon, from the bottom";
}

TEST_F(Collect, AScreenShakeTurnsTheDrawnViewButNotTheCameraTheGameAimsThrough) {
    Camera* camera = AddCamera({0, 1.7f, 0}, {0, 1.7f, 10});
    Ray before = camera->ScreenPointToRay({270, 480, 0});
    Quaternion pose = camera->transform()->rotation();
    // Kept as the reference for both later comparisons: the view must differ from it during the
    // shake and equal it exactly afterwards.
    Frontend::Mat4 still = Frame().view;
    ScreenShake::Add(1.5f, 0.5f);
    headless.Frame();
    EXPECT_GT(ScreenShake::Strength(), 0);
    Frontend::Mat4 shaken = Frame().view;
    EXPECT_NE(still.m, shaken.m);
    Ray after = camera->ScreenPointToRay({270, 480, 0});
    EXPECT_EQ(after.direction, before.direction) << "aiming is untouched";
    EXPECT_EQ(camera->transform()->rotation(), pose);
    // The shake settles within its time, and the view is still again.
    headless.Seconds(0.5);
    EXPECT_EQ(ScreenShake::Strength(), 0);
    EXPECT_EQ(Frame().view.m, still.m);
}

}  // namespace
