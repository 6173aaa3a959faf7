// The ID-cut print file's comment block, byte for byte, for jobs of our
// choosing, and the settings each line takes (the copy line by mark mode,
// repeat type and condition type; mirror and rotation as the marks were
// switched on; the separation-cut flag).
#include "plotdialogs/IDCutComment.h"

#include "core/ConditionTypes.h"
#include "core/Globals.h"
#include "export/RipExportState.h"
#include "plotdialogs/IDCutOutput.h"
#include "plot/PlotDialogState.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Job lengths are in points while the block is in millimetres, so tests multiply by this to set a
// length and divide by it to read one back. It is 72 / 25.4.
constexpr double kMm = 2.834645669291339;  // points per millimetre

// Ends each line, the last included, with a lone carriage return and no line feed. The blocks are
// compared as whole strings, so a changed line ending fails every case.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r";
    return s;
}

// Sets only the data name. Everything else keeps the struct's own defaults, so the first case
// below also pins those: one copy, 100 percent scale, approximation 2.
IDCutCommentJob PlainJob() {
    IDCutCommentJob job;
    job.dataName = "HWB_PR_01_1217093015123";
    return job;
}

TEST(IDCutComment, TheBlockOfEachJobByteForByte) {
    struct Case {
        const char* name;
        IDCutCommentJob job;
        std::string expected;
    };
    std::vector<Case> cases;
    // Without marks the two Tombo lines (type and bounding box) are left out altogether, not
    // written as zeros. The version is 3.0 here and 3.1 in both flatbed cases.
    cases.push_back({"plain job", PlainJob(),
                     Lines({"%%TavoroCommentVersion: 3.0", "%%TavoroDataType: HWB_PR_01_1217093015123",
                            "%%TavoroCopy: 1 1 0.000000 0.000000", "%%TavoroOffset: 0.000000 0.000000",
                            "%%TavoroScale: 100.000000 100.000000", "%%TavoroMirror: 0", "%%TavoroRotation: 0",
                            "%%TavoroApproximate: 2", "%%TavoroHeadWithdrawal: 0 0 0 0.000000 0 0.000000",
                            "%%TavoroAutoCut: 0 0.000000 0", "%%TavoroSheetFeed: 0", "%%TavoroTomboSeparation: 0 0 0",
                            "%%TavoroTomboBackside: 0", "%%TavoroSeparationCut: 0", "%%TavoroCommentEnd"})});
    {
        // Everything on, marks found, a flatbed condition in mark mode.
        IDCutCommentJob job = PlainJob();
        job.flatbedCondition = true;
        job.markMode = true;
        job.copyFirst = 3;
        job.copySecond = 6;
        job.copyHorizontal = 10 * kMm;
        job.copyVertical = 2.5 * kMm;
        // Offsets are converted like the other lengths: 72 / 2.834645669 gives 25.400000. The
        // vertical one below is negative and must keep its sign.
        job.horizontalOffset = 72;  // one inch
        job.verticalOffset = -0.5 * kMm;
        // Scales are not lengths and go out unconverted, 75.5 as 75.500000.
        job.widthScale = 150;
        job.heightScale = 75.5;
        job.mirror = 1;
        job.rotation = 270;
        job.approximate = 0;
        job.marksFound = true;
        // The mark line's first number is one higher than the job's value: type 2 is written as 3.
        job.markType = 2;
        job.markSize = 10 * kMm;
        job.markWidth = 0.25 * kMm;
        job.markSizeAdjust = true;
        // The bounding box line runs left, bottom, right, top. Four different values make a
        // swapped pair show up.
        job.markLeft = 5 * kMm;
        job.markBottom = 6 * kMm;
        job.markRight = 305 * kMm;
        job.markTop = 406 * kMm;
        job.headMove = true;
        job.originRenewal = true;
        job.widthFromMaximum = true;
        job.widthAdder = 20 * kMm;
        // The height adder is written even when the height is not taken from the maximum, so the
        // head withdrawal line ends in 0 1.000000.
        job.heightFromMaximum = false;
        job.heightAdder = 1 * kMm;
        job.autoCut = true;
        job.autoCutValue = 1;
        job.autoCutPosition = 12 * kMm;
        job.autoCutLineCut = true;
        job.sheetFeed = 1;
        job.separationAcross = true;
        job.separationCount = 2;
        job.backside = 1;
        job.separationCut = true;
        cases.push_back({"everything on", job,
                         Lines({"%%TavoroCommentVersion: 3.1", "%%TavoroDataType: HWB_PR_01_1217093015123",
                                "%%TavoroCopy: 3 6 10.000000 2.500000", "%%TavoroOffset: 25.400000 -0.500000",
                                "%%TavoroScale: 150.000000 75.500000", "%%TavoroMirror: 1", "%%TavoroRotation: 270",
                                "%%TavoroApproximate: 0", "%%TavoroTombo: 3 10.000000 0.250000 1",
                                "%%TavoroTomboBoundingBox: 5.000000 6.000000 305.000000 406.000000",
                                "%%TavoroHeadWithdrawal: 1 1 1 20.000000 0 1.000000", "%%TavoroAutoCut: 1 12.000000 1",
                                "%%TavoroSheetFeed: 1", "%%TavoroTomboSeparation: 0 1 2", "%%TavoroTomboBackside: 1",
                                "%%TavoroSeparationCut: 1", "%%TavoroCutCommandParsing: 0", "%%TavoroCommentEnd"})});
    }
    {
        // The parsing line is a flatbed condition's in mark mode only; the
        // auto-cut line without auto cut is zeros whatever its values.
        IDCutCommentJob job = PlainJob();
        job.flatbedCondition = true;
        // With 2 in the plain job and 0 in the one above, this makes three approximation values,
        // each written unchanged.
        job.approximate = 1;
        job.autoCutValue = 1;
        job.autoCutPosition = 12 * kMm;
        job.autoCutLineCut = true;
        cases.push_back(
            {"flatbed condition outside mark mode", job,
             Lines({"%%TavoroCommentVersion: 3.1", "%%TavoroDataType: HWB_PR_01_1217093015123",
                    "%%TavoroCopy: 1 1 0.000000 0.000000", "%%TavoroOffset: 0.000000 0.000000",
                    "%%TavoroScale: 100.000000 100.000000", "%%TavoroMirror: 0", "%%TavoroRotation: 0",
                    "%%TavoroApproximate: 1", "%%TavoroHeadWithdrawal: 0 0 0 0.000000 0 0.000000",
                    "%%TavoroAutoCut: 0 0.000000 0", "%%TavoroSheetFeed: 0", "%%TavoroTomboSeparation: 0 0 0",
                    "%%TavoroTomboBackside: 0", "%%TavoroSeparationCut: 0", "%%TavoroCommentEnd"})});
    }
    // A German number locale must not turn the points into commas.
    const char* was = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the next setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    const std::string saved = was ? was : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IDCutCommentBlock(c.job), c.expected);
    }
    // The locale belongs to the whole process, so it must be put back for later tests. The loop
    // uses EXPECT, not ASSERT, so a mismatch still reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Gives each test a freshly initialised Globals block and restores the shared state afterwards.
