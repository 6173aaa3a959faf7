// Helpers of the fuzz targets. Each target is one LLVMFuzzerTestOneInput: run
// by libFuzzer in the fuzzing build (scripts/fuzz) and, in the normal build,
// by ReplayMain over the target's corpus as a test.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace trvfuzz {

// One scratch file per process and name, for readers that take a path.
// It is rewritten for every input and removed when the process ends.
inline std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
    struct Scratch {
        std::string path;
        ~Scratch() { std::remove(path.c_str()); }
    };
    static Scratch scratch[4];
    static int used = 0;
    Scratch* s = nullptr;
    for (int i = 0; i < used; ++i)
        if (scratch[i].path.find(name) != std::string::npos) s = &scratch[i];
    if (!s) {
        if (used == 4) std::abort();
        const char* tmp = std::getenv("TMPDIR");
        s = &scratch[used++];
        s->path = std::string(tmp && *tmp ? tmp : "/tmp") + "/trvfuzz-" + std::to_string(getpid()) + "-" + name;
    }
    FILE* f = std::fopen(s->path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return s->path;
}

// A private folder per process, "trvfuzz-<name>-<pid>" in TMPDIR, removed
// with everything in it when the process ends. One name per target.
inline const std::filesystem::path& ScratchFolder(const char* name) {
    static const std::filesystem::path root = [name] {
        const char* tmp = std::getenv("TMPDIR");
        std::filesystem::path p = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                                  (std::string("trvfuzz-") + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    static struct Remove {
        ~Remove() {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        }
    } remove;
    return root;
}

// A broken promise of the code under test: a crash the fuzzer reports.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

}  // namespace trvfuzz
