// The editor's three tabs: filling their models from the open preset, writing
// them back, the enabling pass over the editor and its tabs, the copy-count
// limits and the mark layer's name check.
#include <cmath>

#include "Common/TextLookup.h"
#include "Common/Utility.h"
#include "ViewModel/EditViewModel.h"

namespace ViewModel {

namespace jd = JsonAccess::Data;
using Common::Utility;

namespace {
// Search positions 1, 2A, 2B, 3, 4 are the preset's codes 1 to 5.
constexpr Common::TomboSearchPos SearchCodes[] = {Common::TomboSearchPos::Type1, Common::TomboSearchPos::Type2A,
                                                  Common::TomboSearchPos::Type2B, Common::TomboSearchPos::Type3,
                                                  Common::TomboSearchPos::Type4};

// The code-print corners TL, TR, BL, BR of the teaching search positions 1 to 8.
struct Corners {
    // The member order is part of the contract: the table rows and the value built on saving are
    // both brace-initialised as top left, top right, bottom left, bottom right.
    bool tl, tr, bl, br;
    // Memberwise equality lets the save look up the four switches in the table as one value.
    bool operator==(const Corners&) const = default;
};
// A row's index is the preset's teaching code minus one, so reordering rows changes what stored
// presets mean. The eight rows are distinct and have the bottom right corner set in common; a
// combination without that corner matches no row.
constexpr Corners TeachingCorners[] = {
    {false, false, false, true}, {false, true, false, true}, {false, false, true, true}, {false, true, true, true},
    {true, true, true, true},    {true, false, false, true}, {true, true, false, true},  {true, false, true, true}};
}  // namespace

// The preset keeps lengths in millimetres whatever the user sees. Filling the tabs converts
// outwards here, and saving converts back.
double EditViewModel::toDisplay(double millimetres) const {
    return Utility::ConvertUnit(millimetres, Common::Unit::Millimeter, DisplayUnit);
}

double EditViewModel::toMillimetres(double value) const {
    return Utility::ConvertUnit(value, DisplayUnit, Common::Unit::Millimeter);
}

// Besides filling the fields, this text is what textLength compares against to tell an untouched
// field. Both uses have to go through the same formatting, or untouched fields would look edited.
QString EditViewModel::lengthText(double millimetres) const {
    return LayoutTabModel::NumberToText(toDisplay(millimetres));
}

// The stored value serves twice: as the reference for spotting an untouched field and as the
// fallback for unreadable text. With millimetres shown, a stored 12.346 appears as 12.35; left
// alone, it is saved as 12.346, not 12.35.
double EditViewModel::textLength(const QString& text, double stored) const {
    // A text still showing the stored length keeps it exactly (no round trip
    // through the display unit).
    if (text == lengthText(stored)) return stored;
    // Only edited text gets this far. An empty result means the text could not be read as a
    // number, and the preset's length then stays as it was.
    const auto v = LayoutTabModel::ReadNumber(text);
    return v ? toMillimetres(*v) : stored;
}

namespace {
// A shown length back to millimetres; one still showing the stored length keeps it.
double ShownLength(double shown, double stored, Common::Unit unit) {
    // This repeats the conversion made when the tab was filled, so an untouched value compares as
    // the same and is not converted again. Without the check, repeated saves in another unit could
    // let a length drift.
    if (ObservableModel::SameValue(shown, Utility::ConvertUnit(stored, Common::Unit::Millimeter, unit))) return stored;
    return Utility::ConvertUnit(shown, unit, Common::Unit::Millimeter);
}

// For values without a unit, such as magnifications, hence no conversion. A stored 33.333 shown as
// 33.33 is still saved as 33.333; unreadable text also keeps the stored value.
double NumberOr(const QString& text, double stored) {
    if (text == LayoutTabModel::NumberToText(stored)) return stored;
    return LayoutTabModel::ReadNumber(text).value_or(stored);
}

// Counts are typed as whole numbers but stored as doubles. Text that does not read as a whole
// number leaves the stored count in place.
double WholeNumberOr(const QString& text, double stored) {
    if (text == LayoutTabModel::NumberToText(stored)) return stored;
    const auto v = LayoutTabModel::ReadWholeNumber(text);
    return v ? static_cast<double>(*v) : stored;
}
}  // namespace

// ---- Layout ----

bool EditViewModel::PresetDataSetJsonLayout() {
    // The cut settings are a separate part of the preset that may be absent; the fill then reports
    // false before touching the tab. The save makes the same check.
    if (!PresetData || !PresetData->CutSetting) return false;
    const jd::CutSetting& c = *PresetData->CutSetting;
    auto& m = *layoutTab_;
    // This switch is stored with the cut settings but belongs to the editor itself, not the layout
    // tab. ChangeEnable derives many of the tabs' enabled states from it.
    SetCutConditionSettings(c.IsSetCutSetting);
    m.SetWidthOffset(lengthText(c.WidthOffset));
    m.SetHeightOffset(lengthText(c.HeightOffset));
    m.SetWidthMagnification(LayoutTabModel::NumberToText(c.WidthMagnification));
    m.SetHeightMagnification(LayoutTabModel::NumberToText(c.HeightMagnification));
    m.SetUnLockRatioCheck(c.UnLockRatioCheck);
    m.SetWidthCopyCount(LayoutTabModel::NumberToText(c.WidthCopyCount));
    m.SetHeightCopyCount(LayoutTabModel::NumberToText(c.HeightCopyCount));
    m.SetWidthCopyMargin(lengthText(c.WidthCopyMargin));
    m.SetHeightCopyMargin(lengthText(c.HeightCopyMargin));
    // The model carries the rotation as the enum's number and the save casts that number straight
    // back, so the page's choices must stay in step with Common::Rotate.
    m.SetRotation(Common::ToInt(c.Rotate));
    // A yes/no in the preset becomes the choice 0 or 1 on the tab; the save reads any nonzero
    // choice as mirrored.
    m.SetMirror(c.IsMirror ? 1 : 0);
    m.SetOriginLock(c.IsOriginLock);
    m.SetFrame(c.IsFrame);
    m.SetWidthFrameMargin(lengthText(c.WidthFrameMargin));
    m.SetHeightFrameMargin(lengthText(c.HeightFrameMargin));
    m.SetCenterMark(c.IsCenterMark);
    m.SetCornerMark(c.IsCornerMark);
    m.SetMarkSize(lengthText(c.MarkSize));
    return true;
}

// Copies the tab into the preset field by field. Each text is read with the field's old stored
// value as its fallback, so a field must not be overwritten before its own text has been read.
bool EditViewModel::JsonLayoutSetPresetData() {
    if (!PresetData || !PresetData->CutSetting) return false;
    jd::CutSetting& c = *PresetData->CutSetting;
    const auto& m = *layoutTab_;
    c.IsSetCutSetting = CutConditionSettings();
    c.WidthOffset = textLength(m.WidthOffset(), c.WidthOffset);
    c.HeightOffset = textLength(m.HeightOffset(), c.HeightOffset);
    c.UnLockRatioCheck = m.UnLockRatioCheck();
    // A magnification keeps a typed fraction (the fields show two decimals).
    const double width = NumberOr(m.WidthMagnification(), c.WidthMagnification);
    // The lock state was stored just above, so this follows the tab's current choice. While the
    // ratio is locked the height takes the width's value: a width of 150 beside a height text of
    // 80 saves 150 for both.
    c.HeightMagnification = c.UnLockRatioCheck ? NumberOr(m.HeightMagnification(), c.HeightMagnification) : width;
    c.WidthMagnification = width;
    c.WidthCopyCount = WholeNumberOr(m.WidthCopyCount(), c.WidthCopyCount);
    c.HeightCopyCount = WholeNumberOr(m.HeightCopyCount(), c.HeightCopyCount);
    c.WidthCopyMargin = textLength(m.WidthCopyMargin(), c.WidthCopyMargin);
    c.HeightCopyMargin = textLength(m.HeightCopyMargin(), c.HeightCopyMargin);
    c.Rotate = static_cast<Common::Rotate>(m.Rotation());
    c.IsMirror = m.Mirror() != 0;
    c.IsOriginLock = m.OriginLock();
    c.IsFrame = m.Frame();
    c.WidthFrameMargin = textLength(m.WidthFrameMargin(), c.WidthFrameMargin);
    c.HeightFrameMargin = textLength(m.HeightFrameMargin(), c.HeightFrameMargin);
    c.IsCenterMark = m.CenterMark();
    c.IsCornerMark = m.CornerMark();
    c.MarkSize = textLength(m.MarkSize(), c.MarkSize);
    // Marks must fit the frame's smaller margin; below 3 mm there is no room for any.
    const double smaller = c.HeightFrameMargin < c.WidthFrameMargin ? c.HeightFrameMargin : c.WidthFrameMargin;
    // Both sides are in millimetres by now, so the margins have to be stored before this check.
    // Margins of 10 and 5 with a mark of 8 reduce the mark to 5; a mark equal to the smaller
    // margin passes unchanged.
    if (c.MarkSize > smaller) {
        // With margins of 10 and 2 and a mark of 4, both marks are switched off and the size stays
        // 4.
        if (smaller < 3) {
            c.IsCenterMark = false;
            c.IsCornerMark = false;
        } else {
            c.MarkSize = smaller;
        }
    }
    return true;
}

// ---- Registration marks ----

bool EditViewModel::PresetDataSetJsonTombo() {
    // The mark settings sit inside the cut settings, so three levels must exist before anything is
    // filled.
    if (!PresetData || !PresetData->CutSetting || !PresetData->CutSetting->Tombo) return false;
    const jd::Tombo& t = *PresetData->CutSetting->Tombo;
    auto& m = *tomboTab_;
    m.SetTomboRecognize(t.IsTomboMode);
    // The three detection modes are separate switches for one choice. They are cleared first so
    // that a mode left over from an earlier fill cannot stay on beside the new one.
    m.SetTomboNormal(false);
    m.SetTomboTeaching(false);
    m.SetTomboLayer(false);
    // Switching on the plain number lets a code other than 1 or 2 fall into the designated-layer
    // case instead of leaving no mode chosen.
    switch (Common::ToInt(t.TomboDetectionType)) {
        case 1: m.SetTomboNormal(true); break;
        case 2: m.SetTomboTeaching(true); break;
        default:
            m.SetTomboLayer(true);
            // The layer name is optional in the preset; a missing one shows as empty text.
            m.SetTomboLayerName(QString::fromStdString(t.TomboLayerName.value_or(std::string())));
            break;
    }
    m.SetTomboSizeAdjust(t.IsTomboSizeAdjust);
    m.SetTomboIDMode(t.IsPatternTombo);
    m.SetCopyMethodHazai(false);
    m.SetCopyMethodMulti(false);
    m.SetCopyMethodFull(false);
    // The numbers do not follow the order of the switches: 1 is Hazai, 0 is Multi, and whatever
    // else the file holds counts as full arrangement.
    switch (Common::ToInt(t.TomboRepeatType)) {
        case 1: m.SetCopyMethodHazai(true); break;
        case 0: m.SetCopyMethodMulti(true); break;
        default: m.SetCopyMethodFull(true); break;
    }
    m.SetTeachingOffset(toDisplay(t.TeachingOffset));
    m.SetIsTeachingAllFirst(t.IsTeachingAllFirst);
    // Codes 1 to 5 turn on one switch, the reverse of the SearchCodes lookup in the save. Another
    // code leaves all five off, and the save then finds no switch on and keeps the stored code.
    const auto first = Common::ToInt(t.TomboFirstSearchPos);
    m.SetFirstTomboSearchType1(false);
    m.SetFirstTomboSearchType2A(false);
    m.SetFirstTomboSearchType2B(false);
    m.SetFirstTomboSearchType3(false);
    m.SetFirstTomboSearchType4(false);
    switch (first) {
        case 1: m.SetFirstTomboSearchType1(true); break;
        case 2: m.SetFirstTomboSearchType2A(true); break;
        case 3: m.SetFirstTomboSearchType2B(true); break;
        case 4: m.SetFirstTomboSearchType3(true); break;
        case 5: m.SetFirstTomboSearchType4(true); break;
        default: break;
    }
    // The continued search position is handled like the first one, with its own five switches.
    const auto second = Common::ToInt(t.TomboContSearchPos);
    m.SetSecondTomboSearchType1(false);
    m.SetSecondTomboSearchType2A(false);
    m.SetSecondTomboSearchType2B(false);
    m.SetSecondTomboSearchType3(false);
    m.SetSecondTomboSearchType4(false);
    switch (second) {
        case 1: m.SetSecondTomboSearchType1(true); break;
        case 2: m.SetSecondTomboSearchType2A(true); break;
        case 3: m.SetSecondTomboSearchType2B(true); break;
        case 4: m.SetSecondTomboSearchType3(true); break;
        case 5: m.SetSecondTomboSearchType4(true); break;
        default: break;
    }
    const int teaching = Common::ToInt(t.TeachingSearchPos);
    // The range check keeps the index inside the eight-row table. Code 3 reads row 2 and turns on
    // the two bottom corners; a code outside 1 to 8 leaves the model's corners as they were.
    if (teaching >= 1 && teaching <= 8) {
        const Corners& c = TeachingCorners[teaching - 1];
        m.SetCodePrintPosTL(c.tl);
        m.SetCodePrintPosTR(c.tr);
        m.SetCodePrintPosBL(c.bl);
        m.SetCodePrintPosBR(c.br);
    }
    return true;
}

bool EditViewModel::JsonTomboSetPresetData() {
    if (!PresetData || !PresetData->CutSetting || !PresetData->CutSetting->Tombo) return false;
    jd::Tombo& t = *PresetData->CutSetting->Tombo;
    const auto& m = *tomboTab_;
    t.IsTomboMode = m.TomboRecognize();
    // Neither normal nor teaching means the designated layer, matching the default case of the
    // fill.
    t.TomboDetectionType = m.TomboNormal()     ? Common::TomboDetectionType::Normal
                           : m.TomboTeaching() ? Common::TomboDetectionType::TeachingPoint
                                               : Common::TomboDetectionType::DesignatedLayer;
    t.TomboLayerName = m.TomboLayerName().toStdString();
    t.IsTomboSizeAdjust = m.TomboSizeAdjust();
    t.IsPatternTombo = m.TomboIDMode();
    t.TomboRepeatType = m.CopyMethodHazai()   ? Common::TomboRepeatType::Hazai
                        : m.CopyMethodMulti() ? Common::TomboRepeatType::Multi
                                              : Common::TomboRepeatType::FullArrangement;
    // The array order must match SearchCodes, because the position in one is used as the index
    // into the other.
    const bool first[] = {m.FirstTomboSearchType1(), m.FirstTomboSearchType2A(), m.FirstTomboSearchType2B(),
                          m.FirstTomboSearchType3(), m.FirstTomboSearchType4()};
    // The first switch found on decides: 2B is at index 2 and gives Type2B, code 3. With none on,
    // the stored position stays.
    for (int i = 0; i < 5; ++i)
        if (first[i]) {
            t.TomboFirstSearchPos = SearchCodes[i];
            break;
        }
    const bool second[] = {m.SecondTomboSearchType1(), m.SecondTomboSearchType2A(), m.SecondTomboSearchType2B(),
                           m.SecondTomboSearchType3(), m.SecondTomboSearchType4()};
    // The same lookup for the continued search. On a plotter without a second search the result is
    // replaced below, which has to come after both loops so that the newly chosen first position
    // is the one copied.
    for (int i = 0; i < 5; ++i)
        if (second[i]) {
            t.TomboContSearchPos = SearchCodes[i];
            break;
        }
    // A plotter without a second search continues with the first one's position.
    if (MachineInfoData && MachineInfoData->TomboDetectInfo &&
        MachineInfoData->TomboDetectInfo->SecondSearchType == Common::TomboSearchPos::None)
        t.TomboContSearchPos = t.TomboFirstSearchPos;
    // The offset is held by the model as a number in the display unit, not as text, so it goes
    // through ShownLength rather than textLength.
    t.TeachingOffset = ShownLength(m.TeachingOffset(), t.TeachingOffset, DisplayUnit);
    t.IsTeachingAllFirst = m.IsTeachingAllFirst();
    // The values must be listed in the order of the Corners members, or the lookup would match the
    // wrong row.
    const Corners shown{m.CodePrintPosTL(), m.CodePrintPosTR(), m.CodePrintPosBL(), m.CodePrintPosBR()};
    // Reverses the fill: row index plus one is the code, so bottom right alone gives 1 and all
    // four corners give 5. A combination that has no row leaves the stored position unchanged.
    for (int i = 0; i < 8; ++i)
        if (TeachingCorners[i] == shown) {
            t.TeachingSearchPos = static_cast<Common::TomboSearchPos>(i + 1);
            break;
        }
    return true;
}

// Returns true when the name may be saved. The message is written only on failure, so the caller
// should read it only then.
bool EditViewModel::CheckTomboLayerName(std::string& message) const {
    // A name that is not in use is not checked. The flag is set by ChangeEnable, so that pass must
    // have run since the last change of mode for this answer to be right.
    if (!tomboTab_->EnabledTomboLayerName()) return true;
    const QString name = tomboTab_->TomboLayerName();
    // Trimming serves this test alone: a name made of spaces counts as empty, but spaces around a
    // real name are kept and count towards the length.
    if (name.trimmed().isEmpty()) {
        message = Common::TextLookup::GetString("M_TomboLayerNameErr") + Common::TextLookup::GetString("M_NoStringErr");
        return false;
    }
    // QString counts UTF-16 units, so a character outside the basic plane counts as two. A size of
    // 100 passes and 101 fails.
    if (name.size() > TomboLayerNameMaxLength) {
        message =
            Common::TextLookup::GetString("M_TomboLayerNameErr") + Common::TextLookup::GetString("M_OverLengthErr");
        return false;
    }
    return true;
}

// ---- Output ----

bool EditViewModel::PresetDataSetJsonOutput() {
    if (!PresetData || !PresetData->PlotOption) return false;
    // Not const, because the fill also corrects the head move's height point in the open preset
    // itself.
    jd::PlotOption& p = *PresetData->PlotOption;
    auto& m = *outputTab_;
    m.SetSort(p.IsSort);
    m.SetSortAll(false);
    m.SetSortEach(false);
    // Code 0 sorts everything together; other codes count as sorting per group.
    if (Common::ToInt(p.SortType) == 0) m.SetSortAll(true);
    else m.SetSortEach(true);
    m.SetSortChangeCutStart(p.IsSortChangeCutStart);
    // Head move, plot edge, auto cut and long division cut are optional parts. Where one is
    // missing, its fields on the tab keep their present values.
    if (p.HeadMove) {
        jd::HeadMove& h = *p.HeadMove;
        m.SetHeadMove(h.IsHeadMove);
        // The picker works with the enum's text. The save turns it back with FromStr, so the texts
        // offered on the page have to be ones that ToStr and FromStr share.
        m.SetHeadMoveWidthPoint(QString::fromStdString(Common::HeadMovePointEnum::ToStr(h.HeadMoveWidthPoint)));
        m.SetHeadMoveWidthLen(toDisplay(h.HeadMoveWidthLen));
        // Files hold 1 for the maximum of either axis; the height's maximum is 2.
        if (h.HeadMoveHeightPoint == Common::HeadMovePoint::MaxWidth)
            h.HeadMoveHeightPoint = Common::HeadMovePoint::MaxHeight;
        // Read after the correction above, so the picker receives the height's own maximum and not
        // the width's.
        m.SetHeadMoveHeightPoint(QString::fromStdString(Common::HeadMovePointEnum::ToStr(h.HeadMoveHeightPoint)));
        m.SetHeadMoveHeightLen(toDisplay(h.HeadMoveHeightLen));
        m.SetHeadMoveOriginUpdate(h.IsHeadMoveOriginUpdate);
    }
    m.SetOptimizeStart(p.IsOptimizeStart);
    m.SetOptimizeCutDirect(p.IsOptimizeCutDirect);
    if (p.PlotEdge) {
        m.SetPlotEdgeMode(p.PlotEdge->IsPlotEdgeMode);
        m.SetEdgeXYCorner(false);
        m.SetEdgeXCorner(false);
        m.SetEdgeYCorner(false);
        m.SetEdgeCorner(false);
        // Codes 1 to 3 name a specific process; the rest, including unknown codes, select the
        // plain corner.
        switch (Common::ToInt(p.PlotEdge->PlotEdgeProcType)) {
            case 1: m.SetEdgeXYCorner(true); break;
            case 2: m.SetEdgeXCorner(true); break;
            case 3: m.SetEdgeYCorner(true); break;
            default: m.SetEdgeCorner(true); break;
        }
    }
    m.SetReverseDirect(p.IsReverseDirect);
    m.SetBeforeVacuumON(p.IsBeforeVacuumOn);
    m.SetAfterVacuumOFF(p.IsAfterVacuumOff);
    m.SetSheetFeed(p.IsSheetFeed);
    if (p.AutoCut) {
        m.SetAutoCut(p.AutoCut->IsAutoCut);
        m.SetAutoCutSize(toDisplay(p.AutoCut->AutoCutSize));
        m.SetAutoCutDetailCut(p.AutoCut->IsAutoCutDetailCut);
    }
    if (p.LongXDivitionCut) {
        const auto& l = *p.LongXDivitionCut;
        m.SetLongXDivisionCut(l.IsLongXDivisionCut);
        m.SetLongXDivDivisionLeng(toDisplay(l.LongXDivDivisionLeng));
        m.SetLongXDivCrossCutLeng(toDisplay(l.LongXDivCrossCutLeng));
        m.SetLongXDivOriginRenewal(l.IsLongXDivOriginRenewal);
        m.SetLongXDivWidthAdder(toDisplay(l.LongXDivWidthAdder));
    }
    m.SetRepeatCreasingTool(p.IsRepeatCreasingTool);
    m.SetStartEndRevision(p.IsStartEndRevision);
    m.SetMicroJoint(p.IsMicroJoint);
    // The count's fraction is dropped; a count past the integer range is no count.
    const double joints = std::trunc(p.JointNum);
    // The test comes before the cast because converting NaN, infinity or an out-of-range double to
    // int is undefined in C++. So 3.9 gives 3, while NaN or 3000000000 gives 0.
    m.SetJointNum(std::isfinite(joints) && std::fabs(joints) < 2147483647.0 ? static_cast<int>(joints) : 0);
    m.SetJointLength(toDisplay(p.JointLength));
    m.SetJointHight(toDisplay(p.JointHeight));
    m.SetJointPause(p.IsJointPause);
    return true;
}

bool EditViewModel::JsonOutputSetPresetData() {
    if (!PresetData || !PresetData->PlotOption) return false;
    jd::PlotOption& p = *PresetData->PlotOption;
    const auto& m = *outputTab_;
    const auto unit = DisplayUnit;
    p.IsSort = m.Sort();
    p.SortType = m.SortAll() ? Common::SortType::All : Common::SortType::PerGroup;
    p.IsSortChangeCutStart = m.SortChangeCutStart();
    // An absent optional part is skipped, not created, so the preset still lacks it after the
    // save.
    if (p.HeadMove) {
        auto& h = *p.HeadMove;
        h.IsHeadMove = m.HeadMove();
        h.HeadMoveWidthPoint = Common::HeadMovePointEnum::FromStr(m.HeadMoveWidthPoint().toStdString());
        h.HeadMoveWidthLen = ShownLength(m.HeadMoveWidthLen(), h.HeadMoveWidthLen, unit);
        h.HeadMoveHeightPoint = Common::HeadMovePointEnum::FromStr(m.HeadMoveHeightPoint().toStdString());
        h.HeadMoveHeightLen = ShownLength(m.HeadMoveHeightLen(), h.HeadMoveHeightLen, unit);
        h.IsHeadMoveOriginUpdate = m.HeadMoveOriginUpdate();
    }
    p.IsOptimizeStart = m.OptimizeStart();
    p.IsOptimizeCutDirect = m.OptimizeCutDirect();
    if (p.PlotEdge) {
        auto& e = *p.PlotEdge;
        e.IsPlotEdgeMode = m.PlotEdgeMode();
        // The corner type is not taken from the tab; a preset with a plot edge part is saved with
        // this fixed value.
        e.PlotEdgeCornerType = Common::EdgeCornerType::RightBottom;
        // The switches are tested in turn and the first one on wins; with none of the three on,
        // the result is Corner, as in the fill's default case.
        e.PlotEdgeProcType = m.EdgeXYCorner()  ? Common::EdgeProcType::XY
                             : m.EdgeXCorner() ? Common::EdgeProcType::X
                             : m.EdgeYCorner() ? Common::EdgeProcType::Y
                                               : Common::EdgeProcType::Corner;
    }
    p.IsReverseDirect = m.ReverseDirect();
    p.IsBeforeVacuumOn = m.BeforeVacuumON();
    p.IsAfterVacuumOff = m.AfterVacuumOFF();
    p.IsSheetFeed = m.SheetFeed();
    if (p.AutoCut) {
        p.AutoCut->IsAutoCut = m.AutoCut();
        p.AutoCut->AutoCutSize = ShownLength(m.AutoCutSize(), p.AutoCut->AutoCutSize, unit);
        p.AutoCut->IsAutoCutDetailCut = m.AutoCutDetailCut();
    }
    if (p.LongXDivitionCut) {
        auto& l = *p.LongXDivitionCut;
        l.IsLongXDivisionCut = m.LongXDivisionCut();
        l.LongXDivDivisionLeng = ShownLength(m.LongXDivDivisionLeng(), l.LongXDivDivisionLeng, unit);
        l.LongXDivCrossCutLeng = ShownLength(m.LongXDivCrossCutLeng(), l.LongXDivCrossCutLeng, unit);
        l.IsLongXDivOriginRenewal = m.LongXDivOriginRenewal();
        l.LongXDivWidthAdder = ShownLength(m.LongXDivWidthAdder(), l.LongXDivWidthAdder, unit);
    }
    p.IsRepeatCreasingTool = m.RepeatCreasingTool();
    p.IsStartEndRevision = m.StartEndRevision();
    p.IsMicroJoint = m.MicroJoint();
    // The model holds an integer, so a stored 3.9 comes back as 3. Unlike the lengths, the count
    // has no check that keeps the stored value.
    p.JointNum = m.JointNum();
    p.JointLength = ShownLength(m.JointLength(), p.JointLength, unit);
    p.JointHeight = ShownLength(m.JointHight(), p.JointHeight, unit);
    p.IsJointPause = m.JointPause();
    return true;
}

// ---- Enabling pass and limits ----

void EditViewModel::ChangeUI() {
    // The pass does nothing while IsLoading is set, so code that sets it has to call this again
    // after clearing it to bring the flags up to date. The machine data is required because the
    // head move rule depends on it.
    if (!layoutTab_ || !tomboTab_ || !outputTab_ || !MachineInfoData || IsLoading) return;
    // ChangeThreshold asks the marks tab whether recognition is on, so the enabling pass has to
    // settle that tab's flags first.
    ChangeEnable();
    ChangeThreshold();
}

// One pass from top to bottom, so the order of the statements matters. The marks tab comes first
// because the layout and output rules depend on its recognition and copy method.
void EditViewModel::ChangeEnable() {
    const bool ccs = CutConditionSettings();
    // There must be something to apply: cut conditions, or favourites that are both switched on
    // and allowed by EnabledFavoriteCheck.
    SetEnabledOKBtn(ccs || (FavoriteSettings() && EnabledFavoriteCheck()));

    // Each rule reads the flags as the rules before it left them.
    auto& t = *tomboTab_;
    t.SetEnabledTomboRecognize(ccs);
    // These are lambdas rather than stored values so that each call sees the flags as they stand
    // at that moment, including those set a line earlier.
    auto recognition = [&] { return t.RecognitionOn(); };
    // A mode counts only when it is chosen, visible for the machine and enabled; a chosen mode
    // that is hidden or disabled has no effect on the rules below.
    auto normalMode = [&] { return t.TomboNormal() && t.VisibleTomboNormal() && t.EnabledTomboNormal(); };
    auto teachingMode = [&] { return t.TomboTeaching() && t.VisibleTeaching() && t.EnabledTomboTeaching(); };
    auto layerMode = [&] { return t.TomboLayer() && t.VisibleTomboLayer() && t.EnabledTomboLayer(); };
    // The three modes are enabled before anything asks for the active mode, since the mode tests
    // read these very flags.
    t.SetEnabledTomboNormal(recognition());
    t.SetEnabledTomboTeaching(recognition());
    t.SetEnabledTomboLayer(recognition());
    t.SetEnabledTomboLayerName(layerMode());
    t.SetEnabledTomboSizeAdjust(recognition());
    t.SetEnabledTomboIDMode(recognition());
    // Teaching mode takes the copy method out of the user's hands, even with recognition on.
    t.SetEnabledCopyMethod(recognition() && !teachingMode());
    t.SetEnabledDetectionSection(recognition() && normalMode());
    t.SetEnabledDetectionSection2(recognition() && normalMode());
    t.SetEnabledCodePrintPos(teachingMode());
    t.SetEnabledTeachingOffset(teachingMode());
    t.SetEnabledIsTeachingAllFirst(teachingMode());

    auto& l = *layoutTab_;
    l.SetEnabledOffset(!recognition());
    l.SetEnabledRatioCheck(!recognition());
    l.SetEnabledMagnification(!recognition());
    // The height magnification needs the ratio unlocked and the ratio check itself enabled, so
    // this must follow the line that sets EnabledRatioCheck. With recognition on it is disabled
    // even if the ratio is unlocked.
    l.SetEnabledMagnificationY(l.UnLockRatioCheck() && l.EnabledRatioCheck());
    l.SetEnabledCopyCountX(ccs);
    // Recognition with the Hazai method disables the height count, while the margins below are
    // also disabled by full arrangement. With recognition and full arrangement, the height count
    // can therefore still be edited but the margins cannot.
    l.SetEnabledCopyCountY(!(recognition() && t.HazaiCopyOn()));
    l.SetEnabledCopyMargin(!(recognition() && (t.HazaiCopyOn() || t.FullCopyOn())));
    l.SetEnabledRotation(ccs);
    l.SetEnabledMirror(ccs);
    l.SetEnabledOriginLock(!recognition());
    l.SetEnabledFrame(!recognition());
    // Reads the enabled flag set just above, so the margin and mark rules follow recognition as
    // well as the frame switch.
    auto frameOn = [&] { return l.Frame() && l.VisibleFrame() && l.EnabledFrame(); };
    l.SetEnabledFrameMargin(frameOn());
    l.SetEnabledCenterMark(frameOn());
    l.SetEnabledCornerMark(frameOn());
    // One size serves both kinds of mark, so either is enough to enable it. The two mark flags
    // have to be set before this.
    l.SetEnabledMarkSize((l.CenterMark() && l.VisibleFrame() && l.EnabledCenterMark()) ||
                         (l.CornerMark() && l.VisibleFrame() && l.EnabledCornerMark()));

    auto& o = *outputTab_;
    o.SetEnabledSort(ccs);
    auto sortOn = [&] { return o.Sort() && o.VisibleSort() && o.EnabledSort(); };
    o.SetEnabledSortAll(sortOn());
    o.SetEnabledSortEach(sortOn());
    o.SetEnabledSortChangeCutStart(sortOn());
    // Missing machine attributes count as a plotter without print and cut.
    const bool printCut = MachineInfoData && MachineInfoData->Attribute && MachineInfoData->Attribute->PrintCut;
    const bool autoCutOn = o.AutoCut() && o.VisibleAutoCut() && o.EnabledAutoCut();
    const bool longCutOn = o.LongXDivisionCut() && o.VisibleLongXDivitionCut() && o.EnabledLongXDivisionCut();
    // Auto cut and long division cut each rule out the head move. Recognition does too, except on
    // a print and cut machine: there, with neither cut active, it stays enabled while marks are
    // recognised.
    o.SetEnabledHeadMove(!autoCutOn && (printCut || !recognition()) && !longCutOn);
    o.SetEnabledHeadMoveSetting(o.HeadMove() && o.VisibleHeadMove() && o.EnabledHeadMove());
    // Changing the cut start rules out both optimisations below. It depends on the sort flags, so
    // those have to be set first.
    auto cutStartOn = [&] { return o.SortChangeCutStart() && o.VisibleSort() && o.EnabledSortChangeCutStart(); };
    o.SetEnabledOptimizeStart(!cutStartOn());
    o.SetEnabledOptimizeCutDirect(!cutStartOn());
    o.SetEnabledPlotEdgeMode(!recognition());
    o.SetEnabledPlotEdgeModeSetting(o.PlotEdgeMode() && o.VisiblePlotEdge() && o.EnabledPlotEdgeMode());
    o.SetEnabledReverseDirect(ccs);
    o.SetEnabledBeforeVacuumON(ccs);
    o.SetEnabledAfterVacuumOFF(ccs);
    o.SetEnabledSheetFeed(!recognition());
    o.SetEnabledAutoCut(!(recognition() && (t.HazaiCopyOn() || t.FullCopyOn())));
    o.SetEnabledAutoCutSetting(o.AutoCut() && o.VisibleAutoCut() && o.EnabledAutoCut());
    o.SetEnabledLongXDivisionCut(!recognition());
    o.SetEnabledLongXDivisionCutSetting(o.LongXDivisionCut() && o.VisibleLongXDivitionCut() &&
                                        o.EnabledLongXDivisionCut());
    // A third level of dependence: the origin renewal setting needs its own switch and the
    // division cut's settings to be enabled, so it must come after them.
    o.SetEnabledLongXDivOriginRenewalSetting(o.LongXDivOriginRenewal() && o.VisibleLongXDivitionCut() &&
                                             o.EnabledLongXDivisionCutSetting());
    o.SetEnabledRepeatCreasingTool(ccs);
    o.SetEnabledStartEndRevision(ccs);
    o.SetEnabledMicroJoint(ccs);
    o.SetEnabledMicroJointSetting(o.MicroJoint() && o.VisibleMicroJoint() && o.EnabledMicroJoint());
}

void EditViewModel::ChangeThreshold() {
    auto& l = *layoutTab_;
    // Without recognition both axes share one limit, and the typed counts are left alone.
    if (!tomboTab_->RecognitionOn()) {
        l.SetWidthCopyCountMaximum(CopyMaximum);
        l.SetHeightCopyCountMaximum(CopyMaximum);
        return;
    }
    l.SetWidthCopyCountMaximum(RecognizedWidthCopyMaximum);
    l.SetHeightCopyCountMaximum(RecognizedHeightCopyMaximum);
    // A count past the limit becomes the limit; a text that is no number is left
    // for the field to show (the save keeps the stored count for it).
    const auto width = LayoutTabModel::ReadWholeNumber(l.WidthCopyCount());
    // A width of 150 becomes 99, while 99 itself stays. The field's text is changed, so the save
    // reads the limited count, and switching recognition off later does not bring 150 back.
    if (width && *width > RecognizedWidthCopyMaximum) l.SetWidthCopyCount(QString::number(RecognizedWidthCopyMaximum));
    const auto height = LayoutTabModel::ReadWholeNumber(l.HeightCopyCount());
    // The height has its own, much larger limit: 12000 becomes 9999.
    if (height && *height > RecognizedHeightCopyMaximum)
        l.SetHeightCopyCount(QString::number(RecognizedHeightCopyMaximum));
}

}  // namespace ViewModel
