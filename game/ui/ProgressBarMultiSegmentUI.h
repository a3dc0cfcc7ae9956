#pragma once
// ProgressBarMultiSegmentUI: a bar made of a row of pooled segments under `_content`, each filled
// on its own; FillFirst fills the first n.

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/ui/ProgressBarSegment.h"

namespace UI {

class ProgressBarMultiSegmentUI final : public Engine::Behaviour {
public:
    ProgressBarMultiSegmentUI() = default;
    std::string TypeName() const override { return "ProgressBarMultiSegmentUI"; }
    SPELLRAIL_CLONABLE(ProgressBarMultiSegmentUI)

    // Exactly `count` empty segments (negative counts as 0): missing ones come from the template's
    // pool, surplus ones go back to it, the last first.
    void SetSegmentCount(int count);
    // Segments 0..count-1 full, the rest empty; each at once when asked, else at its bar's speed.
    void FillFirst(int count, bool fillInstant, bool fillInstantZero);
    const std::vector<Engine::Ref<ProgressBarSegment>>& Segments() const { return _run._segments; }

    template <class V>
    void Reflect(V& v) {
        v("_content", _content);
        v("_segmentTemplate", _segmentTemplate);
    }

private:
    Engine::Ref<Engine::Transform> _content;
    Pooling::PoolTemplate _segmentTemplate;
    // Runtime state: a copy starts with its own.
    struct RunState {
        std::vector<Engine::Ref<ProgressBarSegment>> _segments;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
