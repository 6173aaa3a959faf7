// Lists behind ADM list handles: a list box, a popup list (combo box) or a
// popup menu, and the entries in them. Here only what the item side and the
// Basic suite's popup menus need; the List and Entry suites build on it.
#pragma once

#include "toolkit/ADMSuites.h"

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <vector>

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

class WxADMList : public wxEvtHandler {
public:
    // A list over a control (list box or combo box).
    explicit WxADMList(wxWindow* control);
    // A popup menu.
    explicit WxADMList(wxMenu* menu);
    ~WxADMList() override;

    wxWindow* Control() const { return control_; }
    wxMenu* Menu() const { return menu_; }
    bool IsPopupMenu() const { return menu_ != nullptr && control_ == nullptr; }
    std::vector<WxADMEntry*>& MenuEntries() { return menuEntries_; }
    int32_t MenuChoice() const { return menuChoice_; }
    void SetMenuChoice(int32_t choice) { menuChoice_ = choice; }
    ADMActionMask Mask() const { return mask_; }
    void SetMask(ADMActionMask mask) { mask_ = mask; }
    const wxRect& EntryTextRect() const { return entryTextRect_; }
    void SetEntryTextRect(const wxRect& rect) { entryTextRect_ = rect; }

    ADMEntryNotifyProc notifyProc = nullptr;
    ADMEntryDrawProc drawProc = nullptr;
    ADMEntryTrackProc trackProc = nullptr;

private:
    wxWindow* control_ = nullptr;
    wxMenu* menu_ = nullptr;
    ADMActionMask mask_ = 0xFFFDFFFFu;
    wxRect entryTextRect_;
    std::vector<WxADMEntry*> menuEntries_;
    int32_t menuChoice_ = -3;
};

inline WxADMList* ToWxList(ADMListRef list) { return reinterpret_cast<WxADMList*>(list); }
inline ADMListRef ToADMList(WxADMList* list) { return reinterpret_cast<ADMListRef>(list); }
inline WxADMEntry* ToWxEntry(ADMEntryRef entry) { return reinterpret_cast<WxADMEntry*>(entry); }
inline ADMEntryRef ToADMEntry(WxADMEntry* entry) { return reinterpret_cast<ADMEntryRef>(entry); }
