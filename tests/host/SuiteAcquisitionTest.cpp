// Suite acquisition by name and version: exact versions, the answer for
// suites the host lacks, and release bookkeeping.
#include <gtest/gtest.h>

#include "AIMenu.h"
#include "AIUser.h"
#include "ArtHost.h"
#include "SPBasic.h"
#include "support/TempDir.h"

namespace {

// Drives the host's basic suite through acquiring and releasing, and compares its answers with the
// host's own counts. An acquisition is kept under name and version together, so a release has to
// repeat both. Each test that needs a host builds a fresh one, so no count carries over from
// another test. The tests move a suite to a lower version, walk a table of names and versions, and
// nest two acquisitions before the suite is withdrawn.
TEST(SuiteAcquisition, SuiteOfferedOneVersionLowerIsFoundOnlyAtThatVersion) {
    trvtest::TempHome home;
    arthost::Host host;
    host.offerSuiteAt(kAIMenuSuite, kAIMenuSuiteVersion - 1);
    const SPBasicSuite* basic = host.basicSuite();
    // Starts as a junk non-null value, so the null check after the refused call proves that
    // AcquireSuite cleared it itself.
    const void* suite = reinterpret_cast<const void*>(1);
    EXPECT_EQ(basic->AcquireSuite(kAIMenuSuite, kAIMenuSuiteVersion, &suite), kSPSuiteNotFoundError);
    EXPECT_EQ(suite, nullptr);
    ASSERT_EQ(basic->AcquireSuite(kAIMenuSuite, kAIMenuSuiteVersion - 1, &suite), kNoErr);
    EXPECT_NE(suite, nullptr);
    EXPECT_EQ(host.openAcquisitions(kAIMenuSuite, kAIMenuSuiteVersion - 1), 1);
    // Released under the version it was acquired with; the other version has nothing open.
    EXPECT_EQ(basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion), kSPSuiteNotAcquiredError);
    EXPECT_EQ(basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion - 1), kNoErr);
    EXPECT_EQ(host.openAcquisitions(kAIMenuSuite, kAIMenuSuiteVersion - 1), 0);
    // With the count back at zero, one more release is refused rather than taking the count below
    // zero.
    EXPECT_EQ(basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion - 1), kSPSuiteNotAcquiredError);
    // The total is not lowered by a release, and the refused request for the higher version did
    // not add to it: one success, so 1.
    EXPECT_EQ(host.totalAcquisitions(kAIMenuSuite), 1);
}

TEST(SuiteAcquisition, SuiteNotFoundCodeIsTheFourCharacters) {
    // The first character lands in the highest byte: 0x53, 0x21, 0x46, 0x64 give 0x53214664.
    EXPECT_EQ(kSPSuiteNotFoundError, static_cast<SPErr>(('S' << 24) | ('!' << 16) | ('F' << 8) | 'd'));
}

