// One condition pass of a named cut-condition set. Every value is kept as
// text whatever JSON scalar the file gives; the plug-in writes no passes, so
// this only makes a file that does carry them readable.
#pragma once

#include <optional>
#include <string>

#include "JsonAccess/JsonMembers.h"

namespace JsonAccess::Data {

// A plain value holder with no checks of its own: the fields are public, independent of one
// another and can be set in any order. CutCondition::Conditions holds these objects through
// shared_ptr, so copying the pointers shares the passes, while copying a Condition itself
// duplicates its texts.
class Condition {
  public:
    // No field has an initializer, so each one starts as nullopt, unlike CutCondition::Name, which
    // starts as an empty string. Code that uses a field has to test it first, since dereferencing
    // an empty optional is undefined behaviour; a present "" is a value and passes that test.
    std::optional<std::string> KTWUnit;
    std::optional<std::string> Tool;
    std::optional<std::string> Thickness;
    // Numbers are text here and need converting before any arithmetic or ordering: as strings,
    // "10" sorts before "9", because '1' is less than '9'. SpeedCM and SpeedMM are two separate
    // texts, and setting one leaves the other as it was.
    std::optional<std::string> SpeedCM;
    std::optional<std::string> SpeedMM;
    std::optional<std::string> ZPosition;
    std::optional<std::string> Press;
    std::optional<std::string> PressLevel;
    std::optional<std::string> Offset;
    std::optional<std::string> Flute;
    std::optional<std::string> FluteZpos;
    std::optional<std::string> FlutePress;
    std::optional<std::string> FluteAngle;
    std::optional<std::string> PerfCut;
    std::optional<std::string> PerfLineType;
    std::optional<std::string> PerfALength;
    std::optional<std::string> PerfBLength;
    std::optional<std::string> PerfSpacing;
    std::optional<std::string> VCutType;
    std::optional<std::string> VCutZ;
    std::optional<std::string> VCutOffset;
    std::optional<std::string> Theta;
    std::optional<std::string> ThetaR5;
    std::optional<std::string> ThetaR5V;
    std::optional<std::string> Theta5R10;
    std::optional<std::string> Theta10R15;
    std::optional<std::string> Theta15R20;
    std::optional<std::string> Theta10R20;
    std::optional<std::string> Theta20R50;
    std::optional<std::string> Theta50R100;
    std::optional<std::string> Theta100R;
    std::optional<std::string> DivideCut;
    std::optional<std::string> DivideDirect;
    std::optional<std::string> DivideLimit;
    std::optional<std::string> DivideAngle;
    std::optional<std::string> DividePos;
    std::optional<std::string> DivideLen;
    std::optional<std::string> CutDirection;
    std::optional<std::string> Rpm;
    std::optional<std::string> ZSpeed;
    std::optional<std::string> CuttingDepth;
    std::optional<std::string> Milling;
    std::optional<std::string> LaserSpeed;
    std::optional<std::string> LaserPower;
    std::optional<std::string> LaserFreq;
    std::optional<std::string> LaserDpi;
    std::optional<std::string> InkName;
    std::optional<std::string> MediaType;
    std::optional<std::string> MediaThickness;
    std::optional<std::string> NozzleType;
    std::optional<std::string> CoatingThickness;
    std::optional<std::string> Gap;
    std::optional<std::string> NozzleRotation;
    std::optional<std::string> FlowRate;
    std::optional<std::string> AtomizationPress;
    std::optional<std::string> CoatDBSpeed;
    std::optional<std::string> Pitch;
    std::optional<std::string> SpeedAdjust;
    std::optional<std::string> PitchAdjust;
    std::optional<std::string> CoatingFillDirection;
    std::optional<std::string> MisalignmentCorrect;
    std::optional<std::string> CoatingJoinLimit;
    std::optional<std::string> CoatingFillOffset;

    // Static, so the description can be had before any Condition exists.
    static const ClassInfo<Condition>& JsonMembers();
};

}  // namespace JsonAccess::Data
