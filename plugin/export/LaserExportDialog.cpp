// The laser export dialog ("TrotecLaser Output Dialog", layout 37). It shares
// the RIP export's layer records and cut layers; a laser run keeps the art's
// own bounds and the cut layers' strokes. The preview on its left is
// ExportPreview.cpp's.
#include "export/LaserExportDialog.h"

#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/SettingPredicates.h"
#include "core/Utilities.h"
#include "toolkit/CautionDialogs.h"
#include "export/ExportCommand.h"
#include "export/ExportPreview.h"
#include "export/ExportSuites.h"
#include "export/HotFolder.h"
#include "export/LaserOutput.h"
#include "export/RipExportDialog.h"
#include "export/RipExportState.h"
#include "export/RipOutput.h"
#include "export/RipPreparation.h"
#include "plot/FileOutput.h"
#include "toolkit/DrawTabImage.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <algorithm>
#include <cstdio>
#include <string>

using dlgitem::Item;
using namespace exports;

namespace {

// Runs the laser export dialog from opening to output. TrotecLaserOutput hands the callbacks to
// RunExportCommand; TLOutputDlgInitProc resets the shared gRipExport state, builds the items from
// the settings in g and hooks the procedures. Presses in the layer list change the
// RipLayerRecords, and TLUpdateView then derives sizes, warning icon and button states from them
// afresh. TrotecLaserOutputNotifyProc ends the dialog, writing the output first when item 4 was
// pressed. Work that can raise an error runs inside QVGuard, which turns it into a code for
// ShowCode.
constexpr float kSheetMin = 28.346457f;
constexpr int32_t kPrintPicture = 433, kCutPicture = 434;
constexpr ADMActionMask kEveryEvent = 0xFFFFFFFFu;

// A scale that is zero or negative counts as 1, so the layout never collapses to nothing.
double Scale() { return g->LayoutScale > 0 ? g->LayoutScale : 1.0; }
int32_t S(double v) { return static_cast<int32_t>(v * Scale()); }

void ShowCode(int32_t code) {
    // A cancel is the user's own choice and gets no alert.
    if (code != kQVNoErr && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

bool UserChanged(ADMItemRef item, ADMNotifierRef notifier) {
    // The default handling runs first, so the item is up to date when the caller goes on to read
    // it.
    sADMItem->DefaultNotify(item, notifier);
    return sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier);
}

ADMListRef LayerList(ADMDialogRef d) {
    ADMItemRef i = Item(d, 27);
    return i ? sADMItem->GetList(i) : nullptr;
}

void TLLayerDrawProc(ADMEntryRef entry, ADMDrawerRef drawer) {
    if (const RipLayerRecord* r = RecordOf(entry)) DrawLayerRow(entry, drawer, *r, 347);
}

ADMBoolean TLLayerListTrackProc(ADMEntryRef entry, ADMTrackerRef tracker) {
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    // Anything but the button going down keeps the list's normal behaviour; toggling on other
    // events as well would flip a mark more than once per click.
    if (sADMTracker->GetAction(tracker) != kADMButtonDownAction) return sADMEntry->DefaultTrack(entry, tracker);
    RipLayerRecord* r = RecordOf(entry);
    if (!r) return false;
    ADMDialogRef d = sADMItem->GetDialog(sADMList->GetItem(sADMEntry->GetList(entry)));
    ShowCode(QVGuard([&] {
        // The first 20 units of the row are the print column and the next 20 the cut column,
        // scaled with the layout: at scale 1.5 they end at 30 and 60. A press further right leaves
        // the lambda before the repaint and changes nothing.
        if (p.h < S(20)) r->print = !r->print;
        else if (p.h < S(40)) SetCut(*r, !r->cut);
        else return;
        sADMEntry->Invalidate(entry);
        // A changed mark can alter the job's bounds and whether output is possible, so the whole
        // dialog is brought up to date.
        TLUpdateView(d);
    }));
    return true;
}

// The tab over the list and the print and cut icons over their columns.
void TLOutputLayerTabDrawProc(ADMItemRef, ADMDrawerRef drawer) {
    const char* labels[1] = {Tag2Msg("<kLayerTabText>")};
    int32_t edges[2] = {};
    DrawTabImage(drawer, labels, 1, 0, edges, true, 0);
    // DrawTabImage fills in the edges, so the icons can be placed only after it. They stand 20
    // units apart to match the columns TLLayerListTrackProc tests: with the tab ending at 60 and
    // scale 1, print spans 68..80 and cut 88..100.
    const int32_t x = edges[1] + S(8);
    const ADMRect print{x, S(2), x + S(12), S(14)}, cut{x + S(20), S(2), x + S(32), S(14)};
    sADMDrawer->DrawResPictureCentered(drawer, g->PluginRef, kPrintPicture, &print);
    sADMDrawer->DrawResPictureCentered(drawer, g->PluginRef, kCutPicture, &cut);
}

// The folder of the active mode: the hot folder in print mode, the UniDrive
// folder in laser mode.
char* ActiveFolder() {
    // Print mode wins if both modes are set, and with neither there is no folder. The result
    // points into g itself, so writing through it changes the setting.
    if (g->TLPrintOutputMode) return g->TLOutputPath;
    if (g->TLLaserOutputMode) return g->TLUniDriveFolderPath;
    return nullptr;
}

void TLFolderPathNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    char* folder = ActiveFolder();
    if (!folder) return;
    char text[kPathSize] = {};
    sADMItem->GetText(item, text, sizeof text);
    std::snprintf(folder, kPathSize, "%s", text);
    // The print folder is stored under the LXOutputPath key although its buffer is TLOutputPath;
    // another key here would lose the folder stored so far.
    ShowCode(PutStringPreference(g->TLPrintOutputMode ? "LXOutputPath" : "TLUniDriveFolderPath", folder));
}

void TLSelectFolderNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    const char* from = ActiveFolder();
    if (!from) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const char* prompt = Tag2Msg(g->TLPrintOutputMode ? "<kHotFolderMsg>" : "<kUniDriveFolderMsg>");
    char folder[kPathSize] = {};
    if (!GetDirectoryDialog(d, prompt, from, folder, sizeof folder)) return;
    if (ADMItemRef path = Item(d, g->TLPrintOutputMode ? 11 : 12)) {
        sADMItem->SetText(path, folder);
        // Nothing is stored here. The notification makes TLFolderPathNotifyProc copy the new text
        // into the setting, as if the user had typed it.
        sADMItem->SendNotify(path, kADMUserChangedNotifier);
    }
}

void TLOffscaleNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    Message(0);
}

// Leaves out even DefaultNotify, so the hidden items 1 and 2 cannot end the dialog; items 4 and 5
// do that.
void TLOutputDummyNotifyProc(ADMItemRef, ADMNotifierRef) {}

void FillHistory(ADMDialogRef d, int32_t id, const char (&history)[kPathHistoryCount][kPathSize], const char* folder) {
    ADMItemRef path = Item(d, id);
    if (!path) return;
    if (ADMListRef list = sADMItem->GetList(path))
        for (int k = 0; k < kPathHistoryCount; ++k) {
            if (!history[k][0]) continue;
            ADMEntryRef e = sADMList->InsertEntry(list, sADMList->NumberOfEntries(list));
            // The ID is the history slot, not the row: with slots 0 and 2 filled, the two rows
            // have IDs 0 and 2.
            sADMEntry->SetID(e, k);
            sADMEntry->SetText(e, history[k]);
        }
    sADMItem->SetText(path, folder);
}

void ShowLength(ADMDialogRef d, int32_t id, float points) {
    if (ADMItemRef i = Item(d, id)) {
        sADMItem->SetUnits(i, kADMMillimeterUnits);
        // The minimum, 28.346457 points or 10 mm, is for the sheet size fields. The job sizes in
        // 20 and 21 may be smaller and must show as they are.
        if (id == 18 || id == 19) sADMItem->SetMinFloatValue(i, kSheetMin);
        sADMItem->SetFloatValue(i, points);
    }
}

