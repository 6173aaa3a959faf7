// Discovery of networked plotters: on 127.0.0.1 for the reply rules, and by
// the real broadcast inside a private network namespace the test makes.
#include "PortsFixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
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
    // Asks 127.0.0.1; with `neighbour`, a plotter on 127.0.0.2 at the same
    // port answers what is sent to it there.
    std::vector<ConnectedInfo> Discover(const UdpAnswers& answers, std::vector<std::string>* heard = nullptr,
                                        const UdpAnswers* neighbour = nullptr) {
        UdpPlotter fake("127.0.0.1", 0, answers);
        std::unique_ptr<UdpPlotter> next;
        if (neighbour != nullptr) next = std::make_unique<UdpPlotter>("127.0.0.2", fake.Port(), *neighbour);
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
        bool neighbour;  // a plotter that takes jobs answers on 127.0.0.2
    };
    UdpAnswers off, silent, liar, answersFromElsewhere, noSlash, badAddress, longName;
    off.plotterState = "OFF";
    silent.plotterState = "";
    // Names another machine than the sender, one that would say it is a plotter.
    liar.whoAddress = "127.0.0.2";
    // Its "Plotter?" answer comes from another address than the one asked.
    answersFromElsewhere.plotterFrom = "127.0.0.3";
    noSlash.rawWho = "netconfig:inf:who?:Plotter 127.0.0.1";
    badAddress.rawWho = "netconfig:inf:who?:Plotter / 127.0.0.1; rm";
    longName.name = std::string(200, 'N');
    UdpAnswers neighbour;
    neighbour.name = "Neighbour";
    for (const Case& c : {Case{"off", off, false}, Case{"silent", silent, false}, Case{"liar", liar, true},
                          Case{"answers from elsewhere", answersFromElsewhere, false}, Case{"no slash", noSlash, false},
                          Case{"bad address", badAddress, false}, Case{"long name", longName, false}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> heard;
        EXPECT_TRUE(Discover(c.answers, &heard, c.neighbour ? &neighbour : nullptr).empty());
        // It was asked who it is; the rule, not silence, drops it.
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard[0], "netconfig:inf:who?");
    }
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

// A device on 127.0.0.1 that, once asked who? it is, answers again and
// again, 8 times every 2 ms, until it is stopped (or 20 s pass); it says it is a
// plotter that takes jobs. With distinctNames each answer names a new device.
class FloodingResponder {
  public:
    explicit FloodingResponder(bool distinctNames) : distinct_(distinctNames) {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&at), size) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~FloodingResponder() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    uint16_t Port() const { return port_; }
    size_t Sent() const { return sent_; }

  private:
    void Run() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        sockaddr_in asker{};
        bool asked = false;
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 2) > 0) {
                char bytes[256];
                sockaddr_in from{};
                socklen_t size = sizeof from;
                const ssize_t n = recvfrom(fd_, bytes, sizeof bytes - 1, 0, reinterpret_cast<sockaddr*>(&from), &size);
                if (n <= 0) continue;
                bytes[n] = '\0';
                if (std::strncmp(bytes, "netconfig:inf:who?", 18) == 0) {
                    asker = from;
                    asked = true;
                } else if (std::strncmp(bytes, "netconfig:inf:Plotter?", 22) == 0) {
                    Send(from, "netconfig:inf:Plotter?:ON");
                }
            }
            for (int burst = 0; asked && burst < 8; ++burst) {
                const std::string name = distinct_ ? "Flood-" + std::to_string(sent_.load()) : std::string("Flood");
                Send(asker, "netconfig:inf:who?:" + name + " / 127.0.0.1");
                ++sent_;
            }
        }
    }
    void Send(const sockaddr_in& to, const std::string& text) {
        sendto(fd_, text.c_str(), text.size() + 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    bool distinct_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<size_t> sent_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(DiscoveryTest, EndlessRepliesEndTheSearchInTimeWithABoundedList) {
    struct Case {
        const char* name;
        bool distinctNames;
        size_t listed;
    } cases[] = {
        {"one device that keeps answering", false, 1},
        {"a new name in every answer", true, kDiscoveryListMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloodingResponder flood(c.distinctNames);
        ASSERT_NE(flood.Port(), 0);
        NetworkPorts ports;
        ports.udp = flood.Port();
        SetNetworkPorts(ports);
        std::vector<ConnectedInfo> list;
        const int64_t start = TickCount();
        EXPECT_EQ(GetConnectedInfoList(list), 0);
        // The search's own deadline, and a margin.
        EXPECT_LE(TicksSince(start), kDiscoveryTicks + 60);
        EXPECT_GT(flood.Sent(), 100u);  // it was still answering when the search ended
        EXPECT_EQ(list.size(), c.listed);
        for (const ConnectedInfo& info : list) EXPECT_EQ(info.address, "127.0.0.1");
    }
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
