#include "ValidateContentOption.h"

#include <iostream>
#include <string>

#include "game/content/GameContent.h"

std::optional<int> ValidateContentOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--validate-content") continue;
        if (i + 1 >= argc) {
            std::cerr << "spellrail: --validate-content needs a directory\n";
            return 1;
        }
        return Content::ValidateContent(argv[i + 1], std::cout, std::cerr);
    }
    return std::nullopt;
}
