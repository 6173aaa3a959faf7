// The plot parameter dialog ("Trevani Plot Param Dialog", 16063): how the
// job is cut (condition source, custom values, conditions by colour or
// layer), the plot options and the plotter's status, ended by Plot (1),
// Cancel (2), File (4) or ID-cut output (6). The frame (opening, buttons,
// preferences, cut range) is in PlotParamDialog.cpp, the condition section
// and the colour/layer conditions in PlotParamConditions.cpp, the options in
// PlotParamOptions.cpp, the status indicator in StatusIndicator.cpp, the
// three option dialogs in device/PlotOptionDialogs.* and presets in
// PlotParamPreset.cpp. Every value lives in the settings block.
#pragma once

#include "device/PlotOptionDialogs.h"
#include "toolkit/ADMSuites.h"
#include "toolkit/DialogItems.h"

#include <cstdint>
#include <string>
#include <vector>

struct PresetSet;

inline constexpr int32_t kPlotParamDialogResource = 16063;
inline constexpr int16_t kPlotParamLayout = 13;

// Runs the dialog modally; its result: 1 plot, 2 cancel, 4 file, 6 ID-cut output.
int32_t RunPlotParamDialog();

ADMErr PlotParamDlgInitProc(ADMDialogRef dialog);
void PlotParamDlgOKCancelNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void PlotParamDlgPreviewNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void PlotParamDlgSavePresetNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void PlotParamDlgTraceNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void IDCutOutputNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void SelectFolderNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void FolderPathNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ChoiceIDCutRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
// Writes the dialog's 40 preferences; 0 or the first failure.
int32_t SetPlotParamDlgPrefs();
// Measures the cut range by a dry run of the plot job.
void CalcCutRangeCheck(ADMItemRef item);

// Cut-condition section.
void SetupCutConditionSection(ADMDialogRef dialog);
void ShowCutConditionItems(ADMDialogRef dialog);
void CutConditionPopupInit(ADMItemRef item, const char* name);
int32_t SetCutConditionParam(ADMDialogRef dialog);
void ToolNumber2Name(char* text, std::size_t capacity);
void LaserDpiNumber2Name(char* text, std::size_t capacity);
void CutConditionRadioNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CutConditionPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CutConditionSetupButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ToolPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CutConditionCheckBoxNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void CutConditionEditNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void LaserDpiPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// Conditions by colour or layer.
struct ColorNameCond {
    char displayName[205];
    char conditionName[65];
};
void SetupColorLayerConditions(ADMDialogRef dialog);
void ColorLayerCondPopupInit(ADMItemRef item);
void SetTableForColorNameCond(const struct ColorTableFormat& entry);
void GetActiveCondFromLayerName(char* text, std::size_t capacity);
void GetActiveCondFromColorName(char* text, std::size_t capacity);
void DisposeColorNameCondSet();
void ColorLayerCondPopupNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ColorLayerCondNameNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ColorLayerCondSetupButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// Options section.
void SetupPlotOptions(ADMDialogRef dialog);
void RegisterPlotOptionProcs(ADMDialogRef dialog);
void PlotOptionsNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void UpdateCautionIcon(ADMDialogRef dialog);
void DisplayCutRangeCheck(ADMDialogRef dialog);
void ReadInkLevel(ADMDialogRef dialog);
void OptimizeStartCautionCautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void OptimizeCutDirectCautionCautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier);
void ChangeCutStartCautionCautionNotifyProc(ADMItemRef item, ADMNotifierRef notifier);

// Status indicator.
void ResetToggleStatusState();
void CreateToggleStatusTimer(ADMItemRef item);
ADMBoolean ToggleStatusTimerProc(ADMItemRef item, ADMTimerRef timer);
void ToggleStatusTimerAbortProc(ADMItemRef item, ADMTimerRef timer, ADMActionMask action);
void PauseToggleStatusTimerProc(ADMItemRef item);
void ResumeToggleStatusTimerProc(ADMItemRef item);
void StopToggleStatusTimer(ADMItemRef item);
// For tests: the last status read and whether a read is running.
int16_t LatestToggleStatus();
bool IsToggleStatusProcessingDone();
bool IsToggleStatusPolling();
bool IsToggleStatusPaused();

// Presets and replot jobs.
int32_t SetPresetValueToPlotParamDialog(const PresetSet& set, bool fromPreset);

// Working state of the dialog that the settings block has no place for.
struct PlotParamState {
    ADMDialogRef dialog = nullptr;
    std::vector<ColorNameCond> colorNameCondSet;
    int16_t selectedColorCondIndex = 0;
    char selectedColorCondName[101] = {};
    char selectedLayerCondName[101] = {};
    char activeCondName[65] = {};
    int32_t replotSaves = 0;  // replot jobs saved by the dialog's endings
};
extern PlotParamState gPlotParam;
