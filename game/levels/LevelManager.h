#pragma once
// LevelManager: drives one run of a level. At its start it finds the control points under the path
// spline, puts the rig at the start of the path and reports progress 0; when the run starts it
// activates the first point. Each passed point raises the progress and, after a pause, rolls the rig
// on to the next point; the finish point ends the run. After a loss nothing more happens in this
// scene: no progress, no roll-on, no finish.
//
// The progress is the current point's index over the number of points less one, so it is exactly 1
// when the finish point becomes current, whatever the number of points.

#include <vector>

#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace Engine {
class Camera;
class Spline;
}  // namespace Engine
namespace Player {
class PlayerController;
}

namespace Levels {

class ControlPoint;

class LevelManager final : public Engine::Behaviour {
public:
    LevelManager() = default;
    std::string TypeName() const override { return "LevelManager"; }

    // Fired with the new current point whenever it is set.
    Engine::Subject<ControlPoint*> ControlPointChanged;

    Player::PlayerController* Player() const { return _player.get(); }
    // Nullptr for a level without control points.
    ControlPoint* CurrentControlPoint() const { return _currentControlPoint.get(); }
    int CurrentControlPointIndex() const { return _currentControlPointIndex; }
    bool CurrentControlPointIsFinish() const;
    const std::vector<Engine::Ref<ControlPoint>>& ControlPoints() const { return _controlPoints; }

    // Designer fields, for scenes built in code (the level builder, tests).
    void Configure(float continueDelay, float startLevelDelay, Engine::Spline* spline);
    void SetSpline(Engine::Spline* spline);

    void ResetProgress();
    void InitialzieLevel();
    Engine::Routine StartLevel();
    // A point fired Passed.
    void OnPlatformPassed();
    void OnPlayerReachedControlPoint(ControlPoint* point);
    // Clamped into the points' range; a level without points keeps no current point.
    void SetCurrentControlPoint(int index);
    void OnLevelFailed();
    void StopActiveEnemies();
    void DisablePreviousContent();

    template <class V>
    void Reflect(V& v) {
        v("_continueDelay", _continueDelay, {.required = true, .min = 0});
        v("_startLevelDelay", _startLevelDelay, {.min = 0});
        v("_spline", _spline);
    }

protected:
    void Start() override;

private:
    Engine::Routine ContinueAfterDelay();
    bool IsPassiveLevel() const;

    float _continueDelay = 0;  // seconds between passing a point and rolling on
    float _startLevelDelay = 0.1f;
    Engine::Ref<Engine::Spline> _spline;

    std::vector<Engine::Ref<ControlPoint>> _controlPoints;
    Engine::Ref<ControlPoint> _currentControlPoint;
    int _currentControlPointIndex = 0;
    bool _continueInProcess = false;
    Engine::Ref<Player::PlayerController> _player;
    Engine::WaitSeconds _waitForContinue{0};
    float _progress = 0;
    bool _levelFailed = false;
    Engine::Ref<Engine::Camera> _mainCamera;
};

}  // namespace Levels
