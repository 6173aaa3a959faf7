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

bool Handled(const char* format) {
  for (const char* p = format; *p != '\0';) {
    if (*p++ != '%') continue;
    if (*p == '%') {
      ++p;
      continue;
    }
    Spec spec;
    if (!ParseSpec(p, spec)) return false;
  }
  return true;
}

// Fixed notation with `precision` digits, rounded as printf rounds: the exact
// binary value to the nearest, an exact half to even. Done in integers on the
// value's mantissa; false (nothing appended) outside what fits in 64 bits.
bool AppendFixed(std::string& out, double value, int precision) {
  static constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  if (precision < 0 || precision > 9) return false;
  const double magnitude = std::fabs(value);
  // Below 2^63 / 10^9 the scaled value always fits.
  if (!(magnitude < 9.2e9)) return false;
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
  // mantissa * 2^shift == magnitude exactly, mantissa < 2^53.
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = exponent - 53;
  const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kPowers[precision];
  uint64_t units = 0;  // round(magnitude * 10^precision)
  if (magnitude == 0) {
    units = 0;
  } else if (shift >= 0) {
    units = static_cast<uint64_t>(scaled << shift);
  } else if (-shift >= 127) {
    units = 0;  // far below half a unit
  } else {
    const int down = -shift;
    const unsigned __int128 one = 1;
    const unsigned __int128 quotient = scaled >> down;
    const unsigned __int128 rest = scaled & ((one << down) - 1);
    const unsigned __int128 half = one << (down - 1);
    units = static_cast<uint64_t>(quotient);
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  }
  char digits[32];
  char* end = digits + sizeof digits;
  char* p = end;
  uint64_t whole = units / kPowers[precision];
  uint64_t part = units % kPowers[precision];
  for (int k = 0; k < precision; ++k, part /= 10) *--p = static_cast<char>('0' + part % 10);
  if (precision > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (std::signbit(value)) *--p = '-';
  out.append(p, end);
  return true;
}

void AppendInt(std::string& out, int value) {
  char digits[16];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, r.ptr);
}

}  // namespace

bool AppendCommandText(std::string& out, const char* format, va_list args) {
  if (!Handled(format)) return false;
  // Non-finite numbers are printed by the C library; undo what was appended.
  const size_t start = out.size();
  va_list copy;
  va_copy(copy, args);
  bool ok = true;
  for (const char* p = format; *p != '\0' && ok;) {
    const char* literal = std::strchr(p, '%');
    if (literal == nullptr) {
      out.append(p);
      break;
    }
    out.append(p, literal);
    p = literal + 1;
    if (*p == '%') {
      out.push_back('%');
      ++p;
      continue;
    }
    Spec spec;
    ParseSpec(p, spec);
    switch (spec.conversion) {
      case 'd': {
        const int value = va_arg(copy, int);
        AppendInt(out, spec.length == 'h' ? static_cast<short>(value) : value);
        break;
      }
      case 'f': {
        const double value = va_arg(copy, double);
        if (!std::isfinite(value)) {
          ok = false;
          break;
        }
        if (AppendFixed(out, value, spec.precision < 0 ? 6 : spec.precision)) break;
        char digits[400];
        const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                     spec.precision < 0 ? 6 : spec.precision);
        if (r.ec != std::errc()) {
          ok = false;
          break;
        }
        out.append(digits, r.ptr);
        break;
      }
      case 's': {
        const char* text = va_arg(copy, const char*);
        if (text == nullptr) {
          ok = false;
          break;
        }
        out.append(text);
        break;
      }
      default:
        ok = false;
    }
  }
  va_end(copy);
  if (!ok) out.resize(start);
  return ok;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The number of `digits` digits (read as one integer, the mantissa, with
// `places` of them after the point) rounded once to the target's precision,
// as from_chars rounds it, where one exact division gives that: at most 19
// digits (so the mantissa did not wrap), a mantissa up to 2^53 and at most 22
// places (both operands exact in a double, so the quotient is the correctly
// rounded double). A float takes that double unless it lies exactly halfway
// between two floats, where rounding twice could differ from rounding once.
// False: from_chars decides.
bool QuickDecimal(uint64_t mantissa, size_t digits, size_t places, bool negative, bool toFloat, double* value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (digits > 19 || mantissa > (uint64_t{1} << 53) || places > 22) return false;
  const double quotient = static_cast<double>(mantissa) / kPowers[places];
  if (toFloat) {
    // Every such quotient is within the normal floats (1e-19 .. 2^53): a tie
    // is a double whose 29 bits below the float's last one are 1000...0.
    uint64_t bits = 0;
    std::memcpy(&bits, &quotient, sizeof bits);
    constexpr uint64_t kBelowFloat = (uint64_t{1} << 29) - 1;
    if ((bits & kBelowFloat) == (uint64_t{1} << 28)) return false;
  }
  *value = negative ? -quotient : quotient;
  return true;
}

}  // namespace

int ScanCommandText(const char* text, const char* pattern, const ScanTarget* targets, int count, int* consumed) {
  const char* s = text;
  int assigned = 0, used = 0;
  auto endOfInput = [&] { return assigned == 0 ? -1 : assigned; };
  for (const char* p = pattern; *p != '\0';) {
    if (IsSpace(*p)) {
      while (IsSpace(*p)) ++p;
      while (IsSpace(*s)) ++s;
      continue;
    }
    if (*p != '%') {
      if (*s == '\0') return endOfInput();
      if (*s != *p) return assigned;
      ++s;
      ++p;
      continue;
    }
    ++p;
    char length = 0;
    if (*p == 'h' || *p == 'l') length = *p++;
    const char conversion = *p;
    if (conversion == '\0' || (conversion != 'd' && conversion != 'f') || used >= count) return kScanNeedsLibrary;
    ++p;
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
      if (shortTarget)
        *static_cast<int16_t*>(target.value) = static_cast<int16_t>(value);
      else
        *static_cast<int*>(target.value) = value;
    } else {
      if (!((length == 0 && target.kind == ScanTarget::kFloat) || (length == 'l' && target.kind == ScanTarget::kDouble)))
        return kScanNeedsLibrary;
      // Read as one integer; it wraps only past 19 digits, which QuickDecimal refuses.
      uint64_t mantissa = 0;
      const char* whole = s;
      for (; IsDigit(*s); ++s) mantissa = mantissa * 10 + static_cast<uint64_t>(*s - '0');
      size_t digits = static_cast<size_t>(s - whole), places = 0;
      // No number starts here (a "PU;" tried on "PU%f,%f;"), nor any of the
      // forms only sscanf reads: the match ends without this conversion.
      if (digits == 0 && *s != '.' && *s != '\0' && !IsAlpha(*s)) return assigned;
      if (*s == '.') {
        const char* fraction = ++s;
        for (; IsDigit(*s); ++s) mantissa = mantissa * 10 + static_cast<uint64_t>(*s - '0');
        places = static_cast<size_t>(s - fraction);
        digits += places;
      }
      // Exponents, hexadecimal, infinities and not-a-number are read by sscanf.
      if (digits == 0 || IsAlpha(*s)) return kScanNeedsLibrary;
      const char* from = *start == '+' ? start + 1 : start;
      double quick = 0;
      if (QuickDecimal(mantissa, digits, places, *start == '-', target.kind == ScanTarget::kFloat, &quick)) {
        if (target.kind == ScanTarget::kFloat)
          *static_cast<float*>(target.value) = static_cast<float>(quick);
        else
          *static_cast<double*>(target.value) = quick;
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
