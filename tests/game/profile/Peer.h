#pragma once
// The C# peer (peer/SavePeer.cs) on the Mono runtime: compiled with mcs once per test process into
// a private temporary directory, then run as `mono Spellrail.exe ARGS...`.

#include <string>
#include <vector>

namespace PeerTool {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class Peer {
public:
    // The compiled peer; Ready() is false (and Error() says why) when mcs or mono is missing or the
    // build failed.
    static Peer& Get();

    bool Ready() const { return _ready; }
    const std::string& Error() const { return _error; }
    // A scratch directory that lives as long as the process.
    const std::string& Dir() const { return _dir; }
    Result Run(const std::vector<std::string>& args) const;

private:
    Peer();
    ~Peer();
    bool _ready = false;
    std::string _error;
    std::string _dir;
    std::string _exe;
};

// Runs a shell command; stdout and stderr captured.
Result RunCommand(const std::string& command);
std::string ShellQuote(const std::string& s);

}  // namespace PeerTool
