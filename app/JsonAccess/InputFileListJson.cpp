/*
 * Maps the hand-over file to and from JSON and repairs its paths after reading. ReadFromJson first
 * lets the accessor build the object from decoded text, then goes back to the raw bytes and
 * overwrites the path members where decoding has lost something. The repair looks the keys up by
 * itself, so its key strings and those in the member tables have to stay the same.
 */
#include "JsonAccess/InputFileListJson.h"

#include <fstream>
#include <sstream>

#include "JsonAccess/JsonConverters.h"
#include "JsonAccess/PathBytes.h"

namespace JsonAccess::Data {

namespace {

// The plug-in writes the paths as the system gives them, also when they are no
// UTF-8 (a home folder named in Latin-1); the reader made those bytes U+FFFD.
// The paths are taken again from the file's bytes, so they name the real files.
void keepPathBytes(const std::string& path, InputFileListJson& list) {
    // Opened a second time, since the accessor hands back only the finished object and not the
    // bytes it read.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    std::string bytes = buf.str();
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    // Valid UTF-8 passed through the reader unchanged, so its paths are already right. In Latin-1,
    // "für" holds the lone byte 0xFC, which starts no UTF-8 sequence; the reader made it U+FFFD,
    // and only such files go on from here.
    if (!in || IsValidUtf8(bytes)) return;
    bool ambiguous = false;
    const std::string text = EscapeNameBytes(bytes, &ambiguous);
    // When the escaping cannot be undone with certainty, the paths stay as the reader left them.
    if (ambiguous) return;
    Json root;
    try {
        root = ParseJsonText(text);
    } catch (const std::exception&) {
        return;  // UTF-16 or UTF-32 text: its paths were text already
    }
    if (!root.is_object()) return;
    // Only a string that is present replaces a member. A key that is absent, null or of another
    // type leaves the value from the first read.
    auto take = [](const Json& object, const char* key, std::optional<std::string>& member) {
        const auto it = object.find(key);
        if (it != object.end() && it->is_string()) member = UnescapeNameBytes(it->get<std::string>());
    };
    take(root, "presetFolderPath", list.PresetFolderPath);
    const auto inputs = root.find("imputFilePath");
    // The preset folder has been taken by now, so a missing or null path block costs only the
    // input paths.
    if (inputs == root.end() || !inputs->is_object() || !list.InputFilePaths) return;
    auto& paths = *list.InputFilePaths;
    take(*inputs, "machineInfo", paths.MachineInfo);
    take(*inputs, "cutCondition", paths.CutCondition);
    take(*inputs, "designDataColors", paths.DesignDataColors);
    take(*inputs, "favorite", paths.Favorite);
    take(*inputs, "colorList", paths.ColorList);
}

}  // namespace

// Both nested objects exist from the start, so the body can fill Application at once and a new
// list has no null blocks.
InputFileListJson::InputFileListJson()
    : InputFilePaths(std::make_shared<InputFilePathInfo>()), Application(std::make_shared<ApplicationInfo>()) {
    // Stands in the files the application writes only when no hand-over file was read.
    Application->SoftwareName = "Ravlin";
    // MajorVersion and MinorVersion repeat the first two parts of this text, 5 and 10, so a
    // version change has to touch all three lines.
    Application->SoftwareVersion = "5.10.0";
    Application->MajorVersion = "5";
    Application->MinorVersion = "10";
    Application->OnlineVersion = "0";
}

std::shared_ptr<InputFileListJson> InputFileListJson::ReadFromJson(const std::string& path) {
    auto list = JsonAccessor::Read<InputFileListJson>(path, &InputFileListJsonContext::Default());
    // The repair works in place, before the caller sees the list; a null result is passed on
    // untouched.
    if (list) keepPathBytes(path, *list);
    return list;
}

bool InputFileListJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &InputFileListJsonContext::Default());
}

std::string InputFileListJson::GetJsonString() {
    return JsonDataBase::GetJsonString(&InputFileListJsonContext::Default());
}

const ClassInfo<InputFilePathInfo>& InputFilePathInfo::JsonMembers() {
    static const ClassInfo<InputFilePathInfo> info = [] {
        ClassInfo<InputFilePathInfo> c;
        c.Add("MachineInfo", "machineInfo", &InputFilePathInfo::MachineInfo)
            .Add("CutCondition", "cutCondition", &InputFilePathInfo::CutCondition)
            .Add("DesignDataColors", "designDataColors", &InputFilePathInfo::DesignDataColors)
            .Add("Favorite", "favorite", &InputFilePathInfo::Favorite)
            .Add("ColorList", "colorList", &InputFilePathInfo::ColorList);
        return c;
    }();
    return info;
}

const ClassInfo<InputFileListJson>& InputFileListJson::JsonMembers() {
    static const ClassInfo<InputFileListJson> info = [] {
        ClassInfo<InputFileListJson> c;
        // The key "imputFilePath" is also looked up in keepPathBytes. If it were changed only
        // here, the repair would no longer find the block and would skip its paths silently.
        c.Add("FileVersion", "schemaVersion", &InputFileListJson::FileVersion)
            .Add("ModelType", "modelType", &InputFileListJson::ModelType, Converter::ModelTypeJsonConverter{})
            .Add("Language", "language", &InputFileListJson::Language)
            .Add("Unit", "unit", &InputFileListJson::Unit, Converter::UnitJsonConverter{})
            .Add("InputFilePaths", "imputFilePath", &InputFileListJson::InputFilePaths)
            .Add("PresetFolderPath", "presetFolderPath", &InputFileListJson::PresetFolderPath)
            .Add("Application", "application", &InputFileListJson::Application);
        return c;
    }();
    return info;
}

const InputFileListJsonContext& InputFileListJsonContext::Default() {
    static const InputFileListJsonContext context;
    return context;
}

}  // namespace JsonAccess::Data
