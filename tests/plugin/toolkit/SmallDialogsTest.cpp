// The small dialogs as a user meets them: a caution with its do-not-show-
// again box, About and the introduction, each run modally, looked at
// (screenshots in build/screenshots/) and ended by its buttons.
#include "ToolkitTestSupport.h"
#include "support/TempDir.h"

#include "entry/About.h"
#include "toolkit/CautionDialogs.h"
#include "entry/Commands.h"
#include "core/ErrorAlert.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"

#include <wx/textctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The script for the next modal dialog. A test must set it before it opens the dialog, because the
// opening call does not come back until the script has ended the dialog.
std::function<void(ADMDialogRef)> gDrive;
// This one function is registered for the whole test, while the script behind it changes from
// dialog to dialog. With an empty script the dialog is left as it is.
void Drive(ADMDialogRef dialog) {
    if (gDrive) gDrive(dialog);
}

using toolkittest::ItemText;

// The click goes straight to the item's notify procedure, so it needs neither the pointer nor the
// keyboard focus. A missing id is not caught here; the callers pass only ids their dialog is
// expected to have.
void Click(ADMDialogRef dialog, int32_t id) { sADMItem->SendNotify(sADMDialog->GetItem(dialog, id), nullptr); }

// Every text item of the dialog lies inside the client area.
void ExpectNothingClipped(ADMDialogRef dialog) {
    ADMRect local{};
    sADMDialog->GetLocalRect(dialog, &local);
    for (wxWindow* child : ToWxDialog(dialog)->GetChildren()) {
        // Items hidden for this language or call are passed over, since their place and label do
        // not reach the user.
        if (!child->IsShown()) continue;
        const wxRect r = child->GetRect();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        // GetRight() and GetBottom() name the last pixel inside the rectangle: a child at x 10
        // with width 90 gives 99, not 100.
        EXPECT_LE(r.GetRight(), local.right) << child->GetLabel();
        EXPECT_LE(r.GetBottom(), local.bottom) << child->GetLabel();
        // Buttons and check boxes show their whole label.
        if (auto* item = WxItemOfControl(child);
            item && (item->Kind() == WxItemKind::TextPushButton || item->Kind() == WxItemKind::TextCheckBox)) {
            // The label is measured in the control's own font, so a longer translation or a wider
            // font shows up here as a failure.
            EXPECT_LE(child->GetTextExtent(child->GetLabel()).x, r.width) << child->GetLabel();
        }
    }
}

// Waits for the first paint before the picture is taken, then checks the layout. It must be called
// from within a script, while the dialog is still open.
void LookAt(ADMDialogRef dialog, const char* name) {
    toolkittest::WaitUntilPainted(ToWxDialog(dialog));
    const wxImage shot = toolkittest::Screenshot(ToWxDialog(dialog));
    EXPECT_TRUE(shot.IsOk());
    EXPECT_FALSE(toolkittest::SaveScreenshot(shot, name).empty());
    ExpectNothingClipped(dialog);
}

// Gives each test a Globals block of its own, the English texts, a fixed bundle path and the light
// look, and puts Drive in charge of modal dialogs. The tests may change g freely, because TearDown
// points it back at the previous block.
class ToolkitSmallDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        std::strcpy(g->UILanguage, "ENGLISH");
        std::strcpy(g->VersionText, "5.10");
        g->OSCode = 2;
        std::vector<LanguageEntry> entries;
        // A fatal failure here keeps the test body from running, so no test compares its dialogs
        // with texts that were never loaded.
        ASSERT_EQ(
            ReadLanguageFile((std::string(TRV_DATA_DIR) + "/plugin/Language/MacEnglish.tfd").c_str(), false, entries),
            0);
        SetLanguageTable(entries);
        ToolkitSetBundlePathOverride(std::string(TRV_PLUGIN_ROOT) + "/AI29/TrevaniAI29.aip");
        ToolkitSetDarkOverride(false);
        WxSetModalDriver(Drive);
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        // The script captures locals of the test body by reference, and those are gone by now, so
        // it must not stay callable.
        gDrive = nullptr;
        ToolkitSetDarkOverride(std::nullopt);
        ToolkitSetBundlePathOverride("");
        FreeLanguageTable();
        // block_ is destroyed with the fixture after this, so g must not point to it any longer.
        g = saved_;
    }
    Globals* saved_ = nullptr;
    std::unique_ptr<Globals> block_;
};

