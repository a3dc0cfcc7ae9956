#pragma once
// `--validate-content DIR`: checks a content pack without running the game.

#include <string>

// Prints every problem of the pack in `dir` ("file: /json/path: what was expected") and returns 1,
// or prints a one-line summary and returns 0.
int ValidateContentCommand(const std::string& dir);
