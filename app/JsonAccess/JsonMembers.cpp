// Type errors of the member tables.
#include "JsonAccess/JsonMembers.h"

namespace JsonAccess {

const char* JsonTypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "object";
    case Json::value_t::array: return "array";
    case Json::value_t::string: return "string";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "number";
    default: return "value";
    }
}

namespace detail {
void ThrowWrongType(const char* expected, const Json& value) {
    throw JsonReadError(std::string(": expected ") + expected + ", found " + JsonTypeName(value));
}
}  // namespace detail

}  // namespace JsonAccess
