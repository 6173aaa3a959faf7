// The suite bookkeeping of the entry, on this test's own copy of the plug-in
// code (the module's table keeps a lowered version for the rest of the process).
#include "entry/Suites.h"

#include "entry/Commands.h"
#include "core/Globals.h"
#include "support/TempDir.h"

#include "ArtHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

ImportSuite* Row(const char* name) {
    for (ImportSuite& row : imports)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

class SuitesTest : public ::testing::Test {
  protected:
    void TearDown() override {
        while (gAcquireCount > 0) releaseSuites(host_.basicSuite());
        if (ImportSuite* row = Row("AI Menu Suite")) row->version = 1011;
    }
    trvtest::TempHome home_;
    arthost::Host host_;
};

TEST_F(SuitesTest, TableHasEveryRowInOrder) {
    EXPECT_STREQ(imports[0].name, "ADM Basic Suite");
    EXPECT_STREQ(imports[19].name, "AI User Suite");
    EXPECT_EQ(imports[19].version, 1021);
    EXPECT_STREQ(imports[kImportSuiteCount - 1].name, "AI Folders Suite");
    for (const ImportSuite& row : imports) EXPECT_NE(row.pointer, nullptr) << row.name;
}

TEST_F(SuitesTest, OneVersionLowerIsUsedAndReleasedUnderIt) {
    host_.offerSuiteAt("AI Menu Suite", 1010);
    ASSERT_EQ(acquireSuites(host_.basicSuite()), kNoErr);
    EXPECT_NE(sAIMenu, nullptr);
    EXPECT_EQ(Row("AI Menu Suite")->version, 1010);
    EXPECT_EQ(host_.openAcquisitions("AI Menu Suite", 1010), 1);
    ASSERT_EQ(releaseSuites(host_.basicSuite()), kNoErr);
    EXPECT_EQ(sAIMenu, nullptr);
    EXPECT_EQ(host_.openAcquisitions("AI Menu Suite", 1010), 0);
}

TEST_F(SuitesTest, MissingSuiteIsNoError) {
    host_.withdrawSuite("AI URL Suite");
    ASSERT_EQ(acquireSuites(host_.basicSuite()), kNoErr);
    EXPECT_EQ(sAIURL, nullptr);
    EXPECT_NE(sAIUser, nullptr);
    releaseSuites(host_.basicSuite());
    EXPECT_EQ(host_.openAcquisitions("AI User Suite", 1021), 0);
}

TEST_F(SuitesTest, ARequiredSuiteMissingIsAnErrorNamingIt) {
    host_.withdrawSuite("AI Undo Suite");
    EXPECT_EQ(acquireSuites(host_.basicSuite()), kSPSuiteNotFoundError);
    ASSERT_NE(gMissingSuite, nullptr);
    EXPECT_STREQ(gMissingSuite->name, "AI Undo Suite");
    releaseSuites(host_.basicSuite());
    EXPECT_EQ(host_.openAcquisitions("AI User Suite", 1021), 0) << "what was acquired is given back";
}

TEST_F(SuitesTest, TheHostOffersEveryRequiredSuiteAtItsVersion) {
    for (const ImportSuite& row : imports)
        if (row.required) {
            EXPECT_NE(host_.suite(row.name, row.version), nullptr) << row.name;
        }
    for (const char* name : {"AI Transform Art Suite", "AI Action Manager Suite", "AI Blend Style Suite",
                             "AI Hit Test Suite", "AI Annotator Drawer Suite", "AI Document View Suite"})
        EXPECT_NE(host_.suite(name, Row(name)->version), nullptr) << name;
}

TEST_F(SuitesTest, NestedAcquisitionsTouchTheHostOnlyAtTheOutside) {
    const SPBasicSuite* basic = host_.basicSuite();
    acquireSuites(basic);
    const int total = host_.totalAcquisitions("AI Menu Suite");
    acquireSuites(basic);
    EXPECT_EQ(host_.totalAcquisitions("AI Menu Suite"), total);
    releaseSuites(basic);
    EXPECT_NE(sAIMenu, nullptr);  // the outer acquisition still holds
    EXPECT_EQ(host_.openAcquisitions("AI Menu Suite", 1011), 1);
    releaseSuites(basic);
    EXPECT_EQ(host_.openAcquisitions("AI Menu Suite", 1011), 0);
}

TEST_F(SuitesTest, DialogSuitesAreTheToolkitsOwn) {
    acquireSuites(host_.basicSuite());
    EXPECT_NE(Row("ADM Basic Suite"), nullptr);
    EXPECT_NE(*Row("ADM Basic Suite")->pointer, nullptr);
    EXPECT_FALSE(Row("ADM Basic Suite")->fromHost);
    releaseSuites(host_.basicSuite());
    // Host suites after the dialog rows are still given back.
    EXPECT_EQ(host_.openAcquisitions("SP Blocks Suite", 2), 0);
}

TEST_F(SuitesTest, ReloadResetsTheAcquireCount) {
    const SPBasicSuite* basic = host_.basicSuite();
    auto block = std::make_unique<Globals>();
    acquireSuites(basic);  // as the launcher panel holds one
    ASSERT_EQ(gAcquireCount, 1);
    SPAccessMessage message{};
    message.d.basic = basic;
    message.d.globals = block.get();
    Globals* saved = g;
    ASSERT_EQ(PluginMain("SP Access", "Reload", &message), kNoErr);
    EXPECT_EQ(g, block.get());
    EXPECT_EQ(gAcquireCount, 0);
    const int total = host_.totalAcquisitions("AI Menu Suite");
    acquireSuites(basic);
    EXPECT_EQ(host_.totalAcquisitions("AI Menu Suite"), total + 1);
    releaseSuites(basic);
    g = saved;
}

}  // namespace
