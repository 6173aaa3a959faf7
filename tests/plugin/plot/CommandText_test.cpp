// Command text formatted and scanned without stdio gives what snprintf and
// sscanf give in the "C" conventions, for the tables' conversions and values
// of every kind a spool holds: rounding ties, negative zero, large and tiny
// numbers; and leaves what it does not handle to the C library.
#include "plot/CommandText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// AppendCommandText through "..."; "<library>" when it declines.
std::string Fast(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = "keep:";
    const bool handled = AppendCommandText(out, format, args);
    va_end(args);
    return handled ? out.substr(5) : (out == "keep:" ? "<library>" : "<appended and declined>");
}

std::vector<double> Values() {
    std::vector<double> v = {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, 0.125, 0.005, 0.015, 0.025, 1.005, 2.675, 1e-7, -1e-7,
                             123456789.987654321, 1e15, 1e22, -3.4e38, 1e300, 5e-324, 0.045, 12.345, 99.995,
                             // Around the integer formatter's limit and its carries.
                             9.2e9, -9.2e9, 9199999999.9995, 9199999999.995, 9.3e9, 0.9999995, 9.995, -0.004,
                             -0.0049999, 4503599627370495.5, 0.1 + 0.2,
                             // Around the eight-digit word's limit, and each digit count.
                             99999999.995, -99999999.4, 1e8, 99999999.0, 9999999.995, 0.995, 7.0, 10.0, 99.0, 100.0,
                             1000.0, 9999.5, 10000.0, 123456.78, 1234567.5, 12345678.25};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> wide(-50000, 50000);
    for (int i = 0; i < 3000; ++i) {
        v.push_back(wide(random));
        // Plotter units of a float coordinate, as the path writer passes them.
        v.push_back(static_cast<float>(wide(random) / 7));
        // Exact ties at the printed precision.
        v.push_back(std::round(wide(random) * 8) / 8);
        v.push_back(std::round(wide(random) * 2048) / 2048);
        // Every scale of binary exponent.
        v.push_back(std::ldexp(wide(random), static_cast<int>(random() % 80) - 60));
    }
    return v;
}

TEST(CommandTextTest, FormatsFloatsAsSnprintf) {
    // Every precision the integer formatter takes (up to 3 digits in one word, more in two).
    const char* formats[] = {"PU%f,%f;", "ZO%.0f;",        "VS%.1f,%.1f;", "JJ%.2f;",   "JF%.2lf;",
                             "X%.3f",    "G01 X%lf Y%f\n", "%.4f|%.5f",    "%.7f|%.8f", "%.9f|%.10f"};
    char expected[1400];
    for (const char* format : formats)
        for (double v : Values()) {
            std::snprintf(expected, sizeof expected, format, v, v);
            ASSERT_EQ(Fast(format, v, v), expected) << format << " " << v;
        }
}

TEST(CommandTextTest, FormatsIntegersShortsTextAndPercent) {
    const int values[] = {0, 1, -1, 9, 10, 32767, 32768, -32768, -32769, 65535, 70000, -2147483647 - 1, 2147483647};
    char expected[128];
    for (int v : values) {
        std::snprintf(expected, sizeof expected, "SP%d;JT%hd,%d%%", v, static_cast<short>(v), v);
        EXPECT_EQ(Fast("SP%d;JT%hd,%d%%", v, v, v), expected) << v;
    }
    EXPECT_EQ(Fast("QJ%d,%d,%s", 1, 2, "name;"), "QJ1,2,name;");
    EXPECT_EQ(Fast("%%A%%%%B%d%%", 5), "%A%%B5%");
    EXPECT_EQ(Fast("%%"), "%");
    EXPECT_EQ(Fast(""), "");
    // A long text argument and many conversions in one row.
    const std::string name(1000, 'n');
    char expected2[1400];
    std::snprintf(expected2, sizeof expected2, "JF%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.2lf,%.2lf;%s!", 1, -2, 3, 4, 5, 6, 7,
                  8, 9, 10, 1.005, -2.675, name.c_str());
    EXPECT_EQ(Fast("JF%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.2lf,%.2lf;%s!", 1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 1.005, -2.675,
                   name.c_str()),
              expected2);
    EXPECT_EQ(Fast("IN;IP0,0,1,1;"), "IN;IP0,0,1,1;");
}

