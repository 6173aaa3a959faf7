// Reading the spool's numbers back: the quick decimal path must give the
// value sscanf gives, digit for digit, at the places where rounding is
// hardest (exact halves between two floats and their neighbours), and a
// record that holds no number where the pattern wants one is no match.
#include "plot/CommandText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

struct Read {
    int result = 0;
    int consumed = -1;
    float f = -7;
    double d = -7;
};

// pattern "ZO%f;" (float) or "ZO%lf;" (double).
Read Fast(const std::string& text, bool toDouble) {
    Read r;
    const ScanTarget target = toDouble ? ScanTarget{ScanTarget::kDouble, &r.d} : ScanTarget{ScanTarget::kFloat, &r.f};
    r.result = ScanCommandText(text.c_str(), toDouble ? "ZO%lf;" : "ZO%f;", &target, 1, &r.consumed);
    return r;
}

Read Library(const std::string& text, bool toDouble) {
    Read r;
    if (toDouble) r.result = std::sscanf(text.c_str(), "ZO%lf;%n", &r.d, &r.consumed);
    else r.result = std::sscanf(text.c_str(), "ZO%f;%n", &r.f, &r.consumed);
    return r;
}

void ExpectSameAsLibrary(const std::string& text, bool toDouble) {
    const Read fast = Fast(text, toDouble);
    if (fast.result == kScanNeedsLibrary) return;
    const Read library = Library(text, toDouble);
    ASSERT_EQ(fast.result, library.result) << text;
    ASSERT_EQ(fast.consumed, library.consumed) << text;
    if (toDouble)
        ASSERT_EQ(std::memcmp(&fast.d, &library.d, sizeof fast.d), 0) << text << ": " << fast.d << " / " << library.d;
    else ASSERT_EQ(std::memcmp(&fast.f, &library.f, sizeof fast.f), 0) << text << ": " << fast.f << " / " << library.f;
}

// The exact decimal text of a double, with `places` digits after the point.
std::string Exact(double value, int places) {
    char text[128];
    std::snprintf(text, sizeof text, "ZO%.*f;", places, value);
    return text;
}

TEST(CommandTextScan, HalvesBetweenFloatsAndTheirNeighboursReadAsSscanfReadsThem) {
    std::mt19937 random(5);
    // Floats from 2^5 to 2^24: the halves between neighbours have at most 19
    // digits in all, the ones the quick path would see.
    std::uniform_int_distribution<int> exponent(5, 24);
    std::uniform_real_distribution<double> unit(1, 2);
    for (int i = 0; i < 4000; ++i) {
        const int e = exponent(random);
        const float low = static_cast<float>(std::ldexp(unit(random), e - 1));
        const float high = std::nextafter(low, INFINITY);
        const double half = (static_cast<double>(low) + high) / 2;  // exact: one more bit
        // Places needed to print the half exactly: the float's spacing is 2^(e-24).
        const int places = std::max(0, 24 - e + 1);
        const std::string tie = Exact(half, places);
        ExpectSameAsLibrary(tie, false);
        ExpectSameAsLibrary(tie, true);
        // One unit of the last printed place either side, and the value shown
        // with fewer places than it needs (a rounded text of it).
        const double unitPlace = std::pow(10.0, -places);
        ExpectSameAsLibrary(Exact(half + unitPlace, places), false);
        ExpectSameAsLibrary(Exact(half - unitPlace, places), false);
        ExpectSameAsLibrary(Exact(half, places > 2 ? places - 2 : 0), false);
        ExpectSameAsLibrary("ZO-" + tie.substr(2), false);
    }
    // Just off a half, with every digit the quick path takes.
    for (const char* text : {"ZO16777217.00000001;", "ZO16777216.99999999;", "ZO8388608.500000001;",
                             "ZO8388609.499999999;", "ZO4097.000244140625;", "ZO4097.000244140626;"}) {
        ExpectSameAsLibrary(text, false);
        ExpectSameAsLibrary(text, true);
    }
}

TEST(CommandTextScan, SpoolNumbersReadAsSscanfReadsThem) {
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> wide(-80000, 80000);
    std::uniform_int_distribution<int> places(0, 12);
    for (int i = 0; i < 40000; ++i) {
        const double v = i % 3 == 0 ? static_cast<double>(static_cast<float>(wide(random))) : wide(random);
        const std::string text = Exact(v, places(random));
        ExpectSameAsLibrary(text, false);
        ExpectSameAsLibrary(text, true);
    }
    for (const char* text : {"ZO0;", "ZO-0.000000;", "ZO+0.5;", "ZO9007199254740993;", "ZO9007199254740992;",
                             "ZO1234567890123456789;", "ZO12345678901234567890;", "ZO0.0000000000000000001;",
                             "ZO000000000000000000000000001.5;", "ZO16777217;", "ZO16777219;", "ZO.5;", "ZO7.;"}) {
        ExpectSameAsLibrary(text, false);
        ExpectSameAsLibrary(text, true);
    }
}

// Every number of two and of three places the spool's rows write, up to
// thousands, and each with more digits in front: the float read from the
// product with the power's inverse is the one sscanf reads.
TEST(CommandTextScan, EveryShortDecimalReadsAsSscanfReadsIt) {
    char text[64];
    for (int64_t hundredths = 0; hundredths <= 300000; ++hundredths) {
        for (const int64_t front : {int64_t{0}, int64_t{1234500000}}) {
            std::snprintf(text, sizeof text, "ZO%lld.%02lld;", static_cast<long long>(front + hundredths / 100),
                          static_cast<long long>(hundredths % 100));
            ExpectSameAsLibrary(text, false);
        }
        std::snprintf(text, sizeof text, "ZO-%lld.%03lld;", static_cast<long long>(hundredths / 1000),
                      static_cast<long long>(hundredths % 1000));
        ExpectSameAsLibrary(text, false);
    }
}

TEST(CommandTextScan, NoNumberWhereThePatternWantsOneIsNoMatch) {
    const struct {
        const char* text;
        int result;  // as sscanf counts
    } cases[] = {{"PU;", 0}, {"PU+;", 0}, {"PU-,", 0}, {"PU ;", 0}, {"PU1.5,;", 1}};
    for (const auto& c : cases) {
        float a = -7, b = -7;
        const ScanTarget targets[] = {{ScanTarget::kFloat, &a}, {ScanTarget::kFloat, &b}};
        int consumed = -1;
        EXPECT_EQ(ScanCommandText(c.text, "PU%f,%f;", targets, 2, &consumed), c.result) << c.text;
        EXPECT_EQ(consumed, -1) << c.text;
        float la = -7, lb = -7;
        int lconsumed = -1;
        EXPECT_EQ(std::sscanf(c.text, "PU%f,%f;%n", &la, &lb, &lconsumed), c.result) << c.text;
        EXPECT_EQ(a, la) << c.text;
        EXPECT_EQ(b, lb) << c.text;
    }
    // What only sscanf reads is still left to it.
    float a = 0, b = 0;
    const ScanTarget targets[] = {{ScanTarget::kFloat, &a}, {ScanTarget::kFloat, &b}};
    int consumed = -1;
    EXPECT_EQ(ScanCommandText("PUinf,1;", "PU%f,%f;", targets, 2, &consumed), kScanNeedsLibrary);
    EXPECT_EQ(ScanCommandText("PU.,1;", "PU%f,%f;", targets, 2, &consumed), kScanNeedsLibrary);
    EXPECT_EQ(ScanCommandText("PU-", "PU%f,%f;", targets, 2, &consumed), kScanNeedsLibrary);
}

}  // namespace
