// The preset archive's zip operations: a folder packed and unpacked unchanged,
// and archives from outside refused whole when one entry is unsafe or damaged.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Common/ZipFolder.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// An archive made entry by entry, so tests can write what our own packer never would.
struct Entry {
    std::string name;
    std::string content;
    // Without a value, the attributes that libzip sets by default stay in place.
    std::optional<std::uint32_t> unixMode;  // file type and permissions
};

// The assertions return only from this helper, not from the calling test, and they require it to
// return void. The sources point into the entries' content without copying it, and libzip reads
// them when the archive is closed, so the entries must outlive zip_close.
void makeArchive(const fs::path& path, const std::vector<Entry>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << e.name << ": " << zip_strerror(z);
        // The Unix mode belongs in the upper 16 bits of the external attributes, hence the shift:
        // S_IFLNK | 0777 is 0xA1FF and is stored as 0xA1FF0000.
        if (e.unixMode)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, *e.unixMode << 16);
    }
    // Closing is what writes the archive to disk, so a failure to write shows up only here.
    ASSERT_EQ(zip_close(z), 0);
}

// Gives the names in the order they are stored, or an empty list if the archive cannot be opened.
// It ends with zip_discard, which closes without writing anything back.
std::vector<std::string> entryNames(const fs::path& archive) {
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    std::vector<std::string> names;
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.push_back(zip_get_name(z, i, 0));
    zip_discard(z);
    return names;
}

// The search goes on behind each replacement, so a new text that contains the old one does not
// loop forever.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

TEST(ZipFolder, PacksEveryFileOfTheFolderAtTheRootAndUnpacksThemUnchanged) {
    trvtest::TempDir dir;
    const fs::path source = dir / "source";
    fs::create_directories(source / "sub");
    std::ofstream(source / "20261218103015123.json") << "{\"a\": 1}";
    std::ofstream(source / "LayerList.json") << "{\"layerList\": []}";
    std::ofstream(source / "sub" / "ignored.json") << "{}";
    // The link points to a regular file, so a packer that followed links would add it as a third
    // entry.
    fs::create_symlink(source / "LayerList.json", source / "link.json");

    const fs::path archive = dir / "out.rvlp";
    // The target exists beforehand, so this also covers replacing an old file that is no zip.
    std::ofstream(archive) << "the old file";
    Common::CreateZipFromFolder(source.string(), archive.string());
    // Compares names and order: the digits of the first name sort before the letter L.
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"20261218103015123.json", "LayerList.json"}))
        << "plain files only, no folders, no links";

    const fs::path target = dir / "target";
    // The test creates the target folder before unpacking, here and for the empty archive below.
    fs::create_directories(target);
    Common::ExtractZipToFolder(archive.string(), target.string());
    EXPECT_EQ(trvtest::ReadFile(target / "20261218103015123.json"), "{\"a\": 1}");
    EXPECT_EQ(trvtest::ReadFile(target / "LayerList.json"), "{\"layerList\": []}");

    // An empty folder still gives an archive, which unpacks to nothing.
    const fs::path empty = dir / "empty";
    fs::create_directories(empty);
    Common::CreateZipFromFolder(empty.string(), (dir / "empty.rvlp").string());
    const fs::path none = dir / "none";
    fs::create_directories(none);
    Common::ExtractZipToFolder((dir / "empty.rvlp").string(), none.string());
    EXPECT_TRUE(fs::is_empty(none));
}

// An archive name as long as the file system allows is written; nothing but
// the archive is left beside it.
TEST(ZipFolder, AnArchiveNameOfTheFileSystemsLengthIsWritten) {
    trvtest::TempDir dir;
    fs::create_directories(dir / "source");
    std::ofstream(dir / "source" / "a.json") << "{}";
    fs::create_directories(dir / "out");
    // 255 bytes is the usual limit for one file name on Linux. At that length there is no room to
    // lengthen the name for a temporary file beside the archive, and 249 lies just below the
    // limit.
    for (std::size_t length : {249u, 255u}) {
        SCOPED_TRACE(length);
        // The extension takes five characters, so length - 5 letters give the exact length: 250 +
        // 5 = 255.
        const fs::path archive = dir / "out" / (std::string(length - 5, 'n') + ".rvlp");
        std::ofstream(archive) << "the old file";
        ASSERT_NO_THROW(Common::CreateZipFromFolder((dir / "source").string(), archive.string()));
        EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"a.json"}));
        fs::remove(archive);
        // With the archive removed, whatever is still in the folder would be a leftover of the
        // packing.
        EXPECT_TRUE(fs::is_empty(dir / "out"));
    }
}

TEST(ZipFolder, AFailedPackKeepsTheOldTarget) {
    trvtest::TempDir dir;
    fs::create_directories(dir / "source");
    std::ofstream(dir / "source" / "a.json") << "{}";
    // A missing source folder must fail without creating a target.
    EXPECT_THROW(Common::CreateZipFromFolder((dir / "missing").string(), (dir / "new.rvlp").string()), std::exception);
    EXPECT_FALSE(fs::exists(dir / "new.rvlp"));
    // A folder in the target's place cannot be replaced: it stays with its content.
    fs::create_directories(dir / "taken.rvlp");
    std::ofstream(dir / "taken.rvlp" / "inside") << "keep me";
    EXPECT_THROW(Common::CreateZipFromFolder((dir / "source").string(), (dir / "taken.rvlp").string()), std::exception);
    EXPECT_EQ(trvtest::ReadFile(dir / "taken.rvlp" / "inside"), "keep me");
    // The two entries are source and taken.rvlp; a temporary file left by either failed call would
    // make it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "no half archive left behind";

    // Root is not bound by permission bits, so the rest would prove nothing there. The checks
    // above have already run by then.
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    const fs::path target = dir / "old.rvlp";
    std::ofstream(target) << "keep me";
    // Only the file is read-only. Its folder stays writable, so the system would allow a rename
    // over the file, and the packer must refuse all the same.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_THROW(Common::CreateZipFromFolder((dir / "source").string(), target.string()), std::runtime_error);
    EXPECT_EQ(trvtest::ReadFile(target), "keep me");
}

