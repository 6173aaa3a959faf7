/*
 * Converts between the forms in which colours, tags, units and modes are stored, shown and chosen,
 * and works out the application's folders. Colours pass between ColorInfo and ColorItem here, and
 * ColorItem calls back into CmykToColor when a CMYK component changes. Display texts come from
 * TextLookup, so functions that turn a text back into a tag or a value compare it with what the
 * dictionary gives at that moment. The functions keep no changing state of their own; the tool
 * list is read from the DataManager instance at each call.
 */
#include "Common/Utility.h"

#include <QLocale>
#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "Common/ColorItem.h"
#include "Common/Const.h"
#include "Common/Logger.h"
#include "Common/TextLookup.h"
#include "Data/DataManager.h"
#include "JsonAccess/ColorInfo.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/MachineInfoJson.h"

namespace Common {

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Strips whole runs of either bracket from both ends, so "<Cut-A>" and "<<Cut-A" both give
// "Cut-A". Brackets inside the text stay, and a text of brackets alone gives an empty one.
std::string trimAngleBrackets(const std::string& text) {
    const auto first = text.find_first_not_of("<>");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of("<>");
    return text.substr(first, last - first + 1);
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text would match at each position and the loop would not end.
    if (from.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues after the inserted text, so a replacement that contains the search text is not
        // replaced again.
        pos += to.size();
    }
    return text;
}

// Case rules follow the system's locale, in which a letter may have an unusual lower-case form.
// Both sides of a comparison must therefore go through this function.
std::string lowerCulture(const std::string& text) {
    return QLocale::system().toLower(QString::fromStdString(text)).toStdString();
}

std::string rgbName(const std::string& r, const std::string& g, const std::string& b) {
    return std::string(Const::RgbRed) + r + std::string(Const::RgbGreen) + g + std::string(Const::RgbBlue) + b;
}

std::string cmykName(const std::string& c, const std::string& m, const std::string& y, const std::string& k) {
    return std::string(Const::CmykCyan) + c + std::string(Const::CmykMagenta) + m + std::string(Const::CmykYellow) + y +
           std::string(Const::CmykBlack) + k;
}

// Case-insensitive (culture rules) match of a member name; `fallback` when none matches.
template <class E, std::size_t N>
E memberNamed(const std::string& value, const std::pair<E, const char*> (&members)[N], E fallback) {
    const std::string lowered = lowerCulture(value);
    for (const auto& [member, name] : members)
        if (lowerCulture(name) == lowered) return member;
    return fallback;
}

}  // namespace

std::string Utility::FormatCultureNumber(double value) {
    std::array<char, 64> buf{};
    // Gives the shortest digits that read back as the same double: 12.0 becomes "12" and 12.5
    // stays "12.5", which a locale with a decimal comma turns into "12,5". The output does not
    // depend on the C locale, so the point is the only character to exchange.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc()) return {};
    std::string text(buf.data(), end);
    const QString point = QLocale().decimalPoint();  // the user's locale unless the application set another
    if (point != QStringLiteral(".")) text = replaceAll(text, ".", point.toStdString());
    return text;
}

// A missing colour is decided first, then a custom colour, which shows its own name in either
// mode. Only then does the mode choose between RGB and CMYK, and the name is built from the stored
// components, not from the colour's channels.
std::string Utility::GetColorName(const ColorItem* item, ColorMode mode) {
    if (!item || !item->HasColor()) return TextLookup::GetString("Color_None");
    if (item->IsCustomColor()) return item->ColorName();
    if (ToInt(mode) == 1)
        return rgbName(FormatCultureNumber(item->R()), FormatCultureNumber(item->G()), FormatCultureNumber(item->B()));
    return cmykName(FormatCultureNumber(item->C()), FormatCultureNumber(item->M()), FormatCultureNumber(item->Y()),
                    FormatCultureNumber(item->K()));
}

std::string Utility::GetColorNameRGB(const PlatformColor& color) {
    return rgbName(std::to_string(color.RedByte()), std::to_string(color.GreenByte()),
                   std::to_string(color.BlueByte()));
}

