// The tool setup dialog on the coating model: opening it snapshots the
// coating databases (before the shipped ones are brought in) and loads them;
// Cancel puts the snapshot back, so databases added or deleted meanwhile go
// with the edits; OK keeps them.
#include "ToolSetupFixture.h"
#include "conditions/CoatingDB.h"
#include "core/ErrorCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tstest;

const char* const kMine =
    R"({"FormatVer": "2", "FileVer": "1", "CreatedDate": "", "InkName": "Mine", "MediaType": "Card", "DB1": []})";

class CoatingToolSetup : public ToolSetupTest {
  protected:
    void SetUp() override {
        ToolSetupTest::SetUp();
        UseModel("<kDKTSeries>");
        std::string folder;
        ASSERT_EQ(GetCoatDBPath(kCoatDBCurrentFolder, folder), 0);
        current_ = folder;
        std::ofstream(current_ / "Mine.json") << kMine;
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(current_)) names.insert(e.path().filename().string());
        return names;
    }
    fs::path current_;
};

TEST_F(CoatingToolSetup, CancelPutsTheDatabasesBackAndOKKeepsThem) {
    const std::set<std::string> shipped = {"VarnishG1_CoatedPaper.json", "VarnishG1_Film.json", "VarnishM2_Board.json"};
    std::set<std::string> afterOK = shipped;
    afterOK.insert("Added.json");
    const struct {
        const char* name;
        int32_t end;  // 175 Cancel, 174 OK
        std::set<std::string> after;
    } cases[] = {{"Cancel: the folder as it was when the dialog opened", 175, {"Mine.json"}}, {"OK", 174, afterOK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(current_)) fs::remove(e.path());
        std::ofstream(current_ / "Mine.json") << kMine;
        int16_t index = 0;
        Run(&index, [&](ADMDialogRef d) {
            // Loaded: the three shipped databases and the user's own.
            std::set<std::string> inks;
            for (const CoatingDB& db : LoadedCoatingDBs()) inks.insert(db.header.inkName);
            EXPECT_EQ(inks, (std::set<std::string>{"Mine", "Varnish G1", "Varnish M2"}));
            EXPECT_EQ(LoadedCoatingDBs().size(), 4u);
            // What the management dialog does: one deleted, one added.
            EXPECT_EQ(DeleteCoatDB("Mine.json"), 0);
            std::ofstream(current_ / "Added.json")
                << std::string(kMine).replace(std::string(kMine).find("Mine"), 4, "New");
            Click(d, c.end);
        });
        EXPECT_EQ(Names(), c.after);
    }
}

// The grid of the first pass: an item number's value item, its number, its entries.
struct Grid {
    ADMDialogRef d;
    int32_t Id(int16_t item) const {
        const ConditionItemRecord* rows = ConditionItemRow(GetCutConditionDialogType());
        for (int r = 0; rows && rows[r].item != kConditionItemEnd; ++r)
            if (rows[r].item == item) return 1002 + 7 * r;
        return -1;
    }
    float Number(int16_t item) const { return sADMItem->GetFloatValue(sADMDialog->GetItem(d, Id(item))); }
    std::string Text(int16_t item) const { return ItemText(d, Id(item)); }
    std::vector<std::string> Entries(int16_t item) const { return toolkittest::EntryTexts(d, Id(item)); }
};

class CoatingGrid : public ToolSetupTest {
  protected:
    void SetUp() override {
        ToolSetupTest::SetUp();
        UseModel("<kDKTSeries>");
    }
    double StoredNumber(int32_t n, int16_t item) const { return std::atof(Stored(n, 0, item).c_str()); }
};

