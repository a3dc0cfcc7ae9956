/*
 * Answers questions about a graphic from its surroundings at the moment of the call: rectangle,
 * canvas and group alpha are looked up each time, and nothing is cached here.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>(true);
}

Color Graphic::EffectiveColor() const {
    Color c = _color;
    c.a *= CanvasGroup::Resolve(gameObject()).alpha;
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!_raycastTarget || !isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera))
        return false;
    // The mask test walks up the ancestors, so it runs only for points already inside the
    // rectangle.
    return CanvasGroup::Resolve(gameObject()).blocksRaycasts &&
           RectMask2D::PassesMasks(gameObject(), screenPoint, eventCamera);
}

void Image::SetFillAmount(float amount) {
    // Any non-finite amount shows the full image, even negative infinity; 1.3 clamps to 1.
    _fillAmount = std::isfinite(amount) ? Mathf::Clamp01(amount) : 1.0f;
}

}  // namespace Engine
