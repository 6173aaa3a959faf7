// Static services of the application: colour conversions and colour names,
// unit conversion, tag names of the machine information, command-line
// enumeration names, XML copies and files of objects, and the application's folders.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/LogOut.h"
#include "Common/PlatformColor.h"
#include "Common/XmlForm.h"
#include "JsonAccess/PresetEnums.h"

namespace JsonAccess::Data {
class ColorInfo;
}

namespace Common {

class ColorItem;

// Mode given with "-m"; the plug-in passes "rvl".
enum class AppMode : std::int32_t {
    None = 0,
    Rvl = 1
};
// Cut-condition key given on the command line; nothing reads it after parsing.
enum class CutConditionKey : std::int32_t {
    None = 0
};

// The 33 rows of the output-condition information table.
enum class OutputConditionItem : std::int32_t {
    Station = 0,
    Tool,
    WorkThickness,
    Speed,
    ZPos,
    Pressure,
    FluteDirection,
    FluteZPos,
    FlutePressure,
    FluteAngle,
    PerforatedCut,
    PerforatedLineType,
    PerforatedA,
    PerforatedB,
    PerforatedC,
    VCut,
    VCutMethod,
    VCutZAmount,
    VCutFoldWidth,
    ThetaCorrection,
    ThetaR5VCut,
    ThetaR5to10,
    ThetaR10to15,
    ThetaR15to20,
    ThetaR20to50,
    ThetaR50to100,
    ThetaR100Over,
    LineAutoCut,
    LineAutoCutMethod,
    LineAutoCutMinLineLen,
    LineAutoCutMinLineAng,
    LineAutoCutSplitPoint,
    LineAutoCutSplitPosi
};

struct VersionNumber {
    int Major = 0, Minor = 0, Build = 0, Revision = 0;
};

class Utility {
  public:
    Utility() = default;

    // Colours.
    static std::string GetColorName(const ColorItem* item, ColorMode mode);
    static std::string GetColorNameRGB(const PlatformColor& color);
    static std::string GetColorNameCMYK(const PlatformColor& color);
    static void RgbToCmyk(const PlatformColor& color, int& c, int& m, int& y, int& k);
    static PlatformColor CmykToColor(double c, double m, double y, double k);
    static bool ConvertColorInfoToColorItem(const JsonAccess::Data::ColorInfo* info, ColorItem& item, ColorMode mode);
    static bool ConvertColorItemToColorInfo(const ColorItem* item, std::shared_ptr<JsonAccess::Data::ColorInfo>& info,
                                            ColorMode mode);
    static bool IsSameColor(const ColorItem* a, const ColorItem* b, ColorMode mode);

    // Tags of the machine information (model and tool names).
    static bool GetStringFromTagname(const std::optional<std::string>& tag, std::string& text);
    static void GetToolTagList(std::vector<std::string>& list);
    static bool GetToolTagnameFromString(const std::optional<std::string>& name, std::string& tag);

    // Units: files hold millimetres.
    static double ConvertUnit(double value, Unit from, Unit to);
    static double InchToMillimeter(double value);
    static double MillimatorToInch(double value);

    // Command line.
    static AppMode GetAppMode(const std::string& value);
    static CutConditionKey GetCutConditionKey(const std::string& value);

    // XML copies and files of any class that describes its members
    // (JsonMembers). Writing an object and reading it back gives an equal object.
    // An independent copy, or none for none or when the copy fails (logged).
    template <class T>
    static std::shared_ptr<T> DeepCopy(const std::shared_ptr<T>& source) {
        if (!source) return nullptr;
        try {
            return JsonAccess::ReadRootObject<T>(XmlForm::FromXml(XmlForm::ToXml(XmlForm::ToJson(*source))));
        } catch (const std::exception& e) {
            LogOut::Instance().LogError(e);
            return nullptr;
        }
    }
    // Failures reach the caller.
    template <class T>
    static std::string SerializeXmlData(const T& data) {
        return XmlForm::ToXml(XmlForm::ToJson(data));
    }
    // None for a text that is not an object's XML; the log then holds the text.
    template <class T>
    static std::shared_ptr<T> DeserializeXmlData(const std::string& xml) {
        try {
            return JsonAccess::ReadRootObject<T>(XmlForm::FromXml(xml));
        } catch (const std::exception& e) {
            LogOut::Instance().LogError(std::string(DeserializeFailedText) + xml, e);
            return nullptr;
        }
    }
    // Replaces the file whole (UTF-8, no byte-order mark); failures reach the caller.
    template <class T>
    static void WriteToXml(const std::string& path, const T& data) {
        WriteWholeFile(path, SerializeXmlData(data));
    }
    // None when there is no file; failures reach the caller.
    template <class T>
    static std::shared_ptr<T> ReadFromXml(const std::string& path) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return nullptr;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " + path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw std::runtime_error("cannot read " + path);
        return JsonAccess::ReadRootObject<T>(XmlForm::FromXml(text));
    }
    static constexpr const char* DeserializeFailedText = "Not an object's XML: ";

    // Version and folders.
    static VersionNumber GetVersion();
    static std::string GetAppExternalFileDir();
    // The folder two levels above a base folder, or empty when the path runs out first.
    static std::string ExternalFileDirOf(const std::string& baseFolder);
    static std::string GetLogDir();
    static std::string GetSettingDir();

    // The shortest number text in the user's number format (decimal separator).
    static std::string FormatCultureNumber(double value);

  private:
    static void WriteWholeFile(const std::string& path, const std::string& text);
};

class UnitEnum {
  public:
    static std::string ToStr(Unit unit);
};

class HeadMovePointEnum {
  public:
    static std::string ToStr(HeadMovePoint point);
    static HeadMovePoint FromStr(const std::string& text);
};

class Extensions {
  public:
    static std::string ToStr(OutputConditionItem row);
};

}  // namespace Common
