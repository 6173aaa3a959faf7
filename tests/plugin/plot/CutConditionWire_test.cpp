// Cut conditions on the wire: the rows each condition source writes in each
// dialect, read from the shipped condition files of the model; the passes of a
// path; arc commands; the frame; and the bad values that must never reach the
// plotter.
#include "ShippedConditions_fixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "core/Globals.h"
#include "plot/ArcFrame.h"
#include "plot/ArtControl.h"
#include "plot/CutConditionCommand.h"
#include "plot/JobState.h"
#include "plot/PlotCommand.h"
#include "plot/PlotJob.h"
#include "plot/SpoolFile.h"
#include "plot/TomboCommand.h"

#include <AIActionManager.h>
#include <AIPreference.h>
#include <AIRealMath.h>
#include <AITransformArt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string WithoutNewlines(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class WireTest : public ShippedConditionsJobFixture {
  protected:
    int32_t Index(const char* name) { return GetIndexFromCutConditionName(GetCutConditionType(), name); }
    void SetItem(const char* name, int32_t pass, int16_t item, const char* text) {
        ASSERT_EQ(0, SetConditionItemValue(GetCutConditionType(), Index(name), pass, item, text));
    }
    void ByName(const char* name) {
        g->CutConditionType = 1;
        std::strcpy(g->CutConditionName, name);
    }
    std::string Rows(const char* name, int32_t pass = 0) {
        ClearCurrentCutCondition();
        std::string out;
        EXPECT_EQ(0, MakeCutConditionCommand(name, pass, out));
        return out;
    }
    // The job as the plot dialog runs it, into out_.
    int32_t RunJob(const std::string& fixture) {
        std::string error;
        EXPECT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plot/" + fixture, error)) << error;
        host_->selectAll(true);
        g->PlotSelectedOnly = true;
        EXPECT_EQ(MakePathSet(), 0);
        for (const auto& [entry, name] : colourConditions_)
            if (entry < g->ColorTableCount) std::strcpy(g->ColorTable[entry].conditionName, name.c_str());
        host_->queueFileDialog(out_.string());
        return PlotProc(nullptr);
    }
    std::string Output() { return ReadFile(out_); }

    std::vector<std::pair<int, std::string>> colourConditions_;
};

