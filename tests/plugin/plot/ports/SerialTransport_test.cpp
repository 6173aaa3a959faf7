// The serial transport on a pty pair: device scan, names with folders in
// them, line settings, CR-ended replies and the close rules.
#include "PortsFixture.h"
#include "core/ErrorCodes.h"
#include "core/HostSuites.h"
#include "ports/SerialTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using fakeplotter::PtyPlotter;
using fakeplotter::ScriptResponder;

namespace {

// Drives the real port calls against a pseudo terminal that plays the plotter. SetUp builds empty
// dev and sys folders in a temporary home and points the device scan at them, and Attach makes the
// fake's line appear there under a chosen device name and selects it in g->Port. From then on
// PortOpen, PortWrite, ReadBuff and PortClose work on that line with the settings in g, so a test
// must attach and fill in its settings before it opens. Waits are measured in ticks, which the
// base fixture speeds up.
class SerialTransportTest : public PortsFixture {
  protected:
    void SetUp() override {
        PortsFixture::SetUp();
        dev_ = home_.path() / "dev";
        sys_ = home_.path() / "sys";
        std::filesystem::create_directories(dev_);
        std::filesystem::create_directories(sys_);
        SetSerialScanRoots(dev_.c_str(), sys_.c_str());
        g->PortType = 0;
    }
    // PortClose in the base teardown may keep a line held after a write, so the line is closed
    // outright first, while g still points to this test's block.
    void TearDown() override {
        SerialPortCloseX();
        PortsFixture::TearDown();
        SetSerialScanRoots(nullptr, nullptr);
    }
    // A device of the scan named name, behind the fake's line.
    void Attach(const std::string& name, const PtyPlotter& fake) {
        // The device folder is what makes the scan list the name; an entry without it, like tty0
        // in the scan test, is passed over.
        std::filesystem::create_directories(sys_ / name / "device");
        std::filesystem::create_symlink(fake.SlavePath(), dev_ / name);
        std::strcpy(g->Port, name.c_str());
    }

    trvtest::TempHome home_;
    std::filesystem::path dev_, sys_;
};

TEST_F(SerialTransportTest, ScanListsHardwareTtysInNameOrder) {
    std::filesystem::create_directories(sys_ / "ttyUSB1" / "device");
    std::filesystem::create_directories(sys_ / "ttyS0" / "device");
    std::ofstream(sys_ / "ttyS0" / "type") << "0\n";  // an 8250 slot with no port
    std::filesystem::create_directories(sys_ / "ttyACM0" / "device");
    std::filesystem::create_directories(sys_ / "tty0");  // virtual console, no device
    std::vector<std::string> names;
    // GetPortName keeps its place between calls and returns false once at the end of the list.
    char name[256];
    while (GetPortName(0, name, sizeof name)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"ttyACM0", "ttyUSB1"}));
    // The list starts again after its end.
    ASSERT_TRUE(GetPortName(0, name, sizeof name));
    EXPECT_STREQ(name, "ttyACM0");
    // Runs the list to its end again, so that the next caller does not start in the middle of it.
    while (GetPortName(0, name, sizeof name)) {}
}

TEST_F(SerialTransportTest, NamesThatAreNotListedOpenNothing) {
    PtyPlotter fake;
    Attach("ttyUSB0", fake);
    // The pty's absolute path behind three steps up: /dev/pts/5 would become ../../../dev/pts/5.
    const std::string trick = "../../../" + fake.SlavePath().substr(1);
    const bool held = IsSerialPortHeld();
    // Only a whole listed name may open. These are a shorter and a longer form of the attached
    // ttyUSB0, paths that lead to a terminal without being listed, the parent folder and a
    // trailing slash.
    for (const std::string& name : {std::string("ttyUSB"), std::string("ttyUSB00"), fake.SlavePath(), trick,
                                    std::string(".."), std::string("ttyUSB0/")}) {
        std::strcpy(g->Port, name.c_str());
        EXPECT_EQ(PortOpen(), kQVPortNotFoundErr) << name;
        EXPECT_EQ(IsSerialPortHeld(), held);  // nothing opened, nothing closed
    }
}

