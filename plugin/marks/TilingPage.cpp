// The tiling page's own callbacks in the plot dialog: one size for every
// tile or freely placed division lines, the tile size fields and the
// show-size check box. Each keeps the settings and redraws the art view.
// Not here: the page's mode button, marks and build order (PlotDialogTabs.cpp).
#include "marks/TilingPage.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "plot/TileLines.h"
#include "plot/PlotDialogState.h"
#include "toolkit/WxSuites.h"

namespace {

void RedrawView() {
    if (ADMItemRef view = PlotDlgItem(197)) sADMItem->SendNotify(view, kADMUserChangedNotifier);
}

void Report(int32_t code) {
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

}  // namespace

void TileSizeRadioNotifyProc(ADMItemRef item, ADMNotifierRef) {
    Report(QVGuard([&] {
        const bool all = item == PlotDlgItem(91);
        g->TileAllSelected = all;
        if (ADMItemRef a = PlotDlgItem(91)) sADMItem->SetBooleanValue(a, all);
        if (ADMItemRef f = PlotDlgItem(92)) sADMItem->SetBooleanValue(f, !all);
        for (int32_t id : {94, 96})
            if (ADMItemRef field = PlotDlgItem(id)) sADMItem->Enable(field, all);
        if (all) MakeTileLineAll(g->TileAllWidth, g->TileAllHeight);
        RedrawView();
    }));
}

void TileSizeInputNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] {
        if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) {
            const float v = sADMItem->GetFloatValue(item);
            if (item == PlotDlgItem(94)) g->TileAllWidth = v;
            else g->TileAllHeight = v;
            MakeTileLineAll(g->TileAllWidth, g->TileAllHeight);
        }
        RedrawView();
    }));
}

void TileShowSizeNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Report(QVGuard([&] {
        g->TilShowSize = sADMItem->GetBooleanValue(item);
        RedrawView();
    }));
}
