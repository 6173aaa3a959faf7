// The RIP export on a live stand-in host: the print and the cut file of a
// job in the hot folder under one stamp, each with its comment block after
// the header, the cut layers in spot colours of their own, one box for both
// files, and the document as it was afterwards, also when the export fails.
#include "plugin/marks/ArtworkToolFixture.h"

#include "ExportDocuments.h"

#include "core/ErrorCodes.h"
#include "export/ClampPressDlg.h"
#include "export/ExportPreview.h"
#include "export/RipExportDialog.h"
#include "export/RipExportState.h"
#include "toolkit/ToolkitTestHooks.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxAnswers.h"

#include <cstdlib>
#include <regex>
#include <tuple>

namespace {

using namespace artworktool;

constexpr float kTenMm = 28.346457f;

// Gives every test the same settings, which the expected comment blocks depend on: the 10 mm
// margins, for example, come back as "10.000000 10.000000" in the %TavoroCopy line, and the sheet
// feed switch as %TavoroSheetFeed: 1 in the cut file.
class LumivexOutputTest : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        OwnDialogItem() = 69;  // the layer list
        g->Model.Function.LumivexOutput = true;
        g->Model.Attribute.PrintCut = true;
        g->LXOutputWidthMargin = g->LXOutputHeightMargin = kTenMm;
        g->LXOutputSheetFeed = true;
        g->LXOutputAutoCut = false;
        g->LXOutputClampPress = false;
        std::strcpy(g->ClampPressPrint, "<kClampPressOffType>");
        std::strcpy(g->ClampPressCutEnds, "<kClampPressOffType>");
        std::strcpy(g->ClampPressCutInner, "<kClampPressOffType>");
        // The space in the folder's name is there on purpose of the shell commands below too: they
        // have to put the path in quotes.
        hot_ = plugins_->path() / "hot folder";
        fs::create_directory(hot_);
    }
    // Output into `folder` (the dialog's folder field); Cancel after it when
    // the output keeps the dialog open.
    void OutputInto(const fs::path& folder, bool thenCancel = false) {
        // The captures are copies because this code runs later, inside the modal dialog, when the
        // arguments of OutputInto are gone. Setting the text does not by itself act as typing
        // would, so the field is notified before Output (item 4) is pressed. Item 5 is Cancel.
        Body() = [folder, thenCancel](ADMDialogRef d) {
            ADMItemRef path = sADMDialog->GetItem(d, 8);
            sADMItem->SetText(path, folder.c_str());
            sADMItem->SendNotify(path, nullptr);
            sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
            if (thenCancel) sADMItem->SendNotify(sADMDialog->GetItem(d, 5), nullptr);
        };
    }
    std::vector<std::string> HotFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(hot_)) names.push_back(e.path().filename().string());
        // A directory is read in no fixed order. Once sorted, HWB_CU_ comes before HWB_PR_, so
        // files[0] is the cut file and files[1] the print file wherever a job writes both.
        std::sort(names.begin(), names.end());
        return names;
    }
    // What the host's temporary folder holds of ours.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        const fs::path tmp = fs::path(std::getenv("TMPDIR")) / "arthost";
        if (fs::exists(tmp))
            for (const auto& e : fs::directory_iterator(tmp))
                if (e.path().extension() == ".tvrpps" || e.path().extension() == ".tvrcps")
                    names.push_back(e.path().filename().string());
        return names;
    }
    void OpenExport(const std::string& name) { Open(exporttest::WriteExportDocument(plugins_->path(), name).c_str()); }
    // Every alert shown: the host's and the toolkit's.
    std::vector<std::string> Shown() const {
        // The toolkit's alerts come first and the host's after them, so the order in this list is
        // not the order in which they appeared.
        std::vector<std::string> all = toolkittest::Alerts();
        for (const auto& a : host_->alerts()) all.push_back(a.text);
        return all;
    }
    // Both lists keep growing until cleared. Tests that loop over several cases call this so that
    // one case's alert is not counted in the next.
    void ClearShown() {
        toolkittest::ClearAlerts();
        host_->clearAlerts();
    }
    fs::path hot_;
};

// Each line gets a CR, the last one included, so the result can be compared directly with what
// BlockOf returns.
std::string Block(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r";
    return s;
}

// The bytes after the header comments up to the end of the block.
std::string BlockOf(const std::string& eps) {
    // The 14 and 18 below are the lengths of these two markers with their line ends. The block
    // starts right after the first and ends with the second. If either is missing the result is
    // empty, which fails any comparison with an expected block.
    const size_t at = eps.find("%%EndComments\n");
    const size_t end = eps.find("%TavoroCommentEnd\r");
    if (at == std::string::npos || end == std::string::npos) return {};
    return eps.substr(at + 14, end + 18 - (at + 14));
}

