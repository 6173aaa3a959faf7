// The toolkit's self-painted controls: picture radio button, text radio
// button, picture area. Grouping of radio buttons is left to the dialogs.
#include "toolkit/WxPaintedControls.h"

#include "toolkit/WxADMDialog.h"

#include <wx/dcclient.h>

// Turns a press and release into one wxEVT_CHECKBOX for the derived buttons; they add only their
// look.
WxClickToCheckControl::WxClickToCheckControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             const wxString& name)
    : wxControl(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator, name) {
    Bind(wxEVT_LEFT_DOWN, &WxClickToCheckControl::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &WxClickToCheckControl::OnLeftUp, this);
}

// Sends no event, so code can set the value without setting off the handlers for a user's click.
void WxClickToCheckControl::SetValue(bool value) {
    if (value_ == value) return;
    value_ = value;
    Refresh();
}

bool WxClickToCheckControl::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    // Repaints even when nothing changed, since the disabled state has its own look.
    Refresh();
    return changed;
}

void WxClickToCheckControl::OnLeftDown(wxMouseEvent& event) {
    pressed_ = true;
    event.Skip();
}

// A click needs an earlier press here and a release inside the client area; pressing inside and
// letting go outside does nothing. `pressed_` is cleared either way, before any handler runs.
void WxClickToCheckControl::OnLeftUp(wxMouseEvent& event) {
    const bool click = pressed_ && GetClientRect().Contains(event.GetPosition());
    pressed_ = false;
    event.Skip();
    if (!click || !IsEnabled()) return;
    // A click never turns the button off.
    SetValue(true);
    // Sent even when the button was already on, so handlers must cope with a repeated selection.
    wxCommandEvent clicked(wxEVT_CHECKBOX, GetId());
    clicked.SetEventObject(this);
    clicked.SetInt(1);
    HandleWindowEvent(clicked);
}

wxBitmapRadioButton::wxBitmapRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                         const wxSize& size)
    : WxClickToCheckControl(parent, id, pos, size, "check") {
    SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxBitmapRadioButton::OnPaint, this);
}

// Turns the button on before any handler sees the event, also when other code sent it. The object
// test leaves out events of other controls, and SetValue() sends none, so this cannot loop.
bool wxBitmapRadioButton::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_CHECKBOX && event.GetEventObject() == this) SetValue(true);
    return WxClickToCheckControl::TryBefore(event);
}

void wxBitmapRadioButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintOn(dc);
}

void wxBitmapRadioButton::PaintOn(wxDC& dc) {
    const wxSize size = GetClientSize();
    const wxColour background = GetBackgroundColour();
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    // Clears the whole area first, as the paint background style leaves that to the control.
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (!IsShown()) return;

    const bool enabled = IsEnabled();
    // Disabled takes precedence over selected. There is no fallback to the normal image: if the
    // chosen one is missing, only the frame is drawn.
    const wxIcon& icon = !enabled ? iconDisabled_ : GetValue() ? iconSelected_ : icon_;
    const wxBitmap& bitmap = !enabled ? bitmapDisabled_ : GetValue() ? bitmapSelected_ : bitmap_;
    const wxColour frame = enabled ? wxColour(128, 128, 128) : wxColour(160, 160, 160);
    dc.SetPen(wxPen(frame, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(GetValue() ? frame : background, wxBRUSHSTYLE_SOLID));
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 2);

    if (icon.IsOk()) {
        // Centres the image: a 16 pixel icon in a 32 pixel control starts at 8. A larger one
        // starts at a negative offset and is cut on both sides.
        dc.DrawIcon(icon, (size.x - icon.GetWidth()) / 2, (size.y - icon.GetHeight()) / 2);
    } else if (bitmap.IsOk()) {
        dc.DrawBitmap(bitmap, (size.x - bitmap.GetWidth()) / 2, (size.y - bitmap.GetHeight()) / 2, false);
    }
}

WxTextRadioButton::WxTextRadioButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : WxClickToCheckControl(parent, id, pos, size, "check") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

WxPictureArea::WxPictureArea(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE) {
    Bind(wxEVT_PAINT, &WxPictureArea::OnPaint, this);
}

void WxPictureArea::OnPaint(wxPaintEvent&) {
    // Created before the early return because wxWidgets requires a wxPaintDC in every paint
    // handler, even one that draws nothing.
    wxPaintDC dc(this);
    if (!bitmap_.IsOk()) return;
    const wxSize size = GetClientSize();
    dc.DrawBitmap(bitmap_, (size.x - bitmap_.GetWidth()) / 2, (size.y - bitmap_.GetHeight()) / 2, true);
}

wxVisualAttributes WxClickToCheckControl::GetDefaultAttributes() const {
    // The lambda names wxControl's version explicitly; a plain virtual call would come back into
    // this method.
    return WxSharedDefaultAttributes(this, [this] { return wxControl::GetDefaultAttributes(); });
}

wxVisualAttributes WxPictureArea::GetDefaultAttributes() const {
    return WxSharedDefaultAttributes(this, [this] { return wxControl::GetDefaultAttributes(); });
}