// These two settings serve as the bed size, both in fields 18 and 19 and in the off-scale test of
// TLUpdateView.
float LaserSheetWidth() { return g->CanNotReadSheetWidth; }
float LaserSheetHeight() { return g->CanNotReadSheetHeight; }

}  // namespace

int32_t TLMakeLayerList(ADMDialogRef dialog) {
    return QVGuard([&] {
        // Every layer left unprinted is a cut layer, on every model.
        FillLayerRecords(LayerList(dialog), true);
    });
}

void TLUpdateView(ADMDialogRef d) {
    AIRealRect job{};
    GetMaxBounds(&job);
    const float w = static_cast<float>(job.right - job.left), h = static_cast<float>(job.top - job.bottom);
    ShowLength(d, 20, w);
    ShowLength(d, 21, h);
    const bool print = g->TLPrintOutputMode, laser = g->TLLaserOutputMode;
    // Items 9 and 11 are the print folder's button and path, 10 and 12 the laser folder's; each
    // pair is usable just in its own mode.
    for (int32_t id : {9, 11})
        if (ADMItemRef i = Item(d, id)) sADMItem->Enable(i, print);
    for (int32_t id : {10, 12})
        if (ADMItemRef i = Item(d, id)) sADMItem->Enable(i, laser);
    bool anyPrint = false, anyCut = false;
    for (const RipLayerRecord& r : gRipExport.layers) {
        anyPrint = anyPrint || r.print;
        anyCut = anyCut || r.cut;
    }
    // A job exactly as large as the bed still fits. The icon's visibility also carries this result
    // to TrotecLaserOutputNotifyProc, which asks for confirmation when it is shown, so this must
    // have run before output.
    const bool offscale = w > LaserSheetWidth() || h > LaserSheetHeight();
    if (ADMItemRef icon = Item(d, 6)) sADMItem->Show(icon, offscale);
    // The marks must suit the mode: in print mode alone, a job with nothing but cut layers keeps
    // item 4 disabled.
    const bool marked = (print && anyPrint) || (laser && anyCut);
    // One side above 0.1 is enough, so a straight line without height can still be output.
    if (ADMItemRef ok = Item(d, 4)) sADMItem->Enable(ok, marked && (w > 0.1f || h > 0.1f));
    if (ADMItemRef view = Item(d, 35)) sADMItem->Invalidate(view);
}

void TrotecLaserOutputNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    if (!UserChanged(item, notifier)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t id = sADMItem->GetID(item);
    const int32_t code = QVGuard([&] {
        // The modes and the dialog's bounds are stored before the test for item 4, so they are
        // kept on a cancel as well.
        Check(PutBooleanPreference("TLPrintOutputMode", g->TLPrintOutputMode));
        Check(PutBooleanPreference("TLLaserOutputMode", g->TLLaserOutputMode));
        ADMRect b{};
        sADMDialog->GetBoundsRect(d, &b);
        g->TLOutputDialogBounds = PrefRect{b.left, b.top, b.right, b.bottom};
        Check(PutRectPreference("TLOutputDialogBounds", g->TLOutputDialogBounds));
        if (id != 4) return;
        ADMItemRef icon = Item(d, 6);
        if (icon && sADMItem->IsVisible(icon) && !Caution(35)) QVException(kQVUserCanceledErr);
        Check(TLOutputEPS(d));
    });
    ShowCode(code);
    // The user may put the folder or the marks right and try again.
    if (code == kQVTLOutputFolderNotFoundErr || code == kQVTooManyTomboErr || code == kQVTomboNotInPrintLayerErr)
        return;
    sADMDialog->EndModal(d, id, id != 4);
}

