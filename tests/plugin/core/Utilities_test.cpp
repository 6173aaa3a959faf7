// Utility services: encodings, counting, fixed fields, Pascal strings, paths,
// files and folders, time stamps and colours.
#include "core/Utilities.h"

#include "core/Globals.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/TwoWriters.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs with a Globals block whose UI language is the given one.
class WithLanguage {
  public:
    // Points the global g at a block of its own and remembers the previous pointer. Code under
    // test that reads g sees this language until the object goes out of scope, so the object needs
    // a name; a temporary would end at once. strcpy does not check the length, so the language has
    // to fit the UILanguage field.
    explicit WithLanguage(const char* language) : saved_(g), block_(std::make_unique<Globals>()) {
        std::strcpy(block_->UILanguage, language);
        g = block_.get();
    }
    // The body runs before the members are destroyed, so g points back at the old block before
    // this one is freed. Nested objects have to end in reverse order, which scopes ensure.
    ~WithLanguage() { g = saved_; }

  private:
    // Not owned, and possibly null; it is just put back.
    Globals* saved_;
    std::unique_ptr<Globals> block_;
};

struct EncodingCase {
    const char* language;
    const char* systemEncoding;
    const char* legacy;  // bytes in the legacy encoding
    const char* utf8;
};

class SystemEncoding : public ::testing::TestWithParam<EncodingCase> {};

// The two conversions take no encoding argument; they find it through the language in g, so lang
// has to live across both. Despite MacRoman in their names they use the encoding of that language,
// for example CP932 for JAPANESE. Going there and back has to return the very same bytes.
TEST_P(SystemEncoding, RoundTripsThroughUtf8) {
    const EncodingCase& c = GetParam();
    WithLanguage lang(c.language);
    EXPECT_STREQ(c.systemEncoding, SystemEncodingForLanguage(c.language));
    std::string utf8, back;
    ASSERT_EQ(0, ConvertMacRomanToUtf8(c.legacy, utf8));
    EXPECT_EQ(c.utf8, utf8);
    ASSERT_EQ(0, ConvertUtf8ToMacRoman(utf8.c_str(), back));
    EXPECT_EQ(c.legacy, back);
}

