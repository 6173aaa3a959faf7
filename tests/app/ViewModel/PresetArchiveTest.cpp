// Export and import of preset archives on copies of a fixture preset folder:
// the round trip, layer re-linking by name, the refusals with and without a
// message, and unsafe archives that change nothing in the preset folder.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>
#include <zip.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Common/LogOut.h"
#include "Common/TextLookup.h"
#include "Common/ZipFolder.h"
#include "Data/DataManager.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "ViewModel/PresetListModel.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using ViewModel::MainViewModel;

namespace {

// Exports presets to an archive and imports them into another folder, then compares the outcome in
// memory and on disk. Open points the shared InputFileList at a folder and builds a view-model on
// it. Export uses that to select rows and write an archive, while Pack zips files a test has
// written itself. Since Export opens the source folder, tests open the target after exporting.
// Results are read back as rows from the model and as JSON or whole-folder snapshots from disk.
const char* const kVinyl = "20261218103015123";
const char* const kLayers = "20261218103016001";
const char* const kFuture = "20261218103018003";
// Tests work on copies of this folder, so one test's changes can't reach the next.
const fs::path Fixture = fs::path(TRV_FIXTURES_DIR) / "app/presetfolder";

nlohmann::ordered_json json(const fs::path& path) { return nlohmann::ordered_json::parse(trvtest::ReadFile(path)); }

// A preset file as this application reads and writes it.
nlohmann::ordered_json asRead(const fs::path& path) {
    // Expected values take the same way through reader and writer as an imported preset, so
    // differences in formatting or filled-in fields do not count as failures.
    return nlohmann::ordered_json::parse(
        JsonAccess::Data::PresetInfoJson::ReadFromJson(path.string())->GetJsonString());
}

// Every file below the folder with its content.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Only regular files are recorded, so an empty leftover folder would go unseen. That is why
    // the tests check separately that the working folder is gone.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = trvtest::ReadFile(e.path());
    return files;
}

std::vector<std::string> entryNames(const fs::path& archive) {
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    std::vector<std::string> names;
    // An archive that can't be opened yields an empty list, which fails a comparison with expected
    // names.
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.push_back(zip_get_name(z, i, 0));
    // Closes the archive without writing anything back.
    zip_discard(z);
    // Sorting makes the comparison independent of packing order. Expected lists must be in byte
    // order, so ids starting with a digit come before LayerList.json.
    std::sort(names.begin(), names.end());
    return names;
}

// Holds copies of the values, so rows taken earlier stay valid when the model changes or goes
// away.
struct Row {
    std::string id, name;
    int type;
};

std::vector<Row> rows(const MainViewModel& model) {
    std::vector<Row> out;
    for (int i = 0; i < model.ConditionPresetLists()->Count(); ++i) {
        const auto* info = model.ConditionPresetLists()->At(i)->PresetInfo();
        out.push_back(
            {info->PresetID.value_or("?"), info->PresetName().value_or("?"), Common::ToInt(info->PresetType())});
    }
    return out;
}

// The defaults match the model type Open uses and a version the import accepts, so a test can vary
// one property at a time.
void writeLayerList(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& layers,
                    int modelType = 4, const std::string& version = "1.00") {
    nlohmann::ordered_json j = {
        {"schemaVersion", version}, {"modelType", modelType}, {"layerList", nlohmann::json::array()}};
    for (const auto& [id, name] : layers) j["layerList"].push_back({{"layerId", id}, {"layerName", name}});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read at once.
    std::ofstream(path, std::ios::trunc) << j.dump(2);
}

class PresetArchiveTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    void SetUp() override {
        Common::LogOut::Instance().UseLogDir((root_.path() / "logs").string());
        // Each text becomes its key in angle brackets. Expected messages then don't depend on the
        // real wording, and the brackets show that the text went through the lookup.
        Common::TextLookup::SetSource([](const std::string& key) { return "<" + key + ">"; });
        // Open replaces this shared object, so the old one is kept here and put back in TearDown.
        saved_ = Data::DataManager::Instance().InputFileList;
        source_ = root_.path() / "source";
        fs::copy(Fixture, source_, fs::copy_options::recursive);
        target_ = root_.path() / "target";
        fs::create_directories(target_);
        // The target starts with a layer list but no presets and no preset list.
        fs::copy_file(Fixture / "LayerList.json", target_ / "LayerList.json");
    }
    void TearDown() override {
        Data::DataManager::Instance().InputFileList = saved_;
        Common::TextLookup::SetSource(nullptr);
    }

    // A view-model on `folder`, as the main page holds it.
    std::unique_ptr<MainViewModel> Open(const fs::path& folder, int modelType = 4) {
        auto input = std::make_shared<JsonAccess::Data::InputFileListJson>();
        input->ModelType = static_cast<Common::ModelType>(modelType);
        input->PresetFolderPath = folder.string();
        input->Application->SoftwareName = "Illustrator";
        input->Application->SoftwareVersion = "30.0.0";
        // Installed before the view-model is built, so construction and loading both see this
        // folder. The setting stays until the next Open or TearDown.
        Data::DataManager::Instance().InputFileList = input;
        auto model = std::make_unique<MainViewModel>();
        // EXPECT is used because gtest's ASSERT macros can't be used in a function that returns a
        // value. A folder without a preset list must load as well, with no rows.
        EXPECT_TRUE(model->LoadPrisetListJson());
        return model;
    }
    fs::path Export(const std::vector<std::string>& ids, const std::string& name = "out.rvlp") {
        auto model = Open(source_);
        for (int i = 0; i < model->ConditionPresetLists()->Count(); ++i) {
            auto* row = model->ConditionPresetLists()->At(i);
            // Sets every row, selected or not, so the selection is exactly the given ids. An id
            // that no row has is ignored.
            row->SetIsSelect(std::find(ids.begin(), ids.end(), row->PresetInfo()->PresetID.value_or("")) != ids.end());
        }
        const fs::path archive = root_.path() / name;
        EXPECT_TRUE(model->PresetExport(archive.string()));
        return archive;
    }
    // An archive packed from files the test writes itself.
    fs::path Pack(const std::function<void(const fs::path&)>& fill) {
        const fs::path folder = root_.path() / "packing";
        // Empties the folder so that files from an earlier call don't end up in this archive.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fill(folder);
        const fs::path archive = root_.path() / "packed.rvlp";
        Common::CreateZipFromFolder(folder.string(), archive.string());
        return archive;
    }

    trvtest::TempDir root_;
    fs::path source_, target_;
    std::shared_ptr<JsonAccess::Data::InputFileListJson> saved_;
};

TEST_F(PresetArchiveTest, ExportPacksTheSelectedPresetsAndTheLayerList) {
    const fs::path archive = Export({kVinyl, kLayers});
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{std::string(kVinyl) + ".json",
                                                             std::string(kLayers) + ".json", "LayerList.json"}));
    EXPECT_FALSE(fs::exists(source_ / MainViewModel::ExportFolderName)) << "the working folder goes";

    // A stale working folder of a failed export leaks nothing; an existing target is replaced.
    fs::create_directories(source_ / MainViewModel::ExportFolderName);
    std::ofstream(source_ / MainViewModel::ExportFolderName / "stale.json") << "{}";
    // Uses the default name again, so it writes to the path in archive, and the check below reads
    // the new content.
    Export({kVinyl});
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{std::string(kVinyl) + ".json", "LayerList.json"}));

    // A selected preset without its file is left out.
    fs::remove(source_ / (std::string(kLayers) + ".json"));
    Export({kLayers});
    // The export still succeeds and writes an archive, with the layer list as its only entry.
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"LayerList.json"}));
}

TEST_F(PresetArchiveTest, ExportThenImportIntoAFolderWithoutPresetsGivesTheSamePresets) {
    const fs::path archive = Export({kVinyl, kLayers});
    // Read before the import, which may rewrite this file.
    const std::string layersBefore = trvtest::ReadFile(target_ / "LayerList.json");
    auto model = Open(target_);
    std::string error;
    ASSERT_TRUE(model->PresetImport(archive.string(), error));
    EXPECT_EQ(error, "");
    const auto added = rows(*model);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].name, "Vinyl");
    EXPECT_EQ(added[0].type, 1);
    EXPECT_EQ(added[1].name, "Layers");
    EXPECT_EQ(added[1].type, 2);
    // Two presets imported in the same run must not share an id, or the second would overwrite the
    // first one's file.
    EXPECT_NE(added[0].id, added[1].id);
    for (const auto& [row, original] : {std::pair{added[0], kVinyl}, std::pair{added[1], kLayers}}) {
        EXPECT_NE(row.id, original) << "a new id";
        auto imported = json(target_ / (row.id + ".json"));
        auto expected = asRead(source_ / (std::string(original) + ".json"));
        EXPECT_EQ(imported["preset"]["presetId"], row.id);
        // Only the id and the application block are this run's.
        imported["preset"]["presetId"] = original;
        // The application block is removed from both sides, while the id was set back to the
        // original. All other content must match.
        imported.erase("application");
        expected.erase("application");
        EXPECT_EQ(imported, expected) << original;
    }
    // The list file holds the two rows; the layer list names the same layers.
    const auto list = json(target_ / "PresetList.json");
    ASSERT_EQ(list["presetList"].size(), 2u);
    EXPECT_EQ(list["presetList"][0]["presetId"], added[0].id);
    // Compares only the layers; the rest of the file may differ after a rewrite.
    EXPECT_EQ(json(target_ / "LayerList.json")["layerList"], nlohmann::ordered_json::parse(layersBefore)["layerList"]);
    EXPECT_FALSE(fs::exists(target_ / MainViewModel::ImportFolderName));
}

