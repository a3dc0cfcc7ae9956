#pragma once
// GesturePattern: one rune the draw detector knows (kind "gesture"), with its template drawings. Its
// id is the gesture id a recognition reports. Each template is a list of strokes, each stroke a list
// of points (any unit, y up); only their shape counts, not their place or size.

#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Reflect.h"
#include "engine/gestures/GestureMatcher.h"

namespace Engine::Gestures {

class GesturePattern final : public Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "gesture";

    const std::vector<std::vector<Stroke>>& templates() const { return _templates; }
    // Built in code (tools, tests).
    void SetTemplates(std::vector<std::vector<Stroke>> templates) { _templates = std::move(templates); }

    template <class V>
    void Reflect(V& v) {
        v("templates", _templates, {.required = true, .nonEmpty = true});
    }

private:
    std::vector<std::vector<Stroke>> _templates;
};

}  // namespace Engine::Gestures
