// The JSON file layer: the exact written form (golden file), reading back,
// strict getters, field conversions and the application block.
#include "conditions/JsonFile.h"

#include "core/Globals.h"
#include "support/Unprivileged.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(TRV_FIXTURES_DIR) / "plugin/json";

// A tree with every kind of value and every escape the written form names.
picojson::value SampleTree() {
    picojson::object inner;
    // Widened, 0.1f is about 0.10000000149 and not 0.1, so the written form needs enough digits to
    // bring back that exact double.
    inner["offset"] = picojson::value(static_cast<double>(0.1f));  // a single-precision field, widened
    inner["count"] = picojson::value(10.0);
    inner["negative"] = picojson::value(-3.0);
    inner["zero"] = picojson::value(0.0);
    inner["half"] = picojson::value(2.5);
    inner["big"] = picojson::value(9007199254740992.0);  // 2^53: not below it, so %.17g
    inner["tiny"] = picojson::value(1e-7);
    picojson::array list;
    list.push_back(picojson::value(true));
    list.push_back(picojson::value(false));
    list.push_back(picojson::value(std::string("/Users/u/Tavoro/a b.json")));
    // A space follows \x07 on purpose: a hex escape takes every hex digit after it, so a "d"
    // placed directly there would become part of the number.
    list.push_back(picojson::value(std::string("quote\" back\\ nl\n cr\r tab\t bs\b ff\f bell\x07 del\x7f")));
    list.push_back(picojson::value(std::string("caf\xC3\xA9 \xE3\x83\x97")));
    picojson::object root;
    // picojson keeps an object's keys in a sorted map, so insertion order is lost: "Zeta" comes
    // first because capitals sort before small letters, and "schemaVersion" comes last. The nested
    // object with b given before a checks the same thing.
    root["schemaVersion"] = picojson::value(std::string("1.00"));
    root["Zeta"] = picojson::value(inner);
    root["alpha"] = picojson::value(list);
    root["emptyList"] = picojson::value(picojson::array());
    root["emptyObject"] = picojson::value(picojson::object());
    picojson::array nested;
    nested.push_back(picojson::value(picojson::object{{"b", picojson::value(1.0)}, {"a", picojson::value(2.0)}}));
    root["nested"] = picojson::value(nested);
    return picojson::value(root);
}

TEST(JsonWrittenForm, IsByteIdenticalToTheGoldenFile) {
    trvtest::TempDir dir;
    ASSERT_EQ(0, OutputJsonFile(SampleTree(), (dir / "out.json").c_str()));
    EXPECT_EQ(trvtest::ReadFile(kFixtures / "written-form.json"), trvtest::ReadFile(dir / "out.json"));
}

TEST(JsonWrittenForm, MatchesPicojsonsOwnPrettyForm) {
    // The golden file fixes the bytes, while this ties them to the library. A picojson change that
    // alters its pretty form shows up here even if the golden file still matches.
    EXPECT_EQ(SampleTree().serialize(true), SerializeJson(SampleTree()));
}

TEST(JsonWrittenForm, DoesNotFollowACommaDecimalLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // Writing and reading both run under the comma locale. A locale-bound writer would give 2,5
    // for 2.5, and a locale-bound reader would stop at the point in 2.75 and return 2.
    const std::string text = SerializeJson(SampleTree());
    picojson::value back;
    trvtest::TempDir dir;
    std::ofstream(dir / "in.json") << "{\"v\": 2.75}";
    const int read = LoadAndParseJsonFile((dir / "in.json").c_str(), back);
    // The old locale comes back before the first check, so a fatal failure cannot leave the comma
    // locale to the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(trvtest::ReadFile(kFixtures / "written-form.json"), text);
    ASSERT_EQ(0, read);
    EXPECT_DOUBLE_EQ(2.75, GetDouble(back, "v"));
}

TEST(JsonFile, WrittenTreeReadsBackUnchanged) {
    trvtest::TempDir dir;
    ASSERT_EQ(0, OutputJsonFile(SampleTree(), (dir / "out.json").c_str()));
    picojson::value back;
    ASSERT_EQ(0, LoadAndParseJsonFile((dir / "out.json").c_str(), back));
    EXPECT_TRUE(back == SampleTree());
    const auto inner = GetObject(back, "Zeta");
    // Narrowing the widened double must give 0.1f again, bit for bit, although the double itself
    // differs from 0.1.
    EXPECT_EQ(0.1f, JsonToFloat(GetDouble(inner, "offset")));  // the same single-precision value
}

