/*
 * Turns a skin id into a skin through the list and hands it to the power's own override.
 */
#include "game/hands/HandController.h"

namespace Hands {

void HandController::SetHandSkin(std::string_view id) {
    if (!_skinList) return;
    SetHandSkin(dynamic_cast<const Data::Skins::HandSkinConfig*>(_skinList->GetById(id)));
}

}  // namespace Hands