TEST(ZipFolder, UnsafeOrDamagedArchivesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::string good = "{\"ok\": true}";
    const Case cases[] = {
        {"an entry climbing out",
         [&](const fs::path& p) {
             // The harmless entry comes first, so an unpacker that checked names only while
             // writing would leave a.json behind and fail the check for an empty target.
             makeArchive(p, {{"a.json", good, {}}, {"../evil.json", good, {}}});
         }},
        {"an entry deeper out",
         [&](const fs::path& p) {
             // The path goes down one level and up two, so it ends one folder above the target
             // although it does not begin with dots.
             makeArchive(p, {{"sub/../../evil.json", good, {}}});
         }},
        {"an absolute entry",
         [&](const fs::path& p) {
             makeArchive(p, {{"/tmp/evil.json", good, {}}});
         }},
        {"a backslash path",
         [&](const fs::path& p) {
             // On Linux a backslash is an ordinary character in a name, but on Windows it
             // separates folders, so the name is refused on either reading.
             makeArchive(p, {{"..\\evil.json", good, {}}});
         }},
        {"a symbolic link",
         [&](const fs::path& p) {
             makeArchive(p, {{"a.json", good, {}}, {"link.json", "/etc/passwd", S_IFLNK | 0777}});
         }},
        {"a device",
         [&](const fs::path& p) {
             makeArchive(p, {{"dev.json", "", S_IFCHR | 0644}});
         }},
        {"duplicate names",
         [&](const fs::path& p) {
             // libzip refuses to add the same name twice, so the archive is made with two names
             // and patched afterwards. Both names have six characters, which keeps every offset in
             // the archive valid. The replacement changes the name in the entry's own header and
             // in the central directory.
             makeArchive(p, {{"a.json", good, {}}, {"b.json", "{\"b\": 2}", {}}});
             std::string bytes = trvtest::ReadFile(p);
             replaceAll(bytes, "b.json", "a.json");
             std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"a file that is also a folder",
         [&](const fs::path& p) {
             // The name "a" would have to be a file and a folder at once.
             makeArchive(p, {{"a", good, {}}, {"a/b.json", good, {}}});
         }},
        {"a truncated archive",
         [&](const fs::path& p) {
             // The central directory of a zip stands at its end, so cutting the file in half
             // removes it.
             makeArchive(p, {{"a.json", std::string(5000, 'x'), {}}, {"b.json", good, {}}});
             const std::string bytes = trvtest::ReadFile(p);
             std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
         }},
        {"a damaged entry",
         [&](const fs::path& p) {
             // A local header has 30 bytes and the name six, so without extra fields the data
             // starts at byte 36 and byte 40 lies inside it. The directory stays intact, and only
             // reading the content can reveal the damage.
             makeArchive(p, {{"a.json", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {}}});
             std::string bytes = trvtest::ReadFile(p);
             bytes[40] = static_cast<char>(bytes[40] ^ 0x55);  // inside the compressed data
             std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"no zip at all", [&](const fs::path& p) { std::ofstream(p) << "PK but not really"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trvtest::TempDir dir;
        const fs::path archive = dir / "in.rvlp";
        c.make(archive);
        // The target lies two folders deep, so that entries climbing out of it would land inside
        // the temporary directory, where the checks below look for them: "../evil.json" would
        // become work/evil.json.
        const fs::path target = dir / "work" / "inner";
        fs::create_directories(target);
        EXPECT_THROW(Common::ExtractZipToFolder(archive.string(), target.string()), std::runtime_error);
        EXPECT_FALSE(fs::exists(dir / "work" / "evil.json"));
        EXPECT_FALSE(fs::exists(dir / "evil.json"));
        EXPECT_FALSE(fs::exists(target / "link.json"));
        // This damage comes to light only while the entry is being unpacked, so the target is not
        // required to be empty in this case.
        if (std::string(c.what) != "a damaged entry") {
            EXPECT_TRUE(fs::is_empty(target)) << "nothing written";
        }
    }
}

TEST(ZipFolder, CapsOnEntriesAndSize) {
    trvtest::TempDir dir;
    const fs::path archive = dir / "big.rvlp";
    makeArchive(archive, {{"a.json", std::string(2000, 'a'), {}}, {"b.json", std::string(2000, 'b'), {}}});
    fs::create_directories(dir / "t1");
    // The first cap is the number of entries, the second the total unpacked size in bytes. Here
    // 4000 bytes are well below 1 MiB, so the two entries against a cap of one cause the refusal.
    EXPECT_THROW(Common::ExtractZipToFolder(archive.string(), (dir / "t1").string(), {1, 1u << 20}),
                 std::runtime_error);
    fs::create_directories(dir / "t2");
    // Each entry of 2000 bytes fits into 3000 by itself; only their sum of 4000 exceeds the cap.
    EXPECT_THROW(Common::ExtractZipToFolder(archive.string(), (dir / "t2").string(), {10, 3000}), std::runtime_error);
    EXPECT_TRUE(fs::is_empty(dir / "t2"));
    fs::create_directories(dir / "t3");
    // Both caps are met exactly, which shows that they are inclusive.
    EXPECT_NO_THROW(Common::ExtractZipToFolder(archive.string(), (dir / "t3").string(), {2, 4000}));
}

}  // namespace
