// The plot dialog's registration-mark page with the real plug-in in the
// stand-in host: marks made by "Trevani Make Tombo" are switched on from
// the page (the sheet becomes the mark rectangle, the layout one unscaled
// copy) and off again (the layout comes back); the options store what is
// picked; a mark preset and a replot job switch the marks on by themselves;
// and every recognition failure leaves the marks off with its message, the
// document unchanged and nothing written.
#include "../toolkit/ToolkitTestSupport.h"

#include "conditions/PresetFolders.h"
#include "conditions/PresetJson.h"
#include "conditions/PresetListJson.h"
#include "conditions/ReplotJob.h"
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Units.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"
#include "entry/PluginMain.h"
#include "plot/TomboRecognition.h"
#include "plot/PlotDialogState.h"
#include "plotdialogs/TomboSection.h"
#include "ports/NetworkTransport.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/fakeplotter/FakePlotter.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxAnswers.h"

#include <AIArt.h>
#include <AICustomColor.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AIShapeConstruction.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Presses the buttons of the plot dialog's mark page from inside the modal call: runMenu opens the
// dialog, Drive sorts the dialogs as they come up and hands the plot dialog to the function a test
// has put in gDrive. Checks made there read the plug-in's own state in g, gPlotDlg and
// gTomboRecog, so they have to run while the plug-in is started. Tests outside the fixture either
// call a function directly or let an answers file press the buttons, with a fake plotter or the
// arthost program at the other end.
std::function<void(ADMDialogRef)> gDrive;
// Counts the openings of the plot dialog since SetUp. Tests compare it with 1 after runMenu to
// prove that their gDrive function ran, since checks inside a function that was never called would
// pass unnoticed.
int gOpened = 0;
int32_t gParamButton = 4;  // the plot parameter dialog's file button
int32_t gTomboKind = 7;    // square marks
// Names of the dialogs Drive did not recognise, in the order they came up. Tests clear it just
// before the click they are about, so that cautions raised by earlier edits do not count.
std::vector<std::string> gOthers;

// The mark command's dialog takes the kind; the plot parameter dialog its
// button; cautions and messages are recorded by name and closed as by OK.
void Drive(ADMDialogRef dialog) {
    const std::string name = ToWxDialog(dialog)->DialogName();
    if (name == "Trevani Tombo Dialog") {
        // The kind has to be notified before item 1, which stands for OK here: afterwards the
        // dialog no longer takes a choice.
        sADMItem->SendNotify(sADMDialog->GetItem(dialog, gTomboKind), kADMUserChangedNotifier);
        sADMItem->SendNotify(sADMDialog->GetItem(dialog, 1), nullptr);
        return;
    }
    // Item 224 tells the plot dialog from the others. Drive does not close it, so the function in
    // gDrive has to end by notifying item 14; with gDrive empty the dialog gets no input at all.
    if (sADMDialog->GetItem(dialog, 224)) {
        ++gOpened;
        if (gDrive) gDrive(dialog);
        return;
    }
    // Item 221 marks the plot parameter dialog. It comes up while the plot dialog is still open,
    // so Drive is entered a second time from within the gDrive call that pressed Plot.
    if (sADMDialog->GetItem(dialog, 221)) {
        sADMItem->SendNotify(sADMDialog->GetItem(dialog, gParamButton), kADMUserChangedNotifier);
        return;
    }
    gOthers.push_back(name);
    sADMDialog->EndModal(dialog, 1, false);
}

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
// Stands in for the user's edit. Tests set the item's value first and notify afterwards, because
// the handler reads the value when the notification arrives.
void UserChanged(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }
bool Visible(ADMDialogRef d, int32_t id) { return sADMItem->IsVisible(Item(d, id)); }
// Copies the item's text through a zeroed buffer, so the result is an empty string when nothing is
// written. Texts that do not fit the 512 bytes cannot be compared whole with this.
std::string TextOf(ADMDialogRef d, int32_t id) {
    char text[512] = {};
    sADMItem->GetText(Item(d, id), text, sizeof text);
    return text;
}
// The tab number must be in g before item 177 is notified, since the notification is what brings
// up the page g names. Items of the mark page are pressed after this.
void MarkPage(ADMDialogRef d) {
    g->PlotDlgTab = 2;
    UserChanged(d, 177);
}

// The sign carries no registration marks of its own. The "no marks" failure case and the unmarked
// turn of the preset test depend on that.
const std::string kSign = std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";
// A panel to mark and cut: a circle inside a 320 x 120 pt rectangle, the
// rectangle selected (ah:attrs 1), both stroked black on one layer.
const char* const kPanelSvg = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="400pt" height="200pt" viewBox="0 0 400 200" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Layer 1">
    <path d="M 40 40 L 360 40 L 360 160 L 40 160 Z" fill="none" stroke="#000000" ah:stroke="gray 1" ah:attrs="1"/>
    <circle cx="200" cy="100" r="40" fill="none" stroke="#000000" ah:stroke="gray 1"/>
  </g>
</svg>
)";

