// Stand-in for the plot parameter dialog until it is built: it shows no
// dialog and answers as its Plot button would (1), so the plot dialog's Plot
// goes straight on to the plot job. Delete this file when the dialog lands;
// its caller runs "Trevani Plot Param Dialog" modally instead.
#pragma once

#include <cstdint>

int32_t RunPlotParamDialogStandIn();
