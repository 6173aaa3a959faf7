// The flat-bed cutter's tools in the tool setup grid: the unit decides the
// tools offered, the tool decides which rows of its pass make sense (press,
// Z position, V-cut, flute, divide cut, perforation); and the pictures of
// the V-cut and divide-cut settings.
#include "toolsetup/ToolSetupInternal.h"

#include "conditions/ToolTags.h"

#include "conditions/ConditionDocuments.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/SettingPredicates.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace toolsetup;

namespace {

// `KTWToolEnableTbl`: the tool index is the place in this list.
const char* const kKTWTools[20] = {
    "<kMediaKTToolPenText>",          "<kMediaKTWToolMarkerText>",       "<kMediaKTWToolSwivelText>",
    "<kMediaKTWToolTangentialText>",  "<kMediaKTWToolRecipro12Text>",    "<kMediaKTWToolRecipro35Text>",
    "<kMediaKTWToolRecipro60Text>",   "<kMediaKTWToolRoller16T15Text>",  "<kMediaKTWToolRoller26T15Text>",
    "<kMediaKTWToolRoller60T15Text>", "<kMediaKTWToolRoller16T30Text>",  "<kMediaKTWToolRoller26T30Text>",
    "<kMediaKTWToolRoller60T30Text>", "<kMediaKTWToolRollerC6AT30Text>", "<kMediaKTWToolRoller16ZText>",
    "<kMediaKTWToolRoller26ZText>",   "<kMediaKTWToolRoller60ZText>",    "<kMediaKTWToolRollerC6AZText>",
    "<kMediaKTWToolVCut45Text>",      "<kMediaKTWToolVCutFreeText>",
};

// The numbers in these tests are places in kKTWTools, so reordering that list means changing them
// too. PressTool and ZTool never both hold for one place. Places 18 and 19 are in neither group,
// so choosing one of them greys out the press row as well as the Z row. An index of -1 fails all
// of these tests.
bool PressTool(int i) { return (i >= 0 && i <= 2) || (i >= 7 && i <= 13); }
bool ZTool(int i) { return (i >= 3 && i <= 6) || (i >= 14 && i <= 17); }
// Both kinds of T roller take a press number, but KTWToolNotifyProc gives them different ranges, 1
// to 16 here and 16 to 31 for the T30 group. That is why they are told apart and then joined again
// in RollerT.
bool RollerT15(int i) { return i >= 7 && i <= 9; }
bool RollerT30(int i) { return i >= 10 && i <= 13; }
bool RollerT(int i) { return RollerT15(i) || RollerT30(i); }
bool RollerZ(int i) { return i >= 14 && i <= 17; }
bool Roller(int i) { return i >= 7 && i <= 17; }
bool VCut(int i) { return i == 18 || i == 19; }

// `KTWUnitToolListTbl`.
std::vector<int> UnitTools(const std::string& unitTag) {
    // Units B and C offer places 3 to 19, which makes 17 tools; unit D has place 3 and then 7 to
    // 19, which makes 14. An unknown unit gives an empty list, and KTWUnitNotifyProc then leaves
    // the tool popup as it is.
    std::vector<int> tools;
    if (unitTag == "<kMediaKTWUnitAText>") {
        tools = {0, 1, 2};
    } else if (unitTag == "<kMediaKTWUnitBText>" || unitTag == "<kMediaKTWUnitCText>") {
        for (int i = 3; i <= 19; ++i) tools.push_back(i);
    } else if (unitTag == "<kMediaKTWUnitDText>") {
        tools.push_back(3);
        for (int i = 7; i <= 19; ++i) tools.push_back(i);
    }
    return tools;
}

// MakeListItem packs the row above bit 16 and the column into the low 16 bits, so 0x50002 means
// row 5, column 2. Both handlers that call this check that the result lies between 1 and 3 before
// they use it for a cell.
int ColumnOf(ADMItemRef item) {
    return static_cast<int>(reinterpret_cast<intptr_t>(sADMItem->GetUserData(item)) & 0xFFFF);
}

// Shown texts depend on the language, so they are turned back into tags before they are compared.
std::string TagOf(const std::string& shown) { return Msg2Tag(kSection, shown.c_str()); }

void SetPressRange(ADMItemRef item, int32_t lo, int32_t hi) {
    if (!item) return;
    sADMItem->SetMinIntValue(item, lo);
    sADMItem->SetMaxIntValue(item, hi);
}

// Whether any other pass of the active condition than the one in column c stores a V-cut tool.
bool OtherPassHasVCut(ADMDialogRef d, int c) {
    // Tools are read from the document and not from the popups, because passes outside the three
    // columns count too. The pass in column c is skipped, as its new tool may not be stored yet:
    // with showNextPreBottom at 2, column 1 is pass 2 counted from zero. A pass whose tool cannot
    // be read is passed over.
    ADMEntryRef entry = ActiveEntry(d);
    if (!entry) return false;
    const int16_t type = GetCutConditionType();
    const int32_t n = sADMEntry->GetIndex(entry);
    const int32_t shownPass = showNextPreBottom + c - 1;
    const int32_t passes = EntryPassCount(entry);
    for (int32_t m = 0; m < passes; ++m) {
        if (m == shownPass) continue;
        char tool[64] = {};
        if (GetCharConditionItemValue(type, n, m, 0, tool, sizeof tool) != 0) continue;
        if (std::strcmp(tool, "17") == 0 || std::strcmp(tool, "27") == 0) return true;
    }
    return false;
}

}  // namespace

