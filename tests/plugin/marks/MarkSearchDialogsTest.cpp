// The teaching-point and edge-detection dialogs as a user meets them: what
// they show when they open, what a click does, what OK stores (settings and
// preferences) and Cancel leaves, for each machine origin; and the commands
// of the job that follows carry the choice.
#include "ToolkitTestSupport.h"

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "marks/MarkSearchDialogs.h"
#include "plot/FileOutput.h"
#include "plot/JobSend.h"
#include "plot/JobState.h"
#include "core/PlotProgress.h"
#include "plot/SpoolFile.h"
#include "plot/TomboRecognition.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMItem.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AICustomColor.h>
#include <AIDocument.h>
#include <AIFolders.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AITag.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Holds what the next modal dialog is to be put through. Run fills it, the driver installed by
// SetUp calls it with the open dialog, and Run empties it again. Being a static inside the
// function, it is built on first use and shared by all tests of this file, which is why SetUp and
// TearDown clear it too.
std::function<void(ADMDialogRef)>& Body() {
    static std::function<void(ADMDialogRef)> body;
    return body;
}

// Stands in for the user while a modal dialog is open. With no body set it notifies item 1, the
// item whose press makes these dialogs return 1, so a dialog no test was waiting for is closed
// without anyone at the screen.
void Drive(ADMDialogRef dialog) {
    if (Body()) {
        // A copy is called, so the running function object survives even if Body() is reassigned
        // or emptied before it returns.
        auto body = Body();
        body(dialog);
        return;
    }
    sADMItem->SendNotify(sADMDialog->GetItem(dialog, 1), nullptr);
}

// The values go straight into g->Model.OriginCorner. They run clockwise from the right bottom, and
// the tables below rely on that numbering.
enum Origin : int16_t {
    kRightBottom = 0,
    kLeftBottom = 1,
    kLeftTop = 2,
    kRightTop = 3
};

// The user's click on a check box or radio: its state turned, then its notification.
void ClickBox(ADMDialogRef d, int32_t id, bool on) {
    ADMItemRef item = sADMDialog->GetItem(d, id);
    // A missing item ends this helper but not the caller, since a fatal assertion returns from the
    // function it stands in.
    ASSERT_NE(item, nullptr) << id;
    sADMItem->SetBooleanValue(item, on);
    sADMItem->SendNotify(item, nullptr);
}
// A button has no state to set, so the notification alone is the click. In both dialogs item 0
// gives result 0 (OK) and item 1 gives result 1 (Cancel).
void Press(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(sADMDialog->GetItem(d, id), nullptr); }
bool Checked(ADMDialogRef d, int32_t id) { return dlgitem::Checked(d, id); }

