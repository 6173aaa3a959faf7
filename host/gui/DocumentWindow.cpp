// The document window: the document drawn with the host's draw-art service,
// zoom and scroll, selection by click and band, the File, Edit and View menus,
// the plug-ins' menus and tools, annotators drawn over the view. It is thin
// over the host: commands, undo and tools go through Host as scripted runs do.
// Not a drawing editor: art is changed only by plug-in commands and tools.
#include <unistd.h>

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/config.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "AIArt.h"
#include "AIDrawArt.h"
#include "AIHitTest.h"
#include "AIMenu.h"
#include "AINotifier.h"
#include "AITool.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "HostGui.h"
#include "PersonWindows.h"

namespace arthost {
namespace {

// Shows the host's document and turns menu choices and mouse events into calls on Host. The canvas
// converts between window pixels and artwork points, draws into a cached bitmap, and lays
// annotations over a copy of it. The frame builds its menus and tool buttons from the host's lists
// and refreshes canvas and title after commands. startHostGui must succeed before
// openDocumentWindow; runDocumentWindow then runs the event loop, and endHostGui comes last.
// kMargin is the desk, in pixels, kept round the page at any zoom.
constexpr int kMargin = 40;
// Zoom is window pixels per artwork point; setZoom clamps to this range.
constexpr double kMinZoom = 0.05, kMaxZoom = 32.0;
constexpr int kBandSlop = 3;  // pixels a press may move and still be a click

class HostApp : public wxApp {
  public:
    // The base class's OnInit is not called, because it would parse the command line and stop at
    // the host's own options. The image handlers are needed for the PNG pictures of the tools.
    bool OnInit() override {
        wxInitAllImageHandlers();
        return true;
    }
    // A closed window is deleted at the next idle time; after the main loop
    // that is now, while the host's windows it refers to still exist.
    void DeleteClosedWindows() { DeletePendingObjects(); }
};

// A variable that is set but empty counts as unset. With neither variable usable the folder is
// /tmp/.config/arthost.
std::filesystem::path configFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        xdg && *xdg ? std::filesystem::path(xdg) : std::filesystem::path(home && *home ? home : "/tmp") / ".config";
    return base / "arthost";
}

class DocumentFrame;

class DocumentCanvas : public wxScrolledCanvas {
  public:
    DocumentCanvas(wxWindow* parent, Host& host, DocumentFrame& frame)
        : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS),
          host_(host),
          frame_(frame) {
        // wxAutoBufferedPaintDC in onPaint requires this background style; onPaint then has to
        // cover the whole client area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetScrollRate(16, 16);
        Bind(wxEVT_PAINT, &DocumentCanvas::onPaint, this);
        Bind(wxEVT_LEFT_DOWN, &DocumentCanvas::onDown, this);
        // The second press of a double click arrives as this event instead of another LEFT_DOWN,
        // so without the binding it would be lost.
        Bind(wxEVT_LEFT_DCLICK, &DocumentCanvas::onDown, this);
        Bind(wxEVT_LEFT_UP, &DocumentCanvas::onUp, this);
        Bind(wxEVT_MOTION, &DocumentCanvas::onMotion, this);
        Bind(wxEVT_MOUSEWHEEL, &DocumentCanvas::onWheel, this);
        // wxWidgets expects a window that captures the mouse to handle the loss of it. The press
        // is dropped, and nothing is selected.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { pressed_ = false; });
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            e.Skip();
            // Fitting changes the virtual size and the scroll position, so it waits until this
            // size event is done. The flag is tested again because a zoom may come in between.
            if (fitted_)
                CallAfter([this] {
                    if (fitted_) fitPage();
                });
        });
        updateVirtualSize();
    }

    double zoom() const { return zoom_; }
    // Another document shown: one at the address of the one before is no
    // sign that the picture is still right.
    void forgetPicture() { artKey_.reset(); }
    // While a command runs the document is the command's to change: the window
    // shows what it showed before, and draws the document again once it is done.
    void holdPicture(bool hold) { held_ = hold; }
    void setZoom(double z, std::optional<wxPoint> keep = std::nullopt);
    // The page fitted to the window; it stays fitted as the window takes its
    // size (a window manager sizes it after it is shown) until the person zooms.
    void fitPage() {
        Document* doc = host_.document();
        if (!doc) return;
        const wxSize c = GetClientSize();
        // The tighter direction decides. A client area of 1080 by 800 and a page of 500 by 400
        // give 1000/500 = 2 and 720/400 = 1.8, so the zoom is 1.8. The lower bound of 1.0 avoids
        // dividing by an empty page's size.
        const double zx = (c.x - 2.0 * kMargin) / std::max(1.0, doc->width);
        const double zy = (c.y - 2.0 * kMargin) / std::max(1.0, doc->height);
        setZoom(std::max(kMinZoom, std::min({zx, zy, kMaxZoom})));
        // Must follow setZoom, which clears the flag.
        fitted_ = true;
    }
    // Must run after a change of zoom or of document, since the scroll range follows from both.
    // With no document only the margins remain, 80 by 80 pixels.
    void updateVirtualSize() {
        Document* doc = host_.document();
        const double w = doc ? doc->width : 0, h = doc ? doc->height : 0;
        SetVirtualSize(static_cast<int>(w * zoom_) + 2 * kMargin, static_cast<int>(h * zoom_) + 2 * kMargin);
        Refresh();
    }

  private:
    // Artwork point of a window pixel, and back.
    AIRealPoint toArtwork(wxPoint p) const {
        // Artwork v grows upwards and window y downwards, so v is measured from the page height.
        // At zoom 2 on a page 100 high, unscrolled pixel (60, 80) is h = 20/2 = 10 and v = 100 -
        // 40/2 = 80.
        const wxPoint u = CalcUnscrolledPosition(p);
        const Document* doc = host_.document();
        const double height = doc ? doc->height : 0;
        return AIRealPoint{(u.x - kMargin) / zoom_, height - (u.y - kMargin) / zoom_};
    }
    wxPoint toWindow(const AIRealPoint& a) const {
        const Document* doc = host_.document();
        const double height = doc ? doc->height : 0;
        // Rounds to the nearest pixel, so a point made by toArtwork returns to the pixel it came
        // from.
        return CalcScrolledPosition(wxPoint(static_cast<int>(std::lround(kMargin + a.h * zoom_)),
                                            static_cast<int>(std::lround(kMargin + (height - a.v) * zoom_))));
    }
    // Annotators draw in view pixels: one per point from the page's top-left corner.
    wxPoint viewToWindow(double x, double y) const {
        // No flip here: y already runs downwards from the top of the page.
        return CalcScrolledPosition(wxPoint(static_cast<int>(std::lround(kMargin + x * zoom_)),
                                            static_cast<int>(std::lround(kMargin + y * zoom_))));
    }

    void onPaint(wxPaintEvent&);
    void drawArtwork(wxDC& dc, const wxSize& size);
    void drawSelection(wxDC& dc);
    void drawAnnotations(wxDC& dc);
    void onDown(wxMouseEvent& e);
    void onUp(wxMouseEvent& e);
    void onMotion(wxMouseEvent& e);
    void onWheel(wxMouseEvent& e);
    // Ctrl is passed on as the command key and Alt as the option key; the bits add up when several
    // are held.
    int32_t modifiers(const wxMouseEvent& e) const {
        return (e.ShiftDown() ? kAIShiftKey : 0) | (e.ControlDown() ? kAICommandKey : 0) |
               (e.AltDown() ? kAIOptionKey : 0);
    }
    void selectAt(const AIRealPoint& p, bool toggle);
    void selectBand(const AIRealPoint& a, const AIRealPoint& b, bool add);

    Host& host_;
    DocumentFrame& frame_;
    double zoom_ = 1.0;
    // True while the zoom follows the window's size; any setZoom ends that.
    bool fitted_ = false;
    // True between a press on the canvas and its release or the loss of the mouse capture.
    bool pressed_ = false;
    // True while a menu command runs; onPaint then repeats shown_ and leaves the document alone.
    bool held_ = false;
    wxBitmap shown_;  // what the last paint drew
    // The art and the selection as drawn last, and what they were drawn of:
    // an exposure (a menu closing over the window, a dialog moved) copies them
    // while the document and the view stay as they were.
    struct PictureKey {
        const Document* doc = nullptr;
        // The document's change counter; it tells an edited document from an unedited one at the
        // same address.
        uint64_t changes = 0;
        double zoom = 0;
        wxPoint scrolled;
        wxSize size;
        bool operator==(const PictureKey&) const = default;
    };
    // The unscrolled position of the window's corner stands for the scroll state, so scrolling by
    // one step already makes a different key.
    PictureKey pictureKey(const wxSize& size) const {
        const Document* doc = host_.document();
        return PictureKey{doc, doc ? doc->changeCount() : 0, zoom_, CalcUnscrolledPosition(wxPoint(0, 0)), size};
    }
    wxBitmap art_;
    std::optional<PictureKey> artKey_;
    // Both are window pixels, not artwork points. They start out equal, and onMotion moves dragAt_
    // alone.
    wxPoint pressAt_, dragAt_;
};

