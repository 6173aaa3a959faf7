// The output tab's state as its controls show it: sorting, head move, start and
// direction optimisation, plot edge mode, reverse direction, vacuum, sheet feed,
// automatic sheet cut, long-X division cut, creasing-tool repeat, start/end
// revision and micro joints; lengths in the display unit, head-move points as
// picker texts. Which options the plotter model offers is fixed when the model
// is made; which are usable is set by the editor's enabling pass.
#pragma once

#include <QStringList>

#include "ViewModel/ObservableModel.h"

namespace JsonAccess::Data {
// Holds the output tab's values in three groups of observable properties: Visible flags for what
// the plotter offers, the settings themselves, and Enabled flags for what can be used at the
// moment. The constructor fills the picker lists and passes the machine information to
// ApplyMachineInfo, which writes the Visible flags through their ordinary setters, so listeners
// hear of a later call as of any other change. The settings and Enabled flags, apart from the
// starting corner type, keep their declared defaults until a caller sets them. Machine information
// is only pointed to here, so a forward declaration is enough.
class MachineInfoJson;
}

namespace ViewModel {

class OutputTabModel : public ObservableModel {
    Q_OBJECT
    Q_PROPERTY(QStringList HeadMoveWidthPointList READ HeadMoveWidthPointList CONSTANT)
    Q_PROPERTY(QStringList HeadMoveHeightPointList READ HeadMoveHeightPointList CONSTANT)
    Q_PROPERTY(QStringList PlotEdgeCornerTypeList READ PlotEdgeCornerTypeList CONSTANT)

    RAVLIN_OBSERVABLE(bool, VisibleSort, true)
    RAVLIN_OBSERVABLE(bool, VisibleHeadMove, true)
    RAVLIN_OBSERVABLE(bool, VisibleHeadMoveOriginUpdate, true)
    RAVLIN_OBSERVABLE(bool, VisibleOptimizeStart, true)
    RAVLIN_OBSERVABLE(bool, VisibleOptimizeCutDirect, true)
    RAVLIN_OBSERVABLE(bool, VisiblePlotEdge, true)
    RAVLIN_OBSERVABLE(bool, VisibleRepeatCreasingTool, true)
    RAVLIN_OBSERVABLE(bool, VisibleReverseDirect, true)
    RAVLIN_OBSERVABLE(bool, VisibleBeforeVacuumON, true)
    RAVLIN_OBSERVABLE(bool, VisibleAfterVacuumOFF, true)
    RAVLIN_OBSERVABLE(bool, VisibleSheetFeed, true)
    RAVLIN_OBSERVABLE(bool, VisibleAutoCut, true)
    RAVLIN_OBSERVABLE(bool, VisibleAutoCutDetailCut, true)
    RAVLIN_OBSERVABLE(bool, VisibleLongXDivitionCut, true)
    RAVLIN_OBSERVABLE(bool, VisibleStartEndRevision, true)
    RAVLIN_OBSERVABLE(bool, VisibleMicroJoint, true)

    RAVLIN_OBSERVABLE(bool, Sort, false)
    RAVLIN_OBSERVABLE(bool, SortAll, true)
    RAVLIN_OBSERVABLE(bool, SortEach, false)
    RAVLIN_OBSERVABLE(bool, SortChangeCutStart, false)
    RAVLIN_OBSERVABLE(bool, HeadMove, false)
    RAVLIN_OBSERVABLE(QString, HeadMoveWidthPoint, QString(""))
    RAVLIN_OBSERVABLE(double, HeadMoveWidthLen, 10.0)
    RAVLIN_OBSERVABLE(QString, HeadMoveHeightPoint, QString(""))
    RAVLIN_OBSERVABLE(double, HeadMoveHeightLen, 10.0)
    RAVLIN_OBSERVABLE(bool, HeadMoveOriginUpdate, false)
    RAVLIN_OBSERVABLE(bool, OptimizeStart, false)
    RAVLIN_OBSERVABLE(bool, OptimizeCutDirect, false)
    RAVLIN_OBSERVABLE(bool, PlotEdgeMode, false)
    RAVLIN_OBSERVABLE(QString, PlotEdgeCornerType, QString(""))
    RAVLIN_OBSERVABLE(bool, EdgeXYCorner, false)
    RAVLIN_OBSERVABLE(bool, EdgeXCorner, false)
    RAVLIN_OBSERVABLE(bool, EdgeYCorner, false)
    RAVLIN_OBSERVABLE(bool, EdgeCorner, false)
    RAVLIN_OBSERVABLE(bool, ReverseDirect, false)
    RAVLIN_OBSERVABLE(bool, BeforeVacuumON, false)
    RAVLIN_OBSERVABLE(bool, AfterVacuumOFF, false)
    RAVLIN_OBSERVABLE(bool, SheetFeed, false)
    RAVLIN_OBSERVABLE(bool, AutoCut, false)
    RAVLIN_OBSERVABLE(double, AutoCutSize, 0.0)
    RAVLIN_OBSERVABLE(bool, AutoCutDetailCut, false)
    RAVLIN_OBSERVABLE(bool, LongXDivisionCut, false)
    RAVLIN_OBSERVABLE(double, LongXDivDivisionLeng, 0.0)
    RAVLIN_OBSERVABLE(double, LongXDivCrossCutLeng, 0.0)
    RAVLIN_OBSERVABLE(bool, LongXDivOriginRenewal, false)
    RAVLIN_OBSERVABLE(double, LongXDivWidthAdder, 0.0)
    RAVLIN_OBSERVABLE(bool, RepeatCreasingTool, false)
    RAVLIN_OBSERVABLE(bool, StartEndRevision, false)
    RAVLIN_OBSERVABLE(bool, MicroJoint, false)
    RAVLIN_OBSERVABLE(int, JointNum, 0)
    RAVLIN_OBSERVABLE(double, JointLength, 0.0)
    RAVLIN_OBSERVABLE(double, JointHight, 0.0)
    RAVLIN_OBSERVABLE(bool, JointPause, false)

