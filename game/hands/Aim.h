#pragma once
// Aim: the box in which one hand's aim point moves. The aim point is a child transform of the box
// object; it is kept inside the box's half-sizes on each local axis separately.

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Hands {

class Aim final : public Engine::Behaviour {
public:
    Aim() = default;
    std::string TypeName() const override { return "Aim"; }
    SPELLRAIL_CLONABLE(Aim)

    // The aim point's world position.
    Engine::Vector3 TargetPosition() const;
    Engine::Transform* Target() const { return _target.get(); }

    // Puts the aim point at `worldPos`, clamped into the box.
    void SetWorldPosition(Engine::Vector3 worldPos);
    // Remembers the aim point's local position as the start of a drag.
    void SaveLocalPos();
    // Aim point = the saved position moved by `translation` (box-local units), clamped into the box.
    void TranslateFromSavedPos(Engine::Vector3 translation);
    // Each component clamped to -radius..+radius of its axis.
    Engine::Vector3 ClampByRadius(Engine::Vector3 pos) const;
    // (local x / radius x, local y / radius y, 0), each in -1..1; 0 on an axis of zero size.
    Engine::Vector3 GetNormalizedTargetPosition() const;

    // Set in code (tools, tests).
    void Set(Engine::Transform* target, Engine::Vector3 radius) {
        _target = target;
        _radius = radius;
    }

    template <class V>
    void Reflect(V& v) {
        v("_target", _target, {.nonEmpty = true});
        v("_radius", _radius);
    }

private:
    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _radius;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Vector3 _savedPos;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
