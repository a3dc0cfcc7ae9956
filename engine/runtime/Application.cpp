#include "engine/runtime/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

extern char** environ;

namespace Engine {

namespace {
// "scheme:rest" with a scheme of a letter followed by letters, digits, '+', '-' or '.'.
bool HasScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}
}  // namespace

void SystemUrlOpener::Open(const std::string& url) {
    // No shell: the URL is one argument and cannot run anything.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: xdg-open is not available to open " + url);
        return;
    }
    // Reap it without blocking the frame: xdg-open returns at once after handing the URL on.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

std::string Application::ResolveDataDirectory(const std::optional<std::string>& flag, const char* xdgDataHome,
                                              const char* home) {
    if (flag && !flag->empty()) return *flag;
    if (xdgDataHome && *xdgDataHome) return std::string(xdgDataHome) + "/spellrail";
    if (home && *home) return std::string(home) + "/.local/share/spellrail";
    return "spellrail-data";
}

void Application::OpenURL(const std::string& url) {
    if (!HasScheme(url)) {
        Log::Error("OpenURL refused: '" + url + "' is not an absolute URL");
        return;
    }
    if (!_urlOpener) {
        Log::Error("OpenURL: no URL opener is installed for " + url);
        return;
    }
    _urlOpener->Open(url);
}

bool Application::multiTouchEnabled() const {
    return Input::multiTouchEnabled();
}
void Application::SetMultiTouchEnabled(bool enabled) {
    Input::SetMultiTouchEnabled(enabled);
}

void Application::Quit(int exitCode) {
    if (Runtime* rt = Runtime::Current()) rt->RequestQuit(exitCode);
}

void Application::DeliverQueuedEvents() {
    // Swapped out: handlers may queue further events, which wait for the next frame.
    _delivering.clear();
    std::swap(_queued, _delivering);
    for (const Queued& e : _delivering) {
        if (e.kind == Event::Focus) {
            _focused = e.value;
            focusChanged.OnNext(e.value);
        } else {
            _paused = e.value;
            pauseChanged.OnNext(e.value);
        }
    }
    _delivering.clear();
}

}  // namespace Engine
