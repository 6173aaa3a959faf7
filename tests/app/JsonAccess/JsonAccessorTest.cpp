// The file layer's reading rules (strict JSON, encodings, depth, nulls, keys) and its
// whole-file writes, through the preset list and preset classes.
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"

#include "JsonFileTestSupport.h"
#include "support/TwoWriters.h"
#include "support/Unprivileged.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using JsonAccess::ReadStatus;
using JsonAccess::Data::PresetInfoJson;
using JsonAccess::Data::PresetNameListJson;
namespace fs = std::filesystem;

// The tests below take their working folder and the log they count lines in from this base.
class JsonAccessorTest : public jsontest::LoggedTest {};

// The order of a directory iterator is unspecified, so the names are sorted. Two listings of an
// unchanged folder then compare equal.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Many cases are made from this text by replacing a piece of it, so its spacing matters as much as
// its content: a search for "modelType": 5 must match exactly.
const std::string kList =
    R"({"schemaVersion": "1.00", "modelType": 5, "presetList": [{"presetId": "a", "presetName": "b", "favoriteType": 2}]})";

// Gives that many opening brackets followed by as many closing ones, so Nested(2) is "[[]]".
std::string Nested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "[";
    for (int i = 0; i < levels; ++i) s += "]";
    return s;
}

// Changes the first match only. A search text that is not found fails the test, so a later edit of
// the fixture cannot quietly turn a case into a plain copy of it.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto pos = text.find(from);
    // ADD_FAILURE is used because a fatal assertion needs a function returning void. The text then
    // goes back unchanged.
    if (pos == std::string::npos) ADD_FAILURE() << "no '" << from << "' in fixture";
    else text.replace(pos, from.size(), to);
    return text;
}

struct ReadCase {
    const char* name;
    std::string text;
    ReadStatus status;
};

