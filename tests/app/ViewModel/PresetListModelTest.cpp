// The preset list model on a copy of a fixture preset folder: load, copy,
// rename, delete, reorder (two presets share a name), refused ids, failed
// writes and the select-all box.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Data/DataManager.h"
#include "JsonAccess/PresetInfo.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
#include "ViewModel/PresetListModel.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using ViewModel::MainViewModel;

namespace {

// The ids in the order of the fixture list. kVinyl and kVinyl2 are two presets with the same name,
// "Vinyl", so only the id tells them apart; kFuture is the one whose copy and rename are refused
// because of its version.
const char* const kVinyl = "20261218103015123";
const char* const kLayers = "20261218103016001";
const char* const kVinyl2 = "20261218103017002";
const char* const kFuture = "20261218103018003";

// A list that can't be read gives an empty vector, the same as a list without entries. An entry
// lacking an id becomes "?", which can't be mistaken for one of the ids above.
std::vector<std::string> idsOnDisk(const fs::path& folder) {
    std::vector<std::string> ids;
    auto list = JsonAccess::Data::PresetNameListJson::ReadFromJson((folder / "PresetList.json").string());
    if (!list || !list->PresetLists) return ids;
    for (const auto& e : *list->PresetLists) ids.push_back(e->PresetID.value_or("?"));
    return ids;
}

// The counterpart of idsOnDisk for the rows in memory; comparing the two shows whether the model
// and the saved list agree on both content and order.
std::vector<std::string> rowIds(const MainViewModel& model) {
    std::vector<std::string> ids;
    for (int i = 0; i < model.ConditionPresetLists()->Count(); ++i)
        ids.push_back(model.ConditionPresetLists()->At(i)->PresetInfo()->PresetID.value_or("?"));
    return ids;
}

// Counts regular files only, so a file replaced by a folder of the same name lowers the result by
// one.
std::size_t fileCount(const fs::path& folder) {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
    return n;
}

class PresetListModelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
        // static and not locals. The instance is created once and shared by the whole process.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        folder_ = root_.path() / "TestRollType";
        // The tests rename, delete and overwrite files, so each one works on a fresh copy and
        // leaves the shared fixture as it was.
        fs::copy(fs::path(TRV_FIXTURES_DIR) / "app/presetfolder", folder_, fs::copy_options::recursive);
        saved_ = Data::DataManager::Instance().InputFileList;
        auto input = std::make_shared<JsonAccess::Data::InputFileListJson>();
        input->ModelType = static_cast<Common::ModelType>(4);
        input->PresetFolderPath = folder_.string();
        input->Application->SoftwareName = "Illustrator";
        // The model stamps this version into the preset files it writes; the copy and rename tests
        // look for it there.
        input->Application->SoftwareVersion = "30.0.0";
        Data::DataManager::Instance().InputFileList = input;
    }
    void TearDown() override { Data::DataManager::Instance().InputFileList = saved_; }

    // Makes "PresetList.json" unwritable: a folder of that name cannot be replaced by a file.
    void blockListFile() {
        fs::remove(folder_ / "PresetList.json");
        fs::create_directory(folder_ / "PresetList.json");
        // The inner folder keeps PresetList.json from being empty. A plain remove deletes an empty
        // folder but fails on one with content, so clearing the path first doesn't let a write
        // through either.
        fs::create_directory(folder_ / "PresetList.json" / "keep");
    }

    trvtest::TempHome home_;
    trvtest::TempDir root_;
    fs::path folder_;
    std::shared_ptr<JsonAccess::Data::InputFileListJson> saved_;
};

TEST_F(PresetListModelTest, LoadsRowsInFileOrder) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    EXPECT_EQ(rowIds(model), (std::vector<std::string>{kVinyl, kLayers, kVinyl2, kFuture}));
    const auto* row = model.ConditionPresetLists()->At(1);
    EXPECT_EQ(row->PresetInfo()->PresetName(), "Layers");
    EXPECT_EQ(row->PresetInfo()->PresetType(), Common::PresetType::Layer);
    EXPECT_FALSE(row->IsSelect());
    EXPECT_TRUE(model.CheckLayerSetting());
    std::vector<std::string> names;
    ASSERT_TRUE(model.MakeErrNameList(names));
    // Names are listed per row without merging duplicates, so "Vinyl" appears twice.
    EXPECT_EQ(names, (std::vector<std::string>{"Vinyl", "Layers", "Vinyl", "Future"}));
}

