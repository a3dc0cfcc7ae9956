#pragma once
// BlackHole: the pooled hole a black-hole beam opens under an enemy. While the enemy's power builds
// up, the ground hole follows the ground under the enemy and grows with the power; at full power it
// activates: the output hole opens in the sky ahead of the camera, the enemy is pulled into the
// ground hole, reappears at the output hole a moment later, is flung to one side and dies, and both
// holes shrink away before the hole goes back to its pool.

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/enemies/IEnemyBlackHole.h"
#include "game/frame/UpdateContracts.h"

namespace Hands {

class BlackHole final : public Enemies::IEnemyBlackHole, public UpdateSys::IFixedUpdatable {
public:
    BlackHole() = default;
    SPELLRAIL_CLONABLE(BlackHole)
    std::string TypeName() const override { return "BlackHole"; }

    // Takes `target`: the ground hole goes under it and shows, the output hole hides.
    void SetTarget(Enemies::Enemy* target) override;
    Enemies::Enemy* GetTarget() const override { return _run.hasTarget ? _run.enemy.get() : nullptr; }
    // The ground hole's uniform scale.
    void SetSize(float size) override;
    // Opens the output hole and starts pulling the enemy in.
    void Activate() override;
    bool IsActivated() const override { return _run.isActivated; }

    bool IsAvailable() const override { return true; }
    void Commission() override;
    void Decommission() override;
    // The pull, every physics step of the update system once activated.
    void OnSystemFixedUpdate(float deltaTime) override;

    Engine::Transform* InputHole() const { return _inputHole.get(); }
    Engine::Transform* OutputHole() const { return _outputHole.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_inputHole", _inputHole, {.nonEmpty = true});
        v("_outputHole", _outputHole, {.nonEmpty = true});
        v("_outputYOffset", _outputYOffset);
        v("_outputForwardOffset", _outputForwardOffset);
        v("_outputXRange", _outputXRange, {.min = 0});
        v("_groundLayers", _groundLayers);
        v("_rayDistance", _rayDistance, {.min = 0});
        v("_pullPivot", _pullPivot, {.nonEmpty = true});
        // Without a pull the enemy would hang in the air for ever.
        v("_pullSpeed", _pullSpeed, {.required = true, .min = 0.01f});
        v("_rotationSpeed", _rotationSpeed, {.min = 0});
        v("_outputExpandDuration", _outputExpandDuration, {.min = 0});
        v("_throwDelay", _throwDelay, {.min = 0});
        v("_throwDistance", _throwDistance, {.min = 0});
        v("_throwForce", _throwForce);
        v("_killDelay", _killDelay, {.min = 0});
        v("_collapseDelay", _collapseDelay, {.min = 0});
        v("_collapseDuration", _collapseDuration, {.min = 0});
        v("_openShake", _openShake, {.min = 0});
    }

protected:
    // The ground hole follows the enemy until the hole activates (engine physics callback).
    void FixedUpdate() override;
    void OnDisable() override { StopPulling(); }

private:
    void PlaceInputHole();
    void PlaceOutputHole();
    void StopPulling();
    Engine::Routine Throw();
    void Collapse();

    Engine::Ref<Engine::Transform> _inputHole;
    Engine::Ref<Engine::Transform> _outputHole;
    float _outputYOffset = 5;
    float _outputForwardOffset = 20;
    float _outputXRange = 3;
    Engine::LayerMask _groundLayers;
    float _rayDistance = 5;
    Engine::Ref<Engine::Transform> _pullPivot;
    float _pullSpeed = 0;  // units per second
    float _rotationSpeed = 10;
    float _outputExpandDuration = 0.5f;
    float _throwDelay = 0.5f;
    float _throwDistance = 0.15f;
    float _throwForce = 30000;
    float _killDelay = 1.3f;
    float _collapseDelay = 0.3f;
    float _collapseDuration = 0.5f;
    float _openShake = 1.0f;  // degrees the screen shakes as the hole opens (see Engine::ScreenShake)

    // The state of a hole in use; a copy starts idle.
    struct RunState {
        bool isActivated = false;
        bool hasTarget = false;
        bool pulling = false;
        Engine::Ref<Enemies::Enemy> enemy;
        Engine::Ref<Engine::Transform> mainCameraTrm;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
