// The plot dialog with the preset and replot-job services, in the stand-in
// host with the real plug-in: Plot keeps a saved document's replot job (an
// untitled one gets none), End asks about changed settings, and the preset
// popup's Apply brings a preset's values into the dialog.
#include "../toolkit/ToolkitTestSupport.h"

#include "conditions/PresetFolders.h"
#include "conditions/PresetJson.h"
#include "conditions/PresetListJson.h"
#include "conditions/ReplotJob.h"
#include "core/Globals.h"
#include "entry/PluginMain.h"
#include "plot/PlotDialogState.h"
#include "plotdialogs/PlotParamDialog.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "toolkit/WxADMDialog.h"

#include <ArtHost.h>
#include <ArtHostDocument.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Work a test does inside the open plot dialog. The lambdas capture locals of the test body by
// reference, so a test assigns a new one before each menu run and TearDown drops the last.
std::function<void(ADMDialogRef)> gDrive;
// Counts dialogs that have item 224. The parameter dialogs and cautions that Drive answers itself
// are not included.
int gOpened = 0;
// Id of the button Drive presses in the parameter dialog: 1 plots, 4 plots to a file. A test that
// changes it relies on TearDown to put 1 back for the next one.
int32_t gParamButton = 1;
// The plot parameter dialog is answered with its Plot button (or the button
// the test names), which saves the job; anything else (cautions, alerts) is
// closed as by OK.
void Drive(ADMDialogRef dialog) {
    // Dialogs are told apart by the items they hold: 224 marks the plot dialog, and 221 is looked
    // at when 224 is missing. Drive is entered again while gDrive is still running, because
    // pressing Plot there opens the parameter dialog.
    if (!sADMDialog->GetItem(dialog, 224)) {
        if (sADMDialog->GetItem(dialog, 221))
            sADMItem->SendNotify(sADMDialog->GetItem(dialog, gParamButton), kADMUserChangedNotifier);
        else sADMDialog->EndModal(dialog, 1, false);
        return;
    }
    ++gOpened;
    if (gDrive) gDrive(dialog);
}

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void UserChanged(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }
// Stores the value before sending the notification, so that a handler reading the item on the
// change finds the new figure.
void Type(ADMDialogRef d, int32_t id, float v) {
    sADMItem->SetFloatValue(Item(d, id), v);
    UserChanged(d, id);
}

const std::string kSign = std::string(TRV_SOURCE_DIR) + "/examples/sign.svg";

// GoogleTest builds a new fixture object for each test, so home, host and folder start afresh. The
// driver, gDrive, gOpened and gParamButton are globals that outlive it, which is why SetUp and
// TearDown reset them by hand.
class PlotDialogReplot : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        // The home has to exist before the plug-in starts, so that the folders looked up from then
        // on lie in it and jobs of one test do not show up in another.
        home_ = std::make_unique<trvtest::TempHome>();
        // A fatal assertion inside a helper returns from that helper alone. The wrapper ends SetUp
        // too, before g is used below.
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(
            host_, plugin_, PluginMain,
            trvtest::PlotPreferences({{"ShowPresetSelectDlg", "false"}, {"ReplotSaveApply", "true"}})));
        g->CutRangeCheckFlag = false;
        g->ReplotSaveApply = true;
        g->ShowPresetSelectDlg = false;
        WxSetModalDriver(Drive);
        gOpened = 0;
        // The folder Jobs() lists: each saved job is a directory in it.
        model_ = GetReplotFolderPath(kReplotModelFolder);
        ASSERT_FALSE(model_.empty());
    }
    // Takes things down in reverse: first the driver, then the lambda whose captured locals are
    // gone by now, then the plug-in before the host that holds it. host_ is null when SetUp
    // stopped early.
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gDrive = nullptr;
        gParamButton = 1;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    // The example art, saved as `name` in the test's folder.
    fs::path OpenSaved(const char* name) {
        // The checks are EXPECT because ASSERT needs a function returning void; on a failure the
        // path is still returned and the test goes on.
        std::string error;
        EXPECT_TRUE(host_->openDocument(kSign, error)) << error;
        const fs::path file = dir_ / "docs" / name;
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(host_->saveDocument(file, error)) << error;
        return file;
    }
    // Lists the job directories, in whatever order the file system gives, so callers check the
    // size before using Jobs()[0]. A folder that does not exist yet sets ec instead of throwing
    // and counts as no jobs.
    std::vector<fs::path> Jobs() const {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(model_, ec))
            if (e.is_directory()) found.push_back(e.path());
        return found;
    }
    // Picks the yes/no questions out of the host's alert log. The log runs on until clearAlerts(),
    // so a test that counts them clears it first.
    std::vector<arthost::AlertRecord> Questions() const {
        std::vector<arthost::AlertRecord> found;
        for (const arthost::AlertRecord& a : host_->alerts())
            if (a.kind == "yesno") found.push_back(a);
        return found;
    }
    trvtest::TempDir dir_;
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    fs::path model_;
};

