// The coating databases: their file format, the folders and which of two
// databases of the same ink and media stays, the popup cascade and the limits
// of the adjustable values.
#include "conditions/CoatingDB.h"

#include "ConditionsFixture.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "core/ConditionTypes.h"
#include "core/ErrorCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using condtest::ReadBytes;
using condtest::WriteBytes;
namespace fs = std::filesystem;

// A database text of one ink and media with the given rows.
std::string Database(const std::string& ink, const std::string& media, const std::string& fileVer,
                     const std::string& rows = "", const std::string& formatVer = "2") {
    // Builds the JSON by joining texts without escaping, so the arguments must hold no quotes or
    // backslashes. Both versions are written as texts, not numbers. Empty rows give an empty "DB1"
    // list, which one case below finds by its "[]".
    return R"({"FormatVer": ")" + formatVer + R"(", "FileVer": ")" + fileVer +
           R"(", "CreatedDate": "2026-01-01", "InkName": ")" + ink + R"(", "MediaType": ")" + media + R"(", "DB1": [)" +
           rows + "]}";
}

// One valid row of the second format, with a pressure. The speed has a fraction, and the first
// case of FileFormat expects 150 from 150.9, so it is cut and not rounded. Two cases there replace
// the text "150.9", so it must stay in this row.
const std::string kRow =
    R"({"NozzleType": "<kMediaCoatingRoundSprayText>", "NozzleRotation": "<OFF>", "CoatingThickness": 20,)"
    R"( "FlowRate": 12.5, "AtomizationPress": 0.12, "Gap": 1, "Speed": 150.9, "Pitch": 3})";

// Gives the tests the three database folders and the popup lists in a form that compares in one
// step.
class CoatingDBTest : public condtest::ConditionsTest {
  protected:
    void TearDown() override {
        // The loaded databases are held outside the fixture object. Without this, those set by one
        // test would still be there for the next.
        SetLoadedCoatingDBs({});
        condtest::ConditionsTest::TearDown();
    }
    // Uses EXPECT because ASSERT can't be used in a function that returns a value. On an error the
    // test goes on with whatever path was filled in.
    fs::path Folder(int16_t kind) {
        std::string path;
        EXPECT_EQ(GetCoatDBPath(kind, path), 0);
        return path;
    }
    // A directory is listed in no fixed order, so the names go into a set before they are
    // compared.
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
    // Asks for index 0, 1, 2 and so on until the call returns false, which marks the end of the
    // list. An item without entries gives an empty vector.
    static std::vector<std::string> Popup(int16_t item) {
        std::vector<std::string> out;
        std::string text;
        for (int32_t i = 0; GetCoatDBPopupText(item, i, text); ++i) out.push_back(text);
        return out;
    }
};

TEST_F(CoatingDBTest, FoldersOfTheThreeKinds) {
    EXPECT_EQ(Folder(kCoatDBDefaultFolder), PluginFolder() / "Media/DefaultCoatDB/");
    EXPECT_EQ(Folder(kCoatDBCurrentFolder), WorkFolder() / "CurrentCoatDB/");
    EXPECT_EQ(Folder(kCoatDBBackupFolder), WorkFolder() / "BackupCoatDB/");
    // Beyond the path texts, the two work folders must exist on disk, since other tests write into
    // them directly.
    EXPECT_TRUE(fs::is_directory(WorkFolder() / "CurrentCoatDB"));
    EXPECT_TRUE(fs::is_directory(WorkFolder() / "BackupCoatDB"));
    // A kind of 0 falls back to the default folder instead of failing.
    EXPECT_EQ(Folder(0), Folder(kCoatDBDefaultFolder));
}

