// Capability groups of the model information file: what kind of machine the
// model is, how its cut conditions are specified, which output options and
// which registration-mark features it offers. Read only; every member is a
// plain value, so a new group is all false or zero.
#pragma once

#include "JsonAccess/JsonMembers.h"
#include "JsonAccess/PresetEnums.h"

namespace JsonAccess::Data {

// Independent flags rather than one enum, so a model can have several of these traits at once.
class Attribute {
  public:
    bool PrintCut = false;
    bool AutoRemote = false;
    bool Milling = false;
    bool FlatBed = false;
    bool Laser = false;
    bool Coating = false;
    bool CameraOption = false;

    // Static, so the table can be obtained before an instance exists. A field added above also
    // needs an entry in it to be mapped.
    static const ClassInfo<Attribute>& JsonMembers();
};

class OutputCondition {
  public:
    // A number here, whereas Machine::Version uses the same key "Ver" for an optional string; the
    // two belong to different objects and cannot be exchanged.
    double Version = 0.0;  // key "Ver"
    bool ToolSpecification = false;
    bool ConditionNameSpecification = false;
    bool PlotterCondition = false;
    // The member name is spelled like its key; renaming it means changing the pointer to member in
    // JsonMembers while leaving the string there alone.
    bool ConditonName = false;
    bool CustomCondition = false;
    bool DecimalSpeed = false;
    bool ArcTheataCorrect = false;

    static const ClassInfo<OutputCondition>& JsonMembers();
};

// The flags do not depend on each other here: no combination is checked or ruled out by the class.
class OutputOption {
  public:
    bool CutDirection = false;
    bool CutStartPosition = false;
    bool SheetFeed = false;
    bool AutoCut = false;
    bool DetailCut = false;
    bool HeadWithdrawal = false;
    bool OriginRenewal = false;
    bool UseOutside = false;
    bool UseDefConditon = false;
    bool Sort = false;
    bool LongXDivisionCut = false;
    bool RepeatCreasingTool = false;
    bool CutRangeCheck = false;
    bool BeforeVacuumOn = false;
    bool AfterVacuumOff = false;

    static const ClassInfo<OutputOption>& JsonMembers();
};

// One flag for each mark type, so a model can offer any mix of them, or none.
class TomboType {
  public:
    bool SquareTombo = false;
    bool OutTombo = false;
    bool InTombo = false;
    bool GravoTombo = false;
    bool GravoCameraTombo = false;
    bool FreeTombo = false;
    bool TeachingTombo = false;
    bool DesignatedLayerTombo = false;

    static const ClassInfo<TomboType>& JsonMembers();
};

class TomboFunction {
  public:
    bool PatternTombo = false;
    bool DivideTombo = false;
    bool IntermediateTombo = false;
    bool FrameCutReverseTombo = false;
    bool MarkChipReverseTombo = false;

    static const ClassInfo<TomboFunction>& JsonMembers();
};

class TomboDetectType {
  public:
    bool HazaiTombo = false;
    bool MultiCopyTombo = false;
    bool FullArrangeTombo = false;

    static const ClassInfo<TomboDetectType>& JsonMembers();
};

// The only group here with enum fields. They are initialized explicitly like the rest, since a
// plain enum or number without an initializer would start out indeterminate.
class TomboDetectInfo {
  public:
    double MultiCopyTomboHMax = 0.0;
    double MultiCopyTomboVMax = 0.0;
    double HazaiCopyTomboMax = 0.0;
    Common::TomboSearchPosType SearchPlaceType = Common::TomboSearchPosType::Type0;
    // Both search steps share one enum and start at None, while SearchPlaceType has an enum of its
    // own and a different converter.
    Common::TomboSearchPos FirstSearchType = Common::TomboSearchPos::None;
    Common::TomboSearchPos SecondSearchType = Common::TomboSearchPos::None;
    bool SizeAdjust = false;
    bool DetectSizeCheck = false;
    bool BasePtNoSizeAdjust = false;

    static const ClassInfo<TomboDetectInfo>& JsonMembers();
};

}  // namespace JsonAccess::Data
