// The condition grid of the tool setup dialog: one row per item of the
// condition dialog type, three pass columns. Loading fills a column from the
// condition tree; committing writes every row of every shown pass back as
// text. The grid never writes files.
#include "toolsetup/ToolSetupInternal.h"

#include "conditions/CoatingDB.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionNumbers.h"
#include "conditions/PerfCondition.h"
#include "conditions/ToolTags.h"
#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/SettingPredicates.h"
#include "toolkit/ToolkitEnv.h"
#include "core/ConditionTypes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace toolsetup;

namespace {

// ---- Popup entries and stored values ---------------------------------------------

using List = std::vector<const char*>;

const List kKTDirection = {"<kMediaOutToInText>", "<kMediaInToOutText>"};
const List kKTPosition = {"<kMediaFromEndText>", "<kMediaFromStartText>"};
const List kUpDown = {"<kMediaUpCutText>", "<kMediaDownCutText>"};

// Gives the popup's entries in display order, as tags or plain texts; MakeListItem translates them
// and numbers them from 1. A type or item without a list gives an empty one, and the popup then
// starts without entries.
List PopupEntries(int16_t type, int16_t item) {
    static const List kCT5 = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "PIN", "HLF"};
    static const List kCT3 = {"PEN", "CT1", "CT2", "CT3", "HLF"};
    static const List kCT7 = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "CT6", "CT7"};
    static const List kCT6 = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "CT6", "CRE"};
    static const List kNumbers = {"1", "2", "3", "4", "5", "6"};
    static const List kDpi = {"<kMediaDpiUnspecifiedText>",
                              "50",
                              "75",
                              "100",
                              "200",
                              "300",
                              "400",
                              "500",
                              "600",
                              "800",
                              "1000",
                              "1200",
                              "2400",
                              "3600"};
    switch (type) {
        case kVRType: return item == 0 ? kCT5 : List{};
        case kPZNType: return item == 0 ? kCT3 : List{};
        case kVR4Type:
        case kVRHSType:
        case kEVRHSType:
        case kVRHS4Type: return item == 0 ? kCT7 : List{};
        case kVRNBType: return item == 0 ? kCT6 : List{};
        case kKTType:
        case kKT6CutType:
        case kKTJType:
        case kKT48Type:
            if (item == 19) return kKTDirection;
            if (item == 22) return kKTPosition;
            if (item != 0) return {};
            if (type == kKTType) return kNumbers;
            {
                // These three types share the numbers and most tool names. kKTJType has its own
                // theta cutter tag and no R cutter, which leaves it with 11 entries against 12 for
                // the other two.
                List tools = kNumbers;
                tools.push_back("<kMediaKTToolPenText>");
                tools.push_back("<kMediaKTToolSwivelText>");
                tools.push_back(type == kKTJType ? "<kMediaKTJToolThetaCutterText>" : "<kMediaKTToolThetaCutterText>");
                if (type != kKTJType) tools.push_back("<kMediaKTToolRCutterText>");
                tools.push_back("<kMediaKTToolRecCutterText>");
                tools.push_back("<kMediaKTToolRollerText>");
                return tools;
            }
        case kKT6PType:
            if (item == 0) return {"<kMediaKTToolMillingText>"};
            return item == 5 ? kUpDown : List{};
        case kBOFQType: return item == 27 ? kDpi : List{};
        case kDKTType:
            if (item == 29)
                return {"<kMediaCoatingRoundSprayText>", "<kMediaCoatingFlatSprayText>",
                        "<kMediaCoatingSmallRoundSprayText>", "<kMediaCoatingNeedleCoatText>",
                        "<kMediaCoatingFilmCoatText>"};
            if (item == 34)
                return {"<kMediaCoatingFillOnlyText>", "<kMediaCoatingFrameOnlyText>",
                        "<kMediaCoatingFrameAfterFillText>", "<kMediaCoatingFillAfterFrameText>"};
            if (item == 35) return {"<kMediaCoatingHorizontalText>", "<kMediaCoatingVerticalText>"};
            if (item == 36) return {"<kMediaCoatingConstSpeedText>", "<kMediaCoatingNotConstSpeedText>"};
            return {};
        case kKTWPType:
            if (item == 0) return {"<kMediaKTWToolRouterText>"};
            if (item == 5) return kUpDown;
            return item == 54 ? List{"<kMediaKTWUnitDText>"} : List{};
        case kKTWCutType:
            if (item == 0) {
                List tools;
                for (int i = 0; i < 20; ++i)
                    if (i != 4) tools.push_back(KTWToolTag(i));
                return tools;
            }
            if (item == 19) return kKTDirection;
            if (item == 22) return kKTPosition;
            if (item == 54)
                return {"<kMediaKTWUnitAText>", "<kMediaKTWUnitBText>", "<kMediaKTWUnitCText>", "<kMediaKTWUnitDText>"};
            if (item == 55) return {"<kMediaVCutSingleRightText>", "<kMediaVCutDoubleText>", "<kMediaVCutTripleText>"};
            return {};
        default: return {};
    }
}

// Decides whether column 1 gets a plus button. For the other types SwitchShowHide keeps that
// button hidden while column 1 is shown.
bool MultiPass(int16_t type) {
    switch (type) {
        case kKTType:
        case kKT6CutType:
        case kKT6PType:
        case kKTJType:
        case kKT48Type:
        case kBOSWType:
        case kKTWPType:
        case kKTWCutType: return true;
        default: return false;
    }
}

// Condition types whose popups store values, not the shown texts.
bool StoresValues(int16_t type) {
    // UpdateChangedValue asks this for plain text rows alone. The direction and position of a
    // divide cut are converted for every type that has them.
    return type == kKT6CutType || type == kKT6PType || type == kBOFQType || type == kDKTType || type == kKTWPType ||
           type == kKTWCutType;
}

double Scale() { return ToolkitScaleFactor(); }

