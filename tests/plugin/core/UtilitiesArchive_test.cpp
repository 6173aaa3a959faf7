// Zipping a folder and unzipping an archive: entry names, round trips,
// entries that would land outside the target, failures reported, and the
// check of an archive before it is unpacked.
#include "core/Utilities.h"

#include "support/Unprivileged.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the names sorted, so that comparisons do not depend on the order in which entries were
// added. An archive that cannot be opened also gives an empty list, so a test that expects no
// entries has to establish separately that the archive is there.
std::vector<std::string> EntryNames(const fs::path& archive) {
    std::vector<std::string> names;
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!za) return names;
    // zip_get_name returns memory that belongs to the open archive. push_back copies it into a
    // string before zip_discard frees it.
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.push_back(zip_get_name(za, i, 0));
    zip_discard(za);
    std::sort(names.begin(), names.end());
    return names;
}

// An archive holding one entry of the given name, written at run time.
void MakeArchive(const fs::path& archive, const std::string& name, const std::string& data, bool store = false) {
    // The ASSERT macros return from this helper alone, which is why it returns void; the calling
    // test goes on after a failure here.
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(nullptr, za);
    // The last argument 0 means that libzip neither copies nor frees the buffer. The bytes are
    // read when zip_close writes the archive, so data has to live until then.
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    // A stored entry holds its bytes uncompressed, so a test can find them in the archive file and
    // change one. Deflated data would not contain the original text.
    if (store) {
        ASSERT_EQ(0, zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0));
    }
    ASSERT_EQ(0, zip_close(za));
}

