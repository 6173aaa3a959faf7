// The preset editor's view-model on a copy of a preset folder: opening a preset
// and the default of a new one, the kind and the favourites columns it shows,
// filling the favourites table, writing it back (what the editor does not own
// stays byte for byte), the row operations and the OK rule.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
#include "ViewModel/EditViewModel.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
namespace jd = JsonAccess::Data;
using ViewModel::EditViewModel;
using ViewModel::FavoritesSettingsList;

namespace {

// The IDs of two presets stored in the copied folder, the first a colour preset and the second a
// layer preset. An ID followed by ".json" is the preset's file name there.
const char* const kColour = "20261218103015123";
const char* const kLayers = "20261218120000001";
const fs::path Fixtures = fs::path(TRV_FIXTURES_DIR);

// Reads the file again at each call, so a test can hold its content from before and after a save.
// Malformed JSON throws, which fails the running test.
nlohmann::json json(const fs::path& path) { return nlohmann::json::parse(trvtest::ReadFile(path)); }

// Gives each test its own copy of the preset folder and points the input file list held by the
// DataManager singleton at it. A test that needs another machine file or unit calls Machine again
// before it builds the view-model, since SetUp has already chosen the roll machine in millimetres.
class EditViewModelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Qt keeps references to argc and argv for as long as the application object lives, so
        // they are static. The object itself is never deleted.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so an instance made earlier in the same
        // program is reused.
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        folder_ = root_.path() / "presets";
        // The tests overwrite and delete files, so they work on a copy and leave the fixtures as
        // they are. The copy creates the "presets" folder itself, one level below the temporary
        // root, which leaves room to look for files written outside it.
        fs::copy(Fixtures / "app/editor", folder_, fs::copy_options::recursive);
        // Must come before Machine, which replaces this pointer.
        saved_ = Data::DataManager::Instance().InputFileList;
        Machine("TestRollMachineInfo.json");
    }
    // The singleton outlives the test, so the earlier list is put back for whatever runs next in
    // the process.
    void TearDown() override { Data::DataManager::Instance().InputFileList = saved_; }

    // The hand-over data naming the folder, a model and the shared input files.
    void Machine(const char* machineFile, Common::Unit unit = Common::Unit::Millimeter) {
        // A new object is built and the pointer swapped at the end, so the list kept in saved_ is
        // never altered and Machine can be called several times in one test. Application and
        // InputFilePaths are used at once, so InputFileListJson has to create them itself.
        auto input = std::make_shared<jd::InputFileListJson>();
        input->ModelType = static_cast<Common::ModelType>(5);
        input->Unit = unit;
        input->PresetFolderPath = folder_.string();
        // These values come back in the written files: a saved preset must name "Illustrator", and
        // the preset list must carry "29.1.0".
        input->Application->SoftwareName = "Illustrator";
        input->Application->SoftwareVersion = "29.1.0";
        input->Application->MajorVersion = "5";
        input->Application->MinorVersion = "10";
        input->Application->OnlineVersion = "5.10.2";
        input->InputFilePaths->MachineInfo = (Fixtures / "shared/machineinfo" / machineFile).string();
        input->InputFilePaths->CutCondition = (Fixtures / "shared/handover/CutCondition.json").string();
        input->InputFilePaths->ColorList = (Fixtures / "shared/ColorList.json").string();
        Data::DataManager::Instance().InputFileList = input;
    }

    // Opened as the page opens it.
    std::unique_ptr<EditViewModel> Open(bool isNew, const std::string& id, Common::PresetType type,
                                        Common::ColorMode mode = Common::ColorMode::CMYK) {
        auto vm = std::make_unique<EditViewModel>();
        // The result is dropped, so tests about success or failure call OpenPreset themselves. The
        // info object is destroyed at the end of this statement, so the pointer passed in must not
        // be used later.
        vm->OpenPreset(Info(isNew, id, type, mode).get());
        return vm;
    }
    // Builds what the caller of the editor hands over. The type is only what was handed over: for
    // a stored preset a test may pass the opposite of the file's kind on purpose.
    static std::unique_ptr<ViewModel::PresetEditInfo> Info(bool isNew, const std::string& id, Common::PresetType type,
                                                           Common::ColorMode mode = Common::ColorMode::CMYK) {
        auto info = std::make_unique<ViewModel::PresetEditInfo>();
        info->IsNew = isNew;
        info->PresetID = QString::fromStdString(id);
        info->PresetName = isNew ? "Unnamed" : "Preset";
        info->SetPresetType(type);
        info->SetColorMode(mode);
        return info;
    }

    // A plain copy of the row values that the layer tests compare, so that a whole table can be
    // checked, order included, with one EXPECT_EQ.
    struct RowView {
        std::string layer;
        int order;
        bool output;
        std::string condition;
        bool operator==(const RowView&) const = default;
    };
    static std::vector<RowView> Rows(const EditViewModel& vm) {
        std::vector<RowView> rows;
        for (int i = 0; i < vm.FavoritesSettingsLists()->Count(); ++i) {
            const auto* r = vm.FavoritesSettingsLists()->At(i);
            // A missing condition becomes an empty string, so a comparison of these rows cannot
            // tell the two apart.
            rows.push_back({r->LayerName, r->OutputOrder(), r->Output(), r->OutputCondition().value_or("")});
        }
        return rows;
    }

    trvtest::TempDir root_;
    fs::path folder_;
    std::shared_ptr<jd::InputFileListJson> saved_;
};

