// The laser export on a live stand-in host: in print mode one print file in
// the hot folder, in laser mode one cut file in the UniDrive folder, each
// with the job's bounds path and no comment block, and the document as it
// was afterwards, also when the export fails.
#include "plugin/marks/ArtworkToolFixture.h"

#include "ExportDocuments.h"

#include "core/ErrorCodes.h"
#include "export/ExportPreview.h"
#include "export/LaserExportDialog.h"
#include "export/LaserOutput.h"
#include "export/RipExportState.h"
#include "toolkit/ToolkitTestHooks.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxAnswers.h"

#include <cstdlib>
#include <regex>
#include <tuple>

namespace {

using namespace artworktool;

// Gives each test a hot folder and a UniDrive folder inside the plugin folder. A test opens a
// document, picks a mode and leaves a script in `Body()`; nothing is exported until the command
// runs, opens its dialog and lets the script work the dialog's items. The settings live in the
// shared `g`, so the mode must be set before the command is run.
class TrotecLaserOutputTest : public Fixture {
  protected:
    // The base class comes first, because the lines after it already write into `g` and use
    // `plugins_`.
    void SetUp() override {
        Fixture::SetUp();
        OwnDialogItem() = 27;  // the layer list
        g->Model.Function.TrotecLaserOutput = true;
        // The export accepts the laser's command language; with another one it stops with a
        // message, as the bad input test shows.
        std::snprintf(g->Command, sizeof g->Command, "%s", "<Trotec_HP-GL>");
        // The space in the name is useful: it takes a path with a space through the folder field,
        // the history and the Ghostscript command line.
        hot_ = plugins_->path() / "hot folder";
        uniDrive_ = plugins_->path() / "unidrive";
        fs::create_directory(hot_);
        fs::create_directory(uniDrive_);
    }
    // Both flags are written each time, since tests that loop over the modes would otherwise keep
    // the flag of the round before.
    void PrintMode() {
        g->TLPrintOutputMode = true;
        g->TLLaserOutputMode = false;
    }
    void LaserMode() {
        g->TLPrintOutputMode = false;
        g->TLLaserOutputMode = true;
    }
    // Output into `folder`, typed into the folder field of the active mode;
    // Cancel after it when the output keeps the dialog open.
    void OutputInto(const fs::path& folder, bool thenCancel = false) {
        // The script runs later, inside the dialog, when the arguments of this call are gone, so
        // it holds copies of them. The mode, by contrast, is read from `g` at that later moment
        // and decides between field 11, the hot folder, and field 12, the UniDrive folder.
        Body() = [folder, thenCancel](ADMDialogRef d) {
            ADMItemRef path = sADMDialog->GetItem(d, g->TLPrintOutputMode ? 11 : 12);
            sADMItem->SetText(path, folder.c_str());
            // The notification stands for the user's edit of the field and has to precede the
            // press of item 4, Output. Item 5 is Cancel.
            sADMItem->SendNotify(path, nullptr);
            sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
            if (thenCancel) sADMItem->SendNotify(sADMDialog->GetItem(d, 5), nullptr);
        };
    }
    // Sorted, because a directory iterator gives its entries in no particular order.
    static std::vector<std::string> Files(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void OpenExport(const std::string& name) { Open(exporttest::WriteExportDocument(plugins_->path(), name).c_str()); }
    // Messages can come up through the toolkit or through the host, so both lists are joined. The
    // toolkit's stand first, whatever the order in which the messages appeared.
    std::vector<std::string> Shown() const {
        std::vector<std::string> all = toolkittest::Alerts();
        for (const auto& a : host_->alerts()) all.push_back(a.text);
        return all;
    }
    // Empties both sources that `Shown` joins; clearing one would let a message of an earlier case
    // count in the next.
    void ClearShown() {
        toolkittest::ClearAlerts();
        host_->clearAlerts();
    }
    // Serves as the text of failed checks, which are also reached with no message shown, hence the
    // guard before `front()`.
    std::string First() const { return Shown().empty() ? "" : Shown().front(); }
    fs::path hot_, uniDrive_;
};

TEST_F(TrotecLaserOutputTest, PrintModeWritesThePrintFileIntoTheHotFolderAndPutsTheDocumentBack) {
    OpenExport("laser.svg");
    // Taken before the export and compared with the document as saved afterwards, so any change
    // the export makes for its own use and fails to undo shows up.
    const std::string before = Saved();
    PrintMode();
    OutputInto(hot_);
    EXPECT_EQ(AsCommand(TrotecLaserOutput), kQVNoErr);
    EXPECT_TRUE(Shown().empty()) << First();
    const std::vector<std::string> files = Files(hot_);
    ASSERT_EQ(files.size(), 1u) << First();
    EXPECT_TRUE(std::regex_match(files[0], std::regex("PR_[0-9]{13}\\.eps"))) << files[0];
    EXPECT_TRUE(Files(uniDrive_).empty());
    const std::string print = trvtest::ReadFile(hot_ / files[0]);
    EXPECT_EQ(print.find("%Tavoro"), std::string::npos) << "no comment block for the laser";
    // The art's own bounds, the engraving and the cut layer together.
    EXPECT_NE(print.find("\n%%HiResBoundingBox: 20 80 250 160\n"), std::string::npos) << print.substr(0, 600);
    EXPECT_EQ(print.find("QVLaser_"), std::string::npos) << "the cut layer is not print data";
    EXPECT_EQ(Saved(), before);
    // The folder used goes to the front of the active mode's history, and the history of the other
    // mode stays empty.
    EXPECT_STREQ(g->TLOutputPathHistory[0], hot_.c_str());
    EXPECT_STREQ(g->TLUniDriveFolderPathHistory[0], "");
}

TEST_F(TrotecLaserOutputTest, LaserModeWritesTheCutFileIntoTheUniDriveFolderWithHairlinesInLaserColours) {
    OpenExport("laser.svg");
    const std::string before = Saved();
    LaserMode();
    OutputInto(uniDrive_);
    EXPECT_EQ(AsCommand(TrotecLaserOutput), kQVNoErr);
    EXPECT_TRUE(Shown().empty()) << First();
    const std::vector<std::string> files = Files(uniDrive_);
    ASSERT_EQ(files.size(), 1u) << First();
    EXPECT_TRUE(std::regex_match(files[0], std::regex("CT_[0-9]{13}\\.eps"))) << files[0];
    EXPECT_TRUE(Files(hot_).empty());
    const std::string cut = trvtest::ReadFile(uniDrive_ / files[0]);
    EXPECT_EQ(cut.find("%Tavoro"), std::string::npos);
    // The two names differ only in the case of one letter, and only the first is a laser colour.
    // That is why one path gets the 0.002 line width and the other keeps its 0.5.
    EXPECT_NE(cut.find("(QVLaser_Red)"), std::string::npos) << cut.substr(0, 800);
    EXPECT_NE(cut.find("(QVLaser_red)"), std::string::npos) << "a stroke keeps its colour";
    // The laser colour cuts along the hairline; the other stroke keeps its width.
    EXPECT_NE(cut.find("150 100 l\n150 160 l\nh\n0.002 setlinewidth"), std::string::npos) << cut;
    EXPECT_NE(cut.find("h\n0.5 setlinewidth 0 setlinecap 0 setlinejoin 4 setmiterlimit [] 0 setdash\nS1 setcolorspace"),
              std::string::npos)
        << cut;
    // The job's bounds as a hairline (four-colour, all components 0), written in RGB.
    EXPECT_NE(cut.find("20 80 m\n20 160 l\n250 160 l\n250 80 l\n20 80 l\nh\n0.002 setlinewidth 0 setlinecap 0 "
                       "setlinejoin 4 setmiterlimit [] 0 setdash\n1 1 1 setrgbcolor\nstroke\n"),
              std::string::npos)
        << cut;
    // The engraving's colour would appear as this four-colour fill or stroke setting, so its
    // absence shows that the engraving was left out of the cut file.
    EXPECT_EQ(cut.find("0 1 0 1 k"), std::string::npos) << "the engraving is not cut data";
    EXPECT_EQ(Saved(), before);
    EXPECT_STREQ(g->TLUniDriveFolderPathHistory[0], uniDrive_.c_str());
    EXPECT_STREQ(g->TLOutputPathHistory[0], "");
}

// The match is exact. A lower-case letter, a doubled space or the bare prefix is enough to fail,
// although each of these names starts like a laser colour. Five of the sixteen names are tried.
TEST_F(TrotecLaserOutputTest, OnlyTheSixteenLaserNamesCountAsLaserColours) {
    const struct {
        const char* name;
        bool laser;
    } cases[] = {
        {"QVLaser_Black", true},         {"QVLaser_Red", true},
        {"QVLaser_Desert Blue", true},   {"QVLaser_Forest Green", true},
        {"QVLaser_Yellow", true},        {"QVLaser_red", false},
        {"QVLaser_Desert  Blue", false}, {"QVLaser_", false},
        {"CutContour", false},           {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TLIsTrotecLaserColorName(c.name), c.laser) << c.name;
}

// The stamp is passed in, so the full path can be compared: PR_ for print, CT_ for cut, and one
// slash whether or not the folder ends with one.
TEST_F(TrotecLaserOutputTest, FileNamesJoinTheFolderOnceAndNameTheMode) {
    const struct {
        const char* folder;
        bool print;
        const char* path;
    } cases[] = {
        {"/jobs/hot", true, "/jobs/hot/PR_1219234501123.eps"},
        {"/jobs/hot/", true, "/jobs/hot/PR_1219234501123.eps"},
        {"/jobs/unidrive", false, "/jobs/unidrive/CT_1219234501123.eps"},
    };
    for (const auto& c : cases) EXPECT_EQ(TLDataPath(c.folder, c.print, "1219234501123"), c.path) << c.folder;
}

TEST_F(TrotecLaserOutputTest, GhostscriptReadsEachFileWithinItsBox) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gs is not installed";
    for (bool laser : {false, true}) {
        SCOPED_TRACE(laser ? "laser mode" : "print mode");
        OpenExport("laser.svg");
        laser ? LaserMode() : PrintMode();
        const fs::path folder = laser ? uniDrive_ : hot_;
        OutputInto(folder);
        ASSERT_EQ(AsCommand(TrotecLaserOutput), kQVNoErr);
        ASSERT_EQ(Files(folder).size(), 1u) << First();
        const fs::path out = plugins_->path() / "gs.txt";
        // The single quotes hold the path together, as the hot folder's name has a space.
        // Ghostscript's bbox device reports on standard error, so that stream has to be sent into
        // the file too.
        const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" +
                                    (folder / Files(folder)[0]).string() + "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const std::string said = trvtest::ReadFile(out);
        double l = 0, b = 0, r = 0, t = 0;
        // In the format each pair of percent signs stands for one in the text, so four are needed
        // to match the two that the search string on the same line spells out directly.
        ASSERT_EQ(std::sscanf(said.c_str() + said.find("%%HiResBoundingBox:"), "%%%%HiResBoundingBox: %lf %lf %lf %lf",
                              &l, &b, &r, &t),
                  4)
            << said;
        // The declared box is 20 80 250 160. Half a point is allowed on each side, because the
        // device measures the painted marks and a stroke reaches half its width beyond its path.
        EXPECT_GE(l, 19.5);
        EXPECT_GE(b, 79.5);
        EXPECT_LE(r, 250.5);
        EXPECT_LE(t, 160.5);
    }
}

// Each case has one thing wrong. The last one names the UniDrive folder that does exist, so that
// only the command language can be the cause of its message.
TEST_F(TrotecLaserOutputTest, BadInputShowsItsMessageLeavesNoFileAndPutsTheDocumentBack) {
    struct Case {
        const char* name;
        bool laser;
        const char* folder;  // under the test's folder; "" for an empty setting
        const char* command;
        const char* message;
    } cases[] = {
        {"a hot folder that does not exist", false, "missing", "<Trotec_HP-GL>", "<kTLOutputFolderNotFoundtMsg>"},
        {"a UniDrive folder that does not exist", true, "missing", "<Trotec_HP-GL>", "<kTLOutputFolderNotFoundtMsg>"},
        {"an empty UniDrive folder setting", true, "", "<Trotec_HP-GL>", "<kTLOutputFolderNotFoundtMsg>"},
        {"a command language other than the laser's", true, "unidrive", "<HP-GL>", "<kFunctionNotSupportMsg>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenExport("laser.svg");
        const std::string before = Saved();
        // The cases share one fixture, so messages left by the case before would spoil the count
        // of exactly one.
        ClearShown();
        std::snprintf(g->Command, sizeof g->Command, "%s", c.command);
        c.laser ? LaserMode() : PrintMode();
        // An empty entry must stay an empty path; joined to the plugin folder it would name that
        // existing folder instead. The script also presses Cancel, because a refused folder leaves
        // the dialog open and the command would not return.
        OutputInto(*c.folder ? plugins_->path() / c.folder : fs::path(), true);
        AsCommand(TrotecLaserOutput);
        ASSERT_EQ(Shown().size(), 1u);
        // The expected text is looked up from its tag, so the check doesn't depend on the wording
        // or the language in use.
        EXPECT_EQ(Shown()[0], Tag2Msg(c.message));
        EXPECT_TRUE(Files(hot_).empty());
        EXPECT_TRUE(Files(uniDrive_).empty());
        EXPECT_EQ(Saved(), before);
    }
}

// The dialog as a user sees it (build/screenshots/), in English and Japanese, in each mode.
TEST_F(TrotecLaserOutputTest, TheDialogIsLaidOutInEachLanguageAndMode) {
    for (const auto& [language, file, suffix] :
         {std::tuple{"ENGLISH", "MacEnglish.tfd", "en"}, std::tuple{"JAPANESE", "MacJapanese.tfd", "ja"}}) {
        for (bool laser : {false, true}) {
            SCOPED_TRACE(std::string(language) + (laser ? " laser" : " print"));
            UseLanguage(language, file);
            OpenExport("laser.svg");
            laser ? LaserMode() : PrintMode();
            std::string shot;
            // The items exist only while the dialog is open, so the script stores what it sees in
            // these variables and the checks follow after the command has returned.
            bool outputEnabled = false, laserFolderShown = false, hotFolderShown = false;
            // The name is built in the capture list, outside the lambda's body, because `suffix`
            // is a structured binding and C++17 doesn't let a lambda capture one.
            Body() = [&, name = std::string("laser-export-dialog-") + (laser ? "laser-" : "print-") +
                                suffix](ADMDialogRef d) {
                // The screenshot must wait for the first painting, or it could show a dialog that
                // is not drawn yet.
                toolkittest::WaitUntilPainted(ToWxDialog(d));
                shot = toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)), name);
                outputEnabled = sADMItem->IsEnabled(sADMDialog->GetItem(d, 4));
                hotFolderShown = sADMItem->IsVisible(sADMDialog->GetItem(d, 11));
                laserFolderShown = sADMItem->IsVisible(sADMDialog->GetItem(d, 12));
                // Leaves by Cancel, which still counts as success for the command and writes no
                // file into either folder.
                sADMItem->SendNotify(sADMDialog->GetItem(d, 5), nullptr);
            };
            EXPECT_EQ(AsCommand(TrotecLaserOutput), kQVNoErr);
            EXPECT_FALSE(shot.empty());
            EXPECT_TRUE(outputEnabled);
            EXPECT_EQ(hotFolderShown, !laser);
            EXPECT_EQ(laserFolderShown, laser);
            EXPECT_TRUE(Files(hot_).empty());
            EXPECT_TRUE(Files(uniDrive_).empty());
        }
    }
}

