#include <iostream>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::cout << "usage: spellrail [options]\n";
            return 0;
        }
    }
    return 0;
}
