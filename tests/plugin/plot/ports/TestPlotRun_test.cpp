// The test plot of a coating condition on the unit: the fill test through
// the plot job, the line test's two strokes straight to the plot port, and
// every setting put back however the test ends.
#include "FakeHqsUnit.h"
#include "plugin/plot/CoatingFixture.h"
#include "plot/ArtControl.h"
#include "plot/TestPlot.h"
#include "ports/NetworkTransport.h"
#include "ports/PortTicks.h"
#include "plot/PlotDialogState.h"
#include "support/fakeplotter/FakePlotter.h"

#include <AIPathStyle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr float kMm = 2.834645669291339f;  // points per mm
constexpr int16_t kItemFillDirection = 35, kItemMisalignment = 40;

struct Stroke {
    long x, y, u, v;
};

class TestPlotRun : public CoatingFixture {
  protected:
    void SetUp() override {
        CoatingFixture::SetUp();
        SetTickSpeedup(10);
        std::snprintf(g->TestPlotType, sizeof g->TestPlotType, "%s", "<kTestPlotLineTypeRadio>");
        g->TestPlotOriginH = g->TestPlotOriginV = 0;
        g->TestPlotSize = 50 * kMm;
        g->TestPlotPitch = 5 * kMm;
        g->TestPlotWidth = 30 * kMm;
        g->TestPlotHeight = 20 * kMm;
    }
    void TearDown() override {
        DisposePathHandle();
        SetNetworkPorts(NetworkPorts{});
        SetTickSpeedup(1);
        CoatingFixture::TearDown();
    }
    void UseNetwork(uint16_t plot, uint16_t hqs) {
        g->PortType = 2;
        g->IPAddressCheck = true;
        std::strcpy(g->IPAddress, "127.0.0.1");
        NetworkPorts ports;
        ports.plot = ports.plotFlatbed = plot;
        ports.hqs = hqs;
        ports.status = ports.udp = 1;
        SetNetworkPorts(ports);
    }
    // A unit with ink whose flow rate is the test condition's already.
    static std::unique_ptr<FakeUnit> ReadyUnit() {
        return std::make_unique<FakeUnit>([](const std::string& command, int sub, const std::string&) {
            if (command == "IIN" && sub == 66) return FakeUnit::Reply({{9, 2}, {11, 1}, {12, 0}});
            if (command == "I18") return FakeUnit::Reply({{11, 120}, {12, 0}});
            return FakeUnit::Reply({});
        });
    }
    static std::string Sent(fakeplotter::TcpPlotter& plotter) {
        const auto connections = plotter.Connections();
        EXPECT_TRUE(plotter.Record().WaitEnded(connections.size(), 2000));
        std::string sent;
        for (const std::string& bytes : plotter.Connections()) sent += bytes;
        return sent;
    }
    static std::vector<Stroke> Strokes(const std::string& text) {
        std::vector<Stroke> strokes;
        for (size_t at = text.find("G100"); at != std::string::npos; at = text.find("G100", at + 1)) {
            Stroke s{};
            if (std::sscanf(text.c_str() + at, "G100 X%ld Y%ld U%ld V%ld", &s.x, &s.y, &s.u, &s.v) == 4)
                strokes.push_back(s);
        }
        return strokes;
    }
    // What the test may change and must put back: every group of the
    // settings block, its member records and tables, the job's options and
    // the plot dialog's state, as bytes.
    static std::string SettingsBytes() {
        std::string bytes;
        auto add = [&bytes](const auto& part) {
            static_assert(std::is_trivially_copyable_v<std::decay_t<decltype(part)>>);
            bytes.append(reinterpret_cast<const char*>(&part), sizeof part);
        };
        const Globals& b = *g;
        add(static_cast<const GlobalsGroup1&>(b));
        add(static_cast<const GlobalsGroup2&>(b));
        add(static_cast<const GlobalsGroup3&>(b));
        add(static_cast<const GlobalsGroup4&>(b));
        add(static_cast<const GlobalsGroup5&>(b));
        add(static_cast<const GlobalsGroup6&>(b));
        add(static_cast<const GlobalsGroup8&>(b));
        add(static_cast<const GlobalsGroup9&>(b));
        add(static_cast<const GlobalsGroup10&>(b));
        add(static_cast<const GlobalsGroup11&>(b));
        add(static_cast<const GlobalsGroup12&>(b));
        add(static_cast<const GlobalsGroup13&>(b));
        add(static_cast<const GlobalsGroup14&>(b));
        add(static_cast<const GlobalsGroup15&>(b));
        add(static_cast<const GlobalsGroup16&>(b));
        add(static_cast<const GlobalsGroup17&>(b));
        add(static_cast<const GlobalsGroup18&>(b));
        add(static_cast<const GlobalsUngrouped&>(b));
        add(b.Tombo);
        add(b.JobIDOption);
        add(b.FreeRM);
        const void* const tables[] = {b.LayerTable,     b.ColorTable,     b.TileTable,     b.LayerTableCopy,
                                      b.ColorTableCopy, b.LayerWorkLayer, b.ColorWorkLayer};
        for (const void* p : tables) add(p);
        add(b.LayerTableCount);
        add(b.ColorTableCount);
        add(b.TileCount);
        for (int16_t i = 0; b.LayerTable && i < b.LayerTableCount; ++i) add(b.LayerTable[i]);
        for (int16_t i = 0; b.ColorTable && i < b.ColorTableCount; ++i) add(b.ColorTable[i]);
        const PlotJobOptions& j = gPlotJob;
        for (bool f : {j.FileOutput, j.CutPreview, j.CutRangeCheck, j.IDCutOutput, j.UnprocessedPreview}) add(f);
        for (float f : {j.SheetWidth, j.SheetHeight, j.ObjectWidth, j.ObjectHeight}) add(f);
        add(j.WidthCopyCount);
        add(j.HeightCopyCount);
        add(j.TomboArea);
        bytes += j.OutputPath;
        add(gPlotDlg);
        return bytes;
    }
};

