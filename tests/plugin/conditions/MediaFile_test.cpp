// Which file a condition document comes from and goes to, and the favourites
// between their file and Globals' lists.
#include "conditions/MediaFile.h"

#include "ConditionsFixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionFileVersion.h"
#include "conditions/FavoriteStore.h"
#include "core/Preferences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using condtest::Fixture;
using condtest::ReadBytes;
using condtest::WriteBytes;
namespace fs = std::filesystem;

class MediaFileTest : public condtest::ConditionsTest {
  protected:
    // Checks with EXPECT because ASSERT needs a function returning void. The return code must be 0
    // even where a test expects an empty path.
    std::string Path(int16_t type, int16_t kind) {
        char path[kPathSize];
        EXPECT_EQ(0, GetConditionFilePath(type, kind, path, sizeof path));
        return path;
    }
    // Copies the returned text into a std::string before the local buffer goes out of scope, so
    // tests compare contents and not pointers.
    std::string Name(int16_t type, int32_t n) {
        char text[256];
        return GetCutConditionName(type, n, text, sizeof text);
    }
};

TEST_F(MediaFileTest, NamesAndPaths) {
    char name[kTextSize];
    EXPECT_STREQ("KTWCut", GetMachineConditionName(16, name));
    // 16 is the highest type with a name. The next number gives an empty text instead of reading
    // past the names.
    EXPECT_STREQ("", GetMachineConditionName(17, name));
    EXPECT_EQ((PluginFolder() / "TrevaniAI29.aip").string().size() > 0, true);
    EXPECT_EQ(PluginFolder().string() + "/Media/DefaultVRCutCondition.xml", Path(0, kConditionDefaultFile));
    EXPECT_EQ((WorkFolder() / "CurrentKTWCutCutCondition.xml").string(), Path(16, kConditionUserFile));
    EXPECT_TRUE(fs::is_directory(WorkFolder()));  // made for the user file
    UseType(4, 4, 5);
    // The favourites file is named after the model in use, not after the type passed in: type 0 is
    // asked for here, yet the name begins with PZN because of the UseType call above.
    EXPECT_EQ((WorkFolder() / "PZNFavoriteCondition.xml").string(), Path(0, kFavoriteFile));
    EXPECT_EQ("", Path(0, 2));
    // A type whose key is not in the version file.
    std::memset(g->ModelTypeTable, 0, sizeof g->ModelTypeTable);
    // With the table zeroed no key can be found, so the name is built without its type part:
    // "DefaultCutCondition.xml" instead of, say, "DefaultVRCutCondition.xml".
    EXPECT_EQ(PluginFolder().string() + "/Media/DefaultCutCondition.xml", Path(3, kConditionDefaultFile));
}

TEST_F(MediaFileTest, FirstReadTakesTheShippedDefaultAndWritesNothing) {
    ASSERT_EQ(0, ReadMediaFile(0));
    // No user file exists yet, so these six conditions can come from the shipped default alone.
    EXPECT_EQ(6, GetCutConditionCount(0));
    EXPECT_EQ("Vinyl", Name(0, 0));
    EXPECT_FALSE(fs::exists(WorkFolder() / "CurrentVRCutCondition.xml"));
    // The first save creates the user's file, which is read from then on.
    SetCutConditionName(0, 0, "My Vinyl");
    ASSERT_EQ(0, WriteMediaFile(0));
    // Reading again after the save shows which file wins: the shipped default would bring back
    // "Vinyl".
    ASSERT_EQ(0, ReadMediaFile(0));
    EXPECT_EQ("My Vinyl", Name(0, 0));
}

