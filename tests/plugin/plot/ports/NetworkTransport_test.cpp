// The network transport against fakes on 127.0.0.1: address settings, the
// plot channel's open, write, read and close, the plotters that misbehave,
// and the gigabit set-up.
#include "PortsFixture.h"
#include "support/fakeplotter/StallingPeer.h"
#include "core/ErrorCodes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

using fakeplotter::Rule;
using fakeplotter::ScriptResponder;
using fakeplotter::TcpPlotter;
using fakeplotter::UdpAnswers;
using fakeplotter::UdpPlotter;

namespace {

// UseNetwork points the settings at a fake, then PortOpen, PortWrite, ReadBuff and PortClose run
// against it. The tests have no direct view of the channel's state, so they write one byte:
// kQVPortNotFoundErr means it is closed. Failed reads and writes close the channel themselves, and
// a new PortOpen is needed after them.
class NetworkTransportTest : public PortsFixture {};

TEST_F(NetworkTransportTest, AddressSettingsAreDottedAddressesOrRefused) {
    SetDiscoveryAddress("127.0.0.1");
    // With port 1 throughout, a name such as Plotter-A cannot be resolved by discovery and is
    // refused like a malformed address.
    SetNetworkPorts(NetworkPorts{1, 1, 1, 1, 1});  // discovery finds nobody
    struct Case {
        const char* setting;
        bool ok;
    } cases[] = {
        {"192.168.1.20", true}, {"127.0.0.1", true}, {"0.0.0.0", false},   {"300.1.1.1", false},
        {"10.0.0.1x", false},   {"10.0.0", false},   {"Plotter-A", false}, {"", false},
    };
    for (const Case& c : cases) {
        char address[64] = "unchanged";
        EXPECT_EQ(LANPortCheck(c.setting, address, sizeof address), c.ok) << c.setting;
        if (c.ok) {
            EXPECT_STREQ(address, c.setting);
        }
    }
    std::strcpy(g->IPAddress, "0.0.0.0");
    g->PortType = 2;
    g->IPAddressCheck = true;
    // A refused address shows up at the open as a port that was not found.
    EXPECT_EQ(PortOpen(), kQVPortNotFoundErr);
}

TEST_F(NetworkTransportTest, QueryAndReplyOnThePlotChannel) {
    TcpPlotter fake(ScriptResponder({{"OI;", "5100T\r"}}));
    UseNetwork(fake.Port());
    ASSERT_EQ(PortOpen(), 0);
    ASSERT_EQ(PortWrite("OI;", 3), 0);
    char reply[64];
    ASSERT_EQ(ReadBuff(reply, sizeof reply), 0);
    // The reply keeps its carriage return and is ended with a zero.
    EXPECT_STREQ(reply, "5100T\r");
    PortClose();
    // The fake's record is read only after the connection has ended, when it is complete.
    ASSERT_TRUE(fake.Record().WaitEnded(1, 2000));
    EXPECT_EQ(fake.Connections().at(0), "OI;");
}

TEST_F(NetworkTransportTest, SilentPlotterTimesOutInFiveSecondsAndFreesThePort) {
    TcpPlotter fake(ScriptResponder({{"OI;", ""}, {"ZI;", "ok\r"}}));
    UseNetwork(fake.Port());
    ASSERT_EQ(PortOpen(), 0);
    ASSERT_EQ(PortWrite("OI;", 3), 0);
    char reply[64];
    const int64_t start = TickCount();
    EXPECT_EQ(ReadBuff(reply, sizeof reply), kQVReadTimeOverErr);
    const int64_t waited = TicksSince(start);
    // Five seconds at 60 ticks a second make 300 ticks.
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 300 + 60 + 200);  // the wait, the close, a margin
    // The failed read closed the channel; the next job opens it afresh.
    EXPECT_EQ(PortWrite("x", 1), kQVPortNotFoundErr);
    ASSERT_EQ(PortOpen(), 0);
    ASSERT_EQ(PortWrite("ZI;", 3), 0);
    ASSERT_EQ(ReadBuff(reply, sizeof reply), 0);
    EXPECT_STREQ(reply, "ok\r");
}

TEST_F(NetworkTransportTest, LateButInTimeAnswerIsRead) {
    // 2 s of plotter time at the fast clock.
    TcpPlotter fake(ScriptResponder({{"OI;", "5100T\r", 2000 / kTestSpeedup}}));
    UseNetwork(fake.Port());
    ASSERT_EQ(PortOpen(), 0);
    ASSERT_EQ(PortWrite("OI;", 3), 0);
    char reply[64];
    // The answer comes after about 120 of the 300 ticks a read waits. The fake delays in real
    // milliseconds, hence the division by the clock speed above.
    ASSERT_EQ(ReadBuff(reply, sizeof reply), 0);
    EXPECT_STREQ(reply, "5100T\r");
}