TEST(CommandTextTest, LeavesOtherConversionsAndNonFiniteNumbersToTheLibrary) {
    EXPECT_EQ(Fast("%5d", 1), "<library>");
    EXPECT_EQ(Fast("%+f", 1.0), "<library>");
    EXPECT_EQ(Fast("%e", 1.0), "<library>");
    EXPECT_EQ(Fast("%ld", 1L), "<library>");
    EXPECT_EQ(Fast("%\n"), "<library>");
    EXPECT_EQ(Fast("A%fB", std::numeric_limits<double>::infinity()), "<library>");
    EXPECT_EQ(Fast("A%fB", std::nan("")), "<library>");
    EXPECT_EQ(Fast("A%sB", static_cast<const char*>(nullptr)), "<library>");
}

// A format parsed once formats every later line as the one-shot call does, and
// one it declines keeps declining.
std::string WithParsed(const CommandFormat& parsed, ...) {
    va_list args;
    va_start(args, parsed);
    std::string out = "keep:";
    const bool handled = AppendCommandText(out, parsed, args);
    va_end(args);
    return handled ? out.substr(5) : (out == "keep:" ? "<library>" : "<appended and declined>");
}

TEST(CommandTextTest, AFormatParsedOnceFormatsEveryLineAsSnprintf) {
    CommandFormat parsed;
    ASSERT_TRUE(ParseCommandFormat("PD%.2f,%.2f;", parsed));
    char expected[1400];
    for (double v : Values()) {
        std::snprintf(expected, sizeof expected, "PD%.2f,%.2f;", v, -v / 3);
        ASSERT_EQ(WithParsed(parsed, v, -v / 3), expected) << v;
    }
    EXPECT_EQ(WithParsed(parsed, 1.0, std::numeric_limits<double>::infinity()), "<library>");
    CommandFormat declined;
    EXPECT_FALSE(ParseCommandFormat("PD%5d;", declined));
    EXPECT_EQ(WithParsed(declined, 1), "<library>");
}

// A row of numbers alone formats from an array of its numbers as snprintf
// does, in every precision and for literals past the short copy; any other
// row, a wrong count or a number only the library prints appends nothing.
TEST(CommandTextTest, ARowOfNumbersFormatsFromItsNumbersAsSnprintf) {
    const std::string longLiteral(40, 'L');
    const std::string rows[] = {"PD%.2f,%.2f;",
                                "PU\rPA%.0f,%.0f\r",
                                "M08\nG01 X%.0f Y%.0f\n",
                                "D%.2f,%.2f\x03",
                                "%.1f|%.3f",
                                "%.4f,%.9f",
                                "%f,%.10f",
                                longLiteral + "%.2f" + longLiteral + "%.2f"};
    char expected[1400];
    for (const std::string& row : rows) {
        CommandFormat parsed;
        ASSERT_TRUE(ParseCommandFormat(row.c_str(), parsed));
        for (double v : Values()) {
            const double xy[2] = {v, -v / 3};
            std::snprintf(expected, sizeof expected, row.c_str(), xy[0], xy[1]);
            std::string out = "keep:";
            ASSERT_TRUE(AppendCommandNumbers(out, parsed, xy, 2)) << row << " " << v;
            ASSERT_EQ(out, std::string("keep:") + expected) << row << " " << v;
        }
    }
    CommandFormat point, mixed;
    ASSERT_TRUE(ParseCommandFormat("PD%.2f,%.2f;", point));
    ASSERT_TRUE(ParseCommandFormat("JS%.0f,%.0f,%d;", mixed));
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const CommandFormat* format;
        std::vector<double> values;
    } declined[] = {
        {&point, {1.0}}, {&point, {1, 2, 3}}, {&mixed, {1, 2, 3}}, {&point, {1.0, inf}}, {&point, {std::nan(""), 1}}};
    for (const auto& c : declined) {
        std::string out = "keep:";
        EXPECT_FALSE(AppendCommandNumbers(out, *c.format, c.values.data(), c.values.size()));
        EXPECT_EQ(out, "keep:");
    }
}