TEST(JsonFile, WriteGoesThroughATemporaryFileAndKeepsTheOldOneOnFailure) {
    trvtest::TempDir dir;
    std::ofstream(dir / "p.json") << "old";
    ASSERT_EQ(0, OutputJsonFile(SampleTree(), (dir / "p.json").c_str()));
    // One entry means the temporary file has taken the old file's place and none is left over.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
    // Missing parent folders are not created; the write fails instead.
    EXPECT_EQ(kQVUnknownErr, OutputJsonFile(SampleTree(), (dir / "no/such/folder/p.json").c_str()));
    // A folder in the way: the rename fails, the failure is reported and no temporary file stays.
    fs::create_directories(dir / "taken.json/inside");
    EXPECT_EQ(kQVUnknownErr, OutputJsonFile(SampleTree(), (dir / "taken.json").c_str()));
    // The two entries are p.json and the folder taken.json. The iterator does not descend, so
    // "inside" is not counted.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));

    // A read-only folder: no temporary file can be made beside the old one.
    ::chmod(dir.path().c_str(), 0777);
    const fs::path mine = dir / "mine";
    // The folder is made inside the callback so that it belongs to the unprivileged user, who
    // could not change its mode otherwise. The result is held in r so that the mode can be
    // restored before the old content is compared.
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        fs::create_directories(mine);
        std::ofstream(mine / "ro.json") << "old";
        ::chmod(mine.c_str(), 0500);
        const int r = OutputJsonFile(SampleTree(), (mine / "ro.json").c_str());
        ::chmod(mine.c_str(), 0700);
        return r == kQVUnknownErr && trvtest::ReadFile(mine / "ro.json") == "old";
    }));
}

// The name becomes the test's suffix through the generator below, so it must be unique and hold
// only letters, digits and underscores.
struct ReadCase {
    const char* name;
    const char* text;
    int result;
};

class JsonRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonRead, ParsesWhatIsJsonAndRefusesTheRest) {
    trvtest::TempDir dir;
    std::ofstream(dir / "f.json", std::ios::binary) << GetParam().text;
    // Starts as a string so that a failed load which still changed the value is caught: the target
    // must be left alone unless the result is 0.
    picojson::value v(std::string("untouched"));
    EXPECT_EQ(GetParam().result, LoadAndParseJsonFile((dir / "f.json").c_str(), v));
    if (GetParam().result != 0) {
        EXPECT_EQ("untouched", v.get<std::string>());
    }
}

