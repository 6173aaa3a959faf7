// Running a modal dialog: how each way of ending it maps to Modal's result,
// the locale while it runs, and the callbacks around it.
#include "ToolkitTestSupport.h"

#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMItem.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/utils.h>

#include <clocale>
#include <functional>
#include <string>

namespace {

// What the test does inside the modal loop, in place of a person.
std::function<void(ADMDialogRef)> gDrive;
void Drive(ADMDialogRef dialog) {
    if (gDrive) gDrive(dialog);
}

struct ModalSetup {
    int32_t defaultID = 0;  // 0: leave it to Modal
    int32_t cancelID = 0;
};
ModalSetup gSetup;
std::string gLocaleInInit;
int gNotified1 = 0;

ADMErr InitProc(ADMDialogRef dialog) {
    gLocaleInInit = std::setlocale(LC_ALL, nullptr);
    for (int32_t id : {1, 2, 3, 5}) {
        ADMRect r{10 + 60 * (id - 1), 10, 60 + 60 * (id - 1), 34};
        ADMItemRef button = sADMDialog->CreateItem(dialog, id, kADMTextPushButtonType, &r, nullptr, nullptr, 0);
        sADMItem->SetText(button, ("Button " + std::to_string(id)).c_str());
    }
    sADMItem->SetNotifyProc(sADMDialog->GetItem(dialog, 1), [](ADMItemRef, ADMNotifierRef) { ++gNotified1; });
    // Button 3 ends the dialog from its procedure with its own result.
    sADMItem->SetNotifyProc(sADMDialog->GetItem(dialog, 3), [](ADMItemRef item, ADMNotifierRef) {
        sADMDialog->EndModal(sADMItem->GetDialog(item), 7, false);
    });
    if (gSetup.defaultID) sADMDialog->SetDefaultItemID(dialog, gSetup.defaultID);
    if (gSetup.cancelID) sADMDialog->SetCancelItemID(dialog, gSetup.cancelID);
    return 0;
}

void Click(ADMDialogRef dialog, int32_t id) { sADMItem->SendNotify(sADMDialog->GetItem(dialog, id), nullptr); }

void PressEscape(ADMDialogRef dialog) {
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(ToWxDialog(dialog));
    ToWxDialog(dialog)->HandleWindowEvent(escape);
}

struct EndCase {
    const char* what;
    ModalSetup setup;
    std::function<void(ADMDialogRef)> action;
    int32_t expected;
};

class ToolkitModalDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        WxSetModalDriver(Drive);
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gDrive = nullptr;
        gSetup = {};
    }
    int32_t Run() { return sADMDialog->Modal(nullptr, "Modal Test", 16998, 0, InitProc, nullptr, 0); }
};

TEST_F(ToolkitModalDialog, EachWayOfEndingGivesItsItem) {
    const EndCase cases[] = {
        {"click 1", {}, [](ADMDialogRef d) { Click(d, 1); }, 1},
        {"click 2", {}, [](ADMDialogRef d) { Click(d, 2); }, 2},
        {"escape", {}, PressEscape, 2},
        {"escape with cancel 5", {0, 5}, PressEscape, 5},
        {"click 5 as cancel", {0, 5}, [](ADMDialogRef d) { Click(d, 5); }, 5},
        {"default 5 as OK", {5, 0}, [](ADMDialogRef d) { Click(d, 5); }, 5},
        {"missing default falls back to 1", {9, 0}, [](ADMDialogRef d) { Click(d, 1); }, 1},
        {"EndModal from a notify procedure", {}, [](ADMDialogRef d) { Click(d, 3); }, 7},
        {"EndModal directly", {}, [](ADMDialogRef d) { sADMDialog->EndModal(d, 42, true); }, 42},
    };
    for (const EndCase& c : cases) {
        gSetup = c.setup;
        gDrive = c.action;
        EXPECT_EQ(Run(), c.expected) << c.what;
    }
}

TEST_F(ToolkitModalDialog, EscapeWithoutAnEnabledCancelButtonDoesNothing) {
    gSetup = {0, 5};
    gDrive = [](ADMDialogRef d) {
        sADMItem->Enable(sADMDialog->GetItem(d, 5), false);
        PressEscape(d);
        EXPECT_TRUE(ToWxDialog(d)->IsModal());
        Click(d, 1);
    };
    EXPECT_EQ(Run(), 1);
}

