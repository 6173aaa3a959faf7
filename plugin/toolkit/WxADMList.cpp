// List objects over list boxes, popup lists and popup menus: where their
// entries live, their selection, and the list box's notification, row
// drawing and mouse and key tracking. The suites' operations are in
// WxADMListSuites.cpp.
#include "toolkit/WxADMList.h"

#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDrawer.h"
#include "toolkit/WxADMEvents.h"
#include "toolkit/WxADMItem.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sysopt.h>
#include <wx/window.h>

#include <algorithm>
#include <type_traits>

namespace {

// A popup list is a wxChoice and tells its choice by wxEVT_CHOICE; an edit
// popup is a wxComboBox, which wxGTK derives from wxChoice, and tells it by
// wxEVT_COMBOBOX.
static_assert(std::is_base_of_v<wxChoice, wxComboBox>);
// Binding and unbinding both ask this function, so a hook is taken off the same event it was put
// on. The cast reads the object's real type, so the control must still be alive when its list
// goes.
const wxEventTypeTag<wxCommandEvent>& SelectionEvent(wxChoice* popup) {
    return dynamic_cast<wxComboBox*>(popup) ? wxEVT_COMBOBOX : wxEVT_CHOICE;
}

// A menu item cannot have an empty label; an empty text shows as one space.
wxString MenuLabel(const wxString& text) { return text.empty() ? wxString(" ") : text; }

// One tracked entry for the whole plug-in, shared by all list boxes: a
// press picks it and the drag and release that follow report to it.
WxADMEntry* gTrackedEntry = nullptr;

constexpr int kRowImageHeight = 17;

// The rows of a generic list control are painted and clicked in its one child window.
wxWindow* RowsWindow(wxWindow* listBox) {
    // The constructor binds to this window and the destructor unbinds from it, so both must get
    // the same answer: the first child must not change in between. A control without children
    // stands in for itself.
    const wxWindowList& children = listBox->GetChildren();
    return children.empty() ? listBox : children.front();
}

}  // namespace

MyListCtrl::MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGenericListCtrl(parent, id, pos, size, wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL) {
    // System options are application-wide, so creating one of these controls sets them for the
    // whole process.
    wxSystemOptions::SetOption("mac.listctrl.always_use_generic", 1);
    wxSystemOptions::SetOption("mac.window-plain-transition", 1);
    // The text column has no width but still stores its text, which TextOf reads back. The second
    // column takes the control's width at creation and shows the row images.
    InsertColumn(0, "Text", wxLIST_FORMAT_LEFT, 0);
    InsertColumn(1, "icon", wxLIST_FORMAT_LEFT, size.x);
}

// The kind depends only on whether the control is a wxChoice. Another control, or null, counts as
// a list box, but ListBox() answers null unless it really is a MyListCtrl, and such a list then
// has no entries.
WxADMList::WxADMList(wxWindow* control)
    : kind_(dynamic_cast<wxChoice*>(control) ? WxListKind::PopupList : WxListKind::ListBox), control_(control) {
    if (!control) return;
    entryTextRect_ = wxRect(0, 0, control->GetSize().x, 20);
    if (MyListCtrl* box = ListBox()) {
        box->admList = this;
        // The width is kept at 1 or more because an image list cannot have images of zero width.
        // SetImageList does not hand over ownership, so rowImages_ must live as long as the
        // control uses it.
        rowImages_ = std::make_unique<wxImageList>(std::max(1, control->GetSize().x), kRowImageHeight, false, 1);
        box->SetImageList(rowImages_.get(), wxIMAGE_LIST_SMALL);
        box->Bind(wxEVT_LIST_ITEM_SELECTED, &WxADMList::OnRowSelected, this);
        // Paint, mouse and key events do not travel up to the parent window, so they have to be
        // caught on the child that receives them. The selection event is sent by the list control
        // itself and is bound there.
        wxWindow* rows = RowsWindow(box);
        rows->Bind(wxEVT_PAINT, &WxADMList::OnRowsPaint, this);
        for (const auto& type :
             {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION})
            rows->Bind(type, &WxADMList::OnRowsMouse, this);
        rows->Bind(wxEVT_KEY_UP, &WxADMList::OnRowsKeyUp, this);
    }
}

