/*
 * Builds the member table of a cutting condition, in which every entry is registered with the same
 * text converter. The table is made on the first call of JsonMembers and returned by reference
 * afterwards. It is a flat list: the entries do not refer to each other, and no value is checked,
 * converted between units or derived here.
 */
#include "JsonAccess/Condition.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

// To add a member, add one line with its name, its pointer and the converter. The compiler does
// not compare the name with the pointer, so a copied line needs both changed.
const ClassInfo<Condition>& Condition::JsonMembers() {
    static const ClassInfo<Condition> info = [] {
        ClassInfo<Condition> c;
        // One converter object serves all entries. Leaving it out of a line would select the form
        // of Add without a converter, the one used for the lists in ColorListJson, and that entry
        // would be handled differently from its neighbours.
        const Converter::AnyTypeToStringConverter text;
        c.Add("KTWUnit", &Condition::KTWUnit, text);
        c.Add("Tool", &Condition::Tool, text);
        c.Add("Thickness", &Condition::Thickness, text);
        // SpeedCM and SpeedMM are two separate entries; setting one does not update the other.
        c.Add("SpeedCM", &Condition::SpeedCM, text);
        c.Add("SpeedMM", &Condition::SpeedMM, text);
        c.Add("ZPosition", &Condition::ZPosition, text);
        c.Add("Press", &Condition::Press, text);
        c.Add("PressLevel", &Condition::PressLevel, text);
        c.Add("Offset", &Condition::Offset, text);
        c.Add("Flute", &Condition::Flute, text);
        c.Add("FluteZpos", &Condition::FluteZpos, text);
        c.Add("FlutePress", &Condition::FlutePress, text);
        c.Add("FluteAngle", &Condition::FluteAngle, text);
        c.Add("PerfCut", &Condition::PerfCut, text);
        c.Add("PerfLineType", &Condition::PerfLineType, text);
        c.Add("PerfALength", &Condition::PerfALength, text);
        c.Add("PerfBLength", &Condition::PerfBLength, text);
        c.Add("PerfSpacing", &Condition::PerfSpacing, text);
        c.Add("VCutType", &Condition::VCutType, text);
        c.Add("VCutZ", &Condition::VCutZ, text);
        c.Add("VCutOffset", &Condition::VCutOffset, text);
        c.Add("Theta", &Condition::Theta, text);
        c.Add("ThetaR5", &Condition::ThetaR5, text);
        c.Add("ThetaR5V", &Condition::ThetaR5V, text);
        c.Add("Theta5R10", &Condition::Theta5R10, text);
        c.Add("Theta10R15", &Condition::Theta10R15, text);
        c.Add("Theta15R20", &Condition::Theta15R20, text);
        // Theta10R20 stands beside Theta10R15 and Theta15R20 as an entry of its own; the table
        // neither merges nor splits them.
        c.Add("Theta10R20", &Condition::Theta10R20, text);
        c.Add("Theta20R50", &Condition::Theta20R50, text);
        c.Add("Theta50R100", &Condition::Theta50R100, text);
        c.Add("Theta100R", &Condition::Theta100R, text);
        c.Add("DivideCut", &Condition::DivideCut, text);
        c.Add("DivideDirect", &Condition::DivideDirect, text);
        c.Add("DivideLimit", &Condition::DivideLimit, text);
        c.Add("DivideAngle", &Condition::DivideAngle, text);
        c.Add("DividePos", &Condition::DividePos, text);
        c.Add("DivideLen", &Condition::DivideLen, text);
        c.Add("CutDirection", &Condition::CutDirection, text);
        c.Add("Rpm", &Condition::Rpm, text);
        c.Add("ZSpeed", &Condition::ZSpeed, text);
        c.Add("CuttingDepth", &Condition::CuttingDepth, text);
        c.Add("Milling", &Condition::Milling, text);
        c.Add("LaserSpeed", &Condition::LaserSpeed, text);
        c.Add("LaserPower", &Condition::LaserPower, text);
        c.Add("LaserFreq", &Condition::LaserFreq, text);
        c.Add("LaserDpi", &Condition::LaserDpi, text);
        c.Add("InkName", &Condition::InkName, text);
        c.Add("MediaType", &Condition::MediaType, text);
        // Thickness, MediaThickness and CoatingThickness are likewise three independent entries,
        // each bound to its own member.
        c.Add("MediaThickness", &Condition::MediaThickness, text);
        c.Add("NozzleType", &Condition::NozzleType, text);
        c.Add("CoatingThickness", &Condition::CoatingThickness, text);
        c.Add("Gap", &Condition::Gap, text);
        c.Add("NozzleRotation", &Condition::NozzleRotation, text);
        c.Add("FlowRate", &Condition::FlowRate, text);
        c.Add("AtomizationPress", &Condition::AtomizationPress, text);
        c.Add("CoatDBSpeed", &Condition::CoatDBSpeed, text);
        c.Add("Pitch", &Condition::Pitch, text);
        c.Add("SpeedAdjust", &Condition::SpeedAdjust, text);
        c.Add("PitchAdjust", &Condition::PitchAdjust, text);
        c.Add("CoatingFillDirection", &Condition::CoatingFillDirection, text);
        c.Add("MisalignmentCorrect", &Condition::MisalignmentCorrect, text);
        c.Add("CoatingJoinLimit", &Condition::CoatingJoinLimit, text);
        c.Add("CoatingFillOffset", &Condition::CoatingFillOffset, text);
        // The table is returned without a KeepOthers call, so it names no member for keys outside
        // this list. A new key therefore needs its own line above to reach a member.
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
