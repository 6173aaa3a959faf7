// Starting another program without making the host wait, and asking whether a
// program runs in the user's desktop session. Not a job control layer: the started program is never waited
// for by the caller and never stopped by us.
#include "core/Utilities.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <memory>
#include <system_error>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// What the launch thread owns: copies, so the caller's texts may go away.
struct ProcessArgs {
    char applicationPath[kPathCapacity];
    std::vector<std::string> arguments;
    std::function<void(int)> onExit;
};

// The exit code, or 128 plus the signal that ended the program.
int ExitStatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 255;
}

void RunProcessInternal(std::unique_ptr<ProcessArgs> request, std::promise<int> started) {
    std::vector<std::string>& args = request->arguments;
    std::vector<char*> argv;
    argv.push_back(request->applicationPath);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, request->applicationPath, nullptr, nullptr, argv.data(), environ);
    started.set_value(rc);
    if (rc != 0) return;
    // Reap the child when it ends so that no zombie stays in the process list.
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
    if (request->onExit) request->onExit(waited == pid ? ExitStatusOf(status) : 255);
}

// All of a /proc file, by plain read(2): a process that ends while we read it
// gives ESRCH, which a stream would turn into an exception inside the host.
bool ReadProcFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // gone meanwhile, or not ours to read
    text.clear();
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// The value of one variable in a NUL-separated environment block.
std::string EnvironmentValue(const std::string& block, const std::string& name) {
    const std::string key = name + "=";
    for (size_t at = 0; at < block.size();) {
        const size_t end = std::min(block.find('\0', at), block.size());
        if (block.compare(at, key.size(), key) == 0) return block.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return {};
}

// The desktop session a process shows its windows in: its user and display.
// What the user's desktop lists as running applications is what runs in
// their own session, not a program of another user or on another display.
struct DesktopSession {
    uid_t user = 0;
    std::string display, wayland;
    bool operator==(const DesktopSession&) const = default;
};

DesktopSession OwnSession() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return {::getuid(), display ? display : "", wayland ? wayland : ""};
}

bool SessionOf(const std::string& pid, DesktopSession& session) {
    struct stat st;
    if (::stat(("/proc/" + pid).c_str(), &st) != 0) return false;
    std::string environment;
    if (!ReadProcFile("/proc/" + pid + "/environ", environment)) return false;
    session = {st.st_uid, EnvironmentValue(environment, "DISPLAY"), EnvironmentValue(environment, "WAYLAND_DISPLAY")};
    return true;
}

}  // namespace

std::vector<std::string> SplitArguments(const char* text) {
    std::vector<std::string> out;
    if (!text) return out;
    std::string current;
    bool quoted = false;
    bool any = false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (any && !current.empty()) out.push_back(current);
            current.clear();
            any = false;
            continue;
        }
        current += c;
        any = true;
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

int MyRunProsessAsync(const char* applicationPath, const char* arguments) {
    return MyRunProsessAsync(applicationPath, arguments, nullptr);
}

int MyRunProsessAsync(const char* applicationPath, const char* arguments, std::function<void(int)> onExit) {
    const char* args = arguments ? arguments : "";
    if (std::strlen(args) >= kPathCapacity) return kQVUnknownErr;
    return MyRunProsessAsync(applicationPath, SplitArguments(args), std::move(onExit));
}

int MyRunProsessAsync(const char* applicationPath, const std::vector<std::string>& arguments,
                      std::function<void(int)> onExit) {
    if (!applicationPath || !*applicationPath) return kQVUnknownErr;
    if (std::strlen(applicationPath) >= kPathCapacity) return kQVUnknownErr;
    struct stat st;
    if (::stat(applicationPath, &st) != 0 || !S_ISREG(st.st_mode) || ::access(applicationPath, X_OK) != 0)
        return kQVUnknownErr;

    auto request = std::make_unique<ProcessArgs>();
    std::strcpy(request->applicationPath, applicationPath);
    request->arguments = arguments;
    request->onExit = std::move(onExit);
    std::promise<int> started;
    std::future<int> result = started.get_future();
    try {
        std::thread(RunProcessInternal, std::move(request), std::move(started)).detach();
    } catch (const std::system_error&) {
        return kQVUnknownErr;
    }
    // posix_spawn returns as soon as the program is exec'd or has failed to be,
    // so this wait is short; the program itself is never waited for.
    return result.get() == 0 ? 0 : kQVUnknownErr;
}

bool IsProgramRunning(const char* executable) {
    if (!executable || !*executable) return false;
    struct stat program;
    if (::stat(executable, &program) != 0 || !S_ISREG(program.st_mode)) return false;
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    const pid_t self = ::getpid();
    const DesktopSession own = OwnSession();
    bool found = false;
    while (!found) {
        const dirent* e = ::readdir(proc);
        if (!e) break;
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (!end || *end != '\0' || pid <= 0 || pid == self) continue;
        // The file the process was started from, however it was named.
        struct stat runs;
        if (::stat((std::string("/proc/") + e->d_name + "/exe").c_str(), &runs) != 0) continue;
        if (runs.st_dev != program.st_dev || runs.st_ino != program.st_ino) continue;
        DesktopSession session;
        found = SessionOf(e->d_name, session) && session == own;
    }
    ::closedir(proc);
    return found;
}