// One condition by name, every dialect: the rows the dialect has, nothing in
// the others, once per run of the same condition.
TEST_F(WireTest, ConditionByNameInEveryDialect) {
    const struct {
        const char* dialect;
        const char* rows;
    } cases[] = {
        {"<ZRL-IIc>", "DF1;SP1;VS30,1;ZF100,1;ZO0.30;"},
        {"<ZRL-IIIc>", "DF1;JT1,0;VS30,1;JG2;FS100,1;"},
        {"<ZRL-Ic>", ""},
        {"<Trotec_HP-GL>", ""},
        {"<G_Code>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialect);
        UseModel("VRSeries", c.dialect);
        ByName("Vinyl");
        EXPECT_EQ(Rows(g->CutConditionName), c.rows);
    }
    UseModel("VRSeries", "<ZRL-IIc>");
    ByName("Sandblast Mask");
    ClearCurrentCutCondition();
    std::string first, again, second;
    ASSERT_EQ(0, MakeCutConditionCommand(g->CutConditionName, 0, first));
    ASSERT_EQ(0, MakeCutConditionCommand(g->CutConditionName, 0, again));
    ASSERT_EQ(0, MakeCutConditionCommand(g->CutConditionName, 1, second));
    EXPECT_EQ(first, "DF1;SP2;VS15,2;ZF240,2;ZO0.45;");
    EXPECT_EQ(again, "");
    EXPECT_EQ(second, "DF1;SP2;VS15,2;ZF120,2;ZO0.45;");
    ClearCurrentCutCondition();
    ASSERT_EQ(0, MakeCutConditionCommand(g->CutConditionName, 1, again));
    EXPECT_EQ(again, second);
}

// The other sources: a tool per colour, the custom settings, and a condition
// per colour without a name (the model's defaults).
TEST_F(WireTest, ToolCustomAndDefaultSources) {
    UseModel("VRSeries", "<ZRL-IIc>");
    g->Separation = 0;
    g->ColorConditionKind = 2;
    EXPECT_EQ(Rows("CT2"), "DF1;SP2;");
    EXPECT_EQ(Rows(nullptr), "DF1;");
    g->ColorConditionKind = 1;
    EXPECT_EQ(Rows("Paper 120g"), "DF1;SP1;VS40,1;ZF80,1;ZO0.25;");
    EXPECT_EQ(Rows(nullptr), "DF1;");
    g->ColorConditionKind = 0;
    g->CutConditionType = 2;
    std::strcpy(g->PlotTool, "Pen");
    g->PlotSpeed = 25;
    g->PlotPress = 50;
    g->PlotOffset = 0.5f;
    g->PlotSpeedEnable = g->PlotPressEnable = true;
    g->PlotOffsetEnable = false;
    EXPECT_EQ(Rows(nullptr), "DF1;SP3;VS25,3;ZF50,3;");
    g->PlotOffsetEnable = true;
    EXPECT_EQ(Rows(nullptr), "DF1;SP3;VS25,3;ZF50,3;ZO0.50;");
}

// The flatbed cutter's tools decide which rows a pass gets.
TEST_F(WireTest, FlatbedToolKinds) {
    UseModel("KTWCutSeries", "<ZRL-IIIc>");
    ByName("Cardboard 3mm");
    const struct {
        const char* tool;
        const char* unit;
        const char* rows;
    } cases[] = {
        // A T30 roller: pressure, no Z; the real tool number is the low byte.
        {"271", "<kMediaKTWUnitBText>", "JT15,2;VS30.0,15;JG2;FS100,15;"},
        {"13", "<kMediaKTWUnitAText>", "JT13,1;VS30.0,13;JG1;JZ0;"},       // tangential: Z, no pressure
        {"11", "<kMediaKTWUnitAText>", "JT11,1;VS30.0,11;JG2;FS100,11;"},  // swivel
        {"17", "3", "JT17,3;VS30.0,17;JG1;JZ0;VT1,1,100,100,0;"},          // V-cut (double): no theta
        {"-25", "<kMediaKTWUnitDText>", "JT25,4;VS30.0,25;JG1;JZ0;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        SetItem("Cardboard 3mm", 0, 0, c.tool);
        SetItem("Cardboard 3mm", 0, 54, c.unit);
        EXPECT_EQ(Rows(g->CutConditionName), c.rows);
    }
    // Z of 1.25 mm: truncated tenths, sign changed.
    SetItem("Cardboard 3mm", 0, 0, "13");
    SetItem("Cardboard 3mm", 0, 54, "1");
    SetItem("Cardboard 3mm", 0, 7, "1.25");
    EXPECT_EQ(Rows(g->CutConditionName), "JT13,1;VS30.0,13;JG1;JZ-12;");
    // Condition type 16 has seven theta ranges; the swivel blade gets them.
    ByName("Foam 10mm");
    SetItem("Foam 10mm", 0, 0, "11");
    SetItem("Foam 10mm", 0, 54, "<kMediaKTWUnitAText>");
    const std::string rows = Rows(g->CutConditionName);
    EXPECT_EQ(Count(rows, "ZG"), 7u) << rows;
    EXPECT_NE(rows.find("ZG-0.2,7;"), std::string::npos) << rows;
    // The cut mode of the unit, when switched on.
    g->CutModeFlag = true;
    g->CutModeKTWA = 3;
    EXPECT_NE(Rows(g->CutConditionName).find("ZZ200,3;"), std::string::npos);
}

// Nothing the model cannot take goes out: the job stops with the condition
// error and writes no file.
TEST_F(WireTest, BadConditionValuesStopTheJob) {
    const struct {
        const char* what;
        int16_t item;
        const char* value;
    } cases[] = {
        {"a tool the model lacks", 0, "CT9"},        {"tool number 0", 0, "0"},
        {"a tool number not in the model", 0, "77"}, {"speed above the range", 1, "500"},
        {"speed below the range", 1, "0"},           {"pressure below the range", 2, "5"},
        {"pressure above the range", 2, "4000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseModel("VRSeries", "<ZRL-IIc>");
        ByName("Vinyl");
        SetItem("Vinyl", 0, c.item, c.value);
        std::string out;
        ClearCurrentCutCondition();
        EXPECT_EQ(MakeCutConditionCommand(g->CutConditionName, 0, out), kQVCutConditionFormatErr);
        fs::remove(out_);
        EXPECT_EQ(RunJob("two-squares.svg"), kQVCutConditionFormatErr);
        EXPECT_FALSE(fs::exists(out_));
        DisposePathHandle();
    }
    // The custom settings are held to the same range.
    UseModel("VRSeries", "<ZRL-IIc>");
    g->CutConditionType = 2;
    std::strcpy(g->PlotTool, "CT1");
    g->PlotSpeedEnable = true;
    g->PlotSpeed = 61;
    std::string out;
    EXPECT_EQ(MakeCutConditionCommand(nullptr, 0, out), kQVCutConditionFormatErr);
    // A name the file does not have.
    ByName("No such condition");
    EXPECT_EQ(MakeCutConditionCommand(g->CutConditionName, 0, out), kQVCutConditionNameNotFoundErr);
}

// The model's limits are values it takes: a speed or pressure at its minimum
// or maximum goes out, one just beyond stops the job. From a condition by
// name and from the custom settings, on whole and on decimal speeds.
TEST_F(WireTest, SpeedAndPressureAtTheModelsLimitsGoOutAndJustBeyondStop) {
    const struct {
        const char* what;
        bool custom;
        int16_t item;  // 1 speed, 2 pressure
        const char* value;
        const char* row;  // the row written; null: refused
    } roll[] = {
        {"speed at the minimum", false, 1, "1", "VS1,1;"},
        {"speed at the maximum", false, 1, "60", "VS60,1;"},
        {"speed just above", false, 1, "61", nullptr},
        {"pressure at the minimum", false, 2, "10", "ZF10,1;"},
        {"pressure at the maximum", false, 2, "400", "ZF400,1;"},
        {"pressure just below", false, 2, "9", nullptr},
        {"pressure just above", false, 2, "401", nullptr},
        {"custom speed at the minimum", true, 1, "1", "VS1,1;"},
        {"custom speed at the maximum", true, 1, "60", "VS60,1;"},
        {"custom speed just below", true, 1, "0", nullptr},
        {"custom speed just above", true, 1, "61", nullptr},
        {"custom pressure at the minimum", true, 2, "10", "ZF10,1;"},
        {"custom pressure at the maximum", true, 2, "400", "ZF400,1;"},
        {"custom pressure just below", true, 2, "9", nullptr},
        {"custom pressure just above", true, 2, "401", nullptr},
    };
    for (const auto& c : roll) {
        SCOPED_TRACE(c.what);
        UseModel("VRSeries", "<ZRL-IIc>");
        std::string out;
        ClearCurrentCutCondition();
        int32_t result = 0;
        if (c.custom) {
            g->CutConditionType = 2;
            std::strcpy(g->PlotTool, "CT1");
            g->PlotSpeedEnable = g->PlotPressEnable = true;
            g->PlotOffsetEnable = false;
            g->PlotSpeed = 30;
            g->PlotPress = 100;
            (c.item == 1 ? g->PlotSpeed : g->PlotPress) = std::atoi(c.value);
            result = MakeCutConditionCommand(nullptr, 0, out);
        } else {
            ByName("Vinyl");
            SetItem("Vinyl", 0, c.item, c.value);
            result = MakeCutConditionCommand(g->CutConditionName, 0, out);
        }
        if (c.row) {
            EXPECT_EQ(result, 0);
            EXPECT_NE(out.find(c.row), std::string::npos) << out;
        } else {
            EXPECT_EQ(result, kQVCutConditionFormatErr) << out;
        }
    }
    // The flatbed cutter: speeds in tenths from 0.5 to 100, pressures 10 to 1000.
    const struct {
        const char* what;
        int16_t item;
        const char* value;
        const char* row;
    } flatbed[] = {
        {"speed at the minimum", 1, "0.5", "VS0.5,11;"},  {"speed at the maximum", 1, "100", "VS100.0,11;"},
        {"speed just below", 1, "0.4", nullptr},          {"speed just above", 1, "100.1", nullptr},
        {"pressure at the minimum", 2, "10", "FS10,11;"}, {"pressure at the maximum", 2, "1000", "FS1000,11;"},
        {"pressure just below", 2, "9", nullptr},         {"pressure just above", 2, "1001", nullptr},
    };
    for (const auto& c : flatbed) {
        SCOPED_TRACE(std::string("flatbed ") + c.what);
        UseModel("KTWCutSeries", "<ZRL-IIIc>");
        ByName("Cardboard 3mm");
        SetItem("Cardboard 3mm", 0, 0, "11");  // the swivel blade, which takes a pressure
        SetItem("Cardboard 3mm", 0, 54, "<kMediaKTWUnitAText>");
        SetItem("Cardboard 3mm", 0, c.item, c.value);
        std::string out;
        ClearCurrentCutCondition();
        const int32_t result = MakeCutConditionCommand(g->CutConditionName, 0, out);
        if (c.row) {
            EXPECT_EQ(result, 0);
            EXPECT_NE(out.find(c.row), std::string::npos) << out;
        } else {
            EXPECT_EQ(result, kQVCutConditionFormatErr) << out;
        }
    }
}

TEST_F(WireTest, PassCountsOutsideOneToAHundred) {
    UseModel("VRSeries", "<ZRL-IIc>");
    ByName("Vinyl");
    const int16_t type = GetCutConditionType();
    for (int i = 1; i < 1000; ++i) ASSERT_EQ(0, CopyNodeInfo(type, Index("Vinyl"), 0, 2));
    ASSERT_EQ(GetRepeatCount(type, Index("Vinyl")), 1000);
    int32_t count = 0;
    EXPECT_EQ(GetConditionRepeatCount("Vinyl", &count), kQVCutConditionFormatErr);
    EXPECT_EQ(RunJob("two-squares.svg"), kQVCutConditionFormatErr);
    EXPECT_FALSE(fs::exists(out_));

    // A user file whose condition has no pass.
    DeleteAllConditionDocuments();
    char path[kPathSize] = {};
    ASSERT_EQ(0, GetConditionFilePath(type, kConditionUserFile, path));
    std::ofstream(path, std::ios::binary)
        << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<VRCutConditionList version=\"5.00\">\r"
           "\t<CutCondition>\r\t\t<Name>Vinyl</Name>\r\t</CutCondition>\r</VRCutConditionList>\r";
    ASSERT_EQ(0, ReadMediaFile(type));
    ASSERT_EQ(GetCutConditionCount(type), 1);
    EXPECT_EQ(GetConditionRepeatCount("Vinyl", &count), kQVCutConditionFormatErr);
}

// Two colours, two conditions: each colour's paths follow its own rows.
TEST_F(WireTest, TwoColoursTwoConditionsInTheJob) {
    UseModel("VRSeries", "<ZRL-IIc>");
    g->Separation = 0;
    g->ColorConditionKind = 1;
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plot/two-colours.svg", error)) << error;
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_EQ(g->ColorTableCount, 2);
    const bool grayFirst = std::string(g->ColorTable[0].strokeTitle) == "Gray=100";
    colourConditions_ = {{grayFirst ? 0 : 1, "Vinyl"}, {grayFirst ? 1 : 0, "Paper 120g"}};
    DisposePathHandle();
    ASSERT_EQ(RunJob("two-colours.svg"), 0);
    const std::string text = WithoutNewlines(Output());
    const std::regex job(R"(DF1;SP1;VS(\d+),1;ZF(\d+),1;ZO([0-9.]+);(PU[-0-9.,]+;(PD[-0-9.,]+;){4}PU;))");
    std::vector<std::string> speeds;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), job); it != std::sregex_iterator(); ++it)
        speeds.push_back((*it)[1].str() + "/" + (*it)[2].str() + "/" + (*it)[3].str());
    ASSERT_EQ(speeds.size(), 2u) << text;
    std::sort(speeds.begin(), speeds.end());
    EXPECT_EQ(speeds, (std::vector<std::string>{"30/100/0.30", "40/80/0.25"})) << text;
}

