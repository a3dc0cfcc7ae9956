#pragma once
// AimHand: base of every aimed hand power. Its object is the hand model, which the controller moves
// and turns after the aim point; the controller calls the aiming operations below.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Data::Skins {
class HandSkinConfig;
}

namespace Hands {

class Aim;

class AimHand : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "AimHand"; }

    // The hand id (its configuration's id).
    virtual std::string Id() const = 0;
    // Puts the hand model back at its rest pose; subclasses reset their own state after it.
    virtual void ResetToInitialState();
    // The aiming phase starts, runs once per physics step and ends. `aim` is null for an end that
    // the hand decides itself.
    virtual void StartAiming(Aim* aim) = 0;
    virtual void EndAiming(Aim* aim) = 0;
    virtual void TakeAim(Aim* aim, float deltaTime) = 0;
    // Wears the skin's material; null changes nothing.
    virtual void SetSkin(const Data::Skins::HandSkinConfig* config);

    Engine::Renderer* HandRenderer() const { return _renderer.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer);
    }

protected:
    AimHand() = default;

private:
    Engine::Ref<Engine::Renderer> _renderer;
};

}  // namespace Hands
