// The Trotec laser's guided mark search against a fake laser on TCP: the
// moves it sends between the operator's confirmations, the three positions it
// returns, and how it ends when the laser fails or the user cancels.
#include "PortsFixture.h"

#include "core/ErrorCodes.h"
#include "core/HostSuites.h"
#include "plot/TrotecTomboSearch.h"

#include <AIUser.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using fakeplotter::TcpPlotter;

constexpr double kPointsPerUnit = 0.025 * 2.834645669291339;  // one 0.025 mm step

// A laser whose head the operator puts at the given places (plotter units),
// one per position query, confirming each after `waits` status polls.
class FakeLaser {
  public:
    FakeLaser(std::vector<std::pair<int, int>> places, int waits, bool silentStatus = false)
        : places_(std::move(places)),
          waits_(waits),
          silentStatus_(silentStatus),
          tcp_([this](std::string& pending) { return Take(pending); }) {}
    uint16_t Port() const { return tcp_.Port(); }
    // The relative moves received, in order.
    std::vector<std::string> Moves() {
        std::lock_guard lock(mutex_);
        return moves_;
    }

  private:
    std::optional<std::string> Take(std::string& pending) {
        std::lock_guard lock(mutex_);
        const size_t end = pending.find('\r');
        if (end == std::string::npos) return std::nullopt;
        const std::string command = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (command == "GX") return std::to_string(Place().first) + "\r";
        if (command == "GY") return Next();
        if (command == "GS") {
            if (silentStatus_) return std::string("0\r");
            if (++polls_ < waits_) return std::string("0\r");
            polls_ = 0;
            return std::string("4\r");
        }
        if (command.rfind("PR", 0) == 0) moves_.push_back(command);
        return std::string();
    }
    std::pair<int, int> Place() const { return places_[std::min(next_, places_.size() - 1)]; }
    std::string Next() {
        const std::string y = std::to_string(Place().second) + "\r";
        ++next_;
        return y;
    }

    std::mutex mutex_;
    std::vector<std::pair<int, int>> places_;
    size_t next_ = 0;
    int waits_ = 1, polls_ = 0;
    bool silentStatus_ = false;
    std::vector<std::string> moves_;
    TcpPlotter tcp_;
};

class TrotecSearchTest : public PortsFixture {
  protected:
    void SetUp() override {
        PortsFixture::SetUp();
        std::strcpy(g->Command, "<Trotec_HP-GL>");
        // A 100 x 50 mm mark rectangle: 4000 by 2000 steps.
        gPlotJob.TomboArea =
            AIRealRect{0, static_cast<AIReal>(50 * 2.834645669291339), static_cast<AIReal>(100 * 2.834645669291339), 0};
    }
};

TEST_F(TrotecSearchTest, TheHeadGoesToEachMarkAndTheConfirmedPlacesComeBack) {
    // First mark, the second as the operator corrected it, the first again,
    // the third.
    FakeLaser laser({{1000, 1000}, {1040, 3000}, {1002, 998}, {5000, 900}}, 2);
    UseNetwork(laser.Port());
    AIRealPoint first{}, second{}, third{};
    ASSERT_EQ(TrotecProcessManualTomboSerch(&first, &second, &third), 0);
    // Up by the rectangle's height; back by what the operator moved; then
    // the width at a right angle to the line from the first to the second
    // mark: (2002, -38) turned, 4000 long.
    EXPECT_EQ(laser.Moves(), (std::vector<std::string>{"PR0,2000", "PR-40,-2000", "PR3999,-76"}));
    EXPECT_NEAR(first.h, 1002 * kPointsPerUnit, 1e-3);
    EXPECT_NEAR(first.v, 998 * kPointsPerUnit, 1e-3);
    EXPECT_NEAR(second.h, 1040 * kPointsPerUnit, 1e-3);
    EXPECT_NEAR(second.v, 3000 * kPointsPerUnit, 1e-3);
    EXPECT_NEAR(third.h, 5000 * kPointsPerUnit, 1e-3);
    EXPECT_NEAR(third.v, 900 * kPointsPerUnit, 1e-3);
}

// Turned by 90 degrees the first move is the rectangle's width.
TEST_F(TrotecSearchTest, ATurnedJobMovesByTheWidthFirst) {
    g->Rotation = 90;
    FakeLaser laser({{0, 0}, {0, 4000}, {0, 0}, {2000, 0}}, 1);
    UseNetwork(laser.Port());
    AIRealPoint first{}, second{}, third{};
    ASSERT_EQ(TrotecProcessManualTomboSerch(&first, &second, &third), 0);
    EXPECT_EQ(laser.Moves(), (std::vector<std::string>{"PR0,4000", "PR0,-4000", "PR2000,-0"}));
}

TEST_F(TrotecSearchTest, ALaserThatIsNotThereIsAnError) {
    UseNetwork(1);
    AIRealPoint first{}, second{}, third{};
    EXPECT_NE(TrotecProcessManualTomboSerch(&first, &second, &third), 0);
}

// The user's cancel in the progress window ends the wait for a confirmation.
TEST_F(TrotecSearchTest, CancelEndsTheWait) {
    arthost::Host host;
    const AIUserSuite* saved = sAIUser;
    sAIUser = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
    host.setCancelRequested(true);
    FakeLaser laser({{0, 0}}, 1, true);
    UseNetwork(laser.Port());
    AIRealPoint first{}, second{}, third{};
    EXPECT_EQ(TrotecProcessManualTomboSerch(&first, &second, &third), kQVUserCanceledErr);
    EXPECT_EQ(laser.Moves(), (std::vector<std::string>{"PR0,2000"}));
    sAIUser = saved;
}

}  // namespace
