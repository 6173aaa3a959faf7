// Replot jobs: folders, preconditions, saving, finding and evicting (see the
// header). The archive buttons are in ReplotArchive.cpp.
#include "conditions/ReplotJob.h"

#include "conditions/PresetSettings.h"

#include "conditions/JsonFile.h"
#include "core/JsonParse.h"
#include "conditions/PresetFolders.h"
#include "conditions/PresetJson.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "toolkit/WxAnswers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A machine-condition name becomes one folder name: nothing that climbs or
// splits it.
bool IsFolderName(const std::string& name) {
    // A "." would make the model folder the Replot root itself, and an embedded NUL would cut the
    // path short once it is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Gives an empty text when the host suite is missing or reports an error.
// CheckReplotSavePreconditions then refuses, because it wants a "/" in the path.
std::string DocumentPath() {
    char path[kPathCapacity] = {};
    if (!sAIDocument || !sAIDocument->GetDocumentFileSpecification) return {};
    if (sAIDocument->GetDocumentFileSpecification(path, sizeof path) != kNoErr) return {};
    return path;
}

// "/jobs/a.ai" gives "a.ai"; a path without a slash comes back whole.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "20240501134530123" -> "2024-05-01_13:45:30.123".
void FormatStamp(const char* stamp, char* out, std::size_t capacity) {
    // The stamp must hold all 17 digits, since the parts are read at fixed offsets up to 14. The
    // fixed-width result, largest unit first, lets FindOldestUpdatedAtFolder compare dates as
    // plain text.
    std::snprintf(out, capacity, "%.4s-%.2s-%.2s_%.2s:%.2s:%.2s.%.3s", stamp, stamp + 4, stamp + 6, stamp + 8,
                  stamp + 10, stamp + 12, stamp + 14);
}

// A folder that can't be opened gives an empty list. Links to folders are left out, because
// symlink_status looks at the link itself.
std::vector<fs::path> SubFolders(const std::string& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::error_code sec;
        if (fs::is_directory(e.symlink_status(sec)) && !sec) found.push_back(e.path());
    }
    return found;
}

// Fills the global record that is written to the job's info file. An existing job keeps what
// SaveJob loaded into existingInfo, its creation date included, and gets a new updatedAt; a new
// job starts blank. Both get the current model type and document path.
void SetReplotFileInfo(bool existing, const std::string& stamp, const std::string& documentPath) {
    ReplotFileInfo& info = g->Replot.fileInfo;
    std::string name;
    PresetMachineConditionName(name);
    if (existing) {
        info = g->Replot.existingInfo;
        char now[18] = {};
        GetFormattedTime(now);
        FormatStamp(now, info.updatedAt, sizeof info.updatedAt);
    } else {
        info = ReplotFileInfo{};
        CopyJsonText(info.modelName, g->Plotter);
        CopyJsonText(info.jobId, g->Replot.fileName);
        CopyJsonText(info.fileName, g->Replot.fileName);
        FormatStamp(stamp.c_str(), info.createdAt, sizeof info.createdAt);
        // Both dates start equal, so a job never saved again is ranked for eviction by its
        // creation time.
        std::memcpy(info.updatedAt, info.createdAt, sizeof info.updatedAt);
    }
    CopyJsonText(info.modelType, 20, name + "Type");
    CopyJsonText(info.filePath, documentPath);
}

// Finds or makes the document's job folder, writes the info file, then the settings file, and last
// renews the state in memory. Unmet preconditions are not an error: nothing is saved and 0 is
// returned.
int32_t SaveJob() {
    if (!CheckReplotSavePreconditions()) return 0;
    const std::string root = GetReplotFolderPath(kReplotRootFolder);
    const std::string model = GetReplotFolderPath(kReplotModelFolder);
    if (root.empty() || model.empty()) return kQVUnknownErr;
    // The model folder must exist first, because MakeReplotJobFolder creates just the last level
    // of the path.
    if (MyMakeSureDirectoryPathExists(model.c_str()) != 0) return kQVUnknownErr;

    // Jobs are matched by file name without the directory, so two documents called "a.ai" in
    // different directories share one job.
    std::string job = FindFolderByFileName(model, g->Replot.fileName);
    const bool existing = !job.empty();
    std::string stamp;
    if (existing) {
        // The folder's own name serves again as the preset id, so saving again keeps the id.
        stamp = fs::path(job).filename().string().substr(0, 19);
    } else {
        // The new job is not made yet, so eviction can never take it.
        if (CountReplotJobFolders(model) > kReplotMaxJobs - 1)
            if (int32_t err = DeleteOldestReplotJob(model)) return err;
        if (int32_t err = MakeReplotJobFolder(model, job, stamp)) return err;
    }

    // Must come before SetReplotFileInfo, which copies existingInfo. An unreadable file stops the
    // save before anything is overwritten.
    if (existing && LoadReplotFileInfoJson((job + "/" + kReplotFileInfoName).c_str(), &g->Replot.existingInfo) != 0)
        return kQVUnknownErr;
    SetReplotFileInfo(existing, stamp, DocumentPath());
    if (OutputReplotFileInfoJson((job + "/" + kReplotFileInfoName).c_str()) != 0) return kQVUnknownErr;

    PresetSet setting;
    if (int32_t err = SetPresetSetFromCurrentSettings(setting, stamp.c_str(), g->Replot.fileName, false)) return err;
    if (OutputPresetJson((job + "/" + kReplotOutputSettingName).c_str(), &setting) != 0) return kQVUnknownErr;
    g->Replot.outputSetting = std::move(setting);

    g->Preset.appliedState = 2;
    // The baseline is rebuilt under the stored time stamp, not the job's id just written, because
    // the comparison includes the id. With temporary saving off it stays as it was.
    return GetReplotPresetSet(&g->Replot.baseline);
}

}  // namespace