// Holds one started plug-in per test, in a temporary home, with helpers that prepare documents for
// the mark search. Some tests throw the host away and start another with a different plotter, so
// host_ and plugin_ always have to be replaced together and a handle or suite pointer from before
// must not be used after.
class TomboSection : public testing::Test {
  protected:
    // The temporary home is made before the plug-in starts, so that jobs and presets of an earlier
    // test are not found. The driver goes in after the start, and the globals it uses are reset
    // because they keep their values from one test to the next.
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(
            host_, plugin_, PluginMain,
            trvtest::PlotPreferences({{"ShowPresetSelectDlg", "false"}, {"ReplotSaveApply", "true"}})));
        g->CutRangeCheckFlag = false;
        // The replot test needs this on: its first plot has to leave a job behind that the second
        // opening of the dialog can apply.
        g->ReplotSaveApply = true;
        g->ShowPresetSelectDlg = false;
        WxSetModalDriver(Drive);
        gOpened = 0;
        gOthers.clear();
        gTomboKind = 7;
        gParamButton = 4;
    }
    // Runs also when SetUp stopped early, hence the check of host_. gDrive is emptied because the
    // functions put there capture locals of the test by reference, and those are gone by now. The
    // plug-in is shut down while its host still exists, and the host is released after that.
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gDrive = nullptr;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    // Asks the current host at each call instead of keeping the pointer, since tests replace host_
    // halfway through.
    const AIArtSuite* Art() { return host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion); }
    const AIPathSuite* Path() { return host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion); }
    // A closed path through the corners, above all art.
    AIArtHandle Rectangle(AIReal left, AIReal bottom, AIReal right, AIReal top) {
        // The corners run from top left down and round by the bottom, with y growing upwards:
        // Rectangle(40, 40, 360, 160) gives (40,160), (40,40), (360,40), (360,160), which is 320 x
        // 120 pt.
        AIArtHandle rect = nullptr;
        EXPECT_EQ(Art()->NewArt(kPathArt, kPlaceAboveAll, nullptr, &rect), kNoErr);
        AIPathSegment s[4] = {};
        const AIRealPoint p[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
        for (int i = 0; i < 4; ++i) {
            // Both handles lie on the anchor, which makes the sides straight lines.
            s[i].p = s[i].in = s[i].out = p[i];
            s[i].corner = 1;
        }
        EXPECT_EQ(Path()->InsertPathSegments(rect, 0, 4, s), kNoErr);
        // Four segments alone leave the path open between the last corner and the first; the
        // closed flag adds the fourth side.
        EXPECT_EQ(Path()->SetPathClosed(rect, true), kNoErr);
        return rect;
    }
    // The sign with marks made by the command round a 320 x 120 pt
    // rectangle, saved under name.
    fs::path MarkedSign(const char* name) {
        // The mark command works on the selection, so the steps are ordered: open, clear the
        // selection, draw, select the new rectangle, run the command. Its dialog is answered by
        // Drive with gTomboKind.
        std::string error;
        EXPECT_TRUE(host_->openDocument(kSign, error)) << error;
        host_->selectAll(false);
        AIArtHandle rect = Rectangle(40, 40, 360, 160);
        // The same flag is passed as mask and as value, so the selection bit is set and the other
        // attributes stay as they are.
        EXPECT_EQ(Art()->SetArtUserAttr(rect, kArtSelected, kArtSelected), kNoErr);
        EXPECT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
        return SaveAs(name);
    }
    // Saves into the docs folder under a name the test knows. The name matters to the replot test,
    // which looks up the stored job by the document's file name.
    fs::path SaveAs(const char* name) {
        const fs::path file = dir_ / "docs" / name;
        fs::create_directories(file.parent_path());
        std::string error;
        EXPECT_TRUE(host_->saveDocument(file, error)) << error;
        return file;
    }
    // Saves the document and returns its bytes, for comparing the state before and after an
    // action. Each state needs a name of its own only if the file itself is wanted later, since
    // the result is already read.
    std::string Saved(const char* name) {
        const fs::path file = dir_ / name;
        std::string error;
        EXPECT_TRUE(host_->saveDocument(file, error)) << error;
        return trvtest::ReadFile(file);
    }
    // A square of side d centred on c, filled with the spot colour.
    void SpotSquare(const char* spot, AIRealPoint c, AIReal d) {
        const auto* colors =
            static_cast<const AICustomColorSuite*>(host_->suite(kAICustomColorSuite, kAICustomColorSuiteVersion));
        const auto* styles =
            static_cast<const AIPathStyleSuite*>(host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion));
        AICustomColorHandle color = nullptr;
        // The colour is made on the first call and found on later ones. With three squares of one
        // name, the first call adds the spot colour and the other two share it, as a document
        // holds one custom colour per name.
        if (colors->FindCustomColor(spot, &color) != kNoErr || !color) {
            AICustomColor def{};
            def.kind = kCustomFourColor;
            def.c.f.black = 1;
            ASSERT_EQ(colors->NewCustomColor(&def, spot, &color), kNoErr);
        }
        // c is the centre, so half the side goes to each direction: centre (40,160) and side 14.17
        // give 32.915 to 47.085 across and 152.915 to 167.085 up.
        AIArtHandle art = Rectangle(c.h - d / 2, c.v - d / 2, c.h + d / 2, c.v + d / 2);
        AIPathStyle style{};
        // The style is read before it is changed, so fields not set below keep the values the new
        // path was given.
        ASSERT_EQ(styles->GetPathStyle(art, &style), kNoErr);
        style.fillPaint = true;
        style.strokePaint = false;
        style.fill.color.kind = kCustomColor;
        style.fill.color.c.c.color = color;
        style.fill.color.c.c.tint = 0;
        ASSERT_EQ(styles->SetPathStyle(art, &style), kNoErr);
    }
    // A layer of its own, current, with three white 5 mm circles at the
    // corners of the sign: marks for the designated-layer mode.
    void MarksLayer(const std::string& title) {
        // The layer is made current before the circles are drawn, so that they land on it and not
        // on the sign's own layer. The title is what the dialog's layer list is searched for
        // later.
        const auto* layers = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        AILayerHandle layer = nullptr;
        ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceAboveAll, &layer), kNoErr);
        ASSERT_EQ(layers->SetLayerTitle(layer, title.c_str()), kNoErr);
        ASSERT_EQ(layers->SetCurrentLayer(layer), kNoErr);
        const auto* shapes = static_cast<const AIShapeConstructionSuite*>(
            host_->suite(kAIShapeConstructionSuite, kAIShapeConstructionSuiteVersion));
        const auto* styles =
            static_cast<const AIPathStyleSuite*>(host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion));
        // Millimetres to points: 5 * 72 / 25.4 is about 14.17 pt.
        const AIReal d = static_cast<AIReal>(5 * 72 / 25.4);
        // Three centres that form a right angle, with the corner at (20,180) left free. Tests
        // expect DesignatedLayerTomboCount to be 3, so a change here has to be followed there.
        for (const AIRealPoint c : {AIRealPoint{20, 20}, AIRealPoint{380, 20}, AIRealPoint{380, 180}}) {
            AIArtHandle art = nullptr;
            ASSERT_EQ(shapes->NewPointSizeOval(c, d, d, true, false, &art), kNoErr);
            AIPathStyle style{};
            ASSERT_EQ(styles->GetPathStyle(art, &style), kNoErr);
            style.fillPaint = true;
            style.strokePaint = false;
            style.fill.color.kind = kGrayColor;
            style.fill.color.c.g.gray = 1;
            ASSERT_EQ(styles->SetPathStyle(art, &style), kNoErr);
        }
    }
    // Puts a line end after each message, so an empty result means no alert at all, and a test
    // that expects exactly one has to add the line end to its text. Alerts gather in the host
    // until clearAlerts or a new host.
    std::string Alerts() const {
        std::string text;
        for (const arthost::AlertRecord& a : host_->alerts()) text += a.text + "\n";
        return text;
    }
    trvtest::TempDir dir_;
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
};

