/*
 * Compiles a C# program once with mcs into a temporary directory and runs it under mono, handing
 * back exit code, stdout and stderr. Both steps go through one shell call, so paths and arguments
 * are quoted first. When set-up fails, the ready flag stays false and the error text holds the
 * reason.
 */
#include "Peer.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace PeerTool {

namespace fs = std::filesystem;

std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Result RunCommand(const std::string& command) {
    Result r;
    // The pipe carries only stdout, so stderr goes to a file, named by process id to keep parallel
    // test processes apart.
    std::string errFile =
        (fs::temp_directory_path() / ("spellrail-peer-err-" + std::to_string(::getpid()))).string();
    FILE* pipe = ::popen((command + " 2>" + ShellQuote(errFile)).c_str(), "r");
    if (!pipe) return r;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    int status = ::pclose(pipe);
    // A command ended by a signal has no exit code and reports -1, as does a pipe that could not
    // be opened.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::stringstream ss;
    ss << err.rdbuf();
    r.err = ss.str();
    fs::remove(errFile);
    return r;
}

Peer& Peer::Get() {
    static Peer peer;
    return peer;
}

Peer::Peer() {
    std::string pattern = (fs::temp_directory_path() / "spellrail-peer-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) {
        _error = "cannot create a temporary directory";
        return;
    }
    _dir = pattern;
    _exe = _dir + "/Spellrail.exe";  // the assembly name is the library name our writer records
    const std::string source = std::string(SPELLRAIL_SOURCE_DIR) + "/tests/game/profile/peer/SavePeer.cs";
    Result build = RunCommand("mcs -nologo -out:" + ShellQuote(_exe) + " " + ShellQuote(source));
    if (build.exitCode != 0) {
        _error = "mcs failed (are mono-mcs and mono-runtime installed? see scripts/setup): " + build.out +
                 build.err;
        return;
    }
    _ready = true;
}

Peer::~Peer() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!_dir.empty()) fs::remove_all(_dir, ec);
}

Result Peer::Run(const std::vector<std::string>& args) const {
    std::string command = "mono " + ShellQuote(_exe);
    for (const auto& a : args) command += " " + ShellQuote(a);
    return RunCommand(command);
}

}  // namespace PeerTool
