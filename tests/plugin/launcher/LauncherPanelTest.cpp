// The launcher panel in the stand-in host: its buttons run the menu commands,
// the coating product's missing commands are disabled, and how it looks.
#include "ToolkitTestSupport.h"

#include "entry/Commands.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "entry/Launcher.h"
#include "core/HostSuites.h"
#include "support/TempDir.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Drives the launcher panel inside a host built anew for each test. SetUp loads the plug-in, puts
// its own Globals block in place of g and creates the panel; the tests then send button events or
// change the product name, and read the result from the host's panels, alerts and progress log or
// from the window's pixels. The product name lives in g, so a test writes it there first and then
// calls ChangeLauncherName, or creates the panel again. TearDown destroys the panel while the host
// and the Globals block still exist.
class LauncherTest : public ::testing::Test {
  protected:
    // The Globals block, its product name and sSPBasic are filled in before CreateLauncherDialog,
    // so the panel is created against the test's state and not what an earlier test left in g.
    void SetUp() override {
        REQUIRE_WX();
        host_ = std::make_unique<arthost::Host>();
        std::string error;
        plugin_ = host_->loadPluginVersion(29, error, TRV_PLUGIN_ROOT);
        ASSERT_NE(plugin_, nullptr) << error;
        savedGlobals_ = g;
        globals_ = std::make_unique<Globals>();
        g = globals_.get();
        g->PluginRef = plugin_;
        std::strcpy(g->ProductName, "Trevani");
        // goMenu tells the commands apart by their items only.
        for (int slot = 1; slot <= 20; ++slot) g->MenuItems[slot] = reinterpret_cast<GHandle>(0x1000 + slot);
        sSPBasic = host_->basicSuite();
        ASSERT_EQ(CreateLauncherDialog(), kQVNoErr);
        ASSERT_NE(LauncherWindow(), nullptr);
        // Alerts raised during setup are dropped, so a test that counts alerts sees just those of
        // its own clicks.
        host_->clearAlerts();
    }
    // The panel goes first, while g still points at this test's block; the block and the host are
    // freed later, when the fixture's members are destroyed.
    void TearDown() override {
        DestroyLauncherDialog();
        g = savedGlobals_;
    }
    void Click(int32_t id) {
        wxWindow* button = LauncherButton(id);
        ASSERT_NE(button, nullptr) << id;
        // The event carries the widget's own wx id, which is looked up from the button; the
        // parameter is the launcher's number for it. ProcessWindowEvent runs the handler before it
        // returns, so the caller can check results at once.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }

    trvtest::TempHome home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    Globals* savedGlobals_ = nullptr;
    std::unique_ptr<Globals> globals_;
};

TEST_F(LauncherTest, TheHostHoldsThePanelWithThePluginsWindow) {
    auto panels = host_->panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].id, "Trevani Launcher Dialog");
    EXPECT_EQ(panels[0].minWidth, 206);
    EXPECT_EQ(panels[0].minHeight, 109);
    EXPECT_FALSE(panels[0].resizable);
    EXPECT_FALSE(panels[0].flyoutMenu);
    EXPECT_EQ(panels[0].window, LauncherWindow());
    EXPECT_FALSE(IsLauncherDialogVisible());
    EXPECT_EQ(ShowLauncherDialog(true), kQVNoErr);
    EXPECT_TRUE(IsLauncherDialogVisible());
    // The list is fetched again because the one above was taken before the panel was shown.
    EXPECT_TRUE(host_->panels()[0].shown);
    EXPECT_EQ(ShowLauncherDialog(false), kQVNoErr);
    EXPECT_FALSE(IsLauncherDialogVisible());
}

TEST_F(LauncherTest, AButtonRunsItsMenuCommand) {
    Click(15);  // file plot: asks for a file; cancelled, it sends and shows nothing
    ASSERT_FALSE(host_->progressLog().empty());
    // rfind with start position 0 can match at the very beginning alone, so a result of 0 means
    // the entry starts with "open-dialog:".
    EXPECT_EQ(host_->progressLog().back().rfind("open-dialog:", 0), 0u) << host_->progressLog().back();
    EXPECT_TRUE(host_->alerts().empty());
    Click(19);  // move to cut layer: there is no document to take art from
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, "<kNoDocumentErrMsg>");
}

