#pragma once
// `--validate-content DIR`: checks a content pack without running the game.

#include <optional>

// The exit code when the command line asks for a content check (0: the pack is sound, 1: it has
// errors, each printed as "file: /json/path: what was expected"); nullopt when it does not ask.
std::optional<int> ValidateContentOption(int argc, char** argv);
