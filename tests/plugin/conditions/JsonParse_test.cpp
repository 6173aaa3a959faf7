// The one JSON parse of the plug-in: nesting of objects and arrays bounded,
// numbers beyond the double range refused instead of thrown, and every reader
// built on it reporting its own error for such files.
#include "core/JsonParse.h"

#include "conditions/JsonFile.h"
#include "conditions/ModelInformation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Repeats `open` depth times, then `inner`, then `close` as often: Nested("[", "]", 2, "1") gives
// "[[1]]". The size is reserved first, so the texts with 300,000 levels are built without
// reallocation.
std::string Nested(const std::string& open, const std::string& close, std::size_t depth, const std::string& inner) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonParse, TextsBeyondTheLimitsAreErrorsNotCrashes) {
    const struct {
        const char* name;
        std::string text;
        const char* reason;  // part of the error
    } cases[] = {
        {"number beyond double", "1e999", "range"},
        {"negative number beyond double", "{\"a\": [1, -1e400]}", "range"},
        {"beyond double after good members", "{\"a\": 1, \"b\": {\"c\": 1e999, \"d\": 2}}", "range"},
        {"300,000 nested objects", Nested("{\"a\":", "}", 300000, "1"), "syntax error"},
        {"300,000 nested arrays", Nested("[", "]", 300000, "1"), "syntax error"},
        {"objects and arrays in turn", Nested("{\"a\":[", "]}", 60, "1"), "syntax error"},
        {"one level too deep", Nested("{\"a\":", "}", kJsonMaxDepth + 1, "1"), "syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a boolean because no text in the table is one. A result stored before the
        // error was found would change the kind and fail the last check.
        picojson::value v(true);
        const std::string err = ParseJsonText(c.text, v);
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        ASSERT_TRUE(v.is<bool>()) << "the value is left as it was";
    }
}

TEST(JsonParse, TheDeepestAllowedTextAndOrdinaryNumbersRead) {
    picojson::value v;
    ASSERT_EQ(ParseJsonText(Nested("{\"a\":", "}", kJsonMaxDepth, "1.5e308"), v), "");
    // Each turn replaces v by its own member "a". The member lives inside v, so a separate copy is
    // made before v is overwritten. After kJsonMaxDepth turns just the number is left, which shows
    // that no level was lost.
    for (std::size_t i = 0; i < kJsonMaxDepth; ++i) v = picojson::value(v.get("a"));
    ASSERT_TRUE(v.is<double>());
    EXPECT_EQ(v.get<double>(), 1.5e308);

    // Words after the closing brace do not make an error, and a number next to zero is still read:
    // the range check refuses values that are too large, not tiny ones.
    ASSERT_EQ(ParseJsonText("{\"small\": 4.9e-324, \"list\": [1, \"x\", null, true]} trailing", v), "");
    EXPECT_EQ(v.get("small").get<double>(), 4.9e-324);
    EXPECT_EQ(v.get("list").get<picojson::array>().size(), 4u);
}

// Each reader of the plug-in turns such a file into its own failure.
TEST(JsonParse, ReadersReportTheirOwnErrorForNumbersBeyondDoubleAndDeepFiles) {
    trvtest::TempDir dir;
    const std::string texts[] = {"{\"QVMajorVer\": 1e999}", Nested("{\"a\":", "}", 300000, "1")};
    for (const std::string& text : texts) {
        const std::string path = (dir / "file.json").string();
        // The stream is a temporary, closed at the end of this statement, so the readers below
        // find the whole text on disk. Truncating replaces the text of the turn before.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        picojson::value v;
        EXPECT_EQ(LoadAndParseJsonFile(path.c_str(), v), kQVUnknownErr);
        // Static keeps the record off the stack. Both turns share it, which does no harm as just
        // the return code is checked.
        static QVVerInformation ver;
        EXPECT_EQ(ReadVerInformation(path.c_str(), &ver), kInfoInvalid);
        static QVMachineInformation model;
        EXPECT_EQ(ReadMachineInformation(path.c_str(), &model), kInfoInvalid);
    }
}

}  // namespace