// Runs the full job once and checks everything it touches. Only the print file carries
// %TavoroWaitTimer and %TavoroDataNo, and only the cut file has cut conditions and the sheet feed.
// The box follows from the art: half a millimetre is 1.4173 points, so art from 20, 80 to 250, 160
// gives 18.5827 78.5827 251.4173 161.4173.
TEST_F(LumivexOutputTest, PrintAndCutFilesArriveUnderOneStampAndTheDocumentStaysAsItWas) {
    OpenExport("print-and-cut.svg");
    // Taken before the export so that the same call afterwards can show the document unchanged,
    // byte for byte.
    const std::string before = Saved();
    OutputInto(hot_);
    EXPECT_EQ(AsCommand(LumivexOutput), kQVNoErr);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    const std::vector<std::string> files = HotFiles();
    ASSERT_EQ(files.size(), 2u) << (Shown().empty() ? "" : Shown().front());
    std::smatch m;
    // The stamp has 13 digits. It is taken from the cut file's name and then required in the print
    // file's name and in both comment blocks, which ties the pair together.
    ASSERT_TRUE(std::regex_match(files[0], m, std::regex("HWB_CU_01_([0-9]{13})\\.tvrcps"))) << files[0];
    const std::string stamp = m[1];
    EXPECT_EQ(files[1], "HWB_PR_01_" + stamp + ".tvrpps");
    const std::string cut = trvtest::ReadFile(hot_ / files[0]);
    const std::string print = trvtest::ReadFile(hot_ / files[1]);
    EXPECT_EQ(BlockOf(print),
              Block({"%TavoroCommentVersion: 2.0", "%TavoroDataType: HWB_PR_01_" + stamp,
                     "%TavoroCopy: 1 1 10.000000 10.000000", "%TavoroOffset: 0.000000 0.000000", "%TavoroMirror: 0",
                     "%TavoroRotation: 0", "%TavoroAutoCut: 0 0.000000 0", "%TavoroClampPress: 0 1 1 1",
                     "%TavoroWaitTimer: 0", "%TavoroDataNo: 1", "%TavoroCommentEnd"}));
    // Rows: Print (0), Cut (1), the CutContour strokes' own layer (2).
    EXPECT_EQ(BlockOf(cut), Block({"%TavoroCommentVersion: 2.0", "%TavoroDataType: HWB_CU_01_" + stamp,
                                   "%TavoroCopy: 1 1 10.000000 10.000000", "%TavoroOffset: 0.000000 0.000000",
                                   "%TavoroMirror: 0", "%TavoroRotation: 0", "%TavoroAutoCut: 0 0.000000 0",
                                   "%TavoroClampPress: 0 1 1 1", "%TavoroCutCondition: HWB_CD_1 [DF] -1 -1 -1.000000",
                                   "%TavoroCutCondition: HWB_CD_2 [DF] -1 -1 -1.000000", "%TavoroSheetFeed: 1",
                                   "%TavoroCommentEnd"}));
    // One box for both: the print layer and the cut layers, half a millimetre round.
    for (const std::string* eps : {&print, &cut})
        EXPECT_NE(eps->find("\n%%HiResBoundingBox: 18.5827 78.5827 251.4173 161.4173\n"), std::string::npos)
            << eps->substr(0, 500);
    // Each cut layer needs its own spot colour in the header, with the second on a %%+
    // continuation line. The same names appear in the %TavoroCutCondition lines, which is how a
    // tool is matched to its lines.
    EXPECT_NE(cut.find("\n%%DocumentCustomColors: (HWB_CD_1)\n%%+ (HWB_CD_2)\n"), std::string::npos)
        << cut.substr(0, 500);
    EXPECT_EQ(print.find("HWB_CD_"), std::string::npos);
    EXPECT_EQ(print.find("CutContour"), std::string::npos) << "the CutContour strokes are cut data";
    // The document's name as its file has it (Saved() above saved it as saved.svg).
    EXPECT_NE(print.find("\n%%Title: saved.svg\r%%BoundingBox"), std::string::npos);
    // The CR between title and box shows that the title line was rewritten, since the host's own
    // header lines end in LF.
    EXPECT_NE(cut.find("\n%%Title: saved.svg\r%%BoundingBox"), std::string::npos);
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_EQ(Saved(), before);
    // A successful export also puts its folder first in the history.
    EXPECT_STREQ(g->LXOutputPathHistory[0], hot_.c_str());
}