TEST_F(LauncherTest, AMissingCompanionPluginAndUnknownIdsShowNothing) {
    Click(14);
    Click(16);
    // These ids lie just outside 2 to 20, the range whose buttons the tests look up, so the
    // procedure is called directly instead of through a button.
    PanelWindowProc(21);
    PanelWindowProc(1);
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(LauncherTest, ButtonsOfCommandsTheCoatingProductLacksAreDisabled) {
    const int32_t lacking[] = {7, 12, 13, 17, 18};
    auto isLacking = [&](int32_t id) {
        return std::find(std::begin(lacking), std::end(lacking), id) != std::end(lacking);
    };
    for (int32_t id = 2; id <= 20; ++id) EXPECT_TRUE(LauncherButton(id)->IsEnabled()) << id;
    std::strcpy(g->ProductName, "Glazvik");
    ChangeLauncherName();
    // Each button must differ from its place in the list: 7 is lacking, so it must be disabled,
    // while 8 must stay enabled.
    for (int32_t id = 2; id <= 20; ++id) EXPECT_EQ(LauncherButton(id)->IsEnabled(), !isLacking(id)) << id;
    // Switching back shows that disabling is undone and does not stick to the buttons.
    std::strcpy(g->ProductName, "Trevani");
    ChangeLauncherName();
    for (int32_t id = 2; id <= 20; ++id) EXPECT_TRUE(LauncherButton(id)->IsEnabled()) << id;
}

// The window is built when first needed: what the product decided before
// then (a start as the coating product) is in it once it is.
TEST_F(LauncherTest, AWindowBuiltAfterTheProductChangedFollowsIt) {
    // The panel from SetUp was created under the other name, so it has to go before the name
    // changes. TearDown destroys the new one.
    DestroyLauncherDialog();
    std::strcpy(g->ProductName, "Glazvik");
    ASSERT_EQ(CreateLauncherDialog(), kQVNoErr);
    ASSERT_EQ(ShowLauncherDialog(true), kQVNoErr);
    ASSERT_NE(LauncherWindow(), nullptr);
    EXPECT_TRUE(LauncherWindow()->IsShown());
    EXPECT_EQ(host_->panels()[0].window, LauncherWindow());
    EXPECT_FALSE(LauncherButton(7)->IsEnabled());
    EXPECT_TRUE(LauncherButton(3)->IsEnabled());
}

// Whether the top band of the shot (the title picture) has a pixel of that colour.
bool TitleHas(const wxImage& image, int r, int g, int b) {
    // Scans the top 24 rows, or fewer in a shorter image. Each channel may be off by up to 7, so a
    // wanted green of 122 accepts 115 to 129; this absorbs small drawing differences.
    for (int y = 0; y < 24 && y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - r) < 8 && std::abs(image.GetGreen(x, y) - g) < 8 &&
                std::abs(image.GetBlue(x, y) - b) < 8)
                return true;
    return false;
}

TEST_F(LauncherTest, TheTitlePictureFollowsTheProduct) {
    ASSERT_EQ(ShowLauncherDialog(true), kQVNoErr);
    toolkittest::ShowAndPaint(LauncherWindow());
    wxImage shot = toolkittest::Screenshot(LauncherWindow());
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(TitleHas(shot, 0, 122, 204));
    // The two title colours differ by 40 in red, far beyond the tolerance, so no pixel can count
    // as both.
    EXPECT_FALSE(TitleHas(shot, 40, 150, 70));
    std::strcpy(g->ProductName, "Glazvik");
    ChangeLauncherName();
    // The name change has to reach the screen first; a shot taken straight away could still hold
    // the previous picture.
    toolkittest::WaitUntilPainted(LauncherWindow());
    shot = toolkittest::Screenshot(LauncherWindow());
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(TitleHas(shot, 40, 150, 70));
    EXPECT_FALSE(TitleHas(shot, 0, 122, 204));
}

TEST_F(LauncherTest, Screenshot) {
    ASSERT_EQ(ShowLauncherDialog(true), kQVNoErr);
    toolkittest::ShowAndPaint(LauncherWindow());
    wxImage image = toolkittest::Screenshot(LauncherWindow());
    ASSERT_TRUE(image.IsOk());
    EXPECT_GE(image.GetWidth(), 206);
    EXPECT_GE(image.GetHeight(), 109);
    EXPECT_NE(toolkittest::SaveScreenshot(image, "launcher-panel"), "");
}

}  // namespace
