// Formatting and scanning of the command tables' text without stdio: a spool of
// a large job holds millions of numbers, and vsnprintf and vsscanf spend most
// of their time in locale and stream set-up, not in the digits.
#include "plot/CommandText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct Spec {
    char conversion = 0;
    char length = 0;
    int precision = -1;
};

// The conversion after a '%' (not "%%"); false for what is not handled here.
bool ParseSpec(const char*& p, Spec& spec) {
    spec = Spec{};
    if (*p == '.') {
        ++p;
        int precision = 0, digits = 0;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits) precision = precision * 10 + (*p - '0');
        if (digits > 2) return false;
        spec.precision = precision;
    }
    if (*p == 'h' || *p == 'l') spec.length = *p++;
    if (*p == 'h' || *p == 'l') return false;
    spec.conversion = *p;
    if (spec.conversion == '\0') return false;
    ++p;
    switch (spec.conversion) {
        case 'd': return spec.length != 'l' && spec.precision < 0;
        case 'f': return spec.length != 'h';
        case 's': return spec.length == 0 && spec.precision < 0;
        default: return false;
    }
}

// Text gathered on the stack and appended to the string in a few large
// pieces: one append per line rather than one per literal and number.
class TextWriter {
  public:
    static constexpr size_t kSize = 256;
    explicit TextWriter(std::string& out) : out_(out) {}
    ~TextWriter() { Flush(); }
    // Room for n (at most kSize) bytes; Commit says how many were written.
    char* Reserve(size_t n) {
        if (used_ + n > kSize) Flush();
        return buffer_ + used_;
    }
    void Commit(size_t n) { used_ += n; }
    void Append(const char* text, size_t n) {
        if (n > kSize) {
            Flush();
            out_.append(text, n);
            return;
        }
        std::memcpy(Reserve(n), text, n);
        used_ += n;
    }
    void AppendLiteral(const CommandFormat::Piece& piece) {
        if (piece.literalLength > sizeof piece.shortLiteral) return Append(piece.literal, piece.literalLength);
        // The whole copy moves at once; only its own bytes count.
        std::memcpy(Reserve(sizeof piece.shortLiteral), piece.shortLiteral, sizeof piece.shortLiteral);
        used_ += piece.literalLength;
    }
    void Flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }
    void Discard() { used_ = 0; }

  private:
    std::string& out_;
    size_t used_ = 0;
    char buffer_[kSize];
};

constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes count digits of v (v < 10^count) backwards, ending before p. Kept
// inline: a few instructions a digit pair, called for every number.
[[gnu::always_inline]] inline char* WriteDigits(char* p, uint64_t v, int count) {
    for (; count > 2; count -= 2) {
        const uint64_t q = v / 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (v - q * 100), 2);
        v = q;
    }
    if (count == 2) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * v, 2);
    } else if (count == 1) {
        *--p = static_cast<char>('0' + v);
    }
    return p;
}

// All digits of v, at least one, backwards ending before p.
[[gnu::always_inline]] inline char* WriteDigits(char* p, uint64_t v) {
    while (v >= 100) {
        const uint64_t q = v / 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (v - q * 100), 2);
        v = q;
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * v, 2);
    } else {
        *--p = static_cast<char>('0' + v);
    }
    return p;
}

// v / 10^places for places 0 to 9, each divisor a constant: the compiler
// multiplies instead of dividing, which a number's whole part would
// otherwise cost every time.
[[gnu::always_inline]] inline uint64_t DropPlaces(uint64_t v, int places) {
    switch (places) {
        case 0: return v;
        case 1: return v / 10;
        case 2: return v / 100;
        case 3: return v / 1000;
        case 4: return v / 10000;
        case 5: return v / 100000;
        case 6: return v / 1000000;
        case 7: return v / 10000000;
        case 8: return v / 100000000;
        default: return v / 1000000000;
    }
}

