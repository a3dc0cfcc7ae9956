#pragma once
// Joystick: an on-screen stick. Pressing shows it under the finger; while held, the handle sits on
// the rim in the finger's direction and Direction reports that direction. Releasing hides it and
// puts it back where the designer placed it.

#include <memory>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace UI::Control {

class Joystick final : public Engine::Behaviour,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler {
public:
    Joystick() = default;
    std::string TypeName() const override { return "Joystick"; }
    SPELLRAIL_CLONABLE(Joystick)

    // Unit direction from the stick's centre to the finger (zero when not held or at the centre).
    Engine::Vector2 Direction() const { return _run._dir; }
    bool TapHeld() const { return _run._tapHeld; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    template <class V>
    void Reflect(V& v) {
        v("_maxRadius", _maxRadius, {.min = 0});
        v("_rootCanvas", _rootCanvas);
        v("_camera", _camera);
        v("_boundToRect", _boundToRect, {.nonEmpty = true});
        v("_root", _root, {.nonEmpty = true});
        v("_rootGO", _rootGO, {.nonEmpty = true});
        v("_boundHandleTo", _boundHandleTo, {.nonEmpty = true});
        v("_handleRoot", _handleRoot, {.nonEmpty = true});
    }

protected:
    void Awake() override;
    void Update() override;

private:
    void PlaceHandle();
    // The camera to convert with: none for a screen-space overlay canvas.
    const Engine::Camera* ConversionCamera() const;
    bool Wired() const { return _boundToRect && _root && _rootGO && _boundHandleTo && _handleRoot; }

    float _maxRadius = 75;  // reference pixels from the centre to the handle
    Engine::Ref<Engine::Canvas> _rootCanvas;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::RectTransform> _boundToRect;
    Engine::Ref<Engine::RectTransform> _root;
    Engine::Ref<Engine::GameObject> _rootGO;
    Engine::Ref<Engine::RectTransform> _boundHandleTo;
    Engine::Ref<Engine::RectTransform> _handleRoot;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Vector2 _dir;
        bool _tapHeld = false;
        Engine::Vector2 _rootDefaultPos;
        Engine::Vector2 _handleDefaultPos;
        std::shared_ptr<Engine::PointerEventData> _pointer;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Control