TEST_F(MediaFileTest, UnreadableUserFileFallsBackAndIsKept) {
    fs::create_directories(WorkFolder());
    const fs::path user = WorkFolder() / "CurrentVRCutCondition.xml";
    // The list and the condition are opened but never closed, so the text breaks off in the middle
    // of the document and cannot be parsed.
    const std::string broken =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r<VRCutConditionList version=\"5.00\">\r\t<CutCondition>\r";
    WriteBytes(user, broken);
    // Falling back counts as success: the caller gets 0 and the default's conditions, not an
    // error.
    ASSERT_EQ(0, ReadMediaFile(0));
    EXPECT_EQ("Vinyl", Name(0, 0));      // the shipped default
    EXPECT_EQ(broken, ReadBytes(user));  // the user's file untouched
    // The copy has to be made during the read. The next save writes the user's file anew, and from
    // then on the .bak file is the one place where the old bytes remain.
    EXPECT_EQ(broken, ReadBytes(fs::path(user.string() + ".bak")));
    ASSERT_EQ(0, WriteMediaFile(0));
    EXPECT_EQ(broken, ReadBytes(fs::path(user.string() + ".bak")));  // still there after a save
}

TEST_F(MediaFileTest, NothingReadableLeavesAnEmptyDocument) {
    fs::remove(PluginFolder() / "Media/DefaultVRCutCondition.xml");
    // The error is reported, but an empty document is still left in place, so a later count gives
    // 0 instead of meeting a null document.
    EXPECT_EQ(kXMLFileReadingErr, ReadMediaFile(0));
    ASSERT_NE(nullptr, GetConditionDocument(0));
    EXPECT_EQ(0, GetCutConditionCount(0));
}

TEST_F(MediaFileTest, Type5TakesTheType0UserFile) {
    fs::create_directories(WorkFolder());
    // Just the type-0 file is put in place. Type 5 has no file of its own at this point, which is
    // what makes the read turn to the other one.
    fs::copy_file(Fixture("vr-v4.xml"), WorkFolder() / "CurrentVRCutCondition.xml");
    UseType(5, 5, 5);
    ASSERT_EQ(0, ReadMediaFile(5));
    EXPECT_EQ("Vinyl", Name(5, 0));
    EXPECT_EQ("Two Pass", Name(5, 1));
    // Unlike a first read from the shipped default, taking over the type-0 conditions also writes
    // type 5's own file at once.
    const std::string own = ReadBytes(WorkFolder() / "CurrentVR4CutCondition.xml");
    EXPECT_NE(std::string::npos, own.find("<Name>Two Pass</Name>"));
    // Without a type-0 user file, type 5 takes its own default.
    fs::remove(WorkFolder() / "CurrentVRCutCondition.xml");
    // Both files have to go, since the first read created this one and it would otherwise be found
    // by the next. Index 1 then tells the sources apart: "Two Pass" came from the type-0 file,
    // "Heat Transfer" comes from the default.
    fs::remove(WorkFolder() / "CurrentVR4CutCondition.xml");
    ASSERT_EQ(0, ReadMediaFile(5));
    EXPECT_EQ("Heat Transfer", Name(5, 1));
}

TEST_F(MediaFileTest, LegacyPreferencesAreReadAndRemovedByTheFirstWrite) {
    // Zeroed first, so that the fields not set below hold no stray bytes when the whole record is
    // stored as a block.
    LegacyMediaRecord record{};
    std::strcpy(record.name, "From Prefs");
    std::strcpy(record.tool, "CT1");
    PutBooleanPreference("VRMediaList", true);
    PutIntegerPreference("VRMediaCount", 1);
    // The block is one record long, matching the count of 1 stored above.
    PutBlockPreference("VRMediaData", &record, sizeof record);
    UseType(5, 5, 5);
    ASSERT_EQ(0, ReadMediaFile(5));  // type 5 shares the family's flag
    EXPECT_EQ("From Prefs", Name(5, 0));
    ASSERT_EQ(0, WriteMediaFile(5));
    bool listed = true;
    int32_t count = -1;
    GetBooleanPreference("VRMediaList", listed);
    GetIntegerPreference("VRMediaCount", count);
    // The count was preset to -1 and is expected to stay so: a preference that no longer exists
    // leaves the caller's variable alone.
    EXPECT_EQ(-1, count);
    bool stillListed = false;
    GetBooleanPreference("VRMediaList", stillListed);
    EXPECT_FALSE(stillListed);
}

