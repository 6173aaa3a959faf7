// The Drawer and Image suites: every draw procedure paints through these.
// Each operation sets the pen and brush it needs; colour, font and draw mode
// carry over between operations.
#include "toolkit/WxADMDrawer.h"

#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxSuites.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

// Carries out plug-in drawing calls on wx device contexts, either a window's or one opened on an
// off-screen image. The suite functions check their handles and arguments, then hand lines, shapes
// and text to Paint, which runs the operation directly or, in draw mode 1, inverts the pixels it
// would cover. Edges, pictures and images go straight to the context, so draw mode and colour do
// not affect them. An image owns its memory context and drawer between ADM_BeginADMDrawer and
// ADM_EndADMDrawer, and reading its pixels briefly deselects the bitmap from that context. The two
// acquire procedures must fill the suite tables before anything calls through them.
wxColour WxADMColour(int32_t code, const wxColour& background) {
    const bool dark = ToolkitIsDark();
    switch (code) {
        case 0: return dark ? *wxWHITE : *wxBLACK;
        // Codes 0 and 1 swap black and white in dark mode, while -1 stays white in both.
        case 1: return dark ? *wxBLACK : *wxWHITE;
        case -1: return *wxWHITE;
        case 2: return wxColour(0, 192, 255);
        case 5:
        // SetADMColor passes the context's background here; without a valid one, the system window
        // colour stands in.
        case 10: return background.IsOk() ? background : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        case 6:
        case 7: return wxColour(128, 128, 128);
        case 16: return wxColour(255, 0, 0);
        case 254: return wxColour(0, 0, 254);
        // Selection colours for codes the table leaves open (3 is the text of
        // an active list entry).
        case 3: return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        case 4: return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        // A code not listed draws like code 0, so it contrasts with code 1 in either mode.
        default: return dark ? *wxWHITE : *wxBLACK;
    }
}

wxFont WxSmallSystemFont() {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // A 10 point system font gives 8; a 7 point one would give 5 and is held at 6.
    font.SetPointSize(std::max(6, font.GetPointSize() - 2));
    return font;
}

// Font 2 is the palette font: one point below the small system font the
// dialogs' items use, never below 6 points, so a field's value stays readable.
wxFont WxADMFont(int32_t font) {
    wxFont f = WxSmallSystemFont();
    // From a 10 point system font: 8 from the small font, then 7 here. A small font already at 6
    // stays at 6.
    if (font == 2) f.SetPointSize(std::max(6, f.GetPointSize() - 1));
    return f;
}

