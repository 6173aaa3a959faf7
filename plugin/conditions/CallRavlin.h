// The Preset command: the hand-over folder for the preset application, its
// start, and what the plug-in does once it has ended. The running check is
// the entry's (entry/Commands.h).
#pragma once

#include "core/PresetRecords.h"

#include <cstdint>

bool IsSupportedMacOSPresetFunction();

int32_t SetupColorList();
int32_t SetupModelPresetFolder();
int32_t SetupTempPresetFolder();
int32_t ShowRavlin();

// The steps of the hand-over folder, in the order SetupTempPresetFolder runs them.
int32_t CopyMachineInfoJson();
int32_t ConvertCutConditionXML2Json();
int32_t MakeCutConditionSet();
int32_t EntryCutConditionList();
int32_t ConvertFavoriteXML2Json();
int32_t MakeFavoriteSet();
int32_t EntryFavoriteList();
int32_t CreateDesignDataColorsJson();
int32_t CreateRavlinInputJson();

// One favourite colour title: "C=.. M=.. Y=.. K=..", "R=.. G=.. B=..",
// "Gray=..", the text of "<kNoneMsg>", or a name. `colorMode` becomes 1 for
// CMYK, 2 for RGB, else 0.
void SetFavoriteListColor(const char* text, PresetColorFormat* color, int32_t* colorMode);

// Called on the host's thread before each menu command: when the application
// started by the Preset command has ended since, reads back the model's preset
// list, its presets and its layer list into g->Preset, and says in an alert
// when the application failed or left a file the plug-in cannot read. The lists
// in g->Preset are then kept as they were. True when an ended run was handled.
bool CheckRavlinEnded();
// Whether an application started by the Preset command is still running.
bool IsRavlinSessionRunning();

// The preset application with the hand-over files of the current document.
int32_t CallRavlin();
