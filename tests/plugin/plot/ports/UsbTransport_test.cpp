// The USB transport behind the fake backend: numbering across the matching
// table, the open sequence, flow control and the read and write limits.
#include "PortsFixture.h"
#include "core/ErrorCodes.h"
#include "ports/UsbTransport.h"

#include <gtest/gtest.h>

using fakeplotter::FakeUsbBackend;
using fakeplotter::FakeUsbDevice;
using fakeplotter::ScriptResponder;

namespace {

// Tests the USB transport on devices that exist only in a fake backend, built by this helper and
// added in the order they would be plugged in. The fixture selects the USB port type and sets a
// match table of three vendor and product pairs. A test then names a device in g->USBPort, goes
// through the ordinary port calls, and checks the requests and writes the device recorded. Device
// fields such as freeSpace and busyClaims are changed between calls to bring about waits and
// failures.
FakeUsbDevice Plotter(uint16_t vendor, uint16_t product, const char* name, uint8_t protocol = 1) {
    FakeUsbDevice d;
    d.vendor = vendor;
    d.product = product;
    d.name = name;
    d.protocol = protocol;
    return d;
}

class UsbTransportTest : public PortsFixture {
  protected:
    void SetUp() override {
        PortsFixture::SetUp();
        g->PortType = 1;
        SetUsbMatchTable({{0x1209, 1}, {0x1209, 0x0101}, {0xF055, 1}});
    }
    // Closes while backend_ still holds the device; the member is destroyed only after TearDown.
    void TearDown() override {
        USBPortCloseX();
        PortsFixture::TearDown();
    }
    FakeUsbBackend backend_;
};

TEST_F(UsbTransportTest, PlottersAreNumberedInTableOrder) {
    // Plugged in against the table's order on purpose. The table decides first and the plug order
    // only within one entry, so First-A comes before First-B; the stranger matches no entry.
    backend_.Add(Plotter(0xF055, 1, "Second-Vendor"));
    backend_.Add(Plotter(0x1209, 0x0101, "Product-0101"));
    backend_.Add(Plotter(0x1234, 1, "Stranger"));
    backend_.Add(Plotter(0x1209, 1, "First-A"));
    backend_.Add(Plotter(0x1209, 1, "First-B"));
    std::vector<std::string> names;
    char name[256];
    while (GetPortName(1, name, sizeof name)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"First-A", "First-B", "Product-0101", "Second-Vendor"}));
    EXPECT_EQ(backend_.OpenCount(), 0);
}

TEST_F(UsbTransportTest, SilentPlotterEndsTheNameList) {
    backend_.Add(Plotter(0x1209, 1, "First"));
    FakeUsbDevice silent = Plotter(0x1209, 1, "Silent");
    silent.silentName = true;
    backend_.Add(silent);
    // The list stops at the first device that gives no name instead of skipping it, so this one is
    // not reached.
    backend_.Add(Plotter(0x1209, 1, "After"));
    std::vector<std::string> names;
    char name[256];
    while (GetPortName(1, name, sizeof name)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"First"}));
}

TEST_F(UsbTransportTest, ProtocolOneIsResetAndToldEachLength) {
    // The reference is used after the next Add, so the backend must not move its devices.
    FakeUsbDevice& one = backend_.Add(Plotter(0x1209, 1, "One", 1));
    FakeUsbDevice& two = backend_.Add(Plotter(0x1209, 1, "Two", 2));
    std::strcpy(g->USBPort, "One");
    ASSERT_EQ(PortOpen(), 0);
    const std::string block(70000, 'P');
    // More than the block needs, so flow control does not hold it back.
    one.freeSpace = 80000;
    ASSERT_EQ(PortWrite(block.data(), static_cast<int64_t>(block.size())), 0);
    PortClose();
    bool reset = false, length = false;
    for (const auto& r : one.requests) {
        if (r.type == 0x41 && r.request == 10 && r.value == 2) reset = true;
        // The length is split into 16-bit halves, low in value and high in index: 1 * 65536 + 4464
        // = 70000.
        if (r.type == 0x41 && r.request == 11 && r.value == 4464 && r.index == 1) length = true;
    }
    EXPECT_TRUE(reset);
    EXPECT_TRUE(length);
    EXPECT_EQ(one.writes, std::vector<size_t>{70000});

    std::strcpy(g->USBPort, "Two");
    ASSERT_EQ(PortOpen(), 0);
    ASSERT_EQ(PortWrite("IN;", 3), 0);
    PortClose();
    // Protocol 2 must get neither the reset nor the length request.
    for (const auto& r : two.requests) EXPECT_FALSE(r.request == 10 || r.request == 11);
}