class MarkSearchDialogs : public trvtest::PluginFolderTest {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        // A fatal failure inside the helper would return from the helper alone; this wrapper ends
        // SetUp as well, before host_ is used.
        ASSERT_NO_FATAL_FAILURE(StartPluginFolder({}));
        host_->newDocument();
        // Filled by position, so this list has to keep the member order of Saved. The artSet,
        // style, tag and custom members are plain const void*, and a swap among them would still
        // compile.
        saved_ = {sSPBasic,  sAIArt,       sAILayer, sAIPath,        sAIDocument,
                  sAIArtSet, sAIPathStyle, sAITag,   sAICustomColor, sAIFolders};
        sSPBasic = host_->basicSuite();
        sAIArt = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        sAILayer = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        sAIPath = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        sAIDocument = host_->suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
        sAIArtSet = host_->suite(kAIArtSetSuite, kAIArtSetSuiteVersion);
        sAIPathStyle = host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
        sAITag = host_->suite(kAITagSuite, kAITagSuiteVersion);
        sAICustomColor = host_->suite(kAICustomColorSuite, kAICustomColorSuiteVersion);
        sAIFolders = host_->suiteAs<AIFoldersSuite>(kAIFoldersSuite, kAIFoldersSuiteVersion);
        // Body is emptied before the driver goes in, so a dialog opened outside Run gets the
        // default press of item 1.
        Body() = nullptr;
        WxSetModalDriver(Drive);
        // The job options and the progress state are globals, so they start from their defaults
        // here rather than from what the previous test left.
        gPlotJob = PlotJobOptions{};
        ResetPlotProgress();
    }
    void TearDown() override {
        // The driver is taken out first, so from here on no dialog can reach a body of the
        // finished test.
        WxSetModalDriver(nullptr);
        Body() = nullptr;
        // These run after every test, including those that never sent a job, so both calls have to
        // cope with no output being open.
        CloseSpoolFile();
        AbortFileOutFile();
        gPlotJob = PlotJobOptions{};
        // The pointers go back before StopPluginFolder, so the globals listed here no longer refer
        // to the host's suites when it runs.
        sSPBasic = saved_.basic;
        sAIArt = saved_.art;
        sAILayer = saved_.layer;
        sAIPath = saved_.path;
        sAIDocument = saved_.document;
        sAIArtSet = saved_.artSet;
        sAIPathStyle = saved_.style;
        sAITag = saved_.tag;
        sAICustomColor = saved_.custom;
        sAIFolders = saved_.folders;
        StopPluginFolder();
    }
    // The dialog run with body as the user's doing; its result.
    static int32_t Run(int32_t (*open)(), const std::function<void(ADMDialogRef)>& body) {
        int ran = 0;
        // The wrapper refers to locals of Run by reference and must not outlive the call, hence
        // the reset right after open() returns.
        Body() = [&](ADMDialogRef d) {
            ++ran;
            body(d);
        };
        const int32_t result = open();
        Body() = nullptr;
        // Exactly one dialog must have been driven. Zero means open() returned without showing
        // one, and the checks in body never ran; two means a second dialog received the same
        // clicks.
        EXPECT_EQ(ran, 1);
        return result;
    }
    // The preference writes of one key since the last clear.
    std::vector<std::string> Writes(const std::string& key) const {
        // The order of the host's log is kept, so back() is the newest write. The result is a
        // copy, and a size taken from it does not grow with later writes.
        std::vector<std::string> out;
        for (const arthost::PreferenceWrite& w : host_->preferenceWrites())
            if (w.key == key) out.push_back(w.value);
        return out;
    }
    // One pass without paths, sent to a file with the current settings.
    std::string Sent() {
        gPlotJob.FileOutput = true;
        // 2.834645669291339 is 72 / 25.4, points per millimetre, so the object is 200 mm square.
        // The mark area below is 100 mm wide and 50 mm high, with its top above its bottom because
        // y grows upwards.
        gPlotJob.ObjectWidth = gPlotJob.ObjectHeight = static_cast<float>(200 * 2.834645669291339);
        gPlotJob.TomboArea =
            AIRealRect{0, static_cast<AIReal>(50 * 2.834645669291339), static_cast<AIReal>(100 * 2.834645669291339), 0};
        // Recognition state is global as well; it is reset so that an earlier job cannot colour
        // this one.
        gTomboRecog = TomboRecognitionState{};
        gTomboRecog.TomboRecogSize = 10;
        const std::filesystem::path out = home_->path() / "pass.dat";
        // The answer to the file dialog is queued before the output is opened, because nobody is
        // there to choose a name.
        host_->queueFileDialog(out.string());
        // These checks are EXPECT rather than ASSERT because a fatal assertion needs a function
        // returning void, and this one returns the job text.
        EXPECT_EQ(OpenFileOutFile(nullptr), 0);
        const AIRealMatrix m{1, 0, 0, 1, 0, 0};
        EXPECT_EQ(PlotArt(&m, SortList{}), 0);
        // The output is closed before it is read back, so the text is complete.
        EXPECT_EQ(CloseFileOutFile(), 0);
        return trvtest::ReadFile(out);
    }

    // The pointers as SetUp found them. Member order matters: SetUp fills the struct by position.
    struct Saved {
        const SPBasicSuite* basic;
        const AIArtSuite* art;
        const AILayerSuite* layer;
        const AIPathSuite* path;
        const AIDocumentSuite* document;
        const void *artSet, *style, *tag, *custom;
        const AIFoldersSuite* folders;
    } saved_{};
};

// Boxes: 4 top left, 5 top right, 6 bottom left, 7 bottom right.
struct TeachingCase {
    // The corners are named from the origin: A is the next one counter-clockwise, C the opposite
    // one, B the next one clockwise. For a right-bottom origin (box 7) that makes A box 5, C box 4
    // and B box 6.
    const char* name;
    Origin origin;
    std::vector<int32_t> clicked;  // boxes the user checks besides the origin's
    // The code for the set of corners besides the origin: 1 none, 2 A, 3 B, 4 A and B, 5 all
    // three, 6 C, 7 A and C, 8 B and C. Boxes 4 and 6 with a right-bottom origin are C and B,
    // hence 8.
    int32_t stored;
};

