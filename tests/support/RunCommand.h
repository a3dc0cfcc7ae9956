#pragma once
// Runs a shell command the way a user or a script does, for tests of the executables.

#include <string>

namespace TestSupport {

struct CommandResult {
    int code = -1;       // exit code; -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs `command` with /bin/sh, stderr joined to stdout.
CommandResult RunCommand(const std::string& command);

}  // namespace TestSupport
