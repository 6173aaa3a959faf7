// Units of length: the host's point (72 to the inch) against millimetres,
// centimetres and inches, and the few lengths the plotters and the marks fix.
// Not here: a plotter's own steps (plot/) or a dialog's display units (toolkit/).
#pragma once

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kCentimetresPerInch = 2.54;

inline constexpr double kPointsPerMillimetre = kPointsPerInch / kMillimetresPerInch;
inline constexpr double kPointsPerCentimetre = kPointsPerInch / kCentimetresPerInch;
inline constexpr double kMillimetresPerPoint = kMillimetresPerInch / kPointsPerInch;
inline constexpr double kCentimetresPerPoint = kMillimetresPerPoint / 10;
inline constexpr double kInchesPerPoint = 1 / kPointsPerInch;
// For the dialogs' float arithmetic.
inline constexpr float kMillimetresPerPointF = static_cast<float>(kMillimetresPerPoint);

// A length given in millimetres, in points.
constexpr double Millimetres(double mm) { return mm * kPointsPerMillimetre; }
// The same rounded to the float the settings block and the dialogs hold.
constexpr float MillimetresF(double mm) { return static_cast<float>(Millimetres(mm)); }

// The teaching marks lie 20 mm inside the registration marks' rectangle
// (less the user's teaching offset).
inline constexpr double kTeachingInset = Millimetres(20);

// The width of one sort band on a roll: 50 mm, kept as the sort has always
// written it (141.73228, not the exact product), since the cut order depends on it.
inline constexpr double kSortBandWidth = 141.73228;