// The eight decimal digits of v < 10^8 as text in one word, the first digit
// in its lowest byte (the first in memory): two halves of four digits, each
// split into pairs and the pairs into digits, in all lanes at once, each
// division by 100 and by 10 a multiplication exact for the lanes' sizes.
[[gnu::always_inline]] inline uint64_t EightDigits(uint64_t v) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    const uint64_t top = v / 10000, bottom = v - top * 10000;
    const uint64_t merged = top | (bottom << 32);
    const uint64_t top100 = ((merged * 10486) >> 20) & ((uint64_t{0x7F} << 32) | 0x7F);
    const uint64_t bottom100 = merged - 100 * top100;
    const uint64_t hundreds = (bottom100 << 16) + top100;
    uint64_t tens = (hundreds * 103) >> 10;
    tens &= (uint64_t{0xF} << 48) | (uint64_t{0xF} << 32) | (uint64_t{0xF} << 16) | 0xF;
    tens += (hundreds - 10 * tens) << 8;
    return tens + 0x3030303030303030;
}

// The four decimal digits of v < 10^4 the same way, from two digit pairs
// (most coordinates of a spool have four digits or fewer).
[[gnu::always_inline]] inline uint32_t FourDigits(uint32_t v) {
    const uint32_t high = v / 100;
    uint16_t first = 0, second = 0;
    std::memcpy(&first, kDigitPairs + 2 * high, 2);
    std::memcpy(&second, kDigitPairs + 2 * (v - high * 100), 2);
    return static_cast<uint32_t>(first) | (static_cast<uint32_t>(second) << 16);
}

// The last `count` (1 to 8) of v's eight digits (v < 10^count) at p; the
// bytes up to p + 8 may be written over.
[[gnu::always_inline]] inline void StoreLastDigits(char* p, uint64_t v, int count) {
    if (count <= 4) {
        const uint32_t digits = FourDigits(static_cast<uint32_t>(v)) >> (8 * (4 - count));
        std::memcpy(p, &digits, sizeof digits);
    } else {
        const uint64_t digits = EightDigits(v) >> (8 * (8 - count));
        std::memcpy(p, &digits, sizeof digits);
    }
}

// Room WriteFixed needs at its destination.
constexpr size_t kFixedRoom = 24;

// Fixed notation with `precision` digits written at `at` (kFixedRoom bytes
// of room), rounded as printf rounds: the exact binary value to the nearest,
// an exact half to even. Done in integers on the value's mantissa, read from
// its bits; the end of the text, or nullptr (nothing written) outside what
// fits in 64 bits: 9.2e9 and over, or more than 9 digits. Kept inline: it is
// the inner step of every number of a spool.
[[gnu::always_inline]] inline char* WriteFixed(char* at, double value, int precision) {
    if (precision < 0 || precision > 9) return nullptr;
    // Below 2^63 / 10^9 the scaled value always fits.
    if (!(std::fabs(value) < 9.2e9)) return nullptr;
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const unsigned biased = static_cast<unsigned>(bits >> 52) & 0x7ffu;
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    // |value| == mantissa / 2^down exactly; below 9.2e9 (< 2^34) down is over 18.
    int down = 1074;
    if (biased != 0) {
        mantissa |= uint64_t{1} << 52;
        down = 1075 - static_cast<int>(biased);
    }
    uint64_t units = 0;  // round(|value| * 10^precision)
    if (precision <= 3) {
        // mantissa * 1000 < 2^63: one word holds the product.
        const uint64_t scaled = mantissa * kPowers[precision];
        if (down < 64) {
            const uint64_t quotient = scaled >> down;
            const uint64_t rest = scaled & ((uint64_t{1} << down) - 1);
            const uint64_t half = uint64_t{1} << (down - 1);
            units = quotient;
            if (rest > half || (rest == half && (units & 1) != 0)) ++units;
        }  // else below half a unit
    } else if (down < 127) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kPowers[precision];
        const unsigned __int128 one = 1;
        const unsigned __int128 rest = scaled & ((one << down) - 1);
        const unsigned __int128 half = one << (down - 1);
        units = static_cast<uint64_t>(scaled >> down);
        if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    }
    const uint64_t whole = DropPlaces(units, precision);
    const bool negative = (bits >> 63) != 0;
    // The digit count from the highest bit: one compare rather than a loop
    // whose length changes from number to number.
    const int highestBit = 63 - __builtin_clzll(whole | 1);
    int wholeDigits = ((highestBit * 1233) >> 12) + 1;
    if (wholeDigits < 10 && whole >= kPowers[wholeDigits]) ++wholeDigits;
    if (whole < kPowers[8] && precision <= 8) {
        // Forwards, each part one store of four or eight digits whose bytes past the
        // part are written over by the next one (or lie past the end, within
        // the room: at most 1 + 8 + 1 + 8 bytes are touched).
        char* p = at;
        if (negative) *p++ = '-';
        StoreLastDigits(p, whole, wholeDigits);
        p += wholeDigits;
        if (precision > 0) {
            *p++ = '.';
            StoreLastDigits(p, units - whole * kPowers[precision], precision);
            p += precision;
        }
        return p;
    }
    // Sign, whole digits, point and fraction (at most 1 + 10 + 1 + 9 = 21
    // bytes) written backwards straight into their places: digits staged in a
    // buffer and copied out made the copy wait for their stores.
    char* const end = at + (negative ? 1 : 0) + wholeDigits + (precision > 0 ? precision + 1 : 0);
    char* p = end;
    if (precision > 0) {
        p = WriteDigits(p, units - whole * kPowers[precision], precision);
        *--p = '.';
    }
    p = WriteDigits(p, whole);
    if (negative) *--p = '-';
    return end;
}