// Builds the path without creating anything. An empty result is the failure sign for an unknown
// kind, no work folder or an unusable condition name, so callers must test for it before use.
std::string GetReplotFolderPath(int kind) {
    char work[kPathCapacity] = {};
    if (kind != kReplotRootFolder && kind != kReplotModelFolder) return {};
    if (GetWorkFolderPath(work, sizeof work) != 0) return {};
    std::string path = std::string(work) + "/Replot";
    if (kind == kReplotModelFolder) {
        std::string name;
        if (PresetMachineConditionName(name) != 0 || !IsFolderName(name)) return {};
        path += "/" + name;
    }
    // A path must fit a buffer of kPathCapacity with its terminator; a longer one is refused
    // rather than cut.
    return path.size() < kPathCapacity ? path : std::string();
}

// A second folder within the same millisecond waits for the next one rather
// than sharing a folder.
int32_t MakeReplotJobFolder(const std::string& modelFolder, std::string& job, std::string& stamp) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        char now[18] = {};
        GetFormattedTime(now);
        const std::string path = modelFolder + "/" + now;
        std::error_code ec;
        // create_directory returns false without an error when the folder already exists. That
        // case alone waits and tries again; a real error ends the loop below.
        if (fs::create_directory(path, ec) && !ec) {
            job = path;
            stamp = now;
            return 0;
        }
        if (ec) return kQVUnknownErr;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return kQVUnknownErr;
}

// Saving needs the option on, a plot of more than the selection, and a document path with a "/" in
// it.
bool CheckReplotSavePreconditions() {
    if (!g || !g->ReplotSaveApply || g->PlotSelectedOnly) return false;
    return DocumentPath().find('/') != std::string::npos;
}

bool CheckReplotTemporarySavePreconditions() { return CheckReplotSavePreconditions() && g->ReplotTempSave; }

// Fixes the time stamp and file name that the later comparison and save work with, so it must run
// before them.
void GetReplotParams() {
    if (!g) return;
    char now[18] = {};
    GetFormattedTime(now);
    std::snprintf(g->Replot.timeStamp, sizeof g->Replot.timeStamp, "%s", now);
    CopyJsonText(g->Replot.fileName, BaseName(DocumentPath()));
}

// Returns 0 with the record untouched when temporary saving does not apply, so 0 alone does not
// prove that it was filled.
int32_t GetReplotPresetSet(PresetSet* out) {
    if (!out || !CheckReplotTemporarySavePreconditions()) return 0;
    return SetPresetSetFromCurrentSettings(*out, g->Replot.timeStamp, g->Replot.fileName, false);
}

void DoReplotTemporarySave() {
    if (!CheckReplotTemporarySavePreconditions()) return;
    if (ComparePresetSet(g->Replot.current, g->Replot.baseline)) return;
    const char* tag = CautionTagOf(kReplotConfirmTempSaveMsg);
    if (!tag) return;
    bool yes = false;
    // When this call gives no answer, the host's own alert asks instead.
    if (!WxAnswerQuestion(tag, &yes)) {
        std::string format;
        if (ConvertMacRomanToUtf8(Tag2Msg(tag), format) != 0) format = Tag2Msg(tag);
        // The message text is used as a printf format with one string argument, so its conversions
        // are checked before it is formatted.
        if (!FormatHasConversions(format.c_str(), "s") || !sAIUser || !sAIUser->YesNoAlert) return;
        char name[256] = {};
        CopyJsonText(name, g->Replot.fileName);
        // Room for the format, the longest name and the terminator: "Save %s?" gives 8 + 256 = 264
        // bytes, and at most 262 are needed.
        std::vector<char> text(format.size() + sizeof name);
        std::snprintf(text.data(), text.size(), format.c_str(), name);
        AIBoolean answer = false;
        if (sAIUser->YesNoAlert(text.data(), &answer) != kNoErr) return;
        yes = answer;
    }
    if (yes) SaveReplotSetting();
}

