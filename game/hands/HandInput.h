#pragma once
// HandInput: the touch region of one side of the screen. It follows one finger at a time: the press
// starts a drag whose size, measured against the region's width, steers that side's aim; a quick
// release without movement is a tap (Click). The held finger is released when the region is
// disabled and when the application is paused or loses focus, so an aim never sticks.

#include <memory>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace UI::Control {

class HandInput final : public Engine::Behaviour,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerClickHandler {
public:
    HandInput() = default;
    std::string TypeName() const override { return "HandInput"; }
    SPELLRAIL_CLONABLE(HandInput)

    // Screen position (pixels) of each quick tap.
    Engine::FreshOnCopy<Engine::Subject<Engine::Vector2>> Click;  // a copy has no listeners
    // Screen position (pixels) at which the held finger was released.
    Engine::FreshOnCopy<Engine::Subject<Engine::Vector2>> PointerUp;  // a copy has no listeners

    // The current drag in region widths per axis, each in -1..1. Keeps its last value after the
    // finger lifts, until the next drag.
    Engine::Vector2 NormDrag() const { return _run._normDrag; }
    // A finger is held and it has been held longer than a tap, or it has moved.
    bool HasPointer() const;
    // Longest press that still counts as a tap, seconds (default 0.15).
    float MaxClickDuration() const { return _maxClickDuration; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    // The region; its own RectTransform when unset.
    Engine::RectTransform* Region() const;

    template <class V>
    void Reflect(V& v) {
        v("_rectTransform", _rectTransform);
        v("_maxClickDuration", _maxClickDuration, {.min = 0});
    }

protected:
    void Awake() override;
    void OnDisable() override;
    // The drag measure, every frame while HasPointer.
    void Update() override;

private:
    void ReleasePointer();
    Engine::Vector2 ToLocal(Engine::Vector2 screen) const;

    Engine::Ref<Engine::RectTransform> _rectTransform;
    float _maxClickDuration = 0.15f;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Vector2 _normDrag;
        std::shared_ptr<Engine::PointerEventData> _pointer;
        Engine::Vector2 _pressPos;
        float _pressTime = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Control
