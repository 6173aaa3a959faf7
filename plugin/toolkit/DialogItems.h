// Item helpers the plug-in's dialogs share: each looks the item up by id and
// does nothing (or answers false / "") when the dialog or item is missing.
#pragma once

#include "toolkit/ADMSuites.h"

#include <cstdint>
#include <string>

namespace dlgitem {
ADMItemRef Item(ADMDialogRef dialog, int32_t id);
bool Checked(ADMDialogRef dialog, int32_t id);
void SetChecked(ADMDialogRef dialog, int32_t id, bool on);
void SetNotify(ADMDialogRef dialog, int32_t id, ADMItemNotifyProc proc);
// Sends the item a user-changed notifier, as a click would.
void UserChanged(ADMDialogRef dialog, int32_t id);
// The text of a popup list's active entry ("" without one), at most 255 bytes.
std::string ActiveText(ADMItemRef item);
// The document's ruler units as item units; points without a document.
int32_t RulerUnits();
// A number field in `units`, held between lo and hi, showing value.
void SetSpin(ADMDialogRef dialog, int32_t id, int32_t units, float lo, float hi, float value);
}  // namespace dlgitem
