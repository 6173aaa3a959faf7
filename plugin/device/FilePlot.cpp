// The file plot menu command: the user picks a ready file and its bytes go to
// the plotter unchanged. Not here: the byte transfer with its progress and
// cancel (OutputEngine's PlotFileData) and the firmware wizard.
#include "core/ErrorAlert.h"
#include "core/Globals.h"
#include "core/ErrorCodes.h"
#include "core/Language.h"
#include "device/FilePlot.h"
#include "plot/FileOutput.h"
#include "plot/OutputEngine.h"

#include <cstdint>

int32_t FilePlot() {
    char path[kPathSize] = {};
    if (!GetFileDialog(nullptr, Tag2Msg("<kSelectPlotFile>"), path, sizeof path, 0) || path[0] == '\0') return 0;
    const int32_t err = PlotFileData(path, 1);
    // A cancel is the user's own choice: nothing to tell.
    if (err != 0 && err != kQVUserCanceledErr) ErrorAlert(err, false);
    return err == kQVUserCanceledErr ? 0 : err;
}
