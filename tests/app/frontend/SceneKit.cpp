/*
 * Builds small scenes out of engine objects and checks the pictures drawn from them. The Add
 * functions create live game objects and return the component a test goes on to adjust. PixelOf
 * and CanvasPixel turn world or canvas points into picture pixels, which ColorNear then compares
 * with an expected colour. Both flip the vertical axis, because the engine counts up from the
 * bottom and pictures count rows from the top.
 */
#include "SceneKit.h"

#include <filesystem>
#include <fstream>

#include "app/frontend/Screenshots.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/DataReader.h"
#include "engine/assets/DataValue.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace FrontendTest {

using namespace Engine;

std::unique_ptr<Material> GradientSky(Color top, Color horizon) {
    auto rgb = [](Color c) {
        return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + "]";
    };
    // The top colour goes in the material's main colour field and the horizon in a named entry of
    // its colour list, so the sky passes through the same reader as designer data.
    std::string json = R"({"shader": "Skybox/Gradient", "color": )" + rgb(top) +
                       R"(, "colors": [{"name": "_HorizonColor", "value": )" + rgb(horizon) + "}]}";
    auto sky = std::make_unique<Material>();
    ReadFields(*sky, json);
    return sky;
}

// Takes the typed read as a callback, so the ReadFields template only has to wrap ReadRecord.
// Parsing and reading share one error list, and any entry fails the calling test without stopping
// it; the callback's bool result is not used.
void ReadFieldsInto(const std::string& json,
                    const std::function<bool(const Assets::DataValue&, Assets::ReadContext&)>& read) {
    Assets::ContentErrors errors;
    Assets::DataValue data = Assets::DataValue::Parse(json, "test.json", errors);
    Assets::ReadContext ctx(errors);
    read(data, ctx);
    EXPECT_FALSE(errors.HasErrors()) << errors.ToString();
}

Camera* AddCamera(Vector3 position, Vector3 target) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag(Camera::MainCameraTag);
    go->transform()->SetPosition(position);
    // LookAt comes after SetPosition because the direction to the target depends on where the
    // camera stands.
    go->transform()->LookAt(target);
    return go->AddComponent<Camera>();
}

void SetColor(Renderer& renderer, Color color) {
    MaterialPropertyBlock block;
    // Starts from the renderer's current block, so setting the colour keeps the other properties
    // already in it.
    renderer.GetPropertyBlock(block);
    block.SetColor("_Color", color);
    renderer.SetPropertyBlock(block);
}

MeshRenderer* AddShape(const std::string& name, MeshRenderer::Primitive shape, Vector3 position, Vector3 size,
                       Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetPrimitive(shape);
    r->SetSize(size);
    SetColor(*r, color);
    return r;
}

LineRenderer* AddBeam(Vector3 from, Vector3 to, float width, Color color) {
    auto* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, from);
    line->SetPosition(1, to);
    line->SetWidth(width, width);
    SetColor(*line, color);
    return line;
}

Image* AddPanel(Transform* canvas, Vector2 center, Vector2 size, Color color) {
    GameObject* go = CreateUIObject("Panel", canvas);
    PlaceRect(*go->GetComponent<RectTransform>(), center, size);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* AddLabel(Transform* canvas, Vector2 center, Vector2 size, const std::string& text, int fontSize,
               Color color) {
    GameObject* go = CreateUIObject("Label", canvas);
    PlaceRect(*go->GetComponent<RectTransform>(), center, size);
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    return label;
}

Pixel PixelOf(const Camera& camera, Vector3 world, int pictureHeight) {
    Vector3 s = camera.WorldToScreenPoint(world);
    // Screen y grows upward, so the row is flipped: in a picture 960 high, y = 0.4 becomes row
    // 959. The point must lie inside the view, as nothing here clamps the result.
    return {static_cast<int>(s.x), pictureHeight - 1 - static_cast<int>(s.y)};
}

Pixel CanvasPixel(Vector2 reference, int width, int height) {
    // Scales each axis separately, then flips y. For (540, 1400) on a 540 x 960 picture, x is 270
    // and y is 700 from the bottom, giving row 259. A reference y of exactly 1920 gives row -1,
    // just outside the picture.
    return {static_cast<int>(reference.x * static_cast<float>(width) / 1080.0f),
            height - 1 - static_cast<int>(reference.y * static_cast<float>(height) / 1920.0f)};
}

::testing::AssertionResult ColorNear(const Frontend::Picture& picture, Pixel at, Color expected,
                                     int tolerance) {
    auto p = picture.At(at.x, at.y);
    // Adding 0.5 before the cast rounds to the nearest byte, so 0.5 becomes 128. The tolerance
    // applies to each channel on its own, and alpha is not compared.
    int want[3] = {static_cast<int>(expected.r * 255 + 0.5f), static_cast<int>(expected.g * 255 + 0.5f),
                   static_cast<int>(expected.b * 255 + 0.5f)};
    int got[3] = {p.r, p.g, p.b};
    for (int i = 0; i < 3; ++i)
        if (std::abs(want[i] - got[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << at.x << ", " << at.y << ") is " << got[0] << "," << got[1] << "," << got[2]
                   << ", expected " << want[0] << "," << want[1] << "," << want[2] << " +-" << tolerance;
    return ::testing::AssertionSuccess();
}

int CountBright(const Frontend::Picture& picture, int x0, int y0, int x1, int y1, int level) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto p = picture.At(x, y);
            // Requiring all three channels keeps strongly coloured pixels out: pure red never
            // counts, however bright.
            if (p.r > level && p.g > level && p.b > level) ++n;
        }
    return n;
}

std::string OutputPath(const std::string& file) {
    std::filesystem::path dir = std::filesystem::path(SPELLRAIL_BINARY_DIR) / "test-data" / "frontend";
    // Succeeds when the directory already exists, so tests can call this in any order.
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

void SavePng(const Frontend::Picture& picture, const std::string& path) {
    std::vector<uint8_t> png = Frontend::EncodePng(picture);
    // The temporary stream closes at the end of this statement, so the file is flushed before the
    // function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace FrontendTest
