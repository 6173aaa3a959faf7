// The host's windows for a person, driven by synthetic input (xdotool) on the
// test display: message windows answered by a click, the file chooser chosen
// from and cancelled. Skips where there is no display or no xdotool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "AIUser.h"
#include "ArtHost.h"
#include "HostGui.h"
#include "PersonWindows.h"
#include "support/TempDir.h"
#include "WindowDriver.h"

namespace {

using namespace trvtest;

// Tests in this fixture share one started GUI: it is brought up before the first of them and ended
// after the last, while each test body builds its own person and host. A modal window blocks the
// test's thread, so the bodies start the helper that will answer the window first, then make the
// host call that shows it, and collect the helper's result once the call returns.
class HostWindows : public ::testing::Test {
  protected:
    // Leaves started_ false when DISPLAY is unset or empty or xdotool is not found, which SetUp
    // turns into a skip instead of a failure.
    static void SetUpTestSuite() {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d || !haveXdotool()) return;
        // The last argument 0 keeps a value already set in the environment.
        setenv("GSETTINGS_BACKEND", "memory", 0);  // no desktop settings service here
        // Static storage keeps the argument count and strings valid after this function returns,
        // in case the toolkit holds on to the pointers.
        static int argc = 1;
        static char name[] = "host-windows-test";
        static char* argv[] = {name, nullptr};
        started_ = arthost::startHostGui(argc, argv);
    }
    // Runs even when every test was skipped, so it ends the GUI only if it was started.
    static void TearDownTestSuite() {
        if (started_) arthost::endHostGui();
        started_ = false;
    }
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so no body touches wx without a
        // started GUI.
        if (!started_) GTEST_SKIP() << "no display or no xdotool";
    }
    static bool started_;
};
bool HostWindows::started_ = false;

// One host serves all the cases of a language, so its alert record grows across them and is
// compared as a whole at the end, order included.
TEST_F(HostWindows, QuestionsAndCautionsAreWindowsAnsweredByAClickAndRecorded) {
    for (const std::string language : {"en_US", "ja_JP"}) {
        SCOPED_TRACE(language);
        trvtest::TempHome home;
        // Declared before the host, which gets a pointer to it through the options, and so
        // destroyed after it.
        arthost::WxPerson person(language);
        arthost::Host::Options o;
        o.person = &person;
        o.uiLanguage = language;
        arthost::Host host(o);
        auto* user = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        struct Case {
            const char* call;  // "yesno", "message", "error"
            // The English word; hostWord turns it into the title shown in the language under test.
            const char* title;
            // Picks the button clicked: 45 pixels in from the right edge when true, 135 when
            // false. For the question these are Yes and No.
            bool rightmost;
            bool yes;  // the answer expected of a question
        } cases[] = {
            {"yesno", "Question", true, true},
            {"yesno", "Question", false, false},
            {"message", "Caution", true, false},
            {"error", "Error", true, false},
        };
        std::vector<arthost::AlertRecord> expected;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.call) + (c.rightmost ? " right" : " left"));
            const std::string text =
                std::string(language == "ja_JP" ? "ウィンドウの文: " : "Text of the window: ") + c.call;
            // Started before the alert call, because that call does not return until the window is
            // answered. A Japanese title is not matched as text: the helper then looks for a
            // visible window of this process.
            std::future<int> clicker = whenShown(arthost::hostWord(language, c.title), clickButton(c.rightmost));
            // Runs on the modal loop's timer: after 30 s it ends the open modal dialogs as
            // cancelled, so a click that missed becomes a failed check.
            ModalWatchdog watchdog;
            // Starts as the opposite of the expected answer, so a call that reports success
            // without writing the answer fails the check below.
            AIBoolean yes = !c.yes;
            const std::string call = c.call;
            const SPErr e = call == "yesno"     ? user->YesNoAlert(text.c_str(), &yes)
                            : call == "message" ? user->MessageAlert(text.c_str())
                                                : user->ErrorAlert(text.c_str());
            EXPECT_EQ(e, kNoErr);
            EXPECT_EQ(clicker.get(), 0) << "the window did not appear";
            if (call == "yesno") {
                EXPECT_EQ(static_cast<bool>(yes), c.yes);
            }
            // The call's short name doubles as the kind of alert the host is expected to record.
            expected.push_back({c.call, text});
        }
        EXPECT_EQ(host.alerts(), expected);
    }
}

