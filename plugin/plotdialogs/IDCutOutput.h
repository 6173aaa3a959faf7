// ID-cut output: a print-and-cut job handed to the raster workflow through its
// hot folder instead of a plotter. The parameter dialog's opening prepares the
// layer table (print layers, and a plain-path copy of each cut layer), its
// ID-cut button writes the cut data through the plot job into a ".tvrzrl"
// file, and the plot command writes the print file with its comment block
// once the document is back as it was. Not the block (IDCutComment.h).
#pragma once

#include "toolkit/ADMSuites.h"

#include <AILayer.h>

#include <cstdint>
#include <string>

inline constexpr const char* kIDCutCutExtension = ".tvrzrl";
inline constexpr const char* kIDCutPdfExtension = ".tvrpdf";
inline constexpr const char* kIDCutEpsExtension = ".tvrpps";

// What one plot command's ID-cut output carries from the cut data to the
// print file. The layer table and the marks found are the raster-workflow
// export's (gRipExport), as the two share their preparation.
struct IDCutState {
    std::string timeStamp;  // of the last cut file, 13 digits
    std::string cutPath;    // the cut file this command wrote, until its print file is there
    bool dummyPath = false;
    bool separationCut = false;
    AIRealRect outputBounds{0, 0, 0, 0};
};
extern IDCutState gIDCut;

// Preparation when the parameter dialog opens; shows its own errors.
int32_t IDCutOutput(ADMDialogRef dialog);
int32_t IDCutInitProc();
int32_t MakeLayerList();
// The cut data into the hot folder; raises nothing, returns the error.
int32_t OutputCutCommand(ADMItemRef item, ADMNotifierRef notifier);
// The print file; 0 also when the table has no print layer.
int32_t OutputPDF();
int32_t CleanIDCutWorkLayers();
// The marks on the table's layers (4 to 12), into gRipExport.
int32_t GetTomboOnIDCutLayers();

// The print file's name: ID-cut models pair it with the cut file's stamp.
std::string IDCutPrintDataName(bool idCutModel, bool printPresent, bool cutPresent, const std::string& cutStamp,
                               const std::string& freshStamp);
