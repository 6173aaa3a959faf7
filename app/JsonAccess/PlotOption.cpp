// Member tables of the plot options, the head move and the plot edge.
#include "JsonAccess/PlotOption.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

using namespace JsonAccess::Converter;

// The same build-once pattern serves the three tables here. The nested objects have their own
// tables, so a key added to "headMove" belongs in this one and not in that of PlotOption.
const ClassInfo<HeadMove>& HeadMove::JsonMembers() {
    static const ClassInfo<HeadMove> info = [] {
        ClassInfo<HeadMove> c;
        // Both points need the converter because files hold them as 0 or 1, while the enumeration
        // runs from 0 to 2. A plain cast would not keep the file's numbering.
        c.Add("IsHeadMove", "isHeadMove", &HeadMove::IsHeadMove)
            .Add("HeadMoveWidthPoint", "headMoveWidthPoint", &HeadMove::HeadMoveWidthPoint,
                 HeadMovePointJsonConverter{})
            .Add("HeadMoveWidthLen", "headMoveWidthLen", &HeadMove::HeadMoveWidthLen)
            .Add("HeadMoveHeightPoint", "headMoveHeightPoint", &HeadMove::HeadMoveHeightPoint,
                 HeadMovePointJsonConverter{})
            .Add("HeadMoveHeightLen", "headMoveHeightLen", &HeadMove::HeadMoveHeightLen)
            .Add("IsHeadMoveOriginUpdate", "isHeadMoveOriginUpdate", &HeadMove::IsHeadMoveOriginUpdate);
        c.KeepOthers(&HeadMove::OtherMembers);
        return c;
    }();
    return info;
}

// Both enumerations count 0 (Unset) as a member. A PlotEdge made by its own constructor holds 0 in
// each, and that value survives writing and reading instead of turning into the fallback.
const ClassInfo<PlotEdge>& PlotEdge::JsonMembers() {
    static const ClassInfo<PlotEdge> info = [] {
        ClassInfo<PlotEdge> c;
        c.Add("IsPlotEdgeMode", "isPlotEdgeMode", &PlotEdge::IsPlotEdgeMode)
            .Add("PlotEdgeCornerType", "plotEdgeCornerType", &PlotEdge::PlotEdgeCornerType,
                 EdgeCornerTypeJsonConverter{})
            .Add("PlotEdgeProcType", "plotEdgeProcType", &PlotEdge::PlotEdgeProcType, EdgeProcTypeJsonConverter{});
        c.KeepOthers(&PlotEdge::OtherMembers);
        return c;
    }();
    return info;
}

// A new plot option needs its field in the class and an entry here. A key without an entry is
// still carried along in OtherMembers, but the code then has no typed access to it.
const ClassInfo<PlotOption>& PlotOption::JsonMembers() {
    static const ClassInfo<PlotOption> info = [] {
        ClassInfo<PlotOption> c;
        // HeadMove, PlotEdge, AutoCut and LongXDivitionCut are shared pointers that start out null
        // in a bare PlotOption; the default preset fills all four. Code that gets a PlotOption
        // from elsewhere has to allow for null. The key "longXDivitionCut" is part of the file
        // format, spelling included, and must stay as it is.
        c.Add("IsSort", "isSort", &PlotOption::IsSort)
            .Add("SortType", "sortType", &PlotOption::SortType, SortTypeJsonConverter{})
            .Add("IsSortChangeCutStart", "isSortChangeCutStart", &PlotOption::IsSortChangeCutStart)
            .Add("HeadMove", "headMove", &PlotOption::HeadMove)
            .Add("IsOptimizeStart", "isOptimizeStart", &PlotOption::IsOptimizeStart)
            .Add("IsOptimizeCutDirect", "isOptimizeCutDirect", &PlotOption::IsOptimizeCutDirect)
            .Add("PlotEdge", "plotEdge", &PlotOption::PlotEdge)
            .Add("IsReverseDirect", "isReverseDirect", &PlotOption::IsReverseDirect)
            .Add("IsBeforeVacuumOn", "isBeforeVacuumOn", &PlotOption::IsBeforeVacuumOn)
            .Add("IsAfterVacuumOff", "isAfterVacuumOff", &PlotOption::IsAfterVacuumOff)
            .Add("IsSheetFeed", "isSheetFeed", &PlotOption::IsSheetFeed)
            .Add("AutoCut", "autoCut", &PlotOption::AutoCut)
            .Add("LongXDivitionCut", "longXDivitionCut", &PlotOption::LongXDivitionCut)
            .Add("IsRepeatCreasingTool", "isRepeatCreasingTool", &PlotOption::IsRepeatCreasingTool)
            .Add("IsStartEndRevision", "isStartEndRevision", &PlotOption::IsStartEndRevision)
            .Add("IsMicroJoint", "isMicroJoint", &PlotOption::IsMicroJoint)
            .Add("JointNum", "jointNum", &PlotOption::JointNum)
            .Add("JointLength", "jointLength", &PlotOption::JointLength)
            .Add("JointHeight", "jointHeight", &PlotOption::JointHeight)
            .Add("IsJointPause", "isJointPause", &PlotOption::IsJointPause);
        // The plug-in's own settings, such as "isCutRangeCheck", pass through this member. Giving
        // one of them an entry above would move it out of OtherMembers and into a typed field.
        c.KeepOthers(&PlotOption::OtherMembers);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