TEST_F(LumivexOutputTest, GhostscriptReadsBothFilesWithinTheirBox) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gs is not installed";
    OpenExport("print-and-cut.svg");
    OutputInto(hot_);
    ASSERT_EQ(AsCommand(LumivexOutput), kQVNoErr);
    ASSERT_EQ(HotFiles().size(), 2u);
    for (const std::string& name : HotFiles()) {
        SCOPED_TRACE(name);
        const fs::path out = plugins_->path() / "gs.txt";
        // The bbox device reports on stderr, so both streams go into the file that is read below.
        const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + (hot_ / name).string() +
                                    "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const std::string said = trvtest::ReadFile(out);
        double l = 0, b = 0, r = 0, t = 0;
        // In a scanf format %% stands for one percent sign, so four are needed to match the two in
        // the output.
        ASSERT_EQ(std::sscanf(said.c_str() + said.find("%%HiResBoundingBox:"), "%%%%HiResBoundingBox: %lf %lf %lf %lf",
                              &l, &b, &r, &t),
                  4)
            << said;
        // The limits are the declared box 18.5827 78.5827 251.4173 161.4173 moved outward by less
        // than a tenth of a point. This leaves room for rounding but catches marks that lie
        // outside the box.
        EXPECT_GE(l, 18.5);
        EXPECT_GE(b, 78.5);
        EXPECT_LE(r, 251.5);
        EXPECT_LE(t, 161.5);
    }
}

// Rows with tools: the cut file names each row's tool as the RIP does.
TEST_F(LumivexOutputTest, ToolsOfTheCutLayersGoIntoTheCutFileByTheirRipNames) {
    OpenExport("print-and-cut.svg");
    // Writes the choices straight into the export state while the dialog is open, then presses
    // Output. Row 0 is the print layer and gets no tool. Rows 1 and 2 become HWB_CD_1 and
    // HWB_CD_2, where CT3 is written as [CUT3] and HLF as [HALF] in place of the default [DF].
    Body() = [this](ADMDialogRef d) {
        gRipExport.conditionMode = 2;
        gRipExport.layers[1].condition = "CT3";
        gRipExport.layers[2].condition = "HLF";
        ADMItemRef path = sADMDialog->GetItem(d, 8);
        sADMItem->SetText(path, hot_.c_str());
        sADMItem->SendNotify(path, nullptr);
        sADMItem->SendNotify(sADMDialog->GetItem(d, 4), nullptr);
    };
    ASSERT_EQ(AsCommand(LumivexOutput), kQVNoErr);
    const std::vector<std::string> files = HotFiles();
    ASSERT_EQ(files.size(), 2u) << (Shown().empty() ? "" : Shown().front());
    const std::string cut = trvtest::ReadFile(hot_ / files[0]);
    EXPECT_NE(cut.find("\r%TavoroCutCondition: HWB_CD_1 [CUT3] -1 -1 -1.000000\r"
                       "%TavoroCutCondition: HWB_CD_2 [HALF] -1 -1 -1.000000\r"),
              std::string::npos);
}

