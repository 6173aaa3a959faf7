// The plot command and its dialog's set-up. The command collects the art,
// runs the dialog (shown before the collection is finished; see
// PlotDlgReadyProc) and afterwards always gives the document back as it was:
// the collection's work layers and every move made in the dialog are undone
// and the user's selection comes back.
#include "plotdialogs/PlotDialog.h"

#include "conditions/MediaFile.h"
#include "conditions/ReplotJob.h"
#include "conditions/FavoriteApply.h"
#include "plotdialogs/ArtView.h"
#include "plotdialogs/IDCutOutput.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "plot/ArtControl.h"
#include "plot/ArtSelector.h"
#include "plot/DeviceQueries.h"
#include "core/SettingPredicates.h"
#include "plotdialogs/LayoutInputs.h"
#include "plotdialogs/PlotButtons.h"
#include "plotdialogs/PlotDialogPresets.h"
#include "plot/PlotDialogState.h"
#include "plotdialogs/SeparationList.h"
#include "plot/SizeArithmetic.h"
#include "plotdialogs/TomboSection.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"
#include "toolkit/DialogLayout.h"
#include "core/Units.h"
#include "core/Utilities.h"

#include <AIUndo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Size of the dialog at layout scale 1, of which the preview takes 484 by 400. ResizePlotDlgItems
// measures the real window against this size and gives the difference to the preview.
constexpr int32_t kDesignWidth = 994, kDesignHeight = 534;

// The favourites that apply by themselves when the dialog opens.
int32_t AutoApplyFavorites() {
    if (IsModelCoating()) {
        // A coating model has no tools: tool favourites apply as conditions.
        if (g->FavoriteApplyType == 0) g->FavoriteApplyType = 1;
        else if (g->FavoriteApplyType == 2) g->FavoriteApplyType = 3;
    }
    // The mapping above is stored in the settings even when nothing is applied here. Returning 0
    // counts as success for the caller, which passes the result to QVException.
    if (!g->FavoriteAutoApply || !IsModelFavorite()) return 0;
    // Types 0 and 1 work on the colour table, 2 and 3 on the layer table; within each pair the
    // even one applies a tool and the odd one a media condition. An unexpected value is treated
    // like 3.
    switch (g->FavoriteApplyType) {
        case 0: g->Separation = 0; return ApplyFavoriteTool(0, g->FavoriteNonRegist);
        case 1: g->Separation = 0; return ApplyFavoriteMedia(0, g->FavoriteNonRegist);
        case 2: g->Separation = 1; return ApplyFavoriteTool(1, g->FavoriteNonRegist);
        default: g->Separation = 1; return ApplyFavoriteMedia(1, g->FavoriteNonRegist);
    }
}

// The failure of a set-up step, handed from the init procedure to the command.
int32_t sInitFailure = 0;

// The values of the opening moment, read back by Initial.
struct InitialValues {
    bool CurrentOriginLock = false;
    float SheetWidth = 0, SheetHeight = 0;
    bool Frame = false, CornerMark = false, CenterMark = false;
    float FrameMarginWidth = 0, FrameMarginHeight = 0, MarkSize = 0;
    float HorizontalOrigin = 0, VerticalOrigin = 0, HorizontalSpace = 0, VerticalSpace = 0;
    int32_t Separation = 0;
    bool TilShowSize = false, TilMark = false;
    float TilOverlap = 0, TilMarkSize = 0, TilCutMargin = 0;
    int32_t TilBuildOrder = 0;
    // Copied in both directions with memcpy over the size of this array, so it has to stay the
    // same size as g->Unit.
    char Unit[64] = {};
    bool TomboIDAuthenticateMode = false;
    int32_t TomboRepeatType = 0, TomboWidthRepeat = 0, TomboHeightRepeat = 0, TomboHazaiRepeat = 0;
    int32_t TomboFirstSearchType = 0, TomboSecondSearchType = 0;
    bool TomboSizeAdjust = false;
    int32_t TomboKTSearchType = 0, TomboDKTSearchType = 0, TomboKTWSearchType = 0, TomboTchSearchType = 0;
    bool TomboReverseMode = false;
    int32_t TomboReverseType = 0;
    bool TomboReverseCutRepeatMode = false;
    float TomboWidthMargin = 0, TomboHeightMargin = 0;
    int32_t MediaRotateType = 0;
    float TeachingOffset = 0;
    bool TeachingAllFirst = true;
};
// Written by InitialItem(1) once per opening and read by the other calls of InitialItem. It
// outlives the dialog, so its content is only meaningful after the record call of the current
// opening.
InitialValues sInitial;

const AIUndoSuite* Undo() { return static_cast<const AIUndoSuite*>(sAIUndo); }

// A missing undo suite is reported as an error code instead of being called through a null
// pointer. PlotDlg raises that code on its normal way out and ignores it where it is already
// handling a failure.
int32_t UndoChanges() {
    if (!Undo() || !Undo()->UndoChanges) return kSPSuiteNotFoundError;
    return Undo()->UndoChanges();
}

// This helper and those after it skip an id that has no item, so callers can pass ids without
// testing them first.
void Enable(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Enable(item, on);
}
void Show(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->Show(item, on);
}
void Check(int32_t id, bool on) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetBooleanValue(item, on);
}
// Goes through SetValue, so the write is dropped while there is nothing to plot. Direct below
// writes in that state too; choose between them by whether the field must still show its value
// then.
void Value(int32_t id, float v) { SetValue(PlotDlgItem(id), v); }
void Direct(int32_t id, float v) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetFloatValue(item, v);
}
void Int(int32_t id, int32_t v) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetIntValue(item, v);
}
// Makes the item behave as if the user had just changed it, so its notify procedure runs with all
// its side effects. The procedure must already be set, or only the item's default handling
// answers.
void Notify(int32_t id) {
    if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SendNotify(item, kADMUserChangedNotifier);
}

bool IsSpinEdit(ADMItemRef item) {
    const char* type = sADMItem->GetItemType(item);
    return type && std::strcmp(type, kADMSpinEditType) == 0;
}

