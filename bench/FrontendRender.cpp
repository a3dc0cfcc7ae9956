// The window front end on a game-sized scene: 40 enemies of 4 primitives each on a ground with a
// path, 10 beams of 20 points, 240 particles and a HUD of 30 images and 10 labels.
//   CollectFrame: reading the engine's state into a draw list (CPU, every frame of the window build)
//   Capture:      collect, draw offscreen (Mesa's llvmpipe, no GPU) and read the 540 x 960 picture back
//   EncodePng:    the PNG of that picture (what a screenshot adds)
// A counting operator new shows what collecting allocates.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "AllocationCounter.h"
#include "app/frontend/CollectFrame.h"
#include "app/frontend/Font.h"
#include "app/frontend/FrontEnd.h"
#include "app/frontend/Screenshots.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace {

using namespace Engine;

void Shape(MeshRenderer::Primitive p, Vector3 at, Vector3 size, Color c) {
    GameObject* go = GameObject::Create("Shape");
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetPrimitive(p);
    r->SetSize(size);
    MaterialPropertyBlock block;
    block.SetColor("_Color", c);
    r->SetPropertyBlock(block);
}

void BuildScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag(Camera::MainCameraTag);
    cam->transform()->SetPosition({0, 1.7f, -6});
    cam->AddComponent<Camera>();
    Shape(MeshRenderer::Primitive::Plane, {0, 0, 20}, {60, 1, 80}, {0.35f, 0.55f, 0.3f});
    Shape(MeshRenderer::Primitive::Box, {0, 0.02f, 20}, {2.2f, 0.04f, 80}, {0.55f, 0.45f, 0.35f});
    for (int i = 0; i < 40; ++i) {
        Vector3 at{static_cast<float>(i % 8) - 3.5f, 0, 4.0f + static_cast<float>(i / 8) * 3};
        Shape(MeshRenderer::Primitive::Capsule, at + Vector3{0, 1, 0}, {0.7f, 1.5f, 0.7f},
              {0.85f, 0.15f, 0.1f});
        Shape(MeshRenderer::Primitive::Sphere, at + Vector3{0, 2.05f, 0}, {0.55f, 0.55f, 0.55f},
              {0.85f, 0.15f, 0.1f});
        for (float side : {-0.5f, 0.5f})
            Shape(MeshRenderer::Primitive::Capsule, at + Vector3{side, 1.2f, 0}, {0.22f, 0.9f, 0.22f},
                  {0.85f, 0.15f, 0.1f});
    }
    for (int b = 0; b < 10; ++b) {
        auto* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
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

struct Fixture {
    Fixture() {
        Screen::SetResolution(540, 960);
        headless = std::make_unique<Testing::Headless>();
        Frontend::FrontEndOptions o;
        o.mode = Frontend::FrontEndOptions::Mode::Offscreen;
        frontEnd = std::make_unique<Frontend::FrontEnd>(headless->runtime(), o);
        headless->Boot();
        BuildScene();
        headless->Frame();
    }
    ~Fixture() {
        frontEnd.reset();
        headless.reset();
        Screen::Reset();
    }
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
    state.counters["meshes"] = static_cast<double>(frame.solid.size());
    state.counters["flat_vertices"] =
        static_cast<double>(frame.world.vertices.size() + frame.overlay.vertices.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollectFrame)->Unit(benchmark::kMicrosecond);

void BM_Capture(benchmark::State& state) {
    Fixture f;
    f.frontEnd->Capture();
    for (auto _ : state) {
        Frontend::Picture p = f.frontEnd->Capture();
        benchmark::DoNotOptimize(p.rgba.data());
    }
    state.SetLabel(f.frontEnd->Describe());
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond);

void BM_EncodePng(benchmark::State& state) {
    Fixture f;
    Frontend::Picture p = f.frontEnd->Capture();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png = Frontend::EncodePng(p);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
