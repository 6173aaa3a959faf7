// Member converters of the file classes: enumerations as JSON integers with a
// fallback for null and for integers the enumeration does not define, the colour
// mode one higher in files, head-move points folded to 0/1 when written, the unit as
// a string, and cut-condition texts that may arrive as any scalar.
// A converter keeps no state; Read throws JsonReadError, which fails the whole read.
#pragma once

#include "JsonAccess/JsonMembers.h"
#include "JsonAccess/PresetEnums.h"

#include <cstdint>
#include <string>

namespace JsonAccess::Converter {

// The placeholder text P: an empty condition text reads as it. The same constant
// separates a preset name from the number that makes it unique and stands for an
// item the output-information table does not know.
inline constexpr const char* PlaceholderText = "-";
// Texts of a condition value given as a JSON flag.
inline constexpr const char* TrueText = "true";
inline constexpr const char* FalseText = "false";
// The fixed 17-character start of the error for an object or array condition value.
inline constexpr const char* UnexpectedTokenText = "Unexpected token ";

// The common integer step: a whole-number lexeme (no fraction, no exponent) in the
// int32 range; anything else throws.
std::int32_t ReadInt32(const Json& token);

// Shared by the plain integer converters.
template <class E, std::int32_t Fallback, bool NullFails>
struct IntEnumConverter {
    E Read(const Json& token) const {
        if (token.is_null()) {
            if constexpr (NullFails) throw JsonReadError(": null is not allowed here");
            return static_cast<E>(Fallback);
        }
        const E v = static_cast<E>(ReadInt32(token));
        return Common::IsMember(v) ? v : static_cast<E>(Fallback);
    }
    void Write(JsonWriter& w, E value) const { w.Integer(static_cast<std::int32_t>(value)); }
};

struct CautionTypeJsonConverter : IntEnumConverter<Common::CautionType, 0, false> {};
struct ConditionSelectTypeJsonConverter : IntEnumConverter<Common::ConditionSelectType, 1, false> {};
struct CutConditionSetTypeJsonConverter : IntEnumConverter<Common::CutConditionSetType, 0, false> {};
struct EdgeCornerTypeJsonConverter : IntEnumConverter<Common::EdgeCornerType, 1, false> {};
struct EdgeProcTypeJsonConverter : IntEnumConverter<Common::EdgeProcType, 1, false> {};
struct IdCutOutputFormatJsonConverter : IntEnumConverter<Common::IdCutOutputFormat, 0, false> {};
struct ModelTypeJsonConverter : IntEnumConverter<Common::ModelType, 0, true> {};
struct MoveJsonConverter : IntEnumConverter<Common::Move, 0, false> {};
struct PresetTypeJsonConverter : IntEnumConverter<Common::PresetType, 1, false> {};
struct ReverseCutMethodJsonConverter : IntEnumConverter<Common::ReverseCutMethod, 0, false> {};
struct RotateJsonConverter : IntEnumConverter<Common::Rotate, 0, false> {};
struct SortTypeJsonConverter : IntEnumConverter<Common::SortType, 1, false> {};
struct TileBuildOrderJsonConverter : IntEnumConverter<Common::TileBuildOrder, 0, false> {};
struct TomboDetectionTypeJsonConverter : IntEnumConverter<Common::TomboDetectionType, 1, false> {};
struct TomboRepeatTypeJsonConverter : IntEnumConverter<Common::TomboRepeatType, 0, false> {};
struct TomboSearchPosJsonConverter : IntEnumConverter<Common::TomboSearchPos, 5, true> {};
struct TomboSearchPosTypeJsonConverter : IntEnumConverter<Common::TomboSearchPosType, 0, true> {};

// Files hold 1 for CMYK and 2 for RGB; memory 0 and 1.
struct ColorModeJsonConverter {
    Common::ColorMode Read(const Json& token) const;
    void Write(JsonWriter& w, Common::ColorMode value) const;
};

// Files hold 0 (origin) or 1 (maximum of the member's own axis).
struct HeadMovePointJsonConverter {
    Common::HeadMovePoint Read(const Json& token) const;
    void Write(JsonWriter& w, Common::HeadMovePoint value) const;
};

// "inch" (exact case) is inches, any other string millimetres.
struct UnitJsonConverter {
    Common::Unit Read(const Json& token) const;
    void Write(JsonWriter& w, Common::Unit value) const;
};

// Texts of a cut condition: a string as it is (empty -> PlaceholderText), a number as
// its shortest text with "." (30 -> "30", 0.5 -> "0.5"), true/false -> TrueText/FalseText.
// JSON null never reaches it (the member has no value then).
struct AnyTypeToStringConverter {
    std::string Read(const Json& token) const;
    void Write(JsonWriter& w, const std::string& value) const;
};

}  // namespace JsonAccess::Converter

namespace JsonAccess::Converter {
// The unit's file text: "mm" for millimetres, "inch" for inches, empty for any other
// value (what UnitEnum::ToStr gives; kept here so the file layer needs no Qt).
std::string UnitText(Common::Unit unit);
}  // namespace JsonAccess::Converter
