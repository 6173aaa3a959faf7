// The toolkit's spin edit: a borderless text field beside a painted column
// of two arrow buttons, inside a painted frame. Numbers are formatted and
// read without the process locale.
#include "toolkit/WxSpinEdit.h"

#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDialog.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Reads the number a text begins with and ignores the rest, so "12.5 mm" gives 12.5. Text without
// a leading number gives 0, which the callers then clamp into the range.
double LeadingNumber(const wxString& text) {
    const std::string s = text.utf8_string();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // std::from_chars skips no blanks and refuses a plus sign, so both are stepped over by hand.
    if (i < s.size() && s[i] == '+') ++i;
    double value = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::fixed);
    // from_chars also accepts "inf" and "nan"; a NaN would pass through std::clamp unchanged, so
    // neither is let out.
    if (r.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

// Writes the value with exactly the given digits after the point; a number too long for the buffer
// becomes "0". to_chars adds no terminator, hence the explicit length.
wxString FixedText(double value, int digits) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    if (r.ec != std::errc()) return "0";
    return wxString::FromAscii(buffer, r.ptr - buffer);
}

}  // namespace

WxSpinEdit::WxSpinEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS, wxDefaultValidator, "spinEdit") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The size here is provisional, PlaceField sets the real one. Without wxTE_PROCESS_ENTER the
    // field would not report Return.
    text_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(1, 1), wxSize(1, 1),
                           wxBORDER_NONE | wxTE_RIGHT | wxTE_PROCESS_ENTER);
    PlaceField();
    Bind(wxEVT_PAINT, &WxSpinEdit::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &WxSpinEdit::OnLeftDown, this);
    // The second of two quick clicks arrives as a double click, so without this binding fast
    // clicking on an arrow would lose steps.
    Bind(wxEVT_LEFT_DCLICK, &WxSpinEdit::OnLeftDown, this);
    text_->Bind(wxEVT_KEY_DOWN, &WxSpinEdit::OnFieldKeyDown, this);
    text_->Bind(wxEVT_KEY_UP, &WxSpinEdit::OnFieldKeyUp, this);
    text_->Bind(wxEVT_TEXT_ENTER, &WxSpinEdit::OnFieldEnter, this);
    text_->Bind(wxEVT_KILL_FOCUS, &WxSpinEdit::OnFieldFocusLost, this);
    ShowValue();
}

// Three fifths of the height, held between 7 and 13: a height of 20 gives 12, a height of 30 would
// give 18 and is cut to 13.
int WxSpinEdit::ArrowWidth() const {
    const wxSize size = GetClientSize();
    // Narrow enough to leave the text most of the width, wide enough to hit.
    return std::clamp(size.y * 3 / 5, 7, 13);
}

void WxSpinEdit::PlaceField() {
    if (!text_) return;
    const wxSize size = GetClientSize();
    // Leaves the frame on the left and one free pixel before the arrow column. At 50 x 20 the
    // field covers x 1 to 35 and the column starts at 37.
    const int width = std::max(1, size.x - ArrowWidth() - 3);
    const int height = std::max(1, size.y - 2);
    text_->SetSize(1, 1, width, height);
}

void WxSpinEdit::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    PlaceField();
    Refresh();
}

wxVisualAttributes WxSpinEdit::GetDefaultAttributes() const {
    return WxSharedDefaultAttributes(this, [this] { return wxControl::GetDefaultAttributes(); });
}

bool WxSpinEdit::SetFont(const wxFont& font) {
    const bool changed = wxControl::SetFont(font);
    if (text_) text_->SetFont(font);
    return changed;
}

// The arrows are painted in another colour when disabled, so the control must be painted again.
bool WxSpinEdit::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    Refresh();
    return changed;
}

void WxSpinEdit::SetToolTip(const wxString& tip) {
    wxControl::SetToolTip(tip);
    if (text_) text_->SetToolTip(tip);
}

// Keeps shown_ equal to the field, so CommitTypedText does not take the control's own text for a
// typed one. ChangeValue sends no text event.
void WxSpinEdit::ShowValue() {
    shown_ = FixedText(value_, digits_);
    text_->ChangeValue(shown_);
}

void WxSpinEdit::SetValue(double value) {
    // The upper limit is never passed below the lower one, which std::clamp does not allow; with a
    // reversed range the value becomes min_.
    value_ = std::clamp(value, min_, std::max(min_, max_));
    ShowValue();
}

wxString WxSpinEdit::GetTextValue() const { return text_->GetValue(); }

// The text stays as given and only the value is clamped: with a range of 0 to 100, "150 mm" is
// shown but the value is 100.
void WxSpinEdit::SetTextValue(const wxString& text) {
    value_ = std::clamp(LeadingNumber(text), min_, std::max(min_, max_));
    shown_ = text;
    text_->ChangeValue(text);
}

