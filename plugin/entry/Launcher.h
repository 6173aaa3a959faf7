// The launcher panel: one button per command, in a host panel.
#pragma once

#include <cstdint>
#include <vector>

class wxWindow;

// Runs a button (ids 2..20); other ids do nothing.
void PanelWindowProc(int32_t buttonId);
// The panel's window and one of its buttons (null when there is none); for tests.
wxWindow* LauncherWindow();
wxWindow* LauncherButton(int32_t buttonId);
// The pictures the panel shows (its title pictures and every button's) and
// the tags of the buttons' tips; for tests.
std::vector<int32_t> LauncherPictureIDs();
std::vector<const char*> LauncherTipTags();
