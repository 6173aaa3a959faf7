// The colour list: the written form byte for byte, a full file read and
// written unchanged, and the reading rules that make a file unreadable.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "JsonAccess/ColorListJson.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

using JsonAccess::Data::ColorInfo;
using JsonAccess::Data::ColorListJson;
using JsonAccess::Data::ColorSet;

namespace {

std::string fixture(const std::string& name) { return std::string(TRV_FIXTURES_DIR) + "/" + name; }

// Writes the text unchanged to one fixed name in the folder, replacing that of the previous call,
// and reads it back. The result is null when the file counts as unreadable.
std::shared_ptr<ColorListJson> readText(const trvtest::TempDir& dir, const std::string& text) {
    const std::string path = (dir / "ColorList.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return ColorListJson::ReadFromJson(path);
}

TEST(ColorListJson, ConstructedListIsTheGoldenFile) {
    trvtest::TempHome home;
    // A list nobody has filled already has a complete written form, which the golden file fixes.
    ColorListJson empty;
    EXPECT_EQ(empty.GetJsonString(), trvtest::ReadFile(fixture("app/colorlist/Constructed.json")));

    ColorListJson list;
    list.Application->SoftwareName = "Illustrator";
    list.Application->SoftwareVersion = "29.1.0";
    list.Application->MajorVersion = "5";
    list.Application->MinorVersion = "10";
    list.Application->OnlineVersion = "3";
    // Only some components are set and StrokeColor not at all, so the golden file also fixes how
    // defaults and an absent colour are written.
    auto cmyk = std::make_shared<ColorSet>();
    cmyk->FillColor = std::make_shared<ColorInfo>();
    cmyk->FillColor->ColorC = 25;
    cmyk->FillColor->ColorK = 60;
    cmyk->FillColor->ColorR = 76;
    cmyk->FillColor->ColorG = 102;
    cmyk->FillColor->ColorB = 102;
    list.CMYKcolorSet->push_back(cmyk);
    auto rgb = std::make_shared<ColorSet>();
    rgb->FillColor = std::make_shared<ColorInfo>();
    rgb->FillColor->IsCustomColor = true;
    // The umlaut is given as its two UTF-8 bytes. The escape ends before the n because that is no
    // hexadecimal digit.
    rgb->FillColor->ColorName = "R\xC3\xA4nder";
    // A fraction next to the whole number 255 covers both ways a component can be written.
    rgb->FillColor->ColorR = 12.5;
    rgb->FillColor->ColorG = 255;
    rgb->StrokeColor = std::make_shared<ColorInfo>();
    rgb->StrokeColor->NoneColor = true;
    list.RGBcolorSet->push_back(rgb);

    const std::string path = (home.path() / "ColorList.json").string();
    ASSERT_TRUE(list.WriteToJson(path));
    EXPECT_EQ(trvtest::ReadFile(path), trvtest::ReadFile(fixture("app/colorlist/Built.json")));
}

TEST(ColorListJson, FullFileReadsAndWritesUnchanged) {
    trvtest::TempHome home;
    const std::string golden = fixture("shared/ColorList.json");
    auto list = ColorListJson::ReadFromJson(golden);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->CMYKcolorSet->size(), 4u);
    EXPECT_FALSE((*list->CMYKcolorSet)[3]);               // a null pair stays a null pair
    EXPECT_FALSE((*list->CMYKcolorSet)[2]->StrokeColor);  // and a null colour a null colour
    EXPECT_EQ((*list->RGBcolorSet)[0]->FillColor->ColorR, 153.5);
    EXPECT_EQ((*list->RGBcolorSet)[1]->FillColor->ColorName, "Schneidlinie \"rot\" \xC3\xA4");
    // The copy goes to the temporary home, so the fixture itself is never overwritten.
    const std::string path = (home.path() / "ColorList.json").string();
    ASSERT_TRUE(list->WriteToJson(path));
    EXPECT_EQ(trvtest::ReadFile(path), trvtest::ReadFile(golden));
}

struct ReadCase {
    const char* text;
    bool readable;
};

TEST(ColorListJson, ReadingRules) {
    trvtest::TempHome home;
    trvtest::TempDir dir;
    // Values are not converted: a number in quotes, a null for a number or bool, and a numeric
    // schemaVersion each make the file unreadable, as do a trailing comma and a second value after
    // the object. A key that differs in case is unknown, so its wrong kind does no harm, and a
    // leading byte-order mark is accepted.
    const ReadCase cases[] = {
        {R"({"CMYKcolorSet": [{"fillColor": {"colorC": "49"}}]})", false},
        {R"({"CMYKcolorSet": [{"fillColor": {"noneColor": null}}]})", false},
        {R"({"CMYKcolorSet": [{"fillColor": {"colorC": null}}]})", false},
        {R"({"schemaVersion": 1.0})", false},
        {R"({"cmykColorSet": 5, "modelType": 3})", true},
        {R"({"CMYKcolorSet": [], "RGBcolorSet": [],})", false},
        {R"({"CMYKcolorSet": []} {})", false},
        {"\xEF\xBB\xBF{\"RGBcolorSet\": []}", true},
    };
    for (const auto& t : cases) EXPECT_EQ(static_cast<bool>(readText(dir, t.text)), t.readable) << t.text;

    // Each list holds one pair under a key in the wrong case. Both properties stay empty, so keys
    // are matched exactly and the content is dropped without an error.
    auto caseDiffers = readText(dir, R"({"cmykcolorset": [{}], "RGBColorSet": [{}]})");
    ASSERT_TRUE(caseDiffers);
    EXPECT_TRUE(caseDiffers->CMYKcolorSet->empty());
    EXPECT_TRUE(caseDiffers->RGBcolorSet->empty());

    // Absent members take their defaults, an empty name and no stroke colour, and the unknown
    // member "extra" is ignored.
    auto partial = readText(dir, R"({"CMYKcolorSet": [{"fillColor": {"colorC": 49, "extra": [1]}}]})");
    ASSERT_TRUE(partial);
    const auto& fill = (*partial->CMYKcolorSet)[0]->FillColor;
    EXPECT_EQ(fill->ColorC, 49);
    EXPECT_EQ(fill->ColorName, "");
    EXPECT_FALSE((*partial->CMYKcolorSet)[0]->StrokeColor);
    // The comma in the search text matters: it shows that a whole number is written as 49 and not
    // as 49.0.
    EXPECT_NE(partial->GetJsonString().find("\"colorC\": 49,"), std::string::npos);

    // An explicit null removes the list, whereas a missing key leaves an empty one. Code that uses
    // the list has to allow for both.
    auto nullList = readText(dir, R"({"CMYKcolorSet": null})");
    ASSERT_TRUE(nullList);
    EXPECT_FALSE(nullList->CMYKcolorSet);
}

TEST(ColorListJson, FailedWriteKeepsTheOldFile) {
    trvtest::TempHome home;
    const std::string path = (home.path() / "ColorList.json").string();
    ColorListJson list;
    // A good write comes first, so there is an old file to lose.
    ASSERT_TRUE(list.WriteToJson(path));
    const std::string before = trvtest::ReadFile(path);
    auto bad = std::make_shared<ColorSet>();
    bad->FillColor = std::make_shared<ColorInfo>();
    // JSON has no form for NaN, so the list cannot be written. The failure is reported as false,
    // and the file must still hold its former bytes.
    bad->FillColor->ColorR = std::numeric_limits<double>::quiet_NaN();
    list.RGBcolorSet->push_back(bad);
    EXPECT_FALSE(list.WriteToJson(path));
    EXPECT_EQ(trvtest::ReadFile(path), before);
}

}  // namespace