// An archive of entries of the given sizes, written at run time.
void MakeArchiveOfSizes(const fs::path& archive, const std::vector<std::size_t>& sizes) {
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(nullptr, za);
    // All strings are built before the first source takes a pointer into one. Growing the vector
    // later could move the strings, and short ones keep their characters inside the string object,
    // so the pointers would be left dangling. The vector also has to outlive zip_close, which
    // reads the buffers.
    std::vector<std::string> data;
    for (std::size_t size : sizes) data.emplace_back(size, 'z');
    for (std::size_t i = 0; i < data.size(); ++i) {
        zip_source_t* src = zip_source_buffer(za, data[i].data(), data[i].size(), 0);
        // The index keeps the names distinct (job/f0, job/f1 and so on), since zip_file_add
        // refuses a name that is already in the archive unless told to overwrite.
        ASSERT_GE(zip_file_add(za, ("job/f" + std::to_string(i)).c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(0, zip_close(za));
}

TEST(Zip, EntriesStartWithTheFoldersNameAndRoundTrip) {
    trvtest::TempDir dir;
    fs::create_directories(dir / "VR/20260101120000000");
    // This folder holds no file and is missing from the expected entry list below: ZipDirectory
    // records files, and an empty folder leaves no entry of its own.
    fs::create_directories(dir / "VR/empty");
    std::ofstream(dir / "VR/20260101120000000/file_info.json") << "{\"a\": 1}\n";
    std::ofstream(dir / "VR/20260101120000000/output_setting.json") << std::string(5000, 'x');
    std::ofstream(dir / "VR/top.txt") << "top";

    // ZipDirectory edits the path it is given, hence the writable data(). The string's own size
    // still counts the slash that was cut off, so the result is compared as a C string.
    std::string folder = (dir / "VR").string() + "/";
    ASSERT_EQ(0, ZipDirectory(folder.data(), (dir / "jobs.krp").c_str()));
    EXPECT_STREQ((dir / "VR").c_str(), folder.c_str());  // trailing slash removed in place
    EXPECT_EQ((std::vector<std::string>{"VR/20260101120000000/file_info.json",
                                        "VR/20260101120000000/output_setting.json", "VR/top.txt"}),
              EntryNames(dir / "jobs.krp"));

    // The Unzip folder does not exist yet; UnzipToDirectory makes it, along with the sub-folders
    // that the entry names call for.
    ASSERT_EQ(0, UnzipToDirectory((dir / "jobs.krp").c_str(), (dir / "Unzip").c_str()));
    EXPECT_EQ("{\"a\": 1}\n", trvtest::ReadFile(dir / "Unzip/VR/20260101120000000/file_info.json"));
    EXPECT_EQ(std::string(5000, 'x'), trvtest::ReadFile(dir / "Unzip/VR/20260101120000000/output_setting.json"));
    EXPECT_EQ("top", trvtest::ReadFile(dir / "Unzip/VR/top.txt"));
}

TEST(Zip, AnEmptyFolderStillGivesAnArchive) {
    trvtest::TempDir dir;
    fs::create_directories(dir / "VR");
    char folder[kPathCapacity];
    std::strcpy(folder, (dir / "VR").c_str());
    // By default libzip writes no file for an archive without entries, so this case does not
    // follow from the ordinary path of adding files and closing.
    ASSERT_EQ(0, ZipDirectory(folder, (dir / "empty.krp").c_str()));
    // This has to come before the check for no entries, because EntryNames returns an empty list
    // for a missing archive too.
    ASSERT_TRUE(fs::exists(dir / "empty.krp"));
    EXPECT_TRUE(EntryNames(dir / "empty.krp").empty());
    EXPECT_EQ(0, UnzipToDirectory((dir / "empty.krp").c_str(), (dir / "Unzip").c_str()));
}

// An archive name as long as the file system allows is written (over an old
// archive, and new); nothing but the archive is left beside it.
TEST(Zip, AnArchiveNameOfTheFileSystemsLengthIsWritten) {
    trvtest::TempDir dir;
    fs::create_directories(dir / "VR/job");
    std::ofstream(dir / "VR/job/file_info.json") << "{}";
    fs::create_directories(dir / "out");
    // The length includes the four bytes of ".krp": 245 letters give 249 and 251 give 255. At 249
    // only six bytes are left up to 255, so a temporary named after the archive with a longer
    // suffix would no longer fit.
    for (std::size_t length : {249u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path archive = dir / "out" / (std::string(length - 4, 'n') + ".krp");
        // The pass over an old archive comes first. The archive is removed at the end of each
        // pass, so the second pass starts without one, and the empty folder shows that no
        // temporary was left either time.
        for (bool old : {true, false}) {
            if (old) std::ofstream(archive) << "old archive";
            char folder[kPathCapacity];
            std::strcpy(folder, (dir / "VR").c_str());
            ASSERT_EQ(0, ZipDirectory(folder, archive.c_str()));
            EXPECT_EQ((std::vector<std::string>{"VR/job/file_info.json"}), EntryNames(archive));
            fs::remove(archive);
            EXPECT_TRUE(fs::is_empty(dir / "out"));
        }
    }
}

TEST(Zip, MissingFolderOrUnreadableFileFailsAndKeepsTheOldArchive) {
    trvtest::TempDir dir;
    std::ofstream(dir / "old.krp") << "old archive";
    char missing[kPathCapacity];
    std::strcpy(missing, (dir / "none").c_str());
    EXPECT_EQ(kQVUnknownErr, ZipDirectory(missing, (dir / "old.krp").c_str()));
    EXPECT_EQ("old archive", trvtest::ReadFile(dir / "old.krp"));

    // A file the user cannot read, deep in a sub-folder.
    ::chmod(dir.path().c_str(), 0777);
    // This folder is created inside the callback, so it belongs to the user the callback runs as;
    // mode 0777 on the parent lets that user create it.
    const fs::path mine = dir / "mine";
    // A privileged user can read a file whatever its mode, so mode 0 produces the read error just
    // for an ordinary user.
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        fs::create_directories(mine / "VR/job");
        std::ofstream(mine / "old.krp") << "old archive";
        std::ofstream(mine / "VR/job/secret.json") << "{}";
        ::chmod((mine / "VR/job/secret.json").c_str(), 0);
        char folder[kPathCapacity];
        std::strcpy(folder, (mine / "VR").c_str());
        return ZipDirectory(folder, (mine / "old.krp").c_str()) == kQVUnknownErr &&
               trvtest::ReadFile(mine / "old.krp") == "old archive";
    }));
}

TEST(Unzip, EntriesThatClimbOutOfTheTargetWriteNothingOutside) {
    trvtest::TempDir dir;
    const fs::path target = dir / "work/Unzip";
    const std::string archive = std::string(TRV_FIXTURES_DIR) + "/plugin/zip/climbs-out.krp";
    // Entries that climb out are passed over and are not an error: the call returns 0 and the
    // ordinary entries are still unpacked.
    ASSERT_EQ(0, UnzipToDirectory(archive.c_str(), target.c_str()));
    EXPECT_EQ("{\"ok\": true}\n", trvtest::ReadFile(target / "VR/20260101120000000/file_info.json"));
    EXPECT_TRUE(fs::exists(target / "VR/20260101120000000/output_setting.json"));
    // With the target at work/Unzip, one step up lands in work and two steps up in the temporary
    // folder itself. The last check, inside the target, shows that a climbing name is not
    // shortened to its file name and written there instead.
    EXPECT_FALSE(fs::exists(dir / "work/escape.txt"));
    EXPECT_FALSE(fs::exists(dir / "work/escape2.txt"));
    EXPECT_FALSE(fs::exists(dir / "escape.txt"));
    EXPECT_FALSE(fs::exists(target / "escape.txt"));
}

TEST(Unzip, AbsoluteEntryAndLinkedFolderWriteNothingOutside) {
    trvtest::TempDir dir;
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);

    MakeArchive(dir / "abs.zip", (outside / "abs.txt").string(), "x");
    // An absolute name is treated like a climbing one, with success and nothing written at that
    // path. The linked folder below is reported as a failure instead.
    EXPECT_EQ(0, UnzipToDirectory((dir / "abs.zip").c_str(), (dir / "t1").c_str()));
    EXPECT_FALSE(fs::exists(outside / "abs.txt"));

    // A link inside the target that points outside must not be followed.
    fs::create_directories(dir / "t2");
    fs::create_directory_symlink(outside, dir / "t2/link");
    // The entry name is relative and has no "..", so looking at the name alone would let it
    // through. Just the folder on disk shows that link leads outside.
    MakeArchive(dir / "link.zip", "link/through.txt", "x");
    EXPECT_EQ(kQVUnknownErr, UnzipToDirectory((dir / "link.zip").c_str(), (dir / "t2").c_str()));
    EXPECT_FALSE(fs::exists(outside / "through.txt"));
}

