#pragma once
// Tweens of interface values, bound to their component (they stop when it is destroyed; DOKill and
// DOComplete with the component reach them). All run on TweenEngine::Default().

#include "engine/tween/Tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// A graphic's alpha (0..1) or whole colour.
Tween DOFade(Graphic& graphic, float endAlpha, float duration);
Tween DOColor(Graphic& graphic, Color end, float duration);
// A canvas group's alpha.
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
// A rectangle's anchored position and size delta.
Tween DOAnchorPos(RectTransform& rect, Vector2 end, float duration);
Tween DOSizeDelta(RectTransform& rect, Vector2 end, float duration);
// An image's fill amount (0..1).
Tween DOFillAmount(Image& image, float end, float duration);

}  // namespace Engine
