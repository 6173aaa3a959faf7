// A coating job on the coating model: the questions asked of the user and
// the unit over HQS before the job, and the strokes sent to the plotter.
#include "FakeHqsUnit.h"
#include "plugin/plot/CoatingFixture.h"
#include "plot/ArtControl.h"
#include "plot/PlotJob.h"
#include "plot/HatchingBridge.h"
#include "ports/NetworkTransport.h"
#include "ports/PortTicks.h"
#include "support/fakeplotter/FakePlotter.h"

#include <AIPathStyle.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kPt = 2.834645669291339;  // points per mm

class CoatingJobTest : public CoatingFixture {
  protected:
    void SetUp() override {
        CoatingFixture::SetUp();
        g->Separation = 1;
        g->PlotSelectedOnly = true;
        g->CutConditionType = 1;
        std::strcpy(g->CutConditionName, kCondition);
        SetTickSpeedup(10);
        // A panel of 30 mm x 20 mm, grown by the condition's fill offset of
        // 1.5 mm to 23 mm: 8 rows at its 3 mm pitch, the remainder spread.
        AIArtHandle panel =
            MakePath({{10 * kPt, 10 * kPt}, {40 * kPt, 10 * kPt}, {40 * kPt, 30 * kPt}, {10 * kPt, 30 * kPt}}, true);
        const auto& styles = *static_cast<const AIPathStyleSuite*>(sAIPathStyle);
        AIPathStyle style{};
        ASSERT_EQ(styles.GetPathStyle(panel, &style), kNoErr);
        style.fillPaint = true;
        ASSERT_EQ(styles.SetPathStyle(panel, &style), kNoErr);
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
    int32_t Run(bool toFile) {
        host_->selectAll(true);
        EXPECT_EQ(MakePathSet(), 0);
        gPlotJob.FileOutput = toFile;
        const std::filesystem::path out = home_->path() / "QVCommand.dat";
        if (toFile) host_->queueFileDialog(out.string());
        const int32_t code = PlotProc(nullptr);
        DisposePathHandle();
        gPlotJob.FileOutput = false;
        if (toFile) fileBytes_ = ReadFile(out);
        return code;
    }
    static std::vector<std::string> StrokeRows(const std::string& text) {
        std::vector<std::string> rows;
        for (size_t at = text.find("G100"); at != std::string::npos; at = text.find("G100", at + 1))
            rows.push_back(text.substr(at, text.find('\n', at) - at));
        return rows;
    }

    std::string fileBytes_;
};

// Written to a file, the job asks nothing and holds one coating stroke per
// row of the panel.
TEST_F(CoatingJobTest, PanelToFileIsCoatedInStrokes) {
    host_->clearAlerts();
    ASSERT_EQ(Run(true), 0);
    EXPECT_TRUE(host_->alerts().empty());
    const std::vector<std::string> rows = StrokeRows(fileBytes_);
    EXPECT_EQ(rows.size(), 8u) << fileBytes_;
}

// Before a job on the unit: the ink, the atomization pressure and the flow
// rate, each of which may stop the job before anything is sent.
TEST_F(CoatingJobTest, QuestionsBeforeTheJob) {
    const struct {
        const char* name;
        int ink;       // status bits: 0x02 empty, 0x01 low
        int unitRate;  // tenths, as the unit holds it
        std::vector<bool> answers;
        bool sent;
        std::vector<int> rateWrites;  // tenths
        std::vector<std::string> asked;
    } cases[] = {
        {"rate already right", 0, 120, {true}, true, {}, {"0.10"}},
        {"rate set and accepted", 0, 37, {true, true}, true, {120}, {"0.10", "12.0"}},
        {"rate declined is put back", 0, 37, {true, false}, false, {120, 37}, {"0.10", "12.0"}},
        {"pressure declined", 0, 37, {false}, false, {}, {"0.10"}},
        {"low ink accepted", 0x01, 120, {true, true}, true, {}, {"<kInkLevelLowMsg>", "0.10"}},
        {"low ink declined", 0x01, 120, {false}, false, {}, {"<kInkLevelLowMsg>"}},
        {"empty tank", 0x02, 120, {}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUnit unit([&](const std::string& command, int sub, const std::string&) {
            if (command == "IIN" && sub == 66) return FakeUnit::Reply({{9, 2}, {11, 1}, {12, c.ink}});
            if (command == "I18") return FakeUnit::Reply({{11, c.unitRate & 0xFF}, {12, c.unitRate >> 8}});
            return FakeUnit::Reply({});
        });
        fakeplotter::TcpPlotter plotter;
        UseNetwork(plotter.Port(), unit.Port());
        host_->clearAlerts();
        for (bool yes : c.answers) host_->queueYesNo(yes);
        ASSERT_EQ(Run(false), 0);

        std::vector<std::string> questions, errors;
        for (const auto& alert : host_->alerts()) (alert.kind == "yesno" ? questions : errors).push_back(alert.text);
        ASSERT_EQ(questions.size(), c.asked.size());
        for (size_t k = 0; k < questions.size(); ++k) EXPECT_NE(questions[k].find(c.asked[k]), std::string::npos);
        if (c.ink & 0x02) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], "<kInkEmptyErrMsg>");
        } else {
            EXPECT_TRUE(errors.empty()) << errors.front();
        }

        std::vector<int> writes;
        for (const std::string& frame : unit.Frames())
            if (frame.substr(3, 3) == "O18")
                writes.push_back(static_cast<unsigned char>(frame[16]) | static_cast<unsigned char>(frame[17]) << 8);
        EXPECT_EQ(writes, c.rateWrites);

        const auto connections = plotter.Connections();
        ASSERT_TRUE(plotter.Record().WaitEnded(connections.size(), 2000));
        std::string sent;
        for (const std::string& bytes : plotter.Connections()) sent += bytes;
        EXPECT_EQ(StrokeRows(sent).size(), c.sent ? 8u : 0u) << sent;
    }
}

}  // namespace
