// The commands and callbacks the entry routes host messages to, as their
// owners define them.
// Menu commands show their own errors (kQVUserCanceledErr excepted) and return the code
// they showed, 0 on success; the dispatcher does not act on it.
#pragma once

#include "SPTypes.h"
#include "toolkit/ADMSuites.h"

#include <cstdint>

// Setup and introduction dialogs.
ADMErr SettingDlgInitProc(ADMDialogRef dialog);
ADMErr IntroDlgInitProc(ADMDialogRef dialog);

// About dialog and online information (About.h).
#include "entry/About.h"

// Launcher panel.
int32_t CreateLauncherDialog();
int32_t ChangeLauncherName();
bool IsLauncherDialogVisible();
int32_t ShowLauncherDialog(bool show);
void DestroyLauncherDialog();

// Presets and the preset application.
int32_t CallRavlin();
bool IsProcessRunningRavlin();
bool ShowPresetSelectDialog();
int32_t CreatePresetLayer();

// Plot.
int32_t PlotDlg(bool selectedOnly);
int32_t FilePlot();
int32_t JoinPath();
int32_t MoveToCutLayer();

// Registration marks and artwork tools.
int32_t WriteTombo(AIMenuMessage* message);
int32_t PileRecognite();
int32_t Trapping();
int32_t ExtractFrameMain();
int32_t WeedTool();
int32_t WeedRemove();
int32_t Shadow();
int32_t ShadowRemove();
int32_t AddToolNotifiers(SPInterfaceMessage* message);
int32_t CreateFreeRMDialog(AINotifierMessage* message);
// Artwork services of the registration-mark subsystem that the plot pipeline calls.
bool VisibleArt(AIArtHandle art);
bool IsTomboArt(AIArtHandle art, bool hostTrimMarks);
int32_t ExpandArtStyle(bool selectedOnly);
int32_t ExpandPluginArt(bool selectedOnly, int32_t* expanded);
int32_t OutlineOfText(bool selectedOnly);
int32_t ClippingManagement(bool selectedOnly);
// The caution dialog with a do-not-show-again box (CautionDialogs.h).
#include "entry/CautionDialogs.h"

// Exports.
int32_t LumivexOutput();
int32_t TrotecLaserOutput();

// Tool and annotator callbacks.
SPErr toolTrackCursor(AIToolMessage* message);
SPErr toolMouseDown(AIToolMessage* message);
SPErr toolMouseUp(AIToolMessage* message);
SPErr toolSelect(AIToolMessage* message);
SPErr toolDeselect(AIToolMessage* message);
SPErr DispStartSelectMark(AIAnnotatorMessage* message);
SPErr DispCutDirectionMark(AIAnnotatorMessage* message);

// Condition files read at start-up.
int32_t ReadMediaFile(int16_t conditionType);
int32_t ReadPerfFile();
int32_t ReadFavoriteFile(int16_t conditionType);
// Favourites onto the plot dialog's colour (0) or layer (1) table.
int32_t ApplyFavoriteTool(int16_t table, bool mark);
int32_t ApplyFavoriteMedia(int16_t table, bool mark);
