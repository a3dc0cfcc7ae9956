#pragma once
// ParticleSystem: particles simulated on the CPU, for a renderer to draw.
//
// A playing system emits `rateOverTime` particles per second plus its bursts, cycle after cycle of
// `duration` seconds (one cycle unless looping). Each particle starts at the emitter's shape with a
// lifetime, speed and size drawn from their ranges, falls with gravity x `gravityModifier`, and dies
// when its lifetime is over. Systems advance once per frame (engine module phase,
// HookOrder::Particles) with the game's frame time.
//
// States: playing (emitting), stopped (not emitting; live particles finish), paused (nothing moves).
// Play, Stop, Pause and Clear act on the system and, with `withChildren`, on every particle system
// below it. A system that plays on awake starts whenever its object becomes active; deactivating it
// stops and clears it. Draws come from the system's own seeded generator, so runs repeat.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

struct ParticleRange {
    float min = 1, max = 1;
    float Max() const { return std::max(min, max); }
    template <class V>
    void Reflect(V& v) {
        v("min", min);
        v("max", max);
    }
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int32_t count = 10;
    template <class V>
    void Reflect(V& v) {
        v("time", time, {.min = 0});
        v("count", count, {.min = 0, .max = 10000});
    }
};

enum class ParticleShape { Point, Sphere, Cone };
enum class ParticleSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float size = 1;
    float startLifetime = 1;
    float remainingLifetime = 1;
    Color color;
};

class ParticleSystem final : public Behaviour {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;
    SPELLRAIL_CLONABLE(ParticleSystem)
    std::string TypeName() const override { return "ParticleSystem"; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return _run._playing; }
    bool isEmitting() const { return _run._emitting; }
    bool isPaused() const { return _run._paused; }
    bool isStopped() const { return !_run._playing && !_run._paused && _run._particles.empty(); }
    // Playing, or with live particles (of this system or, with `withChildren`, one below it).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float time() const { return _run._time; }
    int particleCount() const { return static_cast<int>(_run._particles.size()); }
    std::span<const Particle> particles() const { return _run._particles; }

    // --- settings (designer data; code may change them) ---
    float duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = std::max(0.01f, seconds); }
    bool looping() const { return _looping; }
    void SetLooping(bool v) { _looping = v; }
    ParticleRange startLifetime() const { return _startLifetime; }
    void SetStartLifetime(ParticleRange r) { _startLifetime = r; }
    void SetStartLifetime(float seconds) { _startLifetime = {seconds, seconds}; }
    ParticleRange startSpeed() const { return _startSpeed; }
    void SetStartSpeed(ParticleRange r) { _startSpeed = r; }
    // The largest start speed a particle can get (units per second).
    float MaxStartSpeed() const { return _startSpeed.Max(); }
    float rateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float perSecond) { _rateOverTime = std::max(0.0f, perSecond); }
    std::vector<ParticleBurst>& bursts() { return _bursts; }
    float gravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float v) { _gravityModifier = v; }
    int maxParticles() const { return _maxParticles; }
    void SetMaxParticles(int n) { _maxParticles = std::max(0, n); }
    ParticleSpace simulationSpace() const { return _space; }
    void SetSimulationSpace(ParticleSpace s) { _space = s; }
    bool playOnAwake() const { return _playOnAwake; }
    // Drawn added to what is behind (sparks, flames, glows) rather than blended over it.
    bool additive() const { return _additive; }
    void SetAdditive(bool v) { _additive = v; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }

    // Advances this system by `dt` seconds.
    void Simulate(float dt);
    // Advances every enabled system (what the frame loop does).
    static void SimulateAll(float dt);
    // Enabled systems on active objects, in the order they were enabled (what a front end draws).
    static const std::vector<ParticleSystem*>& enabledSystems();

    template <class V>
    void Reflect(V& v) {
        v("_duration", _duration, {.min = 0.01});
        v("_looping", _looping);
        v("_playOnAwake", _playOnAwake);
        v("_startLifetime", _startLifetime);
        v("_startSpeed", _startSpeed);
        v("_startSize", _startSize);
        v("_startColor", _startColor);
        v("_gravityModifier", _gravityModifier);
        v("_maxParticles", _maxParticles, {.min = 0, .max = 10000});
        v("_simulationSpace", _space);
        v("_rateOverTime", _rateOverTime, {.min = 0});
        v("_bursts", _bursts);
        v("_shape", _shape);
        v("_shapeRadius", _shapeRadius, {.min = 0});
        v("_shapeAngle", _shapeAngle, {.min = 0, .max = 90});
        v("_randomSeed", _randomSeed);
        v("_additive", _additive);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Fn>
    void ForEach(bool withChildren, Fn&& fn);
    void EmitOne();
    void Begin();

    float _duration = 5;
    bool _looping = true;
    bool _playOnAwake = true;
    ParticleRange _startLifetime{5, 5};
    ParticleRange _startSpeed{5, 5};
    ParticleRange _startSize{1, 1};
    Color _startColor = Color::white();
    float _gravityModifier = 0;
    int32_t _maxParticles = 1000;
    ParticleSpace _space = ParticleSpace::Local;
    float _rateOverTime = 10;
    std::vector<ParticleBurst> _bursts;
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeRadius = 1;
    float _shapeAngle = 25;
    uint32_t _randomSeed = 0;  // 0: derived from the object's id
    bool _additive = false;

    // Runtime state: a copy starts with its own.
    struct RunState {
        RandomGenerator _random;
        std::vector<Particle> _particles;
        float _time = 0;
        float _emitDebt = 0;  // fractional particles owed by the rate
        bool _playing = false, _emitting = false, _paused = false;
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::ParticleShape> {
    static constexpr std::string_view What = "particle shape";
    static constexpr std::pair<Engine::ParticleShape, std::string_view> Names[] = {
        {Engine::ParticleShape::Point, "Point"},
        {Engine::ParticleShape::Sphere, "Sphere"},
        {Engine::ParticleShape::Cone, "Cone"}};
};
template <>
struct Engine::Assets::EnumInfo<Engine::ParticleSpace> {
    static constexpr std::string_view What = "simulation space";
    static constexpr std::pair<Engine::ParticleSpace, std::string_view> Names[] = {
        {Engine::ParticleSpace::Local, "Local"}, {Engine::ParticleSpace::World, "World"}};
};
