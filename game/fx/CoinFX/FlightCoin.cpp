/*
 * Launches pooled coins in batches and flies each one to a destination. FlightCoinFX counts down a
 * delay, launches a batch and remembers its coins; from then on each coin updates itself, signals
 * its arrival and returns to its pool. Complete therefore marks the end of launching, not the last
 * landing. The Cleanup signal or disabling the launcher pulls back remembered coins that are still
 * out.
 */
#include "game/fx/CoinFX/FlightCoin.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateSystem.h"

namespace FX::CoinFX {

using Engine::Vector3;
using UpdateSys::UpdateSystem;

void FlightCoin::Commission() {
    Object()->SetActive(true);
}

void FlightCoin::Decommission() {
    if (!IsCommissioned()) return;
    StopFlight();
    Object()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void FlightCoin::AttachTo(Engine::Transform* parent) {
    Engine::Transform* t = Trm();
    t->SetParent(parent, false);
    t->SetLocalScale(Vector3::one());
}

void FlightCoin::SetPosition(Vector3 position) {
    Trm()->SetPosition(position);
}

void FlightCoin::DoAnimation(Vector3 initialPoint, Engine::Transform* endPoint, float duration) {
    // A duration of 1 with a spread of 0.2 gives 0.8 to 1.2 seconds. A result of zero or less
    // makes the coin land on its first update.
    _duration = duration + Engine::Random::Range(-_durationRnd, _durationRnd);
    // The start lies in the future during the fade-in delay; progress is negative then, and the
    // clamp in OnSystemUpdate holds the coin at its initial point.
    _startTime = Engine::Clock::Main().time() + _fadeInDelay;
    _initialPoint = initialPoint;
    _endPoint = endPoint;
    for (auto& t : _tweeners)
        if (Tweening::ABTweener* tweener = t.get()) {
            // Forced to A before heading for B, so a reused coin replays its tweens from the
            // beginning.
            tweener->ForceA();
            tweener->DoB();
        }
    if (!_flying) UpdateSystem::StartUpdate(*this);
    _flying = true;
}

void FlightCoin::OnSystemUpdate(float) {
    float t = _duration > 0 ? (Engine::Clock::Main().time() - _startTime) / _duration : 1;
    // Read anew on each update, so the coin follows a moving destination. Without one it stays at
    // its initial point but still completes.
    Vector3 end = _endPoint ? _endPoint->position() : _initialPoint;
    SetPosition(_initialPoint + (end - _initialPoint) * std::clamp(t, 0.0f, 1.0f));
    if (t < 1) return;
    // Fired on arrival only; a coin pulled back early stops without it.
    SignalsFramework::SignalExt::Fire(Data::Hub::CoinFlightComplete);
    StopFlight();
    Decommission();
}

void FlightCoin::OnDisable() {
    StopFlight();
}

void FlightCoin::StopFlight() {
    // Landing, Decommission and OnDisable can all stop the same flight; the flag lets only the
    // first one unregister it.
    if (!_flying) return;
    _flying = false;
    UpdateSystem::StopUpdate(*this);
}

void FlightCoinFX::Awake() {
    _coins.reserve(static_cast<size_t>(std::max(0.0f, _coinsToSpawn)));
    gameObject()->LifetimeDisposables().Add(
        Data::Hub::Cleanup.Subscribe([this](const Engine::Unit&) { DecommissionCoins(); }));
}

void FlightCoinFX::DoAnimation() {
    _coins.clear();
    _spawnedCoins = 0;
    if (!_running) UpdateSystem::StartUpdate(*this);
    _running = true;
}

void FlightCoinFX::OnSystemUpdate(float) {
    // A run that can never launch a coin is over at once.
    if (_coinSpawnBatch <= 0) {
        Finish();
        return;
    }
    _delayTimer -= Engine::Clock::Main().deltaTime();
    if (_delayTimer > 0) return;
    // Five coins in batches of two launch as 2, 2 and 1. A fractional total rounds up: 2.5
    // launches three.
    for (int i = 0; i < _coinSpawnBatch && _spawnedCoins < _coinsToSpawn; ++i) {
        auto* coin = _coinTemplate ? Pooling::PoolingExt::Pool<FlightCoin>(_coinTemplate) : nullptr;
        // If no coin was launched the timer is not renewed, so the next update tries again.
        if (!coin) break;
        coin->AttachTo(_attachToTrm.get());
        Vector3 start = _coinStart ? _coinStart->position() : Vector3::zero();
        start += Vector3(Engine::Random::Range(-_randomizationOffset.x, _randomizationOffset.x),
                         Engine::Random::Range(-_randomizationOffset.y, _randomizationOffset.y), 0);
        coin->SetPosition(start);
        coin->DoAnimation(start, _coinDestination.get(), _durationPerCoin);
        _coins.emplace_back(coin);
        ++_spawnedCoins;
        // Redrawn for each coin, but the last draw counts: the delay separates batches, not the
        // coins within one.
        _delayTimer = _delayBetweenSpawns + Engine::Random::Range(-_rndDelay, _rndDelay);
    }
    if (_spawnedCoins >= _coinsToSpawn) Finish();
}

void FlightCoinFX::Finish() {
    if (_running) UpdateSystem::StopUpdate(*this);
    // Cleared before Complete is sent, so a subscriber may call DoAnimation at once and have the
    // new run registered.
    _running = false;
    Complete.OnNext({});
}

void FlightCoinFX::DecommissionCoins() {
    // Coins that have already landed ignore the call, as they are no longer commissioned.
    for (auto& c : _coins)
        if (FlightCoin* coin = c.get()) coin->Decommission();
    _coins.clear();
}

void FlightCoinFX::OnDisable() {
    DecommissionCoins();
    if (_running) UpdateSystem::StopUpdate(*this);
    _running = false;
}

}  // namespace FX::CoinFX
