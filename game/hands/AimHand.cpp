/*
 * Gives aimed hands a shared rest pose, with no offset or rotation relative to the parent, and a
 * skin step that needs both a configuration and a renderer.
 */
#include "game/hands/AimHand.h"

#include "engine/scene/Transform.h"
#include "game/hands/Aim.h"
#include "game/profile/SkinConfig.h"

namespace Hands {

void AimHand::ResetToInitialState() {
    transform()->SetLocalPositionAndRotation(Engine::Vector3::zero(), Engine::Quaternion::identity());
}

void AimHand::SetSkin(const Data::Skins::HandSkinConfig* config) {
    if (config && _renderer) config->ApplyTo(*_renderer);
}

}  // namespace Hands
