// Dialog items: one wx control per item, chosen by the ADM item type name,
// and one interface over all of them for texts, values in units, pictures,
// geometry and the notify, draw, track and timer callbacks. The Item suite's
// table is filled at the end of this file.
#include "toolkit/WxADMItem.h"

#include "toolkit/ToolkitEnv.h"
#include "toolkit/ToolkitTestHooks.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxADMDrawer.h"
#include "toolkit/WxADMEvents.h"
#include "toolkit/WxADMList.h"
#include "toolkit/WxPaintedControls.h"
#include "toolkit/WxPopupStyle.h"
#include "toolkit/WxSpinEdit.h"
#include "toolkit/WxSuites.h"
#include "core/Units.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A static text whose first font, set as it is made, does not have GTK look
// up the label style's defaults for every text (see WxSharedDefaultAttributes).
class WxStaticLabel : public wxStaticText {
  public:
    using wxStaticText::wxStaticText;
    // The lambda names the base version outright, so the lookup does not come back into this
    // override.
    wxVisualAttributes GetDefaultAttributes() const override {
        return WxSharedDefaultAttributes(this, [this] { return wxStaticText::GetDefaultAttributes(); });
    }
};

// Maps each live control to its item, for finding the item when wx only hands over a window.
// MakeControl adds the entry and the item's destructor removes it; the map owns neither side.
// Being a function-local static, it is built on first use, whatever the order in which other
// statics are set up.
std::unordered_map<wxWindow*, WxADMItem*>& Registry() {
    static std::unordered_map<wxWindow*, WxADMItem*> items;
    return items;
}

// One row of the table that turns an item type name into the kind the rest of the code switches
// on.
struct TypeName {
    const char* name;
    WxItemKind kind;
};
// Searched from the top by WxItemKindOfTypeName. A new item type needs a row here and a case in
// MakeControl; without the row the kind is Unknown and no item is made.
const TypeName kTypeNames[] = {
    {kADMTextStaticType, WxItemKind::TextStatic},
    {kADMTextStaticMultiLineType, WxItemKind::TextStaticMultiLine},
    {kADMTextEditType, WxItemKind::TextEdit},
    {kADMTextPushButtonType, WxItemKind::TextPushButton},
    {kADMPicturePushButtonType, WxItemKind::PicturePushButton},
    {kADMTextCheckBoxType, WxItemKind::TextCheckBox},
    {kADMTextRadioButtonType, WxItemKind::TextRadioButton},
    {kADMPictureRadioButtonType, WxItemKind::PictureRadioButton},
    {kADMPictureCheckBoxType, WxItemKind::PictureCheckBox},
    {kADMPictureStaticType, WxItemKind::PictureStatic},
    {kADMUserType, WxItemKind::User},
    {kADMFrameType, WxItemKind::Frame},
    {kADMSpinEditType, WxItemKind::SpinEdit},
    {kADMPopupListType, WxItemKind::PopupList},
    {kADMTextEditPopupType, WxItemKind::TextEditPopup},
    {kADMListBoxType, WxItemKind::ListBox},
    {kADMScrollbarType, WxItemKind::Scrollbar},
    {kADMSliderType, WxItemKind::Slider},
};

// These are the same two-letter endings that UnitsTextToFloat looks for, so text written by
// FloatToUnitsText can be read back in the right units. Change both together. Units outside the
// four give an empty suffix.
const char* UnitsSuffix(int32_t units) {
    switch (units) {
        case kADMPointUnits: return "pt";
        case kADMInchUnits: return "in";
        case kADMMillimeterUnits: return "mm";
        case kADMCentimeterUnits: return "cm";
        default: return "";
    }
}

// Fixed-point text of a value, locale-free.
std::string FixedText(double value, int decimals) {
    // Room for the sign, the digits before the point and the decimals together. FixedText(2.5, 3)
    // gives "2.500"; a negative decimal count is taken as 0.
    char buffer[64];
    auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    // to_chars reports an error when the text does not fit the buffer, and the value then shows as
    // "0".
    if (r.ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the length has to come from r.ptr.
    return std::string(buffer, r.ptr);
}

// Reads the whole number at the start of a text and ignores what follows: "72 pt" gives 72, "
// -7.9" gives -7, "abc" gives 0. Values beyond the int32_t range come back as the nearest limit.
int32_t LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // The increment inside the comparison steps over the sign, so the digit loop starts at the
    // first digit.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        any = true;
        // Stops adding digits once v has reached 4000000000, which is already beyond int32_t. The
        // largest v possible is 39999999999, from 3999999999 and one more 9, so the long long
        // cannot overflow however many digits follow. The remaining digits are still stepped over.
        if (v < 4000000000LL) v = v * 10 + (text[i] - '0');
        ++i;
    }
    // A sign alone, or no digit at all, counts as 0.
    if (!any) return 0;
    if (negative) v = -v;
    // Clamping comes after the sign is applied, because the negative limit reaches one further
    // than the positive one.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// A fully transparent bitmap: "empty" rather than whatever memory held.
wxBitmap EmptyBitmap(const wxSize& size) {
    // wxImage needs at least one pixel each way, so an item with an empty rectangle still gets a
    // valid bitmap.
    wxImage image(std::max(1, size.x), std::max(1, size.y), true);
    image.InitAlpha();
    // InitAlpha starts the alpha channel as opaque; the fill is what makes the picture
    // transparent.
    std::fill_n(image.GetAlpha(), image.GetWidth() * image.GetHeight(), static_cast<unsigned char>(0));
    return wxBitmap(image);
}

}  // namespace

// Exact, case-sensitive match. A null or unlisted name gives Unknown, for which MakeControl makes
// no control.
WxItemKind WxItemKindOfTypeName(const char* itemType) {
    if (!itemType) return WxItemKind::Unknown;
    for (const TypeName& t : kTypeNames)
        if (std::strcmp(t.name, itemType) == 0) return t.kind;
    return WxItemKind::Unknown;
}

// Item values and limits are kept in points, and this is the way in from what the user sees.
// Points, no units and codes not listed pass through unchanged.
double WxUnitsToPoints(double value, int32_t units) {
    switch (units) {
        case kADMInchUnits: return value * kPointsPerInch;
        case kADMMillimeterUnits: return value * kPointsPerMillimetre;
        case kADMCentimeterUnits: return value * kPointsPerCentimetre;
        default: return value;
    }
}

// The inverse of WxUnitsToPoints, used wherever a stored value or limit is shown or handed to a
// control. Both functions must cover the same unit codes, or a value would change on its way out
// and back.
double WxPointsToUnits(double value, int32_t units) {
    switch (units) {
        case kADMInchUnits: return value * kInchesPerPoint;
        case kADMMillimeterUnits: return value * kMillimetresPerPoint;
        case kADMCentimeterUnits: return value * kCentimetresPerPoint;
        default: return value;
    }
}

