// Job header and trailer of one pass, sent into the output file.
#include "PlotJob_fixture.h"
#include "plot/JobSend.h"
#include "plot/PlotCommand.h"
#include "plot/TomboRecognition.h"
#include "plot/PlotDialogState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the exact bytes one pass writes for a given state of the globals. Each test walks a
// table: it renews *g, sets what its cases share, applies the case and compares Sent() with the
// expected string. Sent plots an empty path list, so header and trailer rows stand side by side.
// It reads the settings from globals, so g, gPlotJob and, for marks, gTomboRecog and gPlotDlg have
// to be filled in before the call.
class JobSendTest : public PlotJobFixture {
  protected:
    // The bytes of one pass without paths, sent with the settings set.
    std::string Sent() {
        gPlotJob.FileOutput = true;
        const std::filesystem::path out = home_->path() / "pass.dat";
        // The answer has to be waiting before OpenFileOutFile asks for a file.
        host_->queueFileDialog(out.string());
        EXPECT_EQ(OpenFileOutFile(nullptr), 0);
        const AIRealMatrix m = Identity();
        EXPECT_EQ(PlotArt(&m, SortList{}), 0);
        EXPECT_EQ(CloseFileOutFile(), 0);
        return ReadFile(out);
    }
};

TEST_F(JobSendTest, HeaderAndTrailerRows) {
    using namespace std::literals;
    const struct {
        const char* name;
        void (*set)(Globals&);
        // A std::string, since the print-and-cut end is GT followed by the bytes 1 and 0, and a C
        // string would stop at that zero. The s suffix on one literal covers the whole run of
        // adjacent literals.
        std::string expected;
    } cases[] = {
        {"plain roll cutter", [](Globals&) {}, "IN;IP0,0,1,1;"},
        {"print-and-cut start and end around the job", [](Globals& b) { b.Model.Attribute.PrintCut = true; },
         "GT\x01\x80"s
         "IN;IP0,0,1,1;"
         "GT\x01\x00"s},
        {"auto remote before the initialisation", [](Globals& b) { b.Model.Attribute.AutoRemote = true; },
         std::string(commandTbl[68 * 5].data(), commandTbl[68 * 5].size()) + "IN;IP0,0,1,1;"},
        {"auto cut switches and end",
         [](Globals& b) {
             b.Model.OutputOption.AutoCut = true;
             b.Model.OutputOption.DetailCut = true;
             b.AutoCut = true;
             b.AutoCutLineCut = true;
         },
         "IN;IP0,0,1,1;JA1,1;JE;"},
        {"sheet feed by the object's height and position",
         [](Globals& b) {
             b.Model.OutputOption.SheetFeed = true;
             b.SheetFeed = true;
             // Together with the object height of 10 mm set in the loop this gives the 20.00 of
             // the ZX row.
             b.ObjectVOrigin = 28.346457f;  // 10 mm
         },
         "IN;IP0,0,1,1;ZX20.00;"},
        {"vacuum on and off on the flatbed dialect",
         [](Globals& b) {
             std::strcpy(b.Command, "<ZRL-IIIc>");
             b.BeforeVacuumOn = true;
             b.AfterVacuumOff = true;
         },
         "IN;IP0,0,1,1;VC1,1;VC0,0;"},
        {"G-code program end", [](Globals& b) { std::strcpy(b.Command, "<G_Code>"); },
         "%\nT1\nG01 X0 Y0\nG04 P1.0\nM30\n%\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *g = Globals{};
        // Each case starts from fresh defaults, so the switches of one case do not reach the next.
        InitGlobal(*g);
        gPlotJob.ObjectHeight = 10 * 2.834645669f;  // 10 mm
        c.set(*g);
        EXPECT_EQ(Sent(), c.expected);
    }
}

// Mark rows of one pass for a 100 x 50 mm mark area with 10 mm marks.
TEST_F(JobSendTest, RegistrationMarkRows) {
    // One millimetre is 40 steps, so 100 x 50 mm becomes JS4000,2000. In the plain roll case JD1,2
    // holds the first and second search types, and JR0,3,2 the repeat type followed by the width
    // and height repeats.
    const struct {
        const char* name;
        void (*set)(Globals&);
        int32_t shape;  // recognised layout kind
        // Copied into gTomboRecog by the loop together with the shape, as set only receives the
        // Globals.
        int16_t mids, midDirection;
        std::string expected;
    } cases[] = {
        {"roll marks on ZRL-IIc: size, search types, repeat", [](Globals&) {}, 2, 0, 0,
         "IN;IP0,0,1,1;ZB1;JS4000,2000;JD1,2;JR0,3,2;"},
        {"turned by 90 degrees", [](Globals& b) { b.Rotation = 90; }, 2, 0, 0,
         "IN;IP0,0,1,1;ZB1;JS2000,4000;JD1,2;JR0,3,2;"},
        {"right-bottom origin: distances and repeat counts exchanged", [](Globals& b) { b.Model.OriginCorner = 0; }, 2,
         0, 0, "IN;IP0,0,1,1;ZB1;JS2000,4000;JD1,2;JR0,2,3;"},
        {"size adjustment",
         [](Globals& b) {
             b.Model.TomboDetectInfo.SizeAdjust = true;
             b.TomboSizeAdjust = true;
         },
         2, 0, 0, "IN;IP0,0,1,1;ZB1;JS4000,2000,1;JD1,2;JR0,3,2;"},
        {"mid-revise marks", [](Globals& b) { b.Model.TomboFunction.IntermediateTombo = true; }, 2, 3, 1,
         "IN;IP0,0,1,1;ZB1;JS4000,2000;JD5,5,10,0,0,3,1;JR0,3,2;"},
        {"hazai repeat on a flatbed",
         [](Globals& b) {
             b.Model.Attribute.FlatBed = true;
             b.TomboRepeatType = 1;
             // The flatbed case draws on other settings: search type 6 stands twice in JD6,6, and
             // JR1,4,0 carries repeat type 1 and this count of 4 instead of the width and height
             // repeats.
             b.TomboHazaiRepeat = 4;
             b.TomboKTSearchType = 6;
         },
         2, 0, 0, "IN;IP0,0,1,1;JS4000,2000;JD6,6;JR1,4,0;"},
        {"ZRL-IIIc: recognition command and repeat row with margins",
         [](Globals& b) { std::strcpy(b.Command, "<ZRL-IIIc>"); }, 1, 0, 0,
         "IN;IP0,0,1,1;ZB1;JF0,0,10,4,4,0,0,0,0,0,4000.00,2000.00;JR0,3,2,2000.00,4000.00,1000.00,1000.00;"},
        {"ZRL-IIIc with square marks and mid-revise marks", [](Globals& b) { std::strcpy(b.Command, "<ZRL-IIIc>"); }, 2,
         3, 0, "IN;IP0,0,1,1;ZB1;JF0,2,10,4,4,0,3,0,0,0,4000.00,2000.00;JR0,3,2,2000.00,4000.00,600.00,600.00;"},
        {"ZRL-IIIc with free marks: the point list in place of the recognition command",
         [](Globals& b) {
             std::strcpy(b.Command, "<ZRL-IIIc>");
             b.FreeRM.FreeTomboFound = true;
             // Two marks give two coordinate pairs after the height and width. They are 0.00
             // because the case sets no positions.
             b.FreeRM.FreeTomboCount = 2;
         },
         1, 0, 0,
         "IN;IP0,0,1,1;ZB1;JF1,4,10,2,2,0,0,1,0,0,2000.00,4000.00,0.00,0.00,0.00,0.00;"
         "JR0,3,2,2000.00,4000.00,1000.00,1000.00;"},
        {"ZRL-Ic has no mark rows", [](Globals& b) { std::strcpy(b.Command, "<ZRL-Ic>"); }, 2, 0, 0, "=\x03\x03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *g = Globals{};
        InitGlobal(*g);
        g->PlotMode = 1;
        g->Model.TomboDetectType.MultiCopyTombo = true;
        g->TomboFirstSearchType = 1;
        g->TomboSecondSearchType = 2;
        g->TomboKTWSearchType = 4;
        g->TomboWidthRepeat = 3;
        g->TomboHeightRepeat = 2;
        g->Model.OriginCorner = 1;  // left bottom
        g->TomboSizeAdjust = false;
        // From this margin of 5 mm and marks of 10 mm, the ZRL-IIIc repeat row ends in 1000.00 for
        // shape 1 and 600.00 for shape 2, that is 25 and 15 mm.
        g->TomboWidthMargin = g->TomboHeightMargin = static_cast<float>(5 * 2.834645669291339);
        // Applied after the shared values so that a case can replace them, as the right-bottom
        // case does with OriginCorner.
        c.set(*g);
        gPlotJob.TomboArea =
            AIRealRect{0, static_cast<AIReal>(50 * 2.834645669291339), static_cast<AIReal>(100 * 2.834645669291339), 0};
        gTomboRecog = TomboRecognitionState{};
        gTomboRecog.TomboRecogSize = 10;
        gTomboRecog.TomboRecogShape = c.shape;
        gTomboRecog.TomboRecogMidCount = c.mids;
        gTomboRecog.TomboRecogMidDirection = c.midDirection;
        EXPECT_EQ(Sent(), c.expected);
    }
}

// Separated mark areas: the mark distances are those of the area the cut
// number selects, the area window follows the search rows, and the repeat
// row plots the area once.
TEST_F(JobSendTest, SeparatedMarkAreaRows) {
    constexpr double mm = 2.834645669291339;
    const struct {
        const char* name;
        // Counts from 1, so 1 picks TomboSepAreaRect[0]. The 7 lies past the TomboSepAreaCount of
        // 2 and gives the same rows as 2.
        int32_t cutArea;
        std::string expected;
    } cases[] = {
        {"the first of two areas", 1, "IN;IP0,0,1,1;ZB1;JS2000,2000;JD1,2;IW0.00,0.00,2000.00,2000.00;JR1,1,0;"},
        {"the second, narrower", 2, "IN;IP0,0,1,1;ZB1;JS1200,2000;JD1,2;IW0.00,0.00,1200.00,2000.00;JR1,1,0;"},
        {"a number past the areas is the last", 7,
         "IN;IP0,0,1,1;ZB1;JS1200,2000;JD1,2;IW0.00,0.00,1200.00,2000.00;JR1,1,0;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *g = Globals{};
        InitGlobal(*g);
        g->PlotMode = 1;
        g->Model.TomboDetectType.MultiCopyTombo = true;
        g->Model.TomboFunction.DivideTombo = true;
        g->Model.DvideTomboKinds = 2;  // outside corners
        g->Model.OriginCorner = 1;
        g->TomboFirstSearchType = 1;
        g->TomboSecondSearchType = 2;
        g->Tombo.TomboSepAreaCount = 2;
        gPlotJob.TomboArea = AIRealRect{0, static_cast<AIReal>(50 * mm), static_cast<AIReal>(80 * mm), 0};
        gTomboRecog = TomboRecognitionState{};
        gTomboRecog.TomboRecogSize = 10;
        gTomboRecog.TomboRecogShape = 1;
        // The 80 mm wide mark area is split at 50 mm: the first part is 50 mm or 2000 steps wide,
        // the second 30 mm or 1200. The IW window starts at 0,0 for the second too, so it counts
        // from that area's own corner.
        gTomboRecog.TomboSepAreaRect[0] = AIRealRect{0, static_cast<AIReal>(50 * mm), static_cast<AIReal>(50 * mm), 0};
        gTomboRecog.TomboSepAreaRect[1] =
            AIRealRect{static_cast<AIReal>(50 * mm), static_cast<AIReal>(50 * mm), static_cast<AIReal>(80 * mm), 0};
        gPlotDlg.CutAreaNumber = c.cutArea;
        EXPECT_EQ(Sent(), c.expected);
    }
    // The loop renews *g but not the dialog state, so the area number is put back for the tests
    // that follow.
    gPlotDlg.CutAreaNumber = 1;
}

}  // namespace