TEST_F(MarkSearchDialogs, TeachingPointsStoredByTheCornersChecked) {
    const TeachingCase cases[] = {
        {"right bottom: top right is corner A", kRightBottom, {5}, 2},
        {"right bottom: top left and bottom left are C and B", kRightBottom, {4, 6}, 8},
        {"right bottom: only the origin", kRightBottom, {}, 1},
        {"left bottom: bottom right is corner A", kLeftBottom, {7}, 2},
        {"left bottom: the same checked in the other order", kLeftBottom, {5, 4, 7}, 5},
        {"left top: bottom left and top right are A and B", kLeftTop, {6, 5}, 4},
        {"left top: bottom right is corner C", kLeftTop, {7}, 6},
        {"right top: top left and bottom left are A and C", kRightTop, {4, 6}, 7},
        {"right top: bottom right is corner B", kRightTop, {7}, 3},
    };
    for (const TeachingCase& c : cases) {
        SCOPED_TRACE(c.name);
        g->Model.OriginCorner = c.origin;
        // Starts from the origin alone, so the result depends on nothing but the boxes clicked in
        // this case. Both values are set before the dialog opens, since it draws its boxes from
        // them.
        g->TomboTchSearchType = 1;
        const int32_t result = Run(RunTeachingPointSelectDialog, [&](ADMDialogRef d) {
            for (int32_t id : c.clicked) ClickBox(d, id, true);
            Press(d, 0);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g->TomboTchSearchType, c.stored);
        ASSERT_FALSE(Writes("TomboTchSearchType").empty());
        // The log runs on from case to case, so the newest entry is the one to compare.
        EXPECT_EQ(Writes("TomboTchSearchType").back(), std::to_string(c.stored));
    }
}

// Opening shows the stored choice; the origin's box cannot be cleared; Cancel keeps it.
TEST_F(MarkSearchDialogs, TeachingPointsShownKeptAndCancelled) {
    const struct {
        Origin origin;
        int32_t originBox;
    } origins[] = {{kRightBottom, 7}, {kLeftBottom, 6}, {kLeftTop, 4}, {kRightTop, 5}};
    for (const auto& o : origins) {
        SCOPED_TRACE(o.originBox);
        g->Model.OriginCorner = o.origin;
        // The eight codes cover each subset of the three free corners. With a left-bottom origin,
        // 4 should open with boxes 6, 7 and 4 checked, and OK should turn those back into 4.
        for (int32_t value : {1, 2, 3, 4, 5, 6, 7, 8}) {
            g->TomboTchSearchType = value;
            // What OK stores from the boxes as they opened is the value they showed.
            Run(RunTeachingPointSelectDialog, [&](ADMDialogRef d) {
                EXPECT_TRUE(Checked(d, o.originBox));
                Press(d, 0);
            });
            EXPECT_EQ(g->TomboTchSearchType, value);
        }
        // 5 is the code for all corners, so the four boxes are expected to be checked whatever the
        // origin.
        g->TomboTchSearchType = 5;
        // The OK presses above have already written this key, so Cancel is judged by the count not
        // growing rather than by an empty log.
        const size_t before = Writes("TomboTchSearchType").size();
        const int32_t result = Run(RunTeachingPointSelectDialog, [&](ADMDialogRef d) {
            for (int32_t id = 4; id <= 7; ++id) EXPECT_TRUE(Checked(d, id)) << id;
            ClickBox(d, o.originBox, false);
            EXPECT_TRUE(Checked(d, o.originBox)) << "the origin corner is always taught";
            // Clearing the other boxes leaves the dialog showing the origin alone, code 1. Without
            // that difference from the stored 5, a Cancel that stored the boxes would go
            // unnoticed.
            for (int32_t id = 4; id <= 7; ++id)
                if (id != o.originBox) ClickBox(d, id, false);
            Press(d, 1);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(g->TomboTchSearchType, 5);
        EXPECT_EQ(Writes("TomboTchSearchType").size(), before);
    }
}

struct EdgeCase {
    const char* name;
    Origin origin;
    // The items stand for process types in order, item number less 4: clicking 7 stores 3.
    int32_t pattern;      // item clicked: 5, 6, 7, 8
    // With the right-bottom corner chosen, a right-bottom origin gives 1 and a left-bottom origin
    // gives 3. The two top origins leave the earlier value alone, and starting from 2 tells that
    // apart from either result.
    int32_t position;     // EdgeDetCornerPos after OK (set to 2 before)
    int32_t processType;  // EdgeDetProcType after OK
};

TEST_F(MarkSearchDialogs, EdgeDetectionStoresCornerAndPattern) {
    const EdgeCase cases[] = {
        {"right bottom origin: the right-bottom corner is the origin's", kRightBottom, 7, 1, 3},
        {"left bottom origin: the right-bottom corner is along the bottom edge", kLeftBottom, 6, 3, 2},
        {"left top origin: the position stays", kLeftTop, 8, 2, 4},
        {"right top origin: the position stays", kRightTop, 5, 2, 1},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        g->Model.OriginCorner = c.origin;
        // The setting holds the language key, while the dialog shows its translation: the popup is
        // expected to read "Right bottom", and OK must still store the key.
        std::strcpy(g->EdgeDetCornerType, "<kEdgeDetRBType>");
        g->EdgeDetCornerPos = 2;
        g->EdgeDetProcType = 1;
        const int32_t result = Run(RunEdgeDetectDialog, [&](ADMDialogRef d) {
            EXPECT_EQ(dlgitem::ActiveText(sADMDialog->GetItem(d, 3)), "Right bottom");
            EXPECT_TRUE(Checked(d, 5));
            ClickBox(d, c.pattern, true);
            // The four patterns exclude one another: after one click, the clicked item alone may
            // be checked, and item 5, checked on opening, must have gone off unless it was the one
            // clicked.
            for (int32_t id = 5; id <= 8; ++id) EXPECT_EQ(Checked(d, id), id == c.pattern) << id;
            Press(d, 0);
        });
        EXPECT_EQ(result, 0);
        EXPECT_STREQ(g->EdgeDetCornerType, "<kEdgeDetRBType>");
        EXPECT_EQ(g->EdgeDetCornerPos, c.position);
        EXPECT_EQ(g->EdgeDetProcType, c.processType);
        ASSERT_FALSE(Writes("EdgeDetProcType").empty());
        EXPECT_EQ(Writes("EdgeDetCornerType").back(), "<kEdgeDetRBType>");
        EXPECT_EQ(Writes("EdgeDetCornerPos").back(), std::to_string(c.position));
        EXPECT_EQ(Writes("EdgeDetProcType").back(), std::to_string(c.processType));
    }
}

TEST_F(MarkSearchDialogs, EdgeDetectionCancelPutsBackWhatWasSet) {
    g->Model.OriginCorner = kRightBottom;
    // 4 is none of the positions the OK test produces (1, 2 or 3), so a position recomputed and
    // left behind by the dialog would show.
    g->EdgeDetCornerPos = 4;
    g->EdgeDetProcType = 2;
    const size_t before = Writes("EdgeDetProcType").size();
    const int32_t result = Run(RunEdgeDetectDialog, [&](ADMDialogRef d) {
        EXPECT_TRUE(Checked(d, 6));
        ClickBox(d, 8, true);
        // The click reaches the global at once, before OK. Cancel therefore has to restore the
        // earlier 2 actively; merely skipping the preference write would leave 4 in place.
        EXPECT_EQ(g->EdgeDetProcType, 4);
        Press(d, 1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g->EdgeDetProcType, 2);
    EXPECT_EQ(g->EdgeDetCornerPos, 4);
    EXPECT_EQ(Writes("EdgeDetProcType").size(), before);
}

// The job after the dialogs: the edge-detection row of ZRL-IIIc and the
// teaching mark command carry what was chosen; other dialects have no such row.
TEST_F(MarkSearchDialogs, TheJobCarriesTheChoice) {
    const struct {
        const char* name;
        const char* command;
        bool marks;
        std::string expected;  // "" : no row of its kind at all
        // The letters a row of this kind begins with, searched for when no such row may appear.
        std::string kind;
    } cases[] = {
        {"edge detection on ZRL-IIIc", "<ZRL-IIIc>", false, "JJ3,4,", "JJ"},
        {"edge detection has no row on ZRL-IIc", "<ZRL-IIc>", false, "", "JJ"},
        {"teaching points in the ZRL-IIIc mark command", "<ZRL-IIIc>", true, "JF0,5,10,7,7,", "JF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The command name picks the dialect the job is written in, so it is set before anything
        // is sent.
        std::strcpy(g->Command, c.command);
        g->Model.OriginCorner = kLeftBottom;
        // A case exercises either edge detection or teaching marks; the flags are set both ways on
        // each pass so the previous case's choice is switched off.
        g->EdgeDetFlag = !c.marks;
        g->PlotMode = c.marks ? 1 : 0;
        g->TeachingMode = c.marks;
        if (c.marks) {
            // Corners A and C of the left-bottom origin: bottom right and top right.
            g->TomboTchSearchType = 1;
            Run(RunTeachingPointSelectDialog, [&](ADMDialogRef d) {
                ClickBox(d, 7, true);
                ClickBox(d, 5, true);
                Press(d, 0);
            });
            // Checked before sending, so that a wrong command later points at the job and not at
            // the dialog. Boxes 7 and 5 are A and C here, code 7.
            ASSERT_EQ(g->TomboTchSearchType, 7);
        } else {
            Run(RunEdgeDetectDialog, [&](ADMDialogRef d) {
                ClickBox(d, 8, true);
                Press(d, 0);
            });
            // A left-bottom origin gives position 3 and item 8 gives process type 4; these are the
            // two numbers expected in "JJ3,4,".
            ASSERT_EQ(g->EdgeDetCornerPos, 3);
            ASSERT_EQ(g->EdgeDetProcType, 4);
        }
        const std::string job = Sent();
        if (c.expected.empty()) EXPECT_EQ(job.find(c.kind), std::string::npos) << job;
        else EXPECT_NE(job.find(c.expected), std::string::npos) << job;
    }
}

// Both dialogs looked at in English and Japanese (build/screenshots/): every
// text translated and whole, every picture found.
TEST_F(MarkSearchDialogs, BothDialogsLookedAtInBothLanguages) {
    struct Language {
        const char* name;
        const char* file;
        const char* suffix;
    };
    struct Dialog {
        int32_t (*open)();
        // Index into sDialogItemList, used to walk the same items the dialog was built from.
        int16_t layout;
        const char* shot;
    };
    for (const Language& l :
         {Language{"ENGLISH", "MacEnglish.tfd", "en"}, Language{"JAPANESE", "MacJapanese.tfd", "ja"}}) {
        SCOPED_TRACE(l.name);
        // The old table is dropped and the new one set before a dialog opens, so its texts are
        // looked up in the language under test.
        FreeLanguageTable();
        std::strcpy(g->UILanguage, l.name);
        std::vector<LanguageEntry> entries;
        ASSERT_EQ(ReadLanguageFile((std::filesystem::path(TRV_DATA_DIR) / "plugin/Language" / l.file).c_str(), false,
                                   entries, SystemEncodingForLanguage(l.name)),
                  0);
        SetLanguageTable(entries);
        g->Model.OriginCorner = kRightBottom;
        // Code 4 is A and B, so the picture shows three checked boxes: 7 for the origin, 5 and 6.
        // Process type 3 selects item 7 in the other dialog.
        g->TomboTchSearchType = 4;
        g->EdgeDetProcType = 3;
        for (const Dialog& dialog : {Dialog{RunTeachingPointSelectDialog, 50, "teaching-point-dialog-"},
                                     Dialog{RunEdgeDetectDialog, 46, "edge-detect-dialog-"}}) {
            Run(dialog.open, [&](ADMDialogRef d) {
                // The capture waits for painting to finish; taken earlier it could show an empty
                // or half-drawn window.
                toolkittest::WaitUntilPainted(ToWxDialog(d));
                const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
                EXPECT_FALSE(toolkittest::SaveScreenshot(shot, std::string(dialog.shot) + l.suffix).empty());
                const std::string caption(ToWxDialog(d)->GetTitle().utf8_str());
                // Language keys have the form "<kEdgeDetRBType>", so a leftover "<k" means a text
                // found no translation.
                EXPECT_EQ(caption.find("<k"), std::string::npos) << caption;
                // The item list has no count; an itemID of -1 marks its end.
                for (const DialogItemRecord* rec = sDialogItemList[dialog.layout]; rec->itemID != -1; ++rec) {
                    ADMItemRef item = sADMDialog->GetItem(d, rec->itemID);
                    ASSERT_NE(item, nullptr) << rec->itemID;
                    WxADMItem* wx = ToWxItem(item);
                    // Picture items carry a picture number in place of text. The picture has to
                    // load, and the text checks below are skipped.
                    if (wx->Kind() == WxItemKind::PictureStatic || wx->Kind() == WxItemKind::PictureRadioButton) {
                        const int32_t id = sADMItem->GetPictureID(item);
                        EXPECT_TRUE(ToolkitLoadPicture(g->PluginRef, id).IsOk()) << "no picture " << id;
                        continue;
                    }
                    const std::string text = toolkittest::ItemText(d, rec->itemID);
                    EXPECT_EQ(text.find("<k"), std::string::npos) << rec->itemID << " " << text;
                    if (!text.empty() && wx->Control()) {
                        // The text is measured in the control's own font and compared with the
                        // control's width, since a translation can be longer than the space laid
                        // out for it.
                        EXPECT_LE(wx->Control()->GetTextExtent(wxString::FromUTF8(text)).x,
                                  wx->Control()->GetRect().width)
                            << rec->itemID << " \"" << text << "\" is cut off";
                    }
                }
                // Leaves by item 1, so looking at the dialogs stores no settings.
                Press(d, 1);
            });
        }
    }
}

}  // namespace