// Reads the number at the start of a text: "12.5 mm" gives 12.5, "-.5" gives -0.5, "+3" gives 3.
// Anything that does not start with a number gives 0, so a caller cannot tell "0" from unreadable
// text.
double WxLeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (i < text.size() && text[i] == '+') ++i;
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (i >= text.size()) return 0;
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // A minus or point must be followed by a digit or a point. That lets "-.5" through and stops
    // "-inf". A text such as "-." also gets past, but from_chars then finds no number and the
    // result is 0.
    const bool startsNumber =
        (c >= '0' && c <= '9') || ((c == '-' || c == '.') && ((next >= '0' && next <= '9') || next == '.'));
    if (!startsNumber) return 0;
    double value = 0;
    // The fixed format takes no exponent, so "1e3" reads as 1 and the rest is ignored, as a unit
    // suffix would be.
    auto r = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
    // Covers text without a number and numbers out of range for a double.
    if (r.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

// Null for a window that is not an item's control, and for one whose item is being destroyed,
// since the destructor takes the entry out first.
WxADMItem* WxItemOfControl(wxWindow* control) {
    auto& items = Registry();
    auto it = items.find(control);
    return it == items.end() ? nullptr : it->second;
}

// A constructor cannot return failure, so a missing dialog or unknown type shows as an item
// without a control. WxADMCreateItem checks for that and deletes the item.
WxADMItem::WxADMItem(WxADMDialog* dialog, int32_t itemID, const char* itemType, const ADMRect& bounds,
                     ADMUserData userData)
    : userData_(userData), itemType_(itemType ? itemType : ""), kind_(WxItemKindOfTypeName(itemType)) {
    if (dialog) pluginRef_ = dialog->ADM_GetPluginRef();
    MakeControl(dialog, itemID, bounds);
}

// Takes apart what MakeControl and ADM_CreateTimer built. The list goes before the control it was
// made over. A running timer is stopped and deleted without a call to its abort procedure; that
// call is made only by ADM_AbortTimer.
WxADMItem::~WxADMItem() {
    delete list_;
    list_ = nullptr;
    if (timer_) {
        timer_->Stop();
        delete timer_;
        timer_ = nullptr;
    }
    if (control_) {
        // The item leaves the registry and control_ is cleared before Destroy, so code that runs
        // while the window goes away neither finds this item through its control nor reaches the
        // control through the item.
        Registry().erase(control_);
        wxWindow* control = control_;
        control_ = nullptr;
        control->Destroy();
    }
}

// Creates the one control that stands for the item and hooks the events needed whatever procedures
// are set later. The class chosen here is a contract: the other methods static_cast control_ by
// kind_ alone, so a different class for a kind means changing each switch that casts it. Without a
// dialog or a known kind, control_ stays unset.
void WxADMItem::MakeControl(WxADMDialog* dialog, int32_t itemID, const ADMRect& bounds) {
    if (!dialog || kind_ == WxItemKind::Unknown) return;
    wxWindow* parent = dialog;
    // With the unique-id code wx picks the id itself; GetID then reports the one wx chose.
    const wxWindowID id = itemID == kADMUniqueItemID ? wxID_ANY : itemID;
    const wxPoint pos(bounds.left, bounds.top);
    const wxSize size(bounds.right - bounds.left, bounds.bottom - bounds.top);
    switch (kind_) {
        case WxItemKind::TextStatic: {
            // The hint holds only for a text being made now: 1 centres, 2 aligns right, anything
            // else left. ADM_SetJustify can change it later.
            const int32_t hint = ToolkitTextAlignmentHint();
            const long align = hint == 1 ? wxALIGN_CENTRE : hint == 2 ? wxALIGN_RIGHT : wxALIGN_LEFT;
            // wxST_NO_AUTORESIZE keeps the rectangle the dialog asked for when a new label is set;
            // without it the control would shrink or grow to fit the text.
            control_ = new WxStaticLabel(parent, id, wxEmptyString, pos, size, align | wxST_NO_AUTORESIZE);
            break;
        }
        case WxItemKind::TextStaticMultiLine:
            // A read-only text field rather than a label, so that long text wraps and can scroll
            // inside the item's rectangle.
            control_ =
                new wxTextCtrl(parent, id, wxEmptyString, pos, size, wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE);
            break;
        case WxItemKind::TextEdit: control_ = new wxTextCtrl(parent, id, wxEmptyString, pos, size); break;
        case WxItemKind::TextPushButton: control_ = new wxButton(parent, id, wxEmptyString, pos, size); break;
        case WxItemKind::PicturePushButton:
            control_ = new wxButton(parent, id, wxEmptyString, pos, size, wxBORDER_NONE | wxBU_NOTEXT);
            break;
        case WxItemKind::TextCheckBox:
            control_ = new wxCheckBox(parent, id, wxEmptyString, pos, size);
            CompactCheckBox(control_);
            break;
        case WxItemKind::TextRadioButton: control_ = new WxTextRadioButton(parent, id, pos, size); break;
        case WxItemKind::PictureRadioButton:
            control_ = new wxBitmapRadioButton(parent, id, wxEmptyString, pos, size);
            break;
        case WxItemKind::PictureCheckBox:
            control_ = new wxBitmapToggleButton(parent, id, EmptyBitmap(size), pos, size);
            break;
        case WxItemKind::PictureStatic:
        case WxItemKind::User: control_ = new WxPictureArea(parent, id, pos, size); break;
        case WxItemKind::Frame:
            // A frame one pixel or less in either direction is a separator line, painted by
            // OnPaintFrame on a picture area. A 200 by 1 frame becomes such a line; a 200 by 80
            // frame becomes a static box with a title.
            if (size.x > 1 && size.y > 1) control_ = new wxStaticBox(parent, id, wxEmptyString, pos, size);
            else control_ = new WxPictureArea(parent, id, pos, size);
            break;
        case WxItemKind::SpinEdit: {
            control_ = new WxSpinEdit(parent, id, pos, size);
            break;
        }
        case WxItemKind::PopupList:
            // A choice, not a read-only combo box: wxGTK shows the latter as a text field.
            control_ = new wxChoice(parent, id, pos, size);
            CompactPopup(control_);
            break;
        case WxItemKind::TextEditPopup:
            // wxTE_PROCESS_ENTER is needed for the wxEVT_TEXT_ENTER event that HookNotifyEvents
            // binds; without it Enter would not notify.
            control_ = new wxComboBox(parent, id, wxEmptyString, pos, size, 0, nullptr, wxTE_PROCESS_ENTER);
            break;
        case WxItemKind::ListBox: control_ = new MyListCtrl(parent, id, pos, size); break;
        case WxItemKind::Scrollbar:
            // The longer side gives the direction; a square bar is vertical.
            control_ = new wxScrollBar(parent, id, pos, size, size.y >= size.x ? wxSB_VERTICAL : wxSB_HORIZONTAL);
            break;
        case WxItemKind::Slider: {
            // Value and range here are only a start; ApplyRange replaces the range as soon as a
            // limit is set.
            auto* slider = new wxSlider(parent, id, 254, 2, 254, pos, size, wxSL_HORIZONTAL);
            slider->SetPageSize(1);
            control_ = slider;
            break;
        }
        case WxItemKind::Unknown: break;
    }
    if (!control_) return;
    // Only these kinds hold entries. The list wrapper works on the same control, and the
    // destructor deletes it.
    if (kind_ == WxItemKind::PopupList || kind_ == WxItemKind::TextEditPopup || kind_ == WxItemKind::ListBox)
        list_ = new WxADMList(control_);
    // Static texts with an id of 1000 or more keep the font wx gave them; everything else starts
    // in the small system font until ADM_SetFont is called.
    if (!(kind_ == WxItemKind::TextStatic && itemID >= 1000)) control_->SetFont(WxSmallSystemFont());
    Registry()[control_] = this;
    // Both crossings go to one handler, which keeps pointerInside_ for ADM_SetTipString.
    control_->Bind(wxEVT_ENTER_WINDOW, &WxADMItem::OnPointerCrossing, this);
    control_->Bind(wxEVT_LEAVE_WINDOW, &WxADMItem::OnPointerCrossing, this);
    // The toolkit paints text radio buttons and separator lines itself.
    if (kind_ == WxItemKind::TextRadioButton ||
        (kind_ == WxItemKind::Frame && dynamic_cast<WxPictureArea*>(control_))) {
        // paintHooked_ records that the paint handler is bound, so ADM_SetDrawProc does not bind
        // it a second time. The dynamic_cast above tells a separator line from a static box, as
        // both are of kind Frame.
        control_->Bind(wxEVT_PAINT, &WxADMItem::OnPaintDraw, this);
        paintHooked_ = true;
    }
    // Bound even without a notify procedure, because OnSpinChanged also clamps the value and
    // writes the unit suffix back into the field.
    if (kind_ == WxItemKind::SpinEdit) {
        control_->Bind(wxEVT_SPINCTRLDOUBLE, &WxADMItem::OnSpinChanged, this);
        control_->Bind(wxEVT_KEY_UP, &WxADMItem::OnSpinKeyUp, this);
    }
}

// ---- Geometry ----------------------------------------------------------------

void WxADMItem::ADM_GetBoundsRect(ADMRect* rect) const {
    // Right and bottom are the last pixels inside the item, not the first ones outside. A control
    // at (10, 20) of 100 by 30 pixels gives {10, 20, 109, 49}.
    if (!rect) return;
    if (!control_) {
        *rect = {0, 0, 0, 0};
        return;
    }
    const wxRect r = control_->GetRect();
    *rect = {r.x, r.y, r.x + r.width - 1, r.y + r.height - 1};
}

// Takes the inclusive rectangle that ADM_GetBoundsRect returns: {10, 20, 109, 49} gives a width of
// 109 - 10 + 1 = 100. A spin edit is only moved and keeps the size it has.
void WxADMItem::ADM_SetBoundsRect(const ADMRect& rect) {
    if (!control_) return;
    if (kind_ == WxItemKind::SpinEdit) control_->Move(rect.left, rect.top);
    else control_->SetSize(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
    control_->Refresh();
}

void WxADMItem::ADM_Enable(bool enable) {
    if (!control_) return;
    control_->Enable(enable);
    if (kind_ == WxItemKind::TextRadioButton || kind_ == WxItemKind::PictureRadioButton) {
        // Force a repaint even when the state does not change.
        control_->Enable(!enable);
        // wx's Enable returns early when the state is already the one asked for, so the state is
        // flipped and then put back. The control ends in the state the caller wanted.
        control_->Enable(enable);
        control_->Refresh();
    }
}

// ---- Texts ---------------------------------------------------------------------

void WxADMItem::ADM_SetText(const char* text) { ADM_SetTextW(ToolkitDecodeText(text)); }

// Puts a text into whatever the control has for one; kinds without a text ignore it. Fields use
// ChangeValue, which sends no text event, so setting a text from the program does not look like
// typing. ADM_SetFloatValue and ADM_SetIntValue end here too, with the number as text.
void WxADMItem::ADM_SetTextW(const wxString& text) {
    if (!control_) return;
    const wxRect before = control_->GetRect();
    switch (kind_) {
        case WxItemKind::TextStatic:
        case WxItemKind::TextPushButton:
        case WxItemKind::TextCheckBox:
        case WxItemKind::TextRadioButton:
        case WxItemKind::Frame:
        // SetLabelText shows an ampersand as it is instead of turning it into a keyboard shortcut;
        // GetLabelText in ADM_GetTextW is its counterpart.
        case WxItemKind::Slider: static_cast<wxControl*>(control_)->SetLabelText(text); break;
        case WxItemKind::TextEdit: static_cast<wxTextCtrl*>(control_)->ChangeValue(text); break;
        case WxItemKind::TextStaticMultiLine: {
            auto* field = static_cast<wxTextCtrl*>(control_);
            field->ChangeValue(text);
            field->Enable(false);
            // The appearance is asked for on each call, so after a switch between light and dark
            // the colours follow with the next text.
            const bool dark = ToolkitIsDark();
            field->SetForegroundColour(dark ? *wxWHITE : *wxBLACK);
            field->SetBackgroundColour(dark ? wxColour(38, 38, 38) : wxColour(230, 230, 230));
            break;
        }
        case WxItemKind::SpinEdit: static_cast<WxSpinEdit*>(control_)->SetTextValue(text); break;
        case WxItemKind::PopupList: {
            // A popup cannot show a text it does not hold. The first entry equal to the text is
            // selected, and with no match the selection stays as it was.
            auto* combo = static_cast<wxChoice*>(control_);
            const int n = static_cast<int>(combo->GetCount());
            for (int i = 0; i < n; ++i)
                if (combo->GetString(i) == text) {
                    combo->SetSelection(i);
                    break;
                }
            break;
        }
        case WxItemKind::TextEditPopup: static_cast<wxComboBox*>(control_)->ChangeValue(text); break;
        default: break;
    }
    // Setting a label can make wx resize the control. The item's rectangle belongs to the dialog
    // layout, so it is put back.
    if (control_->GetRect() != before) control_->SetSize(before);
    // Controls painted by OnPaintDraw show the new label only when they are painted again.
    if (paintHooked_) control_->Refresh();
}

// The reading side of ADM_SetTextW. Kinds not listed, such as sliders and picture items, give an
// empty string, which the number readers turn into 0.
wxString WxADMItem::ADM_GetTextW() const {
    if (!control_) return wxString();
    switch (kind_) {
        case WxItemKind::TextStatic:
        case WxItemKind::TextPushButton:
        case WxItemKind::TextCheckBox:
        case WxItemKind::TextRadioButton:
        case WxItemKind::Frame: return static_cast<wxControl*>(control_)->GetLabelText();
        case WxItemKind::TextEdit:
        case WxItemKind::TextStaticMultiLine: return static_cast<wxTextCtrl*>(control_)->GetValue();
        case WxItemKind::SpinEdit: return static_cast<WxSpinEdit*>(control_)->GetTextValue();
        case WxItemKind::PopupList: return static_cast<wxChoice*>(control_)->GetStringSelection();
        case WxItemKind::TextEditPopup: return static_cast<wxComboBox*>(control_)->GetValue();
        default: return wxString();
    }
}

// Encodes the same text ADM_GetTextW returns, so both forms agree. ADM_GetFloatValue reads the
// value through here as well.
void WxADMItem::ADM_GetText(char* text, int32_t maxLength) const {
    ToolkitCopyOut(ToolkitEncodeText(ADM_GetTextW()), text, maxLength);
}

void WxADMItem::ADM_SetTipString(const char* tip) {
    if (!control_) return;
    const wxString text = ToolkitDecodeText(tip);
    // GTK pops a changed tip up at once under a pointer resting on the item
    // (a button that changes its tip when clicked), over the items below it;
    // the new tip waits until the pointer has left.
    if (pointerInside_ && text != control_->GetToolTipText()) {
        // Only the newest tip is kept; setting another one while the pointer stays inside replaces
        // it.
        pendingTip_ = text;
        tipPending_ = true;
        return;
    }
    // Drops a tip still waiting. If the tip was changed from A to B under the pointer and is then
    // set back to A, this keeps B from appearing once the pointer leaves.
    tipPending_ = false;
    control_->SetToolTip(text);
}

// Keeps track of whether the pointer is over the control, and on leaving hands over the tip that
// ADM_SetTipString held back. The event is skipped first, so the control's own hover handling goes
// on.
void WxADMItem::OnPointerCrossing(wxMouseEvent& event) {
    event.Skip();
    pointerInside_ = event.GetEventType() == wxEVT_ENTER_WINDOW;
    if (pointerInside_ || !tipPending_ || !control_) return;
    tipPending_ = false;
    control_->SetToolTip(pendingTip_);
}

// A tip still waiting is reported as the current one, so a caller reads back what it has just set.
void WxADMItem::ADM_GetTipString(char* tip, int32_t maxLength) const {
    const wxString text = tipPending_ ? pendingTip_ : control_ ? control_->GetToolTipText() : wxString();
    ToolkitCopyOut(ToolkitEncodeText(text), tip, maxLength);
}

void WxADMItem::ADM_SetFont(int32_t font) {
    if (control_) control_->SetFont(WxADMFont(font));
}

// The code is worked out from the font's point size, not remembered: 2 when the size equals that
// of font 2, otherwise 0. Other codes passed to ADM_SetFont are not told apart.
int32_t WxADMItem::ADM_GetFont() const {
    return control_ && control_->GetFont().GetPointSize() == WxADMFont(2).GetPointSize() ? 2 : 0;
}

void WxADMItem::ADM_SetJustify(int32_t justify) {
    justify_ = justify;
    if (!control_) return;
    // Only the alignment changes: replacing the whole style would also drop
    // what makes a field multi-line or read-only.
    long style = control_->GetWindowStyleFlag() & ~(wxALIGN_RIGHT | wxALIGN_CENTRE_HORIZONTAL);
    // 2 is right and 1 is centre. Left needs no flag, because wxALIGN_LEFT is zero and the two
    // other bits have just been cleared.
    if (justify == 2) style |= wxALIGN_RIGHT;
    else if (justify == 1) style |= wxALIGN_CENTRE_HORIZONTAL;
    control_->SetWindowStyleFlag(style);
    control_->Refresh();
}

// ---- Values --------------------------------------------------------------------

void WxADMItem::ADM_SetBooleanValue(bool value) {
    // Kinds without an on/off state ignore the call. wx sends no event for a value set this way,
    // so the notify procedure does not run.
    if (!control_) return;
    switch (kind_) {
        case WxItemKind::TextCheckBox: static_cast<wxCheckBox*>(control_)->SetValue(value); break;
        // Both radio controls are reached through their common base class, so a replacement for
        // either must derive from it too.
        case WxItemKind::TextRadioButton:
        case WxItemKind::PictureRadioButton: static_cast<WxClickToCheckControl*>(control_)->SetValue(value); break;
        case WxItemKind::PictureCheckBox: static_cast<wxBitmapToggleButton*>(control_)->SetValue(value); break;
        default: break;
    }
}

bool WxADMItem::ADM_GetBooleanValue() const {
    if (!control_) return false;
    switch (kind_) {
        case WxItemKind::TextCheckBox: return static_cast<wxCheckBox*>(control_)->GetValue();
        case WxItemKind::TextRadioButton:
        case WxItemKind::PictureRadioButton: return static_cast<WxClickToCheckControl*>(control_)->GetValue();
        case WxItemKind::PictureCheckBox: return static_cast<wxBitmapToggleButton*>(control_)->GetValue();
        default: return false;
    }
}

// Sets a whole number as the item shows it, not converted from points. Each kind has its own
// route: a position for sliders and scroll bars, a value for spin edits, and plain digits for
// everything with a text.
void WxADMItem::ADM_SetIntValue(int32_t value) {
    if (!control_) return;
    if (kind_ == WxItemKind::Slider) {
        static_cast<wxSlider*>(control_)->SetValue(value);
        return;
    }
    // A scroll bar's value is its position, as a real one's.
    if (kind_ == WxItemKind::Scrollbar) {
        // Going through the float setter gives scroll bars the clamping to the item's limits.
        ADM_SetFloatValue(static_cast<float>(value));
        return;
    }
    if (kind_ == WxItemKind::SpinEdit) {
        auto* spin = static_cast<WxSpinEdit*>(control_);
        // A whole number also drops the decimals for later values, since ADM_SetFloatValue takes
        // the digits from precision_. Clearing typedText_ keeps OnSpinChanged from putting older
        // typed text over this value.
        precision_ = 0;
        spin->SetDigits(0);
        typedText_ = false;
        spin->SetValue(value);
        return;
    }
    // Sixteen bytes are enough for the longest value, "-2147483648" with 11 characters. There is
    // no terminating zero, so the length is passed along.
    char buffer[16];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    ADM_SetTextW(wxString::FromAscii(buffer, r.ptr - buffer));
}

// Position for sliders and scroll bars. Other kinds give the number in their text, cut off at the
// point and left in the units shown: "3.9 mm" gives 3.
int32_t WxADMItem::ADM_GetIntValue() const {
    if (kind_ == WxItemKind::Slider && control_) return static_cast<wxSlider*>(control_)->GetValue();
    if (kind_ == WxItemKind::Scrollbar && control_) return static_cast<wxScrollBar*>(control_)->GetThumbPosition();
    return LeadingInteger(ADM_GetTextW().utf8_string());
}

// Turns a value in points into the text shown: the number in the item's units, a space and the
// suffix. With precision_ 3 in points, 2.5 becomes "2.500" and then "2.5 pt", while 12 becomes "12
// pt". Without known units the text ends in the space.
wxString WxADMItem::FloatToUnitsText(float value) const {
    const double converted = WxPointsToUnits(static_cast<double>(value), units_);
    std::string text;
    // Whole numbers are written without a point, so the trimming below has nothing to do for them.
    if (converted == std::trunc(converted)) {
        text = FixedText(converted, 0);
    } else {
        text = FixedText(converted, precision_);
        const std::size_t dot = text.find('.');
        if (dot != std::string::npos) {
            // Cuts trailing zeros but never goes past the point, so zeros in front of it are kept.
            std::size_t end = text.size();
            while (end > dot + 1 && text[end - 1] == '0') --end;
            // Nothing but zeros stood after the point, so the point goes too: 3.001 with two
            // decimals is "3.00" and ends as "3".
            if (end == dot + 1) end = dot;
            text.resize(end);
        }
    }
    // A small negative value can round to nothing: -0.001 with two decimals gives "-0.00", trimmed
    // to "-0".
    if (text == "-0") text = "0";
    text += ' ';
    text += UnitsSuffix(units_);
    return wxString::FromAscii(text.c_str());
}

// The way back from text to points. A suffix in the text wins over the item's own units, so "10
// mm" typed into an item showing inches means ten millimetres. ADM_SetUnits relies on this to read
// text written before the change.
float WxADMItem::UnitsTextToFloat(const wxString& text) const {
    const std::string s = text.utf8_string();
    const double number = WxLeadingNumber(s);
    int32_t units = units_;
    // The suffix must be the last two characters, in lower case, with something in front of it.
    // Otherwise the item's units apply.
    if (s.size() > 2) {
        const std::string tail = s.substr(s.size() - 2);
        if (tail == "mm") units = kADMMillimeterUnits;
        else if (tail == "cm") units = kADMCentimeterUnits;
        else if (tail == "in") units = kADMInchUnits;
        else if (tail == "pt") units = kADMPointUnits;
    }
    return static_cast<float>(WxUnitsToPoints(number, units));
}

void WxADMItem::ADM_SetFloatValue(float value) {
    // value, min_ and max_ are all in points, so the comparison comes before any conversion. If
    // the limits cross, the upper one wins, since it is applied last.
    if (value < min_) value = min_;
    if (value > max_) value = max_;
    if (!control_) return;
    if (kind_ == WxItemKind::SpinEdit) {
        auto* spin = static_cast<WxSpinEdit*>(control_);
        // The digits are set before the value, so the value is shown with the right number of
        // decimals from the start.
        spin->SetDigits(precision_ < 0 ? 0 : precision_);
        // A value set by the program takes the place of text typed earlier; with the flag left on,
        // the next spin event would bring that text back.
        typedText_ = false;
        spin->SetValue(WxPointsToUnits(value, units_));
    } else if (kind_ == WxItemKind::Scrollbar || kind_ == WxItemKind::Slider) {
        double position = value;
        // At the maximum the position is rounded up, as ApplyRange rounds up a scroll bar's range.
        // A maximum of 100.5 gives a range and position of 101, so the thumb reaches the end; a
        // whole 100 stays 100. Other values are cut to whole positions.
        if (value == max_) position = std::trunc(static_cast<double>(value) + 0.9999);
        const int p = static_cast<int>(position);
        if (kind_ == WxItemKind::Slider) static_cast<wxSlider*>(control_)->SetValue(p);
        else static_cast<wxScrollBar*>(control_)->SetThumbPosition(p);
    }
    // Adds the text with its unit suffix. For a spin edit it follows SetValue, so the field ends
    // up showing the suffix and not the bare number.
    ADM_SetTextW(FloatToUnitsText(value));
}

// Position for sliders and scroll bars; for the rest the text is read back and converted to
// points. The text is the only store of the value, so it is no finer than what is shown: 10.26 set
// with one decimal reads back as 10.3.
float WxADMItem::ADM_GetFloatValue() const {
    if (control_ && kind_ == WxItemKind::Scrollbar)
        return static_cast<float>(static_cast<wxScrollBar*>(control_)->GetThumbPosition());
    if (control_ && kind_ == WxItemKind::Slider)
        return static_cast<float>(static_cast<wxSlider*>(control_)->GetValue());
    char buffer[128];
    ADM_GetText(buffer, sizeof buffer);
    return UnitsTextToFloat(ToolkitDecodeText(buffer));
}

// Hands the limits, kept in points, to the control in the form it needs. Must run again when a
// limit or the units change, because spin edits and sliders hold theirs in the units shown.
void WxADMItem::ApplyRange() {
    if (!control_) return;
    if (kind_ == WxItemKind::SpinEdit) {
        static_cast<WxSpinEdit*>(control_)->SetRange(WxPointsToUnits(min_, units_), WxPointsToUnits(max_, units_));
    } else if (kind_ == WxItemKind::Slider) {
        // The low end is cut off and the high end rounded up, so that limits with a fraction still
        // fit in the slider's whole steps: 254.2 gives a high end of 255.
        const int low = static_cast<int>(WxPointsToUnits(min_, units_));
        const int high = static_cast<int>(WxPointsToUnits(max_, units_) + 0.9999);
        static_cast<wxSlider*>(control_)->SetRange(low, high);
    } else if (kind_ == WxItemKind::Scrollbar) {
        // A scroll bar starts at 0, so only the maximum counts for its range. The thumb size is 0
        // and the large increment is the page step; the position is read back from the bar to keep
        // it.
        auto* bar = static_cast<wxScrollBar*>(control_);
        bar->SetScrollbar(bar->GetThumbPosition(), 0, static_cast<int>(static_cast<double>(max_) + 0.9999),
                          static_cast<int>(largeIncrement_));
    }
}

void WxADMItem::ADM_SetMinFloatValue(float value) {
    min_ = value;
    // A scroll bar's range does not use the minimum. It still counts, through the clamping in
    // ADM_SetFloatValue.
    if (kind_ != WxItemKind::Scrollbar) ApplyRange();
}

void WxADMItem::ADM_SetMaxFloatValue(float value) {
    max_ = value;
    ApplyRange();
}

// The step is given in points and handed to the spin edit in the units shown. Other kinds only
// remember it.
void WxADMItem::ADM_SetSmallIncrement(float value) {
    smallIncrement_ = value;
    if (control_ && kind_ == WxItemKind::SpinEdit)
        static_cast<WxSpinEdit*>(control_)->SetIncrement(WxPointsToUnits(value, units_));
}

void WxADMItem::ADM_SetLargeIncrement(float value) {
    largeIncrement_ = value;
    if (control_ && kind_ == WxItemKind::Scrollbar) {
        auto* bar = static_cast<wxScrollBar*>(control_);
        // SetScrollbar takes all four settings at once; the first three are read back from the bar
        // so that only the page step changes.
        bar->SetScrollbar(bar->GetThumbPosition(), bar->GetThumbSize(), bar->GetRange(), static_cast<int>(value));
    }
}

// units_ changes first, yet the value survives, because ADM_GetFloatValue reads the suffix still
// in the text. With "1 in" shown and millimetres asked for, the text is read as one inch and
// written again as its length in millimetres. Text without a suffix is taken to be in the new
// units already. Units 0 leave the text alone.
void WxADMItem::ADM_SetUnits(int32_t units) {
    units_ = units;
    if (units != 0) ADM_SetFloatValue(ADM_GetFloatValue());
    ApplyRange();
}

// The value is written again so that the text takes the new number of decimals. It is read from
// that text, so digits lost to a lower precision do not come back with a higher one.
void WxADMItem::ADM_SetPrecision(int32_t precision) {
    precision_ = precision;
    ADM_SetFloatValue(ADM_GetFloatValue());
}

// ---- Pictures and cursors ------------------------------------------------------

void WxADMItem::ApplyPicture(int which, int32_t id) {
    // `which` picks the state: 0 normal, 1 selected or pressed, anything else disabled. Id 0 means
    // no picture and leaves the present one in place.
    if (!control_ || id == 0) return;
    switch (kind_) {
        case WxItemKind::PicturePushButton:
        case WxItemKind::PictureCheckBox:
        case WxItemKind::PictureRadioButton:
        case WxItemKind::PictureStatic: break;
        default: return;
    }
    const wxBitmap picture = ToolkitLoadPicture(pluginRef_, id);
    // A picture that does not load leaves the old one on show, although the caller has already
    // stored the new id.
    if (!picture.IsOk()) return;
    if (kind_ == WxItemKind::PicturePushButton || kind_ == WxItemKind::PictureCheckBox) {
        // wxAnyButton is the common base of push and toggle buttons and carries the bitmaps for
        // each state, so one cast serves both kinds.
        auto* button = static_cast<wxAnyButton*>(control_);
        if (which == 0) {
            button->SetBitmap(picture, wxLEFT);
        } else if (which == 1) {
            button->SetBitmapPressed(picture);
        } else {
            button->SetBitmapDisabled(picture);
        }
    } else if (kind_ == WxItemKind::PictureRadioButton) {
        auto* radio = static_cast<wxBitmapRadioButton*>(control_);
        if (which == 0) radio->SetBitmap(picture);
        else if (which == 1) radio->SetBitmapSelected(picture);
        else radio->SetBitmapDisabled(picture);
    } else {
        // A picture area has a single bitmap, so the state does not matter here.
        static_cast<WxPictureArea*>(control_)->SetBitmap(picture);
    }
}

// The id is stored before the picture is loaded, so reading it back gives what was asked for even
// when nothing could be shown. The two setters below work the same way.
void WxADMItem::ADM_SetPictureID(int32_t id) {
    pictureID_ = id;
    ApplyPicture(0, id);
}
void WxADMItem::ADM_SetSelectedPictureID(int32_t id) {
    selectedPictureID_ = id;
    ApplyPicture(1, id);
}
void WxADMItem::ADM_SetDisabledPictureID(int32_t id) {
    disabledPictureID_ = id;
    ApplyPicture(2, id);
}

// A null plug-in means the item's own. When the cursor cannot be loaded the control keeps the one
// it has, but the id is remembered.
void WxADMItem::ADM_SetCursorID(ADMPluginRef plugin, int32_t id) {
    cursorID_ = id;
    if (!control_) return;
    const wxCursor cursor = ToolkitLoadCursor(plugin ? plugin : pluginRef_, id);
    if (cursor.IsOk()) control_->SetCursor(cursor);
}

// ---- Notification ----------------------------------------------------------------

void WxADMItem::Notify() {
    // The single exit to the notify procedure, whatever event led here. The notifier names the
    // same type each time, so a procedure learns what changed by asking the item and not from the
    // type.
    if (!notifyProc_) return;
    WxADMNotifier notifier(this, kADMUserChangedNotifier);
    notifyProc_(ToADMItem(this), ToADMNotifier(&notifier));
}

// Binds or unbinds the events that mean "the user changed this item" for each kind. One switch
// serves both directions, so the two sets cannot drift apart. notifyHooked_ stops a second
// binding, which would call the procedure twice for one event.
void WxADMItem::HookNotifyEvents(bool hook) {
    if (!control_ || hook == notifyHooked_) return;
    notifyHooked_ = hook;
    // Generic because the event tags and the handler signatures differ from kind to kind.
    auto bind = [&](const auto& type, auto handler) {
        if (hook) control_->Bind(type, handler, this);
        else control_->Unbind(type, handler, this);
    };
    switch (kind_) {
        case WxItemKind::TextStatic:
        case WxItemKind::PictureStatic:
        case WxItemKind::Frame:
        case WxItemKind::TextStaticMultiLine: bind(wxEVT_LEFT_DOWN, &WxADMItem::OnNotifyEvent); break;
        // A user item also listens for the middle button, which ADM_SendNotify uses to reach the
        // notify procedure.
        case WxItemKind::User:
            bind(wxEVT_LEFT_DOWN, &WxADMItem::OnNotifyEvent);
            bind(wxEVT_MIDDLE_DOWN, &WxADMItem::OnNotifyEvent);
            break;
        case WxItemKind::TextEdit: bind(wxEVT_CHAR, &WxADMItem::OnEditKey); break;
        case WxItemKind::TextPushButton:
        case WxItemKind::PicturePushButton: bind(wxEVT_BUTTON, &WxADMItem::OnNotifyEvent); break;
        case WxItemKind::TextCheckBox:
        case WxItemKind::PictureRadioButton: bind(wxEVT_CHECKBOX, &WxADMItem::OnNotifyEvent); break;
        // Text radio buttons need their own handler, which checks the button before the procedure
        // is told.
        case WxItemKind::TextRadioButton: bind(wxEVT_CHECKBOX, &WxADMItem::OnTextRadioClicked); break;
        case WxItemKind::PictureCheckBox: bind(wxEVT_TOGGLEBUTTON, &WxADMItem::OnNotifyEvent); break;
        case WxItemKind::SpinEdit: break;  // hooked at creation: the spin value flow runs without a procedure too
        case WxItemKind::PopupList: bind(wxEVT_CHOICE, &WxADMItem::OnNotifyEvent); break;
        case WxItemKind::TextEditPopup:
            bind(wxEVT_COMBOBOX, &WxADMItem::OnNotifyEvent);
            bind(wxEVT_TEXT_ENTER, &WxADMItem::OnNotifyEvent);
            break;
        case WxItemKind::Scrollbar:
            // Covers every way of moving a scroll bar, so one drag notifies many times, from the
            // first tracking step to the release.
            for (const auto& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                                     wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                                     wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
                bind(type, &WxADMItem::OnNotifyEvent);
            break;
        case WxItemKind::Slider:
            // A slider notifies only when a movement has ended. HookTrackEvents adds the steps in
            // between once the item is tracked.
            bind(wxEVT_SCROLL_CHANGED, &WxADMItem::OnNotifyEvent);
            bind(wxEVT_SCROLL_THUMBRELEASE, &WxADMItem::OnNotifyEvent);
            break;
        case WxItemKind::ListBox:
        case WxItemKind::Unknown: break;
    }
}

void WxADMItem::ADM_SetNotifyProc(ADMItemNotifyProc proc) {
    // Replacing one procedure by another changes no bindings, since Notify reads notifyProc_ at
    // the time of the call.
    notifyProc_ = proc;
    HookNotifyEvents(proc != nullptr);
    // The track procedure sees a click before the notification it may ask
    // for: wx calls the handler bound last first, so tracking is bound again.
    if (trackHooked_) HookTrackEvents();
}

// Notifies by sending the control the wx event a user action would cause, so the same handlers run
// as for a real change. Each event sent here must be among those bound in HookNotifyEvents or, for
// spin edits, in MakeControl. It is handled before this returns, so the procedure has run by then.
void WxADMItem::ADM_SendNotify() {
    if (!control_) return;
    const int id = control_->GetId();
    auto command = [&](wxEventType type) {
        wxCommandEvent event(type, id);
        event.SetEventObject(control_);
        // A real click carries the new state in the event, so handlers that read it get the same
        // here.
        if (type == wxEVT_CHECKBOX || type == wxEVT_TOGGLEBUTTON) event.SetInt(ADM_GetBooleanValue() ? 1 : 0);
        control_->HandleWindowEvent(event);
    };
    auto mouse = [&](wxEventType type) {
        wxMouseEvent event(type);
        event.SetId(id);
        event.SetEventObject(control_);
        control_->HandleWindowEvent(event);
    };
    switch (kind_) {
        case WxItemKind::TextStatic:
        case WxItemKind::PictureStatic:
        case WxItemKind::Frame:
        case WxItemKind::TextStaticMultiLine: mouse(wxEVT_LEFT_DOWN); break;
        // The middle button is not among the tracked events, so a sent notification does not also
        // run the track procedure as a false click. A left press would.
        case WxItemKind::User: mouse(wxEVT_MIDDLE_DOWN); break;
        case WxItemKind::TextEdit: {
            // Carries no character; it only has to reach OnEditKey.
            wxKeyEvent event(wxEVT_CHAR);
            event.SetId(id);
            event.SetEventObject(control_);
            control_->HandleWindowEvent(event);
            break;
        }
        case WxItemKind::TextPushButton:
        case WxItemKind::PicturePushButton: command(wxEVT_BUTTON); break;
        case WxItemKind::TextCheckBox:
        case WxItemKind::TextRadioButton:
        // For a text radio button this also checks it, as OnTextRadioClicked does on a click.
        case WxItemKind::PictureRadioButton: command(wxEVT_CHECKBOX); break;
        case WxItemKind::PictureCheckBox: command(wxEVT_TOGGLEBUTTON); break;
        case WxItemKind::SpinEdit: {
            auto* spin = static_cast<WxSpinEdit*>(control_);
            // Goes to OnSpinChanged, so besides notifying, the value is clamped and the text
            // written again.
            wxSpinDoubleEvent event(wxEVT_SPINCTRLDOUBLE, id, spin->GetValue());
            event.SetEventObject(control_);
            control_->HandleWindowEvent(event);
            break;
        }
        case WxItemKind::PopupList: {
            auto* popup = static_cast<wxChoice*>(control_);
            wxCommandEvent event(wxEVT_CHOICE, id);
            event.SetEventObject(control_);
            // Selection and text are filled in as wx does for a real choice.
            event.SetInt(popup->GetSelection());
            event.SetString(popup->GetStringSelection());
            control_->HandleWindowEvent(event);
            break;
        }
        case WxItemKind::TextEditPopup: {
            auto* combo = static_cast<wxComboBox*>(control_);
            wxCommandEvent event(wxEVT_COMBOBOX, id);
            event.SetEventObject(control_);
            event.SetInt(combo->GetSelection());
            event.SetString(combo->GetValue());
            control_->HandleWindowEvent(event);
            break;
        }
        case WxItemKind::Scrollbar:
        case WxItemKind::Slider: {
            wxScrollEvent event(wxEVT_SCROLL_CHANGED, id);
            event.SetEventObject(control_);
            control_->HandleWindowEvent(event);
            break;
        }
        case WxItemKind::ListBox: {
            wxListEvent event(wxEVT_LIST_ITEM_SELECTED, id);
            event.SetEventObject(control_);
            control_->HandleWindowEvent(event);
            break;
        }
        case WxItemKind::Unknown: break;
    }
}

// Notifies first and then lets the event go on, so the control's own handling and other handlers
// still see it.
void WxADMItem::OnNotifyEvent(wxEvent& event) {
    Notify();
    event.Skip();
}

// The procedure runs before the typed character reaches the field.
void WxADMItem::OnEditKey(wxKeyEvent& event) {
    // With "12" in the field and a 5 typed, the procedure still reads "12".
    Notify();
    event.Skip();
}

void WxADMItem::OnTextRadioClicked(wxCommandEvent& event) {
    // Checked before the procedure runs, so the procedure reads the new state. A click on a button
    // already checked leaves it checked.
    ADM_SetBooleanValue(true);
    Notify();
    event.Skip();
}

// Keeps the text as typed, for OnSpinChanged to take the number from when the spin event arrives.
void WxADMItem::OnSpinKeyUp(wxKeyEvent& event) {
    typedSpinText_ = static_cast<WxSpinEdit*>(control_)->GetTextValue().utf8_string();
    typedText_ = true;
    event.Skip();
}

// Runs after an arrow step, a typed value or ADM_SendNotify. The procedure is told first, then the
// value is read back and set again, which clamps it and restores the suffix. Typed text takes the
// longer way and notifies a second time: with a maximum of 100 points, typing 500 ends as "100
// pt", and the second call sees 100.
void WxADMItem::OnSpinChanged(wxEvent& event) {
    event.Skip();
    Notify();
    auto* spin = static_cast<WxSpinEdit*>(control_);
    // The flag is tested after Notify. A procedure that sets the item's value clears it, so the
    // procedure's value stands over what was typed.
    if (typedText_) {
        const double typed = WxLeadingNumber(typedSpinText_);
        typedText_ = false;
        spin->SetValue(typed);
        ADM_SetFloatValue(ADM_GetFloatValue());
        // Once more with the settled value; the flag is clear, so this ends.
        wxSpinDoubleEvent again(wxEVT_SPINCTRLDOUBLE, spin->GetId(), spin->GetValue());
        again.SetEventObject(spin);
        spin->HandleWindowEvent(again);
        return;
    }
    ADM_SetFloatValue(ADM_GetFloatValue());
}

// ---- Drawing ---------------------------------------------------------------------

void WxADMItem::ADM_SetDrawProc(ADMItemDrawProc proc) {
    // The paint handler is bound once and stays. Taking the procedure away only changes the path
    // OnPaintDraw takes, so the control goes back to its usual look with the refresh below.
    drawProc_ = proc;
    if (proc && control_ && !paintHooked_) {
        control_->Bind(wxEVT_PAINT, &WxADMItem::OnPaintDraw, this);
        paintHooked_ = true;
    }
    if (control_) control_->Refresh();
}

void WxADMItem::OnPaintDraw(wxPaintEvent& event) {
    // The draw procedure comes first, then the toolkit's own painting for text radio buttons and
    // frames. Whichever runs replaces the control's painting altogether, because the event is not
    // skipped.
    if (drawProc_) {
        wxPaintDC dc(control_);
        WxDrawBuffered(dc, control_->GetClientSize(), control_->GetBackgroundColour(), control_->GetFont(),
                       [this](WxADMDrawer* drawer) { drawProc_(ToADMItem(this), ToADMDrawer(drawer)); });
        return;
    }
    if (kind_ == WxItemKind::TextRadioButton) {
        OnPaintTextRadio(event);
        return;
    }
    if (kind_ == WxItemKind::Frame) {
        OnPaintFrame(event);
        return;
    }
    // The other kinds get here once their draw procedure has been taken away; skipping lets the
    // control paint itself.
    event.Skip();
}

void WxADMItem::OnPaintTextRadio(wxPaintEvent&) {
    wxPaintDC dc(control_);
    dc.SetBackground(wxBrush(control_->GetBackgroundColour()));
    dc.Clear();
    const bool enabled = control_->IsEnabled();
    const bool checked = ADM_GetBooleanValue();
    // Four pictures, one for each state: 9998 enabled and checked, 9999 enabled and unchecked,
    // 9996 disabled and checked, 9997 disabled and unchecked.
    const int32_t id = enabled ? (checked ? 9998 : 9999) : (checked ? 9996 : 9997);
    const wxBitmap picture = ToolkitLoadPictureFile(ToolkitPicturePathUnchecked(pluginRef_, id));
    // Circle and label share the item's vertical middle, so they read as a pair.
    const int height = control_->GetClientSize().y;
    // In an item 20 pixels high, a picture of 14 starts at (20 - 14) / 2 = 3. A picture taller
    // than the item starts at 0, so its top stays visible. Without a picture the label is still
    // drawn.
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, std::max(0, (height - picture.GetHeight()) / 2), true);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetFont(control_->GetFont());
    dc.SetTextForeground(enabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT) : wxColour(128, 128, 128));
    const wxString label = static_cast<wxControl*>(control_)->GetLabelText();
    const int textHeight = dc.GetTextExtent(label).y;
    // The label starts at a fixed distance that leaves room for the circle: 16 pixels, or 24 at a
    // scale of 1.5.
    dc.DrawText(label, static_cast<int>(16 * ToolkitScaleFactor()), (height - textHeight) / 2);
}

// Paints separator lines, and also a larger frame whose draw procedure has been taken away, which
// is why both directions are checked for size.
void WxADMItem::OnPaintFrame(wxPaintEvent&) {
    wxPaintDC dc(control_);
    dc.SetBackground(wxBrush(control_->GetBackgroundColour()));
    dc.Clear();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxSize size = control_->GetSize();
    if (ToolkitIsDark()) {
        dc.SetPen(wxPen(wxColour(128, 128, 128), 1));
        // In dark mode a width of one pixel or less gives a vertical line, a height below two a
        // horizontal one, and anything larger an outline.
        if (size.x <= 1) dc.DrawLine(0, 0, 0, size.y);
        else if (size.y >= 2) dc.DrawRectangle(0, 0, size.x, size.y);
        else dc.DrawLine(0, 0, size.x, 0);
    } else {
        dc.SetPen(wxPen(wxColour(192, 192, 192), 1));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
}

// ---- Tracking --------------------------------------------------------------------

namespace {
using MouseTag = wxEventTypeTag<wxMouseEvent>;
// Translates a plug-in's action mask into the wx events to bind. Mask 0x00040006, for example,
// gives left press, double click, left release and motion. Key events are not covered here;
// HookTrackEvents looks at their bit itself.
void TrackedMouseEvents(ADMActionMask mask, std::vector<MouseTag>& out) {
    if (mask & 0x00000004u) {
        out.push_back(wxEVT_LEFT_DOWN);
        // wx sends a double click in place of the second press, so without this every second press
        // of a quick pair would be missed.
        out.push_back(wxEVT_LEFT_DCLICK);
    }
    if (mask & 0x00040000u) out.push_back(wxEVT_LEFT_UP);
    if (mask & 0x00000010u) out.push_back(wxEVT_RIGHT_DOWN);
    if (mask & 0x00100000u) out.push_back(wxEVT_RIGHT_UP);
    // Either bit needs motion events, bound once even when both are set. OnTrackMouse then tells
    // the two apart: 0x00000002 alone lets only drags through, 0x00020000 also moves without a
    // button.
    if (mask & (0x00000002u | 0x00020000u)) out.push_back(wxEVT_MOTION);
}
// Must hold every event TrackedMouseEvents can give, because UnhookTrackEvents removes bindings by
// this list.
const MouseTag kAllTrackedMouseEvents[] = {wxEVT_LEFT_DOWN,  wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP,
                                           wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,    wxEVT_MOTION};
}  // namespace

// Unbinds the whole list and not just what mask_ names: ADM_SetMask stores the new mask before
// this runs, so the old one is no longer known. Unbinding a handler that was not bound does
// nothing.
void WxADMItem::UnhookTrackEvents() {
    if (!control_ || !trackHooked_) return;
    for (const MouseTag& type : kAllTrackedMouseEvents) control_->Unbind(type, &WxADMItem::OnTrackMouse, this);
    control_->Unbind(wxEVT_KEY_UP, &WxADMItem::OnTrackKeyUp, this);
    if (kind_ == WxItemKind::Slider)
        for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN})
            control_->Unbind(type, &WxADMItem::OnNotifyEvent, this);
    trackHooked_ = false;
}