// A short row of numbers written in place is snprintf's text, and never
// writes past its room; it declines only literals past the short copy,
// numbers of 9.2e9 and over and more than 9 places, and rows that are not
// numbers alone.
TEST(CommandTextTest, ANumberLineWrittenInPlaceIsSnprintfsText) {
    const std::string longLiteral(40, 'L');
    const struct {
        std::string row;
        bool inPlace;  // for numbers below 9.2e9
    } rows[] = {{"PD%.2f,%.2f;", true},
                {"PU\rPA%.0f,%.0f\r", true},
                {"M08\nG01 X%.0f Y%.0f\n", true},
                {"%.4f,%.9f", true},
                {"%f,%.10f", false},
                {longLiteral + "%.2f,%.2f", false},
                {"ABCDEFGHIJKLMNOP%.1f|%.3f", true}};
    char expected[1400];
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        CommandFormat parsed;
        ASSERT_TRUE(ParseCommandFormat(c.row.c_str(), parsed));
        for (double v : Values()) {
            const double xy[2] = {v, -v / 3};
            char room[kNumberLineRoom + 16];
            std::memset(room, '#', sizeof room);
            const char* end = WriteNumberLine(room, parsed, xy);
            for (size_t k = kNumberLineRoom; k < sizeof room; ++k) ASSERT_EQ(room[k], '#') << v;
            const bool small = std::isfinite(v) && std::fabs(v) < 9.2e9;
            if (c.inPlace && small) {
                ASSERT_NE(end, nullptr) << v;
            }
            if (end == nullptr) continue;
            std::snprintf(expected, sizeof expected, c.row.c_str(), xy[0], xy[1]);
            ASSERT_EQ(std::string(room, static_cast<size_t>(end - room)), expected) << v;
        }
    }
    CommandFormat mixed;
    ASSERT_TRUE(ParseCommandFormat("JS%.0f,%.0f,%d;", mixed));
    const double values[3] = {1, 2, 3};
    char room[kNumberLineRoom];
    EXPECT_EQ(WriteNumberLine(room, mixed, values), nullptr);
}

struct Scanned {
    int result = 0;
    int consumed = -1;
    float f[3] = {-7, -7, -7};
    int16_t h = -7;
    int i = -7;
    bool operator==(const Scanned& o) const {
        return result == o.result && consumed == o.consumed && h == o.h && i == o.i &&
               std::memcmp(f, o.f, sizeof f) == 0;
    }
};

// pattern holds %f, %f, %hd, %d, %f in some order given by kinds.
Scanned ScanFast(const char* text, const char* pattern, const char* kinds) {
    Scanned s;
    std::vector<ScanTarget> targets;
    int nf = 0;
    for (const char* k = kinds; *k; ++k) {
        if (*k == 'f') targets.push_back({ScanTarget::kFloat, &s.f[nf++]});
        if (*k == 'h') targets.push_back({ScanTarget::kShort, &s.h});
        if (*k == 'd') targets.push_back({ScanTarget::kInt, &s.i});
    }
    s.result = ScanCommandText(text, pattern, targets.data(), static_cast<int>(targets.size()), &s.consumed);
    return s;
}

Scanned ScanLibrary(const char* text, const std::string& pattern, const char* kinds) {
    Scanned s;
    const std::string withEnd = pattern + "%n";
    const std::string k = kinds;
    if (k == "ff") s.result = std::sscanf(text, withEnd.c_str(), &s.f[0], &s.f[1], &s.consumed);
    if (k == "f") s.result = std::sscanf(text, withEnd.c_str(), &s.f[0], &s.consumed);
    if (k == "fh") s.result = std::sscanf(text, withEnd.c_str(), &s.f[0], &s.h, &s.consumed);
    if (k == "d") s.result = std::sscanf(text, withEnd.c_str(), &s.i, &s.consumed);
    if (k == "h") s.result = std::sscanf(text, withEnd.c_str(), &s.h, &s.consumed);
    if (k == "dfff") s.result = std::sscanf(text, withEnd.c_str(), &s.i, &s.f[0], &s.f[1], &s.f[2], &s.consumed);
    return s;
}

