// The writer's number form, escaping and layout.
#include "JsonAccess/JsonWriter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

using JsonAccess::FormatNumber;
using JsonAccess::JsonWriter;

namespace {

// Checks the JSON writer from its smallest piece upwards: single numbers, then strings, then a
// nested document. Numbers are compared as exact text and also parsed back, so a changed form and
// lost precision show up separately. A JsonWriter takes a sequence of begin, key, value and end
// calls, and Take hands over the finished text. Non-finite numbers and calls out of sequence
// surface as JsonWriteError.
struct NumberCase {
    double value;
    const char* text;
};

TEST(JsonWriterNumber, ShortestFormWithExponentOnlyForExtremes) {
    // The rows sit on both sides of each switch: 1e14 is written out in full but 1e15 becomes
    // 1E+15, and 0.0001 stays plain while 0.00001 becomes 1E-05. The exponent has a sign and at
    // least two digits, and negative zero keeps its sign.
    const NumberCase cases[] = {
        {100, "100"},
        {12.5, "12.5"},
        {1e20, "1E+20"},
        {0, "0"},
        {-0.0, "-0"},
        {-3, "-3"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {12.350000381469727, "12.350000381469727"},
        {0.30000001192092896, "0.30000001192092896"},
        {1.5e-300, "1.5E-300"},
        {-2.5e100, "-2.5E+100"},
        {5e-324, "5E-324"},
        {500, "500"},
        {2147483647, "2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
}

TEST(JsonWriterNumber, EveryTextReadsBackAsTheSameDouble) {
    const double values[] = {0.1,
                             1.0 / 3,
                             2.0 / 3 * 1e-7,
                             6.02214076e23,
                             123.456,
                             -987654.321,
                             1e-5,
                             1e15 - 1,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (double v : values) {
        const std::string text = FormatNumber(v);
        double back = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(res.ec, std::errc()) << text;
        // from_chars stops at the first character it cannot use, so the end pointer shows that the
        // whole text was a number.
        EXPECT_EQ(res.ptr, text.data() + text.size()) << text;
        // Exact equality is intended: a tolerance would hide a missing last digit.
        EXPECT_EQ(back, v) << text;
    }
}

TEST(JsonWriterNumber, NonFiniteCannotBeWritten) {
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(FormatNumber(v), JsonAccess::JsonWriteError);
        JsonWriter w;
        // A bare value is allowed inside an array, so the exception comes from the number and not
        // from its position.
        w.BeginArray();
        EXPECT_THROW(w.Number(v), JsonAccess::JsonWriteError);
    }
}

TEST(JsonWriterString, QuoteBackslashAndControlsAreEscapedOthersRaw) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001F\u007F")"},
        {"\xC2\x85", R"("\u0085")"},                                   // C1 control
        {"caf\xC3\xA9 \xE6\x97\xA5", "\"caf\xC3\xA9 \xE6\x97\xA5\""},  // non-ASCII as UTF-8
        {"/Users/a b", "\"/Users/a b\""},                              // solidus needs no escape
        {std::string("a\0b", 3), R"("a\u0000b")"},
    };
    for (const auto& c : cases) {
        JsonWriter w;
        w.String(c.in);
        EXPECT_EQ(w.Take(), c.out);
    }
}

TEST(JsonWriterLayout, IndentedTwoSpacesEmptyContainersInlineNoFinalLineBreak) {
    JsonWriter w;
    w.BeginObject();
    w.Key("a");
    w.Integer(1);
    w.Key("empty");
    w.BeginArray();
    w.EndArray();
    w.Key("none");
    w.BeginObject();
    w.EndObject();
    w.Key("list");
    w.BeginArray();
    w.Bool(true);
    w.Null();
    w.BeginObject();
    w.Key("k");
    w.String("v");
    w.EndObject();
    w.EndArray();
    w.EndObject();
    // Each level adds two spaces, so the key at depth three is indented by six.
    EXPECT_EQ(w.Take(),
              "{\n  \"a\": 1,\n  \"empty\": [],\n  \"none\": {},\n  \"list\": [\n    true,\n    null,\n    {\n"
              "      \"k\": \"v\"\n    }\n  ]\n}");
}

TEST(JsonWriterLayout, UnbalancedUseIsRefused) {
    JsonWriter w;
    w.BeginObject();
    EXPECT_THROW(w.Integer(1), JsonAccess::JsonWriteError);  // value without key
    EXPECT_THROW(w.Take(), JsonAccess::JsonWriteError);      // unfinished
}

}  // namespace
