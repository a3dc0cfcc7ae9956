/*
 * Makes the frame's component types known to the component registry, so that content can refer to
 * them.
 */
#include "game/frame/FrameContent.h"

#include "engine/assets/Template.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/AutoPooler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/frame/Pooling/PoolingPreWarmer.h"
#include "game/frame/TemplateReferences.h"

namespace Pooling {

// The asset registry is unnamed because nothing is added to it; it keeps the signature shared by
// the folders' register functions.
void RegisterFrameContent(Engine::Assets::AssetTypes&, Engine::Assets::ComponentTypes& components) {
    components.Register<GenericPooler>();
    components.Register<AutoPooler>();
    components.Register<PoolingPreWarmer>();
    components.Register<Levels::DynamicObjectsHandler>();
    components.Register<Utility::TemplateReferences>();
}

}  // namespace Pooling
