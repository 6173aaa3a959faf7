// Sending a whole file to the fake plotter: the bytes it receives on each
// transport are the file's, a cancel and a plotter that stops reading end the
// transfer as failures, and files that cannot be sent never reach the port.
#include "PortsFixture.h"
#include "core/ErrorCodes.h"
#include "core/HostSuites.h"
#include "core/Language.h"
#include "entry/Commands.h"
#include "plot/OutputEngine.h"
#include "core/PlotProgress.h"
#include "ports/SerialTransport.h"
#include "support/fakeplotter/StallingPeer.h"

#include <AIUser.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <ArtHost.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using fakeplotter::Rule;
using fakeplotter::ScriptResponder;
using fakeplotter::TcpPlotter;

namespace {

// The user presses Cancel once the cancel query has been asked this often.
std::atomic<int> sCancelAfter{-1};
std::atomic<int> sCancelQueries{0};
SPErr CountingCancel(AIBoolean* cancelled) {
    const int asked = ++sCancelQueries;
    *cancelled = sCancelAfter >= 0 && asked > sCancelAfter;
    return kNoErr;
}
SPErr NoProgress(const char*) { return kNoErr; }
SPErr NoUpdate(int32_t, int32_t) { return kNoErr; }
SPErr NoClose() { return kNoErr; }

// Bytes that show any reordering, loss or change of a byte value.
std::string FileBytes(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xff);
    return bytes;
}

class FilePlotTest : public PortsFixture {
  protected:
    void SetUp() override {
        PortsFixture::SetUp();
        savedUser_ = sAIUser;
        user_ = AIUserSuite{};
        user_.Cancel = CountingCancel;
        user_.SetProgressText = NoProgress;
        user_.UpdateProgress = NoUpdate;
        user_.CloseProgress = NoClose;
        sAIUser = &user_;
        sCancelAfter = -1;
        sCancelQueries = 0;
        ResetPlotProgress();
        // The identification before a file plot is skipped for a Japanese user.
        std::strcpy(g->UILanguage, "JAPANESE");
    }
    void TearDown() override {
        ResetPlotProgress();
        sAIUser = savedUser_;
        SetSerialScanRoots(nullptr, nullptr);
        PortsFixture::TearDown();
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir_.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    trvtest::TempDir dir_;
    AIUserSuite user_{};
    const AIUserSuite* savedUser_ = nullptr;
};

TEST_F(FilePlotTest, TcpPlotterReceivesTheFileUnchanged) {
    const std::string bytes = FileBytes(70000);
    TcpPlotter fake;
    UseNetwork(fake.Port());
    ASSERT_EQ(PlotFileData(Write("job.plt", bytes).c_str(), 1), 0);
    ASSERT_TRUE(fake.Record().WaitEnded(1, 5000));
    ASSERT_EQ(fake.Connections().size(), 1u);
    EXPECT_TRUE(fake.Connections()[0] == bytes) << fake.Connections()[0].size() << " of " << bytes.size();
}

// Each network write waits 200 ms first; a model that buffers its network
// output gathers the 512-byte chunks into full buffers, so a megabyte takes
// about a hundred writes, not two thousand.
TEST_F(FilePlotTest, MegabyteOverTcpGoesOutInFullBuffers) {
    const std::string bytes = FileBytes(1 << 20);
    TcpPlotter fake;
    UseNetwork(fake.Port());
    g->Model.Buffering.LAN = true;
    ASSERT_EQ(PlotFileData(Write("job.plt", bytes).c_str(), 1), 0);
    ASSERT_TRUE(fake.Record().WaitEnded(1, 5000));
    ASSERT_EQ(fake.Connections().size(), 1u);
    EXPECT_TRUE(fake.Connections()[0] == bytes) << fake.Connections()[0].size() << " of " << bytes.size();
}

TEST_F(FilePlotTest, SerialPlotterReceivesTheFileUnchanged) {
    const std::string bytes = FileBytes(3000);
    fakeplotter::PtyPlotter fake;
    const std::filesystem::path dev = dir_.path() / "dev", sys = dir_.path() / "sys";
    std::filesystem::create_directories(sys / "ttyUSB0" / "device");
    std::filesystem::create_directories(dev);
    std::filesystem::create_symlink(fake.SlavePath(), dev / "ttyUSB0");
    SetSerialScanRoots(dev.c_str(), sys.c_str());
    g->PortType = 0;
    std::strcpy(g->Port, "ttyUSB0");
    std::strcpy(g->Baudrate, "38400bps");
    ASSERT_EQ(PlotFileData(Write("job.plt", bytes).c_str(), 1), 0);
    ASSERT_TRUE(fake.WaitReceived(bytes.size(), 5000));
    EXPECT_TRUE(fake.Received() == bytes) << fake.Received().size() << " of " << bytes.size();
}

TEST_F(FilePlotTest, UsbPlotterReceivesTheFileUnchanged) {
    const std::string bytes = FileBytes(20000);
    fakeplotter::FakeUsbBackend backend;
    fakeplotter::FakeUsbDevice device;
    device.vendor = 0x1209;
    device.product = 1;
    device.name = g->USBPort;
    fakeplotter::FakeUsbDevice& plotter = backend.Add(device);
    g->PortType = 1;
    ASSERT_EQ(PlotFileData(Write("job.plt", bytes).c_str(), 0), 0);
    EXPECT_TRUE(plotter.bulkOut == bytes) << plotter.bulkOut.size() << " of " << bytes.size();
    EXPECT_EQ(backend.OpenCount(), 0);
}

// A laser file goes out one CR-ended command a chunk, and whole however its
// lines end. A loop that read the same bytes again would never end: the
// user's cancel comes long after the questions such a file needs.
TEST_F(FilePlotTest, TrotecFileGoesOutWholeHoweverItsLinesEnd) {
    std::strcpy(g->Command, "<Trotec_HP-GL>");
    std::string longLine = "PD";
    for (int i = 0; longLine.size() < 1390; ++i) longLine += std::to_string(i * 7) + "," + std::to_string(i) + ",";
    longLine.back() = '\r';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"every line ended", "IN\rVS707000\rPU0,0\rPD100,100\rEC\rEO3\rEO4\rEC\r"},
        {"last line without its CR", "IN\rVS707000\rPU0,0\rEC\rPD10,0"},
        {"a line longer than a chunk", "IN\r" + longLine + "EC\r"},
        {"a long line last, without its CR", "IN\r" + longLine.substr(0, longLine.size() - 1)},
        {"no CR at all", std::string(700, 'A')},
        {"a CR as the last byte of a chunk", std::string(511, 'B') + "\rEC\r"},
    };
    TcpPlotter fake;
    UseNetwork(fake.Port());
    size_t jobs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sCancelQueries = 0;
        sCancelAfter = static_cast<int>(4 * (c.bytes.size() + 2));
        EXPECT_EQ(PlotFileData(Write("laser.plt", c.bytes).c_str(), 1), 0);
        ASSERT_TRUE(fake.Record().WaitEnded(++jobs, 5000));
        const std::string got = fake.Connections().back();
        EXPECT_TRUE(got == c.bytes) << got.size() << " of " << c.bytes.size() << " bytes";
    }
    sCancelAfter = -1;
}

