// The firmware transfer wizard: its six pages and what each shows, Back and
// Cancel on every page, the file page's Next, the transfer of the chosen file
// to the fake plotter, and what a cancelled or impossible transfer says.
#include "DeviceToolsFixture.h"

#include "entry/About.h"
#include "device/FWUpdateDialog.h"
#include "toolkit/WxADMItem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace dttest;
using fakeplotter::TcpPlotter;

// The driver looks up queued steps by the name the dialog reports, so this text must match it
// exactly. With any other text, the wizard would open with no step and Drive would fail the test
// as an unexpected dialog.
constexpr const char* kWizard = "Trevani FWUpdate Dialog";
constexpr int32_t kClose = 1, kCancel = 2, kBack = 3, kNext = 4, kResult = 7, kLink = 8, kSelect = 9, kPath = 10,
                  kSetup = 11, kExecute = 12;

// Bytes that show any reordering, loss or change of a byte value.
std::string FirmwareBytes(size_t n) {
    // Because 131 is odd, each run of 256 bytes holds every byte value once, and i / 256 shifts
    // the next run by one. Bytes 0, 1 and 2 are 0, 131 and 6 (262 & 0xff), while byte 256 is 1 and
    // not 0 again. A lost or swapped block of 256 therefore shows up too. The pattern repeats only
    // after 65536 bytes, more than the tests here send.
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xff);
    return bytes;
}

class FWUpdateTest : public DeviceToolsTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, since UseLanguage writes into the plug-in's globals and
        // reads a language file.
        DeviceToolsTest::SetUp();
        UseLanguage("ENGLISH");
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = files_.path() / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller hands the path to the wizard.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Next until the page is reached; on page 2 a path is put in first.
    static void GoTo(ADMDialogRef d, int16_t page) {
        // This only goes forward: a page already reached or passed costs no click, and from page
        // 2, GoTo(d, 5) clicks Next three times. The loop relies on each Next raising the page
        // number, which is why page 2 must not be left with an empty path. A path that a test has
        // set is kept.
        while (FWUpdateCurrentPage() < page) {
            if (FWUpdateCurrentPage() == 2 && sADMItem->GetTextLength(Item(d, kPath)) == 0)
                sADMItem->SetText(Item(d, kPath), "/nonexistent/firmware.rom");
            Click(d, kNext);
        }
    }
    static void TypeKey(ADMDialogRef d, const char* key) {
        // The key goes through the window to the focused control, so the focus has to settle
        // before it is sent. Unlike SetText, this makes the field's own handling of typing switch
        // Next on and off.
        ToWxItem(Item(d, kPath))->Control()->SetFocus();
        toolkittest::RunPendingEvents(30);
        EXPECT_TRUE(toolkittest::SendKeyPress(ToWxDialog(d), key));
        toolkittest::RunPendingEvents(100);
    }
    trvtest::TempDir files_;
};

