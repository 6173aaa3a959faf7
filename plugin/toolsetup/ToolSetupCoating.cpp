// The tool setup grid's coating rows: the cascading popups of ink, media,
// nozzle, thickness and gap filled from the loaded coating databases, the
// derived values they fix, and the limits of the media thickness and the two
// adjustments. Not here: the databases themselves (CoatingDB) or the rows of
// other condition types (ToolSetupGrid).
#include "conditions/CoatingDB.h"
#include "toolsetup/ToolSetupInternal.h"
#include "core/ErrorCodes.h"
#include "core/Language.h"
#include "toolkit/CautionDialogs.h"
#include "toolkit/ADMSuites.h"

#include <cmath>
#include <map>
#include <string>

using namespace toolsetup;

namespace {

// Coating item number -> the grid item that shows it (column 1: coating items are pass 0 only).
std::map<int16_t, ADMItemRef> sCoatingItemMap;

// Looks up without inserting, so asking for an item the grid has not mapped leaves the map as it
// is and gives null. Callers test for that before touching the item.
ADMItemRef CoatingItem(int16_t itemNumber) {
    const auto it = sCoatingItemMap.find(itemNumber);
    return it == sCoatingItemMap.end() ? nullptr : it->second;
}

// The grid row sits in bits 16 to 31 of the item's user data: 0x00050001 gives row 5. The result
// is -1 when there is no row table or the row lies past its end.
int16_t ItemNumberOf(ADMItemRef item) {
    const int r = static_cast<int>((reinterpret_cast<intptr_t>(sADMItem->GetUserData(item)) >> 16) & 0xFFFF);
    const ConditionItemRecord* rows = Rows();
    return rows && r < RowCount() ? rows[r].item : -1;
}

// Gives an empty string when the item has no list or no entry is active.
std::string PopupText(ADMItemRef popup) {
    ADMListRef list = sADMItem->GetList(popup);
    ADMEntryRef entry = list ? sADMList->GetActiveEntry(list) : nullptr;
    char text[256] = {};
    if (entry) sADMEntry->GetText(entry, text, sizeof text);
    return text;
}

// The popups each choice refills, in order.
const struct {
    int16_t changed;
    // Unused slots are zero and the refill loop skips zeros. The gap row refills nothing but has
    // to stay, because a change of gap reaches the derived values only through a matching row.
    int16_t refilled[4];
} kCascade[] = {
    {kCoatItemInkName, {kCoatItemMediaType, kCoatItemNozzleType, kCoatItemCoatingThickness, kCoatItemGap}},
    {kCoatItemMediaType, {kCoatItemNozzleType, kCoatItemCoatingThickness, kCoatItemGap}},
    {kCoatItemNozzleType, {kCoatItemCoatingThickness, kCoatItemGap}},
    {kCoatItemCoatingThickness, {kCoatItemGap}},
    {kCoatItemGap, {}},
};

// The values the selection fixes; a selection without a row leaves them as they are.
void RefreshDerivedValues() {
    std::string rotation;
    if (ADMItemRef item = CoatingItem(kCoatItemNozzleRotation);
        item && GetCoatDBCharValue(kCoatItemNozzleRotation, rotation))
        sADMItem->SetText(item, Tag2Msg(rotation.c_str()));
    // An item that is not in the grid, or a value the lookup cannot give, is passed over; the
    // others are still updated.
    for (int16_t n : {kCoatItemFlowRate, kCoatItemAtomizationPress, kCoatItemSpeed, kCoatItemPitch}) {
        double v = 0;
        if (ADMItemRef item = CoatingItem(n); item && GetCoatDBDoubleValue(n, &v))
            sADMItem->SetFloatValue(item, static_cast<float>(v));
    }
    // The adjustments were checked against the speed and pitch of the earlier selection, so they
    // start again from 0.
    for (int16_t n : {kCoatItemSpeedAdjust, kCoatItemPitchAdjust})
        if (ADMItemRef item = CoatingItem(n)) sADMItem->SetFloatValue(item, 0);
    // Read from the item after the loop above has set it, so the offset follows the new pitch: a
    // pitch of 3 gives an offset of 1.5.
    ADMItemRef pitch = CoatingItem(kCoatItemPitch);
    if (ADMItemRef offset = CoatingItem(kCoatItemFillOffset); offset && pitch)
        sADMItem->SetFloatValue(offset, sADMItem->GetFloatValue(pitch) / 2);
    // Setting values does not run the thickness check by itself here, so a user change is sent to
    // CoatingZCheckNotifyProc, which tests the thickness against the gap now chosen.
    if (ADMItemRef thickness = CoatingItem(kCoatItemMediaThickness))
        sADMItem->SendNotify(thickness, kADMUserChangedNotifier);
}

// Each limit's caution is modal; the value set after it must not check itself again.
bool sInCaution = false;

template <class Limit>
void CheckLimit(ADMItemRef item, ADMNotifierRef notifier, int16_t otherItem, CautionID caution, Limit limit) {
    // DefaultNotify comes first so that the value read below is the one just entered.
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier) || sInCaution) return;
    ADMItemRef other = CoatingItem(otherItem);
    const double otherValue = other ? sADMItem->GetFloatValue(other) : 0;
    double corrected = 0;
    // The limit returns true when the value breaks it and then fills in the value to put in its
    // place. A missing other item counts as 0.
    if (!limit(sADMItem->GetFloatValue(item), otherValue, &corrected)) return;
    sInCaution = true;
    Caution3(caution);
    sADMItem->SetFloatValue(item, static_cast<float>(corrected));
    sInCaution = false;
}

}  // namespace

// The map is static and holds plain references to dialog items, so it outlives the dialog they
// belong to; entries left from an earlier grid must not be used.
void toolsetup::ClearCoatingItemMap() { sCoatingItemMap.clear(); }