// Keeps references to the host and the person, so both must outlive the window. The canvas and the
// buttons are child windows, which wxWidgets deletes with the frame; the pointers to them here do
// not own them.
class DocumentFrame : public wxFrame {
  public:
    DocumentFrame(Host& host, WxPerson& person, const std::string& language);
    ~DocumentFrame() override;
    std::string word(const std::string& english) const { return hostWord(language_, english); }
    // The host's sentence with each "%s" replaced by the next value.
    std::string sentence(const std::string& english, std::initializer_list<std::string> values) const {
        std::string text = word(english);
        size_t at = 0;
        for (const std::string& v : values) {
            // The search resumes behind the inserted value, so a file name that itself contains %s
            // is left as it is. Values without a placeholder are ignored.
            at = text.find("%s", at);
            if (at == std::string::npos) break;
            text.replace(at, 2, v);
            at += v.size();
        }
        return text;
    }
    wxString wword(const std::string& english) const { return wxString::FromUTF8(word(english)); }
    // Refresh only asks for a paint; the key in onPaint decides whether the document is really
    // drawn again.
    void documentChanged() {
        canvas_->Refresh();
        updateTitle();
    }
    void selectionEdited() {
        // Announced first, so that the title and the Undo and Redo items reflect whatever happens
        // during the announcement.
        host_.announceSelection();
        documentChanged();
    }
    // Decides who gets the mouse: the plug-in's tool, or the host's own click and band selection.
    bool plugInToolCurrent() const { return host_.selectedToolName() != kSelectTool; }
    void showError(const std::string& text) {
        wxGenericMessageDialog d(this, wxString::FromUTF8(text), wword("Error"), wxOK | wxICON_ERROR);
        d.SetOKLabel(wword("OK"));
        d.ShowModal();
    }
    void fitPage() { canvas_->fitPage(); }

  private:
    void buildMenus();
    void fillMenu(wxMenu* menu, const std::string& group, const std::vector<MenuItemInfo>& items,
                  const std::vector<MenuGroupInfo>& groups, int depth);
    void buildTools();
    void updateTitle();
    void updatePlugInItems();
    void runCommand(const std::string& key);
    void onOpen();
    void openFile(const std::string& path);
    bool save(bool as);
    // False when the person chose to keep the document open.
    bool askToSave();
    void onUndo();
    void onRedo();
    void onClose(wxCloseEvent& e);

    Host& host_;
    WxPerson& person_;
    std::string language_;
    DocumentCanvas* canvas_ = nullptr;
    std::vector<std::pair<wxToggleButton*, std::string>> toolButtons_;  // with the tool name
    std::map<int, std::string> commandIds_;                             // menu id -> plug-in item key
    std::unique_ptr<wxFileHistory> recent_;
    std::unique_ptr<wxFileConfig> config_;
};

