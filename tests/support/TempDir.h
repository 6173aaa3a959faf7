// A temporary folder for one test, removed afterwards; optionally made the
// process's HOME and XDG folders so nothing a test writes reaches the real ones.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>
#include <string>
#include <unistd.h>

namespace trvtest {

class TempDir {
  public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "trvtest-XXXXXX").string();
        if (!mkdtemp(templ.data())) std::abort();
        path_ = templ;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and TMPDIR into a fresh folder.
class TempHome {
  public:
    TempHome() {
        set("HOME", dir_.path());
        set("XDG_CONFIG_HOME", dir_.path() / ".config");
        set("XDG_DATA_HOME", dir_.path() / ".local/share");
        set("XDG_CACHE_HOME", dir_.path() / ".cache");
        set("TMPDIR", dir_.path() / "tmp");
    }
    // Puts the variables back, so the next TempHome of the same process does not
    // start from a TMPDIR that was removed with this one.
    ~TempHome() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    void set(const char* name, const std::filesystem::path& p) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        std::filesystem::create_directories(p);
        setenv(name, p.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    TempDir dir_;
};

}  // namespace trvtest