// Starts from nothing each time, so it can be called again after a change of mask or to put
// tracking in front of notification. List boxes are left out.
void WxADMItem::HookTrackEvents() {
    UnhookTrackEvents();
    if (!control_ || !trackProc_ || kind_ == WxItemKind::ListBox) return;
    std::vector<MouseTag> types;
    TrackedMouseEvents(mask_, types);
    for (const MouseTag& type : types) control_->Bind(type, &WxADMItem::OnTrackMouse, this);
    if (mask_ & 0x80000000u) control_->Bind(wxEVT_KEY_UP, &WxADMItem::OnTrackKeyUp, this);
    // A tracked slider also notifies while it is being dragged or paged. These events go to the
    // notify procedure, not to the track procedure.
    if (kind_ == WxItemKind::Slider)
        for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN})
            control_->Bind(type, &WxADMItem::OnNotifyEvent, this);
    trackHooked_ = true;
}

// The procedure is stored first, because HookTrackEvents binds nothing without one.
void WxADMItem::ADM_SetTrackProc(ADMItemTrackProc proc) {
    trackProc_ = proc;
    if (proc) HookTrackEvents();
    else UnhookTrackEvents();
}

// Set before the track procedure, the mask is only stored and takes effect when the procedure
// arrives.
void WxADMItem::ADM_SetMask(ADMActionMask mask) {
    mask_ = mask;
    if (trackProc_) HookTrackEvents();
}