// The right and bottom edges are scaled from the sums, not from the width and height, so
// neighbouring items meet without gaps after truncation. At scale 1.5, x 27 and width 199 give 40
// and 339.
ADMRect ScaledRect(double x, double y, double w, double h) {
    const double s = Scale();
    return ADMRect{static_cast<int32_t>(x * s), static_cast<int32_t>(y * s), static_cast<int32_t>((x + w) * s),
                   static_cast<int32_t>((y + h) * s)};
}

float ParseLimit(const char* text) {
    // Starting at 0 gives a defined result should the parser leave v unwritten.
    float v = 0;
    ParseConditionFloat(text, &v);
    return v;
}

bool IsRow(const ConditionItemRecord& rec, const char* element) { return std::strcmp(rec.element, element) == 0; }

// Sub-rows of the theta, divide-cut and flute headers: written with their header.
bool IsSubRow(int16_t item) {
    // The loops in SetToolToCondition and UpdateChangedValue pass over these float rows, because
    // the header row fills and stores them in one go. The integer and text sub-rows are skipped
    // there by their own item tests.
    return (item >= 11 && item <= 17) || (item >= 19 && item <= 23) || (item >= 59 && item <= 61);
}

// Reals for which -1.0 is an ordinary value.
bool MinusOneIsValue(int16_t item) {
    switch (item) {
        case 40:  // MisalignmentCorrect
        case 38:  // CoatingFillOffset
        case 39:  // CoatingFrameOffset
        case 52:  // SpeedAdjust
        case 53:  // PitchAdjust
        case 7:   // ZPosition
        case 57:  // VCutZ
        case 56:  // VCutOffset
            return true;
        default: return false;
    }
}

int16_t CurrentType() { return GetCutConditionType(); }

// The Thickness row's default and maximum (for the work-top Z origin).
float gThicknessDefault = 0, gThicknessMax = 0;

// Sets precision and limits from the row's table texts. addToLimits moves both limits of a real
// row by the same amount; integer rows ignore it.
void SetSpinRange(ADMItemRef item, const ConditionItemRecord& rec, float add = 0, float addToLimits = 0) {
    if (rec.kind == kItemInteger) {
        int16_t lo = 0, hi = 0;
        ParseConditionShort(rec.minimum, &lo);
        ParseConditionShort(rec.maximum, &hi);
        sADMItem->SetPrecision(item, 0);
        sADMItem->SetMinIntValue(item, lo);
        sADMItem->SetMaxIntValue(item, hi);
    } else {
        sADMItem->SetPrecision(item, rec.decimals);
        sADMItem->SetMinFloatValue(item, ParseLimit(rec.minimum) + addToLimits);
        sADMItem->SetMaxFloatValue(item, ParseLimit(rec.maximum) + addToLimits);
    }
    (void)add;
}

float RowDefault(const ConditionItemRecord& rec) {
    float v = ParseLimit(rec.defaultValue);
    // With the origin at the work top, Z is shown as stored value plus thickness, so the default
    // moves as well: a default of -1 with a thickness default of 3 shows as 2.
    if (IsGlobalValueWorkTopZOrigin() && (IsRow(rec, "ZPosition") || IsRow(rec, "FluteZPosition")))
        v += gThicknessDefault;
    return v;
}

void SetNumber(ADMItemRef item, const ConditionItemRecord& rec, float v) {
    // Integer rows round to the nearest whole number, halves away from zero, so 2.5 becomes 3 and
    // not 2 as a plain cast would give.
    if (rec.kind == kItemInteger) sADMItem->SetIntValue(item, static_cast<int32_t>(std::lround(v)));
    else sADMItem->SetFloatValue(item, v);
}

void SetShownText(ADMDialogRef d, int32_t id, const char* tag) {
    const std::string shown = Tag2Msg(tag);
    ADMItemRef item = Item(d, id);
    if (!item) return;
    if (std::strcmp(sADMItem->GetItemType(item), kADMPopupListType) == 0) {
        // When no entry of the popup matches, the text is set directly, so a stored value outside
        // the list is still shown.
        if (!SelectPopupText(d, id, shown)) sADMItem->SetText(item, shown.c_str());
    } else {
        sADMItem->SetText(item, shown.c_str());
    }
}

// A mapped popup value of a column (direction or position sub-rows, tools).
std::string StoredText(int16_t item, const std::string& shown, bool mapped) {
    // Types that store the shown text keep it as it is; the others have it looked up in the tool
    // tables for the current type and item.
    if (!mapped) return shown;
    return TableChar2TableNumber(CurrentType(), item, shown.c_str());
}

void LabelDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    sADMDrawer->Clear(drawer);
    const ADMRGBColor grey{0xC000, 0xC000, 0xC000};
    sADMDrawer->SetRGBColor(drawer, &grey);
    sADMDrawer->DrawRect(drawer, &r);
    char text[128] = {};
    sADMItem->GetText(item, text, sizeof text);
    sADMDrawer->SetADMColor(drawer, ToolkitIsDark() ? 1 : 0);
    const double s = Scale();
    const ADMRect fit{0, 0, r.right - r.left - static_cast<int32_t>(6 * s), r.bottom};
    // A label wider than its item less 6 scaled units is drawn in font 2 instead of font 0. The
    // margin of 3 units on the left is part of those 6.
    sADMDrawer->SetFont(drawer, sADMDrawer->GetTextWidth(drawer, text) > fit.right ? 2 : 0);
    const ADMPoint at{r.left + static_cast<int32_t>(3 * s), r.top + static_cast<int32_t>(3 * s)};
    sADMDrawer->DrawText(drawer, text, &at);
}

void HeadingDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    const ADMRGBColor blue{0, 0, 0x8FFF};
    sADMDrawer->SetRGBColor(drawer, &blue);
    sADMDrawer->FillRect(drawer, &r);
    char text[32] = {};
    sADMItem->GetText(item, text, sizeof text);
    sADMDrawer->SetADMColor(drawer, ToolkitIsDark() ? 0 : 1);
    sADMDrawer->DrawTextCentered(drawer, text, &r);
}

}  // namespace

// ---- Creating the rows ----------------------------------------------------------------------

