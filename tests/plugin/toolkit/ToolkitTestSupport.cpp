#include "ToolkitTestSupport.h"

#include "toolkit/WxADMDialog.h"

#include <clocale>

namespace toolkittest {
namespace {

bool gStarted = false;
std::vector<std::string> gAlerts;

void RecordAlert(const std::string& text) { gAlerts.push_back(text); }

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        BindWxSuites();
        ToolkitSetAlertHook(RecordAlert);
        gStarted = StartWxWidgetsApp() == 0;
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override { EndWxWidgetsApp(); }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

bool WxStarted() { return gStarted; }
std::vector<std::string>& Alerts() { return gAlerts; }
void ClearAlerts() { gAlerts.clear(); }

std::string PictureBundle() { return std::string(TRV_FIXTURES_DIR) + "/toolkit/Picture.aip"; }

void DialogTest::SetUp() {
    REQUIRE_WX();
    ToolkitSetBundlePathOverride(PictureBundle());
    ToolkitSetDarkOverride(false);
    dialog_ = sADMDialog->Create(nullptr, "Test Dialog", 16999, 0, nullptr, nullptr, 0);
    ASSERT_NE(dialog_, nullptr);
    const ADMRect bounds{20, 20, 420, 320};
    sADMDialog->SetBoundsRect(dialog_, &bounds);
}

void DialogTest::TearDown() {
    if (dialog_) delete ToWxDialog(dialog_);
    ToolkitSetDarkOverride(std::nullopt);
    ToolkitSetBundlePathOverride("");
}

ADMItemRef DialogTest::Make(int32_t id, const char* type, ADMRect bounds) {
    return sADMItem->Create(dialog_, id, type, &bounds, nullptr, nullptr, 0);
}

}  // namespace toolkittest
