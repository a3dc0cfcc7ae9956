#pragma once
// TapHand: base of the powers that act on a tap (the knife hand): each tap arrives as the camera's
// ray through the tapped point.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Data::Skins {
class HandSkinConfig;
}

namespace Hands {

class TapHand : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "TapHand"; }

    virtual std::string Id() const = 0;
    virtual void Tap(Engine::Ray ray) = 0;
    // Wears the skin's material; null changes nothing.
    virtual void SetSkin(const Data::Skins::HandSkinConfig* config);

    Engine::Renderer* HandRenderer() const { return _renderer.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer);
    }

protected:
    TapHand() = default;

private:
    Engine::Ref<Engine::Renderer> _renderer;
};

}  // namespace Hands
