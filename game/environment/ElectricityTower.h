#pragma once
// An electricity tower inside a control point's content. Broken (or activated) it fires once: every
// enemy of its point gets an immobilising electricity effect of `_duration` seconds and
// `_damagePerSecond`, straight on the enemy (gear does not block it), and one arc from the tower to
// each enemy's middle spine is drawn for as long. A tower that fires with no targets is spent all
// the same. Its control point hands it the point's own enemy list.

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "game/enemies/ElementEffect.h"
#include "game/environment/Obstacle.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"

namespace Enemies {
class Enemy;
}
namespace FX {
class BeamFX;
}

namespace Envirnoment {

class ElectricityTower final : public Obstacle, public UpdateSys::IUpdatable {
public:
    using EnemyList = std::vector<Engine::Ref<Enemies::Enemy>>;

    ElectricityTower() = default;
    SPELLRAIL_CLONABLE(ElectricityTower)
    std::string TypeName() const override { return "ElectricityTower"; }

    void Activate();
    bool Used() const { return _used; }
    // The control point's own list (not a copy); the point holds the tower in its content, so it
    // outlives it.
    const EnemyList* TargetEnemies() const { return _targetEnemies; }
    void SetTargetEnemies(const EnemyList* enemies) { _targetEnemies = enemies; }
    // The arcs while it sparks.
    void OnSystemUpdate(float deltaTime) override;

    const std::vector<Engine::Ref<FX::BeamFX>>& Beams() const { return _beams; }
    const Data::Elements::ElementEffect& Effect() const { return _effect; }

    template <class V>
    void Reflect(V& v) {
        Obstacle::Reflect(v);
        v("_duration", _duration, {.min = 0});
        v("_damagePerSecond", _damagePerSecond);
        v("_rayOrigin", _rayOrigin, {.nonEmpty = true});
        v("_beamTemplate", _beamTemplate);
        v("_sound", _sound);
    }

protected:
    void Awake() override;
    void Break() override { Activate(); }
    void OnDisable() override;

private:
    ElectricityTower(const ElectricityTower& other)
        : Obstacle(other),
          IUpdatable(other),
          _duration(other._duration),
          _damagePerSecond(other._damagePerSecond),
          _rayOrigin(other._rayOrigin),
          _beamTemplate(other._beamTemplate),
          _sound(other._sound) {}
    void StopSparking();

    float _duration = 3;  // s
    float _damagePerSecond = 10;
    Engine::Ref<Engine::Transform> _rayOrigin;
    Pooling::PoolTemplate _beamTemplate;
    Engine::Ref<Engine::AudioSource> _sound;

    bool _used = false;
    bool _sparking = false;
    const EnemyList* _targetEnemies = nullptr;
    Data::Elements::ElementEffect _effect;
    // One per target, in target order; an arc a cleanup took back is left alone.
    std::vector<Engine::Ref<FX::BeamFX>> _beams;
    float _timer = 0;
};

}  // namespace Envirnoment
