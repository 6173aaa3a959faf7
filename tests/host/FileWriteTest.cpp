// How the host replaces files it writes (documents, preferences, the alert
// record): the mode stays, read-only files and symbolic links are respected,
// devices and FIFOs are written where they are.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "ArtHost.h"
#include "PreferenceStore.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/TwoWriters.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(FileWrite, TheModeStaysAndANewFileGetsTheUmasksMode) {
    trvtest::TempDir dir;
    const mode_t old = ::umask(022);
    std::string error;
    for (mode_t mode : {0644, 0640, 0600}) {
        SCOPED_TRACE(mode);
        fs::path f = dir / "kept.txt";
        put(f, "old");
        ::chmod(f.c_str(), mode);
        ASSERT_TRUE(arthost::writeFileAtomically(f, "new", error)) << error;
        EXPECT_EQ(trvtest::ReadFile(f), "new");
        EXPECT_EQ(modeOf(f), mode);
    }
    fs::path fresh = dir / "fresh.txt";
    ASSERT_TRUE(arthost::writeFileAtomically(fresh, "x", error)) << error;
    EXPECT_EQ(modeOf(fresh), 0644u);
    ::umask(old);
}

TEST(FileWrite, AReadOnlyFileIsAFailedWriteAndStaysUnchanged) {
    trvtest::TempDir dir;
    fs::path f = dir / "ro.txt";
    put(f, "keep me");
    ::chmod(f.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(arthost::writeFileAtomically(f, "lost", error));
    EXPECT_NE(error.find("ro.txt"), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(trvtest::ReadFile(f), "keep me");
    EXPECT_EQ(modeOf(f), 0444u);
}

TEST(FileWrite, ASymbolicLinkIsFollowedAndStaysALink) {
    trvtest::TempDir dir;
    fs::create_directory(dir / "real");
    put(dir / "real" / "target.txt", "old");
    fs::create_symlink("real/target.txt", dir / "link.txt");
    std::string error;
    ASSERT_TRUE(arthost::writeFileAtomically(dir / "link.txt", "through the link", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(trvtest::ReadFile(dir / "real" / "target.txt"), "through the link");
}

TEST(FileWrite, AFifoIsWrittenDirectly) {
    trvtest::TempDir dir;
    fs::path fifo = dir / "port";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for reading and writing, so neither side waits for the other.
    int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    ASSERT_TRUE(arthost::writeFileAtomically(fifo, "bytes", error)) << error;
    char buf[16] = {};
    EXPECT_EQ(::read(reader, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "bytes");
    ::close(reader);
    struct stat st {};
    ::stat(fifo.c_str(), &st);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Names up to the file system's limit are written, the temporary beside them
// being short. A killed run's temporary is removed by the next write of the
// same target; nothing else in the folder is touched.
TEST(FileWrite, LongNamesAreWrittenAndTheNextWriteRemovesAKilledRunsTemporary) {
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"255 bytes", std::string(251, 'n') + ".svg"},
        {"249 bytes", std::string(245, 'n') + ".ini"},
        {"short", "a.ini"},
    };
    trvtest::TempDir dir;
    const std::string big(4096, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / "out";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path target = folder / c.name;
        std::string error;
        ASSERT_TRUE(arthost::writeFileAtomically(target, "first", error)) << error;
        const std::string alike = "." + c.name.substr(0, 32) + "~00000000.tmpABCDEF";
        put(folder / alike, "someone else's");
        EXPECT_TRUE(
            trvtest::KilledWhileWriting(1, [&] { arthost::writeFileAtomically(folder / "b.ini", big, error); }));
        EXPECT_TRUE(trvtest::KilledWhileWriting(1, [&] { arthost::writeFileAtomically(target, big, error); }));
        const std::vector<std::string> before = namesIn(folder);
        ASSERT_EQ(before.size(), 4u);
        // Killed a moment ago, it is not told from a live writer's not yet locked: it stays.
        ASSERT_TRUE(arthost::writeFileAtomically(target, "young", error)) << error;
        EXPECT_EQ(namesIn(folder), before);
        trvtest::AgeFilesIn(folder, 3600);
        ASSERT_TRUE(arthost::writeFileAtomically(target, "second", error)) << error;
        EXPECT_EQ(trvtest::ReadFile(target), "second");
        const std::vector<std::string> after = namesIn(folder);
        EXPECT_EQ(after.size(), 3u);
        for (const std::string& name : after)
            EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << name;
        EXPECT_NE(std::find(after.begin(), after.end(), alike), after.end());
    }
}

// Two processes writing one file at once: no write fails, the file is always
// one of them whole, and no temporary is left.
TEST(FileWrite, TwoProcessesWritingOneFileAtOnceBothSucceed) {
    trvtest::TempDir dir;
    const fs::path target = dir / "Preferences.ini";
    const std::string texts[2] = {std::string(3000, 'a'), std::string(2000, 'b')};
    const trvtest::WritersResult r = trvtest::WriteTogether(2000, [&](int process, int i) -> std::string {
        std::string error;
        if (!arthost::writeFileAtomically(target, texts[process], error)) return error;
        if (i % 16 != 0) return {};  // reading every write back would keep the writers apart
        const std::string now = trvtest::ReadFile(target);
        if (now != texts[0] && now != texts[1]) return "a file of " + std::to_string(now.size()) + " bytes";
        return {};
    });
    EXPECT_EQ(r.failures, 0) << r.first;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Preferences.ini"});
}

TEST(FileWrite, SavingOverADocumentKeepsItsMode) {
    trvtest::TempHome home;
    arthost::Host host;
    host.newDocument();
    fs::path doc = home.path() / "doc.svg";
    put(doc, "");
    ::chmod(doc.c_str(), 0664);
    std::string error;
    ASSERT_TRUE(host.saveDocument(doc, error)) << error;
    EXPECT_EQ(modeOf(doc), 0664u);
}

}  // namespace