// The dialog driven as a user's clicks drive it (answers): the layer option
// menu, a row's condition menu, a row's print switch.
TEST_F(LumivexOutputTest, ClicksOnTheLayerListChooseToolsAndSwitchPrinting) {
    const char* tools[] = {"CT1", "CT2", "CT3", "HLF"};
    // These are the tool names that the answers below pick from the condition menus, so they have
    // to be in the model before the dialog opens.
    for (size_t i = 0; i < 4; ++i)
        std::snprintf(g->Model.ToolList[i].Name, sizeof g->Model.ToolList[i].Name, "%s", tools[i]);
    const std::string folder = hot_.string();
    struct Case {
        // The number in the file names shows the kind of job: 01 when print and cut files are
        // written together, 02 when only one of them is. Switching off row 0 therefore turns
        // HWB_CU_01 into HWB_CU_02 and leaves no print file.
        const char* name;
        std::string items;
        std::vector<std::string> files;  // name patterns, sorted
        std::vector<std::string> lines;  // in the cut file
    } cases[] = {
        {"tools per layer",
         R"({"item": 70, "click": true, "menu": "A tool per layer"},
            {"item": 69, "row": 1, "at": [338, 8], "menu": "CT3"},
            {"item": 69, "row": 2, "at": [338, 8], "menu": "HLF"})",
         {"HWB_CU_01_[0-9]{13}\\.tvrcps", "HWB_PR_01_[0-9]{13}\\.tvrpps"},
         {"%TavoroCutCondition: HWB_CD_1 [CUT3] -1 -1 -1.000000\r%TavoroCutCondition: HWB_CD_2 [HALF] -1 -1 "
          "-1.000000\r"}},
        {"the print layer switched off",
         R"({"item": 69, "row": 0, "at": [10, 8]})",
         {"HWB_CU_02_[0-9]{13}\\.tvrcps"},
         {"%TavoroCutCondition: HWB_CD_1 [DF] -1 -1 -1.000000\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's files carry another stamp and would not be overwritten, so they
        // would spoil the count.
        for (const auto& e : fs::directory_iterator(hot_)) fs::remove(e.path());
        OpenExport("print-and-cut.svg");
        const fs::path answers = plugins_->path() / "answers.json";
        std::ofstream(answers)
            << R"({"dialogs": [{"dialog": "Trevani Lumivex Output Dialog", "items": [{"item": 8, "text": ")" << folder
            << "\"}, " << c.items << R"(], "end": 4}]})";
        // The fixture's own driver is taken out so that the answers file works the dialog. Below,
        // the answers are cleared and the driver is set again, because the later cases and tests
        // rely on it.
        WxSetModalDriver(nullptr);
        WxSetAnswersFile(answers.string());
        ClearShown();
        EXPECT_EQ(AsCommand(LumivexOutput), kQVNoErr);
        WxSetAnswersFile("");
        WxSetModalDriver(Drive);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        const std::vector<std::string> files = HotFiles();
        ASSERT_EQ(files.size(), c.files.size());
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(std::regex_match(files[i], std::regex(c.files[i]))) << files[i];
        // files[0] is the cut file in both cases: it sorts first beside a print file, and it is
        // the only file when printing is off.
        const std::string cut = trvtest::ReadFile(hot_ / files[0]);
        for (const std::string& line : c.lines) EXPECT_NE(cut.find(line), std::string::npos) << BlockOf(cut);
    }
}

TEST_F(LumivexOutputTest, APrintOnlyJobWritesOnlyThePrintFile) {
    OpenExport("print-and-cut.svg");
    g->Model.Attribute.PrintCut = false;  // nothing is cut on such a model
    OutputInto(hot_);
    EXPECT_EQ(AsCommand(LumivexOutput), kQVNoErr);
    const std::vector<std::string> files = HotFiles();
    ASSERT_EQ(files.size(), 1u) << (Shown().empty() ? "" : Shown().front());
    // The number is 02 because the print file comes alone.
    EXPECT_TRUE(std::regex_match(files[0], std::regex("HWB_PR_02_[0-9]{13}\\.tvrpps"))) << files[0];
}