TEST_F(JsonAccessorTest, StrictReadingRules) {
    // The root object counts as level 1 in the depth cases, so Nested(63) reaches level 64 and
    // reads, while Nested(64) reaches 65 and fails. The first "{" of the fixture is the root's,
    // which puts the extra key at the top. Depth and number range are checked even under keys that
    // are otherwise skipped.
    const ReadCase cases[] = {
        {"well formed", kList, ReadStatus::Ok},
        {"white space after the root", kList + " \n\t ", ReadStatus::Ok},
        {"line comment", "// list\n" + kList, ReadStatus::Failed},
        {"block comment", Replace(kList, "\"modelType\"", "/* m */ \"modelType\""), ReadStatus::Failed},
        {"trailing comma in object", Replace(kList, "\"favoriteType\": 2", "\"favoriteType\": 2,"), ReadStatus::Failed},
        {"trailing comma in array", Replace(kList, "2}]", "2},]"), ReadStatus::Failed},
        {"text after the root", kList + " x", ReadStatus::Failed},
        {"second root", kList + " {}", ReadStatus::Failed},
        {"empty file", "", ReadStatus::Failed},
        {"white space only", "  \n", ReadStatus::Failed},
        {"root is an array", "[]", ReadStatus::Failed},
        {"root is a number", "5", ReadStatus::Failed},
        {"root null", "null", ReadStatus::NullRoot},
        {"root null with space", " null \n", ReadStatus::NullRoot},
        {"number in quotes for an enum", Replace(kList, "\"modelType\": 5", "\"modelType\": \"5\""),
         ReadStatus::Failed},
        {"number for a text", Replace(kList, "\"presetId\": \"a\"", "\"presetId\": 7"), ReadStatus::Failed},
        {"string for a list", Replace(kList, "\"presetList\": [", "\"presetList\": \"x\", \"y\": ["),
         ReadStatus::Failed},
        {"raw tab inside a string", Replace(kList, "\"b\"", "\"b\tc\""), ReadStatus::Failed},
        {"64 levels in an unknown key", Replace(kList, "{", "{\"deep\": " + Nested(63) + ", "), ReadStatus::Ok},
        {"65 levels in an unknown key", Replace(kList, "{", "{\"deep\": " + Nested(64) + ", "), ReadStatus::Failed},
        {"number beyond double range", Replace(kList, "{", "{\"big\": 1e400, "), ReadStatus::Failed},
        {"leading zero", Replace(kList, "\"modelType\": 5", "\"modelType\": 05"), ReadStatus::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Work("case.json");
        jsontest::WriteBytes(file, c.text);
        // The log keeps growing through the loop, so each case compares the counts before and
        // after its own read.
        const int errorsBefore = CountLevel("Error");
        const int infoBefore = CountLevel("Information");
        ReadStatus status = ReadStatus::Ok;
        auto list = PresetNameListJson::ReadFromJson(file.string(), status);
        EXPECT_EQ(status, c.status);
        // A null root gives no object either, so a caller needs the status to tell it from a
        // failure.
        EXPECT_EQ(list != nullptr, c.status == ReadStatus::Ok);
        const bool failed = c.status == ReadStatus::Failed;
        EXPECT_EQ(CountLevel("Error") - errorsBefore, failed ? 1 : 0);
        // A read that gets to its end logs two Information lines, and a null root is such a read.
        // A failed one logs the first line, then an Error in place of the second.
        EXPECT_EQ(CountLevel("Information") - infoBefore, failed ? 1 : 2);
    }
}

// A missing file, a folder and an empty path share one status, Missing. They are not errors: a
// single Information line is logged, and no second one follows.
TEST_F(JsonAccessorTest, NoFileFolderOrEmptyPathGiveNoObjectAndOnlyTheFirstLine) {
    fs::create_directories(Work("folder.json"));
    for (const std::string& path : {Work("missing.json").string(), Work("folder.json").string(), std::string()}) {
        SCOPED_TRACE(path);
        const auto lines = LogLines().size();
        // Starting from Ok shows that the reader itself sets the status.
        ReadStatus status = ReadStatus::Ok;
        EXPECT_EQ(PresetNameListJson::ReadFromJson(path, status), nullptr);
        EXPECT_EQ(status, ReadStatus::Missing);
        ASSERT_EQ(LogLines().size(), lines + 1);
        EXPECT_NE(LogLines().back().find("[Information]"), std::string::npos);
    }
    EXPECT_EQ(CountLevel("Error"), 0);
}

// The file holds a key that differs only in case, unknown keys with nested content, and duplicates
// at two depths. None of them makes the read fail.
TEST_F(JsonAccessorTest, KeysMatchExactlyUnknownSkippedLaterDuplicateWins) {
    const fs::path file = Work("keys.json");
    jsontest::WriteBytes(file, R"({
  "PresetList": [{"presetId": "skipped"}],
  "extra": {"a": [1, "x", {"b": null}], "c": true},
  "presetList": [{"PresetId": "x", "presetName": "n", "presetName": "later", "other": 1}],
  "modelType": 3,
  "modelType": 4
})");
    auto list = PresetNameListJson::ReadFromJson(file.string());
    ASSERT_NE(list, nullptr);
    // The key stands twice, as 3 and then 4, and the later value is kept.
    EXPECT_EQ(static_cast<int>(list->ModelType), 4);
    ASSERT_EQ(list->PresetLists->size(), 1u);
    const auto& entry = *list->PresetLists->at(0);
    EXPECT_EQ(entry.PresetID, std::optional<std::string>(""));  // "PresetId" is another key
    EXPECT_EQ(entry.PresetName, std::optional<std::string>("later"));
    // Unknown keys are not carried along, so reading a file and writing it back drops them.
    const std::string text = list->GetJsonString();
    EXPECT_EQ(text.find("extra"), std::string::npos);
    EXPECT_EQ(text.find("other"), std::string::npos);
    EXPECT_EQ(text.find("PresetList"), std::string::npos);
}