// Pixel drawing, as the dialogs expect: lines and edges without antialiasing.
static void NoAntialias(wxDC& dc) {
    // A context without a graphics context returns null here and is left as it is.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

// A null context is accepted: Paint then draws nothing. The image is given only for drawing into a
// WxADMImage, and its presence selects the pixel-exact inversion.
WxADMDrawer::WxADMDrawer(wxDC* dc, WxADMImage* image) : dc_(dc), image_(image) {
    if (dc_) NoAntialias(*dc_);
}

// The operation gets its context and colour as arguments and must use those, not the drawer's own,
// because inversion runs it on a separate mask in white. The bounds matter only for inversion
// inside an image, where anything drawn well outside them is lost.
void WxADMDrawer::Paint(const wxRect& bounds, const std::function<void(wxDC&, const wxColour&)>& op) {
    if (!dc_) return;
    if (drawMode_ != 1) {
        op(*dc_, colour_);
        return;
    }
    if (image_) {
        PaintInverted(bounds, op);
        return;
    }
    // A window's paint context: ask wx for inversion, the best it can do there.
    dc_->SetLogicalFunction(wxINVERT);
    op(*dc_, colour_);
    // The logical function is part of the context's state, so it must go back to copying or later
    // operations would invert too.
    dc_->SetLogicalFunction(wxCOPY);
}

// Draws the operation in white on black into a mask the size of its bounds,
// then inverts every destination pixel the mask covers.
void WxADMDrawer::PaintInverted(const wxRect& bounds, const std::function<void(wxDC&, const wxColour&)>& op) {
    wxRect area = bounds;
    // The margin keeps strokes that fall just outside the bounds. A line from (10,5) to (20,5) has
    // bounds of 11 by 1, which grow to 15 by 5 at (8,3).
    area.Inflate(2);
    // Clipping to the image keeps the pixel offsets computed below inside the target's data; an
    // operation wholly outside leaves nothing to do.
    area.Intersect(wxRect(0, 0, image_->Width(), image_->Height()));
    if (area.IsEmpty()) return;

    wxBitmap maskBitmap(area.width, area.height, 24);
    {
        // The inner block ends this context, and so releases the mask bitmap, before the bitmap is
        // converted to an image.
        wxMemoryDC maskDC(maskBitmap);
        NoAntialias(maskDC);
        maskDC.SetBackground(*wxBLACK_BRUSH);
        maskDC.Clear();
        // Shifts the image position (area.x, area.y) to the mask's corner, so the operation can
        // keep using image coordinates.
        maskDC.SetDeviceOrigin(-area.x, -area.y);
        // A new context has its own font; without this copy, inverted text would have other shapes
        // and widths than normal text.
        maskDC.SetFont(dc_->GetFont());
        op(maskDC, *wxWHITE);
    }
    const wxImage mask = maskBitmap.ConvertToImage();
    wxImage target = image_->ReadPixels();
    if (!target.IsOk() || !mask.IsOk()) return;
    const unsigned char* m = mask.GetData();
    unsigned char* t = target.GetData();
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            // Three bytes per pixel, rows without padding: in a mask 15 wide, the pixel at x 2, y
            // 1 starts at byte 3 * (15 + 2) = 51.
            const unsigned char* mp = m + 3 * (y * area.width + x);
            // Anything not fully black counts as covered, so a partly shaded text edge is inverted
            // completely.
            if (!(mp[0] | mp[1] | mp[2])) continue;
            // The same pixel in the whole image: with the area at (8,3) and a target 100 wide, x
            // 2, y 1 starts at 3 * (4 * 100 + 10) = 1230.
            unsigned char* tp = t + 3 * ((area.y + y) * target.GetWidth() + area.x + x);
            // 200 becomes 55, and a second pass gives 200 again, so drawing the same shape twice
            // in this mode restores the picture.
            tp[0] = static_cast<unsigned char>(255 - tp[0]);
            tp[1] = static_cast<unsigned char>(255 - tp[1]);
            tp[2] = static_cast<unsigned char>(255 - tp[2]);
        }
    image_->WritePixels(target, area);
}

// The bitmap is at least 1 by 1, since wx cannot create an empty one; width_ and height_ keep the
// size that was asked for.
WxADMImage::WxADMImage(int32_t width, int32_t height)
    : wxBitmap(std::max(1, width), std::max(1, height), 24), width_(width), height_(height) {}

// An open context still has this bitmap selected, so it must go before the wxBitmap base is
// destroyed.
WxADMImage::~WxADMImage() { ADM_EndADMDrawer(); }

// A second call before the end returns the same drawer with its state. Calls are not counted: one
// ADM_EndADMDrawer closes it, however often it was begun.
WxADMDrawer* WxADMImage::ADM_BeginADMDrawer() {
    if (drawer_) return drawer_;
    dc_ = new wxMemoryDC(*this);
    dc_->SetBrush(*wxBLACK_BRUSH);
    dc_->SetPen(*wxTRANSPARENT_PEN);
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // Clear fills with this colour, so a new image starts from the main window's background, or
    // the system's button face when there is no such window.
    const wxColour background = top ? top->GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc_->SetBackground(wxBrush(background));
    dc_->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    drawer_ = new WxADMDrawer(dc_, this);
    return drawer_;
}

// Deletes the drawer before the context it points to. Any drawer pointer handed out earlier is
// invalid afterwards; calling this with nothing open does nothing.
void WxADMImage::ADM_EndADMDrawer() {
    delete drawer_;
    drawer_ = nullptr;
    delete dc_;
    dc_ = nullptr;
}

