// The hot folder's file names: the stamp, the data names by what the job
// holds, and the join with the folder.
#include "export/RipFileNames.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Five fields of two digits and three digits of milliseconds make the 13. The second example shows
// the padding: millisecond 6 becomes 006.
TEST(RipFileNames, TheStampRunsMonthToMillisecondIn13Digits) {
    EXPECT_EQ(RipTimeStamp(12, 17, 9, 30, 15, 123), "1217093015123");
    EXPECT_EQ(RipTimeStamp(1, 2, 3, 4, 5, 6), "0102030405006");
    // The current time can't be known beforehand, so only the form is checked, with a range on the
    // leading digit of the two-digit fields.
    EXPECT_TRUE(
        std::regex_match(RipTimeStampNow(), std::regex("[01][0-9][0-3][0-9][0-2][0-9][0-5][0-9][0-6][0-9][0-9]{3}")));
}

// A job with both print and cut gets 01 in its names, a job with just one of them 02. Both names
// are asked for in each mode, and a folder with or without a closing slash gives a single slash in
// the path.
TEST(RipFileNames, DataNamesAndPathsInEachOutputMode) {
    const struct {
        const char* name;
        bool print, cut;
        const char* folder;
        const char* printPath;
        const char* cutPath;
    } cases[] = {
        {"print and cut", true, true, "/hot", "/hot/HWB_PR_01_S.tvrpps", "/hot/HWB_CU_01_S.tvrcps"},
        {"print only", true, false, "/hot", "/hot/HWB_PR_02_S.tvrpps", "/hot/HWB_CU_02_S.tvrcps"},
        {"cut only", false, true, "/hot/", "/hot/HWB_PR_02_S.tvrpps", "/hot/HWB_CU_02_S.tvrcps"},
        {"folder with a slash", true, true, "/a b/c/", "/a b/c/HWB_PR_01_S.tvrpps", "/a b/c/HWB_CU_01_S.tvrcps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RipFinalPath(c.folder, RipDataName(true, c.print, c.cut, "S"), kRipPrintExtension), c.printPath);
        EXPECT_EQ(RipFinalPath(c.folder, RipDataName(false, c.print, c.cut, "S"), kRipCutExtension), c.cutPath);
    }
}

}  // namespace
