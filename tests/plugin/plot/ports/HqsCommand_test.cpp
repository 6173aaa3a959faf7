// The HQS frames and the coating unit's operations against a fake unit on TCP.
#include "FakeHqsUnit.h"
#include "PortsFixture.h"
#include "plot/HqsCommand.h"
#include "plot/PlotJob.h"

#include <gtest/gtest.h>

#include <map>

using fakeplotter::TcpPlotter;

namespace {

// Appends one char per value, so zeros stay in the string, where a C literal would end at the
// first one. Values above 127 keep their low eight bits.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

class HqsTest : public PortsFixture {
  protected:
    // The ink checks send no frame until this flag is set. ReadInkLevelProc and the mark search
    // are called below without it.
    void Coating() { g->Model.Attribute.Coating = true; }
};

TEST_F(HqsTest, DeviceStateFrame) {
    std::vector<unsigned char> frame;
    MakeHqsSendCommand(HQS::kDeviceCode_DKT318, HQS::kFunctionCode_DeviceState, 64, 0, nullptr, frame);
    // Eleven bytes precede the payload and one checksum byte follows, so no payload gives 12 bytes
    // and two payload bytes give 14. The values before the last add up to 399, and 399 - 256 = 143
    // = 0x8F.
    EXPECT_EQ(frame, (std::vector<unsigned char>{0x5B, 0x01, 0x01, 'I', 'S', 'T', 0x01, 0x01, 0x40, 0x00, 0x00, 0x8F}));
    const unsigned char payload[2] = {6, 1};
    MakeHqsSendCommand(HQS::kDeviceCode_DKT318, HQS::kFunctionCode_OrderSequence, 11, 2, payload, frame);
    ASSERT_EQ(frame.size(), 14u);
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < frame.size(); ++i) sum += frame[i];
    EXPECT_EQ(frame.back(), sum & 0xFF);
    EXPECT_EQ(std::string(HQS::kFunctionCode_GetPosition, 3), "I21");
}

TEST_F(HqsTest, FlowRateAndInkOverTheChannel) {
    FakeUnit unit([](const std::string& command, int sub, const std::string&) {
        if (command == "I18") return FakeUnit::Reply({{11, 37}, {12, 0}});
        // Each pair is a byte index and its value, and numbers go low byte first: 0x2C, 0x01 is
        // 0x012C, the level of 300. Byte 9 counts the bytes from 11 on, three here. In the I18
        // reply above, 37 is in tenths and reads as 3.7.
        if (command == "IIN" && sub == 2) return FakeUnit::Reply({{9, 3}, {11, 1}, {12, 0x2C}, {13, 0x01}});
        if (command == "IIN" && sub == 66) return FakeUnit::Reply({{9, 2}, {11, 1}, {12, 0x02}});
        return FakeUnit::Reply({});
    });
    UseNetwork(1, 1, unit.Port());
    Coating();
    double rate = 0;
    ASSERT_EQ(DktGetFlowRate(&rate), 0);
    EXPECT_DOUBLE_EQ(rate, 3.7);
    ASSERT_EQ(DktSetFlowRate(2.45), 0);
    float level = 0, amount = 0;
    ASSERT_EQ(ReadInkLevelProc(&level, &amount), 0);
    EXPECT_FLOAT_EQ(level, 300);
    EXPECT_FLOAT_EQ(amount, 3000);
    EXPECT_TRUE(IsInkEmpty());
    EXPECT_FALSE(IsInkLevelLow());
    const auto frames = unit.Frames();
    ASSERT_GE(frames.size(), 2u);
    // 2.45 × 10 + 0.1 = 24.6, written as 24.
    EXPECT_EQ(frames[1].substr(11, 7), Bytes({24, 62, 0, 1, 0, 24, 0}));
}

TEST_F(HqsTest, BadRepliesAreUnknownErrors) {
    FakeUnit unit([](const std::string& command, int, const std::string&) {
        if (command == "IIN") return FakeUnit::Reply({{9, 1}, {11, 1}});  // wrong length field
        std::string r = FakeUnit::Reply({});
        r[6] = 'x';  // no LF
        return r;
    });
    UseNetwork(1, 1, unit.Port());
    // HqsGetDeviceState needs the channel opened around it. ReadInkLevelProc is called after the
    // close and manages without.
    ASSERT_EQ(PortOpenForHqs(), 0);
    unsigned short state = 0;
    EXPECT_EQ(HqsGetDeviceState(HQS::kDeviceCode_DKT318, &state), kQVUnknownErr);
    PortCloseForHqs();
    float level = 0, amount = 0;
    EXPECT_EQ(ReadInkLevelProc(&level, &amount), kQVUnknownErr);
}

