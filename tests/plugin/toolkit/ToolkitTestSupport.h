// Shared set-up of the dialog toolkit's tests: wx started once per test
// program, the suites bound, alerts recorded, a picture bundle fixture, and a
// modeless dialog to put items in.
#pragma once

#include "toolkit/ADMSuites.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/ToolkitTestHooks.h"
#include "toolkit/WxSuites.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

namespace toolkittest {

// Whether wx could start (a display is there).
bool WxStarted();
#define REQUIRE_WX() \
    if (!toolkittest::WxStarted()) FAIL() << "needs a display: run the toolkit tests under xvfb-run"

// Every alert raised since the last ClearAlerts.
std::vector<std::string>& Alerts();
void ClearAlerts();

// The fixture bundle with pictures 500 (dark variant), 501 (none), 502 (16 x 16).
std::string PictureBundle();

// What a person sees of a window on the X display, read back from the
// display (so native controls show as GTK drew them). Invalid image when
// the window is not on screen.
wxImage Screenshot(wxWindow* window);
// Lets wx handle what is pending for about that long (the plug-in has no main loop).
void RunPendingEvents(int milliseconds);
// Lets wx handle events until `done` holds, for at most maxMilliseconds; whether it held.
bool RunEventsUntil(const std::function<bool()>& done, int maxMilliseconds = 10000);
// Shows a top-level window and lets it paint.
void ShowAndPaint(wxWindow* window);
// Lets wx handle events until the window's top level is on screen and has
// been painted since this call (its layout is then done), for at most
// maxMilliseconds, then what is still pending; whether it was painted.
bool WaitUntilPainted(wxWindow* window, int maxMilliseconds = 10000);
// build/screenshots/<name>.png; the path, or "" when it could not be written.
std::string SaveScreenshot(const wxImage& image, const std::string& name);
// The text of a dialog's item; "" when the dialog has no such item.
std::string ItemText(ADMDialogRef dialog, int32_t id);
// The texts of a list or popup item's entries, in order.
std::vector<std::string> EntryTexts(ADMDialogRef dialog, int32_t id);
// Picks the entry showing text as a user does: selected, then the item
// notified; a failure when there is none.
void PickEntry(ADMDialogRef dialog, int32_t id, const std::string& text);
// What paint draws on a fresh w x h image: its RGB bytes, row by row.
std::vector<unsigned char> DrawnPixels(int32_t w, int32_t h, const std::function<void(ADMDrawerRef)>& paint);
// Whether a pixel of the rectangle is darker than the threshold (0-255 grey).
bool HasDarkPixel(const wxImage& image, int x, int y, int width, int height, int threshold = 110);

// The close box as the window manager works it: a WM_DELETE_WINDOW message
// to the window, through the X server.
bool SendCloseRequest(wxWindow* topLevel);
// The keyboard given to a top-level window through the X server, as a
// window manager gives it to a window that opens (Xvfb has none).
bool GiveKeyboard(wxWindow* topLevel);
// A key pressed and released as the keyboard does it (the X test extension),
// with the keyboard given to the window first as a window manager does, so
// that the key reaches whatever has the focus in it. keyName as X names keys
// ("Escape", "Return").
bool SendKeyPress(wxWindow* topLevel, const char* keyName);
// Whether the control is where its window sends the keys typed into it.
bool HasKeyboardFocus(wxWindow* control);
// Whether the window manager is told to offer a close box.
bool HasCloseBox(wxWindow* topLevel);
// Whether GTK shows a tooltip window now.
bool ShowsTooltip();
// Whether GTK has the pointer on the control (its hover state).
bool IsHovered(wxWindow* control);

// Collects what is written to the standard error stream while it lives.
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture();
    std::string Text();

  private:
    int saved_ = -1;
    std::string path_;
    std::string text_;
    bool read_ = false;
};

// A modeless dialog to hold items; deleted with the test.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    ADMItemRef Make(int32_t id, const char* type, ADMRect bounds = {10, 10, 110, 30});
    ADMDialogRef dialog_ = nullptr;
};

}  // namespace toolkittest