TEST_F(TomboSection, MarksOnMakeTheMarkRectangleTheSheetAndOffGiveTheLayoutBack) {
    MarkedSign("marked.svg");
    bool checked = false;
    gDrive = [&](ADMDialogRef d) {
        // Three copies and a scale of 120 % are set first, so that switching the marks on has
        // something to give up and switching them off has something to bring back. With the
        // default values the later checks could pass without a restore.
        sADMItem->SetIntValue(Item(d, 42), 3);
        UserChanged(d, 42);
        sADMItem->SetFloatValue(Item(d, 34), 120);
        UserChanged(d, 34);
        // Taken after the edits and before the marks go on: these are the values that must come
        // back.
        const float sheetW = g->CanNotReadSheetWidth, sheetH = g->CanNotReadSheetHeight;
        const float origin = g->ObjectHOrigin, scale = g->ObjectHScale;
        const bool lock = gPlotDlg.CurrentOriginLock;
        MarkPage(d);
        EXPECT_TRUE(Visible(d, 108));
        EXPECT_FALSE(Visible(d, 114));
        EXPECT_EQ(TextOf(d, 108), Tag2Msg("<kTomboOnButtonName>"));
        // Leaves room for just the caution raised by the click on the next line.
        gOthers.clear();
        UserChanged(d, 108);
        ASSERT_TRUE(IsGlobalValueTombo()) << Alerts();
        // The scale of 120 % is given up with the scale caution.
        EXPECT_EQ(gOthers.size(), 1u);
        EXPECT_EQ(g->ObjectHScale, 100);
        EXPECT_EQ(g->ObjectVScale, 100);
        EXPECT_EQ(gPlotDlg.WidthCopyCount, 1);
        EXPECT_TRUE(gPlotDlg.CurrentOriginLock);
        EXPECT_FALSE(g->Frame);
        // The sheet becomes the marked rectangle: 360 - 40 is 320 pt wide and 160 - 40 is 120 pt
        // high. The tolerance allows for the marks being measured from path coordinates.
        EXPECT_NEAR(g->CanNotReadSheetWidth, 320, 0.01);
        EXPECT_NEAR(g->CanNotReadSheetHeight, 120, 0.01);
        EXPECT_EQ(TextOf(d, 108), Tag2Msg("<kTomboOffButtonName>"));
        EXPECT_TRUE(Visible(d, 114));
        EXPECT_EQ(TextOf(d, 114), "Mark size:  " + std::to_string(gTomboRecog.TomboRecogSize) + " mm");
        // Needed beside the text check above, which builds its expected text from the same value
        // and would also accept a size of 0.
        EXPECT_GT(gTomboRecog.TomboRecogSize, 0);
        // The copy count cannot be edited while marks are on, because the layout is then one copy.
        // Repeats are set with the page's own fields.
        EXPECT_FALSE(sADMItem->IsEnabled(Item(d, 42)));
        // The same button switches the marks off again; its label, checked above, tells which way
        // the next press goes.
        UserChanged(d, 108);
        EXPECT_FALSE(IsGlobalValueTombo());
        // Compared exactly and not with a tolerance: the old values are expected back bit for bit,
        // not worked out anew from the sheet.
        EXPECT_EQ(g->CanNotReadSheetWidth, sheetW);
        EXPECT_EQ(g->CanNotReadSheetHeight, sheetH);
        EXPECT_EQ(g->ObjectHOrigin, origin);
        EXPECT_EQ(g->ObjectHScale, scale);
        EXPECT_EQ(gPlotDlg.WidthCopyCount, 3);
        EXPECT_EQ(gPlotDlg.CurrentOriginLock, lock);
        EXPECT_EQ(TextOf(d, 108), Tag2Msg("<kTomboOnButtonName>"));
        EXPECT_FALSE(Visible(d, 114));
        // An ASSERT inside this function leaves only the function, not the test, so the flag set
        // at its end shows that the whole sequence ran.
        checked = true;
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Alerts(), "");
}