// The list takes over the menu and deletes it in its destructor. control_ stays null, and the
// entries live in menuEntries_ instead of in the control.
WxADMList::WxADMList(wxMenu* menu) : kind_(WxListKind::PopupMenu), menu_(menu), entryTextRect_(0, 0, 0, 0) {}

// The control must still exist here: the handlers are unbound from it, and its entries can only be
// found by asking it. Handlers go first, so no event reaches a half-destroyed list.
WxADMList::~WxADMList() {
    // The entries go with their list: nobody else holds them any more.
    if (MyListCtrl* box = ListBox()) {
        // The control only borrows the image list, which dies with this object, so it has to let
        // go of it first.
        box->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
        box->admList = nullptr;
        wxWindow* rows = RowsWindow(box);
        rows->Unbind(wxEVT_PAINT, &WxADMList::OnRowsPaint, this);
        for (const auto& type :
             {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION})
            rows->Unbind(type, &WxADMList::OnRowsMouse, this);
        rows->Unbind(wxEVT_KEY_UP, &WxADMList::OnRowsKeyUp, this);
        box->Unbind(wxEVT_LIST_ITEM_SELECTED, &WxADMList::OnRowSelected, this);
    }
    if (wxChoice* combo = Combo(); combo && comboNotifyHooked_)
        combo->Unbind(SelectionEvent(combo), &WxADMList::OnComboSelected, this);
    // Without a control the loop starts at -1 and does nothing; a menu's entries are deleted by
    // the loop below.
    for (int32_t i = control_ ? Count() - 1 : -1; i >= 0; --i) {
        WxADMEntry* entry = EntryAt(i);
        // The tracked entry is shared by the whole plug-in and outlives this list, so it must not
        // keep pointing at a deleted entry.
        if (entry == gTrackedEntry) gTrackedEntry = nullptr;
        delete entry;
    }
    for (WxADMEntry* entry : menuEntries_) {
        if (entry == gTrackedEntry) gTrackedEntry = nullptr;
        delete entry;
    }
    menuEntries_.clear();
    delete menu_;
}

MyListCtrl* WxADMList::ListBox() const {
    return kind_ == WxListKind::ListBox ? dynamic_cast<MyListCtrl*>(control_) : nullptr;
}

// The static cast holds because the constructor chose PopupList only after a dynamic cast to
// wxChoice had succeeded.
wxChoice* WxADMList::Combo() const {
    return kind_ == WxListKind::PopupList ? static_cast<wxChoice*>(control_) : nullptr;
}

int32_t WxADMList::Count() const {
    if (MyListCtrl* box = ListBox()) return box->GetItemCount();
    if (wxChoice* combo = Combo()) return static_cast<int32_t>(combo->GetCount());
    if (menu_) return static_cast<int32_t>(menu_->GetMenuItemCount());
    return 0;
}

WxADMEntry* WxADMList::EntryAt(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    // Add stored the pointer as the row's item data, so the same cast turns it back.
    if (MyListCtrl* box = ListBox()) return reinterpret_cast<WxADMEntry*>(box->GetItemData(index));
    // Strings added without the Entry suite have no entry.
    if (wxChoice* combo = Combo())
        return combo->HasClientUntypedData() ? static_cast<WxADMEntry*>(combo->GetClientData(index)) : nullptr;
    // The count comes from the menu itself, so an index can be valid for the menu and still lie
    // past the stored entries; that gives null.
    return static_cast<std::size_t>(index) < menuEntries_.size() ? menuEntries_[index] : nullptr;
}

int32_t WxADMList::IndexOf(const WxADMEntry* entry) const {
    // EntryAt answers null for strings that have no entry, so without this test a null entry would
    // match the first of them.
    if (!entry) return -1;
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i)
        if (EntryAt(i) == entry) return i;
    return -1;
}

