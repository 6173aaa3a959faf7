// A host with a document, the model "VR" (machine condition "VR", plotter
// "<kVRSeries>"), replot saving on, and short texts for the replot messages.
#pragma once

#include "PresetHostFixture.h"

#include "conditions/PresetJson.h"
#include "conditions/PresetSettings.h"
#include "conditions/ReplotJob.h"
#include "core/Exception.h"
#include "core/Language.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using arthost::AlertRecord;

// Prepares the settings that replot saving depends on and offers helpers to create, find and read
// jobs on disk. SetUp selects the model and installs short message texts after the base class has
// set up the host; TearDown undoes this in reverse order. A test either plots through PlotAndSave,
// which runs the plug-in's own code, or writes a job by hand with MakeJob, and then compares files
// through Jobs and Tree. ExpectedSetting builds the settings to compare a stored job with.
class ReplotFixture : public PresetHostFixture {
  protected:
    void SetUp() override {
        PresetHostFixture::SetUp();
        std::strcpy(g->ModelTypeTable[0].TypeName, "VRType");
        std::strcpy(g->ModelTypeTable[0].ConditionName, "VR");
        // Makes row 0, filled just above, the current model.
        g->Model.CurrentConditionType = 0;
        std::strcpy(g->Plotter, "<kVRSeries>");
        g->ReplotSaveApply = true;
        // The tests compare alerts with these texts literally. "%s" in the first one is filled
        // with the document's file name.
        SetLanguageTable({{"[CAUTION]", "<kReplotConfirmTempSaveMsg>", "save \"%s\"?"},
                          {"[CAUTION]", "<kReplotImportSuccessMsg>", "imported"},
                          {"[CAUTION]", "<kReplotImportCancelMsg>", "import cancelled"},
                          {"[CAUTION]", "<kReplotImportConfirmMsg>", "import?"},
                          {"[CAUTION]", "<kReplotImportFileInvalidMsg>", "not a job archive"},
                          {"[CAUTION]", "<kReplotExportSuccessMsg>", "exported"},
                          {"[CAUTION]", "<kReplotExportNoJobMsg>", "nothing to export"},
                          {"[CAUTION]", "<kReplotDeleteModelConfirmMsg>", "delete all?"},
                          {"[CAUTION]", "<kReplotDeleteModelSuccessMsg>", "deleted"},
                          {"[CAUTION]", "<kReplotDeleteNoJobMsg>", "nothing to delete"},
                          {"[ERROR]", "<kUnknownErrorMsg>", "unknown error"}});
    }
    void TearDown() override {
        FreeLanguageTable();
        PresetHostFixture::TearDown();
    }

    void SaveDocumentAs(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::string error;
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(host_->saveDocument(file, error)) << error;
    }
    // Saves a plot of the document at `file`.
    void PlotAndSave(const fs::path& file) {
        // The document must be saved first: GetReplotParams collects the data of the document as
        // it is now, and SaveReplotSetting writes the job from it.
        SaveDocumentAs(file);
        GetReplotParams();
        SaveReplotSetting();
    }
    static fs::path ModelFolder() { return GetReplotFolderPath(kReplotModelFolder); }
    static std::vector<fs::path> Jobs(const fs::path& folder = ModelFolder()) {
        std::vector<fs::path> found;
        std::error_code ec;
        // With an error code a missing folder gives an empty list instead of an exception, so
        // tests can ask before the first job exists.
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.is_directory()) found.push_back(e.path());
        // Directory order is unspecified. Sorted, the 17-digit time stamps are also in order of
        // time, so back() is the newest job.
        std::sort(found.begin(), found.end());
        return found;
    }
    // A job written as another machine would have written it; no date when
    // `updatedAt` is null.
    static void MakeJob(const fs::path& job, const std::string& fileName, const char* updatedAt) {
        // The text is put together without JSON escaping, so `fileName` must not contain quotes,
        // backslashes or control characters. It also serves as the job id.
        fs::create_directories(job);
        std::string text =
            "{\n    \"schemaVersion\": \"1.00\",\n    \"application\": {},\n    \"model\": {\"name\": "
            "\"<kVRSeries>\", \"type\": \"VRType\"},\n    \"job\": {\n        \"jobId\": \"" +
            fileName + "\",\n        \"fileName\": \"" + fileName + "\"";
        if (updatedAt)
            text += std::string(",\n        \"createdAt\": \"") + updatedAt + "\",\n        \"updatedAt\": \"" +
                    updatedAt + "\"";
        WriteAll(job / "file_info.json", text + "\n    }\n}\n");
        // Apart from schema version and name the setting keeps its defaults, which is enough for a
        // job to count as valid.
        PresetSet setting;
        std::strcpy(setting.schemaVersion, "1.00");
        std::snprintf(setting.preset.presetName, sizeof setting.preset.presetName, "%s", fileName.c_str());
        OutputPresetJson((job / "output_setting.json").c_str(), &setting);
    }
    // What the job's output setting should read back as: the settings built
    // for it, through the file format.
    PresetSet ExpectedSetting(const char* id, const char* name) {
        // Compare with the record read back, not with the built one: what the file format rounds
        // or leaves out then differs on neither side. The globals must be as they were when the
        // job was saved.
        PresetSet built, read;
        EXPECT_EQ(0, SetPresetSetFromCurrentSettings(built, id, name, false));
        const fs::path file = dir_ / "expected.json";
        EXPECT_EQ(0, OutputPresetJson(file.c_str(), &built));
        EXPECT_EQ(0, LoadPresetJson(file.c_str(), &read));
        return read;
    }
    // Every file below `folder` with its content, by relative path.
    static std::vector<std::pair<std::string, std::string>> Tree(const fs::path& folder) {
        // A missing folder gives an empty list, and empty subfolders do not show up. Sorting makes
        // two snapshots comparable, as directory order may differ.
        std::vector<std::pair<std::string, std::string>> files;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(folder, ec))
            if (e.is_regular_file()) files.emplace_back(fs::relative(e.path(), folder).string(), ReadAll(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }
};