// Table of the opened separation kind (colour, layer or tile), and whether one of its entries is on.
bool AnyEntryOn() {
    // The tile list is asked about first because it decides on its own, whatever g->Separation
    // says. After that, 1 means layers and any other value falls through to the colours.
    if (IsGlobalValueTileList()) {
        for (int i = 0; g->TileTable && i < g->TileCount; ++i)
            if (g->TileTable[i].on) return true;
        return false;
    }
    if (g->Separation == 1) {
        for (int i = 0; i < g->LayerTableCount; ++i)
            if (g->LayerTable[i].on) return true;
        return false;
    }
    for (int i = 0; i < g->ColorTableCount; ++i)
        if (g->ColorTable[i].on) return true;
    return false;
}

// Returns an array the caller owns and must release with delete[], as FreeBackups does. An empty
// or missing table gives null, which RestoreTable takes as nothing to restore. Pointers inside the
// entries are copied as pointers, so both tables refer to the same path lists.
template <class Entry>
Entry* CopyTable(const Entry* table, int16_t count) {
    if (!table || count <= 0) return nullptr;
    Entry* copy = new Entry[count];
    std::copy(table, table + count, copy);
    return copy;
}

// The entries keep their live path lists and styles: an output since the copy
// (the ID cut's bounds rectangle) may have moved them, and the copy's would be freed.
template <class Entry>
void RestoreTable(Entry* table, const Entry* backup, int16_t count) {
    // The count is that of the live table at the time of restoring, while the backup was sized at
    // the opening. The tables must therefore keep their length in between, or the loop would read
    // past the backup.
    for (int16_t i = 0; table && backup && i < count; ++i) {
        Entry entry = backup[i];
        entry.paths = table[i].paths;
        entry.pathCount = table[i].pathCount;
        entry.styles = table[i].styles;
        entry.styleCount = table[i].styleCount;
        table[i] = entry;
    }
}

// Clearing the pointers lets this be called repeatedly: before new copies are made, after a normal
// close and again on the failure path. Deleting null does nothing.
void FreeBackups() {
    delete[] g->LayerTableCopy;
    delete[] g->ColorTableCopy;
    g->LayerTableCopy = nullptr;
    g->ColorTableCopy = nullptr;
}

void ChangeFontSize() {
    for (int32_t id : {18, 20, 24, 26, 29,  31,  34,  36,  53,  55,  87,  42,  44, 47,
                       49, 94, 96, 99, 105, 107, 140, 142, 143, 203, 214, 216, 116})
        ChangeFontForChild(PlotDlgItem(id));
}

void Limit(int32_t id, float low, float high) {
    ADMItemRef item = PlotDlgItem(id);
    if (!item) return;
    sADMItem->SetMinFloatValue(item, low);
    sADMItem->SetMaxFloatValue(item, high);
}

// For counts and order numbers: without units and decimals the field does not present its value as
// a length.
void Whole(int32_t id) {
    ADMItemRef item = PlotDlgItem(id);
    if (!item) return;
    sADMItem->SetUnits(item, kADMNoUnits);
    sADMItem->SetPrecision(item, 0);
}

// The limits use the unscaled and the laid-out object sizes, so those must be known by now;
// PlotDlgReadyProc calls CalcObjectSize just before.
void InputLimitSet() {
    const float big = static_cast<float>(kLargestCoordinate);
    for (int32_t id : {18, 20}) Limit(id, MillimetresF(10), big);
    for (int32_t id : {24, 26}) Limit(id, -big, big);
    // The smallest size is one percent of the unscaled object, which matches the lower limit of 1
    // in the scale fields 34 and 36. An object 500 wide can go down to 5.
    Limit(29, gPlotDlg.UnscaledWidth / 100, big);
    Limit(31, gPlotDlg.UnscaledHeight / 100, big);
    for (int32_t id : {34, 36}) {
        Limit(id, 1, 32767.002f);
        if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetUnits(item, kADMNoUnits);
    }
    for (int32_t id : {42, 44}) {
        Limit(id, 1, 5100);
        Whole(id);
    }
    for (int32_t id : {47, 49}) Limit(id, 0, big);
    for (int32_t id : {53, 55}) Limit(id, 0, 72283.46f);
    for (int32_t id : {58, 60}) Limit(id, 0, big);
    for (int32_t id : {87, 105}) Limit(id, 8.503908f, 85.042206f);
    for (int32_t id : {94, 96}) Limit(id, MillimetresF(10), big);
    Limit(99, 0, 85.042206f);
    Limit(107, 0, big);
    Limit(101, 0, 7);
    Whole(101);
    // A model that reports 0 copies would give an upper limit below the lower one; with max the
    // range becomes 1 to 1.
    Limit(140, 1, static_cast<float>(std::max(1, g->Model.MultiCopyTomboHMax)));
    Limit(142, 1, static_cast<float>(std::max(1, g->Model.MultiCopyTomboVMax)));
    Limit(143, 1, static_cast<float>(std::max(1, g->Model.HazaiCopyTomboMax)));
    for (int32_t id : {140, 142, 143}) Whole(id);
    Limit(159, 1, 5);
    Whole(159);
    Limit(214, -gPlotDlg.UnscaledWidth, gPlotDlg.ObjectWidth);
    Limit(216, -gPlotDlg.UnscaledHeight, gPlotDlg.ObjectHeight);
    Limit(116, -MillimetresF(20), MillimetresF(20));
}

void Pictures(int32_t id, int32_t normal, int32_t selected, int32_t disabled = 0) {
    ADMItemRef item = PlotDlgItem(id);
    if (!item) return;
    sADMItem->SetPictureID(item, normal);
    sADMItem->SetSelectedPictureID(item, selected);
    // A disabled picture of 0 means that none was given, and the item keeps the one it has.
    if (disabled) sADMItem->SetDisabledPictureID(item, disabled);
}

