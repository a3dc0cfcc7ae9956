#include "game/tutorials/TutorialsContent.h"

#include "engine/assets/Template.h"
#include "game/tutorials/KnifeTutorial.h"

namespace Tutorials {

void RegisterTutorialsContent(Engine::Assets::AssetTypes&, Engine::Assets::ComponentTypes& components) {
    components.Register<KnifeTutorial>();
}

}  // namespace Tutorials