TEST_F(NetworkTransportTest, ReplyLongerThanTheBufferIsCutAndEnded) {
    const std::string longReply(500, 'A');
    TcpPlotter fake(ScriptResponder({{"OH;", longReply}}));
    UseNetwork(fake.Port());
    ASSERT_EQ(PortOpen(), 0);
    ASSERT_EQ(PortWrite("OH;", 3), 0);
    // Eight bytes more than ReadBuff is told about, filled with Z to reveal a write past the end.
    // Of the 64 bytes, 63 hold the reply and one the closing zero.
    char reply[64 + 8];
    std::memset(reply, 'Z', sizeof reply);
    ASSERT_EQ(ReadBuff(reply, 64), 0);
    EXPECT_EQ(std::strlen(reply), 63u);
    EXPECT_EQ(reply[64], 'Z');  // nothing written past the buffer
    ReadBuffClear();
}

TEST_F(NetworkTransportTest, ConnectionClosedMidJobFailsTheWriteAndClosesThePort) {
    TcpPlotter fake;
    fake.SetCloseAfter(10);
    UseNetwork(fake.Port());
    ASSERT_EQ(PortOpen(), 0);
    const std::string block(4096, 'P');
    // Exactly the ten bytes after which the fake closes, so this write still succeeds.
    ASSERT_EQ(PortWrite(block.data(), 10), 0);
    ASSERT_TRUE(fake.Record().WaitEnded(1, 2000));
    int32_t code = 0;
    // TCP may accept a write locally before the news of the closed connection arrives, so the
    // error can take a few writes to appear. Twenty is the limit.
    for (int i = 0; i < 20 && code == 0; ++i) code = PortWrite(block.data(), static_cast<int64_t>(block.size()));
    EXPECT_EQ(code, kQVPlotterStoppedErr);
    EXPECT_EQ(PortWrite("x", 1), kQVPortNotFoundErr);  // closed
}

TEST_F(NetworkTransportTest, PlotterThatStopsReadingEndsTheWriteAfterThreePauses) {
    TcpPlotter fake;
    fake.SetNeverRead(true);
    UseNetwork(fake.Port());
    ASSERT_EQ(PortOpen(), 0);
    // More than the socket buffers hold: the call stalls once they are full.
    const std::string block(64 << 20, 'P');
    const int64_t start = TickCount();
    EXPECT_EQ(PortWrite(block.data(), static_cast<int64_t>(block.size())), kQVPlotterStoppedErr);
    // 12 + 3 × 185 = 567 ticks, about nine and a half seconds of plotter time.
    EXPECT_GE(TicksSince(start), 12 + 3 * 185);
    EXPECT_EQ(PortWrite("x", 1), kQVPortNotFoundErr);  // reset and closed
}

