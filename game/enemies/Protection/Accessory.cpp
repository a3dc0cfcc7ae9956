/*
 * Detach takes a piece off its parent and then breaks it. The base Break only plays the sound,
 * while decorative elements override it to become moving bodies as well.
 */
#include "game/enemies/Protection/Accessory.h"

#include "engine/scene/GameObject.h"
#include "game/fx/AudioEventExt.h"

namespace Enemies::Protection {

void Accessory::Awake() {
    _hasSound = m_BreakSound != nullptr;
}

void Accessory::Start() {
    // Replaces the default of true, so a piece without a parent ignores Detach.
    _isAttached = transform()->parent() != nullptr && gameObject()->activeSelf();
}

void Accessory::SetBreakSound(std::shared_ptr<Audio::AudioEvent> sound) {
    m_BreakSound = std::move(sound);
    _hasSound = m_BreakSound != nullptr;
}

void Accessory::Detach() {
    if (!_isAttached) return;
    // Cleared before breaking, so a second Detach does nothing.
    _isAttached = false;
    transform()->SetParent(nullptr, true);
    // Virtual: a decorative element turns dynamic here, after leaving its bone.
    Break();
}

void Accessory::Break() {
    PlayBreakSound();
}

void Accessory::PlayBreakSound() {
    if (_hasSound) Audio::AudioEventExt::PoolPlay(m_BreakSound, transform()->position());
}

void DecorativeElement::Awake() {
    Accessory::Awake();
    // A passenger: no contacts, carried by its bone.
    if (Engine::Rigidbody* rb = m_RigidBody.get()) {
        rb->SetDetectCollisions(false);
        rb->SetIsKinematic(true);
    }
    if (Engine::Collider* c = m_Collider.get()) c->SetIsTrigger(true);
}

void DecorativeElement::Break() {
    if (Engine::Collider* c = m_Collider.get()) c->SetIsTrigger(false);
    if (Engine::Rigidbody* rb = m_RigidBody.get()) {
        rb->SetDetectCollisions(true);
        // Has to precede the impulse, since a kinematic body does not respond to forces.
        rb->SetIsKinematic(false);
        // The world-space ejection axis, applied in the body's own frame.
        if (Engine::Transform* ejection = m_EjectionVector.get())
            rb->AddRelativeForce(ejection->forward() * m_DetachForce, Engine::ForceMode::Impulse);
    }
    PlayBreakSound();
}

}  // namespace Enemies::Protection
