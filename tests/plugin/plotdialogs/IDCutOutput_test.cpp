// ID-cut output as a user runs it: the Plot menu, the plot dialog's Plot
// button, the parameter dialog's hot folder and ID-cut button, in the host
// and through arthost with an answers file. The cut data and the print file
// arrive in the hot folder under one stamp, the print file with its comment
// block, Ghostscript reads it within its box, and the document is as it was
// afterwards, also when the output fails.
#include "../toolkit/ToolkitTestSupport.h"

#include "core/ErrorCodes.h"
#include "core/Globals.h"
#include "entry/PluginMain.h"
#include "export/RipExportState.h"
#include "export/RipFileNames.h"
#include "plotdialogs/IDCutOutput.h"
#include "plot/PlotDialogState.h"
#include "core/HostSuites.h"
#include "plot/JobState.h"
#include "core/Language.h"
#include "support/PluginHost.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "toolkit/WxADMDialog.h"

#include <ArtHost.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(IDCutFileNames, ThePrintFilePairsWithTheCutFileOnIDCutModels) {
    const struct {
        const char* name;
        bool idCutModel, print, cut;
        const char* folder;
        const char* printPath;
    } cases[] = {
        {"ID-cut model", true, true, true, "/hot", "/hot/HWB_PR_01_CUT.tvrpdf"},
        {"ID-cut model, print layers only", true, true, false, "/hot/", "/hot/HWB_PR_01_CUT.tvrpdf"},
        {"other model, print and cut", false, true, true, "/hot", "/hot/HWB_PR_01_NEW.tvrpdf"},
        {"other model, print only", false, true, false, "/hot", "/hot/HWB_PR_02_NEW.tvrpdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            RipFinalPath(c.folder, IDCutPrintDataName(c.idCutModel, c.print, c.cut, "CUT", "NEW"), kIDCutPdfExtension),
            c.printPath);
    }
    EXPECT_EQ(RipFinalPath("/a b/", RipDataName(false, true, true, "S"), kIDCutCutExtension),
              "/a b/HWB_CU_01_S.tvrzrl");
    EXPECT_EQ(RipFinalPath("/hot", IDCutPrintDataName(true, true, true, "S", "N"), kIDCutEpsExtension),
              "/hot/HWB_PR_01_S.tvrpps");
}

constexpr const char* kPrintAndCut = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- A printed rectangle and a non-printing cut layer around it. -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="300pt" height="200pt" viewBox="0 0 300 200" ah:rulerUnits="5" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Cut" ah:printed="0">
    <rect x="10" y="20" width="120" height="100" fill="none" stroke="#000000" stroke-width="0.5"
          ah:fill="none" ah:stroke="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Print">
    <rect x="20" y="30" width="100" height="80" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
  </g>
</svg>
)svg";

// The cut layer again, and a printed image the host's writers cannot hold:
// the print file fails after the cut file was written.
constexpr const char* kPrintFails = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="300pt" height="200pt" viewBox="0 0 300 200" ah:rulerUnits="5" ah:colorModel="cmyk">
  <g ah:layer="1" ah:title="Cut" ah:printed="0">
    <rect x="10" y="20" width="120" height="100" fill="none" stroke="#000000" stroke-width="0.5"
          ah:fill="none" ah:stroke="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Print">
    <rect x="20" y="30" width="100" height="80" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
    <image x="30" y="50" width="40" height="40" xlink:href="picture.png"/>
  </g>
</svg>
)svg";

std::function<void(ADMDialogRef)> gParam;
bool gIDCutEnded = false;
int gOthers = 0;
std::vector<std::string> gOtherTexts;

ADMItemRef Item(ADMDialogRef d, int32_t id) { return sADMDialog->GetItem(d, id); }
void Click(ADMDialogRef d, int32_t id) { sADMItem->SendNotify(Item(d, id), kADMUserChangedNotifier); }
bool IsPlotDialog(ADMDialogRef d) { return sADMDialog->GetItem(d, 224) != nullptr; }
bool IsParamDialog(ADMDialogRef d) { return !IsPlotDialog(d) && sADMDialog->GetItem(d, 221) != nullptr; }

int gPlots = 1;

