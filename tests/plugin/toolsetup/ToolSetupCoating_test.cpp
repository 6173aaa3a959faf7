// The tool setup dialog on the coating model: opening it snapshots the
// coating databases (before the shipped ones are brought in) and loads them;
// Cancel puts the snapshot back, so databases added or deleted meanwhile go
// with the edits; OK keeps them.
#include "ToolSetupFixture.h"
#include "conditions/CoatingDB.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace tstest;

const char* const kMine =
    R"({"FormatVer": "2", "FileVer": "1", "CreatedDate": "", "InkName": "Mine", "MediaType": "Card", "DB1": []})";

class CoatingToolSetup : public ToolSetupTest {
  protected:
    void SetUp() override {
        ToolSetupTest::SetUp();
        UseModel("<kDKTSeries>");
        std::string folder;
        ASSERT_EQ(GetCoatDBPath(kCoatDBCurrentFolder, folder), 0);
        current_ = folder;
        std::ofstream(current_ / "Mine.json") << kMine;
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(current_)) names.insert(e.path().filename().string());
        return names;
    }
    fs::path current_;
};

TEST_F(CoatingToolSetup, CancelPutsTheDatabasesBackAndOKKeepsThem) {
    const std::set<std::string> shipped = {"VarnishG1_CoatedPaper.json", "VarnishG1_Film.json", "VarnishM2_Board.json"};
    std::set<std::string> afterOK = shipped;
    afterOK.insert("Added.json");
    const struct {
        const char* name;
        int32_t end;  // 175 Cancel, 174 OK
        std::set<std::string> after;
    } cases[] = {{"Cancel: the folder as it was when the dialog opened", 175, {"Mine.json"}}, {"OK", 174, afterOK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(current_)) fs::remove(e.path());
        std::ofstream(current_ / "Mine.json") << kMine;
        int16_t index = 0;
        Run(&index, [&](ADMDialogRef d) {
            // Loaded: the three shipped databases and the user's own.
            std::set<std::string> inks;
            for (const CoatingDB& db : LoadedCoatingDBs()) inks.insert(db.header.inkName);
            EXPECT_EQ(inks, (std::set<std::string>{"Mine", "Varnish G1", "Varnish M2"}));
            EXPECT_EQ(LoadedCoatingDBs().size(), 4u);
            // What the management dialog does: one deleted, one added.
            EXPECT_EQ(DeleteCoatDB("Mine.json"), 0);
            std::ofstream(current_ / "Added.json")
                << std::string(kMine).replace(std::string(kMine).find("Mine"), 4, "New");
            Click(d, c.end);
        });
        EXPECT_EQ(Names(), c.after);
    }
}

}  // namespace
