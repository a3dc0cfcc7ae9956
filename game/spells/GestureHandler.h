#pragma once
// GestureHandler: passes the draw detector's recognitions on as Hub.GestureResult (the gesture id or
// none, and the drawing's bounds) while gesture input is on: from LevelStarted until the level fails
// or is complete. Turning input off turns the detector and its line off too.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine::Gestures {
class DrawDetector;
struct RecognitionResult;
}  // namespace Engine::Gestures

namespace Gestures {

class GestureHandler final : public Engine::Behaviour {
public:
    GestureHandler() = default;
    std::string TypeName() const override { return "GestureHandler"; }

    void EnableInput() { SetInput(true); }
    void DisableInput() { SetInput(false); }
    bool InputEnabled() const { return m_InputEnabled; }

    // Set in code (tools, tests), before the handler wakes.
    void Set(Engine::Gestures::DrawDetector* detector);

    // The bounds of the detector's line points: pixels for a line on a screen-space canvas; empty
    // when nothing is drawn.
    Engine::Bounds CalculateGestureBounds() const;

    template <class V>
    void Reflect(V& v) {
        v("m_GestureDetector", m_GestureDetector, {.nonEmpty = true});
    }

protected:
    void Awake() override;

private:
    void SetInput(bool enabled);
    void OnGestureResult(const Engine::Gestures::RecognitionResult& result);

    Engine::Ref<Engine::Gestures::DrawDetector> m_GestureDetector;
    bool m_InputEnabled = false;
};

}  // namespace Gestures
