// The hot folder check (nothing is made in the folder) and its history of ten.
#include "export/HotFolder.h"

#include "core/ErrorCodes.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include "AIPreference.h"
#include "ArtHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(HotFolder, OnlyAFolderThatMayBeWrittenPasses) {
    trvtest::TempDir dir;
    std::ofstream(dir / "dummy.tmp") << "the user's";
    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(CheckHotFolder(dir.str().c_str()), kQVNoErr);
    EXPECT_EQ(CheckHotFolder((dir.str() + "/").c_str()), kQVNoErr);
    EXPECT_EQ(CheckHotFolder(""), kQVHotFolderNotFoundErr);
    EXPECT_EQ(CheckHotFolder(nullptr), kQVHotFolderNotFoundErr);
    EXPECT_EQ(CheckHotFolder((dir / "missing").c_str()), kQVHotFolderNotFoundErr);
    EXPECT_EQ(CheckHotFolder((dir / "file").c_str()), kQVHotFolderNotFoundErr);
    // Nothing was made or removed in the folder.
    std::ifstream in(dir / "dummy.tmp");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "the user's");
    // The two entries are dummy.tmp and file, both made above. A probe file left behind by a check
    // would make it three. The locked folder is created only after this count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0555);
    // Mode 0555 takes away the write permission, but root may write regardless of mode bits, so
    // the check has to run unprivileged. The parent was set to 0755 so that such a process can
    // still reach the folder.
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] { return CheckHotFolder(locked.c_str()) == kQVHotFolderNotFoundErr; }));
    ::chmod(locked.c_str(), 0755);
}

class HotFolderHistory : public ::testing::Test {
  protected:
    void SetUp() override {
        sAIPreference = host_.suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        block_ = std::make_unique<Globals>();
        // The block is initialised before g points to it, and the former pointer is kept so that
        // TearDown can restore it for other tests.
        InitGlobal(*block_);
        saved_ = g;
        g = block_.get();
    }
    void TearDown() override {
        sAIPreference = nullptr;
        g = saved_;
    }
    // Slots past the end of the given history are written as empty strings, so nothing of the
    // previous case remains.
    void Set(std::vector<std::string> history) {
        for (int k = 0; k < kPathHistoryCount; ++k)
            std::snprintf(g->LXOutputPathHistory[k], kPathSize, "%s",
                          k < static_cast<int>(history.size()) ? history[static_cast<size_t>(k)].c_str() : "");
    }
    // Trailing empty slots are cut off so that a short history compares equal to a short list. An
    // empty slot between two folders would stay and fail the comparison.
    std::vector<std::string> History() const {
        std::vector<std::string> h;
        for (int k = 0; k < kPathHistoryCount; ++k) h.push_back(g->LXOutputPathHistory[k]);
        while (!h.empty() && h.back().empty()) h.pop_back();
        return h;
    }
    trvtest::TempHome home_;
    arthost::Host host_;
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
};

TEST_F(HotFolderHistory, EachFolderOnceMostRecentFirstTenAtMost) {
    const std::vector<std::string> ten = {"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"};
    const struct {
        const char* name;
        std::vector<std::string> before;
        const char* folder;
        std::vector<std::string> after;
        bool stored;
    } cases[] = {
        {"empty folder", {"/a"}, "", {"/a"}, false},
        {"already first", {"/a", "/b"}, "/a", {"/a", "/b"}, false},
        {"new folder", {"/a", "/b"}, "/n", {"/n", "/a", "/b"}, true},
        {"older folder moves up", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}, true},
        {"a full history drops its oldest",
         ten,
         "/n",
         {"/n", "/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         true},
        {"the last of a full history", ten, "/9", {"/9", "/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.before);
        std::snprintf(g->LXOutputPath, kPathSize, "%s", c.folder);
        // The host's list of writes grows over all cases, so each case looks only at what was
        // added after this count.
        const size_t writes = host_.preferenceWrites().size();
        UpdateHotFolderHistory();
        EXPECT_EQ(History(), c.after);
        const auto& w = host_.preferenceWrites();
        if (!c.stored) {
            EXPECT_EQ(w.size(), writes);
            continue;
        }
        // A change stores all ten slots, even when only three are filled. This is an ASSERT
        // because the loop below indexes that many new writes.
        ASSERT_EQ(w.size(), writes + kPathHistoryCount);
        for (int k = 0; k < kPathHistoryCount; ++k) {
            EXPECT_EQ(w[writes + static_cast<size_t>(k)].key, "LXOutputPathHistory" + std::to_string(k));
            EXPECT_EQ(w[writes + static_cast<size_t>(k)].value, g->LXOutputPathHistory[k]);
        }
    }
}

}  // namespace