// Zooms about keep, or about the middle of the window when no point is given.
void DocumentCanvas::setZoom(double z, std::optional<wxPoint> keep) {
    fitted_ = false;
    z = std::clamp(z, kMinZoom, kMaxZoom);
    const wxPoint at = keep ? *keep : wxPoint(GetClientSize().x / 2, GetClientSize().y / 2);
    // Must be taken before zoom_ changes, because the conversion uses the old zoom and scroll
    // position.
    const AIRealPoint fixed = toArtwork(at);
    zoom_ = z;
    // The new virtual size has to be in force before Scroll, which is limited by it.
    updateVirtualSize();
    // Keep the artwork point under `at` where it was.
    const Document* doc = host_.document();
    const double height = doc ? doc->height : 0;
    // The scroll offset that brings the fixed point back under the pixel. Going from zoom 1 to 2
    // at x = 140 in an unscrolled window, h is 100 and ux is 40 + 200 - 140 = 100.
    const int ux = static_cast<int>(kMargin + fixed.h * zoom_) - at.x;
    const int uy = static_cast<int>(kMargin + (height - fixed.v) * zoom_) - at.y;
    int rx = 1, ry = 1;
    GetScrollPixelsPerUnit(&rx, &ry);
    // Scroll takes steps, not pixels, so an offset of 100 becomes 6 steps of 16, or 96 pixels, and
    // the point may land a few pixels off. Negative offsets become 0, and the inner bound avoids
    // dividing by a zero step.
    Scroll(std::max(0, ux / std::max(1, rx)), std::max(0, uy / std::max(1, ry)));
    frame_.SetStatusText(wxString::Format("%d %%", static_cast<int>(std::lround(zoom_ * 100))), 1);
    Refresh();
}

void DocumentCanvas::onPaint(wxPaintEvent&) {
    // A paint handler has to create its paint DC even when it then draws nothing, so this stands
    // before the early returns.
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // A dialog of the command moved over the window: the picture it covered,
    // not the whole document drawn again for each uncovering.
    if (held_ && shown_.IsOk()) {
        // The window may have grown since shown_ was made, so the area beyond the bitmap is filled
        // with the desk colour.
        dc.SetBackground(wxBrush(wxColour(0xb4, 0xb4, 0xb4)));
        dc.Clear();
        dc.DrawBitmap(shown_, 0, 0);
        return;
    }
    const PictureKey key = pictureKey(size);
    if (!artKey_ || *artKey_ != key) {
        art_ = wxBitmap(size);
        // The memory DC ends with this block, which frees art_ for the copy taken from it below.
        wxMemoryDC picture(art_);
        drawArtwork(picture, size);
        drawSelection(picture);
        // The key was taken before the drawing, so a document changed during it no longer matches,
        // and the next paint draws again.
        artKey_ = key;
        // For the window checks: how often the document was drawn.
        static const bool logDraws = std::getenv("ARTHOST_LOG_DRAWS") != nullptr;
        if (logDraws) std::fprintf(stderr, "arthost: document drawn\n");
    }
    // The plug-ins' annotations and the band go over a copy: they may change
    // with nothing of the document changing.
    shown_ = art_.GetSubBitmap(wxRect(size));
    {
        // The inner block makes the DC let go of shown_ before the bitmap is drawn to the window.
        wxMemoryDC picture(shown_);
        drawAnnotations(picture);
        if (pressed_ && !frame_.plugInToolCurrent()) {
            picture.SetPen(wxPen(wxColour(0, 90, 200), 1, wxPENSTYLE_SHORT_DASH));
            picture.SetBrush(*wxTRANSPARENT_BRUSH);
            // wxRect accepts the two corners in either order, so the band may be dragged in any
            // direction.
            picture.DrawRectangle(wxRect(pressAt_, dragAt_));
        }
    }
    dc.DrawBitmap(shown_, 0, 0);
}