// Three passes: three condition groups, each followed by its geometry, and one
// pen-up for the path.
TEST_F(WireTest, ThreePassesOnePenUp) {
    UseModel("VRSeries", "<ZRL-IIc>");
    ByName("Vinyl");
    const int16_t type = GetCutConditionType();
    ASSERT_EQ(0, CopyNodeInfo(type, Index("Vinyl"), 0, 2));
    ASSERT_EQ(0, CopyNodeInfo(type, Index("Vinyl"), 0, 2));
    SetItem("Vinyl", 1, 2, "110");
    SetItem("Vinyl", 2, 2, "120");
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/square10.svg", error)) << error;
    host_->selectAll(true);
    g->PlotSelectedOnly = true;
    g->Separation = 1;
    ASSERT_EQ(MakePathSet(), 0);
    host_->queueFileDialog(out_.string());
    ASSERT_EQ(PlotProc(nullptr), 0);
    const std::string text = WithoutNewlines(Output());
    const std::regex passes(R"(DF1;SP1;VS30,1;ZF100,1;ZO0.30;PU[-0-9.,]+;(PD[-0-9.,]+;){4})"
                            R"(DF1;SP1;VS30,1;ZF110,1;ZO0.30;(PD[-0-9.,]+;){5})"
                            R"(DF1;SP1;VS30,1;ZF120,1;ZO0.30;(PD[-0-9.,]+;){5}PU;)");
    EXPECT_TRUE(std::regex_search(text, passes)) << text;
    EXPECT_EQ(Count(text, "PU;"), 1u) << text;
}

