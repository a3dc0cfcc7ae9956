#pragma once
// ControlPoint: a stop on the level's path. It sits on a control point of the path spline and owns
// what stands under its content root. Activated, it sends its enemies after the rig (unless the level
// is passive) and is passed once every enemy is dead; a point without enemies is the finish and passes
// at once. While activated it kills enemies that leave the camera's view or fall more than 3 units
// below the point, so a fight can never hang on an enemy the player cannot reach. Electricity that
// reaches a wet enemy of the point spreads to every wet enemy of the point.

#include <memory>
#include <vector>

#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/frame/UpdateContracts.h"

namespace Engine {
class Camera;
}
namespace Enemies {
class Enemy;
}
namespace Data::Elements {
struct ElementEffect;
}
namespace Envirnoment {
class BeamsChain;
class ElectricityTower;
}  // namespace Envirnoment
namespace Player {
class PlayerController;
}

namespace Levels {

class ControlPoint final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    ControlPoint();
    ~ControlPoint() override;
    std::string TypeName() const override { return "ControlPoint"; }

    // Fired once, when the point is passed.
    Engine::Subject<Engine::Unit> Passed;

    bool IsActivated() const { return _isActivated; }
    void SetIsActivated(bool value) { _isActivated = value; }
    bool IsPassive() const { return _isPassive; }
    void SetIsPassive(bool value) { _isPassive = value; }
    bool IsPassed() const { return _isPassed; }
    void SetIsPassed(bool value) { _isPassed = value; }
    bool HasEnemies() const { return !_enemies.empty(); }
    const std::vector<Engine::Ref<Enemies::Enemy>>& AllEnemies() const { return _enemies; }

    // Designer fields, for scenes built in code (the level builder, tests).
    void Configure(Engine::GameObject* contentRoot, bool allowToDisableContent) {
        _contentRoot = contentRoot;
        _allowToDisableContent = allowToDisableContent;
    }
    void SetContentRoot(Engine::GameObject* contentRoot) { _contentRoot = contentRoot; }

    const std::vector<Engine::Ref<Envirnoment::ElectricityTower>>& LightTowers() const {
        return _lightTowers;
    }
    Envirnoment::BeamsChain* LightBeamsChain() const { return _lightBeamsChain.get(); }

    // Remembers the rig and the camera, collects the active enemies and towers under the content
    // root (the towers target the point's enemies) and makes the point's beam chain.
    void Init(Player::PlayerController* player, Engine::Camera* mainCamera);
    void Activate();
    // Shows the content; hides it only where the designers allow.
    void ToggleContent(bool state);

    void OnSystemUpdate(float deltaTime) override;
    // True when no enemy of the point is alive (a destroyed enemy counts as dead).
    bool CheckProgress(float deltaTime) const;
    // Whether the enemy's model root or, failing that, its middle spine projects inside the camera's
    // view widened by 5 % on each side, in front of the camera. True without a camera or a body.
    bool IsInCameraFov(const Enemies::Enemy& enemy) const;
    // Whether the enemy's middle spine is more than _underPointMaxDistance below the point.
    bool IsUnderPoint(const Enemies::Enemy& enemy) const;

    static constexpr float _underPointMaxDistance = 3.0f;  // world units

    // An effect newly on / gone from one of the point's enemies.
    void OnEnemyEffectAdded(Enemies::Enemy& enemy, const Data::Elements::ElementEffect& effect);
    void OnEnemyEffectRemoved(Enemies::Enemy& enemy, const Data::Elements::ElementEffect& effect);

    template <class V>
    void Reflect(V& v) {
        v("_contentRoot", _contentRoot);
        v("_allowToDisableContent", _allowToDisableContent);
    }

protected:
    // The beam chain, every frame; the straggler check while activated.
    void Update() override;

private:
    Engine::Ref<Engine::GameObject> _contentRoot;
    bool _allowToDisableContent = false;

    bool _isActivated = false;
    bool _isPassive = false;
    bool _isPassed = false;
    std::vector<Engine::Ref<Enemies::Enemy>> _enemies;
    std::vector<Engine::Ref<Enemies::Enemy>> _wetEnemies;  // in the order they got wet
    std::vector<Engine::Ref<Envirnoment::ElectricityTower>> _lightTowers;
    std::unique_ptr<Envirnoment::BeamsChain> _lightBeamsChain;
    Engine::Ref<Engine::Camera> _mainCamera;
    Engine::Ref<Player::PlayerController> _player;
};

}  // namespace Levels
