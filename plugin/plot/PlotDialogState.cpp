// The layout the plot dialog sets, held beside the job that reads it.
#include "plot/PlotDialogState.h"

PlotDialogState gPlotDlg;

ADMItemRef PlotDlgItem(int32_t itemID) {
    if (itemID < 1 || itemID > kPlotDialogItemCount) return nullptr;
    return gPlotDlg.PlotDialogItems[itemID - 1];
}
