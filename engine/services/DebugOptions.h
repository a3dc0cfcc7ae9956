#pragma once
// The registry behind the debug options panel: containers register their options (buttons and
// number fields, each with a category, a display name and a sort priority) and the panel lists them
// grouped by category. Tests and the command line reach an option by "Category/Name".
//
// Main thread only. Options hold callbacks into their container: a container removes its options
// (Unregister) before it goes away.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct DebugOption {
    std::string category;
    std::string name;  // the display name
    int sortPriority = 0;
    // A button: what it does.
    std::function<void()> action;
    // A number field: its value, the step of its arrows and its range.
    std::function<double()> get;
    std::function<void(double)> set;
    double increment = 1;
    std::optional<double> min, max;

    bool IsButton() const { return static_cast<bool>(action); }
};

class DebugOptionRegistry {
public:
    DebugOptionRegistry() = delete;

    // Adds the options of `container` (any name that tells containers apart); a container
    // registered again replaces its options.
    static void Register(const std::string& container, std::vector<DebugOption> options);
    static void Unregister(const std::string& container);

    // Every option, by category (in order of first registration), then sort priority, then order of
    // registration.
    static std::vector<const DebugOption*> Options();
    // The option "Category/Name", or nullptr.
    static const DebugOption* Find(std::string_view path);
    // Presses the button "Category/Name", or sets the field "Category/Name=value" (clamped to its
    // range). False, with the reason in `error`, for an unknown option or a malformed value.
    static bool Run(std::string_view command, std::string& error);

    // Forgets every container (tests, engine reset).
    static void Clear();
};

}  // namespace Engine