// Every row of the plug-in's import table either resolves or answers
// "not found" with a null pointer; none may crash or answer anything else.
// Suites this host does not offer yet may be added later: they only have to be
// consistent. The ones start-up relies on must be there.
TEST(SuiteAcquisition, EveryImportTableSuiteIsPresentOrCleanlyAbsent) {
    // Either adds no demand of its own; such a row still goes through the consistency checks at
    // the end of the loop.
    enum Expect {
        Present,
        Absent,
        Either
    };
    struct Row {
        const char* name;
        int32_t version;
        Expect expect;
    } rows[] = {
        {"ADM Basic Suite", 5, Either},
        {"AI Art Style Suite", 1008, Either},
        {"AI Action Manager Suite", 1005, Either},
        {"AI Context Suite", 1010, Either},
        {"AI User Suite", 1021, Present},
        {"AI Art Suite", 1021, Present},
        {"AI Custom Color Suite", 1008, Present},
        {"AI Document Suite", 1021, Present},
        {"AI Layer Suite", 1013, Present},
        {"AI Menu Suite", 1011, Present},
        {"AI Runtime Suite", 1014, Present},
        {"AI Notifier Suite", 1004, Present},
        {"AI Path Style Suite", 1014, Present},
        {"AI Path Suite", 1013, Present},
        {"AI Plugin Suite", 1005, Present},
        {"AI Preference Suite", 1007, Present},
        {"AI Tag Suite", 1004, Present},
        {"AI Tool Suite", 1019, Present},
        {"AI Annotator Suite", 1006, Present},
        {"SP Access Suite", 3, Present},
        {"SP Blocks Suite", 2, Present},
        {"SP Interface Suite", 2, Present},
        {"SP Plug-ins Suite", 4, Present},
        {"AI Unicode String Suite", 1009, Present},
        {"AI File Path Suite", 1008, Present},
        {"AI Folders Suite", 1005, Present},
        {"AI Panel Suite", 1004, Either},
        {"AI Pathfinder Suite", 1007, Either},
        {"AI Symbol Suite", 1008, Either},
        {"No Such Suite", 1, Absent},
    };
    trvtest::TempHome home;
    arthost::Host host;
    const SPBasicSuite* basic = host.basicSuite();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const void* suite = nullptr;
        SPErr e = basic->AcquireSuite(r.name, r.version, &suite);
        if (r.expect == Present) {
            EXPECT_EQ(e, kNoErr);
        }
        if (r.expect == Absent) {
            EXPECT_EQ(e, kSPSuiteNotFoundError);
        }
        if (e == kNoErr) {
            EXPECT_NE(suite, nullptr);
            // Released at once, so the rows that follow start with nothing left open on the host
            // they share.
            EXPECT_EQ(basic->ReleaseSuite(r.name, r.version), kNoErr);
        } else {
            EXPECT_EQ(e, kSPSuiteNotFoundError);
            EXPECT_EQ(suite, nullptr);
            // A refused acquisition must not have been counted, so there is nothing here to
            // release.
            EXPECT_EQ(basic->ReleaseSuite(r.name, r.version), kSPSuiteNotAcquiredError);
        }
    }
}

TEST(SuiteAcquisition, NestedAcquisitionsAreCountedAndIsEqualComparesText) {
    trvtest::TempHome home;
    arthost::Host host;
    const SPBasicSuite* basic = host.basicSuite();
    const void* a = nullptr;
    const void* b = nullptr;
    ASSERT_EQ(basic->AcquireSuite(kAIUserSuite, kAIUserSuiteVersion, &a), kNoErr);
    ASSERT_EQ(basic->AcquireSuite(kAIUserSuite, kAIUserSuiteVersion, &b), kNoErr);
    // Both calls give the same pointer; what grows with the second is the count.
    EXPECT_EQ(a, b);
    EXPECT_EQ(host.openAcquisitions(kAIUserSuite, kAIUserSuiteVersion), 2);
    EXPECT_EQ(basic->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion), kNoErr);
    EXPECT_EQ(host.openAcquisitions(kAIUserSuite, kAIUserSuiteVersion), 1);

    std::string caller = "SP Access";  // a different buffer with the same text
    EXPECT_TRUE(basic->IsEqual(caller.c_str(), kSPAccessCaller));
    // One character short: the whole text has to match, not just a beginning.
    EXPECT_FALSE(basic->IsEqual("SP Acces", kSPAccessCaller));
    // A null text is answered as unequal instead of being read.
    EXPECT_FALSE(basic->IsEqual(nullptr, kSPAccessCaller));

    // One acquisition is still open at this point; that does not keep the withdrawn suite
    // available to a new request.
    host.withdrawSuite(kAIUserSuite);
    EXPECT_EQ(basic->AcquireSuite(kAIUserSuite, kAIUserSuiteVersion, &a), kSPSuiteNotFoundError);
}

}  // namespace