TEST_F(ToolkitModalDialog, TheButtonsProcedureRunsBeforeTheDialogEnds) {
    gNotified1 = 0;
    gDrive = [](ADMDialogRef d) { Click(d, 1); };
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(gNotified1, 1);
}

TEST_F(ToolkitModalDialog, RunsUnderTheSavedLocaleAndRestoresC) {
    const char* saved = std::setlocale(LC_ALL, "C.UTF-8") ? "C.UTF-8" : "POSIX";
    std::setlocale(LC_ALL, "C");
    ToolkitSetSavedLocale(saved);
    gDrive = [](ADMDialogRef d) { Click(d, 1); };
    Run();
    ToolkitSetSavedLocale("C");
    EXPECT_EQ(gLocaleInInit, saved);
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST_F(ToolkitModalDialog, DestroyProcedureRunsOnceWhenTheDialogGoes) {
    static int destroyed = 0;
    destroyed = 0;
    gDrive = [](ADMDialogRef d) {
        sADMDialog->SetDestroyProc(d, [](ADMDialogRef) { ++destroyed; });
        Click(d, 2);
    };
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(destroyed, 1);
}

TEST(ToolkitModelessDialog, CreateRunsInitShowsNothingAndDestroyRunsTheDestroyProcedure) {
    REQUIRE_WX();
    static int inits = 0, destroyed = 0;
    inits = 0;
    destroyed = 0;
    auto init = [](ADMDialogRef dialog) -> ADMErr {
        ++inits;
        for (int32_t id : {1, 2}) {
            const ADMRect r{10 + 90 * (id - 1), 10, 90 + 90 * (id - 1), 34};
            sADMDialog->CreateItem(dialog, id, kADMTextPushButtonType, &r, nullptr, nullptr, 0);
        }
        sADMDialog->SetDestroyProc(dialog, [](ADMDialogRef) { ++destroyed; });
        return 1;  // an error from init still leaves the dialog
    };
    ADMDialogRef dialog = sADMDialog->Create(nullptr, "Modeless", 16996, 0, init, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(inits, 1);
    EXPECT_FALSE(sADMDialog->IsVisible(dialog));
    EXPECT_EQ(sADMDialog->GetDefaultItemID(dialog), 1);
    EXPECT_EQ(sADMDialog->GetCancelItemID(dialog), 2);
    sADMDialog->Show(dialog, true);
    EXPECT_TRUE(sADMDialog->IsVisible(dialog));
    sADMDialog->Destroy(dialog);
    // wx deletes the window once it is idle.
    for (int i = 0; i < 200 && destroyed == 0; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(ToolkitDialogGeometry, BoundsAreClientAreaAtThePosition) {
    REQUIRE_WX();
    ADMDialogRef dialog = sADMDialog->Create(nullptr, "Geometry", 16997, 0, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    const ADMRect wanted{100, 50, 400, 250};
    sADMDialog->SetBoundsRect(dialog, &wanted);
    ADMRect got{};
    sADMDialog->GetBoundsRect(dialog, &got);
    ADMRect local{};
    sADMDialog->GetLocalRect(dialog, &local);
    EXPECT_EQ(local.right, 300);
    EXPECT_EQ(local.bottom, 200);
    EXPECT_EQ(got.right - got.left, 300);
    EXPECT_EQ(got.bottom - got.top, 200);
    EXPECT_EQ(sADMDialog->CreateTimer(dialog, 100, 0, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(sADMDialog->GetCancelItemID(dialog), 2);
    int marker = 0;
    sADMDialog->SetUserData(dialog, &marker);
    EXPECT_EQ(sADMDialog->GetUserData(dialog), &marker);
    delete ToWxDialog(dialog);
}

}  // namespace

// The close box and Escape of dialogs that have no usable cancel button:
// an init procedure that fails before making any item, a dialog whose only
// button is OK, and one whose Cancel is hidden. Each must still end, with
// the cancel id.
namespace {

ADMErr FailingInit(ADMDialogRef) { return 28682; }

ADMErr OnlyOKInit(ADMDialogRef dialog) {
    ADMRect r{10, 10, 90, 34};
    sADMItem->SetText(sADMDialog->CreateItem(dialog, 1, kADMTextPushButtonType, &r, nullptr, nullptr, 0), "OK");
    return 0;
}

ADMErr HiddenCancelInit(ADMDialogRef dialog) {
    OnlyOKInit(dialog);
    ADMRect r{100, 10, 180, 34};
    ADMItemRef cancel = sADMDialog->CreateItem(dialog, 2, kADMTextPushButtonType, &r, nullptr, nullptr, 0);
    sADMItem->SetText(cancel, "Cancel");
    sADMItem->Show(cancel, false);
    return 0;
}

int gCancelNotified = 0;
ADMErr CancelButtonInit(ADMDialogRef dialog) {
    OnlyOKInit(dialog);
    ADMRect r{100, 10, 180, 34};
    ADMItemRef cancel = sADMDialog->CreateItem(dialog, 2, kADMTextPushButtonType, &r, nullptr, nullptr, 0);
    sADMItem->SetText(cancel, "Cancel");
    sADMItem->SetNotifyProc(cancel, [](ADMItemRef, ADMNotifierRef) { ++gCancelNotified; });
    return 0;
}

// The close request goes through the X server: the dialog sees it only
// once its modal loop reads the display again.
void CloseByTheWindowManager(ADMDialogRef d) {
    wxWindow* window = ToWxDialog(d);
    EXPECT_TRUE(toolkittest::HasCloseBox(window)) << "the window manager offers no close box";
    EXPECT_TRUE(toolkittest::SendCloseRequest(window));
}

}  // namespace

TEST_F(ToolkitModalDialog, EveryDialogEndsByItsCloseBoxWithItsCancelID) {
    struct CloseCase {
        const char* what;
        ADMDialogInitProc init;
        int32_t expected;
    };
    const CloseCase cases[] = {
        {"init fails before any item", FailingInit, 2},
        {"only an OK button", OnlyOKInit, 2},
        {"Cancel hidden", HiddenCancelInit, 2},
        {"a Cancel button", CancelButtonInit, 2},
    };
    for (const CloseCase& c : cases) {
        gCancelNotified = 0;
        gDrive = CloseByTheWindowManager;
        EXPECT_EQ(sADMDialog->Modal(nullptr, "Close Test", 16997, 0, c.init, nullptr, 0), c.expected) << c.what;
    }
    // Through its button: the Cancel button's procedure ran once.
    EXPECT_EQ(gCancelNotified, 1);
}

TEST_F(ToolkitModalDialog, EscapeEndsADialogWithoutACancelButton) {
    for (ADMDialogInitProc init : {FailingInit, OnlyOKInit, HiddenCancelInit}) {
        gDrive = PressEscape;
        EXPECT_EQ(sADMDialog->Modal(nullptr, "Escape Test", 16996, 0, init, nullptr, 0), 2);
    }
}

// Escape as the keyboard sends it, through the X server to the dialog: it must
// reach the dialog whatever has the focus, a dialog without items included.
TEST_F(ToolkitModalDialog, EscapeFromTheKeyboardEndsEveryDialogWithItsCancelID) {
    struct KeyCase {
        const char* what;
        ADMDialogInitProc init;
        int cancelClicks;
    };
    const KeyCase cases[] = {
        {"no items", FailingInit, 0},
        {"only an OK button", OnlyOKInit, 0},
        {"Cancel hidden", HiddenCancelInit, 0},
        {"a Cancel button", CancelButtonInit, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        gCancelNotified = 0;
        toolkittest::ClearAlerts();
        gDrive = [](ADMDialogRef d) {
            WxADMDialog* dialog = ToWxDialog(d);
            toolkittest::WaitUntilPainted(dialog);
            EXPECT_TRUE(toolkittest::SendKeyPress(dialog, "Escape"));
            const bool ended = toolkittest::RunEventsUntil([dialog] { return dialog->ModalEnded(); }, 5000);
            EXPECT_TRUE(ended) << "Escape did not end the dialog";
            if (!ended) sADMDialog->EndModal(d, 99, true);
        };
        EXPECT_EQ(sADMDialog->Modal(nullptr, "Escape Key Test", 16995, 0, c.init, nullptr, 0), 2);
        EXPECT_EQ(gCancelNotified, c.cancelClicks);
        EXPECT_TRUE(toolkittest::Alerts().empty());
    }
}

// A dialog opened from another (the parameter dialog from the plot dialog, a
// caution from either) belongs to it and opens in front of it; none is kept
// above other programs' windows.
TEST_F(ToolkitModalDialog, ADialogOpenedFromAnotherBelongsToItAndNoneStaysOnTop) {
    wxWindow* outer = nullptr;
    wxWindow* innerParent = nullptr;
    long styles = 0;
    gDrive = [&](ADMDialogRef d) {
        if (!outer) {
            outer = ToWxDialog(d);
            styles |= outer->GetWindowStyleFlag();
            EXPECT_EQ(sADMDialog->Modal(nullptr, "Inner Test", 16994, 0, InitProc, nullptr, 0), 42);
            sADMDialog->EndModal(d, 42, true);
            return;
        }
        innerParent = ToWxDialog(d)->GetParent();
        styles |= ToWxDialog(d)->GetWindowStyleFlag();
        sADMDialog->EndModal(d, 42, true);
    };
    EXPECT_EQ(Run(), 42);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(innerParent, outer);
    EXPECT_FALSE(styles & wxSTAY_ON_TOP);
}

namespace {

// A dialog whose init leaves part of its set-up for later: the later part
// counts its runs, and button 1 notes whether it had run when clicked.
int gReadyRuns = 0;
bool gReadyWhenClicked = false;
ADMErr ReadyLaterInit(ADMDialogRef dialog) {
    ADMRect r{10, 10, 80, 34};
    ADMItemRef button = sADMDialog->CreateItem(dialog, 1, kADMTextPushButtonType, &r, nullptr, nullptr, 0);
    sADMItem->SetText(button, "Button 1");
    WxSetDialogReadyProc(dialog, [](ADMDialogRef d) -> ADMErr {
        ++gReadyRuns;
        sADMItem->SetNotifyProc(sADMDialog->GetItem(d, 1),
                                [](ADMItemRef, ADMNotifierRef) { gReadyWhenClicked = gReadyRuns > 0; });
        return 0;
    });
    return 0;
}

}  // namespace

// The later set-up runs once, before whatever reaches the dialog first: a
// person's press or key, the close box, a driver.
TEST_F(ToolkitModalDialog, InputBeforeTheLaterSetUpMeetsItDone) {
    const struct {
        const char* name;
        wxEventType type;  // sent to button 1 (the dialog for the close box) before the driver acts
    } cases[] = {{"a press of the mouse", wxEVT_LEFT_DOWN},
                 {"a key", wxEVT_KEY_DOWN},
                 {"the close box", wxEVT_CLOSE_WINDOW},
                 {"the driver alone", wxEVT_NULL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gReadyRuns = 0;
        gReadyWhenClicked = false;
        int runsAfterEvent = -1;
        static std::function<void(ADMDialogRef)> sShown;
        sShown = [&](ADMDialogRef d) {
            EXPECT_EQ(gReadyRuns, 0) << "not before the dialog's loop";
            WxADMDialog* dialog = ToWxDialog(d);
            wxWindow* button = dialog->FindItem(1)->Control();
            if (c.type == wxEVT_LEFT_DOWN) {
                wxMouseEvent press(wxEVT_LEFT_DOWN);
                press.SetEventObject(button);
                button->HandleWindowEvent(press);
            } else if (c.type == wxEVT_KEY_DOWN) {
                wxKeyEvent key(wxEVT_KEY_DOWN);
                key.m_keyCode = 'A';
                key.SetEventObject(button);
                button->HandleWindowEvent(key);
            } else if (c.type == wxEVT_CLOSE_WINDOW) {
                wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
                close.SetEventObject(dialog);
                close.SetCanVeto(true);
                dialog->HandleWindowEvent(close);
            }
            runsAfterEvent = gReadyRuns;
        };
        WxSetModalShownHook([](ADMDialogRef d) { sShown(d); });
        gDrive = [&](ADMDialogRef d) {
            EXPECT_EQ(gReadyRuns, 1);
            if (sADMDialog->IsVisible(d)) Click(d, 1);
            sADMDialog->EndModal(d, 1, false);
        };
        sADMDialog->Modal(nullptr, "Ready Later Test", 16993, 0, ReadyLaterInit, nullptr, 0);
        WxSetModalShownHook(nullptr);
        EXPECT_EQ(runsAfterEvent, c.type != wxEVT_NULL ? 1 : 0);
        EXPECT_EQ(gReadyRuns, 1);
        if (c.type != wxEVT_CLOSE_WINDOW) {
            EXPECT_TRUE(gReadyWhenClicked);
        }
    }
}