void WxADMItem::OnTrackMouse(wxMouseEvent& event) {
    // Motion without a button pressed goes through only when the mask asks for it; otherwise it is
    // left to the control.
    if (!trackProc_ || (event.GetEventType() == wxEVT_MOTION && !event.Dragging() && !(mask_ & 0x00020000u))) {
        event.Skip();
        return;
    }
    WxADMTracker tracker(this, event, 0);
    // The procedure's answer decides what happens next. True lets the event go on to the notify
    // handler and the control; false ends it here, so a press the procedure has used up does not
    // notify.
    if (trackProc_(ToADMItem(this), ToADMTracker(&tracker))) event.Skip();
}

// Plays one step of a mouse gesture on an item, with x and y in the control's own coordinates. The
// event takes the usual way through the control's handlers, so masks and procedures act as for a
// real mouse. An item that is null or has no control is ignored.
void ToolkitSendMouse(_Opaque_ADMItem* item, ToolkitMouseStep step, int x, int y, bool shift) {
    WxADMItem* it = ToWxItem(item);
    if (!it || !it->Control()) return;
    const wxEventType type = step == ToolkitMouseStep::Press  ? wxEVT_LEFT_DOWN
                             : step == ToolkitMouseStep::Drag ? wxEVT_MOTION
                                                              : wxEVT_LEFT_UP;
    wxMouseEvent event(type);
    event.SetEventObject(it->Control());
    event.SetPosition(wxPoint(x, y));
    // The button counts as held during the press and the drag. Without it a drag step would look
    // like a plain move, and OnTrackMouse would drop it unless the mask also asks for moves.
    event.SetLeftDown(step != ToolkitMouseStep::Release);
    event.SetShiftDown(shift);
    it->Control()->GetEventHandler()->ProcessEvent(event);
}