TEST_F(PresetArchiveTest, ImportIntoTheSameFolderMakesNamesUniqueAndIdsNew) {
    const fs::path archive = Export({kVinyl, kLayers});
    auto model = Open(source_);
    std::string error;
    ASSERT_TRUE(model->PresetImport(archive.string(), error));
    const auto all = rows(*model);
    // The source folder holds four presets and the import appends two, so the new rows are at 4
    // and 5.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[4].name, "Vinyl-1");
    EXPECT_EQ(all[5].name, "Layers-1");
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(all[4].id, all[i].id);
        EXPECT_NE(all[5].id, all[i].id);
    }
    // An imported row starts unselected, so the next export does not pick it up by itself.
    EXPECT_FALSE(model->ConditionPresetLists()->At(4)->IsSelect());
    // Importing again finds the earlier copies taken too.
    ASSERT_TRUE(model->PresetImport(archive.string(), error));
    // Vinyl and Vinyl-1 are both taken by now, so the next free number is 2. Row 6 is the first
    // one of the second import.
    EXPECT_EQ(rows(*model)[6].name, "Vinyl-2");
}

TEST_F(PresetArchiveTest, LayerPresetsAreReLinkedByLayerName) {
    // Two layer presets in the archive share the layer "Paper", which the
    // folder lacks; "Cut" is in both lists under different ids; "Lost" is in neither.
    const fs::path archive = Pack([&](const fs::path& dir) {
        for (const char* id : {"20260101000000001", "20260101000000002"}) {
            auto preset = json(source_ / (std::string(kLayers) + ".json"));
            preset["preset"]["presetId"] = id;
            // Each preset gets the same three favourites, one for each outcome: map to an existing
            // layer, create the layer, or leave the id alone.
            preset["favorite"]["favoriteList"] = nlohmann::ordered_json::parse(
                R"([{"layerId": "LA-cut", "layerName": ""}, {"layerId": "LA-paper", "layerName": ""},
                    {"layerId": "LA-lost", "layerName": "kept"}])");
            std::ofstream(dir / (std::string(id) + ".json")) << preset.dump(2);
        }
        writeLayerList(dir / "LayerList.json", {{"LA-cut", "Cut"}, {"LA-paper", "Paper"}});
    });
    writeLayerList(target_ / "LayerList.json", {{"LT-cut", "Cut"}});
    // Done before the target is opened, because Export points the shared folder setting at the
    // source.
    const fs::path colour = Export({kVinyl}, "colour.rvlp");
    auto model = Open(target_);
    std::string error;
    ASSERT_TRUE(model->PresetImport(archive.string(), error));
    const auto layers = json(target_ / "LayerList.json")["layerList"];
    // One layer was there and both presets need Paper: 1 + 1 = 2. Adding it per preset would give
    // three.
    ASSERT_EQ(layers.size(), 2u) << "the missing layer is added once";
    EXPECT_EQ(layers[1]["layerName"], "Paper");
    const std::string paperId = layers[1]["layerId"];
    // The new id is generated, so only its form is checked: it begins with L and has at most 19
    // characters.
    EXPECT_EQ(paperId.rfind("L", 0), 0u);
    EXPECT_LE(paperId.size(), 19u);
    for (const auto& row : rows(*model)) {
        const auto favourites = json(target_ / (row.id + ".json"))["favorite"]["favoriteList"];
        // The link goes through the name: LA-cut is Cut in the archive's list, and Cut is LT-cut
        // in the folder's list. LA-paper likewise leads to Paper and its new id.
        EXPECT_EQ(favourites[0]["layerId"], "LT-cut");
        EXPECT_EQ(favourites[1]["layerId"], paperId);
        EXPECT_EQ(favourites[2]["layerId"], "LA-lost") << "a layer the archive does not name keeps its id";
        EXPECT_EQ(favourites[2]["layerName"], "kept");
    }
    // A colour preset's favourites are never re-linked.
    ASSERT_TRUE(model->PresetImport(colour.string(), error));
    // The colour preset was imported last, so it is the last row.
    EXPECT_EQ(json(target_ / (rows(*model).back().id + ".json"))["favorite"],
              asRead(source_ / (std::string(kVinyl) + ".json"))["favorite"]);
}

