// What the user sees of a failure: the table of error texts, the table of
// caution and message texts, and the alerts that show them (through the
// host's user suite). Not here: the error frames (Exception.h).
#pragma once

#include "core/ErrorCodes.h"

#include <cstdint>
#include <string>

using CautionID = int32_t;

struct ErrTblEntry {
    int32_t code;
    const char* tag;
};
struct CautionMsgEntry {
    CautionID id;
    const char* tag;
};

// In row order, ending with {0, ""}; the first matching row wins.
extern const ErrTblEntry ErrTbl[];
extern const CautionMsgEntry CautionMsgTbl[];

// The tag (or plain text) of a code, or null when no row has it.
const char* ErrorTagOf(int32_t code);
// The tag of a caution or message, or null for an identifier without a row.
const char* CautionTagOf(CautionID id);

// The text an error alert shows for the code: the row's text, else
// "<kErrorMsg>" formatted with the code. Texts are in the system encoding.
void ErrorAlertText(int32_t code, char* out, int32_t capacity);

// The file (as the file system names it) and the system's reason (an errno
// value) of the last output file that could not be written: the text of
// kQVFileWriteErr names both.
void SetFileWriteFailure(const std::string& path, int error);

// Shows the code's text in an error alert. With portFollowUp, a missing port
// then opens the setup dialog on its communication tab.
void ErrorAlert(int32_t code, bool portFollowUp);
void ErrorAlert2(int32_t code);

// Yes/no alert; true only for yes. False without showing anything for an
// identifier without a row.
bool Caution(CautionID id);
// Yes/no alert of a text already made from the tag's (system encoding);
// scripted runs answer it by the tag. True only for yes.
bool AskYesNo(const char* tag, const char* text);
// The same for a text already in UTF-8.
bool AskYesNoUtf8(const char* tag, const std::string& text);
// Message alert.
void Message3(CautionID id);

// Who answers for a person and who opens the setup dialog stand above this
// file; each registers itself here when linked (the toolkit's answers, the
// setup dialog). The lookup answers a question in scripted runs (true when it
// answered, the answer in *yes); the runner opens the setup dialog on its
// communication tab after a missing port.
using QuestionAnswerLookup = bool (*)(const char* tag, bool* yes);
using PortSetupRunner = void (*)();
void SetQuestionAnswerLookup(QuestionAnswerLookup lookup);
void SetPortSetupRunner(PortSetupRunner runner);
// The caution and message dialogs are in toolkit/CautionDialogs.h.

// Whether a printf format taken from a language file holds exactly the
// expected conversions, in order: 'd' int, 'u' unsigned, 'l' long, 'f' double,
// 's' text, 'c' character. "%%" is no conversion; '*' and "%n" are refused.
bool FormatHasConversions(const char* format, const char* expected);