TEST_F(FWUpdateTest, EachPageShowsItsMessageAndItems) {
    // Between them, shown and hidden name the same nine items for each page, so an item that
    // appears on the wrong page is caught. The rows must stay in page order because GoTo cannot go
    // back.
    const struct {
        int16_t page;
        const char* message;
        std::vector<int32_t> shown, hidden;
    } cases[] = {
        {1, "<kFWUDStartWizardMsg>", {kNext, kCancel}, {kBack, kClose, kResult, kSelect, kPath, kSetup, kExecute}},
        {2, "<kFWUDGetRomFileMsg>", {kBack, kNext, kCancel, kSelect, kPath}, {kClose, kResult, kSetup, kExecute}},
        {3, "<kFWUDCheckCommMsg>", {kBack, kNext, kCancel, kSetup}, {kClose, kResult, kSelect, kPath, kExecute}},
        {4, "<kFWUDPlotterBootMsg>", {kBack, kNext, kCancel}, {kClose, kResult, kSelect, kPath, kSetup, kExecute}},
        {5, "<kFWUDExecuteUpdateMsg>", {kBack, kNext, kCancel, kExecute}, {kClose, kResult, kSelect, kPath, kSetup}},
        {6, "<kFWUDEndMsg>", {kBack, kCancel, kClose, kResult}, {kNext, kSelect, kPath, kSetup, kExecute}},
    };
    TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.page);
            GoTo(d, c.page);
            // A failed ASSERT leaves only this step. Drive then finds the dialog still open,
            // reports it and ends it, so the test does not hang.
            ASSERT_EQ(FWUpdateCurrentPage(), c.page);
            EXPECT_EQ(Text(d, 6), Tr(c.message));
            for (int32_t id : c.shown) EXPECT_TRUE(Visible(d, id)) << id;
            for (int32_t id : c.hidden) EXPECT_FALSE(Visible(d, id)) << id;
            EXPECT_FALSE(Visible(d, kLink));
        }
        // Nothing was executed: the last page says so.
        EXPECT_EQ(Text(d, kResult), Tr("<kFWUDResultNotSentMsg>"));
        Click(d, kClose);
    });
    // The step queued above runs inside this call, while the dialog is modal, so it may capture
    // the test's locals by reference.
    EXPECT_EQ(FWUpdateDialog(), 0);
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(FWUpdateTest, BackAndCancelWorkOnEveryPage) {
    for (int16_t page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        TheDriver() = Driver{};
        TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
            GoTo(d, page);
            if (page > 1) {
                Click(d, kBack);
                EXPECT_EQ(FWUpdateCurrentPage(), page - 1);
                // Back from page 2 lands on page 1, where the button must be hidden; back from
                // page 3 lands on page 2, where it stays.
                EXPECT_EQ(Visible(d, kBack), page - 1 > 1);
                // Return to the page under test, so that Cancel is pressed there and not one page
                // earlier.
                GoTo(d, page);
            }
            Click(d, kCancel);
            EXPECT_TRUE(Ended(d));
        });
        FWUpdateDialog();
        // The wizard starts on its first page every time it opens.
        TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
            EXPECT_EQ(FWUpdateCurrentPage(), 1);
            Click(d, kCancel);
        });
        FWUpdateDialog();
    }
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(FWUpdateTest, NextOnTheFilePageWaitsForAPath) {
    const std::string rom = Write("firmware.rom", "ROM");
    TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
        Click(d, kNext);
        ASSERT_EQ(FWUpdateCurrentPage(), 2);
        EXPECT_FALSE(Enabled(d, kNext));
        // Key presses need a window that is really on screen.
        toolkittest::WaitUntilPainted(ToWxDialog(d));
        TypeKey(d, "a");
        EXPECT_EQ(Text(d, kPath), "a");
        EXPECT_TRUE(Enabled(d, kNext));
        TypeKey(d, "BackSpace");
        EXPECT_EQ(Text(d, kPath), "");
        EXPECT_FALSE(Enabled(d, kNext));
        // Select puts the chosen file's path in; a cancelled choice keeps what is there.
        host_->queueFileDialog(rom);
        // The host's answer is queued before the click, because the file dialog is asked for while
        // the click is handled.
        Click(d, kSelect);
        EXPECT_EQ(Text(d, kPath), rom);
        EXPECT_TRUE(Enabled(d, kNext));
        host_->queueFileDialog(std::nullopt);
        Click(d, kSelect);
        EXPECT_EQ(Text(d, kPath), rom);
        // Back to page 1 and on again: the path is still there.
        Click(d, kBack);
        EXPECT_FALSE(Visible(d, kBack));
        Click(d, kNext);
        EXPECT_TRUE(Enabled(d, kNext));
        Click(d, kCancel);
    });
    FWUpdateDialog();
}

TEST_F(FWUpdateTest, ExecuteSendsTheFileUnchanged) {
    const std::string bytes = FirmwareBytes(50000);
    const std::string rom = Write("firmware.rom", bytes);
    TcpPlotter fake;
    UseNetwork(fake.Port());
    TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
        Click(d, kNext);
        sADMItem->SetText(Item(d, kPath), rom.c_str());
        GoTo(d, 5);
        Click(d, kExecute);
        // Execute does not turn the page; the result is read only after Next.
        EXPECT_EQ(FWUpdateCurrentPage(), 5);
        Click(d, kNext);
        EXPECT_EQ(Text(d, kResult), Tr("<kFWUDResultDoneMsg>"));
        Click(d, kClose);
    });
    FWUpdateDialog();
    // The fake receives on its own side, so its record is complete only once the connection has
    // ended.
    ASSERT_TRUE(fake.Record().WaitEnded(1, 5000));
    ASSERT_EQ(fake.Connections().size(), 1u);
    // Compared with == so that a mismatch prints two sizes instead of 50000 bytes.
    EXPECT_TRUE(fake.Connections()[0] == bytes) << fake.Connections()[0].size() << " of " << bytes.size();
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_TRUE(TheDriver().cautions.empty());
}

TEST_F(FWUpdateTest, ACancelledTransferSaysSo) {
    const std::string rom = Write("firmware.rom", FirmwareBytes(20000));
    TcpPlotter fake;
    UseNetwork(fake.Port());
    TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
        Click(d, kNext);
        sADMItem->SetText(Item(d, kPath), rom.c_str());
        GoTo(d, 5);
        // The request is set before the click because the transfer runs within it, and taken back
        // afterwards so that it touches nothing later.
        host_->setCancelRequested(true);
        Click(d, kExecute);
        host_->setCancelRequested(false);
        EXPECT_EQ(FWUpdateCurrentPage(), 5);
        Click(d, kNext);
        EXPECT_EQ(Text(d, kResult), Tr("<kFWUDCancelledMsg>"));
        Click(d, kClose);
    });
    FWUpdateDialog();
    // No step is queued for the caution, so Drive notes its text and closes it.
    EXPECT_EQ(TheDriver().cautions, std::vector<std::string>{Tr("<kFWUDCancelledMsg>")});
    // A cancel is no error.
    EXPECT_TRUE(host_->alerts().empty());
    ASSERT_TRUE(fake.Record().WaitEnded(1, 5000));
    EXPECT_LT(fake.Connections()[0].size(), 20000u);
}