void MakeListItem(ADMDialogRef d) {
    // Creates a label, three check boxes and three values for each table row, including those the
    // table hides, so that later lookups by row and column find an item. The loop ends at the
    // table's end record or at kMaxRows. What the items show here are defaults; SetToolToCondition
    // puts in the stored values.
    const ConditionItemRecord* rows = Rows();
    if (!rows) return;
    const int16_t type = CurrentType();
    const int16_t dialogType = GetCutConditionDialogType();
    // Place 0 is filler, because columns count from 1.
    static const double kBoxX[] = {0, 263, 401, 540};
    static const double kValueX[] = {0, 288, 426, 565};
    // Cleared because the label belongs to the dialog being built; the pointer is set again below
    // if this table has a press level row.
    sSavePressLevelItem = nullptr;
    gThicknessDefault = gThicknessMax = 0;
    for (int r = 0; r < kMaxRows && rows[r].item != kConditionItemEnd; ++r) {
        const ConditionItemRecord& rec = rows[r];
        const ADMRect labelRect = ScaledRect(27, 163 + 20 * r, 199, 20);
        ADMItemRef label = sADMDialog->CreateItem(d, LabelID(r), kADMTextStaticType, &labelRect, nullptr, nullptr, 0);
        if (label) {
            sADMItem->SetText(label, Tag2Msg(rec.label));
            // The row goes above bit 16 and the low bits stay 0, since a label has no column.
            // Values and boxes add their column in the same layout, which RowOfItem and
            // ColumnOfItem take apart.
            sADMItem->SetUserData(label, reinterpret_cast<ADMUserData>(static_cast<intptr_t>(r) << 16));
            sADMItem->SetDrawProc(label, LabelDrawProc);
            if (dialogType == kKTWCutType && std::strcmp(rec.label, "<kMediaPressLevelText>") == 0)
                sSavePressLevelItem = label;
        }
        // The Thickness row has to come before the Z rows in the table: their default and limits,
        // set later in this same loop, add these two numbers, which are 0 until then.
        if (IsRow(rec, "Thickness")) {
            gThicknessDefault = ParseLimit(rec.defaultValue);
            gThicknessMax = ParseLimit(rec.maximum);
        }
        const bool popup = std::strcmp(rec.controlType, kADMPopupListType) == 0;
        for (int c = 1; c <= 3; ++c) {
            const ADMUserData info = reinterpret_cast<ADMUserData>((static_cast<intptr_t>(r) << 16) | c);
            const ADMRect boxRect = ScaledRect(kBoxX[c], 165 + 20 * r, 17, 17);
            ADMItemRef box =
                sADMDialog->CreateItem(d, BoxID(r, c), kADMTextCheckBoxType, &boxRect, nullptr, nullptr, 0);
            if (box) {
                sADMItem->SetUserData(box, info);
                sADMItem->Show(box, rec.checkBoxShown != 0);
            }
            double x = kValueX[c], w = 99, y = 164 + 20 * r, h = 16;
            // The first row and the popups begin where the box would be and take its space too.
            // The right edge stays the same: 263 + 124 and 288 + 99 both give 387.
            if (r == 0 || popup) {
                x = kBoxX[c];
                w = 124;
            }
            if (popup) {
                y -= 2;
                h += 4;
            }
            const ADMRect valueRect = ScaledRect(x, y, w, h);
            ADMItemRef value =
                sADMDialog->CreateItem(d, ValueID(r, c), rec.controlType, &valueRect, nullptr, nullptr, 0);
            if (!value) continue;
            sADMItem->SetUserData(value, info);
            sADMItem->Show(value, rec.valueShown != 0);
            if (std::strcmp(rec.controlType, kADMSpinEditType) == 0) {
                sADMItem->SetUnits(value, kADMNoUnits);
                sADMItem->SetSmallIncrement(value, rec.smallIncrement);
                sADMItem->SetLargeIncrement(value, rec.largeIncrement);
                const bool zRow = IsRow(rec, "ZPosition") || IsRow(rec, "FluteZPosition");
                // Both limits move up by the largest thickness the table allows, as the thickness
                // of a pass is not known yet. StoredZ checks the upper limit again with the real
                // thickness when the pass is committed.
                const float shift = zRow && IsGlobalValueWorkTopZOrigin() ? gThicknessMax : 0;
                SetSpinRange(value, rec, 0, shift);
                SetNumber(value, rec, RowDefault(rec));
            } else if (popup) {
                ADMListRef list = sADMItem->GetList(value);
                const List entries = PopupEntries(type, rec.item);
                for (std::size_t i = 0; list && i < entries.size(); ++i) {
                    ADMEntryRef entry = sADMList->InsertEntry(list, static_cast<int32_t>(i));
                    sADMEntry->SetID(entry, static_cast<int32_t>(i + 1));
                    sADMEntry->SetText(entry, Tag2Msg(entries[i]));
                }
                // Selecting the first entry gives the popup a value before a condition is loaded.
                if (list && sADMList->NumberOfEntries(list) > 0) sADMEntry->Select(sADMList->IndexEntry(list, 0), true);
            } else {
                sADMItem->SetUnits(value, kADMNoUnits);
            }
        }
    }
}

// ---- Column visibility and the scroll bar -------------------------------------------------------

void SwitchShowHide(ADMDialogRef d, int16_t c, bool show) {
    // Column 1 is special only while it shows the first pass. After scrolling it shows a later
    // pass and follows the rules of columns 2 and 3.
    const bool pass1 = c == 1 && showNextPreBottom == 0;
    Show(d, HeadingID(c), show);
    if (c == 1) {
        Show(d, PlusID(c), show && MultiPass(CurrentType()));
        // The first pass has no minus button, so a condition cannot lose its last pass through the
        // buttons.
        Show(d, MinusID(c), show && showNextPreBottom > 0);
    } else {
        Show(d, PlusID(c), show);
        Show(d, MinusID(c), show);
    }
    for (int i = 0; i < 4; ++i) Show(d, FirstLineID(c) + i, show);
    const ConditionItemRecord* rows = Rows();
    for (int r = 0; rows && r < RowCount(); ++r) {
        const ConditionItemRecord& rec = rows[r];
        if (rec.valueShown) Show(d, ValueID(r, c), show);
        if (rec.checkBoxShown) Show(d, BoxID(r, c), show);
        // Below this point are the rules for later passes. Rows with firstPassEnable 0 have their
        // box in the first pass alone, and later passes follow its state through enableSpinEdit.
        // Rows with unreadValue 0 are edited in the first pass and greyed out elsewhere.
        if (!show || pass1) continue;
        if (rec.checkBoxShown && rec.firstPassEnable == 0) {
            Show(d, BoxID(r, c), false);
            Enable(d, ValueID(r, c), enableSpinEdit);
        }
        if (rec.unreadValue == 0) Enable(d, ValueID(r, c), false);
    }
}

