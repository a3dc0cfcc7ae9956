#pragma once
// The screen's coin stream toward the currency counter. A FlightCoin flies in a straight line from
// its start to a destination transform (followed while it moves) over a slightly randomised time,
// after a short fade-in delay, then reports CoinFlightComplete and goes back to its pool.
// FlightCoinFX launches a run of `_coinsToSpawn` of them in batches of `_coinSpawnBatch`, a little
// apart, from randomised points around the start, and fires Complete after the last launch. A level
// cleanup, or the effect being disabled, sends the current run's coins back at once.

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/Rx.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/Tweener.h"

namespace FX::CoinFX {

class FlightCoin final : public Pooling::IGenericPoolElement, public UpdateSys::IUpdatable {
public:
    FlightCoin() = default;
    SPELLRAIL_CLONABLE(FlightCoin)
    std::string TypeName() const override { return "FlightCoin"; }

    bool IsAvailable() const override { return false; }
    void Commission() override;
    void Decommission() override;
    // Under `parent`, local pose reset, scale 1.
    void AttachTo(Engine::Transform* parent);
    void SetPosition(Engine::Vector3 position);
    // duration: seconds of flight (± _durationRnd), after _fadeInDelay.
    void DoAnimation(Engine::Vector3 initialPoint, Engine::Transform* endPoint, float duration);
    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_durationRnd", _durationRnd, {.min = 0});
        v("_fadeInDelay", _fadeInDelay, {.min = 0});
        v("_gameObject", _gameObject);
        v("_transform", _transform);
        v("_tweeners", _tweeners);
    }

protected:
    void OnDisable() override;

private:
    FlightCoin(const FlightCoin& other)
        : IGenericPoolElement(other),
          IUpdatable(other),
          _durationRnd(other._durationRnd),
          _fadeInDelay(other._fadeInDelay),
          _gameObject(other._gameObject),
          _transform(other._transform),
          _tweeners(other._tweeners) {}
    Engine::GameObject* Object() const { return _gameObject ? _gameObject.get() : gameObject(); }
    Engine::Transform* Trm() const { return _transform ? _transform.get() : transform(); }
    void StopFlight();

    float _durationRnd = 0.02f;  // s
    float _fadeInDelay = 0.1f;   // s
    Engine::Ref<Engine::GameObject> _gameObject;
    Engine::Ref<Engine::Transform> _transform;
    std::vector<Engine::Ref<Tweening::ABTweener>> _tweeners;
    Engine::Vector3 _initialPoint;
    Engine::Ref<Engine::Transform> _endPoint;
    float _duration = 0, _startTime = 0;
    bool _flying = false;
};

class FlightCoinFX final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    FlightCoinFX() = default;
    SPELLRAIL_CLONABLE(FlightCoinFX)
    std::string TypeName() const override { return "FlightCoinFX"; }

    // Fired when the last coin of a run has been launched.
    Engine::Subject<Engine::Unit> Complete;

    // Starts a run; coins of a previous run keep flying.
    void DoAnimation();
    void DecommissionCoins();
    void OnSystemUpdate(float deltaTime) override;

    int SpawnedCoins() const { return _spawnedCoins; }
    bool IsRunning() const { return _running; }

    template <class V>
    void Reflect(V& v) {
        v("_durationPerCoin", _durationPerCoin, {.min = 0});
        v("_delayBetweenSpawns", _delayBetweenSpawns, {.min = 0});
        v("_rndDelay", _rndDelay, {.min = 0});
        v("_coinsToSpawn", _coinsToSpawn, {.min = 0});
        v("_coinSpawnBatch", _coinSpawnBatch);
        v("_randomizationOffset", _randomizationOffset);
        v("_coinTemplate", _coinTemplate);
        v("_coinStart", _coinStart);
        v("_coinDestination", _coinDestination);
        v("_attachToTrm", _attachToTrm);
    }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    FlightCoinFX(const FlightCoinFX& other)
        : Behaviour(other),
          IUpdatable(other),
          _durationPerCoin(other._durationPerCoin),
          _delayBetweenSpawns(other._delayBetweenSpawns),
          _rndDelay(other._rndDelay),
          _coinsToSpawn(other._coinsToSpawn),
          _coinSpawnBatch(other._coinSpawnBatch),
          _randomizationOffset(other._randomizationOffset),
          _coinTemplate(other._coinTemplate),
          _coinStart(other._coinStart),
          _coinDestination(other._coinDestination),
          _attachToTrm(other._attachToTrm) {}
    void Finish();

    float _durationPerCoin = 0.3f;     // s
    float _delayBetweenSpawns = 0.1f;  // s
    float _rndDelay = 0.02f;           // s
    float _coinsToSpawn = 20;
    int32_t _coinSpawnBatch = 5;
    Engine::Vector2 _randomizationOffset{100, 100};  // half-range of the start offset, x and y
    Pooling::PoolTemplate _coinTemplate;
    Engine::Ref<Engine::Transform> _coinStart, _coinDestination, _attachToTrm;
    // The current run's coins in launch order, so returning them is the same on every run.
    std::vector<Engine::Ref<FlightCoin>> _coins;
    int _spawnedCoins = 0;
    float _delayTimer = 0;
    bool _running = false;
};

}  // namespace FX::CoinFX