// Each choice refills the popups after it with their first entries and fixes
// the derived values from the database; the adjustments start again from 0.
TEST_F(CoatingGrid, ChoosingFromThePopupsFixesTheDerivedValues) {
    const std::string round = English("<kMediaCoatingRoundSprayText>"), flat = English("<kMediaCoatingFlatSprayText>");
    const struct {
        const char* name;
        int16_t item;
        std::string picked;
        std::vector<std::string> media, nozzles, thicknesses, gaps;
        const char* rotation;
        double flow, press, speed, pitch;
    } cases[] = {
        {"another ink",
         kCoatItemInkName,
         "Varnish M2",
         {"Board"},
         {flat, round},
         {"25"},
         {"1.00", "3.00"},
         "<ON>",
         15,
         0.15,
         120,
         4},
        {"another media",
         kCoatItemMediaType,
         "Film",
         {"Coated Paper", "Film"},
         {round},
         {"20", "10"},
         {"0.50"},
         "<OFF>",
         10,
         0.1,
         130,
         3},
        {"another nozzle",
         kCoatItemNozzleType,
         flat,
         {"Coated Paper", "Film"},
         {round, flat},
         {"20"},
         {"2.00"},
         "<ON>",
         16,
         0.15,
         180,
         6},
        {"another thickness",
         kCoatItemCoatingThickness,
         "30",
         {"Coated Paper", "Film"},
         {round, flat},
         {"20", "30"},
         {"0.00"},
         "<OFF>",
         18,
         0.12,
         110,
         2.5},
        {"another gap",
         kCoatItemGap,
         "1.00",
         {"Coated Paper", "Film"},
         {round, flat},
         {"20", "30"},
         {"0.00", "1.00"},
         "<OFF>",
         13.5,
         0.12,
         140,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ReadMediaFile(GetCutConditionType()), 0);
        int16_t index = 0;
        std::string nozzle;
        Run(&index, [&](ADMDialogRef d) {
            const Grid g{d};
            // Gloss Varnish as shipped: the popups hold the stored choices.
            EXPECT_EQ(g.Entries(kCoatItemInkName), (std::vector<std::string>{"Varnish G1", "Varnish M2"}));
            EXPECT_EQ(g.Text(kCoatItemInkName), "Varnish G1");
            EXPECT_EQ(g.Text(kCoatItemNozzleType), round);
            EXPECT_EQ(g.Text(kCoatItemGap), "0.00");
            Type(d, g.Id(kCoatItemSpeedAdjust), 5);
            Type(d, g.Id(kCoatItemPitchAdjust), 0.5f);
            Pick(d, g.Id(c.item), c.picked);
            EXPECT_EQ(g.Entries(kCoatItemMediaType), c.media);
            EXPECT_EQ(g.Entries(kCoatItemNozzleType), c.nozzles);
            EXPECT_EQ(g.Entries(kCoatItemCoatingThickness), c.thicknesses);
            EXPECT_EQ(g.Entries(kCoatItemGap), c.gaps);
            EXPECT_EQ(g.Text(kCoatItemNozzleRotation), English(c.rotation));
            EXPECT_NEAR(g.Number(kCoatItemFlowRate), c.flow, 1e-4);
            EXPECT_NEAR(g.Number(kCoatItemAtomizationPress), c.press, 1e-4);
            EXPECT_NEAR(g.Number(kCoatItemSpeed), c.speed, 1e-4);
            EXPECT_NEAR(g.Number(kCoatItemPitch), c.pitch, 1e-4);
            EXPECT_NEAR(g.Number(kCoatItemFillOffset), c.pitch / 2, 1e-4);
            EXPECT_EQ(g.Number(kCoatItemSpeedAdjust), 0);
            EXPECT_EQ(g.Number(kCoatItemPitchAdjust), 0);
            nozzle = g.Text(kCoatItemNozzleType);
            Click(d, 174);
        });
        // Stored as the conditions hold them: tags for the nozzle type and rotation.
        EXPECT_EQ(Stored(0, 0, kCoatItemNozzleRotation), c.rotation);
        EXPECT_EQ(English(Stored(0, 0, kCoatItemNozzleType).c_str()), nozzle);
        EXPECT_NEAR(StoredNumber(0, kCoatItemSpeed), c.speed, 1e-4);
        EXPECT_NEAR(StoredNumber(0, kCoatItemFlowRate), c.flow, 1e-4);
        EXPECT_TRUE(TheDriver().shown.empty());
        // The shipped conditions again for the next case.
        fs::remove(UserFile());
    }
}

