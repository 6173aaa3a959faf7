// The readers of the files Ravlin writes and other machines' archives carry:
// a preset (also a job's output setting), a job's information file, the
// preset list and the layer list, and the job finder's text scan of the
// information file. The first byte chooses one. Whatever reads must write
// and read back to the same record; the scan must find in a file we wrote
// the name and time we wrote into it.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "FuzzSupport.h"
#include "conditions/JsonFile.h"
#include "conditions/PresetJson.h"
#include "conditions/PresetListJson.h"
#include "conditions/ReplotJob.h"
#include "core/Globals.h"

namespace fs = std::filesystem;

namespace {

// A model folder per process holding one job folder.
const fs::path& ModelFolder() {
    static const fs::path& root = []() -> const fs::path& {
        const fs::path& p = trvfuzz::ScratchFolder("replot");
        fs::create_directories(p / "job");
        return p;
    }();
    return root;
}

std::string JobFolder() { return (ModelFolder() / "job").string(); }
std::string InfoPath() { return JobFolder() + "/" + kReplotFileInfoName; }

void WriteInfo(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(InfoPath().c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void Preset(const std::string& path, bool utf8) {
    PresetSet read;
    if (LoadPresetJson(path.c_str(), &read) != 0) return;
    const std::string again = path + ".again";
    if (OutputPresetJson(again.c_str(), &read) != 0) trvfuzz::Fail("a preset that reads does not write");
    PresetSet back;
    if (LoadPresetJson(again.c_str(), &back) != 0) trvfuzz::Fail("a written preset does not read");
    std::remove(again.c_str());
    // The writer puts its own version; a favourite above 2 names nothing and keeps no rows.
    std::memcpy(back.schemaVersion, read.schemaVersion, sizeof back.schemaVersion);
    if (read.favorite.favoriteConditionSelect > kFavoriteTool) {
        read.favorite.color.list.clear();
        read.favorite.layer.list.clear();
    }
    if (utf8 && !ComparePresetSet(read, back)) trvfuzz::Fail("a preset reads back as another");
}

bool SameInfo(const ReplotFileInfo& a, const ReplotFileInfo& b) {
    return !std::strcmp(a.modelName, b.modelName) && !std::strcmp(a.modelType, b.modelType) &&
           !std::strcmp(a.jobId, b.jobId) && !std::strcmp(a.fileName, b.fileName) &&
           !std::strcmp(a.filePath, b.filePath) && !std::strcmp(a.createdAt, b.createdAt) &&
           !std::strcmp(a.updatedAt, b.updatedAt);
}

// What the scan must give for a text we wrote: the text cut to the length asked.
void ExpectScan(const char* key, std::size_t maxLength, const char* wrote) {
    std::string found;
    if (!ReadReplotInfoText(JobFolder(), key, maxLength, found)) trvfuzz::Fail("the scan misses a key we wrote");
    std::string want(wrote);
    if (want.size() > maxLength) want.resize(maxLength);
    if (found != want) trvfuzz::Fail("the scan reads another text than we wrote");
}

void FileInfo(const std::string& path, bool utf8) {
    ReplotFileInfo read;
    if (LoadReplotFileInfoJson(path.c_str(), &read) != 0) return;
    g->Replot.fileInfo = read;
    if (OutputReplotFileInfoJson(InfoPath().c_str()) != 0) trvfuzz::Fail("a job information that reads does not write");
    ReplotFileInfo back;
    if (LoadReplotFileInfoJson(InfoPath().c_str(), &back) != 0)
        trvfuzz::Fail("a written job information does not read");
    // Bytes that are no UTF-8 are written as the Latin-1 characters of their values.
    if (!utf8) return;
    if (!SameInfo(read, back)) trvfuzz::Fail("a job information reads back as another");
    ExpectScan("fileName", 255, read.fileName);
    // The scan reads the first 4095 bytes; the time comes after the long texts.
    std::error_code ec;
    if (fs::file_size(InfoPath(), ec) <= 4095 && !ec) ExpectScan("updatedAt", 31, read.updatedAt);
    // The finder finds the job by the name as the scan cuts it.
    std::string name(read.fileName);
    if (name.size() > 255) name.resize(255);
    if (FindFolderByFileName(ModelFolder().string(), name) != JobFolder())
        trvfuzz::Fail("the finder misses the job of its own name");
}

void PresetList(const std::string& path, bool utf8) {
    PresetPresetListSet read;
    if (LoadPresetListJson(path.c_str(), &read) != 0) return;
    g->Preset.presetListSet = read;
    const std::string again = path + ".again";
    if (OutputPresetListJson(again.c_str()) != 0) trvfuzz::Fail("a preset list that reads does not write");
    PresetPresetListSet back;
    if (LoadPresetListJson(again.c_str(), &back) != 0) trvfuzz::Fail("a written preset list does not read");
    std::remove(again.c_str());
    if (!utf8) return;
    if (back.presetList.size() != read.presetList.size()) trvfuzz::Fail("a preset list reads back with other entries");
    for (std::size_t i = 0; i < read.presetList.size(); ++i) {
        const PresetPresetList &a = read.presetList[i], &b = back.presetList[i];
        if (std::strcmp(a.presetId, b.presetId) || std::strcmp(a.presetName, b.presetName) ||
            a.favoriteType != b.favoriteType)
            trvfuzz::Fail("a preset list entry reads back as another");
    }
}

void LayerList(const std::string& path, bool utf8) {
    PresetLayerListSet read;
    if (LoadLayerListJson(path.c_str(), &read) != 0) return;
    g->Preset.layerListSet = read;
    const std::string again = path + ".again";
    if (OutputLayerListJson(again.c_str()) != 0) trvfuzz::Fail("a layer list that reads does not write");
    PresetLayerListSet back;
    if (LoadLayerListJson(again.c_str(), &back) != 0) trvfuzz::Fail("a written layer list does not read");
    std::remove(again.c_str());
    if (!utf8) return;
    if (back.layerList.size() != read.layerList.size()) trvfuzz::Fail("a layer list reads back with other entries");
    for (std::size_t i = 0; i < read.layerList.size(); ++i)
        if (std::strcmp(read.layerList[i].layerId, back.layerList[i].layerId) ||
            std::strcmp(read.layerList[i].layerName, back.layerList[i].layerName))
            trvfuzz::Fail("a layer list entry reads back as another");
}

// Any text as another machine's job information: the scan and both finders.
void Scan(const uint8_t* data, size_t size) {
    WriteInfo(data, size);
    std::string text;
    for (const char* key : {"fileName", "updatedAt", "jobId"})
        if (ReadReplotInfoText(JobFolder(), key, 255, text) && text.size() > 255)
            trvfuzz::Fail("the scan gives more than it was asked for");
    FindFolderByFileName(ModelFolder().string(), "sign.svg");
    FindOldestUpdatedAtFolder(ModelFolder().string());
}

// The input is a document's name: the job written for it is found by it.
void NameOfJob(const uint8_t* data, size_t size) {
    ReplotFileInfo& info = g->Replot.fileInfo;
    info = ReplotFileInfo{};
    const std::string name(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    if (name.size() > 255) return;
    std::memcpy(info.fileName, name.data(), name.size());
    std::strcpy(info.updatedAt, "20250601120000000");
    if (OutputReplotFileInfoJson(InfoPath().c_str()) != 0) trvfuzz::Fail("the job information does not write");
    ExpectScan("fileName", 255, JsonTextOf(info.fileName).c_str());
    if (FindFolderByFileName(ModelFolder().string(), name) != JobFolder())
        trvfuzz::Fail("the finder misses the job of its own name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static Globals* globals = [] {
        auto* b = new Globals();
        InitGlobal(*b);
        g = b;
        return b;
    }();
    (void)globals;
    ModelFolder();
    const uint8_t kind = data[0] % 6;
    ++data;
    --size;
    if (kind == 4) return Scan(data, size), 0;
    if (kind == 5) return NameOfJob(data, size), 0;
    const std::string path = trvfuzz::WriteScratchFile("preset.json", data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool utf8 = JsonTextOf(input) == input;
    if (kind == 0) Preset(path, utf8);
    else if (kind == 1) FileInfo(path, utf8);
    else if (kind == 2) PresetList(path, utf8);
    else LayerList(path, utf8);
    return 0;
}
