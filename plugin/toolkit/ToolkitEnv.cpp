// Where the dialog toolkit's outside facts come from: the Globals block, the
// host's suites (acquired through the host basic suite kept in Globals, and
// released right after use), the system appearance and display, iconv for
// the system encoding, and PNG pictures of the bundle.
#include "toolkit/ToolkitEnv.h"

#include "core/Globals.h"
#include "core/ScopedSuite.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"

#include "AIDocument.h"
#include "AIUser.h"
#include "ArtHostAutomationSuite.h"
#include "SPBasic.h"
#include "SPPlugins.h"

#include <wx/dialog.h>
#include <wx/progdlg.h>
#include <wx/toplevel.h>

#include <wx/cursor.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <cstdio>
#include <cstring>
#include <map>

#include <sys/stat.h>

#include "toolkit/ToolkitTestHooks.h"

namespace {

// Not owned here. ToolkitWindowOwner hands it out unchecked, so it must be replaced before that
// window is destroyed.
wxWindow* gDialogParent = nullptr;
// Read only while g is null; the setter keeps it in step with Globals, so the last scale set is
// still there without them.
double gScaleFallback = 1.0;
std::string gSavedLocaleFallback = "C";
int32_t gTextAlignmentHint = 0;
std::string gBundleOverride;
// Optional, so that a forced "light" (false) differs from no override at all.
std::optional<bool> gDarkOverride;
std::optional<wxRect> gDisplayOverride;
ToolkitAlertHook gAlertHook = nullptr;

bool FileExists(const std::string& path) { return !path.empty() && wxFileName::FileExists(wxString::FromUTF8(path)); }

// The hook sees each text first but does not replace the alert. Without the host's user suite, or
// with that entry of it null, the text goes to stderr, so it is not lost.
void Alert(const wxString& text, bool error) {
    const std::string utf8 = text.utf8_string();
    if (gAlertHook) gAlertHook(utf8);
    ScopedSuite<AIUserSuite> user(ToolkitHostBasic(), kAIUserSuite, kAIUserSuiteVersion);
    if (user && (error ? user->ErrorAlert : user->MessageAlert)) {
        (error ? user->ErrorAlert : user->MessageAlert)(utf8.c_str());
        return;
    }
    std::fprintf(stderr, "Trevani %s: %s\n", error ? "error" : "message", utf8.c_str());
}

}  // namespace

wxWindow* ToolkitDialogParent() { return gDialogParent; }
void ToolkitSetDialogParent(wxWindow* parent) { gDialogParent = parent; }

// Finds the window a new dialog should belong to: the last shown dialog in wxTopLevelWindows that
// is modal or a progress dialog, else the set parent. Progress dialogs are tested by class because
// they need not report themselves as modal.
wxWindow* ToolkitWindowOwner() {
    wxWindow* owner = gDialogParent;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w);
            d && d->IsShown() && (d->IsModal() || d->IsKindOf(wxCLASSINFO(wxGenericProgressDialog))))
            owner = d;
    return owner;
}

double ToolkitScaleFactor() { return g ? g->LayoutScale : gScaleFallback; }
void ToolkitSetScaleFactor(double scale) {
    if (g) g->LayoutScale = scale;
    gScaleFallback = scale;
}

std::string ToolkitSavedLocale() {
    // An empty name in Globals counts as not set, and the fallback answers instead.
    if (g && g->SavedLocale[0]) return g->SavedLocale;
    return gSavedLocaleFallback;
}
void ToolkitSetSavedLocale(const std::string& name) {
    if (g) CopyTextField(g->SavedLocale, sizeof g->SavedLocale, name.c_str());
    gSavedLocaleFallback = name;
}

int32_t ToolkitTextAlignmentHint() { return gTextAlignmentHint; }
void ToolkitSetTextAlignmentHint(int32_t hint) { gTextAlignmentHint = hint; }

// Worked out at each call, so a change of the UI language changes how later texts are decoded and
// encoded.
const char* ToolkitSystemEncoding() { return SystemEncodingForLanguage(CurrentUILanguage()); }

