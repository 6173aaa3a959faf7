// How a popup list and a check box look: GTK's combo button is taller than
// the 20 to 24 pixel popups of the layouts, which cuts its text at the
// bottom, and its check mark with its padding is taller than the 16 pixel check boxes. Not for
// other controls.
#pragma once

class wxWindow;

// Takes the combo button's vertical padding and least height and the text
// cell's vertical padding out, so the popup's best height fits its item with
// the dialog's small font, in either language.
void CompactPopup(wxWindow* popup);

// A check mark of 12 pixels, so that a 16 pixel check box holds it with its padding.
void CompactCheckBox(wxWindow* check);