TEST_F(HostWindows, TheFileChooserGivesThePathTypedAndACancelIsACancel) {
    // The first pair spells out its type so that the list's type can be deduced; the second is
    // converted to it. The title is passed to the chooser by the test itself, so it needs no
    // lookup through hostWord.
    for (const auto& [language, title] :
         {std::pair<std::string, std::string>{"en_US", "Plot to File"}, {"ja_JP", "ファイルに出力"}}) {
        SCOPED_TRACE(language);
        trvtest::TempHome home;
        arthost::WxPerson person(language);
        arthost::Host::Options o;
        o.person = &person;
        arthost::Host host(o);
        auto* user = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        const std::filesystem::path target = home.path() / "chosen.dat";
        struct Case {
            const char* what;
            // Shell text run with the window's geometry in X, Y, WIDTH and HEIGHT. The pointer
            // goes to the window's middle first: with X=100 and WIDTH=600 that is x=400. Ctrl+A
            // selects the suggested name, so the typed full path replaces it.
            std::string keys;  // typed into the chooser once it is shown
            SPErr result;
            std::string path;
        } cases[] = {
            {"chosen",
             "xdotool mousemove $((X+WIDTH/2)) $((Y+HEIGHT/2)); xdotool key ctrl+a; xdotool type --delay 20 " +
                 shellQuote(target.string()) + "; sleep 0.3; xdotool key Return",
             kNoErr, target.string()},
            {"cancelled", "xdotool mousemove $((X+WIDTH/2)) $((Y+HEIGHT/2)); xdotool key Escape", kCanceledErr, ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::future<int> typist = whenShown(title, c.keys);
            ModalWatchdog watchdog;
            // Empty beforehand, so the cancelled case also checks that no path is handed back, not
            // even the suggested plot.dat.
            char path[1024] = "";
            EXPECT_EQ(user->PutFileDialog(title.c_str(), "Plot files", "*.dat", "plot.dat", path, sizeof path),
                      c.result);
            EXPECT_EQ(typist.get(), 0) << "the chooser did not appear";
            EXPECT_EQ(std::string(path), c.path);
        }
    }
}

// A window the host opens while a modal dialog is up (a plug-in's dialog, say
// the plot dialog) belongs to that dialog: the window manager keeps it in
// front of the dialog, not behind it with the document window.
TEST_F(HostWindows, WindowsOpenedOverAModalDialogBelongToIt) {
    trvtest::TempHome home;
    arthost::WxPerson person("en_US");
    wxFrame document(nullptr, wxID_ANY, "Document of the test");
    document.Show();
    // Makes the document window the person's usual parent, the one the windows must not attach to
    // while the dialog is up.
    person.setParent(&document);
    arthost::Host::Options o;
    o.person = &person;
    arthost::Host host(o);
    auto* user = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
    // Exit 0 when the window's WM_TRANSIENT_FOR names the dialog, 5 when not.
    const std::string belongs =
        "D=$(xdotool search --name '^Dialog of the test$' | head -1); "
        "T=$(xprop -id $W WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*'); "
        "[ -n \"$D\" ] && [ \"$T\" = \"$(printf '0x%x' $D)\" ] || R=5; ";
    // The ownership check records a mismatch in R instead of exiting at once, so the click or
    // Escape after it still closes the window and the host call can return; R then becomes the
    // exit status. The dialog's id is converted because xdotool prints decimal and xprop
    // hexadecimal: 4194307 is compared as 0x400003.
    struct Case {
        const char* what;
        const char* title;
        std::string then;
    } cases[] = {
        {"caution", "Caution", belongs + clickButton(true) + "; exit ${R:-0}"},
        {"question", "Question", belongs + clickButton(true) + "; exit ${R:-0}"},
        {"file chooser", "Plot to File",
         belongs + "xdotool mousemove $((X+WIDTH/2)) $((Y+HEIGHT/2)); xdotool key Escape; exit ${R:-0}"},
        {"progress", "Working", belongs + "exit ${R:-0}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxDialog dialog(&document, wxID_ANY, "Dialog of the test", wxDefaultPosition, wxSize(500, 400));
        // Stays -1 if the queued work below does not run, which fails the final check as well.
        int shown = -1;
        // Queued before ShowModal, since that call blocks; the work runs inside the dialog's own
        // modal loop, so the host's windows open on top of a dialog that is really modal. The
        // references it captures stay valid because ShowModal is still on the stack.
        dialog.CallAfter([&] {
            std::future<int> checker = whenShown(c.title, c.then);
            ModalWatchdog watchdog;
            const std::string what = c.what;
            if (what == "caution") user->MessageAlert("Over the dialog");
            else if (what == "question") {
                AIBoolean yes = false;
                user->YesNoAlert("Over the dialog?", &yes);
            } else if (what == "file chooser") {
                char path[1024] = "";
                user->PutFileDialog("Plot to File", "Plot files", "*.dat", "plot.dat", path, sizeof path);
            } else {
                user->SetProgressText("Over the dialog");
                // Up while the checker looks, as long as its own bound of 40 s.
                constexpr int kSteps = 4000;
                // The progress calls return at once instead of waiting for an answer, so this loop
                // keeps the window up: 4000 waits of up to 10 ms make 40 s. It stops as soon as
                // the helper has finished, and wxYield lets the window handle its events
                // meanwhile.
                for (int i = 0;
                     i < kSteps && checker.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++i) {
                    user->UpdateProgress(i, kSteps);
                    wxYield();
                }
                user->CloseProgress();
            }
            shown = checker.get();
            // Lets ShowModal return, so it comes after the helper's result is stored.
            dialog.EndModal(wxID_OK);
        });
        dialog.ShowModal();
        EXPECT_EQ(shown, 0) << (shown == 5 ? "the window belongs to another window" : "the window did not appear");
    }
}

}  // namespace

// The progress window's Cancel is what the cancel query answers.
TEST_F(HostWindows, TheProgressWindowsCancelStopsTheJob) {
    for (const std::string language : {"en_US", "ja_JP"}) {
        SCOPED_TRACE(language);
        trvtest::TempHome home;
        arthost::WxPerson person(language);
        arthost::Host::Options o;
        o.person = &person;
        arthost::Host host(o);
        auto* user = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        ModalWatchdog watchdog;
        // The progress window's rightmost button is its Cancel, which the helper clicks while the
        // loop below is running.
        std::future<int> clicker = whenShown(arthost::hostWord(language, "Working"), clickButton(true));
        ASSERT_EQ(user->SetProgressText(language == "ja_JP" ? "sign.svg を出力しています" : "Plotting sign.svg"),
                  kNoErr);
        AIBoolean cancelled = false;
        int steps = 0;
        constexpr int kSteps = 1000;
        // At 20 ms a pass this leaves the click at least 20 s to arrive. The loop pumps no events
        // itself, so the click is noticed only if the host's progress or cancel calls let events
        // through.
        for (; steps < kSteps && !cancelled; ++steps) {
            ASSERT_EQ(user->UpdateProgress(steps, kSteps), kNoErr);
            if (steps == 0) {
                // Its words are the host's, not wx's English.
                std::vector<std::string> words;
                // Looks at the direct children of the visible top-level windows and collects the
                // labels of buttons and static texts.
                for (wxWindow* w : wxTopLevelWindows)
                    if (w->IsShown())
                        for (wxWindow* child : w->GetChildren())
                            if (dynamic_cast<wxButton*>(child) || dynamic_cast<wxStaticText*>(child))
                                words.push_back(child->GetLabel().utf8_string());
                for (const char* english : {"Cancel", "Elapsed time:"}) {
                    EXPECT_NE(std::find(words.begin(), words.end(), arthost::hostWord(language, english)), words.end())
                        << english;
                }
            }
            ASSERT_EQ(user->Cancel(&cancelled), kNoErr);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(clicker.get(), 0) << "the progress window did not appear";
        EXPECT_TRUE(cancelled);
        // The counter still advances after the pass that sees the cancel: one seen at step 30
        // leaves 31. Reaching 1000 means the job ran to its end or was stopped on its very last
        // step.
        EXPECT_LT(steps, kSteps);
        ASSERT_EQ(user->CloseProgress(), kNoErr);
        // The variable still holds true from the cancelled job, so the query has to write false
        // for the next check to pass.
        ASSERT_EQ(user->Cancel(&cancelled), kNoErr);
        EXPECT_FALSE(cancelled) << "a new job starts uncancelled";
    }
}

namespace {

// Why a document could not be opened or saved, in Japanese: the host's own
// reasons and the system's usual ones translated, a parser's words (a damaged
// file) kept as a clue under a sentence that says what they mean.
TEST(HostDetail, AReasonIsGivenInThePersonsLanguage) {
    const struct {
        // English details come back unchanged. In Japanese the path moves to the front in brackets
        // and a known reason is translated, with its numbers or field name carried over. An
        // unrecognised reason after "cannot write" stays in parentheses, and a detail without the
        // action, path and reason form, such as "no document to save", is returned as it is.
        const char *language, *detail, *expected;
    } cases[] = {
        {"en", "cannot open /tmp/dam.svg: Couldn't find end of Start Tag svg line 5",
         "cannot open /tmp/dam.svg: Couldn't find end of Start Tag svg line 5"},
        {"ja", "cannot open /tmp/dam.svg: Couldn't find end of Start Tag svg line 5",
         "「/tmp/dam.svg」を開けません: ファイルが壊れているか、読み取れない内容があります。\n(Couldn't find end of "
         "Start "
         "Tag svg line 5)"},
        {"ja", "cannot open /tmp/a.svg: not an SVG document (the root is not an svg element)",
         "「/tmp/a.svg」を開けません: SVG ドキュメントではありません(ルート要素が svg ではありません)。"},
        {"ja", "cannot open /tmp/a.svg: No such file or directory",
         "「/tmp/a.svg」を開けません: ファイルまたはフォルダがありません。"},
        {"ja",
         "cannot open /tmp/u.svg: its <use> elements expand to more than 10000000 objects; the host reads "
         "documents whose <use> elements expand to up to 10000000",
         "「/tmp/u.svg」を開けません: <use> 要素を展開すると 10000000 個を超えます。読み込めるのは 10000000 "
         "個までです。"},
        {"ja", "cannot save /tmp/s.svg: the width is not a finite number",
         "「/tmp/s.svg」を保存できません: the width が有限の数ではありません。"},
        {"ja", "cannot write /tmp/s.svg: cannot create the folder /tmp: Permission denied",
         "「/tmp/s.svg」に書き込めません: (cannot create the folder /tmp: Permission denied)"},
        {"ja", "no document to save", "no document to save"},
    };
    for (const auto& c : cases) EXPECT_EQ(arthost::hostDetail(c.language, c.detail), c.expected) << c.detail;
}

}  // namespace
