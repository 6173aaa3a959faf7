// Every member converter: null, members, non-members, the integer-lexeme rule, the
// colour-mode shift, the head-move fold, the unit text and the condition texts.
#include "JsonAccess/JsonConverters.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using JsonAccess::Json;
using JsonAccess::JsonReadError;
using JsonAccess::JsonWriter;
namespace conv = JsonAccess::Converter;

// Hides the enum type of a converter behind plain 32-bit integers, so one table and one loop can
// test converters with different enums.
struct ConverterOps {
    std::function<std::int32_t(const Json&)> read;
    std::function<std::string(std::int32_t)> write;
};

// Takes the enum type from what Read returns. The expression stands inside decltype, so nothing is
// read there. Both functions make a new converter on each call and so share no state between rows.
template <class Conv>
ConverterOps Ops() {
    using E = decltype(Conv{}.Read(Json()));
    return {[](const Json& j) { return static_cast<std::int32_t>(Conv{}.Read(j)); },
            [](std::int32_t v) {
                JsonWriter w;
                // The cast takes numbers that are no members of the enum too, which the test of
                // the writers relies on.
                Conv{}.Write(w, static_cast<E>(v));
                return w.Take();
            }};
}

const std::map<std::string, ConverterOps>& Converters() {
    // Built on the first call and shared after that. The tests look names up with at(), so a
    // misspelled converter throws instead of adding an empty entry.
    static const std::map<std::string, ConverterOps> table = {
        {"CautionType", Ops<conv::CautionTypeJsonConverter>()},
        {"ColorMode", Ops<conv::ColorModeJsonConverter>()},
        {"ConditionSelectType", Ops<conv::ConditionSelectTypeJsonConverter>()},
        {"CutConditionSetType", Ops<conv::CutConditionSetTypeJsonConverter>()},
        {"EdgeCornerType", Ops<conv::EdgeCornerTypeJsonConverter>()},
        {"EdgeProcType", Ops<conv::EdgeProcTypeJsonConverter>()},
        {"HeadMovePoint", Ops<conv::HeadMovePointJsonConverter>()},
        {"IdCutOutputFormat", Ops<conv::IdCutOutputFormatJsonConverter>()},
        {"ModelType", Ops<conv::ModelTypeJsonConverter>()},
        {"Move", Ops<conv::MoveJsonConverter>()},
        {"PresetType", Ops<conv::PresetTypeJsonConverter>()},
        {"ReverseCutMethod", Ops<conv::ReverseCutMethodJsonConverter>()},
        {"Rotate", Ops<conv::RotateJsonConverter>()},
        {"SortType", Ops<conv::SortTypeJsonConverter>()},
        {"TileBuildOrder", Ops<conv::TileBuildOrderJsonConverter>()},
        {"TomboDetectionType", Ops<conv::TomboDetectionTypeJsonConverter>()},
        {"TomboRepeatType", Ops<conv::TomboRepeatTypeJsonConverter>()},
        {"TomboSearchPos", Ops<conv::TomboSearchPosJsonConverter>()},
        {"TomboSearchPosType", Ops<conv::TomboSearchPosTypeJsonConverter>()},
        {"Unit", Ops<conv::UnitJsonConverter>()},
    };
    return table;
}

constexpr std::optional<std::int32_t> kFails = std::nullopt;

// A row follows one value from the file to memory and back. The text written may differ from the
// text read: ColorMode 0 reads as 0 but is written as 1. For rows that fail, written is not looked
// at.
struct Row {
    const char* converter;
    const char* token;                  // JSON text of the value
    std::optional<std::int32_t> value;  // what it reads as, or kFails
    const char* written;                // what that value is written back as
};

