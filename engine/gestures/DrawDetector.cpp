/*
 * Turns drag events into strokes held by the line and, when a drag ends, into one recognition
 * result. Points are stored as fractions of the line's rectangle and scaled to its pixels for
 * matching. Template labels are indices into _patterns, so the matcher must be rebuilt whenever
 * that list changes.
 */
#include "engine/gestures/DrawDetector.h"

#include "engine/ui/RectTransform.h"

namespace Engine::Gestures {

void DrawDetector::Set(std::vector<const GesturePattern*> patterns, GestureLine* line, float minScore) {
    _patterns.assign(patterns.begin(), patterns.end());
    _line = line;
    _minScore = minScore;
    BuildMatcher();
}

void DrawDetector::BuildMatcher() {
    _matcher.Clear();
    _matcher.SetMaxRotation(_maxRotation);
    for (size_t i = 0; i < _patterns.size(); ++i) {
        // A null pattern is skipped but keeps its index: with {A, null, B}, B's templates carry
        // label 2, which Recognize looks up in _patterns.
        if (!_patterns[i]) continue;
        for (const std::vector<Stroke>& drawing : _patterns[i]->templates())
            _matcher.AddTemplate(static_cast<int>(i), drawing);
    }
}

bool DrawDetector::Normalise(Vector2 screen, Vector2& out) const {
    RectTransform* rect = _line ? _line->rectTransform() : nullptr;
    Vector2 local;
    if (!rect || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, nullptr, local))
        return false;
    Rect r = rect->rect();
    // The negated form refuses a NaN size as well as zero, before the divisions below.
    if (!(r.width > 0) || !(r.height > 0)) return false;
    // With r.x = -100 and width 200, local.x = 50 gives 0.75. Points outside the rectangle are not
    // clamped.
    out = {(local.x - r.x) / r.width, (local.y - r.y) / r.height};
    return true;
}

void DrawDetector::OnBeginDrag(PointerEventData& eventData) {
    Vector2 press, now;
    if (!isActiveAndEnabled() || !Normalise(eventData.pressPosition, press) ||
        !Normalise(eventData.position, now))
        return;
    // The drag begins some pixels after the press: the stroke starts where the finger went down.
    _line->BeginLine(press);
    _line->AddPoint(now);
    _drawing = true;
}

void DrawDetector::OnDrag(PointerEventData& eventData) {
    Vector2 p;
    if (!_drawing || !isActiveAndEnabled() || !Normalise(eventData.position, p)) return;
    _line->AddPoint(p);
}

void DrawDetector::OnEndDrag(PointerEventData& eventData) {
    if (!_drawing) return;
    // Cleared before the enabled check, so a drag that ends while disabled does not stay open.
    _drawing = false;
    if (!isActiveAndEnabled()) return;
    Vector2 p;
    if (Normalise(eventData.position, p)) _line->AddPoint(p);
    Recognize();
}

void DrawDetector::ClearLines() {
    if (_line) _line->Clear();
}

void DrawDetector::Recognize() {
    const Rect r = _line->rectTransform()->rect();
    const std::vector<Stroke>& lines = _line->lines();
    // Matched in pixels, so the rectangle's shape does not stretch the drawing.
    if (_scratch.size() < lines.size()) _scratch.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        _scratch[i].clear();
        for (Vector2 p : lines[i]) _scratch[i].push_back({p.x * r.width, p.y * r.height});
    }
    // _scratch never shrinks, so the span leaves out strokes left over from a longer drawing.
    std::span<const Stroke> drawing(_scratch.data(), lines.size());
    RecognitionResult result;
    if (GestureMatcher::PathLength(drawing) >= _minLength) {
        GestureMatch match = _matcher.Match(drawing);
        if (match && match.score >= _minScore)
            result.gesture = _patterns[static_cast<size_t>(match.label)].get();
    }
    OnRecognize.OnNext(result);
}

}  // namespace Engine::Gestures
