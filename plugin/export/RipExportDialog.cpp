// The RIP export dialog ("Trevani Lumivex Output Dialog", layout 30). The
// preview on its left is ExportPreview.cpp's. Every change of the job's size
// or placement ends in the view update, which shows the sizes, the offscale
// icon and enables Output.
#include "export/RipExportDialog.h"

#include "conditions/CutConditionDB.h"
#include "toolsetup/ToolSetupDialog.h"
#include "conditions/ConditionDocuments.h"
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "core/Utilities.h"
#include "toolkit/CautionDialogs.h"
#include "export/ClampPressDlg.h"
#include "export/ExportCommand.h"
#include "export/ExportPreview.h"
#include "export/ExportSuites.h"
#include "export/HotFolder.h"
#include "export/RipExportState.h"
#include "export/RipOutput.h"
#include "export/RipPreparation.h"
#include "plot/FileOutput.h"
#include "device/PlotOptionDialogs.h"
#include "toolkit/DrawTabImage.h"
#include "toolkit/DialogItems.h"
#include "toolkit/WxSuites.h"
#include "toolkit/DialogLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using dlgitem::Item;
using namespace exports;

namespace {

constexpr int32_t kUnitMenu = 162;
// Limits are in points: 28.346457 is 10 mm, 144566.92 is 51 m and 2834.6458 is 1 m.
constexpr float kSheetMin = 28.346457f, kSheetMax = 144566.92f;
constexpr float kOriginMax = 2834.6458f;
constexpr int32_t kHorizontalCountMax = 330, kVerticalCountMax = 5100;
constexpr int32_t kPrintPicture = 433, kCutPicture = 434, kArrowPicture = 348;
constexpr size_t kConditionBytes = 69;
constexpr ADMActionMask kEveryEvent = 0xFFFFFFFFu;

// A layout scale of zero or less counts as 1, so a scale that was not set cannot shrink the
// drawing to nothing.
double Scale() { return g->LayoutScale > 0 ? g->LayoutScale : 1.0; }
// The cast drops the fraction: at a scale of 1.25, S(3) is 3.75 and gives 3. Drawing and hit
// testing both go through S, so their edges round alike.
int32_t S(double v) { return static_cast<int32_t>(v * Scale()); }

}  // namespace

// Entry ids are the record's index plus one, as FillLayerRecords sets them, so id 1 is layers[0].
// An id outside the list gives null, which callers must test. The pointer goes into the vector and
// dies when the records are refilled or cleared.
RipLayerRecord* RecordOf(ADMEntryRef entry) {
    const int32_t id = sADMEntry->GetID(entry);
    auto& layers = gRipExport.layers;
    return id >= 1 && id <= static_cast<int32_t>(layers.size()) ? &layers[static_cast<size_t>(id - 1)] : nullptr;
}

// The cutting path is made the first time a row is switched to cut and kept when the row is
// switched off, so turning it on again reuses the same layer. The mark is set last: if making the
// path fails, the exception leaves r.cut as it was.
void SetCut(RipLayerRecord& r, bool on) {
    if (on && !r.cutLayer) {
        AIRealRect bounds{};
        Check(Layers().SetLayerPrinted(r.layer, true));
        Check(CreateCuttingPath(r.layer, &r.cutLayer, &bounds));
        r.cutBounds = bounds;
    }
    r.cut = on;
}

// Rebuilds the records from the document and, when a list is given, adds one entry per record.
// Hidden and empty layers are skipped, so a record's number is not the layer's index: with the
// second of three layers hidden, records 1 and 2 stand for layers 0 and 2. A null list fills the
// records alone.
void FillLayerRecords(ADMListRef list, bool printCut) {
    gRipExport.layers.clear();
    int32_t count = 0;
    Check(Layers().CountLayers(&count));
    // The count was taken before the loop, so it does not grow with the cut layers that
    // CreateCuttingPath adds on the way.
    for (int32_t i = 0; i < count; ++i) {
        AILayerHandle layer = nullptr;
        Check(Layers().GetNthLayer(i, &layer));
        AIBoolean visible = false, printed = false;
        Check(Layers().GetLayerVisible(layer, &visible));
        AIArtHandle root = nullptr, child = nullptr;
        // The first art of a layer is the group that holds its contents, so the layer is empty
        // when that group has no child.
        Check(Art().GetFirstArtOfLayer(layer, &root));
        Check(Art().GetArtFirstChild(root, &child));
        if (!visible || !child) continue;
        RipLayerRecord r;
        r.layer = layer;
        Check(Layers().GetLayerPrinted(layer, &printed));
        r.print = printed;
        // On print-and-cut models a layer the document does not print starts as a cut layer. At
        // the start a row is therefore marked for print or for cut, not for both; the user can set
        // both later.
        r.cut = printCut && !printed;
        char title[256] = {};
        Check(Layers().GetLayerTitle(layer, title, sizeof title));
        // The name is limited to 99 bytes, shortened between characters so that a multi-byte
        // character is not split.
        r.name = std::string(title).substr(0, CharBoundaryPrefix(title, 99));
        Check(GetPrintBounds(layer, &r.printBounds));
        if (r.cut) {
            // A row gets here just when its layer is unprinted, so the flag is turned on before
            // the path is made, as SetCut does too. r.print has already kept the old value.
            Check(Layers().SetLayerPrinted(layer, true));
            Check(CreateCuttingPath(layer, &r.cutLayer, &r.cutBounds));
        }
        gRipExport.layers.push_back(r);
        if (list) {
            ADMEntryRef e = sADMList->InsertEntry(list, sADMList->NumberOfEntries(list));
            // The record was pushed just before, so the size of the vector is its index plus one,
            // the id RecordOf expects.
            sADMEntry->SetID(e, static_cast<int32_t>(gRipExport.layers.size()));
            sADMEntry->SetText(e, gRipExport.layers.back().name.c_str());
        }
    }
}