// UTF-16/32 encoders for the byte-order-mark cases.
std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    // The input has to be well-formed UTF-8, since neither the lead byte nor the length of the
    // rest is checked. The index moves on by whole characters.
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 that leaves 3, and the next line makes (3 << 6) | 0x29, which
        // is 0xE9.
        char32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string Utf16(const std::string& utf8, bool big) {
    // The byte order mark goes first, in the same byte order as the units after it.
    std::string out = big ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    // Appends one 16-bit unit, high byte first for big endian and low byte first otherwise.
    auto unit = [&](unsigned u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += big ? std::string{hi, lo} : std::string{lo, hi};
    };
    for (char32_t cp : Decode(utf8)) {
        // Characters above U+FFFF need a surrogate pair. U+1F600 less 0x10000 is 0xF600. Its upper
        // ten bits are 0x3D and its lower ten 0x200, which gives D83D DE00.
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

std::string Utf32(const std::string& utf8, bool big) {
    // The length has to be given because these marks hold zero bytes. Without it the string would
    // end at the first zero, and the big-endian mark would be empty.
    std::string out = big ? std::string("\x00\x00\xFE\xFF", 4) : std::string("\xFF\xFE\x00\x00", 4);
    // Big endian starts with the highest byte, a shift by 24 bits, and little endian with the
    // lowest.
    for (char32_t cp : Decode(utf8))
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((cp >> (8 * (big ? 3 - k : k))) & 0xFF));
    return out;
}

// The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so a reader has to test for
// the longer one first. The same text in six forms must give the same name.
TEST_F(JsonAccessorTest, ByteOrderMarksDecideTheEncoding) {
    // The name has a two-byte and a four-byte character, so the UTF-16 forms hold a surrogate pair
    // as well as single units.
    const std::string text = Replace(kList, "\"b\"", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\"");
    const std::pair<const char*, std::string> variants[] = {
        {"no mark", text},
        {"UTF-8 mark", "\xEF\xBB\xBF" + text},
        {"UTF-16 LE", Utf16(text, false)},
        {"UTF-16 BE", Utf16(text, true)},
        {"UTF-32 LE", Utf32(text, false)},
        {"UTF-32 BE", Utf32(text, true)},
    };
    for (const auto& [name, bytes] : variants) {
        SCOPED_TRACE(name);
        jsontest::WriteBytes(Work("bom.json"), bytes);
        auto list = PresetNameListJson::ReadFromJson(Work("bom.json").string());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->PresetLists->at(0)->PresetName, std::optional<std::string>("caf\xC3\xA9 \xF0\x9F\x98\x80"));
    }
}

TEST_F(JsonAccessorTest, InvalidSequencesBecomeReplacementCharacters) {
    // The literal for the first case is split after \xFF because the "b" would otherwise be read
    // as another hex digit. In the second case the quote after the cut C3 must still end the
    // string. In the third, a surrogate coded in three bytes gives three replacement characters,
    // one per byte.
    struct Case {
        std::string bytes;
        std::string name;
    } cases[] = {
        {Replace(kList, "\"b\"",
                 "\"a\xFF"
                 "b\""),
         "a\xEF\xBF\xBD"
         "b"},
        {Replace(kList, "\"b\"", "\"a\xC3\""), "a\xEF\xBF\xBD"},                                // cut sequence
        {Replace(kList, "\"b\"", "\"\xED\xA0\x80\""), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate in UTF-8
        {Utf16(Replace(kList, "\"b\"", "\"x\""), false), "x"},
    };
    // A lone high surrogate in UTF-16.
    std::string lone = Utf16(Replace(kList, "\"b\"", "\"xy\""), false);
    // Without the two bytes of the mark this is just the four bytes of "xy", which can be found
    // inside the larger text.
    const std::string xy = Utf16("xy", false).substr(2);
    // The unit for x becomes D800, stored as 00 D8, and y stays. The replacement is also four
    // bytes long, so the units after it remain aligned.
    lone.replace(lone.find(xy), xy.size(), std::string("\x00\xD8y\x00", 4));
    for (const auto& c : cases) {
        jsontest::WriteBytes(Work("bad.json"), c.bytes);
        auto list = PresetNameListJson::ReadFromJson(Work("bad.json").string());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(*list->PresetLists->at(0)->PresetName, c.name);
    }
    jsontest::WriteBytes(Work("bad.json"), lone);
    auto list = PresetNameListJson::ReadFromJson(Work("bad.json").string());
    ASSERT_NE(list, nullptr);
    // The lone surrogate becomes one replacement character and does not swallow the y after it.
    EXPECT_EQ(*list->PresetLists->at(0)->PresetName, "\xEF\xBF\xBDy");
}

TEST_F(JsonAccessorTest, WrittenFileHasNoMarkNoFinalLineBreakAndIsStable) {
    PresetNameListJson list;
    fs::create_directories(Work("out"));
    const fs::path file = Work("out/PresetList.json");
    ASSERT_TRUE(list.WriteToJson(file.string()));
    const std::string first = jsontest::ReadBytes(file);
    // Writing again replaces the content instead of adding to it, and the same object gives the
    // same bytes.
    ASSERT_TRUE(list.WriteToJson(file.string()));
    EXPECT_EQ(jsontest::ReadBytes(file), first);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), '{');
    EXPECT_EQ(first.back(), '}');
    // The file holds the text of GetJsonString and nothing more, which is why other tests compare
    // a written file with it.
    EXPECT_EQ(first, list.GetJsonString());
    // The temporary file is gone after the rename.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Work("out"))) ++entries;
    EXPECT_EQ(entries, 1);
}

