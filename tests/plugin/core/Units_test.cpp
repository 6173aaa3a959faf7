// The named units and lengths hold, bit for bit, the numbers the plug-in has
// always written in their place: plot files, dialog limits and stored settings
// depend on the exact values.
#include "core/Units.h"

#include <gtest/gtest.h>

namespace {

// EXPECT_EQ on doubles compares with ==, without a tolerance, so a constant computed in another
// order of multiplications and divisions fails here even if just its last bit moves. Each literal
// has enough digits to name one double.
TEST(Units, DoublesAreTheNumbersWrittenBefore) {
    struct Case {
        const char* name;
        double value;
        double written;
    };
    // The sort band is the short decimal 141.73228, while Millimetres(50) gives
    // 141.73228346456693. The two are different doubles, so neither can be written in place of the
    // other.
    const Case cases[] = {
        {"points per millimetre", kPointsPerMillimetre, 2.834645669291339},
        {"millimetres per point", kMillimetresPerPoint, 0.35277777777777775},
        {"points per centimetre", kPointsPerCentimetre, 28.346456692913385},
        {"centimetres per point", kCentimetresPerPoint, 0.035277777777777776},
        {"inches per point", kInchesPerPoint, 0.013888888888888888},
        {"teaching inset", kTeachingInset, 56.69291338582678},
        {"sort band", kSortBandWidth, 141.73228},
        {"1 mm", Millimetres(1), 2.834645669291339},
        {"5 mm", Millimetres(5), 14.173228346456694},
        {"9 mm", Millimetres(9), 25.51181102362205},
        {"50 mm", Millimetres(50), 141.73228346456693},
        {"1 m", Millimetres(1000), 2834.645669291339},
        {"51 m", Millimetres(51000), 144566.92913385827},
        {"points to metres", kMillimetresPerPoint / 1000, 0.00035277777777777776},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, c.written);
    }
    // Ten times the millimetre is not the centimetre's factor in the last bit.
    EXPECT_NE(Millimetres(10), kPointsPerCentimetre);
}

// The expected values carry the f suffix, so the comparison happens in float and not in double. A
// literal without it would be compared as a double, which most of these floats do not equal.
TEST(Units, FloatsAreTheNumbersWrittenBefore) {
    struct Case {
        const char* name;
        float value;
        float written;
    };
    // The rows named "long" pair one call with a longer literal: 28.346457f and
    // 28.346456692913385f round to the same float, as do both spellings of 50 mm. Either spelling
    // may therefore be replaced by the call.
    const Case cases[] = {
        {"millimetres per point", kMillimetresPerPointF, 0.35277778f},
        {"0.1 mm", MillimetresF(0.1), 0.28346458f},
        {"0.2 mm", MillimetresF(0.2), 0.5669291423061702f},
        {"1 mm", MillimetresF(1), 2.8346457f},
        {"5 mm", MillimetresF(5), 14.173228f},
        {"10 mm", MillimetresF(10), 28.346457f},
        {"10 mm long", MillimetresF(10), 28.346456692913385f},
        {"20 mm", MillimetresF(20), 56.692913f},
        {"30 mm", MillimetresF(30), 85.03937f},
        {"50 mm", MillimetresF(50), 141.73228f},
        {"50 mm long", MillimetresF(50), 141.73228346456693f},
        {"100 mm", MillimetresF(100), 283.46457f},
        {"500 mm", MillimetresF(500), 1417.3229f},
        {"1300 mm", MillimetresF(1300), 3685.0393f},
        {"2000 mm", MillimetresF(2000), 5669.2915f},
        {"5000 mm", MillimetresF(5000), 14173.229f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, c.written);
    }
}

}  // namespace