TEST_F(EditViewModelTest, UnitTextFollowsTheHandOver) {
    Machine("TestRollMachineInfo.json", Common::Unit::Inch);
    EXPECT_EQ(EditViewModel().Unit().toStdString(), Common::UnitEnum::ToStr(Common::Unit::Inch));
    // For the value 7 the view-model must answer with empty text.
    Machine("TestRollMachineInfo.json", static_cast<Common::Unit>(7));
    EXPECT_EQ(EditViewModel().Unit(), "");
}

TEST_F(EditViewModelTest, NewColourPresetTakesTheListOfItsModeAndTheModelsChoices) {
    for (auto mode : {Common::ColorMode::CMYK, Common::ColorMode::RGB}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto vm = Open(true, "", Common::PresetType::Color, mode);
        // Different row counts, four for CMYK and two for RGB, show that the list of the right
        // mode was loaded.
        const int expected = mode == Common::ColorMode::CMYK ? 4 : 2;
        ASSERT_EQ(vm->FavoritesSettingsLists()->Count(), expected);
        for (int i = 0; i < expected; ++i) {
            const auto* row = vm->FavoritesSettingsLists()->At(i);
            EXPECT_TRUE(row->Output());
            // Order numbers count down from the top: with four rows, rows 0 to 3 hold 4, 3, 2 and
            // 1.
            EXPECT_EQ(row->OutputOrder(), expected - i);
            EXPECT_EQ(row->Mode(), mode);
        }
        EXPECT_EQ(vm->PresetData->Preset->ColorMode, mode);
        // The model's first and second search positions, condition names by default.
        EXPECT_EQ(static_cast<int>(vm->PresetData->CutSetting->Tombo->TomboFirstSearchPos), 3);
        EXPECT_EQ(static_cast<int>(vm->PresetData->CutSetting->Tombo->TomboContSearchPos), 2);
        EXPECT_TRUE(vm->FavoriteConditionSelectCondition());
        EXPECT_FALSE(vm->FavoriteConditionSelectTool());
    }
    // A model that names no conditions but tools starts with tools.
    Machine("TestNoMarkMachineInfo.json");
    EXPECT_TRUE(Open(true, "", Common::PresetType::Color)->FavoriteConditionSelectTool());
    // A new layer preset keeps colour mode 0 whatever was handed over.
    EXPECT_EQ(Open(true, "", Common::PresetType::Layer, Common::ColorMode::RGB)->PresetData->Preset->ColorMode,
              Common::ColorMode::CMYK);
}

