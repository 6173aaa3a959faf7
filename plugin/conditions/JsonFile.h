// The JSON file layer on picojson: the exact written form of every JSON file
// the plug-in writes, whole-file reading and parsing, the typed getters with
// their defaults, bounded conversions into record fields, and the application
// block every shared file carries. The per-file writers, loaders and
// validators build on this; they are not here.
#pragma once

#include "core/ErrorCodes.h"
#include "core/PresetRecords.h"

#include <picojson.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

// The written form: 2-space indentation, members in byte order of their keys,
// "\/" for every solidus, integral numbers below 2^53 without a fraction, others
// with 17 significant digits, a final line feed. Never depends on the locale.
// A byte that starts no UTF-8 character is written as its Latin-1 character,
// unless the reader takes the strings as bytes (kAsGiven: paths for Ravlin).
enum class JsonBytes {
    kUnicode,
    kAsGiven
};
std::string SerializeJson(const picojson::value& value, JsonBytes bytesOut = JsonBytes::kUnicode);
// The text a written string reads back as: UTF-8 as it is, and each byte that
// starts no UTF-8 character as the Latin-1 character of its value.
std::string JsonTextOf(const std::string& bytes);

// Writes through a temporary file in the same folder renamed over `path`, so the
// old file stays whole when anything fails. 0 or kQVUnknownErr.
int OutputJsonFile(const picojson::value& value, const char* path, JsonBytes bytesOut = JsonBytes::kUnicode);
// Reads and parses the whole file; text after the first value is ignored.
// 0 or kQVUnknownErr (missing, unreadable, empty or not JSON).
int LoadAndParseJsonFile(const char* path, picojson::value& value);

// Typed getters: the member when present and of that kind, else the default.
std::string GetString(const picojson::value& object, const std::string& key);
std::string GetString(const picojson::object& members, const std::string& key);
double GetDouble(const picojson::value& object, const std::string& key);
double GetDouble(const picojson::object& members, const std::string& key);
bool GetBool(const picojson::object& members, const std::string& key);
picojson::array GetArray(const picojson::value& object, const std::string& key);
picojson::array GetArray(const picojson::object& members, const std::string& key);
picojson::object GetObject(const picojson::value& object, const std::string& key);
picojson::object GetObject(const picojson::object& members, const std::string& key);

// 0 when `root` is an object holding every key (of any kind), else kQVUnknownErr.
int ValidateRequiredKeys(const picojson::value& root, std::initializer_list<const char*> keys);

// Into a fixed text field of `width` bytes: at most width - 1 bytes, cut on a
// UTF-8 character boundary, always terminated.
void CopyJsonText(char* field, std::size_t width, const std::string& text);
template <std::size_t N>
void CopyJsonText(char (&field)[N], const std::string& text) {
    CopyJsonText(field, N, text);
}

// Numbers into integer fields: truncated toward zero, clamped to the field's
// range (NaN gives 0), so an out-of-range value never spills into neighbours.
template <class Int>
Int JsonToInt(double v) {
    if (!(v == v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}
// Numbers into single-precision fields: nearest value, clamped to the float range.
float JsonToFloat(double v);

int SetApplicationItem(PresetAppInfo* info, const picojson::object& members);
// The block as the plug-in writes it: the running host and the product versions
// in Globals, never a block read earlier.
picojson::value MakeApplicationItem();