void ScrollbarShow(ADMDialogRef d, ADMEntryRef entry) {
    ADMItemRef bar = Item(d, kScrollbarItem);
    if (!bar) return;
    const int32_t n = entry ? EntryPassCount(entry) : 0;
    sADMItem->SetMinIntValue(bar, 0);
    // The bar's value is the number of passes scrolled past, so five passes give a range of 0 to
    // 2. With three or fewer the range is 0 to 0 and the bar is hidden and disabled.
    sADMItem->SetMaxIntValue(bar, n > 3 ? n - 3 : 0);
    sADMItem->SetIntValue(bar, showNextPreBottom);
    sADMItem->Show(bar, n >= 4);
    sADMItem->Enable(bar, n >= 4);
}

// ---- Showing and loading --------------------------------------------------------------------

void ShowToolCondition(ADMDialogRef d, ADMEntryRef entry) {
    // Without an entry the three columns are hidden and nothing is loaded; the heading and the
    // scroll bar keep their state.
    if (!entry) {
        for (int16_t c = 1; c <= 3; ++c) SwitchShowHide(d, c, false);
        return;
    }
    const int32_t n = EntryPassCount(entry);
    char heading[300] = {};
    std::snprintf(heading, sizeof heading, "%s : %d", Tag2Msg("<kMediaHeaderRepeatText>"), static_cast<int>(n));
    if (ADMItemRef item = Item(d, kRepeatHeadingItem)) sADMItem->SetText(item, heading);
    // Keeps the three columns filled after passes were removed or another condition was chosen.
    // With 5 passes and showNextPreBottom at 3, column 3 would be past the end, so it goes back to
    // 2 and the columns show passes 3 to 5.
    if (n <= 3) showNextPreBottom = 0;
    else if (showNextPreBottom + 2 >= n) showNextPreBottom = static_cast<int16_t>(n - 3);
    const int32_t first = countsIndexPlace(sADMEntry->GetIndex(entry));
    for (int16_t c = 1; c <= 3; ++c) {
        if (c <= n) {
            // Loading comes before showing, and column 1 before the others: loading the first pass
            // sets enableSpinEdit, which SwitchShowHide then applies to columns 2 and 3.
            SetToolToCondition(d, first + showNextPreBottom + c - 1, c);
            SwitchShowHide(d, c, true);
        } else {
            SwitchShowHide(d, c, false);
        }
    }
    ScrollbarShow(d, entry);
    if (IsModelAvailableBothSideCut()) ChangeBothSideCutIcon(d);
    if (CurrentType() == kKTWCutType) ChangeVCutNoteIcon(d);
}

