/*
 * Runs Xvfb as a child process for the object's lifetime. The constructor forks, then blocks until
 * the server reports its display number through a pipe; the destructor terminates and reaps it.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace FrontendTest {

VirtualDisplay::VirtualDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(fds[1]);
    _pid = fork();
    if (_pid < 0) throw std::runtime_error("cannot fork for Xvfb");
    if (_pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // -displayfd: Xvfb picks a free display and writes its number to the pipe once it listens.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips the exit handlers and stdio buffers copied from
        // the test process.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies gives end of file instead of a full
    // wait.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The 15 seconds apply to each byte, not the whole number.
    while (poll(&p, 1, 15000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        throw std::runtime_error(
            "Xvfb did not start (is the xvfb package installed? scripts/setup installs it)");
    }
    _name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
}

}  // namespace FrontendTest
