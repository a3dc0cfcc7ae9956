#include "game/profile/ProfileContent.h"

#include "engine/assets/Template.h"
#include "game/profile/GameSettings.h"
#include "game/profile/GameSettingsConfig.h"
#include "game/profile/SkinConfig.h"

namespace Profile {

void RegisterProfileContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components) {
    assets.Register<Data::GameSettingsConfig>("GameSettingsConfig");
    assets.Register<Data::Skins::SkinConfig>("SkinConfig");
    assets.Register<Data::Skins::HandSkinConfig>("HandSkinConfig");
    assets.Register<Data::Skins::SkinConfigList>("SkinConfigList");
    components.Register<GameSettings>();
}

}  // namespace Profile
