// Handing out the twelve suites by exact name and version.
#include "ToolkitTestSupport.h"

#include "entry/Suites.h"
#include "support/TempDir.h"

#include "ArtHost.h"

#include <cstring>

namespace {

struct SuiteRow {
    const char* name;
    int32_t version;
};
// The order counts: the last test compares these rows by index with wxImports.
const SuiteRow kSuites[] = {
    {"ADM Basic Suite", 5},    {"ADM Dialog Suite", 3}, {"ADM Item Suite", 4},         {"ADM Drawer Suite", 7},
    {"ADM Notifier Suite", 1}, {"ADM Icon Suite", 1},   {"ADM List Suite", 1},         {"ADM Entry Suite", 2},
    {"ADM Tracker Suite", 2},  {"ADM Image Suite", 1},  {"ADM Dialog Group Suite", 1}, {"ADM Host Suite", 6},
};

// Asking twice must give the same pointer, so a suite is one shared table and not a copy for each
// request.
TEST(ToolkitSuiteRegistry, EverySuiteIsFoundAtItsVersionAndAgainTheSame) {
    for (const SuiteRow& row : kSuites) {
        void* first = nullptr;
        void* second = nullptr;
        EXPECT_EQ(AcquireWxSuite(row.name, row.version, &first), 0) << row.name;
        EXPECT_EQ(AcquireWxSuite(row.name, row.version, &second), 0) << row.name;
        EXPECT_NE(first, nullptr) << row.name;
        EXPECT_EQ(first, second) << row.name;
    }
}

TEST(ToolkitSuiteRegistry, OtherVersionsAndNamesLeaveThePointerAlone) {
    // Near misses: a version too high and one too low, a different letter case, a trailing space,
    // a name outside the twelve, and an empty name.
    const SuiteRow misses[] = {{"ADM Dialog Suite", 9},  {"ADM Dialog Suite", 2}, {"ADM dialog suite", 3},
                               {"ADM Dialog Suite ", 3}, {"AI User Suite", 1021}, {"", 0}};
    int sentinel = 0;
    for (const SuiteRow& row : misses) {
        // A miss also returns 0, so the return code cannot tell it from a hit. Only the untouched
        // pointer does, and the address of a local cannot be mistaken for a table.
        void* suite = &sentinel;
        EXPECT_EQ(AcquireWxSuite(row.name, row.version, &suite), 0) << row.name << " " << row.version;
        EXPECT_EQ(suite, &sentinel) << row.name << " " << row.version;
    }
}

TEST(ToolkitSuiteRegistry, BindingFillsTheTwelvePointersAndTheDialogTableIsComplete) {
    ASSERT_EQ(BindWxSuites(), 0);
    for (const WxImportRecord& r : wxImports) EXPECT_NE(*r.pointer, nullptr) << r.name;
    EXPECT_EQ(static_cast<void*>(sADMDialog), static_cast<void*>(&wxADMDialogSuite3));
    EXPECT_NE(sADMDialog->Modal, nullptr);
    EXPECT_NE(sADMDialog->EndModal, nullptr);
    EXPECT_NE(sADMItem->SetFloatValue, nullptr);
    EXPECT_NE(sADMDrawer->DrawADMImage, nullptr);
    EXPECT_EQ(sADMIcon->reserved, nullptr);
    EXPECT_EQ(sADMDialogGroup->reserved, nullptr);
}

// The table each binding row must end at, in the order of wxImports.
void* const kTables[kWxImportCount] = {
    &wxADMBasicSuite5,    &wxADMDialogSuite3, &wxADMItemSuite4,        &wxADMDrawerSuite7,
    &wxADMNotifierSuite1, &wxADMIconSuite1,   &wxADMListSuite1,        &wxADMEntrySuite2,
    &wxADMTrackerSuite2,  &wxADMImageSuite1,  &wxADMDialogGroupSuite1, &wxADMHostSuite6,
};

TEST(ToolkitSuiteRegistry, TheEntrysSuiteAcquisitionBindsEveryRowToTheToolkitsTable) {
    for (int i = 0; i < kWxImportCount; ++i) {
        // Checked first, because the comparison with kTables below relies on both lists having the
        // same order.
        EXPECT_STREQ(wxImports[i].name, kSuites[i].name);
        EXPECT_EQ(wxImports[i].version, kSuites[i].version);
    }
    trvtest::TempHome home;
    void* before[kWxImportCount];
    for (int i = 0; i < kWxImportCount; ++i) {
        // The pointers were already bound when the test program started. Clearing them makes sure
        // that a match below comes from acquireSuites.
        before[i] = *wxImports[i].pointer;
        *wxImports[i].pointer = nullptr;
    }
    {
        // The inner scope ends the host before the pointers are put back. The suites are released
        // inside it, while the host's basic suite still exists.
        arthost::Host host;
        ASSERT_EQ(acquireSuites(host.basicSuite()), kNoErr);
        for (int i = 0; i < kWxImportCount; ++i) EXPECT_EQ(*wxImports[i].pointer, kTables[i]) << wxImports[i].name;
        releaseSuites(host.basicSuite());
        sSPBasic = nullptr;  // the host goes now
    }
    // Other tests in the same process call through these pointers, so they get back the values
    // they had before.
    for (int i = 0; i < kWxImportCount; ++i) *wxImports[i].pointer = before[i];
}

}  // namespace