bool AppendFixed(TextWriter& out, double value, int precision) {
    char* const at = out.Reserve(kFixedRoom);
    char* const end = WriteFixed(at, value, precision);
    if (end == nullptr) return false;
    out.Commit(static_cast<size_t>(end - at));
    return true;
}

void AppendInt(TextWriter& out, int value) {
    char* const at = out.Reserve(16);
    const auto r = std::to_chars(at, at + 16, value);
    out.Commit(static_cast<size_t>(r.ptr - at));
}

}  // namespace

bool ParseCommandFormat(const char* format, CommandFormat& parsed) {
    parsed.pieces.clear();
    parsed.handled = false;
    parsed.floats = -1;
    CommandFormat::Piece piece;
    piece.literal = format;
    auto push = [&](const char* end) {
        piece.literalLength = static_cast<uint32_t>(end - piece.literal);
        if (piece.literalLength <= sizeof piece.shortLiteral)
            std::memcpy(piece.shortLiteral, piece.literal, piece.literalLength);
        parsed.pieces.push_back(piece);
    };
    for (const char* p = format;;) {
        const char* percent = std::strchr(p, '%');
        if (percent == nullptr) {
            const char* end = piece.literal + std::strlen(piece.literal);
            if (end != piece.literal) push(end);
            break;
        }
        p = percent + 1;
        if (*p == '%') {
            // The first '%' ends this run of text; the second is skipped.
            push(p);
            piece = CommandFormat::Piece{};
            piece.literal = ++p;
            continue;
        }
        Spec spec;
        if (!ParseSpec(p, spec)) {
            parsed.pieces.clear();
            return false;
        }
        piece.conversion = spec.conversion;
        piece.isShort = spec.length == 'h';
        piece.precision = static_cast<int8_t>(spec.precision < 0 ? 6 : spec.precision);
        push(percent);
        piece = CommandFormat::Piece{};
        piece.literal = p;
    }
    parsed.floats = 0;
    for (const CommandFormat::Piece& p : parsed.pieces) {
        if (p.conversion == 'f') ++parsed.floats;
        if (p.conversion == 'd' || p.conversion == 's') {
            parsed.floats = -1;
            break;
        }
    }
    parsed.handled = true;
    return true;
}

bool AppendCommandText(std::string& out, const char* format, va_list args) {
    thread_local CommandFormat parsed;
    if (!ParseCommandFormat(format, parsed)) return false;
    return AppendCommandText(out, parsed, args);
}