// Separates three outcomes of loading: an unusable folder path is refused, a malformed list is
// refused and keeps the rows already loaded, and a missing list counts as an empty one.
TEST_F(PresetListModelTest, LoadRefusals) {
    struct Case {
        const char* folder;
        bool loads;
    };
    const Case cases[] = {{"", false}, {"relative/folder", false}};
    for (const auto& t : cases) {
        // The input object is shared through its pointer, so the path is changed in place before
        // the model is built.
        Data::DataManager::Instance().InputFileList->PresetFolderPath = std::string(t.folder);
        MainViewModel model;
        EXPECT_EQ(model.LoadPrisetListJson(), t.loads) << t.folder;
        EXPECT_FALSE(model.WritePrisetListJson()) << t.folder;
        EXPECT_FALSE(model.CheckLayerSetting()) << t.folder;
    }
    // The second half needs the real folder again, as the loop left a relative path behind.
    Data::DataManager::Instance().InputFileList->PresetFolderPath = folder_.string();

    MainViewModel loaded;
    ASSERT_TRUE(loaded.LoadPrisetListJson());
    // The JSON itself is valid, but the entry is a number where an object is expected. That fails
    // the load as a whole.
    std::ofstream(folder_ / "PresetList.json", std::ios::trunc) << "{\"presetList\": [1]}";
    EXPECT_FALSE(loaded.LoadPrisetListJson());
    EXPECT_EQ(loaded.ConditionPresetLists()->Count(), 4);  // unchanged

    // Unlike a malformed file, a missing one loads successfully and replaces the four old rows
    // with none.
    fs::remove(folder_ / "PresetList.json");
    ASSERT_TRUE(loaded.LoadPrisetListJson());
    EXPECT_EQ(loaded.ConditionPresetLists()->Count(), 0);
}

TEST_F(PresetListModelTest, CopyAddsRowFileAndEntry) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    const std::string sourceBefore = trvtest::ReadFile(folder_ / (std::string(kVinyl) + ".json"));
    std::string error;
    // The source is passed as the row's info object and the new name separately. On success the
    // copy shows up in three places, checked in turn below: a row at the end, a preset file of its
    // own and a last entry in the saved list.
    ASSERT_TRUE(model.PresetDuplicate(model.ConditionPresetLists()->At(0)->PresetInfo(), "Vinyl-1", error));
    EXPECT_EQ(error, "");
    ASSERT_EQ(model.ConditionPresetLists()->Count(), 5);
    const auto* added = model.ConditionPresetLists()->At(4)->PresetInfo();
    const std::string newId = added->PresetID.value_or("");
    // New ids have the same length as those of the fixture: 20261218103015123 has 17 digits.
    EXPECT_EQ(newId.size(), 17u);
    EXPECT_EQ(added->PresetName(), "Vinyl-1");
    EXPECT_EQ(added->PresetType(), Common::PresetType::Color);
    EXPECT_FALSE(model.ConditionPresetLists()->At(4)->IsSelect());

    auto copy = JsonAccess::Data::PresetInfoJson::ReadFromJson((folder_ / (newId + ".json")).string());
    ASSERT_TRUE(copy && copy->Preset);
    // The id inside the file must be the new one as well, matching the file name, or the copy
    // would still carry the identity of its source.
    EXPECT_EQ(copy->Preset->PresetId, newId);
    EXPECT_EQ(copy->Preset->PresetName, "Vinyl-1");
    EXPECT_EQ(copy->FileVersion, "1.00");
    EXPECT_EQ(copy->Application->SoftwareVersion, "30.0.0");

    const auto ids = idsOnDisk(folder_);
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids.back(), newId);
    // Byte-for-byte comparison: copying may read the source preset but not rewrite it.
    EXPECT_EQ(trvtest::ReadFile(folder_ / (std::string(kVinyl) + ".json")), sourceBefore);
}