void SetIcon() {
    Pictures(191, 161, 160, 226);
    Pictures(192, 209, 208, 225);
    Pictures(193, 163, 162);
    Pictures(194, 165, 164);
    Pictures(210, 453, 452);
    Pictures(65, 328, 332);
    // The nine move buttons have consecutive ids and pictures. For k = 4, item 71 gets picture 372
    // normally and 381 when selected.
    for (int k = 0; k < 9; ++k) Pictures(67 + k, 368 + k, 377 + k);
    Pictures(77, 314, 315);
    Pictures(79, 316, 317);
    Pictures(185, 152, 153);
    Pictures(186, 479, 480, 481);
    Pictures(187, 482, 483, 484);
    Pictures(12, 336, 337, 338);
    Pictures(14, 345, 346, 347);
    Pictures(10, 339, 340, 341);
    Pictures(8, 342, 343, 344);
    if (g->Model.SearchPlaceType == 3) {
        // The same picture in all three states, so these two items look alike whether selected or
        // disabled.
        Pictures(166, 430, 430, 430);
        Pictures(167, 431, 431, 431);
    }
}

void ShowPlotterNameAndIcon() {
    if (ADMItemRef name = PlotDlgItem(208)) sADMItem->SetText(name, Tag2Msg(g->Plotter));
    if (ADMItemRef picture = PlotDlgItem(209)) sADMItem->SetPictureID(picture, g->Model.IconID);
}

// Must run before InitialItem, which sends notifications to several of these items and relies on
// their procedures to update the dependent ones.
void SetCallBackProc() {
    auto notify = [](int32_t id, ADMItemNotifyProc proc) {
        if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetNotifyProc(item, proc);
    };
    notify(14, PlotDlgOKNotifyProc);
    notify(197, ArtNotifyProc);
    SetArtViewProcs();
    SetSeparationListProcs();
    notify(12, PlotButtonNotifyProc);
    notify(5, PresetApplyNotifyProc);
    notify(10, ReadSheetSizeNotifyProc);
    notify(8, InitialButtonNotifyProc);
    for (int32_t id : {6, 7, 84}) notify(id, CautionNotifyProc);
    for (int32_t id : {18, 20, 24, 26, 29, 31, 34, 36, 42, 44, 47, 49, 53, 55, 87, 99, 105, 107})
        notify(id, SizeInputNotifyProc);
    notify(51, FrameCheckBoxNotifyProc);
    for (int32_t id : {85, 86}) notify(id, MarkCheckBoxNotifyProc);
    notify(81, MirrorNotifyProc);
    notify(82, ChainNotifyProc);
    notify(83, OriginLockNotifyProc);
    notify(89, UnitPopupNotifyProc);
    notify(65, TurnButtonNotifyProc);
    for (int32_t id = 67; id <= 75; ++id) notify(id, MoveButtonNotifyProc);
    notify(77, FitButtonNotifyProc);
    notify(79, OriginalButtonNotifyProc);
    notify(210, CommunicationSetupNotifyProc);
    notify(113, DesignatedLayerPopupNotifyProc);
    SetTomboSectionProcs();
    // The caution icons show a hand over them, as buttons do.
    for (int32_t id : {6, 7, 84})
        if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetCursorID(item, g->PluginRef, 130);
}

// Turns a failed PopupInit into an exception, so it may only be called inside a QVGuard.
void PopupList(int32_t id, const char* current, int32_t menu) {
    QVException(PopupInit(gPlotDlg.PlotDialog, id, current, menu, true));
}

}  // namespace

// Shortens a UTF-8 name to at most 255 bytes without splitting a character. With 100 characters of
// three bytes each, 85 fit exactly into 255 bytes and the 86th is left out whole.
std::string CutFileName(const std::string& name) {
    if (name.size() < 256) return name;
    size_t end = 0;
    while (end < name.size()) {
        const unsigned char lead = static_cast<unsigned char>(name[end]);
        // The first byte of a character gives its length: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four. This holds only while end stands on the start of a
        // character, so the name must be well-formed UTF-8.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (end + length > 255) break;
        end += length;
    }
    return name.substr(0, end);
}

void ChangeFontForChild(ADMItemRef item) {
    if (!item) return;
    // Child 3 is the text part of a composite item. Items without such a part keep their font.
    ADMItemRef text = sADMItem->GetChildItem(item, 3);
    if (text) sADMItem->SetFont(text, 2);
}

void InitializeGlobalForPlotDlg() {
    // Replaces the whole dialog state, including the item table and the request and exit flags, so
    // nothing may be stored in gPlotDlg for this opening before this line.
    gPlotDlg = PlotDialogState{};
    g->ObjectHOrigin = g->ObjectVOrigin = 0;
    g->ObjectHScale = g->ObjectVScale = 100;
    g->Rotation = 0;
    g->ChainLock = 0;
    g->Mirror = false;
    g->PlotMode = 0;
    // A tile separation left from the previous opening is not carried over; the dialog starts with
    // colours instead. A layer separation is kept.
    if (g->Separation == 2) g->Separation = 0;
    g->PlotDlgTab = 0;
    g->PlotDlgListTab = 0;
    g->PreviewTool = 0;
    g->ColorListDisplay = 1;
    g->PreviewZoom = 1.0;
    g->PreviewWidth = 484;
    g->PreviewHeight = 400;
    for (double* m : {g->PreviewPath2Screen, g->PreviewSheet2Screen}) {
        // The two view matrices start as identity: scale 1 on both axes, no skew and no offset.
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        std::copy(identity, identity + 6, m);
    }
    // ID cut models keep an origin lock setting of their own. The dialog works on a copy in
    // gPlotDlg.
    gPlotDlg.CurrentOriginLock = IsModelIDCut() ? g->OriginLockIDCut : g->OriginLock;
    // Models that can read their sheet start from the initial sheet size, which fills the fields
    // until a size has been read.
    if (IsModelReadSheetSize()) {
        g->CanNotReadSheetWidth = g->InitSheetWidth;
        g->CanNotReadSheetHeight = g->InitSheetHeight;
    }
    // What other parts of the dialog keep for one opening starts afresh.
    g->DesignatedLayerMode = false;
    g->ExistQVTombo = false;
    g->ColorConditionKind = g->LayerConditionKind = 0;
    g->Preset.appliedState = 0;
    g->TeachingAllFirst = true;
}

void SetValue(ADMItemRef item, float value) {
    // With nothing to plot the field keeps what it shows. ObjectEmptyCheck sets this flag, so it
    // has to run before values are written through here.
    if (!item || gPlotDlg.NothingToPlot) return;
    sADMItem->SetFloatValue(item, value);
    // Setting a value never enables a field that its text part has disabled.
    if (IsSpinEdit(item))
        if (ADMItemRef text = sADMItem->GetChildItem(item, 3)) sADMItem->Enable(item, sADMItem->IsEnabled(text));
}