TEST_F(LumivexOutputTest, BadInputShowsItsMessageLeavesNoFileAndPutsTheDocumentBack) {
    struct Case {
        const char* name;
        const char* document;
        bool missingFolder;
        // A null message means that one alert must appear but its text is not compared.
        const char* message;
    } cases[] = {
        {"a hot folder that does not exist", "print-and-cut.svg", true, "<kHotFolderNotFoundtMsg>"},
        {"an image the print file cannot hold", "print-and-image.svg", false, nullptr},
        {"nothing visible", "only-hidden.svg", false, "<kNoDataError2Msg>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenExport(c.document);
        const std::string before = Saved();
        ClearShown();
        // With a missing folder the dialog stays open after its alert, so Cancel has to follow or
        // the modal loop would not end. In the other two cases the dialog closes without it.
        OutputInto(c.missingFolder ? hot_ / "missing" : hot_, c.missingFolder);
        // The dialog shows its own failures; the command ends as usual.
        AsCommand(LumivexOutput);
        // Exactly one alert: a failure must be neither silent nor reported twice. The ASSERT also
        // protects the access to the first entry below.
        ASSERT_EQ(Shown().size(), 1u);
        if (c.message) {
            EXPECT_EQ(Shown()[0], Tag2Msg(c.message));
        }
        EXPECT_TRUE(HotFiles().empty()) << HotFiles().front();
        EXPECT_TRUE(Leftovers().empty());
        EXPECT_EQ(Saved(), before);
    }
}

// Chooses entry `index` of each clamp popup (print, cut ends, cut inner) and
// ends the dialog with `end`.
void ChooseClamps(int print, int ends, int inner, int32_t end) {
    // Item 10 belongs to the clamp dialog, where it is the popup for the inner cuts. A test that
    // goes on to the export dialog has to set 69 again.
    OwnDialogItem() = 10;
    Body() = [=](ADMDialogRef d) {
        const std::pair<int32_t, int> picks[] = {{5, print}, {8, ends}, {10, inner}};
        for (auto [id, index] : picks) {
            ADMItemRef popup = sADMDialog->GetItem(d, id);
            ADMEntryRef e = sADMList->IndexEntry(sADMItem->GetList(popup), index);
            // ASSERT leaves the enclosing function with a plain return, which is possible here
            // because the lambda returns nothing.
            ASSERT_NE(e, nullptr);
            sADMEntry->Select(e, true);
            // Selecting an entry from code is followed by a notification, as a user's choice would
            // be, so that the dialog takes over the value.
            sADMItem->SendNotify(popup, nullptr);
        }
        sADMItem->SendNotify(sADMDialog->GetItem(d, end), nullptr);
    };
    sADMDialog->Modal(g->PluginRef, "Trevani Clamp Press Setup Dialog", 16074, 0, ClampPressSetupDlgInitProc, nullptr,
                      0);
}

// Entries 0, 1 and 2 of a popup are High, Middle and Low. In the comment block they are written as
// 4, 3 and 2, and Off as 1, so the line reads 1 4 3 2 here: the leading 1 is the switch, followed
// by print, cut ends and cut inner.
TEST_F(LumivexOutputTest, TheClampPressDialogStoresItsThreeChoicesAndTheBlockWritesTheirNumbers) {
    // Run first, while all three settings are still Off, so a value stored despite Cancel would
    // show.
    ChooseClamps(0, 1, 2, 2);  // Cancel keeps what was
    EXPECT_STREQ(g->ClampPressPrint, "<kClampPressOffType>");
    EXPECT_STREQ(g->ClampPressCutInner, "<kClampPressOffType>");
    ChooseClamps(0, 1, 2, 1);
    EXPECT_STREQ(g->ClampPressPrint, "<kClampPressHighType>");
    EXPECT_STREQ(g->ClampPressCutEnds, "<kClampPressMiddleType>");
    EXPECT_STREQ(g->ClampPressCutInner, "<kClampPressLowType>");
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"ClampPressPrint", "<kClampPressHighType>"},
                                                          {"ClampPressCutEnds", "<kClampPressMiddleType>"},
                                                          {"ClampPressCutInner", "<kClampPressLowType>"}}) {
        bool stored = false;
        // The host's list holds every preference written so far, so the loop looks for a matching
        // key and value anywhere in it and does not rely on position.
        for (const auto& w : host_->preferenceWrites()) stored = stored || (w.key == key && w.value == value);
        EXPECT_TRUE(stored) << key;
    }
    OpenExport("print-and-cut.svg");
    g->LXOutputClampPress = true;
    OwnDialogItem() = 69;
    OutputInto(hot_);
    ASSERT_EQ(AsCommand(LumivexOutput), kQVNoErr);
    for (const std::string& name : HotFiles())
        EXPECT_NE(trvtest::ReadFile(hot_ / name).find("\r%TavoroClampPress: 1 4 3 2\r"), std::string::npos) << name;
}

// The dialogs as a user sees them (build/screenshots/), in English and Japanese.
TEST_F(LumivexOutputTest, TheDialogsAreLaidOutInEachLanguage) {
    for (const auto& [language, file, suffix] :
         {std::tuple{"ENGLISH", "MacEnglish.tfd", "en"}, std::tuple{"JAPANESE", "MacJapanese.tfd", "ja"}}) {
        SCOPED_TRACE(language);
        UseLanguage(language, file);
        std::strcpy(g->ClampPressPrint, "<kClampPressHighType>");
        std::strcpy(g->ClampPressCutEnds, "<kClampPressMiddleType>");
        OpenExport("print-and-cut.svg");
        OwnDialogItem() = 69;
        std::string shot;
        bool outputEnabled = false;
        // The suffix is captured as a new std::string because a structured binding cannot be
        // captured by name in C++17, and because two C string pointers could not be joined with +.
        Body() = [&, suffix = std::string(suffix)](ADMDialogRef d) {
            toolkittest::WaitUntilPainted(ToWxDialog(d));
            shot = toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)), "rip-export-dialog-" + suffix);
            // Read while the dialog is still open and checked after it has ended, since the item
            // belongs to the dialog.
            outputEnabled = sADMItem->IsEnabled(sADMDialog->GetItem(d, 4));
            sADMItem->SendNotify(sADMDialog->GetItem(d, 5), nullptr);
        };
        EXPECT_EQ(AsCommand(LumivexOutput), kQVNoErr);
        EXPECT_FALSE(shot.empty());
        EXPECT_TRUE(outputEnabled);
        // Item 5 cancelled the dialog, so merely opening it must not write a file.
        EXPECT_TRUE(HotFiles().empty());
        OwnDialogItem() = 10;
        // Emptied so that the last check speaks for the clamp dialog's screenshot and not for the
        // earlier one.
        shot.clear();
        Body() = [&, suffix = std::string(suffix)](ADMDialogRef d) {
            toolkittest::WaitUntilPainted(ToWxDialog(d));
            shot = toolkittest::SaveScreenshot(toolkittest::Screenshot(ToWxDialog(d)), "clamp-press-dialog-" + suffix);
            sADMItem->SendNotify(sADMDialog->GetItem(d, 2), nullptr);
        };
        sADMDialog->Modal(g->PluginRef, "Trevani Clamp Press Setup Dialog", 16074, 0, ClampPressSetupDlgInitProc,
                          nullptr, 0);
        EXPECT_FALSE(shot.empty());
    }
}