    RAVLIN_OBSERVABLE(bool, EnabledSort, true)
    RAVLIN_OBSERVABLE(bool, EnabledSortAll, true)
    RAVLIN_OBSERVABLE(bool, EnabledSortEach, true)
    RAVLIN_OBSERVABLE(bool, EnabledSortChangeCutStart, true)
    RAVLIN_OBSERVABLE(bool, EnabledHeadMove, true)
    RAVLIN_OBSERVABLE(bool, EnabledHeadMoveSetting, true)
    RAVLIN_OBSERVABLE(bool, EnabledOptimizeStart, true)
    RAVLIN_OBSERVABLE(bool, EnabledOptimizeCutDirect, true)
    RAVLIN_OBSERVABLE(bool, EnabledPlotEdgeMode, true)
    RAVLIN_OBSERVABLE(bool, EnabledPlotEdgeModeSetting, true)
    RAVLIN_OBSERVABLE(bool, EnabledReverseDirect, true)
    RAVLIN_OBSERVABLE(bool, EnabledBeforeVacuumON, true)
    RAVLIN_OBSERVABLE(bool, EnabledAfterVacuumOFF, true)
    RAVLIN_OBSERVABLE(bool, EnabledSheetFeed, true)
    RAVLIN_OBSERVABLE(bool, EnabledAutoCut, true)
    RAVLIN_OBSERVABLE(bool, EnabledAutoCutSetting, true)
    RAVLIN_OBSERVABLE(bool, EnabledLongXDivisionCut, true)
    RAVLIN_OBSERVABLE(bool, EnabledLongXDivisionCutSetting, true)
    RAVLIN_OBSERVABLE(bool, EnabledLongXDivOriginRenewalSetting, true)
    RAVLIN_OBSERVABLE(bool, EnabledRepeatCreasingTool, true)
    RAVLIN_OBSERVABLE(bool, EnabledStartEndRevision, true)
    RAVLIN_OBSERVABLE(bool, EnabledMicroJoint, true)
    RAVLIN_OBSERVABLE(bool, EnabledMicroJointSetting, true)

  public:
    // Picker texts in the current language; visibility from the machine
    // information the data manager holds.
    explicit OutputTabModel(QObject* parent = nullptr);
    // The same from a given machine information (none: every option shown).
    void ApplyMachineInfo(const JsonAccess::Data::MachineInfoJson* info);

    // Holds the origin text first and the width maximum second after construction.
    // HeadMoveWidthPoint starts as an empty text, so neither entry is chosen until a caller sets
    // it.
    QStringList HeadMoveWidthPointList() const { return headMoveWidthPointList_; }
    // The property is declared CONSTANT and no signal is sent, so a replacement must be in place
    // before QML reads the list. The chosen HeadMoveWidthPoint is left alone, even when the new
    // list lacks it.
    void SetHeadMoveWidthPointList(const QStringList& list) { headMoveWidthPointList_ = list; }
    QStringList HeadMoveHeightPointList() const { return headMoveHeightPointList_; }
    // The same rule holds as for the width list: replace it before QML reads it, and set
    // HeadMoveHeightPoint separately.
    void SetHeadMoveHeightPointList(const QStringList& list) { headMoveHeightPointList_ = list; }
    QStringList PlotEdgeCornerTypeList() const { return plotEdgeCornerTypeList_; }
    // PlotEdgeCornerType keeps the text it got at construction, so a list without that text needs
    // a new choice as well.
    void SetPlotEdgeCornerTypeList(const QStringList& list) { plotEdgeCornerTypeList_ = list; }

  private:
    // The lists hold texts looked up once at construction; a later change of language does not
    // reach them unless they are set again.
    QStringList headMoveWidthPointList_;
    QStringList headMoveHeightPointList_;
    QStringList plotEdgeCornerTypeList_;
};

}  // namespace ViewModel
