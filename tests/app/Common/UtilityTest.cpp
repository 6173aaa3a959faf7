// Colour and unit conversions, colour names and the small text helpers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>
#include <clocale>
#include <cmath>
#include <locale>
#include <filesystem>
#include <map>

#include "support/TempDir.h"

#include "Common/ColorItem.h"
#include "Common/TextLookup.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "JsonAccess/ColorInfo.h"
#include "JsonAccess/MachineInfoJson.h"

using Common::ColorItem;
using Common::ColorMode;
using Common::PlatformColor;
using Common::Utility;

namespace {

// Byte values going in and the expected whole percentages coming out.
struct CmykCase {
    int r, g, b;
    int c, m, y, k;
};

// The percentages are cut off, not rounded. For (0, 153, 68) the largest channel gives K = 1 -
// 153/255 = 40 %, and Y = (153 - 68)/153 = 55.6 % becomes 55. For (1, 2, 3) C is 66.7 % and
// becomes 66. Black has a largest channel of 0, which would mean dividing by zero, and must give
// 0, 0, 0, 100.
TEST(RgbToCmyk, MatchesTheTable) {
    const CmykCase cases[] = {
        {255, 0, 0, 0, 100, 100, 0}, {128, 128, 128, 0, 0, 0, 49}, {0, 153, 68, 100, 0, 55, 40},
        {255, 255, 255, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 100},      {1, 2, 3, 66, 33, 0, 98},
    };
    for (const auto& t : cases) {
        // -1 is no possible percentage, so a component the conversion failed to write would show
        // up.
        int c = -1, m = -1, y = -1, k = -1;
        Utility::RgbToCmyk(PlatformColor::FromInts(t.r, t.g, t.b), c, m, y, k);
        EXPECT_EQ((std::array{c, m, y, k}), (std::array{t.c, t.m, t.y, t.k}))
            << "rgb " << t.r << "," << t.g << "," << t.b;
    }
}

struct ToColorCase {
    double c, m, y, k;
    int r, g, b;
};

// Each channel is 255 * (1 - ink/100) * (1 - K/100), and an exact half goes to the even neighbour:
// 178.5 gives 178, but C = 50 yields 127.5 and gives 128. C = 70 lands just above the half in
// floating point and so rounds up. C = -10 would be 280.5 and is limited to 255.
TEST(CmykToColor, RoundsHalvesToEvenAndClamps) {
    const ToColorCase cases[] = {
        {0, 0, 0, 0, 255, 255, 255},   {30, 0, 0, 0, 178, 255, 255},  // 178.5 -> 178
        {25, 0, 0, 60, 76, 102, 102},                                 // 76.5 -> 76
        {70, 0, 0, 0, 77, 255, 255},                                  // 76.50000000000001 -> 77
        {50, 0, 0, 0, 128, 255, 255},  {0, 0, 0, 100, 0, 0, 0},
        {-10, 0, 0, 0, 255, 255, 255},  // beyond the range: the channel is clamped
    };
    for (const auto& t : cases) {
        const PlatformColor color = Utility::CmykToColor(t.c, t.m, t.y, t.k);
        EXPECT_EQ((std::array{color.RedByte(), color.GreenByte(), color.BlueByte()}), (std::array{t.r, t.g, t.b}))
            << "cmyk " << t.c << "," << t.m << "," << t.y << "," << t.k;
    }
}

// Covers the whole byte range because a loss in storing a channel might show up at only a few
// values.
TEST(PlatformColor, EveryByteValueRoundTrips) {
    for (int v = 0; v <= 255; ++v) EXPECT_EQ(PlatformColor::FromInts(v, v, v).RedByte(), v);
}

// The factor is 25.4 millimetres to the inch. Most cases compare with EXPECT_EQ against the same
// single multiplication or division, so computing with a rounded reciprocal could fail in the last
// bit. An unknown unit such as 5 returns the value unchanged.
TEST(ConvertUnit, FactorIsExactly254) {
    using Common::Unit;
    struct Case {
        double value;
        Unit from, to;
        double expected;
    };
    const Case cases[] = {
        {25.4, Unit::Inch, Unit::Millimeter, 25.4 * 25.4}, {645.16, Unit::Millimeter, Unit::Inch, 645.16 / 25.4},
        {0.0, Unit::Millimeter, Unit::Inch, 0.0},          {7.5, Unit::Inch, Unit::Inch, 7.5},
        {7.5, Unit::Millimeter, Unit::Millimeter, 7.5},    {7.5, static_cast<Unit>(5), Unit::Millimeter, 7.5},
    };
    for (const auto& t : cases) EXPECT_EQ(Utility::ConvertUnit(t.value, t.from, t.to), t.expected) << t.value;
    // 645.16 as a literal need not be the same double as the product 25.4 * 25.4, hence the
    // tolerant comparison here.
    EXPECT_DOUBLE_EQ(Utility::ConvertUnit(25.4, Unit::Inch, Unit::Millimeter), 645.16);
    // Negative zero has to come back as plain zero, which EXPECT_EQ could not tell apart because
    // -0.0 == 0.0.
    EXPECT_FALSE(std::signbit(Utility::MillimatorToInch(-0.0)));
    EXPECT_EQ(Utility::InchToMillimeter(2.0), 50.8);
}

// A value outside the enumeration gives an empty label.
TEST(UnitEnum, LabelsReadBackThroughTheHandOverKeyword) {
    EXPECT_EQ(Common::UnitEnum::ToStr(Common::Unit::Millimeter), "mm");
    EXPECT_EQ(Common::UnitEnum::ToStr(Common::Unit::Inch), "inch");
    EXPECT_EQ(Common::UnitEnum::ToStr(static_cast<Common::Unit>(2)), "");
}

// Supplies the Qt application object for the tests that work with ColorItem, once for the suite
// and only if none exists yet.
class ColorItemTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
        // static; locals would be gone when this function returns.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
};