void ObjectEmptyCheck() {
    // Set before anything else because the enabling below and later calls of SetValue depend on
    // it. It is true when no entry of the table in use is switched on.
    gPlotDlg.NothingToPlot = !AnyEntryOn();
    const bool e = !gPlotDlg.NothingToPlot, t = IsGlobalValueTombo();
    const bool frameModel = IsModelCreateFrame();
    for (int32_t id : {24, 26}) Enable(id, e && !t);
    // Size and scale need something to plot and are closed for tombo work and for the tile list.
    // The origin fields above stay open for tiles.
    for (int32_t id : {29, 31, 34, 36}) Enable(id, e && !t && !IsGlobalValueTileList());
    Enable(51, e && !t && frameModel);
    for (int32_t id : {53, 55, 85, 86}) Enable(id, e && g->Frame && !t && frameModel);
    if (g->Separation == 0) {
        Enable(187, true);
        Enable(186, e && g->ColorConditionKind != 0);
    } else if (g->Separation == 1) {
        Enable(187, true);
        Enable(186, e && g->LayerConditionKind != 0);
    } else {
        Enable(186, false);
        Enable(187, false);
    }
    // A tombo rectangle cut can be plotted with no entry switched on, so the Plot button stays
    // available for it.
    Enable(12, e || IsStateTomboRectCut());
    if (gPlotDlg.NothingToPlot) {
        // Written straight to the item, since SetValue would ignore the call now that
        // NothingToPlot is set.
        for (int32_t id : {58, 60})
            if (ADMItemRef item = PlotDlgItem(id)) sADMItem->SetFloatValue(item, 0);
    }
}

void SetValueSizeInputArea() {
    // The sheet size is shown even when there is nothing to plot, so it bypasses SetValue.
    Direct(18, g->CanNotReadSheetWidth);
    Direct(20, g->CanNotReadSheetHeight);
    Value(24, g->ObjectHOrigin);
    Value(26, g->ObjectVOrigin);
    // The size field is derived from the scale: at 50 percent an object 300 wide shows 150.
    Value(29, g->ObjectHScale / 100 * gPlotDlg.UnscaledWidth);
    Value(31, g->ObjectVScale / 100 * gPlotDlg.UnscaledHeight);
    Value(34, g->ObjectHScale);
    Value(36, g->ObjectVScale);
    // Int has no check of its own for the empty state, unlike Value, so the copy counts are
    // guarded here.
    if (!gPlotDlg.NothingToPlot) {
        Int(42, gPlotDlg.WidthCopyCount);
        Int(44, gPlotDlg.HeightCopyCount);
    }
    Value(47, g->HorizontalSpace);
    Value(49, g->VerticalSpace);
    Check(51, IsModelCreateFrame() && g->Frame);
    Value(53, g->FrameMarginWidth);
    Value(55, g->FrameMarginHeight);
    Value(58, gPlotDlg.ObjectWidth);
    Value(60, gPlotDlg.ObjectHeight);
    Show(37, IsGlobalValueChainLock());
    Show(38, IsGlobalValueChainLock());
}

void SetValueLayoutTab() {
    Check(85, g->CenterMark);
    Check(86, g->CornerMark);
    Value(87, g->MarkSize);
    Check(81, g->Mirror);
    Check(83, gPlotDlg.CurrentOriginLock);
    Check(82, g->ChainLock != 0);
    if (PlotDlgItem(89)) PopupInit(gPlotDlg.PlotDialog, 89, Tag2Msg(g->Unit), 162, false);
}

void SetValueTilingTab() {
    Check(97, g->TilShowSize);
    // Milling models cannot switch the mark on. InitialItem(1) clears TilMark for them, so the
    // disabled box also shows as unchecked.
    Enable(104, !g->Model.Attribute.Milling);
    Check(104, g->TilMark);
    Value(94, g->TileAllWidth);
    Value(96, g->TileAllHeight);
    Value(99, g->TilOverlap);
    Int(101, g->TilBuildOrder);
    Value(105, g->TilMarkSize);
    // Comes after the value is set, because SetValue may change the enabled state of a spin edit;
    // the mark setting has the last word.
    Enable(105, g->TilMark);
    Value(107, g->TilCutMargin);
}

void SetValueTomboTab() {
    Check(133, g->TomboIDAuthenticateMode);
    Check(136, g->TomboRepeatType == 0);
    Check(137, g->TomboRepeatType == 1);
    Int(140, g->TomboWidthRepeat);
    Int(142, g->TomboHeightRepeat);
    Int(143, g->TomboHazaiRepeat);
    Int(159, gPlotDlg.CutAreaNumber);
    // Search types 1 to 5 map to boxes 146 to 150 for the first search and 152 to 156 for the
    // second. Type 3 checks 148 or 154; a type outside the range leaves its whole group unchecked.
    for (int k = 1; k <= 5; ++k) {
        Check(145 + k, g->TomboFirstSearchType == k);
        Check(151 + k, g->TomboSecondSearchType == k);
    }
    Check(157, g->TomboSizeAdjust);
    Check(166, g->TomboKTSearchType == 1);
    Check(167, g->TomboKTSearchType == 2);
    Check(168, g->TomboKTSearchType == 5);
    Check(160, g->TomboReverseMode);
    Check(161, g->TeachingAllFirst);
    // Type 0 is shown by two items, 162 and 163, and any other type by 164 alone.
    const bool cross = g->TomboReverseType == 0;
    Check(162, cross);
    Check(163, cross);
    Check(164, !cross);
    Check(169, g->TomboKTSearchType == 1);
    // This group shows the same setting as 166 to 168 above, so both have to be kept in step.
    Check(170, g->TomboKTSearchType == 2);
    Check(171, g->TomboKTSearchType == 5);
    Check(172, g->TomboKTSearchType == 5);
    Check(174, g->TomboDKTSearchType == 1);
    Check(175, g->TomboDKTSearchType == 2);
    Check(176, g->TomboDKTSearchType == 4);
    Direct(214, g->TomboWidthMargin);
    Direct(216, g->TomboHeightMargin);
    Check(221, g->EdgeDetFlag);
    Direct(116, g->TeachingOffset);
}

