/*
 * Applies a skin to the hand's renderer when both are present.
 */
#include "game/hands/TapHand.h"

#include "game/profile/SkinConfig.h"

namespace Hands {

void TapHand::SetSkin(const Data::Skins::HandSkinConfig* config) {
    if (config && _renderer) config->ApplyTo(*_renderer);
}

}  // namespace Hands
