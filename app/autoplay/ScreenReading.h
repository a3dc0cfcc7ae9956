#pragma once
// What the built-in player sees of the screen: where interface elements are in pixels, what a finger
// at a point would land on, whether a button can be pressed, and where a world point appears. Only
// screen-space overlay canvases are read (the game's screens are drawn that way).

#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class Camera;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Autoplay {

// The element's rectangle in screen pixels (origin bottom-left, y up).
Engine::Rect ScreenRect(const Engine::RectTransform& rect);

// Whether a finger put down at `point` (pixels) lands on `target`: the topmost interface graphic
// there belongs to `target` or to an object under it.
bool TouchLandsOn(Engine::Vector2 point, const Engine::GameObject& target);

// A button a person would press now: interactable, drawn at least half opaque, and on top at its
// centre. `centre` receives that point.
bool Pressable(const Engine::Button& button, Engine::Vector2& centre);

// Where `world` appears on the screen (pixels), or nothing when it is behind the camera or outside
// the screen shrunk by `margin` pixels on every side.
std::optional<Engine::Vector2> OnScreen(const Engine::Camera& camera, Engine::Vector3 world,
                                        float margin = 0);

// Reads a designer field of type T by name through the record's field declaration; nothing when the
// record declares no such field of that type.
template <class T>
struct FieldReader {
    std::string_view name;
    std::optional<T> value;
    template <class U>
    void operator()(std::string_view field, U& u, Engine::Assets::FieldOptions = {}) {
        if constexpr (std::is_same_v<U, T>)
            if (field == name) value = u;
    }
};
template <class T, class Record>
std::optional<T> ReadField(Record& record, std::string_view name) {
    FieldReader<T> reader{name, std::nullopt};
    record.Reflect(reader);
    return reader.value;
}

}  // namespace Autoplay
