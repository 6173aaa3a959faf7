#include "JsonAccess/Condition.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

const ClassInfo<Condition>& Condition::JsonMembers() {
    static const ClassInfo<Condition> info = [] {
        ClassInfo<Condition> c;
        const Converter::AnyTypeToStringConverter text;
        c.Add("KTWUnit", "KTWUnit", &Condition::KTWUnit, text);
        c.Add("Tool", "Tool", &Condition::Tool, text);
        c.Add("Thickness", "Thickness", &Condition::Thickness, text);
        c.Add("SpeedCM", "SpeedCM", &Condition::SpeedCM, text);
        c.Add("SpeedMM", "SpeedMM", &Condition::SpeedMM, text);
        c.Add("ZPosition", "ZPosition", &Condition::ZPosition, text);
        c.Add("Press", "Press", &Condition::Press, text);
        c.Add("PressLevel", "PressLevel", &Condition::PressLevel, text);
        c.Add("Offset", "Offset", &Condition::Offset, text);
        c.Add("Flute", "Flute", &Condition::Flute, text);
        c.Add("FluteZpos", "FluteZpos", &Condition::FluteZpos, text);
        c.Add("FlutePress", "FlutePress", &Condition::FlutePress, text);
        c.Add("FluteAngle", "FluteAngle", &Condition::FluteAngle, text);
        c.Add("PerfCut", "PerfCut", &Condition::PerfCut, text);
        c.Add("PerfLineType", "PerfLineType", &Condition::PerfLineType, text);
        c.Add("PerfALength", "PerfALength", &Condition::PerfALength, text);
        c.Add("PerfBLength", "PerfBLength", &Condition::PerfBLength, text);
        c.Add("PerfSpacing", "PerfSpacing", &Condition::PerfSpacing, text);
        c.Add("VCutType", "VCutType", &Condition::VCutType, text);
        c.Add("VCutZ", "VCutZ", &Condition::VCutZ, text);
        c.Add("VCutOffset", "VCutOffset", &Condition::VCutOffset, text);
        c.Add("Theta", "Theta", &Condition::Theta, text);
        c.Add("ThetaR5", "ThetaR5", &Condition::ThetaR5, text);
        c.Add("ThetaR5V", "ThetaR5V", &Condition::ThetaR5V, text);
        c.Add("Theta5R10", "Theta5R10", &Condition::Theta5R10, text);
        c.Add("Theta10R15", "Theta10R15", &Condition::Theta10R15, text);
        c.Add("Theta15R20", "Theta15R20", &Condition::Theta15R20, text);
        c.Add("Theta10R20", "Theta10R20", &Condition::Theta10R20, text);
        c.Add("Theta20R50", "Theta20R50", &Condition::Theta20R50, text);
        c.Add("Theta50R100", "Theta50R100", &Condition::Theta50R100, text);
        c.Add("Theta100R", "Theta100R", &Condition::Theta100R, text);
        c.Add("DivideCut", "DivideCut", &Condition::DivideCut, text);
        c.Add("DivideDirect", "DivideDirect", &Condition::DivideDirect, text);
        c.Add("DivideLimit", "DivideLimit", &Condition::DivideLimit, text);
        c.Add("DivideAngle", "DivideAngle", &Condition::DivideAngle, text);
        c.Add("DividePos", "DividePos", &Condition::DividePos, text);
        c.Add("DivideLen", "DivideLen", &Condition::DivideLen, text);
        c.Add("CutDirection", "CutDirection", &Condition::CutDirection, text);
        c.Add("Rpm", "Rpm", &Condition::Rpm, text);
        c.Add("ZSpeed", "ZSpeed", &Condition::ZSpeed, text);
        c.Add("CuttingDepth", "CuttingDepth", &Condition::CuttingDepth, text);
        c.Add("Milling", "Milling", &Condition::Milling, text);
        c.Add("LaserSpeed", "LaserSpeed", &Condition::LaserSpeed, text);
        c.Add("LaserPower", "LaserPower", &Condition::LaserPower, text);
        c.Add("LaserFreq", "LaserFreq", &Condition::LaserFreq, text);
        c.Add("LaserDpi", "LaserDpi", &Condition::LaserDpi, text);
        c.Add("InkName", "InkName", &Condition::InkName, text);
        c.Add("MediaType", "MediaType", &Condition::MediaType, text);
        c.Add("MediaThickness", "MediaThickness", &Condition::MediaThickness, text);
        c.Add("NozzleType", "NozzleType", &Condition::NozzleType, text);
        c.Add("CoatingThickness", "CoatingThickness", &Condition::CoatingThickness, text);
        c.Add("Gap", "Gap", &Condition::Gap, text);
        c.Add("NozzleRotation", "NozzleRotation", &Condition::NozzleRotation, text);
        c.Add("FlowRate", "FlowRate", &Condition::FlowRate, text);
        c.Add("AtomizationPress", "AtomizationPress", &Condition::AtomizationPress, text);
        c.Add("CoatDBSpeed", "CoatDBSpeed", &Condition::CoatDBSpeed, text);
        c.Add("Pitch", "Pitch", &Condition::Pitch, text);
        c.Add("SpeedAdjust", "SpeedAdjust", &Condition::SpeedAdjust, text);
        c.Add("PitchAdjust", "PitchAdjust", &Condition::PitchAdjust, text);
        c.Add("CoatingFillDirection", "CoatingFillDirection", &Condition::CoatingFillDirection, text);
        c.Add("MisalignmentCorrect", "MisalignmentCorrect", &Condition::MisalignmentCorrect, text);
        c.Add("CoatingJoinLimit", "CoatingJoinLimit", &Condition::CoatingJoinLimit, text);
        c.Add("CoatingFillOffset", "CoatingFillOffset", &Condition::CoatingFillOffset, text);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