void WxADMItem::OnTrackKeyUp(wxKeyEvent& event) {
    // Skipped before the call, and the procedure's answer is not used: a key always goes on to the
    // control, unlike a mouse event.
    event.Skip();
    if (!trackProc_) return;
    WxADMTracker tracker(this, event, 0);
    trackProc_(ToADMItem(this), ToADMTracker(&tracker));
}

// ---- Timers ----------------------------------------------------------------------

ADMTimerRef WxADMItem::ADM_CreateTimer(uint32_t milliseconds, ADMItemTimerProc timerProc,
                                       ADMItemTimerAbortProc abortProc) {
    // An item has one timer at a time. The old one is aborted before the procedures are replaced,
    // so its own abort procedure is the one told.
    if (timer_) ADM_AbortTimer(reinterpret_cast<ADMTimerRef>(timer_));
    timerProc_ = timerProc;
    timerAbortProc_ = abortProc;
    timer_ = new wxTimer(this);
    // Bound to this timer's id, so ADM_AbortTimer can remove exactly this binding.
    Bind(wxEVT_TIMER, &WxADMItem::OnTimer, this, timer_->GetId());
    timer_->Start(static_cast<int>(milliseconds), wxTIMER_CONTINUOUS);
    // The reference handed out is the wxTimer's address. It is good until the timer is aborted or
    // replaced, or the item is destroyed.
    return reinterpret_cast<ADMTimerRef>(timer_);
}