// Parsing ends with the first complete value, which is why trailing text passes. A bare array
// passes too, since the kind of the root is left to ValidateRequiredKeys.
INSTANTIATE_TEST_SUITE_P(Files, JsonRead,
                         ::testing::Values(ReadCase{"Object", "  {\"a\": 1}\n", 0},
                                           ReadCase{"TrailingTextIgnored", "{\"a\": 1} garbage", 0},
                                           ReadCase{"OnlyAnArray", "[]", 0}, ReadCase{"Empty", "", kQVUnknownErr},
                                           ReadCase{"SyntaxError", "{\"a\": }", kQVUnknownErr},
                                           ReadCase{"Truncated", "{\"a\": [1, 2", kQVUnknownErr}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test may share this name because the parameterized suite runs as Files/JsonRead.
TEST(JsonRead, MissingFileFails) {
    picojson::value v;
    EXPECT_EQ(kQVUnknownErr, LoadAndParseJsonFile("/nonexistent/dir/f.json", v));
}

TEST(JsonValidate, RootMustBeAnObjectWithEveryKey) {
    picojson::value v;
    ASSERT_TRUE(picojson::parse(v, std::string("{\"a\": null, \"b\": 1}")).empty());
    // A key whose value is null counts as present; only its absence fails.
    EXPECT_EQ(0, ValidateRequiredKeys(v, {"a", "b"}));
    EXPECT_EQ(kQVUnknownErr, ValidateRequiredKeys(v, {"a", "c"}));
    ASSERT_TRUE(picojson::parse(v, std::string("[]")).empty());
    // With no keys required the array still fails, so the kind of the root is checked by itself.
    EXPECT_EQ(kQVUnknownErr, ValidateRequiredKeys(v, {}));
}

TEST(JsonGetters, KindsAreStrictAndMissingKeysGiveDefaults) {
    picojson::value v;
    ASSERT_TRUE(picojson::parse(v, std::string(R"({"isFit": 1, "widthCopyCount": "2", "s": "t", "b": true,
        "n": 2.7, "arr": [1], "obj": {"k": 1}})"))
                    .empty());
    const auto& o = v.get<picojson::object>();
    // Nothing is converted between kinds: the number 1 is not true, the text "2" is not a number,
    // and 2.7 is not a text. Each gives the same default as a missing key, so a caller cannot tell
    // the two apart.
    EXPECT_FALSE(GetBool(o, "isFit"));
    EXPECT_EQ(0.0, GetDouble(v, "widthCopyCount"));
    EXPECT_EQ("", GetString(v, "n"));
    EXPECT_EQ("t", GetString(o, "s"));
    EXPECT_TRUE(GetBool(o, "b"));
    // The getter hands over 2.7 whole, and it is JsonToInt that drops the fraction.
    EXPECT_EQ(2, JsonToInt<int16_t>(GetDouble(o, "n")));
    EXPECT_EQ(1u, GetArray(v, "arr").size());
    EXPECT_TRUE(GetArray(o, "obj").empty());
    EXPECT_EQ(1u, GetObject(o, "obj").size());
    EXPECT_TRUE(GetObject(v, "arr").empty());
    EXPECT_EQ("", GetString(v, "absent"));
    EXPECT_FALSE(GetBool(o, "absent"));
    EXPECT_EQ("", GetString(picojson::value(1.0), "s"));  // not an object
}

struct IntCase {
    const char* name;
    double in;
    int16_t i16;
    uint8_t u8;
    int32_t i32;
};

class JsonNumbers : public ::testing::TestWithParam<IntCase> {};

// One input is checked against three widths. 300 fits int16_t and int32_t but becomes 255 in a
// uint8_t, and -3.9 gives -3 in the signed types but 0 in the unsigned one.
TEST_P(JsonNumbers, TruncateTowardZeroAndClampToTheField) {
    EXPECT_EQ(GetParam().i16, JsonToInt<int16_t>(GetParam().in));
    EXPECT_EQ(GetParam().u8, JsonToInt<uint8_t>(GetParam().in));
    EXPECT_EQ(GetParam().i32, JsonToInt<int32_t>(GetParam().in));
}

// Casting a double outside the target's range, or NaN, is undefined in C++, so these inputs must
// be dealt with before the cast: limits for the large ones, 0 for NaN. The form -2147483647 - 1
// avoids a literal that does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Values, JsonNumbers,
                         ::testing::Values(IntCase{"Positive", 3.9, 3, 3, 3}, IntCase{"Negative", -3.9, -3, 0, -3},
                                           IntCase{"TooLarge", 1e10, 32767, 255, 2147483647},
                                           IntCase{"TooSmall", -1e10, -32768, 0, -2147483647 - 1},
                                           IntCase{"PastAByte", 300, 300, 255, 300},
                                           IntCase{"NotANumber", std::nan(""), 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonNumbers, FloatsRoundToNearestAndClamp) {
    EXPECT_EQ(0.1f, JsonToFloat(0.1));
    // A value too large for a float stops at the largest finite one and does not become infinity,
    // which JSON cannot express.
    EXPECT_EQ(std::numeric_limits<float>::max(), JsonToFloat(1e300));
    EXPECT_EQ(-std::numeric_limits<float>::max(), JsonToFloat(-1e300));
}

TEST(JsonText, FieldsAreCutOnCharacterBoundaries) {
    struct {
        char field[4];
        char guard = 'g';
    } f;
    // Four bytes and the terminator do not fit in four. Keeping three bytes would leave C3, half
    // of the last character, so the cut falls back to "ab". Plain "abcdef" below fills all three
    // places, and the guard shows that nothing is written past the field.
    CopyJsonText(f.field, std::string("ab\xC3\xA9"));
    EXPECT_STREQ("ab", f.field);
    EXPECT_EQ('g', f.guard);
    CopyJsonText(f.field, std::string("abcdef"));
    EXPECT_STREQ("abc", f.field);
}

TEST(JsonApplicationBlock, ReadsTheFiveTextsCutToTheirWidths) {
    picojson::value v;
    ASSERT_TRUE(picojson::parse(v, std::string(R"({"softwareName": "Illustrator", "softwareVersion": "29.0.0",
        "majorVersion": "5", "minorVersion": "12345678901234567890", "extra": 1})"))
                    .empty());
    PresetAppInfo info;
    // Filled with x so that a field left unwritten or unterminated cannot pass as a correct text.
    std::memset(&info, 'x', sizeof info);
    ASSERT_EQ(0, SetApplicationItem(&info, v.get<picojson::object>()));
    EXPECT_STREQ("Illustrator", info.softwareName);
    EXPECT_STREQ("29.0.0", info.softwareVersion);
    EXPECT_STREQ("5", info.majorVersion);
    // Twenty digits are cut to fifteen, which leaves room for the terminator. The absent
    // onlineVersion must be emptied, not left as it was, and the unknown key "extra" is ignored.
    EXPECT_STREQ("123456789012345", info.minorVersion);
    EXPECT_STREQ("", info.onlineVersion);
}

TEST(JsonApplicationBlock, IsBuiltFromGlobalsNotFromARecord) {
    Globals* saved = g;
    auto block = std::make_unique<Globals>();
    // The code under test reads the global pointer, so it is swapped for a fresh block. No check
    // stands between the swap and the restore, so a failure cannot leave g pointing at a block
    // that is freed when the test ends.
    g = block.get();
    std::strcpy(g->QVMajorVer, "5");
    std::strcpy(g->QVMinorVer, "10");
    std::strcpy(g->QVOnlineVer, "5.10");
    const picojson::value app = MakeApplicationItem();
    g = saved;
    EXPECT_EQ("Illustrator", GetString(app, "softwareName"));
    EXPECT_EQ("5", GetString(app, "majorVersion"));
    EXPECT_EQ("10", GetString(app, "minorVersion"));
    EXPECT_EQ("5.10", GetString(app, "onlineVersion"));
    // Four keys are checked by value above; the count allows just one more besides them.
    EXPECT_EQ(5u, app.get<picojson::object>().size());
}

}  // namespace