namespace {

// A %f conversion; false for what the C library prints (not a finite number).
bool AppendFloat(TextWriter& text, double value, int precision) {
    if (!std::isfinite(value)) return false;
    if (AppendFixed(text, value, precision)) return true;
    char digits[400];
    const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return false;
    text.Append(digits, static_cast<size_t>(r.ptr - digits));
    return true;
}

// The pieces of format, each conversion written by convert(text, piece);
// nothing is left in out when one of them declines.
template <class Convert>
bool AppendPieces(std::string& out, const CommandFormat& format, Convert&& convert) {
    const size_t start = out.size();
    bool ok = true;
    {
        TextWriter text(out);
        for (const CommandFormat::Piece& piece : format.pieces) {
            text.AppendLiteral(piece);
            if (piece.conversion != 0 && !convert(text, piece)) {
                ok = false;
                text.Discard();
                break;
            }
        }
    }
    if (!ok) out.resize(start);
    return ok;
}

}  // namespace

char* WriteNumberLine(char* at, const CommandFormat& format, const double* values) {
    if (!format.handled || format.floats < 0) return nullptr;
    if (format.pieces.size() * (sizeof(CommandFormat::Piece::shortLiteral) + kFixedRoom) > kNumberLineRoom)
        return nullptr;
    char* p = at;
    for (const CommandFormat::Piece& piece : format.pieces) {
        if (piece.literalLength > sizeof piece.shortLiteral) return nullptr;
        std::memcpy(p, piece.shortLiteral, sizeof piece.shortLiteral);
        p += piece.literalLength;
        if (piece.conversion == 0) continue;
        p = WriteFixed(p, *values++, piece.precision);
        if (p == nullptr) return nullptr;
    }
    return p;
}

namespace {

// A short line of numbers below 9.2e9 (every point of a curve) written
// straight into one buffer and appended at once; false, nothing appended,
// for any other line.
[[gnu::always_inline]] inline bool AppendShortNumberLine(std::string& out, const CommandFormat& format,
                                                         const double* values) {
    char line[kNumberLineRoom];
    char* const end = WriteNumberLine(line, format, values);
    if (end == nullptr) return false;
    out.append(line, static_cast<size_t>(end - line));
    return true;
}

}  // namespace

bool AppendCommandText(std::string& out, const CommandFormat& format, va_list args) {
    if (!format.handled) return false;
    va_list copy;
    va_copy(copy, args);
    if (format.floats > 0 && format.floats <= 8) {
        // A row of numbers alone (most rows of a spool) takes the numbers' path.
        double values[8];
        for (int i = 0; i < format.floats; ++i) values[i] = va_arg(copy, double);
        va_end(copy);
        return AppendShortNumberLine(out, format, values) ||
               AppendCommandNumbers(out, format, values, static_cast<size_t>(format.floats));
    }
    const bool ok = AppendPieces(out, format, [&](TextWriter& text, const CommandFormat::Piece& piece) {
        switch (piece.conversion) {
            case 'd': {
                const int value = va_arg(copy, int);
                AppendInt(text, piece.isShort ? static_cast<short>(value) : value);
                return true;
            }
            case 'f': return AppendFloat(text, va_arg(copy, double), piece.precision);
            case 's': {
                const char* value = va_arg(copy, const char*);
                if (value == nullptr) return false;
                text.Append(value, std::strlen(value));
                return true;
            }
            default: return false;
        }
    });
    va_end(copy);
    return ok;
}

bool AppendCommandNumbers(std::string& out, const CommandFormat& format, const double* values, size_t count) {
    if (!format.handled || format.floats < 0 || static_cast<size_t>(format.floats) != count) return false;
    if (AppendShortNumberLine(out, format, values)) return true;
    return AppendPieces(out, format, [&](TextWriter& text, const CommandFormat::Piece& piece) {
        return AppendFloat(text, *values++, piece.precision);
    });
}

