// "Trevani Make Tombo": registration marks around the one selected rectangle.
#pragma once

#include "core/HostSuites.h"
#include "toolkit/ADMSuites.h"

#include <cstdint>

int32_t GetTargetPath(AIArtHandle* art);
bool IsThisSquarePath(AIArtHandle art);
int32_t GetRectSize(AIArtHandle art, double* width, double* height);
bool MinimumTomboAreaCheck();
int32_t MakeTomboFrame(AIArtHandle art);

// The dialog variant for the current model: its layout and init procedure.
struct TomboDialogVariant {
    int16_t layout;
    ADMDialogInitProc init;
};
TomboDialogVariant ChooseTomboDialog();

int32_t WriteTombo(AIMenuMessage* message);