// The line test: exactly the line commands, on one connection of the plot
// port, after the unit's questions.
TEST_F(TestPlotRun, TheLineTestSendsTheTwoStrokes) {
    const struct {
        const char* name;
        const char* direction;
        const char* misalignment;
        Stroke first, second;
    } cases[] = {
        {"along x, corrected", "0", "0.3", {12, 0, 2012, 0}, {1988, 200, -12, 200}},
        {"along x, no correction", "0", "0", {0, 0, 2000, 0}, {2000, 200, 0, 200}},
        {"along y, corrected", "1", "0.3", {0, 12, 0, 2012}, {200, 1988, 200, -12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(kItemFillDirection, c.direction);
        Set(kItemMisalignment, c.misalignment);
        auto unit = ReadyUnit();
        fakeplotter::TcpPlotter plotter;
        UseNetwork(plotter.Port(), unit->Port());
        host_->clearAlerts();
        host_->queueYesNo(true);
        ASSERT_EQ(ExecuteTestPlot(kCondition), 0);

        TestPlotLineSettings settings;
        ASSERT_EQ(TestPlotLineSettingsFor(kCondition, &settings), 0);
        const std::string sent = Sent(plotter);
        EXPECT_EQ(sent, MakeTestPlotLineCommandFor(settings));
        const std::vector<Stroke> strokes = Strokes(sent);
        ASSERT_EQ(strokes.size(), 2u) << sent;
        for (const auto& [got, want] : {std::pair{strokes[0], c.first}, std::pair{strokes[1], c.second}}) {
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.u, want.u);
            EXPECT_EQ(got.v, want.v);
        }
        ASSERT_EQ(host_->alerts().size(), 1u);
        EXPECT_NE(host_->alerts()[0].text.find("0.10"), std::string::npos);  // the atomization question
    }
}

// The fill test: a rectangle of the chosen size at the chosen origin, coated
// by the ordinary job with the condition, on a layer that is gone afterwards.
TEST_F(TestPlotRun, TheFillTestCoatsTheRectangle) {
    std::snprintf(g->TestPlotType, sizeof g->TestPlotType, "%s", "<kTestPlotFillTypeRadio>");
    g->TestPlotOriginH = g->TestPlotOriginV = 10 * kMm;
    auto unit = ReadyUnit();
    fakeplotter::TcpPlotter plotter;
    UseNetwork(plotter.Port(), unit->Port());
    const int32_t layers = LayerCount();
    host_->queueYesNo(true);
    ASSERT_EQ(ExecuteTestPlot(kCondition), 0);
    EXPECT_EQ(LayerCount(), layers);

    // 30 mm x 20 mm grown by the condition's 1.5 mm fill offset, at 10 mm:
    // 8 rows at its 3 mm pitch across the 23 mm. The unit's x runs along the
    // sheet's height, so the rows are strokes along its y.
    const std::string sent = Sent(plotter);
    const std::vector<Stroke> strokes = Strokes(sent);
    ASSERT_EQ(strokes.size(), 8u) << sent;
    const long across[] = {340, 1260}, along[] = {340, 1660};  // plotter units of 0.025 mm
    for (const Stroke& s : strokes) {
        EXPECT_EQ(s.x, s.u);
        EXPECT_GE(s.x, across[0]);
        EXPECT_LE(s.x, across[1]);
        EXPECT_EQ(std::min(s.y, s.v), along[0]);
        EXPECT_EQ(std::max(s.y, s.v), along[1]);
    }
}

// However the test ends, the plot settings, an open plot dialog's tables and
// the job's options are as they were.
TEST_F(TestPlotRun, EverySettingIsPutBack) {
    const struct {
        const char* name;
        bool fill;
        bool offSheet;
        std::vector<bool> answers;
        bool plotPortUp, unitUp;
        bool failed;
        bool sent;
    } cases[] = {
        {"line sent", false, false, {true}, true, true, false, true},
        {"atomization declined", false, false, {false}, true, true, false, false},
        {"off the sheet, declined", false, true, {false}, true, true, false, false},
        {"plot port refused", false, false, {true}, false, true, true, false},
        {"unit unreachable", false, false, {true}, true, false, true, false},
        {"fill sent", true, false, {true}, true, true, false, true},
        {"fill, plot port refused", true, false, {true}, false, true, true, false},
    };
    // The plot dialog's own collection of the document, and its layout.
    AIArtHandle square = MakeSquare(100, 100, 50);
    const auto& styles = *static_cast<const AIPathStyleSuite*>(sAIPathStyle);
    AIPathStyle style{};
    ASSERT_EQ(styles.GetPathStyle(square, &style), kNoErr);
    style.fillPaint = true;
    ASSERT_EQ(styles.SetPathStyle(square, &style), kNoErr);
    host_->selectAll(true);
    g->Separation = 1;
    g->PlotSelectedOnly = true;
    ASSERT_EQ(MakePathSet(), 0);
    ASSERT_GT(g->LayerTableCount, 0);
    g->ObjectHOrigin = 7, g->ObjectHScale = 50, g->Rotation = 90, g->Frame = true, g->CopyCountH = 3;
    g->SortType = 0, g->ColorConditionKind = 1;
    std::strcpy(g->CutConditionName, "Matte Varnish");
    gPlotJob.WidthCopyCount = 2, gPlotJob.ObjectWidth = 123;
    gPlotDlg.ObjectWidth = 123, gPlotDlg.WidthCopyCount = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(g->TestPlotType, sizeof g->TestPlotType, "%s",
                      c.fill ? "<kTestPlotFillTypeRadio>" : "<kTestPlotLineTypeRadio>");
        g->TestPlotOriginH = c.offSheet ? g->Model.CutAreaWidth : 0;
        auto unit = ReadyUnit();
        auto plotter = std::make_unique<fakeplotter::TcpPlotter>();
        const uint16_t unitPort = unit->Port(), plotPort = plotter->Port();
        if (!c.unitUp) unit.reset();
        if (!c.plotPortUp) plotter.reset();
        UseNetwork(plotPort, unitPort);
        for (bool yes : c.answers) host_->queueYesNo(yes);
        const int32_t layers = LayerCount();
        const std::string before = SettingsBytes();
        const int32_t code = ExecuteTestPlot(kCondition);
        EXPECT_EQ(code != 0, c.failed) << code;
        EXPECT_NE(code, kQVUserCanceledErr);
        EXPECT_TRUE(SettingsBytes() == before);
        EXPECT_EQ(LayerCount(), layers);
        if (plotter) {
            EXPECT_EQ(Strokes(Sent(*plotter)).empty(), !c.sent);
        }
    }
}

}  // namespace
