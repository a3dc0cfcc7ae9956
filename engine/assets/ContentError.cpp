/*
 * Collects load problems in one list and formats them as text. Errors and warnings share the list,
 * but only errors raise the counter, from which the header derives the number of warnings.
 */
#include "engine/assets/ContentError.h"

namespace Engine::Assets {

std::string ContentError::ToString() const {
    std::string text = file + ": " + (path.empty() ? std::string("/") : path) + ": ";
    if (warning) text += "warning: ";
    return text + message;
}

void ContentErrors::Error(std::string file, std::string path, std::string message) {
    _entries.push_back({std::move(file), std::move(path), std::move(message), false});
    ++_errors;
}

void ContentErrors::Warning(std::string file, std::string path, std::string message) {
    _entries.push_back({std::move(file), std::move(path), std::move(message), true});
}

// Searches the formatted line, so a fragment may span file, path and message, and warnings match
// too.
bool ContentErrors::Contains(const std::string& fragment) const {
    for (auto& e : _entries)
        if (e.ToString().find(fragment) != std::string::npos) return true;
    return false;
}

std::string ContentErrors::ToString() const {
    std::string text;
    for (auto& e : _entries) text += e.ToString() + "\n";
    return text;
}

}  // namespace Engine::Assets
