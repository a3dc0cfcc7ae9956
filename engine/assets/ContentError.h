#pragma once
// Problems found while loading designer data. Every entry names the file, the JSON path inside it
// (a JSON pointer such as "/scene/spline/points/3/position", "/" for the whole document) and what
// was expected, so a designer can go straight to the spot:
//   content/hands/WaterHand.json: /effect/element: unknown element "Wter"; expected one of ...
// Loading goes on after an error so one run reports everything that is wrong.

#include <cstddef>
#include <string>
#include <vector>

namespace Engine::Assets {

struct ContentError {
    std::string file;
    std::string path;
    std::string message;
    bool warning = false;

    // "file: path: message", with "warning: " in front of the message for a warning.
    std::string ToString() const;
};

class ContentErrors {
public:
    void Error(std::string file, std::string path, std::string message);
    void Warning(std::string file, std::string path, std::string message);

    // In the order they were found.
    const std::vector<ContentError>& entries() const { return _entries; }
    size_t errorCount() const { return _errors; }
    size_t warningCount() const { return _entries.size() - _errors; }
    bool HasErrors() const { return _errors > 0; }
    // True when some error's text contains `fragment` (tests).
    bool Contains(const std::string& fragment) const;
    // Every entry as one line each.
    std::string ToString() const;

private:
    std::vector<ContentError> _entries;
    size_t _errors = 0;
};

}  // namespace Engine::Assets