TEST_F(FilePlotTest, CancelHalfWayStopsTheTransferAsCancelled) {
    const std::string bytes = FileBytes(64 * 512 + 1);
    TcpPlotter fake;
    UseNetwork(fake.Port());
    // Two queries a chunk: the cancel comes after about half the chunks.
    sCancelAfter = 64;
    EXPECT_EQ(PlotFileData(Write("job.plt", bytes).c_str(), 1), kQVUserCanceledErr);
    ASSERT_TRUE(fake.Record().WaitEnded(1, 5000));
    const std::string got = fake.Connections()[0];
    EXPECT_LT(got.size(), bytes.size() * 3 / 4);
    EXPECT_GT(got.size(), bytes.size() / 4);
    EXPECT_EQ(got, bytes.substr(0, got.size()));
}

TEST_F(FilePlotTest, CancelStopsBeforeTheNextChunk) {
    const std::string bytes = FileBytes(64 * 512 + 1);
    TcpPlotter fake;
    UseNetwork(fake.Port());
    // Asked before and after each chunk: the 65th question, before chunk 33, is answered yes.
    sCancelAfter = 64;
    EXPECT_EQ(PlotFileData(Write("job.plt", bytes).c_str(), 1), kQVUserCanceledErr);
    ASSERT_TRUE(fake.Record().WaitEnded(1, 5000));
    // The first chunk is one byte, the next 31 are 512: nothing after the cancel.
    EXPECT_EQ(fake.Connections()[0], bytes.substr(0, 1 + 31 * 512));
    EXPECT_EQ(sCancelQueries.load(), 65);
}

// A serial plotter that takes nothing more (its handshake held off): the
// line's buffer fills and the transfer ends with the time-out error.
TEST_F(FilePlotTest, SerialPlotterThatStopsReadingEndsWithTheTimeOut) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    const std::filesystem::path dev = dir_.path() / "dev", sys = dir_.path() / "sys";
    std::filesystem::create_directories(sys / "ttyUSB0" / "device");
    std::filesystem::create_directories(dev);
    std::filesystem::create_symlink(slave, dev / "ttyUSB0");
    SetSerialScanRoots(dev.c_str(), sys.c_str());
    g->PortType = 0;
    std::strcpy(g->Port, "ttyUSB0");
    std::strcpy(g->Baudrate, "38400bps");
    // Far more than a terminal's buffer holds; nothing is ever read from it.
    EXPECT_EQ(PlotFileData(Write("job.plt", FileBytes(4 << 20)).c_str(), 1), kQVReadTimeOverErr);
    PortClose();
    close(master);
}