void WxSpinEdit::SetRange(double minimum, double maximum) {
    min_ = minimum;
    max_ = maximum;
    const double clamped = std::clamp(value_, min_, std::max(min_, max_));
    // Rewrites the field only when the value has to move, so a text with a suffix survives a range
    // that still holds its value.
    if (clamped != value_) SetValue(clamped);
}

// The event carries value_, so callers set the value first.
void WxSpinEdit::SendChanged() {
    wxSpinDoubleEvent event(wxEVT_SPINCTRLDOUBLE, GetId(), value_);
    event.SetEventObject(this);
    HandleWindowEvent(event);
}

void WxSpinEdit::Step(int direction) {
    if (!IsEnabled()) return;
    // A step goes from what the field shows, typed or not.
    const double from = std::clamp(LeadingNumber(text_->GetValue()), min_, std::max(min_, max_));
    const double next = std::clamp(from + direction * step_, min_, std::max(min_, max_));
    value_ = next;
    // Replaces the text with the bare number: "7 mm" stepped up by 1 shows "8". It also updates
    // shown_, so losing the focus later does not report the step again.
    ShowValue();
    SendChanged();
}

void WxSpinEdit::CommitTypedText() {
    const wxString typed = text_->GetValue();
    if (typed == shown_) return;
    value_ = std::clamp(LeadingNumber(typed), min_, std::max(min_, max_));
    // Set before the event goes out, so Return followed by a loss of focus reports the same text
    // once.
    shown_ = typed;
    SendChanged();
}

void WxSpinEdit::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const bool dark = ToolkitIsDark();
    const bool enabled = IsEnabled();
    const wxColour field = text_->GetBackgroundColour();
    const wxColour face = dark ? wxColour(70, 70, 70) : wxColour(232, 232, 232);
    const wxColour frame = dark ? wxColour(128, 128, 128) : wxColour(160, 160, 160);
    const wxColour arrow = !enabled ? wxColour(150, 150, 150) : dark ? wxColour(230, 230, 230) : wxColour(40, 40, 40);

    dc.SetPen(wxPen(frame, 1));
    dc.SetBrush(wxBrush(field));
    dc.DrawRectangle(0, 0, size.x, size.y);

    const int aw = ArrowWidth();
    const int ax = size.x - aw - 1;
    const int half = (size.y - 2) / 2;
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(ax, 0, aw + 1, size.y);
    dc.DrawLine(ax, half + 1, size.x, half + 1);

    // Triangles as wide as the column allows, centred in each half.
    const int tw = std::max(3, (aw - 3) | 1);
    // tw is odd so that the tip sits on the middle pixel. At 50 x 20 the column is 12 wide, tw is
    // 9, th is 5, and the triangles start at y 3 and y 12.
    const int th = std::max(2, std::min((tw + 1) / 2, half - 2));
    const int cx = ax + 1 + (aw - 1) / 2;
    dc.SetPen(wxPen(arrow, 1));
    dc.SetBrush(wxBrush(arrow));
    const int upTop = 1 + (half - th) / 2;
    const wxPoint up[3] = {{cx, upTop}, {cx - tw / 2, upTop + th - 1}, {cx + tw / 2, upTop + th - 1}};
    dc.DrawPolygon(3, up);
    const int downTop = half + 2 + (size.y - half - 3 - th) / 2;
    const wxPoint down[3] = {{cx - tw / 2, downTop}, {cx + tw / 2, downTop}, {cx, downTop + th - 1}};
    dc.DrawPolygon(3, down);
}

void WxSpinEdit::OnLeftDown(wxMouseEvent& event) {
    const wxSize size = GetClientSize();
    const int ax = size.x - ArrowWidth() - 1;
    if (event.GetX() < ax) {
        text_->SetFocus();
        return;
    }
    // The middle row counts as the upper half: at a height of 20, y 10 steps up and y 11 steps
    // down.
    Step(event.GetY() <= size.y / 2 ? +1 : -1);
}

void WxSpinEdit::OnFieldKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_NUMPAD_UP: Step(+1); return;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN: Step(-1); return;
        // Other keys must go on to the field, or nothing could be typed into it.
        default: event.Skip();
    }
}

// Key releases belong to the spin edit as a whole: its item records the typed text.
void WxSpinEdit::OnFieldKeyUp(wxKeyEvent& event) {
    event.Skip();
    // Key events do not travel up to the parent window by themselves, so a copy is sent under the
    // spin edit's own id.
    wxKeyEvent forwarded(event);
    forwarded.SetEventObject(this);
    forwarded.SetId(GetId());
    HandleWindowEvent(forwarded);
}

void WxSpinEdit::OnFieldEnter(wxCommandEvent&) { CommitTypedText(); }

void WxSpinEdit::OnFieldFocusLost(wxFocusEvent& event) {
    // The native field needs to see the focus event too.
    event.Skip();
    CommitTypedText();
}
