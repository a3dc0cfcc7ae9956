/*
 * Each function gives the default tween engine a getter and a setter that work on the live
 * component, then binds the resulting tween to that same component. The lambdas hold a raw
 * pointer, so the binding is what keeps them from running on a destroyed component.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Tween DOFade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return BindTo(TweenEngine::Default().To<float>([g] { return g->color().a; },
                                                   [g](float a) { g->SetAlpha(a); }, endAlpha, duration),
                  graphic);
}

// The setter writes the whole colour, alpha included, so running this beside DOFade on the same
// graphic makes both tweens write alpha.
Tween DOColor(Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    return BindTo(TweenEngine::Default().To<Color>([g] { return g->color(); },
                                                   [g](Color c) { g->SetColor(c); }, end, duration),
                  graphic);
}

// CanvasGroup::SetAlpha clamps, so an ease that overshoots to 1.2 is stored as 1.
Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return BindTo(TweenEngine::Default().To<float>([g] { return g->alpha(); },
                                                   [g](float a) { g->SetAlpha(a); }, endAlpha, duration),
                  group);
}

Tween DOAnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return BindTo(
        TweenEngine::Default().To<Vector2>([r] { return r->anchoredPosition(); },
                                           [r](Vector2 v) { r->SetAnchoredPosition(v); }, end, duration),
        rect);
}

// Canvas::Refresh also sets the size delta of a root overlay canvas, so a value tweened there is
// overwritten by the next refresh.
Tween DOSizeDelta(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return BindTo(TweenEngine::Default().To<Vector2>([r] { return r->sizeDelta(); },
                                                     [r](Vector2 v) { r->SetSizeDelta(v); }, end, duration),
                  rect);
}

Tween DOFillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return BindTo(TweenEngine::Default().To<float>([i] { return i->fillAmount(); },
                                                   [i](float v) { i->SetFillAmount(v); }, end, duration),
                  image);
}

}  // namespace Engine
