// The Output action of the laser export: in print mode the print data into
// the hot folder, in laser mode the cut data into the UniDrive folder, each
// an EPS of the host's writer with the job's bounds path and no comment
// block. Not the dialog (LaserExportDialog.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <AILayer.h>

#include <cstdint>
#include <string>

// kQVTLOutputFolderNotFoundErr when the folder is empty, missing or not writable.
int32_t TLCheckHotFolder(const char* folder);
int32_t TLCheckUniDriveFolder(const char* folder);

// "PR_<stamp>" or "CT_<stamp>" in the folder with ".eps": joined by "/"
// unless the folder already ends with one.
std::string TLDataPath(const std::string& folder, bool printData, const std::string& stamp);

// Whether a colour name is one of the laser's sixteen (exact, case and all).
bool TLIsTrotecLaserColorName(const char* name);

// Laser-colour strokes of a cut layer get the laser's hairline (the preview's
// cut view and the cut data both).
void SetLaserHairlines(AILayerHandle layer);

int32_t TLCreateBoundsPath(AILayerHandle layer, const AIRealRect& rect, bool laserMode);
int32_t TLOutputEPS(ADMDialogRef dialog);

// The hairline the laser cuts along.
inline constexpr double kTLCutStrokeWidth = 0.0020000000949949026;