// Fills column c from the stored pass that passIndex names, counted over the passes of all
// conditions. An index without a pass leaves the column untouched. Read errors end the loop and
// are reported, so the rows after the failing one keep what they showed.
void SetToolToCondition(ADMDialogRef d, int32_t passIndex, int16_t c) {
    int32_t n = 0, m = 0;
    if (!PassOfIndex(passIndex, &n, &m)) return;
    const int16_t type = CurrentType();
    const int16_t dialogType = GetCutConditionDialogType();
    char heading[16] = {};
    std::snprintf(heading, sizeof heading, "%d", showNextPreBottom + c);
    if (ADMItemRef item = Item(d, HeadingID(c))) sADMItem->SetText(item, heading);
    const bool workTop = IsGlobalValueWorkTopZOrigin();
    int32_t unitPopup = 0;
    const bool coating = type == kDKTType && c == 1;
    // The coating item map is emptied before the loop maps the items of this pass again.
    if (coating) ClearCoatingItemMap();
    if (int32_t err = QVGuard([&] {
            const ConditionItemRecord* rows = Rows();
            // Holds the default until the Thickness row is reached, so that row must stand above
            // the Z and flute rows that add it.
            float thickness = gThicknessDefault;
            for (int r = 0; rows && r < RowCount(); ++r) {
                const ConditionItemRecord& rec = rows[r];
                const int32_t boxID = BoxID(r, c), valueID = ValueID(r, c);
                ADMItemRef value = Item(d, valueID);
                const bool hasBox = rec.checkBoxShown != 0;
                switch (rec.kind) {
                    case kItemText: {
                        // Direction and position of the divide cut are filled by its header row,
                        // as are the other sub-rows.
                        if (rec.item == 19 || rec.item == 22) break;
                        char stored[256] = {};
                        QVException(GetCharConditionItemValue(type, n, m, rec.item, stored, sizeof stored));
                        const char* tag = TableNumber2TableChar(type, rec.item, stored);
                        if (coating && IsCoatingPopupItem(rec.item)) LoadCoatingPopup(value, rec.item, stored);
                        else SetShownText(d, valueID, tag);
                        if (coating && rec.item == kCoatItemNozzleRotation) MapCoatingItem(rec.item, value);
                        Enable(d, valueID, true);
                        // The unit's handler is called after the loop, not here, because it leads
                        // to the tool handler, which reads the press and flute boxes of this
                        // column.
                        if (dialogType == kKTWCutType && rec.item == 54) unitPopup = valueID;
                        // Remembers the tag so that KTWUnitNotifyProc can choose the same tool
                        // again after it has emptied the tool list.
                        if (dialogType == kKTWCutType && rec.item == 0)
                            std::snprintf(sCurrentKTWTool, sizeof sCurrentKTWTool, "%s", tag);
                        break;
                    }
                    case kItemInteger: {
                        if (rec.item == 60 || rec.item == 61) break;
                        // The tool handler may have narrowed the press range to 1 to 16 or 16 to
                        // 31 for the pass shown before, so the table's range is restored before
                        // the new number goes in.
                        if (dialogType == kKTWCutType && IsRow(rec, "Press")) SetSpinRange(value, rec);
                        int16_t v = 0;
                        QVException(GetShortConditionItemValue(type, n, m, rec.item, &v));
                        // In a row with a check box, -1 means switched off: the box is cleared and
                        // the default is shown greyed out. In a row without a box, -1 is an
                        // ordinary number and is shown.
                        const bool set = v != -1 || !hasBox;
                        SetNumber(value, rec, set ? v : RowDefault(rec));
                        if (hasBox) sADMItem->SetBooleanValue(Item(d, boxID), set);
                        Enable(d, valueID, set);
                        break;
                    }
                    case kItemFloat: {
                        if (IsSubRow(rec.item)) break;
                        float v = 0;
                        QVException(GetFloatConditionItemValue(type, n, m, rec.item, &v));
                        bool set = true;
                        if (hasBox) {
                            // Item 56 uses -9.99 as its mark for off, because -1 is a valid offset
                            // there. The comparison allows a small difference, as neither the
                            // stored text nor the float need hold the mark exactly.
                            if (rec.item == 56) set = std::fabs(v - -9.99f) > 0.001f;
                            else if (!MinusOneIsValue(rec.item)) set = std::fabs(v - -1.0f) > 0.0001f;
                        }
                        float shown = set ? v : RowDefault(rec);
                        if (IsRow(rec, "Thickness")) thickness = shown;
                        // Just a stored value gets the thickness of this pass. The default shown
                        // for a row that is off already has the default thickness added by
                        // RowDefault.
                        if (set && workTop && IsRow(rec, "ZPosition")) shown = v + thickness;
                        SetNumber(value, rec, shown);
                        if (hasBox) sADMItem->SetBooleanValue(Item(d, boxID), set);
                        Enable(d, valueID, set);
                        if (coating && IsCoatingNumberItem(rec.item)) MapCoatingItem(rec.item, value);
                        break;
                    }
                    case kItemThetaGroup: {
                        bool on = false;
                        float angles[7] = {};
                        QVException(GetThetaConditionItemValue(type, n, m, rec.item, &on, angles));
                        sADMItem->SetBooleanValue(Item(d, boxID), on);
                        // The flat-bed dialog type has one more theta angle than the others.
                        // UpdateChangedValue uses the same two counts, and the two must stay in
                        // step.
                        const int count = dialogType == kKTWCutType ? 7 : 6;
                        for (int k = 1; k <= count && r + k < RowCount(); ++k) {
                            SetNumber(Item(d, ValueID(r + k, c)), rows[r + k], angles[k - 1]);
                            Enable(d, ValueID(r + k, c), on);
                        }
                        break;
                    }
                    case kItemDivideGroup: {
                        bool on = false;
                        char direction[16] = {}, position[16] = {};
                        float limit = 0, angle = 0, length = 0;
                        QVException(GetDivideConditionItemValue(type, n, m, rec.item, &on, direction, &limit, &angle,
                                                                position, &length));
                        sADMItem->SetBooleanValue(Item(d, boxID), on);
                        // The five sub-rows are reached by their distance from the header, so a
                        // table that ends too early is skipped. Their order is direction, limit,
                        // angle, position, length.
                        if (r + 5 >= RowCount()) break;
                        SetShownText(d, ValueID(r + 1, c), TableNumber2TableChar(type, 19, direction));
                        SetNumber(Item(d, ValueID(r + 2, c)), rows[r + 2], limit);
                        SetNumber(Item(d, ValueID(r + 3, c)), rows[r + 3], angle);
                        SetShownText(d, ValueID(r + 4, c), TableNumber2TableChar(type, 22, position));
                        SetNumber(Item(d, ValueID(r + 5, c)), rows[r + 5], length);
                        for (int k = 1; k <= 5; ++k) Enable(d, ValueID(r + k, c), on);
                        break;
                    }
                    case kItemFluteGroup: {
                        uint8_t on = 0;
                        float z = 0;
                        int16_t press = 0, angle = 0;
                        QVException(GetFluteConditionItemValue(type, n, m, rec.item, &on, &z, &press, &angle));
                        sADMItem->SetBooleanValue(Item(d, boxID), on != 0);
                        if (r + 3 >= RowCount()) break;
                        SetNumber(Item(d, ValueID(r + 1, c)), rows[r + 1], workTop ? z + thickness : z);
                        const ConditionItemRecord& pressRow = rows[r + 2];
                        ADMItemRef pressItem = Item(d, ValueID(r + 2, c));
                        SetSpinRange(pressItem, pressRow);
                        int16_t lo = 0, hi = 0;
                        ParseConditionShort(pressRow.minimum, &lo);
                        ParseConditionShort(pressRow.maximum, &hi);
                        // A stored press outside the table's limits is replaced on screen by the
                        // row's default. The document keeps the old number until the next commit.
                        if (press < lo || press > hi) press = static_cast<int16_t>(RowDefault(pressRow));
                        SetNumber(pressItem, pressRow, press);
                        SetNumber(Item(d, ValueID(r + 3, c)), rows[r + 3], angle);
                        break;
                    }
                    case kItemPerfGroup: {
                        uint8_t on = 0;
                        PerfLineParams params;
                        QVException(GetPerfCutConditionItemValue(type, n, m, rec.item, &on, &params.lineType, &params.a,
                                                                 &params.b, &params.spacing));
                        sADMItem->SetBooleanValue(Item(d, boxID), on != 0);
                        if (IsModelPerforation()) {
                            const int16_t found = FindSamePerfCondition(params);
                            // The popup is set to the line type with the same parameters as the
                            // stored ones. Without a match it keeps its choice.
                            if (found >= 0) {
                                ADMListRef list = sADMItem->GetList(Item(d, kPerfPopupItem));
                                ADMEntryRef entry = list ? sADMList->IndexEntry(list, found) : nullptr;
                                if (entry) {
                                    sADMEntry->Select(entry, true);
                                    Notify(d, kPerfPopupItem);
                                }
                            }
                        }
                        break;
                    }
                    default: break;
                }
                // Notes whether the value of the first pass can be edited, for SwitchShowHide to
                // give later passes the same state. It is read after the switch, when the row's
                // own code has set it.
                if (hasBox && rec.firstPassEnable == 0 && c == 1 && showNextPreBottom == 0)
                    enableSpinEdit = sADMItem->IsEnabled(value);
            }
        }))
        ErrorAlert(err, true);
    // Now that the rows hold the loaded pass, the unit's handler rebuilds the tool list and the
    // tool's handler sets which rows can be used. In the other order they would work on the pass
    // shown before.
    if (unitPopup) Notify(d, unitPopup);
}