TEST_F(CoatingDBTest, FileFormat) {
    // A code of 0 means the text must parse. The three numbers are compared only for a case that
    // parses and has a row, so they are 0 elsewhere. In the first format "<Normal>" becomes a
    // thickness of 20 and the absent pressure becomes 0.1.
    const struct {
        const char* name;
        std::string text;
        int32_t code;
        double thickness, press;
        int32_t speed;
    } cases[] = {
        {"second format", Database("Ink", "Media", "1", kRow), 0, 20, 0.12, 150},
        {"first format, a thickness class",
         Database("Ink", "Media", "1",
                  R"({"NozzleType": "a", "NozzleRotation": "b", "CoatingThickness": "<Normal>", "FlowRate": 1,)"
                  R"( "Gap": 0, "Speed": 100, "Pitch": 2})",
                  "1"),
         0, 20, 0.1, 100},
        {"first format, a class in lower case",
         Database("Ink", "Media", "1",
                  R"({"NozzleType": "a", "NozzleRotation": "b", "CoatingThickness": "normal", "FlowRate": 1,)"
                  R"( "Gap": 0, "Speed": 100, "Pitch": 2})",
                  "1"),
         kQVCoatDBFileFormatErr, 0, 0, 0},
        {"first format needs no pressure, the second does",
         Database("Ink", "Media", "1",
                  R"({"NozzleType": "a", "NozzleRotation": "b", "CoatingThickness": 20, "FlowRate": 1,)"
                  R"( "Gap": 0, "Speed": 100, "Pitch": 2})"),
         kQVCoatDBFileFormatErr, 0, 0, 0},
        {"unknown row format without rows", Database("Ink", "Media", "1", "", "3"), 0, 0, 0, 0},
        {"unknown row format with a row", Database("Ink", "Media", "1", kRow, "3"), kQVCoatDBFormatVerErr, 0, 0, 0},
        {"not JSON", "{\"FormatVer\": ", kQVCoatDBFileFormatErr, 0, 0, 0},
        {"not an object", "[1, 2]", kQVCoatDBFileFormatErr, 0, 0, 0},
        {"a header key missing", R"({"FormatVer": "2", "FileVer": "1", "CreatedDate": "", "InkName": "I", "DB1": []})",
         kQVCoatDBFileFormatErr, 0, 0, 0},
        {"a header number not a text",
         R"({"FormatVer": 2, "FileVer": "1", "CreatedDate": "", "InkName": "I", "MediaType": "M", "DB1": []})",
         kQVCoatDBFileFormatErr, 0, 0, 0},
        {"rows not a list", Database("Ink", "Media", "1").replace(Database("Ink", "Media", "1").find("[]"), 2, "{}"),
         kQVCoatDBFileFormatErr, 0, 0, 0},
        {"a row key of the wrong type",
         Database("Ink", "Media", "1", std::string(kRow).replace(kRow.find("150.9"), 5, "\"150\"")),
         kQVCoatDBFileFormatErr, 0, 0, 0},
        {"a speed beyond any plotter",
         Database("Ink", "Media", "1", std::string(kRow).replace(kRow.find("150.9"), 5, "1e20")),
         kQVCoatDBFileFormatErr, 0, 0, 0},
    };
    // The failing cases cover the text, the header and the rows. A speed of 1e20 is among them
    // because it doesn't fit the 32-bit field and must be refused rather than converted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoatingDB db;
        // A marker: a failed parse must leave the caller's database as it was, so this name has to
        // survive.
        db.fileName = "untouched";
        // The path has backslashes, and the stored name must still be just "a.json", whatever
        // separator the test machine uses.
        ASSERT_EQ(ParseDBText(c.text, "C:\\shipped\\a.json", db), c.code);
        if (c.code != 0) {
            EXPECT_EQ(db.fileName, "untouched");
            continue;
        }
        EXPECT_EQ(db.fileName, "a.json");
        EXPECT_EQ(db.header.inkName, "Ink");
        EXPECT_EQ(db.header.mediaType, "Media");
        // This is the "3" format without rows: an unknown row format is an error only once there
        // is a row to read in it.
        if (db.rows.empty()) continue;
        ASSERT_EQ(db.rows.size(), 1u);
        // Exact comparison is sound here, as the expected figures are the same decimal literals as
        // in the text.
        EXPECT_EQ(db.rows[0].coatingThickness, c.thickness);
        EXPECT_EQ(db.rows[0].atomizationPress, c.press);
        EXPECT_EQ(db.rows[0].speed, c.speed);
    }
    // A file that can't be opened gives the same code as one with broken content.
    CoatingDB db;
    EXPECT_EQ(ParseDB((WorkFolder() / "absent.json").string(), db), kQVCoatDBFileFormatErr);
}

