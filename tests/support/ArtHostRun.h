// Running the arthost program from a test: the program's path, whether a
// private network namespace can be had, and a bounded spawn with stdin from
// /dev/null and the output in a file.
#pragma once

#include "support/ReadFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace trvtest {

inline std::string Slurp(const std::filesystem::path& p) { return trvtest::ReadFile(p); }

// Whether arthost can run in a network namespace of its own (unshare -rn).
inline bool CanIsolate() { return std::system("unshare -rn true >/dev/null 2>&1") == 0; }

// The built arthost; empty, with a failure, when it is not built.
inline std::string ArtHostProgram() {
    const std::string program = std::string(TRV_BINARY_DIR) + "/bin/arthost";
    if (std::filesystem::exists(program)) return program;
    ADD_FAILURE() << "arthost is not built: " << program;
    return {};
}

// arthost's arguments for a plug-in past its first start: version 5.10 set
// up, in `language`, with none of the start-up checks that ask questions.
inline std::vector<std::string> SetUpArtHostArgs(const std::string& program, const std::string& language) {
    return {program,
            "--host-version",
            "29",
            "--language",
            language,
            "--pref",
            "VersionNumber=\"5.10\"",
            "--pref",
            "Setup=true",
            "--pref",
            "OpenPath=false",
            "--pref",
            "LineWidth=false",
            "--pref",
            "OtherCheck=false"};
}

// Runs args (args[0] the program) with stdin from /dev/null and stdout and
// stderr in output, HOME set to home when one is given; killed after 60
// seconds. False, with a failure, when it did not start or did not end; its
// exit status (-1 for a signal) in status when one is given.
inline bool SpawnAndWait(std::vector<std::string> args, const std::filesystem::path& output,
                         const std::filesystem::path& home = {}, int* status = nullptr) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (home.empty() || std::string(*e).rfind("HOME=", 0) != 0) env.push_back(*e);
    if (!home.empty()) env.push_back("HOME=" + home.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start arthost";
        return false;
    }
    bool ended = false;
    int wstatus = 0;
    for (int i = 0; i < 600 && !ended; ++i) {
        if (waitpid(pid, &wstatus, WNOHANG) == pid) ended = true;
        else usleep(100000);
    }
    if (ended && status != nullptr) *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ADD_FAILURE() << "arthost still ran after 60 seconds: " << Slurp(output);
        return false;
    }
    return true;
}

}  // namespace trvtest