namespace {

// ' ' or one of '\t' '\n' '\v' '\f' '\r' (9 to 13).
bool IsSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The digits from s on gathered into v, two at a time (the same value, and
// the same wrap past 19 digits, as one at a time); the byte after them.
const char* GatherDigits(const char* s, uint64_t& v) {
    for (;;) {
        const unsigned d0 = static_cast<unsigned char>(s[0]) - unsigned{'0'};
        if (d0 > 9) return s;
        // s[0] is a digit, so s[1] is still within the text (at worst its NUL).
        const unsigned d1 = static_cast<unsigned char>(s[1]) - unsigned{'0'};
        if (d1 > 9) {
            v = v * 10 + d0;
            return s + 1;
        }
        v = v * 100 + d0 * 10 + d1;
        s += 2;
    }
}

// The number of `digits` digits (read as one integer, the mantissa, with
// `places` of them after the point) rounded once to the target's precision,
// as from_chars rounds it, where one exact division gives that: at most 19
// digits (so the mantissa did not wrap), a mantissa up to 2^53 and at most 22
// places (both operands exact in a double, so the quotient is the correctly
// rounded double). A float takes that double unless it lies exactly halfway
// between two floats, where rounding twice could differ from rounding once;
// away from the halfway points a multiplication gives it the same float.
// False: from_chars decides.
bool QuickDecimal(uint64_t mantissa, size_t digits, size_t places, bool negative, bool toFloat, double* value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr double kInversePowers[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                                1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                                1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
    if (digits > 19 || mantissa > (uint64_t{1} << 53) || places > 22) return false;
    // Every such quotient is within the normal floats (1e-22 .. 2^53): a tie is
    // a double whose 29 bits below the float's last one are 1000...0.
    constexpr uint64_t kBelowFloat = (uint64_t{1} << 29) - 1, kTie = uint64_t{1} << 28;
    if (toFloat) {
        // A product with the power's inverse (two roundings: within two units
        // of the double's last place of the true quotient) that lies farther
        // than that from every float's halfway point rounds to the float the
        // quotient rounds to; a multiplication waits far less than a division.
        const double product = static_cast<double>(mantissa) * kInversePowers[places];
        uint64_t bits = 0;
        std::memcpy(&bits, &product, sizeof bits);
        const uint64_t below = bits & kBelowFloat;
        if ((below > kTie ? below - kTie : kTie - below) > 16) {
            *value = negative ? -product : product;
            return true;
        }
    }
    const double quotient = static_cast<double>(mantissa) / kPowers[places];
    if (toFloat) {
        uint64_t bits = 0;
        std::memcpy(&bits, &quotient, sizeof bits);
        if ((bits & kBelowFloat) == kTie) return false;
    }
    *value = negative ? -quotient : quotient;
    return true;
}

}  // namespace

void CompileScanPattern(const char* pattern, ScanPattern& compiled) {
    compiled.steps.clear();
    using Step = ScanPattern::Step;
    for (const char* p = pattern; *p != '\0';) {
        Step step;
        if (IsSpace(*p)) {
            while (IsSpace(*p)) ++p;
            step.kind = Step::kSpace;
            compiled.steps.push_back(step);
            continue;
        }
        if (*p != '%') {
            step.text = p;
            while (*p != '\0' && *p != '%' && !IsSpace(*p)) ++p;
            step.size = static_cast<uint32_t>(p - step.text);
            compiled.steps.push_back(step);
            continue;
        }
        ++p;
        if (*p == 'h' || *p == 'l') step.length = *p++;
        step.conversion = *p;
        if (step.conversion != 'd' && step.conversion != 'f') {
            // Read by sscanf from here on: nothing after it is looked at.
            step.kind = Step::kLibrary;
            compiled.steps.push_back(step);
            return;
        }
        ++p;
        step.kind = Step::kConversion;
        compiled.steps.push_back(step);
    }
}

int ScanCommandText(const char* text, const char* pattern, const ScanTarget* targets, int count, int* consumed) {
    thread_local ScanPattern compiled;
    CompileScanPattern(pattern, compiled);
    return ScanCommandText(text, compiled, targets, count, consumed);
}

int ScanCommandText(const char* text, const ScanPattern& pattern, const ScanTarget* targets, int count, int* consumed) {
    using Step = ScanPattern::Step;
    const char* s = text;
    int assigned = 0, used = 0;
    auto endOfInput = [&] { return assigned == 0 ? -1 : assigned; };
    for (const Step& step : pattern.steps) {
        if (step.kind == Step::kSpace) {
            while (IsSpace(*s)) ++s;
            continue;
        }
        if (step.kind == Step::kText) {
            // The text ends in its NUL, which no pattern byte equals.
            for (uint32_t i = 0; i < step.size; ++i)
                if (s[i] != step.text[i]) return s[i] == '\0' ? endOfInput() : assigned;
            s += step.size;
            continue;
        }
        if (step.kind == Step::kLibrary || used >= count) return kScanNeedsLibrary;
        const char conversion = step.conversion, length = step.length;
        const ScanTarget& target = targets[used++];
        while (IsSpace(*s)) ++s;
        if (*s == '\0') return endOfInput();
        const char* start = s;
        if (*s == '+' || *s == '-') ++s;
        if (conversion == 'd') {
            const bool shortTarget = target.kind == ScanTarget::kShort;
            if (length == 'l' || (target.kind != ScanTarget::kInt && !shortTarget) || (length == 'h' && !shortTarget))
                return kScanNeedsLibrary;
            const char* digits = s;
            while (IsDigit(*s)) ++s;
            if (s == digits) return assigned;
            if (s - digits > 9) return kScanNeedsLibrary;
            int value = 0;
            for (const char* d = digits; d < s; ++d) value = value * 10 + (*d - '0');
            if (*start == '-') value = -value;
            // A short destination takes the value's low bits, as %hd does.
            if (shortTarget) *static_cast<int16_t*>(target.value) = static_cast<int16_t>(value);
            else *static_cast<int*>(target.value) = value;
        } else {
            if (!((length == 0 && target.kind == ScanTarget::kFloat) ||
                  (length == 'l' && target.kind == ScanTarget::kDouble)))
                return kScanNeedsLibrary;
            // Read as one integer; it wraps only past 19 digits, which QuickDecimal refuses.
            uint64_t mantissa = 0;
            const char* whole = s;
            s = GatherDigits(s, mantissa);
            size_t digits = static_cast<size_t>(s - whole), places = 0;
            // No number starts here (a "PU;" tried on "PU%f,%f;"), nor any of the
            // forms only sscanf reads: the match ends without this conversion.
            if (digits == 0 && *s != '.' && *s != '\0' && !IsAlpha(*s)) return assigned;
            if (*s == '.') {
                const char* fraction = ++s;
                s = GatherDigits(s, mantissa);
                places = static_cast<size_t>(s - fraction);
                digits += places;
            }
            // Exponents, hexadecimal, infinities and not-a-number are read by sscanf.
            if (digits == 0 || IsAlpha(*s)) return kScanNeedsLibrary;
            const char* from = *start == '+' ? start + 1 : start;
            double quick = 0;
            if (QuickDecimal(mantissa, digits, places, *start == '-', target.kind == ScanTarget::kFloat, &quick)) {
                if (target.kind == ScanTarget::kFloat) *static_cast<float*>(target.value) = static_cast<float>(quick);
                else *static_cast<double*>(target.value) = quick;
            } else if (target.kind == ScanTarget::kFloat) {
                float value = 0;
                const auto r = std::from_chars(from, s, value);
                if (r.ec != std::errc() || r.ptr != s) return kScanNeedsLibrary;
                *static_cast<float*>(target.value) = value;
            } else {
                double value = 0;
                const auto r = std::from_chars(from, s, value);
                if (r.ec != std::errc() || r.ptr != s) return kScanNeedsLibrary;
                *static_cast<double*>(target.value) = value;
            }
        }
        ++assigned;
    }
    *consumed = static_cast<int>(s - text);
    return assigned;
}