// Tries the strictest reading first. Valid UTF-8 is taken as such; the system encoding comes next,
// as it could also accept UTF-8 bytes and turn them into wrong letters. Latin-1 is last because it
// has a character for every byte and so cannot fail.
wxString ToolkitDecodeText(const char* text) {
    if (!text || !*text) return wxString();
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
    const std::size_t len = std::strlen(text);
    // With a null target ToWChar only measures, which serves as the validity test. A lone byte E9
    // followed by a plain letter fails here and goes on to the system encoding.
    if (wxConvUTF8.ToWChar(nullptr, 0, text, len) != wxCONV_FAILED) return wxString::FromUTF8(text, len);
    std::string utf8;
    if (ConvertTextEncoding(ToolkitSystemEncoding(), "UTF-8", text, utf8) == 0) return wxString::FromUTF8(utf8);
    return wxString(text, wxConvISO8859_1);
}

std::string ToolkitEncodeText(const wxString& text) {
    const std::string utf8 = text.utf8_string();
    std::string out;
    // The suffix asks iconv to replace a character the encoding lacks with a similar one, so the
    // loop below runs only when even that fails.
    const std::string target = std::string(ToolkitSystemEncoding()) + "//TRANSLIT";
    if (ConvertTextEncoding("UTF-8", target.c_str(), utf8, out) == 0) return out;
    // Characters the encoding lacks: keep ASCII, mark the rest.
    out.clear();
    for (wxUniChar c : text) out += c.IsAscii() ? static_cast<char>(c.GetValue()) : '?';
    return out;
}

void ToolkitCopyOut(const std::string& text, char* out, int32_t maxLength) {
    // The length must be positive before the cast below, which would turn a negative one into a
    // huge capacity.
    if (!out || maxLength <= 0) return;
    CopyTextField(out, static_cast<std::size_t>(maxLength), text.c_str(), ToolkitSystemEncoding());
}

// The override wins over the host's answer. A null plugin stands for the plug-in kept in Globals.
// Each failure gives an empty string, which ResourcePath tests for.
std::string ToolkitBundlePath(ADMPluginRef plugin) {
    if (!gBundleOverride.empty()) return gBundleOverride;
    ScopedSuite<SPPluginsSuite> plugins(ToolkitHostBasic(), kSPPluginsSuite, kSPPluginsSuiteVersion);
    if (!plugins || !plugins->GetPluginFileSpecification) return {};
    char path[kPathCapacity] = {};
    SPPluginRef ref = static_cast<SPPluginRef>(plugin ? plugin : (g ? g->PluginRef : nullptr));
    if (plugins->GetPluginFileSpecification(ref, path, sizeof path) != kNoErr) return {};
    return path;
}

// An empty path removes the override.
void ToolkitSetBundlePathOverride(const std::string& path) { gBundleOverride = path; }

void ToolkitErrorAlert(const wxString& text) { Alert(text, true); }
void ToolkitMessageAlert(const wxString& text) { Alert(text, false); }

// Returns 1 only for a clear yes. A failed call and a missing host both count as no, so questions
// should be put so that 0 is the harmless answer.
int32_t ToolkitYesNoAlert(const wxString& text) {
    const std::string utf8 = text.utf8_string();
    if (gAlertHook) gAlertHook(utf8);
    ScopedSuite<AIUserSuite> user(ToolkitHostBasic(), kAIUserSuite, kAIUserSuiteVersion);
    if (user && user->YesNoAlert) {
        AIBoolean yes = false;
        if (user->YesNoAlert(utf8.c_str(), &yes) != kNoErr) return 0;
        return yes ? 1 : 0;
    }
    // No host to ask: the safe answer.
    std::fprintf(stderr, "Trevani question (answered no): %s\n", utf8.c_str());
    return 0;
}