// The cut tab puts the job into the bed's corner at the view's top left and
// shows no engraving; the print tab puts it back at the origin.
TEST_F(TrotecLaserOutputTest, ThePreviewsCutTabMovesTheJobIntoTheBedsCorner) {
    OpenExport("laser.svg");
    LaserMode();
    // Fixes the dialog's size, and with it the size of the art view, so that the zoom can be
    // checked against a number.
    g->TLOutputDialogBounds = PrefRect{60, 60, 60 + kExportDialogWidth, 60 + kExportDialogHeight};
    // A bed of 1000 by 600 points, shown by its width, gives round figures for the expected
    // origins and the zoom.
    g->CanNotReadSheetWidth = 1000;
    g->CanNotReadSheetHeight = 600;
    std::strcpy(g->InitDispType, "<kInitDispSheetWidthRadio>");
    // The origins start at -1 because the print tab is expected to give 0; a value the script
    // never stored would otherwise pass.
    double zoom = 0, cutH = -1, cutV = -1, printH = -1, printV = -1;
    AIRealRect job{};
    int greenCut = -1, greenPrint = -1;
    // Green engraving in what the art view's draw procedure paints (not read
    // back from the display that tests beside this one share).
    auto green = [](ADMDialogRef d) {
        ADMItemRef item = sADMDialog->GetItem(d, 35);
        // Calls the item's own draw procedure on an off-screen surface of the view's size, so the
        // count comes from the same drawing code as the visible preview.
        const ADMItemDrawProc draw = sADMItem->GetDrawProc(item);
        const ExportPreviewState& s = PreviewStateOf(PreviewFamily::Laser);
        const std::vector<unsigned char> rgb =
            toolkittest::DrawnPixels(static_cast<int32_t>(s.width), static_cast<int32_t>(s.height),
                                     [&](ADMDrawerRef drawer) { draw(item, drawer); });
        int n = 0;
        // The pixels are three bytes each, red, green, blue. The thresholds leave a margin for
        // blended pixels at the edges of the engraving, which may or may not be counted.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i + 1] > 150 && rgb[i] < 100 && rgb[i + 2] < 100) ++n;
        return n;
    };
    Body() = [&](ADMDialogRef d) {
        wxWindow* dialog = ToWxDialog(d);
        toolkittest::WaitUntilPainted(dialog);
        const ExportPreviewState& s = PreviewStateOf(PreviewFamily::Laser);
        zoom = s.zoom;
        // Clicks halfway between a tab's two edges, 5 down from the top, and waits for the
        // repaint, so that the origins and the drawing read next belong to the new tab. Tab 0 is
        // print and tab 1 is cut.
        auto press = [&](int tab) {
            ToolkitSendMouse(sADMDialog->GetItem(d, 41), ToolkitMouseStep::Press,
                             (s.tabEdges[tab] + s.tabEdges[tab + 1]) / 2, 5);
            toolkittest::WaitUntilPainted(dialog);
        };
        press(1);
        // The origins are read while the tab is active, since the switch back to print overwrites
        // them.
        cutH = gRipExport.horizontalOrigin, cutV = gRipExport.verticalOrigin;
        job = PreviewJobOf(PreviewFamily::Laser).bounds;
        greenCut = green(d);
        // Going back to print after the cut tab checks that the shift is taken back, which a first
        // look at the print tab could not show.
        press(0);
        printH = gRipExport.horizontalOrigin, printV = gRipExport.verticalOrigin;
        greenPrint = green(d);
        toolkittest::SaveScreenshot(toolkittest::Screenshot(dialog), "laser-preview-print");
        sADMItem->SendNotify(sADMDialog->GetItem(d, 5), nullptr);
    };
    EXPECT_EQ(AsCommand(TrotecLaserOutput), kQVNoErr);
    EXPECT_NEAR(zoom, 329.0f / 1000, 1e-6);  // the bed's width fills the view
    // The origin moves by the bed's size less the job's. A job of 230 by 80 points gives 1000 -
    // 230 = 770 across and 600 - 80 = 520 up.
    EXPECT_NEAR(cutH, 1000 - (job.right - job.left), 1e-3);
    EXPECT_NEAR(cutV, 600 - (job.top - job.bottom), 1e-3);
    EXPECT_EQ(greenCut, 0);
    EXPECT_EQ(printH, 0);
    EXPECT_EQ(printV, 0);
    // 100 x 80 points of engraving at that zoom.
    EXPECT_NEAR(greenPrint, 100 * 80 * zoom * zoom, 100);
}

}  // namespace