// The memory context must let go of the bitmap for its pixels to be read
// reliably; it is selected again with the drawing state it had.
void WxADMImage::Reselect() {
    const wxFont font = dc_->GetFont();
    const wxBrush background = dc_->GetBackground();
    dc_->SelectObject(*this);
    dc_->SetFont(font);
    dc_->SetBackground(background);
    // Selecting a bitmap can give the context a new graphics context, so antialiasing has to be
    // switched off again.
    NoAntialias(*dc_);
}

wxImage WxADMImage::ReadPixels() {
    // With no drawer open, the image has no context holding the bitmap, so it converts directly.
    if (!dc_) return ConvertToImage();
    dc_->SelectObject(wxNullBitmap);
    wxImage pixels = ConvertToImage();
    Reselect();
    return pixels;
}

// `pixels` is a picture of the whole image and `area` the part of it to copy back, which must lie
// inside it.
void WxADMImage::WritePixels(const wxImage& pixels, const wxRect& area) {
    const wxBitmap part(pixels.GetSubImage(area));
    // A bitmap may be selected into only one context at a time, so an open one must be used; a
    // temporary context serves only when there is none.
    if (dc_) {
        dc_->DrawBitmap(part, area.x, area.y, false);
        return;
    }
    wxMemoryDC temporary(*this);
    temporary.DrawBitmap(part, area.x, area.y, false);
}

// Hands out a copy of the pixels as RGB bytes, or null if they cannot be read. Changes reach the
// bitmap only in ADM_EndBaseAddressAccess, and the pointer is valid until then.
unsigned char* WxADMImage::ADM_BeginBaseAddressAccess() {
    pixels_ = ReadPixels();
    // Without alpha, the copy is written back as opaque pixels instead of being blended over the
    // old ones.
    if (pixels_.IsOk() && pixels_.HasAlpha()) pixels_.ClearAlpha();
    return pixels_.IsOk() ? pixels_.GetData() : nullptr;
}

// Writes back the whole copy, so anything drawn into the image since the access began is
// overwritten. Without a begun access it does nothing.
void WxADMImage::ADM_EndBaseAddressAccess() {
    if (!pixels_.IsOk()) return;
    const wxBitmap drawn(pixels_);
    if (dc_) {
        dc_->DrawBitmap(drawn, 0, 0, false);
    } else {
        wxMemoryDC temporary(*this);
        temporary.DrawBitmap(drawn, 0, 0, false);
    }
    // Frees the copy and marks the access as ended, so a repeated call finds nothing to write.
    pixels_ = wxImage();
}

// Draws into an off-screen image and copies the result to the target in one step, so half-finished
// drawing is not seen. The drawer passed to `draw` exists only during that call and must not be
// kept.
void WxDrawBuffered(wxDC& target, const wxSize& size, const wxColour& background, const wxFont& font,
                    const std::function<void(WxADMDrawer*)>& draw) {
    if (size.x <= 0 || size.y <= 0) return;
    WxADMImage buffer(size.x, size.y);
    WxADMDrawer* drawer = buffer.ADM_BeginADMDrawer();
    wxDC& dc = *drawer->ADM_GetDC();
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    if (font.IsOk()) dc.SetFont(font);
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    draw(drawer);
    // Closing the drawer releases the bitmap from its memory context, so that it can be drawn into
    // the target.
    buffer.ADM_EndADMDrawer();
    target.DrawBitmap(buffer, 0, 0, false);
}