TEST_F(PresetListModelTest, RefusedCopiesLeaveNoFile) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    const std::size_t before = fileCount(folder_);
    std::string error;
    // Row 3 is kFuture. A version refusal reports a message key through the error argument, so a
    // caller can tell it from other failures.
    EXPECT_FALSE(model.PresetDuplicate(model.ConditionPresetLists()->At(3)->PresetInfo(), "Copy", error));
    EXPECT_EQ(error, "M_PresetVersionCopyErr");
    EXPECT_EQ(fileCount(folder_), before);

    // Clearing the key left by the first refusal makes the next check meaningful: an unreadable
    // source returns false without setting any message. Overwriting the existing file doesn't
    // alter the file count.
    error.clear();
    std::ofstream(folder_ / (std::string(kLayers) + ".json"), std::ios::trunc) << "{\"preset\": 5}";
    EXPECT_FALSE(model.PresetDuplicate(model.ConditionPresetLists()->At(1)->PresetInfo(), "Copy", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(fileCount(folder_), before);
    EXPECT_EQ(model.ConditionPresetLists()->Count(), 4);
    EXPECT_EQ(idsOnDisk(folder_).size(), 4u);
}

TEST_F(PresetListModelTest, ReorderMatchesById) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    QSignalSpy sorted(&model, &MainViewModel::NotifyViewRecorderSorted);
    // Saving after a reorder is left to whoever listens to the signal, so the test plays that
    // part. Sender and receiver live in the same thread, so the handler runs inside
    // OnReorderCompleted and the disk can be checked right after it.
    QObject::connect(&model, &MainViewModel::NotifyViewRecorderSorted, &model,
                     [&model] { model.UpdatePresetNameListJson(); });
    ASSERT_TRUE(model.ConditionPresetLists()->Move(2, 0));  // the second "Vinyl" to the top
    model.OnReorderCompleted();
    EXPECT_EQ(sorted.count(), 1);
    // Moving index 2 to 0 turns Vinyl, Layers, Vinyl2, Future into Vinyl2, Vinyl, Layers, Future.
    // Matching entries to rows by name could not tell the first two apart.
    const std::vector<std::string> expected{kVinyl2, kVinyl, kLayers, kFuture};
    EXPECT_EQ(rowIds(model), expected);
    EXPECT_EQ(idsOnDisk(folder_), expected);
    // A second move starts from the new order: index 0 goes to 3, so Vinyl2 ends up last. It shows
    // that the entries were reordered along with the rows the first time.
    ASSERT_TRUE(model.ConditionPresetLists()->Move(0, 3));
    model.OnReorderCompleted();
    EXPECT_EQ(idsOnDisk(folder_), (std::vector<std::string>{kVinyl, kLayers, kFuture, kVinyl2}));
}

TEST_F(PresetListModelTest, RenameRewritesPresetAndList) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    std::string error;
    // A rename has to reach the row, the preset's own file and the list entry. The id stays the
    // same in both files, so the file name remains valid.
    ASSERT_TRUE(model.PresetEdit(1, std::string("Renamed"), error));
    EXPECT_EQ(model.ConditionPresetLists()->At(1)->PresetInfo()->PresetName(), "Renamed");
    auto file = JsonAccess::Data::PresetInfoJson::ReadFromJson((folder_ / (std::string(kLayers) + ".json")).string());
    ASSERT_TRUE(file && file->Preset);
    EXPECT_EQ(file->Preset->PresetName, "Renamed");
    EXPECT_EQ(file->Preset->PresetId, kLayers);
    EXPECT_EQ(file->Application->SoftwareVersion, "30.0.0");
    auto list = JsonAccess::Data::PresetNameListJson::ReadFromJson((folder_ / "PresetList.json").string());
    EXPECT_EQ((*list->PresetLists)[1]->PresetName, "Renamed");
    EXPECT_EQ((*list->PresetLists)[1]->PresetID, kLayers);

    // Four refusals: an index below zero, an empty name, an absent name, and the preset refused
    // for its version. Only the message of the last is checked, and its row must keep the old
    // name.
    EXPECT_FALSE(model.PresetEdit(-1, std::string("X"), error));
    EXPECT_FALSE(model.PresetEdit(0, std::string(""), error));
    EXPECT_FALSE(model.PresetEdit(0, std::nullopt, error));
    EXPECT_FALSE(model.PresetEdit(3, std::string("X"), error));
    EXPECT_EQ(error, "M_PresetVersionNameEditErr");
    EXPECT_EQ(model.ConditionPresetLists()->At(3)->PresetInfo()->PresetName(), "Future");
}