// The German literals are split because a hex escape takes in every hex digit that follows:
// "\x9Fber" would read b and e as part of the number. Adjacent literals are joined only after the
// escapes have been read.
INSTANTIATE_TEST_SUITE_P(
    Languages, SystemEncoding,
    ::testing::Values(EncodingCase{"ENGLISH", "MACINTOSH", "caf\x8E \xA5", "caf\xC3\xA9 \xE2\x80\xA2"},
                      EncodingCase{"GERMAN", "MACINTOSH",
                                   "\x9F"
                                   "ber",
                                   "\xC3\xBC"
                                   "ber"},
                      EncodingCase{"JAPANESE", "CP932", "\x83\x76\x83\x8D\x83\x62\x83\x5E",
                                   "\xE3\x83\x97\xE3\x83\xAD\xE3\x83\x83\xE3\x82\xBF"},
                      EncodingCase{"RUSSIAN", "MAC-CYRILLIC", "\x8C\xE8\xF0", "\xD0\x9C\xD0\xB8\xD1\x80"},
                      EncodingCase{"SIMPLIFIEDCHINESE", "EUC-CN", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
                      EncodingCase{"TRADITIONALCHINESE", "BIG5", "\xA4\xA4\xA4\xE5", "\xE4\xB8\xAD\xE6\x96\x87"}),
    [](const auto& info) { return std::string(info.param.language); });

// Three ways to fail share one string: a character the target encoding lacks, a sequence that ends
// after its first byte, and an input that is too long. It has to read "kept" after each, so a
// converter may not clear or partly fill its output before it knows that it succeeded.
TEST(Conversion, FailureLeavesTheOutputAlone) {
    WithLanguage lang("ENGLISH");
    std::string out = "kept";
    EXPECT_NE(0, ConvertUtf8ToMacRoman("\xE4\xB8\xAD", out));  // no such character in Mac Roman
    EXPECT_EQ("kept", out);
    EXPECT_NE(0, ConvertTextEncoding("UTF-8", "MACINTOSH", "a\xC3", out));  // cut sequence
    EXPECT_EQ("kept", out);
    // Both encodings are the same and the text is plain ASCII, so length is the only reason to
    // refuse. An input of exactly kConvertCapacity bytes is already too long.
    EXPECT_NE(0, ConvertTextEncoding("UTF-8", "UTF-8", std::string(kConvertCapacity, 'x'), out));  // over the limit
    EXPECT_EQ("kept", out);
}

TEST(Conversion, FixedFieldIsCutOnACharacterBoundary) {
    WithLanguage lang("ENGLISH");
    char field[5];
    std::memset(field, 'z', sizeof field);
    // In UTF-8 the whole text needs 2 + 2 + 2 bytes and a terminator, 7 in all. Five bytes hold a,
    // b, one two-byte letter and the terminator. The cut still returns 0, unlike the over-long
    // input to the string version.
    ASSERT_EQ(0, ConvertMacRomanToUtf8("ab\x8E\x8E", field, sizeof field));  // a b e-acute e-acute
    EXPECT_STREQ("ab\xC3\xA9", field);
}

struct CountCase {
    const char* name;
    const char* language;
    const char* text;
    int count;
};

class CharacterCount : public ::testing::TestWithParam<CountCase> {};

// The character set follows the language in g and is not always the system encoding tested above:
// ENGLISH text is counted as UTF-8 here, although its system encoding is MACINTOSH. Text that is
// malformed in its set gives -1, so callers have to tell that from a length.
TEST_P(CharacterCount, CountsInTheLanguagesCharacterSet) {
    WithLanguage lang(GetParam().language);
    EXPECT_EQ(GetParam().count, CountTextChars(GetParam().text));
}

// "caf\xE9" ends in a byte that is incomplete as UTF-8, yet FRENCH counts 4, because each byte is
// one character there. The Japanese and Chinese rows hold four bytes and count 2.
INSTANTIATE_TEST_SUITE_P(Texts, CharacterCount,
                         ::testing::Values(CountCase{"Utf8", "ENGLISH", "caf\xC3\xA9", 4},
                                           CountCase{"Empty", "ENGLISH", "", 0},
                                           CountCase{"BrokenUtf8", "ENGLISH", "bad\xC3", -1},
                                           CountCase{"ShiftJis", "JAPANESE", "\x83\x76\x83\x8D", 2},
                                           CountCase{"MacRoman", "FRENCH", "caf\xE9", 4},
                                           CountCase{"Big5", "TRADITIONALCHINESE", "\xA4\xA4\xA4\xE5", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The capacity is the size of the field with its terminator, so a capacity of 4 leaves three bytes
// for text.
struct CutCase {
    const char* name;
    const char* text;
    std::size_t capacity;
    const char* encoding;
    const char* expected;
};

class TextField : public ::testing::TestWithParam<CutCase> {};

TEST_P(TextField, NeverSplitsACharacter) {
    char field[32];
    // The filler makes a missing terminator or a byte written too far visible. The array is larger
    // than any capacity in the table, so reading the byte just past the field stays inside it.
    std::memset(field, 'z', sizeof field);
    CopyTextField(field, GetParam().capacity, GetParam().text, GetParam().encoding);
    EXPECT_STREQ(GetParam().expected, field);
    EXPECT_EQ('z', field[GetParam().capacity]);  // nothing written past the field
}

// In "a" followed by a three-byte character, capacity 4 leaves room for three bytes and the
// character would end at the fourth, so just "a" is kept; capacity 5 keeps it all. In the CP932
// row with capacity 2 only one byte fits, which is half of the first character, so the field
// becomes empty.
INSTANTIATE_TEST_SUITE_P(Cuts, TextField,
                         ::testing::Values(CutCase{"Ascii", "abcdef", 4, "UTF-8", "abc"},
                                           CutCase{"Utf8ThreeBytesLeftOut", "a\xE3\x83\x97", 4, "UTF-8", "a"},
                                           CutCase{"Utf8ThreeBytesFit", "a\xE3\x83\x97", 5, "UTF-8", "a\xE3\x83\x97"},
                                           CutCase{"Utf8TwoBytesLeftOut", "ab\xC3\xA9", 4, "UTF-8", "ab"},
                                           CutCase{"Cp932SecondCharacterLeftOut", "a\x83\x76\x83\x8D", 5, "CP932",
                                                   "a\x83\x76"},
                                           CutCase{"Cp932FirstCharacterLeftOut",
                                                   "\x83\x76"
                                                   "b",
                                                   2, "CP932", ""},
                                           CutCase{"MacRoman", "\x8E\x8E\x8E", 3, "MACINTOSH", "\x8E\x8E"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each legacy double-byte encoding's lead-byte ranges at their edges: a cut
// after "A" and the byte keeps the byte when it stands alone and drops it
// when it starts a two-byte character.
TEST(LegacyEncodings, LeadByteRangesAtTheirEdges) {
    // Spellings of an encoding that have to behave alike share one row of bytes. The CP932 group
    // has two lead ranges, 0x81 to 0x9F and 0xE0 to 0xFC, with single bytes between them. The
    // second group has one range, 0x81 to 0xFE, and EUC-CN is held to it as well.
    const struct {
        std::vector<const char*> encodings;
        std::vector<std::pair<unsigned char, bool>> bytes;  // byte, starts a two-byte character
    } cases[] = {
        {{"CP932", "SHIFT-JIS", "SHIFT_JIS", "SJIS"},
         {{0x7F, false},
          {0x80, false},
          {0x81, true},
          {0x9F, true},
          {0xA0, false},
          {0xDF, false},
          {0xE0, true},
          {0xFC, true},
          {0xFD, false},
          {0xFF, false}}},
        {{"EUC-CN", "BIG5", "Big5", "GB18030"},
         {{0x7F, false}, {0x80, false}, {0x81, true}, {0xA1, true}, {0xFE, true}, {0xFF, false}}},
    };
    for (const auto& c : cases)
        for (const char* encoding : c.encodings)
            for (const auto& [byte, lead] : c.bytes) {
                // The byte under test stands second and 0x40 is there to be its partner. The cast
                // is needed because values above 0x7F do not fit a signed char inside braces
                // without narrowing.
                const char text[] = {'A', static_cast<char>(byte), '\x40', 'B', '\0'};
                // With a limit of 2 the cut falls right after the byte. For 0x81 that would split
                // a pair, so 1 is returned and just "A" stays; for 0x80 the byte is whole and 2 is
                // returned.
                EXPECT_EQ(lead ? 1u : 2u, CharBoundaryPrefix(text, 2, encoding))
                    << encoding << " byte 0x" << std::hex << int(byte);
                // A whole two-byte character fits.
                EXPECT_EQ(3u, CharBoundaryPrefix(text, 3, encoding)) << encoding << " byte 0x" << std::hex << int(byte);
            }
}

// A null pointer counts as blank, so callers need no check of their own before asking.
TEST(Whitespace, EmptyAndBlankTextsAreAllWhitespace) {
    EXPECT_TRUE(IsAllWhitespace(nullptr));
    EXPECT_TRUE(IsAllWhitespace(""));
    EXPECT_TRUE(IsAllWhitespace(" \t\r\n"));
    EXPECT_FALSE(IsAllWhitespace("  x "));
}

// A Pascal string keeps its length in the first byte and has no terminator. The conversions work
// in place: the text moves up by one byte to make room for the length and moves back on the return
// trip. The buffer has to have room for that shift.
TEST(PascalStrings, ConvertBothWaysAndRefuseLongTexts) {
    char text[300] = "hello";
    ASSERT_TRUE(SUctopstr(text));
    // The length byte is read as unsigned because plain char may be signed, and lengths above 127
    // would then come out negative.
    EXPECT_EQ(5, static_cast<unsigned char>(text[0]));
    EXPECT_EQ(0, std::memcmp(text + 1, "hello", 5));
    unsigned char copy[300];
    SUpstrcpy(copy, reinterpret_cast<unsigned char*>(text));
    SUptocstr(copy);
    EXPECT_STREQ("hello", reinterpret_cast<char*>(copy));

    // One byte can count to 255, so 256 characters are the shortest text that has to be refused.
    // The text has to be unchanged afterwards, so the length is checked before anything moves.
    std::string longText(256, 'x');
    std::strcpy(text, longText.c_str());
    EXPECT_FALSE(SUctopstr(text));
    EXPECT_EQ(longText, text);
}

struct JoinCase {
    const char* what;
    const char* folder;
    const char* name;
    const char* file;          // JoinPathAndFileName
    const char* folderResult;  // JoinPathAndFolderName
};

class PathJoin : public ::testing::TestWithParam<JoinCase> {};

// The two functions differ only at the end of the result: the folder version makes sure of one
// closing slash, the file version adds nothing after the name.
TEST_P(PathJoin, PutsExactlyOneSlashBetween) {
    char out[kPathCapacity];
    ASSERT_EQ(0, JoinPathAndFileName(GetParam().folder, GetParam().name, out));
    EXPECT_STREQ(GetParam().file, out);
    ASSERT_EQ(0, JoinPathAndFolderName(GetParam().folder, GetParam().name, out));
    EXPECT_STREQ(GetParam().folderResult, out);
}

// An empty folder gives the bare name "c" and not "/c", which would turn a relative name into one
// at the root. A slash the name already ends with is kept and not doubled, and an empty name
// leaves the folder with its slash.
INSTANTIATE_TEST_SUITE_P(Paths, PathJoin,
                         ::testing::Values(JoinCase{"FolderWithSlash", "/a/b/", "c", "/a/b/c", "/a/b/c/"},
                                           JoinCase{"FolderWithoutSlash", "/a/b", "c", "/a/b/c", "/a/b/c/"},
                                           JoinCase{"NoFolder", "", "c", "c", "c/"},
                                           JoinCase{"NameWithSlash", "/a", "c/", "/a/c/", "/a/c/"},
                                           JoinCase{"NoName", "/a", "", "/a/", "/a/"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(PathJoin, TooLongAPathFailsAndWritesNothing) {
    // The joined path needs 600 + 1 + 423 = 1024 characters and one more byte for the terminator,
    // which is one too many. With a name of 422, used at the end of the test, text and terminator
    // fill the 1024 bytes exactly.
    const std::string folder(600, 'a'), name(423, 'b');  // 600 + 423 + 1 = 1024
    char out[kPathCapacity] = "untouched";
    EXPECT_EQ(kQVUnknownErr, JoinPathAndFileName(folder.c_str(), name.c_str(), out));
    EXPECT_STREQ("untouched", out);
    char small[8];
    // The joined text would be 4 + 1 + 5 = 10 characters, more than the 8 bytes passed in. The
    // size has to be given here because the default is not that of this small buffer.
    EXPECT_EQ(kQVUnknownErr, JoinPathAndFileName("/abc", "defgh", small, sizeof small));
    EXPECT_EQ(0, JoinPathAndFileName(folder.c_str(), std::string(422, 'b').c_str(), out));
}

struct ExtensionCase {
    const char* name;
    const char* path;
    const char* extension;
    const char* expected;
};

class Extension : public ::testing::TestWithParam<ExtensionCase> {};

// The path is edited in place, so the buffer has to have room for an extension longer than the old
// one. The new extension brings its own dot.
TEST_P(Extension, ReplacesOnlyTheFileNamesExtension) {
    char path[kPathCapacity];
    std::strcpy(path, GetParam().path);
    ASSERT_EQ(0, ReplaceExtension(path, GetParam().extension));
    EXPECT_STREQ(GetParam().expected, path);
}

// "/a.b/job" has its only dot in a folder name, so the extension is added: cutting at the last dot
// of the whole path would give "/a.krp". With two dots in the file name just the last part goes,
// and "job.x.y" becomes "job.x.z".
INSTANTIATE_TEST_SUITE_P(Paths, Extension,
                         ::testing::Values(ExtensionCase{"Replaced", "/a/job.ai", ".krp", "/a/job.krp"},
                                           ExtensionCase{"DotInTheFolder", "/a.b/job", ".krp", "/a.b/job.krp"},
                                           ExtensionCase{"LastOfTwo", "job.x.y", ".z", "job.x.z"},
                                           ExtensionCase{"Added", "job", ".z", "job.z"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkFolder, IsBuiltBelowHomeFromHostVersionAndLanguage) {
    char out[kPathCapacity];
    ASSERT_EQ(0, BuildWorkFolderPath("/home/u", 29, "ENGLISH", out));
    EXPECT_STREQ("/home/u/Tavoro/Trevani/AI29/ENGLISH", out);
    // An empty home folder is refused; otherwise the result would be a path starting at the root
    // of the file system.
    EXPECT_NE(0, BuildWorkFolderPath("", 29, "ENGLISH", out));

    trvtest::TempHome home;
    WithLanguage lang("JAPANESE");
    // g is the block that lang installed, so the version set here disappears with it and does not
    // reach other tests.
    g->HostMajorVersion = 28;
    ASSERT_EQ(0, GetWorkFolderPath(out));
    EXPECT_EQ((home.path() / "Tavoro/Trevani/AI28/JAPANESE").string(), out);
}

TEST(Files, CopyReplacesTheDestinationWholeAndReportsFailure) {
    trvtest::TempDir dir;
    const std::string data(10000, 'q');
    std::ofstream(dir / "src", std::ios::binary) << data;
    std::ofstream(dir / "dst", std::ios::binary) << "old";
    ASSERT_EQ(0, MyCopyFile((dir / "src").c_str(), (dir / "dst").c_str()));
    EXPECT_EQ(data, trvtest::ReadFile(dir / "dst"));
    // Two entries, src and dst: the copy left nothing else in the folder.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));  // no temp left

    EXPECT_EQ(kQVUnknownErr, MyCopyFile((dir / "missing").c_str(), (dir / "dst").c_str()));
    EXPECT_EQ(kQVUnknownErr, MyCopyFile((dir / "src").c_str(), (dir / "no/such/dst").c_str()));
    // The destination is an existing folder with something in it; it must not be replaced or
    // written into. The count of three below is src, dst and this folder.
    fs::create_directories(dir / "folder/inside");
    EXPECT_EQ(kQVUnknownErr, MyCopyFile((dir / "src").c_str(), (dir / "folder").c_str()));
    EXPECT_EQ(3, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));  // no temp left
    EXPECT_EQ(data, trvtest::ReadFile(dir / "dst"));
}

// The file system refuses the bytes part way (a file-size limit): the copy
// fails and the old destination stays whole, with no temporary file left.
TEST(Files, FailedWriteKeepsTheOldDestinationWhole) {
    trvtest::TempDir dir;
    const std::string data(64 * 1024, 'q'), old(3000, 'o');
    std::ofstream(dir / "src", std::ios::binary) << data;
    std::ofstream(dir / "dst", std::ios::binary) << old;
    // The limit of 16 KiB lies above the old file's 3000 bytes and below the 64 KiB to be copied,
    // so the copy can start but not finish. The count of two entries is taken inside the callback,
    // straight after the failed copy.
    EXPECT_TRUE(trvtest::HoldsWithFileSizeLimit(16 * 1024, [&] {
        return MyCopyFile((dir / "src").c_str(), (dir / "dst").c_str()) == kQVUnknownErr &&
               std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()) == 2;
    }));
    EXPECT_EQ(old, trvtest::ReadFile(dir / "dst"));
}

// ReplaceFileWith opens the file and hands its descriptor to the callback, whose result says
// whether all bytes were written. The mode applies when the target is new; an existing target
// keeps its own, as the next test shows.
bool WriteText(const fs::path& path, const std::string& text, int mode = 0644) {
    return ReplaceFileWith(path.c_str(), mode, [&](int fd) { return WriteAllBytes(fd, text.data(), text.size()); });
}

TEST(Files, ReplacingFollowsLinksKeepsModesAndWritesFifosDirectly) {
    trvtest::TempDir dir;
    fs::create_directories(dir / "real");
    std::ofstream(dir / "real/a.json") << "old";
    ::chmod((dir / "real/a.json").c_str(), 0600);
    // A relative link is resolved from the folder the link is in, not from the working directory,
    // so the writer has to do the same to find real/a.json.
    fs::create_symlink("real/a.json", dir / "link.json");
    fs::create_symlink(dir / "link.json", dir / "link2.json");  // a link to a link
    // The target does not exist yet. Writing through the link has to create real/b.json and leave
    // the link in place.
    fs::create_symlink("real/b.json", dir / "dangling.json");
    ASSERT_TRUE(WriteText(dir / "link2.json", "new"));
    ASSERT_TRUE(WriteText(dir / "dangling.json", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
    EXPECT_EQ("new", trvtest::ReadFile(dir / "real/a.json"));
    EXPECT_EQ("made", trvtest::ReadFile(dir / "real/b.json"));
    struct stat st {};
    ASSERT_EQ(0, ::stat((dir / "real/a.json").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);  // the user's mode, not the writer's 0644
    ASSERT_EQ(0, ::stat((dir / "real/b.json").c_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 0777);
    // Just a.json and b.json: no temporary was left in the folder the links lead to.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()));

    // A link to itself never reaches a file. The write has to fail and leave the link, not replace
    // it with a file.
    fs::create_symlink("loop.json", dir / "loop.json");
    EXPECT_FALSE(WriteText(dir / "loop.json", "x"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop.json"));

    // A FIFO with a reader waiting: written as it is, still a FIFO afterwards.
    ASSERT_EQ(0, ::mkfifo((dir / "port").c_str(), 0600));
    // O_NONBLOCK lets the open return although nobody is writing yet. The reader has to be there
    // before WriteText, because opening a FIFO for writing normally waits for one.
    const int reader = ::open((dir / "port").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(WriteText(dir / "port", "IN;"));
    // The zeros end the text after the three bytes that are read, so it can be compared as a C
    // string.
    char got[8] = {};
    EXPECT_EQ(3, ::read(reader, got, sizeof got));
    ::close(reader);
    EXPECT_STREQ("IN;", got);
    ASSERT_EQ(0, ::lstat((dir / "port").c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// A run killed while it writes `target`: its temporary file stays behind.
void KilledWhileWriting(const fs::path& target) {
    EXPECT_TRUE(trvtest::KilledWhileWriting(1, [&] { WriteText(target, "the whole text"); }));
}

// Names up to the file system's limit are written, the temporary beside them
// being short. A killed run's temporary is removed by the next write of the
// same target; nothing else in the folder is touched.
TEST(Files, LongNamesAreWrittenAndTheNextWriteRemovesAKilledRunsTemporary) {
    struct Case {
        const char* what;
        std::string name;
    };
    // 125 letters of two bytes and the five bytes of "a.plt" make 255 bytes but only 130
    // characters. The limit is counted in bytes, so a count of characters would misjudge this
    // name.
    std::string twoByte;
    for (int i = 0; i < 125; ++i) twoByte += "\xc3\xa9";
    const Case cases[] = {
        {"255 bytes", std::string(251, 'n') + ".plt"},
        {"249 bytes", std::string(245, 'n') + ".plt"},
        {"255 bytes of two-byte letters", twoByte + "a.plt"},
        {"short", "a.plt"},
    };
    trvtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / "out";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path target = folder / c.name;
        ASSERT_TRUE(WriteText(target, "first"));
        EXPECT_EQ(trvtest::ReadFile(target), "first");
        // Names like ours, but not of this target's temporaries.
        const std::string alike = "." + c.name.substr(0, 32) + "~00000000.tmpABCDEF";
        std::ofstream(folder / alike) << "someone else's";
        std::ofstream(folder / ".x.tmpABCDEF") << "someone else's";
        // The temporary of another target in the same folder, which writes to this target have to
        // leave alone.
        KilledWhileWriting(folder / "other.plt");
        KilledWhileWriting(target);
        const std::vector<std::string> beforeNextWrite = NamesIn(folder);
        // The five are the target, the two look-alikes and the two temporaries left by the killed
        // runs; other.plt itself was never finished.
        ASSERT_EQ(beforeNextWrite.size(), 5u);
        // Killed a moment ago, it is not told from a live writer's not yet locked: it stays.
        ASSERT_TRUE(WriteText(target, "young"));
        EXPECT_EQ(NamesIn(folder), beforeNextWrite);
        // The look-alikes and the temporary of other.plt are in this folder too, so age alone must
        // not be the reason for a removal.
        trvtest::AgeFilesIn(folder, 3600);
        ASSERT_TRUE(WriteText(target, "second"));
        EXPECT_EQ(trvtest::ReadFile(target), "second");
        std::vector<std::string> after = NamesIn(folder);
        EXPECT_EQ(after.size(), 4u);
        // Four names remain, and each was there before. Together these checks say that exactly one
        // file went and that the write left no new temporary in its place.
        for (const std::string& name : after)
            EXPECT_NE(std::find(beforeNextWrite.begin(), beforeNextWrite.end(), name), beforeNextWrite.end()) << name;
        EXPECT_NE(std::find(after.begin(), after.end(), alike), after.end());
    }
}

// A temporary another writer still holds is not stale: both writes finish.
TEST(Files, ALiveWritersTemporaryStays) {
    trvtest::TempDir dir;
    const fs::path target = dir / "job.plt";
    // The pipes fix the order of events without sleeping: the child reports on ready when its
    // temporary is written and waits on go until the parent has finished its own write.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(20);
        // The child stops inside the callback, so its temporary is open and not yet moved into
        // place while the parent writes. The alarm ends the child if the parent never answers, and
        // _exit leaves without running the test program's exit handlers a second time.
        const bool ok = ReplaceFileWith(target.c_str(), 0644, [&](int fd) {
            char c = 0;
            return WriteAllBytes(fd, "child", 5) && ::write(ready[1], "r", 1) == 1 && ::read(go[0], &c, 1) == 1;
        });
        ::_exit(ok ? 0 : 1);
    }
    char c = 0;
    // Blocks until the child has written its bytes. A parent that wrote earlier might find no
    // temporary to spare.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_TRUE(WriteText(target, "parent"));
    EXPECT_EQ(NamesIn(dir.path()).size(), 2u) << "the child's temporary is still there";
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    // waitpid can return early when a signal arrives, so it is called again until it gives the
    // child's status.
    while (::waitpid(pid, &status, 0) < 0) {}
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child was released after the parent had written, so its replacement comes last and its
    // text is the one that stays.
    EXPECT_EQ(trvtest::ReadFile(target), "child");
    EXPECT_EQ(NamesIn(dir.path()).size(), 1u);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

// Two processes writing one file at once: no write fails, the file is always
// one of them whole, and no temporary is left.
TEST(Files, TwoProcessesWritingOneFileAtOnceBothSucceed) {
    trvtest::TempDir dir;
    const fs::path target = dir / "job.plt";
    // The texts differ in letter and in length, so a mixture of both, or a short text with the
    // tail of the long one, equals neither.
    const std::string texts[2] = {std::string(3000, 'a'), std::string(2000, 'b')};
    // The callback returns an empty string for success and otherwise a description, which is
    // printed with the count of failures.
    const trvtest::WritersResult r = trvtest::WriteTogether(2000, [&](int process, int i) -> std::string {
        if (!WriteText(target, texts[process])) return std::string("write failed: ") + std::strerror(errno);
        if (i % 16 != 0) return {};  // reading every write back would keep the writers apart
        const std::string now = trvtest::ReadFile(target);
        if (now != texts[0] && now != texts[1]) return "a file of " + std::to_string(now.size()) + " bytes";
        return {};
    });
    EXPECT_EQ(r.failures, 0) << r.first;
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"job.plt"});
}

// Replacing a file by renaming another over it needs write permission on the folder, not on the
// file. The folder is open to everyone here, so the refusal has to come from looking at the
// destination's own mode.
TEST(Files, ReadOnlyDestinationIsAFailureAndStaysWhole) {
    trvtest::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);  // anyone may make a temporary file here
    std::ofstream(dir / "ro.json") << "protected";
    ::chmod((dir / "ro.json").c_str(), 0444);
    std::ofstream(dir / "src") << "new";
    ::chmod((dir / "src").c_str(), 0644);
    // Run as an ordinary user, because a privileged one may write to a file of mode 0444. The
    // count of two entries, ro.json and src, shows that the refused writes left no temporary.
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        return !WriteText(dir / "ro.json", "new") &&
               MyCopyFile((dir / "src").c_str(), (dir / "ro.json").c_str()) == kQVUnknownErr &&
               trvtest::ReadFile(dir / "ro.json") == "protected" &&
               std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()) == 2;
    }));
    struct stat st {};
    ASSERT_EQ(0, ::stat((dir / "ro.json").c_str(), &st));
    EXPECT_EQ(0444u, st.st_mode & 0777);
}

TEST(Folders, MakeCopyAndDeleteWholeTrees) {
    trvtest::TempDir dir;
    const fs::path src = dir / "a/b/c";
    ASSERT_EQ(0, MyMakeSureDirectoryPathExists(src.c_str()));
    ASSERT_EQ(0, MyMakeSureDirectoryPathExists(src.c_str()));  // already there
    EXPECT_TRUE(ExistDirectory(src.c_str()));
    std::ofstream(src / "f.txt") << "f";
    std::ofstream(dir / "a/top.txt") << "t";
    EXPECT_TRUE(ExistFile((dir / "a/top.txt").c_str()));
    EXPECT_FALSE(ExistDirectory((dir / "a/top.txt").c_str()));

    // The destination's parent does not exist yet and is made on the way. The contents of a go
    // straight into deep, with no further folder named a between them.
    ASSERT_EQ(0, CopyFolderRecursive((dir / "a").c_str(), (dir / "copy/deep").c_str()));
    EXPECT_EQ("f", trvtest::ReadFile(dir / "copy/deep/b/c/f.txt"));
    EXPECT_EQ("t", trvtest::ReadFile(dir / "copy/deep/top.txt"));
    // A single file as the source is refused, not copied as if it were a tree of one.
    EXPECT_EQ(kQVUnknownErr, CopyFolderRecursive((dir / "a/top.txt").c_str(), (dir / "x").c_str()));

    EXPECT_EQ(0, DeleteDirectory((dir / "a").c_str()));
    EXPECT_FALSE(ExistFile((dir / "a").c_str()));
    // A folder that is already gone counts as deleted, while a path that names a file is an error,
    // so a wrong path does not cost the user a file.
    EXPECT_EQ(0, DeleteDirectory((dir / "a").c_str()));  // nothing to delete
    EXPECT_EQ(kQVFileNotFoundErr, DeleteDirectory((dir / "copy/deep/top.txt").c_str()));
}

TEST(Folders, DeleteReportsWhatItCouldNotRemove) {
    trvtest::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const fs::path mine = dir / "mine";
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        fs::create_directories(mine / "locked/inner");
        std::ofstream(mine / "locked/inner/f") << "f";
        ::chmod((mine / "locked/inner").c_str(), 0500);
        // Removing f needs write permission on the folder that holds it, and mode 0500 takes that
        // away. The mode is put back before returning, whatever the result, so that the temporary
        // folder can be cleared afterwards.
        const bool reported = DeleteDirectory((mine / "locked").c_str()) == kQVFileNotFoundErr;
        ::chmod((mine / "locked/inner").c_str(), 0700);
        return reported;
    }));
}

TEST(Time, StampIsSeventeenDigitsOfNow) {
    // Seventeen digits and the terminator fill this buffer exactly.
    char stamp[18];
    GetFormattedTime(stamp);
    ASSERT_EQ(17u, std::strlen(stamp));
    for (char c : std::string(stamp)) EXPECT_TRUE(c >= '0' && c <= '9');
    int16_t y, mo, d, h, mi, s, ms;
    GetCurrentDateTime(y, mo, d, h, mi, s, ms);
    EXPECT_GE(y, 2024);
    EXPECT_TRUE(mo >= 1 && mo <= 12);
    EXPECT_TRUE(ms >= 0 && ms <= 999);
    // The clock is read twice, once for the stamp and once for the fields, so only the year is
    // compared; the milliseconds could differ between the calls.
    EXPECT_EQ(std::to_string(y), std::string(stamp, 4));
}

TEST(Time, StampDoesNotFollowTheLocale) {
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale is changed. A failed change leaves the locale as it was, so the
    // skip has nothing to restore.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char stamp[18];
    GetFormattedTime(stamp);
    char out[kPathCapacity];
    BuildWorkFolderPath("/h", 29, "GERMAN", out);
    // Restored before the checks, so that their messages and the tests that follow run in the
    // earlier locale. A locale that groups digits could turn 2026 into 2.026, which the digit
    // count below would catch.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(17u, std::strspn(stamp, "0123456789"));
    EXPECT_STREQ("/h/Tavoro/Trevani/AI29/GERMAN", out);
}

struct ColourCase {
    const char* name;
    double cmyk[4];
    double rgb[3];
};

class Colour : public ::testing::TestWithParam<ColourCase> {};

// Each channel is (1 - ink) * (1 - black). For magenta 0.5 and black 0.5, green is 0.5 * 0.5 =
// 0.25, while red and blue, without ink of their own, are 1 * 0.5 = 0.5. Subtracting both inks
// from 1 would give 0 for green.
TEST_P(Colour, CmykBecomesClampedRgb) {
    double rgb[3];
    ConvertCmykToRgb(GetParam().cmyk, rgb);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(GetParam().rgb[i], rgb[i]);
}

// The last two rows leave the range on purpose: a cyan of -1 must not make red brighter than 1,
// and a black of 2 must not give a negative channel.
INSTANTIATE_TEST_SUITE_P(Colours, Colour,
                         ::testing::Values(ColourCase{"White", {0, 0, 0, 0}, {1, 1, 1}},
                                           ColourCase{"Cyan", {1, 0, 0, 0}, {0, 1, 1}},
                                           ColourCase{"MagentaAndBlack", {0, 0.5, 0, 0.5}, {0.5, 0.25, 0.5}},
                                           ColourCase{"BelowZeroClamped", {-1, 0, 0, 0}, {1, 1, 1}},
                                           ColourCase{"AboveOneClamped", {0, 0, 0, 2}, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Colour, GrayIsInverted) {
    double rgb[3];
    ConvertGrayToRgb(0.25, rgb);
    EXPECT_DOUBLE_EQ(0.75, rgb[0]);
    EXPECT_DOUBLE_EQ(0.75, rgb[2]);
    ConvertGrayToRgb(1.5, rgb);
    EXPECT_DOUBLE_EQ(0.0, rgb[1]);
}

}  // namespace