// Both plots are made in one opening of the dialog, and the job's files are read after each. The
// comparisons wait until the dialog has closed.
TEST_F(PlotDialogReplot, PlotOfASavedDocumentKeepsItsJobAndASecondPlotRefreshesIt) {
    OpenSaved("sign.svg");
    std::string firstSetting, firstInfo, secondSetting, secondInfo;
    gDrive = [&](ADMDialogRef d) {
        // Item 12 is Plot. The parameter dialog opens and is answered by Drive within this call,
        // so the job is on disk when it returns.
        UserChanged(d, 12);
        // A failing ASSERT in here leaves the lambda, not the test; the body after runMenu still
        // runs.
        ASSERT_EQ(Jobs().size(), 1u);
        const fs::path job = Jobs()[0];
        firstSetting = trvtest::ReadFile(job / kReplotOutputSettingName);
        firstInfo = trvtest::ReadFile(job / kReplotFileInfoName);
        // Another scale, a later millisecond: the same job takes both.
        Type(d, 34, 150);
        // Without the pause both saves could fall in the same millisecond, and the two file infos
        // would then be equal.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        UserChanged(d, 12);
        ASSERT_EQ(Jobs().size(), 1u);
        EXPECT_EQ(Jobs()[0], job);
        secondSetting = trvtest::ReadFile(job / kReplotOutputSettingName);
        secondInfo = trvtest::ReadFile(job / kReplotFileInfoName);
        // Item 14 is End. It is notified with a null notifier, unlike the buttons sent
        // kADMUserChangedNotifier.
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    ASSERT_EQ(gOpened, 1);
    EXPECT_NE(firstInfo.find("\"sign.svg\""), std::string::npos) << firstInfo;
    // The job's JSON writes each slash of the path as \/, which JSON allows, so the text searched
    // for needs the backslashes as well.
    EXPECT_NE(firstInfo.find("\\/docs\\/sign.svg\""), std::string::npos) << firstInfo;
    EXPECT_NE(secondSetting, firstSetting);
    EXPECT_NE(secondSetting.find("150"), std::string::npos) << secondSetting;
    EXPECT_NE(secondInfo, firstInfo);  // a new update date
    EXPECT_TRUE(ExistCurrentFileInReplotJob("sign.svg"));
    // The job is offered in the popup the next time the dialog opens.
    std::string entry;
    gDrive = [&](ADMDialogRef d) {
        ADMListRef list = sADMItem->GetList(Item(d, 4));
        // With no entry the text stays empty, and the check after the run reports it instead of a
        // null entry being read.
        if (ADMEntryRef e = sADMList->GetEntry(list, 0)) {
            char text[1024] = {};
            sADMEntry->GetText(e, text, sizeof text);
            entry = text;
        }
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_NE(entry.find("sign.svg"), std::string::npos) << entry;
}

// The second plot of a document, with its job applied from the popup, writes
// the bytes of the first: every length comes back from the job as it went in,
// also one that is no whole hundredth of a millimetre (a factory setting in
// points, a value typed in inches).
TEST_F(PlotDialogReplot, APlotWithTheDocumentsJobAppliedWritesTheSameBytes) {
    // Each set() writes into g and nothing here undoes it, so a case starts from what the earlier
    // ones left. The lengths are in points: 0.394 in * 72 = 28.368 pt, which is 10.0076 mm, and
    // 1/3 pt is about 0.1176 mm. Rounding either to hundredths of a millimetre would change it.
    const struct {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"factory settings", [] {}},
        {"head move height of 0.394 in", [] { g->HeadMoveHeightAdder = 28.368f; }},
        {"head move width of 0.197 in", [] { g->HeadMoveWidthAdder = 14.184f; }},
        {"head move of 1/3 pt", [] { g->HeadMoveHeightAdder = g->HeadMoveWidthAdder = 1.0f / 3; }},
        {"auto cut 0.5 in after the art",
         [] {
             g->AutoCut = true;
             g->AutoCutPosition = 36;
         }},
    };
    gParamButton = 4;  // the file
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // A name of its own for each case (again1, again2 and so on), so that a job left by an
        // earlier case cannot satisfy the check for this one.
        const std::string name = "again" + std::to_string(++n);
        OpenSaved((name + ".svg").c_str());
        const fs::path first = dir_ / (name + "-first.dat"), second = dir_ / (name + "-second.dat");
        // The answer is queued before the menu runs, because the chooser opens inside runMenu.
        host_->queueFileDialog(first.string());
        gDrive = [&](ADMDialogRef d) {
            UserChanged(d, 12);
            sADMItem->SendNotify(Item(d, 14), nullptr);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        ASSERT_TRUE(ExistCurrentFileInReplotJob((name + ".svg").c_str()));
        const std::string firstBytes = trvtest::ReadFile(first);
        ASSERT_FALSE(firstBytes.empty());

        host_->queueFileDialog(second.string());
        bool applied = false;
        gDrive = [&](ADMDialogRef d) {
            // Once the document has a job, the popup's first entry is taken to be that job.
            ADMEntryRef job = sADMList->GetEntry(sADMItem->GetList(Item(d, 4)), 0);
            ASSERT_NE(job, nullptr);
            sADMEntry->Select(job, true);
            UserChanged(d, 5);
            // Read while the dialog is open: 2 stands for an applied job, where the preset test
            // below finds 1 for an applied preset.
            applied = g->Preset.appliedState == 2;
            UserChanged(d, 12);
            sADMItem->SendNotify(Item(d, 14), nullptr);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        // Also fails when the lambda returned early for want of a job, since applied then keeps
        // its false.
        EXPECT_TRUE(applied);
        // The head moves end the files: their last bytes show the difference.
        const std::string secondBytes = trvtest::ReadFile(second);
        // Takes the last 40 bytes, or the whole text when it is shorter: 100 bytes start at 60, 30
        // bytes at 0. Comparing the tails gives a short, readable message, while the full
        // comparison goes through EXPECT_TRUE so that whole plot files are not printed.
        auto tail = [](const std::string& b) { return b.substr(b.size() > 40 ? b.size() - 40 : 0); };
        EXPECT_EQ(tail(secondBytes), tail(firstBytes));
        EXPECT_TRUE(secondBytes == firstBytes);
        for (const arthost::AlertRecord& a : host_->alerts()) ADD_FAILURE() << a.kind << ": " << a.text;
    }
}

TEST_F(PlotDialogReplot, NoJobForAnUntitledDocumentTheSelectionOnlyOrWithSavingOff) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* menu;
    };
    const Case cases[] = {
        {"untitled",
         [&] {
             std::string error;
             std::unique_ptr<arthost::Document> doc = arthost::readSvgDocument(kSign, error);
             ASSERT_TRUE(doc) << error;
             host_->adoptDocument(std::move(doc), "");
             // Clearing the path is what makes the adopted document an untitled one.
             host_->document()->filePath.clear();
         },
         "Trevani Plot"},
        {"saving off",
         [&] {
             OpenSaved("off.svg");
             g->ReplotSaveApply = false;
             // Switched off both in g and in the stored preference, so that it stays off whichever
             // of the two is read.
             ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "ReplotSaveApply", "false"), kNoErr);
         },
         "Trevani Plot"},
        {"selection only",
         [&] {
             OpenSaved("selected.svg");
             host_->selectAll(true);
         },
         "Trevani Select Plot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Counts plots that came back from the Plot button. Without this check an empty job folder
        // would also pass if the dialog had not opened at all.
        int plots = 0;
        gDrive = [&](ADMDialogRef d) {
            UserChanged(d, 12);
            ++plots;
            sADMItem->SendNotify(Item(d, 14), nullptr);
        };
        host_->runMenu(c.menu);
        EXPECT_EQ(plots, 1);
        EXPECT_TRUE(Jobs().empty());
    }
}