// ---- Committing -------------------------------------------------------------------------------

namespace {

float ColumnFloat(ADMDialogRef d, int r, int c) {
    ADMItemRef item = Item(d, ValueID(r, c));
    return item ? sADMItem->GetFloatValue(item) : 0.0f;
}

int32_t ColumnInt(ADMDialogRef d, int r, int c) {
    ADMItemRef item = Item(d, ValueID(r, c));
    return item ? sADMItem->GetIntValue(item) : 0;
}

// A Z position as stored: shown - thickness at the work top, at most the row's maximum.
float StoredZ(ADMDialogRef d, int r, int c, const ConditionItemRecord& rec, float thickness) {
    float z = ColumnFloat(d, r, c);
    // Otherwise the number on screen is the stored one and no limit is checked here.
    if (!IsGlobalValueWorkTopZOrigin()) return z;
    z -= thickness;
    const float max = ParseLimit(rec.maximum);
    // With a thickness of 3 and a maximum of 0, a shown 3.5 gives 0.5, so the user is warned and 0
    // is stored. The small allowance keeps rounding in the subtraction from raising the warning. A
    // disabled row is neither checked nor cut.
    if (sADMItem->IsEnabled(Item(d, ValueID(r, c))) && z > max + 0.00001f) {
        Caution3(kKTWZPosErrMsg);
        z = max;
    }
    return z;
}

// The parameters of the entry chosen in the perforation popup; false when none.
bool ChosenPerfParams(ADMDialogRef d, PerfLineParams* params) {
    ADMListRef list = sADMItem->GetList(Item(d, kPerfPopupItem));
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    // Guards the models and moments without a perforation document or choice. The place of the
    // popup entry is also the place of the item in that document, so the two must be in the same
    // order.
    if (!entry || !g || !g->PerfDoc) return false;
    DOMElement root = nullptr;
    if (g->PerfDoc->GetDocumentElement(&root) != 0) return false;
    return GetPerfConditionItem(root, sADMEntry->GetIndex(entry), params) == 0;
}

}  // namespace

// Writes the shown columns back to the document, the counterpart of SetToolToCondition. passIndex
// should name the condition's first pass, since the scroll offset is added to it: with p0 at 0 and
// showNextPreBottom at 2, column 1 goes to pass 2 counted from zero.
void UpdateChangedValue(ADMDialogRef d, int32_t passIndex) {
    int32_t entry = 0, p0 = 0;
    if (!PassOfIndex(passIndex, &entry, &p0)) return;
    const int16_t type = CurrentType();
    const int16_t dialogType = GetCutConditionDialogType();
    const bool mapped = StoresValues(type);
    const ConditionItemRecord* rows = Rows();
    const int count = RowCount();
    // Columns beyond the last pass are hidden and hold leftovers of an earlier display, so they
    // are not written.
    const int shown = repeatNumber[entry] < 3 ? repeatNumber[entry] : 3;
    for (int c = 1; c <= shown; ++c) {
        const int32_t m = p0 + showNextPreBottom + c - 1;
        // The thickness is looked up before the rows are written, so the order of the rows does
        // not matter here as it does when loading.
        float thickness = gThicknessDefault;
        for (int r = 0; r < count; ++r)
            if (IsRow(rows[r], "Thickness")) thickness = ColumnFloat(d, r, c);
        for (int r = 0; r < count; ++r) {
            const ConditionItemRecord& rec = rows[r];
            // A hidden box does not count as off. Later passes have no visible box in rows with
            // firstPassEnable 0, and their numbers would otherwise be lost.
            const bool boxOff = rec.checkBoxShown && Visible(d, BoxID(r, c)) && !Checked(d, BoxID(r, c));
            std::string text;
            switch (rec.kind) {
                case kItemText:
                    if (rec.item == 19 || rec.item == 22) continue;
                    text = StoredText(rec.item, ItemText(d, ValueID(r, c)), mapped);
                    break;
                case kItemInteger:
                    if (rec.item == 60 || rec.item == 61) continue;
                    text = ConditionFormat("%hd", static_cast<short>(boxOff ? -1 : ColumnInt(d, r, c)));
                    break;
                case kItemFloat: {
                    if (IsSubRow(rec.item)) continue;
                    float v = ColumnFloat(d, r, c);
                    if (IsRow(rec, "ZPosition")) v = StoredZ(d, r, c, rec, thickness);
                    // The marks for off match those tested on loading. A row with unreadValue 0
                    // has no such mark and takes the number shown in column 1 instead.
                    if (boxOff) v = rec.item == 56 ? -9.99f : rec.unreadValue != 0 ? -1.0f : ColumnFloat(d, r, 1);
                    text = ConditionFormat("%f", v);
                    break;
                }
                case kItemThetaGroup: {
                    const int n = dialogType == kKTWCutType ? 7 : 6;
                    // The group becomes one text: a ticked box and a first angle of 45 begin it
                    // with "Available=1,[45.0]". An angle whose row is missing from the table is
                    // written as 0.0, so the number of fields stays the same.
                    text = ConditionFormat("Available=%hd,", static_cast<short>(Checked(d, BoxID(r, c))));
                    for (int k = 1; k <= n; ++k)
                        text += ConditionFormat("[%.1f]", r + k < count ? ColumnFloat(d, r + k, c) : 0.0f);
                    break;
                }
                case kItemDivideGroup: {
                    // Without the five sub-rows there is nothing complete to write, so the stored
                    // group is left as it is.
                    if (r + 5 >= count) continue;
                    const std::string direction =
                        TableChar2TableNumber(type, 19, ItemText(d, ValueID(r + 1, c)).c_str());
                    const std::string position =
                        TableChar2TableNumber(type, 22, ItemText(d, ValueID(r + 4, c)).c_str());
                    // The values are kept even when the box is off, so ticking it again brings
                    // them back. An angle of 30.25 is cut to one decimal by the format.
                    text = ConditionFormat("Available=%hd,[%s][%.1f][%.1f][%s][%.1f]",
                                           static_cast<short>(Checked(d, BoxID(r, c))), direction.c_str(),
                                           ColumnFloat(d, r + 2, c), ColumnFloat(d, r + 3, c), position.c_str(),
                                           ColumnFloat(d, r + 5, c));
                    break;
                }
                case kItemFluteGroup: {
                    if (r + 3 >= count) continue;
                    // The Z field passes through StoredZ like the ZPosition row, so the work-top
                    // thickness is taken off here as it was added on loading.
                    text = ConditionFormat("Available=%hd,[%.1f][%d][%d]", static_cast<short>(Checked(d, BoxID(r, c))),
                                           StoredZ(d, r + 1, c, rows[r + 1], thickness),
                                           static_cast<int>(ColumnInt(d, r + 2, c)),
                                           static_cast<int>(ColumnInt(d, r + 3, c)));
                    break;
                }
                case kItemPerfGroup: {
                    PerfLineParams params;
                    uint8_t on = 0;
                    // Without a choice in the popup (models without perforation) the stored shape stays.
                    if (!ChosenPerfParams(d, &params))
                        GetPerfCutConditionItemValue(type, entry, m, rec.item, &on, &params.lineType, &params.a,
                                                     &params.b, &params.spacing);
                    // The state of the box comes from the grid in both cases; the flag read into
                    // on is not used for it.
                    text = ConditionFormat("Available=%hd,[%d][%.0f][%.0f][%.1f]",
                                           static_cast<short>(Checked(d, BoxID(r, c))),
                                           static_cast<int>(params.lineType), params.a, params.b, params.spacing);
                    break;
                }
                default: continue;
            }
            SetConditionItemValue(type, entry, m, rec.item, text.c_str());
        }
    }
}

