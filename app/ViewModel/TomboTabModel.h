// The registration-mark tab's state as its controls show it: recognition, the
// mark mode with the layer's name, size adjustment, ID marks, the copy method,
// the first and second search positions and the teaching options; which of them
// the plotter model offers (fixed when the model is made), and which are usable
// (set by the editor's enabling pass). Filled and read by the editor.
#pragma once

#include <QStringList>

#include "ViewModel/ObservableModel.h"

namespace JsonAccess::Data {
class MachineInfoJson;
}

namespace ViewModel {

class TomboTabModel : public ObservableModel {
    Q_OBJECT
    Q_PROPERTY(QStringList TomboLayerList READ TomboLayerList CONSTANT)

    RAVLIN_OBSERVABLE(bool, VisibleTomboRecognize, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboNormal, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboTeaching, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboLayer, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboSizeAdjust, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboIDMode, true)
    RAVLIN_OBSERVABLE(bool, VisibleCopyMethod, true)
    RAVLIN_OBSERVABLE(bool, VisibleCopyMethodMulti, true)
    RAVLIN_OBSERVABLE(bool, VisibleCopyMethodHazai, true)
    RAVLIN_OBSERVABLE(bool, VisibleCopyMethodFull, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboDetectionlocation, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboDetectionlocation1, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboDetectionlocation1Label, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboDetectionlocation2, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboSearchType0, false)
    RAVLIN_OBSERVABLE(bool, VisibleTomboSearchType1, false)
    RAVLIN_OBSERVABLE(bool, VisibleTomboSearchType2, false)
    RAVLIN_OBSERVABLE(bool, VisibleTomboSearchType3, false)
    RAVLIN_OBSERVABLE(bool, VisibleTomboSearchType4, false)
    RAVLIN_OBSERVABLE(bool, VisibleTomboSearchType5, false)
    RAVLIN_OBSERVABLE(bool, VisibleTeaching, true)
    RAVLIN_OBSERVABLE(bool, VisibleTomboDetectionlocation4, true)

    RAVLIN_OBSERVABLE(bool, TomboRecognize, true)
    RAVLIN_OBSERVABLE(bool, TomboNormal, true)
    RAVLIN_OBSERVABLE(bool, TomboTeaching, false)
    RAVLIN_OBSERVABLE(bool, TomboLayer, false)
    RAVLIN_OBSERVABLE(QString, TomboLayerName, QString(""))
    RAVLIN_OBSERVABLE(bool, TomboSizeAdjust, true)
    RAVLIN_OBSERVABLE(bool, TomboIDMode, true)
    RAVLIN_OBSERVABLE(int, CopyMethod, 0)
    RAVLIN_OBSERVABLE(bool, CopyMethodHazai, false)
    RAVLIN_OBSERVABLE(bool, CopyMethodMulti, false)
    RAVLIN_OBSERVABLE(bool, CopyMethodFull, false)
    RAVLIN_OBSERVABLE(bool, FirstTomboSearchType1, false)
    RAVLIN_OBSERVABLE(bool, FirstTomboSearchType2A, false)
    RAVLIN_OBSERVABLE(bool, FirstTomboSearchType2B, false)
    RAVLIN_OBSERVABLE(bool, FirstTomboSearchType3, false)
    RAVLIN_OBSERVABLE(bool, FirstTomboSearchType4, false)
    RAVLIN_OBSERVABLE(bool, SecondTomboSearchType1, false)
    RAVLIN_OBSERVABLE(bool, SecondTomboSearchType2A, false)
    RAVLIN_OBSERVABLE(bool, SecondTomboSearchType2B, false)
    RAVLIN_OBSERVABLE(bool, SecondTomboSearchType3, false)
    RAVLIN_OBSERVABLE(bool, SecondTomboSearchType4, false)
    RAVLIN_OBSERVABLE(double, TeachingOffset, 0.0)
    RAVLIN_OBSERVABLE(bool, CodePrintPosTL, false)
    RAVLIN_OBSERVABLE(bool, CodePrintPosTR, false)
    RAVLIN_OBSERVABLE(bool, CodePrintPosBL, false)
    RAVLIN_OBSERVABLE(bool, CodePrintPosBR, false)
    RAVLIN_OBSERVABLE(bool, IsTeachingAllFirst, false)

    RAVLIN_OBSERVABLE(bool, EnabledTomboRecognize, true)
    RAVLIN_OBSERVABLE(bool, EnabledTomboNormal, true)
    RAVLIN_OBSERVABLE(bool, EnabledTomboTeaching, true)
    RAVLIN_OBSERVABLE(bool, EnabledTomboLayer, true)
    RAVLIN_OBSERVABLE(bool, EnabledTomboLayerName, true)
    RAVLIN_OBSERVABLE(bool, EnabledTomboSizeAdjust, true)
    RAVLIN_OBSERVABLE(bool, EnabledTomboIDMode, true)
    RAVLIN_OBSERVABLE(bool, EnabledCopyMethod, true)
    RAVLIN_OBSERVABLE(bool, EnabledDetectionSection, true)
    RAVLIN_OBSERVABLE(bool, EnabledDetectionSection2, true)
    RAVLIN_OBSERVABLE(bool, EnabledTeachingOffset, true)
    RAVLIN_OBSERVABLE(bool, EnabledCodePrintPos, true)
    RAVLIN_OBSERVABLE(bool, EnabledIsTeachingAllFirst, false)

  public:
    // Visibility from the machine information the data manager holds.
    explicit TomboTabModel(QObject* parent = nullptr);
    // The same from a given machine information (none: every flag as it starts).
    void ApplyMachineInfo(const JsonAccess::Data::MachineInfoJson* info);

    QStringList TomboLayerList() const { return tomboLayerList_; }
    void SetTomboLayerList(const QStringList& list) { tomboLayerList_ = list; }

    // The states the other tabs' rules read: value, visibility and enabling all true.
    bool RecognitionOn() const { return TomboRecognize() && VisibleTomboRecognize() && EnabledTomboRecognize(); }
    bool HazaiCopyOn() const { return CopyMethodHazai() && VisibleCopyMethodHazai() && EnabledCopyMethod(); }
    bool FullCopyOn() const { return CopyMethodFull() && VisibleCopyMethodFull() && EnabledCopyMethod(); }

  private:
    QStringList tomboLayerList_;
};

}  // namespace ViewModel