void ShowOptionPage() { OptionTabBehavior(PlotDlgItem(177)); }

void InitializeSheetSize() {
    if (IsModelReadSheetSize() && g->SheetRead) {
        // A sheet size already read is taken up by running the read button's behaviour directly,
        // without waiting for a click. Otherwise models that can read the sheet get the caution
        // icon, item 7.
        ReadSheetSizeBehavior(PlotDlgItem(10));
        return;
    }
    Show(7, IsModelReadSheetSize());
}

void SetToolValue() {
    // Works as a radio group: the one button matching PreviewTool is checked and the other three
    // are cleared.
    for (int k = 0; k < 4; ++k) Check(191 + k, g->PreviewTool == k);
}

// The layer's own title, whole and as the table holds it: recognition compares
// it with the table, and the entry's shown text may be cut or converted.
void DesignateLayerOfEntry(ADMEntryRef entry) {
    // The ids in this popup are the zero-based layer indices, while the rows of the separation
    // list carry index + 1. An id outside the layer table leaves the stored name as it was.
    const int32_t index = sADMEntry->GetID(entry);
    if (index < 0 || index >= g->LayerTableCount) return;
    std::snprintf(gPlotDlg.DesignatedLayerName, sizeof gPlotDlg.DesignatedLayerName, "%s", g->LayerTable[index].title);
}

void DesignatedLayerPopupInit(ADMItemRef popup) {
    if (!popup) return;
    ADMListRef list = sADMItem->GetList(popup);
    if (!list) return;
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    // For tombo work the popup stays empty and the designated layer name is not touched.
    if (IsGlobalValueTombo()) return;
    for (int i = 0; i < g->LayerTableCount; ++i) {
        ADMEntryRef entry = sADMList->InsertEntry(list, i);
        sADMEntry->SetID(entry, i);
        sADMEntry->SetText(entry, g->LayerTable[i].title);
    }
    // Selecting in code is followed by storing the name directly, so a name is set before the user
    // ever opens the popup. With no layers there is no first entry and nothing is stored.
    if (ADMEntryRef first = sADMList->IndexEntry(list, 0)) {
        sADMEntry->Select(first, true);
        DesignateLayerOfEntry(first);
    }
}

void DesignatedLayerPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    // The default handling runs for every kind of notification and before the active entry is
    // read, so the list is up to date by then.
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    // The guard turns an exception into a code, so none leaves this callback into the toolkit. A
    // cancel by the user is not reported.
    const int32_t code = QVGuard([&] {
        ADMListRef list = sADMItem->GetList(item);
        ADMEntryRef active = list ? sADMList->GetActiveEntry(list) : nullptr;
        if (active) DesignateLayerOfEntry(active);
    });
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

void LayerSeparation(ADMListRef list) {
    if (!list) return;
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    for (int i = 0; i < g->LayerTableCount; ++i) {
        ADMEntryRef entry = sADMList->InsertEntry(list, i);
        // Row ids start at 1 in all three separation lists, so row 0 has id 1.
        sADMEntry->SetID(entry, i + 1);
        sADMEntry->SetText(entry, g->LayerTable[i].title);
    }
}

// With rebuild the list is emptied and filled anew. Without it only the texts of the existing rows
// change, so the rows themselves stay in the list.
void ColorSeparation(ADMListRef list, bool rebuild) {
    if (!list) return;
    if (rebuild)
        while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    for (int i = 0; i < g->ColorTableCount; ++i) {
        // Without rebuild the row is looked up by its id, not by its position, so each title
        // reaches its own colour; a colour without a row is skipped.
        ADMEntryRef entry = rebuild ? sADMList->InsertEntry(list, i) : sADMList->GetEntry(list, i + 1);
        if (!entry) continue;
        if (rebuild) sADMEntry->SetID(entry, i + 1);
        sADMEntry->SetText(entry, ShownColorTitle(g->ColorTable[i]));
    }
}

void TileSeparation(ADMListRef list) {
    if (!list) return;
    while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
    // A missing tile table leaves the list empty, whatever TileCount says.
    for (int i = 0; g->TileTable && i < g->TileCount; ++i) {
        ADMEntryRef entry = sADMList->InsertEntry(list, i);
        sADMEntry->SetID(entry, i + 1);
        sADMEntry->SetText(entry, g->TileTable[i].name);
    }
}