// Builds the picture in a plain RGB buffer: desk, page, then the artwork blended over them. If the
// drawing service or its port is not to be had, the empty page still appears.
void DocumentCanvas::drawArtwork(wxDC& dc, const wxSize& size) {
    wxImage image(size.x, size.y);
    unsigned char* rgb = image.GetData();
    const unsigned char kDesk = 0xb4;
    std::fill(rgb, rgb + static_cast<size_t>(size.x) * size.y * 3, kDesk);
    Document* doc = host_.document();
    if (!doc) {
        dc.DrawBitmap(wxBitmap(image), 0, 0);
        return;
    }
    const wxPoint pageTopLeft = toWindow(AIRealPoint{0, doc->height});
    // Clipped to the window, because the fill below writes straight into the buffer. A page
    // scrolled out of sight has height 0, and the loop does not run.
    const wxRect page =
        wxRect(pageTopLeft, wxSize(static_cast<int>(doc->width * zoom_), static_cast<int>(doc->height * zoom_)))
            .Intersect(wxRect(size));
    for (int y = page.y; y < page.GetBottom() + 1; ++y)
        std::fill(rgb + (static_cast<size_t>(y) * size.x + page.x) * 3,
                  rgb + (static_cast<size_t>(y) * size.x + page.x + page.width) * 3, 0xff);

    // The same service the plug-ins draw previews with.
    const auto* draw = host_.suiteAs<AIDrawArtSuite>(kAIDrawArtSuite, kAIDrawArtSuiteVersion);
    AIDrawArtPortRef port = nullptr;
    if (draw && draw->NewPort(size.x, size.y, &port) == kNoErr) {
        const wxPoint origin = CalcScrolledPosition(wxPoint(kMargin, kMargin));
        const std::vector<LayerRecord*>& layers = doc->layers();
        // Bottom layer first.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            const LayerRecord* layer = *it;
            // Dead or hidden layers, and those without a root, are left out.
            if (!layer->d.alive || !layer->d.visible || !layer->d.root) continue;
            AIDrawArtData data{};
            data.version = kAIDrawArtVersion;
            data.type = kAIDrawArtPortOutput;
            data.matrix =
                AIRealMatrix{zoom_, 0, 0, zoom_, static_cast<double>(origin.x), origin.y + doc->height * zoom_};
            data.art = reinterpret_cast<AIArtHandle>(layer->d.root);
            data.port = port;
            // EndDrawArt is called only after a successful begin. The result of DrawArt is not
            // examined, so one layer that fails does not keep the others from being drawn.
            if (draw->BeginDrawArt(&data, kAIDrawArtDisplayConversion) == kNoErr) {
                draw->DrawArt(&data);
                draw->EndDrawArt(&data);
            }
        }
        const unsigned char* px = nullptr;
        int32_t rowBytes = 0;
        if (draw->GetPortPixels(port, &px, &rowBytes) == kNoErr) {
            for (int y = 0; y < size.y; ++y) {
                // Rows are stepped by rowBytes, as a row of the port need not be exactly four
                // bytes per pixel long.
                const unsigned char* row = px + static_cast<size_t>(y) * rowBytes;
                unsigned char* out = rgb + static_cast<size_t>(y) * size.x * 3;
                for (int x = 0; x < size.x; ++x) {
                    // Each pixel is alpha followed by three colour bytes. The colour is weighted
                    // by alpha here and the rest comes from what lies below: black with alpha 128
                    // over white gives 255 * 127 / 255 = 127.
                    const unsigned a = row[4 * x];
                    if (!a) continue;
                    for (int k = 0; k < 3; ++k)
                        out[3 * x + k] =
                            static_cast<unsigned char>((row[4 * x + 1 + k] * a + out[3 * x + k] * (255 - a)) / 255);
                }
            }
        }
        // Comes after the blending, which reads the port's own pixels through px.
        draw->DisposePort(port);
    }
    dc.DrawBitmap(wxBitmap(image), 0, 0);
    dc.SetPen(wxPen(wxColour(0x60, 0x60, 0x60)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Drawn after the artwork so that it stays visible; one pixel larger than the page, so its
    // right and bottom lines fall just outside.
    dc.DrawRectangle(wxRect(
        pageTopLeft, wxSize(static_cast<int>(doc->width * zoom_) + 1, static_cast<int>(doc->height * zoom_) + 1)));
}

void DocumentCanvas::drawSelection(wxDC& dc) {
    Document* doc = host_.document();
    const auto* art = host_.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    if (!doc || !art) return;
    for (ArtRecord* a : doc->allArt()) {
        // Each selected art at the top of its layer gets its box.
        const ArtRecord* parent = a->d.parent;
        // Only an art whose parent has no parent of its own passes, which leaves out both the
        // layer's root and anything nested deeper.
        if (!parent || parent->d.parent || !doc->isSelected(a)) continue;
        AIRealRect r{};
        if (art->GetArtBounds(reinterpret_cast<AIArtHandle>(a), &r) != kNoErr) continue;
        // Colour channels have 16 bits and the top 8 are used, so 0x8080 becomes 0x80. Art without
        // a layer gets the blue given here.
        const AIRGBColor c = a->d.layer() ? a->d.layer()->d.color : AIRGBColor{0x4f4f, 0x8080, 0xffff};
        dc.SetPen(wxPen(wxColour(c.red >> 8, c.green >> 8, c.blue >> 8), 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        const wxPoint tl = toWindow(AIRealPoint{r.left, r.top});
        const wxPoint br = toWindow(AIRealPoint{r.right, r.bottom});
        dc.DrawRectangle(wxRect(tl, br));
    }
}

// The host writes the annotators' drawing calls to a log as text, and this replays the log on the
// DC.
void DocumentCanvas::drawAnnotations(wxDC& dc) {
    // Cleared first, so that the replay holds the calls of this paint and not those of earlier
    // ones.
    host_.clearAnnotationLog();
    if (host_.drawAnnotations() == kNoDocumentErr) return;
    wxColour colour(0, 0, 0);
    for (const std::string& entry : host_.annotationLog()) {
        std::istringstream in(entry);
        std::string what;
        in >> what;
        // Reads up to n numbers from the rest of the entry, with commas taken as spaces: "10,20
        // 30,40" gives 10, 20, 30, 40. It stops at the first text that is not a number, so callers
        // must check how many came back.
        auto numbers = [&](int n) {
            std::vector<double> v;
            std::string rest;
            std::getline(in, rest);
            for (char& ch : rest)
                if (ch == ',') ch = ' ';
            std::istringstream nums(rest);
            double x = 0;
            while (static_cast<int>(v.size()) < n && nums >> x) v.push_back(x);
            return v;
        };
        // A colour holds for the entries after it until the next one. The channels have 16 bits,
        // so 65535 becomes 255.
        if (what == "color") {
            std::vector<double> c = numbers(3);
            if (c.size() == 3)
                colour = wxColour(static_cast<unsigned char>(static_cast<int>(c[0]) >> 8),
                                  static_cast<unsigned char>(static_cast<int>(c[1]) >> 8),
                                  static_cast<unsigned char>(static_cast<int>(c[2]) >> 8));
            continue;
        }
        std::vector<double> v = numbers(4);
        // The shapes are given by two points; an entry without four numbers is passed over.
        if (v.size() != 4) continue;
        const bool fill = what.rfind("fill-", 0) == 0;
        dc.SetPen(wxPen(colour, 1));
        dc.SetBrush(fill ? wxBrush(colour) : *wxTRANSPARENT_BRUSH);
        const wxPoint a = viewToWindow(v[0], v[1]), b = viewToWindow(v[2], v[3]);
        if (what == "line") dc.DrawLine(a, b);
        else if (what == "rect" || what == "fill-rect") dc.DrawRectangle(wxRect(a, b));
        else if (what == "ellipse" || what == "fill-ellipse") dc.DrawEllipse(wxRect(a, b));
    }
}

void DocumentCanvas::selectAt(const AIRealPoint& p, bool toggle) {
    Document* doc = host_.document();
    const auto* hits = host_.suiteAs<AIHitTestSuite>(kAIHitTestSuite, kAIHitTestSuiteVersion);
    if (!doc || !hits) return;
    AIHitRef hit = nullptr;
    ArtRecord* top = nullptr;
    if (hits->HitTest(nullptr, &p, kAllHitRequest, &hit) == kNoErr) {
        if (hits->IsHit(hit)) {
            top = reinterpret_cast<ArtRecord*>(hits->GetHitArt(hit));
            // A click selects the whole art at the top of its layer.
            while (top && top->d.parent && top->d.parent->d.parent) top = top->d.parent;
        }
        // Released whether or not something was hit, once the art has been read from it.
        hits->ReleaseHitRef(hit);
    }
    // Done even when nothing was hit, so a plain click on an empty place deselects everything.
    // With toggle such a click leaves the selection as it was.
    if (!toggle) host_.selectAll(false);
    if (top) doc->setSelected(top, toggle ? !doc->isSelected(top) : true);
    // setSelected is called on the document directly, so the change is reported here once, before
    // the frame announces it.
    doc->selectionChanged();
    frame_.selectionEdited();
}

void DocumentCanvas::selectBand(const AIRealPoint& a, const AIRealPoint& b, bool add) {
    Document* doc = host_.document();
    const auto* art = host_.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    if (!doc || !art) return;
    if (!add) host_.selectAll(false);
    // Sorts the corners so that the drag may run in any direction. The top is the larger v, as
    // artwork v grows upwards.
    const double l = std::min(a.h, b.h), r = std::max(a.h, b.h), bottom = std::min(a.v, b.v), t = std::max(a.v, b.v);
    for (ArtRecord* x : doc->allArt()) {
        // Looks only at art directly under a layer's root, the same level that a click selects.
        if (!x->d.parent || x->d.parent->d.parent || !doc->isSelectable(x)) continue;
        AIRealRect box{};
        if (art->GetArtBounds(reinterpret_cast<AIArtHandle>(x), &box) != kNoErr) continue;
        // Touching is enough: a band from 0 to 10 takes in a box that begins at exactly 10. Art
        // outside the band is left alone, so with add the earlier selection stays.
        if (box.right < l || box.left > r || box.top < bottom || box.bottom > t) continue;
        doc->setSelected(x, true);
    }
    doc->selectionChanged();
    frame_.selectionEdited();
}

void DocumentCanvas::onDown(wxMouseEvent& e) {
    SetFocus();
    if (!host_.document()) return;
    if (frame_.plugInToolCurrent()) {
        const AIRealPoint p = toArtwork(e.GetPosition());
        // The last argument is the click count, 2 for the second press of a double click.
        host_.sendToolEvent(kSelectorAIToolMouseDown, p.h, p.v, modifiers(e), e.ButtonDClick() ? 2 : 1);
        frame_.documentChanged();
    }
    // Set for a plug-in's tool as well, since onUp sends the mouse-up event only when it has seen
    // a press.
    pressed_ = true;
    pressAt_ = dragAt_ = e.GetPosition();
    // With the capture the release arrives even outside the window. The test is needed because a
    // window must not capture the mouse twice.
    if (!HasCapture()) CaptureMouse();
}

void DocumentCanvas::onUp(wxMouseEvent& e) {
    // The capture goes first, before a tool or a selection handler can open a dialog, and also
    // when the press has already been dropped.
    if (HasCapture()) ReleaseMouse();
    // A release without a recorded press, such as one begun while no document was open, does
    // nothing more.
    if (!pressed_) return;
    pressed_ = false;
    const AIRealPoint p = toArtwork(e.GetPosition());
    if (frame_.plugInToolCurrent()) {
        host_.sendToolEvent(kSelectorAIToolMouseUp, p.h, p.v, modifiers(e), 1);
        frame_.documentChanged();
        return;
    }
    const wxPoint d = e.GetPosition() - pressAt_;
    // Each direction is measured by itself: a movement of (3, 3) is still a click, and (4, 0) is a
    // band. Shift toggles for a click and adds for a band.
    if (std::abs(d.x) <= kBandSlop && std::abs(d.y) <= kBandSlop) selectAt(p, e.ShiftDown());
    else selectBand(toArtwork(pressAt_), p, e.ShiftDown());
    Refresh();
}

void DocumentCanvas::onMotion(wxMouseEvent& e) {
    // A plug-in's tool is told of movement whether or not a button is down.
    if (frame_.plugInToolCurrent() && host_.document()) {
        const AIRealPoint p = toArtwork(e.GetPosition());
        host_.sendToolEvent(kSelectorAITrackToolCursor, p.h, p.v, modifiers(e), 0);
    }
    if (pressed_) {
        dragAt_ = e.GetPosition();
        Refresh();
    }
}

void DocumentCanvas::onWheel(wxMouseEvent& e) {
    if (!e.ControlDown()) {
        e.Skip();  // scrolls
        return;
    }
    // The point under the pointer stays in place. The factors cancel, 1.25 * 0.8 = 1, so one notch
    // in and one out return to the same zoom unless a limit was reached.
    setZoom(zoom_ * (e.GetWheelRotation() > 0 ? 1.25 : 0.8), e.GetPosition());
}

enum {
    kIdZoomIn = wxID_HIGHEST + 1,
    kIdZoomOut,
    kIdFit,
    kIdActual,
    kIdDeselect,
    // Plug-in commands take ids from here upwards, so the fixed ids above must stay below this
    // value.
    kIdFirstCommand = wxID_HIGHEST + 100,
};

// The order matters. The recent files are loaded before buildMenus lists them, the menu bar exists
// before updateTitle enables its items, and the status bar exists before setZoom writes the zoom
// into its second field.
DocumentFrame::DocumentFrame(Host& host, WxPerson& person, const std::string& language)
    : wxFrame(nullptr, wxID_ANY, "ArtHost", wxDefaultPosition, wxSize(1100, 820)),
      host_(host),
      person_(person),
      language_(language) {
    CreateStatusBar(2);
    const int widths[] = {-1, 80};
    SetStatusWidths(2, widths);
    canvas_ = new DocumentCanvas(this, host_, *this);
    std::error_code ec;
    // An error is ignored: without the folder the window still works.
    std::filesystem::create_directories(configFolder(), ec);
    config_ = std::make_unique<wxFileConfig>(
        wxString(), wxString(), wxString((configFolder() / "recent.ini").string().c_str(), *wxConvFileName), wxString(),
        wxCONFIG_USE_LOCAL_FILE);
    recent_ = std::make_unique<wxFileHistory>(8);
    recent_->Load(*config_);
    buildMenus();
    buildTools();
    Bind(wxEVT_CLOSE_WINDOW, &DocumentFrame::onClose, this);
    // The plug-ins' items are brought up to date just before the person sees them.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        updatePlugInItems();
        e.Skip();
    });
    person_.setParent(this);
    updateTitle();
    canvas_->setZoom(1.0);
}

DocumentFrame::~DocumentFrame() {
    // The person's dialogs must not keep a parent window that is about to go.
    person_.setParent(nullptr);
    recent_->Save(*config_);
    config_->Flush();
}

// Adds the items of one group, then the groups placed beside it. An item with a submenu names
// another group, which is filled by the same method.
void DocumentFrame::fillMenu(wxMenu* menu, const std::string& group, const std::vector<MenuItemInfo>& items,
                             const std::vector<MenuGroupInfo>& groups, int depth) {
    // Groups that refer to one another in a circle would otherwise recurse without end.
    if (depth > 8) return;
    for (const MenuItemInfo& item : items) {
        if (item.group != group) continue;
        if (item.text == "-") {
            menu->AppendSeparator();
            continue;
        }
        wxString text = wxString::FromUTF8(item.text);
        if (!item.submenu.empty()) {
            auto* sub = new wxMenu;
            fillMenu(sub, item.submenu, items, groups, depth + 1);
            menu->AppendSubMenu(sub, text);
            continue;
        }
        // Entries are only added to commandIds_, so its size gives an unused id: the first command
        // gets kIdFirstCommand, the second one more.
        const int id = kIdFirstCommand + static_cast<int>(commandIds_.size());
        commandIds_[id] = item.keyName;
        menu->Append(id, text);
        menu->Enable(id, item.enabled);
        // The key is captured by value, because the item list belongs to the caller and is gone
        // when the command is chosen.
        Bind(
            wxEVT_MENU, [this, key = item.keyName](wxCommandEvent&) { runCommand(key); }, id);
    }
    // Groups placed beside this one share its menu.
    for (const MenuGroupInfo& g : groups) {
        if (g.nearGroup != group || !g.ownerItem.empty() || g.name == group) continue;
        // A separator is added only between groups, not at the top of an empty menu.
        if (menu->GetMenuItemCount() > 0) menu->AppendSeparator();
        fillMenu(menu, g.name, items, groups, depth + 1);
    }
}

void DocumentFrame::buildMenus() {
    const std::vector<MenuItemInfo> items = host_.menuItems();
    const std::vector<MenuGroupInfo> groups = host_.menuGroups();
    auto* bar = new wxMenuBar;

    auto* file = new wxMenu;
    file->Append(wxID_OPEN, wword("&Open...") + "\tCtrl+O");
    auto* recentMenu = new wxMenu;
    recent_->UseMenu(recentMenu);
    recent_->AddFilesToMenu(recentMenu);
    file->AppendSubMenu(recentMenu, wword("Open &Recent"));
    file->Append(wxID_SAVE, wword("&Save") + "\tCtrl+S");
    file->Append(wxID_SAVEAS, wword("Save &As...") + "\tCtrl+Shift+S");
    file->AppendSeparator();
    // The count taken here shows whether the plug-ins added anything, so that no second separator
    // follows directly on the first.
    const size_t before = file->GetMenuItemCount();
    fillMenu(file, kExportDocumentMenuGroup, items, groups, 0);
    if (file->GetMenuItemCount() > before) file->AppendSeparator();
    file->Append(wxID_CLOSE, wword("&Close") + "\tCtrl+W");
    bar->Append(file, wword("&File"));

    auto* edit = new wxMenu;
    edit->Append(wxID_UNDO, wword("&Undo") + "\tCtrl+Z");
    edit->Append(wxID_REDO, wword("&Redo") + "\tCtrl+Shift+Z");
    edit->AppendSeparator();
    edit->Append(wxID_SELECTALL, wword("Select &All") + "\tCtrl+A");
    edit->Append(kIdDeselect, wword("&Deselect") + "\tCtrl+Shift+A");
    bar->Append(edit, wword("&Edit"));

    auto* view = new wxMenu;
    view->Append(kIdZoomIn, wword("Zoom &In") + "\tCtrl++");
    view->Append(kIdZoomOut, wword("Zoom &Out") + "\tCtrl+-");
    view->Append(kIdFit, wword("&Fit Page") + "\tCtrl+0");
    view->Append(kIdActual, wword("Actual &Size") + "\tCtrl+1");
    bar->Append(view, wword("&View"));

    // Every other group that no item opens and that sits beside no other group
    // is a menu of its own (the host's "Tool Palettes" is the Window menu).
    for (const MenuGroupInfo& g : groups) {
        if (g.name == kExportDocumentMenuGroup || !g.ownerItem.empty()) continue;
        bool nested = false;
        // A group counts as nested only when its neighbour is in the list; one that names an
        // unlisted neighbour gets a menu of its own.
        for (const MenuGroupInfo& o : groups)
            if (o.name == g.nearGroup && o.name != g.name) nested = true;
        if (nested) continue;
        auto* menu = new wxMenu;
        fillMenu(menu, g.name, items, groups, 0);
        if (menu->GetMenuItemCount() == 0) {
            // The menu bar owns the menus appended to it, so an empty one that was not appended
            // must be deleted here.
            delete menu;
            continue;
        }
        bar->Append(menu, wxString::FromUTF8(g.name == kToolPalettesMenuGroup ? word("Window") : g.name));
    }
    SetMenuBar(bar);

    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { onOpen(); }, wxID_OPEN);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { save(false); }, wxID_SAVE);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { save(true); }, wxID_SAVEAS);
    // Goes through Close, and so through onClose, where the person can still save or stay.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { onUndo(); }, wxID_UNDO);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { onRedo(); }, wxID_REDO);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            host_.selectAll(true);
            documentChanged();
        },
        wxID_SELECTALL);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            host_.selectAll(false);
            documentChanged();
        },
        kIdDeselect);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { canvas_->setZoom(canvas_->zoom() * 1.25); }, kIdZoomIn);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { canvas_->setZoom(canvas_->zoom() * 0.8); }, kIdZoomOut);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { canvas_->fitPage(); }, kIdFit);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { canvas_->setZoom(1.0); }, kIdActual);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            // The history's ids run upwards from wxID_FILE1, so the difference is the index:
            // wxID_FILE1 + 2 is the third file.
            const wxString path = recent_->GetHistoryFile(static_cast<size_t>(e.GetId() - wxID_FILE1));
            openFile(std::string(path.fn_str()));
        },
        wxID_FILE1, wxID_FILE9);
}