TEST_F(PlotDialogReplot, EndAsksAboutChangedSettingsOnlyAndSavesOnYes) {
    g->ReplotTempSave = true;
    struct Case {
        const char* name;
        float scale;  // 0: unchanged
        bool yes;
        size_t questions;
        size_t jobs;
    };
    // jobs is the total in the folder, which is not emptied between cases, so the case that saves
    // comes last. Its 175 differs from the 160 before it, so it is a change even if 160 has stayed
    // in the settings.
    const Case cases[] = {
        {"unchanged", 0, true, 0, 0},
        {"changed, no", 160, false, 1, 0},
        {"changed, yes", 175, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSaved("end.svg");
        host_->clearAlerts();
        // An answer is queued just where a question is expected, so that none is left over for a
        // later case.
        if (c.questions) host_->queueYesNo(c.yes);
        gDrive = [&](ADMDialogRef d) {
            if (c.scale) Type(d, 34, c.scale);
            sADMItem->SendNotify(Item(d, 14), nullptr);
        };
        EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
        const std::vector<arthost::AlertRecord> asked = Questions();
        // Fatal, because the text of the first question is read next.
        ASSERT_EQ(asked.size(), c.questions);
        if (!asked.empty()) {
            EXPECT_NE(asked[0].text.find("end.svg"), std::string::npos) << asked[0].text;
        }
        EXPECT_EQ(Jobs().size(), c.jobs);
        if (c.jobs) {
            EXPECT_NE(trvtest::ReadFile(Jobs()[0] / kReplotOutputSettingName).find("175"), std::string::npos);
        }
    }
}

// A job's texts come in UTF-8 and go to the settings in the interface's
// encoding; one longer than its field is cut on a character, never inside one.
TEST_F(PlotDialogReplot, AJobsLongJapaneseNamesReachTheSettingsWholeCharactersOnly) {
    // Kept as a copy, since the buffer in g is overwritten next and has to be restored at the end.
    const std::string language = g->UILanguage;
    std::snprintf(g->UILanguage, sizeof g->UILanguage, "%s", "JAPANESE");
    std::string kanji;  // 40 times U+5207, two bytes in CP932
    for (int i = 0; i < 40; ++i) kanji += "\xE5\x88\x87";
    PresetSet job;
    job.cutSetting.isSetCutSetting = true;
    PlotCutConditionSet& c = job.plotCutCondition;
    // One ASCII letter first puts a two-byte character across the field's end.
    std::snprintf(c.cutConditionName, sizeof c.cutConditionName, "A%s", kanji.c_str());
    std::snprintf(c.cutConditionTool, sizeof c.cutConditionTool, "T%s", kanji.c_str());
    ASSERT_EQ(SetPresetValueToPlotParamDialog(job, false), 0);
    // The values are copied out of g here, so this table has to be built after the job has been
    // applied.
    const struct {
        const char* what;
        std::string value;
        size_t capacity;
        char first;
    } fields[] = {{"condition name", g->CutConditionName, sizeof g->CutConditionName, 'A'},
                  {"tool", g->PlotTool, sizeof g->PlotTool, 'T'}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        // One byte goes to the letter and one to the terminating null. A field of 33 bytes, for
        // example, holds (33 - 2) / 2 = 15 characters, 31 bytes with the letter; the byte left
        // over must stay unused, as it could take just half a character.
        const size_t whole = (f.capacity - 2) / 2;  // the characters after the letter that fit
        std::string expected(1, f.first);
        for (size_t i = 0; i < whole; ++i) expected += "\x90\xD8";
        EXPECT_EQ(f.value, expected);
    }
    std::snprintf(g->UILanguage, sizeof g->UILanguage, "%s", language.c_str());
}

// Writes a preset file and the list naming it, picks the preset in the popup and compares the
// settings with the values written. Then it deletes the file and applies the same entry again.
TEST_F(PlotDialogReplot, ApplyingAPresetFromThePopupSetsItsValues) {
    // Points per millimetre: the preset holds lengths in millimetres and the settings hold points,
    // so an offset of 10 becomes 28.3465.
    constexpr double k = 72.0 / 25.4;
    PresetSet preset;
    std::strcpy(preset.schemaVersion, "1.00");
    std::strcpy(preset.application.softwareName, "Illustrator");
    std::strcpy(preset.preset.presetId, "20250102030405006");
    std::strcpy(preset.preset.presetName, "Wide");
    // The width and height of each pair differ, so that two values swapped on the way would show.
    CutSettingSet& c = preset.cutSetting;
    c.isSetCutSetting = true;
    c.widthMagnification = 200;
    c.heightMagnification = 50;
    c.widthOffset = 10;
    c.heightOffset = 5;
    c.widthCopyCount = 2;
    c.heightCopyCount = 3;
    c.widthCopyMargin = 4;
    c.heightCopyMargin = 6;
    // A count of quarter turns: 1 is expected to arrive as a rotation of 90.
    c.rotate = 1;
    c.isMirror = true;
    c.isFrame = true;
    c.widthFrameMargin = 2;
    c.heightFrameMargin = 3;
    c.isCenterMark = true;
    c.markSize = 7;

    std::string path;
    ASSERT_EQ(GetPresetJsonFilePath(preset.preset.presetId, path), 0);
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(OutputPresetJson(path.c_str(), &preset), 0);
    PresetPresetList entry;
    // The same id as in the preset file. The file's path is made from the id, so this is what
    // leads from the popup entry to the file.
    std::strcpy(entry.presetId, preset.preset.presetId);
    std::strcpy(entry.presetName, preset.preset.presetName);
    PresetPresetListSet& list = g->Preset.presetListSet;
    std::strcpy(list.schemaVersion, "1.00");
    // OutputPresetListJson is given a path and no list, so the list has to be in g before the
    // call.
    list.presetList = {entry};
    std::string listPath;
    ASSERT_EQ(GetPresetListJsonFilePath(listPath), 0);
    ASSERT_EQ(OutputPresetListJson(listPath.c_str()), 0);

    struct Field {
        const char* name;
        double expected;
        // A function and not a value, so that the setting is read after Apply and not when the
        // table is built.
        std::function<double()> actual;
    };
    // Lengths are multiplied by k; percentages, counts, the angle and the switches are not. The
    // copy counts are read from gPlotDlg, the rest from g.
    const Field fields[] = {
        {"width magnification", 200, [] { return g->ObjectHScale; }},
        {"height magnification", 50, [] { return g->ObjectVScale; }},
        {"horizontal origin", 10 * k, [] { return g->ObjectHOrigin; }},
        {"vertical origin", 5 * k, [] { return g->ObjectVOrigin; }},
        {"copies across", 2, [] { return gPlotDlg.WidthCopyCount; }},
        {"copies down", 3, [] { return gPlotDlg.HeightCopyCount; }},
        {"horizontal space", 4 * k, [] { return g->HorizontalSpace; }},
        {"vertical space", 6 * k, [] { return g->VerticalSpace; }},
        {"turn", 90, [] { return g->Rotation; }},
        {"mirror", 1, [] { return g->Mirror ? 1 : 0; }},
        {"frame", 1, [] { return g->Frame ? 1 : 0; }},
        {"frame margin width", 2 * k, [] { return g->FrameMarginWidth; }},
        {"frame margin height", 3 * k, [] { return g->FrameMarginHeight; }},
        {"centre mark", 1, [] { return g->CenterMark ? 1 : 0; }},
        {"mark size", 7 * k, [] { return g->MarkSize; }},
    };

    OpenSaved("preset.svg");
    std::string popupText;
    std::vector<std::pair<const char*, double>> seen;
    gDrive = [&](ADMDialogRef d) {
        ADMListRef popup = sADMItem->GetList(Item(d, 4));
        // This document has no job, and the preset is expected as the second entry; the text read
        // below confirms that it is the right one.
        ADMEntryRef wide = sADMList->GetEntry(popup, 1);
        ASSERT_NE(wide, nullptr);
        char text[256] = {};
        sADMEntry->GetText(wide, text, sizeof text);
        popupText = text;
        sADMEntry->Select(wide, true);
        host_->clearAlerts();
        UserChanged(d, 5);
        // Collected before End is pressed, so that closing the dialog cannot affect what is
        // compared.
        for (const Field& f : fields) seen.emplace_back(f.name, f.actual());
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_EQ(popupText, "Wide");
    // Stops before the loop when the lambda returned early and seen is shorter than fields.
    ASSERT_EQ(seen.size(), std::size(fields));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i].second, fields[i].expected, 0.001) << seen[i].first;
    EXPECT_EQ(g->Preset.appliedState, 1);
    for (const arthost::AlertRecord& a : host_->alerts()) ADD_FAILURE() << a.kind << ": " << a.text;

    // A preset whose file has gone is reported once and changes nothing.
    fs::remove(path);
    // The list still names the preset, so the popup goes on offering it although its file is gone.
    const float scale = g->ObjectHScale;
    gDrive = [&](ADMDialogRef d) {
        // Picks a scale other than the current one, 100 after the preset's 200, so that a value
        // still coming from the preset would be noticed.
        g->ObjectHScale = scale == 100 ? 120 : 100;
        const float before = g->ObjectHScale;
        sADMEntry->Select(sADMList->GetEntry(sADMItem->GetList(Item(d, 4)), 1), true);
        host_->clearAlerts();
        UserChanged(d, 5);
        EXPECT_EQ(g->ObjectHScale, before);
        EXPECT_EQ(host_->alerts().size(), 1u);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
}

}  // namespace