TEST_F(PresetListModelTest, DeleteRemovesFileRowAndEntry) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    ASSERT_TRUE(model.PresetDelete(1));
    // A delete takes effect in the file, the rows and the saved list together; the rows after the
    // deleted one move up by one.
    EXPECT_FALSE(fs::exists(folder_ / (std::string(kLayers) + ".json")));
    EXPECT_EQ(rowIds(model), (std::vector<std::string>{kVinyl, kVinyl2, kFuture}));
    EXPECT_EQ(idsOnDisk(folder_), rowIds(model));
    // A preset whose file has already gone still leaves the list.
    fs::remove(folder_ / (std::string(kVinyl) + ".json"));
    ASSERT_TRUE(model.PresetDelete(0));
    EXPECT_EQ(idsOnDisk(folder_), (std::vector<std::string>{kVinyl2, kFuture}));
    EXPECT_FALSE(model.PresetDelete(-1));
}

// A null entry in the list file shows no row; rows and entries must still
// pair up, or a rename or delete would change the entry of another preset.
TEST_F(PresetListModelTest, NullEntryInTheListKeepsRowsAndEntriesPaired) {
    // The ids are spliced in between raw string pieces so that the entries point at real preset
    // files of the copied folder.
    std::ofstream(folder_ / "PresetList.json", std::ios::trunc)
        << R"({"schemaVersion": "1.00", "modelType": 4, "presetList": [null,
              {"presetId": ")"
        << kVinyl << R"(", "presetName": "Vinyl", "favoriteType": 1},
              {"presetId": ")"
        << kLayers << R"(", "presetName": "Layers", "favoriteType": 2}]})";
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    // The file holds null, kVinyl, kLayers, so kLayers is entry 2 there but row 1 here. If the
    // null stayed among the entries, renaming row 1 would hit the entry of kVinyl.
    ASSERT_EQ(rowIds(model), (std::vector<std::string>{kVinyl, kLayers}));
    std::string error;
    ASSERT_TRUE(model.PresetEdit(1, std::string("Renamed"), error)) << error;
    auto list = JsonAccess::Data::PresetNameListJson::ReadFromJson((folder_ / "PresetList.json").string());
    ASSERT_TRUE(list && list->PresetLists);
    // Saving after the rename writes two entries, so the null is gone from the file too and entry
    // 1 is now kLayers.
    ASSERT_EQ(list->PresetLists->size(), 2u);
    EXPECT_EQ((*list->PresetLists)[1]->PresetID, kLayers);
    EXPECT_EQ((*list->PresetLists)[1]->PresetName, "Renamed");
    ASSERT_TRUE(model.PresetDelete(0));
    EXPECT_FALSE(fs::exists(folder_ / (std::string(kVinyl) + ".json")));
    EXPECT_EQ(idsOnDisk(folder_), (std::vector<std::string>{kLayers}));
    EXPECT_EQ(rowIds(model), (std::vector<std::string>{kLayers}));
}

TEST_F(PresetListModelTest, IdThatIsNoFileNameTouchesNothing) {
    // folder_ lies directly in root_, so "../x" plus ".json" would resolve to exactly this file.
    // It has to exist for a wrong delete or write to be noticed.
    const fs::path outside = root_.path() / "x.json";
    std::ofstream(outside) << "{}";
    std::ofstream(folder_ / "PresetList.json", std::ios::trunc)
        << R"({"schemaVersion": "1.00", "modelType": 4, "presetList": [
              {"presetId": "../x", "presetName": "Evil", "favoriteType": 1},
              {"presetId": "/tmp/abs", "presetName": "Abs", "favoriteType": 1}]})";
    const std::string listBefore = trvtest::ReadFile(folder_ / "PresetList.json");
    MainViewModel model;
    // Loading accepts such ids and shows their rows; the refusal comes from each operation that
    // would turn an id into a path. "/tmp/abs" needs its own case because joining a folder with an
    // absolute path drops the folder.
    ASSERT_TRUE(model.LoadPrisetListJson());
    std::string error;
    EXPECT_FALSE(model.PresetDelete(0));
    EXPECT_FALSE(model.PresetEdit(0, std::string("New"), error));
    EXPECT_FALSE(model.PresetDuplicate(model.ConditionPresetLists()->At(0)->PresetInfo(), "Copy", error));
    EXPECT_FALSE(model.PresetDelete(1));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(trvtest::ReadFile(outside), "{}");
    EXPECT_EQ(model.ConditionPresetLists()->Count(), 2);
    EXPECT_EQ(trvtest::ReadFile(folder_ / "PresetList.json"), listBefore);
    EXPECT_FALSE(fs::exists(root_.path() / "x-1.json"));
}

