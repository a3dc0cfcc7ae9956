#pragma once
// A coin in the level world, dropped by a crate. Its value is credited to the soft currency the
// moment it is taken from its pool; it then pops up (rises, grows, turns, shrinks) with a sound and
// goes back to its pool after `_lifetime` seconds, whether or not the pop has finished.

#include <memory>

#include "engine/assets/RemapFields.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/UpdateContracts.h"

namespace Audio {
class AudioEvent;
}

namespace Envirnoment {

class Coin final : public Pooling::IGenericPoolElement, public UpdateSys::IUpdatable {
public:
    Coin() = default;
    SPELLRAIL_CLONABLE(Coin)
    std::string TypeName() const override { return "Coin"; }

    bool IsAvailable() const override { return true; }
    void Commission() override;
    void Decommission() override;
    void PlayAnimation();
    void OnSystemUpdate(float deltaTime) override;

    int32_t Currency() const { return _currency; }
    float TimeLeft() const { return _timer; }

    template <class V>
    void Reflect(V& v) {
        v("_currency", _currency, {.min = 0});
        v("_lifetime", _lifetime, {.min = 0});
        v("_startPos", _startPos);
        v("_upPos", _upPos);
        v("_particleSystem", _particleSystem);
        v("_coinModel", _coinModel, {.nonEmpty = true});
        v("_sound", _sound);
    }

protected:
    void OnDisable() override;

private:
    Coin(const Coin& other)
        : IGenericPoolElement(other),
          IUpdatable(other),
          _currency(other._currency),
          _lifetime(other._lifetime),
          _startPos(other._startPos),
          _upPos(other._upPos),
          _particleSystem(other._particleSystem),
          _coinModel(other._coinModel),
          _sound(other._sound) {}
    void StopTimer();

    int32_t _currency = 1;
    float _lifetime = 2;                // s
    Engine::Vector3 _startPos, _upPos;  // the model's local positions at the start and top of the pop
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Engine::Ref<Engine::Transform> _coinModel;
    std::shared_ptr<Audio::AudioEvent> _sound;
    float _timer = 0;
    bool _counting = false;
};

}  // namespace Envirnoment
