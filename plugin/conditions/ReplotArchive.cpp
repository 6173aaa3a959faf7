// The setup dialog's replot buttons: export every job of the model to one
// archive (".krp", a zip holding "<name>/<job>/..."), import such an archive,
// delete every job. Archives come from other machines, so an import checks
// the whole archive and every job in it before any local job is touched.
#include "conditions/ReplotJob.h"

#include "conditions/PresetFolders.h"
#include "conditions/PresetJson.h"
#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

std::string Prompt(const char* tag) {
    std::string text;
    if (ConvertMacRomanToUtf8(Tag2Msg(tag), text) != 0) text = Tag2Msg(tag);
    return text;
}

// The host's file choosers; paths stay as the file system spells them.
bool ChooseSaveFile(const char* tag, const std::string& proposed, char* path, std::size_t capacity) {
    if (!sAIUser || !sAIUser->PutFileDialog) return false;
    return sAIUser->PutFileDialog(Prompt(tag).c_str(), "Replot Job Archives", "*.krp", proposed.c_str(), path,
                                  capacity) == kNoErr &&
           path[0];
}

bool ChooseOpenFile(const char* tag, char* path, std::size_t capacity) {
    if (!sAIUser || !sAIUser->GetFileDialog) return false;
    return sAIUser->GetFileDialog(Prompt(tag).c_str(), nullptr, nullptr, path, capacity) == kNoErr && path[0];
}

std::vector<fs::path> JobFolders(const std::string& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::error_code sec;
        if (fs::is_directory(e.symlink_status(sec)) && !sec) found.push_back(e.path());
    }
    return found;
}

// The path with its extension (after the last "." of the file name) replaced.
std::string WithExtension(const std::string& path, const char* extension) {
    fs::path p(path);
    p.replace_extension(extension);
    return p.string();
}

// A job of an archive is usable when both its files read as what they claim
// to be; one that is not would be copied in and fail at the next plot.
bool IsUsableJob(const fs::path& job, std::string& fileName) {
    ReplotFileInfo info;
    PresetSet setting;
    if (LoadReplotFileInfoJson((job / kReplotFileInfoName).c_str(), &info) != 0) return false;
    if (LoadPresetJson((job / kReplotOutputSettingName).c_str(), &setting) != 0) return false;
    // The finder matches by the text it scans; the job must be findable.
    return ReadReplotInfoText(job.string(), "fileName", 255, fileName) && fileName == info.fileName;
}

// True when every entry name fits the file system unpacked below `folder`
// (made inside an existing folder, which the limits are asked of): a part
// longer than a file name may be, or a whole path longer than a path may be,
// cannot be unpacked, and such an archive is none of ours.
bool EntryNamesFit(const char* archive, const std::string& folder) {
    const std::string parent = fs::path(folder).parent_path().string();
    const long nameMax = ::pathconf(parent.c_str(), _PC_NAME_MAX);
    const long pathMax = ::pathconf(parent.c_str(), _PC_PATH_MAX);
    int zerr = 0;
    zip_t* za = zip_open(archive, ZIP_RDONLY, &zerr);
    if (!za) return false;
    bool fit = true;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count && fit; ++i) {
        const char* entry = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        if (!entry) {
            fit = false;
            break;
        }
        const std::string name = entry;
        if (pathMax > 0 && folder.size() + 1 + name.size() >= static_cast<std::size_t>(pathMax)) fit = false;
        for (std::size_t start = 0; start < name.size() && fit;) {
            const std::size_t end = std::min(name.find('/', start), name.size());
            if (nameMax > 0 && end - start > static_cast<std::size_t>(nameMax)) fit = false;
            start = end + 1;
        }
    }
    zip_discard(za);
    return fit;
}

// Copies a job's own two files into a folder of the model that no other job
// holds: the archive's folder name when it is free, else a new one. Whatever
// else the archive's job folder carries stays behind.
int32_t CopyImportedJob(const fs::path& job, const std::string& model) {
    std::string target = model + "/" + job.filename().string();
    std::error_code ec;
    if (!fs::create_directory(target, ec)) {
        if (ec) return kQVUnknownErr;
        std::string stamp;
        if (int32_t err = MakeReplotJobFolder(model, target, stamp)) return err;
    }
    for (const char* file : {kReplotFileInfoName, kReplotOutputSettingName}) {
        if (MyCopyFile((job / file).c_str(), (target + "/" + file).c_str()) != 0) {
            DeleteDirectory(target.c_str());
            return kQVUnknownErr;
        }
    }
    return 0;
}

// "Unzip" goes on every way out of the import.
struct UnzipFolder {
    std::string path;
    ~UnzipFolder() {
        if (!path.empty()) DeleteDirectory(path.c_str());
    }
};

