// Runs a check in a child process: as an unprivileged user, so that tests of
// unreadable or read-only files also run where the tests run as root (CI), or
// under a file-size limit, so that writes fail for real (EFBIG) part way or
// the writer is killed part way.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <functional>

namespace trvtest {

// Runs `check` in a child after `prepare`; true when the child reports that
// the check held. A child that hangs is ended after 20 s.
inline bool HoldsInChild(const std::function<bool()>& prepare, const std::function<bool()>& check) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::alarm(20);
        if (!prepare()) ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// As the caller when not root; else in a child process as "nobody" (65534).
inline bool HoldsUnprivileged(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    return HoldsInChild([] { return ::setgid(65534) == 0 && ::setuid(65534) == 0; }, check);
}

// In a child whose files cannot grow past `bytes`: a write beyond fails with
// EFBIG (the signal that would end the process is ignored).
inline bool HoldsWithFileSizeLimit(rlim_t bytes, const std::function<bool()>& check) {
    return HoldsInChild(
        [bytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {
                bytes, bytes
            };
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        check);
}

// Runs `write` in a child that is killed part way through its first write
// beyond `bytes` (SIGXFSZ, no core file), as a run killed while writing a
// file. True when the child was killed so.
inline bool KilledWhileWriting(rlim_t bytes, const std::function<void()>& write) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::alarm(20);
        struct rlimit none {
            0, 0
        };
        struct rlimit limit {
            bytes, bytes
        };
        std::signal(SIGXFSZ, SIG_DFL);
        if (::setrlimit(RLIMIT_CORE, &none) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        write();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {}
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

}  // namespace trvtest
