// Device queries against the fake plotter: identification, sheet size, the
// status block and its cache, the fields read from it, and the toggle-status
// worker beside the main thread (the ThreadSanitizer run covers these).
#include "PortsFixture.h"
#include "core/ErrorCodes.h"

#include <gtest/gtest.h>

#include <thread>

using fakeplotter::Rule;
using fakeplotter::ScriptResponder;
using fakeplotter::TcpPlotter;

namespace {

// Runs the device queries against scripted TCP plotters, with no hardware involved. UseNetwork
// points the code at a fake: its first port takes command and reply, its second delivers the
// status block as a greeting on connecting. Port 1 stands for a port where nobody listens, so a
// query that succeeds there cannot have relied on an answer. Status tests place bytes in a zeroed
// block and check what the readers make of them. The last two tests run the toggle-status worker,
// one of them while the main thread reads the same channel.
class DeviceQueriesTest : public PortsFixture {};

TEST_F(DeviceQueriesTest, IdentificationAcceptsOnlyTheMakersAnswer) {
    struct Case {
        // An empty reply to the first question gives the time-out code, whereas an empty reply to
        // the second counts as a foreign plotter. The last script therefore needs no second rule.
        std::vector<Rule> script;
        int32_t code;
    } cases[] = {
        {{{"OI;", "5100T\r"}, {"ZI;", "VR\r"}}, 0},
        {{{"OI;", "HP7475\r"}, {"ZI;", "VR\r"}}, kQVNotTavoroPlotterErr},  // garbage
        {{{"OI;", "5100T\r"}, {"ZI;", ""}}, kQVNotTavoroPlotterErr},       // no name
        {{{"OI;", ""}}, kQVReadTimeOverErr},                               // no answer
    };
    for (const Case& c : cases) {
        TcpPlotter fake(ScriptResponder(c.script));
        UseNetwork(fake.Port());
        EXPECT_EQ(CheckTavoroPlotter(), c.code);
        // Closed on every way out: the fake sees its connection end.
        EXPECT_TRUE(fake.Record().WaitEnded(1, 2000));
    }
}

TEST_F(DeviceQueriesTest, FlatbedOnTheNetworkIsNotAsked) {
    // Nobody listens on port 1, so a result of 0 shows that condition type 16 is accepted without
    // any exchange.
    UseNetwork(1);
    g->Model.CurrentConditionType = 16;
    EXPECT_EQ(CheckTavoroPlotter(), 0);
}

TEST_F(DeviceQueriesTest, SheetSizeReplies) {
    g->Model.OriginCorner = 1;  // left-bottom: X and Y as the plotter sends them
    // Replies count steps of 0.025 mm and results are in points: 40000 steps are 1000 mm, and 1000
    // / 25.4 * 72 = 2834.65. Empty origin fields read as 0, and a non-zero origin is not
    // subtracted from the maximum. A reply that cannot be parsed gives the same code as no reply.
    struct Case {
        const char* reply;
        int32_t code;
        double ox, oy, mx, my;
    } cases[] = {
        {",,40000,20000\r", 0, 0, 0, 2834.645669291339, 1417.3228346456694},
        {"400,800,40000,20000\r", 0, 28.346456692913385, 56.69291338582677, 2834.645669291339, 1417.3228346456694},
        {"junk\r", kQVReadTimeOverErr, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TcpPlotter fake(ScriptResponder({{"OH;", c.reply}}));
        UseNetwork(fake.Port());
        // Starting at -1 tells an origin that was written as 0 from one never written.
        double ox = -1, oy = -1, mx = -1, my = -1;
        EXPECT_EQ(ReadSheetSizeProc(&ox, &oy, &mx, &my), c.code) << c.reply;
        if (c.code == 0) {
            EXPECT_NEAR(ox, c.ox, 1e-3);  // the step size is a float
            EXPECT_NEAR(oy, c.oy, 1e-3);
            EXPECT_NEAR(mx, c.mx, 1e-3);
            EXPECT_NEAR(my, c.my, 1e-3);
        }
    }
}

TEST_F(DeviceQueriesTest, FileJobWithoutAPlotterTakesFiftyOneMetres) {
    gPlotJob.FileOutput = true;
    UseNetwork(1);  // nobody listens
    EXPECT_EQ(ReadSheetSizeBeforePlot(), 0);
    EXPECT_TRUE(gPlotJob.FileOutput);
    // 51 m is 51000 mm, and 51000 / 25.4 * 72 = 144566.93 points.
    EXPECT_NEAR(GetPlotterMaxH(), 144566.92913385827, 0.01);
}

// Builds a full-size block from offset and value pairs; bytes not listed stay 0. Offsets are not
// checked, so each must be below kStatusBlockSize.
std::string StatusBlock(std::initializer_list<std::pair<int, unsigned char>> bytes) {
    std::string block(kStatusBlockSize, '\0');
    for (auto [at, value] : bytes) block[static_cast<size_t>(at)] = static_cast<char>(value);
    return block;
}

TEST_F(DeviceQueriesTest, StatusIsReadOnceASecond) {
    TcpPlotter status;
    // Thickness is big-endian in tenths of a millimetre: 0x007B is 123, hence 12.3.
    status.SetGreeting(StatusBlock({{66, 0x00}, {67, 0x7B}, {78, 1}}));
    UseNetwork(1, status.Port());
    char block[kStatusBlockSize];
    ASSERT_EQ(GetStatus(block, kStatusBlockSize, false), 0);
    ASSERT_EQ(GetStatus(block, kStatusBlockSize, false), 0);
    bool isSet = false;
    float mm = 0;
    ASSERT_EQ(ReadWorkThickness(&isSet, &mm), 0);
    EXPECT_TRUE(isSet);
    EXPECT_FLOAT_EQ(mm, 12.3f);
    bool ready = false;
    ASSERT_EQ(CheckCameraReady(&ready), 0);
    EXPECT_TRUE(ready);
    // Two block reads and two field reads shared one connection. They must all fall within the
    // cache's lifetime, or a second connection would appear here.
    EXPECT_EQ(status.Connections().size(), 1u);
    // A length beyond the block is held to it.
    char big[2 * kStatusBlockSize];
    // The filler makes a write past the first block visible at the byte just after it.
    std::memset(big, 'Z', sizeof big);
    ASSERT_EQ(GetStatus(big, sizeof big, false), 0);
    EXPECT_EQ(big[kStatusBlockSize], 'Z');
}

TEST_F(DeviceQueriesTest, ThicknessNotSetAndToolsFromTheBlock) {
    TcpPlotter status;
    // 0xFFFF marks the thickness as not set. Bytes 984 and 985 hold the same ID, 65, yet give 281
    // and 25, the two results ToolIdTable expects for 65 with 3 and with 1. 0x90 is 144, which
    // gives 18.
    status.SetGreeting(
        StatusBlock({{66, 0xFF}, {67, 0xFF}, {78, 2}, {90, 3}, {91, 1}, {984, 65}, {985, 65}, {986, 0x90}}));
    UseNetwork(1, status.Port());
    bool isSet = true;
    float mm = 0;
    ASSERT_EQ(ReadWorkThickness(&isSet, &mm), 0);
    EXPECT_FALSE(isSet);
    short s1, s2, s3, s4, a = 0, b = 0;
    ASSERT_EQ(ReadKTWToolInfo(&s1, &s2, &s3, &s4, &a, &b), 0);
    EXPECT_EQ(s1, 281);
    EXPECT_EQ(s2, 25);
    EXPECT_EQ(s3, 18);
    EXPECT_EQ(s4, 10);
    EXPECT_EQ(a, 18);
    EXPECT_EQ(b, 19);
}

TEST_F(DeviceQueriesTest, ToolIdTable) {
    // Each row is ID, second argument, expected type. The second argument matters for 64, 65 and
    // 66, where 3 selects a three-digit type; IDs outside the table, such as 1 and 255, give 0.
    const int ids[][3] = {{0, 1, 10},   {16, 1, 11},  {32, 1, 19},  {48, 1, 13},  {64, 3, 271},
                          {64, 1, 15},  {65, 3, 281}, {65, 1, 25},  {66, 3, 291}, {66, 0, 35},
                          {67, 3, 45},  {80, 1, 16},  {96, 1, 14},  {97, 1, 24},  {98, 1, 34},
                          {112, 1, 17}, {113, 1, 27}, {144, 1, 18}, {1, 1, 0},    {255, 3, 0}};
    for (const auto& c : ids) EXPECT_EQ(ToolID2ToolType(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST_F(DeviceQueriesTest, SilentStatusChannelTimesOut) {
    TcpPlotter status;  // accepts, never sends its block
    UseNetwork(1, status.Port());
    char block[kStatusBlockSize];
    const int64_t start = TickCount();
    EXPECT_EQ(GetStatus(block, kStatusBlockSize, false), kQVReadTimeOverErr);
    // The lower bound shows that the wait ran its course instead of failing at once with the same
    // code.
    EXPECT_GE(TicksSince(start), 180);
}

TEST_F(DeviceQueriesTest, ToggleStatusRule) {
    // The bytes are decided in order: 79 at 0 gives 1; then 60 at 1 gives 2; then 64 at 0 gives 3;
    // last, 61 chooses between 6 and 4.
    struct Case {
        std::initializer_list<std::pair<int, unsigned char>> bytes;
        short status;
    } cases[] = {
        {{{79, 0}}, 1},
        {{{79, 1}, {60, 1}}, 2},
        {{{79, 1}, {60, 2}, {64, 0}}, 3},
        {{{79, 1}, {60, 2}, {64, 1}, {61, 1}}, 6},
        {{{79, 1}, {60, 2}, {64, 1}, {61, 0}}, 4},
    };
    for (const Case& c : cases) {
        TcpPlotter status;
        status.SetGreeting(StatusBlock(c.bytes));
        UseNetwork(1, status.Port());
        std::atomic<bool> cancel{false};
        short result = -1;
        ReadToggleStatus(&result, cancel);
        EXPECT_EQ(result, c.status);
    }
    // With the flag set before the call, the result is still written: 0 replaces the -1.
    std::atomic<bool> cancel{true};
    short result = -1;
    ReadToggleStatus(&result, cancel);
    EXPECT_EQ(result, 0);
    UseNetwork(1, 1);  // nobody listens
    cancel = false;
    ReadToggleStatus(&result, cancel);
    EXPECT_EQ(result, 0);
}

TEST_F(DeviceQueriesTest, WorkerAndMainThreadShareTheStatusChannel) {
    TcpPlotter status;
    status.SetGreeting(StatusBlock({{79, 1}, {60, 2}, {64, 1}, {61, 1}, {78, 1}}));
    UseNetwork(1, status.Port());
    ToggleStatusWorker worker;
    int started = 0;
    // The deadline keeps a stuck worker from hanging the loop; a slow machine may start fewer than
    // five reads, so only two are required below.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (started < 5 && std::chrono::steady_clock::now() < until) {
        if (worker.Tick()) ++started;
        // Emptying the cache each round sends the main thread back to the channel while the worker
        // may be using it.
        ClearStatusCache();
        bool ready = false;
        EXPECT_EQ(CheckCameraReady(&ready), 0);
        EXPECT_TRUE(ready);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.Stop();
    EXPECT_TRUE(worker.Done());
    EXPECT_EQ(worker.Status(), 6);
    EXPECT_GE(started, 2);
    EXPECT_GE(status.Connections().size(), static_cast<size_t>(started));
}

TEST_F(DeviceQueriesTest, StoppingTheWorkerCancelsItsAttempts) {
    // No block can ever arrive from port 1, so the status must still be 0 after the stop.
    UseNetwork(1, 1);
    ToggleStatusWorker worker;
    ASSERT_TRUE(worker.Tick());
    EXPECT_FALSE(worker.Tick());  // one at a time
    worker.Stop();
    EXPECT_TRUE(worker.Done());
    EXPECT_EQ(worker.Status(), 0);
}

}  // namespace
