// Writer and number layout of the application's JSON files.
#include "JsonAccess/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace JsonAccess {

// Splits the scientific form from to_chars into sign, digits and exponent, then lays these parts
// out anew without computing a digit. 1500 arrives as "1.5e+03", becomes digits "15" with exponent
// 3, and leaves as "1500".
std::string FormatNumber(double value) {
    if (!std::isfinite(value)) throw JsonWriteError("a number that is not finite cannot be written");
    // -0.0 compares equal to 0, so only signbit can tell the two apart and keep the sign.
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    // Shortest round-trip digits, then our own layout (to_chars lays out "1e+20").
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc()) throw JsonWriteError("number formatting failed");
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    bool negative = false;
    if (!sci.empty() && sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    const std::size_t ePos = sci.find('e');
    std::string_view mantissa = sci.substr(0, ePos);
    int exponent = 0;
    // from_chars accepts a leading minus but not a plus, so "e+03" is read from just past the plus
    // while "e-04" is read with its sign.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    if (negative) out.push_back('-');
    if (exponent > -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            // Exponent -1 needs no filler zero, hence the minus one: 0.00012 has exponent -4 and
            // digits "12", so three zeros go between "0." and "12".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
            // Digits that end before the decimal point are padded: 1500 has intLen 4 and two
            // digits, so two zeros follow. For 123.45, intLen 3 splits "12345" into "123" and
            // "45".
            if (digits.size() <= intLen) {
                out += digits;
                out.append(intLen - digits.size(), '0');
            } else {
                out.append(digits, 0, intLen);
                out.push_back('.');
                out.append(digits, intLen, std::string::npos);
            }
        }
    } else {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int mag = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits, as in "1.5E-07".
        if (mag < 10) out.push_back('0');
        out += std::to_string(mag);
    }
    return out;
}

void AppendEscapedString(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    auto unicodeEscape = [&out](unsigned code) {
        out += "\\u00";
        out.push_back(hex[(code >> 4) & 0xF]);
        out.push_back(hex[code & 0xF]);
    };
    out.push_back('"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            unicodeEscape(c);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C1 control characters (U+0080..U+009F) are control characters too.
            unicodeEscape(static_cast<unsigned char>(text[i + 1]));
            // The bytes C2 85 encode U+0085: after the lead byte C2 the second byte equals the
            // code point. It has been written with the escape, so it is skipped here and not
            // copied again.
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

void JsonWriter::NewLine() {
    out_.push_back('\n');
    out_.append(stack_.size() * 2, ' ');
}

// Settles the separator of a value by its position. At the root it admits one value; in an object,
// Key has already written comma, line break and name, so it only uses up the pending key; in an
// array it writes comma and line break itself.
void JsonWriter::BeforeValue() {
    if (stack_.empty()) {
        if (rootDone_) throw JsonWriteError("a second root value");
        rootDone_ = true;
        return;
    }
    Level& top = stack_.back();
    if (top.isObject) {
        if (!keyPending_) throw JsonWriteError("an object member without a key");
        keyPending_ = false;
        return;
    }
    if (top.count++ > 0) out_.push_back(',');
    NewLine();
}

void JsonWriter::Key(std::string_view key) {
    if (stack_.empty() || !stack_.back().isObject || keyPending_) throw JsonWriteError("a key outside an object");
    Level& top = stack_.back();
    if (top.count++ > 0) out_.push_back(',');
    NewLine();
    AppendEscapedString(out_, key);
    out_ += ": ";
    keyPending_ = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_.push_back('{');
    stack_.push_back({true, 0});
}

void JsonWriter::EndObject() {
    if (stack_.empty() || !stack_.back().isObject || keyPending_) throw JsonWriteError("unbalanced object");
    const int count = stack_.back().count;
    stack_.pop_back();
    // The level is popped first so that the closing brace lines up with the line that opened it;
    // an empty object stays "{}".
    if (count > 0) NewLine();
    out_.push_back('}');
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_.push_back('[');
    stack_.push_back({false, 0});
}

void JsonWriter::EndArray() {
    if (stack_.empty() || stack_.back().isObject) throw JsonWriteError("unbalanced array");
    const int count = stack_.back().count;
    stack_.pop_back();
    if (count > 0) NewLine();
    out_.push_back(']');
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Number(double value) {
    std::string text = FormatNumber(value);  // may throw before anything is written
    BeforeValue();
    out_ += text;
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    char buf[32];
    // An int64 takes at most 20 characters, sign included, so the buffer always suffices and the
    // result code is not checked.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscapedString(out_, value);
}

std::string JsonWriter::Take() {
    if (!stack_.empty() || keyPending_) throw JsonWriteError("unfinished JSON text");
    std::string out = std::move(out_);
    // A moved-from string has an unspecified value, so it is cleared; with rootDone_ reset too,
    // the writer can start another text.
    out_.clear();
    rootDone_ = false;
    return out;
}

}  // namespace JsonAccess
