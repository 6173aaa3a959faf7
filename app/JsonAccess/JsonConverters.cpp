// The converters with their own rules; the plain integer ones are in the header.
#include "JsonAccess/JsonConverters.h"

#include <cmath>
#include <limits>

namespace JsonAccess::Converter {

// Integer tokens of either signedness are range-checked at 64 bits before being narrowed. The
// messages begin with a colon because the member tables put the key path in front while the
// exception unwinds.
std::int32_t ReadInt32(const Json& token) {
    // nlohmann keeps the lexeme's kind: "1.0" and "1e2" are floats, not integers.
    if (token.is_number_unsigned()) {
        const auto v = token.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw JsonReadError(": integer out of range");
        return static_cast<std::int32_t>(v);
    }
    // This test is also true for unsigned tokens, so the unsigned branch has to come first.
    // Otherwise 18446744073709551615 would turn into -1 as a signed 64-bit value and pass the
    // range check.
    if (token.is_number_integer()) {
        const auto v = token.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            throw JsonReadError(": integer out of range");
        return static_cast<std::int32_t>(v);
    }
    throw JsonReadError(std::string(": expected a whole number, found ") +
                        (token.is_number_float() ? "a number with fraction or exponent" : JsonTypeName(token)));
}

Common::ColorMode ColorModeJsonConverter::Read(const Json& token) const {
    if (token.is_null()) return Common::ColorMode::CMYK;
    std::int32_t v = ReadInt32(token);
    // File value 1 becomes 0 (CMYK) and 2 becomes 1 (RGB); 0 is left alone and reads as CMYK too.
    // Shifting only from 1 up also keeps the smallest int32 from overflowing.
    if (v >= 1) v -= 1;
    const auto mode = static_cast<Common::ColorMode>(v);
    // An undefined integer falls back quietly, but a token that is no int32 whole number has
    // already thrown in ReadInt32.
    return Common::IsMember(mode) ? mode : Common::ColorMode::CMYK;
}

void ColorModeJsonConverter::Write(JsonWriter& w, Common::ColorMode value) const {
    // Widened to 64 bits before the addition, so no int32 value can overflow.
    w.Integer(static_cast<std::int64_t>(static_cast<std::int32_t>(value)) + 1);
}

Common::HeadMovePoint HeadMovePointJsonConverter::Read(const Json& token) const {
    if (token.is_null()) return Common::HeadMovePoint::Origin;
    const auto point = static_cast<Common::HeadMovePoint>(ReadInt32(token));
    return Common::IsMember(point) ? point : Common::HeadMovePoint::Origin;
}

void HeadMovePointJsonConverter::Write(JsonWriter& w, Common::HeadMovePoint value) const {
    // Every point other than Origin is written as 1, so a different member that was read does not
    // keep its number.
    w.Integer(value == Common::HeadMovePoint::Origin ? 0 : 1);
}

std::string UnitText(Common::Unit unit) {
    switch (unit) {
        case Common::Unit::Millimeter: return "mm";
        case Common::Unit::Inch: return "inch";
    }
    return "";
}

Common::Unit UnitJsonConverter::Read(const Json& token) const {
    if (token.is_null()) return Common::Unit::Millimeter;
    if (!token.is_string()) throw JsonReadError(std::string(": expected a unit string, found ") + JsonTypeName(token));
    // "Inch" or "INCH" gives millimetres without an error; only a token that is neither string nor
    // null throws.
    return token.get_ref<const std::string&>() == "inch" ? Common::Unit::Inch : Common::Unit::Millimeter;
}

void UnitJsonConverter::Write(JsonWriter& w, Common::Unit value) const { w.String(UnitText(value)); }

std::string AnyTypeToStringConverter::Read(const Json& token) const {
    switch (token.type()) {
        case Json::value_t::string: {
            const auto& s = token.get_ref<const std::string&>();
            // Substitution happens on reading only; Write passes its text through unchanged.
            return s.empty() ? std::string(PlaceholderText) : s;
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: {
            // All three number kinds go through double, so 30 and 30.0 end up as the same text.
            const double d = token.get<double>();
            if (!std::isfinite(d)) throw JsonReadError(": number out of range");
            // Always "." as decimal point: these texts are stored and compared.
            return FormatNumber(d);
        }
        case Json::value_t::boolean: return token.get<bool>() ? TrueText : FalseText;
        default: throw JsonReadError(std::string(": ") + UnexpectedTokenText + JsonTypeName(token));
    }
}

void AnyTypeToStringConverter::Write(JsonWriter& w, const std::string& value) const { w.String(value); }

}  // namespace JsonAccess::Converter