// Rename, copy and delete each touch a preset file as well as the list. When the list can't be
// saved, the whole operation has to be undone, so files, rows and entries are compared with their
// former state after each one.
TEST_F(PresetListModelTest, FailedListWriteChangesNothing) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    const std::string presetBefore = trvtest::ReadFile(folder_ / (std::string(kVinyl) + ".json"));
    const std::size_t filesBefore = fileCount(folder_);
    // Blocking comes after the load, so the model holds its four rows and only later writes fail.
    blockListFile();
    std::string error;
    EXPECT_FALSE(model.PresetEdit(0, std::string("Renamed"), error));
    EXPECT_EQ(error, MainViewModel::WriteErrorKey);
    // The old name must be back in all three places: the row, the entry in memory and the preset
    // file on disk.
    EXPECT_EQ(model.ConditionPresetLists()->At(0)->PresetInfo()->PresetName(), "Vinyl");
    EXPECT_EQ((*model.PresetNameList->PresetLists)[0]->PresetName, "Vinyl");
    auto restored =
        JsonAccess::Data::PresetInfoJson::ReadFromJson((folder_ / (std::string(kVinyl) + ".json")).string());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Preset->PresetName, "Vinyl");

    error.clear();
    EXPECT_FALSE(model.PresetDuplicate(model.ConditionPresetLists()->At(0)->PresetInfo(), "Copy", error));
    EXPECT_EQ(error, MainViewModel::WriteErrorKey);
    EXPECT_EQ(model.ConditionPresetLists()->Count(), 4);
    // Rows and entries are counted separately, because a leftover in just one of them would break
    // their pairing for later operations.
    EXPECT_EQ(model.PresetNameList->PresetLists->size(), 4u);

    error.clear();
    EXPECT_FALSE(model.PresetDelete(0, error));
    EXPECT_EQ(error, MainViewModel::WriteErrorKey);
    // The preset file must still be there after a delete that failed, since the list still names
    // it.
    EXPECT_TRUE(fs::exists(folder_ / (std::string(kVinyl) + ".json")));
    EXPECT_EQ(model.ConditionPresetLists()->Count(), 4);
    // A leftover from the failed copy would raise this count and a lost preset would lower it, so
    // one check covers all three operations.
    EXPECT_EQ(fileCount(folder_), filesBefore - 1);  // only PresetList.json became a folder

    // The move in memory succeeds on its own; only saving the new order reports the failure.
    ASSERT_TRUE(model.ConditionPresetLists()->Move(1, 0));
    EXPECT_FALSE(model.UpdatePresetNameListJson());
}

TEST_F(PresetListModelTest, NothingIsWrittenAfterAFailedLoad) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    const std::string before = trvtest::ReadFile(folder_ / "PresetList.json");
    // With this flag off, a write returns true but leaves the file alone. The entries are emptied
    // first so that a real write would show, as it would replace the four saved entries with none.
    // An unusable folder differs: there the write returns false.
    model.IsLoadSuccess = false;
    model.PresetNameList->PresetLists->clear();
    EXPECT_TRUE(model.WritePrisetListJson());
    EXPECT_EQ(trvtest::ReadFile(folder_ / "PresetList.json"), before);
}

TEST_F(PresetListModelTest, AddNeedsNameAndId) {
    MainViewModel model;
    ViewModel::PresetNameInfo noId;
    noId.SetPresetName(std::string("A"));
    // Only the id is missing here; the name is set, so the refusal can't come from the name.
    noId.PresetID = std::nullopt;
    EXPECT_FALSE(model.PresetAdd(&noId));
    ViewModel::PresetNameInfo ok;
    ok.SetPresetName(std::string(""));
    ok.PresetID = std::string("");
    EXPECT_TRUE(model.PresetAdd(&ok));  // empty is not absent
    EXPECT_EQ(model.ConditionPresetLists()->Count(), 1);
    // An added preset gets a row and an entry together, even on a model that has loaded nothing.
    EXPECT_EQ(model.PresetNameList->PresetLists->size(), 1u);
}