// Runs Caution2 three times and compares both its return value and the flag it writes through the
// pointer. The runs share one process, so a tick that survived the first call would show in the
// second.
TEST_F(ToolkitSmallDialogs, CautionWithItsBoxReportsOKAndTheBoxesAnswer) {
    // One call: whether Cancel is offered, whether the box gets ticked, the item clicked to end
    // it, and the two values expected back.
    struct Run {
        bool showCancel;
        bool tick;
        int32_t end;
        uint8_t result, showAgain;
    };
    // In the first run the box is ticked and item 1 clicked, giving result 1 and show-again 0. In
    // the second, item 2 gives result 0 and the untouched box leaves show-again at 1. The third
    // has no Cancel and ends by item 1.
    const Run runs[] = {{true, true, 1, 1, 0}, {true, false, 2, 0, 1}, {false, false, 1, 1, 1}};
    bool looked = false;
    for (const Run& run : runs) {
        gDrive = [&](ADMDialogRef d) {
            EXPECT_EQ(ItemText(d, 3), Tag2Msg("<kOffsetCautionMsg>"));
            EXPECT_EQ(sADMItem->IsVisible(sADMDialog->GetItem(d, 2)), run.showCancel);
            EXPECT_FALSE(sADMItem->GetBooleanValue(sADMDialog->GetItem(d, 4))) << "unticked at every call";
            // One picture is enough, and the first run is the fullest one, with Cancel visible.
            if (!looked) {
                LookAt(d, "caution2-dialog");
                looked = true;
            }
            if (run.tick) {
                // The value is set before the notify is sent, so that a handler reading the box
                // finds it ticked.
                sADMItem->SetBooleanValue(sADMDialog->GetItem(d, 4), true);
                Click(d, 4);
            }
            Click(d, run.end);
        };
        // 9 is neither of the expected answers, so a call that leaves the flag unwritten fails the
        // comparison below.
        uint8_t showAgain = 9;
        EXPECT_EQ(Caution2(10, &showAgain, run.showCancel), run.result);
        EXPECT_EQ(showAgain, run.showAgain);
    }
}

// Each opening call gets its own script, set just before it. The text and button checks sit in the
// scripts, because the items can be asked only while the dialog is open.
TEST_F(ToolkitSmallDialogs, MessagesAndCautionsShowTheirTextAndEndByTheirButtons) {
    gDrive = [](ADMDialogRef d) {
        EXPECT_EQ(ItemText(d, 2), Tag2Msg("<kRavlinRunningMsg>"));
        Click(d, 1);
    };
    EXPECT_EQ(Message(90), 1);
    gDrive = [](ADMDialogRef d) {
        // Caution3 offers no choice, so its second button must be hidden, while Caution4 below is
        // ended by that same item 2 and reports false.
        EXPECT_FALSE(sADMItem->IsVisible(sADMDialog->GetItem(d, 2)));
        Click(d, 1);
    };
    Caution3(29);
    gDrive = [](ADMDialogRef d) { Click(d, 2); };
    EXPECT_FALSE(Caution4(29));
    // An identifier without a row shows nothing.
    gDrive = [](ADMDialogRef) { ADD_FAILURE() << "a dialog opened for caution 34"; };
    // Message gives 0 when nothing was shown, against the 1 of the clicked button above. For
    // Caution4 false is also the answer to item 2, so there only the script tells the two cases
    // apart.
    EXPECT_EQ(Message(34), 0);
    EXPECT_FALSE(Caution4(34));
}

TEST_F(ToolkitSmallDialogs, AboutShowsTheVersionAndHidesTheFAQOutsideJapan) {
    for (const char* language : {"ENGLISH", "JAPANESE"}) {
        // Only the language name changes; the English table from SetUp stays loaded. The FAQ
        // item's visibility is thus shown to follow UILanguage and not the texts.
        std::strcpy(g->UILanguage, language);
        gDrive = [&](ADMDialogRef d) {
            // The number is the VersionText that SetUp put into the block.
            EXPECT_EQ(ItemText(d, 3), "Version 5.10");
            EXPECT_EQ(sADMItem->IsVisible(sADMDialog->GetItem(d, 8)), std::strcmp(language, "JAPANESE") == 0);
            EXPECT_TRUE(sADMItem->IsEnabled(sADMDialog->GetItem(d, 7)));
            if (std::strcmp(language, "ENGLISH") == 0) LookAt(d, "about-dialog");
            Click(d, 1);
        };
        EXPECT_EQ(goAbout(), 0);
    }
}