// Paints the part that rows have in common: the two mark boxes on grey, the dividing line and the
// name up to nameRight. Fills come first because later drawing covers earlier drawing. The print
// box lies left of S(20) and the cut box between S(20) and S(40), the borders the track procedure
// tests, so both places must change together.
void DrawLayerRow(ADMEntryRef entry, ADMDrawerRef drawer, const RipLayerRecord& r, double nameRight) {
    ADMRect row{};
    sADMEntry->GetLocalRect(entry, &row);
    sADMDrawer->SetADMColor(drawer, 1);
    sADMDrawer->FillRect(drawer, &row);
    const ADMRGBColor grey{0xF000, 0xF000, 0xF000};
    sADMDrawer->SetRGBColor(drawer, &grey);
    const ADMRect cells{row.left, row.top, row.left + S(40), row.bottom};
    sADMDrawer->FillRect(drawer, &cells);
    const ADMRect printBox{S(4), row.top + S(3), S(16), row.top + S(15)};
    const ADMRect cutBox{S(24), row.top + S(3), S(36), row.top + S(15)};
    if (r.print) sADMDrawer->DrawResPictureCentered(drawer, g->PluginRef, kPrintPicture, &printBox);
    if (r.cut) sADMDrawer->DrawResPictureCentered(drawer, g->PluginRef, kCutPicture, &cutBox);
    sADMDrawer->SetADMColor(drawer, 5);
    sADMDrawer->DrawSunkenRect(drawer, &printBox);
    sADMDrawer->DrawSunkenRect(drawer, &cutBox);
    sADMDrawer->SetADMColor(drawer, 0);
    const ADMPoint a{row.left + S(40), row.top}, b{row.left + S(40), row.bottom};
    sADMDrawer->DrawLine(drawer, &a, &b);
    const ADMRect name{S(45), row.top, S(nameRight), row.bottom};
    sADMDrawer->DrawTextLeft(drawer, r.name.c_str(), &name);
}