// The shipped databases reach the current folder and load; files that are
// not databases are left alone and not loaded.
TEST_F(CoatingDBTest, ShippedDatabasesLoad) {
    const fs::path current = Folder(kCoatDBCurrentFolder);
    // Two strangers with opposite faults: this one has the right extension but no valid content,
    // the next has valid content but the wrong extension.
    WriteBytes(current / "broken.json", "{");
    WriteBytes(current / "notes.txt", Database("Other", "Media", "9", kRow));
    // Reading succeeds in spite of the broken file, which is passed over without an error.
    ASSERT_EQ(ReadCoatingDB(), 0);
    std::set<std::string> loaded;
    for (const CoatingDB& db : LoadedCoatingDBs()) loaded.insert(db.header.inkName + " / " + db.header.mediaType);
    // "Other / Media" is absent, so the extension decides before the content does.
    EXPECT_EQ(loaded, (std::set<std::string>{"Varnish G1 / Coated Paper", "Varnish G1 / Film", "Varnish M2 / Board"}));
    // The three shipped files were copied in, and both strangers are still there.
    EXPECT_EQ(Names(current), (std::set<std::string>{"VarnishG1_CoatedPaper.json", "VarnishG1_Film.json",
                                                     "VarnishM2_Board.json", "broken.json", "notes.txt"}));
    EXPECT_EQ(ReadBytes(current / "broken.json"), "{");
    // Without a shipped database nothing loads.
    for (const auto& e : fs::directory_iterator(Folder(kCoatDBDefaultFolder))) fs::remove(e.path());
    // The copies from the first reading still lie in the current folder, yet the reading fails
    // without shipped files, and the list loaded before is emptied.
    EXPECT_EQ(ReadCoatingDB(), kQVUnknownErr);
    EXPECT_TRUE(LoadedCoatingDBs().empty());
}

// Of two databases of the same ink and media the higher file version stays,
// compared as numbers (1.2 is above 1.10); the other's file is removed. A
// shipped file that lost comes back with the next reading and loses again.
TEST_F(CoatingDBTest, TheNewerFileVersionWins) {
    // The version is read as a decimal number, not part by part: "1.10" is 1.1 and loses to 1.2,
    // while "10" wins.
    const struct {
        const char* name;
        const char* fileVer;  // of the user's file beside the shipped 1.2
        bool userWins;
    } cases[] = {{"1.10 is older than 1.2", "1.10", false},
                 {"1.3 is newer", "1.3", true},
                 {"10 is newer than 1.2", "10", true},
                 {"a text that is no number counts as 0", "new", false}};
    const fs::path current = Folder(kCoatDBCurrentFolder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder, so the winner of the case before can't take part.
        for (const auto& e : fs::directory_iterator(current)) fs::remove(e.path());
        // Has the ink and media of a shipped database but another file name, so the two can only
        // be matched by their headers.
        WriteBytes(current / "Mine.json", Database("Varnish G1", "Coated Paper", c.fileVer, kRow));
        // When the user's file wins, the second round copies the shipped file in again and must
        // remove it again. When it loses, the second round finds it already gone.
        for (int reading = 0; reading < 2; ++reading) {
            ASSERT_EQ(ReadCoatingDB(), 0);
            EXPECT_EQ(fs::exists(current / "Mine.json"), c.userWins);
            EXPECT_EQ(fs::exists(current / "VarnishG1_CoatedPaper.json"), !c.userWins);
            // Checks the loaded list as well as the folder: a loser must disappear from both.
            size_t same = 0;
            for (const CoatingDB& db : LoadedCoatingDBs())
                if (db.header.inkName == "Varnish G1" && db.header.mediaType == "Coated Paper") {
                    ++same;
                    // The header keeps the version as its original text; the number serves the
                    // comparison alone.
                    EXPECT_EQ(db.header.fileVer, c.userWins ? c.fileVer : "1.2");
                }
            EXPECT_EQ(same, 1u);
        }
    }
}