TEST_F(ToolkitSmallDialogs, TheIntroductionOffersSetupAndLinksOnlyInJapanese) {
    for (const char* language : {"ENGLISH", "JAPANESE"}) {
        std::strcpy(g->UILanguage, language);
        gDrive = [&](ADMDialogRef d) {
            const bool japanese = std::strcmp(language, "JAPANESE") == 0;
            // The expected address is looked up by its tag while the dialog is open, so the test
            // holds no copy of it. In English the item exists but must be empty.
            EXPECT_EQ(ItemText(d, 4), japanese ? Tag2Msg("<kMacSettingURL>") : "");
            if (!japanese) LookAt(d, "intro-dialog");
            Click(d, 2);
        };
        // Modal is called directly with the introduction's init procedure, and its result is the
        // item that ended the dialog, here the clicked item 2.
        EXPECT_EQ(sADMDialog->Modal(nullptr, "Trevani Intro Dialog", 16076, 0, IntroDlgInitProc, nullptr, 0), 2);
    }
}

// The help dialogs of the tool setup dialog's "?" buttons, in both
// languages: their caption and texts (never a raw tag), a button that closes
// them, and Escape and the close box end them as well.
TEST_F(ToolkitSmallDialogs, HelpDialogsShowTheirTextsAndEndByOKEscapeOrTheCloseBox) {
    enum class End {
        OK,
        Escape,
        CloseBox
    };
    struct HelpCase {
        DialogID layout;
        const char* name;
        End end;
    };
    // Every way of ending occurs at least once per language, spread over the four layouts instead
    // of trying each way on each layout.
    const HelpCase cases[] = {
        {35, "limit-length", End::OK},
        {36, "limit-angle", End::Escape},
        {48, "cutting-depth-felt", End::CloseBox},
        {49, "cutting-depth-work", End::Escape},
    };
    for (const char* language : {"ENGLISH", "JAPANESE"}) {
        const bool japanese = std::strcmp(language, "JAPANESE") == 0;
        std::strcpy(g->UILanguage, language);
        std::vector<LanguageEntry> entries;
        const std::string file = japanese ? "MacJapanese.tfd" : "MacEnglish.tfd";
        // Unlike SetUp, this names the encoding of the language, since the Japanese file is read
        // here as well as the English one.
        ASSERT_EQ(ReadLanguageFile((std::string(TRV_DATA_DIR) + "/plugin/Language/" + file).c_str(), false, entries,
                                   SystemEncodingForLanguage(language)),
                  0);
        SetLanguageTable(entries);
        for (const HelpCase& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            // Set only inside the script, so it stays false and fails the check after HelpDialog
            // also when no dialog opened at all.
            bool ended = false;
            gDrive = [&](ADMDialogRef d) {
                WxADMDialog* dialog = ToWxDialog(d);
                const std::string title = dialog->GetTitle().utf8_string();
                EXPECT_FALSE(title.empty());
                EXPECT_EQ(title.find("<k"), std::string::npos) << title;
                int texts = 0;
                for (wxWindow* child : dialog->GetChildren()) {
                    // The contents of a text control are not part of its label, so its value is
                    // added; otherwise a raw tag inside such a field would go unnoticed.
                    const std::string text =
                        child->GetLabel().utf8_string() +
                        (dynamic_cast<wxTextCtrl*>(child) ? static_cast<wxTextCtrl*>(child)->GetValue().utf8_string()
                                                          : std::string());
                    EXPECT_EQ(text.find("<k"), std::string::npos) << text;
                    // The comparison adds 1 for each child with some text, so the button's label
                    // counts towards the four as well.
                    texts += !text.empty();
                }
                EXPECT_GE(texts, 4);
                ADMItemRef close = sADMDialog->GetItem(d, 1);
                // Without this button the click below would have no target. The dialog is ended by
                // hand with 99, so the run goes on with a failure and does not wait for a person.
                if (!close) {
                    ADD_FAILURE() << "no button closes the help dialog";
                    sADMDialog->EndModal(d, 99, true);
                    return;
                }
                EXPECT_STREQ(sADMItem->GetItemType(close), kADMTextPushButtonType);
                EXPECT_TRUE(sADMItem->IsVisible(close));
                // The language goes into the file name, as in help-limit-angle-japanese, so the
                // second round does not overwrite the pictures of the first.
                LookAt(d, (std::string("help-") + c.name + (japanese ? "-japanese" : "")).c_str());
                switch (c.end) {
                    case End::OK: Click(d, 1); break;
                    case End::Escape: EXPECT_TRUE(toolkittest::SendKeyPress(dialog, "Escape")); break;
                    case End::CloseBox: EXPECT_TRUE(toolkittest::SendCloseRequest(dialog)); break;
                }
                // The key press and the close request travel through the X server and arrive as
                // events later, so events must be run until the dialog reports its end. If the
                // click has already ended it, the first check succeeds at once.
                ended = toolkittest::RunEventsUntil([dialog] { return dialog->ModalEnded(); }, 5000);
                // After five seconds the dialog is ended by force, so that HelpDialog returns and
                // the failure is reported.
                if (!ended) sADMDialog->EndModal(d, 99, true);
            };
            HelpDialog(c.layout);
            EXPECT_TRUE(ended) << "the help dialog did not end";
        }
    }
}