TEST_F(UsbTransportTest, WriteWaitsForRoomAndGivesUp) {
    FakeUsbDevice& p = backend_.Add(Plotter(0x1209, 1, "P"));
    std::strcpy(g->USBPort, "P");
    ASSERT_EQ(PortOpen(), 0);
    p.freeSpace = 3000;
    const std::string block(953, 'P');
    // 952 of the 3000 bytes leave 2048 and go out at once; the 953 below find too little room and
    // wait until the limit.
    EXPECT_EQ(PortWrite(block.data(), 952), 0);
    const int64_t start = TickCount();
    EXPECT_EQ(PortWrite(block.data(), 953), kQVUSBHardwareErr);
    EXPECT_GE(TicksSince(start), kUsbWriteWaitLimitTicks);
    // The block that was given up left no part behind on the device.
    EXPECT_EQ(p.writes, std::vector<size_t>{952});
    p.gone = true;
    EXPECT_EQ(PortWrite(block.data(), 1), kQVUSBHardwareErr);
}

TEST_F(UsbTransportTest, ReadsWhatIsWaitingAndTimesOut) {
    FakeUsbDevice& p = backend_.Add(Plotter(0x1209, 1, "P"));
    p.responder = ScriptResponder({{"OI;", std::string(200, 'R')}});
    std::strcpy(g->USBPort, "P");
    ASSERT_EQ(PortOpen(), 0);
    char reply[64 + 1];
    // A guard just behind the 64 bytes the reader is told about.
    reply[64] = 'Z';
    const int64_t start = TickCount();
    EXPECT_EQ(ReadBuff(reply, 64), kQVReadTimeOverErr);
    EXPECT_GE(TicksSince(start), 180);
    ASSERT_EQ(PortWrite("OI;", 3), 0);
    ASSERT_EQ(ReadBuff(reply, 64), 0);
    EXPECT_EQ(std::strlen(reply), 63u);  // cut, and ended as a text
    EXPECT_EQ(reply[64], 'Z');
    // Leftovers of the 200 bytes would otherwise be taken for the start of the next reply.
    ReadBuffClear();
    EXPECT_TRUE(p.bulkIn.empty());
}

TEST_F(UsbTransportTest, OpenRetriesWhileAnotherProgramHoldsTheDevice) {
    FakeUsbDevice busy = Plotter(0x1209, 1, "P");
    busy.busyClaims = 3;
    backend_.Add(busy);
    std::strcpy(g->USBPort, "P");
    EXPECT_EQ(PortOpen(), 0);
    PortClose();
    // More refusals than the retries can use up, so the open gives up after 300 ticks, 5 s of
    // plotter time, and returns the USB error itself.
    backend_.Device(0).busyClaims = 1 << 30;
    const int64_t start = TickCount();
    EXPECT_EQ(PortOpen(), kUsbErrorBusy);
    EXPECT_GE(TicksSince(start), 300);
    // Neither the close nor the failed open may leave a device open.
    EXPECT_EQ(backend_.OpenCount(), 0);
}

TEST_F(UsbTransportTest, UnknownModelIsPortNotFound) {
    backend_.Add(Plotter(0x1209, 1, "P"));
    std::strcpy(g->USBPort, "Q");
    EXPECT_EQ(PortOpen(), kQVPortNotFoundErr);
    EXPECT_EQ(backend_.OpenCount(), 0);
}

}  // namespace
