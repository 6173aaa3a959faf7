// The layer list model on a real preset folder: rows and file model in step,
// marking the presets of a deleted layer, the favourites import and its take-back.
#include <QCoreApplication>
#include <QSignalSpy>

#include "app/ViewModel/PresetFolderFixture.h"
#include "ViewModel/LayerSettingViewModel.h"

using namespace folderfixture;
using ViewModel::LayerSettingViewModel;

namespace {

// Drives one LayerSettingViewModel against a preset folder on disk and compares three views of the
// same data: the rows shown, the layer list that gets written to file, and the files themselves.
// The set-up loads the layer list and then the preset name list, and a failed load skips the test
// body. The tests change the model through its commands and read the result from LayerListData,
// from the files or from a folder snapshot. Some build on generated ids, so they fetch these from
// the new row first.
class LayerSettingViewModelTest : public PresetFolderTest {
  protected:
    void SetUp() override {
        // Qt keeps references to argc and argv, so they are static and outlive this call. A
        // process can hold just one application object, hence the check before creating it.
        static int argc = 1;
        static char name[] = "layer-model-test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        PresetFolderTest::SetUp();
        ASSERT_TRUE(model_.LoadLayerDataJson());
        ASSERT_TRUE(model_.LoadPresetNameListDataJson());
    }
    std::vector<std::string> fileNames() {
        std::vector<std::string> names;
        // Reads the names from the file model, not the rows, so a comparison shows whether a row
        // change has reached it.
        for (const auto& e : *model_.LayerListData->LayerLists) names.push_back(e->LayerName.value_or(""));
        return names;
    }
    LayerSettingViewModel model_;
};

TEST_F(LayerSettingViewModelTest, RowsAndFileModelStayInStepThroughAddRenameMoveDelete) {
    ASSERT_EQ(model_.LayerLists()->Count(), 2);
    QSignalSpy inserted(model_.LayerLists(), &QAbstractItemModel::rowsInserted);
    EXPECT_TRUE(model_.LayerAdd("cut"));  // differs only in case: a new name
    EXPECT_FALSE(model_.LayerAdd(""));
    // Two adds but one signal: the refused empty name inserts no row.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model_.Row(2)->LayerId.substr(0, 1), "L");
    QSignalSpy renamed(model_.Row(0), &ViewModel::LayerList::LayerNameChanged);
    EXPECT_TRUE(model_.LayerEdit("Kiss cut", "L1"));
    EXPECT_FALSE(model_.LayerEdit("x", "nope"));
    EXPECT_EQ(renamed.count(), 1);
    // A drag of the last row to the top, then the reorder command.
    ASSERT_TRUE(model_.LayerLists()->Move(2, 0));
    // The rows are now cut, Kiss cut, Crease; the file order is checked after this command.
    model_.OnReorderCompleted();
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"cut", "Kiss cut", "Crease"}));
    EXPECT_TRUE(model_.DeleteLayer("L2"));
    EXPECT_FALSE(model_.DeleteLayer("L2"));
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"cut", "Kiss cut"}));
    // The old entry must be gone afterwards: the call replaces the content instead of appending.
    std::vector<std::string> names{"stale"};
    model_.MakeErrNameList(names);
    EXPECT_EQ(names, (std::vector<std::string>{"cut", "Kiss cut"}));
}

TEST_F(LayerSettingViewModelTest, OnlyLayerPresetsThatUseTheLayerAreMarkedOnce) {
    std::vector<std::string> ids;
    model_.FindPresetIdsForLayer("L1", ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"20260101000000001", "20260101000000004"}));
    model_.AddDeletePresetIDList(ids);
    // The vector still holds the two L1 ids here, yet only the L2 preset may come out.
    model_.FindPresetIdsForLayer("L2", ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"20260101000000003"}));
    // Nothing is deleted before OK.
    EXPECT_TRUE(fs::exists(folder_ / "20260101000000001.json"));
}

TEST_F(LayerSettingViewModelTest, NothingMarkedWritesNothing) {
    const auto before = Snapshot(folder_);
    EXPECT_TRUE(model_.ExecutDeletePresetIDList());
    EXPECT_TRUE(model_.DeleteFavoriteImportPreset());
    EXPECT_EQ(Snapshot(folder_), before);
}