namespace {

// A cancel is the user's own choice and raises no alert; other failures do.
void ShowCode(int32_t code) {
    if (code != kQVNoErr && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

// The default handling runs first so that the item has taken its new value before the handler
// reads it. Handlers go on just for a user change, which SendNotify can also stand in for.
bool UserChanged(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    return sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

// The steps are in points whatever unit is shown: 28.346457 is 10 mm and 72 is one inch.
struct UnitSteps {
    const char* tag;
    int32_t units;
    float small, large;
};
constexpr UnitSteps kUnitSteps[] = {
    {"<kUnitCm>", kADMCentimeterUnits, 28.346457f, 283.46457f},
    {"<kUnitMm>", kADMMillimeterUnits, 28.346457f, 283.46457f},
    {"<kUnitInch>", kADMInchUnits, 72, 720},
};
constexpr UnitSteps kPointSteps = {"<kUnitPt>", kADMPointUnits, 10, 100};

// A tag outside the table, such as a damaged preference, falls back to points instead of failing.
const UnitSteps& StepsOf(const char* tag) {
    for (const UnitSteps& u : kUnitSteps)
        if (std::strcmp(u.tag, tag) == 0) return u;
    return kPointSteps;
}

void ApplyUnit(ADMDialogRef d) {
    const UnitSteps& u = StepsOf(g->LXOutputUnit);
    // Items 22, 23, 28 and 29 show sizes that UpdateView computes, so they take the unit but no
    // step sizes.
    for (int32_t id : {18, 19, 20, 21, 22, 23, 28, 29, 26, 27})
        if (ADMItemRef i = Item(d, id)) {
            sADMItem->SetUnits(i, u.units);
            // The margins step by a tenth of the other fields: in millimetres a small step is 1 mm
            // for a margin and 10 mm for the sheet.
            const float tenth = id == 26 || id == 27 ? 0.1f : 1.0f;
            if (id != 22 && id != 23 && id != 28 && id != 29) {
                sADMItem->SetSmallIncrement(i, u.small * tenth);
                sADMItem->SetLargeIncrement(i, u.large * tenth);
            }
        }
}

// A missing item reads as 0, here and in IntOf, so callers need no test of their own. UpdateView
// raises the counts to at least 1 for that reason.
float FloatOf(ADMDialogRef d, int32_t id) {
    ADMItemRef i = Item(d, id);
    return i ? sADMItem->GetFloatValue(i) : 0;
}
int32_t IntOf(ADMDialogRef d, int32_t id) {
    ADMItemRef i = Item(d, id);
    return i ? sADMItem->GetIntValue(i) : 0;
}
void SetFloat(ADMDialogRef d, int32_t id, float v) {
    if (ADMItemRef i = Item(d, id)) sADMItem->SetFloatValue(i, v);
}

// Null when the list item is missing; FillLayerRecords accepts that and fills the records without
// entries.
ADMListRef LayerList(ADMDialogRef d) {
    ADMItemRef i = Item(d, 69);
    return i ? sADMItem->GetList(i) : nullptr;
}

void RedrawList(ADMDialogRef d) {
    if (ADMItemRef i = Item(d, 69)) sADMItem->Invalidate(i);
}

void LXOutputLayerDrawProc(ADMEntryRef entry, ADMDrawerRef drawer) {
    const RipLayerRecord* r = RecordOf(entry);
    if (!r) return;
    // Without a condition column the name may run to 329. With one it stops at 185, just short of
    // the column's line at 187.
    DrawLayerRow(entry, drawer, *r, gRipExport.conditionMode == 0 ? 329 : 185);
    ADMRect row{};
    sADMEntry->GetLocalRect(entry, &row);
    const ADMRGBColor grey{0xF000, 0xF000, 0xF000};
    if (gRipExport.conditionMode == 0) return;
    const ADMPoint c{row.left + S(187), row.top}, e{row.left + S(187), row.bottom};
    sADMDrawer->DrawLine(drawer, &c, &e);
    // A condition belongs to cutting, so a row that is not cut leaves the column blank; the track
    // procedure likewise opens no menu there.
    if (!r->cut) return;
    const ADMRect condition{S(190), row.top, S(329), row.bottom};
    sADMDrawer->DrawTextLeft(drawer, r->condition.c_str(), &condition);
    const ADMRect cell{S(329), row.top, S(347), row.bottom};
    sADMDrawer->SetRGBColor(drawer, &grey);
    sADMDrawer->FillRect(drawer, &cell);
    sADMDrawer->DrawResPictureCentered(drawer, g->PluginRef, kArrowPicture, &cell);
}

// The names a row's condition can be: the current type's conditions (mode 1),
// or the tools (mode 2): the model's on print-and-cut models, else the
// plotter's own.
std::vector<std::string> ConditionChoices() {
    // Mode 0 has no condition column and gives an empty list.
    std::vector<std::string> names;
    if (gRipExport.conditionMode == 1) {
        const int16_t type = GetCutConditionType();
        for (int32_t n = 0, count = GetCutConditionCount(type); n < count; ++n) {
            char name[256] = {};
            names.push_back(GetCutConditionName(type, n, name, sizeof name));
        }
    } else if (gRipExport.conditionMode == 2) {
        if (IsModelPrintCut()) {
            for (const auto& tool : g->Model.ToolList) {
                // The tool list ends at the first empty name or at the end of the array. The
                // length is bounded because a name that fills its whole field has no terminating
                // zero.
                if (!tool.Name[0]) break;
                names.emplace_back(tool.Name, strnlen(tool.Name, sizeof tool.Name));
            }
        } else {
            names = {"PEN", "CT1", "CT2", "CT3", "HLF"};
        }
    }
    return names;
}

// A condition field holds 69 bytes; a longer name is cut on a character boundary.
std::string ConditionField(const std::string& name) {
    return name.substr(0, CharBoundaryPrefix(name.c_str(), kConditionBytes));
}

// The condition menu of a row at `where` (dialog coordinates).
void SelectCutCondition(ADMDialogRef d, RipLayerRecord& r, ADMPoint where) {
    const std::vector<std::string> names = ConditionChoices();
    ADMListRef menu = nullptr;
    QVException(sADMBasic->CreateMenu(&menu));
    for (size_t i = 0; i < names.size(); ++i) {
        ADMEntryRef e = sADMList->InsertEntry(menu, sADMList->NumberOfEntries(menu));
        // Ids start at 1 so that 0 can stand for no choice.
        sADMEntry->SetID(e, static_cast<int32_t>(i) + 1);
        // Tools are shown translated while conditions are shown as named. What is stored in the
        // row is the untranslated name in both modes, which is what the comparison below and
        // RipToolName work with.
        sADMEntry->SetText(e, gRipExport.conditionMode == 2 ? Tag2Msg(names[i].c_str()) : names[i].c_str());
        if (names[i] == r.condition) sADMEntry->Check(e, true);
    }
    // The display is guarded so that the menu is destroyed even when it fails; the code is thrown
    // again afterwards. The chosen id is read before DestroyMenu because the entry goes with its
    // menu.
    const int32_t shown = QVGuard([&] { QVException(sADMBasic->DisplayMenu(menu, d, where)); });
    ADMEntryRef chosen = shown == kQVNoErr ? sADMList->GetActiveEntry(menu) : nullptr;
    const int32_t id = chosen ? sADMEntry->GetID(chosen) : 0;
    sADMBasic->DestroyMenu(menu);
    QVException(shown);
    if (id >= 1 && id <= static_cast<int32_t>(names.size()))
        r.condition = ConditionField(names[static_cast<size_t>(id - 1)]);
}

// Rows whose condition the current type no longer has lose it.
void CutConditionExist() {
    // When the type has no conditions left the choices are empty and all rows lose theirs.
    const std::vector<std::string> names = ConditionChoices();
    for (RipLayerRecord& r : gRipExport.layers)
        if (std::find(names.begin(), names.end(), r.condition) == names.end()) r.condition.clear();
}

// Handles the button press on a row by its horizontal place. At scale 1 a press at 10 flips the
// print mark, at 30 the cut mark, and at 200 opens the condition menu of a cut row. Between 40 and
// 187 nothing changes. Other mouse actions keep the list's default behaviour.
ADMBoolean LXOutputLayerListTrackProc(ADMEntryRef entry, ADMTrackerRef tracker) {
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    if (sADMTracker->GetAction(tracker) != kADMButtonDownAction) return sADMEntry->DefaultTrack(entry, tracker);
    RipLayerRecord* r = RecordOf(entry);
    if (!r) return false;
    ADMListRef list = sADMEntry->GetList(entry);
    ADMItemRef item = sADMList->GetItem(list);
    ADMDialogRef d = sADMItem->GetDialog(item);
    // The guard turns exceptions into a code, so none passes through the host's call. A cut mark
    // can fail here, since SetCut may have to make the path.
    const int32_t code = QVGuard([&] {
        if (p.h < S(20)) {
            r->print = !r->print;
        } else if (p.h < S(40) && IsModelPrintCut()) {
            SetCut(*r, !r->cut);
        } else if (p.h >= S(187) && p.h < S(347) && gRipExport.conditionMode != 0 && r->cut) {
            ADMRect list{}, row{};
            sADMItem->GetBoundsRect(item, &list);
            sADMEntry->GetBoundsRect(entry, &row);
            // The row's rectangle is relative to the list and the menu wants dialog coordinates,
            // so the list's corner is added. The menu opens slightly below the row.
            SelectCutCondition(d, *r, ADMPoint{list.left + S(190), list.top + row.bottom + S(4)});
        } else {
            // Leaves just the lambda: nothing is redrawn, and the press still counts as handled.
            return;
        }
        sADMEntry->Invalidate(entry);
        UpdateView(d);
    });
    ShowCode(code);
    return true;
}

void LXOutputSizeChangeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const float v = sADMItem->GetFloatValue(item);
    // Sheet and margins go into the globals, which are saved as preferences when the dialog
    // closes. Origins and counts go into gRipExport, which the next opening resets, so they last
    // for one run of the dialog.
    switch (sADMItem->GetID(item)) {
        case 18: g->LXOutputSheetWidth = v; break;
        case 19: g->LXOutputSheetHeight = v; break;
        case 26: g->LXOutputWidthMargin = v; break;
        case 27: g->LXOutputHeightMargin = v; break;
        case 20: gRipExport.horizontalOrigin = v; break;
        case 21: gRipExport.verticalOrigin = v; break;
        case 24: gRipExport.horizontalCount = sADMItem->GetIntValue(item); break;
        case 25: gRipExport.verticalCount = sADMItem->GetIntValue(item); break;
        default: break;
    }
    UpdateView(d);
}

// The unit's tag from the chosen entry's place in the menu table, never
// from its shown text (a text the table does not know would be stored).
void LXOutputUnitPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    std::vector<std::string> table;
    ADMEntryRef active = sADMList->GetActiveEntry(sADMItem->GetList(item));
    if (!MenuTableOf(kUnitMenu, table) || !active) return;
    const int32_t id = sADMEntry->GetID(active);
    // Ids count from 1 while the table counts from 0. An id outside the table is ignored and the
    // old unit stays.
    if (id < 1 || id > static_cast<int32_t>(table.size())) return;
    std::snprintf(g->LXOutputUnit, sizeof g->LXOutputUnit, "%s", table[static_cast<size_t>(id - 1)].c_str());
    ApplyUnit(sADMItem->GetDialog(item));
}

struct TurnPictures {
    int32_t degrees, picture, selected;
};
constexpr TurnPictures kTurnPictures[] = {{0, 435, 439}, {90, 436, 440}, {180, 437, 441}, {270, 438, 442}};

// Sets both the normal and the pressed picture of the button, so that it does not show an old
// angle while held down.
void ShowTurn(ADMDialogRef d) {
    for (const TurnPictures& t : kTurnPictures)
        if (t.degrees == gRipExport.rotation)
            if (ADMItemRef b = Item(d, 46)) {
                sADMItem->SetPictureID(b, t.picture);
                sADMItem->SetSelectedPictureID(b, t.selected);
            }
}

void LXOutputTurnButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    // The remainder brings 270 plus 90 back to 0. The rotation thus stays one of the four angles
    // in kTurnPictures, which the size swap in UpdateView relies on as well.
    gRipExport.rotation = (gRipExport.rotation + 90) % 360;
    ADMDialogRef d = sADMItem->GetDialog(item);
    ShowTurn(d);
    UpdateView(d);
}

// Mirroring leaves the sizes alone; the update is there to redraw the preview.
void LXOutputMirrorNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    gRipExport.mirror = sADMItem->GetBooleanValue(item);
    UpdateView(sADMItem->GetDialog(item));
}