// Record 1 stores the opening values and applies the automatic favourites; any other value puts
// the stored values back. Both ways then share the part that writes the settings into the items. A
// setting added to one half needs its counterpart in the other and a field in InitialValues.
void InitialItem(int16_t record) {
    InitialValues& r = sInitial;
    if (record == 1) {
        // These corrections come before the recording, so going back to the initial values cannot
        // bring back a setting the model does not take.
        if (IsModelBottomCutTombo() || IsModelMarkChipReverseTombo()) g->TomboReverseMode = false;
        if (g->Model.Attribute.Milling) g->TilMark = false;
        r.CurrentOriginLock = gPlotDlg.CurrentOriginLock;
        // For models that read the sheet the size is neither stored nor restored, so a size that
        // has been read survives a return to the initial values.
        if (!IsModelReadSheetSize()) {
            r.SheetWidth = g->CanNotReadSheetWidth;
            r.SheetHeight = g->CanNotReadSheetHeight;
        }
        // Models that create the frame go back to no frame, even if the dialog opened with one.
        r.Frame = IsModelCreateFrame() ? false : g->Frame;
        r.CornerMark = g->CornerMark;
        r.CenterMark = g->CenterMark;
        r.FrameMarginWidth = g->FrameMarginWidth;
        r.FrameMarginHeight = g->FrameMarginHeight;
        r.MarkSize = g->MarkSize;
        r.HorizontalOrigin = g->ObjectHOrigin;
        r.VerticalOrigin = g->ObjectVOrigin;
        r.HorizontalSpace = g->HorizontalSpace;
        r.VerticalSpace = g->VerticalSpace;
        r.Separation = g->Separation;
        r.TilShowSize = g->TilShowSize;
        r.TilMark = g->TilMark;
        r.TilOverlap = g->TilOverlap;
        r.TilMarkSize = g->TilMarkSize;
        r.TilCutMargin = g->TilCutMargin;
        r.TilBuildOrder = g->TilBuildOrder;
        std::memcpy(r.Unit, g->Unit, sizeof r.Unit);
        r.TomboIDAuthenticateMode = g->TomboIDAuthenticateMode;
        r.TomboRepeatType = g->TomboRepeatType;
        r.TomboWidthRepeat = g->TomboWidthRepeat;
        r.TomboHeightRepeat = g->TomboHeightRepeat;
        r.TomboHazaiRepeat = g->TomboHazaiRepeat;
        r.TomboFirstSearchType = g->TomboFirstSearchType;
        r.TomboSecondSearchType = g->TomboSecondSearchType;
        r.TomboSizeAdjust = g->TomboSizeAdjust;
        r.TomboKTSearchType = g->TomboKTSearchType;
        r.TomboDKTSearchType = g->TomboDKTSearchType;
        r.TomboKTWSearchType = g->TomboKTWSearchType;
        r.TomboTchSearchType = g->TomboTchSearchType;
        r.TomboReverseMode = g->TomboReverseMode;
        r.TomboReverseType = g->TomboReverseType;
        r.TomboReverseCutRepeatMode = g->TomboReverseCutRepeatMode;
        r.TomboWidthMargin = g->TomboWidthMargin;
        r.TomboHeightMargin = g->TomboHeightMargin;
        r.MediaRotateType = g->MediaRotateType;
        r.TeachingOffset = g->TeachingOffset;
        g->TeachingAllFirst = true;
        r.TeachingAllFirst = true;
        FreeBackups();
        // The copies are taken before the favourites are applied, and so is the recorded
        // separation. Returning to the initial values therefore also takes back what the
        // favourites changed in these.
        g->LayerTableCopy = CopyTable(g->LayerTable, g->LayerTableCount);
        g->ColorTableCopy = CopyTable(g->ColorTable, g->ColorTableCount);
        QVException(ReadFavoriteFile(17));
        // Last in this half, since it may change g->Separation and the tables; it needs the
        // favourite file read just before.
        QVException(AutoApplyFavorites());
    } else {
        RestoreTable(g->LayerTable, g->LayerTableCopy, g->LayerTableCount);
        RestoreTable(g->ColorTable, g->ColorTableCopy, g->ColorTableCount);
        g->ObjectHScale = g->ObjectVScale = 100;
        g->ChainLock = 0;
        gPlotDlg.ChainRatio = 1.0f;
        g->Mirror = false;
        gPlotDlg.WidthCopyCount = gPlotDlg.HeightCopyCount = 1;
        g->ObjectHOrigin = r.HorizontalOrigin;
        g->ObjectVOrigin = r.VerticalOrigin;
        g->HorizontalSpace = r.HorizontalSpace;
        g->VerticalSpace = r.VerticalSpace;
        // PlotDlgReadyProc fills InitialViewScale after the recording call, so it is ready by the
        // time the values can be restored.
        g->PreviewZoom = gPlotDlg.InitialViewScale;
        g->Rotation = 0;
        g->PlotDlgTab = 0;
        gPlotDlg.ViewOriginX = gPlotDlg.ViewOriginY = 0;
        // Puts back the turn button's first pair of pictures, the one SetIcon gives it, to match
        // the rotation of 0.
        Pictures(65, 328, 332);
        gPlotDlg.CurrentOriginLock = r.CurrentOriginLock;
        if (!IsModelReadSheetSize()) {
            g->CanNotReadSheetWidth = r.SheetWidth;
            g->CanNotReadSheetHeight = r.SheetHeight;
        }
        g->Frame = r.Frame;
        g->CornerMark = r.CornerMark;
        g->CenterMark = r.CenterMark;
        g->MarkSize = r.MarkSize;
        g->FrameMarginWidth = r.FrameMarginWidth;
        g->FrameMarginHeight = r.FrameMarginHeight;
        g->TomboIDAuthenticateMode = r.TomboIDAuthenticateMode;
        g->TomboRepeatType = r.TomboRepeatType;
        g->TomboWidthRepeat = r.TomboWidthRepeat;
        g->TomboHeightRepeat = r.TomboHeightRepeat;
        g->TomboHazaiRepeat = r.TomboHazaiRepeat;
        g->TomboFirstSearchType = r.TomboFirstSearchType;
        g->TomboSecondSearchType = r.TomboSecondSearchType;
        g->TomboSizeAdjust = r.TomboSizeAdjust;
        g->TomboKTSearchType = r.TomboKTSearchType;
        g->TomboDKTSearchType = r.TomboDKTSearchType;
        g->TomboKTWSearchType = r.TomboKTWSearchType;
        g->TomboTchSearchType = r.TomboTchSearchType;
        g->TomboReverseMode = r.TomboReverseMode;
        g->TomboReverseType = r.TomboReverseType;
        g->TomboReverseCutRepeatMode = r.TomboReverseCutRepeatMode;
        g->TomboWidthMargin = r.TomboWidthMargin;
        g->TomboHeightMargin = r.TomboHeightMargin;
        g->MediaRotateType = r.MediaRotateType;
        g->TeachingOffset = r.TeachingOffset;
        g->TeachingAllFirst = r.TeachingAllFirst;
        g->TilShowSize = r.TilShowSize;
        g->TilMark = r.TilMark;
        g->TilOverlap = r.TilOverlap;
        g->TilMarkSize = r.TilMarkSize;
        g->TilCutMargin = r.TilCutMargin;
        g->TilBuildOrder = r.TilBuildOrder;
        g->Separation = r.Separation;
        std::memcpy(g->Unit, r.Unit, sizeof r.Unit);
        // The layout sizes follow the restored frame and separation.
        CalcObjectSize(0);
        gPlotDlg.CutAreaNumber = 1;
        g->PlotDlgListTab = 0;
        g->PreviewTool = 0;
        g->ColorConditionKind = g->LayerConditionKind = 0;
    }
    if (ADMItemRef zoom = PlotDlgItem(203)) {
        char text[32];
        // The zoom is kept as a factor and shown as a percentage: 1.0 gives 100.00%.
        sprintf_loc(text, "%.2f%%", g->PreviewZoom * 100);
        sADMItem->SetText(zoom, text);
    }
    // The furthest scroll position is the largest coordinate less the visible part, so the preview
    // size from ResizePlotDlgItems must already be set.
    const float maxX = static_cast<float>(kLargestCoordinate - g->PreviewWidth);
    const float maxY = static_cast<float>(kLargestCoordinate - g->PreviewHeight);
    // The view starts at the corner holding the origin: vertically at 0 for a left top origin and
    // at the far end otherwise, horizontally at the far end only for a right bottom origin.
    if (ADMItemRef v = PlotDlgItem(199)) sADMItem->SetFloatValue(v, IsGlobalValueLeftTopOrigin() ? 0 : maxY);
    if (ADMItemRef h = PlotDlgItem(198)) sADMItem->SetFloatValue(h, IsGlobalValueRightBottomOrigin() ? maxX : 0);
    SetToolValue();
    Show(6, IsOffscale() && !IsGlobalValueTombo());
    SetValueSizeInputArea();
    SetValueLayoutTab();
    SetValueTilingTab();
    SetValueTomboTab();
    Enable(189, false);
    Show(186, IsModelFavorite());
    Show(187, IsModelFavorite());
    // The separation tab, unit, frame, build order, option tab and display tab
    // bring their dependent items up to date.
    for (int32_t id : {181, 89, 51, 101, 177, 204}) Notify(id);
    ShowOptionPage();
}

