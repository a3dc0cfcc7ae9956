#pragma once
// ProgressBarSegment: one pooled piece of a ProgressBarMultiSegmentUI, with its own bar. The pool
// never reclaims a segment by itself: it is in use until its bar gives it back.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/ui/ProgressBarUI.h"

namespace UI {

class ProgressBarSegment final : public Pooling::IGenericPoolElement {
public:
    ProgressBarSegment() = default;
    SPELLRAIL_CLONABLE(ProgressBarSegment)
    std::string TypeName() const override { return "ProgressBarSegment"; }

    // Fill 0..1, at once or at the bar's speed.
    void SetValue(float fillAmount, bool isInstant);
    float Value() const { return _progressBar ? _progressBar->Target() : 0.0f; }
    // The last child of `parent`, at its origin with no rotation and unit scale.
    void AttachTo(Engine::Transform* parent);

    bool IsAvailable() const override { return false; }
    void Commission() override;
    void Decommission() override;

    template <class V>
    void Reflect(V& v) {
        v("_progressBar", _progressBar);
    }

private:
    Engine::Ref<ProgressBarUI> _progressBar;
};

}  // namespace UI