// Red print ink and the grey of the cut view's hairlines in RGB pixels.
struct Ink {
    int red = 0, grey = 0;
};
// Counts pixels by loose thresholds, since smoothed edges have mixed colours. A pixel of 220, 30,
// 30 counts as red. One of 200, 200, 200 counts as grey because its channels lie within 24 of each
// other. White is left out by the limit of 235, while black would count as grey. An incomplete
// triple at the end is ignored.
Ink InkOf(const std::vector<unsigned char>& rgb) {
    Ink ink;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const int r = rgb[i], gr = rgb[i + 1], b = rgb[i + 2];
        if (r > 180 && gr < 90 && b < 90) ++ink.red;
        else if (std::abs(r - gr) < 24 && std::abs(gr - b) < 24 && r < 235) ++ink.grey;
    }
    return ink;
}

// What the art view's draw procedure paints at the preview's size: its own
// drawing, not read back from the display that tests beside this one share.
std::vector<unsigned char> ArtViewDrawing(ADMDialogRef d, int32_t id, PreviewFamily family) {
    // Takes the draw procedure from the item and runs it on a drawer of the preview's current
    // width and height. The dialog must still be open, and the result follows the tab and size
    // chosen at that moment.
    ADMItemRef item = sADMDialog->GetItem(d, id);
    const ADMItemDrawProc draw = sADMItem->GetDrawProc(item);
    const ExportPreviewState& s = PreviewStateOf(family);
    return toolkittest::DrawnPixels(static_cast<int32_t>(s.width), static_cast<int32_t>(s.height),
                                    [&](ADMDrawerRef drawer) { draw(item, drawer); });
}

ADMRect BoundsOf(ADMDialogRef d, int32_t id) {
    ADMRect r{};
    sADMItem->GetBoundsRect(sADMDialog->GetItem(d, id), &r);
    return r;
}

