// Replot jobs: per saved document, the plot settings it was last plotted with,
// in "<work>/Replot/<name>/<time stamp>/" ("file_info.json" and
// "output_setting.json"), at most 999 per machine condition, the oldest
// evicted first; exported, imported and deleted as one archive per model.
#pragma once

#include "core/PresetRecords.h"

#include <cstdint>
#include <string>

enum ReplotFolderKind {
    kReplotRootFolder = 0,
    kReplotModelFolder = 1
};

inline constexpr int kReplotMaxJobs = 999;
inline constexpr const char* kReplotFileInfoName = "file_info.json";
inline constexpr const char* kReplotOutputSettingName = "output_setting.json";

// "<work>/Replot" (kind 0) or "<work>/Replot/<name>" (kind 1); "" for any
// other kind, or when the path cannot be formed.
std::string GetReplotFolderPath(int kind);

bool CheckReplotSavePreconditions();
bool CheckReplotTemporarySavePreconditions();

// Plot dialog hooks: GetReplotParams when it opens; GetReplotPresetSet into
// the baseline at its start and into the current settings at its OK; then
// DoReplotTemporarySave; SaveReplotSetting when it is confirmed for plotting
// or closing (and after an ID-cut output). Errors are shown by the save.
void GetReplotParams();
int32_t GetReplotPresetSet(PresetSet* out);
void DoReplotTemporarySave();
void SaveReplotSetting();

// The job of a document (by file name only).
bool ExistCurrentFileInReplotJob(const char* fileName);
// kQVUnknownErr when there is no job or no output setting; errors are shown too.
int32_t GetPresetSetFromReplotJob(const char* fileName, PresetSet* out);

// The setup dialog's three buttons; each returns a code the caller shows.
int32_t ExportReplotSetting(void* dialog);
int32_t ImportReplotSetting(void* dialog);
int32_t DeleteReplotSettingModel();

// The job folder of a document in `modelFolder` ("" when none).
std::string FindFolderByFileName(const std::string& modelFolder, const std::string& fileName);
// The folder with the smallest "updatedAt" ("" when none has one).
std::string FindOldestUpdatedAtFolder(const std::string& modelFolder);
// A new, empty job folder in `modelFolder` named by the time, and that name.
int32_t MakeReplotJobFolder(const std::string& modelFolder, std::string& job, std::string& stamp);
// 0 also when nothing could be chosen.
int32_t DeleteOldestReplotJob(const std::string& modelFolder);
// Sub-folders of the model folder (every folder counts).
int CountReplotJobFolders(const std::string& modelFolder);
// The text of `key` in a job's "file_info.json", read as plain text the way
// the finder reads it (see the source); false when the file or key is missing.
bool ReadReplotInfoText(const std::string& jobFolder, const char* key, std::size_t maxLength, std::string& out);

// Field-by-field equality of two settings records.
bool ComparePresetSet(const PresetSet& a, const PresetSet& b);
bool ComparePresetInfo(const PresetInfo& a, const PresetInfo& b);
bool ComparePresetColorFormat(const PresetColorFormat& a, const PresetColorFormat& b);
bool ComparePresetFavoriteListColor(const PresetFavoriteListColor& a, const PresetFavoriteListColor& b);
bool ComparePresetFavoriteListLayer(const PresetFavoriteListLayer& a, const PresetFavoriteListLayer& b);
bool ComparePresetFavoriteColor(const PresetFavoriteColor& a, const PresetFavoriteColor& b);
bool ComparePresetFavoriteLayer(const PresetFavoriteLayer& a, const PresetFavoriteLayer& b);
bool ComparePresetFavoriteSet(const PresetFavoriteSet& a, const PresetFavoriteSet& b);
bool CompareCutSettingSet(const CutSettingSet& a, const CutSettingSet& b);
bool ComparePlotCutConditionSet(const PlotCutConditionSet& a, const PlotCutConditionSet& b);
bool ComparePlotOptionSet(const PlotOptionSet& a, const PlotOptionSet& b);
