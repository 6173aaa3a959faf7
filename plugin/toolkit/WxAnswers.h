// Modal dialogs of a run without a person: an answers file names, per
// dialog in the order the dialogs open, the item values to set and the item
// that ends the dialog (format in README-answers.md). The answers are
// applied through the same item operations a user's input triggers, so the
// dialog's own notify procedures run.
#pragma once

#include <cstdint>
#include <string>

class WxADMDialog;
class WxADMList;

// Tests and tools set the answers file directly (reading starts again at
// its first answer). An empty path drops that choice: the host's automation
// suite is asked again, as it is when this is never called.
void WxSetAnswersFile(const std::string& path);
bool WxAnswersActive();

// Prepares a freshly initialised modal dialog. Returns true when it may be
// shown: its answers will be applied once its modal loop runs, or a person
// (or a test driver) is there to answer it. Returns false after an alert
// naming the dialog when it must not be shown: no answer for it, answers
// that cannot be read, or nobody to answer it.
bool WxPrepareModalRun(WxADMDialog* dialog, int32_t dialogID);

// A yes/no question (a caution) while answers are active: takes the next
// answer, which must be a question answer (and name `tag` when it names one),
// and returns true with `yes` set. Without a fitting answer an alert names
// the question and the answer is no, so the command stops. Returns false
// when no answers are active: the host asks.
bool WxAnswerQuestion(const char* tag, bool* yes);

// Ends a modal dialog that is still open after a while with its cancel
// id and an alert, so that a run without a person never hangs on it.
void WxStartModalWatchdog(WxADMDialog* dialog);

// Whether nobody can answer a dialog: answers are active, the host says so,
// or (when the host does not say) there is no terminal on standard input.
bool WxRunIsUnattended();

// A popup menu about to be shown while an answer's click or "at" names the
// entry to choose ("menu"): returns true with index set to that entry's
// place, or -1 after an alert when the menu has no entry of that text. False
// when no answer names a menu entry now (the menu is left to the user).
bool WxAnswerMenu(WxADMList* menu, int32_t* index);

// Reads answers text as an answers file is read: "" when it can be used,
// else why not (the reason an alert would name).
std::string WxCheckAnswersText(const std::string& text);