TEST(Unzip, MissingOrBrokenArchiveFails) {
    trvtest::TempDir dir;
    EXPECT_EQ(kQVUnknownErr, UnzipToDirectory((dir / "none.krp").c_str(), (dir / "t").c_str()));
    std::ofstream(dir / "bad.krp") << "not a zip archive at all";
    EXPECT_EQ(kQVUnknownErr, UnzipToDirectory((dir / "bad.krp").c_str(), (dir / "t").c_str()));
}

TEST(Unzip, DamagedEntryIsReportedNotSkipped) {
    trvtest::TempDir dir;
    const std::string data(4000, 'd');
    // The entry is stored, so the 4000 letters appear in the file as one run that find can locate.
    MakeArchive(dir / "a.zip", "job/f.json", data, true);
    // Change a byte of the stored data so the CRC check fails.
    std::string bytes = trvtest::ReadFile(dir / "a.zip");
    const auto pos = bytes.find(data);
    ASSERT_NE(std::string::npos, pos);
    // Swapping one letter for another keeps every length and offset valid. The archive still
    // opens, and the damage shows only when the entry's data is read and its checksum compared.
    bytes[pos + 100] = 'e';
    std::ofstream(dir / "a.zip", std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(kQVUnknownErr, UnzipToDirectory((dir / "a.zip").c_str(), (dir / "t").c_str()));
}

// An archive may end in more than one directory record; unpacking must read
// the one the check read, or it writes what was never checked.
TEST(Unzip, WritesOnlyWhatTheCheckSaw) {
    trvtest::TempDir dir;
    MakeArchive(dir / "a.zip", "job/big.json", std::string(2000, 'b'));
    // The appended bytes form a complete end-of-directory record, a 4-byte signature and 18 zero
    // bytes, that declares no entries. The first record, which lists big.json, still stands before
    // it.
    const std::string bytes = trvtest::ReadFile(dir / "a.zip") + std::string("PK\x05\x06", 4) + std::string(18, '\0');
    std::ofstream(dir / "a.zip", std::ios::binary | std::ios::trunc) << bytes;
    // big.json unpacks to 2000 bytes and the cap is 1000, so acceptance shows that the check read
    // the empty last record. Unpacking then has to succeed and write nothing; a job folder would
    // mean it had read the other record.
    ASSERT_EQ(0, CheckArchive((dir / "a.zip").c_str(), 10000, 1000));
    EXPECT_EQ(0, UnzipToDirectory((dir / "a.zip").c_str(), (dir / "t").c_str()));
    EXPECT_FALSE(fs::exists(dir / "t" / "job"));
}

// The cap is on what the archive unpacks to in all, not on each entry: many
// small entries that add up past it are refused like one large one.
TEST(CheckArchive, RefusesWhatUnpacksToMoreThanTheCapInAll) {
    trvtest::TempDir dir;
    // The cap itself is still accepted: 400 + 400 + 200 = 1000 passes and 400 + 400 + 201 = 1001
    // does not. In the last case each entry has 100 bytes, far below the cap of 4999, but fifty of
    // them make 5000.
    const struct {
        const char* name;
        std::vector<std::size_t> sizes;
        std::uint64_t cap;
        bool accepted;
    } cases[] = {
        {"one entry at the cap", {1000}, 1000, true},
        {"one entry past the cap", {1001}, 1000, false},
        {"three entries that add up to the cap", {400, 400, 200}, 1000, true},
        {"three entries that add up past it", {400, 400, 201}, 1000, false},
        {"many small entries past it", std::vector<std::size_t>(50, 100), 4999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path archive = dir / "sizes.zip";
        // The entries are runs of one letter and compress to a fraction of their size, so the
        // length of the archive file says little about the cap; the unpacked sizes have to be
        // added up. ZIP_TRUNCATE lets each case reuse the same path.
        MakeArchiveOfSizes(archive, c.sizes);
        EXPECT_EQ(c.accepted ? 0 : kQVUnknownErr, CheckArchive(archive.c_str(), 10000, c.cap));
    }
}

}  // namespace
