// The coating database management dialog, opened from the tool setup dialog
// on the coating model: it lists the loaded databases, shows one's header,
// adds a file (a newer version of a loaded one after asking) and deletes
// one (its conditions too, after asking); shipped databases stay.
#include "ToolSetupFixture.h"
#include "conditions/CoatingDB.h"
#include "core/Language.h"
#include "core/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tstest;

// Gloss Varnish's ink, media and combination, in a file of the user's.
std::string GlossDatabase(const char* fileVer) {
    // Only the version varies, so a caller decides whether the file counts as newer than the
    // shipped database of this ink and media: "1.2" is refused as the same version, "3" and "5"
    // are higher.
    return std::string(R"({"FormatVer": "2", "FileVer": ")") + fileVer +
           R"(", "CreatedDate": "2026-12-01", "InkName": "Varnish G1", "MediaType": "Coated Paper", "DB1": [)"
           R"({"NozzleType": "<kMediaCoatingRoundSprayText>", "NozzleRotation": "<OFF>", "CoatingThickness": 20,)"
           R"( "FlowRate": 12.0, "AtomizationPress": 0.10, "Gap": 0, "Speed": 150, "Pitch": 3.0}]})";
}
// An ink and media that no condition uses, with no coating rows: it can be added or deleted
// without a question.
const char* const kOther =
    R"({"FormatVer": "2", "FileVer": "1", "CreatedDate": "", "InkName": "Mine", "MediaType": "Card", "DB1": []})";

// Drives the management dialog from inside the tool setup dialog. InManagement leaves a callback
// with the driver, opens the setup dialog and presses its database button; the callback then acts
// on the management dialog through Listed, Choose and Click. current_ is the folder the program
// keeps the user's databases in, outside_ a place to pick files from.
class CoatingDBDialog : public ToolSetupTest {
  protected:
    void SetUp() override {
        ToolSetupTest::SetUp();
        // The database button belongs to the coating model, so the model is set before a dialog
        // opens.
        UseModel("<kDKTSeries>");
        std::string folder;
        ASSERT_EQ(GetCoatDBPath(kCoatDBCurrentFolder, folder), 0);
        current_ = folder;
        outside_ = home_->path() / "picked";
        fs::create_directories(outside_);
    }
    static std::vector<std::string> Listed(ADMDialogRef d) { return toolkittest::EntryTexts(d, 7); }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // Picks by exact file name and does nothing when the name is not listed, so a test that
    // depends on the choice has to check its effect.
    static void Choose(ADMDialogRef d, const std::string& fileName) {
        ADMListRef list = sADMItem->GetList(sADMDialog->GetItem(d, 7));
        for (int32_t i = 0; i < sADMList->NumberOfEntries(list); ++i) {
            ADMEntryRef e = sADMList->IndexEntry(list, i);
            char text[256] = {};
            sADMEntry->GetText(e, text, sizeof text);
            if (fileName != text) continue;
            sADMEntry->Select(e, true);
            // Selecting alone only changes the list; the notification is what makes the dialog
            // react, as it does to a user's pick.
            sADMItem->SendNotify(sADMDialog->GetItem(d, 7), nullptr);
            toolkittest::RunPendingEvents(10);
        }
    }
    // Opens the tool setup dialog, presses its database button and runs body in the management dialog.
    void InManagement(std::function<void(ADMDialogRef)> body, int32_t end = 174) {
        // Has to be set before Run, since the click on 184 inside Run is what opens the management
        // dialog.
        TheDriver().dbManagement = std::move(body);
        int16_t index = 0;
        Run(&index, [&](ADMDialogRef d) {
            Click(d, 184);
            EXPECT_EQ(Selected(d), -1);
            // 174 is OK and 175 is Cancel. Deletions last only with OK, so the end item decides
            // what is left once InManagement returns.
            Click(d, end);
        });
    }
    fs::path current_, outside_;
};

TEST_F(CoatingDBDialog, ListsAndShowsTheDatabases) {
    InManagement([](ADMDialogRef d) {
        const std::vector<std::string> listed = Listed(d);
        EXPECT_EQ(listed.size(), 3u);
        EXPECT_TRUE(Has(listed, "VarnishG1_Film.json"));
        // The delete button works only with a database chosen, which the check after Choose
        // confirms.
        EXPECT_FALSE(Enabled(d, 5));
        Choose(d, "VarnishG1_Film.json");
        EXPECT_TRUE(Enabled(d, 5));
        // Items 8 and 9 are two columns of one header, so the values must come in the order of the
        // labels below: format version, file version, date, ink, media.
        EXPECT_EQ(ItemText(d, 9), "1\n1.0\n2025-06-20\nVarnish G1\nFilm");
        EXPECT_EQ(ItemText(d, 8),
                  English("<kDBManagementDBFormVerText>") + "\n" + English("<kDBManagementDBFileVerText>") + "\n" +
                      English("<kDBManagementDBDateText>") + "\n" + English("<kDBManagementDBInkText>") + "\n" +
                      English("<kDBManagementDBMediaText>"));
    });
}

