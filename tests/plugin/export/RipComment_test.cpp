// The raster workflow's comment block, byte for byte, for jobs of our choosing;
// the clamp-press numbers and the RIP's tool names.
#include "export/RipComment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace {

// The jobs below hold their lengths in points while the block prints millimetres, so `10 * kMm` is
// expected as 10.000000, and a plain 72 points as 25.400000.
constexpr double kMm = 2.834645669291339;  // points per millimetre

// Puts a carriage return after each line, the last one included, and no line feed. An expected
// block therefore also fixes that `%TavoroCommentEnd` is closed by a carriage return.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r";
    return s;
}

// Sets just the data name and the three clamp-press tags. The remaining fields keep the defaults
// of `RipCommentJob`, so the first case also pins those defaults: one copy, no offsets, no mirror,
// no rotation, a wait time of 0. The Off tag is needed to get the 1 1 1 of the clamp line, since
// an empty tag prints as 0.
RipCommentJob PlainPrintJob() {
    RipCommentJob job;
    job.dataName = "HWB_PR_02_1217093015123";
    job.clampPressPrint = job.clampPressCutEnds = job.clampPressCutInner = "<kClampPressOffType>";
    return job;
}

// Each case compares the whole block as one string, so a missing line, an extra line or a changed
// order fails as surely as a wrong number. The cases are a job of defaults, a print file with
// everything switched on, and a cut file.
TEST(RipComment, TheBlockOfEachJobByteForByte) {
    struct Case {
        const char* name;
        RipCommentJob job;
        std::string expected;
    };
    std::vector<Case> cases;
    // The example job: no marks, one copy, everything off.
    cases.push_back(
        {"plain print file", PlainPrintJob(),
         Lines({"%TavoroCommentVersion: 2.0", "%TavoroDataType: HWB_PR_02_1217093015123",
                "%TavoroCopy: 1 1 0.000000 0.000000", "%TavoroOffset: 0.000000 0.000000", "%TavoroMirror: 0",
                "%TavoroRotation: 0", "%TavoroAutoCut: 0 0.000000 0", "%TavoroClampPress: 0 1 1 1",
                "%TavoroWaitTimer: 0", "%TavoroDataNo: 1", "%TavoroCommentEnd"})});
    {
        // Nearly every field gets a value of its own here, so that two fields swapped in the block
        // would show up.
        RipCommentJob job = PlainPrintJob();
        job.dataName = "HWB_PR_01_0101000000000";
        job.horizontalCount = 3;
        // The copy line carries the count across and then the total: 3 across and 2 up are
        // expected as "3 6".
        job.verticalCount = 2;
        job.widthMargin = 10 * kMm;
        job.heightMargin = 2.5 * kMm;
        job.horizontalOffset = 72;  // one inch
        job.verticalOffset = 0.5 * kMm;
        job.mirror = true;
        job.rotation = 270;
        // With marks found, the two Tombo lines come in between the rotation and the automatic
        // cut; the plain block has neither. The type is printed one higher than it is stored, so 1
        // is expected as 2.
        job.marksFound = true;
        job.markType = 1;
        job.markSize = 10 * kMm;
        job.markWidth = 0.25 * kMm;
        // The box is printed as left, bottom, right, top, and is converted to millimetres like the
        // other lengths.
        job.markLeft = 5 * kMm;
        job.markBottom = 6 * kMm;
        job.markRight = 305 * kMm;
        job.markTop = 406 * kMm;
        job.autoCut = true;
        job.autoCutPosition = 20 * kMm;
        job.autoCutLineCut = true;
        // The clamp line starts with this switch, followed by the numbers for print, cut ends and
        // cut inner. High, middle and low give 4, 3 and 2, so the order of the three can be told
        // from the result.
        job.clampPress = true;
        job.clampPressPrint = "<kClampPressHighType>";
        job.clampPressCutEnds = "<kClampPressMiddleType>";
        job.clampPressCutInner = "<kClampPressLowType>";
        job.waitTime = 45;
        cases.push_back(
            {"print file with marks, copies and every switch", job,
             Lines({"%TavoroCommentVersion: 2.0", "%TavoroDataType: HWB_PR_01_0101000000000",
                    "%TavoroCopy: 3 6 10.000000 2.500000", "%TavoroOffset: 25.400000 0.500000", "%TavoroMirror: 1",
                    "%TavoroRotation: 270", "%TavoroTombo: 2 10.000000 0.250000",
                    "%TavoroTomboBoundingBox: 5.000000 6.000000 305.000000 406.000000", "%TavoroAutoCut: 1 20.000000 1",
                    "%TavoroClampPress: 1 4 3 2", "%TavoroWaitTimer: 45", "%TavoroDataNo: 1", "%TavoroCommentEnd"})});
    }
    {
        RipCommentJob job = PlainPrintJob();
        // A cut file takes one line per cut condition and the sheet feed line where a print file
        // has the wait timer and the data number.
        job.printFile = false;
        job.dataName = "HWB_CU_01_0101000000000";
        // An empty and an unknown tag both print as 0, while the inner cut keeps its Off tag and
        // prints 1. With the switch itself off the line reads "0 0 0 1".
        job.clampPressPrint = "";
        job.clampPressCutEnds = "unknown";
        job.sheetFeed = true;
        job.waitTime = 99;  // not in a cut file
        // The conditions keep their order, and negative values are printed as they are, not left
        // out. The tool names go through the same renaming that the last test checks: CT1 becomes
        // CUT1 and HLF becomes HALF, while DF and PEN stay.
        job.cutConditions = {{"HWB_CD_0", "CT1", 30, 120, 0.25},
                             {"HWB_CD_2", "HLF", -1, -1, -1.0},
                             {"HWB_CD_3", "DF", -1, -1, -1.0},
                             {"HWB_CD_4", "PEN", 10, 20, 0}};
        cases.push_back({"cut file with a line per cut layer", job,
                         Lines({"%TavoroCommentVersion: 2.0", "%TavoroDataType: HWB_CU_01_0101000000000",
                                "%TavoroCopy: 1 1 0.000000 0.000000", "%TavoroOffset: 0.000000 0.000000",
                                "%TavoroMirror: 0", "%TavoroRotation: 0", "%TavoroAutoCut: 0 0.000000 0",
                                "%TavoroClampPress: 0 0 0 1", "%TavoroCutCondition: HWB_CD_0 [CUT1] 30 120 0.250000",
                                "%TavoroCutCondition: HWB_CD_2 [HALF] -1 -1 -1.000000",
                                "%TavoroCutCondition: HWB_CD_3 [DF] -1 -1 -1.000000",
                                "%TavoroCutCondition: HWB_CD_4 [PEN] 10 20 0.000000", "%TavoroSheetFeed: 1",
                                "%TavoroCommentEnd"})});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RipCommentBlock(c.job), c.expected);
    }
}