void WxADMList::Add(WxADMEntry* entry, const wxString& text, int32_t index) {
    const int32_t count = Count();
    // An index outside the list appends: with 3 entries, -1, 3 and 7 all become 3.
    if (index < 0 || index > count) index = count;
    if (MyListCtrl* box = ListBox()) {
        const long row = box->InsertItem(index, text);
        box->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(entry));
        // Image -1 means none yet. DrawRows compares it with the row number and so sets the image
        // at its next pass.
        box->SetItem(row, 1, wxEmptyString, -1);
    } else if (wxChoice* combo = Combo()) {
        // Passing the entry as untyped client data is what makes HasClientUntypedData true in
        // EntryAt.
        combo->Insert(text, static_cast<unsigned>(index), entry);
        FitComboFont();
    } else if (menu_) {
        // Command ids are positions at the time of adding.
        const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(index), menuEntries_.size());
        // The position is capped at the number of stored entries so that the insertion into the
        // vector below stays in range. The item is checkable because the Entry suite's Check works
        // on it, and the menu owns it from here on.
        menu_->Insert(at, new wxMenuItem(menu_, index, MenuLabel(text), wxEmptyString, wxITEM_CHECK));
        menuEntries_.insert(menuEntries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
}

// When the control is narrower than its contents ask for, the font becomes 2 points smaller than
// the system font, but at least 4: 9 gives 7, and 5 gives 4. It starts from the system font each
// time, so adding many entries does not shrink it further.
void WxADMList::FitComboFont() {
    wxChoice* combo = Combo();
    if (!combo || combo->GetSize().x >= combo->GetBestSize().x) return;
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(std::max(4, font.GetPointSize() - 2));
    combo->SetFont(font);
}

// The caller keeps the entry and must delete it or add it again. Tracking is dropped even when the
// entry is not found here, since the caller may be about to delete it.
void WxADMList::Take(WxADMEntry* entry) {
    const int32_t index = IndexOf(entry);
    if (entry == gTrackedEntry) gTrackedEntry = nullptr;
    if (index < 0) return;
    if (MyListCtrl* box = ListBox()) {
        box->DeleteItem(index);
    } else if (wxChoice* combo = Combo()) {
        combo->Delete(static_cast<unsigned>(index));
    } else if (menu_) {
        // The item is addressed by its position used as command id, as when it was made.
        if (wxMenuItem* item = menu_->FindItem(index)) menu_->Destroy(item);
        menuEntries_.erase(menuEntries_.begin() + index);
    }
}

wxString WxADMList::TextOf(const WxADMEntry* entry) const {
    const int32_t index = IndexOf(entry);
    if (index < 0) return wxString();
    if (MyListCtrl* box = ListBox()) return box->GetItemText(index, 0);
    if (wxChoice* combo = Combo()) return combo->GetString(static_cast<unsigned>(index));
    if (menu_)
        if (wxMenuItem* item = menu_->FindItem(index)) {
            const wxString label = item->GetItemLabelText();
            // Undoes MenuLabel, so an empty text reads back as empty. A text that really is one
            // space reads back as empty too.
            return label == " " ? wxString() : label;
        }
    return wxString();
}

void WxADMList::SetTextOf(const WxADMEntry* entry, const wxString& text) {
    const int32_t index = IndexOf(entry);
    if (index < 0) return;
    if (MyListCtrl* box = ListBox()) {
        box->SetItemText(index, text);
    } else if (wxChoice* combo = Combo()) {
        combo->SetString(static_cast<unsigned>(index), text);
    } else if (menu_) {
        if (wxMenuItem* item = menu_->FindItem(index)) item->SetItemLabel(MenuLabel(text));
    }
}

