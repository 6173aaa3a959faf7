// Discovery of networked plotters: on 127.0.0.1 for the reply rules, and by
// the real broadcast inside a private network namespace the test makes.
#include "PortsFixture.h"

#include <gtest/gtest.h>

#include <thread>

using fakeplotter::NetworkNamespace;
using fakeplotter::UdpAnswers;
using fakeplotter::UdpPlotter;

namespace {

class DiscoveryTest : public PortsFixture {
  protected:
    void SetUp() override {
        PortsFixture::SetUp();
        SetTickSpeedup(5);  // datagram waits of 100 ms become 20 ms
        SetDiscoveryAddress("127.0.0.1");
    }
    std::vector<ConnectedInfo> Discover(const UdpAnswers& answers, std::vector<std::string>* heard = nullptr) {
        UdpPlotter fake("127.0.0.1", 0, answers);
        NetworkPorts ports;
        ports.udp = fake.Port();
        SetNetworkPorts(ports);
        std::vector<ConnectedInfo> list;
        EXPECT_EQ(GetConnectedInfoList(list), 0);
        if (heard != nullptr) *heard = fake.Received();
        return list;
    }
};

TEST_F(DiscoveryTest, PlotterAnsweringEveryBroadcastIsListedOnce) {
    UdpAnswers answers;
    answers.name = "VR-QM 01";
    std::vector<std::string> heard;
    const auto list = Discover(answers, &heard);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "VR-QM 01");
    EXPECT_EQ(list[0].address, "127.0.0.1");
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0], "netconfig:inf:who?");
    EXPECT_EQ(heard[3], "netconfig:inf:Plotter?");
}

TEST_F(DiscoveryTest, RepliesThatDoNotQualifyAreDropped) {
    struct Case {
        const char* what;
        UdpAnswers answers;
    };
    UdpAnswers off, silent, liar, noSlash, badAddress, longName;
    off.plotterState = "OFF";
    silent.plotterState = "";
    liar.whoAddress = "10.1.2.3";  // names another machine than the sender
    noSlash.rawWho = "netconfig:inf:who?:Plotter 127.0.0.1";
    badAddress.rawWho = "netconfig:inf:who?:Plotter / 127.0.0.1; rm";
    longName.name = std::string(200, 'N');
    for (const Case& c : {Case{"off", off}, Case{"silent", silent}, Case{"liar", liar}, Case{"no slash", noSlash},
                          Case{"bad address", badAddress}, Case{"long name", longName}})
        EXPECT_TRUE(Discover(c.answers).empty()) << c.what;
}

TEST_F(DiscoveryTest, DeviceNameResolvesThroughDiscovery) {
    UdpAnswers answers;
    answers.name = "Cutter-7";
    UdpPlotter fake("127.0.0.1", 0, answers);
    NetworkPorts ports;
    ports.udp = fake.Port();
    SetNetworkPorts(ports);
    char address[64] = {};
    EXPECT_TRUE(LANPortCheck("Cutter-7", address, sizeof address));
    EXPECT_STREQ(address, "127.0.0.1");
    EXPECT_FALSE(LANPortCheck("Cutter-", address, sizeof address));
    char name[256];
    ASSERT_TRUE(GetPortName(2, name, sizeof name));
    EXPECT_STREQ(name, "Cutter-7");
    EXPECT_FALSE(GetPortName(2, name, sizeof name));
}

// Two plotters and one that says it takes no jobs, on a link of their own,
// found by the limited broadcast.
TEST(DiscoveryNamespaceTest, BroadcastFindsExactlyThePlottersThatTakeJobs) {
    NetworkNamespace ns;
    if (!ns.Unavailable().empty()) GTEST_SKIP() << ns.Unavailable();
    ASSERT_TRUE(ns.Ip("link add v0 type veth peer name v1"));
    ASSERT_TRUE(ns.Ip("addr add 10.77.0.1/24 dev v0"));
    for (const char* a : {"10.77.0.2/24", "10.77.0.3/24", "10.77.0.4/24"})
        ASSERT_TRUE(ns.Ip(std::string("addr add ") + a + " dev v1"));
    ASSERT_TRUE(ns.Ip("link set v0 up"));
    ASSERT_TRUE(ns.Ip("link set v1 up"));
    ASSERT_TRUE(ns.Ip("route add default dev v0"));
    std::vector<ConnectedInfo> list;
    int32_t code = -1;
    bool entered = false;
    // Only this thread moves into the namespace; its sockets stay there.
    std::thread inside([&] {
        if (!(entered = ns.Enter())) return;
        SetTickSpeedup(1);
        UdpAnswers a, b, c;
        a.name = "Plotter-A";
        b.name = "Plotter-B";
        c.name = "Scanner-C";
        c.plotterState = "OFF";
        UdpPlotter pa("10.77.0.2", 8002, a, true), pb("10.77.0.3", 8002, b, true), pc("10.77.0.4", 8002, c, true);
        code = GetConnectedInfoList(list);
    });
    inside.join();
    ASSERT_TRUE(entered);
    ASSERT_EQ(code, 0);
    std::vector<std::string> found;
    for (const ConnectedInfo& info : list) found.push_back(info.name + "@" + info.address);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Plotter-A@10.77.0.2", "Plotter-B@10.77.0.3"}));
}

}  // namespace