TEST_F(NetworkTransportTest, CloseFailsUnlessThePlotterTookEveryByte) {
    // Small enough for the socket buffers to take it all, so every write succeeds.
    const std::string job(12 << 10, 'P');
    struct Case {
        const char* name;
        // How many bytes the peer reads before it stalls. SIZE_MAX means it never does.
        size_t takes;
        int32_t close;
    } cases[] = {
        {"takes everything", SIZE_MAX, 0},
        {"stops after 2 kB", 2 << 10, kQVPlotterStoppedErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakeplotter::StallingPeer peer(c.takes);
        ASSERT_NE(peer.Port(), 0);
        UseNetwork(peer.Port());
        ASSERT_EQ(PortOpen(), 0);
        // The write succeeds in both cases, since the system's buffers take all 12288 bytes. That
        // leaves PortClose as the one call that can report the loss.
        ASSERT_EQ(PortWrite(job.data(), static_cast<int64_t>(job.size())), 0);
        const int64_t start = TickCount();
        EXPECT_EQ(PortClose(), c.close);
        // Within the close's pauses and its 2-second drain, and a margin.
        EXPECT_LT(TicksSince(start), 12 + 120 + 36 + 60);
        if (c.close != 0) {
            EXPECT_LT(peer.Taken(), job.size());
        } else {
            EXPECT_EQ(peer.Taken(), job.size());
        }
        EXPECT_EQ(PortWrite("x", 1), kQVPortNotFoundErr);  // closed either way
    }
}

TEST_F(NetworkTransportTest, RefusedConnectionIsPortNotFound) {
    uint16_t unused = 0;
    {
        // The fake picks a port and gives it up at the end of the block, which leaves a number
        // with no listener.
        TcpPlotter gone;
        unused = gone.Port();
    }
    UseNetwork(unused);
    EXPECT_EQ(PortOpen(), kQVPortNotFoundErr);
}

TEST_F(NetworkTransportTest, StatusChannelFailureLeavesThePlotChannelOpen) {
    TcpPlotter plot(ScriptResponder({{"OI;", "5100T\r"}}));
    UseNetwork(plot.Port(), /*status*/ 1);
    ASSERT_EQ(PortOpen(), 0);
    // Nothing answers on the status port. The query below shows that the plot channel keeps its
    // own connection.
    EXPECT_NE(PortOpenForStatus(), 0);
    ASSERT_EQ(PortWrite("OI;", 3), 0);
    char reply[64];
    EXPECT_EQ(ReadBuff(reply, sizeof reply), 0);
}

TEST_F(NetworkTransportTest, StatusAndHqsChannelsExistOnTheNetworkOnly) {
    // Types 0 and 1 are serial and USB. Opening the extra channels fails there, but reads and
    // writes on them return 0, so callers need no check of the port type.
    for (int32_t type : {0, 1}) {
        g->PortType = type;
        EXPECT_EQ(PortOpenForStatus(), kQVPortNotFoundErr);
        EXPECT_EQ(PortOpenForHqs(), kQVPortNotFoundErr);
        char buffer[16];
        EXPECT_EQ(ReadBuffForStatus(buffer, sizeof buffer), 0);
        EXPECT_EQ(ReadBuffForHqs(buffer, sizeof buffer), 0);
        EXPECT_EQ(PortWriteForHqs("x", 1), 0);
    }
    gPlotJob.FileOutput = true;
    g->PortType = 2;
    // While output goes to a file, every open reports success without a plotter on the network.
    EXPECT_EQ(PortOpen(), 0);
    EXPECT_EQ(PortOpenForHqs(), 0);
    EXPECT_EQ(PortOpenForStatus(), 0);
    EXPECT_TRUE(PortOpenForStatusLanNoException());
}

class GigabitTest : public NetworkTransportTest {
  protected:
    // Datagram waits are 6 ticks; a slower clock gives the fake time to answer.
    void SetUp() override {
        NetworkTransportTest::SetUp();
        // Comes after the base SetUp so that this speed is the one that stays.
        SetTickSpeedup(5);
    }
    // A plot open on the gigabit port with a UDP plotter answering as told.
    int32_t OpenWith(const UdpAnswers& answers, std::vector<std::string>* heard = nullptr) {
        TcpPlotter tcp;
        UdpPlotter udp("127.0.0.1", 0, answers);
        UseNetwork(tcp.Port(), 1, 1, udp.Port());
        const int32_t code = PortOpen();
        // Closing after a failed open is allowed, so this runs in both cases. The datagrams are
        // copied out before the fakes go out of scope.
        PortClose();
        if (heard != nullptr) *heard = udp.Received();
        return code;
    }
};

TEST_F(GigabitTest, StateDecidesTheOpen) {
    UdpAnswers off;
    off.gigabitState = "OFF";
    // An answer of OFF stops the open, unlike no answer at all, which lets it go on.
    EXPECT_EQ(OpenWith(off), kQVNotGigabitErr);

    UdpAnswers silent;  // no gigabit answer at all: the open goes on
    std::vector<std::string> heard;
    EXPECT_EQ(OpenWith(silent, &heard), 0);
    EXPECT_EQ(heard.size(), 3u);

    UdpAnswers on;
    on.gigabitState = "ON";
    EXPECT_EQ(OpenWith(on, &heard), 0);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], "netconfig:set:RIP IP:127.0.0.1");

    UdpAnswers noEcho = on;
    // Differs from the case before only in the missing echo, so the failure comes from that. The
    // code is the one for a port not found, not the one for the gigabit state.
    noEcho.echoRip = false;
    EXPECT_EQ(OpenWith(noEcho), kQVPortNotFoundErr);
}

TEST_F(GigabitTest, FlatbedPortSendsNoDatagram) {
    TcpPlotter tcp;
    UdpAnswers answers;
    // OFF would make the open fail if it were asked for, as in the test above.
    answers.gigabitState = "OFF";
    UdpPlotter udp("127.0.0.1", 0, answers);
    NetworkPorts ports;
    ports.plot = 1;
    ports.plotFlatbed = tcp.Port();
    ports.udp = udp.Port();
    SetNetworkPorts(ports);
    g->PortType = 2;
    g->IPAddressCheck = true;
    std::strcpy(g->IPAddress, "127.0.0.1");
    // Type 15 selects the flatbed port. The plot port is 1 with no fake behind it, so a successful
    // open shows which one was used.
    g->Model.CurrentConditionType = 15;
    EXPECT_EQ(PortOpen(), 0);
    PortClose();
    EXPECT_TRUE(udp.Received().empty());
}

TEST_F(NetworkTransportTest, PartTimingsInTicks) {
    // The fast clock keeps tick counts: a one-second wait is 60 ticks at any speed.
    const int64_t start = TickCount();
    WaitTicks(60);
    EXPECT_GE(TicksSince(start), 60);
    // Milliseconds are real time and shrink with the clock speed, while tick counts do not.
    EXPECT_EQ(TicksToMilliseconds(60), 1000 / kTestSpeedup);
    SetTickSpeedup(1);
    EXPECT_EQ(TicksToMilliseconds(300), 5000);
    // 185 × 1000 / 60 = 3083.3, rounded up so that a wait is not cut short.
    EXPECT_EQ(TicksToMilliseconds(185), 3084);
}

}  // namespace