// The path is saved as a preference at once, unlike the sheet and margins, which wait for Output
// or Cancel.
void LXOutputFolderPathNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    char text[kPathSize] = {};
    sADMItem->GetText(item, text, sizeof text);
    std::snprintf(g->LXOutputPath, sizeof g->LXOutputPath, "%s", text);
    ShowCode(PutStringPreference("LXOutputPath", g->LXOutputPath));
}

void LXOutputSelectFolderNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    char folder[kPathSize] = {};
    if (!GetDirectoryDialog(d, Tag2Msg("<kHotFolderMsg>"), g->LXOutputPath, folder, sizeof folder)) return;
    if (ADMItemRef path = Item(d, 8)) {
        sADMItem->SetText(path, folder);
        // The handler of item 8 stores the path and reads it back from the item, so the text must
        // be set before this notification is sent. Without it the new folder would show in the
        // field but not be kept.
        sADMItem->SendNotify(path, kADMUserChangedNotifier);
    }
}

// A switch enables its Set button.
void LXOutputSwitchNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    // Item 59 governs button 60, and item 61 governs button 62.
    const int32_t button = sADMItem->GetID(item) == 59 ? 60 : 62;
    if (ADMItemRef b = Item(d, button)) sADMItem->Enable(b, sADMItem->GetBooleanValue(item));
}

void LXOutputAutoCutNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    // The unit's tag travels as the user data. It is the global buffer itself and not a copy, so
    // it outlives the call.
    sADMDialog->Modal(g->PluginRef, "Trevani AutoCut Setup Dialog", 16067, 0, AutoCutSetupDlgInitProc,
                      reinterpret_cast<ADMUserData>(g->LXOutputUnit), 0);
}

void LXOutputClampPressNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    sADMDialog->Modal(g->PluginRef, "Trevani Clamp Press Setup Dialog", 16074, 0, ClampPressSetupDlgInitProc, nullptr,
                      0);
}

void LXOutputOffscaleNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    Message(0);
}

// Does nothing on purpose, not even the default handling, so the hidden items 1 and 2 cannot close
// the dialog past LumivexOutputNotifyProc and its saving of the settings.
void LXOutputDummyNotifyProc(ADMItemRef, ADMNotifierRef) {}

// One tab over the list, the print and cut icons over their columns and the
// condition column's title by the condition mode.
void LXOutputLayerTabDrawProc(ADMItemRef, ADMDrawerRef drawer) {
    const char* labels[1] = {Tag2Msg("<kLayerTabText>")};
    int32_t edges[2] = {};
    DrawTabImage(drawer, labels, 1, 0, edges, true, 0);
    // Past the tab's label, which the columns' place would cover.
    const int32_t x = edges[1] + S(8);
    const ADMRect print{x, S(2), x + S(12), S(14)}, cut{x + S(20), S(2), x + S(32), S(14)};
    sADMDrawer->DrawResPictureCentered(drawer, g->PluginRef, kPrintPicture, &print);
    sADMDrawer->DrawResPictureCentered(drawer, g->PluginRef, kCutPicture, &cut);
    const char* title = gRipExport.conditionMode == 1   ? "<kLXOutputCutConditionText>"
                        : gRipExport.conditionMode == 2 ? "<kToolText>"
                                                        : nullptr;
    // In mode 0 the column does not exist, so the tab shows no title for it.
    if (!title) return;
    sADMDrawer->SetADMColor(drawer, 0);
    const ADMRect r{S(200), S(1), S(330), S(14)};
    sADMDrawer->DrawTextLeft(drawer, Tag2Msg(title), &r);
}