TEST_F(EditViewModelTest, PickerListsKeepDictionaryOrderAndDuplicates) {
    auto vm = Open(false, kColour, Common::PresetType::Color);
    // Asserted rather than expected, because at(2) on a shorter list would be out of range.
    ASSERT_EQ(vm->ToolList().size(), 3);
    EXPECT_EQ(vm->ToolList().at(2), "Creaser") << "a key that is no tag shows as itself";
    EXPECT_EQ(vm->OutputConditionsList(), (QStringList{"A", "B", "A"}));
}

TEST_F(EditViewModelTest, OpeningTellsWhetherThePresetWasReadAndTakesWhatTheModelOffers) {
    struct Case {
        const char* machine;
        bool tools, conditions, marks;
    };
    for (const Case& c :
         {Case{"TestRollMachineInfo.json", true, true, true}, Case{"TestNoMarkMachineInfo.json", true, false, false}}) {
        SCOPED_TRACE(c.machine);
        Machine(c.machine);
        // A new view-model for each machine file, so nothing loaded for the first can show up in
        // the second.
        EditViewModel vm;
        ASSERT_TRUE(vm.OpenPreset(Info(false, kColour, Common::PresetType::Color).get()));
        EXPECT_EQ(vm.PresetName, "Preset");
        EXPECT_EQ(vm.PresetID, kColour);
        EXPECT_EQ(vm.FavoritesSettingsLists()->Count(), 2);
        EXPECT_EQ(vm.VisibleToolSpecification(), c.tools);
        EXPECT_EQ(vm.VisibleConditionNameSpecification(), c.conditions);
        EXPECT_EQ(vm.VisibleTomboTab(), c.marks);
    }
    Machine("TestRollMachineInfo.json");
    EditViewModel missing;
    EXPECT_FALSE(missing.OpenPreset(Info(false, "20261218999999999", Common::PresetType::Layer).get()));
    // A failed open leaves no preset data and an empty table, so code that runs afterwards has to
    // allow for a null PresetData.
    EXPECT_EQ(missing.PresetData, nullptr);
    EXPECT_EQ(missing.FavoritesSettingsLists()->Count(), 0);
    EXPECT_TRUE(missing.ColorPreset()) << "the page keeps its colour layout while it tells the user";
    EXPECT_FALSE(EditViewModel().OpenPreset(nullptr));
}

