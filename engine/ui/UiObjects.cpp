#include "engine/ui/UiObjects.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go;
}

Canvas* CreateCanvas(std::string name, int sortingOrder) {
    // Built as one tree so the canvas lays itself out once its RectTransform is there.
    ObjectTreeBuild build;
    GameObject* go = CreateUIObject(std::move(name));
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

void PlaceRect(RectTransform& rect, Vector2 center, Vector2 size) {
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
}

}  // namespace Engine
