#pragma once
// DrawDetector: records what a finger draws and recognises it. It takes the begin-drag, drag and
// end-drag events of a drawing surface (screen pixels), keeps the strokes in its GestureLine, and
// when a drag ends matches everything drawn since the last ClearLines against its patterns and
// raises OnRecognize once, with the best pattern or none. None comes for a drawing shorter than
// `_minLength` pixels and for one whose best match scores below `_minScore` (a scribble).
//
// The detector and its line can each be switched off: a disabled detector ignores drags (a drag
// that ends while it is off recognises nothing). The line's rectangle must sit on a screen-space
// overlay canvas.

#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Rx.h"
#include "engine/gestures/GestureLine.h"
#include "engine/gestures/GestureMatcher.h"
#include "engine/gestures/GesturePattern.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace Engine::Gestures {

struct RecognitionResult {
    const GesturePattern* gesture = nullptr;  // none: nothing recognised
};

class DrawDetector final : public Behaviour {
public:
    DrawDetector() = default;
    std::string TypeName() const override { return "DrawDetector"; }

    Subject<RecognitionResult> OnRecognize;

    void OnBeginDrag(PointerEventData& eventData);
    void OnDrag(PointerEventData& eventData);
    void OnEndDrag(PointerEventData& eventData);
    // Erases the drawing.
    void ClearLines();

    GestureLine* line() const { return _line.get(); }
    const std::vector<Assets::AssetRef<GesturePattern>>& patterns() const { return _patterns; }

    // Set in code (tools, tests); rebuilds the matcher.
    void Set(std::vector<const GesturePattern*> patterns, GestureLine* line, float minScore);

    template <class V>
    void Reflect(V& v) {
        v("patterns", _patterns, {.nonEmpty = true});
        v("line", _line, {.nonEmpty = true});
        v("minScore", _minScore, {.min = -1, .max = 1});
        v("minLength", _minLength, {.min = 0});
        v("maxRotation", _maxRotation, {.min = 0, .max = 180});
    }

protected:
    void Awake() override { BuildMatcher(); }

private:
    void BuildMatcher();
    // The screen point in the line's rectangle, 0..1 on each axis.
    bool Normalise(Vector2 screen, Vector2& out) const;
    void Recognize();

    std::vector<Assets::AssetRef<GesturePattern>> _patterns;
    Ref<GestureLine> _line;
    float _minScore = 0.85f;
    float _minLength = 40.0f;    // pixels
    float _maxRotation = 40.0f;  // degrees
    GestureMatcher _matcher;
    bool _drawing = false;
    std::vector<Stroke> _scratch;  // the drawing in pixels of the rectangle, reused
};

}  // namespace Engine::Gestures