// Arcs: each arc record becomes the dialect's arc command, none is left as a
// record, and the circle closes on its start.
TEST_F(WireTest, CircleAsArcCommands) {
    UseModel("VRSeries", "<ZRL-IIc>");
    std::strcpy(g->Approximation, "<kArcApproximation>");
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plot/circle.svg", error)) << error;
    host_->selectAll(true);
    g->PlotSelectedOnly = true;
    g->Separation = 1;
    ASSERT_EQ(MakePathSet(), 0);
    host_->queueFileDialog(out_.string());
    ASSERT_EQ(PlotProc(nullptr), 0);
    const std::string text = Output();
    EXPECT_EQ(text.find("ZCAA"), std::string::npos) << text;
    EXPECT_EQ(std::regex_search(text, std::regex(R"(PD-?[0-9])")), false) << "line segments in " << text;
    std::smatch start;
    ASSERT_TRUE(std::regex_search(text, start, std::regex(R"(PU([-0-9.]+),([-0-9.]+);)"))) << text;
    std::vector<std::string> ends;
    const std::regex arc(R"(ZC[-0-9.]+,[-0-9.]+,([-0-9.]+),([-0-9.]+);)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), arc); it != std::sregex_iterator(); ++it)
        ends.push_back((*it)[1].str() + "," + (*it)[2].str());
    ASSERT_GE(ends.size(), 2u) << text;
    EXPECT_EQ(ends.back(), start[1].str() + "," + start[2].str()) << text;
    EXPECT_FALSE(fs::exists(TempFolder() / kSpoolFileName2));
}

TEST_F(WireTest, ArcCommandPerDialect) {
    const ArcPoint s{1, 2}, m{3, 4}, e{5, 6}, c{7, 8};
    std::string out;
    MakeArcCommand(kCommandZRL2c, out, 1, s, m, e, c);
    EXPECT_EQ(out, "ZC3.00,4.00,5.00,6.00;");
    out.clear();
    MakeArcCommand(kCommandZRL2c, out, 1, s, m, s, c);
    EXPECT_EQ(out, "AA7.00,8.00,360.00;");
    out.clear();
    MakeArcCommand(kCommandZRL1c, out, -1, s, m, s, c);
    EXPECT_EQ(out, "*-1,1.00,2.00,1.00,2.00,7.00,8.00\x03");
}

// The frame: after the paths, one closed rectangle around the job, starting
// and ending at (Xmax, Ymin), with the marks the margins leave room for.
TEST_F(WireTest, FrameAroundTheJob) {
    UseModel("VRSeries", "<ZRL-IIc>");
    g->Frame = true;
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/square10.svg", error)) << error;
    host_->selectAll(true);
    g->PlotSelectedOnly = true;
    g->Separation = 1;
    ASSERT_EQ(MakePathSet(), 0);
    host_->queueFileDialog(out_.string());
    ASSERT_EQ(PlotProc(nullptr), 0);
    const std::string text = WithoutNewlines(Output());
    std::smatch m;
    const std::regex frame(R"(PU;PU([0-9.]+),([0-9.]+);PD\1,([0-9.]+);PD([0-9.]+),\3;PD\4,\2;PD\1,\2;PU\1,\2;)");
    ASSERT_TRUE(std::regex_search(text, m, frame)) << text;
    const double xMax = std::stod(m[1]), yMin = std::stod(m[2]), yMax = std::stod(m[3]), xMin = std::stod(m[4]);
    EXPECT_LT(xMin, xMax);
    EXPECT_LT(yMin, yMax);
    // Every point of the path lies within the frame.
    const std::string paths = text.substr(0, static_cast<size_t>(m.position(0)));
    const std::regex point(R"(P[UD]([0-9.]+),([0-9.]+);)");
    int points = 0;
    for (auto it = std::sregex_iterator(paths.begin(), paths.end(), point); it != std::sregex_iterator();
         ++it, ++points) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        EXPECT_TRUE(x >= xMin - 0.01 && x <= xMax + 0.01 && y >= yMin - 0.01 && y <= yMax + 0.01) << it->str();
    }
    EXPECT_EQ(points, 5);

    // Margins wide enough for marks of size 2: four corner and four centre marks.
    ClearCurrentCutCondition();
    ASSERT_EQ(0, OpenSpoolFile());
    g->CornerMark = g->CenterMark = true;
    g->MarkSize = 2;
    g->FrameMarginWidth = 5;
    g->FrameMarginHeight = 1;
    gPlotJob.ObjectWidth = gPlotJob.ObjectHeight = 10;
    ASSERT_EQ(0, WriteFrameCommand(GetCommandIndex()));
    int64_t size = 0;
    GetSpoolSize(&size);
    std::string spool(static_cast<size_t>(size), '\0');
    RewindSpoolFile();
    int64_t got = 0;
    ReadPlotData(spool.data(), size, &got);
    // Height margin below the mark size: only the centre marks on the Ymax and Ymin sides.
    EXPECT_EQ(Count(spool, "PU"), 2u + 2u) << spool;
    EXPECT_EQ(Count(spool, "PD"), 6u + 4u) << spool;
}

