// Start-up of the real plug-in in the stand-in host reads the condition files
// of every machine condition, the perforation conditions and the favourites.
#include "conditions/DOMTree.h"
#include "core/Globals.h"
#include "support/TempDir.h"

#include "ArtHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The result stays -1 when there is no document or no root element, so a tree that was never built
// fails differently from one that holds no such element (0).
int32_t Count(DOMTree* doc, const char* tag) {
    DOMElement root = nullptr;
    int32_t n = -1;
    if (doc && doc->GetDocumentElement(&root) == 0) doc->GetElementCount(root, tag, &n);
    return n;
}

// Each test gets its own home and plug-in folder, so a test that wants user files writes them
// under Work() before it calls Start(), which is when the plug-in reads them.
class StartupConditionsTest : public ::testing::Test {
  protected:
    // Loads a copy of the plug-in folder, not the built one, and runs its start-up. Call it once
    // per test: the copy does not overwrite, so a second call would throw on the files already
    // there.
    SPPluginRef Start() {
        const fs::path copy = folder_ / "AI29";
        fs::copy(fs::path(TRV_PLUGIN_ROOT) / "AI29", copy, fs::copy_options::recursive);
        host_ = std::make_unique<arthost::Host>(arthost::Host::Options{});
        std::string error;
        SPPluginRef plugin = host_->loadPlugin(copy / "TrevaniAI29.aip", error);
        EXPECT_NE(plugin, nullptr) << error;
        EXPECT_EQ(host_->startup(plugin), kNoErr);
        return plugin;
    }
    fs::path Work() const { return home_.path() / "Tavoro/Trevani/AI29/ENGLISH"; }

    trvtest::TempHome home_;
    trvtest::TempDir folder_;
    // Declared last and so destroyed first: the host is gone before the folder it loaded the
    // plug-in from and the home are removed.
    std::unique_ptr<arthost::Host> host_;
};

TEST_F(StartupConditionsTest, FirstStartReadsTheShippedFiles) {
    SPPluginRef plugin = Start();
    auto* block = static_cast<Globals*>(host_->pluginGlobals(plugin));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(6, Count(block->ConditionDocs[0], "CutCondition"));  // the default model's
    EXPECT_EQ(6, Count(block->ConditionDocs[16], "CutCondition"));
    // 0 and not -1: the document and its root exist, only without conditions.
    EXPECT_EQ(0, Count(block->ConditionDocs[1], "CutCondition"));  // no shipped file: empty
    EXPECT_EQ(3, Count(block->PerfDoc, "PerfCondition"));
    EXPECT_EQ(nullptr, block->ConditionDocs[17]);  // favourites read and freed
    EXPECT_EQ(0, block->FavoriteLists[0].count);
    EXPECT_TRUE(fs::is_directory(Work()));
    EXPECT_FALSE(fs::exists(Work() / "CurrentVRCutCondition.xml"));  // written on the first save only
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

TEST_F(StartupConditionsTest, UserFilesWinAndABrokenOneIsKept) {
    fs::create_directories(Work());
    // A byte order mark, bare carriage returns as line ends and exactly one condition. The single
    // condition tells this file from the shipped one, which has six.
    const std::string mine =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<KTWCutCutConditionList version=\"5.00\">\r"
        "\t<CutCondition>\r\t\t<Name>Mine</Name>\r\t\t<Condition>\r\t\t\t<Tool>1</Tool>\r\t\t</Condition>\r"
        "\t</CutCondition>\r</KTWCutCutConditionList>\r";
    std::ofstream(Work() / "CurrentKTWCutCutCondition.xml", std::ios::binary) << mine;
    // The root element is never closed, so this is not well-formed XML.
    const std::string broken = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r<VRCutConditionList version=\"5.00\">\r";
    std::ofstream(Work() / "CurrentVRCutCondition.xml", std::ios::binary) << broken;
    SPPluginRef plugin = Start();
    auto* block = static_cast<Globals*>(host_->pluginGlobals(plugin));
    EXPECT_EQ(1, Count(block->ConditionDocs[16], "CutCondition"));
    // Six conditions again: the shipped file stands in for the broken one.
    EXPECT_EQ(6, Count(block->ConditionDocs[0], "CutCondition"));
    std::ifstream in(Work() / "CurrentVRCutCondition.xml.bak", std::ios::binary);
    // Both streams are binary, so the backup must match byte for byte, with its mark and line
    // ends.
    EXPECT_EQ(broken, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    EXPECT_EQ(host_->shutdown(plugin), kNoErr);
}

}  // namespace