// Works from the colour's channels, so its numbers are whole and can differ from the components
// typed into a ColorItem.
std::string Utility::GetColorNameCMYK(const PlatformColor& color) {
    int c = 0, m = 0, y = 0, k = 0;
    RgbToCmyk(color, c, m, y, k);
    return cmykName(std::to_string(c), std::to_string(m), std::to_string(y), std::to_string(k));
}

// Works on the byte values and cuts fractions off. For bytes 255, 128, 0 black is 0, cyan is 0,
// magenta is (1 - 128/255) * 100 = 49.8, cut to 49, and yellow is 100.
void Utility::RgbToCmyk(const PlatformColor& color, int& c, int& m, int& y, int& k) {
    const double r = color.RedByte() / 255.0;
    const double g = color.GreenByte() / 255.0;
    const double b = color.BlueByte() / 255.0;
    const double black = 1.0 - std::max(r, std::max(g, b));
    // Pure black would make the divisor 1 - black zero below, so it is answered directly.
    if (black == 1.0) {
        c = m = y = 0;
        k = 100;
        return;
    }
    c = static_cast<int>((1.0 - r - black) / (1.0 - black) * 100.0);
    m = static_cast<int>((1.0 - g - black) / (1.0 - black) * 100.0);
    y = static_cast<int>((1.0 - b - black) / (1.0 - black) * 100.0);
    k = static_cast<int>(black * 100.0);
}

