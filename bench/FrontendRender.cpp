// The window front end on a game-sized scene at 540 x 960: 30 enemies of 14 parts (a head mesh with
// a face), 60 pieces of scenery and props made of parts, a ground with a road, 10 beams, 240
// particles and a HUD of 30 panels and 10 labels, lit by the sun with its shadow map and fogged.
//   CollectFrame: reading the engine's state into a draw list (CPU, every frame of the window build)
//   DrawFrame:    collect, then draw offscreen until the picture is done (Mesa's llvmpipe, no GPU)
//   Screenshot:   a headless 1080 x 1920 screen's picture: drawn at 540 x 960, read back, PNG-encoded
//   ReadAndEncodePicture: what a picture adds to its frame
// A counting operator new shows what a frame allocates.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <ctime>
#include <memory>

#include "AllocationCounter.h"
#include "app/frontend/CollectFrame.h"
#include "app/frontend/Font.h"
#include "app/frontend/FrontEnd.h"
#include "app/frontend/Screenshots.h"
#include "engine/mesh/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenshotRequests.h"
#include "engine/services/FileSystem.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace {

using namespace Engine;

MeshRenderer* Shape(MeshRenderer::Primitive p, Vector3 at, Vector3 size, Color c) {
    GameObject* go = GameObject::Create("Shape");
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetPrimitive(p);
    r->SetSize(size);
    MaterialPropertyBlock block;
    block.SetColor("_Color", c);
    r->SetPropertyBlock(block);
    return r;
}

MeshPart Part(MeshShape shape, Vector3 at, Vector3 size, Color color) {
    MeshPart p;
    p.shape = shape;
    p.position = at;
    p.size = size;
    p.color = color;
    return p;
}

struct Models {
    Mesh head{{Part(MeshShape::Sphere, {}, {0.26f, 0.27f, 0.25f}, {0.95f, 0.78f, 0.63f}),
               Part(MeshShape::Sphere, {-0.05f, 0.02f, 0.11f}, {0.055f, 0.06f, 0.03f}, Color::white()),
               Part(MeshShape::Sphere, {0.05f, 0.02f, 0.11f}, {0.055f, 0.06f, 0.03f}, Color::white()),
               Part(MeshShape::Hemisphere, {0, 0.03f, 0}, {0.275f, 0.2f, 0.265f}, {0.36f, 0.48f, 0.23f})}};
    Mesh tree{{Part(MeshShape::Cylinder, {0, 1, 0}, {0.3f, 2, 0.3f}, {0.48f, 0.32f, 0.18f}),
               Part(MeshShape::Sphere, {0, 2.6f, 0}, {2.2f, 2, 2.2f}, {0.37f, 0.62f, 0.24f}),
               Part(MeshShape::Cone, {0.5f, 3.3f, 0.2f}, {1.5f, 1.4f, 1.5f}, {0.43f, 0.68f, 0.27f})}};
    Mesh crate{{Part(MeshShape::Box, {0, 0.5f, 0}, {0.94f, 0.94f, 0.94f}, {0.69f, 0.48f, 0.27f}),
                Part(MeshShape::Box, {0.47f, 0.5f, 0.47f}, {0.1f, 1, 0.1f}, {0.48f, 0.32f, 0.19f}),
                Part(MeshShape::Box, {-0.47f, 0.5f, 0.47f}, {0.1f, 1, 0.1f}, {0.48f, 0.32f, 0.19f})}};
};

