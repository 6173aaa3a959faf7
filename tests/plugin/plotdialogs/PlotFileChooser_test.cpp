// The file chooser of Plot to File, as the host's window is asked to show
// it when the sign is plotted through the plot and parameter dialogs: it
// proposes a name after the document and carries its prompt as a title the
// window can show, in both interface languages.
#include "../toolkit/ToolkitTestSupport.h"

#include "entry/PluginMain.h"
#include "support/PluginHost.h"
#include "support/TempDir.h"
#include "toolkit/WxADMDialog.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The host's windows, with the choosers' requests kept and answered.
class Person : public arthost::PersonInterface {
  public:
    explicit Person(fs::path answer) : answer_(std::move(answer)) {}
    void alert(const std::string& kind, const std::string& text) override { alerts += kind + ": " + text + "\n"; }
    bool askYesNo(const std::string&) override { return true; }
    std::optional<std::string> chooseFile(const FileRequest& request) override {
        requests.push_back(request);
        return answer_.string();
    }
    void progressText(const std::string&) override {}
    void progressUpdate(int32_t, int32_t) override {}
    bool progressCancelled() override { return false; }
    void progressClose() override {}
    std::vector<FileRequest> requests;
    std::string alerts;

  private:
    fs::path answer_;
};

// Plot, then Plot to File, then End.
void Drive(ADMDialogRef d) {
    if (sADMDialog->GetItem(d, 224)) {
        sADMItem->SendNotify(sADMDialog->GetItem(d, 12), kADMUserChangedNotifier);
        sADMItem->SendNotify(sADMDialog->GetItem(d, 14), nullptr);
        return;
    }
    if (sADMDialog->GetItem(d, 221)) {
        sADMItem->SendNotify(sADMDialog->GetItem(d, 4), kADMUserChangedNotifier);
        return;
    }
    sADMDialog->EndModal(d, 1, false);
}

TEST(PlotFileChooser, ProposesTheDocumentsNameUnderATitleInEachLanguage) {
    REQUIRE_WX();
    const struct {
        const char* language;
        const char* title;
    } cases[] = {
        {"en_US", "Save the plot data as:"},
        {"ja_JP",
         "\xE3\x83\x97\xE3\x83\xAD\xE3\x83\x83\xE3\x83\x88\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"
         "\xE3\x81\xAE\xE4\xBF\x9D\xE5\xAD\x98\xE5\x85\x88:"},  // プロットデータの保存先:
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        trvtest::TempHome home;
        trvtest::TempDir dir;
        Person person(dir / "chosen.dat");
        arthost::Host::Options options;
        options.uiLanguage = c.language;
        options.person = &person;
        auto host = std::make_unique<arthost::Host>(options);
        for (const auto& [key, value] : trvtest::PlotPreferences())
            ASSERT_EQ(host->putPreferenceFromText("Trevani51", key, value), kNoErr) << key;
        SPPluginRef plugin = host->addPlugin(arthost::Host::bundleForVersion(29, TRV_PLUGIN_ROOT), PluginMain);
        ASSERT_EQ(host->startup(plugin), kNoErr);
        WxSetModalDriver(Drive);
        std::string error;
        ASSERT_TRUE(host->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
        host->runMenu("Trevani Plot");
        WxSetModalDriver(nullptr);
        host->shutdown(plugin);
        ASSERT_EQ(person.requests.size(), 1u) << person.alerts;
        EXPECT_EQ(person.requests[0].title, c.title);
        EXPECT_EQ(person.requests[0].proposedName, "sign.dat");
        EXPECT_TRUE(fs::exists(dir / "chosen.dat")) << person.alerts;
    }
}

}  // namespace
