// The Output action of the RIP export: the cut file and the print file of the
// job, each written by the host's EPS writer and copied into the hot folder
// with its comment block. Not the dialog (RipExportDialog.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <AIArt.h>
#include <AILayer.h>
#include <AIPathStyle.h>

#include <cstdint>
#include <string>

int32_t OutputEPS(ADMDialogRef dialog);

int32_t GetMaxBounds(AIRealRect* rect);
int32_t GetTomboOnLayer(const AIRealRect& bounds, bool printPresent, bool cutPresent);
int32_t SetCustomColorForCutData();
int32_t CreateCustomColor(const char* name, double c, double m, double y, double k, AIColor* color);
int32_t CreateTomboBoundingPath();
int32_t CreateBoundsPath(AILayerHandle layer, const AIRealRect& rect);

// Shared with the laser export.
AIArtHandle RectanglePath(int16_t paintOrder, AIArtHandle reference, const AIRealRect& rect);
void SelectEpsFormat();
// Makes the named host format the document's, without parameters; false when
// the host has no such format.
bool SelectFileFormat(const char* formatName);
// The document's file name as shown, and the host's folder for temporary files.
std::string DocumentName();
std::string TemporaryFolder();
