#pragma once
// A clean world, screen, input and event system per test, scripted fingers, and handler components
// that write the events they receive into a journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ModuleState.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace UiTest {

using Journal = std::vector<std::string>;

// Receives pointer-down, up and click.
class PressRecorder : public Engine::Behaviour,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerClickHandler {
public:
    PressRecorder(Journal* j, std::string tag) : journal(j), tag(std::move(tag)) {}
    void OnPointerDown(Engine::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(Engine::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(Engine::PointerEventData& e) override { Note("click", e); }
    void Note(const char* what, const Engine::PointerEventData& e) {
        journal->push_back(tag + "." + what + "#" + std::to_string(e.pointerId));
    }
    Journal* journal;
    std::string tag;
};

// Receives begin-drag, drag and end-drag.
class DragRecorder : public Engine::Behaviour,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    DragRecorder(Journal* j, std::string tag) : journal(j), tag(std::move(tag)) {}
    void OnBeginDrag(Engine::PointerEventData& e) override { Note("begin", e); }
    void OnDrag(Engine::PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(Engine::PointerEventData& e) override { Note("end", e); }
    void Note(const char* what, const Engine::PointerEventData& e) {
        journal->push_back(tag + "." + what + "#" + std::to_string(e.pointerId));
    }
    Journal* journal;
    std::string tag;
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { Engine::ModuleState::ResetAll(); }
    void TearDown() override { Engine::ModuleState::ResetAll(); }
    void InstallTouches() { Engine::Input::SetTouchSource(&touches); }

    // One frame as the runtime orders it: input, pointer events, Starts, Updates, tweens, destroys.
    void Frame(float dt = 1.0f / 60.0f) {
        auto& w = Engine::World::Get();
        Engine::Input::Update(frame++);
        Engine::EventSystem::Current().Process(dt);
        w.RunStarts();
        w.RunUpdates(Engine::UpdateKind::Update);
        Engine::TweenEngine::Default().Update(dt, dt);
        w.RunUpdates(Engine::UpdateKind::LateUpdate);
        w.FlushDestroys();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // A UI element under `parent` centred at `center` (parent units from its lower-left corner).
    Engine::GameObject* Element(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                                Engine::Vector2 size);

    Engine::ScriptedTouchSource touches;
    int64_t frame = 0;
    Journal journal;
};

}  // namespace UiTest
