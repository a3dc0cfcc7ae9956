// Small pieces that the interface tests build their screens from.
#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace UiTest {

// A rectangle filling its parent.
inline Engine::GameObject* Panel(const std::string& name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::CreateUIObject(name, parent);
    auto* rect = go->GetComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return go;
}

// Counts the presses that reach it (something beneath a screen that wants the touch).
class PressProbe final : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(Engine::PointerEventData&) override { ++presses; }
};

}  // namespace UiTest