TEST_F(MediaFileTest, FavouritesTravelThroughTheirFile) {
    // Fills the three texts of one entry with strcpy, which checks no length, so the texts given
    // must fit their fields.
    auto set = [](FavoriteSet& f, const char* a, const char* b, const char* n) {
        std::strcpy(f.FirstTitle, a);
        std::strcpy(f.SecondTitle, b);
        std::strcpy(f.Name, n);
    };
    g->Model.Function.Favorite = true;
    fs::create_directories(WorkFolder());  // start-up makes it with the condition files
    set(g->FavoriteLists[0].entries[0], "C=0 M=0 Y=0 K=100", "None", "CT1");
    set(g->FavoriteLists[0].entries[1], "R=255 G=0 B=0", "<Spot & Co>", "CT2");
    g->FavoriteLists[0].count = 2;
    set(g->FavoriteLists[2].entries[0], "Cut Layer", "", "Pen");
    g->FavoriteLists[2].count = 1;
    // Lists 0 and 2 hold entries, 1 and 3 none. The file gets an element for each filled list and
    // nothing for the empty ones, as the searches below check.
    ASSERT_EQ(0, WriteFavoriteFile(17));
    const std::string file = ReadBytes(WorkFolder() / "VRFavoriteCondition.xml");
    EXPECT_NE(std::string::npos, file.find("<CutConditionList version=\"5.00\">\r\t<ColorToolList>"));
    EXPECT_NE(std::string::npos, file.find("<LayerToolList>"));
    EXPECT_EQ(std::string::npos, file.find("ColorMediaList"));
    EXPECT_EQ(std::string::npos, file.find("LayerMediaList"));
    for (FavoriteList& list : g->FavoriteLists) list = FavoriteList{};
    // A wrong count is planted in a list that has no element in the file. The read must set it to
    // 0 and not merely fill the lists it finds.
    g->FavoriteLists[1].count = 9;
    ASSERT_EQ(0, ReadFavoriteFile(17));
    EXPECT_EQ(2, g->FavoriteLists[0].count);
    EXPECT_EQ(0, g->FavoriteLists[1].count);
    EXPECT_EQ(1, g->FavoriteLists[2].count);
    EXPECT_EQ(0, g->FavoriteLists[3].count);
    // The characters <, & and > have a meaning in XML, so this text returns unchanged only if it
    // is escaped on writing and restored on reading.
    EXPECT_STREQ("<Spot & Co>", g->FavoriteLists[0].entries[1].SecondTitle);
    EXPECT_STREQ("Pen", g->FavoriteLists[2].entries[0].Name);
    EXPECT_EQ(nullptr, GetConditionDocument(17));  // freed after reading

    // A model without favourites, or no readable file: empty lists, no error.
    g->Model.Function.Favorite = false;
    // The lists were filled by the read before, so a count of 0 shows that they are cleared even
    // when the model has no favourites.
    EXPECT_EQ(0, ReadFavoriteFile(17));
    EXPECT_EQ(0, g->FavoriteLists[0].count);
    g->Model.Function.Favorite = true;
    fs::remove(WorkFolder() / "VRFavoriteCondition.xml");
    fs::remove(PluginFolder() / "FavoriteCondition.xml");
    EXPECT_EQ(0, ReadFavoriteFile(17));
    EXPECT_EQ(0, g->FavoriteLists[2].count);
}

TEST_F(MediaFileTest, AFavouriteListStopsAt250) {
    g->Model.Function.Favorite = true;
    fs::create_directories(WorkFolder());
    ASSERT_EQ(0, DOMTreeInitialize(17));
    FavoriteSet f{};
    std::strcpy(f.FirstTitle, "Layer");
    std::strcpy(f.Name, "CT1");
    // Entries go straight into the document, not through Globals' lists, which could not hold 260.
    // AddFavorite accepts all of them, so the surplus is dropped by the read.
    for (int i = 0; i < 260; ++i) ASSERT_EQ(0, AddFavorite(2, i, &f));
    ASSERT_EQ(0, WriteDOMTree2XMLFile(17, (WorkFolder() / "VRFavoriteCondition.xml").c_str()));
    ASSERT_EQ(0, ReadFavoriteFile(17));
    EXPECT_EQ(kFavoriteSetCapacity, g->FavoriteLists[2].count);
}

}  // namespace
