#include "game/ui/UiContent.h"

#include "engine/assets/Template.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LobbyScreen.h"
#include "game/ui/WinScreen.h"

namespace UI {

void RegisterUiContent(Engine::Assets::AssetTypes&, Engine::Assets::ComponentTypes& components) {
    components.Register<Screens::LobbyScreen>();
    components.Register<Screens::GameScreen>();
    components.Register<Screens::WinScreen>();
    components.Register<Screens::FailScreen>();
}

}  // namespace UI
