// One plot job sent through each transport: the bytes the fake plotter
// records on the job's connection are the bytes the same job writes to a file.
#include "plugin/plot/PlotJob_fixture.h"
#include "plot/ArtControl.h"
#include "plot/DeviceQueries.h"
#include "plot/PlotJob.h"
#include "ports/NetworkTransport.h"
#include "core/ErrorCodes.h"
#include "ports/PortTicks.h"
#include "ports/SerialTransport.h"
#include "support/fakeplotter/FakePlotter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using fakeplotter::Rule;
using fakeplotter::ScriptResponder;

namespace {

// What a roll cutter of the maker answers before a job.
std::vector<Rule> PlotterScript(const char* end) {
    // The end argument closes each answer, and a query without a rule here gets none of these
    // answers.
    return {{"OI;", std::string("5100T") + end},
            {"ZI;", std::string("VR-QM") + end},
            {"OH;", std::string("0,0,40000,20000") + end}};
}

// Each comparison runs the same job twice, first to a file and then through a transport. Run(true)
// must come first because it fills fileBytes_, which the transport's bytes are then compared with.
// The identification queries go to the device but not into the file, so they are split off before
// comparing.
class JobOverPortsTest : public PlotJobFixture {
  protected:
    void SetUp() override {
        PlotJobFixture::SetUp();
        g->Separation = 1;
        g->PlotSelectedOnly = true;
        std::strcpy(g->Command, "<ZRL-IIc>");
        // The plotter's answers get 600 ms of real time: enough on a loaded machine.
        SetTickSpeedup(5);
        std::string error;
        ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/square10.svg", error)) << error;
        host_->selectAll(true);
    }
    void TearDown() override {
        // Ports, scan roots and clock speed are global and would carry over into the next test, so
        // they go back to their defaults before the base fixture is torn down.
        DisposePathHandle();
        SetNetworkPorts(NetworkPorts{});
        SetSerialScanRoots(nullptr, nullptr);
        SetTickSpeedup(1);
        PlotJobFixture::TearDown();
    }

    // Selects the art and builds the path set afresh each time, since the set is disposed of after
    // every job. Both runs therefore start from the same input, and the result is PlotProc's code.
    int32_t Run(bool toFile) {
        host_->selectAll(true);
        EXPECT_EQ(MakePathSet(), 0);
        gPlotJob.FileOutput = toFile;
        const std::filesystem::path out = home_->path() / "QVCommand.dat";
        // The dialog answer is queued for a file run only, as a transport run would leave it
        // waiting for a later dialog.
        if (toFile) host_->queueFileDialog(out.string());
        const int32_t code = PlotProc(nullptr);
        DisposePathHandle();
        gPlotJob.FileOutput = false;
        if (toFile) fileBytes_ = ReadFile(out);
        return code;
    }

    std::string fileBytes_;
};

TEST_F(JobOverPortsTest, TcpJobEqualsTheFileOutput) {
    fakeplotter::TcpPlotter fake(ScriptResponder(PlotterScript("\r")));
    g->PortType = 2;
    g->IPAddressCheck = true;
    std::strcpy(g->IPAddress, "127.0.0.1");
    NetworkPorts ports;
    // Both plot ports lead to the same fake, so the job arrives whichever one the model selects.
    ports.plot = ports.plotFlatbed = fake.Port();
    ports.udp = 1;
    SetNetworkPorts(ports);
    ASSERT_EQ(Run(true), 0);
    const size_t before = fake.Connections().size();
    ASSERT_EQ(Run(false), 0);
    const auto connections = fake.Connections();
    // A connection's record is complete only once it has ended, so the comparison waits for that.
    ASSERT_TRUE(fake.Record().WaitEnded(connections.size(), 2000));
    // Identification, then the job (the sample model reads no sheet size).
    ASSERT_EQ(connections.size(), before + 2);
    EXPECT_EQ(connections[before], "OI;ZI;");
    // Without this check, two empty outputs would count as equal.
    ASSERT_FALSE(fileBytes_.empty());
    EXPECT_EQ(fake.Connections().back(), fileBytes_);
}

TEST_F(JobOverPortsTest, SerialJobEqualsTheFileOutputAtTheConfiguredSpeed) {
    fakeplotter::PtyPlotter fake(ScriptResponder(PlotterScript("\r")));
    const std::filesystem::path dev = home_->path() / "dev", sys = home_->path() / "sys";
    std::filesystem::create_directories(sys / "ttyUSB0" / "device");
    std::filesystem::create_directories(dev);
    // The port scan looks in these two directories instead of the system's own. The link gives the
    // pseudo-terminal the device name held in the settings.
    std::filesystem::create_symlink(fake.SlavePath(), dev / "ttyUSB0");
    SetSerialScanRoots(dev.c_str(), sys.c_str());
    g->PortType = 0;
    std::strcpy(g->Port, "ttyUSB0");
    std::strcpy(g->Baudrate, "19200bps");
    ASSERT_EQ(Run(true), 0);
    const size_t before = fake.Received().size();
    ASSERT_EQ(Run(false), 0);
    ASSERT_TRUE(fake.WaitReceived(before + fileBytes_.size(), 2000));
    // A serial line has no connections to separate the runs, so the job is cut out by offset:
    // first what came before it, then the six bytes of OI;ZI;.
    const std::string job = fake.Received().substr(before);
    ASSERT_EQ(job.substr(0, 6), "OI;ZI;");
    EXPECT_EQ(job.substr(6), fileBytes_);
    const termios line = fake.LineSettings();
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B19200));
}

TEST_F(JobOverPortsTest, UsbJobEqualsTheFileOutput) {
    fakeplotter::FakeUsbBackend backend;
    fakeplotter::FakeUsbDevice device;
    device.vendor = 0x1209;
    device.product = 1;
    // The fake device takes the name the settings hold for the USB port. Its traffic is read
    // through the reference that Add returns.
    device.name = g->USBPort;
    device.responder = ScriptResponder(PlotterScript("\r"));
    fakeplotter::FakeUsbDevice& plotter = backend.Add(device);
    g->PortType = 1;
    ASSERT_EQ(Run(true), 0);
    const size_t before = plotter.bulkOut.size();
    ASSERT_EQ(Run(false), 0);
    const std::string job = plotter.bulkOut.substr(before);
    ASSERT_EQ(job.substr(0, 6), "OI;ZI;");
    EXPECT_EQ(job.substr(6), fileBytes_);
    EXPECT_EQ(backend.OpenCount(), 0);  // every open was closed
}

TEST_F(JobOverPortsTest, DeviceErrorStopsTheJobBeforeAnyJobByte) {
    // A device that is not the maker's plotter answers garbage to the identification.
    fakeplotter::TcpPlotter fake(ScriptResponder({{"OI;", "\x01\x02garbage\r"}}));
    g->PortType = 2;
    g->IPAddressCheck = true;
    std::strcpy(g->IPAddress, "127.0.0.1");
    NetworkPorts ports;
    ports.plot = ports.plotFlatbed = fake.Port();
    ports.udp = 1;
    SetNetworkPorts(ports);
    // The garbage ends in a carriage return, so the read completes and the job fails on the
    // content, not on a timeout. ZI; is not sent any more.
    EXPECT_EQ(Run(false), kQVNotTavoroPlotterErr);
    ASSERT_TRUE(fake.Record().WaitEnded(1, 2000));
    ASSERT_EQ(fake.Connections().size(), 1u);
    EXPECT_EQ(fake.Connections()[0], "OI;");
}

}  // namespace
