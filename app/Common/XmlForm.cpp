// Writing and reading the XML form of member-described objects (XmlForm.h).
#include "Common/XmlForm.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>

#include "JsonAccess/JsonWriter.h"

namespace Common::XmlForm {

namespace {

// ToXml writes this name and FromXml looks it up, so changing it makes FromXml refuse texts
// written under the old name.
constexpr const char* kRoot = "Ravlin";

// The kind becomes the element name; the key, null for array elements and for the outermost value,
// becomes an attribute. For {"a":[1,true]}, an object element holds an array element with key a,
// which holds a number with value 1 and a bool with value true.
void writeValue(pugi::xml_node parent, const Json& value, const std::string* key) {
    const char* kind = value.is_object()    ? "object"
                       : value.is_array()   ? "array"
                       : value.is_string()  ? "string"
                       : value.is_boolean() ? "bool"
                       : value.is_number()  ? "number"
                                            : "null";
    pugi::xml_node node = parent.append_child(kind);
    if (key) node.append_attribute("key").set_value(key->c_str());
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) writeValue(node, it.value(), &it.key());
    } else if (value.is_array()) {
        for (const auto& element : value) writeValue(node, element, nullptr);
    } else if (value.is_string()) {
        // An attribute keeps every character, white space and line ends included.
        node.append_attribute("value").set_value(value.get_ref<const std::string&>().c_str());
    } else if (value.is_boolean()) {
        node.append_attribute("value").set_value(value.get<bool>() ? "true" : "false");
    } else if (value.is_number_integer()) {
        // Integers keep their exact digits; through a double, 9007199254740993 would become
        // 9007199254740992.
        node.append_attribute("value").set_value(value.dump().c_str());
    } else if (value.is_number()) {
        node.append_attribute("value").set_value(JsonAccess::FormatNumber(value.get<double>()).c_str());
    }
}

// Never returns, which lets readValue end in a call to it without a return statement.
[[noreturn]] void refuse(const std::string& what) {
    throw std::runtime_error("not the XML form of an object: " + what);
}

// The JSON side takes UTF-8 only: a text that is not must be refused here,
// not found when the object is written again.
std::string utf8(const char* text) {
    std::string s(text);
    // dump throws on invalid UTF-8, so the text is serialised only as a check and the result is
    // dropped.
    try {
        (void)Json(s).dump();
    } catch (const Json::exception&) {
        refuse("a text that is not UTF-8");
    }
    return s;
}

Json readValue(const pugi::xml_node& node, int depth) {
    // The outermost value has depth 0, so depth MaxNestingDepth still passes and one more is
    // refused. This bounds the recursion.
    if (depth > JsonAccess::MaxNestingDepth) refuse("nesting too deep");
    const std::string kind = node.name();
    const pugi::xml_attribute value = node.attribute("value");
    if (kind == "object") {
        Json obj = Json::object();
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const pugi::xml_attribute key = child.attribute("key");
            // Tests whether the attribute exists, not its text, so an empty key passes.
            if (!key) refuse("a member without a key");
            // When a key occurs twice in one object, the later member replaces the earlier.
            obj[utf8(key.value())] = readValue(child, depth + 1);
        }
        return obj;
    }
    if (kind == "array") {
        Json list = Json::array();
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) list.push_back(readValue(child, depth + 1));
        return list;
    }
    if (kind == "null") return nullptr;
    // Objects, arrays and nulls carry no value and have returned by now. An empty string still has
    // the attribute and passes.
    if (!value) refuse("<" + kind + "> without a value");
    if (kind == "string") return utf8(value.value());
    if (kind == "bool") {
        const std::string text = value.value();
        if (text != "true" && text != "false") refuse("a flag \"" + text + "\"");
        return text == "true";
    }
    if (kind == "number") {
        Json number;
        try {
            number = Json::parse(value.value());
        } catch (const Json::exception&) {
            refuse("a number \"" + std::string(value.value()) + "\"");
        }
        // Json::parse takes any JSON text, so true or [1] gets this far without an exception.
        if (!number.is_number()) refuse("a number \"" + std::string(value.value()) + "\"");
        return number;
    }
    refuse("an element <" + kind + ">");
}

}  // namespace

std::string ToXml(const Json& value) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("utf-8");
    writeValue(doc.append_child(kRoot), value, nullptr);
    std::ostringstream out;
    // Indentation goes between elements and changes no data, because the values sit in attributes.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Attribute white-space conversion is switched off below because it would turn a raw tab or line
// end in a value into a space.
Json FromXml(const std::string& xml) {
    pugi::xml_document doc;
    // No DTD handling in pugixml: nothing outside the text is ever fetched.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_wconv_attribute, pugi::encoding_utf8);
    if (!parsed) refuse(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
    // Without the root element this is a null node with no children, so that case ends in the "no
    // value" refusal below.
    const pugi::xml_node root = doc.child(kRoot);
    pugi::xml_node value;
    for (pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element) {
            if (value) refuse("more than one value");
            value = child;
        }
    if (!value) refuse("no <" + std::string(kRoot) + "> value");
    return readValue(value, 0);
}

}  // namespace Common::XmlForm