// null and not-a-member fallbacks of every converter, members, and the file forms.
const Row kRows[] = {
    {"CautionType", "null", 0, "0"},
    {"CautionType", "0", 0, "0"},
    {"CautionType", "3", 0, "0"},
    {"ColorMode", "null", 0, "1"},
    {"ColorMode", "0", 0, "1"},
    {"ColorMode", "1", 0, "1"},
    {"ColorMode", "2", 1, "2"},
    {"ColorMode", "3", 0, "1"},
    {"ColorMode", "-1", 0, "1"},
    {"ConditionSelectType", "null", 1, "1"},
    {"ConditionSelectType", "2", 2, "2"},
    {"ConditionSelectType", "9", 1, "1"},
    {"ConditionSelectType", "0", 0, "0"},
    {"CutConditionSetType", "null", 0, "0"},
    {"CutConditionSetType", "2", 2, "2"},
    {"CutConditionSetType", "3", 0, "0"},
    {"EdgeCornerType", "null", 1, "1"},
    {"EdgeCornerType", "4", 4, "4"},
    {"EdgeCornerType", "5", 1, "1"},
    {"EdgeProcType", "null", 1, "1"},
    {"EdgeProcType", "3", 3, "3"},
    {"EdgeProcType", "-2", 1, "1"},
    {"HeadMovePoint", "null", 0, "0"},
    {"HeadMovePoint", "1", 1, "1"},
    {"HeadMovePoint", "2", 2, "1"},
    {"HeadMovePoint", "5", 0, "0"},
    {"IdCutOutputFormat", "null", 0, "0"},
    {"IdCutOutputFormat", "1", 1, "1"},
    {"IdCutOutputFormat", "2", 0, "0"},
    {"ModelType", "null", kFails, ""},
    {"ModelType", "16", 16, "16"},
    {"ModelType", "99", 0, "0"},
    {"Move", "null", 0, "0"},
    {"Move", "1", 0, "0"},
    {"PresetType", "null", 1, "1"},
    {"PresetType", "2", 2, "2"},
    {"PresetType", "9", 1, "1"},
    {"ReverseCutMethod", "null", 0, "0"},
    {"ReverseCutMethod", "2", 2, "2"},
    {"ReverseCutMethod", "3", 0, "0"},
    {"Rotate", "null", 0, "0"},
    {"Rotate", "3", 3, "3"},
    {"Rotate", "4", 0, "0"},
    {"Rotate", "7", 0, "0"},
    {"SortType", "null", 1, "1"},
    {"SortType", "0", 0, "0"},
    {"SortType", "2", 1, "1"},
    {"TileBuildOrder", "null", 0, "0"},
    {"TileBuildOrder", "7", 7, "7"},
    {"TileBuildOrder", "8", 0, "0"},
    {"TomboDetectionType", "null", 1, "1"},
    {"TomboDetectionType", "3", 3, "3"},
    {"TomboDetectionType", "4", 1, "1"},
    {"TomboRepeatType", "null", 0, "0"},
    {"TomboRepeatType", "2", 2, "2"},
    {"TomboRepeatType", "3", 0, "0"},
    {"TomboSearchPos", "null", kFails, ""},
    {"TomboSearchPos", "0", 0, "0"},
    {"TomboSearchPos", "8", 8, "8"},
    {"TomboSearchPos", "9", 5, "5"},
    {"TomboSearchPosType", "null", kFails, ""},
    {"TomboSearchPosType", "7", 7, "7"},
    {"TomboSearchPosType", "8", 0, "0"},
    {"Unit", "null", 0, "\"mm\""},
    {"Unit", "\"inch\"", 1, "\"inch\""},
    {"Unit", "\"INCH\"", 0, "\"mm\""},
    {"Unit", "\"in\"", 0, "\"mm\""},
    {"Unit", "\"mm\"", 0, "\"mm\""},
    {"Unit", "\"\"", 0, "\"mm\""},
    {"Unit", "1", kFails, ""},
    {"Unit", "true", kFails, ""},
};

// Writes back the value just read, so the rows also show how a file changes on its way through.
// ColorMode 2 reads as 1 and is written as 2 again, while HeadMovePoint 2 stays 2 in memory but is
// written as 1.
TEST(JsonConverters, EveryRowReadsAndWritesBackAsItsFileForm) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string(r.converter) + " " + r.token);
        const ConverterOps& ops = Converters().at(r.converter);
        const Json token = Json::parse(r.token);
        if (!r.value) {
            EXPECT_THROW(ops.read(token), JsonReadError);
            continue;
        }
        // No row expects this start value, so a value left unset would show in the comparison.
        std::int32_t v = -12345;
        ASSERT_NO_THROW(v = ops.read(token));
        EXPECT_EQ(v, *r.value);
        EXPECT_EQ(ops.write(v), r.written);
    }
}

