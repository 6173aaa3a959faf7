// The output tab's picker texts and the options the plotter model offers.
#include "ViewModel/OutputTabModel.h"

#include "Common/TextLookup.h"
#include "Data/DataManager.h"

namespace ViewModel {

namespace {
// Fills the picker lists with looked-up texts, then turns the plotter's capability data into the
// Visible flags. The constructor runs ApplyMachineInfo once with the data manager's information,
// and a later call can apply another. Missing information, or a missing section of it, leaves the
// flags concerned as they stand, which on a new model means shown.
QString text(const char* key) { return QString::fromStdString(Common::TextLookup::GetString(key)); }
}  // namespace

OutputTabModel::OutputTabModel(QObject* parent) : ObservableModel(parent) {
    headMoveWidthPointList_ = {text("HeadMoveOriginType"), text("HeadMoveMaxTypeW")};
    headMoveHeightPointList_ = {text("HeadMoveOriginType"), text("HeadMoveMaxTypeH")};
    plotEdgeCornerTypeList_ = {text("EdgeDetRBType")};
    // Stored without the setter, so no change signal goes out; the value equals the list's single
    // entry, so the picker starts on it.
    m_PlotEdgeCornerType = text("EdgeDetRBType");
    ApplyMachineInfo(::Data::DataManager::Instance().ModoInfo.get());
}

void OutputTabModel::ApplyMachineInfo(const JsonAccess::Data::MachineInfoJson* info) {
    if (!info) return;
    if (const auto* o = info->OutputOption.get()) {
        SetVisibleSort(o->Sort);
        SetVisibleHeadMove(o->HeadWithdrawal);
        // Both capabilities are needed: with OriginRenewal set but HeadWithdrawal not, the option
        // is hidden.
        SetVisibleHeadMoveOriginUpdate(o->HeadWithdrawal && o->OriginRenewal);
        SetVisibleOptimizeStart(o->CutStartPosition);
        SetVisibleOptimizeCutDirect(o->CutDirection);
        SetVisibleRepeatCreasingTool(o->RepeatCreasingTool);
        SetVisibleReverseDirect(o->UseOutside);
        SetVisibleBeforeVacuumON(o->BeforeVacuumOn);
        SetVisibleAfterVacuumOFF(o->AfterVacuumOff);
        SetVisibleSheetFeed(o->SheetFeed);
        SetVisibleAutoCut(o->AutoCut);
        SetVisibleAutoCutDetailCut(o->AutoCut && o->DetailCut);
        SetVisibleLongXDivitionCut(o->LongXDivisionCut);
    }
    if (const auto* a = info->Attribute.get()) {
        // The one milling capability decides both options, so they show or hide together.
        SetVisibleStartEndRevision(a->Milling);
        SetVisibleMicroJoint(a->Milling);
    }
    if (const auto* f = info->FunctionInfo.get()) SetVisiblePlotEdge(f->EdgeMode);
}

}  // namespace ViewModel
