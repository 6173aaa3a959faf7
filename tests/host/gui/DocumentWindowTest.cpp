// The document window's File and Edit menus as a person meets them, with the
// recording module's commands: documents that cannot be opened or saved,
// closing with unsaved changes, a command that fails, Undo and Redo, Open
// Recent, and the notices the plug-ins get. Message windows and choosers are
// answered by synthetic input (xdotool); skips without a display or xdotool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include "AINotifier.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "HostGui.h"
#include "PersonWindows.h"
#include "support/TempDir.h"
#include "WindowDriver.h"

namespace {

using namespace trvtest;

constexpr const char* kCard =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200pt\" height=\"100pt\" viewBox=\"0 0 200 100\">"
    "<rect x=\"20\" y=\"20\" width=\"60\" height=\"40\" fill=\"#e03030\"/></svg>\n";

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Lets the windows take their pending events (a destroyed window goes away here).
void pump() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// The id of the menu bar's item with this label, anywhere in its menus; wxNOT_FOUND when none.
int findItem(wxMenu* menu, const wxString& label) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetSubMenu()) {
            if (int id = findItem(item->GetSubMenu(), label); id != wxNOT_FOUND) return id;
        } else if (item->GetItemLabelText() == label) {
            return item->GetId();
        }
    }
    return wxNOT_FOUND;
}

// A key that answers the window: pressed again while the window stays, since
// a window just shown may not have taken the focus yet.
std::string pressKey(const std::string& key) {
    return "for i in 1 2 3 4 5 6 7 8; do xdotool windowfocus $W 2>/dev/null; sleep 0.3; xdotool key " + key +
           "; sleep 0.7; xdotool search --onlyvisible --name . | grep -qx $W || exit 0; done; exit 4";
}

// The chooser starts in the folder of the document shown: its location field
// takes the file's name there, and Return opens it. (A typed folder would
// open the field's completion list, which takes the keys that follow.)
std::string typeName(const std::filesystem::path& p) {
    return "sleep 0.4; xdotool key ctrl+l; sleep 0.2; xdotool key ctrl+a; xdotool type --delay 20 " +
           shellQuote(p.filename().string()) + "; sleep 0.3; xdotool key Return";
}

class DocumentWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d || !haveXdotool()) return;
        setenv("GSETTINGS_BACKEND", "memory", 0);  // no desktop settings service here
        static int argc = 1;
        static char name[] = "document-window-test";
        static char* argv[] = {name, nullptr};
        started_ = arthost::startHostGui(argc, argv);
    }
    static void TearDownTestSuite() {
        if (started_) arthost::endHostGui();
        started_ = false;
    }

    void SetUp() override {
        if (!started_) GTEST_SKIP() << "no display or no xdotool";
        home_ = std::make_unique<TempHome>();
        // No person for the host itself: the module's alerts go to the record
        // only, so that the windows seen are the document window's own.
        host_ = std::make_unique<arthost::Host>();
        std::string error;
        plugin_ = host_->loadPlugin(TRV_HOST_TEST_BUNDLE, error);
        ASSERT_NE(plugin_, nullptr) << error;
        ASSERT_EQ(host_->startup(plugin_), kNoErr);
        card_ = home_->path() / "card.svg";
        writeFile(card_, kCard);
        ASSERT_TRUE(host_->openDocument(card_, error)) << error;
        host_->clearAlerts();
        openWindow();
    }
    void TearDown() override {
        if (frame_) frame_->Destroy();
        if (started_) pump();
        if (host_ && plugin_) host_->shutdown(plugin_);
    }

    void openWindow() {
        // The window before goes first: it keeps the recent files as it goes.
        if (frame_) frame_->Destroy();
        pump();
        ASSERT_FALSE(frame_);
        frame_ = arthost::openDocumentWindow(*host_, person_, "en_US");
        pump();
    }
    // A menu command of the window, as a click on it sends it.
    void menu(int id) {
        ASSERT_NE(id, wxNOT_FOUND);
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(frame_.get());
        frame_->GetEventHandler()->ProcessEvent(e);
        pump();
    }
    void plugInCommand(const char* label) { menu(findItem(frame_->GetMenuBar()->GetMenu(0), label)); }
    std::string documentText() { return arthost::writeSvgDocument(*host_->document()); }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const arthost::AlertRecord& a : host_->alerts()) out.push_back(a.text);
        return out;
    }

    static bool started_;
    std::unique_ptr<TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    arthost::WxPerson person_{"en_US"};
    wxWeakRef<wxFrame> frame_;
    std::filesystem::path card_;
};
bool DocumentWindow::started_ = false;