// The integer step: whole-number lexemes in the 32-bit range only.
TEST(JsonConverters, IntegerConvertersRefuseEverythingButAWholeNumberLexeme) {
    // The spelling counts, not the value: 1.0 and 1e2 are whole but have a fraction or an
    // exponent. 2147483648 and -2147483649 lie one step outside the 32-bit range, and
    // 18446744073709551616 is 2^64, too large for a 64-bit integer as well.
    const char* refused[] = {
        "\"1\"", "true", "false", "1.0", "1.5", "1e2", "2147483648", "-2147483649", "18446744073709551616", "[]", "{}"};
    for (const auto& [name, ops] : Converters()) {
        // The unit is a text in the file, so the integer rules do not apply to it.
        if (name == "Unit") continue;
        for (const char* text : refused) {
            SCOPED_TRACE(name + " " + text);
            EXPECT_THROW(ops.read(Json::parse(text)), JsonReadError);
        }
        // The range ends are whole numbers: they read (as a fallback when not members).
        EXPECT_NO_THROW(ops.read(Json::parse("2147483647"))) << name;
        EXPECT_NO_THROW(ops.read(Json::parse("-2147483648"))) << name;
    }
}

// Membership is checked on reading alone, so a wrong value in memory does reach the file.
// ColorMode still adds its one, turning 5 into 6, HeadMovePoint folds 7 into 1, and an unknown
// unit becomes an empty text, which reads back as millimetres.
TEST(JsonConverters, WritersAddNoMembershipCheck) {
    EXPECT_EQ(Converters().at("Rotate").write(42), "42");
    EXPECT_EQ(Converters().at("ColorMode").write(5), "6");
    EXPECT_EQ(Converters().at("HeadMovePoint").write(7), "1");
    EXPECT_EQ(Converters().at("Unit").write(3), "\"\"");
}

// An empty text is replaced by the placeholder, and numbers take a fixed form in which 1e20
// becomes 1E+20. The constants are compared by name, so the test follows them if their texts
// change.
TEST(AnyTypeToStringConverter, ScalarsBecomeTextsContainersFail) {
    struct Case {
        const char* token;
        std::optional<std::string> text;
    } cases[] = {
        {"\"Vinyl\"", "Vinyl"},
        {"\"\"", std::string(conv::PlaceholderText)},
        {"30", "30"},
        {"0.5", "0.5"},
        {"12.5", "12.5"},
        {"-7", "-7"},
        {"1e20", "1E+20"},
        {"true", std::string(conv::TrueText)},
        {"false", std::string(conv::FalseText)},
        {"[1]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        if (!c.text) {
            // The message has to be looked at as well as the type of the exception, so try and
            // catch stand here in place of EXPECT_THROW.
            try {
                conv::AnyTypeToStringConverter{}.Read(Json::parse(c.token));
                ADD_FAILURE() << "no failure";
            } catch (const JsonReadError& e) {
                EXPECT_NE(std::string(e.what()).find(conv::UnexpectedTokenText), std::string::npos);
            }
            continue;
        }
        EXPECT_EQ(conv::AnyTypeToStringConverter{}.Read(Json::parse(c.token)), *c.text);
    }
    // A search for an empty text would succeed in whatever message came, so the length also keeps
    // the check above meaningful.
    EXPECT_EQ(std::string(conv::UnexpectedTokenText).size(), 17u);
    JsonWriter w;
    // A condition that looks like a number is still written in quotes. A 30 read from a file
    // therefore goes back as the text "30".
    conv::AnyTypeToStringConverter{}.Write(w, "30");
    EXPECT_EQ(w.Take(), "\"30\"");
}

// Numbers turned into condition texts never take the process locale's separator.
TEST(AnyTypeToStringConverter, NumberTextIgnoresTheProcessLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The returned pointer may become invalid with the next setlocale call, so the name is copied
    // first.
    const std::string saved = old ? old : "C";
    // The second locale is tried when the first cannot be set. Both use a comma, which would turn
    // 0.5 into "0,5" if the conversion followed the locale.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    const std::string text = conv::AnyTypeToStringConverter{}.Read(Json::parse("0.5"));
    // The locale belongs to the whole process, so it is put back before the check and later tests
    // run under the old one.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, "0.5");
}

}  // namespace