std::string ToolkitHostLanguageCode() {
    ScopedSuite<AIUserSuite> user(ToolkitHostBasic(), kAIUserSuite, kAIUserSuiteVersion);
    if (!user || !user->GetUILanguageCode) return "en_US";
    char code[64] = {};
    if (user->GetUILanguageCode(code, sizeof code) != kNoErr) return "en_US";
    return code;
}

bool ToolkitIsDark() {
    if (gDarkOverride) return *gDarkOverride;
    return wxSystemSettings::GetAppearance().IsDark();
}
void ToolkitSetDarkOverride(std::optional<bool> dark) { gDarkOverride = dark; }

wxRect ToolkitDisplayClientArea() {
    if (gDisplayOverride) return *gDisplayOverride;
    // Display 0 does not exist when none is connected, so a fixed area stands in and dialogs still
    // get a size to fit into.
    if (wxDisplay::GetCount() == 0) return wxRect(0, 0, 1024, 768);
    return wxDisplay(0u).GetClientArea();
}
void ToolkitSetDisplayAreaOverride(std::optional<wxRect> area) { gDisplayOverride = area; }

void ToolkitSetAlertHook(ToolkitAlertHook hook) { gAlertHook = hook; }

// The format must hold exactly one int conversion: "%d-d.png" with id 128 gives "128-d.png" under
// the bundle's Contents/Resources.
static std::string ResourcePath(ADMPluginRef plugin, const char* format, int32_t id) {
    const std::string bundle = ToolkitBundlePath(plugin);
    // Without this an unknown bundle would give a path starting at the file system's root.
    if (bundle.empty()) return {};
    char name[64];
    std::snprintf(name, sizeof name, format, static_cast<int>(id));
    return bundle + "/Contents/Resources/" + name;
}

// Gives the dark name without looking whether that file exists; ToolkitLoadPicture is the one that
// falls back to the plain picture.
std::string ToolkitPicturePathUnchecked(ADMPluginRef plugin, int32_t id) {
    return ResourcePath(plugin, ToolkitIsDark() ? "%d-d.png" : "%d.png", id);
}

namespace {

// A decoded picture and what it was made from: a file changed on disk, or
// another scale, is read again.
struct CachedPicture {
    double scale = 0;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    wxBitmap bitmap;
};

// Dialogs load the same pictures at every opening, and text radio buttons at
// every paint; decoding them each time was a good part of an opening. Never
// destroyed: bitmaps must not outlive the toolkit (ToolkitForgetPictures).
std::map<std::string, CachedPicture>& PictureCache() {
    static auto* cache = new std::map<std::string, CachedPicture>;
    return *cache;
}

// Device and inode notice a file replaced by another under the same name, size and time one
// rewritten in place. The scales can be compared exactly because the stored one is a plain copy.
bool SameFile(const CachedPicture& c, const struct stat& info, double scale) {
    return c.scale == scale && c.device == info.st_dev && c.inode == info.st_ino && c.size == info.st_size &&
           c.modified.tv_sec == info.st_mtim.tv_sec && c.modified.tv_nsec == info.st_mtim.tv_nsec;
}

}  // namespace

wxBitmap ToolkitLoadPictureFile(const std::string& path) {
    if (!FileExists(path)) return wxBitmap();
    struct stat info {};
    // If stat fails the picture is still loaded, but neither looked up nor stored, as there is
    // nothing to tell a later change by.
    const bool known = ::stat(path.c_str(), &info) == 0;
    const double scale = ToolkitScaleFactor();
    if (known)
        if (auto it = PictureCache().find(path); it != PictureCache().end() && SameFile(it->second, info, scale))
            return it->second.bitmap;
    // Keeps wx from reporting a damaged picture to the user; the caller just gets an empty bitmap.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG) || !image.IsOk()) return wxBitmap();
    if (scale != 1.0) {
        // Sizes are cut, not rounded: 15 pixels at scale 1.5 become 22. A side that falls to 0
        // ends in an empty bitmap, since Rescale needs positive sizes.
        const int w = static_cast<int>(image.GetWidth() * scale);
        const int h = static_cast<int>(image.GetHeight() * scale);
        if (w <= 0 || h <= 0) return wxBitmap();
        image.Rescale(w, h, wxIMAGE_QUALITY_BILINEAR);
    }
    const wxBitmap bitmap(image);
    // One entry for each path, so a new scale or a changed file replaces the old picture. Failed
    // loads are not stored and are tried again next time. The copy shares its pixels with the
    // returned bitmap.
    if (known)
        PictureCache()[path] = CachedPicture{scale, info.st_dev, info.st_ino, info.st_size, info.st_mtim, bitmap};
    return bitmap;
}

