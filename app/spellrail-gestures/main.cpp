// spellrail-gestures recognize: the game's gesture matcher, without its rejection score, over JSON
// lines on stdin, one task a line:
//   {"templates": [{"id": "circle", "strokes": [[[x, y], ...], ...]}, ...], "candidates": [{"strokes":
//   [...]}, ...]}
// For each task one line: the recognised id of each candidate, space-separated ("none" when the
// task has no usable template or the candidate has no length). Bad input: exit code 1 and a
// one-line reason naming the line.

#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/gestures/GestureMatcher.h"

namespace {

using Engine::Gestures::GestureMatcher;
using Engine::Gestures::Stroke;

std::vector<Stroke> ReadStrokes(const nlohmann::json& strokes) {
    std::vector<Stroke> out;
    for (const auto& stroke : strokes.at("strokes")) {
        out.emplace_back();
        for (const auto& p : stroke) out.back().push_back({p.at(0).get<float>(), p.at(1).get<float>()});
    }
    return out;
}

std::string Recognize(const nlohmann::json& task) {
    GestureMatcher matcher;
    std::vector<std::string> ids;
    for (const auto& t : task.at("templates")) {
        ids.push_back(t.at("id").get<std::string>());
        matcher.AddTemplate(static_cast<int>(ids.size() - 1), ReadStrokes(t));
    }
    std::string line;
    for (const auto& candidate : task.at("candidates")) {
        auto match = matcher.Match(ReadStrokes(candidate));
        line +=
            (line.empty() ? "" : " ") + (match ? ids[static_cast<size_t>(match.label)] : std::string("none"));
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) != "recognize") {
        std::cerr << "usage: spellrail-gestures recognize < tasks.jsonl\n";
        return 1;
    }
    std::string text;
    for (int number = 1; std::getline(std::cin, text); ++number) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            std::cout << Recognize(nlohmann::json::parse(text)) << '\n';
        } catch (const std::exception& e) {
            std::cerr << "spellrail-gestures: line " << number << ": " << e.what() << '\n';
            return 1;
        }
    }
    return 0;
}