TEST_F(SerialTransportTest, LineSettingsFollowThePreferences) {
    PtyPlotter fake;
    Attach("ttyUSB0", fake);
    struct Case {
        const char *baud, *bits, *parity, *handshake;
        speed_t speed;
        tcflag_t size, parityFlags;
        bool crtscts, xonxoff;
    } cases[] = {
        {"38400bps", "<k8bitsData>", "<kNonParity>", "<kHardHandshake>", B38400, CS8, 0, true, false},
        {"2400bps", "<k7bitsData>", "<kEvenParity>", "<kXonXoffHandshake>", B2400, CS7, PARENB, false, true},
        {"9600bps", "<k8bitsData>", "<kOddParity>", "<kNoHandshake>", B9600, CS8, PARENB | PARODD, false, false},
    };
    for (const Case& c : cases) {
        std::strcpy(g->Baudrate, c.baud);
        std::strcpy(g->Datalength, c.bits);
        std::strcpy(g->Parity, c.parity);
        std::strcpy(g->Handshake, c.handshake);
        ASSERT_EQ(PortOpen(), 0) << c.baud;
        // Read from the fake's side, so this is what the open really set on the line and not what
        // the preferences say.
        const termios t = fake.LineSettings();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        // A pty keeps 8 bits without parity whatever it is told; the table is checked below.
        EXPECT_EQ(GetParamData(1, c.bits), c.size);
        EXPECT_EQ(GetParamData(2, c.parity), c.parityFlags);
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.crtscts);
        // Both directions must be on; one flag alone counts as no XON/XOFF.
        EXPECT_EQ((t.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), c.xonxoff);
        if (c.xonxoff) {
            EXPECT_EQ(t.c_cc[VSTART], 0x11);
            EXPECT_EQ(t.c_cc[VSTOP], 0x13);
        }
        // Lets the line go, so that the next case opens it afresh with its own settings.
        SerialPortCloseX();
    }
    // A rate the transport does not take fails the open, and the failed open must not leave the
    // line held.
    std::strcpy(g->Baudrate, "115200bps");
    EXPECT_EQ(PortOpen(), kQVUnknownErr);
    EXPECT_FALSE(IsSerialPortHeld());
}

TEST_F(SerialTransportTest, RepliesEndAtTheCarriageReturn) {
    PtyPlotter fake;
    Attach("ttyUSB0", fake);
    ASSERT_EQ(PortOpen(), 0);
    char reply[64];
    // In two pieces, the CR in the second.
    fake.Send("40000,");
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // well inside 3 s of fast ticks
        fake.Send("20000\r");
    });
    // The first piece alone must not end the read; it goes on until the CR, which stays in the
    // reply.
    EXPECT_EQ(ReadBuff(reply, sizeof reply), 0);
    later.join();
    EXPECT_STREQ(reply, "40000,20000\r");
    // 40 bytes without a CR: the time runs out and 31 are kept.
    fake.Send(std::string(40, 'x'));
    const int64_t start = TickCount();
    EXPECT_EQ(ReadBuff(reply, sizeof reply), kQVReadTimeOverErr);
    // 180 ticks are 3 s at 60 a second, so about 300 ms on the tenfold clock.
    EXPECT_GE(TicksSince(start), 180);
    // The buffer has room for 64, so the limit of 31 is the reader's own; the text is still ended
    // with a zero.
    EXPECT_EQ(std::strlen(reply), 31u);
}

TEST_F(SerialTransportTest, CloseAfterAWriteKeepsTheLineAndWaitsOnTheAdapter) {
    PtyPlotter fake(ScriptResponder({{"OI;", "5100T\r"}}));
    Attach("USA28X1b1P1.1", fake);
    std::strcpy(g->Baudrate, "9600bps");
    ASSERT_EQ(PortOpen(), 0);
    ASSERT_EQ(PortWrite("IN;", 3), 0);
    PortClose();
    // No reply was read after the write, so the close waits: 330 ticks for this adapter name at
    // 9600 bps. The line also stays held.
    EXPECT_EQ(LastSerialCloseWaitTicks(), 330);
    EXPECT_TRUE(IsSerialPortHeld());
    ASSERT_EQ(PortOpen(), 0);  // closes and opens again
    ASSERT_EQ(PortWrite("OI;", 3), 0);
    char reply[64];
    ASSERT_EQ(ReadBuff(reply, sizeof reply), 0);
    PortClose();
    // This time a reply was read after the write, so the close has nothing to wait for and
    // releases the line.
    EXPECT_EQ(LastSerialCloseWaitTicks(), 0);
    EXPECT_FALSE(IsSerialPortHeld());
}

