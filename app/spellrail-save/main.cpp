// spellrail-save: the save file tool.
//   spellrail-save dump FILE    prints the record in FILE as JSON
//   spellrail-save write FILE   reads such JSON on stdin and writes FILE as a save the game loads
// Any failure: exit code 1 and one line on stderr saying why.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "SaveJson.h"
#include "engine/services/FileSystem.h"
#include "game/profile/PlayerDataSerializer.h"

namespace {

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

int Fail(const std::string& reason) {
    std::cerr << "spellrail-save: " << OneLine(reason) << '\n';
    return 1;
}

int Dump(const std::string& file) {
    Engine::DiskFileSystem disk;
    Engine::Bytes bytes = disk.ReadAll(file);
    Profile::PlayerData data = Profile::PlayerDataSerializer().Deserialize(bytes);
    std::cout << SaveTool::ToJson(data) << '\n';
    return std::cout.good() ? 0 : Fail("cannot write to stdout");
}

int Write(const std::string& file) {
    std::string text{std::istreambuf_iterator<char>(std::cin), {}};
    Profile::PlayerData data = SaveTool::FromJson(text);
    Engine::Bytes bytes = Profile::PlayerDataSerializer().Serialize(data);
    Engine::DiskFileSystem().ReplaceAll(file, bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "dump" && std::string(argv[1]) != "write"))
        return Fail("usage: spellrail-save dump FILE | spellrail-save write FILE < JSON");
    const std::string command = argv[1];
    const std::string file = argv[2];
    try {
        return command == "dump" ? Dump(file) : Write(file);
    } catch (const std::exception& e) {
        return Fail(file + ": " + e.what());
    }
}
