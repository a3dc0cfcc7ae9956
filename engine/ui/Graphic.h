#pragma once
// Graphics: the drawn parts of the interface. Each sits on an object with a RectTransform under a
// Canvas; a graphic without a RectTransform is neither drawn nor hit.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    std::string TypeName() const override { return "Graphic"; }

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // Sets only the alpha of the colour.
    void SetAlpha(float alpha) { _color.a = alpha; }
    // Whether the pointer can hit this graphic (default true).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object, or nullptr.
    Canvas* canvas() const;
    // The colour as drawn: the alpha multiplied by the canvas groups above.
    Color EffectiveColor() const;
    // Whether `screenPoint` hits this graphic when cast with `eventCamera` (null for an overlay
    // canvas): it is active and enabled, a raycast target, the point is inside its rectangle and
    // inside every mask above (RectMask2D), and no canvas group above stops raycasts. Transparent graphics
    // are hit too: an invisible blocker works. The event system's RaycastAll applies the same test to a whole
    // canvas at once.
    bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    template <class V>
    void Reflect(V& v) {
        v("color", _color);
        v("raycastTarget", _raycastTarget);
    }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color _color = Color::white();
    bool _raycastTarget = true;
};

// An image showing a sprite, optionally filled only in part (progress bars).
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    Image(const Image&) = default;
    SPELLRAIL_CLONABLE(Image)
    std::string TypeName() const override { return "Image"; }

    // The sprite's asset name; empty shows a plain rectangle in the colour.
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }
    Type type() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    // Part shown by a Filled image, 0..1 (default 1); clamped.
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("sprite", _sprite);
        // Not "type": in data that key names the component's class.
        v("imageType", _type);
        v("fillMethod", _fillMethod);
        v("fillAmount", _fillAmount);
        v("preserveAspect", _preserveAspect);
    }

private:
    std::string _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label.
class Text final : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;
    SPELLRAIL_CLONABLE(Text)
    std::string TypeName() const override { return "Text"; }

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Font size in canvas units (default 36); at least 1.
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    // Outline drawn around the glyphs; width 0 (default) draws none.
    Color outlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color c) { _outlineColor = c; }
    float outlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float w) { _outlineWidth = w < 0 ? 0 : w; }

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("text", _text);
        v("fontSize", _fontSize);
        v("alignment", _alignment);
        v("outlineColor", _outlineColor);
        v("outlineWidth", _outlineWidth);
    }

private:
    std::string _text;
    int _fontSize = 36;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    Color _outlineColor = Color::black();
    float _outlineWidth = 0;
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::Image::Type> {
    using T = Engine::Image::Type;
    static constexpr std::string_view What = "image type";
    static constexpr std::pair<T, std::string_view> Names[] = {
        {T::Simple, "Simple"}, {T::Sliced, "Sliced"}, {T::Tiled, "Tiled"}, {T::Filled, "Filled"}};
};
template <>
struct Engine::Assets::EnumInfo<Engine::Image::FillMethod> {
    using F = Engine::Image::FillMethod;
    static constexpr std::string_view What = "fill method";
    static constexpr std::pair<F, std::string_view> Names[] = {{F::Horizontal, "Horizontal"},
                                                               {F::Vertical, "Vertical"},
                                                               {F::Radial90, "Radial90"},
                                                               {F::Radial180, "Radial180"},
                                                               {F::Radial360, "Radial360"}};
};
template <>
struct Engine::Assets::EnumInfo<Engine::TextAnchor> {
    using A = Engine::TextAnchor;
    static constexpr std::string_view What = "text alignment";
    static constexpr std::pair<A, std::string_view> Names[] = {
        {A::UpperLeft, "UpperLeft"},   {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},   {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"},
    };
};