// The dialog runs with the host's numeric locale; the block keeps its points.
TEST(RipComment, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    const char* wanted[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
    // The name is copied into a string because a later `setlocale` call may overwrite the text the
    // returned pointer refers to.
    std::string was = std::setlocale(LC_NUMERIC, nullptr);
    bool set = false;
    for (const char* l : wanted)
        if (std::setlocale(LC_NUMERIC, l)) {
            set = true;
            break;
        }
    // A failed `setlocale` changes nothing, so there is no locale to restore on this way out.
    if (!set) GTEST_SKIP() << "no locale with a decimal comma is installed";
    RipCommentJob job = PlainPrintJob();
    job.widthMargin = 10 * kMm;
    const std::string block = RipCommentBlock(job);
    // The old locale comes back before the check, so that neither the failure output nor the tests
    // after this one run under the decimal comma.
    std::setlocale(LC_NUMERIC, was.c_str());
    EXPECT_NE(block.find("%TavoroCopy: 1 1 10.000000 0.000000\r"), std::string::npos) << block;
}

TEST(RipComment, ClampPressNumbersAndToolNames) {
    // The tag has to match with its brackets and full name: a bare "High" gives 0, just like an
    // empty one.
    const struct {
        const char* tag;
        int32_t id;
    } clamps[] = {{"<kClampPressHighType>", 4},
                  {"<kClampPressMiddleType>", 3},
                  {"<kClampPressLowType>", 2},
                  {"<kClampPressOffType>", 1},
                  {"High", 0},
                  {"", 0}};
    for (const auto& c : clamps) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(GetClampPressID(c.tag), c.id);
    }
    EXPECT_EQ(GetClampPressID(nullptr), 0);
    // The table tries both edges of the renaming. CT1 and CT7 become CUT1 and CUT7, while CT0,
    // CT8, a bare CT and the two-digit CT12 come back unchanged.
    const struct {
        const char* in;
        const char* out;
    } tools[] = {{"CT1", "CUT1"}, {"CT7", "CUT7"}, {"CT8", "CT8"}, {"CT0", "CT0"},   {"HLF", "HALF"},
                 {"PEN", "PEN"},  {"DF", "DF"},    {"CT", "CT"},   {"CT12", "CT12"}, {"", ""}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.in);
        EXPECT_EQ(RipToolName(t.in), t.out);
    }
}

}  // namespace
