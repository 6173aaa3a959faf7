// Shared set-up of the dialog toolkit's tests: wx started once per test
// program, the suites bound, alerts recorded, a picture bundle fixture, and a
// modeless dialog to put items in.
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/ToolkitTestHooks.h"
#include "toolkit/WxSuites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolkittest {

// Whether wx could start (a display is there).
bool WxStarted();
#define REQUIRE_WX() \
    if (!toolkittest::WxStarted()) FAIL() << "needs a display: run the toolkit tests under xvfb-run"

// Every alert raised since the last ClearAlerts.
std::vector<std::string>& Alerts();
void ClearAlerts();

// The fixture bundle with pictures 500 (dark variant), 501 (none), 502 (16 x 16).
std::string PictureBundle();

// A modeless dialog to hold items; deleted with the test.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ADMItemRef Make(int32_t id, const char* type, ADMRect bounds = {10, 10, 110, 30});
    ADMDialogRef dialog_ = nullptr;
};

}  // namespace toolkittest
