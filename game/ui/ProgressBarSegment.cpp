#include "game/ui/ProgressBarSegment.h"

#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace UI {

void ProgressBarSegment::SetValue(float fillAmount, bool isInstant) {
    if (_progressBar) _progressBar->ProgressChanged(fillAmount, isInstant);
}

void ProgressBarSegment::AttachTo(Engine::Transform* parent) {
    Engine::Transform* t = transform();
    t->SetParent(parent, false);
    t->SetAsLastSibling();
    t->SetLocalPosition(Engine::Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
    t->SetLocalScale(Engine::Vector3::one());
}

void ProgressBarSegment::Commission() {
    gameObject()->SetActive(true);
}

void ProgressBarSegment::Decommission() {
    // Only what is in use goes back: a second return would list the segment twice as idle.
    if (!IsCommissioned()) return;
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace UI
