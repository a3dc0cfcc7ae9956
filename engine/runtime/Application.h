#pragma once
// Application: what the game knows of the program around it. Focus and pause changes arrive as
// events between frames (a front end or a test queues them) and are delivered at the start of the
// next frame, in the order queued. Opening a URL goes through an IUrlOpener: the system one on a
// desktop, a recording one in tests.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Rx.h"

namespace Engine {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

// Hands the URL to the desktop's opener (xdg-open), without a shell.
class SystemUrlOpener final : public IUrlOpener {
public:
    void Open(const std::string& url) override;
};

class RecordingUrlOpener final : public IUrlOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class Application {
public:
    // The live runtime's application. Throws std::logic_error when no Runtime exists.
    static Application& Current();

    // true: gained focus, false: lost it.
    Subject<bool> focusChanged;
    // true: paused (sent to the background), false: resumed.
    Subject<bool> pauseChanged;
    void QueueFocus(bool hasFocus) { _queued.push_back({Event::Focus, hasFocus}); }
    void QueuePause(bool paused) { _queued.push_back({Event::Pause, paused}); }
    bool isFocused() const { return _focused; }
    bool isPaused() const { return _paused; }

    // Where the save file and settings live.
    const std::string& persistentDataPath() const { return _dataPath; }
    void SetPersistentDataPath(std::string path) { _dataPath = std::move(path); }
    // The data directory rule: `flag` (--data-dir) when given, else $XDG_DATA_HOME/spellrail, else
    // $HOME/.local/share/spellrail, else ./spellrail-data. Empty strings count as absent.
    static std::string ResolveDataDirectory(const std::optional<std::string>& flag, const char* xdgDataHome,
                                            const char* home);

    const std::string& identifier() const { return _identifier; }
    void SetIdentifier(std::string id) { _identifier = std::move(id); }

    // Opens `url` with the installed opener. Only absolute URLs with a scheme (letters, digits, +-.)
    // are handed on; anything else is refused with a logged error.
    void OpenURL(const std::string& url);
    // Not owned; nullptr: URLs are refused with a logged error.
    void SetUrlOpener(IUrlOpener* opener) { _urlOpener = opener; }

    // Whether more than one finger is followed (the input module's switch).
    bool multiTouchEnabled() const;
    void SetMultiTouchEnabled(bool enabled);

    // Whether the start-up picture still covers the screen. A front end that shows one sets it while
    // it does; without one (the default) it is false from the start.
    bool isShowingSplashScreen() const { return _showingSplashScreen; }
    void SetShowingSplashScreen(bool showing) { _showingSplashScreen = showing; }

    // Asks the front end to end the program after this frame.
    void Quit(int exitCode = 0);

    // --- the runtime ---
    void DeliverQueuedEvents();

private:
    enum class Event { Focus, Pause };
    struct Queued {
        Event kind;
        bool value;
    };
    std::vector<Queued> _queued, _delivering;
    bool _focused = true;
    bool _paused = false;
    bool _showingSplashScreen = false;
    std::string _dataPath;
    std::string _identifier = "com.spellrail.game";
    IUrlOpener* _urlOpener = nullptr;
};

}  // namespace Engine
