// Shared by the file-layer tests: a fresh HOME and log folder per test, the log's
// lines, and small file helpers.
#pragma once

#include "Common/LogOut.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace jsontest {

// Reads and writes whole files as raw bytes, resolves fixture paths and supplies a test fixture
// that points the process-wide log at a folder inside a temporary home. SetUp has to redirect the
// log before a test writes its first entry. LogLines then reads that folder back from disk, and
// CountLevel counts over those lines.
inline std::string ReadBytes(const std::filesystem::path& path) { return trvtest::ReadFile(path); }

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Fixture(const std::string& relative) {
    return (std::filesystem::path(TRV_FIXTURES_DIR) / relative).string();
}

// Every test gets its own HOME and log folder, so log lines can be counted.
class LoggedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logDir_ = home_.path() / "logs";
        // LogOut is a single shared instance, so without this call entries would still go to the
        // folder an earlier test chose.
        Common::LogOut::Instance().UseLogDir(logDir_.string());
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        // With the error code overload a missing folder gives no lines instead of an exception.
        for (const auto& e : std::filesystem::directory_iterator(logDir_, ec)) files.push_back(e.path());
        // Directory order is unspecified; sorting dated names puts older entries first.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::istringstream in(ReadBytes(f));
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        return lines;
    }

    int CountLevel(const std::string& level) const {
        const std::string tag = "[" + level + "]";
        const auto lines = LogLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(tag) != std::string::npos; }));
    }

    std::filesystem::path Work(const std::string& name) const { return home_.path() / name; }

    trvtest::TempHome home_;
    std::filesystem::path logDir_;
};

}  // namespace jsontest
