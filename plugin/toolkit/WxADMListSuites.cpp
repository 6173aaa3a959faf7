// The List and Entry suites: filling, reading and selecting the entries of
// list boxes, popup lists and popup menus, and the list's callbacks. Null
// lists and entries are ignored; queries on them answer 0, -1 or none.
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxADMList.h"
#include "toolkit/WxSuites.h"

#include <wx/combobox.h>
#include <wx/menu.h>

namespace {

// ---- List suite -----------------------------------------------------------------------

ADMItemRef WxGetItem(ADMListRef list) {
    WxADMList* l = ToWxList(list);
    // Popup menus have no control and therefore no item.
    if (!l || !l->Control()) return nullptr;
    return ToADMItem(WxItemOfControl(l->Control()));
}

void WxSetDrawProc(ADMListRef list, ADMEntryDrawProc proc) {
    WxADMList* l = ToWxList(list);
    // Only list boxes draw their rows through a procedure.
    if (!l || l->Kind() != WxListKind::ListBox) return;
    l->drawProc = proc;
    // The repaint is what runs the new procedure, through DrawRows.
    l->Control()->Refresh();
}

ADMEntryDrawProc WxGetDrawProc(ADMListRef list) {
    WxADMList* l = ToWxList(list);
    return l ? l->drawProc : nullptr;
}

// Stored for every kind; only list boxes call it.
void WxSetTrackProc(ADMListRef list, ADMEntryTrackProc proc) {
    if (WxADMList* l = ToWxList(list)) l->trackProc = proc;
}

void WxSetNotifyProc(ADMListRef list, ADMEntryNotifyProc proc) {
    if (WxADMList* l = ToWxList(list)) l->SetNotifyProc(proc);
}

// Rows take the height of their images.
void WxSetEntryHeight(ADMListRef, int32_t) {}

void WxSetEntryTextRect(ADMListRef list, const ADMRect* rect) {
    WxADMList* l = ToWxList(list);
    if (!l || !rect) return;
    // ADM rectangles hold edges, wxRect a corner and a size: left 5, top 2, right 105, bottom 18
    // are stored as 5, 2, 100, 16, and WxGetEntryTextRect gives back the same edges.
    l->SetEntryTextRect(wxRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

void WxGetEntryTextRect(ADMListRef list, ADMRect* rect) {
    WxADMList* l = ToWxList(list);
    if (!l || !rect) return;
    const wxRect& r = l->EntryTextRect();
    *rect = {r.x, r.y, r.x + r.width, r.y + r.height};
}

ADMEntryRef WxInsertEntry(ADMListRef list, int32_t index) {
    WxADMList* l = ToWxList(list);
    if (!l) return nullptr;
    // The list holds the entry from here on. It is deleted by WxDestroyEntry or with the list, so
    // callers must not free it.
    auto* entry = new WxADMEntry(l);
    l->Add(entry, wxEmptyString, index);
    return ToADMEntry(entry);
}

void WxDestroyEntry(ADMEntryRef entry);

void WxRemoveEntry(ADMListRef list, int32_t index) {
    WxADMList* l = ToWxList(list);
    // An index out of range gives a null entry, which WxDestroyEntry ignores.
    if (l) WxDestroyEntry(ToADMEntry(l->EntryAt(index)));
}

// The last entry with the id: callers that reuse an id get the newest one.
ADMEntryRef WxGetEntry(ADMListRef list, int32_t id) {
    WxADMList* l = ToWxList(list);
    if (!l) return nullptr;
    WxADMEntry* found = nullptr;
    const int32_t n = l->Count();
    // The loop does not stop at the first match: with ids 5, 7, 5, asking for 5 gives the entry at
    // index 2. Entries start with id 0, so 0 finds the last one whose id was not set.
    for (int32_t i = 0; i < n; ++i)
        if (WxADMEntry* e = l->EntryAt(i); e && e->ID() == id) found = e;
    return ToADMEntry(found);
}

ADMEntryRef WxIndexEntry(ADMListRef list, int32_t index) {
    WxADMList* l = ToWxList(list);
    return l ? ToADMEntry(l->EntryAt(index)) : nullptr;
}

ADMEntryRef WxGetActiveEntry(ADMListRef list) {
    WxADMList* l = ToWxList(list);
    // With nothing selected the index is -1, for which EntryAt answers null.
    return l ? ToADMEntry(l->EntryAt(l->Selection())) : nullptr;
}

int32_t WxNumberOfEntries(ADMListRef list) {
    WxADMList* l = ToWxList(list);
    return l ? l->Count() : 0;
}

// Popup lists and menus answer 1 while something is chosen.
int32_t WxNumberOfSelectedEntries(ADMListRef list) {
    WxADMList* l = ToWxList(list);
    // List boxes allow a single selected row, so 1 is the highest answer for them as well.
    return l && l->Selection() >= 0 ? 1 : 0;
}

void WxSetMask(ADMListRef list, ADMActionMask mask) {
    // The new mask replaces the old one as a whole; bits left out turn their events off.
    if (WxADMList* l = ToWxList(list)) l->SetMask(mask);
}

// ---- Entry suite ----------------------------------------------------------------------

#define ENTRY_OR(ret)                       \
    WxADMEntry* e = ToWxEntry(entry);       \
    WxADMList* l = e ? e->List() : nullptr; \
    if (!e || !l) return ret

ADMEntryRef WxCreate(ADMListRef list) {
    WxADMList* l = ToWxList(list);
    if (!l) return nullptr;
    auto* entry = new WxADMEntry(l);
    // Callers set the real text next.
    l->Add(entry, "dummy");
    return ToADMEntry(entry);
}

void WxDestroyEntry(ADMEntryRef entry) {
    ENTRY_OR();
    // The entry has to leave the list before it is deleted: the control and the tracking still
    // hold its address, and Take finds its place by that address. The handle is dead afterwards.
    l->Take(e);
    delete e;
}

void WxDefaultDraw(ADMEntryRef entry, ADMDrawerRef drawer) {
    ENTRY_OR();
    l->DefaultDraw(e, drawer);
}
// Answering true lets the mouse event go on to the list box, which then does its usual row
// selection.
ADMBoolean WxDefaultTrack(ADMEntryRef, ADMTrackerRef) { return true; }
void WxDefaultNotify(ADMEntryRef, ADMNotifierRef) {}

int32_t WxGetIndex(ADMEntryRef entry) {
    ENTRY_OR(-1);
    return l->IndexOf(e);
}
ADMListRef WxGetList(ADMEntryRef entry) {
    ENTRY_OR(nullptr);
    return ToADMList(l);
}
void WxSetID(ADMEntryRef entry, int32_t id) {
    ENTRY_OR();
    e->SetID(id);
}
int32_t WxGetID(ADMEntryRef entry) {
    ENTRY_OR(-1);
    return e->ID();
}
void WxSetUserData(ADMEntryRef entry, ADMUserData data) {
    ENTRY_OR();
    e->SetUserData(data);
}
ADMUserData WxGetUserData(ADMEntryRef entry) {
    ENTRY_OR(nullptr);
    return e->UserData();
}

void WxSelect(ADMEntryRef entry, ADMBoolean select) {
    ENTRY_OR();
    // A menu's entry is chosen by the user, not through this call.
    if (l->IsPopupMenu()) return;
    // Deselecting one entry clears the whole selection, even when another entry is the selected
    // one.
    if (select) l->Select(l->IndexOf(e));
    else l->ClearSelection();
}

ADMBoolean WxIsSelected(ADMEntryRef entry) {
    ENTRY_OR(false);
    const int32_t index = l->IndexOf(e);
    // An entry that is not found has index -1, the same value Selection gives for no selection, so
    // the index must be tested before the two are compared.
    return index >= 0 && index == l->Selection();
}

void WxEnable(ADMEntryRef, ADMBoolean) {}
ADMBoolean WxIsEnabled(ADMEntryRef) { return true; }

ADMBoolean WxIsActive(ADMEntryRef entry) {
    ENTRY_OR(false);
    const int32_t index = l->IndexOf(e);
    // A list box is asked for the state of this very row, while the other kinds compare with their
    // one current choice.
    if (l->Kind() == WxListKind::ListBox) return l->IsRowSelected(index);
    return index >= 0 && index == l->Selection();
}

void WxCheck(ADMEntryRef entry, ADMBoolean check) {
    ENTRY_OR();
    if (!l->IsPopupMenu()) return;
    // Items are looked up by command id, which Add sets from the entry's index.
    if (wxMenuItem* item = l->Menu()->FindItem(l->IndexOf(e))) item->Check(check != 0);
}

// The menu item at the entry's place becomes a separator, whatever the flag.
void WxMakeSeparator(ADMEntryRef entry, ADMBoolean) {
    ENTRY_OR();
    if (!l->IsPopupMenu()) return;
    const int32_t index = l->IndexOf(e);
    wxMenu* menu = l->Menu();
    if (wxMenuItem* item = menu->FindItem(index)) {
        // The position has to be read before the item is destroyed. One item goes and one comes at
        // the same place with the same id, so the entry and the count stay as they were.
        const int position = menu->GetMenuItems().IndexOf(item);
        menu->Destroy(item);
        menu->Insert(static_cast<std::size_t>(position),
                     new wxMenuItem(menu, index, wxEmptyString, wxEmptyString, wxITEM_SEPARATOR));
    }
}

void WxGetLocalRect(ADMEntryRef entry, ADMRect* rect) {
    ENTRY_OR();
    MyListCtrl* box = l->ListBox();
    wxRect r;
    // The caller's rectangle is left untouched when the entry is not in a list box or has no row
    // rectangle.
    if (!box || !rect || !box->GetItemRect(l->IndexOf(e), r)) return;
    *rect = {0, 0, r.width, r.height};
}

void WxGetBoundsRect(ADMEntryRef entry, ADMRect* rect) {
    ENTRY_OR();
    MyListCtrl* box = l->ListBox();
    wxRect r;
    // Here the right and bottom edges are the last pixels inside the row. A row at 0, 17 of size
    // 200 by 17 gives 0, 17, 199, 33, while WxGetLocalRect gives 0, 0, 200, 17.
    if (!box || !rect || !box->GetItemRect(l->IndexOf(e), r)) return;
    *rect = {r.x, r.y, r.x + r.width - 1, r.y + r.height - 1};
}

void WxInvalidate(ADMEntryRef entry) {
    ENTRY_OR();
    MyListCtrl* box = l->ListBox();
    // Repainting one row still runs DrawRows, which rebuilds the images of the whole list.
    if (box && l->IndexOf(e) >= 0) box->RefreshItem(l->IndexOf(e));
}

void WxSetPictureID(ADMEntryRef entry, int32_t id) {
    ENTRY_OR();
    e->SetPictureID(id);
    // The id is only stored; the row shows a change only if the list's draw procedure makes use of
    // it, hence the repaint.
    WxInvalidate(entry);
}
int32_t WxGetPictureID(ADMEntryRef entry) {
    ENTRY_OR(-1);
    return e->PictureID();
}

void WxSetText(ADMEntryRef entry, const char* text) {
    ENTRY_OR();
    l->SetTextOf(e, ToolkitDecodeText(text));
}

void WxGetText(ADMEntryRef entry, char* text, int32_t maxLength) {
    // The null test is written out instead of using ENTRY_OR, because a null entry must still
    // reach ToolkitCopyOut, with an empty text, and not return early.
    WxADMEntry* e = ToWxEntry(entry);
    WxADMList* l = e ? e->List() : nullptr;
    ToolkitCopyOut(l ? ToolkitEncodeText(l->TextOf(e)) : std::string(), text, maxLength);
}

#undef ENTRY_OR

}  // namespace

// Both tables start with null procedures and are usable only after their acquire procedure has
// run.
ADMListSuite1 wxADMListSuite1 = {};
ADMEntrySuite2 wxADMEntrySuite2 = {};

// Callers see the list functions only through these pointers. Running it again stores the same
// pointers, so repeated acquiring changes nothing.
void WxADMList1AcquireProc() {
    ADMListSuite1& s = wxADMListSuite1;
    s.GetItem = WxGetItem;
    s.SetDrawProc = WxSetDrawProc;
    s.GetDrawProc = WxGetDrawProc;
    s.SetTrackProc = WxSetTrackProc;
    s.SetNotifyProc = WxSetNotifyProc;
    s.SetEntryHeight = WxSetEntryHeight;
    s.SetEntryTextRect = WxSetEntryTextRect;
    s.GetEntryTextRect = WxGetEntryTextRect;
    s.InsertEntry = WxInsertEntry;
    s.RemoveEntry = WxRemoveEntry;
    s.GetEntry = WxGetEntry;
    s.IndexEntry = WxIndexEntry;
    s.GetActiveEntry = WxGetActiveEntry;
    s.NumberOfEntries = WxNumberOfEntries;
    s.NumberOfSelectedEntries = WxNumberOfSelectedEntries;
    s.SetMask = WxSetMask;
}

void WxADMEntry2AcquireProc() {
    ADMEntrySuite2& s = wxADMEntrySuite2;
    s.Create = WxCreate;
    // The same function also serves RemoveEntry in the List suite, so both ways of removing an
    // entry take it out of the list and then delete it.
    s.Destroy = WxDestroyEntry;
    s.DefaultDraw = WxDefaultDraw;
    s.DefaultTrack = WxDefaultTrack;
    s.DefaultNotify = WxDefaultNotify;
    s.GetIndex = WxGetIndex;
    s.GetList = WxGetList;
    s.SetID = WxSetID;
    s.GetID = WxGetID;
    s.SetUserData = WxSetUserData;
    s.GetUserData = WxGetUserData;
    s.Select = WxSelect;
    s.IsSelected = WxIsSelected;
    s.Enable = WxEnable;
    s.IsEnabled = WxIsEnabled;
    s.IsActive = WxIsActive;
    s.Check = WxCheck;
    s.MakeSeparator = WxMakeSeparator;
    s.GetLocalRect = WxGetLocalRect;
    s.GetBoundsRect = WxGetBoundsRect;
    s.Invalidate = WxInvalidate;
    s.SetPictureID = WxSetPictureID;
    s.GetPictureID = WxGetPictureID;
    s.SetText = WxSetText;
    s.GetText = WxGetText;
}