TEST_F(PresetArchiveTest, ANewerPresetStopsTheImportThereAndIsReported) {
    // Sorted by entry name: the older preset is handled first, the newer one second.
    const fs::path archive = Export({kVinyl, kFuture});
    auto model = Open(target_);
    std::string error;
    // Returns true although a message is set, because the first preset did come in. A caller has
    // to look at the message as well as the result.
    EXPECT_TRUE(model->PresetImport(archive.string(), error));
    EXPECT_EQ(error, "<M_PresetVersionImportErr>");
    ASSERT_EQ(rows(*model).size(), 1u);
    EXPECT_EQ(rows(*model)[0].name, "Vinyl");
    EXPECT_EQ(json(target_ / "PresetList.json")["presetList"].size(), 1u) << "the list is still written";
    EXPECT_EQ(json(target_ / "LayerList.json")["schemaVersion"], "1.00");
    EXPECT_FALSE(fs::exists(target_ / MainViewModel::ImportFolderName));
}

TEST_F(PresetArchiveTest, RefusalsSayWhyAndChangeNothing) {
    const fs::path archive = Export({kVinyl, kLayers});
    const fs::path wrongExtension = root_.path() / "out.zip";
    fs::copy_file(archive, wrongExtension);
    const fs::path upperCase = root_.path() / "OUT.RVLP";
    fs::copy_file(archive, upperCase);

    struct Case {
        const char* what;
        // No value and an empty string are separate cases, and both are refused without a message.
        std::optional<std::string> path;
        // Runs after the target is reset and before the snapshot, so its own changes are part of
        // the starting state.
        std::function<void()> prepare;
        int modelType;
        std::string message;
        bool imported;
    };
    // Each refusal changes one thing from an import that works. For versions, 1.01 is refused as
    // too new, and text that can't be read as a number gets the same message. The capitals case is
    // the one that must succeed.
    const Case cases[] = {
        {"no path", std::nullopt, [] {}, 4, "", false},
        {"an empty path", std::string(), [] {}, 4, "", false},
        {"a missing file", (root_.path() / "missing.rvlp").string(), [] {}, 4, "<M_ImportNoFileErr>", false},
        {"another extension", wrongExtension.string(), [] {}, 4, "<M_ImportExtensionErr>", false},
        {"the extension in capitals", upperCase.string(), [] {}, 4, "", true},
        {"no layer list in the folder", archive.string(), [&] { fs::remove(target_ / "LayerList.json"); }, 4,
         "<M_ImportNoLayerListErr>", false},
        {"another model", archive.string(), [] {}, 7, "<M_DifferentMachineImportErr>", false},
        {"a newer layer list in the folder", archive.string(),
         [&] { writeLayerList(target_ / "LayerList.json", {}, 4, "1.01"); }, 4, "<M_ImportNewVer>", false},
        {"a layer list version that is no number", archive.string(),
         [&] { writeLayerList(target_ / "LayerList.json", {}, 4, "one"); }, 4, "<M_ImportNewVer>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target_);
        fs::create_directories(target_);
        fs::copy_file(Fixture / "LayerList.json", target_ / "LayerList.json");
        c.prepare();
        // Taken before the model is opened, so opening the folder must not write to it either.
        const auto before = snapshot(target_);
        auto model = Open(target_, c.modelType);
        std::string error;
        EXPECT_EQ(model->PresetImport(c.path, error), c.imported);
        EXPECT_EQ(error, c.message);
        // The good archive holds two presets; a refused one must leave the list empty.
        EXPECT_EQ(rows(*model).size(), c.imported ? 2u : 0u);
        EXPECT_FALSE(fs::exists(target_ / MainViewModel::ImportFolderName)) << "the working folder goes";
        if (!c.imported) {
            EXPECT_EQ(snapshot(target_), before);
        }
    }
}

// An archive of a folder without a layer list names no layers and no model:
// its presets come in as they are, into a folder with or without a layer list.
TEST_F(PresetArchiveTest, AnArchiveWithoutALayerListImportsItsPresets) {
    const fs::path noLayers = Pack([&](const fs::path& dir) {
        for (const char* id : {kVinyl, kLayers})
            fs::copy_file(source_ / (std::string(id) + ".json"), dir / (std::string(id) + ".json"));
    });
    // The second round checks that the import does not need a layer list in the folder when the
    // archive has none, unlike the refusal for an archive that names layers.
    for (const bool folderHasLayers : {true, false}) {
        SCOPED_TRACE(folderHasLayers ? "into a folder with a layer list" : "into a folder without one");
        fs::remove_all(target_);
        fs::create_directories(target_);
        if (folderHasLayers) fs::copy_file(Fixture / "LayerList.json", target_ / "LayerList.json");
        // Read only where the file exists; the comparison further down has the same condition.
        const std::string layersBefore = folderHasLayers ? trvtest::ReadFile(target_ / "LayerList.json") : "";
        auto model = Open(target_);
        std::string error;
        ASSERT_TRUE(model->PresetImport(noLayers.string(), error));
        EXPECT_EQ(error, "");
        const auto added = rows(*model);
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(added[0].name, "Vinyl");
        EXPECT_EQ(added[1].name, "Layers");
        // The layer preset keeps the layer ids it had: there is nothing to map them by.
        EXPECT_EQ(json(target_ / (added[1].id + ".json"))["favorite"],
                  asRead(source_ / (std::string(kLayers) + ".json"))["favorite"]);
        EXPECT_EQ(json(target_ / "PresetList.json")["presetList"].size(), 2u);
        EXPECT_EQ(fs::exists(target_ / "LayerList.json"), folderHasLayers) << "no layer list is made";
        if (folderHasLayers) {
            EXPECT_EQ(json(target_ / "LayerList.json")["layerList"],
                      nlohmann::ordered_json::parse(layersBefore)["layerList"]);
        }
        EXPECT_FALSE(fs::exists(target_ / MainViewModel::ImportFolderName));
    }
}

TEST_F(PresetArchiveTest, UnsafeArchivesThrowAndLeaveThePresetFolderAsItWas) {
    // Writes entries straight through libzip, which allows names and file modes that packing an
    // ordinary folder would not give.
    auto rawArchive = [&](const char* file, const std::vector<std::pair<std::string, std::string>>& entries,
                          std::uint32_t mode = 0) {
        const fs::path path = root_.path() / file;
        int e = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
        // A deque: the buffers handed to libzip must not move while more are added.
        static std::deque<std::string> keep;
        for (const auto& [name, content] : entries) {
            keep.push_back(content);
            const zip_int64_t i =
                zip_file_add(z, name.c_str(), zip_source_buffer(z, keep.back().data(), keep.back().size(), 0), 0);
            // For Unix entries the file mode sits in the upper 16 bits of the external attributes.
            // Mode 0120777 marks a symbolic link, whose content is its target path.
            if (mode && name == "link.json")
                zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, mode << 16);
        }
        // libzip reads the buffers only here, so they have to stay alive until this call returns.
        zip_close(z);
        return path;
    };
    const std::string layers = trvtest::ReadFile(Fixture / "LayerList.json");
    const std::string preset = trvtest::ReadFile(Fixture / (std::string(kVinyl) + ".json"));
    const fs::path good = Export({kVinyl, kLayers});
    std::string truncated = trvtest::ReadFile(good);
    // A zip keeps its directory of entries at the end, so cutting off the second half removes it.
    truncated.resize(truncated.size() / 2);
    std::ofstream(root_.path() / "truncated.rvlp", std::ios::binary) << truncated;

    const fs::path cases[] = {
        rawArchive("climb.rvlp", {{"LayerList.json", layers}, {"../PresetList.json", "{}"}, {"a.json", preset}}),
        rawArchive("link.rvlp", {{"LayerList.json", layers}, {"link.json", "../PresetList.json"}}, 0120777),
        root_.path() / "truncated.rvlp",
    };
    // Overwriting is needed because SetUp already put a layer list into the target. The four
    // presets now there give the import something it could damage.
    fs::copy(Fixture, target_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& archive : cases) {
        SCOPED_TRACE(archive.filename().string());
        const auto before = snapshot(target_);
        auto model = Open(target_);
        std::string error;
        // These archives raise an exception instead of returning false with a message, so callers
        // need to handle both.
        EXPECT_THROW(model->PresetImport(archive.string(), error), std::exception);
        EXPECT_EQ(rows(*model).size(), 4u);
        EXPECT_FALSE(fs::exists(target_ / MainViewModel::ImportFolderName)) << "the working folder goes";
        EXPECT_EQ(snapshot(target_), before) << "nothing in the preset folder written or lost";
        // One step up from the working folder is the target, which the snapshot covers. One step
        // up from the target is this folder, so it is checked as well.
        EXPECT_FALSE(fs::exists(root_.path() / "PresetList.json"));
    }
}

}  // namespace
