#pragma once
// Rotator: spins an object about its own axes at a constant rate while enabled. With
// _randomizeDirection each enable picks the direction anew.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/UpdateContracts.h"

namespace Tweening {

class Rotator final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    Rotator() = default;
    std::string TypeName() const override { return "Rotator"; }
    SPELLRAIL_CLONABLE(Rotator)

    void OnSystemUpdate(float deltaTime) override;
    // +1 or -1.
    int32_t Direction() const { return _direction; }

    template <class V>
    void Reflect(V& v) {
        v("_rotation", _rotation);
        v("_randomizeDirection", _randomizeDirection);
        v("_transform", _transform);
        v("_direction", _direction);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Vector3 _rotation;  // degrees per second about each own axis
    bool _randomizeDirection = true;
    Engine::Ref<Engine::Transform> _transform;
    int32_t _direction = 1;
};

}  // namespace Tweening
