// The item table `eachCondition`: for each condition dialog type, the items a
// condition has, in grid order, with their defaults, limits and grid flags.
// Defaults and limits are stored texts ("0.3F" keeps its "F"); readers parse
// the leading number.
#include "conditions/CutConditionDB.h"

#include "conditions/ConditionDocuments.h"

namespace {

// Builds one constant array of item records per kind of dialog, and an index from dialog type to
// array. R packs a record, turning flag letters into fields, and End closes an array so that it
// can be walked without a length. Two macros write the arrays that differ in a few limits. Readers
// get an array from ConditionItemRow and walk it to the end record. The order matters beyond the
// grid: new conditions are written in this order, and some records are read together with those
// after them.
constexpr const char* kPopup = "ADM Popup List Type";
constexpr const char* kSpin = "ADM Spin Edit Type";
constexpr const char* kStatic = "ADM Text Static Type";

// The letters of a flag string may stand in any order, and an empty string sets nothing. Being
// constexpr, it lets the tables be built as constants.
constexpr bool Has(const char* flags, char c) {
    for (const char* p = flags; *p; ++p)
        if (*p == c) return true;
    return false;
}

// flags: c check box shown, v value control shown, f first-pass enable, u unread value.
constexpr ConditionItemRecord R(int16_t item, const char* element, const char* control, const char* label,
                                const char* def, const char* min, const char* max, float small, float large,
                                int16_t kind, int16_t decimals, const char* flags, int16_t level) {
    // The values follow the field order of ConditionItemRecord and have to move with it. For
    // example "cfu" gives check box 1, value control 0, first-pass enable 1 and unread value 1.
    return ConditionItemRecord{item,
                               element,
                               static_cast<uint8_t>(Has(flags, 'c')),
                               static_cast<uint8_t>(Has(flags, 'v')),
                               control,
                               label,
                               def,
                               min,
                               max,
                               small,
                               large,
                               kind,
                               decimals,
                               static_cast<uint8_t>(Has(flags, 'f') ? 1 : 0),
                               static_cast<uint8_t>(Has(flags, 'u') ? 1 : 0),
                               level};
}

// Closes a row. The loops stop at kConditionItemEnd and know no length, so a row without this
// record would be read past its array.
constexpr ConditionItemRecord End(const char* flags) {
    return R(kConditionItemEnd, "", "", "", "", "", "", 0, 0, 0, 0, flags, 0);
}

// Short names for the single-value kinds. The kind decides how AddConditionItemValue makes the
// text of a new item; the group kinds pack several values into one text.
constexpr int16_t T = kItemText, I = kItemInteger, F = kItemFloat;

// Row 0 with its Speed and Press varying.
#define ROLL_ROW(speedDefault, speedMax, pressMin, pressMax)                                                           \
    {                                                                                                                  \
        R(0, "Tool", kPopup, "<kToolText>", "CT1", "", "", 0, 0, T, 0, "vu", 2),                                       \
            R(1, "Speed", kSpin, "<kMediaSpeedText>", speedDefault, "1", speedMax, 1, 10, I, 0, "cvu", 2),             \
            R(2, "Press", kSpin, "<kMediaPressText>", "100", pressMin, pressMax, 1, 10, I, 0, "cvu", 2),               \
            R(3, "Offset", kSpin, "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1, F, 2, "cvu", 2),              \
            R(62, "PerfCut", kSpin, "<kMediaPerfCutText>", "0", "0", "1", 0, 0, kItemPerfGroup, 0, "cfu", 2), End("u") \
    }

// Dialog types 0 and 5 share this row, so a changed limit acts on both. Speed goes up to 120 and
// Press from 1 to 500.
const ConditionItemRecord kRow0[] = ROLL_ROW("30", "120", "1", "500");
// Speed starts at 20 and stops at 30 here, and Press may not go below 10.
const ConditionItemRecord kRow4[] = ROLL_ROW("20", "30", "10", "350");
// Used by types 6, 8 and 9. It differs from the row of type 4 in the Press maximum, 450 instead of
// 350.
const ConditionItemRecord kRow6[] = ROLL_ROW("20", "30", "10", "450");
// The row of type 0 with the Press maximum raised from 500 to 550.
const ConditionItemRecord kRow14[] = ROLL_ROW("30", "120", "1", "550");
#undef ROLL_ROW

// Row 1 with its Speed, Press, Limit and Length varying.
#define KT_ROW(speedDefault, speedMin, speedMax, speedSmall, speedKind, speedDecimals, pressMax, limitMin, lengthMin) \
    {                                                                                                                 \
        R(0, "Tool", kPopup, "<kToolText>", "1", "", "", 0, 0, T, 0, "vfu", 2),                                       \
            R(1, "Speed", kSpin, "<kMediaSpeedText>", speedDefault, speedMin, speedMax, speedSmall, 10, speedKind,    \
              speedDecimals, "cvfu", 2),                                                                              \
            R(2, "Press", kSpin, "<kMediaPressText>", "100", "1", pressMax, 1, 10, I, 0, "cvfu", 2),                  \
            R(3, "Offset", kSpin, "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1, F, 2, "cvfu", 2),            \
            R(62, "PerfCut", kSpin, "<kMediaPerfCutText>", "0", "0", "1", 0, 0, kItemPerfGroup, 0, "cfu", 2),         \
            R(10, "Theta", kSpin, "<kMediaHeaderThetaText>", "0", "0", "0", 0, 0, kItemThetaGroup, 0, "cfu", 2),      \
            R(11, "Theta1", kSpin, "  R < 5", "0.0F", "-20", "20", 0.5f, 0.5f, F, 2, "vfu", 2),                       \
            R(12, "Theta2", kSpin, "  5 <= R < 10", "0.0F", "-20", "20", 0.5f, 0.5f, F, 2, "vfu", 2),                 \
            R(13, "Theta3", kSpin, "  10 <= R < 20", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),            \
            R(14, "Theta4", kSpin, "  20 <= R < 50", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),            \
            R(15, "Theta5", kSpin, "  50 <= R < 100", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),           \
            R(16, "Theta6", kSpin, "  100 <= R", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),                \
            R(18, "DivideCut", kSpin, "<kMediaDivideCutText>", "0", "0", "0", 0, 0, kItemDivideGroup, 0, "cu", 2),    \
            R(19, "Direction", kPopup, "<kMediaCuttingDirectionText>", "1", "", "", 0, 0, T, 0, "vf", 2),             \
            R(20, "Limit", kSpin, "<kMediaCuttingLimitText>", "30", limitMin, "1000", 1, 5, F, 2, "vf", 2),           \
            R(21, "Angle", kSpin, "<kMediaAngleText>", "30", "1", "180", 1, 5, F, 2, "vf", 2),                        \
            R(22, "Position", kPopup, "<kMediaPositionText>", "1", "", "", 0, 0, T, 0, "vf", 2),                      \
            R(23, "Length", kSpin, "<kMediaLengthText>", "10", lengthMin, "1000", 1, 5, F, 2, "vf", 2), End("fu")     \
    }

// Direction, Limit, Angle, Position and Length have grid rows of their own, but a new pass stores
// them as parts of the one DivideCut text. The Theta bands are likewise parts of the Theta text.
const ConditionItemRecord kRow1[] = KT_ROW("30", "1", "55", 1, I, 0, "5000", "5", "2");
// Same as the row of type 1 except for two minimums: Limit 10 instead of 5, and Length 5 instead
// of 2.
const ConditionItemRecord kRow3[] = KT_ROW("30", "1", "55", 1, I, 0, "5000", "10", "5");
// Speed is a number with one decimal here, from 0.2 to 30 with a small step of 0.1, and Press ends
// at 1500.
const ConditionItemRecord kRow7[] = KT_ROW("20", "0.2", "30", 0.1f, F, 1, "1500", "5", "2");
// Type 1 with a one-decimal Speed: the minimum falls from 1 to 0.2, while the maximum stays 55.
const ConditionItemRecord kRow10[] = KT_ROW("30", "0.2", "55", 0.1f, F, 1, "5000", "5", "2");
#undef KT_ROW

// Thickness has level 1: it is stored once in the condition, while level 2 items are stored in
// each pass. AddConditionForMilling handles items 0, 1, 4 to 9 and 54; another item in this row
// would make it stop with kQVUnknownErr.
const ConditionItemRecord kRow2[] = {
    R(0, "Tool", kPopup, "<kToolText>", "<kMediaKTToolMillingText>", "", "", 0, 0, T, 0, "vfu", 2),
    R(4, "Thickness", kSpin, "<kMediaThicknessText>", "3", "0", "55", 1, 5, F, 1, "vf", 1),
    R(5, "CutDirection", kPopup, "<kMediaCutDirectionText>", "<kMediaUpCutText>", "", "", 0, 0, T, 0, "vfu", 2),
    R(1, "Speed", kSpin, "<kMediaMillingSpeedText>", "3", "0.1", "55", 0.1f, 10, F, 1, "cvfu", 2),
    R(6, "Rpm", kSpin, "<kMediaRpmText>", "30", "5", "60", 1, 10, I, 0, "cvfu", 2),
    R(7, "CuttingDepth", kSpin, "<kMediaCuttingDepthText>", "3", "0", "55", 1, 10, F, 1, "cvfu", 2),
    R(8, "ZSpeed", kSpin, "<kMediaZSpeedText>", "10", "1", "100", 1, 10, I, 0, "cvfu", 2),
    R(9, "Milling", kSpin, "<kMediaMilingText>", "3", "0", "10", 1, 10, F, 1, "cvu", 2),
    End("fu"),
};

// Item numbers are not tied to one element: item 7 is ZPosition here and CuttingDepth in the row
// of type 2, so an element must be looked up in the row of the right dialog type. New items here
// are bound by the switch in AddConditionForMilling too.
const ConditionItemRecord kRow15[] = {
    R(54, "KTWUnit", kPopup, "<kMediaKTWUnitText>", "<kMediaKTWUnitDText>", "", "", 0, 0, T, 0, "vfu", 2),
    R(0, "Tool", kPopup, "<kToolText>", "<kMediaKTToolMillingText>", "", "", 0, 0, T, 0, "vfu", 2),
    R(4, "Thickness", kSpin, "<kMediaThicknessText>", "3", "0", "54", 1, 5, F, 1, "vf", 1),
    R(5, "CutDirection", kPopup, "<kMediaCutDirectionText>", "<kMediaUpCutText>", "", "", 0, 0, T, 0, "vfu", 2),
    R(1, "Speed", kSpin, "<kMediaMillingSpeedText>", "5", "0.1", "100", 0.1f, 10, F, 1, "cvfu", 2),
    R(6, "Rpm", kSpin, "<kMediaRpmText>", "30", "18", "40", 1, 10, I, 0, "cvfu", 2),
    R(7, "ZPosition", kSpin, "<kMediaMillingZPositionText>", "0", "-56", "1.5", 1, 10, F, 1, "vfu", 2),
    R(8, "ZSpeed", kSpin, "<kMediaMillingZSpeedMMText>", "10", "1", "300", 1, 10, I, 0, "cvfu", 2),
    R(9, "Milling", kSpin, "<kMediaMilingText>", "3", "0", "20", 1, 10, F, 1, "cvu", 2),
    End("fu"),
};

// Flute must be followed directly by FluteZPosition, FlutePress and FluteAngle, because
// AddConditionItemValue takes those three defaults from the records after Flute. There are seven
// Theta bands instead of the six of the macro rows, matching the seven-value Theta text of type
// 16, and from the third band on the radius limits differ: 10 to 15 instead of 10 to 20. VCutZ
// stands before VCutOffset although its number is higher; the place in the row sets the order.
const ConditionItemRecord kRow16[] = {
    R(54, "KTWUnit", kPopup, "<kMediaKTWUnitText>", "<kMediaKTWUnitAText>", "", "", 0, 0, T, 0, "vfu", 2),
    R(0, "Tool", kPopup, "<kToolText>", "1", "", "", 0, 0, T, 0, "vfu", 2),
    R(4, "Thickness", kSpin, "<kMediaCoatingThicknessText>", "3", "0", "54", 1, 5, F, 1, "vf", 1),
    R(1, "Speed", kSpin, "<kMediaSpeedText>", "30", "0.1", "100", 1, 10, F, 1, "cvfu", 2),
    R(7, "ZPosition", kSpin, "<kMediaZPositionText>", "0", "-56", "1.5", 1, 10, F, 1, "vfu", 2),
    R(2, "Press", kSpin, "<kMediaPressLevelText>", "100", "0", "1000", 1, 10, I, 0, "cvfu", 2),
    R(58, "Flute", kSpin, "<kMediaFluteDirectionText>", "1", "0", "1", 0, 0, kItemFluteGroup, 0, "cu", 2),
    R(59, "FluteZPosition", kSpin, "<kMediaFluteZPositionText>", "0", "-56", "1.5", 1, 10, F, 1, "vfu", 2),
    R(60, "FlutePress", kSpin, "<kMediaFlutePressLevelText>", "16", "1", "31", 1, 10, I, 0, "vfu", 2),
    R(61, "FluteAngle", kSpin, "<kMediaFluteAngleText>", "45", "1", "45", 1, 5, I, 0, "vfu", 2),
    R(62, "PerfCut", kSpin, "<kMediaPerfCutText>", "0", "0", "1", 0, 0, kItemPerfGroup, 0, "cfu", 2),
    R(55, "VCutType", kPopup, "<kMediaVCutTypeText>", "<kMediaVCutDoubleText>", "", "", 0, 0, T, 0, "vfu", 2),
    R(57, "VCutZ", kSpin, "<kMediaVCutZText>", "1.0F", "-2.0F", "20.0F", 0.1f, 1, F, 2, "vfu", 2),
    R(56, "VCutOffset", kSpin, "<kMediaVCutOffsetText>", "1.0F", "-2.0F", "20.0F", 0.1f, 1, F, 2, "cvfu", 2),
    R(10, "Theta", kSpin, "<kMediaArcVCutThetaText>", "0", "0", "0", 0, 0, kItemThetaGroup, 0, "cfu", 2),
    R(11, "Theta1", kSpin, "<kMediaR5VCutThetaText>", "0.0F", "-20", "20", 0.5f, 0.5f, F, 2, "vfu", 2),
    R(12, "Theta2", kSpin, "  5 <= R < 10", "0.0F", "-20", "20", 0.5f, 0.5f, F, 2, "vfu", 2),
    R(13, "Theta3", kSpin, "  10 <= R < 15", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),
    R(14, "Theta4", kSpin, "  15 <= R < 20", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),
    R(15, "Theta5", kSpin, "  20 <= R < 50", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),
    R(16, "Theta6", kSpin, "  50 <= R < 100", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),
    R(17, "Theta7", kSpin, "  100 <= R", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, F, 2, "vfu", 2),
    R(18, "DivideCut", kSpin, "<kMediaDivideCutText>", "0", "0", "0", 0, 0, kItemDivideGroup, 0, "cu", 2),
    R(19, "Direction", kPopup, "<kMediaCuttingDirectionText>", "1", "", "", 0, 0, T, 0, "vf", 2),
    R(20, "Limit", kSpin, "<kMediaCuttingLimitText>", "30", "10", "1000", 1, 5, F, 2, "vf", 2),
    R(21, "Angle", kSpin, "<kMediaAngleText>", "30", "1", "180", 1, 5, F, 2, "vf", 2),
    R(22, "Position", kPopup, "<kMediaPositionText>", "1", "", "", 0, 0, T, 0, "vf", 2),
    R(23, "Length", kSpin, "<kMediaLengthText>", "10", "5", "1000", 1, 5, F, 2, "vf", 2),
    End("fu"),
};

// There are no check boxes and no level 1 items here: all three values belong to the pass.
const ConditionItemRecord kRow11[] = {
    R(24, "LaserSpeed", kSpin, "<kMediaLaserSpeedText>", "5.0F", "0.1F", "100.0F", 1, 10, F, 2, "vu", 2),
    R(25, "LaserPower", kSpin, "<kMediaLaserPowerText>", "50.0F", "0.0F", "100.0F", 1, 10, F, 2, "vu", 2),
    R(26, "LaserFreq", kSpin, "<kMediaLaserFreqText>", "5000", "1", "10000", 100, 1000, I, 0, "vu", 2),
    End("u"),
};

// LaserDpi takes the place of LaserFreq. Its default 500 is also the text GetLaserDpi returns for
// a pass without the element, so change the two together.
const ConditionItemRecord kRow12[] = {
    R(24, "LaserSpeed", kSpin, "<kMediaLaserSpeedText>", "5.0F", "0.1F", "100.0F", 1, 10, F, 2, "vu", 2),
    R(25, "LaserPower", kSpin, "<kMediaLaserPowerText>", "50.0F", "0.0F", "100.0F", 1, 10, F, 2, "vu", 2),
    R(27, "LaserDpi", kPopup, "<kMediaLaserDpiText>", "500", "", "", 0, 0, T, 0, "vfu", 2),
    End("u"),
};

// For a new condition each popup from InkName to Gap selects its first database entry, and the
// items after it are looked up under that selection, so these records must stay ahead of the
// static values. Those have an empty default, which remains if the databases give nothing.
// CoatingFillOffset keeps 1.5F if no pitch is found; otherwise it becomes half the pitch.
const ConditionItemRecord kRow13[] = {
    R(41, "InkName", kPopup, "<kMediaCoatDBInkNameText>", "", "", "", 0, 0, T, 0, "vu", 2),
    R(42, "MediaType", kPopup, "<kMediaCoatDBMediaTypeText>", "", "", "", 0, 0, T, 0, "vu", 2),
    R(43, "MediaThickness", kSpin, "<kMediaCoatingThicknessText>", "2.0F", "0.0F", "50.0F", 0.1f, 1, F, 2, "vu", 2),
    R(44, "NozzleType", kPopup, "<kMediaCoatingNozzleTypeText>", "0", "", "", 0, 0, T, 0, "vu", 2),
    R(45, "CoatingThickness", kPopup, "<kMediaCoatDBCoatThicknessText>", "0", "", "", 0, 0, T, 0, "vu", 2),
    R(46, "Gap", kPopup, "<kMediaCoatingZPositionText>", "0", "", "", 0, 0, T, 0, "vu", 2),
    R(47, "NozzleRotation", kStatic, "<kMediaCoatDBNozzleRotationText>", "", "", "", 0, 0, T, 0, "vu", 2),
    R(48, "FlowRate", kStatic, "<kMediaCoatDBFlowRateText>", "", "", "", 0, 0, F, 0, "vu", 2),
    R(49, "AtomizationPress", kStatic, "<kMediaCoatDBAtomizationPressText>", "", "", "", 0, 0, F, 0, "vu", 2),
    R(50, "Speed", kStatic, "<kMediaCoatDBSpeedText>", "", "", "", 0, 0, F, 0, "vu", 2),
    R(51, "Pitch", kStatic, "<kMediaCoatingPitchText>", "", "", "", 0, 0, F, 0, "vu", 2),
    R(52, "SpeedAdjust", kSpin, "<kMediaCoatDBSpeedAdjustText>", "0.0F", "-300.0F", "300.0F", 1, 10, F, 1, "vu", 2),
    R(53, "PitchAdjust", kSpin, "<kMediaCoatDBPitchAdjustText>", "0.0F", "-50.0F", "50.0F", 0.1f, 1, F, 1, "vu", 2),
    R(35, "CoatingFillDirection", kPopup, "<kMediaCoatingFillDirectionText>", "0", "", "", 0, 0, T, 0, "vu", 2),
    R(40, "MisalignmentCorrect", kSpin, "<kMediaCoatingMisalignmentCorrectText>", "0", "-30.0F", "0.0F", 0.1f, 1, F, 2,
      "vu", 2),
    R(37, "CoatingJoinLimit", kSpin, "<kMediaCoatingJoinLimitText>", "100.0F", "0.0F", "520.0F", 1, 10, F, 2, "vu", 2),
    R(38, "CoatingFillOffset", kSpin, "<kMediaCoatingFillOffsetText>", "1.5F", "-50.0F", "50.0F", 0.1f, 1, F, 2, "vu",
      2),
    End("u"),
};

}  // namespace

// The index is the dialog type. Type 5 points to the row of type 0, and types 8 and 9 to the row
// of type 6. A new type needs an entry here as well as a higher kConditionTypeLast.
const ConditionItemRecord* const eachCondition[17] = {
    kRow0, kRow1,  kRow2,  kRow3,  kRow4,  kRow0,  kRow6,  kRow7,  kRow6,
    kRow6, kRow10, kRow11, kRow12, kRow13, kRow14, kRow15, kRow16,
};

// Callers must test for nullptr before walking the row. kConditionTypeLast may be at most 16, the
// last index of eachCondition.
const ConditionItemRecord* ConditionItemRow(int16_t dialogType) {
    if (dialogType < 0 || dialogType > kConditionTypeLast) return nullptr;
    return eachCondition[dialogType];
}