namespace {

// Right and bottom are exclusive here: left 10 and right 30 give a width of 20.
wxRect RectOf(const ADMRect& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// Points are inclusive, hence the added 1: a horizontal line from 10 to 20 is 11 wide and 1 high,
// not empty. No points give an empty rectangle.
wxRect BoundsOf(const ADMPoint* points, int32_t n) {
    if (!points || n <= 0) return wxRect();
    int l = points[0].h, t = points[0].v, r = l, b = t;
    for (int32_t i = 1; i < n; ++i) {
        l = std::min(l, points[i].h);
        r = std::max(r, points[i].h);
        t = std::min(t, points[i].v);
        b = std::max(b, points[i].v);
    }
    return wxRect(l, t, r - l + 1, b - t + 1);
}
// An invalid colour tells WxADMColour to use the system window colour instead.
wxColour BackgroundOf(wxDC* dc) { return dc->GetBackground().IsOk() ? dc->GetBackground().GetColour() : wxColour(); }

void Clear(ADMDrawerRef drawer) {
    if (WxADMDrawer* d = ToWxDrawer(drawer)) d->ADM_GetDC()->Clear();
}
void GetBoundsRect(ADMDrawerRef drawer, ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxSize size = d->ADM_GetDC()->GetSize();
    *r = {0, 0, size.x, size.y};
}
void SetRGBColor(ADMDrawerRef drawer, const ADMRGBColor* c) {
    // Takes the high byte of each channel: 65535 becomes 255 and 32768 becomes 128.
    if (WxADMDrawer* d = ToWxDrawer(drawer); d && c)
        d->ADM_SetWxColour(wxColour(c->red >> 8, c->green >> 8, c->blue >> 8));
}
void SetADMColor(ADMDrawerRef drawer, int32_t code) {
    // The code is resolved now; a later change of the background does not alter the colour already
    // set.
    if (WxADMDrawer* d = ToWxDrawer(drawer)) d->ADM_SetWxColour(WxADMColour(code, BackgroundOf(d->ADM_GetDC())));
}
// Only mode 1 inverts; Paint treats every other value as ordinary drawing.
void SetDrawMode(ADMDrawerRef drawer, int32_t mode) {
    if (WxADMDrawer* d = ToWxDrawer(drawer)) d->SetDrawMode(mode);
}
void SetFont(ADMDrawerRef drawer, int32_t font) {
    if (WxADMDrawer* d = ToWxDrawer(drawer)) d->ADM_GetDC()->SetFont(WxADMFont(font));
}

// The transparent brush keeps DrawRect from filling the inside of its outline.
void StrokeOnly(wxDC& dc, const wxColour& colour) {
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}
// Without a pen, the fill gets no extra outline in whatever colour the last operation left.
void FillOnly(wxDC& dc, const wxColour& colour) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
}

void DrawLine(ADMDrawerRef drawer, const ADMPoint* a, const ADMPoint* b) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !a || !b) return;
    const ADMPoint pts[2] = {*a, *b};
    d->Paint(BoundsOf(pts, 2), [a = *a, b = *b](wxDC& dc, const wxColour& c) {
        StrokeOnly(dc, c);
        dc.DrawLine(a.h, a.v, b.h, b.v);
    });
}

std::vector<wxPoint> WxPoints(const ADMPoint* points, int32_t n) {
    std::vector<wxPoint> out;
    for (int32_t i = 0; i < n; ++i) out.emplace_back(points[i].h, points[i].v);
    return out;
}

// Draws an open chain of lines: for a closed outline the caller repeats the first point at the
// end.
void DrawPolygon(ADMDrawerRef drawer, const ADMPoint* points, int32_t n) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !points || n < 2) return;
    std::vector<wxPoint> pts = WxPoints(points, n);
    d->Paint(BoundsOf(points, n), [pts](wxDC& dc, const wxColour& c) {
        StrokeOnly(dc, c);
        dc.DrawLines(static_cast<int>(pts.size()), pts.data());
    });
}
// wx joins the last point to the first itself, so three points are enough for a filled triangle.
void FillPolygon(ADMDrawerRef drawer, const ADMPoint* points, int32_t n) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !points || n < 3) return;
    std::vector<wxPoint> pts = WxPoints(points, n);
    d->Paint(BoundsOf(points, n), [pts](wxDC& dc, const wxColour& c) {
        FillOnly(dc, c);
        dc.DrawPolygon(static_cast<int>(pts.size()), pts.data());
    });
}
void DrawRect(ADMDrawerRef drawer, const ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxRect rect = RectOf(*r);
    d->Paint(rect, [rect](wxDC& dc, const wxColour& c) {
        StrokeOnly(dc, c);
        dc.DrawRectangle(rect);
    });
}
void FillRect(ADMDrawerRef drawer, const ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxRect rect = RectOf(*r);
    d->Paint(rect, [rect](wxDC& dc, const wxColour& c) {
        FillOnly(dc, c);
        dc.DrawRectangle(rect);
    });
}
void FillOval(ADMDrawerRef drawer, const ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxRect rect = RectOf(*r);
    d->Paint(rect, [rect](wxDC& dc, const wxColour& c) {
        FillOnly(dc, c);
        dc.DrawEllipse(rect);
    });
}

