// trevani-plotrun without --out: the job goes to the plotter the preferences
// name. Inside a private network namespace the fake listens on the plotter's
// own port 11110, so the runner runs with its shipped settings.
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using fakeplotter::NetworkNamespace;
using fakeplotter::ScriptResponder;
using fakeplotter::TcpPlotter;

namespace {

const std::filesystem::path kRunner = std::filesystem::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";

class PlotRunPortTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRunner)) GTEST_SKIP() << "build the trevani-plotrun target first";
    }
    // Runs the runner on the square with the given extra arguments; its status.
    int Run(const std::string& arguments) {
        const std::filesystem::path log = home_.path() / "run.log";
        const std::string line = "timeout 120 '" + kRunner.string() + "' --open '" + std::string(TRV_FIXTURES_DIR) +
                                 "/square10.svg' --pref 'Command=<ZRL-IIc>' " + arguments + " </dev/null >'" +
                                 log.string() + "' 2>&1";
        const int status = std::system(line.c_str());
        log_ = trvtest::ReadFile(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    trvtest::TempHome home_;
    std::string log_;
};

TEST_F(PlotRunPortTest, NetworkJobEqualsTheFileJob) {
    NetworkNamespace ns;
    if (!ns.Unavailable().empty()) GTEST_SKIP() << ns.Unavailable();
    const std::filesystem::path out = home_.path() / "o.dat";
    ASSERT_EQ(Run("--out '" + out.string() + "'"), 0) << log_;
    const std::string file = trvtest::ReadFile(out);
    int status = -1;
    std::vector<std::string> connections;
    bool entered = false;
    std::thread inside([&] {
        if (!(entered = ns.Enter())) return;
        TcpPlotter fake(ScriptResponder({{"OI;", "5100T\r"}, {"ZI;", "VR-QM\r"}, {"OH;", ",,2040000,2040000\r"}}),
                        "127.0.0.1", 11110);
        // The runner is started from this thread and so runs in the namespace too.
        status = Run("--pref PortType=2 --pref IPAddressCheck=1 --pref IPAddress=127.0.0.1");
        fake.Record().WaitEnded(3, 5000);
        connections = fake.Connections();
    });
    inside.join();
    ASSERT_TRUE(entered);
    std::string seen;
    for (const std::string& c : connections) seen += "[" + c + "]";
    ASSERT_EQ(status, 0) << log_ << seen;
    // Identification, sheet size (51 m, as a file job assumes), the job.
    ASSERT_EQ(connections.size(), 3u) << seen;
    EXPECT_EQ(connections[0], "OI;ZI;");
    EXPECT_EQ(connections[1], "OH;");
    EXPECT_EQ(connections[2], file);
}

TEST_F(PlotRunPortTest, MissingPlotterFailsWithPortNotFoundAndNoHang) {
    // 28693 & 0xff: the configured serial device does not exist.
    EXPECT_EQ(Run("--pref PortType=0 --pref Port=ttyNoSuchPort"), 28693 & 0xff) << log_;
    EXPECT_NE(log_.find("28693"), std::string::npos) << log_;
    EXPECT_EQ(Run("--pref PortType=2 --pref IPAddressCheck=1 --pref IPAddress=0.0.0.0"), 28693 & 0xff) << log_;
}

}  // namespace
