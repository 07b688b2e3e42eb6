#include "common/start_detached.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace process {

// The child forks the program's process and ends at once, so the program is
// handed to init; the program's process reports a failed exec through a pipe
// that a successful exec closes. Between fork and exec only calls that are
// safe in a forked copy of a threaded process are made.
bool StartDetached(const std::filesystem::path& program) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const char* path = program.c_str();
    char* const argv[] = {const_cast<char*>(path), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        setsid();
        const pid_t started = fork();
        if (started == 0) {
            execv(path, argv);
            const int failure = errno;
            (void)!write(report[1], &failure, sizeof failure);
            _exit(127);
        }
        if (started < 0) {
            const int failure = errno;
            (void)!write(report[1], &failure, sizeof failure);
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int failure = 0;
    ssize_t got;
    do {
        got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return got == 0;
}

}  // namespace process