// An item starts without a colour, and in that state the component setters store nothing and
// announce nothing.
TEST_F(ColorItemTest, ComponentsDoNothingWithoutColour) {
    ColorItem item;
    QSignalSpy spy(&item, &ColorItem::ColorChanged);
    item.SetR(10);
    item.SetC(20);
    EXPECT_EQ(item.R(), 0);
    EXPECT_EQ(item.C(), 0);
    EXPECT_FALSE(item.HasColor());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ColorItemTest, ComponentsRebuildTheColour) {
    ColorItem item;
    item.SetColor(PlatformColor::FromInts(0, 0, 0));
    // The spy is created after SetColor so that only changes made through the components are
    // counted.
    QSignalSpy spy(&item, &ColorItem::ColorChanged);
    item.SetR(255);
    EXPECT_EQ(item.Color()->RedByte(), 255);
    EXPECT_EQ(spy.count(), 1);
    item.SetR(255);  // same colour again: no announcement
    EXPECT_EQ(spy.count(), 1);
    // Setting a CMYK component rebuilds the colour from the CMYK set, replacing the red just
    // chosen: 255 * 0.7 = 178.5 gives 178. Green reaches 255 because K is still 0; giving the item
    // black through SetColor did not set K to 100.
    item.SetC(30);
    EXPECT_EQ(item.Color()->RedByte(), 178);
    EXPECT_EQ(item.Color()->GreenByte(), 255);
}

// C = 100 alone would mean a green of 255, so the expected 153 proves that the colour comes from
// the RGB values, while the CMYK components are still copied in CMYK mode.
TEST_F(ColorItemTest, InfoToItemFollowsRgbEvenInCmykMode) {
    JsonAccess::Data::ColorInfo info;
    info.ColorC = 100;
    info.ColorR = 0;
    info.ColorG = 153;
    info.ColorB = 68;
    ColorItem cmyk;
    ASSERT_TRUE(Utility::ConvertColorInfoToColorItem(&info, cmyk, ColorMode::CMYK));
    EXPECT_EQ(cmyk.C(), 100);
    EXPECT_EQ(cmyk.Color()->GreenByte(), 153);
    EXPECT_EQ(cmyk.Color()->RedByte(), 0);

    ColorItem rgb;
    Utility::ConvertColorInfoToColorItem(&info, rgb, ColorMode::RGB);
    EXPECT_EQ(rgb.C(), 0);  // RGB mode leaves the CMYK components alone
    EXPECT_EQ(rgb.G(), 153);

    // NoneColor wins over the RGB values still present in info. A colourless result counts as
    // success, and so does a null info.
    info.NoneColor = true;
    ColorItem none;
    EXPECT_TRUE(Utility::ConvertColorInfoToColorItem(&info, none, ColorMode::CMYK));
    EXPECT_FALSE(none.HasColor());
    EXPECT_TRUE(Utility::ConvertColorInfoToColorItem(nullptr, none, ColorMode::CMYK));
}

