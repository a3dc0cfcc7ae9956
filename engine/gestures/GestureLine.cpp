/*
 * Extends the newest stroke, opening one if none exists and dropping a point equal to the last.
 */
#include "engine/gestures/GestureLine.h"

namespace Engine::Gestures {

void GestureLine::AddPoint(Vector2 normalised) {
    if (_lines.empty()) {
        BeginLine(normalised);
        return;
    }
    Stroke& line = _lines.back();
    if (line.empty() || !(line.back() == normalised)) line.push_back(normalised);
}

}  // namespace Engine::Gestures