const char* KTWToolTag(int i) { return i >= 0 && i < 20 ? kKTWTools[i] : ""; }

int toolsetup::FlatbedToolIndex(const std::string& shown) {
    const std::string tag = TagOf(shown);
    for (int i = 0; i < 20; ++i)
        if (tag == kKTWTools[i]) return i;
    return -1;
}

// Rebuilds the tool popup of the same column for the chosen unit, then hands over to the tool
// handler. SetToolToCondition also comes through here after loading a column, so the tool list
// fits the loaded unit.
void KTWUnitNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int c = ColumnOf(item);
    char shown[256] = {};
    sADMItem->GetText(item, shown, sizeof shown);
    const std::vector<int> tools = UnitTools(TagOf(shown));
    const int toolRow = RowOf(0);
    if (!tools.empty() && toolRow >= 0 && c >= 1 && c <= 3) {
        ADMItemRef popup = Item(d, ValueID(toolRow, c));
        ADMListRef list = popup ? sADMItem->GetList(popup) : nullptr;
        if (list) {
            while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
            ADMEntryRef chosen = nullptr;
            for (std::size_t k = 0; k < tools.size(); ++k) {
                ADMEntryRef entry = sADMList->InsertEntry(list, static_cast<int32_t>(k));
                sADMEntry->SetID(entry, static_cast<int32_t>(k + 1));
                sADMEntry->SetText(entry, Tag2Msg(kKTWTools[tools[k]]));
                // sCurrentKTWTool is the tag that SetToolToCondition loaded last, so the stored
                // tool stays chosen if the unit offers it. Otherwise the first entry is taken: a
                // loaded place 0 under unit B becomes place 3.
                if (!chosen && std::strcmp(kKTWTools[tools[k]], sCurrentKTWTool) == 0) chosen = entry;
            }
            if (!chosen) chosen = sADMList->IndexEntry(list, 0);
            if (chosen) sADMEntry->Select(chosen, true);
            // This leads to KTWToolNotifyProc, which sets the states of the column's rows for the
            // tool and stores both the tool and the unit.
            Notify(d, ValueID(toolRow, c));
        }
    }
    ChangeVCutNoteIcon(d);
}

void KTWToolNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int c = ColumnOf(item);
    if (c < 1 || c > 3) return;
    const int32_t err = QVGuard([&] {
        char shown[256] = {};
        sADMItem->GetText(item, shown, sizeof shown);
        const int i = FlatbedToolIndex(shown);
        const ConditionItemRecord* rows = Rows();
        if (i >= 0 && rows) {
            bool flute = false;
            const int fluteRow = RowOf(58);
            if (fluteRow >= 0) {
                // The flute box of the first pass governs the flute rows of all columns. When
                // column 1 has been scrolled to a later pass that box may be hidden, and the state
                // is then read from pass 0 in the document.
                if (Visible(d, BoxID(fluteRow, 1))) {
                    flute = Checked(d, BoxID(fluteRow, 1));
                } else if (ADMEntryRef entry = ActiveEntry(d)) {
                    uint8_t on = 0;
                    float z = 0;
                    int16_t press = 0, angle = 0;
                    GetFluteConditionItemValue(GetCutConditionType(), sADMEntry->GetIndex(entry), 0, 58, &on, &z,
                                               &press, &angle);
                    flute = on != 0;
                }
            }
            const int pressRow = RowOf(2);
            // Read once before the loop, because the flute rows 60 and 61 depend on the press box
            // of a different row.
            const bool pressOn = pressRow >= 0 && Checked(d, BoxID(pressRow, c));
            for (int r = 0; r < RowCount(); ++r) {
                const int32_t box = BoxID(r, c), value = ValueID(r, c);
                switch (rows[r].item) {
                    case 2: {
                        Enable(d, box, PressTool(i));
                        Enable(d, value, Checked(d, box) && PressTool(i));
                        ADMItemRef v = Item(d, value);
                        if (RollerT15(i) || RollerT30(i)) {
                            if (sSavePressLevelItem)
                                sADMItem->SetText(sSavePressLevelItem, Tag2Msg("<kMediaPressLevelText>"));
                            // The number is taken before the limits change, so the test below sees
                            // what the row held under the old range. Going from a T30 roller at 25
                            // to a T15 roller ends at 16, while 12 would stay 12.
                            const int32_t now = v ? sADMItem->GetIntValue(v) : 0;
                            if (RollerT15(i)) {
                                SetPressRange(v, 1, 16);
                                if (v && now > 16) sADMItem->SetIntValue(v, 16);
                            } else {
                                SetPressRange(v, 16, 31);
                                if (v && now < 16) sADMItem->SetIntValue(v, 16);
                            }
                        } else if (i <= 2) {
                            if (sSavePressLevelItem)
                                sADMItem->SetText(sSavePressLevelItem, Tag2Msg("<kMediaPressText>"));
                            SetPressRange(v, 0, 1000);
                        }
                        break;
                    }
                    case 7:
                        Enable(d, box, ZTool(i));
                        Enable(d, value, ZTool(i));
                        break;
                    case 18: {
                        // The divide-cut box is allowed when neither the tool just chosen nor a
                        // tool stored for another pass is a V-cut. Both sources are needed, since
                        // this column's choice is stored further down.
                        const bool allowed = !VCut(i) && !OtherPassHasVCut(d, c);
                        ADMItemRef first = Item(d, BoxID(r, 1));
                        if (!allowed && first) sADMItem->SetBooleanValue(first, false);
                        if (first) {
                            // The box must be enabled or disabled first, because
                            // MediaCheckBoxBehavior reads that state to decide on the five
                            // sub-rows.
                            sADMItem->Enable(first, allowed);
                            MediaCheckBoxBehavior(first);
                        }
                        break;
                    }
                    case 55:
                    case 57: Enable(d, value, VCut(i)); break;
                    case 56:
                        Enable(d, box, VCut(i));
                        Enable(d, value, Checked(d, box) && VCut(i));
                        break;
                    case 59: Enable(d, value, flute && RollerZ(i)); break;
                    case 60: {
                        Enable(d, value, pressOn && flute && RollerT(i));
                        if (RollerT15(i)) SetPressRange(Item(d, value), 1, 16);
                        else if (RollerT30(i)) SetPressRange(Item(d, value), 16, 31);
                        break;
                    }
                    // A Z roller needs just the flute box here, while a T roller needs its press
                    // box ticked as well.
                    case 61: Enable(d, value, flute && Roller(i) && !(RollerT(i) && !pressOn)); break;
                    case 62: Enable(d, box, i <= 6); break;
                    default: break;
                }
            }
        }
        if (ADMEntryRef entry = ActiveEntry(d)) {
            const int16_t type = GetCutConditionType();
            const int32_t n = sADMEntry->GetIndex(entry);
            const int32_t m = showNextPreBottom + c - 1;
            // Tool and unit are stored at once and do not wait for the next commit, because
            // OtherPassHasVCut reads tools from the document when another column changes. This
            // also runs when the shown tool is not in kKTWTools.
            for (int16_t number : {int16_t{0}, int16_t{54}}) {
                const int r = RowOf(number);
                if (r < 0) continue;
                const std::string text = ItemText(d, ValueID(r, c));
                QVException(
                    SetConditionItemValue(type, n, m, number, TableChar2TableNumber(type, number, text.c_str())));
            }
        }
        ChangeVCutNoteIcon(d);
        if (IsModelPerforation()) UpdateBothSideCheckboxEnableFromPerfCut(d);
    });
    if (err) ErrorAlert(err, true);
}

void VCutTypeListNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChange(notifier)) ChangeVCutNoteIcon(sADMItem->GetDialog(item));
}

void VCutZNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (IsUserChange(notifier)) ChangeVCutNoteIcon(sADMItem->GetDialog(item));
}

// The first column whose V-cut type is visible and enabled decides the picture. If there is none,
// shownPicture stays 0, which matches no id, so the six pictures and the caution are hidden.
void ChangeVCutNoteIcon(ADMDialogRef d) {
    const int typeRow = RowOf(55), zRow = RowOf(57);
    int shownPicture = 0;
    bool caution = false;
    for (int c = 1; c <= 3 && typeRow >= 0 && zRow >= 0; ++c) {
        const int32_t id = ValueID(typeRow, c);
        ADMItemRef item = Item(d, id);
        if (!item || !sADMItem->IsVisible(item) || !sADMItem->IsEnabled(item)) continue;
        const std::string tag = TagOf(ItemText(d, id));
        ADMItemRef zItem = Item(d, ValueID(zRow, c));
        // Zero does not count as above. A double cut at 0.5 shows picture 191 without the caution;
        // at 0 it shows 192 with it. Single cuts leave the caution off at either height.
        const bool above = zItem && sADMItem->GetFloatValue(zItem) > 0;
        if (tag == "<kMediaVCutSingleLeftText>" || tag == "<kMediaVCutSingleRightText>") {
            shownPicture = above ? 189 : 190;
        } else if (tag == "<kMediaVCutDoubleText>") {
            shownPicture = above ? 191 : 192;
            caution = !above;
        } else {
            shownPicture = above ? 193 : 194;
            caution = !above;
        }
        break;
    }
    for (int32_t id = 189; id <= 194; ++id) Show(d, id, id == shownPicture);
    Show(d, 195, caution);
}

void ChangeBothSideCutIcon(ADMDialogRef d) {
    const int r = RowOf(18);
    int shownPicture = 0;
    // The direction is one row below the divide-cut row and the position four below, so the table
    // must keep that order. A ticked box that KTWToolNotifyProc has disabled gives no picture.
    if (r >= 0 && r + 4 < RowCount() && ActiveEntry(d)) {
        ADMItemRef box = Item(d, BoxID(r, 1));
        if (box && sADMItem->GetBooleanValue(box) && sADMItem->IsEnabled(box)) {
            const std::string direction = TagOf(ItemText(d, ValueID(r + 1, 1)));
            const std::string position = TagOf(ItemText(d, ValueID(r + 4, 1)));
            const bool fromEnd = position == "<kMediaFromEndText>";
            const bool fromStart = position == "<kMediaFromStartText>";
            if (direction == "<kMediaOutToInText>") shownPicture = fromEnd ? 170 : fromStart ? 171 : 0;
            else if (direction == "<kMediaInToOutText>") shownPicture = fromEnd ? 172 : fromStart ? 173 : 0;
        }
    }
    for (int32_t id = 170; id <= 173; ++id) Show(d, id, id == shownPicture);
}
