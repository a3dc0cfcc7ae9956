/*
 * Forwards recognised drawings to Hub::GestureResult with a world-space box around the strokes, as
 * long as input is enabled. Awake subscribes to the detector and to the level signals, which turn
 * input on at level start and off on failure or completion. The detector must be set before Awake,
 * since its results are subscribed to only there.
 */
#include "game/spells/GestureHandler.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/gestures/DrawDetector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Hub.h"

namespace Gestures {

using Data::Hub;
using Engine::Unit;
using Engine::Vector2;
using Engine::Vector3;

void GestureHandler::Awake() {
    // The callbacks capture this, so the subscriptions are tied to the game object's lifetime.
    auto& lifetime = gameObject()->LifetimeDisposables();
    if (m_GestureDetector)
        lifetime.Add(m_GestureDetector->OnRecognize.Subscribe(
            [this](const Engine::Gestures::RecognitionResult& r) { OnGestureResult(r); }));
    lifetime.Add(Hub::LevelStarted.Subscribe([this](const Unit&) { EnableInput(); }));
    lifetime.Add(Hub::LevelFailed.Subscribe([this](const Unit&) { DisableInput(); }));
    lifetime.Add(Hub::LevelComplete.Subscribe([this](const Unit&) { DisableInput(); }));
}

void GestureHandler::Set(Engine::Gestures::DrawDetector* detector) {
    m_GestureDetector = detector;
}

void GestureHandler::SetInput(bool enabled) {
    // Stored before the detector check, so the flag is right even without a detector.
    m_InputEnabled = enabled;
    if (!m_GestureDetector) return;
    m_GestureDetector->SetEnabled(enabled);
    if (auto* line = m_GestureDetector->line()) line->SetEnabled(enabled);
}

void GestureHandler::OnGestureResult(const Engine::Gestures::RecognitionResult& result) {
    if (!m_InputEnabled) return;
    // A drawing that matched no gesture is still published, with an empty id.
    std::optional<std::string> id;
    if (result.gesture) id = result.gesture->id();
    Hub::GestureResult.OnNext({id, CalculateGestureBounds()});
}

Engine::Bounds GestureHandler::CalculateGestureBounds() const {
    const Engine::Gestures::GestureLine* line = m_GestureDetector ? m_GestureDetector->line() : nullptr;
    Engine::RectTransform* rect = line ? line->rectTransform() : nullptr;
    if (!rect) return {};
    bool any = false;
    Vector2 lo, hi;
    for (const auto& stroke : line->lines())
        for (Vector2 p : stroke) {
            // The first point sets both corners; starting from zero would stretch the box to the
            // origin.
            lo = any ? Vector2{std::min(lo.x, p.x), std::min(lo.y, p.y)} : p;
            hi = any ? Vector2{std::max(hi.x, p.x), std::max(hi.y, p.y)} : p;
            any = true;
        }
    if (!any) return {};
    // Normalised corners to points of the line's rectangle, then to world points.
    const Engine::Rect r = rect->rect();
    // For a rectangle with x -100 and width 200, a normalised x of 0.75 becomes 50 before the
    // transform.
    auto world = [&](Vector2 n) {
        return line->transform()->TransformPoint({r.x + n.x * r.width, r.y + n.y * r.height, 0});
    };
    Vector3 a = world(lo), b = world(hi);
    // Flattened so that the box has no depth and lies at z 0.
    a.z = b.z = 0;
    // Corners (1, 2) and (3, 6) give centre (2, 4) and size (2, 4).
    Engine::Bounds bounds((a + b) * 0.5f, b - a);
    std::ostringstream text;
    text << "Gesture bounds center (" << bounds.center.x << ", " << bounds.center.y << "), size ("
         << bounds.size().x << ", " << bounds.size().y << ")";
    Engine::Log::Info(text.str(), this);
    return bounds;
}

}  // namespace Gestures
