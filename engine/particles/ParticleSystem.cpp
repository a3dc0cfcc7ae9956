/*
 * Emits, moves and retires particles. Play starts a cycle, and Simulate then ages the living
 * particles first and emits new ones from the rate and the bursts, through one function that
 * enforces the particle limit. Playing, emitting and paused are separate flags: emission can end
 * while particles are still in flight, and the system stays playing until the last one dies,
 * unless it is stopped or paused. Enabled systems sit in a shared list that SimulateAll steps.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
EnabledList<ParticleSystem>& Enabled() {
    static EnabledList<ParticleSystem> list;
    return list;
}
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::~ParticleSystem() {
    Enabled().Remove(this);
}

void ParticleSystem::Awake() {
    // With a seed of 0 the instance ID is used instead, so systems left at 0 need not share one
    // sequence.
    _run._random.Seed(static_cast<int32_t>(_randomSeed ? _randomSeed : GetInstanceID()));
}

void ParticleSystem::OnEnable() {
    Enabled().Add(this);
    if (_playOnAwake) {
        Begin();
    }
}

void ParticleSystem::OnDisable() {
    Enabled().Remove(this);
    _run._playing = _run._emitting = _run._paused = false;
    _run._particles.clear();
}

// Calls fn on this system alone, or on each one found on the visited objects, several per object
// included; components already destroyed are skipped.
template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn&& fn) {
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    // Walked in place: a pooled burst plays every time something is hit, without allocating.
    gameObject()->VisitPreOrder(true, [&fn](const GameObject& go) {
        for (size_t i = 0; i < go.componentCount(); ++i) {
            Component* c = go.GetComponentAt(i);
            if (auto* s = dynamic_cast<ParticleSystem*>(c); s && !c->IsDestroyed()) fn(*s);
        }
        return true;
    });
}

// Resets the clock and the fraction owed, but leaves particles of an earlier run alive.
void ParticleSystem::Begin() {
    _run._playing = _run._emitting = true;
    _run._paused = false;
    _run._time = 0;
    _run._emitDebt = 0;
    // Bursts at time 0 go out at once.
    for (auto& b : _bursts)
        if (b.time <= 0)
            for (int i = 0; i < b.count; ++i) EmitOne();
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        // A paused system goes on from where it was, without Begin, so its clock and bursts do not
        // start over; one already playing is left alone.
        if (s._run._paused) {
            s._run._paused = false;
            s._run._playing = true;
        } else if (!s._run._playing) {
            s.Begin();
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        // Clearing the paused flag too lets the remaining particles live out their time in
        // Simulate.
        s._run._playing = s._run._emitting = s._run._paused = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s._run._particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        if (!s._run._playing && s._run._particles.empty()) return;
        s._run._paused = true;
        s._run._playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s._run._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& s) {
        return s._run._playing || s._run._paused || !s._run._particles.empty();
    };
    if (!withChildren || !gameObject()) return alive(*this);
    std::vector<ParticleSystem*> systems;
    gameObject()->GetComponentsInChildren(systems, true);
    for (ParticleSystem* s : systems)
        if (alive(*s)) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit a particle is dropped, not queued.
    if (static_cast<int>(_run._particles.size()) >= _maxParticles) return;
    Particle p;
    Vector3 pos, dir = Vector3::forward();
    switch (_shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere:
            pos = _run._random.insideUnitSphere() * _shapeRadius;
            dir = _run._random.onUnitSphere();
            break;
        case ParticleShape::Cone: {
            Vector2 c = _run._random.insideUnitCircle();
            pos = Vector3(c.x, c.y, 0) * _shapeRadius;
            // The same point c gives both place and direction, so particles fan out from the axis.
            // At an angle of 25 degrees the spread is 0.466: a point on the rim leaves at 25
            // degrees, one halfway out at about 13.
            float spread = std::tan(_shapeAngle * Mathf::Deg2Rad);
            dir = (Vector3::forward() + Vector3(c.x, c.y, 0) * spread).normalized();
            break;
        }
    }
    float speed = _run._random.Range(_startSpeed.min, _startSpeed.max);
    p.startLifetime = p.remainingLifetime =
        std::max(0.0f, _run._random.Range(_startLifetime.min, _startLifetime.max));
    p.size = _run._random.Range(_startSize.min, _startSize.max);
    p.color = _startColor;
    // World particles take the transform once, at birth, and do not follow the object afterwards.
    if (_space == ParticleSpace::World && gameObject()) {
        Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    if (_run._particles.capacity() == 0)
        _run._particles.reserve(static_cast<size_t>(std::min(_maxParticles, 256)));
    _run._particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (_run._paused || dt <= 0) return;
    // Live particles first, so newborn ones start where they are emitted.
    Vector3 gravity = Vector3(0, -kGravity, 0) * _gravityModifier;
    // Local particles are stored in the object's space, so gravity is turned into it to keep
    // pulling along world down.
    if (_space == ParticleSpace::Local && gameObject())
        gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : _run._particles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(_run._particles, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (_run._emitting) {
        float from = _run._time;
        float to = _run._time + dt;
        // A system that does not loop emits only up to its duration: from 4.9 with dt 0.2 and a
        // duration of 5, just 0.1 s counts.
        float end = _looping ? to : std::min(to, _duration);
        // Carries the fraction between steps: at 10 per second and dt 0.016 each step adds 0.16,
        // the seventh reaches 1.12, one goes out and 0.12 stays.
        _run._emitDebt += _rateOverTime * std::max(0.0f, end - from);
        // A little slack, so 10 per second over ten 0.1 s steps makes 10, not 9.
        int n = static_cast<int>(_run._emitDebt + 1e-4f);
        _run._emitDebt -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) EmitOne();
        // Bursts whose time falls in this step (time 0 bursts go out when a cycle begins).
        for (auto& b : _bursts)
            if (b.time > 0 && b.time > from && b.time <= end)
                for (int i = 0; i < b.count; ++i) EmitOne();
        _run._time = to;
        if (_run._time >= _duration) {
            if (_looping) {
                // Keeps the overshoot, so the cycle length does not drift: 5.1 with a duration of
                // 5 becomes 0.1.
                _run._time = std::fmod(_run._time, _duration);
                for (auto& b : _bursts)
                    if (b.time <= 0)
                        for (int i = 0; i < b.count; ++i) EmitOne();
            } else {
                _run._time = _duration;
                _run._emitting = false;
            }
        }
    }
    if (_run._playing && !_run._emitting && _run._particles.empty()) _run._playing = false;
}

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    return Enabled().items();
}

void ParticleSystem::SimulateAll(float dt) {
    Enabled().ForEach([dt](ParticleSystem& s) { s.Simulate(dt); });
}

}  // namespace Engine
