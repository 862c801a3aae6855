// ChildProcess: runs a piece of a test in a forked process (another "program" using the same files),
// with a watchdog so that a hang fails the test instead of stalling it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>

namespace quillmet::testing {

// Forks; the child runs the body and exits 0, or 1 when it throws. A child that runs longer than
// the watchdog is killed by its alarm.
inline pid_t StartChild(const std::function<void()>& body, unsigned watchdogSeconds = 60) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(watchdogSeconds);
        int status = 0;
        try {
            body();
        } catch (const std::exception&) {
            status = 1;
        }
        ::_exit(status);
    }
    return pid;
}

// The child's exit code, or -signal when it was killed.
inline int WaitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace quillmet::testing