// An outside reader takes the framed job in the laser's HP-GL.
TEST_F(WireTest, HpglFrameReadByHp2xx) {
    UseModel("VRSeries", "<Trotec_HP-GL>");
    g->Frame = true;
    g->FrameMarginWidth = g->FrameMarginHeight = 10;
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/square10.svg", error)) << error;
    host_->selectAll(true);
    g->PlotSelectedOnly = true;
    g->Separation = 1;
    ASSERT_EQ(MakePathSet(), 0);
    host_->queueFileDialog(out_.string());
    ASSERT_EQ(PlotProc(nullptr), 0);
    const fs::path svg = home_->path() / "o.svg", log = home_->path() / "hp2xx.log";
    const std::string line = "timeout 60 hp2xx -m svg -f '" + svg.string() + "' '" + out_.string() + "' </dev/null >'" +
                             log.string() + "' 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << ReadFile(log);
    // The square is 141 units; the frame adds 10 pt (141 units) on each side.
    EXPECT_NE(ReadFile(log).find("Coordinate range: (0, 0) ... (423, 423)"), std::string::npos) << ReadFile(log);
}

TEST_F(WireTest, JobIDText) {
    std::strcpy(g->Command, "<ZRL-IIIc>");
    EXPECT_EQ(JobIDCommandText("a;IN;b\r\n", 9), "aINb");
    EXPECT_EQ(JobIDCommandText("abcdef", 3), "abc");
    std::strcpy(g->Command, "<ZRL-IIc>");
    EXPECT_EQ(JobIDCommandText("a;b", 3), "ab");
}

}  // namespace

