/*
 * Keeps a row of pooled segments at a requested length and sets each one full or empty by its
 * position. SetSegmentCount has to come first, since FillFirst only touches segments already in
 * the row.
 */
#include "game/ui/ProgressBarMultiSegmentUI.h"

#include <algorithm>

#include "game/frame/Pooling/PoolingExt.h"

namespace UI {

void ProgressBarMultiSegmentUI::SetSegmentCount(int count) {
    // A segment destroyed behind the bar's back is no longer one of its segments.
    std::erase_if(_run._segments, [](const Engine::Ref<ProgressBarSegment>& s) { return !s; });
    // A negative count cast directly to size_t would become a huge number and keep the loop below
    // asking for segments.
    size_t wanted = static_cast<size_t>(std::max(0, count));
    while (_run._segments.size() < wanted) {
        auto* segment = Pooling::PoolingExt::Pool<ProgressBarSegment>(_segmentTemplate);
        if (!segment) break;  // logged by the pool
        segment->SetValue(0, true);
        segment->AttachTo(_content.get());
        _run._segments.emplace_back(segment);
    }
    // Segments kept from before are emptied too; the smaller bound covers a pool that gave fewer
    // than wanted.
    for (size_t i = 0; i < std::min(wanted, _run._segments.size()); ++i) _run._segments[i]->SetValue(0, true);
    while (_run._segments.size() > wanted) {
        // Given back while the row still holds the reference, which the pop then drops.
        _run._segments.back()->Decommission();
        _run._segments.pop_back();
    }
}

void ProgressBarMultiSegmentUI::FillFirst(int count, bool fillInstant, bool fillInstantZero) {
    for (size_t i = 0; i < _run._segments.size(); ++i) {
        ProgressBarSegment* segment = _run._segments[i].get();
        if (!segment) continue;
        if (static_cast<int>(i) < count)
            segment->SetValue(1, fillInstant);
        else
            segment->SetValue(0, fillInstantZero);
    }
}

}  // namespace UI
