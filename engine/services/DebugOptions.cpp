/*
 * Keeps the debug options in one process-wide list of containers. Options flattens and sorts that
 * list afresh on each call, Find searches the result, and Run splits a command, finds its option
 * and calls the callback. The pointers handed out lead into the containers' own vectors, so they
 * should not be kept once the registry changes.
 */
#include "engine/services/DebugOptions.h"

#include <algorithm>
#include <charconv>

#include "engine/core/ModuleState.h"

namespace Engine {

namespace {
struct Container {
    std::string name;
    std::vector<DebugOption> options;
};

// Never destroyed: containers living in other statics may unregister during the process's exit.
std::vector<Container>& Containers() {
    static auto* containers = new std::vector<Container>();
    return *containers;
}

// Exists for its initializer, which hooks Clear into the engine reset during static
// initialization.
const bool registered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { DebugOptionRegistry::Clear(); });
}  // namespace

void DebugOptionRegistry::Register(const std::string& container, std::vector<DebugOption> options) {
    auto& all = Containers();
    auto it = std::find_if(all.begin(), all.end(), [&](const Container& c) { return c.name == container; });
    // Replacing in place keeps the container's position, and so the order of its categories.
    if (it != all.end())
        it->options = std::move(options);
    else
        all.push_back({container, std::move(options)});
}

void DebugOptionRegistry::Unregister(const std::string& container) {
    std::erase_if(Containers(), [&](const Container& c) { return c.name == container; });
}

std::vector<const DebugOption*> DebugOptionRegistry::Options() {
    std::vector<const DebugOption*> out;
    std::vector<std::string> categories;
    for (const Container& c : Containers())
        for (const DebugOption& o : c.options) {
            out.push_back(&o);
            if (std::find(categories.begin(), categories.end(), o.category) == categories.end())
                categories.push_back(o.category);
        }
    // A category ranks by where it was first seen: options in A, B, A rank 0, 1, 0, so both of A's
    // come first. The stable sort leaves equal priorities in registration order.
    auto rank = [&](const DebugOption* o) {
        return std::find(categories.begin(), categories.end(), o->category) - categories.begin();
    };
    std::stable_sort(out.begin(), out.end(), [&](const DebugOption* a, const DebugOption* b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a->sortPriority < b->sortPriority;
    });
    return out;
}

const DebugOption* DebugOptionRegistry::Find(std::string_view path) {
    // The length test comes first and keeps the index of the slash in range. Comparing whole
    // parts, instead of splitting the path, lets a category or name contain a slash itself.
    for (const DebugOption* o : Options())
        if (path.size() == o->category.size() + 1 + o->name.size() && path.starts_with(o->category) &&
            path[o->category.size()] == '/' && path.ends_with(o->name))
            return o;
    return nullptr;
}

bool DebugOptionRegistry::Run(std::string_view command, std::string& error) {
    // The first '=' ends the path; without one, substr takes the whole command.
    const size_t eq = command.find('=');
    const std::string_view path = command.substr(0, eq);
    const DebugOption* option = Find(path);
    if (!option) {
        error = "no debug option \"" + std::string(path) + "\"";
        return false;
    }
    if (eq == std::string_view::npos) {
        if (!option->IsButton()) {
            error = "the debug option \"" + std::string(path) + "\" is a number: give it as " +
                    std::string(path) + "=VALUE";
            return false;
        }
        option->action();
        return true;
    }
    const std::string_view text = command.substr(eq + 1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the entire text, so "5x" and an empty value are both refused.
    if (option->IsButton() || !option->set || ec != std::errc() || end != text.data() + text.size()) {
        error = "the debug option \"" + std::string(path) + "\" takes no value \"" + std::string(text) + "\"";
        return false;
    }
    // The maximum is applied last and wins if the two limits cross.
    if (option->min) value = std::max(value, *option->min);
    if (option->max) value = std::min(value, *option->max);
    option->set(value);
    return true;
}

void DebugOptionRegistry::Clear() {
    Containers().clear();
}

}  // namespace Engine
