// The host's progress display for long artwork commands.
#pragma once

#include <cstdint>

void OpenProgress();
void SetProgressText(const char* text);
void UpdateProgress(int32_t current, int32_t maximum);
bool ProgressCancel();
void CloseProgress();
