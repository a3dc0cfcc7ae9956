#pragma once
// GestureLine: the drawn line of a draw detector, as the interface shows it. Its points are kept
// normalised to its own rectangle (0..1 on each axis from the bottom-left corner), one list per
// stroke, so the drawing keeps its place when the screen is laid out again.

#include <vector>

#include "engine/core/Math.h"
#include "engine/gestures/GestureMatcher.h"
#include "engine/ui/Graphic.h"

namespace Engine::Gestures {

class GestureLine final : public Graphic {
public:
    GestureLine() { SetRaycastTarget(false); }
    SPELLRAIL_CLONABLE(GestureLine)
    std::string TypeName() const override { return "GestureLine"; }

    const std::vector<Stroke>& lines() const { return _lines; }
    // Starts a new stroke at `normalised`.
    void BeginLine(Vector2 normalised) { _lines.push_back({normalised}); }
    // Extends the current stroke; starts one when there is none.
    void AddPoint(Vector2 normalised);
    void Clear() { _lines.clear(); }
    // Drawn width, in the rectangle's units (pixels on a screen canvas).
    float width() const { return _width; }

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("width", _width, {.min = 0});
    }

private:
    std::vector<Stroke> _lines;
    float _width = 10.0f;
};

}  // namespace Engine::Gestures