int32_t WxADMList::Selection() const {
    // GetNextItem starts after row -1, that is at the first row, and answers -1 when no row is
    // selected, which is also what a popup list gives for no selection.
    if (MyListCtrl* box = ListBox())
        return static_cast<int32_t>(box->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    if (wxChoice* combo = Combo()) return combo->GetSelection();
    // menuChoice_ starts at -3, the value of wxID_NONE, so a menu with no choice yet answers -1.
    return menuChoice_ == wxID_NONE ? -1 : menuChoice_;
}

bool WxADMList::IsRowSelected(int32_t index) const {
    MyListCtrl* box = ListBox();
    return box && index >= 0 && index < Count() &&
           (box->GetItemState(index, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED);
}

void WxADMList::Select(int32_t index) {
    // An index out of range leaves the present selection as it is. For a popup menu nothing
    // changes either: its choice is set through SetMenuChoice.
    if (index < 0 || index >= Count()) return;
    // Selecting from code is no user's change: no notification.
    selecting_ = true;
    if (MyListCtrl* box = ListBox()) {
        ClearSelection();
        box->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    } else if (wxChoice* combo = Combo()) {
        combo->SetSelection(index);
    }
    selecting_ = false;
}

void WxADMList::ClearSelection() {
    // The old flag is put back instead of false because Select calls this method halfway. Clearing
    // the flag here would let the SetItemState that follows in Select reach the notify procedure.
    const bool wasSelecting = selecting_;
    selecting_ = true;
    if (MyListCtrl* box = ListBox()) {
        for (long row = box->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
             row = box->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            box->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    } else if (wxChoice* combo = Combo()) {
        combo->SetSelection(wxNOT_FOUND);
    }
    selecting_ = wasSelecting;
}

// ---- Notification -----------------------------------------------------------------

void WxADMList::SetNotifyProc(ADMEntryNotifyProc proc) {
    notifyProc = proc;
    // The hook is made once, with the first real procedure, and stays. A later procedure needs no
    // new binding, and a null one is caught in Notify.
    if (wxChoice* combo = Combo(); combo && proc && !comboNotifyHooked_) {
        combo->Bind(SelectionEvent(combo), &WxADMList::OnComboSelected, this);
        comboNotifyHooked_ = true;
    }
}

void WxADMList::Notify() {
    // The events caused by Select and ClearSelection arrive while selecting_ is set and stop here.
    if (!notifyProc || selecting_) return;
    const int32_t n = Count();
    WxADMEntry* entry = nullptr;
    // The search goes on past a chosen string that has no entry. If nothing is found, the
    // procedure is still called, with a null entry.
    for (int32_t i = 0; i < n && !entry; ++i) {
        const bool chosen = ListBox() ? IsRowSelected(i) : (Combo() && Combo()->GetSelection() == i);
        if (chosen) entry = EntryAt(i);
    }
    // The notifier lives on the stack, so its handle is valid only during the call.
    WxADMNotifier notifier(entry, kADMUserChangedNotifier);
    notifyProc(ToADMEntry(entry), ToADMNotifier(&notifier));
}

void WxADMList::OnRowSelected(wxListEvent& event) {
    Notify();
    event.Skip();
}

void WxADMList::OnComboSelected(wxCommandEvent& event) {
    Notify();
    event.Skip();
}

// ---- Row drawing --------------------------------------------------------------------

void WxADMList::DefaultDraw(WxADMEntry* entry, ADMDrawerRef drawerRef) {
    WxADMDrawer* drawer = ToWxDrawer(drawerRef);
    if (!entry || !drawer || kind_ != WxListKind::ListBox) return;
    wxDC& dc = *drawer->ADM_GetDC();
    // Only the dark look paints its own background; otherwise the text goes on the background
    // DrawRows has already cleared to the list's colour.
    if (ToolkitIsDark()) {
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        const wxSize size = dc.GetSize();
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetTextForeground(*wxWHITE);
    } else {
        dc.SetTextForeground(*wxBLACK);
    }
    // Only the corner of the text rectangle is used; its width and height do not clip the text.
    dc.DrawText(TextOf(entry), entryTextRect_.x, entryTextRect_.y);
}

void WxADMList::DrawRows() {
    MyListCtrl* box = ListBox();
    // A draw procedure or an image change may lead to another paint. The drawing_ flag turns that
    // nested call away, which would otherwise empty the image list while it is being filled.
    if (!box || !drawProc || drawing_) return;
    drawing_ = true;
    rowImages_->RemoveAll();
    int width = 0, height = 0;
    rowImages_->GetSize(0, width, height);
    // When the image list reports no size, the control's present width and the standard height are
    // used: a control 200 wide gives 200 by 17.
    if (width <= 0 || height <= 0) {
        width = std::max(1, box->GetSize().x);
        height = kRowImageHeight;
    }
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i) {
        WxADMImage row(width, height);
        WxADMDrawer* drawer = row.ADM_BeginADMDrawer();
        wxDC& dc = *drawer->ADM_GetDC();
        dc.SetBackground(wxBrush(box->GetBackgroundColour()));
        dc.Clear();
        dc.SetFont(*wxSMALL_FONT);
        drawProc(ToADMEntry(EntryAt(i)), ToADMDrawer(drawer));
        row.ADM_EndADMDrawer();
        // Images are added in row order to an emptied list, so image i belongs to row i.
        rowImages_->Add(row);
        // Setting an image repaints the row: only when it is not set yet.
        wxListItem info;
        info.SetId(i);
        info.SetColumn(1);
        info.SetMask(wxLIST_MASK_IMAGE);
        // After row 1 of three is removed, the old row 2 moves up with image 2; the mismatch with
        // its new number 1 makes it take image 1.
        if (!box->GetItem(info) || info.GetImage() != i) box->SetItemColumnImage(i, 1, i);
    }
    drawing_ = false;
}

void WxADMList::OnRowsPaint(wxPaintEvent& event) {
    // The images are rebuilt first; skipping the event then lets the control paint its rows with
    // them.
    DrawRows();
    event.Skip();
}

// ---- Tracking -----------------------------------------------------------------------

int32_t WxADMList::RowAt(const wxPoint& point) const {
    MyListCtrl* box = ListBox();
    if (!box) return -1;
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i) {
        wxRect r;
        if (box->GetItemRect(i, r) && r.Contains(point)) return i;
    }
    return -1;
}

void WxADMList::OnRowsMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    const bool drag = type == wxEVT_MOTION && event.Dragging();
    // Each mask bit lets one kind of event through, and a double click counts as a press. The
    // starting mask 0xFFFDFFFF lacks only 0x00020000, so moving without a button is not reported
    // until a caller asks for it.
    const bool selected = ((type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) && (mask_ & 0x00000004u)) ||
                          (type == wxEVT_LEFT_UP && (mask_ & 0x00040000u)) ||
                          (type == wxEVT_RIGHT_DOWN && (mask_ & 0x00000010u)) ||
                          (type == wxEVT_RIGHT_UP && (mask_ & 0x00100000u)) ||
                          (type == wxEVT_MOTION && !drag && (mask_ & 0x00020000u)) || (drag && (mask_ & 0x00000002u));
    // Masked events end here.
    if (!selected) return;
    if (!trackProc) {
        event.Skip();
        return;
    }
    const bool follows = drag || type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP;
    // A drag or release stays with the pressed entry even when the pointer has left its row, but
    // only if that entry is in this list.
    if (follows && gTrackedEntry && gTrackedEntry->List() == this) {
        wxRect r;
        ListBox()->GetItemRect(IndexOf(gTrackedEntry), r);
        WxADMTracker tracker(gTrackedEntry, event, r.y);
        // The procedure's answer decides whether the control also handles the event, such as
        // selecting the pressed row.
        if (trackProc(ToADMEntry(gTrackedEntry), ToADMTracker(&tracker))) event.Skip();
        return;
    }
    // Reached by presses, plain moves, and drags or releases with no tracked entry in this list.
    // The row under the pointer becomes the tracked one; on empty space nothing is tracked and the
    // event ends.
    gTrackedEntry = nullptr;
    const int32_t row = RowAt(event.GetPosition());
    if (row < 0) return;
    gTrackedEntry = EntryAt(row);
    // The press is in the entry's coordinates, as the drag and release that follow.
    wxRect r;
    ListBox()->GetItemRect(row, r);
    WxADMTracker tracker(gTrackedEntry, event, r.y);
    if (trackProc(ToADMEntry(gTrackedEntry), ToADMTracker(&tracker))) event.Skip();
}

void WxADMList::OnRowsKeyUp(wxKeyEvent& event) {
    // A masked key ends here. Otherwise the control gets the key whatever the track procedure
    // answers, unlike with the mouse.
    if (!(mask_ & 0x80000000u)) return;
    event.Skip();
    if (!trackProc) return;
    // A key event's position is that of the mouse pointer, so the key goes to the row under the
    // pointer, not to the selected one.
    const int32_t row = RowAt(event.GetPosition());
    if (row < 0) return;
    WxADMTracker tracker(EntryAt(row), event, 0);
    trackProc(ToADMEntry(EntryAt(row)), ToADMTracker(&tracker));
}