TEST_F(HqsTest, InkChecksOfOtherModelsAskNothing) {
    FakeUnit unit([](const std::string&, int, const std::string&) { return FakeUnit::Reply({}); });
    UseNetwork(1, 1, unit.Port());
    EXPECT_FALSE(IsInkEmpty());
    EXPECT_FALSE(IsInkLevelLow());
    EXPECT_TRUE(unit.Frames().empty());
}

TEST_F(HqsTest, SilentUnitTimesOutInThreeSeconds) {
    TcpPlotter silent;
    UseNetwork(1, 1, silent.Port());
    Coating();
    double rate = 0;
    const int64_t start = TickCount();
    EXPECT_EQ(DktGetFlowRate(&rate), kQVReadTimeOverErr);
    // Three seconds at 60 ticks a second.
    EXPECT_GE(TicksSince(start), 180);
}

// The guided mark search with a unit that starts in state 35 and confirms each mark.
TEST_F(HqsTest, MarkSearchTeachesOneMarkAndHandsTheUnitBack) {
    std::mutex m;
    unsigned short state = 35, sequence = 0;
    // The handler holds references to the mutex and both numbers, so these are declared first and
    // outlive the unit.
    FakeUnit unit([&](const std::string& command, int, const std::string& payload) {
        std::lock_guard lock(m);
        if (command == "IST") return FakeUnit::Reply({{11, state}});
        // An empty FGO in state 35 cancels to local, 32. Any other FGO gives 64, remote.
        if (command == "FGO") state = payload.empty() && state == 35 ? 32 : 64;
        if (command == "F20") sequence = payload[1] == 1 ? 1 : payload[1] == 2 ? 3 : 0;
        if (command == "F20" && payload[1] == 0) state = 32;
        if (command == "I20") return FakeUnit::Reply({{12, sequence}});
        if (command == "I18") return FakeUnit::Reply({{11, payload[1] == 9 ? 50 : 100}});
        // Byte pairs 0x07D0 = 2000 and 0x4E20 = 20000 stand for 10 mm and 100 mm, or 200 steps to
        // the millimetre. The I18 values 50 and 100 are tenths: offsets of 5 mm and 10 mm.
        if (command == "I21") return FakeUnit::Reply({{11, 0xD0}, {12, 0x07}, {15, 0x20}, {16, 0x4E}});  // 2000, 20000
        return FakeUnit::Reply({});
    });
    UseNetwork(1, 1, unit.Port());
    // The second and third points start with odd values, so a search for one mark that wrote to
    // them would show.
    AIRealPoint a{0, 0}, b{-1, -1}, c{-2, -2};
    ASSERT_EQ(DKTProcessManualTomboSerch(1, &a, &b, &c), 0);
    // Position (10, 100) mm plus the pointer offset (5, 10) mm, in points.
    EXPECT_NEAR(a.h, 15 * 2.834645669291339, 1e-3);
    EXPECT_NEAR(a.v, 110 * 2.834645669291339, 1e-3);
    EXPECT_EQ(b.h, -1);
    EXPECT_EQ(c.h, -2);
    std::vector<std::string> commands;
    for (const std::string& f : unit.Frames()) commands.push_back(f.substr(3, 3));
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(commands[0], "IST");
    EXPECT_EQ(commands[1], "FGO");  // 35: cancelled to local first
    EXPECT_EQ(state, 64);           // remote again at the end

    // A job's pass is moved onto the mark found.
    unit.ClearFrames();
    {
        std::lock_guard lock(m);
        // The first search left the unit in 64. It goes back to 35 so that the second search
        // starts from the same state.
        state = 35;
    }
    g->TomboDKTSearchType = 1;
    AIRealMatrix matrix{1, 0, 0, 1, 10, 20};
    // One mark can give a shift but no turn or scale, so a and d stay 1. In points, tx becomes 10
    // + 42.52 = 52.52 and ty 20 + 311.81 = 331.81.
    ASSERT_EQ(CorrectMatrixByCoatingMarks(matrix), 0);
    EXPECT_EQ(matrix.a, 1);
    EXPECT_EQ(matrix.d, 1);
    EXPECT_NEAR(matrix.tx, 10 + 15 * 2.834645669291339, 1e-3);
    EXPECT_NEAR(matrix.ty, 20 + 110 * 2.834645669291339, 1e-3);
}

}  // namespace