TEST_F(EditViewModelTest, TheKindAndTheConditionChoiceDecideWhichFavouritesColumnsShow) {
    enum class Choice {
        Tool,
        Condition,
        None
    };
    using PT = Common::PresetType;
    // One row of the table: how the preset is opened, which condition choice is made, and the
    // columns that must then show. New presets have an empty ID.
    struct Case {
        const char* name;
        bool isNew;
        const char* id;
        PT handedOver;
        Choice choice;
        bool colour, layer, tool, condition;
    };
    const Case cases[] = {
        // A stored preset is of its file's kind, whatever was handed over.
        {"stored colours, tools", false, kColour, PT::Layer, Choice::Tool, true, false, true, false},
        {"stored colours, conditions", false, kColour, PT::Layer, Choice::Condition, true, false, false, true},
        {"stored colours, no setting", false, kColour, PT::Layer, Choice::None, true, false, false, false},
        {"stored layers, tools", false, kLayers, PT::Color, Choice::Tool, false, true, true, false},
        {"stored layers, conditions", false, kLayers, PT::Color, Choice::Condition, false, true, false, true},
        {"stored layers, no setting", false, kLayers, PT::Color, Choice::None, false, true, false, false},
        {"new colours", true, "", PT::Color, Choice::Tool, true, false, true, false},
        {"new layers", true, "", PT::Layer, Choice::Condition, false, true, false, true},
        {"new of no kind shows layers", true, "", PT::Unset, Choice::None, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored cases hand over the wrong kind. For example, kColour is opened with PT::Layer
        // and must still show the colour columns and no layer column.
        auto vm = Open(c.isNew, c.id, c.handedOver);
        // As the radio group chooses: the chosen one on, the others off.
        vm->SetFavoriteConditionSelectTool(c.choice == Choice::Tool);
        vm->SetFavoriteConditionSelectCondition(c.choice == Choice::Condition);
        vm->SetFavoriteConditionSelectNot(c.choice == Choice::None);
        EXPECT_EQ(vm->ColorPreset(), c.colour);
        EXPECT_EQ(vm->VisibleColorColumns(), c.colour);
        EXPECT_EQ(vm->VisibleLayerColumn(), c.layer);
        // The tool and condition columns exclude each other, and with the choice None neither
        // shows.
        EXPECT_EQ(vm->VisibleToolColumn(), c.tool);
        EXPECT_EQ(vm->VisibleConditionColumn(), c.condition);
    }
}

TEST_F(EditViewModelTest, ColumnsFollowTheConditionChoiceAndAnnounceOnlyWhatChanged) {
    auto vm = Open(false, kColour, Common::PresetType::Color);
    ASSERT_TRUE(vm->VisibleToolColumn()) << "the preset names tools";
    // The spies are attached after the preset is open, so signals sent while opening are not
    // counted.
    QSignalSpy tool(vm.get(), &EditViewModel::VisibleToolColumnChanged);
    QSignalSpy condition(vm.get(), &EditViewModel::VisibleConditionColumnChanged);
    QSignalSpy colour(vm.get(), &EditViewModel::VisibleColorColumnsChanged);
    QSignalSpy layer(vm.get(), &EditViewModel::VisibleLayerColumnChanged);
    QSignalSpy kind(vm.get(), &EditViewModel::ColorPresetChanged);
    // The signal counts are running totals since the spies were attached, not counts for the
    // single step.
    struct Step {
        const char* name;
        bool tool, condition, none;
        bool toolShown, conditionShown;
        int toolSignals, conditionSignals;
    };
    // Traced: going to conditions hides the tool column and shows the condition column, so the
    // totals are 1 and 1. Choosing conditions again adds nothing. No setting hides only the
    // condition column, giving 1 and 2. Going back to tools shows only the tool column, giving 2
    // and 2.
    for (const Step& s : {Step{"to conditions", false, true, false, false, true, 1, 1},
                          Step{"conditions again", false, true, false, false, true, 1, 1},
                          Step{"to no setting", false, false, true, false, false, 1, 2},
                          Step{"back to tools", true, false, false, true, false, 2, 2}}) {
        SCOPED_TRACE(s.name);
        // The three setters are called one after another, yet a column may announce at most one
        // change per step, even while the choice is half switched.
        vm->SetFavoriteConditionSelectTool(s.tool);
        vm->SetFavoriteConditionSelectCondition(s.condition);
        vm->SetFavoriteConditionSelectNot(s.none);
        EXPECT_EQ(vm->VisibleToolColumn(), s.toolShown);
        EXPECT_EQ(vm->VisibleConditionColumn(), s.conditionShown);
        EXPECT_EQ(tool.count(), s.toolSignals);
        EXPECT_EQ(condition.count(), s.conditionSignals);
    }
    EXPECT_EQ(colour.count() + layer.count() + kind.count(), 0) << "the kind stays what the file says";
}

TEST_F(EditViewModelTest, LayerPresetListsNewLayersFirstThenItsFavouritesAndDropsGoneLayers) {
    for (bool isNew : {false, true}) {
        SCOPED_TRACE(isNew);
        auto vm = std::make_unique<EditViewModel>();
        // The loading steps are called one by one instead of through OpenPreset, so that IsNew can
        // be combined with a stored preset.
        vm->IsNew = isNew;  // as a new preset's rows would be marked
        vm->LoadMachineInfoJson();
        vm->LoadPresetInfoJson(kLayers);
        vm->LoadLayerListJson();
        // Comes last because it fills the table from the preset and the layer list loaded before
        // it.
        vm->PresetDataSetJson();
        // "Crease" is in the layer list but not among the preset's favourites, so it goes on top
        // with number 3. Only its mark depends on IsNew; the two stored favourites stay marked and
        // keep their conditions in both runs.
        EXPECT_EQ(Rows(*vm), (std::vector<RowView>{
                                 {"Crease", 3, isNew, ""}, {"Kiss cut renamed", 2, true, "B"}, {"Cut", 1, true, "A"}}));
    }
    // A new layer preset: every layer, in list order, marked.
    auto fresh = Open(true, "", Common::PresetType::Layer);
    EXPECT_EQ(Rows(*fresh),
              (std::vector<RowView>{{"Cut", 3, true, ""}, {"Crease", 2, true, ""}, {"Kiss cut renamed", 1, true, ""}}));
}

// Open and save without edits: everything but the stamp and the favourites'
// completed rows is as the file had it, byte for byte in the written form.
TEST_F(EditViewModelTest, SavingUneditedPresetsChangesNothingTheEditorDoesNotOwn) {
    for (const char* id : {kColour, kLayers}) {
        SCOPED_TRACE(id);
        const fs::path file = folder_ / (std::string(id) + ".json");
        // Read before the save, which writes to the same file.
        auto before = json(file);
        // Both presets are opened as Color, the layer preset too; the kind in the file decides.
        auto vm = Open(false, id, Common::PresetType::Color);
        // Saving takes two steps in this order: JsonSetPresetData moves the editor's state into
        // PresetData, then WritePresetInfoJson writes that to the file.
        ASSERT_TRUE(vm->JsonSetPresetData());
        ASSERT_TRUE(vm->WritePresetInfoJson(id));
        auto after = json(file);
        // The plot edge's corner type has one choice and is always written as it.
        before["plotOption"]["plotEdge"]["plotEdgeCornerType"] = 1;
        for (const char* part : {"cutSetting", "plotCutCondition", "plotOption", "preset"}) {
            SCOPED_TRACE(part);
            EXPECT_EQ(after[part], before[part]);
        }
        // The favourites are compared piece by piece, because saving may complete or drop rows and
        // the block as a whole can differ.
        EXPECT_EQ(after["favorite"]["isFavoriteSetting"], before["favorite"]["isFavoriteSetting"]);
        EXPECT_EQ(after["favorite"]["favoriteConditionSelect"], before["favorite"]["favoriteConditionSelect"]);
        // The application block is filled from the hand-over data set in Machine.
        EXPECT_EQ(after["application"]["softwareName"], "Illustrator");
        EXPECT_EQ(after["schemaVersion"], "1.00");
        const auto& rowsBefore = before["favorite"]["favoriteList"];
        const auto& rowsAfter = after["favorite"]["favoriteList"];
        if (std::string(id) == kColour) {
            // The sizes must match before the loop, which uses the same index for both lists.
            ASSERT_EQ(rowsAfter.size(), rowsBefore.size());
            for (std::size_t i = 0; i < rowsBefore.size(); ++i) {
                EXPECT_EQ(rowsAfter[i]["tool"], rowsBefore[i]["tool"]);
                for (const char* colour : {"fillColor", "strokeColor"})
                    EXPECT_EQ(rowsAfter[i][colour], rowsBefore[i][colour]) << colour;
            }
        } else {
            // The gone layer is dropped, the unmarked new layer is not stored.
            ASSERT_EQ(rowsAfter.size(), 2u);
            // Rows are stored from the top of the table down, so L3 with condition "B" comes
            // before L1.
            EXPECT_EQ(rowsAfter[0]["layerId"], "L3");
            EXPECT_EQ(rowsAfter[0]["condition"], "B");
            EXPECT_EQ(rowsAfter[1]["layerId"], "L1");
        }
    }
}

TEST_F(EditViewModelTest, FavouritesSwitchOffStoresNoRowsAndKeepsTheChoice) {
    auto vm = Open(false, kColour, Common::PresetType::Color);
    vm->SetFavoriteSettings(false);
    vm->SetFavoriteConditionSelectTool(false);
    vm->SetFavoriteConditionSelectNot(true);
    vm->JsonSetPresetData();
    EXPECT_FALSE(vm->PresetData->Favorite->IsFavoriteSetting);
    EXPECT_TRUE(vm->PresetData->Favorite->FavoriteList->empty());
    // No setting was chosen above, but with the favourites switched off that choice is not taken
    // over: the preset keeps Tool, as its file had it.
    EXPECT_EQ(vm->PresetData->Favorite->FavoriteConditionSelect, Common::ConditionSelectType::Tool);
}

TEST_F(EditViewModelTest, RowOperationsKeepTheOrderNumbersAndRefuseDuplicates) {
    auto vm = Open(false, kColour, Common::PresetType::Color);
    auto* table = vm->FavoritesSettingsLists();
    ASSERT_EQ(table->Count(), 2);
    // The pair of row 1 conflicts with the table, but not with row 1 itself.
    std::unique_ptr<ViewModel::ColorSet> same(table->At(1)->Clone());
    // The first argument is the row to leave out of the comparison. Adding passes -1 to compare
    // with the whole table; editing passes the row's own index, so that a row does not conflict
    // with itself.
    EXPECT_TRUE(vm->CheckColorSetConflict(-1, *same));
    EXPECT_FALSE(vm->CheckColorSetConflict(1, *same));
    // A new pair: red paint, no line.
    auto* fresh = new ViewModel::ColorSet();
    fresh->SetMode(Common::ColorMode::RGB);
    fresh->Paint()->SetColor(Common::PlatformColor::FromNumbers(1, 0, 0));
    fresh->Paint()->SetR(200);
    EXPECT_FALSE(vm->CheckColorSetConflict(-1, *fresh));
    // The new row goes in at the top, unmarked, with number 3, and the rows below keep 2 and 1.
    ASSERT_TRUE(vm->AddColorFacoriteLists(*fresh));
    ASSERT_EQ(table->Count(), 3);
    // Compares pointers: the row shares the paint item of the pair and does not copy it.
    EXPECT_EQ(table->At(0)->Paint(), fresh->Paint()) << "the pair's own item";
    delete fresh;  // the row keeps the items alive
    ASSERT_NE(table->At(0)->Paint(), nullptr);
    EXPECT_FALSE(table->At(0)->Output());
    EXPECT_EQ(table->At(0)->OutputOrder(), 3);
    EXPECT_EQ(table->At(2)->OutputOrder(), 1);
    // Drag the last row to the top, then delete the top row.
    ASSERT_TRUE(table->Move(2, 0));
    // Called after the move, as at the end of a drag. The row that held number 1 at the bottom
    // must now hold 3 at the top; its tool "HLF" identifies it.
    vm->OnReorderCompleted();
    EXPECT_EQ(table->At(0)->Tool().value_or(""), "HLF");
    EXPECT_EQ(table->At(0)->OutputOrder(), 3);
    // Removing the top row must leave no gap: the two remaining rows hold 2 and 1.
    ASSERT_TRUE(vm->DeleteColorFacoriteLists(0));
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ(table->At(0)->OutputOrder(), 2);
    EXPECT_EQ(table->At(1)->OutputOrder(), 1);
    // Editing keeps the row's own settings.
    std::unique_ptr<ViewModel::ColorSet> other(table->At(1)->Clone());
    // Kept from before the edit, which may change the colour pair but neither the tool nor the
    // order number.
    const auto tool = table->At(0)->Tool();
    ASSERT_TRUE(vm->EditColorFacoriteLists(0, *other));
    EXPECT_EQ(table->At(0)->Tool(), tool);
    EXPECT_EQ(table->At(0)->OutputOrder(), 2);

    // A layer preset has no colour rows to add, edit or delete.
    auto layers = Open(false, kLayers, Common::PresetType::Layer);
    ViewModel::ColorSet pair;
    EXPECT_FALSE(layers->AddColorFacoriteLists(pair));
    EXPECT_FALSE(layers->EditColorFacoriteLists(0, pair));
    EXPECT_FALSE(layers->DeleteColorFacoriteLists(0));
    // The refused calls must leave the three layer rows in place.
    EXPECT_EQ(layers->FavoritesSettingsLists()->Count(), 3);
}

TEST_F(EditViewModelTest, OkNeedsTheCutSettingsOrTheFavouritesAndRunsOnlyWithMachineInformation) {
    auto vm = Open(false, kColour, Common::PresetType::Color);
    QSignalSpy ok(vm.get(), &EditViewModel::EnabledOKBtnChanged);
    // Only the favourites are still on here, which is enough for the OK button.
    vm->SetCutConditionSettings(false);
    vm->ChangeUI();
    EXPECT_TRUE(vm->EnabledOKBtn());
    vm->SetFavoriteSettings(false);
    vm->ChangeUI();
    EXPECT_FALSE(vm->EnabledOKBtn());
    // One signal for two ChangeUI calls: the first left the button enabled, and only the second
    // changed it.
    EXPECT_EQ(ok.count(), 1);
    vm->IsLoading = true;
    // With the cut settings on again the button would become enabled, so its staying disabled
    // shows that ChangeUI did nothing while loading.
    vm->SetCutConditionSettings(true);
    vm->ChangeUI();
    EXPECT_FALSE(vm->EnabledOKBtn()) << "nothing runs while loading";
    // Loading is cleared first, so that the missing machine information is the only thing left to
    // stop ChangeUI.
    vm->IsLoading = false;
    vm->MachineInfoData.reset();
    vm->ChangeUI();
    EXPECT_FALSE(vm->EnabledOKBtn()) << "nothing runs without machine information";
}

TEST_F(EditViewModelTest, NewPresetIsListedAndMissingListsAreLeftAlone) {
    // Starts with an entry of its own to show that MakeErrNameList replaces the content with the
    // names in the preset list and does not append to it.
    std::vector<std::string> names{"kept"};
    auto vm = Open(true, "", Common::PresetType::Color);
    ASSERT_TRUE(vm->MakeErrNameList(names));
    EXPECT_EQ(names, (std::vector<std::string>{"Stickers \"A4\"", "Layers"}));
    jd::PresetListInfo entry;
    entry.PresetID = "20261218130000000";
    entry.PresetName = "P";
    entry.PresetType = Common::PresetType::Color;
    ASSERT_TRUE(vm->PresetListAdd(entry));
    auto list = jd::PresetNameListJson::ReadFromJson((folder_ / "PresetList.json").string());
    // Two presets were listed, so the added one makes three. The check comes before back(), which
    // needs a list that is not empty.
    ASSERT_EQ(list->PresetLists->size(), 3u);
    EXPECT_EQ(list->PresetLists->back()->PresetName, std::optional<std::string>("P"));
    EXPECT_EQ(list->Application->SoftwareVersion, std::optional<std::string>("29.1.0"));

    fs::remove(folder_ / "PresetList.json");
    // Without a list file the call must return false and leave the caller's names as they were.
    names = {"kept"};
    EXPECT_FALSE(vm->MakeErrNameList(names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_FALSE(vm->PresetListAdd(entry));
    // Adding to a missing list must fail without creating a new file.
    EXPECT_FALSE(fs::exists(folder_ / "PresetList.json"));
}

TEST_F(EditViewModelTest, IdsThatNameAnotherPlaceAreNeitherReadNorWritten) {
    auto vm = Open(false, kColour, Common::PresetType::Color);
    // An ID becomes a file name, so IDs with a separator, a parent folder or no text at all must
    // be refused, for reading and writing alike.
    for (const char* id : {"../escape", "", "a/b", ".."}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(vm->LoadPresetInfoJson(id));
        EXPECT_FALSE(vm->WritePresetInfoJson(id));
    }
    // From the preset folder, "../escape" would lead to the temporary root, so that is where a
    // stray file would appear.
    EXPECT_FALSE(fs::exists(root_.path() / "escape.json"));
    EXPECT_FALSE(vm->LoadPresetInfoJson("20261218999999999")) << "missing file";
    // A failed load must not clear what is already open, so the colour preset from the first line
    // is still there after all the refused IDs and the missing file.
    EXPECT_NE(vm->PresetData, nullptr) << "the open preset stays";
}

}  // namespace
