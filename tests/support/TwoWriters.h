// Two processes writing the same files at once, and temporaries made old, as
// a run killed long ago leaves them.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace trvtest {

struct WritersResult {
    int failures = 0;
    std::string first;  // what the first failure said
};

// Forks two processes that start together and each call write(process, i)
// for i below `writes`; write returns why it failed, or nothing. A process
// that does not end within five minutes is killed, and counts as a failure.
inline WritersResult WriteTogether(int writes, const std::function<std::string(int process, int i)>& write) {
    WritersResult result;
    int go[2];
    if (::pipe(go) != 0) return {1, "no pipe"};
    int report[2] = {-1, -1};
    pid_t pids[2] = {-1, -1};
    for (int p = 0; p < 2; ++p) {
        int fds[2];
        if (::pipe(fds) != 0) return {1, "no pipe"};
        pids[p] = ::fork();
        if (pids[p] == 0) {
            ::alarm(300);
            ::close(fds[0]);
            ::close(go[1]);
            char c = 0;
            while (::read(go[0], &c, 1) > 0) {}  // the parent's close starts both at once
            int failures = 0;
            std::string first;
            for (int i = 0; i < writes; ++i) {
                std::string why = write(p, i);
                if (!why.empty() && failures++ == 0) first = why;
            }
            const std::string text = std::to_string(failures) + "\n" + first;
            size_t done = 0;
            while (done < text.size()) {
                const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        report[p] = fds[0];
    }
    ::close(go[0]);
    ::close(go[1]);
    for (int p = 0; p < 2; ++p) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(report[p], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        ::close(report[p]);
        int status = 0;
        while (pids[p] > 0 && ::waitpid(pids[p], &status, 0) < 0) {}
        if (pids[p] < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
            if (result.failures++ == 0) result.first = "a writing process did not finish";
            continue;
        }
        const size_t newline = text.find('\n');
        const int failures = std::stoi(text.substr(0, newline));
        if (failures > 0 && result.failures == 0) result.first = text.substr(newline + 1);
        result.failures += failures;
    }
    return result;
}

// Sets back the modification time of every file in `folder` by `seconds`.
inline void AgeFilesIn(const std::filesystem::path& folder, time_t seconds) {
    const time_t then = ::time(nullptr) - seconds;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const struct timespec times[2] = {{then, 0}, {then, 0}};
        ::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
}

}  // namespace trvtest