// Checks that a tie leaves one database, without saying which, because the listing order of a
// folder isn't fixed.
TEST_F(CoatingDBTest, EqualVersionsKeepTheFirstListed) {
    const fs::path current = Folder(kCoatDBCurrentFolder);
    // The tie needs the same version as the shipped board database. If that file's version is
    // raised, this one has to follow.
    WriteBytes(current / "Copy.json", Database("Varnish M2", "Board", "1.0", kRow));
    ASSERT_EQ(ReadCoatingDB(), 0);
    // One of the shipped file and the copy went (the later listed).
    const bool copyKept = fs::exists(current / "Copy.json");
    // Two bools that differ mean that exactly one of the files is left; both kept or both removed
    // would fail.
    EXPECT_NE(copyKept, fs::exists(current / "VarnishM2_Board.json"));
    size_t boards = 0;
    // Adds 1 for each match, as the bool converts to a number. The media type is enough, since one
    // shipped database is for "Board".
    for (const CoatingDB& db : LoadedCoatingDBs()) boards += db.header.mediaType == "Board";
    EXPECT_EQ(boards, 1u);
}

// Backup makes the backup folder mirror the databases of the current one, and restore does the
// reverse. Reading comes first, because it puts the shipped files into the current folder.
TEST_F(CoatingDBTest, BackupAndRestore) {
    const fs::path current = Folder(kCoatDBCurrentFolder), backup = Folder(kCoatDBBackupFolder);
    ASSERT_EQ(ReadCoatingDB(), 0);
    // Not a database: it must stay out of the backup and still survive the restore.
    WriteBytes(current / "notes.txt", "kept");
    // Left over from an earlier backup. It has to go, or a later restore would bring back a
    // database the user no longer had.
    WriteBytes(backup / "Stale.json", Database("Old", "Media", "1"));
    ASSERT_EQ(BackupDBFiles(), 0);
    EXPECT_EQ(Names(backup),
              (std::set<std::string>{"VarnishG1_CoatedPaper.json", "VarnishG1_Film.json", "VarnishM2_Board.json"}));
    // What the management dialog did goes, what was there comes back.
    ASSERT_EQ(DeleteCoatDB("VarnishM2_Board.json"), 0);
    // The second attempt finds no file, which proves that the first one deleted it.
    EXPECT_EQ(DeleteCoatDB("VarnishM2_Board.json"), kQVFileNotFoundErr);
    // Added after the backup, so the restore has to remove it and not merely copy files back.
    WriteBytes(current / "Added.json", Database("New", "Media", "1"));
    ASSERT_EQ(RestoreDBFiles(), 0);
    EXPECT_EQ(Names(current), (std::set<std::string>{"VarnishG1_CoatedPaper.json", "VarnishG1_Film.json",
                                                     "VarnishM2_Board.json", "notes.txt"}));
    // Compares the bytes too, since a file of the right name could still have the wrong content.
    EXPECT_EQ(ReadBytes(current / "VarnishM2_Board.json"), ReadBytes(backup / "VarnishM2_Board.json"));
}

