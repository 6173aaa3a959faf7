// The registration-mark tab's options as the plotter model offers them.
#include "ViewModel/TomboTabModel.h"

#include "Data/DataManager.h"

namespace ViewModel {

// The machine information is read once, here; without it the flags keep the starting values given
// in the header.
TomboTabModel::TomboTabModel(QObject* parent) : ObservableModel(parent) {
    ApplyMachineInfo(::Data::DataManager::Instance().ModoInfo.get());
}

// Each part of the information may be missing, and the flags that depend on it then keep their
// current values. Order matters: the combined flags are worked out from the single ones set before
// them.
void TomboTabModel::ApplyMachineInfo(const JsonAccess::Data::MachineInfoJson* info) {
    if (!info) return;
    const auto* type = info->TomboType.get();
    if (type) {
        // Any one of these six mark types offers the normal mode. Teaching and layer marks have
        // their own flags, so a model with only teaching marks shows recognition but not the
        // normal mode.
        const bool normal = type->SquareTombo || type->OutTombo || type->InTombo || type->GravoTombo ||
                            type->GravoCameraTombo || type->FreeTombo;
        SetVisibleTomboRecognize(normal || type->TeachingTombo || type->DesignatedLayerTombo);
        SetVisibleTomboNormal(normal);
        SetVisibleTomboTeaching(type->TeachingTombo);
        SetVisibleTomboLayer(type->DesignatedLayerTombo);
        if (info->TomboDetectInfo) SetVisibleTomboSizeAdjust(info->TomboDetectInfo->SizeAdjust);
        if (info->TomboFunction) SetVisibleTomboIDMode(info->TomboFunction->PatternTombo);
        SetVisibleTeaching(type->TeachingTombo);
    }
    if (const auto* detect = info->TomboDetectType.get()) {
        SetVisibleCopyMethodMulti(detect->MultiCopyTombo);
        SetVisibleCopyMethodHazai(detect->HazaiTombo);
        SetVisibleCopyMethodFull(detect->FullArrangeTombo);
    }
    // Must follow the three flags it combines. It also runs without detection types, then using
    // the values they already hold.
    SetVisibleCopyMethod(VisibleCopyMethodMulti() || VisibleCopyMethodHazai() || VisibleCopyMethodFull());
    if (const auto* search = info->TomboDetectInfo.get()) {
        SetVisibleTomboDetectionlocation1(search->FirstSearchType != Common::TomboSearchPos::None);
        SetVisibleTomboDetectionlocation2(search->SecondSearchType != Common::TomboSearchPos::None);
        // The first row carries its label only when a second row exists.
        SetVisibleTomboDetectionlocation1Label(VisibleTomboDetectionlocation2());
        if (type) SetVisibleTomboDetectionlocation4(type->TeachingTombo);
        // Places 0 to 4 show the search type of the same number, and 6 shows type 5. At most one
        // of the six flags ends up true.
        const int place = Common::ToInt(search->SearchPlaceType);
        SetVisibleTomboSearchType0(place == 0);
        SetVisibleTomboSearchType1(place == 1);
        SetVisibleTomboSearchType2(place == 2);
        SetVisibleTomboSearchType3(place == 3);
        SetVisibleTomboSearchType4(place == 4);
        SetVisibleTomboSearchType5(place == 6);
        // These two places show no search type and hide both positions, whatever was set above;
        // the line after this block then hides the whole section too.
        if (place == 5 || place == 7) {
            SetVisibleTomboDetectionlocation1(false);
            SetVisibleTomboDetectionlocation2(false);
        }
    }
    SetVisibleTomboDetectionlocation(VisibleTomboDetectionlocation1() || VisibleTomboDetectionlocation2());
}

}  // namespace ViewModel