// The preview as a user works it: each tab at the object's zoom, then the
// resize box dragged out and back in past the design size.
TEST_F(LumivexOutputTest, ThePreviewShowsTheChosenLayersAndGrowsWithTheResizeBox) {
    for (const auto& [language, file, suffix] :
         {std::tuple{"ENGLISH", "MacEnglish.tfd", "en"}, std::tuple{"JAPANESE", "MacJapanese.tfd", "ja"}}) {
        SCOPED_TRACE(language);
        UseLanguage(language, file);
        OpenExport("print-and-cut.svg");
        OwnDialogItem() = 69;
        // Starts each language at the design size, because the expected positions below are design
        // positions plus the distance dragged.
        g->LXOutputDialogBounds = PrefRect{60, 60, 60 + kExportDialogWidth, 60 + kExportDialogHeight};
        Ink shown[3];
        ADMRect view{}, ok{}, box{}, vRuler{}, hRuler{}, local{}, back{};
        int64_t grownW = 0, grownH = 0, shrunkW = 0, shrunkH = 0;
        Body() = [&, suffix = std::string(suffix)](ADMDialogRef d) {
            wxWindow* dialog = ToWxDialog(d);
            toolkittest::WaitUntilPainted(dialog);
            sADMItem->SendNotify(sADMDialog->GetItem(d, 83), nullptr);
            // A reference to the live state, not a copy: the tab edges and the size read through
            // it change as the dialog is worked.
            const ExportPreviewState& s = PreviewStateOf(PreviewFamily::Rip);
            static const char* const kTabNames[] = {"print", "cut", "both"};
            for (int t = 0; t < 3; ++t) {
                // Clicks the middle of the tab, computed from the current edges, so the test does
                // not depend on how wide the labels are in either language.
                const int x = (s.tabEdges[t] + s.tabEdges[t + 1]) / 2;
                ToolkitSendMouse(sADMDialog->GetItem(d, 84), ToolkitMouseStep::Press, x, 5);
                toolkittest::WaitUntilPainted(dialog);
                shown[t] = InkOf(ArtViewDrawing(d, 78, PreviewFamily::Rip));
                toolkittest::SaveScreenshot(toolkittest::Screenshot(dialog),
                                            std::string("rip-preview-") + kTabNames[t] + "-" + suffix);
            }
            ADMItemRef resize = sADMDialog->GetItem(d, 75);
            ToolkitSendMouse(resize, ToolkitMouseStep::Press, 5, 5);
            // Mouse positions count from the corner of the resize box. From 5, 5 to 105, 55 is 100
            // to the right and 50 down, the two amounts that return in all the expected sizes.
            ToolkitSendMouse(resize, ToolkitMouseStep::Drag, 105, 55);
            // The box has moved with the pointer: the same place on the screen.
            ToolkitSendMouse(resize, ToolkitMouseStep::Release, 5, 5);
            toolkittest::WaitUntilPainted(dialog);
            sADMDialog->GetLocalRect(d, &local);
            view = BoundsOf(d, 78), ok = BoundsOf(d, 4), box = BoundsOf(d, 75);
            vRuler = BoundsOf(d, 77), hRuler = BoundsOf(d, 76);
            // Copied now because the second drag changes the state again.
            grownW = s.width, grownH = s.height;
            toolkittest::SaveScreenshot(toolkittest::Screenshot(dialog), "rip-preview-enlarged-" + suffix);
            ToolkitSendMouse(resize, ToolkitMouseStep::Press, 5, 5);
            // Far more than the 100 by 50 gained before, so the dialog must stop at its design
            // size instead of following the pointer.
            ToolkitSendMouse(resize, ToolkitMouseStep::Release, -400, -300);
            toolkittest::WaitUntilPainted(dialog);
            sADMDialog->GetLocalRect(d, &back);
            shrunkW = s.width, shrunkH = s.height;
            sADMItem->SendNotify(sADMDialog->GetItem(d, 5), nullptr);
        };
        ClearShown();
        EXPECT_EQ(AsCommand(LumivexOutput), kQVNoErr);
        EXPECT_EQ(Shown(), std::vector<std::string>{});
        EXPECT_GT(shown[0].red, 1000);
        // The print tab may show a few grey pixels from smoothed edges, so the limit is 20 and not
        // zero. The cut tab must have no red at all, and the third tab has to show both kinds.
        EXPECT_LT(shown[0].grey, 20);
        EXPECT_EQ(shown[1].red, 0);
        EXPECT_GT(shown[1].grey, 100);
        EXPECT_GT(shown[2].red, 1000);
        EXPECT_GT(shown[2].grey, 100);
        const struct {
            const char* name;
            // The wanted values are written as design position plus growth. The art view runs from
            // 16, 58 over 329 by 421 at design size, so its right edge moves from 345 to 445 and
            // its lower edge from 479 to 529, while its upper left corner stays.
            ADMRect got, want;
        } items[] = {
            {"art view grows", view, {16, 58, 16 + 329 + 100, 58 + 421 + 50}},
            {"Output moves right", ok, {680 + 100, 15, 766 + 100, 35}},
            {"resize box moves with the corner", box, {780 + 100, 520 + 50, 794 + 100, 534 + 50}},
            {"vertical ruler moves right and grows down", vRuler, {345 + 100, 58, 359 + 100, 479 + 50}},
            {"horizontal ruler moves down and grows right", hRuler, {16, 479 + 50, 345 + 100, 493 + 50}},
        };
        for (const auto& i : items) {
            SCOPED_TRACE(i.name);
            EXPECT_EQ(i.got.left, i.want.left);
            EXPECT_EQ(i.got.top, i.want.top);
            EXPECT_EQ(i.got.right, i.want.right);
            EXPECT_EQ(i.got.bottom, i.want.bottom);
        }
        EXPECT_EQ(local.right - local.left, kExportDialogWidth + 100);
        EXPECT_EQ(local.bottom - local.top, kExportDialogHeight + 50);
        // 329 + 100 and 421 + 50: the preview's own size follows the art view.
        EXPECT_EQ(grownW, 429);
        EXPECT_EQ(grownH, 471);
        EXPECT_EQ(back.right - back.left, kExportDialogWidth);
        EXPECT_EQ(back.bottom - back.top, kExportDialogHeight);
        EXPECT_EQ(shrunkW, 329);
        EXPECT_EQ(shrunkH, 421);
    }
}