// Ink, then media, nozzle, thickness and gap: each list holds the distinct
// values under the choices before it; the derived values come from the last
// row that matches the whole choice.
TEST_F(CoatingDBTest, PopupCascade) {
    // Builds one row from the values that differ between the rows. Pressure and pitch are fixed at
    // 0.1 and 3, which the checks at the end rely on.
    auto row = [](const char* nozzle, double thickness, double gap, double flow, int speed, const char* rotation) {
        CoatingDB1 r;
        r.nozzleType = nozzle;
        r.nozzleRotation = rotation;
        r.coatingThickness = thickness;
        r.gap = gap;
        r.flowRate = flow;
        r.atomizationPress = 0.1;
        r.speed = speed;
        r.pitch = 3;
        return r;
    };
    CoatingDB a, b, c;
    a.header.inkName = "G1", a.header.mediaType = "Paper";
    // The second and fifth rows share nozzle, thickness and gap but differ in flow, speed and
    // rotation, so the result shows which of them was used.
    a.rows = {row("Round", 20, 0, 12, 150, "Normal"), row("Round", 20, 1, 13, 140, "Normal"),
              row("Round", 30, 0, 18, 110, "Normal"), row("Wide", 20, 2, 16, 180, "Wide"),
              row("Round", 20, 1, 14, 130, "Slow")};
    b.header.inkName = "G1", b.header.mediaType = "Film";
    b.rows = {row("Wide", 25, 0.5, 9, 100, "Wide")};
    c.header.inkName = "M2", c.header.mediaType = "Board";
    c.rows = {row("Round", 15, 1, 9, 160, "Normal")};
    SetLoadedCoatingDBs({a, b, c});

    // Two databases have the ink "G1", but it is listed once. The entries come in the order of
    // first appearance.
    EXPECT_EQ(Popup(kCoatItemInkName), (std::vector<std::string>{"G1", "M2"}));
    SetSelectedDBValue(kCoatItemInkName, "G1");
    // "Board" is missing because it belongs to the other ink.
    EXPECT_EQ(Popup(kCoatItemMediaType), (std::vector<std::string>{"Paper", "Film"}));
    SetSelectedDBValue(kCoatItemMediaType, "Paper");
    EXPECT_EQ(Popup(kCoatItemNozzleType), (std::vector<std::string>{"Round", "Wide"}));
    SetSelectedDBValue(kCoatItemNozzleType, "Round");
    // Three "Round" rows have a thickness of 20 and give one entry. Thickness is shown without
    // decimals, the gap below with two, and the texts chosen have to match.
    EXPECT_EQ(Popup(kCoatItemCoatingThickness), (std::vector<std::string>{"20", "30"}));
    SetSelectedDBValue(kCoatItemCoatingThickness, "20");
    // The gap of 2 is left out: its row has the same thickness but the nozzle "Wide".
    EXPECT_EQ(Popup(kCoatItemGap), (std::vector<std::string>{"0.00", "1.00"}));
    // Rotation is derived from the matching row and not chosen, so it has no list.
    EXPECT_TRUE(Popup(kCoatItemNozzleRotation).empty());

    // The gap is matched with a small tolerance: 1.005 still finds the rows with 1, while 1.02
    // finds none. The gap 2 exists, but not for the nozzle chosen above.
    const struct {
        const char* gap;
        bool found;
        double flow;
        int speed;
        const char* rotation;
    } choices[] = {{"0.00", true, 12, 150, "Normal"},
                   {"1.00", true, 14, 130, "Slow"},  // the last of two matching rows
                   {"1.005", true, 14, 130, "Slow"},
                   {"1.02", false, 0, 0, ""},
                   {"2", false, 0, 0, ""}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.gap);
        // Changes the last choice alone; ink, media, nozzle and thickness stay as set above.
        SetSelectedDBValue(kCoatItemGap, choice.gap);
        double value = -1;
        std::string text;
        // With no matching row the call returns false, and so does the one for the rotation.
        ASSERT_EQ(GetCoatDBDoubleValue(kCoatItemFlowRate, &value), choice.found);
        EXPECT_EQ(GetCoatDBCharValue(kCoatItemNozzleRotation, text), choice.found);
        if (!choice.found) continue;
        EXPECT_EQ(value, choice.flow);
        ASSERT_TRUE(GetCoatDBDoubleValue(kCoatItemSpeed, &value));
        // The speed is a whole number in the row but is delivered as a double like the others.
        EXPECT_EQ(value, choice.speed);
        ASSERT_TRUE(GetCoatDBDoubleValue(kCoatItemAtomizationPress, &value));
        EXPECT_EQ(value, 0.1);
        ASSERT_TRUE(GetCoatDBDoubleValue(kCoatItemPitch, &value));
        EXPECT_EQ(value, 3);
        EXPECT_EQ(text, choice.rotation);
        // The gap is one of the choices, so it can't be asked for as a derived value, even when a
        // row matches.
        EXPECT_FALSE(GetCoatDBDoubleValue(kCoatItemGap, &value));
    }
}

