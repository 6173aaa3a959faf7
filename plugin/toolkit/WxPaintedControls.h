// Controls the toolkit paints itself. GTK draws its native check boxes and
// static pictures on its own and sends no paint events for them, so items
// that the toolkit or the plug-in paints use these generic windows instead:
// the picture radio button, the text radio button, and plain picture areas
// (user items, static pictures, separator lines).
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/icon.h>

// A check box that never turns itself off when clicked: a click sets it on
// and reports a check box event, as a radio button of a group would.
class WxClickToCheckControl : public wxControl {
  public:
    WxClickToCheckControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                          const wxString& name);
    bool GetValue() const { return value_; }
    void SetValue(bool value);
    bool IsChecked() const { return value_; }
    bool Enable(bool enable = true) override;
    wxVisualAttributes GetDefaultAttributes() const override;

  protected:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    wxSize DoGetBestSize() const override { return GetSize(); }

  private:
    bool value_ = false;
    bool pressed_ = false;
};

// Picture tile with a grey frame, filled when on.
class wxBitmapRadioButton : public WxClickToCheckControl {
  public:
    wxBitmapRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size);

    void SetBitmap(const wxBitmap& bitmap) {
        bitmap_ = bitmap;
        Refresh();
    }
    void SetBitmapSelected(const wxBitmap& bitmap) {
        bitmapSelected_ = bitmap;
        Refresh();
    }
    void SetBitmapDisabled(const wxBitmap& bitmap) {
        bitmapDisabled_ = bitmap;
        Refresh();
    }
    void SetIcon(const wxIcon& icon) {
        icon_ = icon;
        Refresh();
    }
    void SetIconSelected(const wxIcon& icon) {
        iconSelected_ = icon;
        Refresh();
    }
    void SetIconDisabled(const wxIcon& icon) {
        iconDisabled_ = icon;
        Refresh();
    }

    // Paints the button as it stands onto any context the size of the control.
    void PaintOn(wxDC& dc);

  protected:
    // A check box click, also one the item sends itself, turns the button on
    // before any handler sees it.
    bool TryBefore(wxEvent& event) override;

  private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap bitmap_, bitmapSelected_, bitmapDisabled_;
    wxIcon icon_, iconSelected_, iconDisabled_;
};

// A check box that looks and acts as a radio button; its item paints it.
class WxTextRadioButton : public WxClickToCheckControl {
  public:
    WxTextRadioButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
};

// An area that shows an optional picture, centred; the plug-in may paint it instead.
class WxPictureArea : public wxControl {
  public:
    WxPictureArea(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    void SetBitmap(const wxBitmap& bitmap) {
        bitmap_ = bitmap;
        Refresh();
    }
    const wxBitmap& GetBitmap() const { return bitmap_; }
    wxVisualAttributes GetDefaultAttributes() const override;

  protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

  private:
    void OnPaint(wxPaintEvent& event);
    wxBitmap bitmap_;
};
