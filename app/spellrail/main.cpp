#include <iostream>
#include <string>

#include "ValidateContentOption.h"

int main(int argc, char** argv) {
    if (auto code = ValidateContentOption(argc, argv)) return *code;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::cout << "usage: spellrail [options]\n";
            return 0;
        }
    }
    return 0;
}
