// What the dialog toolkit needs from the rest of the plug-in and from the
// host, behind one small set of functions: Globals fields, the host's
// suites (bundle path, alerts, ruler units, language), the appearance, the
// display, text encodings and resource pictures. Only their implementation
// (ToolkitEnv.cpp; ToolkitHost.cpp for what needs no wx window code) knows
// where each comes from.
#pragma once

#include "core/ErrorCodes.h"
#include "toolkit/ADMSuites.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>

struct SPBasicSuite;

class wxWindow;

// Returned by StartWxWidgetsApp when wx cannot start (no display).
constexpr int32_t kToolkitNoDisplayErr = kQVReadTimeOverErr;

// Globals fields the toolkit reads or writes.
wxWindow* ToolkitDialogParent();
void ToolkitSetDialogParent(wxWindow* parent);
// The window a new dialog belongs to: the newest modal dialog that is up (or
// the host's progress window), else the dialog parent; it opens in front of it.
wxWindow* ToolkitWindowOwner();
double ToolkitScaleFactor();
std::string ToolkitSavedLocale();
int32_t ToolkitTextAlignmentHint();
// The UI language name ("ENGLISH", "JAPANESE", ...), which picks the system encoding.
std::string ToolkitLanguageName();

// Until the Globals block exists these hold the values; tests set them too.
void ToolkitSetScaleFactor(double scale);
void ToolkitSetSavedLocale(const std::string& name);
void ToolkitSetTextAlignmentHint(int32_t hint);
void ToolkitSetLanguageName(const std::string& name);

// The system encoding (iconv name) of the UI language: MACINTOSH unless the
// language asks for another.
const char* ToolkitSystemEncoding();
// Texts handed to the toolkit: UTF-8 when valid (a byte-order mark is
// skipped), else the system encoding. Never through the process locale.
wxString ToolkitDecodeText(const char* text);
// Texts handed back: in the system encoding; characters it lacks become '?'.
std::string ToolkitEncodeText(const wxString& text);
// Copies at most maxLength - 1 bytes, cut on a character boundary of the
// system encoding, and always terminates (maxLength > 0).
void ToolkitCopyOut(const std::string& text, char* out, int32_t maxLength);

// Host services.
// The bundle folder of the plug-in ("<...>/TrevaniAI29.aip"); empty when unknown.
std::string ToolkitBundlePath(ADMPluginRef plugin);
void ToolkitErrorAlert(const wxString& text);
void ToolkitMessageAlert(const wxString& text);
int32_t ToolkitYesNoAlert(const wxString& text);
// The current document's ruler units in host codes; false without a document.
bool ToolkitGetRulerUnits(int32_t* hostUnits);
void ToolkitSetRulerUnits(int32_t hostUnits);
std::string ToolkitHostLanguageCode();
void* ToolkitHostMainWindow();
// The basic suite the toolkit reaches the host by (a test's, when it set one).
const SPBasicSuite* ToolkitHostBasic();
// The answers file for modal dialogs of a run without a person; empty when none.
std::string ToolkitHostAnswersFilePath();
// Whether the host may ask a person; unknown when the host does not say.
std::optional<bool> ToolkitHostIsInteractive();
// Tells the host that a dialog of the run failed for want of an answer.
void ToolkitHostReportUnanswered(const wxString& text);
// Whether a person may answer: as the host says, else whether the input is a terminal.
bool ToolkitPersonPresent();
// Neither an answers file nor a person: no modal dialog of this run can be answered.
bool ToolkitNobodyToAnswer();

// Tests (and tools without a host) point the toolkit at a bundle folder.
void ToolkitSetBundlePathOverride(const std::string& path);

// Appearance and display, asked each time; tests may fix them.
bool ToolkitIsDark();
void ToolkitSetDarkOverride(std::optional<bool> dark);
wxRect ToolkitDisplayClientArea();
void ToolkitSetDisplayAreaOverride(std::optional<wxRect> area);

// Resource pictures "<bundle>/Contents/Resources/<id>.png" (dark variant
// "<id>-d.png" when it exists), scaled by the scale factor. Invalid bitmap
// when id is 0 or the file does not load.
wxBitmap ToolkitLoadPicture(ADMPluginRef plugin, int32_t id);
// The picture path without checking that a dark variant exists (text radio buttons).
std::string ToolkitPicturePathUnchecked(ADMPluginRef plugin, int32_t id);
wxBitmap ToolkitLoadPictureFile(const std::string& path);
// Drops the decoded pictures kept for the next load (before the toolkit ends).
void ToolkitForgetPictures();
// Cursor "<bundle>/Contents/Resources/c<id>.png" with its hot spot; invalid when missing.
class wxCursor;
wxCursor ToolkitLoadCursor(ADMPluginRef plugin, int32_t id);
wxPoint ToolkitCursorHotSpot(int32_t id);
