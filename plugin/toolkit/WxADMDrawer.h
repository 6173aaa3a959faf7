// Drawers (a device context and a current colour, the plug-in's only way to
// paint) and offscreen images (bitmaps the plug-in draws into, through a
// drawer or pixel by pixel). Drawing in invert mode is done on pixels,
// because wx's cairo-based contexts cannot invert the destination.
#pragma once

#include "toolkit/ADMSuites.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <functional>

class WxADMImage;
class wxMemoryDC;

class WxADMDrawer {
  public:
    explicit WxADMDrawer(wxDC* dc, WxADMImage* image = nullptr);

    wxDC* ADM_GetDC() const { return dc_; }
    const wxColour& ADM_GetWxColour() const { return colour_; }
    void ADM_SetWxColour(const wxColour& colour) { colour_ = colour; }
    int32_t DrawMode() const { return drawMode_; }
    void SetDrawMode(int32_t mode) { drawMode_ = mode; }

    // Runs one drawing operation: as it is in copy mode; in invert mode the
    // pixels the operation covers are inverted instead. `bounds` holds what
    // the operation can touch.
    void Paint(const wxRect& bounds, const std::function<void(wxDC&, const wxColour&)>& op);

  private:
    void PaintInverted(const wxRect& bounds, const std::function<void(wxDC&, const wxColour&)>& op);

    wxDC* dc_;
    WxADMImage* image_;
    wxColour colour_ = *wxBLACK;
    int32_t drawMode_ = 0;
};

class WxADMImage : public wxBitmap {
  public:
    WxADMImage(int32_t width, int32_t height);
    ~WxADMImage() override;

    WxADMDrawer* ADM_BeginADMDrawer();
    void ADM_EndADMDrawer();
    unsigned char* ADM_BeginBaseAddressAccess();
    void ADM_EndBaseAddressAccess();
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    wxMemoryDC* OpenDC() const { return dc_; }
    // The image's pixels as they stand, also while a drawer is open.
    wxImage ReadPixels();
    // Replaces the pixels inside `area` by those of `pixels` (same size as the image).
    void WritePixels(const wxImage& pixels, const wxRect& area);

  private:
    void Reselect();
    wxImage pixels_;
    int32_t width_;
    int32_t height_;
    WxADMDrawer* drawer_ = nullptr;
    wxMemoryDC* dc_ = nullptr;
};

inline WxADMDrawer* ToWxDrawer(ADMDrawerRef drawer) { return reinterpret_cast<WxADMDrawer*>(drawer); }
inline ADMDrawerRef ToADMDrawer(WxADMDrawer* drawer) { return reinterpret_cast<ADMDrawerRef>(drawer); }
inline WxADMImage* ToWxImage(ADMImageRef image) { return reinterpret_cast<WxADMImage*>(image); }
inline ADMImageRef ToADMImage(WxADMImage* image) { return reinterpret_cast<ADMImageRef>(image); }

// Runs a draw procedure for a paint event: the procedure draws through a
// drawer on an offscreen image of the window's size (cleared to the
// background, with the window's font), so that invert mode works there too;
// the image is then copied to the window's paint context.
void WxDrawBuffered(wxDC& target, const wxSize& size, const wxColour& background, const wxFont& font,
                    const std::function<void(WxADMDrawer*)>& draw);

// The colour of an ADM colour code in the current appearance.
wxColour WxADMColour(int32_t code, const wxColour& background);
// The small system font, and that font reduced by 3 points (font code 2).
wxFont WxSmallSystemFont();
wxFont WxADMFont(int32_t font);
