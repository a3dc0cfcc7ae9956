/*
 * Shows a beam while it is commissioned, keeps the level's handler informed, and aims the start at
 * the end.
 */
#include "game/fx/BeamFX.h"

#include "engine/scene/GameObject.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace FX {

void BeamFX::Commission() {
    if (auto* handler = Levels::DynamicObjectsHandler::Instance()) handler->Track(this);
    // Taken while the level's clean-up runs: the handler has sent it straight back.
    if (!IsCommissioned()) return;
    gameObject()->SetActive(true);
}

void BeamFX::Decommission() {
    if (!IsCommissioned()) return;
    if (auto* handler = Levels::DynamicObjectsHandler::Instance()) handler->StopTracking(this);
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void BeamFX::SetStart(Engine::Vector3 pos) {
    if (_start) _start->SetPosition(pos);
}

void BeamFX::SetEnd(Engine::Vector3 pos) {
    if (!_start || !_end) return;
    // Uses the facing left by the previous call: a start at the origin facing +z with `pos` (0, 0,
    // 10) and offset 0.5 puts the end at (0, 0, 9.5).
    Engine::Vector3 p = pos - _start->forward() * _endOffset;
    _end->SetPosition(p);
    // When both points practically coincide there is no direction to face, so the old rotation
    // stays.
    if ((p - _start->position()).sqrMagnitude() > 1e-12f) _start->LookAt(p);
}

}  // namespace FX
