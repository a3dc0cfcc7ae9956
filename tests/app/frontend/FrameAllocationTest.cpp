// Drawing a steady frame must not touch the heap: neither collecting the engine's state nor the GL
// calls that draw it.

#include <gtest/gtest.h>

#include "SceneKit.h"
#include "app/frontend/FrontEnd.h"
#include "bench/AllocationCounter.h"  // the benchmarks' counting operator new, once in this program
#include "engine/mesh/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiObjects.h"

using namespace Engine;
using namespace FrontendTest;

namespace {

// Builds a scene with solid and see-through shapes, custom meshes, a beam, particles and
// interface, draws it until every buffer has its size, then counts the allocations of further
// draws.
TEST(FrameAllocation, ADrawnFrameOfAGameSceneAllocatesNothing) {
    Screen::SetResolution(540, 960);
    Testing::Headless headless;
    Frontend::FrontEndOptions o;
    o.mode = Frontend::FrontEndOptions::Mode::Offscreen;
    auto frontEnd = std::make_unique<Frontend::FrontEnd>(headless.runtime(), o);
    headless.Boot();

    AddCamera({0, 1.7f, -6}, {0, 1.2f, 6});
    AddShape("Ground", MeshRenderer::Primitive::Plane, {0, 0, 20}, {60, 1, 80}, {0.35f, 0.55f, 0.3f});
    Mesh crate({MeshPart{MeshShape::Box, {0, 0.5f, 0}, {}, {1, 1, 1}, {0.6f, 0.4f, 0.2f, 1}, 10},
                MeshPart{MeshShape::Cone, {0, 1.2f, 0}, {}, {0.5f, 0.4f, 0.5f}, Color::white(), 8}});
    // Four rows of five: i = 7 stands at x 0, z 7.
    for (int i = 0; i < 20; ++i) {
        Vector3 at{static_cast<float>(i % 5) - 2, 0, 4.0f + static_cast<float>(i / 5) * 3};
        // Every fourth body has alpha 0.5, so the frame holds see-through shapes as well as solid
        // ones.
        AddShape("Body", MeshRenderer::Primitive::Capsule, at + Vector3{0, 1, 0}, {0.5f, 1.6f, 0.5f},
                 {0.8f, 0.2f, 0.2f, i % 4 == 0 ? 0.5f : 1});
        AddShape("Crate", MeshRenderer::Primitive::Box, at + Vector3{1, 0, 0}, {1, 1, 1}, Color::white())
            ->SetMesh(&crate);
    }
    Material beam("Beam/Scroll", {0.3f, 0.7f, 1});
    AddBeam({0.3f, 1.2f, -5}, {0, 1.2f, 6}, 0.08f, {0.3f, 0.7f, 1, 1})->SetSharedMaterial(&beam);
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->SetPlayOnAwake(false);
    // A long life and a single burst by hand keep the number of particles the same in every draw.
    sparks->SetStartLifetime(100);
    sparks->Emit(50);
    Canvas* canvas = CreateCanvas("HUD");
    AddPanel(canvas->transform(), {540, 1740}, {640, 170}, {0.1f, 0.1f, 0.2f, 0.8f});
    AddLabel(canvas->transform(), {540, 1740}, {640, 170}, "LEVEL 3", 96, Color::white());
    headless.Frame();
    for (int i = 0; i < 3; ++i) frontEnd->Draw();  // meshes uploaded, atlases made, lists grown

    // No engine frame runs between the two readings, so the count covers collecting and drawing
    // alone, not the game's update.
    long before = BenchSupport::Allocations();
    for (int i = 0; i < 5; ++i) frontEnd->Draw();
    EXPECT_EQ(BenchSupport::Allocations() - before, 0);

    // The front end goes while the runtime it was given still lives. The screen size is global
    // state and is put back for the tests that follow in this program.
    frontEnd.reset();
    Screen::Reset();
}

}  // namespace
