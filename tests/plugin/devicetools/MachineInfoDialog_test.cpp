// The machine information dialog against the fake flatbed cutter: the tools
// its status block or tool reply names in each position, the work thickness
// over the network, reload, and what a failed read shows.
#include "DeviceToolsFixture.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "toolsetup/ToolSetupDialog.h"
#include "plot/CutConditionCommand.h"
#include "device/MachineInfoDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

using namespace dttest;
using fakeplotter::TcpPlotter;

// Each test sets up a fake plotter, queues a step under the dialog's name in TheDriver(), then
// calls MachineInfoDlg or the tool setup dialog that leads to it. The step runs while the dialog
// is open: it copies the shown texts into locals of the test and clicks item 1 to close. The
// comparisons mostly come after the call returns. Network tests take a whole status block from a
// TCP greeting; the serial test answers requests with a line of numbers. The driver and the status
// cache are shared state, so loops that open the dialog repeatedly reset what they depend on.
constexpr int32_t kToolItems[] = {5, 7, 9, 11, 13};
constexpr int32_t kThicknessItem = 16;

// A status block: tool slots (tool id, unit kind) from slot 1 on, the camera
// byte and the work thickness in 0.1 mm (0xFFFF: not set).
std::string StatusBlock(std::initializer_list<std::pair<unsigned char, unsigned char>> slots, unsigned char camera,
                        unsigned thickness) {
    // The block starts as zeros, so a slot that is not listed has tool id 0 and shows as the pen.
    // That is why the first case below expects the pen in positions 3 and 4.
    std::string block(kStatusBlockSize, '\0');
    int n = 1;
    for (auto [id, kind] : slots) {
        // With n = 1 the tool id goes to byte 984 and the unit kind to byte 90. Four slots, the
        // largest number used here, end at bytes 987 and 93.
        block[static_cast<size_t>(983 + n)] = static_cast<char>(id);
        block[static_cast<size_t>(89 + n)] = static_cast<char>(kind);
        ++n;
    }
    block[78] = static_cast<char>(camera);
    // The high byte comes first: 123 is stored as 0x00, 0x7B and is shown as 12.3 mm, while 0xFFFF
    // fills both bytes with 0xFF.
    block[66] = static_cast<char>(thickness >> 8);
    block[67] = static_cast<char>(thickness & 0xff);
    return block;
}

class MachineInfoTest : public DeviceToolsTest {
  protected:
    void SetUp() override {
        DeviceToolsTest::SetUp();
        UseLanguage("ENGLISH");
        ASSERT_NO_FATAL_FAILURE(trvtest::UseMachineInfo("<kKTWCutSeries>"));
        // The command comes from the first entry of the command list, so this copy has to follow
        // UseMachineInfo, which selects the model.
        std::snprintf(g->Command, sizeof g->Command, "%s", g->CommandList[0].Tag);
    }
    // The texts of the five positions and the thickness.
    static std::vector<std::string> Shown(ADMDialogRef d) {
        // The result has six texts in a fixed order: indexes 0 to 4 are positions 1 to 5 and index
        // 5 is the thickness.
        std::vector<std::string> out;
        for (int32_t id : kToolItems) out.push_back(Text(d, id));
        out.push_back(Text(d, kThicknessItem));
        return out;
    }
};