// ---- Item handlers ----------------------------------------------------------------------------

namespace {

int RowOfItem(ADMItemRef item) {
    return static_cast<int>((reinterpret_cast<intptr_t>(sADMItem->GetUserData(item)) >> 16) & 0xFFFF);
}
int ColumnOfItem(ADMItemRef item) {
    return static_cast<int>(reinterpret_cast<intptr_t>(sADMItem->GetUserData(item)) & 0xFFFF);
}

void Redraw(ADMDialogRef d, int32_t id) {
    // Hiding and showing the item makes it repaint after its state changed. A hidden item must be
    // left alone, or this would bring it into view.
    if (!Visible(d, id)) return;
    Show(d, id, false);
    Show(d, id, true);
}

}  // namespace

// Carries the state of a box over to the rows that depend on it. Both the user's click and the
// tool handler come through here. The tool handler calls it for item 18 alone, which sends no
// notice back to the tool popups; doing so would make the two call each other without end.
void toolsetup::MediaCheckBoxBehavior(ADMItemRef box) {
    if (!box) return;
    ADMDialogRef d = sADMItem->GetDialog(box);
    const int r = RowOfItem(box), c = ColumnOfItem(box);
    const ConditionItemRecord* rows = Rows();
    if (!rows || r >= RowCount()) return;
    const ConditionItemRecord& rec = rows[r];
    const bool s = sADMItem->GetBooleanValue(box) != 0;
    const bool e = sADMItem->IsEnabled(box) != 0;
    if (rec.valueShown) Enable(d, ValueID(r, c), s);
    // The first pass's box stands for the later passes, so columns 2 and 3 follow at once, and
    // enableSpinEdit keeps the state for the next time a column is shown.
    if (c == 1 && rec.firstPassEnable == 0) {
        enableSpinEdit = s;
        Enable(d, ValueID(r, 2), s);
        Enable(d, ValueID(r, 3), s);
    }
    // Sub-rows need the box both ticked and enabled, because the tool handler can disable the
    // divide-cut box. The counts are those used for loading and committing.
    if (rec.item == 10 || rec.item == 18) {
        const int n = rec.item == 18 ? 5 : GetCutConditionDialogType() == kKTWCutType ? 7 : 6;
        for (int k = 1; k <= n && r + k < RowCount(); ++k) {
            Enable(d, ValueID(r + k, c), s && e);
            Redraw(d, ValueID(r + k, c));
        }
    }
    const int toolRow = RowOf(0);
    // Which flute rows can be used depends on the tool of each pass, so the tool handler runs
    // again for each column that shows a pass. Columns without a pass are left out, because that
    // handler also writes to the document.
    if (rec.item == 58 && c == 1 && toolRow >= 0) {
        ADMEntryRef entry = ActiveEntry(d);
        const int32_t passes = entry ? EntryPassCount(entry) : 1;
        Notify(d, ValueID(toolRow, 1));
        if (passes >= 2) Notify(d, ValueID(toolRow, 2));
        if (passes >= 3) Notify(d, ValueID(toolRow, 3));
    }
    // Ticking the press box can free the flute rows of a T roller, which the tool handler works
    // out for this column.
    if (rec.item == 2 && GetCutConditionDialogType() == kKTWCutType && toolRow >= 0) Notify(d, ValueID(toolRow, c));
    if (rec.item == 62) {
        // The new state of the box is written to the document before the check boxes for cutting
        // from both sides are updated.
        Commit(d);
        UpdateBothSideCheckboxEnableFromPerfCut(d);
    }
    if (IsModelAvailableBothSideCut()) ChangeBothSideCutIcon(d);
}

void MediaMakeCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    if (int32_t err = QVGuard([&] { MediaCheckBoxBehavior(item); })) ErrorAlert(err, true);
}

