// The commands and callbacks the entry routes host messages to, each declared
// by its owner; this header gathers them for the dispatch and start-up.
// Menu commands show their own errors (kQVUserCanceledErr excepted) and return the code
// they showed, 0 on success; the dispatcher does not act on it.
#pragma once

#include "SPTypes.h"
#include "toolkit/ADMSuites.h"

#include <cstdint>

#include "conditions/CallRavlin.h"
#include "conditions/FavoriteApply.h"
#include "conditions/MediaFile.h"
#include "conditions/PerfCondition.h"
#include "conditions/PresetDialogs.h"
#include "conditions/PresetLayers.h"
#include "entry/About.h"
#include "toolkit/CautionDialogs.h"
#include "export/LaserExportDialog.h"
#include "export/RipExportDialog.h"
#include "plot/ArtPreparation.h"
#include "marks/ExtractFrame.h"
#include "marks/FreeRMTool.h"
#include "marks/PileRecognite.h"
#include "marks/ShadowTool.h"
#include "marks/TomboCommand.h"
#include "plot/TomboTags.h"
#include "marks/Trapping.h"
#include "marks/WeedTool.h"
#include "device/FilePlot.h"
#include "cutpath/JoinPath.h"
#include "cutpath/MoveToCutLayer.h"
#include "cutpath/StartPointTool.h"
#include "plotdialogs/PlotDialog.h"
#include "setup/IntroDialog.h"
#include "setup/SetupDialog.h"

// Launcher panel.
int32_t CreateLauncherDialog();
int32_t ChangeLauncherName();
bool IsLauncherDialogVisible();
int32_t ShowLauncherDialog(bool show);
void DestroyLauncherDialog();

// Whether the preset application runs.
bool IsProcessRunningRavlin();
