// The XML form of the classes that describe their members for the JSON files:
// the same member tables drive both, so any such class can be written as XML
// and read back equal. Values keep their kind in the element name; keys sit in
// an attribute, because file keys need not be XML names. Not a reader of any
// outside XML format (the text files have their own reader).
#pragma once

#include <string>

#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/JsonMembers.h"

namespace Common::XmlForm {

using JsonAccess::Json;

// The XML text of a value: UTF-8, no byte-order mark.
std::string ToXml(const Json& value);
// The value of a text that ToXml wrote; throws std::runtime_error for
// malformed XML or elements that ToXml never writes.
Json FromXml(const std::string& xml);

template <class T>
Json ToJson(const T& obj) {
    JsonAccess::JsonWriter writer;
    T::JsonMembers().Write(writer, obj);
    return JsonAccess::ParseJsonText(writer.Take());
}

}  // namespace Common::XmlForm
