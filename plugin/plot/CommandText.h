// Command text of the dialect tables, formatted and scanned without the C
// library's stdio: the table's own conversions (%d, %hd, %f, %lf, %.Nf, %s)
// through std::to_chars and std::from_chars, which are locale-free and give
// the same digits as printf and scanf in the "C" conventions. Anything else
// (widths, flags, exponents, infinities) is left to the C library, so every
// result stays the one printf or scanf gives.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Appends format with args to out. False when the format holds a conversion
// not handled here; then nothing was appended and args were not read.
bool AppendCommandText(std::string& out, const char* format, va_list args);

// A format parsed once, for text formatted many times with it (the spool's
// rows): its literal runs and conversions in order. The pieces point into the
// format text, which must outlive them (the command table's cells are
// constant).
struct CommandFormat {
    struct Piece {
        const char* literal = nullptr;  // text before the conversion
        uint32_t literalLength = 0;
        char shortLiteral[16] = {};  // a copy of a literal of up to 16 bytes
        char conversion = 0;         // 'd', 'f' or 's'; 0 for text alone
        bool isShort = false;        // %hd
        int8_t precision = 6;        // digits of %f
    };
    std::vector<Piece> pieces;
    bool handled = false;  // false: the C library formats this text
    int floats = -1;       // the number of conversions when every one is %f, else -1
};
// Parses format into parsed; parsed.handled says whether the text is
// formatted here (also the result).
bool ParseCommandFormat(const char* format, CommandFormat& parsed);
// AppendCommandText with a parsed format.
bool AppendCommandText(std::string& out, const CommandFormat& format, va_list args);
// The same for a format whose conversions are all %f, with its count numbers
// in order (a curve's points, without walking a va_list); false, and nothing
// appended, for any other format or count, or where the C library would print.
bool AppendCommandNumbers(std::string& out, const CommandFormat& format, const double* values, size_t count);
// Room a line of WriteNumberLine may take at its destination.
inline constexpr size_t kNumberLineRoom = 256;
// The same line for a format whose conversions are all %f, with its numbers
// in order, written at `at` (kNumberLineRoom bytes of room) where it needs no
// help: short literals, numbers below 9.2e9 and at most 9 places. The end of
// the text, or nullptr (nothing to keep) for any other line. For a writer
// with a buffer of its own, which saves the copy through a string.
char* WriteNumberLine(char* at, const CommandFormat& format, const double* values);

// One destination of a scan.
struct ScanTarget {
    enum Kind : uint8_t {
        kFloat,
        kDouble,
        kInt,
        kShort
    } kind;
    void* value;
};

// What sscanf(text, pattern "%n", targets..., &consumed) gives: the number of
// conversions assigned (or -1 at the end of input before the first), with
// consumed the length matched when the whole pattern matched, else left alone.
// kScanNeedsLibrary when text or pattern holds something only sscanf decides;
// values assigned by then are the ones sscanf assigns too.
inline constexpr int kScanNeedsLibrary = -2;
int ScanCommandText(const char* text, const char* pattern, const ScanTarget* targets, int count, int* consumed);

// A scan pattern read once, for the many records scanned with it (the
// dialect's rows): its runs of literal text and of white space and its
// conversions in order. The steps point into the pattern text, which must
// outlive them. A conversion not read here ends the steps (kLibrary).
struct ScanPattern {
    struct Step {
        enum Kind : uint8_t {
            kText,
            kSpace,
            kConversion,
            kLibrary
        } kind = kText;
        char conversion = 0;  // 'd' or 'f'
        char length = 0;      // 0, 'h' or 'l'
        uint32_t size = 0;    // bytes of a text run
        const char* text = nullptr;
    };
    std::vector<Step> steps;
};
void CompileScanPattern(const char* pattern, ScanPattern& compiled);
// ScanCommandText with a compiled pattern: the same answers.
int ScanCommandText(const char* text, const ScanPattern& pattern, const ScanTarget* targets, int count, int* consumed);
