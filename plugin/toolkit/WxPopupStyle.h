// How a popup list looks: GTK's combo button is taller than the 20 to 24
// pixel popups of the layouts, which cuts its text at the bottom. Not for
// other controls.
#pragma once

class wxWindow;

// Takes the combo button's vertical padding and least height and the text
// cell's vertical padding out, so the popup's best height fits its item with
// the dialog's small font, in either language.
void CompactPopup(wxWindow* popup);
