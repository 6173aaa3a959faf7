// The design colours file: one-based colour mode, the caution flag and pairs.
#include <gtest/gtest.h>

#include <fstream>

#include "JsonAccess/DesignDataColorsJson.h"
#include "support/TempDir.h"

using JsonAccess::Data::DesignDataColorsJson;

namespace {

// Each call replaces the file of the call before and returns null if the new text is refused.
std::shared_ptr<DesignDataColorsJson> readText(const trvtest::TempDir& dir, const std::string& text) {
    const std::string path = (dir / "DesignDataColors.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return DesignDataColorsJson::ReadFromJson(path);
}

TEST(DesignDataColorsJson, ReadsThePlugInsFile) {
    trvtest::TempHome home;
    auto file =
        DesignDataColorsJson::ReadFromJson(std::string(TRV_FIXTURES_DIR) + "/shared/handover/DesignDataColors.json");
    ASSERT_TRUE(file && file->ColorSet);
    EXPECT_EQ(file->ColorMode, Common::ColorMode::RGB);
    EXPECT_EQ(file->Caution, Common::CautionType::None);
    ASSERT_EQ(file->ColorSet->size(), 2u);
    // The first pair has a stroke colour object marked as no colour, which differs from a null
    // stroke colour.
    EXPECT_TRUE((*file->ColorSet)[0]->StrokeColor->NoneColor);
    EXPECT_EQ((*file->ColorSet)[0]->FillColor->ColorG, 76.5);
    EXPECT_EQ((*file->ColorSet)[1]->FillColor->ColorName, "CutContour");
}

// The mode and caution are compared only for readable cases; in the others they are mere fillers.
struct ModeCase {
    const char* text;
    bool readable;
    Common::ColorMode mode;
    int caution;
};

TEST(DesignDataColorsJson, ModeAndCaution) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    using Common::ColorMode;
    // The file counts modes from one: 1 is CMYK and 2 is RGB. Whole numbers outside that range,
    // such as 0, 3 and -1, and null fall back to CMYK, but a fraction or a text makes the file
    // unreadable. Caution follows the same pattern: 7 and null become 0, while true is refused.
    // The key "Caution" with a capital is not recognised.
    const ModeCase cases[] = {
        {R"({"colorMode": 2})", true, ColorMode::RGB, 0},
        {R"({"colorMode": 1})", true, ColorMode::CMYK, 0},
        {R"({"colorMode": 0})", true, ColorMode::CMYK, 0},
        {R"({"colorMode": 3})", true, ColorMode::CMYK, 0},
        {R"({"colorMode": -1})", true, ColorMode::CMYK, 0},
        {R"({"colorMode": null})", true, ColorMode::CMYK, 0},
        {R"({"colorMode": 1.5})", false, ColorMode::CMYK, 0},
        {R"({"colorMode": "2"})", false, ColorMode::CMYK, 0},
        {R"({"caution": 1})", true, ColorMode::CMYK, 1},
        {R"({"caution": 7})", true, ColorMode::CMYK, 0},
        {R"({"caution": null})", true, ColorMode::CMYK, 0},
        {R"({"caution": true})", false, ColorMode::CMYK, 0},
        {R"({"Caution": 1, "application": {"softwareName": 5}})", true, ColorMode::CMYK, 0},
    };
    for (const auto& t : cases) {
        auto file = readText(dir, t.text);
        // An assertion, not an expectation, so a case that reads unexpectedly ends the test before
        // its values are compared.
        ASSERT_EQ(static_cast<bool>(file), t.readable) << t.text;
        if (!file) continue;
        EXPECT_EQ(file->ColorMode, t.mode) << t.text;
        EXPECT_EQ(Common::ToInt(file->Caution), t.caution) << t.text;
    }
    // As a null and not an empty list is given, the property ends up without a list.
    auto nullSet = readText(dir, R"({"colorSet": null})");
    ASSERT_TRUE(nullSet);
    EXPECT_FALSE(nullSet->ColorSet);
}

TEST(DesignDataColorsJson, WritesTheModeOneBased) {
    DesignDataColorsJson file;
    file.ColorMode = Common::ColorMode::RGB;
    const std::string text = file.GetJsonString();
    // Writing uses the same numbering as reading, so RGB goes out as 2 and reads back as RGB.
    EXPECT_NE(text.find("\"colorMode\": 2"), std::string::npos);
    // The members must follow this order: schemaVersion, caution, colorMode, colorSet. The last
    // search text also expects an untouched colour set to be written as an empty list, not as
    // null.
    EXPECT_LT(text.find("\"schemaVersion\""), text.find("\"caution\""));
    EXPECT_LT(text.find("\"caution\""), text.find("\"colorMode\""));
    EXPECT_LT(text.find("\"colorMode\""), text.find("\"colorSet\": []"));
}

}  // namespace