// Builds the options menu, shows it under the button and acts on the chosen id. Ids 1 to 4 set or
// clear a mark on all rows, 6 and 7 choose the condition column, and 9 opens the tool setup. Ids 5
// and 8 are separators. Models without print-and-cut get the first two entries alone, so the
// condition mode stays 0 for them.
void LXOutputLayerOptionNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    ShowCode(QVGuard([&] {
        ADMListRef menu = nullptr;
        QVException(sADMBasic->CreateMenu(&menu));
        auto add = [&](int32_t id, const char* tag) {
            ADMEntryRef e = sADMList->InsertEntry(menu, sADMList->NumberOfEntries(menu));
            sADMEntry->SetText(e, Tag2Msg(tag));
            sADMEntry->SetID(e, id);
        };
        add(1, "<kAllSelectPrintText>");
        add(2, "<kAllResetPrintText>");
        auto separator = [&](int32_t id) {
            ADMEntryRef e = sADMList->InsertEntry(menu, sADMList->NumberOfEntries(menu));
            sADMEntry->SetID(e, id);
            sADMEntry->MakeSeparator(e, true);
        };
        if (IsModelPrintCut()) {
            add(3, "<kAllSelectCutText>");
            add(4, "<kAllResetCutText>");
            separator(5);
            add(6, "<kLXOutputMediaSelectLayerText>");
            // IndexEntry counts from 0 and counts separators: index 5 is the entry with id 6. An
            // entry inserted above would shift this index and the one for id 7.
            if (gRipExport.conditionMode == 1) sADMEntry->Check(sADMList->IndexEntry(menu, 5), true);
            add(7, "<kToolSelectLayerText>");
            if (gRipExport.conditionMode == 2) sADMEntry->Check(sADMList->IndexEntry(menu, 6), true);
            separator(8);
            add(9, "<kLXOutputMediaEditText>");
        }
        ADMRect b{};
        sADMItem->GetBoundsRect(item, &b);
        // Guarded for the same reason as in SelectCutCondition: the menu must be destroyed before
        // the error goes on.
        const int32_t shown = QVGuard([&] {
            QVException(sADMBasic->DisplayMenu(menu, d, ADMPoint{b.left, b.bottom}));
        });
        ADMEntryRef chosen = shown == kQVNoErr ? sADMList->GetActiveEntry(menu) : nullptr;
        const int32_t id = chosen ? sADMEntry->GetID(chosen) : 0;
        sADMBasic->DestroyMenu(menu);
        QVException(shown);
        if (id == 6 || id == 7) {
            const int16_t mode = id == 6 ? 1 : 2;
            // Choosing the mode that is already on switches the column off: in mode 1, id 6 leads
            // back to mode 0.
            gRipExport.conditionMode = gRipExport.conditionMode == mode ? 0 : mode;
            const std::vector<std::string> names = ConditionChoices();
            // All rows restart with one value, since names of the other mode would mean nothing
            // here. For tools that is "CT1" and not the first of the list, which may be "PEN".
            const std::string first = id == 7 ? "CT1" : names.empty() ? "" : names.front();
            for (RipLayerRecord& r : gRipExport.layers) r.condition = ConditionField(first);
            if (ADMItemRef tab = Item(d, 71)) sADMItem->Invalidate(tab);
            RedrawList(d);
            return;
        }
        if (id == 9) {
            ToolSetupDialog(nullptr);
            // The setup may have removed conditions, so rows are compared with the new list. In
            // tool mode the rows keep their names.
            if (gRipExport.conditionMode == 1) CutConditionExist();
            RedrawList(d);
            return;
        }
        for (RipLayerRecord& r : gRipExport.layers) {
            // Selecting cut for all makes the paths still missing; clearing it keeps them for
            // later.
            if (id == 1 || id == 2) r.print = id == 1;
            else if (id == 3 || id == 4) SetCut(r, id == 3);
        }
        if (id == 0) return;
        RedrawList(d);
        UpdateView(d);
    }));
}

void FillHistory(ADMDialogRef d) {
    ADMItemRef path = Item(d, 8);
    if (!path) return;
    if (ADMListRef list = sADMItem->GetList(path))
        for (int k = 0; k < kPathHistoryCount; ++k) {
            if (!g->LXOutputPathHistory[k][0]) continue;
            ADMEntryRef e = sADMList->InsertEntry(list, sADMList->NumberOfEntries(list));
            // The id is the place in the history, so it can skip numbers: with place 1 empty the
            // entries have ids 0 and 2.
            sADMEntry->SetID(e, k);
            sADMEntry->SetText(e, g->LXOutputPathHistory[k]);
        }
    sADMItem->SetText(path, g->LXOutputPath);
}

void Spin(ADMDialogRef d, int32_t id, float lo, float hi, float value) {
    if (ADMItemRef i = Item(d, id)) {
        sADMItem->SetMinFloatValue(i, lo);
        sADMItem->SetMaxFloatValue(i, hi);
        sADMItem->SetFloatValue(i, value);
    }
}
void IntSpin(ADMDialogRef d, int32_t id, int32_t hi, int32_t value) {
    // The wait time in item 56 may be 0, while a copy count starts at 1.
    dlgitem::SetSpin(d, id, kADMNoUnits, id == 56 ? 0 : 1, static_cast<float>(hi), static_cast<float>(value));
    if (ADMItemRef i = Item(d, id)) sADMItem->SetIntValue(i, value);
}

}  // namespace

// Prepares the document before the records are made, because they hold layer handles and bounds
// that should describe the prepared state. The first failure ends the work and comes back as a
// code, without new records.
int32_t MakeLayerList(ADMDialogRef dialog) {
    return QVGuard([&] {
        AILayerHandle contour = nullptr;
        bool found = false;
        Check(MoveCutContour(&contour, &found));
        Check(CheckRoundTombo());
        FillLayerRecords(LayerList(dialog), IsModelPrintCut());
    });
}

