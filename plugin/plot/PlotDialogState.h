// The plot dialog's layout and working state while the plot command runs:
// the dialog writes it, the job reads it.
// Fields the plot pipeline reads already live in the settings block under
// the pipeline's names; the dialog uses those, never a copy:
//   HorizontalOrigin, VerticalOrigin      g->ObjectHOrigin, g->ObjectVOrigin
//   WidthMagnification, HeightMagnification  g->ObjectHScale, g->ObjectVScale
//   Turn g->Rotation, ChainUnlocked g->ChainLock (0: the ratio is locked),
//   OptionTab g->PlotDlgTab, DisplayTab g->PlotDlgListTab,
//   ArtViewTool g->PreviewTool, ViewScale g->PreviewZoom,
//   ArtViewWidth/Height g->PreviewWidth/Height,
//   DisplayColorFillList g->ColorListDisplay, SelectedArtOnly g->PlotSelectedOnly,
//   PresetSelectChoice g->Preset.presetChoice, AppliedPresetKind g->Preset.appliedState,
//   LayerCount/ColorCount g->LayerTableCount/ColorTableCount,
//   LayerTableBackup/ColorTableBackup g->LayerTableCopy/ColorTableCopy.
// The rest is here. Not here: the arithmetic (SizeArithmetic.h) and the items.
#pragma once

#include "core/ArtTables.h"
#include "toolkit/ADMSuites.h"

#include <AIArt.h>

#include <cstdint>

inline constexpr int kPlotDialogItemCount = 224;
inline constexpr int kPlotDialogResource = 16004;
inline constexpr double kLargestCoordinate = 144566.92913385827;  // 51 m in points

struct PlotDialogState {
    float ObjectWidth = 0, ObjectHeight = 0;      // the whole layout
    float UnscaledWidth = 0, UnscaledHeight = 0;  // the art at 100 %, swapped by quarter turns
    int32_t WidthCopyCount = 1, HeightCopyCount = 1;
    float ChainRatio = 1.0f;
    bool CurrentOriginLock = false;
    bool NothingToPlot = false;
    double InitialViewScale = 1.0;
    double ViewOriginX = 0, ViewOriginY = 0;
    AIRealRect TomboRect{};                                         // recognised marks
    char DesignatedLayerName[sizeof LayerTableFormat::title] = {};  // a whole layer title
    int32_t CutAreaNumber = 1;
    int32_t CurrentTile = -1;
    bool TileForceExit = false;
    AILayerHandle TileLayer = nullptr;  // the layer of the tiles' groups, while tiles exist
    bool IDCutOutputRequest = false;

    ADMDialogRef PlotDialog = nullptr;
    ADMItemRef PlotDialogItems[kPlotDialogItemCount] = {};  // index = id - 1
};

extern PlotDialogState gPlotDlg;

// The dialog's item of an id, null outside the dialog or for an unknown id.
ADMItemRef PlotDlgItem(int32_t itemID);

// The layout the dialog sets (sheet, copies, layout size) in force for the
// plot job while this lives; the job's own comes back afterwards. A job and
// the measurement of its cut range both run under it, so that the range
// covers every copy the job sends.
class DialogLayoutForJob {
  public:
    DialogLayoutForJob();
    ~DialogLayoutForJob();
    DialogLayoutForJob(const DialogLayoutForJob&) = delete;
    DialogLayoutForJob& operator=(const DialogLayoutForJob&) = delete;

  private:
    float sheetWidth_, sheetHeight_, objectWidth_, objectHeight_;
    int32_t widthCopyCount_, heightCopyCount_;
};