TEST(CommandTextTest, ScansAsSscanf) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* kinds;
    };
    const Case cases[] = {
        {"PU12.500000,-3.250000;", "PU%f,%f;", "ff"},
        {"PU12,-3;", "PU%f,%f;", "ff"},
        {"PU +12.5 , .5;", "PU%f,%f;", "ff"},
        {"PU 5.,-0.0;", "PU%f,%f;", "ff"},
        {"PU12.5;", "PU%f,%f;", "ff"},
        {"PU12.5,", "PU%f,%f;", "ff"},
        {"PD12.5,3;", "PU%f,%f;", "ff"},
        {"PU-,3;", "PU%f,%f;", "ff"},
        {"PU1.5.5,3;", "PU%f,%f;", "ff"},
        {"", "PU%f,%f;", "ff"},
        {"PU", "PU%f,%f;", "ff"},
        {"PA1,2\r", "PA%f,%f\r", "ff"},
        {"PA1,2", "PA%f,%f\r", "ff"},
        {"PA1,2 \n\r", "PA%f,%f\r", "ff"},
        {"VS20.5,3;", "VS%f,%hd;", "fh"},
        {"VS20.5,-32768;", "VS%f,%hd;", "fh"},
        {"VS20.5,70000;", "VS%f,%hd;", "fh"},
        {"VS20.5,+4;", "VS%f,%hd;", "fh"},
        {"VS20.5,x;", "VS%f,%hd;", "fh"},
        {"ZZ200,-17;", "ZZ200,%d;", "d"},
        {"ZZ200,0017;", "ZZ200,%d;", "d"},
        {"*3,1.000000,2.5,3,4,5,6\x03", "*%d,%f,%f,%f", "dfff"},
        {"ZO123456789012345678901234567890.25;", "ZO%f;", "f"},
        {"ZO0.000000000000000000000000000000000000000000001;", "ZO%f;", "f"},
        {"ZO3.4028235677973366e38;", "ZO%f;", "f"},
        {"ZO340282356779733661637539395458142568448;", "ZO%f;", "f"},
        {"ZO0.1000000000000000055511151231257827021181583404541015625;", "ZO%f;", "f"},
        {"ZO16777217;", "ZO%f;", "f"},
        // Odd and even runs of digits either side of the point.
        {"PU1,22;", "PU%f,%f;", "ff"},
        {"PU333.4444,55555.666666;", "PU%f,%f;", "ff"},
        {"PU7.,.8;", "PU%f,%f;", "ff"},
        // White space in the pattern takes any run of it in the text, or none.
        {"G01 X12.5 Y3\n", "G01 X%f Y%f\n", "ff"},
        {"G01 \t X12.5\n\vY3\n", "G01 X%f Y%f\n", "ff"},
        {"G01X12.5Y3\n", "G01 X%f Y%f\n", "ff"},
        {"G01 X12.5 Y3", "G01 X%f Y%f\n", "ff"},
        {"G01 X12.5 Z3\n", "G01 X%f Y%f\n", "ff"},
        {"CoatingFillMode 1\n", "CoatingFillMode %hd\n", "h"},
        {"CoatingFillMode   -2\n\n", "CoatingFillMode %hd\n", "h"},
        {"CoatingFillMode\n", "CoatingFillMode %hd\n", "h"},
    };
    for (const Case& c : cases) {
        Scanned fast = ScanFast(c.text, c.pattern, c.kinds);
        if (fast.result == kScanNeedsLibrary) continue;
        const Scanned library = ScanLibrary(c.text, c.pattern, c.kinds);
        EXPECT_TRUE(fast == library) << c.text << " with " << c.pattern << ": " << fast.result << "/" << library.result
                                     << " consumed " << fast.consumed << "/" << library.consumed;
    }
    // What the path writer prints is read back the same.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> wide(-60000, 60000);
    for (int i = 0; i < 20000; ++i) {
        char text[128];
        const double a = wide(random), b = static_cast<float>(wide(random));
        std::snprintf(text, sizeof text, i % 2 ? "PD%f,%f;" : "PD%.2f,%.0f;", a, b);
        const Scanned fast = ScanFast(text, "PD%f,%f;", "ff");
        ASSERT_TRUE(fast == ScanLibrary(text, "PD%f,%f;", "ff")) << text;
        ASSERT_EQ(fast.result, 2);
    }
}

TEST(CommandTextTest, LeavesExponentsInfinitiesAndOtherConversionsToTheLibrary) {
    EXPECT_EQ(ScanFast("ZO1e5;", "ZO%f;", "f").result, kScanNeedsLibrary);
    EXPECT_EQ(ScanFast("ZO0x1p3;", "ZO%f;", "f").result, kScanNeedsLibrary);
    EXPECT_EQ(ScanFast("ZOinf;", "ZO%f;", "f").result, kScanNeedsLibrary);
    EXPECT_EQ(ScanFast("ZOnan;", "ZO%f;", "f").result, kScanNeedsLibrary);
    EXPECT_EQ(ScanFast("ZO.;", "ZO%f;", "f").result, kScanNeedsLibrary);
    EXPECT_EQ(ScanFast("ZO1e99;", "ZO%f;", "f").result, kScanNeedsLibrary);
    EXPECT_EQ(ScanFast("ZZ200,12345678901;", "ZZ200,%d;", "d").result, kScanNeedsLibrary);
    EXPECT_EQ(ScanFast("ZZ%;", "ZZ%%;", "d").result, kScanNeedsLibrary);
    EXPECT_EQ(ScanFast("ZZ1;", "ZZ%x;", "d").result, kScanNeedsLibrary);
}

}  // namespace