// The job's cancel as the host answers it once the user asked to stop.
SPErr AnswerCancelled(AIBoolean* cancelled) {
    *cancelled = true;
    return kNoErr;
}

TEST_F(SerialTransportTest, LineHeldByXoffEndsTheWrite) {
    struct Case {
        const char* name;
        bool cancel;
        int32_t code;
    } cases[] = {
        {"nothing taken for a minute", false, kQVReadTimeOverErr},
        {"the job cancelled", true, kQVUserCanceledErr},
    };
    const AIUserSuite* const savedUser = sAIUser;
    AIUserSuite cancelling{};
    cancelling.Cancel = AnswerCancelled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPlotter fake;
        Attach("ttyUSB0", fake);
        std::strcpy(g->Handshake, "<kXonXoffHandshake>");
        ASSERT_EQ(PortOpen(), 0);
        ASSERT_EQ(PortWrite("IN;", 3), 0);
        // Shows that the line passes data before it is stopped, so a failure below comes from the
        // XOFF.
        ASSERT_TRUE(fake.WaitReceived(3, 2000));
        fake.Send("\x13");  // XOFF, and no XON
        // The terminal has to act on the XOFF before the job starts, or the job would run into an
        // open line.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // XON after 10 s at the latest, so that a write that never gives up still returns.
        std::atomic<bool> done{false};
        // From here to the join no ASSERT may return early, because destroying a running
        // std::thread ends the program.
        std::thread release([&] {
            for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            fake.Send("\x11");
        });
        SetTickSpeedup(100);  // the minute without room lasts 0.6 s
        // Swapped in for the write alone; the suite is a local with nothing but Cancel filled in,
        // and it is put back right after.
        if (c.cancel) sAIUser = &cancelling;
        // 64 KiB is far more than a stopped terminal buffers, so the write has to run out of room.
        const std::string job(64 << 10, 'P');
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PortWrite(job.data(), static_cast<int64_t>(job.size())), c.code);
        // Ten times the shortened minute, and before the XON at 10 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
        sAIUser = savedUser;
        SetTickSpeedup(kTestSpeedup);
        // Ends the release thread's wait early; the join must come before fake goes out of scope,
        // since the thread still sends through it.
        done = true;
        release.join();
        SerialPortCloseX();
        // The next case attaches the same name, and create_symlink throws if the link is still
        // there.
        std::filesystem::remove(dev_ / "ttyUSB0");
        std::filesystem::remove_all(sys_ / "ttyUSB0");
    }
}

TEST_F(SerialTransportTest, TrotecWritesWaitForRoomInTheLaser) {
    // Declared before the fake, whose responder counts in it, so that it outlives the fake.
    int polls = 0;
    PtyPlotter fake([&polls](std::string& pending) -> std::optional<std::string> {
        const size_t at = pending.find("GQ\r");
        if (at == std::string::npos) return std::nullopt;
        pending.erase(0, at + 3);
        // 500 free is too little even for a block of 3 bytes, so the writer asks again; 1200 lets
        // it go.
        return ++polls == 1 ? std::string("500\r") : std::string("1200\r");
    });
    Attach("ttyUSB0", fake);
    std::strcpy(g->Command, "<Trotec_HP-GL>");
    ASSERT_EQ(PortOpen(), 0);
    ASSERT_EQ(PortWrite("PU\r", 3), 0);
    // Two questions and the block, 3 bytes each, make 9.
    ASSERT_TRUE(fake.WaitReceived(9, 2000));
    EXPECT_EQ(fake.Received(), "GQ\rGQ\rPU\r");
}

TEST_F(SerialTransportTest, SilentTrotecEndsTheWrite) {
    PtyPlotter fake;
    Attach("ttyUSB0", fake);
    std::strcpy(g->Command, "<Trotec_HP-GL>");
    ASSERT_EQ(PortOpen(), 0);
    // The open succeeds without an answer; it is the unanswered question about room that fails the
    // write, and as a plot error, not a read timeout.
    EXPECT_EQ(PortWrite("PU\r", 3), kQVPlotOutErr);
}

}  // namespace