// A condition made through Make Condition on the router: each pass goes a
// share deeper, and the job cuts the passes in turn at their depths.
TEST_F(WireTest, AMadeMillingConditionCutsEachPassAShareDeeper) {
    UseModel("KTWPSeries", "<ZRL-IIIc>");
    std::strcpy(g->MakeCdnUnit, "<kMediaKTWUnitDText>");
    std::strcpy(g->MakeCdnTool, "<kMediaKTWToolRouterText>");
    std::strcpy(g->MakeCdnFinishing, "<kMakeCdnFinishingOnText>");
    std::strcpy(g->MakeCdnCutDirection, "<kMediaUpCutText>");
    g->MakeCdnSpeed = 3;
    g->MakeCdnRpm = 30;
    g->MakeCdnZSpeed = 10;
    g->MakeCdnMilling = 3;
    g->MakeCdnFinishingOffset = 0.3f;
    g->MakeCdnSpeedEnable = g->MakeCdnRpmEnable = g->MakeCdnZSpeedEnable = true;
    g->MakeCdnCutCount = 3;
    g->MakeCdnWorkThickness = 3;
    const int16_t type = GetCutConditionType();
    ASSERT_EQ(0, AddConditionForMilling(type, GetCutConditionCount(type), "Made"));
    ByName("Made");
    const char* const depths[] = {"JG1;JZ20;", "JG1;JZ10;", "JG1;JZ0;"};
    for (int32_t pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_NE(Rows("Made", pass).find(depths[pass]), std::string::npos) << Rows("Made", pass);
    }
    // The milling job offsets its paths through the host.
    const auto* math = sAIRealMath;
    const auto* transform = sAITransformArt;
    const auto* actions = sAIActionManager;
    sAIRealMath = host_->suite(kAIRealMathSuite, kAIRealMathSuiteVersion);
    sAITransformArt = host_->suiteAs<AITransformArtSuite>(kAITransformArtSuite, kAITransformArtSuiteVersion);
    sAIActionManager = host_->suite(kAIActionManagerSuite, kAIActionManagerSuiteVersion);
    const int32_t result = RunJob("two-squares.svg");
    sAIRealMath = math;
    sAITransformArt = transform;
    sAIActionManager = actions;
    ASSERT_EQ(result, 0);
    const std::string job = Output();
    size_t at = 0;
    for (const char* depth : depths) {
        SCOPED_TRACE(depth);
        const size_t found = job.find(depth, at);
        ASSERT_NE(found, std::string::npos) << job;
        at = found + 1;
    }
    // The finishing pass, with the narrower width, runs half the difference of
    // the widths closer to the art than the first pass on every side (the lead-in
    // points, alike in both, hold the lower left corner).
    float first = 0, finishing = 0;
    ASSERT_EQ(0, GetFloatConditionItemValue(type, Index("Made"), 0, 9, &first));
    ASSERT_EQ(0, GetFloatConditionItemValue(type, Index("Made"), 2, 9, &finishing));
    ASSERT_GT(first, finishing);
    double right[2] = {-1e9, -1e9}, top[2] = {-1e9, -1e9};  // of the first pass, of the finishing pass
    int pass = -1;
    const std::string text = WithoutNewlines(job);
    const std::regex command(R"((JZ(\d+)|PD(-?[0-9.]+),(-?[0-9.]+));)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it) {
        if ((*it)[2].matched) {
            const std::string z = (*it)[2].str();
            pass = z == "20" ? 0 : z == "0" ? 1 : -1;
        } else if (pass >= 0) {
            right[pass] = std::max(right[pass], std::stod((*it)[3].str()));
            top[pass] = std::max(top[pass], std::stod((*it)[4].str()));
        }
    }
    const double half = (first - finishing) / 2 / GetStepSize();
    EXPECT_NEAR(right[0] - right[1], half, 0.1) << job;
    EXPECT_NEAR(top[0] - top[1], half, 0.1) << job;
}