// Takes percentages. For 0, 50, 100, 0 the products are 255, 127.5 and 0, and the half goes to the
// even 128. Percentages outside 0 to 100 can give numbers outside the byte range, which the
// PlatformColor constructor clamps.
PlatformColor Utility::CmykToColor(double c, double m, double y, double k) {
    c /= 100.0;
    m /= 100.0;
    y /= 100.0;
    k /= 100.0;
    // Halves go to the even neighbour (the default rounding mode), not away from zero.
    const double red = std::nearbyint(255.0 * (1.0 - c) * (1.0 - k));
    const double green = std::nearbyint(255.0 * (1.0 - m) * (1.0 - k));
    const double blue = std::nearbyint(255.0 * (1.0 - y) * (1.0 - k));
    return PlatformColor::FromInts(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

bool Utility::ConvertColorInfoToColorItem(const JsonAccess::Data::ColorInfo* info, ColorItem& item, ColorMode mode) {
    // Counts as success but leaves the item untouched, so an item that should end up without a
    // colour must be passed in without one.
    if (!info || info->NoneColor) return true;
    item.SetIsCustomColor(info->IsCustomColor);
    if (info->IsCustomColor) item.SetColorName(info->ColorName.value_or(std::string()));
    // Must come before the component setters, which do nothing while the item has no colour.
    item.SetColor(PlatformColor::FromNumbers(info->ColorR / 255.0, info->ColorG / 255.0, info->ColorB / 255.0));
    // These setters rebuild the colour from CMYK, but the RGB setters after them replace all three
    // channels, so the final colour comes from the RGB values. In other modes the item's CMYK
    // numbers stay as they were.
    if (ToInt(mode) == 0) {
        item.SetC(info->ColorC);
        item.SetM(info->ColorM);
        item.SetY(info->ColorY);
        item.SetK(info->ColorK);
    }
    // Without the CMYK step the channels already have these values, so SetColor sees no change and
    // the three calls only store the numbers.
    item.SetR(info->ColorR);
    item.SetG(info->ColorG);
    item.SetB(info->ColorB);
    return true;
}

bool Utility::ConvertColorItemToColorInfo(const ColorItem* item, std::shared_ptr<JsonAccess::Data::ColorInfo>& info,
                                          ColorMode) {
    if (!item) return false;
    // The caller's pointer gets a new object, so other holders of the previous one do not see a
    // change. With a null item the pointer is left as it was.
    info = std::make_shared<JsonAccess::Data::ColorInfo>();
    if (!item->HasColor()) {
        info->NoneColor = true;
        info->ColorName = std::string();
    } else {
        info->NoneColor = false;
        // The name is stored for custom colours only; for the others it is an empty text rather
        // than a missing value.
        info->ColorName = item->IsCustomColor() ? item->ColorName() : std::string();
    }
    info->IsCustomColor = item->IsCustomColor();
    info->ColorC = item->C();
    info->ColorM = item->M();
    info->ColorY = item->Y();
    info->ColorK = item->K();
    info->ColorR = item->R();
    info->ColorG = item->G();
    info->ColorB = item->B();
    return true;
}

bool Utility::IsSameColor(const ColorItem* a, const ColorItem* b, ColorMode mode) {
    if (!a || !b) return false;
    // Two items without a colour are the same whatever names or components they still hold.
    if (!a->HasColor() && !b->HasColor()) return true;
    if (a->HasColor() != b->HasColor()) return false;
    if (a->IsCustomColor() != b->IsCustomColor()) return false;
    // Custom colours are compared by name alone; differing components do not matter.
    if (a->IsCustomColor()) return a->ColorName() == b->ColorName();
    // Components are compared exactly, without a tolerance, and only those of the given mode
    // count.
    if (ToInt(mode) != 0) return a->R() == b->R() && a->G() == b->G() && a->B() == b->B();
    return a->C() == b->C() && a->M() == b->M() && a->Y() == b->Y() && a->K() == b->K();
}

bool Utility::GetStringFromTagname(const std::optional<std::string>& tag, std::string& text) {
    if (!tag || tag->empty()) return false;
    // "<Cut-A>" becomes the dictionary key "Cut_A". The brackets are removed first, then each "-"
    // is replaced.
    const std::string key = replaceAll(trimAngleBrackets(*tag), Const::EmptyValue, Const::TagSeparatorReplacement);
    text.clear();
    text = TextLookup::GetString(key);
    return !text.empty();
}

void Utility::GetToolTagList(std::vector<std::string>& list) {
    // Emptied before the checks, so without a tool list the caller gets an empty list and not its
    // old contents.
    list = {};
    const auto info = Data::DataManager::Instance().ModoInfo;
    if (!info || !info->ToolList) return;
    for (const auto& map : *info->ToolList) {
        if (!map) continue;
        for (const auto& [key, number] : map->Entries) {
            (void)number;
            // Keys without an opening bracket are not tags and are left out.
            if (key.find(Const::TagOpen) == std::string::npos) continue;
            const std::string trimmed = trimAngleBrackets(key);
            // A key is dropped only when its text is empty. A key that the dictionary lacks stands
            // for itself and so stays in the list.
            if (!TextLookup::GetString(trimmed).empty()) list.push_back(trimmed);
        }
    }
}

// Searches the tool tags for the one whose text equals the name exactly and puts the brackets
// back, so key "Cut" gives "<Cut>". If two tags share a text, the first in the list wins; on
// failure the tag is left unchanged.
bool Utility::GetToolTagnameFromString(const std::optional<std::string>& name, std::string& tag) {
    if (!name || name->empty()) return false;
    std::vector<std::string> keys;
    GetToolTagList(keys);
    for (const auto& key : keys) {
        if (TextLookup::GetString(key) == *name) {
            tag.clear();
            tag = std::string(Const::TagOpen) + key + std::string(Const::TagClose);
            return true;
        }
    }
    return false;
}

// Equal units return the value unchanged; 50.8 from millimetres to inches gives 50.8 / 25.4 = 2.
double Utility::ConvertUnit(double value, Unit from, Unit to) {
    if (from == Unit::Millimeter && to == Unit::Inch) return MillimatorToInch(value);
    if (from == Unit::Inch && to == Unit::Millimeter) return InchToMillimeter(value);
    return value;
}

double Utility::InchToMillimeter(double value) { return value * kMillimetresPerInch; }

double Utility::MillimatorToInch(double value) {
    if (value == 0.0) return 0.0;  // also turns -0 into 0
    return value / kMillimetresPerInch;
}

AppMode Utility::GetAppMode(const std::string& value) {
    static const std::pair<AppMode, const char*> members[] = {{AppMode::None, "None"}, {AppMode::Rvl, "Rvl"}};
    // A text that names no member gives Rvl, not None.
    return memberNamed(value, members, AppMode::Rvl);
}

CutConditionKey Utility::GetCutConditionKey(const std::string& value) {
    static const std::pair<CutConditionKey, const char*> members[] = {{CutConditionKey::None, "None"}};
    return memberNamed(value, members, CutConditionKey::None);
}

VersionNumber Utility::GetVersion() { return VersionNumber{5, 10, 0, 0}; }

std::string Utility::GetAppExternalFileDir() {
    std::error_code ec;
    // On Linux this link names the running executable, so the result does not depend on the
    // working directory. If it cannot be read, the folder is reported as empty.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return ExternalFileDirOf(exe.parent_path().string());
}

std::string Utility::ExternalFileDirOf(const std::string& baseFolder) {
    std::filesystem::path folder = std::filesystem::path(baseFolder).lexically_normal();
    // A trailing slash leaves an empty last part, which would use up one of the two steps below,
    // so it is removed first.
    if (folder.has_filename() == false && folder != folder.root_path()) folder = folder.parent_path();
    // Goes up two levels: "/opt/app/bin" gives "/opt". "/bin" reaches the root after one step and
    // gives an empty text, as does a path too short to climb.
    for (int level = 0; level < 2; ++level) {
        if (folder.empty() || folder == folder.root_path() || !folder.has_parent_path()) return {};
        folder = folder.parent_path();
    }
    return folder.string();
}

// The per-user application-data folder; the logger writes to the same log folder.
std::string Utility::GetSettingDir() { return DataHomeDir(); }

std::string Utility::GetLogDir() { return DefaultLogDir(); }

std::string UnitEnum::ToStr(Unit unit) {
    switch (unit) {
        case Unit::Millimeter: return std::string(Const::UnitMillimetre);
        case Unit::Inch: return std::string(Const::UnitInch);
    }
    return {};
}

std::string HeadMovePointEnum::ToStr(HeadMovePoint point) {
    switch (point) {
        case HeadMovePoint::Origin: return TextLookup::GetString("HeadMoveOriginType");
        case HeadMovePoint::MaxWidth: return TextLookup::GetString("HeadMoveMaxTypeW");
        case HeadMovePoint::MaxHeight: return TextLookup::GetString("HeadMoveMaxTypeH");
    }
    return {};
}

// Reverses ToStr only while the dictionary gives the same texts as when the text was made. A text
// that matches neither maximum gives Origin.
HeadMovePoint HeadMovePointEnum::FromStr(const std::string& text) {
    if (text == TextLookup::GetString("HeadMoveMaxTypeW")) return HeadMovePoint::MaxWidth;
    if (text == TextLookup::GetString("HeadMoveMaxTypeH")) return HeadMovePoint::MaxHeight;
    return HeadMovePoint::Origin;
}

std::string Extensions::ToStr(OutputConditionItem row) {
    static const char* const keys[] = {"Station",
                                       "Tool",
                                       "WorkThickness",
                                       "Speed",
                                       "ZPosition",
                                       "Pressure",
                                       "FluteDirection",
                                       "ZPositionPaperWDirection",
                                       "PressureLevelPaperWDirection",
                                       "Angle",
                                       "PerforatedCut",
                                       "LineType",
                                       "ALineLength",
                                       "BLineLength",
                                       "CSpacing",
                                       "VCut",
                                       "VCutMethod",
                                       "VCutZRemaining",
                                       "VCutFoldingWidth",
                                       "CircleVCutCorrection",
                                       "R0To5",
                                       "R5To10",
                                       "R10To15",
                                       "R15To20",
                                       "R20To50",
                                       "R50To100",
                                       "R100Over",
                                       "AutLineSplitting",
                                       "SplitMethod",
                                       "MinLineLength",
                                       "MinLineAngle",
                                       "SplitBasePoint",
                                       "SplitPosition"};
    // The row's numeric value is the position in the array, so the keys must keep the order of the
    // enum and a new row needs its key at the same place. The 33 keys cover 0 to 32; a value
    // outside that range gives an empty text.
    const int index = ToInt(row);
    if (index < 0 || index >= static_cast<int>(std::size(keys))) return {};
    return TextLookup::GetString(keys[index]);
}

}  // namespace Common

namespace Common {

// Through a temporary beside the file, so a failed write never leaves half a file.
void Utility::WriteWholeFile(const std::string& path, const std::string& text) {
    JsonAccess::JsonAccessor::ReplaceFile(path, text);
}

}  // namespace Common
