#pragma once
// Gear on an enemy's bones. An Accessory is any piece of gear; a bone throws it off (Detach) when
// the enemy is stunned, inflated, melted or dissolved, which breaks it. Decorative pieces protect
// nothing: thrown off, they fly as physics bodies along their ejection transform's forward axis.

#include <memory>

#include "engine/assets/RemapFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Audio {
class AudioEvent;
}

namespace Enemies::Protection {

class Accessory : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "Accessory"; }

    // If attached: no longer attached, off its parent keeping its world pose, then broken.
    virtual void Detach();
    virtual void Break();
    // The break sound once, through the pooled sound players, when there is one.
    virtual void PlayBreakSound();

    bool IsAttached() const { return _isAttached; }
    void SetIsAttached(bool value) { _isAttached = value; }
    bool HasSound() const { return _hasSound; }
    void SetHasSound(bool value) { _hasSound = value; }
    // Sound events come from code (the pack has no sound-event assets yet).
    void SetBreakSound(std::shared_ptr<Audio::AudioEvent> sound);

protected:
    Accessory() = default;
    Accessory(const Accessory& other) = default;
    void Awake() override;
    // Attached when it starts under a parent, active.
    void Start() override;

private:
    std::shared_ptr<Audio::AudioEvent> m_BreakSound;
    bool _isAttached = true;
    bool _hasSound = false;
};

class DecorativeAccessory : public Accessory {
public:
    std::string TypeName() const override { return "DecorativeAccessory"; }

protected:
    DecorativeAccessory() = default;
    DecorativeAccessory(const DecorativeAccessory& other) = default;
};

// Rides along as a kinematic trigger until thrown off; it has no health and breaks only then.
class DecorativeElement : public DecorativeAccessory {
public:
    DecorativeElement() = default;
    SPELLRAIL_CLONABLE(DecorativeElement)
    std::string TypeName() const override { return "DecorativeElement"; }

    // A solid dynamic body again, pushed by the ejection axis times the detach force (N s) in its
    // own frame, with the break sound.
    void Break() override;

    template <class V>
    void Reflect(V& v) {
        v("m_Collider", m_Collider, {.nonEmpty = true});
        v("m_RigidBody", m_RigidBody, {.nonEmpty = true});
        v("m_EjectionVector", m_EjectionVector, {.nonEmpty = true});
        v("m_DetachForce", m_DetachForce);
    }

protected:
    DecorativeElement(const DecorativeElement& other) = default;
    void Awake() override;

private:
    Engine::Ref<Engine::Collider> m_Collider;
    Engine::Ref<Engine::Rigidbody> m_RigidBody;
    Engine::Ref<Engine::Transform> m_EjectionVector;
    float m_DetachForce = 0;
};

// A decorative element that is part of the body (a hand, an ear).
class DecorativeBodyPart final : public DecorativeElement {
public:
    DecorativeBodyPart() = default;
    SPELLRAIL_CLONABLE(DecorativeBodyPart)
    std::string TypeName() const override { return "DecorativeBodyPart"; }

private:
    DecorativeBodyPart(const DecorativeBodyPart& other) = default;
};

}  // namespace Enemies::Protection