// The box and the rows influence each other: ticking every row ticks the box, clearing one row
// clears the box but not the other rows, and setting the box sets all rows. The signal counts make
// sure that one action gives one change of the box.
TEST_F(PresetListModelTest, SelectAllBox) {
    MainViewModel empty;
    QSignalSpy emptySpy(&empty, &MainViewModel::IsAllCheckChanged);
    empty.SetIsAllCheck(true);
    EXPECT_TRUE(empty.IsAllCheck());  // no rows: the box stays ticked
    ViewModel::PresetNameInfo info;
    info.PresetID = std::string("1");
    empty.PresetAdd(&info);
    EXPECT_FALSE(empty.IsAllCheck());  // the next change of the rows clears it
    // One change from ticking the box and one from the unselected row that joined.
    EXPECT_EQ(emptySpy.count(), 2);

    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    QSignalSpy spy(&model, &MainViewModel::IsAllCheckChanged);
    auto* rows = model.ConditionPresetLists();
    for (int i = 0; i < rows->Count(); ++i) rows->At(i)->SetIsSelect(true);
    EXPECT_TRUE(model.IsAllCheck());
    // Four rows are ticked one by one, but the box changes only with the last of them.
    EXPECT_EQ(spy.count(), 1);
    rows->At(2)->SetIsSelect(false);
    EXPECT_FALSE(model.IsAllCheck());
    EXPECT_TRUE(rows->At(0)->IsSelect());
    EXPECT_TRUE(rows->At(3)->IsSelect());

    model.SetIsAllCheck(true);
    for (int i = 0; i < rows->Count(); ++i) EXPECT_TRUE(rows->At(i)->IsSelect());
    // The running total is 1 for the last row ticked, 2 for clearing row 2 and 3 for ticking the
    // box. Row 2 being ticked again from here must not add another.
    EXPECT_EQ(spy.count(), 3);  // one change for the box, none per row
    rows->Move(0, 2);           // a moved row still updates the box
    // This is the row that was at index 0 before the move.
    rows->At(2)->SetIsSelect(false);
    EXPECT_FALSE(model.IsAllCheck());
    rows->At(2)->SetIsSelect(true);
    EXPECT_TRUE(model.IsAllCheck());

    model.PresetAdd(&info);  // an unselected row joins
    EXPECT_FALSE(model.IsAllCheck());
    model.SetIsAllCheck(false);  // already clear: the rows keep their boxes
    EXPECT_TRUE(rows->At(0)->IsSelect());
    // Clearing a box that is already clear does nothing, so it has to be ticked first before
    // clearing it can reach the rows.
    model.SetIsAllCheck(true);
    model.SetIsAllCheck(false);
    for (int i = 0; i < rows->Count(); ++i) EXPECT_FALSE(rows->At(i)->IsSelect());
}

TEST_F(PresetListModelTest, RowOnlyOperations) {
    MainViewModel model;
    ASSERT_TRUE(model.LoadPrisetListJson());
    // CopyPreset works on the rows alone: the new row takes over the type of its source but has an
    // empty id.
    model.CopyPreset(model.ConditionPresetLists()->At(1), std::string("Shown"));
    ASSERT_EQ(model.ConditionPresetLists()->Count(), 5);
    EXPECT_EQ(model.ConditionPresetLists()->At(4)->PresetInfo()->PresetID, "");
    EXPECT_EQ(model.ConditionPresetLists()->At(4)->PresetInfo()->PresetType(), Common::PresetType::Layer);
    // An empty name adds no row.
    model.CopyPreset(model.ConditionPresetLists()->At(1), std::string(""));
    EXPECT_EQ(model.ConditionPresetLists()->Count(), 5);
    model.RemoveConditionPreset(model.ConditionPresetLists()->At(4));
    EXPECT_EQ(model.ConditionPresetLists()->Count(), 4);
    // Neither adding nor removing that row touched the entries, so there are still four, paired
    // with the rows as before.
    EXPECT_EQ(model.PresetNameList->PresetLists->size(), 4u);

    // Once a row-only removal has shifted the rows, row 0 and entry 0 name two
    // presets: rename and delete refuse rather than change the other one.
    const std::string listBefore = trvtest::ReadFile(folder_ / "PresetList.json");
    // The rows are now Layers, Vinyl2, Future, while the entries still begin with Vinyl. Row 0 is
    // kLayers and entry 0 is kVinyl, so the ids no longer agree.
    model.RemoveConditionPreset(model.ConditionPresetLists()->At(0));
    std::string error;
    EXPECT_FALSE(model.PresetEdit(0, std::string("Renamed"), error));
    EXPECT_FALSE(model.PresetDelete(0));
    // The preset of the row must survive the refused delete, and the saved list must stay byte for
    // byte the same.
    EXPECT_TRUE(fs::exists(folder_ / (std::string(kLayers) + ".json")));
    EXPECT_EQ(trvtest::ReadFile(folder_ / "PresetList.json"), listBefore);
}

}  // namespace