void WxADMItem::ADM_AbortTimer(ADMTimerRef timer) {
    // Ignores null and any reference that is not the running timer's, such as one kept from before
    // a replacement.
    if (!timer || reinterpret_cast<wxTimer*>(timer) != timer_) return;
    timer_->Stop();
    // Called while the timer still exists, stopped but not deleted, so the reference given to the
    // procedure is still the current one.
    if (timerAbortProc_) timerAbortProc_(ToADMItem(this), timer, 0x7FFFFFFF);
    // The id is needed to unbind, so this has to come before the delete.
    Unbind(wxEVT_TIMER, &WxADMItem::OnTimer, this, timer_->GetId());
    delete timer_;
    timer_ = nullptr;
}

void WxADMItem::OnTimer(wxTimerEvent&) {
    if (timerProc_ && timer_) timerProc_(ToADMItem(this), reinterpret_cast<ADMTimerRef>(timer_));
}

// ---- The Item suite ----------------------------------------------------------------

ADMItemRef WxADMCreateItem(ADMDialogRef dialog, int32_t itemID, const char* itemType, const ADMRect* bounds,
                           ADMItemInitProc initProc, ADMUserData userData, int32_t) {
    WxADMDialog* d = ToWxDialog(dialog);
    if (!d) return nullptr;
    // Without bounds the item starts empty at the dialog's corner.
    const ADMRect r = bounds ? *bounds : ADMRect{0, 0, 0, 0};
    auto* item = new WxADMItem(d, itemID, itemType, r, userData);
    if (!item->Control()) {
        // An item type the toolkit does not know makes no control and no item.
        delete item;
        return nullptr;
    }
    // The control, font and list are in place by now, so the init procedure can use the item like
    // any other caller.
    if (initProc) initProc(ToADMItem(item));
    // Set again after the init procedure, so the item ends with the plug-in its dialog names.
    item->SetPluginRef(d->ADM_GetPluginRef());
    return ToADMItem(item);
}

