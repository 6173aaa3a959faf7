// The plug-in's JSON readers. The first byte chooses one: the JSON file layer
// of the preset and hand-over files (whatever reads must write and read back
// to the same value), the version file, a model file (each copied into
// Globals when it reads), or the answers file of modal dialogs.
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "conditions/JsonFile.h"
#include "core/JsonParse.h"
#include "conditions/ModelInformation.h"
#include "core/Globals.h"
#include "toolkit/WxAnswers.h"

namespace {

void JsonLayer(const std::string& path, bool utf8) {
    picojson::value v;
    if (LoadAndParseJsonFile(path.c_str(), v) != 0) return;
    const std::string written = SerializeJson(v);
    if (JsonTextOf(written) != written) trvfuzz::Fail("the written form is not UTF-8");
    picojson::value back;
    if (!ParseJsonText(written, back).empty()) trvfuzz::Fail("the written form does not parse");
    // Bytes that are no UTF-8 are written as the Latin-1 characters of their values.
    if (utf8 && !(back == v)) trvfuzz::Fail("the written form reads back as another value");
    if (v.is<picojson::object>()) {
        PresetAppInfo info{};
        SetApplicationItem(&info, GetObject(v, "application"));
        if (!std::memchr(info.softwareName, 0, sizeof info.softwareName) ||
            !std::memchr(info.softwareVersion, 0, sizeof info.softwareVersion) ||
            !std::memchr(info.majorVersion, 0, sizeof info.majorVersion) ||
            !std::memchr(info.minorVersion, 0, sizeof info.minorVersion) ||
            !std::memchr(info.onlineVersion, 0, sizeof info.onlineVersion))
            trvfuzz::Fail("an application field is not terminated");
        GetArray(v, "list");
        GetDouble(v, "schemaVersion");
    }
}

void VersionFile(const std::string& path) {
    static QVVerInformation ver;
    std::memset(&ver, 0, sizeof ver);
    if (ReadVerInformation(path.c_str(), &ver) == kInfoReadOK) SetGlobalVerInfo(&ver);
}

void ModelFile(const std::string& path) {
    static QVMachineInformation model;
    std::memset(&model, 0, sizeof model);
    if (ReadMachineInformation(path.c_str(), &model) != kInfoReadOK) return;
    CheckMachineInfoVer(&model);
    SetGlobalMachineInfo(&model);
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
    const uint8_t kind = data[0] % 4;
    ++data;
    --size;
    if (kind == 3) {
        WxCheckAnswersText(std::string(reinterpret_cast<const char*>(data), size));
        return 0;
    }
    const std::string path = trvfuzz::WriteScratchFile("file.json", data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (kind == 0) JsonLayer(path, JsonTextOf(input) == input);
    else if (kind == 1) VersionFile(path);
    else ModelFile(path);
    return 0;
}