int32_t DoImport(const std::string& chosen, const std::string& model, const std::string& name) {
    UnzipFolder unzip{GetReplotFolderPath(kReplotRootFolder) + "/Unzip"};
    // Whatever an earlier run left there (or a link planted there) goes first.
    if (DeleteDirectory(unzip.path.c_str()) != 0) return kQVUnknownErr;
    if (MyMakeSureDirectoryPathExists(unzip.path.c_str()) != 0) return kQVUnknownErr;

    const fs::path file(chosen);
    struct stat st;
    if (::stat(chosen.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || file.extension() != ".krp") {
        Message(kReplotImportFileInvalidMsg);
        return 0;
    }
    const std::string copy = unzip.path + "/import.zip";
    if (MyCopyFile(chosen.c_str(), copy.c_str()) != 0) return kQVUnknownErr;
    // Nothing is unpacked from an archive that is damaged or holds anything
    // that could land outside "Unzip".
    if (CheckArchive(copy.c_str()) != 0 || !EntryNamesFit(copy.c_str(), unzip.path + "/x")) {
        Message(kReplotImportFileInvalidMsg);
        return 0;
    }
    const std::string extracted = unzip.path + "/x";
    if (UnzipToDirectory(copy.c_str(), extracted.c_str()) != 0) return kQVUnknownErr;
    const std::string imported = extracted + "/" + name;
    if (!ExistDirectory(imported.c_str())) {
        Message(kReplotImportFileInvalidMsg);
        return 0;
    }
    const std::vector<fs::path> jobs = JobFolders(imported);
    std::set<std::string> names;
    for (const auto& job : jobs) {
        std::string fileName;
        if (!IsUsableJob(job, fileName)) {
            Message(kReplotImportFileInvalidMsg);
            return 0;
        }
        names.insert(fileName);
    }

    if (!Caution4(kReplotImportConfirmMsg)) {
        Message(kReplotImportCancelMsg);
        return 0;
    }
    if (MyMakeSureDirectoryPathExists(model.c_str()) != 0) return kQVUnknownErr;
    // Local jobs of the archive's documents make way for the imported ones.
    for (const auto& fileName : names)
        for (std::string job; !(job = FindFolderByFileName(model, fileName)).empty();)
            if (DeleteDirectory(job.c_str()) != 0) return kQVUnknownErr;
    const int total = CountReplotJobFolders(model) + static_cast<int>(jobs.size());
    for (int i = kReplotMaxJobs; i < total; ++i)
        if (int32_t err = DeleteOldestReplotJob(model)) return err;
    for (const auto& job : jobs)
        if (int32_t err = CopyImportedJob(job, model)) return err;
    Message(kReplotImportSuccessMsg);
    return 0;
}

}  // namespace

int32_t ExportReplotSetting(void*) {
    std::string name;
    const std::string model = GetReplotFolderPath(kReplotModelFolder);
    if (model.empty() || PresetMachineConditionName(name) != 0) return kQVUnknownErr;
    if (JobFolders(model).empty()) {
        Message(kReplotExportNoJobMsg);
        return 0;
    }
    char chosen[kPathCapacity] = {};
    const std::string proposed = name + "TypeReplotInfo";
    if (!ChooseSaveFile("<kReplotExportFileSelect>", proposed, chosen, sizeof chosen)) return 0;
    const std::string final = WithExtension(chosen, ".krp");
    struct stat st;
    if (::lstat(final.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || ::access(final.c_str(), W_OK) != 0))
        return kQVUnknownErr;
    // Packed under a name of its own beside the target and renamed over it
    // at the end: a file "<name>.zip" the user keeps there is never touched,
    // and a failure leaves any earlier export whole.
    const fs::path finalPath(final);
    const std::string temp =
        (finalPath.parent_path() / ("." + finalPath.filename().string() + "." + std::to_string(::getpid()) + ".zip"))
            .string();
    std::vector<char> folder(model.begin(), model.end());
    folder.push_back('\0');
    if (ZipDirectory(folder.data(), temp.c_str()) != 0) {
        std::remove(temp.c_str());
        return kQVUnknownErr;
    }
    std::error_code ec;
    fs::rename(temp, final, ec);
    if (ec) {
        std::remove(temp.c_str());
        return kQVUnknownErr;
    }
    Message(kReplotExportSuccessMsg);
    return 0;
}

int32_t ImportReplotSetting(void*) {
    std::string name;
    const std::string model = GetReplotFolderPath(kReplotModelFolder);
    if (model.empty() || PresetMachineConditionName(name) != 0) return kQVUnknownErr;
    char chosen[kPathCapacity] = {};
    if (!ChooseOpenFile("<kReplotImportFileSelect>", chosen, sizeof chosen)) return 0;
    return DoImport(chosen, model, name);
}

int32_t DeleteReplotSettingModel() {
    const std::string model = GetReplotFolderPath(kReplotModelFolder);
    if (model.empty()) return kQVUnknownErr;
    if (JobFolders(model).empty()) {
        Message(kReplotDeleteNoJobMsg);
        return 0;
    }
    if (!Caution(kReplotDeleteModelConfirmMsg)) return 0;
    if (DeleteDirectory(model.c_str()) != 0) return kQVUnknownErr;
    Message(kReplotDeleteModelSuccessMsg);
    return 0;
}
