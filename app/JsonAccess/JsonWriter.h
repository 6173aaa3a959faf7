// The one JSON writer of the application's files: two-space indentation, LF line ends,
// no final line break, the shortest round-trip number form with whole values written
// without a fraction ("100") and an exponent form for extreme magnitudes ("1E+20").
// Not a general JSON library: only what the file classes need to write.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace JsonAccess {

// A value cannot be written (a number that is not finite, a malformed writer call).
class JsonWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Shortest text that reads back as the same double, with "." as decimal point.
// Fixed layout for decimal exponents -5 < e < 15, else "d[.ddd]E+XX" / "E-XX".
// Throws JsonWriteError for NaN and infinities.
std::string FormatNumber(double value);

// Appends `text` as a JSON string literal, escaped by the process-wide escaper:
// quotation mark, backslash and every control character (C0, DEL, C1) escaped,
// other characters written as UTF-8.
void AppendEscapedString(std::string& out, std::string_view text);

class JsonWriter {
  public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Next value belongs to this key; only inside an object.
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Number(double value);  // through FormatNumber
    void Integer(std::int64_t value);
    void String(std::string_view value);

    // The text written so far; the writer must be back at the top level.
    const std::string& Text() const { return out_; }
    std::string Take();

  private:
    struct Level {
        bool isObject;
        int count;
    };
    void BeforeValue();
    void NewLine();

    std::string out_;
    std::vector<Level> stack_;
    bool keyPending_ = false;
    bool rootDone_ = false;
};

}  // namespace JsonAccess
