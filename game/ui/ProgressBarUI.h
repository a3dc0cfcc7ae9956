#pragma once
// ProgressBarUI: an image whose fill moves toward a target at `_fillSpeed` per second (a full bar
// is 1), or jumps there. It follows its target on the update system while the target is not reached
// and the bar is enabled.

#include <functional>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/frame/UpdateContracts.h"

namespace UI {

class ProgressBarUI final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    ProgressBarUI() = default;
    SPELLRAIL_CLONABLE(ProgressBarUI)
    std::string TypeName() const override { return "ProgressBarUI"; }

    // A new target fill, 0..1 (values outside are clamped): at once when `isInstant`, else at the
    // fill speed. Forgets the callback of an earlier change.
    void ProgressChanged(float percentage, bool isInstant);
    // A new target at the fill speed; `callback` runs once when the fill reaches it. A bar that is
    // not active jumps to the target (nothing would move it) and runs the callback at once.
    void ProgressChanged(float percentage, std::function<void()> callback);

    float FillAmount() const { return _progressBar ? _progressBar->fillAmount() : 0.0f; }
    float Target() const { return _run.fillToValue; }

    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_fillSpeed", _fillSpeed);
        v("_progressBar", _progressBar);
    }

protected:
    void OnDisable() override;

private:
    void StartFilling();
    void Arrive();

    float _fillSpeed = 1;
    Engine::Ref<Engine::Image> _progressBar;
    // Runtime state: a copy starts with its own.
    struct RunState {
        float fillToValue = 0;
        std::function<void()> callback;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
