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

ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o),
      _duration(o._duration),
      _looping(o._looping),
      _playOnAwake(o._playOnAwake),
      _startLifetime(o._startLifetime),
      _startSpeed(o._startSpeed),
      _startSize(o._startSize),
      _startColor(o._startColor),
      _gravityModifier(o._gravityModifier),
      _maxParticles(o._maxParticles),
      _space(o._space),
      _rateOverTime(o._rateOverTime),
      _bursts(o._bursts),
      _shape(o._shape),
      _shapeRadius(o._shapeRadius),
      _shapeAngle(o._shapeAngle),
      _randomSeed(o._randomSeed) {}

ParticleSystem::~ParticleSystem() {
    Enabled().Remove(this);
}

void ParticleSystem::Awake() {
    _random.Seed(static_cast<int32_t>(_randomSeed ? _randomSeed : GetInstanceID()));
}

void ParticleSystem::OnEnable() {
    Enabled().Add(this);
    if (_playOnAwake) {
        Begin();
    }
}

void ParticleSystem::OnDisable() {
    Enabled().Remove(this);
    _playing = _emitting = _paused = false;
    _particles.clear();
}

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn&& fn) {
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    std::vector<ParticleSystem*> systems;
    gameObject()->GetComponentsInChildren(systems, true);
    for (ParticleSystem* s : systems) fn(*s);
}

void ParticleSystem::Begin() {
    _playing = _emitting = true;
    _paused = false;
    _time = 0;
    _emitDebt = 0;
    // Bursts at time 0 go out at once.
    for (auto& b : _bursts)
        if (b.time <= 0)
            for (int i = 0; i < b.count; ++i) EmitOne();
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        if (s._paused) {
            s._paused = false;
            s._playing = true;
        } else if (!s._playing) {
            s.Begin();
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        s._playing = s._emitting = s._paused = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s._particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        if (!s._playing && s._particles.empty()) return;
        s._paused = true;
        s._playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& s) { return s._playing || s._paused || !s._particles.empty(); };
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
    if (static_cast<int>(_particles.size()) >= _maxParticles) return;
    Particle p;
    Vector3 pos, dir = Vector3::forward();
    switch (_shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere:
            pos = _random.insideUnitSphere() * _shapeRadius;
            dir = _random.onUnitSphere();
            break;
        case ParticleShape::Cone: {
            Vector2 c = _random.insideUnitCircle();
            pos = Vector3(c.x, c.y, 0) * _shapeRadius;
            float spread = std::tan(_shapeAngle * Mathf::Deg2Rad);
            dir = (Vector3::forward() + Vector3(c.x, c.y, 0) * spread).normalized();
            break;
        }
    }
    float speed = _random.Range(_startSpeed.min, _startSpeed.max);
    p.startLifetime = p.remainingLifetime =
        std::max(0.0f, _random.Range(_startLifetime.min, _startLifetime.max));
    p.size = _random.Range(_startSize.min, _startSize.max);
    p.color = _startColor;
    if (_space == ParticleSpace::World && gameObject()) {
        Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    if (_particles.capacity() == 0) _particles.reserve(static_cast<size_t>(std::min(_maxParticles, 256)));
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (_paused || dt <= 0) return;
    // Live particles first, so newborn ones start where they are emitted.
    Vector3 gravity = Vector3(0, -kGravity, 0) * _gravityModifier;
    if (_space == ParticleSpace::Local && gameObject())
        gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : _particles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (_emitting) {
        float from = _time;
        float to = _time + dt;
        float end = _looping ? to : std::min(to, _duration);
        _emitDebt += _rateOverTime * std::max(0.0f, end - from);
        // A little slack, so 10 per second over ten 0.1 s steps makes 10, not 9.
        int n = static_cast<int>(_emitDebt + 1e-4f);
        _emitDebt -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) EmitOne();
        // Bursts whose time falls in this step (time 0 bursts go out when a cycle begins).
        for (auto& b : _bursts)
            if (b.time > 0 && b.time > from && b.time <= end)
                for (int i = 0; i < b.count; ++i) EmitOne();
        _time = to;
        if (_time >= _duration) {
            if (_looping) {
                _time = std::fmod(_time, _duration);
                for (auto& b : _bursts)
                    if (b.time <= 0)
                        for (int i = 0; i < b.count; ++i) EmitOne();
            } else {
                _time = _duration;
                _emitting = false;
            }
        }
    }
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    return Enabled().items();
}

void ParticleSystem::SimulateAll(float dt) {
    Enabled().ForEach([dt](ParticleSystem& s) { s.Simulate(dt); });
}

}  // namespace Engine
