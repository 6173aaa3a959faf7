// Lists behind ADM list handles: a list box, a popup list (combo box) or a
// popup menu, and the entries in them. An entry holds no text and no
// position: its text is its row's (list box), its string's (combo box) or
// its menu item's label, and its index is found by searching the list. The
// List and Entry suites over them are in WxADMListSuites.cpp.
#pragma once

#include "toolkit/ADMSuites.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/listctrl.h>

#include <memory>
#include <vector>

class wxChoice;
class wxImageList;
class wxMenu;
class wxWindow;
class WxADMList;

class WxADMEntry {
  public:
    explicit WxADMEntry(WxADMList* list) : list_(list) {}
    WxADMList* List() const { return list_; }
    int32_t ID() const { return id_; }
    void SetID(int32_t id) { id_ = id; }
    ADMUserData UserData() const { return userData_; }
    void SetUserData(ADMUserData data) { userData_ = data; }
    int32_t PictureID() const { return pictureID_; }
    void SetPictureID(int32_t id) { pictureID_ = id; }

  private:
    WxADMList* list_;
    int32_t id_ = 0;
    ADMUserData userData_ = nullptr;
    int32_t pictureID_ = 0;
};

// The list box control: rows show only what the list's draw procedure
// paints into each row's image; the text column is zero wide.
class MyListCtrl : public wxGenericListCtrl {
  public:
    MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    WxADMList* admList = nullptr;
};

enum class WxListKind {
    ListBox,
    PopupList,
    PopupMenu
};

class WxADMList : public wxEvtHandler {
  public:
    // A list over a control (list box or combo box).
    explicit WxADMList(wxWindow* control);
    // A popup menu.
    explicit WxADMList(wxMenu* menu);
    ~WxADMList() override;

    WxListKind Kind() const { return kind_; }
    wxWindow* Control() const { return control_; }
    wxMenu* Menu() const { return menu_; }
    bool IsPopupMenu() const { return kind_ == WxListKind::PopupMenu; }
    MyListCtrl* ListBox() const;
    wxChoice* Combo() const;
    std::vector<WxADMEntry*>& MenuEntries() { return menuEntries_; }
    int32_t MenuChoice() const { return menuChoice_; }
    void SetMenuChoice(int32_t choice) { menuChoice_ = choice; }
    ADMActionMask Mask() const { return mask_; }
    void SetMask(ADMActionMask mask) { mask_ = mask; }
    const wxRect& EntryTextRect() const { return entryTextRect_; }
    void SetEntryTextRect(const wxRect& rect) { entryTextRect_ = rect; }
    wxImageList* RowImages() const { return rowImages_.get(); }

    // Entries and their places.
    int32_t Count() const;
    WxADMEntry* EntryAt(int32_t index) const;
    // -1 when the entry is not in this list.
    int32_t IndexOf(const WxADMEntry* entry) const;
    // Adds an entry with that text at the end (index < 0) or at index.
    void Add(WxADMEntry* entry, const wxString& text, int32_t index = -1);
    // Removes the entry's row, string or menu item; the entry itself stays.
    void Take(WxADMEntry* entry);
    wxString TextOf(const WxADMEntry* entry) const;
    void SetTextOf(const WxADMEntry* entry, const wxString& text);
    // The selection: the first selected row, the combo's selection or the
    // menu's choice; -1 for none.
    int32_t Selection() const;
    void Select(int32_t index);
    void ClearSelection();
    bool IsRowSelected(int32_t index) const;

    void SetNotifyProc(ADMEntryNotifyProc proc);
    ADMEntryNotifyProc notifyProc = nullptr;
    ADMEntryDrawProc drawProc = nullptr;
    ADMEntryTrackProc trackProc = nullptr;

    // The standard row drawing.
    void DefaultDraw(WxADMEntry* entry, ADMDrawerRef drawer);
    // Rebuilds the row images through the draw procedure (a paint does it).
    void DrawRows();

  private:
    void Notify();
    void OnRowSelected(wxListEvent& event);
    void OnComboSelected(wxCommandEvent& event);
    void OnRowsPaint(wxPaintEvent& event);
    void OnRowsMouse(wxMouseEvent& event);
    void OnRowsKeyUp(wxKeyEvent& event);
    int32_t RowAt(const wxPoint& point) const;
    void FitComboFont();

    WxListKind kind_;
    wxWindow* control_ = nullptr;
    wxMenu* menu_ = nullptr;
    ADMActionMask mask_ = 0xFFFDFFFFu;
    wxRect entryTextRect_;
    std::vector<WxADMEntry*> menuEntries_;
    int32_t menuChoice_ = -3;
    std::unique_ptr<wxImageList> rowImages_;
    bool comboNotifyHooked_ = false;
    bool drawing_ = false;
    bool selecting_ = false;
};

inline WxADMList* ToWxList(ADMListRef list) { return reinterpret_cast<WxADMList*>(list); }
inline ADMListRef ToADMList(WxADMList* list) { return reinterpret_cast<ADMListRef>(list); }
inline WxADMEntry* ToWxEntry(ADMEntryRef entry) { return reinterpret_cast<WxADMEntry*>(entry); }
inline ADMEntryRef ToADMEntry(WxADMEntry* entry) { return reinterpret_cast<ADMEntryRef>(entry); }