// A new condition of the coating type starts from its databases: the first
// ink, media, nozzle, thickness and gap of the cascade, whatever was chosen
// before, and the values of the row they fix (the last of two that match);
// without databases it keeps the defaults.
TEST_F(CoatingDBTest, ANewConditionStartsFromTheDatabases) {
    // Takes the pitch as well, unlike the helper in the test before, so that the two matching rows
    // below differ in it too.
    auto row = [](const char* nozzle, double thickness, double gap, double flow, int speed, double pitch,
                  const char* rotation) {
        CoatingDB1 r;
        r.nozzleType = nozzle;
        r.nozzleRotation = rotation;
        r.coatingThickness = thickness;
        r.gap = gap;
        r.flowRate = flow;
        r.atomizationPress = 0.12;
        r.speed = speed;
        r.pitch = pitch;
        return r;
    };
    CoatingDB a, b;
    a.header.inkName = "G1", a.header.mediaType = "Paper";
    // The first row fixes nozzle, thickness 20 and gap 0. The third has the same three, so its
    // values are expected: flow 13.5, speed 140, pitch 2.5 and rotation "<ON>".
    a.rows = {row("<kMediaCoatingRoundSprayText>", 20, 0, 12, 150, 3, "<OFF>"),
              row("<kMediaCoatingFlatSprayText>", 25, 1, 9, 100, 4, "<ON>"),
              row("<kMediaCoatingRoundSprayText>", 20, 0, 13.5, 140, 2.5, "<ON>")};
    b.header.inkName = "M2", b.header.mediaType = "Board";
    b.rows = {row("<kMediaCoatingFlatSprayText>", 15, 2, 8, 90, 5, "<OFF>")};
    // The texts as the condition stores them. Thickness and gap look as in the popups, and the
    // derived numbers have two decimals, so 13.5 becomes "13.50". The last two items are not part
    // of the rows built here.
    const std::vector<std::pair<int16_t, const char*>> fromDatabases = {
        {kCoatItemInkName, "G1"},
        {kCoatItemMediaType, "Paper"},
        {kCoatItemNozzleType, "<kMediaCoatingRoundSprayText>"},
        {kCoatItemCoatingThickness, "20"},
        {kCoatItemGap, "0.00"},
        {kCoatItemNozzleRotation, "<ON>"},
        {kCoatItemFlowRate, "13.50"},
        {kCoatItemAtomizationPress, "0.12"},
        {kCoatItemSpeed, "140.00"},
        {kCoatItemPitch, "2.50"},
        {kCoatItemFillOffset, "1.25"},
        {kCoatItemMediaThickness, "2.0F"},
    };
    // Without databases the choices stay "0" or empty. The fill offset differs too: "1.5F" here
    // and "1.25" above.
    const std::vector<std::pair<int16_t, const char*>> defaults = {
        {kCoatItemInkName, ""},           {kCoatItemMediaType, ""}, {kCoatItemNozzleType, "0"},
        {kCoatItemCoatingThickness, "0"}, {kCoatItemGap, "0"},      {kCoatItemNozzleRotation, ""},
        {kCoatItemFlowRate, ""},          {kCoatItemPitch, ""},     {kCoatItemFillOffset, "1.5F"},
    };
    // The expected list is held by reference, so both lists must be declared before this table and
    // outlive it.
    const struct {
        const char* name;
        std::vector<CoatingDB> dbs;
        const std::vector<std::pair<int16_t, const char*>>& expected;
    } cases[] = {{"two databases", {a, b}, fromDatabases}, {"no databases", {}, defaults}};
    // The type has to be set up and its media file read before a condition can be added to it.
    UseType(kDKTType, kDKTType, 5);
    ASSERT_EQ(ReadMediaFile(kDKTType), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLoadedCoatingDBs(c.dbs);
        // Chooses the second database on purpose. A new condition that followed the old choice
        // would get "M2" and "Board" instead of the first entries.
        for (auto [item, text] : {std::pair{kCoatItemInkName, "M2"}, {kCoatItemMediaType, "Board"}})
            SetSelectedDBValue(item, text);
        // Indexes start at 0, so the count before the adding is the index of the new condition.
        // The second case adds its own after the first.
        const int32_t n = GetCutConditionCount(kDKTType);
        ASSERT_EQ(AddConditionItemValue(kDKTType, n, 0, c.name), 0);
        for (const auto& [item, text] : c.expected) {
            // Cleared for each item, so text from the item before can't pass as this one's.
            char stored[256] = {};
            EXPECT_EQ(GetConditionItemValue(kDKTType, n, 0, item, stored, sizeof stored), 0) << item;
            EXPECT_STREQ(stored, text) << item;
        }
    }
}

