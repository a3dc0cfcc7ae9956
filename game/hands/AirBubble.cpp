/*
 * Keeps a pooled object attached to an enemy body's spine through fixed updates. Wrap stores the
 * body, places the bubble at once and registers for updates; disabling the object unregisters it,
 * which is how Decommission ends the following. The following flag keeps registering and
 * unregistering paired, even when Wrap runs twice.
 */
#include "game/hands/AirBubble.h"

#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/AudioEventExt.h"

namespace Hands {

void AirBubble::Wrap(Enemies::Enemy& enemy) {
    _run.enemyBody = enemy.Body();
    Follow();
    if (_sound) Audio::AudioEventExt::PoolPlay(_sound, transform()->position());
    if (!_run.following) {
        UpdateSys::UpdateSystem::StartFixedUpdate(*this);
        _run.following = true;
    }
}

void AirBubble::OnSystemFixedUpdate(float) {
    Follow();
}

void AirBubble::Follow() {
    Enemies::EnemyBody* body = _run.enemyBody.get();
    Engine::Transform* spine = body ? body->MiddleSpineTransform() : nullptr;
    // Without a body or spine the bubble stays where it was last placed.
    if (!spine) return;
    // The offset runs along the spine's own up axis, so it tilts with a body that spins.
    transform()->SetPosition(spine->position() - spine->up() * _centerOffset.y);
}

void AirBubble::StopFollowing() {
    if (!_run.following) return;
    _run.following = false;
    UpdateSys::UpdateSystem::StopFixedUpdate(*this);
}

void AirBubble::Commission() {
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Track(this);
        // A clean-up in progress sends a newly tracked bubble straight back; then it stays put away.
        if (!IsCommissioned()) return;
    }
    gameObject()->SetActive(true);
}

void AirBubble::Decommission() {
    // A bubble that is not in use stops here and is not returned to the pool a second time.
    if (!IsCommissioned()) return;
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance())
        handler->StopTracking(this);
    gameObject()->SetActive(false);
    // Dropped before the return, so the next use does not begin with the previous enemy.
    _run.enemyBody.Reset();
    Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace Hands