// Only the marks state is saved whole; of gPlotDlg and gIDCut just the fields used here are kept,
// so a test that changes another one must add it to SetUp and TearDown.
class IDCutCommentSettings : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
        InitGlobal(*g);
        savedMarks_ = gRipExport;
        savedDialog_ = gPlotDlg.WidthCopyCount;
        savedDialogDown_ = gPlotDlg.HeightCopyCount;
        savedCut_ = gIDCut.separationCut;
    }
    void TearDown() override {
        // The pointer goes back before block_ is destroyed with the fixture, so g is not left
        // pointing at freed memory.
        g = saved_;
        gRipExport = savedMarks_;
        gPlotDlg.WidthCopyCount = savedDialog_;
        gPlotDlg.HeightCopyCount = savedDialogDown_;
        gIDCut.separationCut = savedCut_;
    }
    Globals* saved_ = nullptr;
    std::unique_ptr<Globals> block_;
    RipExportState savedMarks_;
    int32_t savedDialog_ = 1, savedDialogDown_ = 1;
    bool savedCut_ = false;
};

TEST_F(IDCutCommentSettings, TheCopyLineByMarkModeRepeatTypeAndConditionType) {
    // Repeated hazai gives 0 and the hazai repeat, 4. Other marks give the width repeat and the
    // product of both repeats, 2 and 2 * 3 = 6. Without marks the dialog's counts do the same: 5
    // and 5 * 2 = 10. Only the flatbed row takes its distances from the margins, 7 and 8, instead
    // of the spaces, 3 and 4.
    const struct {
        const char* name;
        int16_t plotMode, repeatType, conditionType;
        int32_t first, second;
        double horizontal, vertical;  // mm
    } cases[] = {
        {"marks repeated hazai", 1, 1, kKTType, 0, 4, 3, 4},
        {"marks of a flatbed condition", 1, 0, kKTWCutType, 2, 6, 7, 8},
        {"marks otherwise", 1, 0, kKTType, 2, 6, 3, 4},
        {"no marks", 0, 0, kKTWPType, 5, 10, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All sources are filled in for every row, so a value taken from the wrong one shows up as
        // a wrong number.
        g->PlotMode = c.plotMode;
        g->TomboRepeatType = c.repeatType;
        g->Model.CurrentConditionType = c.conditionType;
        g->TomboHazaiRepeat = 4;
        g->TomboWidthRepeat = 2;
        g->TomboHeightRepeat = 3;
        g->HorizontalSpace = static_cast<float>(3 * kMm);
        g->VerticalSpace = static_cast<float>(4 * kMm);
        g->TomboWidthMargin = static_cast<float>(7 * kMm);
        g->TomboHeightMargin = static_cast<float>(8 * kMm);
        gPlotDlg.WidthCopyCount = 5;
        gPlotDlg.HeightCopyCount = 2;
        const IDCutCommentJob job = IDCutCommentJobFromGlobals("N");
        EXPECT_EQ(job.copyFirst, c.first);
        EXPECT_EQ(job.copySecond, c.second);
        // The settings are stored as float, so converting back to millimetres is not exact and
        // needs a tolerance.
        EXPECT_NEAR(job.copyHorizontal / kMm, c.horizontal, 1e-4);
        EXPECT_NEAR(job.copyVertical / kMm, c.vertical, 1e-4);
    }
}

TEST_F(IDCutCommentSettings, MirrorAndRotationAreTheMarksOwnInMarkMode) {
    // The plot's and the marks' settings differ in both values, so either one read from the wrong
    // pair fails.
    g->Mirror = false;
    g->Rotation = 90;
    g->TomboMirror = true;
    g->TomboRotation = 180;
    g->PlotMode = 1;
    IDCutCommentJob job = IDCutCommentJobFromGlobals("N");
    EXPECT_EQ(job.mirror, 1);
    EXPECT_EQ(job.rotation, 180);
    g->PlotMode = 0;
    // A job is a snapshot of the globals and has to be built again after a change. The marks'
    // settings are still set here but no longer count.
    job = IDCutCommentJobFromGlobals("N");
    EXPECT_EQ(job.mirror, 0);
    EXPECT_EQ(job.rotation, 90);
}

TEST_F(IDCutCommentSettings, TheMarksLinesAndTheBacksideFollowWhatTheOutputFound) {
    gRipExport.markFound = true;
    gRipExport.markType = 1;
    // The rectangle's members run left, top, right, bottom, so 2 is the top.
    gRipExport.comment = AIRealRect{1, 2, 3, 4};
    g->TomboReverseMode = true;
    g->Model.TomboFunction.FrameCutReverseTombo = true;
    IDCutCommentJob job = IDCutCommentJobFromGlobals("N");
    EXPECT_TRUE(job.marksFound);
    EXPECT_EQ(job.markLeft, 1);
    EXPECT_EQ(job.markTop, 2);
    EXPECT_EQ(job.backside, 1);
    // Both reverse settings stay on, so the missing marks alone turn backside from 1 to 0.
    gRipExport.markFound = false;
    job = IDCutCommentJobFromGlobals("N");
    EXPECT_EQ(job.backside, 0) << "no backside without marks";
    // Marks are still not found at this point: the separation-cut flag does not depend on them.
    gIDCut.separationCut = true;
    EXPECT_TRUE(IDCutCommentJobFromGlobals("N").separationCut);
}

}  // namespace
