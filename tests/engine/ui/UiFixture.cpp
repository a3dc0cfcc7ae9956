/*
 * Builds a named element for the UI tests: created under the parent, placed by centre and size,
 * then given an Image so that raycasts can hit it.
 */
#include "UiFixture.h"

#include "engine/ui/Graphic.h"

namespace UiTest {

Engine::GameObject* UiFixture::Element(const std::string& name, Engine::Transform* parent,
                                       Engine::Vector2 center, Engine::Vector2 size) {
    Engine::GameObject* go = Engine::CreateUIObject(name, parent);
    Engine::PlaceRect(*go->GetComponent<Engine::RectTransform>(), center, size);
    go->AddComponent<Engine::Image>();
    return go;
}

}  // namespace UiTest