// Recomputes what the dialog shows from the job's bounds and the fields: the size of one copy, the
// size of all copies, the offscale icon and the Output button, and then redraws the preview.
// Handlers store their value first and call this afterwards, since it reads the shared state
// afresh.
void UpdateView(ADMDialogRef d) {
    AIRealRect job{};
    GetMaxBounds(&job);
    // The document's vertical axis points up, so the height is top minus bottom.
    float w = static_cast<float>(job.right - job.left), h = static_cast<float>(job.top - job.bottom);
    // A quarter turn lays the job on its side, so width and height change places before the copies
    // are counted.
    if (gRipExport.rotation == 90 || gRipExport.rotation == 270) std::swap(w, h);
    const int32_t nh = std::max(1, IntOf(d, 24)), nv = std::max(1, IntOf(d, 25));
    const float mh = FloatOf(d, 26), mv = FloatOf(d, 27);
    // Margins lie between copies and not after the last one: 3 copies of width 100 with a margin
    // of 10 take 3 * 110 - 10 = 320.
    const float totalW = nh * (w + mh) - mh, totalH = nv * (h + mv) - mv;
    SetFloat(d, 22, w);
    SetFloat(d, 23, h);
    SetFloat(d, 28, totalW);
    SetFloat(d, 29, totalH);
    // The origin takes its share of the sheet: a sheet 500 wide with an origin of 200 leaves 300,
    // so a total of 320 is offscale. The icon's visibility is more than display, as the Output
    // handler reads it to decide on a caution.
    const bool offscale = totalW > FloatOf(d, 18) - FloatOf(d, 20) || totalH > FloatOf(d, 19) - FloatOf(d, 21);
    if (ADMItemRef icon = Item(d, 6)) sADMItem->Show(icon, offscale);
    // One side above 0.1 point is enough, so a plain horizontal or vertical line can be output
    // while an empty job cannot.
    if (ADMItemRef ok = Item(d, 4)) sADMItem->Enable(ok, w > 0.1f || h > 0.1f);
    if (ADMItemRef view = Item(d, 78)) sADMItem->Invalidate(view);
}

// Serves both Output (4) and Cancel (5). Both save the settings and the dialog's bounds; item 4
// alone goes on to write the files. A failed save stops the rest, so no output follows it.
void LumivexOutputNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t id = sADMItem->GetID(item);
    int32_t code = QVGuard([&] {
        Check(PutFloatPreference("LXOutputSheetWidth", g->LXOutputSheetWidth));
        Check(PutFloatPreference("LXOutputSheetHeight", g->LXOutputSheetHeight));
        Check(PutFloatPreference("LXOutputWidthMargin", g->LXOutputWidthMargin));
        Check(PutFloatPreference("LXOutputHeightMargin", g->LXOutputHeightMargin));
        // These switches and the wait time have no handler that stores them, so they are read from
        // the items here, before OutputEPS runs and before the dialog closes.
        g->LXOutputSheetFeed = dlgitem::Checked(d, 58);
        g->LXOutputAutoCut = dlgitem::Checked(d, 59);
        g->LXOutputClampPress = dlgitem::Checked(d, 61);
        g->LXOutputWaitTime = IntOf(d, 56);
        Check(PutBooleanPreference("LXOutputSheetFeed", g->LXOutputSheetFeed));
        Check(PutBooleanPreference("LXOutputAutoCut", g->LXOutputAutoCut));
        Check(PutBooleanPreference("LXOutputClampPress", g->LXOutputClampPress));
        Check(PutIntegerPreference("LXOutputWaitTime", g->LXOutputWaitTime));
        Check(PutStringPreference("LXOutputUnit", g->LXOutputUnit));
        ADMRect b{};
        sADMDialog->GetBoundsRect(d, &b);
        g->LXOutputDialogBounds = PrefRect{b.left, b.top, b.right, b.bottom};
        Check(PutRectPreference("LXOutputDialogBounds", g->LXOutputDialogBounds));
        if (id != 4) return;
        ADMItemRef icon = Item(d, 6);
        if (icon && sADMItem->IsVisible(icon) && !Caution(35)) QVException(kQVUserCanceledErr);
        Check(OutputEPS(d));
    });
    ShowCode(code);
    // The user may put the hot folder or the marks right and try again.
    if (code == kQVHotFolderNotFoundErr || code == kQVTooManyTomboErr || code == kQVTomboNotInPrintLayerErr) return;
    // The last argument marks the end as a cancel for any item but Output.
    sADMDialog->EndModal(d, id, id != 4);
}

