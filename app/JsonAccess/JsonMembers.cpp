// Type errors of the member tables.
#include "JsonAccess/JsonMembers.h"

#include <cstdint>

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

// Serves the unmatched keys a class keeps through KeepOthers. Arrays and objects recurse, so the
// call depth follows the nesting of the value.
void WriteJsonValue(JsonWriter& w, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: w.Null(); return;
        case Json::value_t::boolean: w.Bool(value.get<bool>()); return;
        case Json::value_t::number_integer: w.Integer(value.get<std::int64_t>()); return;
        case Json::value_t::number_unsigned: {
            const auto u = value.get<std::uint64_t>();
            // Above INT64_MAX the signed cast would give a negative number, as with
            // 9223372036854775808. Such values go out as double instead, which can round their
            // last digits.
            if (u <= static_cast<std::uint64_t>(INT64_MAX)) w.Integer(static_cast<std::int64_t>(u));
            else w.Number(static_cast<double>(u));
            return;
        }
        case Json::value_t::number_float: w.Number(value.get<double>()); return;
        case Json::value_t::string: w.String(value.get_ref<const std::string&>()); return;
        case Json::value_t::array:
            w.BeginArray();
            for (const auto& element : value) WriteJsonValue(w, element);
            w.EndArray();
            return;
        case Json::value_t::object:
            w.BeginObject();
            // ordered_json iterates in insertion order, so nested keys keep the order they were
            // read in.
            for (auto it = value.begin(); it != value.end(); ++it) {
                w.Key(it.key());
                WriteJsonValue(w, it.value());
            }
            w.EndObject();
            return;
        default: w.Null(); return;  // binary and discarded values never come from a parse
    }
}

namespace detail {
// The text starts with a colon so that callers can prepend the path: ReadInto adds "." and the
// key, the list codec adds the index in brackets. A bad double inside a list thus reports
// ".items[2].size: expected a number, found string".
void ThrowWrongType(const char* expected, const Json& value) {
    throw JsonReadError(std::string(": expected ") + expected + ", found " + JsonTypeName(value));
}
}  // namespace detail

}  // namespace JsonAccess
