// The enumerations held in the application's JSON files, with the values both
// deliverables use. Files hold them as integers (see JsonConverters.h for the
// exceptions: the colour mode is one higher in files, head-move points are 0/1,
// the unit is a string). IsMember() tells which integers an enumeration defines;
// the converters replace any other integer by their fallback.
//
// 0 is a member of ConditionSelectType, EdgeCornerType, EdgeProcType, PresetType
// and TomboDetectionType: parts made by their own constructors hold 0, and with 0
// a member such a value survives the application's own write and read unchanged.
#pragma once

#include <cstdint>

namespace Common {

// 1 marks a design that mixes colour modes (design colours and favourites files).
enum class CautionType : std::int32_t {
    None = 0,
    ColorModeMixed = 1
};

enum class ColorMode : std::int32_t {
    CMYK = 0,
    RGB = 1
};

enum class ConditionSelectType : std::int32_t {
    Unset = 0,
    CutCondition = 1,
    Tool = 2
};

enum class CutConditionSetType : std::int32_t {
    Plotter = 0,
    ConditionList = 1,
    Custom = 2
};

enum class EdgeCornerType : std::int32_t {
    Unset = 0,
    RightBottom = 1,
    LeftBottom = 2,
    RightTop = 3,
    LeftTop = 4
};

enum class EdgeProcType : std::int32_t {
    Unset = 0,
    XY = 1,
    X = 2,
    Y = 3,
    Corner = 4
};

enum class HeadMovePoint : std::int32_t {
    Origin = 0,
    MaxWidth = 1,
    MaxHeight = 2
};

enum class IdCutOutputFormat : std::int32_t {
    EPS = 0,
    PDF = 1
};

// The plug-in's cut-condition type numbers 0..16; the application never computes them.
enum class ModelType : std::int32_t {
    Type0 = 0,
    Last = 16
};

enum class Move : std::int32_t {
    None = 0
};

enum class PresetType : std::int32_t {
    Unset = 0,
    Color = 1,
    Layer = 2
};

enum class ReverseCutMethod : std::int32_t {
    None = 0,
    CrossCut = 1,
    ReverseCut = 2
};

enum class Rotate : std::int32_t {
    R0 = 0,
    R90 = 1,
    R180 = 2,
    R270 = 3
};

enum class SortType : std::int32_t {
    All = 0,
    PerGroup = 1
};

// The plug-in's eight build orders 0..7, carried unchanged.
enum class TileBuildOrder : std::int32_t {
    Order0 = 0,
    Last = 7
};

enum class TomboDetectionType : std::int32_t {
    Unset = 0,
    Normal = 1,
    TeachingPoint = 2,
    DesignatedLayer = 3
};

enum class TomboRepeatType : std::int32_t {
    Multi = 0,
    Hazai = 1,
    FullArrangement = 2
};

// 1..5 for the first and continued search, 1..8 for teaching points; 0 none.
enum class TomboSearchPos : std::int32_t {
    None = 0,
    Type1 = 1,
    Type2A = 2,
    Type2B = 3,
    Type3 = 4,
    Type4 = 5,
    Type2C = 6,
    Type3B = 7,
    Type3C = 8,
    Type3A = 4  // teaching points name 4 "3A"
};

// The model's search-place type 0..7.
enum class TomboSearchPosType : std::int32_t {
    Type0 = 0,
    Last = 7
};

enum class Unit : std::int32_t {
    Millimeter = 0,
    Inch = 1
};

namespace detail {
constexpr bool InRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }
}  // namespace detail

constexpr bool IsMember(CautionType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 1); }
constexpr bool IsMember(ColorMode v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 1); }
constexpr bool IsMember(ConditionSelectType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 2); }
constexpr bool IsMember(CutConditionSetType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 2); }
constexpr bool IsMember(EdgeCornerType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 4); }
constexpr bool IsMember(EdgeProcType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 4); }
constexpr bool IsMember(HeadMovePoint v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 2); }
constexpr bool IsMember(IdCutOutputFormat v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 1); }
constexpr bool IsMember(ModelType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 16); }
constexpr bool IsMember(Move v) { return static_cast<std::int32_t>(v) == 0; }
constexpr bool IsMember(PresetType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 2); }
constexpr bool IsMember(ReverseCutMethod v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 2); }
constexpr bool IsMember(Rotate v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 3); }
constexpr bool IsMember(SortType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 1); }
constexpr bool IsMember(TileBuildOrder v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 7); }
constexpr bool IsMember(TomboDetectionType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 3); }
constexpr bool IsMember(TomboRepeatType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 2); }
constexpr bool IsMember(TomboSearchPos v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 8); }
constexpr bool IsMember(TomboSearchPosType v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 7); }
constexpr bool IsMember(Unit v) { return detail::InRange(static_cast<std::int32_t>(v), 0, 1); }

template <class E>
constexpr std::int32_t ToInt(E v) {
    return static_cast<std::int32_t>(v);
}

}  // namespace Common