// The plot dialog: Plot (gPlots times), then End unless the ID-cut output closed it.
void Drive(ADMDialogRef d) {
    if (IsPlotDialog(d)) {
        gIDCutEnded = false;
        for (int i = 0; i < gPlots && !gIDCutEnded; ++i) Click(d, 12);
        if (!gIDCutEnded) sADMItem->SendNotify(Item(d, 14), nullptr);
        return;
    }
    if (IsParamDialog(d)) {
        if (gParam) gParam(d);
        return;
    }
    ++gOthers;
    // The message dialogs hold their text in item 2.
    char text[512] = {};
    if (ADMItemRef t = Item(d, 2)) sADMItem->GetText(t, text, sizeof text);
    gOtherTexts.push_back(text);
    sADMDialog->EndModal(d, 1, false);
}

class IDCutOutputHost : public testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_WX();
        home_ = std::make_unique<trvtest::TempHome>();
        gParam = nullptr;
        gOthers = 0;
        gOtherTexts.clear();
        gPlots = 1;
        hot_ = dir_.path() / "hot folder";
        fs::create_directory(hot_);
        ASSERT_NO_FATAL_FAILURE(trvtest::StartPlugin(
            host_, plugin_, PluginMain,
            trvtest::PlotPreferences({{"Plotter", "\"<kKTWCutSeries>\""}, {"Command", "\"<ZRL-IIIc>\""}})));
        WxSetModalDriver(Drive);
    }
    void TearDown() override {
        WxSetModalDriver(nullptr);
        gParam = nullptr;
        if (host_) host_->shutdown(plugin_);
        host_.reset();
    }
    void Open(const char* text) {
        const fs::path file = dir_.path() / "job.svg";
        std::ofstream(file, std::ios::binary) << text;
        std::string error;
        ASSERT_TRUE(host_->openDocument(file.string(), error)) << error;
    }
    std::string Saved() {
        const fs::path file = dir_.path() / "saved.svg";
        std::string error;
        EXPECT_TRUE(host_->saveDocument(file, error)) << error;
        return trvtest::ReadFile(file);
    }
    // The ID-cut button with the hot folder typed in and the print format chosen.
    void IDCutInto(const fs::path& folder, int32_t formatRadio) {
        gParam = [folder, formatRadio](ADMDialogRef d) {
            Click(d, formatRadio);
            sADMItem->SetText(Item(d, 9), folder.c_str());
            Click(d, 9);
            gIDCutEnded = true;
            Click(d, 6);
            // A failed output keeps the dialog open.
            if (!gPlotDlg.IDCutOutputRequest) {
                gIDCutEnded = false;
                Click(d, 2);
            }
        };
    }
    void Run() { EXPECT_EQ(host_->runMenu("Trevani Plot"), kNoErr); }
    std::vector<std::string> HotFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(hot_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Alerts() const {
        std::string text;
        for (const std::string& a : toolkittest::Alerts()) text += a + "\n";
        for (const auto& a : host_->alerts()) text += a.text + "\n";
        return text;
    }
    std::unique_ptr<trvtest::TempHome> home_;
    trvtest::TempDir dir_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
    fs::path hot_;
};

// The block between the header (EPS) or the body (PDF) and its end line.
std::string BlockOf(const std::string& file) {
    const size_t at = file.find("%%TavoroCommentVersion:");
    const size_t end = file.find("%%TavoroCommentEnd\r");
    if (at == std::string::npos || end == std::string::npos) return {};
    return file.substr(at, end + 19 - at);
}

std::string Block(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r";
    return s;
}

