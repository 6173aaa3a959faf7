// Factory values of the settings block and the group copies kept for Cancel.
#include "entry/Globals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <set>

namespace {

using Value = std::variant<bool, int, double, std::string>;

// A reader must return the same alternative that expected holds, because variants with different
// alternatives never compare equal: bool true is not int 1. That is why each row casts its field
// to int or bool, or wraps it in Text, whatever type the field itself has. A new row has to follow
// the same pattern.
struct FactoryCase {
    const char* key;
    std::function<Value(const Globals&)> read;
    Value expected;
};

// Makes a std::string, so fields compare by content and not by address. It also fixes the
// variant's alternative: under the older variant rules a bare const char* converts to bool in
// preference to std::string.
std::string Text(const char* s) { return s; }

TEST(InitGlobalTest, FactoryValues) {
    auto b = std::make_unique<Globals>();
    InitGlobal(*b);
    const FactoryCase cases[] = {
        {"Plotter", [](const Globals& v) { return Value(Text(v.Plotter)); }, Text("<kVRSeries>")},
        {"Command", [](const Globals& v) { return Value(Text(v.Command)); }, Text("<ZRL-IIc>")},
        {"Baudrate", [](const Globals& v) { return Value(Text(v.Baudrate)); }, Text("9600bps")},
        {"USBPort", [](const Globals& v) { return Value(Text(v.USBPort)); }, Text("VR-QM-00")},
        {"PlotTool", [](const Globals& v) { return Value(Text(v.PlotTool)); }, Text("CT1")},
        {"PortType", [](const Globals& v) { return Value(int(v.PortType)); }, 0},
        {"BasePTNoSizeAdjust", [](const Globals& v) { return Value(int(v.BasePTNoSizeAdjust)); }, 2},
        {"OnlineInfoCheck", [](const Globals& v) { return Value(bool(v.OnlineInfoCheck)); }, true},
        {"Setup", [](const Globals& v) { return Value(bool(v.Setup)); }, false},
        {"CutModeKTWD", [](const Globals& v) { return Value(int(v.CutModeKTWD)); }, 1},
        {"OriginLockIDCut", [](const Globals& v) { return Value(bool(v.OriginLockIDCut)); }, true},
        {"TomboFirstSearchType", [](const Globals& v) { return Value(int(v.TomboFirstSearchType)); }, 5},
        {"TomboSecondSearchType", [](const Globals& v) { return Value(int(v.TomboSecondSearchType)); }, 3},
        {"TomboDKTSearchType", [](const Globals& v) { return Value(int(v.TomboDKTSearchType)); }, 1},
        {"PlotSpeed", [](const Globals& v) { return Value(int(v.PlotSpeed)); }, 30},
        {"PlotPress", [](const Globals& v) { return Value(int(v.PlotPress)); }, 100},
        {"LaserFreq", [](const Globals& v) { return Value(int(v.LaserFreq)); }, 5000},
        {"MediaRotateType", [](const Globals& v) { return Value(int(v.MediaRotateType)); }, 1},
        {"TomboShape", [](const Globals& v) { return Value(int(v.Tombo.TomboShape)); }, 1},
        {"TomboSeparationCount", [](const Globals& v) { return Value(int(v.Tombo.TomboSeparationCount)); }, 2},
        {"WeedHorizontalDivide", [](const Globals& v) { return Value(int(v.WeedHorizontalDivide)); }, 2},
        {"ShadowEdgeJoin", [](const Globals& v) { return Value(Text(v.ShadowEdgeJoin)); }, Text("<kRoundJoinType>")},
        {"PVRate", [](const Globals& v) { return Value(int(v.PVRate)); }, 4},
        {"TLLaserOutputMode", [](const Globals& v) { return Value(bool(v.TLLaserOutputMode)); }, true},
        {"ClampPressCutInner", [](const Globals& v) { return Value(Text(v.ClampPressCutInner)); },
         Text("<kClampPressOffType>")},
        {"ExtractFrameInside", [](const Globals& v) { return Value(bool(v.ExtractFrameInside)); }, true},
        {"MakeCdnRpm", [](const Globals& v) { return Value(int(v.MakeCdnRpm)); }, 30},
        {"EdgeDetCornerType", [](const Globals& v) { return Value(Text(v.EdgeDetCornerType)); },
         Text("<kEdgeDetRBType>")},
        {"FreeRMOrigin", [](const Globals& v) { return Value(int(v.FreeRM.FreeRMOrigin)); }, 1},
    };
    // The checks are not fatal, so one run reports every field that differs, each by its key.
    for (const FactoryCase& c : cases) EXPECT_EQ(c.read(*b), c.expected) << c.key;
}

// The expected values are points, 72 to the inch: 20 mm is 20 / 25.4 * 72 = 56.692913 for
// TilMarkSize, and 5 mm is 14.173228 for TrapSize. HeadMoveHeightAdder is the shortened literal
// 28.346, which differs from an exact 10 mm (28.346457) by more than the comparison allows.
TEST(InitGlobalTest, LengthsInPoints) {
    auto b = std::make_unique<Globals>();
    InitGlobal(*b);
    struct {
        const char* key;
        float value, expected;
    } cases[] = {
        {"InitSheetWidth", b->InitSheetWidth, 3685.0393f},
        {"InitSheetHeight", b->InitSheetHeight, 5669.2915f},
        {"TilMarkSize", b->TilMarkSize, 56.692913f},
        {"TomboLineWidth", b->Tombo.TomboLineWidth, 1.133858f},
        {"TrapSize", b->TrapSize, 14.173228f},
        {"JoinPathErrRange", b->JoinPathErrRange, 0.141732f},
        {"TestPlotPitch", b->TestPlotPitch, 85.03937f},
        {"LongXDivisionCutDivLeng", b->LongXDivisionCutDivLeng, 1417.3229f},
        {"HeadMoveHeightAdder", b->HeadMoveHeightAdder, 28.346f},
    };
    // EXPECT_FLOAT_EQ accepts a difference of four units in the last place, which covers rounding
    // in a conversion but not a constant with fewer digits.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.value, c.expected) << c.key;
    // Walks the whole offset array, so a condition type added to kConditionTypeCount needs its 0.3
    // default as well.
    for (int type = 0; type < kConditionTypeCount; ++type) EXPECT_FLOAT_EQ(b->DefaultToolOffset[type], 0.3f) << type;
    EXPECT_TRUE(b->ConditionEditAllowed);
    // Each of the three colours is checked on a different channel. The values lie above 32767, so
    // a channel held as a signed 16-bit number would read back negative and fail.
    EXPECT_EQ(b->ShadowColor.red, 32768);
    EXPECT_EQ(b->PVEndPositionColor.green, 32768);
    EXPECT_EQ(b->PVOriginalColor.blue, 49152);
}

TEST(InitGlobalTest, LeavesRuntimeFieldsAlone) {
    auto b = std::make_unique<Globals>();
    // Only the address matters: it is a pointer that InitGlobal could not produce by itself.
    int marker = 0;
    b->MenuItems[3] = &marker;
    std::strcpy(b->UILanguage, "JAPANESE");
    std::strcpy(b->DefaultMachine, "<kXY>");
    // The counterpart to the three fields above: Plotter is a factory setting, so text already in
    // it must be replaced, not kept because it is not empty.
    b->Plotter[0] = 'x';
    InitGlobal(*b);
    EXPECT_EQ(b->MenuItems[3], &marker);
    EXPECT_STREQ(b->UILanguage, "JAPANESE");
    EXPECT_STREQ(b->DefaultMachine, "<kXY>");
    EXPECT_STREQ(b->Plotter, "<kVRSeries>");
}

// One field per group, set to a marker in the source.
struct GroupProbe {
    // The number CopyGlobalGroup takes, also looked up in the set of groups that list 1 copies.
    int group;
    // The value written must differ from both a fresh block and the factory value, or marked would
    // be true without a copy. PlotSpeed, for example, gets 77 where InitGlobal sets 30.
    std::function<void(Globals&)> mark;
    // Has to test for exactly what mark wrote, and must stay false when another row's mark has
    // run.
    std::function<bool(const Globals&)> marked;
};

// One row for each group from 1 to 18. A new group needs a row here, and the test that uses 19 as
// an unknown group then needs another number.
const GroupProbe kProbes[] = {
    {1, [](Globals& v) { std::strcpy(v.DefaultMachine, "<kM>"); }, [](const Globals& v) { return !std::strcmp(v.DefaultMachine, "<kM>"); }},
    {2, [](Globals& v) { std::strcpy(v.Baudrate, "19200bps"); }, [](const Globals& v) { return !std::strcmp(v.Baudrate, "19200bps"); }},
    {3, [](Globals& v) { v.PlotSpeed = 77; }, [](const Globals& v) { return v.PlotSpeed == 77; }},
    {4, [](Globals& v) { v.DefaultToolOffset[5] = 9; }, [](const Globals& v) { return v.DefaultToolOffset[5] == 9; }},
    {5, [](Globals& v) { v.HeadMoveWidthAdder = 7; }, [](const Globals& v) { return v.HeadMoveWidthAdder == 7; }},
    {6, [](Globals& v) { v.TrapSize = 7; }, [](const Globals& v) { return v.TrapSize == 7; }},
    {7, [](Globals& v) { v.Tombo.TomboShape = 4; }, [](const Globals& v) { return v.Tombo.TomboShape == 4; }},
    {8, [](Globals& v) { v.AutoCutPosition = 7; }, [](const Globals& v) { return v.AutoCutPosition == 7; }},
    {9, [](Globals& v) { v.WeedType = 7; }, [](const Globals& v) { return v.WeedType == 7; }},
    {10, [](Globals& v) { v.ShadowScale = 7; }, [](const Globals& v) { return v.ShadowScale == 7; }},
    {11, [](Globals& v) { v.PVRate = 7; }, [](const Globals& v) { return v.PVRate == 7; }},
    {12, [](Globals& v) { std::strcpy(v.LXOutputPathHistory[9], "/x"); }, [](const Globals& v) { return !std::strcmp(v.LXOutputPathHistory[9], "/x"); }},
    {13, [](Globals& v) { v.TLPrintOutputMode = true; }, [](const Globals& v) { return v.TLPrintOutputMode; }},
    {14, [](Globals& v) { std::strcpy(v.ClampPressPrint, "p"); }, [](const Globals& v) { return !std::strcmp(v.ClampPressPrint, "p"); }},
    {15, [](Globals& v) { v.JoinPathErrRange = 7; }, [](const Globals& v) { return v.JoinPathErrRange == 7; }},
    {16, [](Globals& v) { v.ExtractFrameMiterLimit = 7; }, [](const Globals& v) { return v.ExtractFrameMiterLimit == 7; }},
    {17, [](Globals& v) { v.Model.Function.IDCut = true; }, [](const Globals& v) { return v.Model.Function.IDCut; }},
    {18, [](Globals& v) { std::strcpy(v.ProductName, "Glazvik"); }, [](const Globals& v) { return !std::strcmp(v.ProductName, "Glazvik"); }},
};

TEST(CopyGlobalValueTest, ListOneCopiesItsGroupsOnly) {
    auto source = std::make_unique<Globals>();
    auto destination = std::make_unique<Globals>();
    InitGlobal(*source);
    InitGlobal(*destination);
    // Marking comes after InitGlobal, which would otherwise overwrite the markers with factory
    // values. All the groups are marked, so a group copied by mistake shows up in the destination.
    for (const GroupProbe& p : kProbes) p.mark(*source);
    int marker = 0;
    source->MenuItems[1] = &marker;

    ASSERT_TRUE(CopyGlobalValue(*destination, *source, 1));
    // The groups that make up list 1. The loop below checks both directions: these must arrive,
    // and the other eleven must not.
    const std::set<int> copied = {2, 3, 4, 7, 12, 17, 18};
    for (const GroupProbe& p : kProbes)
        EXPECT_EQ(p.marked(*destination), copied.count(p.group) == 1) << "group " << p.group;
    // Menu handles belong to no group of list 1, so the destination keeps its own null entry
    // although the source holds a pointer.
    EXPECT_EQ(destination->MenuItems[1], nullptr);
}

TEST(CopyGlobalValueTest, EveryGroupCopiesAlone) {
    for (const GroupProbe& p : kProbes) {
        // A fresh pair for each group, since a marker left in the destination by an earlier round
        // would make the checks on the other groups fail.
        auto source = std::make_unique<Globals>();
        auto destination = std::make_unique<Globals>();
        p.mark(*source);
        ASSERT_TRUE(CopyGlobalGroup(*destination, *source, p.group));
        EXPECT_TRUE(p.marked(*destination)) << "group " << p.group;
        for (const GroupProbe& other : kProbes)
            if (other.group != p.group) EXPECT_FALSE(other.marked(*destination)) << p.group << " took " << other.group;
    }
}

TEST(CopyGlobalValueTest, UnknownListsChangeNothing) {
    auto source = std::make_unique<Globals>();
    auto destination = std::make_unique<Globals>();
    for (const GroupProbe& p : kProbes) p.mark(*source);
    // List 1 is the one list the tests expect to succeed. The numbers on both sides of it and a
    // negative one must be refused with false.
    for (int list : {0, 2, -1}) EXPECT_FALSE(CopyGlobalValue(*destination, *source, list));
    // 19 is one past the last group in kProbes.
    EXPECT_FALSE(CopyGlobalGroup(*destination, *source, 19));
    // A refused call must leave the destination untouched, not partly copied, and the fully marked
    // source would reveal even a single group.
    for (const GroupProbe& p : kProbes) EXPECT_FALSE(p.marked(*destination)) << p.group;
}

}  // namespace
