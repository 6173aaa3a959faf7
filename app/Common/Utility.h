// Static services of the application: colour conversions and colour names,
// unit conversion, tag names of the machine information, command-line
// enumeration names and the application's folders.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/PlatformColor.h"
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

    // Version and folders.
    static VersionNumber GetVersion();
    static std::string GetAppExternalFileDir();
    // The folder two levels above a base folder, or empty when the path runs out first.
    static std::string ExternalFileDirOf(const std::string& baseFolder);
    static std::string GetLogDir();
    static std::string GetSettingDir();

    // The shortest number text in the user's number format (decimal separator).
    static std::string FormatCultureNumber(double value);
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
