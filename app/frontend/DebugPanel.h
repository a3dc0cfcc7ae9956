#pragma once
// The debug options panel of development builds' window: lists the engine's registered debug
// options grouped by category (buttons, and number fields with their step and range) in an overlay
// drawn with Dear ImGui over the game's picture. F1, or a tap in the top-left corner, opens and
// closes it; while it is open and under the pointer, pointer input goes to the panel, not the game.

#include <memory>

union SDL_Event;
struct SDL_Window;

namespace Frontend {

class DebugPanel {
public:
    // Needs the window's GL context current.
    DebugPanel(SDL_Window* window, void* glContext);
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    // True when the panel took the event (the game must not see it).
    bool HandleEvent(const SDL_Event& event);
    // Draws the panel (when open) over what the window shows, before the swap.
    void Draw(int drawableWidth, int drawableHeight);

    bool IsOpen() const { return _open; }
    void Toggle() { _open = !_open; }

private:
    SDL_Window* _window;
    bool _open = false;
};

}  // namespace Frontend
