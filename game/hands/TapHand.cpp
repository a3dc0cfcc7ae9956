#include "game/hands/TapHand.h"

#include "game/profile/SkinConfig.h"

namespace Hands {

void TapHand::SetSkin(const Data::Skins::HandSkinConfig* config) {
    if (config && _renderer) _renderer->SetSharedMaterial(config->Material());
}

}  // namespace Hands