TEST_F(FWUpdateTest, FilesThatCannotBeSentShowTheErrorAndStayOnThePage) {
    TcpPlotter fake;
    UseNetwork(fake.Port());
    const std::string unreadable = Write("locked.rom", "ROM");
    fs::permissions(unreadable, fs::perms::none);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", (files_.path() / "none.rom").string()},
        {"empty", Write("empty.rom", "")},
        {"folder", files_.path().string()},
        {"unreadable", unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root reads any file: that case then proves nothing.
        if (c.path == unreadable && std::ifstream(unreadable).good()) continue;
        // Alerts add up in the host; clearing them lets each case expect exactly one.
        host_->clearAlerts();
        TheDriver() = Driver{};
        TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
            Click(d, kNext);
            sADMItem->SetText(Item(d, kPath), c.path.c_str());
            // A bad path does not hold up Next, which only needs some text; the error comes from
            // Execute.
            GoTo(d, 5);
            Click(d, kExecute);
            EXPECT_EQ(FWUpdateCurrentPage(), 5);
            Click(d, kNext);
            EXPECT_EQ(Text(d, kResult), Tr("<kFWUDResultNotSentMsg>"));
            Click(d, kCancel);
        });
        FWUpdateDialog();
        ASSERT_EQ(host_->alerts().size(), 1u);
        EXPECT_EQ(host_->alerts()[0].kind, "error");
        EXPECT_EQ(host_->alerts()[0].text, LayoutText("<kUnknownErrorMsg>"));
    }
    // No case may even connect: the file has to fail before the plotter is reached.
    EXPECT_TRUE(fake.Connections().empty());
}

TEST_F(FWUpdateTest, SetupOpensTheCommunicationTab) {
    // No real tab is -1, so the check at the end also fails if the settings dialog never opens.
    int16_t tab = -1;
    TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
        GoTo(d, 3);
        Click(d, kSetup);
        EXPECT_EQ(FWUpdateCurrentPage(), 3);
        Click(d, kCancel);
    });
    // This dialog opens inside the wizard's click on Setup, so Drive runs nested; queues kept by
    // name let both steps wait at once.
    TheDriver().steps["Trevani Setting Dialog"].push_back([&](ADMDialogRef d) {
        tab = g->SetupTab;
        sADMDialog->EndModal(d, 2, true);
    });
    FWUpdateDialog();
    EXPECT_EQ(tab, 1);
}

TEST_F(FWUpdateTest, AboutOpensTheWizardOnlyAfterTheCaution) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        TheDriver() = Driver{};
        // The caution is a yes/no question answered by the host, not a driven dialog, so it does
        // not appear in the opened list.
        host_->queueYesNo(yes);
        TheDriver().steps["About Dialog"].push_back([](ADMDialogRef d) {
            Click(d, 9);
            Click(d, 1);
        });
        // After a "no" nothing is queued for the wizard, so its opening would fail in Drive as
        // well as in the list below.
        if (yes)
            TheDriver().steps[kWizard].push_back([](ADMDialogRef d) {
                EXPECT_EQ(FWUpdateCurrentPage(), 1);
                Click(d, kCancel);
            });
        goAbout();
        const std::vector<std::string> want =
            yes ? std::vector<std::string>{"About Dialog", kWizard} : std::vector<std::string>{"About Dialog"};
        EXPECT_EQ(TheDriver().opened, want);
    }
}

TEST_F(FWUpdateTest, ScreenshotsOfEveryPage) {
    for (const char* language : {"ENGLISH", "JAPANESE"}) {
        SCOPED_TRACE(language);
        // The language is switched before the wizard opens, so that its texts are loaded in it.
        UseLanguage(language);
        const std::string suffix = std::string(language) == "JAPANESE" ? "japanese" : "english";
        TheDriver().steps[kWizard].push_back([&](ADMDialogRef d) {
            for (int16_t page = 1; page <= 6; ++page) {
                // GoTo stops on page 2 before it fills in a path, and does so only on the way to
                // page 3.
                GoTo(d, page);
                LookAt(d, "firmware-wizard-page" + std::to_string(page) + "-" + suffix);
            }
            Click(d, kClose);
        });
        FWUpdateDialog();
    }
}

}  // namespace