// Top and left edges in one colour, right and bottom in the other.
void DrawEdges(WxADMDrawer* d, const ADMRect& r, const wxColour& topLeft, const wxColour& bottomRight) {
    wxDC& dc = *d->ADM_GetDC();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(topLeft, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(r.left, r.top, r.right, r.top);
    dc.DrawLine(r.left, r.top, r.left, r.bottom);
    dc.SetPen(wxPen(bottomRight, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(r.right, r.bottom, r.right, r.top);
    dc.DrawLine(r.right, r.bottom, r.left, r.bottom);
}
void DrawSunkenRect(ADMDrawerRef drawer, const ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxColour grey(128, 128, 128);
    // Grey above and white below reads as sunken; in dark mode all four edges are grey, the same
    // as for a raised rectangle.
    DrawEdges(d, *r, grey, ToolkitIsDark() ? grey : *wxWHITE);
}
void DrawRaisedRect(ADMDrawerRef drawer, const ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxColour grey(128, 128, 128);
    DrawEdges(d, *r, ToolkitIsDark() ? grey : *wxWHITE, grey);
}

void DrawResPicture(ADMDrawerRef drawer, ADMPluginRef plugin, int32_t id, const ADMPoint* p) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !p) return;
    const wxBitmap picture = ToolkitLoadPicture(plugin, id);
    // The last argument honours the picture's transparency. A picture that could not be loaded
    // draws nothing.
    if (picture.IsOk()) d->ADM_GetDC()->DrawBitmap(picture, p->h, p->v, true);
}
void DrawResPictureCentered(ADMDrawerRef drawer, ADMPluginRef plugin, int32_t id, const ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxBitmap picture = ToolkitLoadPicture(plugin, id);
    if (!picture.IsOk()) return;
    // A picture 16 wide between 10 and 50 starts at 10 + (40 - 16) / 2 = 22. One 60 wide starts at
    // 0 and sticks out equally on both sides, as nothing clips it.
    const int x = r->left + (r->right - r->left - picture.GetWidth()) / 2;
    const int y = r->top + (r->bottom - r->top - picture.GetHeight()) / 2;
    d->ADM_GetDC()->DrawBitmap(picture, x, y, true);
}

// Measures in the context's current font, so SetFont must come before it for the width to match
// the drawn text.
int32_t GetTextWidth(ADMDrawerRef drawer, const char* text) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d) return 0;
    return d->ADM_GetDC()->GetTextExtent(ToolkitDecodeText(text)).x;
}

// The transparent background mode matters for inversion: the mask then holds only the letters, not
// a box around them.
void PaintText(WxADMDrawer* d, const wxRect& bounds, const std::function<void(wxDC&)>& place) {
    d->Paint(bounds, [&](wxDC& dc, const wxColour& c) {
        dc.SetTextForeground(c);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        place(dc);
    });
}
void DrawText(ADMDrawerRef drawer, const char* text, const ADMPoint* p) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !p) return;
    const wxString s = ToolkitDecodeText(text);
    const int height = d->ADM_GetDC()->GetCharHeight();
    const wxSize extent = d->ADM_GetDC()->GetTextExtent(s);
    // The point gives the bottom of the text line, while wx places text by its top: v 40 with a
    // character height of 14 starts at 26.
    const wxPoint at(p->h, p->v - height);
    PaintText(d, wxRect(at, extent), [&](wxDC& dc) { dc.DrawText(s, at); });
}
// The rectangle gives the top left corner but does not clip or wrap the text; only inversion in an
// image cuts off what lies beyond it.
void DrawTextLeft(ADMDrawerRef drawer, const char* text, const ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxString s = ToolkitDecodeText(text);
    PaintText(d, RectOf(*r), [&](wxDC& dc) { dc.DrawText(s, r->left, r->top); });
}
void DrawTextCentered(ADMDrawerRef drawer, const char* text, const ADMRect* r) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    if (!d || !r) return;
    const wxString s = ToolkitDecodeText(text);
    const wxRect rect = RectOf(*r);
    // Centres across the rectangle only; the text stays at its top edge.
    PaintText(d, rect, [&](wxDC& dc) { dc.DrawLabel(s, rect, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP); });
}
void DrawADMImage(ADMDrawerRef drawer, ADMImageRef image, const ADMPoint* p) {
    WxADMDrawer* d = ToWxDrawer(drawer);
    WxADMImage* img = ToWxImage(image);
    if (!d || !img || !p || !img->IsOk()) return;
    if (img->OpenDC()) {
        // The image is still selected for drawing; copy from its context.
        d->ADM_GetDC()->Blit(p->h, p->v, img->Width(), img->Height(), img->OpenDC(), 0, 0);
        return;
    }
    // With no drawer open, the image's bitmap can be drawn directly. As with Blit above, it is
    // copied opaquely.
    d->ADM_GetDC()->DrawBitmap(*img, p->h, p->v, false);
}

