// The layout the plot dialog sets, held beside the job that reads it.
#include "plot/PlotDialogState.h"

#include "core/Globals.h"
#include "plot/JobState.h"

// Holds the one dialog state object, maps item ids to its slots, and puts the dialog's layout into
// the global plot job for a scope. The constructor saves six job fields before overwriting them
// and the destructor writes them back, so two such objects must nest, not interleave.
PlotDialogState gPlotDlg;

ADMItemRef PlotDlgItem(int32_t itemID) {
    // Ids count from 1: id 224 reads slot 223, id 0 gives null.
    if (itemID < 1 || itemID > kPlotDialogItemCount) return nullptr;
    return gPlotDlg.PlotDialogItems[itemID - 1];
}

DialogLayoutForJob::DialogLayoutForJob()
    : sheetWidth_(gPlotJob.SheetWidth),
      sheetHeight_(gPlotJob.SheetHeight),
      objectWidth_(gPlotJob.ObjectWidth),
      objectHeight_(gPlotJob.ObjectHeight),
      widthCopyCount_(gPlotJob.WidthCopyCount),
      heightCopyCount_(gPlotJob.HeightCopyCount) {
    gPlotJob.SheetWidth = g->CanNotReadSheetWidth;
    gPlotJob.SheetHeight = g->CanNotReadSheetHeight;
    gPlotJob.WidthCopyCount = gPlotDlg.WidthCopyCount;
    gPlotJob.HeightCopyCount = gPlotDlg.HeightCopyCount;
    gPlotJob.ObjectWidth = gPlotDlg.ObjectWidth;
    gPlotJob.ObjectHeight = gPlotDlg.ObjectHeight;
}

DialogLayoutForJob::~DialogLayoutForJob() {
    gPlotJob.SheetWidth = sheetWidth_;
    gPlotJob.SheetHeight = sheetHeight_;
    gPlotJob.WidthCopyCount = widthCopyCount_;
    gPlotJob.HeightCopyCount = heightCopyCount_;
    gPlotJob.ObjectWidth = objectWidth_;
    gPlotJob.ObjectHeight = objectHeight_;
}