// A copy far larger than the view at a high zoom (a 10 mm sheet shown whole
// with a 3000 point job): only what shows is drawn, so the view stays up and
// red to its edges instead of failing for an image of the whole copy.
TEST_F(LumivexOutputTest, ACopyLargerThanTheViewIsDrawnWhereItShows) {
    OpenExport("large-print.svg");
    OwnDialogItem() = 69;
    g->LXOutputDialogBounds = PrefRect{60, 60, 60 + kExportDialogWidth, 60 + kExportDialogHeight};
    // The small sheet forces a high zoom. The view is 329 wide and 421 high, so the width decides:
    // 329 / 28.346457 is about 11.6. At that zoom a job of 3000 points would be nearly 35000
    // pixels across.
    g->LXOutputSheetWidth = g->LXOutputSheetHeight = kTenMm;
    std::strcpy(g->InitDispType, "<kInitDispSheetSizeRadio>");
    double zoom = 0;
    Ink shown;
    int pixels = 0;
    Body() = [&](ADMDialogRef d) {
        toolkittest::WaitUntilPainted(ToWxDialog(d));
        const std::vector<unsigned char> drawn = ArtViewDrawing(d, 78, PreviewFamily::Rip);
        shown = InkOf(drawn);
        // Three bytes make one pixel, so this is the area of the view: 329 x 421 = 138509 at the
        // design size.
        pixels = static_cast<int>(drawn.size() / 3);
        zoom = PreviewStateOf(PreviewFamily::Rip).zoom;
        sADMItem->SendNotify(sADMDialog->GetItem(d, 5), nullptr);
    };
    ClearShown();
    EXPECT_EQ(AsCommand(LumivexOutput), kQVNoErr);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_NEAR(zoom, 329 / kTenMm, 1e-3);
    // The sheet's corner of the job fills the view but for the outside of the sheet.
    EXPECT_GT(shown.red, pixels / 2);
}

// A host that writes its EPS files with a TIFF preview (a DOS EPS): the
// block goes into the PostScript section and the header finds both
// sections again.
class LumivexOutputDosEpsTest : public LumivexOutputTest {
  protected:
    // Changes only this option, so the document, the settings and the way the dialog is driven are
    // the same as in the tests above.
    void AdjustHostOptions(arthost::Host::Options& options) override { options.epsTiffPreview = true; }
};

// Reads a header field with its lowest byte first, independent of the machine's own byte order.
uint32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}

// Checks the header against the file itself: the PostScript begins right after the 30 header
// bytes, the TIFF right after the PostScript, and the TIFF ends where the file ends. If the block
// were inserted without correcting the length and the preview's start, these sums would no longer
// meet.
TEST_F(LumivexOutputDosEpsTest, TheBlockGoesIntoThePostScriptAndTheHeaderFollowsIt) {
    OpenExport("print-and-cut.svg");
    OutputInto(hot_);
    ASSERT_EQ(AsCommand(LumivexOutput), kQVNoErr);
    ASSERT_EQ(HotFiles().size(), 2u);
    for (const std::string& name : HotFiles()) {
        SCOPED_TRACE(name);
        const std::string file = trvtest::ReadFile(hot_ / name);
        // Makes sure the header is complete before its fields are read.
        ASSERT_GE(file.size(), 30u);
        ASSERT_EQ(file.compare(0, 4, "\xC5\xD0\xD3\xC6"), 0);
        const uint32_t psAt = Le32(file, 4), psLength = Le32(file, 8);
        const uint32_t tiffAt = Le32(file, 20), tiffLength = Le32(file, 24);
        ASSERT_EQ(psAt, 30u);
        ASSERT_EQ(tiffAt, psAt + psLength);
        ASSERT_EQ(tiffAt + static_cast<size_t>(tiffLength), file.size());
        const std::string ps = file.substr(psAt, psLength);
        EXPECT_EQ(ps.compare(0, 4, "%!PS"), 0);
        EXPECT_NE(ps.find("%TavoroCommentEnd\r"), std::string::npos);
        // The length 4 is given because the TIFF marker ends in a NUL byte, which a plain literal
        // would lose.
        EXPECT_EQ(file.compare(tiffAt, 4, std::string("II*\0", 4)), 0);
        // Only the reading by Ghostscript is left out when it is not installed. The header checks
        // above have already run for this file.
        if (std::system("gs --version >/dev/null 2>&1") != 0) continue;
        const fs::path out = plugins_->path() / "gs.txt";
        const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + (hot_ / name).string() +
                                    "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const std::string said = trvtest::ReadFile(out);
        EXPECT_NE(said.find("%%HiResBoundingBox:"), std::string::npos) << said;
        EXPECT_EQ(said.find("Error"), std::string::npos) << said;
    }
}

}  // namespace