TEST_F(TomboSection, TheOptionsStoreWhatIsPicked) {
    MarkedSign("options.svg");
    gDrive = [&](ADMDialogRef d) {
        MarkPage(d);
        UserChanged(d, 108);
        ASSERT_TRUE(IsGlobalValueTombo()) << Alerts();
        // Each row holds a radio item, the setting it writes and the number expected there. The
        // setting is read through a function because it has to be fetched after the click. Order
        // counts: 137 puts 1 into TomboRepeatType and 136 then has to bring it back to 0, and 150
        // is the last pick of its group, which the check after the loop relies on.
        const struct {
            int32_t item;
            std::function<int32_t()> value;
            int32_t expected;
        } radios[] = {
            {137, [] { return g->TomboRepeatType; }, 1},       {136, [] { return g->TomboRepeatType; }, 0},
            {148, [] { return g->TomboFirstSearchType; }, 3},  {150, [] { return g->TomboFirstSearchType; }, 5},
            {153, [] { return g->TomboSecondSearchType; }, 2}, {167, [] { return g->TomboKTSearchType; }, 2},
            {171, [] { return g->TomboKTSearchType; }, 5},     {175, [] { return g->TomboDKTSearchType; }, 2},
        };
        for (const auto& r : radios) {
            SCOPED_TRACE(r.item);
            sADMItem->SetBooleanValue(Item(d, r.item), true);
            UserChanged(d, r.item);
            EXPECT_EQ(r.value(), r.expected);
        }
        // Radios of one group are exclusive.
        EXPECT_TRUE(sADMItem->GetBooleanValue(Item(d, 150)));
        EXPECT_FALSE(sADMItem->GetBooleanValue(Item(d, 148)));
        sADMItem->SetIntValue(Item(d, 140), 4);
        UserChanged(d, 140);
        EXPECT_EQ(g->TomboWidthRepeat, 4);
        sADMItem->SetIntValue(Item(d, 142), 2);
        UserChanged(d, 142);
        EXPECT_EQ(g->TomboHeightRepeat, 2);
        // The opposite of the current value is picked, so the check cannot pass on a setting
        // nobody wrote.
        const bool adjust = !g->TomboSizeAdjust;
        sADMItem->SetBooleanValue(Item(d, 157), adjust);
        UserChanged(d, 157);
        EXPECT_EQ(g->TomboSizeAdjust, adjust);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_EQ(gOpened, 1);
}

// The teaching-point and edge-detection buttons open their dialogs; a
// cancelled dialog is no error.
TEST_F(TomboSection, TheSearchButtonsOpenTheirDialogs) {
    MarkedSign("buttons.svg");
    gDrive = [&](ADMDialogRef d) {
        MarkPage(d);
        gOthers.clear();
        // Both dialogs end up in the last branch of Drive, which notes the name and closes them.
        // That holds as long as neither has an item 224 or 221; otherwise Drive would take it for
        // the plot or the parameter dialog. The names are expected in the order of the two clicks.
        UserChanged(d, 224);
        UserChanged(d, 220);
        EXPECT_EQ(gOthers,
                  (std::vector<std::string>{"Trevani Teaching Point Select Dialog", "Trevani Edge Detect Dialog"}));
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_EQ(gOpened, 1);
    EXPECT_EQ(Alerts(), "");
}

// Plot to a file with the marks on, then again with the document's replot
// job applied: the job switches the marks on by itself and the bytes are the same.
TEST_F(TomboSection, AReplotJobOfAMarkedDocumentPlotsTheSameBytes) {
    MarkedSign("again.svg");
    const fs::path first = dir_ / "first.dat", second = dir_ / "second.dat";
    // The answer to the file dialog has to be queued before the menu command, one for each plot,
    // because the dialog comes up deep inside that call.
    host_->queueFileDialog(first.string());
    gDrive = [&](ADMDialogRef d) {
        MarkPage(d);
        UserChanged(d, 108);
        ASSERT_TRUE(IsGlobalValueTombo()) << Alerts();
        // Item 12 is Plot. The parameter dialog opens within this call and Drive presses its file
        // button, so the file is written by the time the plot dialog is closed on the next line.
        UserChanged(d, 12);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    // A stored job is the ground for the second half: without it there would be no entry to choose
    // in the list.
    ASSERT_TRUE(ExistCurrentFileInReplotJob("again.svg"));
    const std::string firstBytes = trvtest::ReadFile(first);
    // Checked before the comparison further down, where two empty files would count as equal.
    ASSERT_FALSE(firstBytes.empty()) << Alerts();
    // The mark rows of the square marks round 320 x 120 pt on this model.
    EXPECT_NE(firstBytes.find("JS4516,1693,1;JD5,3;"), std::string::npos) << firstBytes.substr(0, 120);

    host_->queueFileDialog(second.string());
    bool marks = false;
    gDrive = [&](ADMDialogRef d) {
        // GetEntry goes by entry ID, not by row. The replot job has ID 0 in this list; the
        // registered preset in the preset test has ID 1.
        ADMEntryRef job = sADMList->GetEntry(sADMItem->GetList(Item(d, 4)), 0);
        ASSERT_NE(job, nullptr);
        sADMEntry->Select(job, true);
        UserChanged(d, 5);
        // Read right after the job is applied. The mark button is not pressed in this function, so
        // marks that are on come from the job.
        marks = IsGlobalValueTombo();
        UserChanged(d, 12);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_TRUE(marks);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole plot files.
    EXPECT_TRUE(trvtest::ReadFile(second) == firstBytes);
    EXPECT_EQ(Alerts(), "");
}

// A registered preset that holds mark settings applies without a refusal:
// on a marked document its marks go on with its repeat and search values;
// without marks the search says so and the marks stay off.
TEST_F(TomboSection, AMarkPresetSwitchesTheMarksOnOrSaysWhyNot) {
    // The preset is written as a file named by its ID and entered in the preset list under the
    // same ID. Both have to be on disk and the list in g before the dialog opens, since the dialog
    // offers what the list names and then loads the file behind it.
    PresetSet preset;
    std::strcpy(preset.schemaVersion, "1.00");
    std::strcpy(preset.application.softwareName, "Illustrator");
    std::strcpy(preset.preset.presetId, "20250102030405007");
    std::strcpy(preset.preset.presetName, "Marked");
    CutSettingSet& c = preset.cutSetting;
    c.isSetCutSetting = true;
    c.widthMagnification = c.heightMagnification = 100;
    // With marks on, these copy counts turn into the repeats: 3 and 2 are expected in
    // TomboWidthRepeat and TomboHeightRepeat below.
    c.widthCopyCount = 3;
    c.heightCopyCount = 2;
    c.tombo.isTomboMode = true;
    c.tombo.tomboDetectionType = 1;
    c.tombo.tomboFirstSearchPos = 4;
    c.tombo.tomboContSearchPos = 2;
    std::string path, listPath;
    ASSERT_EQ(GetPresetJsonFilePath(preset.preset.presetId, path), 0);
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(OutputPresetJson(path.c_str(), &preset), 0);
    PresetPresetList entry;
    std::strcpy(entry.presetId, preset.preset.presetId);
    std::strcpy(entry.presetName, preset.preset.presetName);
    std::strcpy(g->Preset.presetListSet.schemaVersion, "1.00");
    g->Preset.presetListSet.presetList = {entry};
    ASSERT_EQ(GetPresetListJsonFilePath(listPath), 0);
    ASSERT_EQ(OutputPresetListJson(listPath.c_str()), 0);

    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "no marks");
        if (marked) {
            MarkedSign("preset.svg");
        } else {
            std::string error;
            ASSERT_TRUE(host_->openDocument(kSign, error)) << error;
        }
        // Starts as the opposite of what is expected, so the check after the menu command also
        // fails when the dialog never opened.
        bool on = !marked;
        gDrive = [&](ADMDialogRef d) {
            sADMEntry->Select(sADMList->GetEntry(sADMItem->GetList(Item(d, 4)), 1), true);
            // Drops messages from opening the document and the dialog, so that what remains was
            // raised by applying the preset.
            host_->clearAlerts();
            UserChanged(d, 5);
            on = IsGlobalValueTombo();
            // The stored values are looked at only when the marks went on; whether they should
            // have is checked after the dialog has closed.
            if (on) {
                EXPECT_EQ(g->TomboWidthRepeat, 3);
                EXPECT_EQ(g->TomboHeightRepeat, 2);
                EXPECT_EQ(g->TomboFirstSearchType, 4);
                EXPECT_EQ(g->TomboSecondSearchType, 2);
                EXPECT_EQ(g->PlotDlgTab, 2);
            }
            sADMItem->SendNotify(Item(d, 14), nullptr);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        EXPECT_EQ(on, marked);
        EXPECT_EQ(Alerts(), marked ? "" : std::string(Tag2Msg("<kTomboNotFoundMsg>")) + "\n");
    }
}

// Each failure leaves the marks off with the message of its code, the
// document as it was and no file written.
TEST_F(TomboSection, FailuresLeaveTheMarksOffWithTheirMessage) {
    struct Case {
        const char* name;
        const char* plotter;  // nullptr: the default model
        int32_t button;
        std::function<void()> document;  // on the opened sign
        int32_t code;
    };
    // Rows without a plotter keep the host that is running, and rows with one start a new host.
    // The default-model rows therefore have to stay in front: placed after a row with a plotter
    // they would run on that plotter.
    const Case cases[] = {
        {"no marks", nullptr, 108, [] {}, kQVTomboNotFoundErr},
        {"three marks of four", nullptr, 108,
         [this] {
             // Centres of the top left, top right and bottom left marks. The fourth at (360,40) is
             // missing, so the set must be refused as a whole and not taken for a smaller one.
             for (const AIRealPoint c : {AIRealPoint{40, 160}, AIRealPoint{360, 160}, AIRealPoint{40, 40}})
                 SpotSquare("TavoroQVRM", c, 14.17f);
         },
         kQVTomboNotFoundErr},
        {"designated layer of plain art", "<kKTWCutSeries>", 111, [] {}, kQVRoundRegisterMarkErr},
        {"teaching on art lower than 10 mm", "<kKTWCutSeries>", 109,
         [this] {
             // Replaces the opened sign, so the rectangle is the document's whole art. It is 22 pt
             // high, 22 * 25.4 / 72 or about 7.8 mm, and stays below 10 mm even with the 1 pt
             // stroke added.
             host_->newDocument();
             const auto* styles =
                 static_cast<const AIPathStyleSuite*>(host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion));
             AIArtHandle art = Rectangle(0, 0, 425, 22);
             AIPathStyle style{};
             ASSERT_EQ(styles->GetPathStyle(art, &style), kNoErr);
             style.strokePaint = true;
             style.stroke.color.kind = kGrayColor;
             style.stroke.color.c.g.gray = 1;
             style.stroke.width = 1;
             ASSERT_EQ(styles->SetPathStyle(art, &style), kNoErr);
         },
         kQVTeachingOffsetErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.plotter) {
            // A restart goes driver off, plug-in down, host released, new host started, driver
            // back on. The shutdown needs the plugin_ of the old host, which StartPlugin then
            // overwrites.
            WxSetModalDriver(nullptr);
            host_->shutdown(plugin_);
            host_.reset();
            ASSERT_NO_FATAL_FAILURE(
                trvtest::StartPlugin(host_, plugin_, PluginMain, trvtest::PlotPreferences({{"Plotter", c.plotter}})));
            WxSetModalDriver(Drive);
        }
        std::string error;
        ASSERT_TRUE(host_->openDocument(kSign, error)) << error;
        c.document();
        // Saved after the case has prepared its document, so the later comparison shows what the
        // dialog did and not what the preparation did.
        const std::string before = Saved("before.svg");
        host_->clearAlerts();
        const fs::path out = dir_ / "failed.dat";
        // An answer is waiting although nothing is to be plotted: a plot started by mistake would
        // then leave a file, which the last check of the loop looks for.
        host_->queueFileDialog(out.string());
        bool off = false;
        float sheet = -1;
        gDrive = [&](ADMDialogRef d) {
            sheet = g->CanNotReadSheetWidth;
            MarkPage(d);
            UserChanged(d, c.button);
            // The rows press three different buttons, so all three ways of having marks on have to
            // be ruled out, not just the common one.
            off = !IsGlobalValueTombo() && !IsTeachingMode() && !IsDesignatedLayerMode();
            EXPECT_EQ(g->CanNotReadSheetWidth, sheet);
            EXPECT_EQ(TextOf(d, 108), Tag2Msg("<kTomboOnButtonName>"));
            sADMItem->SendNotify(Item(d, 14), nullptr);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        EXPECT_TRUE(off);
        // The expected text is derived from the error code, so a reworded message needs no change
        // here. It is searched for among the alerts, not compared, so further messages beside it
        // are allowed.
        EXPECT_NE(Alerts().find(Tag2Msg(ErrorTagOf(c.code))), std::string::npos) << Alerts();
        EXPECT_EQ(Saved("after.svg"), before);
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace

namespace {

// Swaps the message table of the running plug-in. It has to be called after StartPlugin, because g
// must exist, and before the dialog opens, because the dialog takes its texts from the table. The
// file is read with the system encoding of the language. If reading fails, the old table is
// already gone and the test stops.
void UseLanguage(const char* language, const char* file) {
    FreeLanguageTable();
    std::snprintf(g->UILanguage, sizeof g->UILanguage, "%s", language);
    std::vector<LanguageEntry> entries;
    ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language" / file).c_str(), false, entries,
                               SystemEncodingForLanguage(language)),
              0);
    SetLanguageTable(entries);
}

// The designated layer is chosen from the page's list and found by its whole
// title, up to the longest the layer table holds and beyond (the table keeps
// its first 101 bytes).
TEST_F(TomboSection, TheDesignatedLayerIsFoundByItsWholeTitle) {
    const struct {
        const char* name;
        std::string title;
    } cases[] = {
        {"100 bytes", std::string(100, 'm')},
        {"101 bytes", std::string(100, 'm') + "x"},
        {"150 bytes", std::string(100, 'm') + std::string(50, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each title, so the layer chosen in one round cannot be found again in the
        // next.
        WxSetModalDriver(nullptr);
        host_->shutdown(plugin_);
        host_.reset();
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(host_, plugin_, PluginMain,
                                                     trvtest::PlotPreferences({{"Plotter", "<kKTWCutSeries>"}})));
        WxSetModalDriver(Drive);
        std::string error;
        ASSERT_TRUE(host_->openDocument(kSign, error)) << error;
        ASSERT_NO_FATAL_FAILURE(MarksLayer(c.title));
        bool shown = false;
        gDrive = [&](ADMDialogRef d) {
            MarkPage(d);
            ADMListRef list = sADMItem->GetList(Item(d, 113));
            // The entry is found by the start of its text and not by the whole title, since the
            // list may show a shortened one. No layer of the sign may begin with "mmmm".
            for (int32_t i = 0; i < sADMList->NumberOfEntries(list); ++i) {
                ADMEntryRef e = sADMList->IndexEntry(list, i);
                char text[512] = {};
                sADMEntry->GetText(e, text, sizeof text);
                if (std::string(text).rfind("mmmm", 0) == 0) sADMEntry->Select(e, true);
            }
            // The list is notified before the button, so that the chosen layer is stored by the
            // time the search starts. Pressed the other way round, the search would use the layer
            // chosen before.
            UserChanged(d, 113);
            UserChanged(d, 111);
            EXPECT_TRUE(IsGlobalValueTombo()) << Alerts();
            EXPECT_EQ(gTomboRecog.DesignatedLayerTomboCount, 3);
            // The title of 150 bytes is kept as its first 101, the hundred m and one x, which is
            // the same as the whole title of 101 bytes. The three marks still have to be found
            // from the layer itself.
            EXPECT_EQ(std::string(g->DesignatedLayerName), c.title.substr(0, 101));
            shown = true;
            sADMItem->SendNotify(Item(d, 14), nullptr);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        EXPECT_TRUE(shown);
        EXPECT_EQ(Alerts(), "");
    }
}

// The mark page switched on in each of its three ways, in English and in
// Japanese, looked at: build/screenshots/mark-page-*.png. What the page
// shows for the mode, and the view's aids from what was recognised.
TEST_F(TomboSection, TheMarkPageInEachModeAndLanguage) {
    struct Mode {
        const char* name;
        const char* plotter;
        int32_t button;
        std::function<void()> document;
        std::function<void(ADMDialogRef)> expect;
    };
    // Each row prepares the document, names the button that switches its mode on and checks what
    // the page shows then. The plotter decides which buttons are of use: teaching and the
    // designated layer are tried on another model than plain marks.
    const Mode modes[] = {
        {"marks", nullptr, 108,
         [this] {
             host_->selectAll(false);
             AIArtHandle rect = Rectangle(40, 40, 360, 160);
             ASSERT_EQ(Art()->SetArtUserAttr(rect, kArtSelected, kArtSelected), kNoErr);
             ASSERT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
         },
         [](ADMDialogRef d) {
             EXPECT_TRUE(Visible(d, 114));
             EXPECT_FALSE(Visible(d, 115));
             EXPECT_FALSE(Visible(d, 109));
         }},
        {"teaching", "<kKTWCutSeries>", 109, [] {},
         [](ADMDialogRef d) {
             EXPECT_FALSE(Visible(d, 114));
             EXPECT_TRUE(Visible(d, 115));
             EXPECT_TRUE(Visible(d, 116));
             EXPECT_EQ(TextOf(d, 108), Tag2Msg("<kTomboTeachingOffButtonName>"));
         }},
        {"designated-layer", "<kKTWCutSeries>", 111, [this] { MarksLayer("Marks"); },
         [](ADMDialogRef d) {
             EXPECT_EQ(gTomboRecog.DesignatedLayerTomboCount, 3);
             EXPECT_NE(gTomboRecog.DesignatedLayerOriginTombo, nullptr);
             EXPECT_EQ(TextOf(d, 108), Tag2Msg("<kTomboDesignatedLayerOffButtonName>"));
             EXPECT_FALSE(Visible(d, 113));
         }},
    };
    const struct {
        const char* language;
        const char* file;
    } languages[] = {{"ENGLISH", "MacEnglish.tfd"}, {"JAPANESE", "MacJapanese.tfd"}};
    // Three modes in two languages make six runs, each with a new host, so that neither marks nor
    // message table are carried over.
    for (const Mode& m : modes) {
        for (const auto& l : languages) {
            SCOPED_TRACE(std::string(m.name) + " " + l.language);
            WxSetModalDriver(nullptr);
            host_->shutdown(plugin_);
            host_.reset();
            trvtest::Preferences prefs;
            if (m.plotter) prefs.push_back({"Plotter", m.plotter});
            ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(host_, plugin_, PluginMain, trvtest::PlotPreferences(prefs)));
            WxSetModalDriver(Drive);
            ASSERT_NO_FATAL_FAILURE(UseLanguage(l.language, l.file));
            std::string error;
            ASSERT_TRUE(host_->openDocument(kSign, error)) << error;
            m.document();
            bool shown = false;
            gDrive = [&](ADMDialogRef d) {
                MarkPage(d);
                // The designated layer has to be picked in the list before its button is pressed;
                // the other two modes find their marks without a choice.
                if (m.button == 111) {
                    ADMListRef list = sADMItem->GetList(Item(d, 113));
                    for (int32_t i = 0; i < sADMList->NumberOfEntries(list); ++i) {
                        ADMEntryRef e = sADMList->IndexEntry(list, i);
                        char text[256] = {};
                        sADMEntry->GetText(e, text, sizeof text);
                        if (std::string(text) == "Marks") sADMEntry->Select(e, true);
                    }
                    UserChanged(d, 113);
                }
                // Covers the three modes with one check, as IsGlobalValueTombo is expected to hold
                // in teaching and designated-layer mode too.
                UserChanged(d, m.button);
                ASSERT_TRUE(IsGlobalValueTombo()) << Alerts();
                m.expect(d);
                // The picture is taken only after the dialog has been drawn with the marks on;
                // earlier it could show the page as it was before the click.
                toolkittest::WaitUntilPainted(ToWxDialog(d));
                const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
                EXPECT_TRUE(shot.IsOk());
                // The fourth letter of the file name tells the languages apart: E in MacEnglish, J
                // in MacJapanese. The Japanese teaching picture is thus mark-page-teaching-ja.
                const std::string name = std::string("mark-page-") + m.name + (l.file[3] == 'J' ? "-ja" : "-en");
                EXPECT_FALSE(toolkittest::SaveScreenshot(shot, name).empty());
                shown = true;
                sADMItem->SendNotify(Item(d, 14), nullptr);
            };
            EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
            EXPECT_TRUE(shown);
        }
    }
}

}  // namespace

namespace {

// Square marks round a 320 x 120 pt rectangle with square separation marks
// halfway along its long edges: two areas side by side, a circle in the left
// one and a box in the right one.
const char* const kSeparatedSvg = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="400pt" height="200pt" viewBox="0 0 400 200" ah:colorModel="cmyk">
  <metadata><ah:swatches><ah:spot name="TavoroQVRM" color="cmyk 0 0 0 1 1"/></ah:swatches></metadata>
  <g ah:layer="1" ah:title="Layer 1">
    <circle cx="120" cy="100" r="30" fill="none" stroke="#000000" ah:stroke="gray 1"/>
    <path d="M 250 80 L 310 80 L 310 120 L 250 120 Z" fill="none" stroke="#000000" ah:stroke="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Registration Marks 1">
    <path d="M 25.826771 54.173229 L 25.826771 25.826771 L 54.173229 25.826771 L 54.173229 54.173229 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
    <path d="M 345.826772 54.173229 L 345.826772 25.826771 L 374.173228 25.826771 L 374.173228 54.173229 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
    <path d="M 25.826771 174.173228 L 25.826771 145.826772 L 54.173229 145.826772 L 54.173229 174.173228 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
    <path d="M 345.826772 174.173228 L 345.826772 145.826772 L 374.173228 145.826772 L 374.173228 174.173228 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
    <path d="M 185.826772 54.173229 L 185.826772 25.826771 L 214.173228 25.826771 L 214.173228 54.173229 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
    <path d="M 185.826772 174.173228 L 185.826772 145.826772 L 214.173228 145.826772 L 214.173228 174.173228 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
  </g>
</svg>
)";

// On the model whose separated marks are square, switching the marks on finds
// the two areas: the page offers the area to cut, and Plot to a file cuts the
// chosen one alone, inside its own window. The plotter on the loopback
// measures the marks, as the model asks.
TEST(TomboSectionSeparated, SquareSeparatedAreasArePlottedOneByOne) {
    REQUIRE_WX();
    const struct {
        int area;
        int minDowns, maxDowns;  // the circle is many short moves, the box four
        const char* art;         // expected in the job, when given
    } cases[] = {
        {1, 20, 1000, nullptr},
        {2, 4, 4,
         "PU1763.89,1411.11;\nPD1763.89,2822.22;\nPD3880.56,2822.22;\nPD3880.56,1411.11;\nPD1763.89,1411.11;\nPU;"},
    };
    // The mark distances in 0.01 mm: 320 x 120 pt.
    fakeplotter::TcpPlotter fake(fakeplotter::ScriptResponder({{"JO;", "11289,4233\r"}}));
    // The ports are shared by the whole test process, so the old ones are kept and put back after
    // the loop. Both plot ports lead to the fake plotter.
    const NetworkPorts saved = GetNetworkPorts();
    NetworkPorts ports = saved;
    ports.plot = ports.plotFlatbed = fake.Port();
    SetNetworkPorts(ports);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        // A fresh start each time: a second opening would bring back the last job's marks.
        trvtest::TempHome home;
        trvtest::TempDir dir;
        std::unique_ptr<arthost::Host> host;
        SPPluginRef plugin = nullptr;
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(
            host, plugin, PluginMain,
            trvtest::PlotPreferences(
                {{"Plotter", "\"<kKTWCutSeries>\""}, {"Command", "\"<ZRL-IIIc>\""}, {"StepSize", "\"0.01mm\""}})));
        g->CutRangeCheckFlag = false;
        // These settings send the plug-in's mark query to the fake plotter on the loopback. They
        // are set after StartPlugin, once g is there, and before the menu command.
        g->PortType = 2;
        g->IPAddressCheck = true;
        std::strcpy(g->IPAddress, "127.0.0.1");
        const fs::path svg = dir.path() / "separated.svg", answers = dir.path() / "answers.json",
                       out = dir.path() / "area.dat";
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the document is opened from it.
        std::ofstream(svg) << kSeparatedSvg;
        std::string error;
        ASSERT_TRUE(host->openDocument(svg, error)) << error;
        // The order of the items matters: the mark page, then marks on, then the area in item 159,
        // which is offered once the separated areas are found. Ending with 12 starts the plot, the
        // parameter dialog ends with its file button, and the last entry answers the plot dialog
        // when it is back.
        std::ofstream(answers) << R"({"dialogs": [
            {"dialog": "Trevani Plot Dialog", "items": [{"item": 177, "at": [120, 8]}, {"item": 108, "click": true},
                {"item": 159, "int": )"
                               << c.area << R"(}], "end": 12},
            {"dialog": "Trevani Plot Param Dialog", "id": 16063, "end": 4},
            {"dialog": "Trevani Plot Dialog", "end": 14}
        ]})";
        host->queueFileDialog(out.string());
        WxSetAnswersFile(answers.string());
        EXPECT_EQ(host->runMenu("Trevani Plot"), kNoErr);
        // An empty name takes the answers away again, so that dialogs of a later test are not
        // answered from this file.
        WxSetAnswersFile("");
        std::string alerts;
        for (const arthost::AlertRecord& a : host->alerts()) alerts += a.text + "\n";
        EXPECT_EQ(alerts, "");
        host->shutdown(plugin);
        const std::string bytes = trvtest::ReadFile(out);
        ASSERT_FALSE(bytes.empty());
        // Each area is half the marks' width: its window, in 0.01 mm.
        EXPECT_NE(bytes.find("IW0.00,0.00,5644.44,4233.33;"), std::string::npos) << bytes;
        // Pen-down moves tell the areas apart: the box gives exactly 4 and the circle at least 20.
        // A job with the wrong area, or with both, falls outside the range of its row.
        size_t downs = 0;
        for (size_t at = bytes.find("PD"); at != std::string::npos; at = bytes.find("PD", at + 2)) ++downs;
        EXPECT_GE(downs, static_cast<size_t>(c.minDowns)) << bytes;
        EXPECT_LE(downs, static_cast<size_t>(c.maxDowns)) << bytes;
        // In 0.01 mm from the lower left of the area: it starts halfway, at x 200, so the box's
        // left side at 250 is 50 pt in, or 1763.89. Its width of 60 pt adds 2116.67 and gives
        // 3880.56. Its lower edge lies 40 pt above the marks' lower line, 1411.11, and its upper
        // edge 80 pt, 2822.22.
        if (c.art) {
            EXPECT_NE(bytes.find(c.art), std::string::npos) << bytes;
        }
    }
    SetNetworkPorts(saved);
}

// Four square marks 320 x 120 pt apart, as kSeparatedSvg has them without
// its separation marks.
const char* const kFourMarksSvg = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="400pt" height="200pt" viewBox="0 0 400 200" ah:colorModel="cmyk">
  <metadata><ah:swatches><ah:spot name="TavoroQVRM" color="cmyk 0 0 0 1 1"/></ah:swatches></metadata>
  <g ah:layer="1" ah:title="Layer 1">
    <path d="M 250 80 L 310 80 L 310 120 L 250 120 Z" fill="none" stroke="#000000" ah:stroke="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Registration Marks 1">
    <path d="M 25.826771 54.173229 L 25.826771 25.826771 L 54.173229 25.826771 L 54.173229 54.173229 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
    <path d="M 345.826772 54.173229 L 345.826772 25.826771 L 374.173228 25.826771 L 374.173228 54.173229 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
    <path d="M 25.826771 174.173228 L 25.826771 145.826772 L 54.173229 145.826772 L 54.173229 174.173228 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
    <path d="M 345.826772 174.173228 L 345.826772 145.826772 L 374.173228 145.826772 L 374.173228 174.173228 Z" fill="#000" ah:fill="spot 0 TavoroQVRM" ah:stroke="none"/>
  </g>
</svg>
)";