TEST_F(CoatingDBDialog, Adding) {
    // Each case adds Picked.json to a folder without user databases. For "a newer version, yes"
    // the file takes the place of the shipped one with its ink and media, so listed is true and
    // shippedListed false; answering no leaves it the other way round.
    const struct {
        const char* name;
        std::string text;
        bool yes;
        const char* asked;    // the question, nullptr: none
        const char* refused;  // the error, nullptr: none
        bool listed;          // the file in the list afterwards
        bool shippedListed;   // the shipped database of that ink and media still listed
    } cases[] = {
        {"a new ink and media", kOther, true, nullptr, nullptr, true, true},
        {"the same version", GlossDatabase("1.2"), true, nullptr, "<kCoatDBAddErrMsg>", false, true},
        {"a newer version, yes", GlossDatabase("3"), true, "<kCoatDBConfirmUpdateMsg>", nullptr, true, false},
        {"a newer version, no", GlossDatabase("3"), false, "<kCoatDBConfirmUpdateMsg>", nullptr, false, true},
        {"not a database", "{", true, nullptr, "<kCoatDBFileFormatErrMsg>", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Databases added by an earlier case would change the versions the next one is compared
        // with.
        for (const auto& e : fs::directory_iterator(current_)) fs::remove(e.path());
        const fs::path picked = outside_ / "Picked.json";
        std::ofstream(picked, std::ios::binary) << c.text;
        host_->queueFileDialog(picked.string());
        TheDriver().shown.clear();
        // Queued only when a question is due, so that no unused answer is left for a later case.
        if (c.asked) host_->queueYesNo(c.yes);
        // Alerts pile up over the cases; remembering the count lets the check below look at this
        // case's alerts alone.
        const size_t alertsBefore = AlertTexts().size();
        InManagement([&](ADMDialogRef d) {
            Click(d, 4);
            const std::vector<std::string> listed = Listed(d);
            EXPECT_EQ(Has(listed, "Picked.json"), c.listed);
            EXPECT_EQ(Has(listed, "VarnishG1_CoatedPaper.json"), c.shippedListed);
        });
        std::vector<std::string> told = AlertTexts();
        told.erase(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(alertsBefore));
        // Messages reach the user in two ways, as host alerts and as dialogs seen by the driver,
        // so both are joined before they are compared.
        told.insert(told.end(), TheDriver().shown.begin(), TheDriver().shown.end());
        std::vector<std::string> expected;
        if (c.asked) expected.push_back(English(c.asked));
        if (c.refused) expected.push_back(English(c.refused));
        // Stops on a different count, which also keeps the index into expected within range in the
        // loop that follows.
        ASSERT_EQ(told.size(), expected.size()) << testing::PrintToString(told);
        for (size_t i = 0; i < told.size(); ++i) EXPECT_NE(told[i].find(expected[i]), std::string::npos) << told[i];
    }
}

TEST_F(CoatingDBDialog, Deleting) {
    const int16_t type = GetCutConditionType();
    // Each case starts from three conditions, two of them using Gloss.json. Deleting that file
    // with yes leaves 3 - 2 = 1; a refusal, a no or an unused database leaves 3.
    const struct {
        const char* name;
        const char* file;
        bool yes;
        const char* asked;
        const char* refused;
        int32_t conditionsLeft;  // after OK
        bool fileLeft;
    } cases[] = {
        {"a shipped database", "VarnishG1_Film.json", true, nullptr, "<kCoatDBDeleteErrMsg>", 3, true},
        {"one no condition uses", "Mine.json", true, nullptr, nullptr, 3, false},
        {"one two conditions use, yes", "Gloss.json", true, "<kCoatDBDeleteCautionMsg>", nullptr, 1, false},
        {"one two conditions use, no", "Gloss.json", false, "<kCoatDBDeleteCautionMsg>", nullptr, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the user's file, reading yields the two starting conditions again, whatever the
        // previous case deleted.
        fs::remove(UserFile());
        ASSERT_EQ(ReadMediaFile(type), 0);
        // Two Gloss Varnish conditions, the matte one.
        ASSERT_EQ(CopyNodeInfo(type, 0, 0, 1), 0);
        // Saved so that the file agrees with the three conditions now in memory.
        ASSERT_EQ(WriteMediaFile(type), 0);
        // The two databases are written afresh because an earlier case may have deleted one.
        for (const auto& e : fs::directory_iterator(current_)) fs::remove(e.path());
        std::ofstream(current_ / "Gloss.json") << GlossDatabase("5");
        std::ofstream(current_ / "Mine.json") << kOther;
        TheDriver().shown.clear();
        if (c.asked) host_->queueYesNo(c.yes);
        const size_t alertsBefore = AlertTexts().size();
        InManagement([&](ADMDialogRef d) {
            Choose(d, c.file);
            Click(d, 5);
            EXPECT_EQ(Has(Listed(d), c.file), c.fileLeft);
            // The list is made again only after a deletion.
            EXPECT_EQ(Enabled(d, 5), c.fileLeft);
        });
        // Checked after InManagement has closed the setup dialog with OK, when the deletion has
        // taken effect for good.
        EXPECT_EQ(GetCutConditionCount(type), c.conditionsLeft);
        EXPECT_EQ(fs::exists(current_ / c.file), c.fileLeft);
        std::vector<std::string> told = AlertTexts();
        told.erase(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(alertsBefore));
        told.insert(told.end(), TheDriver().shown.begin(), TheDriver().shown.end());
        std::vector<std::string> expected;
        if (c.asked) expected.push_back(English(c.asked));
        if (c.refused) expected.push_back(English(c.refused));
        ASSERT_EQ(told.size(), expected.size()) << testing::PrintToString(told);
        for (size_t i = 0; i < told.size(); ++i) EXPECT_NE(told[i].find(expected[i]), std::string::npos) << told[i];
    }
}

// Cancel of the tool setup dialog brings back a deleted database and the conditions that went with it.
TEST_F(CoatingDBDialog, CancelPutsADeletionBack) {
    const int16_t type = GetCutConditionType();
    std::ofstream(current_ / "Gloss.json") << GlossDatabase("5");
    InManagement(
        [&](ADMDialogRef d) {
            Choose(d, "Gloss.json");
            Click(d, 5);
        },
        175);
    // No condition is copied in this test, so the starting number is two, not the three of the
    // Deleting cases.
    EXPECT_EQ(GetCutConditionCount(type), 2);
    EXPECT_TRUE(fs::exists(current_ / "Gloss.json"));
}

// Both dialogs as the user sees them, in each language: the grid's coating
// rows filled from the databases, the chosen database's header, no raw tag.
TEST_F(CoatingDBDialog, InEachLanguage) {
    const struct {
        const char* language;
        const char* file;
        const char* suffix;
    } cases[] = {{"ENGLISH", "MacEnglish.tfd", ""}, {"JAPANESE", "MacJapanese.tfd", "-japanese"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language name and the message table are separate global state, so both are switched
        // before a dialog is opened.
        std::strcpy(g->UILanguage, c.language);
        std::vector<LanguageEntry> table;
        ASSERT_EQ(ReadLanguageFile((fs::path(TRV_DATA_DIR) / "plugin/Language" / c.file).c_str(), false, table,
                                   SystemEncodingForLanguage(c.language)),
                  0);
        SetLanguageTable(table);
        // Set directly instead of through InManagement, because this test also examines the setup
        // dialog before it presses the database button.
        TheDriver().dbManagement = [&](ADMDialogRef d) {
            Choose(d, "VarnishG1_CoatedPaper.json");
            // A tag with no entry in the language table would stay in the text as "<k...", which
            // this search finds.
            for (int32_t id : {6, 8, 10}) EXPECT_EQ(ItemText(d, id).find("<k"), std::string::npos) << id;
            EXPECT_NE(ItemText(d, 8).find(Tag2Msg("<kDBManagementDBInkText>")), std::string::npos);
            EXPECT_NE(ItemText(d, 9).find("Varnish G1\nCoated Paper"), std::string::npos);
            LookAt(d, std::string("coating-database") + c.suffix);
        };
        int16_t index = 0;
        Run(&index, [&](ADMDialogRef d) {
            PickCondition(d, 0);
            const int ink = RowOf(kCoatItemInkName);
            // Film and Coated Paper are separate databases of the same ink, yet Varnish G1 must be
            // offered once.
            EXPECT_EQ(Entries(d, Value(ink, 1)), (std::vector<std::string>{"Varnish G1", "Varnish M2"}));
            EXPECT_EQ(ItemText(d, Value(RowOf(kCoatItemNozzleRotation), 1)), Tag2Msg("<OFF>"));
            LookAt(d, std::string("tool-setup-coating") + c.suffix);
            Click(d, 184);
            // Ends with Cancel, so looking at one language leaves nothing changed for the next.
            Click(d, 175);
        });
    }
}

}  // namespace
