/*
 * Runs the pack check with its output on stdout and stderr.
 */
#include "ValidateContentOption.h"

#include <iostream>

#include "game/content/GameContent.h"

int ValidateContentCommand(const std::string& dir) {
    return Content::ValidateContent(dir, std::cout, std::cerr);
}
