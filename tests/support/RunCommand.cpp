/*
 * Reads a shell command's pipe until it ends, then closes it to collect the exit status.
 */
#include "support/RunCommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace TestSupport {

CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    int status = pclose(pipe);
    // The raw wait status packs more than the code: `exit 3` yields 3 here.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace TestSupport
