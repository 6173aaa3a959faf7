// Fixed texts shared by the file classes, the utilities and the preset list.
// One place so that a tag, a unique name and an empty cut-condition value all
// use the same separator, and the colour names keep their fixed lengths.
#pragma once

#include <string_view>

namespace Common {

struct Const {
    // Stands for an empty value and separates a preset name from its counter.
    static constexpr std::string_view EmptyValue = "-";
    // What the separator becomes when a tag is turned into a dictionary key.
    static constexpr std::string_view TagSeparatorReplacement = "_";
    static constexpr std::string_view TagOpen = "<";
    static constexpr std::string_view TagClose = ">";

    // RGB value name pieces (8 characters together) and CMYK ones (11).
    static constexpr std::string_view RgbRed = "R:";
    static constexpr std::string_view RgbGreen = ",G:";
    static constexpr std::string_view RgbBlue = ",B:";
    static constexpr std::string_view CmykCyan = "C:";
    static constexpr std::string_view CmykMagenta = ",M:";
    static constexpr std::string_view CmykYellow = ",Y:";
    static constexpr std::string_view CmykBlack = ",K:";

    // The inch label is also the hand-over keyword, so a written unit reads back.
    static constexpr std::string_view UnitMillimetre = "mm";
    static constexpr std::string_view UnitInch = "inch";

    static constexpr std::string_view LayerIdPrefix = "L";
    static constexpr std::string_view PresetListFileName = "PresetList.json";
    static constexpr std::string_view LayerListFileName = "LayerList.json";
    static constexpr std::string_view JsonExtension = ".json";

    // Identifiers are kept in 20-byte fields by the plug-in.
    static constexpr std::size_t MaxIdLength = 19;
};

}  // namespace Common