void SaveReplotSetting() {
    if (!g) return;
    if (int32_t err = SaveJob()) ErrorAlert(err, false);
}

// Also creates the model folder if needed, so even a mere question can leave an empty folder
// behind.
bool ExistCurrentFileInReplotJob(const char* fileName) {
    const std::string model = GetReplotFolderPath(kReplotModelFolder);
    if (model.empty() || !fileName) return false;
    MyMakeSureDirectoryPathExists(model.c_str());
    return !FindFolderByFileName(model, fileName).empty();
}

// A missing job and an unreadable settings file both end in the same alert and code; the caller
// need not show the error again.
int32_t GetPresetSetFromReplotJob(const char* fileName, PresetSet* out) {
    const std::string model = GetReplotFolderPath(kReplotModelFolder);
    const std::string job = model.empty() || !fileName ? std::string() : FindFolderByFileName(model, fileName);
    int32_t err = job.empty() ? kQVUnknownErr : 0;
    if (!err && LoadPresetJson((job + "/" + kReplotOutputSettingName).c_str(), out) != 0) err = kQVUnknownErr;
    if (err) ErrorAlert(err, false);
    return err;
}

// Scans for one text value instead of parsing the file, so a file cut short can still give its
// early keys. Returns false, with the result untouched, when the file, key or colon is missing. An
// empty value still returns true.
bool ReadReplotInfoText(const std::string& jobFolder, const char* key, std::size_t maxLength, std::string& out) {
    std::ifstream in(jobFolder + "/" + kReplotFileInfoName, std::ios::binary);
    if (!in) return false;
    // A key that starts beyond the first 4095 bytes is not found.
    std::string text(4095, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t at = text.find(std::string("\"") + key + "\"");
    if (at == std::string::npos) return false;
    std::size_t i = text.find(':', at);
    if (i == std::string::npos) return false;
    ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    // One quote opens the text: blanks after it and a second quote are the
    // text itself (a name that starts with a space, an empty date).
    if (i < text.size() && text[i] == '"') ++i;
    // The writer escapes what JSON escapes (a quote, a backslash, a tab, a
    // newline, other control characters); the text is decoded as JSON decodes
    // it, or such a document would get a new job at every plot. A file cut
    // short inside the text gives what is there.
    std::string raw;
    // A backslash is copied together with the character after it, so an escaped quote does not end
    // the text: a\"b is kept whole and decodes to a"b.
    while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) raw += text[i++];
        raw += text[i++];
    }
    // ParseJsonText returns an empty text on success. If decoding fails, the raw characters are
    // used.
    picojson::value decoded;
    if (ParseJsonText("\"" + raw + "\"", decoded).empty() && decoded.is<std::string>())
        out = decoded.get<std::string>();
    else out = raw;
    if (out.size() > maxLength) out.resize(maxLength);
    return true;
}

// Returns the first folder whose info file holds the name, or an empty text when there is none.
// Folders without a readable name are passed over.
std::string FindFolderByFileName(const std::string& modelFolder, const std::string& fileName) {
    // A name that is not UTF-8 was written as the JSON text it reads back as,
    // which may be longer than the scan reads.
    std::string wanted = JsonTextOf(fileName);
    // Cut to the same 255 bytes as the scanned name: a 300-byte name is shortened on both sides
    // and still matches.
    if (wanted.size() > 255) wanted.resize(255);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(modelFolder, ec)) {
        std::error_code sec;
        if (!fs::is_directory(e.symlink_status(sec)) || sec) continue;
        std::string name;
        if (ReadReplotInfoText(e.path().string(), "fileName", 255, name) && name == wanted) return e.path().string();
    }
    return {};
}

// Folders without a readable date are skipped, so they can never be chosen for eviction. Of equal
// dates the first one met stays.
std::string FindOldestUpdatedAtFolder(const std::string& modelFolder) {
    std::string oldest, oldestDate;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(modelFolder, ec)) {
        std::error_code sec;
        if (!fs::is_directory(e.symlink_status(sec)) || sec) continue;
        std::string date;
        // An empty text (a file cut short) is no date either.
        if (!ReadReplotInfoText(e.path().string(), "updatedAt", 31, date) || date.empty()) continue;
        if (oldest.empty() || date < oldestDate) {
            oldest = e.path().string();
            oldestDate = date;
        }
    }
    return oldest;
}

// Having no dated folder is success with nothing deleted, so callers can't assume the count went
// down and should not loop until it does.
int32_t DeleteOldestReplotJob(const std::string& modelFolder) {
    const std::string oldest = FindOldestUpdatedAtFolder(modelFolder);
    if (oldest.empty()) return 0;
    return DeleteDirectory(oldest.c_str()) == 0 ? 0 : kQVUnknownErr;
}

// Counts every real subfolder, including those whose info file can't be read.
int CountReplotJobFolders(const std::string& modelFolder) { return static_cast<int>(SubFolders(modelFolder).size()); }