ADMErr TLOutputDlgInitProc(ADMDialogRef d) {
    // The state is shared with the RIP export, so leftovers of an earlier run are dropped first.
    // The laser flag has to follow, since the assignment replaces the whole structure.
    gRipExport = RipExportState{};
    gRipExport.laser = true;
    ResetPreview(PreviewFamily::Laser);
    const int32_t code = QVGuard([&] {
        // The items exist only after this call, so the bounds, texts and procedures below have to
        // come later.
        MakeDialog(d, kTrotecLaserOutputLayout);
        const PrefRect& saved = g->TLOutputDialogBounds;
        PreviewRestoreBounds(PreviewFamily::Laser, d, ADMRect{saved.left, saved.top, saved.right, saved.bottom});
        for (int32_t id : {1, 2})
            if (ADMItemRef i = Item(d, id)) sADMItem->Show(i, false);
        if (ADMItemRef name = Item(d, 3)) sADMItem->SetText(name, g->ProductName);
        const bool print = g->TLPrintOutputMode, laser = g->TLLaserOutputMode;
        // With exactly one mode set, its label, button and path are shown and the other three
        // hidden: print shows 7, 9 and 11. With both or neither, the layout's own visibility
        // stays.
        if (print != laser)
            for (int32_t id : {7, 9, 11, 8, 10, 12})
                if (ADMItemRef i = Item(d, id)) sADMItem->Show(i, (id == 7 || id == 9 || id == 11) == print);
        FillHistory(d, 11, g->TLOutputPathHistory, g->TLOutputPath);
        FillHistory(d, 12, g->TLUniDriveFolderPathHistory, g->TLUniDriveFolderPath);
        // TLMakeLayerList has a guard of its own, so a failure there is shown and the setup goes
        // on to hook the buttons.
        ShowCode(TLMakeLayerList(d));
        ShowLength(d, 18, LaserSheetWidth());
        ShowLength(d, 19, LaserSheetHeight());
        dlgitem::SetNotify(d, 1, TLOutputDummyNotifyProc);
        dlgitem::SetNotify(d, 2, TLOutputDummyNotifyProc);
        dlgitem::SetNotify(d, 4, TrotecLaserOutputNotifyProc);
        dlgitem::SetNotify(d, 5, TrotecLaserOutputNotifyProc);
        dlgitem::SetNotify(d, 9, TLSelectFolderNotifyProc);
        dlgitem::SetNotify(d, 10, TLSelectFolderNotifyProc);
        dlgitem::SetNotify(d, 11, TLFolderPathNotifyProc);
        dlgitem::SetNotify(d, 12, TLFolderPathNotifyProc);
        dlgitem::SetNotify(d, 6, TLOffscaleNotifyProc);
        if (ADMListRef list = LayerList(d)) {
            sADMList->SetMask(list, kEveryEvent);
            sADMList->SetTrackProc(list, TLLayerListTrackProc);
            sADMList->SetDrawProc(list, TLLayerDrawProc);
        }
        if (ADMItemRef tab = Item(d, 28)) sADMItem->SetDrawProc(tab, TLOutputLayerTabDrawProc);
        InstallPreview(PreviewFamily::Laser, d);
        TLUpdateView(d);
        // Comes last because it sends a zoom button, whose procedure InstallPreview has to have
        // hooked.
        PreviewInitialZoom(PreviewFamily::Laser, d);
    });
    ShowCode(code);
    return 0;
}

void TLUpdateFolderHistory() {
    // The key prefix is the one UpdateHotFolderHistory uses, so both dialogs write the same stored
    // history; the UniDrive folders have their own.
    UpdateFolderHistory(g->TLOutputPath, g->TLOutputPathHistory, "LXOutputPathHistory");
    UpdateFolderHistory(g->TLUniDriveFolderPath, g->TLUniDriveFolderPathHistory, "TLUniDriveFolderPathHistory");
}

int32_t TrotecLaserOutput() {
    // Refuses before any dialog opens or shared state is reset when the chosen model is not of
    // this kind.
    if (!IsGlobalValueTrotecHPGL()) {
        ErrorAlert(kQVFunctionNotSupportErr, true);
        return kQVFunctionNotSupportErr;
    }
    return RunExportCommand(
        {"TrotecLaser Output Dialog", 16080, TLOutputDlgInitProc, TLUpdateFolderHistory, FreeRipLayerRecords});
}
