#include "game/tutorials/TutorialsContent.h"

#include "engine/assets/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorials/KnifeTutorial.h"
#include "game/tutorials/SpellTutorial.h"

namespace Tutorials {

void RegisterTutorialsContent(Engine::Assets::AssetTypes&, Engine::Assets::ComponentTypes& components) {
    components.Register<KnifeTutorial>();
    components.Register<FirstSpellTutorial>();
    components.Register<FirstKillTutorial>();
}

}  // namespace Tutorials