// JSON has no form for NaN or infinity. The failure has to come before the target is opened or
// replaced, or the old content would be lost.
TEST_F(JsonAccessorTest, NonFiniteNumberFailsBeforeTheFileIsTouched) {
    fs::create_directories(Work("out"));
    const fs::path file = Work("out/preset.json");
    const std::string old = "{\n  \"old\": true\n}";
    jsontest::WriteBytes(file, old);
    for (double bad : {std::nan(""), HUGE_VAL}) {
        PresetInfoJson preset;
        preset.CutSetting->MarkSize = bad;
        // The count is taken anew for each value, because GetJsonString at the end of the round
        // may log as well.
        const int errors = CountLevel("Error");
        EXPECT_FALSE(preset.WriteToJson(file.string()));
        EXPECT_EQ(CountLevel("Error"), errors + 1);
        EXPECT_EQ(jsontest::ReadBytes(file), old);
        // The caller gets an empty text and not the part made before the bad number.
        EXPECT_EQ(preset.GetJsonString(), "");
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Work("out"))) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary left behind
}

// A write does not create missing parent folders, and a folder standing at the target path stays
// as it is. Each of the two attempts logs one Error.
TEST_F(JsonAccessorTest, WriteIntoMissingFolderOrOverAFolderFails) {
    PresetNameListJson list;
    const fs::path missing = Work("no/such/PresetList.json");
    EXPECT_FALSE(list.WriteToJson(missing.string()));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    fs::create_directories(Work("dir.json"));
    EXPECT_FALSE(list.WriteToJson(Work("dir.json").string()));
    EXPECT_TRUE(fs::is_directory(Work("dir.json")));
    EXPECT_EQ(CountLevel("Error"), 2);
}

TEST_F(JsonAccessorTest, ReplacingKeepsTheFilePermissions) {
    const fs::path file = Work("PresetList.json");
    jsontest::WriteBytes(file, "{}");
    ::chmod(file.c_str(), 0640);
    PresetNameListJson list;
    ASSERT_TRUE(list.WriteToJson(file.string()));
    // A new file renamed over the old one brings its own mode, so the writer has to carry 0640
    // across. The mask below leaves out the file type bits.
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(JsonAccessorTest, UnreadableExistingFileIsAFailureNotAMissingFile) {
    // Root reads every file: the read runs as an unprivileged user then.
    fs::permissions(home_.path(), fs::perms::all);
    // The unprivileged user has to be able to write the log as well, since the Error counted at
    // the end comes from that read.
    fs::permissions(logDir_, fs::perms::all);
    const fs::path file = Work("PresetList.json");
    jsontest::WriteBytes(file, kList);
    ::chmod(file.c_str(), 0);
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        ReadStatus status = ReadStatus::Ok;
        // Failed rather than Missing tells a caller that a file is there, although it could not be
        // read.
        return PresetNameListJson::ReadFromJson(file.string(), status) == nullptr && status == ReadStatus::Failed;
    }));
    EXPECT_EQ(CountLevel("Error"), 1);
}

// Renaming over a file needs write permission on the folder, not on the file. In this open folder
// a plain rename would replace the 0444 file, so the writer has to respect the file's own
// permissions.
TEST_F(JsonAccessorTest, ReadOnlyFileIsAFailedWriteAndStaysWhole) {
    fs::permissions(home_.path(), fs::perms::all);  // anyone may make a file beside it
    fs::permissions(logDir_, fs::perms::all);
    const fs::path file = Work("PresetList.json");
    jsontest::WriteBytes(file, kList);
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        PresetNameListJson list;
        // The content is compared inside the unprivileged run and once more after it, so neither
        // the refused write nor its clean-up may change the file.
        return !list.WriteToJson(file.string()) && jsontest::ReadBytes(file) == kList;
    }));
    EXPECT_EQ(jsontest::ReadBytes(file), kList);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    for (const auto& e : fs::directory_iterator(home_.path()))
        EXPECT_EQ(e.path().filename().string().find(".PresetList.json.tmp"), std::string::npos) << e.path();
    EXPECT_EQ(CountLevel("Error"), 1);
}

