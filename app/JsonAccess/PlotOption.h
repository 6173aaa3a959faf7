// The "plotOption" object of a preset with its "headMove" and "plotEdge" objects
// ("autoCut" and "longXDivitionCut" are in AutoCut.h). Lengths in millimetres.
#pragma once

#include "JsonAccess/AutoCut.h"
#include "JsonAccess/JsonMembers.h"
#include "JsonAccess/PresetEnums.h"

#include <memory>

namespace JsonAccess::Data {

class HeadMove {
  public:
    bool IsHeadMove = false;
    Common::HeadMovePoint HeadMoveWidthPoint = Common::HeadMovePoint::Origin;
    double HeadMoveWidthLen = 0;
    Common::HeadMovePoint HeadMoveHeightPoint = Common::HeadMovePoint::Origin;
    double HeadMoveHeightLen = 0;
    bool IsHeadMoveOriginUpdate = false;

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<HeadMove>& JsonMembers();
};

class PlotEdge {
  public:
    bool IsPlotEdgeMode = false;
    Common::EdgeCornerType PlotEdgeCornerType = Common::EdgeCornerType::Unset;
    Common::EdgeProcType PlotEdgeProcType = Common::EdgeProcType::Unset;

    Json OtherMembers;  // keys without a member, kept as read and written back

    static const ClassInfo<PlotEdge>& JsonMembers();
};

class PlotOption {
  public:
    bool IsSort = false;
    Common::SortType SortType = Common::SortType::All;
    bool IsSortChangeCutStart = false;
    std::shared_ptr<Data::HeadMove> HeadMove;
    bool IsOptimizeStart = false;
    bool IsOptimizeCutDirect = false;
    std::shared_ptr<Data::PlotEdge> PlotEdge;
    bool IsReverseDirect = false;
    bool IsBeforeVacuumOn = false;
    bool IsAfterVacuumOff = false;
    bool IsSheetFeed = false;
    std::shared_ptr<Data::AutoCut> AutoCut;
    std::shared_ptr<Data::LongXDivitionCut> LongXDivitionCut;
    bool IsRepeatCreasingTool = false;
    bool IsStartEndRevision = false;
    bool IsMicroJoint = false;
    double JointNum = 0;
    double JointLength = 0;
    double JointHeight = 0;
    bool IsJointPause = false;

    // Keys without a member, kept as read and written back: among them the plug-in's
    // own "isPrevMisCrct", "isCutRangeCheck", "cutRangeCheckType", "isFluteDirection"
    // and "fluteDirectionType", which only the plug-in sets and applies.
    Json OtherMembers;

    static const ClassInfo<PlotOption>& JsonMembers();
};

}  // namespace JsonAccess::Data