// Without a colour the custom flag survives but the name "CutContour" is replaced by an empty
// string.
TEST_F(ColorItemTest, ItemToInfoOfCustomWithoutColour) {
    ColorItem item;
    item.SetIsCustomColor(true);
    item.SetColorName("CutContour");
    std::shared_ptr<JsonAccess::Data::ColorInfo> info;
    ASSERT_TRUE(Utility::ConvertColorItemToColorInfo(&item, info, ColorMode::CMYK));
    EXPECT_TRUE(info->NoneColor);
    EXPECT_TRUE(info->IsCustomColor);
    EXPECT_EQ(info->ColorName, std::optional<std::string>(""));
    // Comparing the pointers shows that a null item leaves the caller's info object in place, not
    // merely an equal one.
    auto before = info;
    EXPECT_FALSE(Utility::ConvertColorItemToColorInfo(nullptr, info, ColorMode::CMYK));
    EXPECT_EQ(info, before);
}

// Two custom colours with the same name are equal although their components differ. Plain colours
// compare only the components of the given mode, so R 1 with C 1 against C 5 is equal in RGB and
// different in CMYK. Two colourless items are equal; a null item does not equal a coloured one.
TEST_F(ColorItemTest, SameColour) {
    auto make = [](bool custom, const char* name, double r, double c) {
        auto item = std::make_unique<ColorItem>();
        // The colour must be set first, because SetR and SetC do nothing on an item without one.
        item->SetColor(PlatformColor::FromInts(0, 0, 0));
        item->SetIsCustomColor(custom);
        item->SetColorName(name);
        item->SetR(r);
        item->SetC(c);
        return item;
    };
    auto customA = make(true, "Spot", 1, 1);
    auto customB = make(true, "Spot", 2, 2);
    auto plainA = make(false, "", 1, 1);
    auto plainSameRgb = make(false, "", 1, 5);
    ColorItem none1, none2;
    EXPECT_TRUE(Utility::IsSameColor(customA.get(), customB.get(), ColorMode::CMYK));
    EXPECT_FALSE(Utility::IsSameColor(customA.get(), plainA.get(), ColorMode::CMYK));
    EXPECT_TRUE(Utility::IsSameColor(plainA.get(), plainSameRgb.get(), ColorMode::RGB));
    EXPECT_FALSE(Utility::IsSameColor(plainA.get(), plainSameRgb.get(), ColorMode::CMYK));
    EXPECT_TRUE(Utility::IsSameColor(&none1, &none2, ColorMode::CMYK));
    EXPECT_FALSE(Utility::IsSameColor(&none1, plainA.get(), ColorMode::CMYK));
    EXPECT_FALSE(Utility::IsSameColor(nullptr, plainA.get(), ColorMode::CMYK));
}

TEST_F(ColorItemTest, ColourNames) {
    // Numbers in colour names follow Qt's default locale, so it is fixed here to make the decimal
    // point predictable.
    QLocale::setDefault(QLocale::c());
    ColorItem none;
    EXPECT_EQ(Utility::GetColorName(&none, ColorMode::CMYK), "Color_None");
    EXPECT_EQ(Utility::GetColorName(nullptr, ColorMode::RGB), "Color_None");

    ColorItem custom;
    custom.SetColor(PlatformColor());
    custom.SetIsCustomColor(true);
    // A custom colour shows its own name even when that is empty; it does not fall back to the
    // components.
    EXPECT_EQ(Utility::GetColorName(&custom, ColorMode::CMYK), "");

    ColorItem plain;
    plain.SetColor(PlatformColor());
    plain.SetR(12.5);
    plain.SetG(255);
    // The two sets of components are kept apart: K = 40 changes the CMYK name but leaves R at 12.5
    // and G at 255 in the RGB name.
    plain.SetK(40);
    EXPECT_EQ(Utility::GetColorName(&plain, ColorMode::RGB), "R:12.5,G:255,B:0");
    EXPECT_EQ(Utility::GetColorName(&plain, ColorMode::CMYK), "C:0,M:0,Y:0,K:40");

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The German decimal comma looks just like the separator between components, so this text is
    // for display and cannot be split at commas.
    EXPECT_EQ(Utility::GetColorName(&plain, ColorMode::RGB), "R:12,5,G:255,B:0");
    // The default locale applies to the whole process, so it is put back for the checks and tests
    // that follow.
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(Utility::GetColorNameRGB(PlatformColor::FromInts(0, 153, 68)), "R:0,G:153,B:68");
    // The same conversion as RgbToCmyk, including the Y of 55 that is cut off from 55.6.
    EXPECT_EQ(Utility::GetColorNameCMYK(PlatformColor::FromInts(0, 153, 68)), "C:100,M:0,Y:55,K:40");
}