// A rename onto a link would replace the link itself, and one onto a FIFO would put a regular file
// in its place. The writer therefore follows links to their target and writes into a FIFO
// directly.
TEST_F(JsonAccessorTest, LinksAreFollowedAndFifosWrittenDirectly) {
    fs::create_directories(Work("real"));
    jsontest::WriteBytes(Work("real/PresetList.json"), "{}");
    // The target is relative, so it is resolved from the folder of the link and not from the
    // current directory.
    fs::create_symlink("real/PresetList.json", Work("PresetList.json"));
    fs::create_symlink("real/LayerList.json", Work("LayerList.json"));  // names a file still to come
    PresetNameListJson list;
    ASSERT_TRUE(list.WriteToJson(Work("PresetList.json").string()));
    ASSERT_TRUE(list.WriteToJson(Work("LayerList.json").string()));
    EXPECT_TRUE(fs::is_symlink(Work("PresetList.json")));
    EXPECT_TRUE(fs::is_symlink(Work("LayerList.json")));
    EXPECT_EQ(jsontest::ReadBytes(Work("real/PresetList.json")), list.GetJsonString());
    EXPECT_EQ(jsontest::ReadBytes(Work("real/LayerList.json")), list.GetJsonString());
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Work("real"))) ++entries;
    // The two targets are the whole content of the folder, so no temporary stayed beside them.
    EXPECT_EQ(entries, 2);

    const fs::path fifo = Work("pipe.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer that comes later in the same thread.
    // With the reader already open, the writer's own open does not block either.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Reading starts after this call returns, so the text has to fit into the pipe's buffer.
    ASSERT_TRUE(list.WriteToJson(fifo.string()));
    // Eight spare bytes let the read pick up surplus output, which the comparison would then show.
    std::string got(list.GetJsonString().size() + 8, '\0');
    const ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    ASSERT_GT(n, 0);
    got.resize(static_cast<size_t>(n));
    EXPECT_EQ(got, list.GetJsonString());
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The file system refuses the bytes part way (a file-size limit): the write
// fails and the old file stays whole.
TEST_F(JsonAccessorTest, FailedWriteKeepsTheOldFileWhole) {
    const fs::path file = Work("PresetList.json");
    jsontest::WriteBytes(file, kList);
    PresetNameListJson list;
    // Eight names of 8000 bytes come to 64000 bytes, well over the 16 KiB limit set below. The
    // write is therefore cut off partway and not before it starts.
    std::string name(8000, 'n');
    for (int i = 0; i < 8; ++i) {
        auto info = std::make_shared<JsonAccess::Data::PresetListInfo>();
        info->PresetName = name;
        list.PresetLists->push_back(info);
    }
    ASSERT_GT(list.GetJsonString().size(), 32u * 1024);
    EXPECT_TRUE(trvtest::HoldsWithFileSizeLimit(16 * 1024, [&] { return !list.WriteToJson(file.string()); }));
    EXPECT_EQ(jsontest::ReadBytes(file), kList);
    // Another name that contains the target's name would be a temporary left by the failed write.
    for (const std::string& name : NamesIn(file.parent_path()))
        EXPECT_TRUE(name == "PresetList.json" || name.find("PresetList.json") == std::string::npos)
            << name << ": a temporary left";
}

// Names up to the file system's limit are written, the temporary beside them
// being short. A killed run's temporary is removed by the next write of the
// same target; nothing else in the folder is touched.
TEST_F(JsonAccessorTest, LongNamesAreWrittenAndTheNextWriteRemovesAKilledRunsTemporary) {
    struct Case {
        const char* what;
        std::string name;
    };
    // 255 bytes is the usual limit for one file name. A temporary named after the whole target
    // would break it: 249 bytes with a leading dot and ".tmpABCDEF" are already 260.
    const Case cases[] = {
        {"255 bytes", std::string(250, 'n') + ".json"},
        {"249 bytes", std::string(244, 'n') + ".json"},
        {"short", "a.json"},
    };
    const std::string big(4096, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = Work("out");
        // Each case starts from an empty folder, because the counts below depend on it.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path target = folder / c.name;
        ASSERT_NO_THROW(JsonAccess::JsonAccessor::ReplaceFile(target.string(), "first"));
        // This name has the shape of a temporary and shares the target's first 32 bytes, but
        // belongs to someone else. A clean-up that went by the leading part alone would delete it.
        const std::string alike = "." + c.name.substr(0, 32) + "~00000000.tmpABCDEF";
        jsontest::WriteBytes(folder / alike, "someone else's");
        // A killed write of another target leaves its own temporary here, which a write of this
        // target must not remove.
        EXPECT_TRUE(trvtest::KilledWhileWriting(
            1, [&] { JsonAccess::JsonAccessor::ReplaceFile((folder / "b.json").string(), big); }));
        EXPECT_TRUE(
            trvtest::KilledWhileWriting(1, [&] { JsonAccess::JsonAccessor::ReplaceFile(target.string(), big); }));
        const std::vector<std::string> before = NamesIn(folder);
        // The four are the target, the lookalike and the two temporaries of the killed runs. The
        // file b.json itself was not made.
        ASSERT_EQ(before.size(), 4u);
        // Killed a moment ago, it is not told from a live writer's not yet locked: it stays.
        ASSERT_NO_THROW(JsonAccess::JsonAccessor::ReplaceFile(target.string(), "young"));
        EXPECT_EQ(NamesIn(folder), before);
        // The whole folder is aged, so the lookalike and the temporary of b.json also look old.
        // They have to survive because of their names, not their age.
        trvtest::AgeFilesIn(folder, 3600);
        ASSERT_NO_THROW(JsonAccess::JsonAccessor::ReplaceFile(target.string(), "second"));
        EXPECT_EQ(jsontest::ReadBytes(target), "second");
        const std::vector<std::string> after = NamesIn(folder);
        EXPECT_EQ(after.size(), 3u);
        // Together with the count of 3, this shows that one old name is gone and no new one has
        // come.
        for (const std::string& name : after)
            EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << name;
        EXPECT_NE(std::find(after.begin(), after.end(), alike), after.end());
    }
}

// Two processes writing one file at once: no write fails, the file is always
// one of them whole, and no temporary is left.
TEST_F(JsonAccessorTest, TwoProcessesWritingOneFileAtOnceBothSucceed) {
    const fs::path folder = Work("together");
    fs::create_directories(folder);
    const fs::path target = folder / "PresetList.json";
    // The texts differ in letter and in length, so a mixed or cut-off file equals neither of them.
    const std::string texts[2] = {std::string(3000, 'a'), std::string(2000, 'b')};
    // The callback gives back an empty text when a round went well and a description when it did
    // not.
    const trvtest::WritersResult r = trvtest::WriteTogether(2000, [&](int process, int i) -> std::string {
        try {
            JsonAccess::JsonAccessor::ReplaceFile(target.string(), texts[process]);
        } catch (const std::exception& e) {
            return e.what();
        }
        if (i % 16 != 0) return {};  // reading every write back would keep the writers apart
        // The other process may be replacing the file at this moment, so the read shows whether a
        // half-written state can be seen.
        const std::string now = jsontest::ReadBytes(target);
        if (now != texts[0] && now != texts[1]) return "a file of " + std::to_string(now.size()) + " bytes";
        return {};
    });
    EXPECT_EQ(r.failures, 0) << r.first;
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"PresetList.json"});
}

TEST_F(JsonAccessorTest, NoSerializerDescriptionMeansNoTextAndNoFile) {
    PresetNameListJson list;
    // The call names the base class to reach the overloads that take the description as a
    // parameter.
    EXPECT_EQ(list.JsonAccess::Data::JsonDataBase::GetJsonString(nullptr), "");
    EXPECT_FALSE(list.JsonAccess::Data::JsonDataBase::WriteToJson(Work("x.json").string(), nullptr));
    EXPECT_FALSE(fs::exists(Work("x.json")));
    // A description of another root class does not describe this one.
    EXPECT_EQ(
        list.JsonAccess::Data::JsonDataBase::GetJsonString(&JsonAccess::Data::PresetInformationJsonContext::Default()),
        "");
    // Two refused texts and one refused write give one Error each.
    EXPECT_EQ(CountLevel("Error"), 3);
}

}  // namespace