// Needs no dialog, so it does without the fixture and swaps g by hand.
TEST(ToolkitOnlineInformation, ArgumentsCarryTheStartFlagLanguageCodeProductAndVersion) {
    Globals* saved = g;
    auto block = std::make_unique<Globals>();
    g = block.get();
    std::strcpy(g->QVOnlineVer, "5.10");
    std::strcpy(g->UILanguage, "JAPANESE");
    const std::string atStart = OnlineInfoArguments(true);
    // rfind with start position 0 can match only at the beginning, so the result 0 means that the
    // arguments start with this text. The -N part is expected only for the call with true, and the
    // code after -P changes with the language.
    EXPECT_EQ(atStart.rfind("-N\t-P:0002\t-S:Trevani:AI", 0), 0u) << atStart;
    EXPECT_NE(atStart.find(":JAPANESE\t-V:5.10"), std::string::npos) << atStart;
    std::strcpy(g->UILanguage, "ENGLISH");
    EXPECT_EQ(OnlineInfoArguments(false).rfind("-P:0003\t-S:Trevani:AI", 0), 0u);
    // A program that is not installed is reported, not started.
    g->OSCode = 2;
    EXPECT_EQ(LaunchTheFile("/nonexistent/QVOnlineInfo.app", "-P:0003"), 28688);
    g = saved;
}

// Without the desktop's opener, a link or a document says which program is
// missing, in both languages, instead of blaming the connection or the file.
TEST(ToolkitOnlineInformation, AMissingOpenerIsNamed) {
    // Takes the opener away by pointing PATH at an empty directory, then checks the error code and
    // the message made from it for a link and for a local document.
    Globals* saved = g;
    auto block = std::make_unique<Globals>();
    g = block.get();
    g->OSCode = 2;
    trvtest::TempDir emptyBin;
    const char* oldPath = std::getenv("PATH");
    // The value is copied, because the pointer from getenv need not stay valid once setenv has
    // changed the variable.
    const std::string keptPath = oldPath ? oldPath : "";
    setenv("PATH", emptyBin.str().c_str(), 1);
    const std::string document = std::string(TRV_DATA_DIR) + "/plugin/Lisence/OSS.html";
    const char* const targets[] = {"https://www.tavoro.example/support/trevani/faq/", document.c_str()};
    for (const char* file : {"MacEnglish.tfd", "MacJapanese.tfd"}) {
        SCOPED_TRACE(file);
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((std::string(TRV_DATA_DIR) + "/plugin/Language/" + file).c_str(), false, entries),
                  0);
        SetLanguageTable(entries);
        for (const char* target : targets) {
            SCOPED_TRACE(target);
            const int32_t code = LaunchTheFile(target, nullptr);
            EXPECT_EQ(code, kQVOpenerNotFoundErr);
            char text[1024];
            ErrorAlertText(code, text, sizeof text);
            EXPECT_NE(std::string(text).find("xdg-open"), std::string::npos) << text;
            // A tag left without its text would show as an angle bracket in the message.
            EXPECT_EQ(std::string(text).find('<'), std::string::npos) << text;
        }
        FreeLanguageTable();
    }
    // The environment belongs to the whole process, so later tests would otherwise find no
    // programs either.
    setenv("PATH", keptPath.c_str(), 1);
    g = saved;
}

}  // namespace