void BuildScene(const Models& models) {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag(Camera::MainCameraTag);
    cam->transform()->SetPosition({0, 1.7f, -6});
    cam->AddComponent<Camera>();
    for (MeshRenderer* ground :
         {Shape(MeshRenderer::Primitive::Plane, {0, 0, 20}, {300, 1, 300}, {0.35f, 0.55f, 0.3f}),
          Shape(MeshRenderer::Primitive::Box, {0, 0.01f, 20}, {2.6f, 0.02f, 80}, {0.47f, 0.46f, 0.48f})}) {
        MaterialPropertyBlock block = ground->propertyBlock();
        block.SetFloat("_CastShadows", 0);  // as the pack's ground materials say
        ground->SetPropertyBlock(block);
    }
    const Color shirt{0.43f, 0.55f, 0.29f}, skin{0.95f, 0.78f, 0.63f}, pants{0.29f, 0.31f, 0.37f};
    for (int i = 0; i < 30; ++i) {
        Vector3 at{static_cast<float>(i % 6) * 1.2f - 3, 0, 4.0f + static_cast<float>(i / 6) * 2.5f};
        Shape(MeshRenderer::Primitive::Capsule, at + Vector3{0, 1.3f, 0}, {0.3f, 0.55f, 0.3f}, shirt);
        Shape(MeshRenderer::Primitive::Box, at + Vector3{0, 1.0f, 0}, {0.32f, 0.2f, 0.2f}, pants);
        Shape(MeshRenderer::Primitive::Sphere, at + Vector3{0, 1.85f, 0}, Vector3::one(), skin)
            ->SetMesh(&models.head);
        for (float side : {-1.0f, 1.0f}) {
            Shape(MeshRenderer::Primitive::Capsule, at + Vector3{side * 0.22f, 1.4f, 0}, {0.1f, 0.3f, 0.1f},
                  shirt);
            Shape(MeshRenderer::Primitive::Capsule, at + Vector3{side * 0.22f, 1.1f, 0}, {0.09f, 0.3f, 0.09f},
                  skin);
            Shape(MeshRenderer::Primitive::Capsule, at + Vector3{side * 0.1f, 0.68f, 0},
                  {0.14f, 0.45f, 0.14f}, pants);
            Shape(MeshRenderer::Primitive::Capsule, at + Vector3{side * 0.1f, 0.23f, 0},
                  {0.12f, 0.45f, 0.12f}, pants);
            Shape(MeshRenderer::Primitive::Box, at + Vector3{side * 0.1f, 0.03f, 0.03f}, {0.12f, 0.06f, 0.2f},
                  {0.17f, 0.16f, 0.16f});
        }
    }
    for (int i = 0; i < 60; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        Vector3 at{side * (7.0f + static_cast<float>(i % 5) * 2.5f), 0, static_cast<float>(i / 2) * 2.2f - 2};
        Shape(MeshRenderer::Primitive::Box, at, Vector3::one(), Color::white())
            ->SetMesh(i % 3 == 0 ? &models.crate : &models.tree);
    }
    static Material beamMaterial("Beam/Scroll", {0.3f, 0.7f, 1});
    for (int b = 0; b < 10; ++b) {
        auto* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
        line->SetSharedMaterial(&beamMaterial);
        line->SetPositionCount(20);
        for (int i = 0; i < 20; ++i)
            line->SetPosition(i, {static_cast<float>(b) * 0.3f - 1.5f, 1.2f + 0.05f * static_cast<float>(i),
                                  -3.0f + 0.6f * static_cast<float>(i)});
        line->SetWidth(0.1f, 0.05f);
    }
    for (int s = 0; s < 4; ++s) {
        auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        sparks->transform()->SetPosition({static_cast<float>(s) - 1.5f, 1.5f, 6});
        sparks->SetPlayOnAwake(false);
        sparks->SetStartLifetime(100);
        sparks->Emit(60);
    }
    Canvas* canvas = CreateCanvas("HUD");
    for (int i = 0; i < 30; ++i) {
        GameObject* go = CreateUIObject("Image", canvas->transform());
        PlaceRect(*go->GetComponent<RectTransform>(),
                  {90.0f + 180.0f * static_cast<float>(i % 6), 1300.0f + 100.0f * static_cast<float>(i / 6)},
                  {160, 80});
        go->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.8f});
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* go = CreateUIObject("Label", canvas->transform());
        PlaceRect(*go->GetComponent<RectTransform>(), {540, 200.0f + 100.0f * static_cast<float>(i)},
                  {1000, 90});
        go->AddComponent<Text>()->SetText("Level 3 - 1250 coins");
    }
}

// CPU seconds of every thread of the process: llvmpipe rasterises on worker threads, so this is
// the frame's real cost, which a crowded machine stretches in wall time but not here.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Fixture {
    // `width` x `height`: the engine's screen; pictures are drawn at 540 x 960.
    explicit Fixture(int width = 540, int height = 960) {
        headless = std::make_unique<Testing::Headless>();
        Screen::SetResolution(width, height);  // after the headless runtime, which resets the screen
        Frontend::FrontEndOptions o;
        o.mode = Frontend::FrontEndOptions::Mode::Offscreen;
        o.screenshotDir = "/shots";
        frontEnd = std::make_unique<Frontend::FrontEnd>(headless->runtime(), o);
        headless->Boot();
        BuildScene(models);
        headless->Frame();
    }
    ~Fixture() {
        frontEnd.reset();
        headless.reset();
        Screen::Reset();
    }
    Models models;
    std::unique_ptr<Testing::Headless> headless;
    std::unique_ptr<Frontend::FrontEnd> frontEnd;
};

void BM_CollectFrame(benchmark::State& state) {
    Fixture f;
    Frontend::DrawFrame frame;
    Frontend::FrameCollector collector(Frontend::Font::Embedded());
    collector.Collect(frame);
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        collector.Collect(frame);
        benchmark::DoNotOptimize(frame.solid.data());
    }
    state.counters["meshes"] = static_cast<double>(frame.solid.size() + frame.seeThrough.size());
    state.counters["flat_vertices"] =
        static_cast<double>(frame.world.vertices.size() + frame.overlay.vertices.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollectFrame)->Unit(benchmark::kMicrosecond);

// What the window build spends on a frame: collecting, the shadow map, the scene, the interface,
// waited for until the picture is complete.
void BM_DrawFrame(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < 3; ++i) f.frontEnd->Draw();
    glFinish();
    long before = BenchSupport::Allocations();
    double cpuBefore = ProcessSeconds();
    for (auto _ : state) {
        f.frontEnd->Draw();
        glFinish();
    }
    auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / iterations;
    state.counters["cpu_ms_all_threads"] = 1000 * (ProcessSeconds() - cpuBefore) / iterations;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(f.frontEnd->Describe());
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A screenshot of a headless phone-sized screen: the game's frame, then the picture drawn at 540 x 960,
// read back, encoded and written (to memory).
void BM_Screenshot(benchmark::State& state) {
    Fixture f(1080, 1920);
    for (auto _ : state) {
        ScreenshotRequests::Request("bench");
        f.headless->Frame();
    }
    Bytes png = FileSystem::Current().ReadAll(f.frontEnd->lastScreenshot());
    state.counters["png_kB"] = static_cast<double>(png.size()) / 1024.0;
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a picture adds to the frame it is taken in: reading the drawn 540 x 960 picture back and
// encoding it as PNG, with the buffers kept from one picture to the next as the front end does.
void BM_ReadAndEncodePicture(benchmark::State& state) {
    Fixture f;
    f.frontEnd->Draw();
    Frontend::Picture picture;
    Frontend::PngEncoder encoder;
    size_t bytes = 0;
    for (auto _ : state) {
        f.frontEnd->ReadPicture(picture);
        bytes = encoder.Encode(picture).size();
    }
    state.counters["png_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ReadAndEncodePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