TEST_F(FilePlotTest, PlotterThatStopsReadingAfterFourKilobytesFails) {
    // Small enough for the socket buffers: the writes succeed and the close
    // finds bytes the plotter never took. The peer gives up after 10 s,
    // which bounds the test either way.
    const std::string bytes = FileBytes(32 << 10);
    fakeplotter::StallingPeer peer(4 << 10);
    ASSERT_NE(peer.Port(), 0);
    UseNetwork(peer.Port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PlotFileData(Write("job.plt", bytes).c_str(), 1), kQVPlotterStoppedErr);
    EXPECT_EQ(peer.Taken(), 4u << 10);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST_F(FilePlotTest, PlotterThatHangsUpMidwayFails) {
    const std::string bytes = FileBytes(1 << 20);
    TcpPlotter fake;
    fake.SetCloseAfter(4096);
    UseNetwork(fake.Port());
    EXPECT_EQ(PlotFileData(Write("job.plt", bytes).c_str(), 1), kQVPlotterStoppedErr);
}

// Through the menu command: the alert says that the plotter stopped taking
// the job, not that the port is missing.
TEST_F(FilePlotTest, PlotterThatHangsUpMidwayIsSaidToHaveStoppedTakingTheJob) {
    arthost::Host host;
    sAIUser = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
    TcpPlotter fake;
    fake.SetCloseAfter(4096);
    UseNetwork(fake.Port());
    host.queueFileDialog(Write("job.plt", FileBytes(1 << 20)));
    EXPECT_EQ(FilePlot(), kQVPlotterStoppedErr);
    ASSERT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.alerts()[0].kind, "error");
    EXPECT_EQ(host.alerts()[0].text, Tag2Msg("<kPlotterStoppedMsg>"));
}

TEST_F(FilePlotTest, FilesThatCannotBeSentNeverReachThePort) {
    TcpPlotter fake;
    UseNetwork(fake.Port());
    const std::string unreadable = Write("locked.plt", "PU0,0;");
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", (dir_.path() / "none.plt").string()},
        {"empty", Write("empty.plt", "")},
        {"folder", dir_.path().string()},
        {"unreadable", unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root reads any file: that case then proves nothing.
        if (c.path == unreadable && std::ifstream(unreadable).good()) continue;
        EXPECT_EQ(PlotFileData(c.path.c_str(), 1), kQVUnknownErr);
    }
    EXPECT_TRUE(fake.Connections().empty());
}

TEST_F(FilePlotTest, DeadPortFailsWithoutSending) {
    UseNetwork(1);  // nothing listens there
    EXPECT_EQ(PlotFileData(Write("job.plt", "PU0,0;").c_str(), 1), kQVPortNotFoundErr);
}

// The menu command through the host: the chosen file goes out; a cancelled
// file dialog or transfer shows nothing; a failure shows its error.
TEST_F(FilePlotTest, MenuCommandSendsTheChosenFileAndShowsOnlyFailures) {
    arthost::Host host;
    sAIUser = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
    TcpPlotter fake;
    UseNetwork(fake.Port());
    const std::string job = Write("job.plt", "IN;PU0,0;PD100,100;");
    host.queueFileDialog(job);
    EXPECT_EQ(FilePlot(), 0);
    ASSERT_TRUE(fake.Record().WaitEnded(1, 5000));
    EXPECT_EQ(fake.Connections()[0], "IN;PU0,0;PD100,100;");
    EXPECT_TRUE(host.alerts().empty());

    host.queueFileDialog(std::nullopt);
    EXPECT_EQ(FilePlot(), 0);
    host.queueFileDialog(job);
    host.setCancelRequested(true);
    EXPECT_EQ(FilePlot(), 0);
    host.setCancelRequested(false);
    EXPECT_TRUE(host.alerts().empty());
    ASSERT_TRUE(fake.Record().WaitEnded(2, 5000));
    EXPECT_EQ(fake.Connections().size(), 2u);  // the cancelled transfer's connection, with nothing sent
    EXPECT_EQ(fake.Connections()[1], "");

    host.queueFileDialog(Write("empty.plt", ""));
    EXPECT_EQ(FilePlot(), kQVUnknownErr);
    ASSERT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.alerts()[0].kind, "error");
}

}  // namespace
