// Runs a check as an unprivileged user, so that tests of unreadable or
// read-only files also run where the tests run as root (CI).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace trvtest {

// As the caller when not root; else in a child process as "nobody" (65534).
// The check returns true when it held. A child that hangs is ended after 20 s.
inline bool HoldsUnprivileged(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::alarm(20);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace trvtest