// The plotter measures the marks as the sheet lies on it: turned a quarter,
// the 320 pt distance runs along the other axis. Marks switched on at each
// turn take the measure that fits the turned data and refuse the other (28687).
TEST(TomboSectionSeparated, TheMeasuredSheetIsTurnedWithTheJob) {
    REQUIRE_WX();
    // 320 pt are 112.89 mm and 120 pt are 42.33 mm, so the reply is 11289,4233 for an even number
    // of quarter turns and the swapped pair for an odd one. The two refused rows give each reply
    // at the wrong turn.
    const struct {
        int turns;  // clicks of the turn button, 90 degrees each
        const char* measured;
        bool fits;
    } cases[] = {
        {0, "11289,4233", true},  {1, "4233,11289", true},  {3, "4233,11289", true},
        {1, "11289,4233", false}, {0, "4233,11289", false}, {2, "11289,4233", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turns * 90 << " degrees, measured " << c.measured);
        // A new fake plotter in each round, because its reply is fixed when it is made. Its port
        // is new as well, so the ports are set and put back inside the loop.
        fakeplotter::TcpPlotter fake(fakeplotter::ScriptResponder({{"JO;", std::string(c.measured) + "\r"}}));
        const NetworkPorts saved = GetNetworkPorts();
        NetworkPorts ports = saved;
        ports.plot = ports.plotFlatbed = fake.Port();
        SetNetworkPorts(ports);
        trvtest::TempHome home;
        trvtest::TempDir dir;
        std::unique_ptr<arthost::Host> host;
        SPPluginRef plugin = nullptr;
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(
            host, plugin, PluginMain,
            trvtest::PlotPreferences(
                {{"Plotter", "\"<kKTWCutSeries>\""}, {"Command", "\"<ZRL-IIIc>\""}, {"StepSize", "\"0.01mm\""}})));
        g->CutRangeCheckFlag = false;
        g->PortType = 2;
        g->IPAddressCheck = true;
        std::strcpy(g->IPAddress, "127.0.0.1");
        const fs::path svg = dir.path() / "marks.svg", answers = dir.path() / "answers.json";
        std::ofstream(svg) << kFourMarksSvg;
        std::string error;
        ASSERT_TRUE(host->openDocument(svg, error)) << error;
        std::string turns;
        // One click per quarter turn, placed before the mark button in the answers, so the layout
        // is already turned when the marks are measured.
        for (int i = 0; i < c.turns; ++i) turns += R"({"item": 65, "click": true}, )";
        // Ends with 14, so nothing is plotted: the measure is asked for and judged when the marks
        // are switched on.
        std::ofstream(answers) << R"({"dialogs": [
            {"dialog": "Trevani Plot Dialog", "items": [)"
                               << turns << R"({"item": 177, "at": [120, 8]}, {"item": 108, "click": true}],
             "end": 14}
        ]})";
        WxSetAnswersFile(answers.string());
        EXPECT_EQ(host->runMenu("Trevani Plot"), kNoErr);
        WxSetAnswersFile("");
        std::string alerts;
        for (const arthost::AlertRecord& a : host->alerts()) alerts += a.text + "\n";
        // Confirms that the clicks arrived, three of them giving 270; without this a fitting
        // measure at an unturned layout would prove nothing. It is read before the shutdown, as
        // the alerts are.
        EXPECT_EQ(g->Rotation, c.turns * 90);
        if (c.fits) EXPECT_EQ(alerts, "");
        else EXPECT_NE(alerts.find(Tag2Msg(ErrorTagOf(kQVTomboSizeErr))), std::string::npos) << alerts;
        host->shutdown(plugin);
        SetNetworkPorts(saved);
    }
}

}  // namespace