namespace {

// Null items are ignored; queries on them give the neutral answer.
#define ITEM_OR(ret)                \
    WxADMItem* it = ToWxItem(item); \
    if (!it || !it->Control()) return ret

// Deleting null does nothing, so no check is needed. The item's destructor takes the control with
// it.
void Destroy(ADMItemRef item) { delete ToWxItem(item); }
// ITEM_OR declares `it` and returns early. With an empty argument the return has no value, as the
// void functions need.
void SetDrawProc(ADMItemRef item, ADMItemDrawProc p) {
    ITEM_OR();
    it->ADM_SetDrawProc(p);
}
ADMItemDrawProc GetDrawProc(ADMItemRef item) {
    ITEM_OR(nullptr);
    return it->ADM_GetDrawProc();
}
// A draw procedure replaces the control's own painting, and calling this from one adds nothing to
// it.
void DefaultDraw(ADMItemRef, ADMDrawerRef) {}
void SetTrackProc(ADMItemRef item, ADMItemTrackProc p) {
    ITEM_OR();
    it->ADM_SetTrackProc(p);
}
ADMItemTrackProc GetTrackProc(ADMItemRef item) {
    ITEM_OR(nullptr);
    return it->ADM_GetTrackProc();
}
// True makes OnTrackMouse skip the event, so the control handles the mouse as usual.
ADMBoolean DefaultTrack(ADMItemRef, ADMTrackerRef) { return true; }
void SetMask(ADMItemRef item, ADMActionMask m) {
    ITEM_OR();
    it->ADM_SetMask(m);
}
ADMActionMask GetMask(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetMask();
}
void SetNotifyProc(ADMItemRef item, ADMItemNotifyProc p) {
    ITEM_OR();
    it->ADM_SetNotifyProc(p);
}
ADMItemNotifyProc GetNotifyProc(ADMItemRef item) {
    ITEM_OR(nullptr);
    return it->ADM_GetNotifyProc();
}
void DefaultNotify(ADMItemRef, ADMNotifierRef) {}
// The notifier type is not used; the item sends the event that fits its kind.
void SendNotify(ADMItemRef item, const char*) {
    ITEM_OR();
    it->ADM_SendNotify();
}
// The action mask and the last argument are not used; the timer runs until it is aborted.
ADMTimerRef CreateTimer(ADMItemRef item, uint32_t ms, ADMActionMask, ADMItemTimerProc p, ADMItemTimerAbortProc a,
                        int32_t) {
    ITEM_OR(nullptr);
    return it->ADM_CreateTimer(ms, p, a);
}
void AbortTimer(ADMItemRef item, ADMTimerRef t) {
    ITEM_OR();
    it->ADM_AbortTimer(t);
}
void SetUserData(ADMItemRef item, ADMUserData d) {
    ITEM_OR();
    it->SetUserData(d);
}
ADMUserData GetUserData(ADMItemRef item) {
    ITEM_OR(nullptr);
    return it->UserData();
}
int32_t GetID(ADMItemRef item) {
    ITEM_OR(-1);
    return it->Control()->GetId();
}
// Items are made as direct children of their dialog, so the parent is the answer; a parent of
// another class gives null.
ADMDialogRef GetDialog(ADMItemRef item) {
    ITEM_OR(nullptr);
    return ToADMDialog(dynamic_cast<WxADMDialog*>(it->Control()->GetParent()));
}
ADMListRef GetList(ADMItemRef item) {
    ITEM_OR(nullptr);
    return reinterpret_cast<ADMListRef>(it->List());
}
// An item is a single wx control with no parts of its own, so whatever child is asked for, the
// item itself is returned.
ADMItemRef GetChildItem(ADMItemRef item, int32_t) { return item; }
ADMPluginRef GetPluginRef(ADMItemRef item) {
    ITEM_OR(nullptr);
    return it->PluginRef();
}
// The text belongs to the item and is valid only as long as the item exists.
const char* GetItemType(ADMItemRef item) {
    ITEM_OR("");
    return it->ItemType().c_str();
}
void SetItemStyle(ADMItemRef item, int32_t s) {
    ITEM_OR();
    it->SetItemStyle(s);
}
int32_t GetItemStyle(ADMItemRef item) {
    ITEM_OR(0);
    return it->ItemStyle();
}
void Show(ADMItemRef item, ADMBoolean s) {
    ITEM_OR();
    it->Control()->Show(s != 0);
}
// Tells the control's own setting; it can be true while the dialog around it is hidden.
ADMBoolean IsVisible(ADMItemRef item) {
    ITEM_OR(false);
    return it->Control()->IsShown();
}
void Enable(ADMItemRef item, ADMBoolean e) {
    ITEM_OR();
    it->ADM_Enable(e != 0);
}
ADMBoolean IsEnabled(ADMItemRef item) {
    ITEM_OR(false);
    return it->Control()->IsEnabled();
}
void Activate(ADMItemRef item, ADMBoolean) {
    ITEM_OR();
    it->Control()->SetFocus();
}
void SetLocalRect(ADMItemRef item, const ADMRect* r) {
    ITEM_OR();
    if (r) it->Control()->SetClientSize(r->right - r->left, r->bottom - r->top);
}
// The item's rectangle in its own coordinates, with the last pixels as right and bottom: 100 by 30
// pixels give {0, 0, 99, 29}.
void GetLocalRect(ADMItemRef item, ADMRect* r) {
    ITEM_OR();
    if (!r) return;
    const wxSize size = it->Control()->GetSize();
    *r = {0, 0, size.x - 1, size.y - 1};
}
void SetBoundsRect(ADMItemRef item, const ADMRect* r) {
    ITEM_OR();
    if (r) it->ADM_SetBoundsRect(*r);
}
void GetBoundsRect(ADMItemRef item, ADMRect* r) {
    ITEM_OR();
    it->ADM_GetBoundsRect(r);
}
// The size wx works out for the control's contents, not the size it has now.
void GetBestSize(ADMItemRef item, ADMPoint* p) {
    ITEM_OR();
    if (!p) return;
    const wxSize best = it->Control()->GetBestSize();
    *p = {best.x, best.y};
}
void Size(ADMItemRef item, int32_t w, int32_t h) {
    ITEM_OR();
    it->Control()->SetSize(w, h);
}
// The item's screen position times sign (+1 local to screen, -1 back); (0, 0) for a null item.
wxPoint ScreenShift(ADMItemRef item, int sign) {
    ITEM_OR(wxPoint());
    return it->Control()->GetScreenPosition() * sign;
}
// With the item at (300, 200) on the screen, the local point (5, 6) becomes (305, 206), and sign
// -1 takes it back. For a null item the shift is zero and the point stays as it was.
void ShiftPoint(ADMItemRef item, ADMPoint* p, int sign) {
    if (!p) return;
    const wxPoint s = ScreenShift(item, sign);
    *p = {p->h + s.x, p->v + s.y};
}
// All four edges move by the same amount, so the size is kept.
void ShiftRect(ADMItemRef item, ADMRect* r, int sign) {
    if (!r) return;
    const wxPoint s = ScreenShift(item, sign);
    *r = {r->left + s.x, r->top + s.y, r->right + s.x, r->bottom + s.y};
}
void LocalToScreenPoint(ADMItemRef item, ADMPoint* p) { ShiftPoint(item, p, 1); }
void ScreenToLocalPoint(ADMItemRef item, ADMPoint* p) { ShiftPoint(item, p, -1); }
void LocalToScreenRect(ADMItemRef item, ADMRect* r) { ShiftRect(item, r, 1); }
void ScreenToLocalRect(ADMItemRef item, ADMRect* r) { ShiftRect(item, r, -1); }
void Invalidate(ADMItemRef item) {
    ITEM_OR();
    it->Control()->Refresh(true);
}
// Paints at once what is already marked for repainting; it marks nothing itself, so Invalidate
// comes first.
void Update(ADMItemRef item) {
    ITEM_OR();
    it->Control()->Update();
}
void SetCursorID(ADMItemRef item, ADMPluginRef plugin, int32_t id) {
    ITEM_OR();
    it->ADM_SetCursorID(plugin, id);
}
// Either output may be null when the caller wants only the other.
void GetCursorID(ADMItemRef item, ADMPluginRef* plugin, int32_t* id) {
    ITEM_OR();
    if (plugin) *plugin = it->PluginRef();
    if (id) *id = it->ADM_GetCursorID();
}
void SetPictureID(ADMItemRef item, int32_t id) {
    ITEM_OR();
    it->ADM_SetPictureID(id);
}
int32_t GetPictureID(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetPictureID();
}
void SetSelectedPictureID(ADMItemRef item, int32_t id) {
    ITEM_OR();
    it->ADM_SetSelectedPictureID(id);
}
int32_t GetSelectedPictureID(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetSelectedPictureID();
}
void SetDisabledPictureID(ADMItemRef item, int32_t id) {
    ITEM_OR();
    it->ADM_SetDisabledPictureID(id);
}
int32_t GetDisabledPictureID(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetDisabledPictureID();
}
void SetTipString(ADMItemRef item, const char* t) {
    ITEM_OR();
    it->ADM_SetTipString(t);
}
// Does not use ITEM_OR, because the caller's buffer has to be filled even for a null item; it gets
// an empty text then.
void GetTipString(ADMItemRef item, char* t, int32_t n) {
    WxADMItem* it = ToWxItem(item);
    if (it) it->ADM_GetTipString(t, n);
    else ToolkitCopyOut(std::string(), t, n);
}
void SetFont(ADMItemRef item, int32_t f) {
    ITEM_OR();
    it->ADM_SetFont(f);
}
int32_t GetFont(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetFont();
}
void SetText(ADMItemRef item, const char* t) {
    ITEM_OR();
    it->ADM_SetText(t);
}
// As with GetTipString, a null item gives an empty text instead of leaving the buffer untouched.
void GetText(ADMItemRef item, char* t, int32_t n) {
    WxADMItem* it = ToWxItem(item);
    if (it) it->ADM_GetText(t, n);
    else ToolkitCopyOut(std::string(), t, n);
}
// Counts the bytes of the encoded text, not its characters, and reports at most 255: a text of 300
// bytes gives 255.
int32_t GetTextLength(ADMItemRef item) {
    ITEM_OR(0);
    const std::size_t n = ToolkitEncodeText(it->ADM_GetTextW()).size();
    return static_cast<int32_t>(n > 255 ? 255 : n);
}
// Accepted but without effect; texts are not limited.
void SetMaxTextLength(ADMItemRef, int32_t) {}
void SetJustify(ADMItemRef item, int32_t j) {
    ITEM_OR();
    it->ADM_SetJustify(j);
}
int32_t GetJustify(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetJustify();
}
void SetUnits(ADMItemRef item, int32_t u) {
    ITEM_OR();
    it->ADM_SetUnits(u);
}
int32_t GetUnits(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetUnits();
}
void SetPrecision(ADMItemRef item, int32_t p) {
    ITEM_OR();
    it->ADM_SetPrecision(p);
}
int32_t GetPrecision(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetPrecision();
}
void SetBooleanValue(ADMItemRef item, ADMBoolean v) {
    ITEM_OR();
    it->ADM_SetBooleanValue(v != 0);
}
ADMBoolean GetBooleanValue(ADMItemRef item) {
    ITEM_OR(false);
    return it->ADM_GetBooleanValue();
}
void SetIntValue(ADMItemRef item, int32_t v) {
    ITEM_OR();
    it->ADM_SetIntValue(v);
}
int32_t GetIntValue(ADMItemRef item) {
    ITEM_OR(0);
    return it->ADM_GetIntValue();
}
void SetFloatValue(ADMItemRef item, float v) {
    ITEM_OR();
    it->ADM_SetFloatValue(v);
}
float GetFloatValue(ADMItemRef item) {
    ITEM_OR(0.0f);
    return it->ADM_GetFloatValue();
}
// Whole-number limits share the float limits' storage, so setting one kind changes what the other
// reads.
void SetMinIntValue(ADMItemRef item, int32_t v) {
    ITEM_OR();
    it->ADM_SetMinFloatValue(static_cast<float>(v));
}
// The fraction is cut off towards zero: a limit of 2.9 reads as 2.
int32_t GetMinIntValue(ADMItemRef item) {
    ITEM_OR(0);
    return static_cast<int32_t>(it->ADM_GetMinFloatValue());
}
void SetMaxIntValue(ADMItemRef item, int32_t v) {
    ITEM_OR();
    it->ADM_SetMaxFloatValue(static_cast<float>(v));
}
int32_t GetMaxIntValue(ADMItemRef item) {
    ITEM_OR(0);
    return static_cast<int32_t>(it->ADM_GetMaxFloatValue());
}
void SetMinFloatValue(ADMItemRef item, float v) {
    ITEM_OR();
    it->ADM_SetMinFloatValue(v);
}
float GetMinFloatValue(ADMItemRef item) {
    ITEM_OR(0.0f);
    return it->ADM_GetMinFloatValue();
}
void SetMaxFloatValue(ADMItemRef item, float v) {
    ITEM_OR();
    it->ADM_SetMaxFloatValue(v);
}
float GetMaxFloatValue(ADMItemRef item) {
    ITEM_OR(0.0f);
    return it->ADM_GetMaxFloatValue();
}
void SetSmallIncrement(ADMItemRef item, float v) {
    ITEM_OR();
    it->ADM_SetSmallIncrement(v);
}
float GetSmallIncrement(ADMItemRef item) {
    ITEM_OR(0.0f);
    return it->ADM_GetSmallIncrement();
}
void SetLargeIncrement(ADMItemRef item, float v) {
    ITEM_OR();
    it->ADM_SetLargeIncrement(v);
}
float GetLargeIncrement(ADMItemRef item) {
    ITEM_OR(0.0f);
    return it->ADM_GetLargeIncrement();
}

#undef ITEM_OR

}  // namespace

