/*
 * Carries a pooled coin through one use. Commission registers it for cleanup, shows it, pays out
 * and starts the countdown; OnSystemUpdate runs the countdown and calls Decommission, which undoes
 * these steps except the payment and hands the coin back.
 */
#include "game/levels/Coin.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/AudioEventExt.h"
#include "game/profile/PlayerProfile.h"

namespace Envirnoment {

using Engine::Vector3;
using UpdateSys::UpdateSystem;

void Coin::Commission() {
    if (auto* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Track(this);
        // Taken while the level's cleanup runs: sent straight back, so it neither shows nor pays.
        if (!IsCommissioned()) return;
    }
    gameObject()->SetActive(true);
    if (Engine::ParticleSystem* ps = _particleSystem.get()) ps->Play();
    _timer = _lifetime;
    Profile::PlayerProfile::SetSoftCurrency(Profile::PlayerProfile::SoftCurrency() + _currency);
    PlayAnimation();
    _counting = true;
    UpdateSystem::StartUpdate(*this);
}

void Coin::PlayAnimation() {
    if (Engine::Transform* model = _coinModel.get()) {
        // Tweens left from an earlier pop would fight the new one over the same model. The new pop
        // lasts 0.4 + 0.18 + 0.18 + 0.4 = 1.16 s, as the first scaling runs alongside the rise.
        Engine::DOKill(*model);
        model->SetLocalPosition(_startPos);
        model->SetLocalScale(Vector3::zero());
        Engine::Sequence pop = Engine::TweenEngine::Default().NewSequence();
        pop.Append(Engine::DOLocalMove(*model, _upPos, 0.4f))
            .Join(Engine::DOScale(*model, 0.7f, 0.4f))
            .Append(Engine::DOLocalRotate(*model, Vector3(270, 0, 180), 0.18f))
            .Append(Engine::DOLocalRotate(*model, Vector3(270, 0, 360), 0.18f))
            .Append(Engine::DOScale(*model, 0.0f, 0.4f));
    }
    if (_sound) Audio::AudioEventExt::PoolPlay(_sound, transform()->position());
}

void Coin::OnSystemUpdate(float deltaTime) {
    // The check comes before the subtraction, so the coin leaves on the update after the timer
    // runs out: 2 s at 0.5 s steps reaches 0 on the fourth and returns on the fifth.
    if (_timer <= 0) {
        Decommission();
        return;
    }
    _timer -= deltaTime;
}

void Coin::Decommission() {
    // A second call must not return the same coin to the pool twice.
    if (!IsCommissioned()) return;
    if (auto* handler = Levels::DynamicObjectsHandler::Instance()) handler->StopTracking(this);
    // Stopped before the object is switched off, so the StopTimer in OnDisable finds nothing left
    // to do.
    StopTimer();
    if (Engine::Transform* model = _coinModel.get()) Engine::DOKill(*model);
    gameObject()->SetActive(false);
    if (Engine::ParticleSystem* ps = _particleSystem.get()) ps->Clear();
    Pooling::PoolingExt::ReturnToPool(this);
}

void Coin::OnDisable() {
    StopTimer();
}

void Coin::StopTimer() {
    if (!_counting) return;
    _counting = false;
    UpdateSystem::StopUpdate(*this);
}

}  // namespace Envirnoment