// A later item for the same number replaces the earlier one, while a null item leaves the earlier
// mapping standing.
void toolsetup::MapCoatingItem(int16_t itemNumber, ADMItemRef item) {
    if (item) sCoatingItemMap[itemNumber] = item;
}

void CreatePopupListFromCoatDB(ADMItemRef item, int16_t itemNumber) {
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    if (!list) return;
    // Removed from the end so that the remaining indexes stay valid.
    for (int32_t i = sADMList->NumberOfEntries(list) - 1; i >= 0; --i) sADMList->RemoveEntry(list, i);
    std::string value;
    for (int32_t i = 0; GetCoatDBPopupText(itemNumber, i, value); ++i) {
        ADMEntryRef entry = sADMList->InsertEntry(list, i);
        sADMEntry->SetID(entry, i + 1);
        sADMEntry->SetText(entry, Tag2Msg(value.c_str()));
        // The entry selected at the end is the first one, and the database selection has to agree
        // with it before a popup further down the cascade is filled.
        if (i == 0) SetSelectedDBValue(itemNumber, value.c_str());
    }
    if (sADMList->NumberOfEntries(list) > 0) sADMEntry->Select(sADMList->IndexEntry(list, 0), true);
}

// The fill selects the first value, then the stored one is looked for and takes over in both the
// popup and the database selection. When no entry matches, the first value stays chosen.
void toolsetup::LoadCoatingPopup(ADMItemRef item, int16_t itemNumber, const char* stored) {
    CreatePopupListFromCoatDB(item, itemNumber);
    MapCoatingItem(itemNumber, item);
    ADMListRef list = item ? sADMItem->GetList(item) : nullptr;
    const bool number = itemNumber == kCoatItemCoatingThickness || itemNumber == kCoatItemGap;
    // The entries went through Tag2Msg when they were inserted, so a stored text must too before
    // the two are compared. Numbers are compared by value instead.
    const std::string wanted = number ? std::string(stored) : Tag2Msg(stored);
    double storedNumber = 0;
    if (number) storedNumber = std::atof(stored);
    for (int32_t i = 0; list && i < sADMList->NumberOfEntries(list); ++i) {
        ADMEntryRef entry = sADMList->IndexEntry(list, i);
        char shown[256] = {};
        sADMEntry->GetText(entry, shown, sizeof shown);
        // Numbers are shown as the database formats them ("0.00" for a stored "0").
        const bool same = number ? std::fabs(std::atof(shown) - storedNumber) <= 0.01 : wanted == shown;
        if (!same) continue;
        sADMEntry->Select(entry, true);
        SetSelectedDBValue(itemNumber, shown);
        return;
    }
}

void CoatDBPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    const int16_t changed = ItemNumberOf(item);
    // Nozzle types are stored in the databases as texts, as the popup shows them.
    SetSelectedDBValue(changed, PopupText(item).c_str());
    for (const auto& step : kCascade) {
        if (step.changed != changed) continue;
        // The slots run from the upper popup to the lower. A new media type refills nozzle type,
        // then thickness, then gap, each taking its first value before the next is filled; the ink
        // is left alone.
        for (int16_t n : step.refilled)
            if (n) CreatePopupListFromCoatDB(CoatingItem(n), n);
        // Runs after the refills, since the derived values belong to the complete selection.
        RefreshDerivedValues();
    }
}

void CoatingZCheckNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    // The gap is a popup, so its number is parsed from the shown text ("1.50" gives 1.5) and the
    // value CheckLimit passes as second argument is ignored. Without a gap item the gap counts as
    // 0.
    CheckLimit(item, notifier, kCoatItemGap, kCoatingZPosErrMsg, [](double thickness, double, double* corrected) {
        ADMItemRef gap = CoatingItem(kCoatItemGap);
        return LimitCoatingZ(thickness, gap ? std::atof(PopupText(gap).c_str()) : 0, corrected);
    });
}

// The item being checked is the adjustment and the other item is the speed, so the lambda swaps
// them into the order LimitSpeedAdjust takes.
void CoatDBSpeedAdjustNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    CheckLimit(
        item, notifier, kCoatItemSpeed, kCoatSpeedLimitErrMsg,
        [](double adjust, double speed, double* corrected) { return LimitSpeedAdjust(speed, adjust, corrected); });
}

void CoatDBPitchAdjustNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    CheckLimit(
        item, notifier, kCoatItemPitch, kCoatPitchLimitErrMsg,
        [](double adjust, double pitch, double* corrected) { return LimitPitchAdjust(pitch, adjust, corrected); });
}

// Goes by the row table, not by fixed item IDs, because the rows differ between condition types.
// Rows with other item numbers keep the procs they have.
void toolsetup::AttachCoatingProcs(ADMDialogRef d) {
    const ConditionItemRecord* rows = Rows();
    for (int r = 0; rows && r < RowCount(); ++r) {
        ADMItemRef v = Item(d, ValueID(r, 1));
        if (!v) continue;
        switch (rows[r].item) {
            case kCoatItemInkName:
            case kCoatItemMediaType:
            case kCoatItemNozzleType:
            case kCoatItemCoatingThickness:
            case kCoatItemGap: sADMItem->SetNotifyProc(v, CoatDBPopupNotifyProc); break;
            case kCoatItemMediaThickness: sADMItem->SetNotifyProc(v, CoatingZCheckNotifyProc); break;
            case kCoatItemSpeedAdjust: sADMItem->SetNotifyProc(v, CoatDBSpeedAdjustNotifyProc); break;
            case kCoatItemPitchAdjust: sADMItem->SetNotifyProc(v, CoatDBPitchAdjustNotifyProc); break;
            default: break;
        }
    }
}