// A value beyond its limit is corrected, with its caution; one inside is kept.
TEST_F(CoatingGrid, AdjustmentsBeyondTheirLimitsAreClamped) {
    const struct {
        const char* name;
        int16_t item;
        float typed;
        const char* caution;  // nullptr: none
        float kept;
    } cases[] = {
        // Gloss Varnish: speed 150, pitch 3.
        {"speed above 300", kCoatItemSpeedAdjust, 151, "<kCoatSpeedLimitErrMsg>", 150},
        {"speed at 300", kCoatItemSpeedAdjust, 150, nullptr, 150},
        {"speed below 1", kCoatItemSpeedAdjust, -150, "<kCoatSpeedLimitErrMsg>", -149},
        {"speed at 1", kCoatItemSpeedAdjust, -149, nullptr, -149},
        {"pitch below 0.95", kCoatItemPitchAdjust, -2.1f, "<kCoatPitchLimitErrMsg>", -2},
        {"pitch at 1", kCoatItemPitchAdjust, -2, nullptr, -2},
        {"pitch above 50.05", kCoatItemPitchAdjust, 47.1f, "<kCoatPitchLimitErrMsg>", 47},
        {"pitch at 50", kCoatItemPitchAdjust, 47, nullptr, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TheDriver().shown.clear();
        int16_t index = 0;
        Run(&index, [&](ADMDialogRef d) {
            const Grid g{d};
            Type(d, g.Id(c.item), c.typed);
            EXPECT_NEAR(g.Number(c.item), c.kept, 1e-4);
            Click(d, 175);
        });
        if (c.caution) {
            ASSERT_EQ(TheDriver().shown.size(), 1u);
            EXPECT_NE(TheDriver().shown[0].find(English(c.caution)), std::string::npos);
        } else {
            EXPECT_TRUE(TheDriver().shown.empty());
        }
    }
}

// The gap counts in the thickness limit.
TEST_F(CoatingGrid, TheThicknessLimitCountsTheGap) {
    int16_t index = 0;
    Run(&index, [&](ADMDialogRef d) {
        const Grid g{d};
        Pick(d, g.Id(kCoatItemGap), "1.00");
        Type(d, g.Id(kCoatItemMediaThickness), 49.5f);
        EXPECT_NEAR(g.Number(kCoatItemMediaThickness), 49, 1e-4);
        Click(d, 175);
    });
    EXPECT_EQ(TheDriver().shown.size(), 1u);
}

// Opening the dialog deletes the conditions no database allows, refreshes the
// others from it and writes the file, telling each once; against databases
// that did not load nothing is touched.
TEST_F(CoatingGrid, OpeningChecksTheConditionsAgainstTheDatabases) {
    const int16_t type = GetCutConditionType();
    ASSERT_EQ(GetCutConditionCount(type), 2);
    ASSERT_EQ(CopyNodeInfo(type, 1, 0, 1), 0);
    // Gloss Varnish with an old flow rate; both Matte Varnish copies with a nozzle no database has.
    ASSERT_EQ(SetConditionItemValue(type, 0, 0, kCoatItemFlowRate, "99.00"), 0);
    for (int32_t n : {1, 2})
        ASSERT_EQ(SetConditionItemValue(type, n, 0, kCoatItemNozzleType, "<kMediaCoatingNeedleCoatText>"), 0);
    ASSERT_EQ(WriteMediaFile(type), 0);
    const std::string written = Bytes(UserFile());

    const struct {
        const char* name;
        bool shippedDatabases;
        int32_t count;
        double flow;
        size_t told;
    } cases[] = {{"databases loaded", true, 1, 12, 2}, {"no database", false, 3, 99, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(UserFile(), std::ios::binary) << written;
        ASSERT_EQ(ReadMediaFile(type), 0);
        std::string shipped, current;
        ASSERT_EQ(GetCoatDBPath(kCoatDBDefaultFolder, shipped), 0);
        ASSERT_EQ(GetCoatDBPath(kCoatDBCurrentFolder, current), 0);
        if (!c.shippedDatabases) {
            for (const auto& e : fs::directory_iterator(shipped)) fs::remove(e.path());
            for (const auto& e : fs::directory_iterator(current)) fs::remove(e.path());
        }
        TheDriver().shown.clear();
        const size_t before = AlertTexts().size();
        int16_t index = 0;
        Run(&index, [&](ADMDialogRef d) { Click(d, 175); });
        // Cancel reloads the file: what the check did was written.
        EXPECT_EQ(GetCutConditionCount(type), c.count);
        EXPECT_EQ(Name(0), "Gloss Varnish");
        EXPECT_NEAR(StoredNumber(0, kCoatItemFlowRate), c.flow, 1e-4);
        const std::vector<std::string> alerts = AlertTexts();
        std::vector<std::string> told(alerts.begin() + static_cast<std::ptrdiff_t>(before), alerts.end());
        told.insert(told.end(), TheDriver().shown.begin(), TheDriver().shown.end());
        EXPECT_EQ(told.size(), c.told) << testing::PrintToString(told);
    }
}

}  // namespace