// Must run while the toolkit is still up, because the cache itself is never destroyed. Bitmaps
// already handed out keep their own reference to the pixels.
void ToolkitForgetPictures() { PictureCache().clear(); }

// Id 0 means no picture. In dark mode the "-d" file is used only if it exists, so a picture
// without a dark version still shows.
wxBitmap ToolkitLoadPicture(ADMPluginRef plugin, int32_t id) {
    if (id == 0) return wxBitmap();
    std::string path = ResourcePath(plugin, "%d.png", id);
    if (ToolkitIsDark()) {
        const std::string dark = ResourcePath(plugin, "%d-d.png", id);
        if (FileExists(dark)) path = dark;
    }
    return ToolkitLoadPictureFile(path);
}

// The points are in pixels of the unscaled cursor pictures; an id not listed points with its top
// left corner.
wxPoint ToolkitCursorHotSpot(int32_t id) {
    static const std::map<int32_t, wxPoint> hotSpots = {
        {128, {1, 1}}, {129, {1, 1}}, {130, {7, 0}}, {131, {8, 9}}, {132, {8, 9}}, {133, {8, 7}}, {134, {8, 8}},
        {135, {7, 7}}, {136, {8, 7}}, {137, {5, 5}}, {138, {5, 5}}, {139, {5, 5}}, {140, {7, 7}}, {141, {7, 7}},
        {142, {7, 7}}, {143, {7, 7}}, {144, {8, 7}}, {145, {1, 1}}, {146, {1, 1}},
    };
    auto it = hotSpots.find(id);
    return it == hotSpots.end() ? wxPoint(0, 0) : it->second;
}

wxCursor ToolkitLoadCursor(ADMPluginRef plugin, int32_t id) {
    const std::string path = ResourcePath(plugin, "c%d.png", id);
    if (!FileExists(path)) return wxCursor();
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG) || !image.IsOk()) return wxCursor();
    const wxPoint hot = ToolkitCursorHotSpot(id);
    // The hot spot must be set on the image before the cursor is made from it, as wxCursor reads
    // these options while it is built. The image is not rescaled, so the table's points fit as
    // they are.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hot.x);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hot.y);
    return wxCursor(image);
}

// On false *hostUnits is left as it was, so a caller can preset a default. The suite writes 16
// bits, hence the local variable that is widened afterwards.
bool ToolkitGetRulerUnits(int32_t* hostUnits) {
    ScopedSuite<AIDocumentSuite> document(ToolkitHostBasic(), kAIDocumentSuite, kAIDocumentSuiteVersion);
    if (!document || !document->GetDocumentRulerUnits || !hostUnits) return false;
    int16_t units = 0;
    if (document->GetDocumentRulerUnits(&units) != kNoErr) return false;
    *hostUnits = units;
    return true;
}

void ToolkitSetRulerUnits(int32_t hostUnits) {
    ScopedSuite<AIDocumentSuite> document(ToolkitHostBasic(), kAIDocumentSuite, kAIDocumentSuiteVersion);
    // The value is narrowed to the suite's 16 bits. Without the suite nothing happens and the
    // caller is not told.
    if (document && document->SetDocumentRulerUnits) document->SetDocumentRulerUnits(static_cast<int16_t>(hostUnits));
}

// The host offers no main-window service here; dialogs have no parent anyway.
void* ToolkitHostMainWindow() { return nullptr; }