namespace {

// Tile setup on the tiling page: free lines cutting the layout into 3 x 2 tiles.
void ThreeByTwoTiles(ADMDialogRef d) {
    g->PlotDlgTab = 1;
    UserChanged(d, 177);
    sADMItem->SetBooleanValue(Item(d, 92), true);
    UserChanged(d, 92);
    // Parks all 20 lines of both tables far outside the art, in rising order from 100000 to
    // 119000, so that just the lines set next cut the layout.
    for (int i = 0; i < 20; ++i) g->TileWidthTable[i] = g->TileHeightTable[i] = 100000.0f + 1000.0f * i;
    // Two lines at one and two thirds of the width: for origin 0 and width 300 they stand at 100
    // and 200. With the single line at half the height this gives (2 + 1) * (1 + 1) = 6 tiles.
    for (int i = 1; i < 3; ++i) g->TileWidthTable[i - 1] = g->ObjectHOrigin + gPlotDlg.ObjectWidth * i / 3;
    g->TileHeightTable[0] = g->ObjectVOrigin + gPlotDlg.ObjectHeight / 2;
    g->TilMark = true;
    UserChanged(d, 90);
}

TEST_F(PlotDialogReplot, TheDocumentsJobWithTilesMakesTheTilesAgainAndPlotsTheSameBytes) {
    gParamButton = 4;  // the file
    OpenSaved("tiles.svg");
    const fs::path first = dir_ / "tiles-first.dat", second = dir_ / "tiles-second.dat";
    host_->queueFileDialog(first.string());
    gDrive = [&](ADMDialogRef d) {
        ThreeByTwoTiles(d);
        ASSERT_EQ(g->TileCount, 6);
        UserChanged(d, 12);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    ASSERT_TRUE(ExistCurrentFileInReplotJob("tiles.svg"));
    const std::string firstBytes = trvtest::ReadFile(first);
    ASSERT_FALSE(firstBytes.empty());

    host_->queueFileDialog(second.string());
    int16_t tiles = 0;
    gDrive = [&](ADMDialogRef d) {
        ADMEntryRef job = sADMList->GetEntry(sADMItem->GetList(Item(d, 4)), 0);
        ASSERT_NE(job, nullptr);
        sADMEntry->Select(job, true);
        UserChanged(d, 5);
        // Read right after Apply, before plotting or End could change the count.
        tiles = g->TileCount;
        EXPECT_EQ(g->PlotMode, 3) << "the job's tiles are made again";
        UserChanged(d, 12);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_EQ(tiles, 6);
    EXPECT_TRUE(trvtest::ReadFile(second) == firstBytes);
    for (const arthost::AlertRecord& a : host_->alerts()) ADD_FAILURE() << a.kind << ": " << a.text;
}

// Equal tiles keep their size in the document's job: applying the job gives
// the tiling page the width and height the user typed.
TEST_F(PlotDialogReplot, TheDocumentsJobKeepsTheEqualTilesSize) {
    gParamButton = 4;  // the file
    OpenSaved("equal-tiles.svg");
    host_->queueFileDialog((dir_ / "equal-tiles.dat").string());
    float width = 0, height = 0;
    gDrive = [&](ADMDialogRef d) {
        g->PlotDlgTab = 1;
        UserChanged(d, 177);
        sADMItem->SetBooleanValue(Item(d, 91), true);
        UserChanged(d, 91);
        sADMItem->SetFloatValue(Item(d, 94), 90);
        UserChanged(d, 94);
        sADMItem->SetFloatValue(Item(d, 96), 70);
        UserChanged(d, 96);
        // The sizes are taken back from g and not assumed to be the 90 and 70 typed, so the
        // comparison does not depend on the unit g holds.
        width = g->TileAllWidth;
        height = g->TileAllHeight;
        UserChanged(d, 90);
        UserChanged(d, 12);
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    // A size of 0 here would match the zeroes set below and let the test pass without the job
    // restoring anything.
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    ASSERT_TRUE(ExistCurrentFileInReplotJob("equal-tiles.svg"));

    // Wiped between the runs, so that the sizes seen after Apply cannot be left over from the
    // first dialog.
    g->TileAllWidth = g->TileAllHeight = 0;
    float applied[2] = {};
    gDrive = [&](ADMDialogRef d) {
        ADMEntryRef job = sADMList->GetEntry(sADMItem->GetList(Item(d, 4)), 0);
        ASSERT_NE(job, nullptr);
        sADMEntry->Select(job, true);
        UserChanged(d, 5);
        applied[0] = g->TileAllWidth;
        applied[1] = g->TileAllHeight;
        sADMItem->SendNotify(Item(d, 14), nullptr);
    };
    EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr);
    EXPECT_NEAR(applied[0], width, 0.01);
    EXPECT_NEAR(applied[1], height, 0.01);
}

}  // namespace
