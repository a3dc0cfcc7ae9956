#pragma once
// Building blocks of the scenes the front-end tests draw, and pixel checks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/frontend/FrontEnd.h"
#include "engine/assets/DataReader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace FrontendTest {

// A "Skybox/Gradient" material read from designer data, as a level's sky is.
std::unique_ptr<Engine::Material> GradientSky(Engine::Color top, Engine::Color horizon);
// Reads designer fields into a component or record from JSON, as the content pack does.
template <class T>
void ReadFields(T& record, const std::string& json);
// A main camera at `position` looking at `target`.
Engine::Camera* AddCamera(Engine::Vector3 position, Engine::Vector3 target);
// A shape coloured through its property block, as game code tints a renderer.
Engine::MeshRenderer* AddShape(const std::string& name, Engine::MeshRenderer::Primitive shape,
                               Engine::Vector3 position, Engine::Vector3 size, Engine::Color color);
void SetColor(Engine::Renderer& renderer, Engine::Color color);
Engine::LineRenderer* AddBeam(Engine::Vector3 from, Engine::Vector3 to, float width, Engine::Color color);
// An image (and a text, if `text` is not null) on a root overlay canvas, centred at `center` in
// reference pixels (1080 x 1920) from the lower-left corner.
Engine::Image* AddPanel(Engine::Transform* canvas, Engine::Vector2 center, Engine::Vector2 size,
                        Engine::Color color);
Engine::Text* AddLabel(Engine::Transform* canvas, Engine::Vector2 center, Engine::Vector2 size,
                       const std::string& text, int fontSize, Engine::Color color);

// The picture pixel where a world point appears (column, row from the top).
struct Pixel {
    int x, y;
};
Pixel PixelOf(const Engine::Camera& camera, Engine::Vector3 world, int pictureHeight);
// A point of the reference canvas (1080 x 1920, origin bottom-left) on a picture of the given size.
Pixel CanvasPixel(Engine::Vector2 reference, int width, int height);

::testing::AssertionResult ColorNear(const Frontend::Picture& picture, Pixel at, Engine::Color expected,
                                     int tolerance);
// Pixels inside [x0, x1) x [y0, y1) (rows from the top) whose r, g and b are all above `level`.
int CountBright(const Frontend::Picture& picture, int x0, int y0, int x1, int y1, int level);

// Where pictures meant for people to look at go.
std::string OutputPath(const std::string& file);
void SavePng(const Frontend::Picture& picture, const std::string& path);

void ReadFieldsInto(
    const std::string& json,
    const std::function<bool(const Engine::Assets::DataValue&, Engine::Assets::ReadContext&)>& read);
template <class T>
void ReadFields(T& record, const std::string& json) {
    ReadFieldsInto(json, [&](const Engine::Assets::DataValue& data, Engine::Assets::ReadContext& ctx) {
        return Engine::Assets::ReadRecord(data, record, ctx);
    });
}

}  // namespace FrontendTest