TEST_F(MachineInfoTest, StatusBlockToolsAndThicknessAreShown) {
    // Tool id 0 is the pen; a tool type without a name shows as no tool.
    const std::string none = Tr("<kToolNotSetMsg>"), pen = Tr("<kMediaKTToolPenText>");
    // Expected texts follow the order of Shown. For rollers the unit kind decides the angle: id 64
    // shows as 16T30 with kind 3 and as 16T15 with kind 1. Position 5 has no slot in the block; it
    // depends on the camera byte alone.
    const struct {
        const char* name;
        std::string block;
        std::vector<std::string> shown;
    } cases[] = {
        {"swivel and tangential, 12.3 mm",
         StatusBlock({{16, 1}, {48, 1}}, 0, 123),
         {Tr("<kMediaKTWToolSwivelText>"), Tr("<kMediaKTWToolTangentialText>"), pen, pen, none, "12.3 mm"}},
        {"rollers by unit kind, camera in position 5",
         StatusBlock({{64, 3}, {64, 1}, {65, 3}, {66, 1}}, 1, 5),
         {Tr("<kMediaKTWToolRoller16T30Text>"), Tr("<kMediaKTWToolRoller16T15Text>"),
          Tr("<kMediaKTWToolRoller26T30Text>"), Tr("<kMediaKTWToolRoller60T15Text>"), Tr("<kMediaKTWToolCameraText>"),
          "0.5 mm"}},
        {"V-cut, router, pen; thickness not set",
         StatusBlock({{112, 1}, {80, 1}, {0, 0}, {113, 1}}, 0, 0xFFFF),
         {Tr("<kMediaKTWToolVCut45Text>"), Tr("<kMediaKTWToolRouterText>"), Tr("<kMediaKTToolPenText>"),
          Tr("<kMediaKTWToolVCutFreeText>"), none, Tr("<kWorkNotSetMsg>")}},
        {"unknown tool ids", StatusBlock({{1, 1}, {255, 3}}, 0, 0), {none, none, pen, pen, none, "0.0 mm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpPlotter status;
        status.SetGreeting(c.block);
        UseNetwork(1, status.Port());
        // Cleared so that this case reads its own greeting and not a block kept from the case
        // before.
        ClearStatusCache();
        // A fresh driver drops leftover steps and cautions, so the check for no cautions at the
        // end of the loop covers this case only.
        TheDriver() = Driver{};
        std::vector<std::string> shown;
        // The step holds references to locals, which is fine because it runs inside
        // MachineInfoDlg, before they go out of scope.
        TheDriver().steps["Trevani Machine Info Dialog"].push_back([&](ADMDialogRef d) {
            shown = Shown(d);
            EXPECT_TRUE(Enabled(d, 3));
            Click(d, 1);
        });
        EXPECT_EQ(MachineInfoDlg(), 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(TheDriver().cautions.empty());
    }
}

TEST_F(MachineInfoTest, ReloadReadsTheDeviceAgain) {
    std::string block = StatusBlock({{16, 1}}, 0, 30);
    TcpPlotter status;
    status.SetGreeting(block);
    UseNetwork(1, status.Port());
    std::vector<std::string> before, after;
    TheDriver().steps["Trevani Machine Info Dialog"].push_back([&](ADMDialogRef d) {
        before = Shown(d);
        // Order matters here: the new greeting must be in place and the cache empty before item 3
        // asks for a reload, or the old tools could be shown again.
        status.SetGreeting(StatusBlock({{48, 1}, {16, 1}}, 0, 0xFFFF));
        ClearStatusCache();
        Click(d, 3);
        after = Shown(d);
        EXPECT_TRUE(Enabled(d, 3));
        Click(d, 1);
    });
    MachineInfoDlg();
    // The vectors stay empty if the step never ran, so the size is asserted before any element is
    // read.
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(before[0], Tr("<kMediaKTWToolSwivelText>"));
    EXPECT_EQ(before[5], "3.0 mm");
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0], Tr("<kMediaKTWToolTangentialText>"));
    EXPECT_EQ(after[1], Tr("<kMediaKTWToolSwivelText>"));
    EXPECT_EQ(after[5], Tr("<kWorkNotSetMsg>"));
    // The read also updates the stored mounted tools, not just the texts. Id 48 in the status
    // block is kept as 13, the same number that stands for the tangential tool in the serial
    // replies below.
    EXPECT_EQ(GetKTWMountedTool(1), 13);
}

TEST_F(MachineInfoTest, SerialToolRepliesNeverTouchTheThickness) {
    const std::string cannot = Tr("<kCanNotGetMsg>");
    // A full reply has seven values. The first belongs to no position; the second, 13, shows in
    // position 1 and the third, 271, in position 2. Here 0 means no tool, unlike id 0 in a status
    // block, which is the pen.
    const struct {
        const char* reply;
        std::vector<std::string> tools;  // the five texts
        bool caution;
    } cases[] = {
        {"0,13,271,0,25,18,19\r",
         {Tr("<kMediaKTWToolTangentialText>"), Tr("<kMediaKTWToolRoller16T30Text>"), Tr("<kToolNotSetMsg>"),
          Tr("<kMediaKTWToolRoller26T15Text>"), Tr("<kMediaKTWToolCameraText>")},
         false},
        // One value short, an empty line, no reply at all.
        {"0,13,271,0,25,18\r", {cannot, cannot, cannot, cannot, cannot}, true},
        {"\r", {cannot, cannot, cannot, cannot, cannot}, true},
        {"", {cannot, cannot, cannot, cannot, cannot}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::string reply = c.reply;
        fakeplotter::PtyPlotter fake([reply](std::string& pending) -> std::optional<std::string> {
            // Any bytes received count as one request. Clearing them after that keeps one request
            // from being answered twice, and returning nullopt means there is nothing to answer
            // yet.
            if (pending.empty()) return std::nullopt;
            pending.clear();
            return reply;
        });
        UseSerial(fake);
        TheDriver() = Driver{};
        std::vector<std::string> shown;
        TheDriver().steps["Trevani Machine Info Dialog"].push_back([&](ADMDialogRef d) {
            // The opening read is already over, so this marker shows what the reload does to the
            // thickness: it survives a good reply and is overwritten after a failed one.
            sADMItem->SetText(Item(d, kThicknessItem), "untouched");
            Click(d, 3);
            shown = Shown(d);
            EXPECT_TRUE(Enabled(d, 3));
            Click(d, 1);
        });
        MachineInfoDlg();
        std::vector<std::string> want = c.tools;
        // A failed read marks the thickness as unknown too; a good one leaves it alone.
        want.push_back(c.caution ? cannot : "untouched");
        EXPECT_EQ(shown, want);
        // Once as the dialog opened, once on reload.
        const std::vector<std::string> cautions(c.caution ? 2 : 0, Tr("<kPortNotFoundMsg>"));
        EXPECT_EQ(TheDriver().cautions, cautions);
    }
}

TEST_F(MachineInfoTest, StatusBlockOfTheWrongLengthShowsThePortMessage) {
    TcpPlotter status;
    // StatusBlock writes up to byte 987, so 100 bytes cannot be a whole block. All six texts,
    // thickness included, then say that the value could not be read.
    status.SetGreeting(std::string(100, '\x01'));  // and then nothing more
    UseNetwork(1, status.Port());
    std::vector<std::string> shown;
    TheDriver().steps["Trevani Machine Info Dialog"].push_back([&](ADMDialogRef d) {
        shown = Shown(d);
        Click(d, 1);
    });
    MachineInfoDlg();
    EXPECT_EQ(shown, std::vector<std::string>(6, Tr("<kCanNotGetMsg>")));
    EXPECT_EQ(TheDriver().cautions, std::vector<std::string>{Tr("<kPortNotFoundMsg>")});
}

TEST_F(MachineInfoTest, ToolSetupButtonOpensTheDialog) {
    TcpPlotter status;
    status.SetGreeting(StatusBlock({{48, 1}}, 0, 25));
    UseNetwork(1, status.Port());
    // The media file is loaded first because the tool setup dialog works on its conditions.
    ASSERT_EQ(ReadMediaFile(GetCutConditionType()), 0);
    std::string first;
    TheDriver().steps["Trevani Tool Setup Dialog"].push_back([&](ADMDialogRef d) {
        // Item 185 opens the information dialog from within this click, so its own step runs and
        // fills `first` before item 175 closes the tool setup dialog.
        Click(d, 185);
        Click(d, 175);
    });
    TheDriver().steps["Trevani Machine Info Dialog"].push_back([&](ADMDialogRef d) {
        first = Text(d, 5);
        Click(d, 1);
    });
    int16_t index = -1;
    ToolSetupDialog(&index);
    EXPECT_EQ(first, Tr("<kMediaKTWToolTangentialText>"));
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(MachineInfoTest, Screenshots) {
    TcpPlotter status;
    status.SetGreeting(StatusBlock({{16, 1}, {48, 1}, {64, 3}}, 1, 123));
    UseNetwork(1, status.Port());
    for (const char* language : {"ENGLISH", "JAPANESE"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        ClearStatusCache();
        // One step is queued for each opening, because a step is used up when it runs. The
        // language is set before the dialog opens so that its texts are in that language.
        TheDriver().steps["Trevani Machine Info Dialog"].push_back([&](ADMDialogRef d) {
            LookAt(d, std::string("machine-info-") + (std::string(language) == "JAPANESE" ? "japanese" : "english"));
            Click(d, 1);
        });
        MachineInfoDlg();
    }
}

}  // namespace
