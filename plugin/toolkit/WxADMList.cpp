// List objects over list boxes, popup lists and popup menus. The List and
// Entry suites' operations on them are in WxADMListSuites.cpp.
#include "toolkit/WxADMList.h"

#include <wx/menu.h>
#include <wx/window.h>

WxADMList::WxADMList(wxWindow* control) : control_(control) {
    if (control) entryTextRect_ = wxRect(0, 0, control->GetSize().x, 20);
}

WxADMList::WxADMList(wxMenu* menu) : menu_(menu) {}

WxADMList::~WxADMList() {
    // Entries of a popup menu belong to it; entries of controls are freed by their owner.
    for (WxADMEntry* entry : menuEntries_) delete entry;
    delete menu_;
}

