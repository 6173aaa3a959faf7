// The caution, message and help dialogs (modal, built from their layouts).
// Texts come from the caution table (core/ErrorAlert.h); an identifier without a
// row shows nothing.
#pragma once

#include "core/ErrorAlert.h"
#include "toolkit/DialogLayout.h"

#include <cstdint>

// With a do-not-show-again box: 1 when ended by OK (0 for Cancel or a
// close); *showAgain becomes 0 when the box was ticked, else 1. Cancel is
// shown only with showCancel.
uint8_t Caution2(int32_t id, uint8_t* showAgain, bool showCancel);
// The same for the text of a message tag that has no caution row.
uint8_t Caution2OfTag(const char* tag, uint8_t* showAgain, bool showCancel);
// OK only.
void Caution3(CautionID id);
// OK only, the text of a message tag that has no caution row.
void CautionOfTag(const char* tag);
// OK and Cancel: true when ended by OK.
bool Caution4(CautionID id);
// OK only, no icon: the dialog's result (1 for OK); 0 for an identifier without a row.
int32_t Message(CautionID id);
int32_t NoIconMessage(CautionID id);
// The help dialog of one of the help layouts (35, 36, 48, 49).
void HelpDialog(DialogID dialogID);
