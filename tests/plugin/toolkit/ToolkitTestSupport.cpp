/*
 * Starts wxWidgets once for the whole test program and gives the toolkit tests their means to run
 * events, take pictures, send input and read items. A global environment waits for the display,
 * brings up GTK and then wx, and records the outcome that WxStarted reports. GTK, cairo and Xlib
 * functions are looked up by name at run time, so helpers report failure when one is absent.
 * Events move only while a test lends time through RunPendingEvents or the waits built on it, so
 * input sent to a window takes effect only after such a call. DialogTest builds on this with a
 * fresh dialog for each test.
 */
#include "ToolkitTestSupport.h"

#include "toolkit/WxADMDialog.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace toolkittest {
namespace {

bool gStarted = false;
// Alert texts collected by the hook for the whole run. Nothing empties the list between tests
// except ClearAlerts.
std::vector<std::string> gAlerts;

void RecordAlert(const std::string& text) { gAlerts.push_back(text); }

// A display that exists but is slow to take a connection (its server starved
// on a loaded machine) fails the toolkit's start; wait until it takes one.
// Whether it took one.
bool WaitForDisplay(int maxMilliseconds) {
    // With no display named there is nothing to wait for, so a machine without one does not lose
    // the whole waiting time.
    if (!std::getenv("DISPLAY")) return false;
    using Open = Display* (*)(const char*);
    using Close = int (*)(Display*);
    // Searches the libraries already loaded into the process and gives null when none of them has
    // the function.
    const auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    if (!open || !close) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMilliseconds);
    for (;;) {
        if (Display* d = open(nullptr)) {
            close(d);
            return true;
        }
        // The time is checked after the attempt, so even a limit of 0 tries once. With 10000 ms
        // and pauses of 50 ms there are at most about 200 attempts.
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// GTK's own start can fail for a moment while the display takes plain
// connections (seen when many dialog tests start at once). GTK may be started
// again after a failure, wx may not (it reports the failure in a message box
// and waits), so GTK is brought up first, tried again within a bound.
bool StartGtk(int maxMilliseconds) {
    using InitCheck = int (*)(int*, char***);
    const auto initCheck = reinterpret_cast<InitCheck>(dlsym(RTLD_DEFAULT, "gtk_init_check"));
    if (!initCheck) return false;
    // As wx itself starts GTK: the locale stays the program's (wx then warns
    // that it asks too late, which changes nothing).
    if (const auto keepLocale = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "gtk_disable_setlocale")))
        keepLocale();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMilliseconds);
    // The counter serves only the message: a start at the first try stays silent, a later one is
    // noted in the output.
    for (int tries = 1;; ++tries) {
        if (initCheck(nullptr, nullptr)) {
            if (tries > 1) std::fprintf(stderr, "toolkit tests: GTK started at try %d\n", tries);
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

class WxEnvironment : public ::testing::Environment {
  public:
    // The order matters: the suites and the alert hook are in place before wx starts, and the
    // display is waited for before GTK is touched. A failed start is only recorded, so tests that
    // need no window can still run.
    void SetUp() override {
        BindWxSuites();
        ToolkitSetAlertHook(RecordAlert);
        const bool display = WaitForDisplay(10000);
        // What wx says while it starts goes to the test's output, not a message box.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // The result is not used, because gStarted depends on wx's own start alone.
        if (display) StartGtk(10000);
        // Not tried again on failure: a second start shows the first one's
        // error in a message box and waits for a person.
        gStarted = StartWxWidgetsApp() == 0;
        if (!gStarted)
            std::fprintf(stderr, "toolkit tests: DISPLAY=%s, which %s a plain connection\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)", display ? "took" : "did not take");
        // Set after the start, so the tests run in the C locale whatever the libraries chose while
        // starting.
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override { EndWxWidgetsApp(); }
};

// The initializer registers the environment before main runs its tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

bool WxStarted() { return gStarted; }
std::vector<std::string>& Alerts() { return gAlerts; }
void ClearAlerts() { gAlerts.clear(); }

namespace {

// The type given by the caller is not checked against the real function, so it must match its C
// signature exactly. Callers keep the result in a static, which also keeps a null from a first
// call made too early.
template <class F>
F Gtk(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// Null until the top level window has been realized, since GTK creates the window behind the
// widget only then. Callers take that as a failure.
void* GdkWindowOf(wxWindow* window) {
    static const auto getWindow = Gtk<void* (*)(void*)>("gtk_widget_get_window");
    wxWindow* top = wxGetTopLevelParent(window);
    if (!getWindow || !top || !top->GetHandle()) return nullptr;
    return getWindow(top->GetHandle());
}

}  // namespace

void RunPendingEvents(int milliseconds) {
    // The plug-in runs no wx main loop; a test lends it one for a moment.
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    // Declared before the activator, so it is destroyed after it: the loop stops being the active
    // one before it is deleted.
    std::unique_ptr<wxEventLoopBase> own;
    std::unique_ptr<wxEventLoopActivator> activator;
    // Inside a modal dialog a loop may already be active, and then that one is used; a new one is
    // made only when there is none.
    if (!active) {
        own.reset(wxTheApp->GetTraits()->CreateEventLoop());
        activator = std::make_unique<wxEventLoopActivator>(own.get());
        active = own.get();
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Runs for the full time even when the queue is empty, so that timers and answers from the X
    // server have a chance to arrive.
    while (std::chrono::steady_clock::now() < end) {
        while (active->Pending()) active->Dispatch();
        // Events that wx has queued for its own handlers are not part of the native queue and need
        // this separate call.
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool RunEventsUntil(const std::function<bool()>& done, int maxMilliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMilliseconds);
    for (;;) {
        // The condition comes before the deadline, so something already true succeeds without
        // running any events, even with a limit of 0.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        RunPendingEvents(10);
    }
}

namespace {

// Notes the paint events of one window while it lives.
struct PaintWatch {
    // The binding holds a pointer to this object, so the destructor has to take it back while the
    // window still exists.
    explicit PaintWatch(wxWindow* w) : window(w) { window->Bind(wxEVT_PAINT, &PaintWatch::OnPaint, this); }
    ~PaintWatch() { window->Unbind(wxEVT_PAINT, &PaintWatch::OnPaint, this); }
    void OnPaint(wxPaintEvent& event) {
        painted = true;
        // Lets the window's own paint handling go on; without it the watch would swallow the
        // event.
        event.Skip();
    }
    wxWindow* window;
    bool painted = false;
};

}  // namespace

bool WaitUntilPainted(wxWindow* window, int maxMilliseconds) {
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    if (!top) return false;
    // The watch is bound before Refresh asks for a new paint, so that paint cannot be missed.
    PaintWatch watch(top);
    top->Refresh();
    // Both are required: a paint event alone does not say that the window is on the screen, and a
    // visible window may not be drawn yet.
    const bool painted = RunEventsUntil([&] { return watch.painted && top->IsShownOnScreen(); }, maxMilliseconds);
    // Gives the child controls a little time to draw after their top level window.
    RunPendingEvents(20);
    return painted;
}

// The result of the wait is dropped, so a caller that depends on the paint must call
// WaitUntilPainted itself.
void ShowAndPaint(wxWindow* window) {
    window->Show();
    window->Raise();
    WaitUntilPainted(window);
    window->Update();
    RunPendingEvents(20);
}

namespace {

// The top level window drawn by GTK into an image of its own, so that other
// windows on the same display (tests run in parallel) never show through.
wxImage DrawnImage(wxWindow* top) {
    static const auto draw = Gtk<void (*)(void*, void*)>("gtk_widget_draw");
    static const auto create = Gtk<void* (*)(int, int, int)>("cairo_image_surface_create");
    static const auto context = Gtk<void* (*)(void*)>("cairo_create");
    static const auto destroyContext = Gtk<void (*)(void*)>("cairo_destroy");
    static const auto flush = Gtk<void (*)(void*)>("cairo_surface_flush");
    static const auto data = Gtk<unsigned char* (*)(void*)>("cairo_image_surface_get_data");
    static const auto stride = Gtk<int (*)(void*)>("cairo_image_surface_get_stride");
    static const auto destroySurface = Gtk<void (*)(void*)>("cairo_surface_destroy");
    // The functions are used as a set, so one missing name yields an invalid image, which callers
    // recognise by IsOk().
    if (!draw || !create || !context || !destroyContext || !flush || !data || !stride || !destroySurface ||
        !top->GetHandle())
        return wxImage();
    const wxSize size = top->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return wxImage();
    constexpr int kFormatRGB24 = 1;
    void* surface = create(kFormatRGB24, size.x, size.y);
    void* cr = context(surface);
    draw(top->GetHandle(), cr);
    destroyContext(cr);
    // Cairo requires a flush before the pixels are read directly, as drawing may still be pending.
    flush(surface);
    // The false skips clearing the image, since the loop below sets every pixel.
    wxImage image(size.x, size.y, false);
    const unsigned char* from = data(surface);
    // Rows may be padded, so the row length comes from cairo and not from the width. With 48 bytes
    // a row, the pixel at x 2, y 1 starts at 48 + 8 = 56.
    const int rowBytes = stride(surface);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const unsigned char* p = from + y * rowBytes + x * 4;  // little-endian xRGB
            // In memory the bytes lie as blue, green, red and an unused one, hence the reversed
            // indexes.
            image.SetRGB(x, y, p[2], p[1], p[0]);
        }
    destroySurface(surface);
    return image;
}

}  // namespace

// Draws the whole top level window and cuts the wanted control out of it, so the control appears
// with its real surroundings and background.
wxImage Screenshot(wxWindow* window) {
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top) return wxImage();
    const wxImage whole = DrawnImage(top);
    if (!whole.IsOk()) return wxImage();
    // Offsets of the window within its top level's client area.
    const wxPoint at = window == top ? wxPoint(0, 0) : top->ScreenToClient(window->GetScreenPosition());
    const wxSize size = window == top ? whole.GetSize() : window->GetSize();
    // Cut to the picture's bounds, as GetSubImage accepts only a rectangle inside the image. A
    // control at x -5 with width 50 leaves a strip 45 wide.
    const wxRect inside = wxRect(at, size).Intersect(wxRect(wxPoint(0, 0), whole.GetSize()));
    if (inside.IsEmpty()) return wxImage();
    return whole.GetSubImage(inside);
}

std::string SaveScreenshot(const wxImage& image, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TRV_BINARY_DIR) / "screenshots";
    std::error_code ec;
    // An error is not looked at here, because a missing directory makes SaveFile fail and the
    // empty result reports it.
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    if (!image.IsOk() || !image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) return {};
    return path;
}

// The area is clipped to the image, and one that lies wholly outside gives false. The mean of the
// three colours must be below the threshold: 200, 100 and 80 give 126, which is dark for 128,
// while an even grey of 128 is not.
bool HasDarkPixel(const wxImage& image, int x, int y, int width, int height, int threshold) {
    for (int j = std::max(0, y); j < std::min(image.GetHeight(), y + height); ++j)
        for (int i = std::max(0, x); i < std::min(image.GetWidth(), x + width); ++i)
            if ((image.GetRed(i, j) + image.GetGreen(i, j) + image.GetBlue(i, j)) / 3 < threshold) return true;
    return false;
}

// Sends the message a window manager sends when the close box is clicked, so no window manager has
// to be running. True means only that it was sent; the window reacts once events are run.
bool SendCloseRequest(wxWindow* topLevel) {
    static const auto xid = Gtk<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
    static const auto display = Gtk<void* (*)(void*)>("gdk_window_get_display");
    static const auto xdisplay = Gtk<Display* (*)(void*)>("gdk_x11_display_get_xdisplay");
    static const auto internAtom = Gtk<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
    static const auto sendEvent = Gtk<Status (*)(Display*, Window, Bool, long, XEvent*)>("XSendEvent");
    static const auto flush = Gtk<int (*)(Display*)>("XFlush");
    void* gdkWindow = GdkWindowOf(topLevel);
    if (!xid || !display || !xdisplay || !internAtom || !sendEvent || !flush || !gdkWindow) return false;
    Display* d = xdisplay(display(gdkWindow));
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid(gdkWindow);
    event.xclient.message_type = internAtom(d, "WM_PROTOCOLS", False);
    // Format 32 makes the data an array of longs, the form in which the protocol name is expected.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(internAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!sendEvent(d, event.xclient.window, False, NoEventMask, &event)) return false;
    // Xlib buffers its requests, so without this the message might stay in the process while the
    // test waits for its effect.
    flush(d);
    return true;
}

// Asks the X server directly, without a window manager. The window must be viewable, or the server
// answers the request with an error.
bool GiveKeyboard(wxWindow* topLevel) {
    static const auto xid = Gtk<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
    static const auto display = Gtk<void* (*)(void*)>("gdk_window_get_display");
    static const auto xdisplay = Gtk<Display* (*)(void*)>("gdk_x11_display_get_xdisplay");
    static const auto setInputFocus = Gtk<int (*)(Display*, Window, int, Time)>("XSetInputFocus");
    static const auto sync = Gtk<int (*)(Display*, Bool)>("XSync");
    void* gdkWindow = GdkWindowOf(topLevel);
    if (!xid || !display || !xdisplay || !setInputFocus || !sync || !gdkWindow) return false;
    Display* d = xdisplay(display(gdkWindow));
    setInputFocus(d, xid(gdkWindow), RevertToParent, CurrentTime);
    // Waits until the server has handled the request, so a key sent next finds the focus already
    // moved.
    sync(d, False);
    return true;
}

// The key goes through the server's XTest extension and so takes the same path as a real one, to
// whichever window has the focus. True means it was sent; the caller still has to run events.
bool SendKeyPress(wxWindow* topLevel, const char* keyName) {
    static const auto display = Gtk<void* (*)(void*)>("gdk_window_get_display");
    static const auto xdisplay = Gtk<Display* (*)(void*)>("gdk_x11_display_get_xdisplay");
    static const auto stringToKeysym = Gtk<KeySym (*)(const char*)>("XStringToKeysym");
    static const auto keysymToKeycode = Gtk<KeyCode (*)(Display*, KeySym)>("XKeysymToKeycode");
    static const auto fakeKey = Gtk<int (*)(Display*, unsigned int, Bool, unsigned long)>("XTestFakeKeyEvent");
    static const auto sync = Gtk<int (*)(Display*, Bool)>("XSync");
    void* gdkWindow = GdkWindowOf(topLevel);
    if (!display || !xdisplay || !stringToKeysym || !keysymToKeycode || !fakeKey || !sync || !gdkWindow) return false;
    Display* d = xdisplay(display(gdkWindow));
    const KeyCode code = keysymToKeycode(d, stringToKeysym(keyName));
    // No key of the current layout carries this symbol, so there is nothing to press.
    if (code == 0) return false;
    if (!GiveKeyboard(topLevel)) return false;
    // Press and release belong together, as a key left down would repeat and disturb later tests.
    // CurrentTime is 0 and stands here for the delay, so both are sent at once.
    if (!fakeKey(d, code, True, CurrentTime) || !fakeKey(d, code, False, CurrentTime)) return false;
    sync(d, False);
    return true;
}

// Asks GTK which widget of the window holds the focus, and that answer does not depend on the
// window being the active one on the desktop.
bool HasKeyboardFocus(wxWindow* control) {
    static const auto focusOf = Gtk<void* (*)(void*)>("gtk_window_get_focus");
    wxWindow* top = control ? wxGetTopLevelParent(control) : nullptr;
    if (!focusOf || !top || !top->GetHandle() || !control->GetHandle()) return false;
    return focusOf(top->GetHandle()) == control->GetHandle();
}

bool HasCloseBox(wxWindow* topLevel) {
    static const auto deletable = Gtk<int (*)(void*)>("gtk_window_get_deletable");
    return deletable && topLevel && topLevel->GetHandle() && deletable(topLevel->GetHandle());
}

bool ShowsTooltip() {
    // Has the layout of GLib's GList, so the order of the three pointers must not change.
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    static const auto toplevels = Gtk<List* (*)()>("gtk_window_list_toplevels");
    static const auto freeList = Gtk<void (*)(List*)>("g_list_free");
    static const auto typeName = Gtk<const char* (*)(void*)>("g_type_name_from_instance");
    static const auto mapped = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
    if (!toplevels || !freeList || !typeName || !mapped) return false;
    List* all = toplevels();
    bool shown = false;
    for (List* l = all; l; l = l->next)
        if (std::strcmp(typeName(l->data), "GtkTooltipWindow") == 0 && mapped(l->data)) shown = true;
    // Frees only the list cells; the windows in it still belong to GTK.
    freeList(all);
    return shown;
}

bool IsHovered(wxWindow* control) {
    static const auto stateFlags = Gtk<int (*)(void*)>("gtk_widget_get_state_flags");
    constexpr int kPrelight = 1 << 1;  // GTK_STATE_FLAG_PRELIGHT
    return stateFlags && control && control->GetHandle() && (stateFlags(control->GetHandle()) & kPrelight);
}

// Redirects the file descriptor and not just a C++ stream, so messages written by C libraries are
// caught too. If no temporary file can be made, nothing is redirected.
StderrCapture::StderrCapture() {
    char name[] = "/tmp/trv-stderr-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    path_ = name;
    // What was written earlier still goes to the real output and does not end up in the capture.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    // The copy on the standard error descriptor keeps the file open, so this one is no longer
    // needed.
    close(fd);
}

StderrCapture::~StderrCapture() {
    // Puts the real output back even if the test never asked for the text, and must come before
    // the file is removed.
    Text();
    if (!path_.empty()) std::filesystem::remove(path_);
}

// The first call ends the capture and reads the file; later calls return the same text, and
// nothing written after the first call is included.
std::string StderrCapture::Text() {
    if (read_) return text_;
    read_ = true;
    if (saved_ >= 0) {
        // Buffered text must reach the file before the descriptor is switched back, or it would go
        // to the real output and be missing from the result.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    text_ = text.str();
    // Shown again, so that a failing run still tells what was said.
    std::fputs(text_.c_str(), stderr);
    return text_;
}

std::string PictureBundle() { return std::string(TRV_FIXTURES_DIR) + "/toolkit/Picture.aip"; }

void DialogTest::SetUp() {
    REQUIRE_WX();
    ToolkitSetBundlePathOverride(PictureBundle());
    ToolkitSetDarkOverride(false);
    dialog_ = sADMDialog->Create(nullptr, "Test Dialog", 16999, 0, nullptr, nullptr, 0);
    ASSERT_NE(dialog_, nullptr);
    // The dialog is 400 wide and 300 high, which leaves the items made by the tests a known space.
    const ADMRect bounds{20, 20, 420, 320};
    sADMDialog->SetBoundsRect(dialog_, &bounds);
}

void DialogTest::TearDown() {
    // dialog_ is empty when SetUp stopped before creating it. The tests never run it modally to an
    // end here, so the window is deleted directly.
    if (dialog_) delete ToWxDialog(dialog_);
    ToolkitSetDarkOverride(std::nullopt);
    ToolkitSetBundlePathOverride("");
}

ADMItemRef DialogTest::Make(int32_t id, const char* type, ADMRect bounds) {
    return sADMItem->Create(dialog_, id, type, &bounds, nullptr, nullptr, 0);
}

// A missing item gives an empty text, the same as an item without one, so a test that must tell
// them apart has to ask GetItem itself. Longer texts are limited by the buffer of 600 bytes.
std::string ItemText(ADMDialogRef dialog, int32_t id) {
    char buffer[600] = {};
    if (ADMItemRef item = sADMDialog->GetItem(dialog, id)) sADMItem->GetText(item, buffer, sizeof buffer);
    return buffer;
}

std::vector<std::string> EntryTexts(ADMDialogRef dialog, int32_t id) {
    std::vector<std::string> out;
    ADMListRef list = sADMItem->GetList(sADMDialog->GetItem(dialog, id));
    // An item without a list ends the loop before its first turn and gives an empty result.
    for (int32_t i = 0; list && i < sADMList->NumberOfEntries(list); ++i) {
        char text[256] = {};
        sADMEntry->GetText(sADMList->IndexEntry(list, i), text, sizeof text);
        out.push_back(text);
    }
    return out;
}

// Selects the first entry with exactly this text, then notifies the item, so the dialog's handler
// runs with the new selection in place. With two equal texts only the first can be reached.
void PickEntry(ADMDialogRef dialog, int32_t id, const std::string& text) {
    ADMItemRef item = sADMDialog->GetItem(dialog, id);
    ADMListRef list = sADMItem->GetList(item);
    for (int32_t i = 0; list && i < sADMList->NumberOfEntries(list); ++i) {
        ADMEntryRef entry = sADMList->IndexEntry(list, i);
        char buffer[256] = {};
        sADMEntry->GetText(entry, buffer, sizeof buffer);
        if (text == buffer) {
            sADMEntry->Select(entry, true);
            sADMItem->SendNotify(item, nullptr);
            return;
        }
    }
    ADD_FAILURE() << "item " << id << " has no entry " << text;
}

std::vector<unsigned char> DrawnPixels(int32_t w, int32_t h, const std::function<void(ADMDrawerRef)>& paint) {
    ADMImageRef image = sADMImage->Create(w, h, 0);
    ADMDrawerRef drawer = sADMImage->BeginADMDrawer(image);
    paint(drawer);
    sADMImage->EndADMDrawer(image);
    const unsigned char* base = sADMImage->BeginBaseAddressAccess(image);
    // Three bytes for each pixel, so 10 by 4 gives 120. The widening cast comes first, so the
    // product is not computed in 32 bits. The bytes are copied while access is open, because the
    // image is destroyed before the return.
    std::vector<unsigned char> rgb(base, base + static_cast<size_t>(w) * h * 3);
    sADMImage->EndBaseAddressAccess(image);
    sADMImage->Destroy(image);
    return rgb;
}

}  // namespace toolkittest
