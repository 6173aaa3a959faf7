// The pattern both export commands share: check, remember every layer's flags
// and the selection, make all art reachable, outline text, run the export's
// dialog, then take every change back and restore flags and selection. Not
// the dialogs or the files (RipExportDialog.h, RipOutput.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <AILayer.h>

#include <cstdint>

struct ExportDialogRun {
    const char* name;
    int32_t resource;
    ADMDialogInitProc init;
    void (*afterDialog)();  // the folder history
    void (*freeRecords)();  // the dialog's layer records
};

// Runs the command around the dialog; errors are shown here (never the
// user's cancel). The document is put back whatever happened.
int32_t RunExportCommand(const ExportDialogRun& run);

// Makes a top-level layer and its art reachable for the export: a hidden
// layer is deleted (`deleted` set; kQVNoData2Err when it is the only layer),
// hidden art is deleted and locked art unlocked.
int32_t DataAccessControl(AILayerHandle layer, bool* deleted);
// Every sublayer of the layer printable, then the selection cleared.
int32_t SetSubLayerPrinted(AILayerHandle layer);
// The same without touching the selection, for a walk over every layer that
// clears it once at its end.
int32_t PrintSublayersOf(AILayerHandle layer);
// Deletes the hidden top-level layers and makes every sublayer of the shown
// ones printable, so that the writer puts out exactly what is shown.
int32_t KeepShownLayersPrinted();
// Whether the handle is still one of the document's top-level layers.
bool IsValidLayer(AILayerHandle layer);