// All entries are null until WxADMItem4AcquireProc has run.
ADMItemSuite4 wxADMItemSuite4 = {};

// Fills the table through which plug-ins reach the functions above. Running it again writes the
// same pointers. A function added to the suite has to be entered here, or its entry stays null and
// a call through it fails.
void WxADMItem4AcquireProc() {
    ADMItemSuite4& s = wxADMItemSuite4;
    s.Create = WxADMCreateItem;
    s.Destroy = Destroy;
    s.SetDrawProc = SetDrawProc;
    s.GetDrawProc = GetDrawProc;
    s.DefaultDraw = DefaultDraw;
    s.SetTrackProc = SetTrackProc;
    s.GetTrackProc = GetTrackProc;
    s.DefaultTrack = DefaultTrack;
    s.SetMask = SetMask;
    s.GetMask = GetMask;
    s.SetNotifyProc = SetNotifyProc;
    s.GetNotifyProc = GetNotifyProc;
    s.DefaultNotify = DefaultNotify;
    s.SendNotify = SendNotify;
    s.CreateTimer = CreateTimer;
    s.AbortTimer = AbortTimer;
    s.SetUserData = SetUserData;
    s.GetUserData = GetUserData;
    s.GetID = GetID;
    s.GetDialog = GetDialog;
    s.GetList = GetList;
    s.GetChildItem = GetChildItem;
    s.GetPluginRef = GetPluginRef;
    s.GetItemType = GetItemType;
    s.SetItemStyle = SetItemStyle;
    s.GetItemStyle = GetItemStyle;
    s.Show = Show;
    s.IsVisible = IsVisible;
    s.Enable = Enable;
    s.IsEnabled = IsEnabled;
    s.Activate = Activate;
    s.SetLocalRect = SetLocalRect;
    s.GetLocalRect = GetLocalRect;
    s.SetBoundsRect = SetBoundsRect;
    s.GetBoundsRect = GetBoundsRect;
    s.GetBestSize = GetBestSize;
    s.Size = Size;
    s.LocalToScreenPoint = LocalToScreenPoint;
    s.ScreenToLocalPoint = ScreenToLocalPoint;
    s.LocalToScreenRect = LocalToScreenRect;
    s.ScreenToLocalRect = ScreenToLocalRect;
    s.Invalidate = Invalidate;
    s.Update = Update;
    s.SetCursorID = SetCursorID;
    s.GetCursorID = GetCursorID;
    s.SetPictureID = SetPictureID;
    s.GetPictureID = GetPictureID;
    s.SetSelectedPictureID = SetSelectedPictureID;
    s.GetSelectedPictureID = GetSelectedPictureID;
    s.SetDisabledPictureID = SetDisabledPictureID;
    s.GetDisabledPictureID = GetDisabledPictureID;
    s.SetTipString = SetTipString;
    s.GetTipString = GetTipString;
    s.SetFont = SetFont;
    s.GetFont = GetFont;
    s.SetText = SetText;
    s.GetText = GetText;
    s.GetTextLength = GetTextLength;
    s.SetMaxTextLength = SetMaxTextLength;
    s.SetJustify = SetJustify;
    s.GetJustify = GetJustify;
    s.SetUnits = SetUnits;
    s.GetUnits = GetUnits;
    s.SetPrecision = SetPrecision;
    s.GetPrecision = GetPrecision;
    s.SetBooleanValue = SetBooleanValue;
    s.GetBooleanValue = GetBooleanValue;
    s.SetIntValue = SetIntValue;
    s.GetIntValue = GetIntValue;
    s.SetFloatValue = SetFloatValue;
    s.GetFloatValue = GetFloatValue;
    s.SetMinIntValue = SetMinIntValue;
    s.GetMinIntValue = GetMinIntValue;
    s.SetMaxIntValue = SetMaxIntValue;
    s.GetMaxIntValue = GetMaxIntValue;
    s.SetMinFloatValue = SetMinFloatValue;
    s.GetMinFloatValue = GetMinFloatValue;
    s.SetMaxFloatValue = SetMaxFloatValue;
    s.GetMaxFloatValue = GetMaxFloatValue;
    s.SetSmallIncrement = SetSmallIncrement;
    s.GetSmallIncrement = GetSmallIncrement;
    s.SetLargeIncrement = SetLargeIncrement;
    s.GetLargeIncrement = GetLargeIncrement;
}