// The tool's picture from its plug-in's resources; invalid when it has none.
wxBitmap toolPicture(const ToolInfo& tool) {
    constexpr int kSize = 24;
    if (!tool.icon) return wxBitmap();
    const std::filesystem::path pic =
        std::filesystem::path(tool.bundle) / "Contents" / "Resources" / (std::to_string(tool.icon) + ".png");
    std::error_code ec;
    // Tested first because wxImage reports a file it cannot open as an error, while a tool without
    // a picture is normal here.
    if (!std::filesystem::exists(pic, ec)) return wxBitmap();
    wxImage image(wxString(pic.string().c_str(), *wxConvFileName), wxBITMAP_TYPE_PNG);
    if (!image.IsOk()) return wxBitmap();
    return wxBitmap(image.Rescale(kSize, kSize, wxIMAGE_QUALITY_HIGH));
}

// The host's selection tool: an arrow.
wxBitmap selectionArrow() {
    constexpr int kSize = 20;
    wxBitmap bmp(kSize, kSize);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxPoint arrow[] = {{6, 2}, {6, 17}, {10, 13}, {13, 19}, {15, 18}, {12, 12}, {17, 12}};
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(7, arrow);
    // The bitmap has to be released from the DC before it is converted.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bmp.ConvertToImage();
    // White becomes the transparent colour, which leaves just the black arrow.
    image.SetMaskColour(255, 255, 255);
    return wxBitmap(image);
}

