#pragma once
// EnemyBody: the part of an enemy that the world sees. For the level run it names two places on the
// body: the model's root and the middle of the spine, which the control point tests against the
// camera's view and against the point's height. The visuals, ragdoll and bones build on it.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Enemies {

class Enemy;

class EnemyBody final : public Engine::Behaviour {
public:
    EnemyBody() = default;
    std::string TypeName() const override { return "EnemyBody"; }

    // The transform of the animated model's object; the body's own transform when unset.
    Engine::Transform* ModelRoot() const { return _modelRoot ? _modelRoot.get() : transform(); }
    // The middle spine bone; the model root when unset.
    Engine::Transform* MiddleSpine() const { return _middleSpine ? _middleSpine.get() : ModelRoot(); }
    Enemy* Self() const { return _self.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_self", _self);
        v("_modelRoot", _modelRoot);
        v("_middleSpine", _middleSpine);
    }

private:
    Engine::Ref<Enemy> _self;
    Engine::Ref<Engine::Transform> _modelRoot;
    Engine::Ref<Engine::Transform> _middleSpine;
};

}  // namespace Enemies
