// Preset and layer identifiers from the local clock, look-ups of names and
// identifiers in the preset list and the layer list, unique preset names and
// the message for a file that is newer than the supported format.
#pragma once

#include <string>

namespace JsonAccess::Data {
class ApplicationInfo;
class LayerListJson;
class PresetNameListJson;
}  // namespace JsonAccess::Data

namespace Common {

class PresetUtility {
  public:
    PresetUtility() = default;

    // 17 digits of the local time to the millisecond. Never gives the same or a
    // smaller identifier twice in one run, even when the clock stands still or
    // steps back (a repeated identifier would overwrite another preset's file).
    static std::string MakeDateIDString();
    // "L" followed by MakeDateIDString().
    static std::string MakeLayerIDString();

    static bool GetLayerNameById(const std::string& id, std::string& name, const JsonAccess::Data::LayerListJson* list);
    static bool GetLayerIDByName(const std::string& name, std::string& id, const JsonAccess::Data::LayerListJson* list);
    static bool GetPresetNameByID(const std::string& id, std::string& name,
                                  const JsonAccess::Data::PresetNameListJson* list);
    static bool GetPresetIDByName(const std::string& name, std::string& id,
                                  const JsonAccess::Data::PresetNameListJson* list);

    // The name itself, else name + separator + 1..99; false (name unchanged) when all are taken.
    static bool GetOriginalPresetName(std::string& name, const JsonAccess::Data::PresetNameListJson* list);

    static std::string GetFileVersionErrMsg(const JsonAccess::Data::ApplicationInfo* application);

    // Whether an identifier read from a shared file may name a file in the preset
    // folder: non-empty, at most 19 characters, no separator, no NUL, not "." or "..".
    static bool IsPlainFileStem(const std::string& id);
};

}  // namespace Common
