/*
 * Shows the registered debug options in a Dear ImGui window and changes them through their own
 * callbacks. Input reaches HandleEvent, which opens or closes the panel and passes events on to
 * ImGui while it is open. Draw builds the window anew from the registry and runs the callbacks as
 * widgets are used. Both share _open, which the window's close button also clears.
 */
#include "app/frontend/DebugPanel.h"

#include <SDL.h>
#include <imgui.h>

#include <string>

#include "app/frontend/Gl.h"
#include "engine/services/DebugOptions.h"
#include "imgui_impl_opengl3.h"
#include "imgui_impl_sdl.h"

namespace Frontend {

namespace {
// The top-left square that opens the panel when tapped, in window pixels.
constexpr int kCornerSize = 48;
}  // namespace

DebugPanel::DebugPanel(SDL_Window* window, void* glContext) : _window(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 300 es");
}

// The backends keep their state in the ImGui context, so they go first, in reverse order of their
// setup, while the GL context still exists.
DebugPanel::~DebugPanel() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugPanel::HandleEvent(const SDL_Event& event) {
    // A held key repeats its key-down, which would flip the panel open and shut, so repeats do not
    // toggle.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
        Toggle();
        return true;
    }
    // The panel first appears at (8, 8), inside this corner, so a press at (20, 20) that ImGui
    // wants goes to the open panel instead of closing it.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.x < kCornerSize && event.button.y < kCornerSize &&
        !(_open && ImGui::GetIO().WantCaptureMouse)) {
        Toggle();
        return true;
    }
    if (!_open) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // ImGui works these flags out in NewFrame, so they tell what the last drawn panel wanted.
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DebugPanel::Draw(int drawableWidth, int drawableHeight) {
    if (!_open) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(
        ImVec2(static_cast<float>(drawableWidth) * 0.8f, static_cast<float>(drawableHeight) * 0.6f),
        ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Debug options", &_open)) {
        // A heading starts where the category differs from the previous option's, so options of
        // one category must be adjacent in the registry to share one.
        std::string category;
        bool expanded = false;
        for (const Engine::DebugOption* option : Engine::DebugOptionRegistry::Options()) {
            if (option->category != category) {
                category = option->category;
                expanded = ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
            }
            if (!expanded) continue;
            ImGui::PushID(option);
            if (option->IsButton()) {
                if (ImGui::Button(option->name.c_str())) option->action();
            } else if (option->get && option->set) {
                double value = option->get();
                const double step = option->increment;
                if (ImGui::InputDouble(option->name.c_str(), &value, step, step * 10, "%.0f")) {
                    if (option->min && value < *option->min) value = *option->min;
                    if (option->max && value > *option->max) value = *option->max;
                    option->set(value);
                }
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
    ImGui::Render();
    glViewport(0, 0, drawableWidth, drawableHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Frontend
