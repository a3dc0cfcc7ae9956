/*
 * Carries a pooled hole from its target to its return to the pool. Until activation the engine's
 * FixedUpdate keeps the input hole under the enemy; Activate then registers with UpdateSystem,
 * whose steps draw the enemy's root bone to the pivot. On arrival the pull hands over to the Throw
 * routine, which ends in the Collapse tween, whose callback decommissions the hole. SetTarget has
 * to come before Activate, which works on the enemy stored in _run.
 */
#include "game/hands/BlackHole.h"

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenShake.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"

namespace Hands {

using Engine::Vector3;
using UpdateSys::UpdateSystem;

namespace {
Enemies::EnemyBone* RootBoneOf(Enemies::Enemy* enemy) {
    Enemies::EnemyBody* body = enemy ? enemy->Body() : nullptr;
    return body ? body->RootBone() : nullptr;
}
}  // namespace

// A null target still sets hasTarget; PlaceInputHole then finds no root bone and leaves the input
// hole where it was.
void BlackHole::SetTarget(Enemies::Enemy* target) {
    _run.hasTarget = true;
    _run.enemy = target;
    PlaceInputHole();
    if (_inputHole) _inputHole->gameObject()->SetActive(true);
    if (_outputHole) _outputHole->gameObject()->SetActive(false);
}

void BlackHole::SetSize(float size) {
    if (_inputHole) _inputHole->SetLocalScale(Vector3::one() * size);
}

// With a ray distance of 5 and the root bone at height 8, ground at height 4 puts the hole at 4,
// while ground at height 1 is out of reach and the hole stays at 3.
void BlackHole::PlaceInputHole() {
    Enemies::EnemyBone* root = RootBoneOf(_run.enemy.get());
    if (!root || !_inputHole) return;
    Vector3 from = root->Position();
    Engine::RaycastHit hit;
    // No ground within reach: the hole waits at the end of the ray.
    bool found = Engine::Physics::Raycast(from, Vector3::down(), hit, _rayDistance, _groundLayers);
    _inputHole->SetPosition(found ? hit.point : from + Vector3::down() * _rayDistance);
}

void BlackHole::FixedUpdate() {
    if (_run.hasTarget && !_run.isActivated) PlaceInputHole();
}

void BlackHole::Activate() {
    _run.isActivated = true;
    Engine::ScreenShake::Add(_openShake);
    PlaceOutputHole();
    if (_outputHole) {
        _outputHole->gameObject()->SetActive(true);
        // Set to zero before the tween starts, because a pooled hole may still carry the scale of
        // its last use.
        _outputHole->SetLocalScale(Vector3::zero());
        Engine::DOScale(*_outputHole, 1.0f, _outputExpandDuration);
    }
    if (Enemies::Enemy* enemy = _run.enemy.get()) {
        enemy->SetIsInBlackHole(true);
        enemy->Stun();
        // Throw() undoes both settings once the enemy stands at the output hole, so a change to
        // one place needs the matching change in the other.
        if (Enemies::EnemyBody* body = enemy->Body()) {
            body->ToggleGravity(false);
            body->SetTrigger(true);
        }
    }
    // The flag keeps a second Activate from registering this hole twice with the update system.
    if (!_run.pulling) {
        UpdateSystem::StartFixedUpdate(*this);
        _run.pulling = true;
    }
}

// The horizontal parts are not brought back to unit length, so a tilted camera brings the hole
// closer: with a forward offset of 20, a level camera puts it 20 ahead, and one pitched by 60
// degrees only 10.
void BlackHole::PlaceOutputHole() {
    Engine::Transform* camera = _run.mainCameraTrm.get();
    if (!camera || !_outputHole) return;
    Vector3 at = camera->position();
    Vector3 forward = camera->forward();
    Vector3 right = camera->right();
    float shift = Engine::Random::Range(-_outputXRange, _outputXRange);
    // Only the horizontal parts of the camera's axes count; the height is the camera's plus the offset.
    at.x += forward.x * _outputForwardOffset + right.x * shift;
    at.z += forward.z * _outputForwardOffset + right.z * shift;
    at.y += _outputYOffset;
    _outputHole->SetPosition(at);
}

void BlackHole::OnSystemFixedUpdate(float deltaTime) {
    Enemies::Enemy* enemy = _run.enemy.get();
    Enemies::EnemyBone* root = RootBoneOf(enemy);
    if (!root || !_pullPivot) {
        StopPulling();
        return;
    }
    Vector3 p = root->Position();
    Vector3 c = _pullPivot->position();
    // Arrival is tested before the move, so the step that brings the bone within reach still ends
    // normally and the throw begins on the next one. At a pull speed of 5 and a step of 0.02 the
    // bone covers 0.1 per step, less than the default throw distance of 0.15.
    if ((p - c).magnitude() <= _throwDistance) {
        StopPulling();
        enemy->gameObject()->SetActive(false);
        // The routine runs on the hole, not on the enemy, so hiding the enemy does not stop it.
        StartRoutine(Throw());
        return;
    }
    // Turns the bone's up axis toward the pivot a little each step, so the body lines up with the
    // direction it is pulled in.
    root->SetUp(Vector3::MoveTowards(root->Up(), c - p, _rotationSpeed * deltaTime));
    root->SetPosition(Vector3::MoveTowards(p, c, _pullSpeed * deltaTime));
    // The pull alone moves the bone: what pushed it before (the beam, a fall) is spent.
    root->SetVelocity(Vector3::zero());
}

// Reached from the pull itself, from OnDisable and from Decommission, so it must do nothing when
// the pull is already over.
void BlackHole::StopPulling() {
    if (!_run.pulling) return;
    _run.pulling = false;
    UpdateSystem::StopFixedUpdate(*this);
}

Engine::Routine BlackHole::Throw() {
    co_await Engine::WaitSeconds(_throwDelay);
    // Looked up only after the wait, since the enemy may be gone by then. Without it the throw is
    // skipped, but the holes still collapse.
    Enemies::Enemy* enemy = _run.enemy.get();
    Enemies::EnemyBone* root = RootBoneOf(enemy);
    if (root) {
        enemy->gameObject()->SetActive(true);
        if (_outputHole) root->SetPosition(_outputHole->position());
        if (Enemies::EnemyBody* body = enemy->Body()) {
            body->ToggleGravity(true);
            body->SetTrigger(false);
        }
        enemy->KillWithDelay(_killDelay);
        Vector3 side = _run.mainCameraTrm ? _run.mainCameraTrm->right() : Vector3::right();
        // An odd draw flings the enemy to the camera's left, an even one to its right.
        if (Engine::Random::Range(0, 100) % 2 == 1) side = -side;
        root->HitMuscle(side * _throwForce, root->Position());
    }
    Collapse();
}

// Join makes both holes shrink together. With the default times they wait 0.3 s, shrink for 0.5 s,
// and the hole is decommissioned after 0.8 s.
void BlackHole::Collapse() {
    Engine::Sequence collapse = Engine::TweenEngine::Default().NewSequence();
    collapse.AppendInterval(_collapseDelay);
    if (_inputHole) collapse.Append(Engine::DOScale(*_inputHole, 0.0f, _collapseDuration));
    if (_outputHole) collapse.Join(Engine::DOScale(*_outputHole, 0.0f, _collapseDuration));
    collapse.AppendCallback([this] { Decommission(); });
    // Bound to our own transform: it stops with us, and a decommission completes it.
    collapse.SetTarget(transform()->GetInstanceID(), [self = Engine::Ref<Engine::Transform>(transform())] {
        return self.get() != nullptr;
    });
}

void BlackHole::Commission() {
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Track(this);
        // A clean-up in progress sends a newly tracked hole straight back; then it stays put away.
        if (!IsCommissioned()) return;
    }
    gameObject()->SetActive(true);
    // Decommission does not clear the camera, so a reused hole looks it up again only when the
    // reference has gone empty.
    if (!_run.mainCameraTrm)
        if (Engine::Camera* camera = Engine::Camera::main()) _run.mainCameraTrm = camera->transform();
}

void BlackHole::Decommission() {
    if (!IsCommissioned()) return;
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance())
        handler->StopTracking(this);
    gameObject()->SetActive(false);
    // Without callbacks: the collapse's own end is what may have brought us here. The holes' own
    // tweens end too, so that the next use starts from still holes.
    Engine::DOComplete(*transform(), false);
    if (_inputHole) Engine::DOComplete(*_inputHole, false);
    if (_outputHole) Engine::DOComplete(*_outputHole, false);
    _run.isActivated = false;
    _run.hasTarget = false;
    _run.enemy.Reset();
    StopPulling();
    // Comes last, after the run state is cleared, so that whoever takes the hole next finds it
    // idle.
    Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace Hands