void DocumentFrame::buildTools() {
    // The palette: the host's selection tool, then the tools plug-ins added,
    // each with its picture, or its name where the plug-in ships none.
    auto* palette = new wxPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    std::vector<ToolInfo> tools = host_.tools();
    // The host's own tool goes to the front, which is why index 0 gets the arrow below.
    tools.insert(tools.begin(), ToolInfo{word("Selection"), word("Selection"), kSelectTool, "", 0, 0});
    for (size_t i = 0; i < tools.size(); ++i) {
        const ToolInfo& t = tools[i];
        const wxBitmap picture = i == 0 ? selectionArrow() : toolPicture(t);
        auto* button = new wxToggleButton(palette, wxID_ANY, picture.IsOk() ? wxString() : wxString::FromUTF8(t.title),
                                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        if (picture.IsOk()) button->SetBitmap(picture);
        button->SetToolTip(wxString::FromUTF8(t.tooltip.empty() ? t.title : t.tooltip));
        button->SetValue(t.toolName == host_.selectedToolName());
        column->Add(button, 0, wxEXPAND | wxALL, 2);
        toolButtons_.push_back({button, t.toolName});
        // The tool name is captured by value, as the list of tools ends with this method.
        button->Bind(wxEVT_TOGGLEBUTTON, [this, name = t.toolName](wxCommandEvent&) {
            host_.chooseTool(name);
            // Each button is set from what the host now reports, so exactly the chosen tool looks
            // pressed, even if the person clicked the one already down. SetValue sends no event,
            // so this does not call itself.
            for (auto& [b, n] : toolButtons_) b->SetValue(n == host_.selectedToolName());
            documentChanged();
        });
    }
    palette->SetSizer(column);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(palette, 0, wxEXPAND);
    row->Add(canvas_, 1, wxEXPAND);
    SetSizer(row);
}

void DocumentFrame::updateTitle() {
    Document* doc = host_.document();
    std::string name = word("Untitled");
    if (doc && !doc->filePath.empty()) name = std::filesystem::path(doc->filePath).filename().string();
    if (!doc) name = "";
    // A modified plan.svg shows as "*plan.svg - ArtHost"; with no document the title is just
    // "ArtHost".
    SetTitle(wxString::FromUTF8((doc && doc->modified ? "*" : "") + name + (name.empty() ? "" : " - ") + "ArtHost"));
    SetStatusText(doc ? wxString::FromUTF8(doc->filePath) : wxString(), 0);
    if (auto* bar = GetMenuBar()) {
        bar->Enable(wxID_UNDO, host_.canUndo());
        bar->Enable(wxID_REDO, host_.canRedo());
        bar->Enable(wxID_SAVE, doc != nullptr);
        bar->Enable(wxID_SAVEAS, doc != nullptr);
    }
}

void DocumentFrame::updatePlugInItems() {
    const std::vector<MenuItemInfo> items = host_.menuItems();
    wxMenuBar* bar = GetMenuBar();
    for (const auto& [id, key] : commandIds_) {
        // The host updates the item first, and the list is then fetched afresh, since the old one
        // would still hold the former state and text.
        host_.updateMenu(key);
        for (const MenuItemInfo& item : host_.menuItems()) {
            if (item.keyName != key) continue;
            if (wxMenuItem* mi = bar->FindItem(id)) {
                mi->Enable(item.enabled);
                if (mi->GetItemLabelText() != wxString::FromUTF8(item.text))
                    mi->SetItemLabel(wxString::FromUTF8(item.text));
            }
        }
    }
    updateTitle();
}

void DocumentFrame::runCommand(const std::string& key) {
    Document* doc = host_.document();
    // Remembered so that a step left by a failing command can be told from the steps that were
    // there before.
    const size_t steps = host_.undoCount();
    // Lasts exactly as long as runMenu, so that paints caused by the command's dialogs show the
    // earlier picture.
    canvas_->holdPicture(true);
    const SPErr e = host_.runMenu(key);
    canvas_->holdPicture(false);
    // A command the person cancelled is not reported as an error.
    if (e != kNoErr && e != kCanceledErr) {
        // A command that fails changes nothing: its step goes, not into Redo.
        if (doc && host_.document() == doc && host_.undoCount() > steps) {
            host_.undo();
            host_.forgetRedo();
        }
        char code[5] = {};
        // Splits the error into four bytes, highest first, as some codes are four characters:
        // 0x41424344 reads ABCD. A small code such as 1 has unprintable bytes and is shown as a
        // number only.
        for (int i = 0; i < 4; ++i) code[i] = static_cast<char>((e >> (24 - 8 * i)) & 0xff);
        bool printable = true;
        for (int i = 0; i < 4; ++i) printable = printable && code[i] >= 0x20 && code[i] < 0x7f;
        // The key serves as the name if the command's item is no longer listed.
        std::string name = key;
        for (const MenuItemInfo& item : host_.menuItems())
            if (item.keyName == key) name = item.text;
        showError(sentence("\"%s\" could not be completed (error %s).",
                           {name, std::to_string(e) + (printable ? std::string(" '") + code + "'" : std::string())}));
    }
    documentChanged();
}

bool DocumentFrame::askToSave() {
    Document* doc = host_.document();
    if (!doc || !doc->modified) return true;
    const std::string name =
        doc->filePath.empty() ? word("Untitled") : std::filesystem::path(doc->filePath).filename().string();
    std::string text = word("Save changes to \"%s\" before closing?");
    text.replace(text.find("%s"), 2, name);
    wxGenericMessageDialog d(this, wxString::FromUTF8(text), "ArtHost", wxYES_NO | wxCANCEL | wxICON_QUESTION);
    d.SetYesNoCancelLabels(wword("&Save"), wword("Do&n't Save"), wword("Cancel"));
    const int answer = d.ShowModal();
    if (answer == wxID_CANCEL) return false;
    // The result of save is passed on, so a save that fails or is cancelled also keeps the
    // document open.
    if (answer == wxID_YES) return save(false);
    return true;
}

void DocumentFrame::onOpen() {
    if (!askToSave()) return;
    // Where the document shown lies: the person's drawings are usually together.
    const Document* doc = host_.document();
    const std::filesystem::path folder =
        doc && !doc->filePath.empty() ? std::filesystem::path(doc->filePath).parent_path() : std::filesystem::path();
    wxFileDialog d(this, wword("Open Document"), wxString(folder.string().c_str(), *wxConvFileName), wxString(),
                   wword("SVG documents") + " (*.svg)|*.svg;*.SVG|" + wword("All files") + " (*)|*",
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (d.ShowModal() != wxID_OK) return;
    openFile(std::string(d.GetPath().fn_str()));
}

// On failure the window, the history and the picture stay as they were; only a file that opened
// joins the recent ones.
void DocumentFrame::openFile(const std::string& path) {
    std::string error;
    if (!host_.openDocument(path, error)) {
        // The document shown stays.
        showError(sentence("The document could not be opened.\n%s", {hostDetail(language_, error)}));
        return;
    }
    recent_->AddFileToHistory(wxString(path.c_str(), *wxConvFileName));
    // The new document could match the old key by address and change count, so the picture is
    // dropped before anything is painted.
    canvas_->forgetPicture();
    host_.notify(kAIDocumentOpenedNotifier);
    canvas_->updateVirtualSize();
    canvas_->fitPage();
    documentChanged();
}

// False means that nothing was saved: no document, a cancelled dialog, a read-only file or a
// failed write. A document without a path is asked for one even for a plain Save.
bool DocumentFrame::save(bool as) {
    Document* doc = host_.document();
    if (!doc) return false;
    std::string path = doc->filePath;
    if (as || path.empty()) {
        const std::filesystem::path current(path);
        wxFileDialog d(this, wword("Save Document"), wxString(current.parent_path().string().c_str(), *wxConvFileName),
                       wxString(current.filename().string().c_str(), *wxConvFileName),
                       wword("SVG documents") + " (*.svg)|*.svg", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (d.ShowModal() != wxID_OK) return false;
        path = std::string(d.GetPath().fn_str());
    }
    // Writing beside and renaming would replace a file the person may not write.
    std::error_code ec;
    // Only an existing file is tested; for a new one saveDocument itself reports any trouble.
    if (std::filesystem::exists(path, ec) && access(path.c_str(), W_OK) != 0) {
        showError(sentence("\"%s\" cannot be saved: the file is read-only.", {path}));
        return false;
    }
    std::string error;
    if (!host_.saveDocument(path, error)) {
        showError(sentence("The document could not be saved.\n%s", {hostDetail(language_, error)}));
        return false;
    }
    recent_->AddFileToHistory(wxString(path.c_str(), *wxConvFileName));
    documentChanged();
    return true;
}

void DocumentFrame::onUndo() {
    host_.undo();
    documentChanged();
}

void DocumentFrame::onRedo() {
    host_.redo();
    documentChanged();
}

void DocumentFrame::onClose(wxCloseEvent& e) {
    // When the close cannot be refused the question is left out, since an answer of Cancel could
    // not be honoured.
    if (e.CanVeto() && !askToSave()) {
        e.Veto();
        return;
    }
    // Only marks the frame for deletion, so this handler can finish. DeleteClosedWindows removes
    // it after the main loop.
    Destroy();
    // The host has this one document window: closing it ends the host, also
    // while a plug-in's palette is still up.
    if (wxTheApp) wxTheApp->ExitMainLoop();
}

}  // namespace

// Does by hand what wxEntry would do, so that the caller keeps control between start-up and main
// loop. The application object must be set before wxEntryStart, which may also take the toolkit's
// own options out of argc and argv. On false the toolkit is not running, and endHostGui must not
// be called.
bool startHostGui(int& argc, char** argv) {
    wxApp::SetInstance(new HostApp);
    if (!wxEntryStart(argc, argv)) return false;
    if (!wxTheApp || !wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return false;
    }
    return true;
}

// The counterpart of a successful startHostGui. No window may be used after it.
void endHostGui() {
    if (wxTheApp) wxTheApp->OnExit();
    wxEntryCleanup();
}

// The frame belongs to wxWidgets and goes when it is closed; the caller must not delete it. It is
// shown before fitting, and later size events fit it again.
wxFrame* openDocumentWindow(Host& host, WxPerson& person, const std::string& language) {
    auto* frame = new DocumentFrame(host, person, language);
    frame->Show();
    frame->fitPage();
    return frame;
}

void runDocumentWindow(Host& host, WxPerson& person, const std::string& language) {
    runDocumentWindow(openDocumentWindow(host, person, language));
}

// Blocks until onClose ends the main loop. A frame closed that way has been deleted on return, so
// the pointer must not be used again.
void runDocumentWindow(wxFrame* window) {
    wxTheApp->SetTopWindow(window);
    wxTheApp->OnRun();
    if (auto* app = dynamic_cast<HostApp*>(wxTheApp)) app->DeleteClosedWindows();
}

void showDocumentWindowNow(wxFrame* window) {
    wxTheApp->SetTopWindow(window);
    window->Raise();
    window->Update();
    // The window manager maps it and the first paint is done before a modal
    // dialog takes the events.
    for (int i = 0; i < 20 && !window->IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // One more round of events, so that a paint still waiting when the window appeared is carried
    // out.
    wxTheApp->Yield(true);
}

}  // namespace arthost