// Fills the dialog in a set order: items, values, handlers, preview, then one update of the whole
// view. A failure inside raises an alert, yet the return value stays 0, so the host is not told of
// an error.
ADMErr LXOutputDlgInitProc(ADMDialogRef d) {
    // Starts from fresh state: rotation, mirror, origins, counts and condition mode of an earlier
    // run are dropped, in step with the start values given to the fields below.
    gRipExport = RipExportState{};
    ResetPreview(PreviewFamily::Rip);
    const int32_t code = QVGuard([&] {
        // Creates the items from the layout; the lookups by id that follow find nothing before
        // this.
        MakeDialog(d, kLumivexOutputLayout);
        const PrefRect& saved = g->LXOutputDialogBounds;
        PreviewRestoreBounds(PreviewFamily::Rip, d, ADMRect{saved.left, saved.top, saved.right, saved.bottom});
        for (int32_t id : {1, 2})
            if (ADMItemRef i = Item(d, id)) sADMItem->Show(i, false);
        if (ADMItemRef name = Item(d, 3)) sADMItem->SetText(name, g->ProductName);
        ShowTurn(d);
        if (ADMItemRef option = Item(d, 70)) {
            sADMItem->SetPictureID(option, 152);
            sADMItem->SetSelectedPictureID(option, 153);
        }
        QVException(PopupInit(d, 50, g->LXOutputUnit, kUnitMenu, true));
        FillHistory(d);
        // The list's own failure is shown here and not thrown, so the rest of the dialog is still
        // set up and the user can cancel in the normal way.
        ShowCode(MakeLayerList(d));
        Spin(d, 18, kSheetMin, kSheetMax, g->LXOutputSheetWidth);
        Spin(d, 19, kSheetMin, kSheetMax, g->LXOutputSheetHeight);
        Spin(d, 20, 0, kOriginMax, 0);
        Spin(d, 21, 0, kOriginMax, 0);
        Spin(d, 26, 0, kOriginMax, g->LXOutputWidthMargin);
        Spin(d, 27, 0, kOriginMax, g->LXOutputHeightMargin);
        IntSpin(d, 24, kHorizontalCountMax, 1);
        IntSpin(d, 25, kVerticalCountMax, 1);
        // The stored time may come from another model, so it is held to this model's maximum: 60
        // stored with a maximum of 30 shows 30. A maximum of 0 leaves no choice, and the field is
        // disabled.
        IntSpin(d, 56, g->Model.LXWaitTimeMax, std::min(g->LXOutputWaitTime, g->Model.LXWaitTimeMax));
        if (ADMItemRef wait = Item(d, 56)) sADMItem->Enable(wait, g->Model.LXWaitTimeMax != 0);
        dlgitem::SetChecked(d, 48, false);
        dlgitem::SetChecked(d, 58, g->LXOutputSheetFeed);
        dlgitem::SetChecked(d, 59, g->LXOutputAutoCut);
        dlgitem::SetChecked(d, 61, g->LXOutputClampPress);
        // Handlers are attached after the values are in place, so none can run on a half-filled
        // dialog.
        for (int32_t id : {18, 19, 20, 21, 24, 25, 26, 27}) dlgitem::SetNotify(d, id, LXOutputSizeChangeNotifyProc);
        dlgitem::SetNotify(d, 50, LXOutputUnitPopupNotifyProc);
        dlgitem::SetNotify(d, 46, LXOutputTurnButtonNotifyProc);
        dlgitem::SetNotify(d, 48, LXOutputMirrorNotifyProc);
        dlgitem::SetNotify(d, 7, LXOutputSelectFolderNotifyProc);
        dlgitem::SetNotify(d, 8, LXOutputFolderPathNotifyProc);
        dlgitem::SetNotify(d, 59, LXOutputSwitchNotifyProc);
        dlgitem::SetNotify(d, 61, LXOutputSwitchNotifyProc);
        dlgitem::SetNotify(d, 60, LXOutputAutoCutNotifyProc);
        dlgitem::SetNotify(d, 62, LXOutputClampPressNotifyProc);
        dlgitem::SetNotify(d, 6, LXOutputOffscaleNotifyProc);
        dlgitem::SetNotify(d, 4, LumivexOutputNotifyProc);
        dlgitem::SetNotify(d, 5, LumivexOutputNotifyProc);
        dlgitem::SetNotify(d, 1, LXOutputDummyNotifyProc);
        dlgitem::SetNotify(d, 2, LXOutputDummyNotifyProc);
        dlgitem::SetNotify(d, 70, LXOutputLayerOptionNotifyProc);
        if (ADMItemRef tab = Item(d, 71)) sADMItem->SetDrawProc(tab, LXOutputLayerTabDrawProc);
        if (ADMListRef list = LayerList(d)) {
            // Lets all mouse actions through to the track procedure, which picks out the button
            // press itself.
            sADMList->SetMask(list, kEveryEvent);
            sADMList->SetTrackProc(list, LXOutputLayerListTrackProc);
            sADMList->SetDrawProc(list, LXOutputLayerDrawProc);
        }
        InstallPreview(PreviewFamily::Rip, d);
        // Plays a user change on the unit and the two switches, so their handlers apply the unit
        // and set the state of the Set buttons. The handlers must be attached by now.
        for (int32_t id : {50, 59, 61}) dlgitem::UserChanged(d, id);
        UpdateView(d);
        PreviewInitialZoom(PreviewFamily::Rip, d);
    });
    ShowCode(code);
    return 0;
}

// Drops the records alone; the layers their handles point to belong to the document and are not
// touched.
void FreeRipLayerRecords() { gRipExport.layers.clear(); }

// Refuses models without this output, and those in the HPGL case, before any dialog opens.
// Otherwise the shared export command receives the dialog's name and id, its init procedure, and
// the functions that update the folder history and drop the records.
int32_t LumivexOutput() {
    if (!IsModelLumivexOutput() || IsGlobalValueTrotecHPGL()) {
        ErrorAlert(kQVFunctionNotSupportErr, true);
        return kQVFunctionNotSupportErr;
    }
    return RunExportCommand(
        {"Trevani Lumivex Output Dialog", 16073, LXOutputDlgInitProc, UpdateHotFolderHistory, FreeRipLayerRecords});
}
