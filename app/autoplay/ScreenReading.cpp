/*
 * Answers what a touch would meet on the screen: where an interface element lies in pixels,
 * whether it is the front hit at a point, and where a world point appears. Pressable combines the
 * first two for buttons.
 */
#include "app/autoplay/ScreenReading.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Autoplay {

Engine::Rect ScreenRect(const Engine::RectTransform& rect) {
    // An overlay canvas's world space is screen pixels.
    auto corners = rect.GetWorldCorners();
    Engine::Vector2 lo{corners[0].x, corners[0].y}, hi = lo;
    // Taking the extremes keeps the size positive when the element is turned or mirrored.
    for (const auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool TouchLandsOn(Engine::Vector2 point, const Engine::GameObject& target) {
    static thread_local std::vector<Engine::RaycastResult> hits;
    Engine::EventSystem::Current().RaycastAll(point, hits);
    if (hits.empty() || !hits.front().gameObject) return false;
    // A hit on a child, such as a button's label, counts as a hit on the target.
    return hits.front().gameObject->transform()->IsChildOf(target.transform());
}

bool Pressable(const Engine::Button& button, Engine::Vector2& centre) {
    if (!button.IsInteractable()) return false;
    auto* rect = button.gameObject()->GetComponent<Engine::RectTransform>();
    if (!rect) return false;
    // A button that is still fading in or out is refused although it may already be interactable.
    if (auto* graphic = button.gameObject()->GetComponent<Engine::Graphic>())
        if (graphic->EffectiveColor().a < 0.5f) return false;
    // Written even when the touch test then fails, so callers may use it only on true.
    centre = ScreenRect(*rect).center();
    return TouchLandsOn(centre, *button.gameObject());
}

std::optional<Engine::Vector2> OnScreen(const Engine::Camera& camera, Engine::Vector3 world, float margin) {
    Engine::Vector3 p = camera.WorldToScreenPoint(world);
    // Checked before x and y, since a point behind the camera can still project to coordinates
    // inside the screen.
    if (p.z <= camera.nearClipPlane()) return std::nullopt;
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    if (p.x < margin || p.y < margin || p.x > w - margin || p.y > h - margin) return std::nullopt;
    return Engine::Vector2{p.x, p.y};
}

}  // namespace Autoplay
