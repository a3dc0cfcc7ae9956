#pragma once
// The shared interface widgets' part of the content pack: the component types templates may name.

namespace Engine::Assets {
class ComponentTypes;
}

namespace UI {

void RegisterWidgetsContent(Engine::Assets::ComponentTypes& components);

}  // namespace UI