namespace {

// Gives the variable settings to put in front of a shell command, with a blank at the end so the
// command can follow directly. The path goes between single quotes and must not contain one
// itself.
std::string HomeEnv(const fs::path& home) {
    const std::string h = home.string();
    return "HOME='" + h + "' XDG_CONFIG_HOME='" + h + "/.config' XDG_DATA_HOME='" + h + "/.local/share' ";
}

// The whole job through arthost with an answers file: the marks made round
// the panel's rectangle, Plot, the mark page, marks on, Plot to a file. The
// file holds the mark rows of the marks made and the art placed from them.
// The data's mark distance against the plotter's measure, in millimetres as
// the plotter reads them: 5 % off is refused (28687), either way.
TEST(TomboSectionMeasure, FivePercentOffIsTooFar) {
    // The difference is taken against the measured value: 210 to 200 is 10 / 200, exactly 5 %, and
    // refused, though against 210 it would be 4.8 %. 190.1 is off by 9.9 / 200, or 4.95 %, and
    // passes. A measure of 0 is accepted whatever the data say.
    const struct {
        double data, measured;
        bool fits;
    } cases[] = {{190.0, 200.0, false}, {210.0, 200.0, false}, {190.1, 200.0, true}, {209.9, 200.0, true},
                 {200.0, 200.0, true},  {100.0, 200.0, false}, {200.0, 0.0, true}};
    for (const auto& c : cases) {
        const float data = MillimetresF(c.data), measured = MillimetresF(c.measured);
        EXPECT_EQ(MarkDistanceFits(data, measured), c.fits) << c.data << " mm measured as " << c.measured << " mm";
    }
}

TEST(TomboSectionArtHost, MarksMadeThenPlottedFromTheMarkPageToAFile) {
    REQUIRE_WX();
    trvtest::TempDir dir;
    const fs::path bin = fs::path(TRV_BINARY_DIR) / "bin";
    const fs::path panel = dir.path() / "panel.svg";
    // The rectangle in this panel is already selected, so the mark command can run straight after
    // opening.
    std::ofstream(panel) << kPanelSvg;
    const fs::path answers = dir.path() / "answers.json", out = dir.path() / "marks.dat",
                   marked = dir.path() / "marked.svg";
    // The answers follow the order of the two menu commands: first the mark dialog with square
    // marks, then the plot dialog, its parameter dialog and the plot dialog once more to close it.
    std::ofstream(answers) << R"({"dialogs": [
        {"dialog": "Trevani Tombo Dialog", "id": 16064, "items": [{"item": 7, "click": true}], "end": 1},
        {"dialog": "Trevani Plot Dialog", "items": [{"item": 177, "at": [120, 8]}, {"item": 108, "click": true}],
         "end": 12},
        {"dialog": "Trevani Plot Param Dialog", "id": 16063, "end": 4},
        {"dialog": "Trevani Plot Dialog", "end": 14}
    ]})";
    const std::string common = " --pref 'Command=<ZRL-IIc>' ";
    // The home folder has to exist before the program starts, since its variables point there.
    fs::create_directories(dir.path() / "h1");
    // The menu commands are carried out in the order given, marks before plot, and the file
    // dialog's answer is set ahead of both. Output and errors go to a log, which is shown if the
    // run fails.
    const std::string run = HomeEnv(dir.path() / "h1") + "'" + (bin / "arthost").string() +
                            "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false --pref "
                            "CutRangeCheckFlag=false" +
                            common + "--open '" + panel.string() + "' --answers '" + answers.string() +
                            "' --file-dialog '" + out.string() + "' --menu 'Trevani Make Tombo' --menu 'Trevani Plot'" +
                            " --save '" + marked.string() + "' --alerts '" + (dir.path() / "alerts.txt").string() +
                            "' >'" + (dir.path() / "run.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << trvtest::ReadFile(dir.path() / "run.log");
    EXPECT_EQ(trvtest::ReadFile(dir.path() / "alerts.txt"), "");
    const std::string bytes = trvtest::ReadFile(out);
    ASSERT_FALSE(bytes.empty()) << trvtest::ReadFile(dir.path() / "run.log");
    // Square marks 320 x 120 pt apart on the default model: their distances in
    // 0.025 mm steps with size adjustment, the search types, the roll repeat;
    // the circle placed from the marks' corner (its right end 200 pt across
    // and 60 pt up from it).
    const std::string head = "IN;IP0,0,1,1;ZB1;JS4516,1693,1;JD5,3;JA0,0;PU2822.22,846.67;",
                      tail = "\nPU;\n;JR0,1,1;JE;";
    // In steps of 0.025 mm, 320 pt are 112.89 mm or 4515.6, rounded to 4516, and 120 pt are 42.33
    // mm or 1693.3, rounded to 1693. The pen position is not rounded to whole steps: 200 pt give
    // 2822.22 and 60 pt give 846.67.
    EXPECT_EQ(bytes.substr(0, head.size()), head) << bytes.substr(0, 120);
    // Guards the subtraction below: with fewer bytes than the tail has, the unsigned difference
    // would wrap round and substr would throw.
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail) << bytes.substr(bytes.size() - 60);
}

}  // namespace
