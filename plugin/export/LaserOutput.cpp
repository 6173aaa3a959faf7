// The laser export's output. One run writes one file: the print data in print
// mode, the cut data in laser mode, written from the document in RGB. The cut
// data is the document reduced to the cut layers, whose strokes keep their
// colours; strokes in a laser colour
// get the hairline the laser cuts. Both files carry one unpainted rectangle
// of the job's bounds (stroked as a hairline in black for the laser), so the
// job software places them alike. The host writes each file beside its name
// and renames it there; a name already taken is another job's and stays.
#include "export/LaserOutput.h"

#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Utilities.h"
#include "plot/ArtPreparation.h"
#include "export/ExportCommand.h"
#include "export/ExportSuites.h"
#include "export/HotFolder.h"
#include "export/RipExportState.h"
#include "export/RipFileNames.h"
#include "export/RipOutput.h"
#include "export/RipPreparation.h"
#include "plot/ArtSelector.h"
#include "plot/DocumentColorModel.h"
#include "toolkit/DialogItems.h"
#include "toolkit/WxSuites.h"

#include <AIDocument.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace exports;

namespace {

constexpr const char* kEpsFormatName = "Adobe Illustrator EPSF";
constexpr SPErr kHostCanceledErr = 129;

constexpr const char* kTLColorTableTitle[] = {
    "QVLaser_Black",  "QVLaser_Red",     "QVLaser_Blue",        "QVLaser_Desert Blue",
    "QVLaser_Cyan",   "QVLaser_Green",   "QVLaser_Glass Green", "QVLaser_Forest Green",
    "QVLaser_Olive",  "QVLaser_Brown",   "QVLaser_Walnut",      "QVLaser_Plum",
    "QVLaser_Purple", "QVLaser_Magenta", "QVLaser_Orange",      "QVLaser_Yellow",
};

bool IsLaserStroke(const AIPathStyle& style) {
    if (!style.strokePaint || style.stroke.color.kind != kCustomColor) return false;
    char name[256] = {};
    if (Colors().GetCustomColorName(style.stroke.color.c.c.color, name, sizeof name) != kNoErr) return false;
    return TLIsTrotecLaserColorName(name);
}

// The host writes beside the name and renames; a taken name is another job's.
void WriteEpsTo(const std::string& path, bool askForOptions) {
    if (ExistFile(path.c_str())) QVException(kQVUnknownErr);
    const SPErr code = Formats().WriteDocument(path.c_str(), kEpsFormatName, askForOptions);
    if (code == kHostCanceledErr) QVException(kQVUserCanceledErr);
    Check(code);
}

void ReadFolder(ADMDialogRef dialog, int32_t id, char (&folder)[kPathSize]) {
    if (ADMItemRef item = dlgitem::Item(dialog, id)) {
        char text[kPathSize] = {};
        sADMItem->GetText(item, text, sizeof text);
        std::snprintf(folder, sizeof folder, "%s", text);
    }
}

}  // namespace

// Laser-colour strokes of a cut layer get the laser's hairline.
void SetLaserHairlines(AILayerHandle layer) {
    AIArtHandle root = LayerGroupOf(layer), a = nullptr;
    for (Check(NextArtInGroup(root, root, &a)); a; Check(NextArtInGroup(root, a, &a))) {
        int16_t type = 0;
        Check(Art().GetArtType(a, &type));
        if (type != kPathArt) continue;
        AIPathStyle style{};
        Check(Styles().GetPathStyle(a, &style));
        if (!IsLaserStroke(style)) continue;
        style.stroke.width = kTLCutStrokeWidth;
        Check(Styles().SetPathStyle(a, &style));
    }
}

int32_t TLCheckHotFolder(const char* folder) {
    return CheckHotFolder(folder) == kQVNoErr ? kQVNoErr : kQVTLOutputFolderNotFoundErr;
}

int32_t TLCheckUniDriveFolder(const char* folder) {
    return CheckHotFolder(folder) == kQVNoErr ? kQVNoErr : kQVTLOutputFolderNotFoundErr;
}

