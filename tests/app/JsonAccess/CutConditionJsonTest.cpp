// The cut-condition names, and condition passes whose values arrive as any
// JSON scalar and are kept as text.
#include <gtest/gtest.h>

#include <fstream>

#include "JsonAccess/CutConditionJson.h"
#include "support/TempDir.h"

using JsonAccess::Data::CutConditionJson;

namespace {

// Stores the text under a fixed name that the next call overwrites, then reads it. Null means that
// the reader refused the file.
std::shared_ptr<CutConditionJson> readText(const trvtest::TempDir& dir, const std::string& text) {
    const std::string path = (dir / "CutCondition.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return CutConditionJson::ReadFromJson(path);
}

TEST(CutConditionJson, PlugInsFileKeepsOrderAndDuplicates) {
    trvtest::TempHome home;
    auto file = CutConditionJson::ReadFromJson(std::string(TRV_FIXTURES_DIR) + "/shared/handover/CutCondition.json");
    ASSERT_TRUE(file && file->CutConditions);
    std::vector<std::string> names;
    for (const auto& set : *file->CutConditions) {
        ASSERT_TRUE(set->Conditions);  // an empty list, not an absent one
        EXPECT_TRUE(set->Conditions->empty());
        // A null name would appear as "?" and fail the comparison below, so it cannot pass for an
        // empty one.
        names.push_back(set->Name.value_or("?"));
    }
    // The second "A" must survive in its place: names are not unique, so the sets cannot be keyed
    // by name.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(file->FileVersion, "1.00");
}

TEST(CutConditionJson, ListsAndNulls) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    // Three states are told apart: an explicit null gives no list, a missing key gives an empty
    // list, and a list with an empty object gives one set with default values.
    auto none = readText(dir, R"({"CutCondition": null})");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->CutConditions);
    auto missing = readText(dir, R"({"schemaVersion": "1.00"})");
    ASSERT_TRUE(missing && missing->CutConditions);
    EXPECT_TRUE(missing->CutConditions->empty());
    auto noVersion = readText(dir, R"({"CutCondition": [{}]})");
    ASSERT_TRUE(noVersion);
    EXPECT_EQ(noVersion->FileVersion, "1.00");
    EXPECT_EQ((*noVersion->CutConditions)[0]->Name, "");
    // A null pass keeps its position as a null pointer, while an empty object becomes a real pass
    // without values. Code that walks the passes must check each pointer.
    auto nullPass = readText(dir, R"({"CutCondition": [{"Name": "A", "Condition": [null, {}]}]})");
    ASSERT_TRUE(nullPass);
    const auto& passes = *(*nullPass->CutConditions)[0]->Conditions;
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_FALSE(passes[0]);
    ASSERT_TRUE(passes[1]);
    EXPECT_FALSE(passes[1]->Tool);
    // Wrong kinds are refused and not converted: a number as Name, an object where the list
    // belongs, and a file that is only null.
    EXPECT_FALSE(readText(dir, R"({"CutCondition": [{"Name": 3}]})"));
    EXPECT_FALSE(readText(dir, R"({"CutCondition": {"Name": "A"}})"));
    EXPECT_FALSE(readText(dir, "null"));
}

struct ValueCase {
    const char* json;
    std::optional<std::string> text;
};

TEST(CutConditionJson, ConditionValuesBecomeText) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    // Spaces inside a text are kept, but an empty text becomes "-". Numbers pass through their
    // value, so 0.30 loses its trailing zero and gives "0.3". Null stays without a value and does
    // not become the word "null".
    const ValueCase cases[] = {
        {R"("Cutter  B")", "Cutter  B"},
        {R"("")", "-"},
        {"30", "30"},
        {"0.30", "0.3"},
        {"true", "true"},
        {"false", "false"},
        {"null", std::nullopt},
    };
    // Each value is pasted into the document as raw JSON, which is why the text cases carry their
    // own quotes.
    for (const auto& t : cases) {
        auto file =
            readText(dir, std::string(R"({"CutCondition": [{"Name": "A", "Condition": [{"Tool": )") + t.json + "}]}]}");
        ASSERT_TRUE(file) << t.json;
        EXPECT_EQ((*(*file->CutConditions)[0]->Conditions)[0]->Tool, t.text) << t.json;
    }
    // Only scalars can become text; an array or an object makes the whole file unreadable.
    EXPECT_FALSE(readText(dir, R"({"CutCondition": [{"Condition": [{"Tool": [1]}]}]})"));
    EXPECT_FALSE(readText(dir, R"({"CutCondition": [{"Condition": [{"SpeedMM": {"a": 1}}]}]})"));
    // A key in the wrong case is skipped, so the file reads but Tool stays without a value.
    auto caseDiffers = readText(dir, R"({"CutCondition": [{"Condition": [{"tool": "x"}]}]})");
    ASSERT_TRUE(caseDiffers);
    EXPECT_FALSE((*(*caseDiffers->CutConditions)[0]->Conditions)[0]->Tool);
}

TEST(CutConditionJson, WrittenPassHasAllKeysInOrder) {
    CutConditionJson file;
    auto set = std::make_shared<JsonAccess::Data::CutCondition>();
    auto pass = std::make_shared<JsonAccess::Data::Condition>();
    // Tool alone is given a value, so each remaining condition value is written as null and can be
    // counted.
    pass->Tool = "Cutter";
    set->Conditions->push_back(pass);
    file.CutConditions->push_back(set);
    const std::string text = file.GetJsonString();
    std::size_t nulls = 0;
    // Moving one character past each hit keeps the search from finding it again. The count covers
    // the whole text, so a new optional member in the written form changes the expected 62.
    for (std::size_t pos = 0; (pos = text.find(": null", pos)) != std::string::npos; ++pos) ++nulls;
    EXPECT_EQ(nulls, 62u);
    // Spot checks of the order: KTWUnit stands before Tool, Tool before CoatingFillOffset, and the
    // version before the list.
    EXPECT_LT(text.find("\"KTWUnit\": null"), text.find("\"Tool\": \"Cutter\""));
    EXPECT_LT(text.find("\"Tool\""), text.find("\"CoatingFillOffset\": null"));
    EXPECT_LT(text.find("\"schemaVersion\""), text.find("\"CutCondition\""));
}

}  // namespace