// The third argument is ignored. The caller owns the image and must give it back through
// ImageDestroy.
ADMImageRef ImageCreate(int32_t width, int32_t height, int32_t) { return ToADMImage(new WxADMImage(width, height)); }
// An image destroyed with its drawer still open closes it in the destructor; a null handle does
// nothing.
void ImageDestroy(ADMImageRef image) { delete ToWxImage(image); }
unsigned char* ImageBeginBaseAddressAccess(ADMImageRef image) {
    WxADMImage* img = ToWxImage(image);
    return img ? img->ADM_BeginBaseAddressAccess() : nullptr;
}
void ImageEndBaseAddressAccess(ADMImageRef image) {
    if (WxADMImage* img = ToWxImage(image)) img->ADM_EndBaseAddressAccess();
}
// The drawer belongs to the image and is valid only until ImageEndADMDrawer or ImageDestroy.
ADMDrawerRef ImageBeginADMDrawer(ADMImageRef image) {
    WxADMImage* img = ToWxImage(image);
    return img ? ToADMDrawer(img->ADM_BeginADMDrawer()) : nullptr;
}
void ImageEndADMDrawer(ADMImageRef image) {
    if (WxADMImage* img = ToWxImage(image)) img->ADM_EndADMDrawer();
}

}  // namespace

// Both tables start with null entries, so calling through them is possible only after their
// acquire procedures have run.
ADMDrawerSuite7 wxADMDrawerSuite7 = {};
ADMImageSuite1 wxADMImageSuite1 = {};

// Running it again just stores the same pointers, so repeated acquiring changes nothing.
void WxADMDrawer7AcquireProc() {
    ADMDrawerSuite7& s = wxADMDrawerSuite7;
    s.Clear = Clear;
    s.GetBoundsRect = GetBoundsRect;
    s.SetRGBColor = SetRGBColor;
    s.SetADMColor = SetADMColor;
    s.SetDrawMode = SetDrawMode;
    s.SetFont = SetFont;
    s.DrawLine = DrawLine;
    s.DrawPolygon = DrawPolygon;
    s.FillPolygon = FillPolygon;
    s.DrawRect = DrawRect;
    s.FillRect = FillRect;
    s.DrawSunkenRect = DrawSunkenRect;
    s.DrawRaisedRect = DrawRaisedRect;
    s.FillOval = FillOval;
    s.DrawResPicture = DrawResPicture;
    s.DrawResPictureCentered = DrawResPictureCentered;
    s.GetTextWidth = GetTextWidth;
    s.DrawText = DrawText;
    s.DrawTextLeft = DrawTextLeft;
    s.DrawTextCentered = DrawTextCentered;
    s.DrawADMImage = DrawADMImage;
}

void WxADMImage1AcquireProc() {
    ADMImageSuite1& s = wxADMImageSuite1;
    s.Create = ImageCreate;
    s.Destroy = ImageDestroy;
    s.BeginBaseAddressAccess = ImageBeginBaseAddressAccess;
    s.EndBaseAddressAccess = ImageEndBaseAddressAccess;
    s.BeginADMDrawer = ImageBeginADMDrawer;
    s.EndADMDrawer = ImageEndADMDrawer;
}