TEST_F(IDCutOutputHost, CutDataAndPrintFileArriveUnderOneStampAndTheDocumentStaysAsItWas) {
    const struct {
        const char* name;
        int32_t radio;
        const char* extension;
    } cases[] = {{"EPS", 69, ".tvrpps"}, {"PDF", 70, ".tvrpdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& f : HotFiles()) fs::remove(hot_ / f);
        Open(kPrintAndCut);
        const std::string before = Saved();
        IDCutInto(hot_, c.radio);
        Run();
        EXPECT_EQ(Alerts(), "");
        const std::vector<std::string> files = HotFiles();
        ASSERT_EQ(files.size(), 2u) << Alerts();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(files[0], m, std::regex("HWB_CU_01_([0-9]{13})\\.tvrzrl"))) << files[0];
        const std::string stamp = m[1];
        EXPECT_EQ(files[1], "HWB_PR_01_" + stamp + c.extension);
        const std::string print = trvtest::ReadFile(hot_ / files[1]);
        EXPECT_EQ(BlockOf(print),
                  // The model's defaults: 10 mm spaces, line approximation, head
                  // withdrawal from the maximum height, two mark areas down.
                  Block({"%%TavoroCommentVersion: 3.1", "%%TavoroDataType: HWB_PR_01_" + stamp,
                         "%%TavoroCopy: 1 1 9.999839 9.999839", "%%TavoroOffset: 0.000000 0.000000",
                         "%%TavoroScale: 100.000000 100.000000", "%%TavoroMirror: 0", "%%TavoroRotation: 0",
                         "%%TavoroApproximate: 0", "%%TavoroHeadWithdrawal: 0 0 0 0.000000 1 9.999839",
                         "%%TavoroAutoCut: 0 0.000000 0", "%%TavoroSheetFeed: 0", "%%TavoroTomboSeparation: 0 0 2",
                         "%%TavoroTomboBackside: 0", "%%TavoroSeparationCut: 0", "%%TavoroCommentEnd"}))
            << print.substr(0, 600);
        if (std::string(c.name) == "PDF") {
            EXPECT_EQ(print.substr(print.size() - 25), "%%TavoroCommentEnd\r%%EOF\r");
            // Titled after the document, not after the host's temporary file.
            EXPECT_NE(print.find(" /Title (saved.svg) >>"), std::string::npos) << print.substr(print.size() - 300);
        } else {
            EXPECT_NE(print.find("%%EndComments\n%%TavoroCommentVersion"), std::string::npos);
            // The document's name as its file has it (Saved() above saved it as saved.svg).
            EXPECT_NE(print.find("\n%%Title: saved.svg\r%%BoundingBox"), std::string::npos) << print.substr(0, 300);
        }
        const std::string cut = trvtest::ReadFile(hot_ / files[0]);
        // Placed from the output box's lower left (40 units a millimetre): the
        // printed rectangle, then the cut layer's 0.5 mm inside the box; the
        // box's own rectangle is not cut.
        EXPECT_EQ(cut,
                  "IN;IP0,0,1,1;PU1290.00,1572.22;\nPD161.11,1572.22;\nPD161.11,161.11;\nPD1290.00,161.11;\n"
                  "PD1290.00,1572.22;\nPU;\nPU1431.11,1713.33;\nPD20.00,1713.33;\nPD20.00,20.00;\nPD1431.11,20.00;\n"
                  "PD1431.11,1713.33;\nPU;\n;");
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(gOthers, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(IDCutOutputHost, GhostscriptReadsThePrintFileWithinTheBoxOfPrintAndCutLayers) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gs is not installed";
    for (int32_t radio : {69, 70}) {
        SCOPED_TRACE(radio);
        for (const std::string& f : HotFiles()) fs::remove(hot_ / f);
        Open(kPrintAndCut);
        IDCutInto(hot_, radio);
        Run();
        const std::vector<std::string> files = HotFiles();
        ASSERT_EQ(files.size(), 2u) << Alerts();
        const fs::path out = dir_.path() / "gs.txt";
        const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + (hot_ / files[1]).string() +
                                    "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const std::string said = trvtest::ReadFile(out);
        const size_t at = said.find("%%HiResBoundingBox:");
        ASSERT_NE(at, std::string::npos) << said;
        double l = 0, b = 0, r = 0, t = 0;
        ASSERT_EQ(std::sscanf(said.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &l, &b, &r, &t), 4);
        // The declared box is that of the print and the cut layer, half a
        // millimetre round; a PDF's page starts at its lower left.
        const std::string print = trvtest::ReadFile(hot_ / files[1]);
        const bool eps = radio == 69;
        const size_t box = print.find(eps ? "%%HiResBoundingBox: " : "/MediaBox [");
        ASSERT_NE(box, std::string::npos);
        double dl = 0, db = 0, dr = 0, dt = 0;
        ASSERT_EQ(std::sscanf(print.c_str() + box,
                              eps ? "%%%%HiResBoundingBox: %lf %lf %lf %lf" : "/MediaBox [%lf %lf %lf %lf", &dl, &db,
                              &dr, &dt),
                  4);
        EXPECT_NEAR(dl, 8.5827, 1e-3);
        EXPECT_NEAR(db, 78.5827, 1e-3);
        EXPECT_NEAR(dr, 131.4173, 1e-3);
        EXPECT_NEAR(dt, 181.4173, 1e-3);
        if (!eps) {
            l += dl, r += dl, b += db, t += db;
        }
        // What Ghostscript paints is the printed rectangle, inside that box.
        EXPECT_NEAR(l, 20, 1.0);
        EXPECT_NEAR(r, 120, 1.0);
        EXPECT_NEAR(b, 90, 1.0);
        EXPECT_NEAR(t, 170, 1.0);
        TearDown();
        SetUp();
    }
}

// The auto cut after the job sits the box's height (scaled) and the auto-cut
// position above the job's origin, wherever copies would have put it.
TEST_F(IDCutOutputHost, TheAutoCutFollowsTheOutputBox) {
    Open(kPrintAndCut);
    IDCutInto(hot_, 69);
    const auto idCut = gParam;
    gParam = [idCut](ADMDialogRef d) {
        g->Model.OutputOption.AutoCut = true;
        g->AutoCut = true;
        g->AutoCutPosition = static_cast<float>(10 * 2.834645669291339);
        idCut(d);
    };
    Run();
    EXPECT_EQ(Alerts(), "");
    const std::vector<std::string> files = HotFiles();
    ASSERT_EQ(files.size(), 2u) << Alerts();
    const std::string cut = trvtest::ReadFile(hot_ / files[0]);
    // 102.8346 pt of box, 10 mm and 0.1 mm: 46.377 mm, 40 units a millimetre.
    const std::string tail = "PU;\n;JP1855.11;";
    ASSERT_GE(cut.size(), tail.size());
    EXPECT_EQ(cut.substr(cut.size() - tail.size()), tail) << cut;
}

// A parameter dialog cancelled first: the second opening still finds the
// cut layer as the user made it, not printing, and cuts it.
TEST_F(IDCutOutputHost, ASecondOpeningOfTheParameterDialogStillFindsTheCutLayer) {
    Open(kPrintAndCut);
    const std::string before = Saved();
    IDCutInto(hot_, 69);
    const auto idCut = gParam;
    int opened = 0;
    std::vector<bool> cutFound;
    gPlots = 2;
    gParam = [&](ADMDialogRef d) {
        bool cut = false;
        for (const RipLayerRecord& r : gRipExport.layers) cut = cut || (r.cut && r.cutLayer);
        cutFound.push_back(cut);
        if (opened++ == 0) Click(d, 2);
        else idCut(d);
    };
    Run();
    EXPECT_EQ(cutFound, (std::vector<bool>{true, true}));
    EXPECT_EQ(HotFiles().size(), 2u) << Alerts();
    EXPECT_EQ(Saved(), before);
}

// A cut data that fails keeps the dialog open with the user's settings: a
// Plot after it goes to the plotter, placed as before, without the box.
TEST_F(IDCutOutputHost, ACutDataThatFailsPutsTheSettingsAndTablesBack) {
    Open(kPrintAndCut);
    const std::string before = Saved();
    bool fileOutput = true, dummyLayer = true;
    int16_t layers = -1, layersAfter = -2, colors = -1, colorsAfter = -2;
    float h = 0, v = 0;
    const fs::path folder = hot_;
    gParam = [&, folder](ADMDialogRef d) {
        // A named condition without a name: the plot job refuses it at once.
        g->CutConditionType = 1;
        g->CutConditionName[0] = '\0';
        layers = g->LayerTableCount;
        colors = g->ColorTableCount;
        h = g->ObjectHOrigin;
        v = g->ObjectVOrigin;
        sADMItem->SetText(Item(d, 9), folder.c_str());
        Click(d, 9);
        Click(d, 6);
        fileOutput = gPlotJob.FileOutput;
        AILayerHandle dummy = nullptr;
        dummyLayer = sAILayer->GetLayerByTitle("CutDummyPathWork", &dummy) == kNoErr && dummy;
        layersAfter = g->LayerTableCount;
        colorsAfter = g->ColorTableCount;
        EXPECT_FALSE(gPlotDlg.IDCutOutputRequest);
        EXPECT_EQ(g->ObjectHOrigin, h);
        EXPECT_EQ(g->ObjectVOrigin, v);
        Click(d, 2);
    };
    Run();
    EXPECT_NE(Alerts(), "");
    EXPECT_FALSE(fileOutput);
    EXPECT_FALSE(dummyLayer);
    EXPECT_EQ(layersAfter, layers);
    EXPECT_EQ(colorsAfter, colors);
    EXPECT_TRUE(fs::is_empty(hot_)) << HotFiles().front();
    EXPECT_EQ(Saved(), before);
}

TEST_F(IDCutOutputHost, AHotFolderThatCannotTakeFilesWritesNothingAndTheDocumentStaysAsItWas) {
    const fs::path locked = dir_.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        const char* name;
        fs::path folder;
    } cases[] = {{"missing", dir_.path() / "no such folder"}, {"read-only", locked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Permissions do not hold for root.
        if (c.folder == locked && ::geteuid() == 0) continue;
        toolkittest::ClearAlerts();
        host_->clearAlerts();
        Open(kPrintAndCut);
        const std::string before = Saved();
        IDCutInto(c.folder, 69);
        Run();
        EXPECT_NE(Alerts().find(Tag2Msg("<kHotFolderNotFoundtMsg>")), std::string::npos) << Alerts();
        EXPECT_FALSE(fs::exists(c.folder) && !fs::is_empty(c.folder));
        EXPECT_EQ(Saved(), before);
    }
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(IDCutOutputHost, APrintFileThatFailsTakesItsCutFileAlong) {
    Open(kPrintFails);
    const std::string before = Saved();
    IDCutInto(hot_, 69);
    Run();
    EXPECT_NE(Alerts(), "");
    EXPECT_TRUE(fs::is_empty(hot_)) << HotFiles().front();
    EXPECT_EQ(Saved(), before);
}

// Four L marks of 10 mm through 50..300 by 50..300 on the printed layer: too
// close for the workflow once the marks' width is off.
std::string CloseMarks(int rulerUnits) {
    std::string marks;
    const double a = 28.346457,
                 corners[4][4] = {{50, 50, a, a}, {300, 50, -a, a}, {300, 300, -a, -a}, {50, 300, a, -a}};
    for (const auto& c : corners) {
        auto p = [](double h, double v) { return std::to_string(h) + "," + std::to_string(400 - v); };
        marks += "    <path d=\"M" + p(c[0], c[1] + c[3]) + " L" + p(c[0], c[1]) + " L" + p(c[0] + c[2], c[1]) +
                 "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.5\" ah:fill=\"none\""
                 " ah:stroke=\"spot 1 TavoroQVRM\"/>\n";
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="400pt" height="400pt" viewBox="0 0 400 400" ah:rulerUnits=")" +
           std::to_string(rulerUnits) + R"(" ah:colorModel="cmyk">
  <metadata><ah:swatches><ah:spot name="TavoroQVRM" color="cmyk 0 0 0 1 1"/></ah:swatches></metadata>
  <g ah:layer="1" ah:title="Cut" ah:printed="0">
    <rect x="70" y="120" width="200" height="200" fill="none" stroke="#000000" stroke-width="0.5"
          ah:fill="none" ah:stroke="gray 1"/>
  </g>
  <g ah:layer="1" ah:title="Print">
    <rect x="60" y="110" width="220" height="220" fill="#ff0000" ah:fill="cmyk 0 1 1 0" ah:stroke="none"/>
)" + marks +
           "  </g>\n</svg>\n";
}

// In mark mode marks too close together stop the output with the caution of
// the document's ruler unit, write nothing and keep the dialog open.
TEST_F(IDCutOutputHost, MarksTooCloseForTheWorkflowWriteNothingAndShowTheRulerUnitsCaution) {
    const struct {
        const char* name;
        int rulerUnits;
        const char* tag;
    } cases[] = {
        {"inches", 1, "<kTomboIDCutDistanceCautionInchMsg>"},
        {"millimetres", 5, "<kTomboIDCutDistanceCautionMsg>"},
        {"points", 3, "<kTomboIDCutDistanceCautionMsg>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gOtherTexts.clear();
        toolkittest::ClearAlerts();
        host_->clearAlerts();
        Open(CloseMarks(c.rulerUnits).c_str());
        const std::string before = Saved();
        const fs::path folder = hot_;
        bool stayedOpen = false;
        gParam = [&, folder](ADMDialogRef d) {
            g->PlotMode = 1;
            sADMItem->SetText(Item(d, 9), folder.c_str());
            Click(d, 9);
            Click(d, 6);
            stayedOpen = !gPlotDlg.IDCutOutputRequest;
            g->PlotMode = 0;
            Click(d, 2);
        };
        Run();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(gOtherTexts, std::vector<std::string>{Tag2Msg(c.tag)}) << Alerts();
        EXPECT_EQ(Alerts(), "");
        EXPECT_TRUE(fs::is_empty(hot_)) << HotFiles().front();
        EXPECT_EQ(Saved(), before);
    }
}

}  // namespace

namespace {

// The shipped ID-cut model as a user starts it: the ID-cut button is there
// and can be clicked, and it writes both files under one stamp.
TEST(IDCutArtHost, OnTheIDCutModelPlotThenIDCutWritesCutDataAndPrintFileIntoTheHotFolder) {
    trvtest::TempDir dir;
    const fs::path home = dir.path() / "home", hot = dir.path() / "hot folder", job = dir.path() / "job.svg",
                   answers = dir.path() / "answers.json", alerts = dir.path() / "alerts.txt",
                   log = dir.path() / "run.log";
    fs::create_directories(home);
    fs::create_directories(hot);
    std::ofstream(job, std::ios::binary) << kPrintAndCut;
    std::ofstream(answers) << R"({"dialogs": [
        {"dialog": "Trevani Plot Dialog", "end": 12},
        {"dialog": "Trevani Plot Param Dialog", "items": [{"item": 9, "text": ")" +
                                  hot.string() + R"("}], "end": 6}
    ]})";
    const std::string h = home.string();
    const std::string run = "HOME='" + h + "' XDG_CONFIG_HOME='" + h + "/.config' XDG_DATA_HOME='" + h +
                            "/.local/share' '" + (fs::path(TRV_BINARY_DIR) / "bin" / "arthost").string() +
                            "' --host-version 29 --pref Setup=true --pref VersionNumber=string:5.10"
                            " --pref OpenPath=false --pref LineWidth=false --pref OtherCheck=false"
                            " --pref 'Plotter=<kKTWCutSeries>' --pref 'Command=<ZRL-IIIc>' --open '" +
                            job.string() + "' --answers '" + answers.string() + "' --menu 'Trevani Plot' --alerts '" +
                            alerts.string() + "' >'" + log.string() + "' 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << trvtest::ReadFile(log);
    EXPECT_EQ(trvtest::ReadFile(alerts), "");
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(hot)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u) << trvtest::ReadFile(log);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(files[0], m, std::regex("HWB_CU_01_([0-9]{13})\\.tvrzrl"))) << files[0];
    EXPECT_EQ(files[1], "HWB_PR_01_" + std::string(m[1]) + ".tvrpps");
    // The cut data is the job's stream for the cut layer's rectangle and the
    // printed one, on the model's dialect.
    const std::string cut = trvtest::ReadFile(hot / files[0]);
    EXPECT_EQ(cut.rfind("IN;IP0,0,1,1;", 0), 0u) << cut;
    const std::regex down("PD[0-9.]+,[0-9.]+;");
    EXPECT_EQ(std::distance(std::sregex_iterator(cut.begin(), cut.end(), down), std::sregex_iterator()), 8) << cut;
    EXPECT_NE(BlockOf(trvtest::ReadFile(hot / files[1])), "");
}

}  // namespace