TEST_F(DocumentWindow, ADocumentThatCannotBeOpenedShowsAMessageAndTheCurrentOneStays) {
    const std::filesystem::path broken = home_->path() / "broken.svg";
    const std::filesystem::path gone = home_->path() / "gone.svg";
    writeFile(broken, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    writeFile(gone, kCard);
    // Opened once, so that Open Recent offers it; then it is removed.
    std::future<int> chooser = whenShown("Open Document", typeName(gone));
    ModalWatchdog watchdog;
    menu(wxID_OPEN);
    ASSERT_EQ(chooser.get(), 0) << "the chooser did not appear";
    ASSERT_EQ(host_->document()->filePath, gone.string());
    std::filesystem::remove(gone);
    std::string error;
    ASSERT_TRUE(host_->openDocument(card_, error)) << error;
    const std::string shown = documentText();
    arthost::Document* before = host_->document();

    struct Case {
        const char* name;
        int item;
        std::string chooser;  // what is typed into the chooser, if one is shown
    } cases[] = {
        {"not a drawing, chosen in Open", wxID_OPEN, typeName(broken)},
        {"removed since, chosen in Open Recent", wxID_FILE1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalWatchdog watchdog;
        std::future<int> chosen =
            c.chooser.empty() ? std::async([] { return 0; }) : whenShown("Open Document", c.chooser);
        std::future<int> message = whenShown("Error", clickButton(true));
        menu(c.item);
        EXPECT_EQ(chosen.get(), 0) << "the chooser did not appear";
        EXPECT_EQ(message.get(), 0) << "no message window";
        EXPECT_EQ(host_->document(), before);
        EXPECT_EQ(host_->document()->filePath, card_.string());
        EXPECT_EQ(documentText(), shown);
    }
}

TEST_F(DocumentWindow, SavingOverAReadOnlyFileShowsTheFailureAndTheChangesStayUnsaved) {
    plugInCommand("Modify");
    ASSERT_TRUE(host_->document()->modified);
    const std::string changed = documentText();
    ASSERT_EQ(chmod(card_.c_str(), 0444), 0);
    ModalWatchdog watchdog;
    std::future<int> message = whenShown("Error", clickButton(true));
    menu(wxID_SAVE);
    EXPECT_EQ(message.get(), 0) << "the failure was not shown";
    EXPECT_EQ(readFile(card_), kCard);
    EXPECT_TRUE(host_->document()->modified);
    EXPECT_EQ(documentText(), changed);
    EXPECT_TRUE(frame_->GetTitle().StartsWith("*")) << frame_->GetTitle();
}

TEST_F(DocumentWindow, ClosingWithUnsavedChangesAsksToSave) {
    struct Case {
        const char* name;
        const char* key;  // the answer, by the button's key
        bool closed, saved;
    } cases[] = {
        {"Save", "alt+s", true, true},
        {"Don't Save", "alt+n", true, false},
        {"Cancel", "Escape", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(card_, kCard);
        std::string error;
        ASSERT_TRUE(host_->openDocument(card_, error)) << error;
        openWindow();
        plugInCommand("Modify");
        const std::string changed = documentText();
        ModalWatchdog watchdog;
        std::future<int> question = whenShown("ArtHost", pressKey(c.key));
        frame_->Close();
        pump();
        EXPECT_EQ(question.get(), 0) << "nobody was asked";
        EXPECT_EQ(!frame_ || frame_->IsBeingDeleted(), c.closed);
        EXPECT_EQ(host_->document()->modified, !c.saved);
        EXPECT_EQ(documentText(), changed);
        if (c.saved) {
            std::unique_ptr<arthost::Document> back = arthost::readSvgDocument(card_.string(), error);
            ASSERT_NE(back, nullptr) << error;
            EXPECT_EQ(arthost::writeSvgDocument(*back), changed);
        } else {
            EXPECT_EQ(readFile(card_), kCard);
        }
    }
    // An unchanged document closes without a question.
    std::string error;
    ASSERT_TRUE(host_->openDocument(card_, error)) << error;
    openWindow();
    frame_->Close();
    pump();
    EXPECT_TRUE(!frame_ || frame_->IsBeingDeleted());
}

TEST_F(DocumentWindow, ACommandThatFailsLeavesTheDocumentAsItWas) {
    const std::string before = documentText();
    ModalWatchdog watchdog;
    std::future<int> message = whenShown("Error", clickButton(true));
    plugInCommand("Half Done");
    EXPECT_EQ(message.get(), 0) << "the failure was not shown";
    EXPECT_EQ(documentText(), before);
    EXPECT_FALSE(host_->document()->modified);
    EXPECT_FALSE(frame_->GetTitle().StartsWith("*")) << frame_->GetTitle();
}

TEST_F(DocumentWindow, RedoBringsBackWhatUndoTookAway) {
    const std::string before = documentText();
    plugInCommand("Modify");
    const std::string after = documentText();
    ASSERT_NE(after, before);
    wxMenuBar* bar = frame_->GetMenuBar();
    EXPECT_FALSE(bar->IsEnabled(wxID_REDO));
    struct Step {
        int item;
        const std::string& expected;
        bool undo, redo;  // enabled afterwards
    } steps[] = {
        {wxID_UNDO, before, false, true},
        {wxID_REDO, after, true, false},
        {wxID_UNDO, before, false, true},
        {wxID_REDO, after, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item == wxID_UNDO ? "Undo" : "Redo");
        menu(s.item);
        EXPECT_EQ(documentText(), s.expected);
        EXPECT_EQ(bar->IsEnabled(wxID_UNDO), s.undo);
        EXPECT_EQ(bar->IsEnabled(wxID_REDO), s.redo);
    }
    // A new command ends what Redo could bring back.
    menu(wxID_UNDO);
    plugInCommand("Show Alert");
    EXPECT_FALSE(bar->IsEnabled(wxID_REDO));
}

TEST_F(DocumentWindow, OpenRecentOpensTheFilesOpenedBeforeAndTellsThePlugIns) {
    const std::filesystem::path first = home_->path() / "first.svg", second = home_->path() / "second.svg";
    writeFile(first, kCard);
    writeFile(second, kCard);
    for (const auto& p : {first, second}) {
        ModalWatchdog watchdog;
        std::future<int> chooser = whenShown("Open Document", typeName(p));
        menu(wxID_OPEN);
        ASSERT_EQ(chooser.get(), 0) << "the chooser did not appear";
        ASSERT_EQ(host_->document()->filePath, p.string());
    }
    // The list is the person's: a window opened later offers it too, latest first.
    openWindow();
    host_->clearAlerts();
    menu(wxID_FILE1 + 1);
    EXPECT_EQ(host_->document()->filePath, first.string());
    EXPECT_EQ(notices(), std::vector<std::string>{"document opened"});
    EXPECT_TRUE(frame_->GetTitle().StartsWith("first.svg")) << frame_->GetTitle();
}

TEST_F(DocumentWindow, ThePlugInsAreToldOfOpenedDocumentsAndSelectionChanges) {
    const std::filesystem::path other = home_->path() / "other.svg";
    writeFile(other, kCard);
    struct Case {
        const char* name;
        int item;
        std::vector<std::string> notices;
    } cases[] = {
        {"Select All", wxID_SELECTALL, {"selection changed"}},
        {"Select All again, nothing changes", wxID_SELECTALL, {}},
        {"Deselect", findItem(frame_->GetMenuBar()->GetMenu(1), "Deselect"), {"selection changed"}},
        {"Open", wxID_OPEN, {"document opened"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->clearAlerts();
        ModalWatchdog watchdog;
        std::future<int> chooser =
            c.item == wxID_OPEN ? whenShown("Open Document", typeName(other)) : std::async([] { return 0; });
        menu(c.item);
        EXPECT_EQ(chooser.get(), 0);
        EXPECT_EQ(notices(), c.notices);
    }
}

}  // namespace

namespace {

// The zoom the window's status bar shows, in percent.
int shownZoom(wxFrame* frame) { return std::atoi(frame->GetStatusBar()->GetStatusText(1).utf8_string().c_str()); }

}  // namespace

// A document opens fitted to the window, also when the window takes its size
// only after it is shown, as under a window manager; once the person zooms,
// a new size keeps the zoom chosen.
TEST_F(DocumentWindow, ADocumentOpensFittedToTheWindowItsSizeGivesItUntilThePersonZooms) {
    frame_->SetSize(wxSize(300, 250));
    pump();
    const int small = shownZoom(frame_.get());
    frame_->SetSize(wxSize(1200, 900));
    pump();
    const int large = shownZoom(frame_.get());
    EXPECT_GT(large, small * 3) << "the page did not follow the window's size";
    menu(findItem(frame_->GetMenuBar()->GetMenu(2), "Zoom In"));
    const int chosen = shownZoom(frame_.get());
    EXPECT_GT(chosen, large);
    frame_->SetSize(wxSize(700, 600));
    pump();
    EXPECT_EQ(shownZoom(frame_.get()), chosen);
}
