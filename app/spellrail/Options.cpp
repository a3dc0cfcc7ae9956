/*
 * Parses the command line against one table of options, which also produces the help text.
 * ParseOptions looks each argument up in the table, settles whether it has a value, and then
 * stores it in Options through a chain of name comparisons. A new option therefore needs both a
 * table row and a branch in that chain. Parsing stops at the first error, and what was stored
 * before it stays in the output.
 */
#include "Options.h"

#include <charconv>
#include <string>

#include "game/analytics/DebugOptions.h"

namespace Spellrail {

namespace {
// One table row. The arg text is both the placeholder shown in the help and the mark that the
// option needs a value.
struct OptionInfo {
    const char* name;
    const char* arg;  // nullptr: a switch
    const char* help;
    bool supported;
};

// Every option of the executable. Options not built yet are refused rather than silently ignored.
const OptionInfo kOptions[] = {
    {"--headless", nullptr, "run without a window (the default where there is no display)", true},
    {"--autoplay", nullptr, "a built-in player aims, taps and draws runes through the normal input path",
     true},
    {"--levels", "N", "stop after N finished levels (exit code 0)", true},
    {"--frames", "N", "stop after N frames", true},
    {"--seed", "S", "seed of the engine's random generator (default 0)", true},
    {"--data-dir", "DIR",
     "where the save file lives (default $XDG_DATA_HOME/spellrail or ~/.local/share/spellrail)", true},
    {"--content", "DIR", "designer data pack to load (default: the pack the game was built with)", true},
    {"--screenshot-dir", "DIR", "write the game's screenshots (PNG) to DIR, with or without a window", true},
    {"--show-fps", nullptr,
     "show the frame rate in the window; print frame and screenshot costs at the end (headless: game time "
     "over wall time)",
     true},
    {"--record-audio", "FILE",
     "write the sound the game plays (the mixer's output) to FILE as a WAV file, with or without a window",
     true},
    {"--log-signals", nullptr, "print every hub signal as one line 'signal <Name> <payload>'", true},
    {"--validate-content", "DIR", "check a designer data pack without running it", true},
    {"--analytics-log", "FILE", "append the analytics events (level starts and ends) to FILE as JSON lines",
     true},
    {"--debug-option", "OPTION",
     "run a debug option after the first scene: \"Currency/+1000\", \"Levels/SpecifiedLevel=3\" "
     "(repeatable; development builds only)",
     true},
    {"--help", nullptr, "show this text", true},
};

// Accepts the text only when the whole of it is a number that fits T. from_chars stops at the
// first character it cannot use, so "12x" parses 12 but leaves the end short of the text and
// fails. Empty text, a leading space and a leading plus sign fail too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits "--name=value" at the first equals sign only, so
        // "--debug-option=Levels/SpecifiedLevel=3" keeps "Levels/SpecifiedLevel=3" as its value.
        // The name is a copy, which leaves the argument whole for the error message below.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const OptionInfo* info = nullptr;
        for (const auto& o : kOptions)
            if (name == o.name) info = &o;
        if (!info) {
            error = "unknown option '" + args[i] + "' (see --help)";
            return false;
        }
        // A value may be attached with an equals sign or be the next argument. The next argument
        // is taken as it stands, even with a leading dash, which is what lets "--seed -5" work.
        if (info->arg && !value) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value " + info->arg;
                return false;
            }
            // Advancing the index here keeps the loop from reading the value as an option.
            value = args[++i];
        } else if (!info->arg && value) {
            error = name + " takes no value";
            return false;
        }
        if (!info->supported) {
            error = name + " is not implemented yet";
            return false;
        }
        // A repeated option overwrites its earlier value, so "--seed 1 --seed 2" leaves 2. Only
        // --debug-option collects its values.
        if (name == "--help") {
            out.help = true;
        } else if (name == "--headless") {
            out.headless = true;
        } else if (name == "--frames" || name == "--levels") {
            // At least one level; zero frames is a start-up and nothing more.
            const bool frames = name == "--frames";
            // With these minimums "--frames 0" is accepted while "--levels 0" is refused.
            const int64_t least = frames ? 0 : 1;
            int64_t n = 0;
            if (!ParseNumber(*value, n) || n < least) {
                error = name + " needs a whole number of " + (frames ? "frames" : "levels") + " (" +
                        std::to_string(least) + " or more), got '" + *value + "'";
                return false;
            }
            (frames ? out.frames : out.levels) = n;
        } else if (name == "--autoplay") {
            out.autoplay = true;
        } else if (name == "--seed") {
            // The 32-bit type makes ParseNumber enforce the range: 2147483648 overflows and is
            // reported, not wrapped.
            int32_t s = 0;
            if (!ParseNumber(*value, s)) {
                error =
                    "--seed needs a whole number between -2147483648 and 2147483647, got '" + *value + "'";
                return false;
            }
            out.seed = s;
        } else if (name == "--data-dir" || name == "--content") {
            // An empty value can arrive through "--content=" or an empty quoted argument.
            if (value->empty()) {
                error = name + " needs a directory";
                return false;
            }
            (name == "--data-dir" ? out.dataDir : out.content) = *value;
        } else if (name == "--screenshot-dir") {
            if (value->empty()) {
                error = "--screenshot-dir needs a directory";
                return false;
            }
            out.screenshotDir = *value;
        } else if (name == "--record-audio") {
            if (value->empty()) {
                error = "--record-audio needs a file";
                return false;
            }
            out.recordAudio = *value;
        } else if (name == "--validate-content") {
            out.validateContent = *value;
        } else if (name == "--log-signals") {
            out.logSignals = true;
        } else if (name == "--show-fps") {
            out.showFps = true;
        } else if (name == "--analytics-log") {
            if (value->empty()) {
                error = "--analytics-log needs a file";
                return false;
            }
            out.analyticsLog = *value;
        } else if (name == "--debug-option") {
            // Refused while parsing, so a build without debug options stops before the game
            // starts.
            if (!Analytics::DebugOptionsBuilt) {
                error = "--debug-option needs a development build: this build has no debug options";
                return false;
            }
            // Kept in command-line order, which is the order they run in.
            out.debugOptions.push_back(*value);
        }
    }
    return true;
}

// Overwrites these four fields and leaves the others alone. The level count and the directory are
// repeated in the returned sentence and in HelpText, so a change here has to be made there as
// well.
std::string UseHeadlessDefault(Options& options) {
    options.headless = true;
    options.autoplay = true;
    options.levels = 3;
    options.screenshotDir = "screenshots";
    return "no display found: the built-in player plays three levels headless, screenshots go to "
           "./screenshots";
}

// Builds the text from the option table, so a new row appears without further work here.
std::string HelpText() {
    std::string text = "usage: spellrail [options]\n\nStarts Spellrail. Options:\n";
    for (const auto& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.arg ? std::string(" ") + o.arg : "");
        // Pads the left column to 26 characters so the descriptions line up: "  --frames N" has 12
        // and gets 14 spaces. The test matters because resize would cut a longer entry short.
        if (left.size() < 26) left.resize(26, ' ');
        text += left + o.help + (o.supported ? "" : " (not implemented yet)") + "\n";
    }
    text +=
        "\nWithout options it opens the window; where there is no display the built-in player plays\n"
        "three levels headless instead and writes its screenshots to ./screenshots.\n";
    text += "\nExit code 0 on a normal end; otherwise non-zero with a one-line reason.\n";
    return text;
}

}  // namespace Spellrail
