#pragma once
// Command line of the spellrail executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Spellrail {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    int32_t seed = 0;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshotDir;    // write the pictures the game asks for here
    std::optional<std::string> recordAudio;      // write the mixed sound to this WAV file
    std::optional<std::string> validateContent;  // check this pack and exit
    std::optional<std::string> content;          // the pack to play
    bool logSignals = false;                     // every hub signal on stdout
    bool showFps = false;                        // frame rate on screen, costs at the end
    bool autoplay = false;                       // the built-in player plays
    std::optional<int64_t> levels;               // stop after this many finished levels
    std::optional<std::string> analyticsLog;     // append the analytics events to this file
    std::vector<std::string> debugOptions;       // "Category/Name" to run after the first scene
};

// Parses argv[1..]; false with a one-line reason in `error` for an unknown, malformed or not yet
// supported option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// What `spellrail` alone does where there is no display to open a window on: the built-in player
// plays three levels headless and the screenshots go to ./screenshots. Returns the line that says so.
std::string UseHeadlessDefault(Options& options);
// The --help text: every option, with those not built yet marked.
std::string HelpText();

}  // namespace Spellrail