// A clone takes over the components of the requested mode. The RGB clone drops C = 30 and keeps
// red 10; the CMYK clone gets its colour from C = 30, yet its R component still reads 10, so R()
// and Color() may differ afterwards.
TEST_F(ColorItemTest, CloneInCmykModeRebuildsFromCmyk) {
    ColorItem source;
    source.SetColor(PlatformColor::FromInts(10, 20, 30));
    source.SetR(10);
    source.SetG(20);
    source.SetB(30);
    source.SetC(30);
    std::unique_ptr<ColorItem> rgb(source.Clone(ColorMode::RGB));
    EXPECT_EQ(rgb->Color()->RedByte(), 10);
    EXPECT_EQ(rgb->C(), 0);
    std::unique_ptr<ColorItem> cmyk(source.Clone(ColorMode::CMYK));
    EXPECT_EQ(cmyk->Color()->RedByte(), 178);  // CmykToColor(30, 0, 0, 0)
    EXPECT_EQ(cmyk->R(), 10);
}

// "<kCutter-A>" is found under kCutter_A: the angle brackets are dropped and the hyphen matches an
// underscore. An empty or absent tag gives false and leaves the text alone, whereas a tag without
// an entry succeeds with the key that this source hands back.
TEST(TextHelpers, TagNamesUseTheDictionary) {
    std::map<std::string, std::string> texts{{"kCutter_A", "Cutter A"},
                                             {"HeadMoveMaxTypeW", "Width"},
                                             {"HeadMoveMaxTypeH", "Height"},
                                             {"R100Over", "R100-"}};
    // The source refers to the local texts map, so it has to be removed before the test ends and
    // the map is destroyed.
    Common::TextLookup::SetSource([&](const std::string& key) {
        auto it = texts.find(key);
        return it == texts.end() ? key : it->second;
    });
    std::string text = "unchanged";
    EXPECT_FALSE(Utility::GetStringFromTagname(std::string(), text));
    EXPECT_FALSE(Utility::GetStringFromTagname(std::nullopt, text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(Utility::GetStringFromTagname(std::string("<kCutter-A>"), text));
    EXPECT_EQ(text, "Cutter A");
    EXPECT_TRUE(Utility::GetStringFromTagname(std::string("<kMissing>"), text));
    EXPECT_EQ(text, "kMissing");

    using Common::HeadMovePoint;
    // FromStr matches the displayed text from the dictionary, not the key; a text it does not
    // recognise gives Origin.
    EXPECT_EQ(Common::HeadMovePointEnum::FromStr("Width"), HeadMovePoint::MaxWidth);
    EXPECT_EQ(Common::HeadMovePointEnum::FromStr("Height"), HeadMovePoint::MaxHeight);
    EXPECT_EQ(Common::HeadMovePointEnum::FromStr(Common::HeadMovePointEnum::ToStr(HeadMovePoint::Origin)),
              HeadMovePoint::Origin);
    EXPECT_EQ(Common::HeadMovePointEnum::FromStr("anything"), HeadMovePoint::Origin);

    using Common::Extensions;
    using Common::OutputConditionItem;
    EXPECT_EQ(Extensions::ToStr(OutputConditionItem::ThetaR100Over), "R100-");
    // The minimum line angle has a header of its own, not the radius band's.
    EXPECT_EQ(Extensions::ToStr(OutputConditionItem::LineAutoCutMinLineAng), "MinLineAngle");
    // Values outside the enumeration, below it or above it, give an empty header.
    EXPECT_EQ(Extensions::ToStr(static_cast<OutputConditionItem>(-1)), "");
    EXPECT_EQ(Extensions::ToStr(OutputConditionItem::Station), "Station");
    EXPECT_EQ(Extensions::ToStr(static_cast<OutputConditionItem>(33)), "");
    Common::TextLookup::SetSource(nullptr);
}

// Mode names match in any case, "-f" is accepted as another spelling of Rvl, and an unknown
// condition key gives None.
TEST(TextHelpers, EnumerationNamesIgnoreCase) {
    EXPECT_EQ(Utility::GetAppMode("rvl"), Common::AppMode::Rvl);
    EXPECT_EQ(Utility::GetAppMode("NONE"), Common::AppMode::None);
    EXPECT_EQ(Utility::GetAppMode("-f"), Common::AppMode::Rvl);
    EXPECT_EQ(Utility::GetCutConditionKey("whatever"), Common::CutConditionKey::None);
}

// The list is rebuilt on each call, so the "stale" entry must vanish even when no machine is
// loaded. A failed search for a tag keeps the caller's old value.
TEST(TextHelpers, ToolTagsOfTheLoadedMachine) {
    std::vector<std::string> list{"stale"};
    Common::Utility::GetToolTagList(list);
    EXPECT_TRUE(list.empty());  // no machine information loaded
    std::string tag = "kept";
    EXPECT_FALSE(Utility::GetToolTagnameFromString(std::string("Cutter"), tag));
    EXPECT_EQ(tag, "kept");

    auto info = std::make_shared<JsonAccess::Data::MachineInfoJson>();
    auto first = std::make_shared<JsonAccess::Data::DictionaryStringInt32>();
    first->Entries = {{"<kTool-Cutter>", 1}, {"Plain", 2}};
    auto second = std::make_shared<JsonAccess::Data::DictionaryStringInt32>();
    second->Entries = {{"<kTool-Blade>", 3}, {"<kNoText>", 4}, {"<kTool-Cutter>", 5}};
    info->ToolList->push_back(first);
    info->ToolList->push_back(second);
    // The look-ups read the machine from this shared instance, not from a parameter, so the test
    // must reset it at the end.
    Data::DataManager::Instance().ModoInfo = info;
    Common::TextLookup::SetSource([](const std::string& key) -> std::string {
        if (key == "kTool-Cutter" || key == "kTool-Blade") return "Cutter";
        if (key == "kNoText") return "";
        return key;
    });
    Common::Utility::GetToolTagList(list);
    // Both dictionaries are joined in order. "Plain" is left out for having no brackets and
    // kNoText for having an empty text, while the repeated kTool-Cutter stays. The brackets are
    // removed in this list.
    EXPECT_EQ(list, (std::vector<std::string>{"kTool-Cutter", "kTool-Blade", "kTool-Cutter"}));
    // Two different tags display as "Cutter"; the first one is returned, this time with its
    // brackets.
    EXPECT_TRUE(Utility::GetToolTagnameFromString(std::string("Cutter"), tag));
    EXPECT_EQ(tag, "<kTool-Cutter>");
    EXPECT_FALSE(Utility::GetToolTagnameFromString(std::string("Plain"), tag));
    EXPECT_FALSE(Utility::GetToolTagnameFromString(std::string(""), tag));
    Common::TextLookup::SetSource(nullptr);
    Data::DataManager::Instance().ModoInfo = nullptr;
}

// The settings and log folders are checked below a temporary home, so the user's real folders play
// no part in the result.
TEST(Folders, DataFoldersFollowXdg) {
    trvtest::TempHome home;
    EXPECT_EQ(Utility::GetSettingDir(), (home.path() / ".local/share").string());
    EXPECT_EQ(Utility::GetLogDir(), (home.path() / ".local/share/Trevani/Ravlin/Logs").string());
    // The expected folder is worked out from the running test program itself: its own folder, then
    // two levels up.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Utility::GetAppExternalFileDir(), exe.parent_path().parent_path().parent_path().string());
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/Ravlin.app/Contents/MacOS/", "/opt/Ravlin.app"},
        {"/opt/Ravlin.app/Contents/MacOS", "/opt/Ravlin.app"},
        {"/a/b", "/"},
        {"/a/", ""},
        {"/", ""},
    };
    // Two levels are removed and a trailing slash makes no difference. "/a/b" ends at the root,
    // while "/a/" and "/" have too few levels and give an empty string.
    for (const auto& [base, expected] : cases) EXPECT_EQ(Utility::ExternalFileDirOf(base), expected) << base;
}

}  // namespace