std::string TLDataPath(const std::string& folder, bool printData, const std::string& stamp) {
    return RipFinalPath(folder, (printData ? "PR_" : "CT_") + stamp, ".eps");
}

bool TLIsTrotecLaserColorName(const char* name) {
    for (const char* laser : kTLColorTableTitle)
        if (std::strcmp(name, laser) == 0) return true;
    return false;
}

int32_t TLCreateBoundsPath(AILayerHandle layer, const AIRealRect& rect, bool laserMode) {
    return QVGuard([&] {
        AIArtHandle path = RectanglePath(kPlaceInsideOnTop, LayerGroupOf(layer), rect);
        AIPathStyle style{};
        Check(Styles().GetPathStyle(path, &style));
        style.strokePaint = laserMode;
        if (laserMode) {
            style.stroke.color = AIColor{};
            style.stroke.color.kind = kFourColor;
            style.stroke.color.c.f = {0, 0, 0, 0};
            style.stroke.width = kTLCutStrokeWidth;
        }
        Check(Styles().SetPathStyle(path, &style));
    });
}

int32_t TLOutputEPS(ADMDialogRef dialog) {
    return QVGuard([&] {
        RipExportState& s = gRipExport;
        const bool printMode = g->TLPrintOutputMode, laserMode = g->TLLaserOutputMode;
        if (printMode) {
            ReadFolder(dialog, 11, g->TLOutputPath);
            Check(TLCheckHotFolder(g->TLOutputPath));
        } else if (laserMode) {
            ReadFolder(dialog, 12, g->TLUniDriveFolderPath);
            Check(TLCheckUniDriveFolder(g->TLUniDriveFolderPath));
        }
        const std::string stamp = RipTimeStampNow();
        bool printPresent = false, cutPresent = false;
        for (const RipLayerRecord& r : s.layers) {
            printPresent = printPresent || r.print;
            cutPresent = cutPresent || r.cut;
        }
        SelectEpsFormat();
        AIRealRect bounds{};
        Check(GetMaxBounds(&bounds));
        Check(GetTomboOnLayer(bounds, printPresent, cutPresent));
        // The preview must not draw the document while it changes.
        if (ADMItemRef view = dlgitem::Item(dialog, 35)) sADMItem->SetDrawProc(view, nullptr);
        if (laserMode && cutPresent) {
            const DocumentColorModelSwitch rgb(kDocRGBColor);
            // The cut layers were made below all layers in list order, so
            // once the listed layers go they stand on top in that order.
            for (const RipLayerRecord& r : s.layers)
                if (IsValidLayer(r.layer)) Check(Layers().DeleteLayer(r.layer));
            for (RipLayerRecord& r : s.layers) {
                if (!r.cutLayer || !IsValidLayer(r.cutLayer)) continue;
                if (r.cut) {
                    SetLaserHairlines(r.cutLayer);
                } else {
                    Check(Layers().DeleteLayer(r.cutLayer));
                    r.cutLayer = nullptr;
                }
            }
            Check(TLCreateBoundsPath(TopLayerOfDocument(), bounds, true));
            WriteEpsTo(TLDataPath(g->TLUniDriveFolderPath, false, stamp), true);
        }
        Check(Undo().UndoChanges());
        if (printMode && printPresent) {
            for (const RipLayerRecord& r : s.layers) {
                if (!IsValidLayer(r.layer)) continue;
                Check(Layers().SetLayerVisible(r.layer, r.print));
                Check(Layers().SetLayerEditable(r.layer, true));
                Check(Layers().SetLayerPrinted(r.layer, true));
            }
            Check(OutlineOfText(false));
            Check(KeepShownLayersPrinted());
            Check(TLCreateBoundsPath(TopLayerOfDocument(), bounds, false));
            WriteEpsTo(TLDataPath(g->TLOutputPath, true, stamp), false);
        }
    });
}