TEST_F(LayerSettingViewModelTest, FavouriteImportAddsNewLayersAndAPresetThatCancelTakesBack) {
    ASSERT_TRUE(model_.IsLayerFavoriteLoad());
    const auto before = Snapshot(folder_);
    // Four names add one row: Cut exists as L1, the second Score is a duplicate and the empty name
    // is skipped, so 2 + 1 = 3.
    EXPECT_TRUE(model_.FavoriteLayerAdd({"Cut", "Score", "Score", ""}));
    ASSERT_EQ(model_.LayerLists()->Count(), 3);
    const std::string scoreId = model_.Row(2)->LayerId;
    ASSERT_TRUE(model_.CreatePreset(Common::ConditionSelectType::CutCondition));
    ASSERT_TRUE(model_.CreatePreset(Common::ConditionSelectType::CutCondition));
    ASSERT_EQ(model_.FavoriteImportPresetIDList.size(), 2u);
    const auto first =
        jd::PresetInfoJson::ReadFromJson((folder_ / (model_.FavoriteImportPresetIDList[0] + ".json")).string());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Preset->FavoriteType, Common::PresetType::Layer);
    EXPECT_FALSE(first->CutSetting->IsSetCutSetting);
    ASSERT_EQ(first->Favorite->FavoriteList->size(), 2u);
    EXPECT_EQ((*first->Favorite->FavoriteList)[0]->LayerId.value_or(""), "L1");
    EXPECT_EQ((*first->Favorite->FavoriteList)[1]->LayerId.value_or(""), scoreId);
    EXPECT_EQ((*first->Favorite->FavoriteList)[1]->Condition.value_or(""), "C2");
    const auto& entries = *model_.PresetNameListData->PresetLists;
    EXPECT_NE(entries[entries.size() - 1]->PresetName, entries[entries.size() - 2]->PresetName);

    EXPECT_TRUE(model_.DeleteFavoriteImportPreset());
    auto after = Snapshot(folder_);
    // Equal size rules out leftover files, and the loop below catches lost or changed ones, since
    // a lost name reads as empty content.
    EXPECT_EQ(after.size(), before.size());
    // The list is rewritten without them; every preset file is as it was.
    for (const auto& [name, content] : before)
        if (name != "PresetList.json") {
            EXPECT_EQ(after[name], content) << name;
        }
    EXPECT_EQ(ListedIds().size(), 4u);
}

TEST_F(LayerSettingViewModelTest, AMissingFolderIsCreatedByTheLayerListWrite) {
    Data::DataManager::Instance().InputFileList->PresetFolderPath = (root_.path() / "new" / "folder").string();
    LayerSettingViewModel fresh;
    // The load fails because the folder does not exist, but the model must still accept a new
    // layer.
    EXPECT_FALSE(fresh.LoadLayerDataJson());
    fresh.LayerAdd("One");
    EXPECT_TRUE(fresh.WriteLayerDataJson());
    EXPECT_TRUE(fresh.WritePresetNameListDataJson());
    auto read = jd::LayerListJson::ReadFromJson((root_.path() / "new/folder/LayerList.json").string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->LayerLists->size(), 1u);
    EXPECT_EQ(read->Application->MajorVersion.value_or(""), "5");
}

TEST_F(LayerSettingViewModelTest, AListedIdThatNamesAPathOutsideTheFolderIsNeverRead) {
    auto e = std::make_shared<jd::PresetListInfo>();
    e->PresetID = "../outside";
    model_.PresetNameListData->PresetLists->push_back(e);
    // The outside file copies a preset that uses L1, so reading it would give three ids instead of
    // two.
    Write(root_.path() / "outside.json", Slurp(folder_ / "20260101000000004.json"));
    std::vector<std::string> ids;
    model_.FindPresetIdsForLayer("L1", ids);
    EXPECT_EQ(ids.size(), 2u);
    model_.DeletePreset({"../outside"});
    EXPECT_TRUE(fs::exists(root_.path() / "outside.json"));
}

}  // namespace