void FirstChangeOperationBehavior(ADMItemRef item) {
    if (!item) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int r = RowOfItem(item);
    const ConditionItemRecord* rows = Rows();
    if (!rows || r >= RowCount()) return;
    const ConditionItemRecord& rec = rows[r];
    // Copies a value from column 1 to the same row of the other two columns. Numbers are copied by
    // the row's kind; other rows go by the shown text, which is set directly if a popup has no
    // such entry.
    for (int c = 2; c <= 3; ++c) {
        ADMItemRef other = Item(d, ValueID(r, c));
        if (!other) continue;
        if (rec.kind == kItemInteger) sADMItem->SetIntValue(other, sADMItem->GetIntValue(item));
        else if (rec.kind == kItemFloat) sADMItem->SetFloatValue(other, sADMItem->GetFloatValue(item));
        else {
            const std::string text = ItemText(d, ValueID(r, 1));
            if (!SelectPopupText(d, ValueID(r, c), text)) sADMItem->SetText(other, text.c_str());
        }
    }
}

void FirstChangeOperationNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    FirstChangeOperationBehavior(item);
}

void PopupListNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    ChangeBothSideCutIcon(d);
    const int r = RowOfItem(item);
    const ConditionItemRecord* rows = Rows();
    // Direction and position popups are copied to the other columns just when the table marks the
    // row as shared by the passes, which unreadValue 0 stands for here.
    if (rows && r < RowCount() && rows[r].unreadValue == 0 && rows[r].kind == kItemText)
        FirstChangeOperationBehavior(item);
}

void ClickPlusMinusNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    ADMEntryRef entry = ActiveEntry(d);
    if (!entry) return;
    const int32_t id = sADMItem->GetID(item);
    // The buttons of neighbouring columns are 28 ids apart, starting at 83. Id 139 is 56 above
    // that, so it is column 3, and as 56 divides by 28 it is a plus; any other remainder means
    // minus.
    const int c = (id - 83) / 28 + 1;
    const bool plus = (id - 83) % 28 == 0;
    if (int32_t err = QVGuard([&] {
            // Edits on screen are committed before passes are added or removed, because the
            // columns are tied to passes by position and are loaded afresh at the end.
            Commit(d);
            const int16_t type = CurrentType();
            const int32_t index = sADMEntry->GetIndex(entry);
            const int32_t pass = showNextPreBottom + c - 1;
            if (plus) {
                if (repeatNumber[index] >= kMaxPasses) return;
                QVException(CopyNodeInfo(type, index, pass, 2));
                ++repeatNumber[index];
                // When the plus of column 3 was pressed, the view moves on by one pass: from 0 to
                // 1, so the columns show passes 2 to 4 instead of 1 to 3.
                if (c == 3 && showNextPreBottom <= 99) ++showNextPreBottom;
            } else {
                if (repeatNumber[index] <= 0) return;
                QVException(DeleteCondition(type, index, pass));
                --repeatNumber[index];
            }
            // The counts shown in the list and the state of the buttons are refreshed first.
            // ShowToolCondition then moves the view back if a removed pass left it too far along.
            ADMListRef list = sADMEntry->GetList(entry);
            UpdateRepeatInfo(list);
            ChangeButtonEnable(list);
            ShowToolCondition(d, entry);
        }))
        ErrorAlert(err, true);
}

void MediaScrollbarNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    if (int32_t err = QVGuard([&] {
            // Must run before showNextPreBottom changes, since UpdateChangedValue uses it to find
            // the pass of each column; afterwards the old numbers would go to the wrong passes.
            Commit(d);
            showNextPreBottom = static_cast<int16_t>(sADMItem->GetIntValue(item));
            ShowToolCondition(d, ActiveEntry(d));
        }))
        ErrorAlert(err, true);
}

void SetTextColorDrawProc(ADMItemRef item, ADMDrawerRef drawer) { HeadingDrawProc(item, drawer); }

// Grid procs the init procedure attaches; the shared rows get one copy at once.
void AttachGridProcs(ADMDialogRef d) {
    const ConditionItemRecord* rows = Rows();
    const int16_t dialogType = GetCutConditionDialogType();
    if (CurrentType() == kDKTType) AttachCoatingProcs(d);
    for (int r = 0; rows && r < RowCount(); ++r) {
        const ConditionItemRecord& rec = rows[r];
        for (int c = 1; c <= 3; ++c)
            if (rec.checkBoxShown)
                if (ADMItemRef box = Item(d, BoxID(r, c))) sADMItem->SetNotifyProc(box, MediaMakeCheckBoxNotifyProc);
        // For rows shared by the passes, column 1 gets the handler that copies its value, and the
        // copy is made once now so that the columns agree from the start. The divide-cut popups
        // get their own handler below, which also updates the picture.
        if (rec.unreadValue == 0 && rec.valueShown && rec.item != 19 && rec.item != 22) {
            if (ADMItemRef v = Item(d, ValueID(r, 1))) {
                sADMItem->SetNotifyProc(v, FirstChangeOperationNotifyProc);
                FirstChangeOperationBehavior(v);
            }
        }
        if (rec.item == 19 || rec.item == 22)
            if (ADMItemRef v = Item(d, ValueID(r, 1))) sADMItem->SetNotifyProc(v, PopupListNotifyProc);
        // These handlers are set last, so in column 1 they replace a copying handler that was
        // attached to the same value above.
        if (dialogType == kKTWCutType) {
            for (int c = 1; c <= 3; ++c) {
                ADMItemRef v = Item(d, ValueID(r, c));
                if (!v) continue;
                if (rec.item == 0) sADMItem->SetNotifyProc(v, KTWToolNotifyProc);
                else if (rec.item == 54) sADMItem->SetNotifyProc(v, KTWUnitNotifyProc);
                else if (rec.item == 55) sADMItem->SetNotifyProc(v, VCutTypeListNotifyProc);
                else if (rec.item == 57) sADMItem->SetNotifyProc(v, VCutZNotifyProc);
            }
        }
    }
    for (int c = 1; c <= 3; ++c)
        if (ADMItemRef h = Item(d, HeadingID(c))) sADMItem->SetDrawProc(h, SetTextColorDrawProc);
}