void AdjustDialogBounds(ADMDialogRef dialog) {
    const ADMRect saved{g->DialogBounds.left, g->DialogBounds.top, g->DialogBounds.right, g->DialogBounds.bottom};
    RestoreDialogBounds(dialog, saved, kDesignWidth, kDesignHeight);
}

void ResizePlotDlgItems(ADMDialogRef dialog) {
    ADMRect local{};
    sADMDialog->GetLocalRect(dialog, &local);
    // A scale that is not set, or is negative, counts as 1.
    const double s = g->LayoutScale > 0 ? g->LayoutScale : 1.0;
    // The growth over the scaled design size. At scale 1 a window 1094 wide gives dx = 100 and a
    // preview 584 wide; a smaller window gives a negative dx and shrinks it.
    const int32_t dx = static_cast<int32_t>(local.right - kDesignWidth * s);
    const int32_t dy = static_cast<int32_t>(local.bottom - kDesignHeight * s);
    g->PreviewWidth = static_cast<int32_t>(dx + 484 * s);
    g->PreviewHeight = static_cast<int32_t>(dy + 400 * s);
    const ADMPoint delta{dx, dy};
    // The same two layouts PlotDlgInitProc builds, the one for the origin corner and number 3, so
    // items from both follow the window.
    ResizeDialog(dialog, CornerLayout(), delta);
    ResizeDialog(dialog, 3, delta);
}

void SetDialogTitle(ADMDialogRef dialog) {
    // Starts out empty, so without the document suite the name stays empty and the caption ends in
    // empty brackets.
    char path[kPathSize] = {};
    if (sAIDocument) sAIDocument->GetDocumentFileSpecification(path, sizeof path);
    std::string name = path;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    name = CutFileName(name);
    CopyTextField(g->JobIDOption.JobIDText, sizeof g->JobIDOption.JobIDText, name.c_str(), "UTF-8");
    // Length in bytes of the shortened UTF-8 name, with its extension; only the caption drops the
    // extension.
    g->JobIDOption.JobIDTextLength = static_cast<int32_t>(name.size());
    std::string stem = name;
    // Only the last extension goes: "sign.v2.ai" becomes "sign.v2". A name whose only dot comes
    // first, such as ".plot", is kept whole.
    if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.erase(dot);
    const std::string caption = std::string(LayoutText("<kPlotDlgCaption>")) + "[" + stem + "]";
    sADMDialog->SetText(dialog, caption.c_str());
}

// Picks the item layout that fits the origin corner; 2 serves every origin other than left bottom
// and right bottom. Building and resizing both ask here and have to get the same answer for the
// same dialog.
int16_t CornerLayout() {
    if (IsGlobalValueLeftBottomOrigin()) return 0;
    if (IsGlobalValueRightBottomOrigin()) return 1;
    return 2;
}

namespace {

// The set-up that needs the whole collection, once the dialog is on the
// screen: the colour table and the path lists are collected first, then the
// items take their values and procedures. A failure ends the dialog.
ADMErr PlotDlgReadyProc(ADMDialogRef dialog) {
    sInitFailure = QVGuard([&] {
        // Comes first because ObjectEmptyCheck looks through the colour table, which is complete
        // only after this.
        QVException(FinishPathSet());
        ObjectEmptyCheck();
        SetCallBackProc();
        InitializeSheetSize();
        CalcObjectSize(0);
        InputLimitSet();
        PopupList(89, Tag2Msg(g->Unit), 162);
        PopupList(203, "100%", 166);
        Enable(10, IsModelReadSheetSize());
        Show(210, IsModelShowCommunicationTab());
        SetToolValue();
        DesignatedLayerPopupInit(PlotDlgItem(113));
        InitialItem(1);
        // The rows are filled after InitialItem, since an automatic favourite may have switched
        // the separation from colours to layers.
        if (ADMItemRef rows = PlotDlgItem(188)) {
            ADMListRef list = sADMItem->GetList(rows);
            if (g->Separation == 1) LayerSeparation(list);
            else if (g->Separation == 2) TileSeparation(list);
            else ColorSeparation(list, true);
        }
        // The display setting is carried out by notifying the matching item. A setting that
        // matches none of the three leaves the view as it is.
        const char* dispType = g->InitDispType;
        if (CnvStrCmp(dispType, "<kInitDispSheetSizeRadio>") == 0) Notify(200);
        else if (CnvStrCmp(dispType, "<kInitDispSheetWidthRadio>") == 0) Notify(201);
        else if (CnvStrCmp(dispType, "<kInitDispObjectSizeRadio>") == 0) Notify(202);
        // Taken after the display choice above has had its chance to change the zoom, so a return
        // to the initial values gives this view and not plain 100 percent.
        gPlotDlg.InitialViewScale = g->PreviewZoom;
        InitializePresetPopup();
        // The preset is applied after the opening values were recorded, so they do not contain it.
        if (g->Preset.presetChoice != 0) Notify(5);
        GetReplotParams();
        // The baseline is taken at the end, so it reflects the dialog with the favourites and the
        // preset already applied.
        QVException(GetReplotPresetSet(&g->Replot.baseline));
        if (ADMItemRef version = PlotDlgItem(3)) sADMItem->Activate(version, true);
    });
    // Closes the dialog at once; the code stays in sInitFailure, where PlotDlg finds it after
    // Modal returns and raises it again.
    if (sInitFailure != 0) sADMDialog->EndModal(dialog, 0, true);
    return 0;
}

}  // namespace

