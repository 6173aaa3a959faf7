// Suite registry of the dialog toolkit and the wx application object hosted
// inside the plug-in module. Not for the suites' operations themselves (one
// file per suite), nor the suite pointers (SuitePointers.cpp).
#include "toolkit/WxSuites.h"

#include "toolkit/ToolkitEnv.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

ADMIconSuite1 wxADMIconSuite1 = {};
ADMDialogGroupSuite1 wxADMDialogGroupSuite1 = {};

void WxADMIcon1AcquireProc() {}
void WxADMDialogGroup1AcquireProc() {}

namespace {

struct WrapperRecord {
    const char* name;
    int32_t version;
    void* table;
    void (*acquire)();
};

// Searched in this order; the first exact match wins.
const WrapperRecord wxWrapper[] = {
    {"ADM Basic Suite", 5, &wxADMBasicSuite5, WxADMBasic5AcquireProc},
    {"ADM Dialog Suite", 3, &wxADMDialogSuite3, WxADMDialog3AcquireProc},
    {"ADM Item Suite", 4, &wxADMItemSuite4, WxADMItem4AcquireProc},
    {"ADM Drawer Suite", 7, &wxADMDrawerSuite7, WxADMDrawer7AcquireProc},
    {"ADM Notifier Suite", 1, &wxADMNotifierSuite1, WxADMNotifier1AcquireProc},
    {"ADM Icon Suite", 1, &wxADMIconSuite1, WxADMIcon1AcquireProc},
    {"ADM List Suite", 1, &wxADMListSuite1, WxADMList1AcquireProc},
    {"ADM Entry Suite", 2, &wxADMEntrySuite2, WxADMEntry2AcquireProc},
    {"ADM Tracker Suite", 2, &wxADMTrackerSuite2, WxADMTracker2AcquireProc},
    {"ADM Image Suite", 1, &wxADMImageSuite1, WxADMImage1AcquireProc},
    {"ADM Dialog Group Suite", 1, &wxADMDialogGroupSuite1, WxADMDialogGroup1AcquireProc},
    {"ADM Host Suite", 6, &wxADMHostSuite6, WxADMHost6AcquireProc},
};

bool gAppRunning = false;
bool gAppBorrowed = false;  // the host's app, not ours to end

// wx's own failures must never open a message box or an assertion dialog:
// in a run without a person nobody would close it.
void LogAssertion(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "wx assertion %s:%d %s: %s %s\n", file.utf8_str().data(), line, func.utf8_str().data(),
                 cond.utf8_str().data(), msg.utf8_str().data());
}

}  // namespace

int32_t AcquireWxSuite(const char* name, int32_t version, void** suite) {
    if (!name || !suite) return 0;
    for (const WrapperRecord& r : wxWrapper) {
        if (std::strcmp(r.name, name) == 0 && r.version == version) {
            r.acquire();
            *suite = r.table;
            break;
        }
    }
    return 0;
}

int32_t BindWxSuites() {
    for (const WxImportRecord& r : wxImports) {
        if (!r.pointer) continue;
        if (int32_t err = AcquireWxSuite(r.name, r.version, r.pointer)) return err;
    }
    return 0;
}

class WxWidgetsApp : public wxApp {
  public:
    bool OnInit() override {
        ToolkitSetDialogParent(nullptr);
        wxInitAllImageHandlers();
        return true;
    }
};

namespace {

bool gStartOnDemand = false;
bool gStartWanted = false;  // start-up asked for the toolkit; the first dialog starts it

int32_t StartNow() {
    if (wxTheApp) {
        // The host runs wx itself (its document window): dialogs live in its app,
        // which outlives the plug-in.
        ToolkitSetDialogParent(nullptr);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
        gAppRunning = true;
        gAppBorrowed = true;
        return 0;
    }
    wxSetAssertHandler(LogAssertion);
    wxApp::SetInstance(new WxWidgetsApp);
    int argc = 0;
    char* argv[] = {nullptr};
    try {
        if (!wxEntryStart(argc, argv)) {
            // wxEntryStart deletes the instance it could not initialise.
            std::fprintf(stderr, "Trevani: the dialog toolkit could not start (no display?)\n");
            return kToolkitNoDisplayErr;
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Trevani: the dialog toolkit could not start: not enough memory\n");
        return kQVOutOfMemoryErr;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxTheApp || !wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return kToolkitNoDisplayErr;
    }
    gAppRunning = true;
    return 0;
}

}  // namespace

void WxStartToolkitOnDemand(bool onDemand) { gStartOnDemand = onDemand; }

int32_t StartWxWidgetsApp() {
    if (gAppRunning) return 0;
    if (gStartOnDemand && !wxTheApp) {
        gStartWanted = true;
        return 0;
    }
    return StartNow();
}

bool EnsureWxWidgetsApp() {
    if (gAppRunning) return true;
    if (!gStartWanted) return false;
    gStartWanted = false;  // one try: without a display it fails the same way again
    // The plug-in formats in the "C" locale it set at start-up; the toolkit's start leaves it so.
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string locale = current ? current : "C";
    const bool started = StartNow() == 0;
    std::setlocale(LC_ALL, locale.c_str());
    return started;
}

void EndWxWidgetsApp() {
    gStartWanted = false;
    if (!gAppRunning) return;
    gAppRunning = false;
    ToolkitForgetPictures();
    if (gAppBorrowed) {
        gAppBorrowed = false;
        return;
    }
    if (wxTheApp) wxTheApp->OnExit();
    wxEntryCleanup();
}

bool IsWxWidgetsAppRunning() { return gAppRunning; }