// The adjustable values beyond their limits are set back to them; within
// them nothing changes.
TEST(CoatingLimits, Table) {
    // A limit function returns whether it had to correct and writes the corrected value through
    // the pointer. In the thickness rows the base is what gets corrected: 45 with a gap of 10 goes
    // back to 40, a sum of 50. In the speed and pitch rows it is the adjustment: 120 and 181 make
    // 301, so the adjustment becomes 180. For the pitch, 0.04 beyond the limit passes and 0.06 is
    // corrected.
    const struct {
        const char* name;
        // A plain function pointer, so a lambda in the table may not capture anything.
        bool (*limit)(double, double, double*);
        double base, value;
        bool corrected;
        double to;
    } cases[] = {
        {"thickness 45 with gap 10", [](double t, double gap, double* c) { return LimitCoatingZ(t, gap, c); }, 45, 10,
         true, 40},
        {"thickness 40 with gap 10", [](double t, double gap, double* c) { return LimitCoatingZ(t, gap, c); }, 40, 10,
         false, 0},
        {"speed 120, adjust 181", LimitSpeedAdjust, 120, 181, true, 180},
        {"speed 120, adjust 180", LimitSpeedAdjust, 120, 180, false, 0},
        {"speed 120, adjust -120", LimitSpeedAdjust, 120, -120, true, -119},
        {"speed 120, adjust -119", LimitSpeedAdjust, 120, -119, false, 0},
        {"pitch 2, adjust -1.06", LimitPitchAdjust, 2, -1.06, true, -1},
        {"pitch 2, adjust -1.04", LimitPitchAdjust, 2, -1.04, false, 0},
        {"pitch 2, adjust 48.06", LimitPitchAdjust, 2, 48.06, true, 48},
        {"pitch 2, adjust 48.04", LimitPitchAdjust, 2, 48.04, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared only after a correction; the "to" of the other rows is a filler.
        double to = 0;
        EXPECT_EQ(c.limit(c.base, c.value, &to), c.corrected);
        if (c.corrected) {
            // The pitch limits are worked out in floating point, so a tiny difference is allowed.
            EXPECT_NEAR(to, c.to, 1e-9);
        }
    }
}

}  // namespace