// What shows before the collection is done: the items, their pictures and
// texts; the view stays empty (it has no draw procedure yet).
ADMErr PlotDlgInitProc(ADMDialogRef dialog) {
    sInitFailure = QVGuard([&] {
        gPlotDlg.PlotDialog = dialog;
        g->PlotDialog = reinterpret_cast<ADMDialog*>(dialog);
        MakeDialog(dialog, CornerLayout());
        MakeDialog(dialog, 3);
        // Ids start at 1 and the table at 0, so item 14 is kept at index 13. The items must have
        // been made by then, and the helpers that take an id work only after this loop.
        for (int32_t id = 1; id <= kPlotDialogItemCount; ++id)
            gPlotDlg.PlotDialogItems[id - 1] = sADMDialog->GetItem(dialog, id);
        ChangeFontSize();
        // The saved bounds are restored first, because the resizing that follows measures the
        // window as it then stands.
        AdjustDialogBounds(dialog);
        ResizePlotDlgItems(dialog);
        // The whole product version: its minor part alone reads as a stray number.
        if (ADMItemRef version = PlotDlgItem(3)) sADMItem->SetText(version, g->VersionText);
        ShowPlotterNameAndIcon();
        SetDialogTitle(dialog);
        // Item ids start at 1, so 0 names no item: neither the cancel key nor the default key is
        // tied to a button.
        sADMDialog->SetCancelItemID(dialog, 0);
        sADMDialog->SetDefaultItemID(dialog, 0);
        Show(1, false);
        SetIcon();
        // The drag frame is drawn only while a row is dragged.
        Show(189, false);
        // The option tabs open on the layout page: the pages laid over it
        // wait for the set-up to choose.
        for (int32_t id = 90; id <= 176; ++id) Show(id, false);
        for (int32_t id = 213; id <= 224; ++id) Show(id, false);
        Show(84, false);
        // Registered as the last step, so a set-up that failed earlier does not start the second
        // part, which would overwrite the failure code.
        WxSetDialogReadyProc(dialog, PlotDlgReadyProc);
    });
    if (sInitFailure != 0) sADMDialog->EndModal(dialog, 0, true);
    return 0;
}

// Returns 0 or the code of the failure, which has been shown already unless the user cancelled.
// The saved selection belongs to this function and is released at its end on each path.
int32_t PlotDlg(bool selectedOnly) {
    AIArtSet saved = nullptr;
    bool selectionSaved = false;
    sInitFailure = 0;
    const int32_t code = QVGuard([&] {
        g->PlotSelectedOnly = selectedOnly;
        InitializeGlobalForPlotDlg();
        int32_t count = 0;
        QVException(GetSelectedArt(&saved, &count));
        // From here on the failure path may deselect and reselect. If reading the selection itself
        // fails, the document's selection is left alone.
        selectionSaved = true;
        // The layer table tells whether there is anything to plot before the
        // dialog opens; the rest of the collection follows once it shows.
        QVException(PreparePathSet());
        if (g->LayerTableCount == 0) QVException(kQVNoDataErr);
        // Does not return until the dialog has ended. Its own result is not used; a failed set-up
        // is reported through sInitFailure.
        sADMDialog->Modal(g->PluginRef, "Trevani Plot Dialog", kPlotDialogResource, 0, PlotDlgInitProc, nullptr, 0);
        gPlotDlg.PlotDialog = nullptr;
        g->PlotDialog = nullptr;
        // The items are gone with the dialog, so their references are cleared before anything else
        // can use them.
        std::fill(std::begin(gPlotDlg.PlotDialogItems), std::end(gPlotDlg.PlotDialogItems), nullptr);
        if (sInitFailure != 0) QVException(sInitFailure);
        // Leaves only the guarded block, with code 0. The undo and reselection below are skipped,
        // as is the failure branch; the saved selection set is still released.
        if (gPlotDlg.TileForceExit) return;
        FreeBackups();
        QVException(DisposePathHandle());
        // The changes are undone before the selection comes back, so the saved art is selected in
        // the restored document.
        QVException(UndoChanges());
        QVException(RenewalSelectState());
        QVException(DeselectAll());
        QVException(ReselectArt(saved));
        // The cut file is written only now, with the dialog closed and the document back in its
        // earlier state. The request is cleared first, so it is served once.
        if (gPlotDlg.IDCutOutputRequest) {
            gPlotDlg.IDCutOutputRequest = false;
            const int32_t printed = OutputPDF();
            // A failed output is reported here and its changes are undone separately. It does not
            // become the result of the command, which still returns 0.
            if (printed != 0) {
                if (printed != kQVUserCanceledErr) ErrorAlert(printed, false);
                UndoChanges();
                DeselectAll();
                ReselectArt(saved);
            }
        }
    });
    if (code != 0) {
        // A print file must not follow in a later command.
        gPlotDlg.IDCutOutputRequest = false;
        FreeBackups();
        // The results of these clean-up calls are ignored, so a second failure neither stops the
        // remaining steps nor replaces the code being returned.
        DisposePathHandle();
        if (code != kQVUserCanceledErr) ErrorAlert(code, false);
        UndoChanges();
        if (selectionSaved) {
            DeselectAll();
            ReselectArt(saved);
        }
    }
    if (selectionSaved) DisposeArtSet(&saved);
    return code;
}
