// "AI Panel Suite": a registry of panels. The stand-in host has no window of
// its own, so a panel is its record plus the plug-in's window put into it.
#include "AIPanel.h"
#include "HostImpl.h"

namespace arthost {
namespace {

// Keeps the host's list of panels and hands plug-ins the address of a record as an opaque
// reference. Calls that take a reference first look it up here by comparing addresses, so one that
// is not in the list is refused without being followed. A reference comes from create and ends
// with destroy; in between, the other calls read or change the record's info, which Host::panels
// copies out for the host's side.
PanelRec* find(Host::Impl* h, AIPanelRef panel) {
    for (const auto& p : h->panels)
        if (reinterpret_cast<AIPanelRef>(p.get()) == panel) return p.get();
    return nullptr;
}

// Belongs at the head of a function whose parameter is named panel: it leaves rec for the code
// after it and returns from the function on failure.
#define PANEL_OR_FAIL()             \
    HOST_OR_FAIL();                 \
    PanelRec* rec = find(h, panel); \
    if (!rec) return kBadParameterErr

SPErr create(SPPluginRef plugin, const char* id, const char* title, int32_t states, int32_t minWidth, int32_t minHeight,
             AIBoolean resizable, AIBoolean flyoutMenu, AIPanelRef* out) {
    HOST_OR_FAIL();
    if (!out || !id || !title || !h->isPlugin(plugin) || minWidth < 0 || minHeight < 0) return kBadParameterErr;
    // Ids are unique across all plug-ins; a second create with the same id fails until the first
    // panel is destroyed.
    for (const auto& p : h->panels)
        if (p->info.id == id) return kBadParameterErr;
    auto rec = std::make_unique<PanelRec>();
    rec->plugin = plugin;
    rec->info.id = id;
    rec->info.title = title;
    rec->info.states = states;
    rec->info.minWidth = minWidth;
    rec->info.minHeight = minHeight;
    rec->info.resizable = resizable;
    rec->info.flyoutMenu = flyoutMenu;
    *out = reinterpret_cast<AIPanelRef>(rec.get());
    // Moving the pointer into the list leaves the record where it is, so the reference stays valid
    // while the list grows.
    h->panels.push_back(std::move(rec));
    return kNoErr;
}
SPErr destroy(AIPanelRef panel) {
    PANEL_OR_FAIL();
    for (auto it = h->panels.begin(); it != h->panels.end(); ++it)
        if (it->get() == rec) {
            h->panels.erase(it);
            // Erasing invalidates the iterator, so the loop must end here; rec is dangling from
            // now on.
            break;
        }
    return kNoErr;
}
SPErr show(AIPanelRef panel, AIBoolean shown) {
    PANEL_OR_FAIL();
    rec->info.shown = shown;
    return kNoErr;
}
SPErr isShown(AIPanelRef panel, AIBoolean* shown) {
    PANEL_OR_FAIL();
    if (!shown) return kBadParameterErr;
    *shown = rec->info.shown;
    return kNoErr;
}
SPErr setTitle(AIPanelRef panel, const char* title) {
    PANEL_OR_FAIL();
    if (!title) return kBadParameterErr;
    rec->info.title = title;
    return kNoErr;
}
SPErr getTitle(AIPanelRef panel, char* title, size_t len) {
    PANEL_OR_FAIL();
    return copyOut(rec->info.title, title, len);
}
SPErr setWindow(AIPanelRef panel, void* window) {
    PANEL_OR_FAIL();
    // The pointer is kept as given; null is accepted and clears it.
    rec->info.window = window;
    return kNoErr;
}
SPErr getWindow(AIPanelRef panel, void** window) {
    PANEL_OR_FAIL();
    if (!window) return kBadParameterErr;
    *window = rec->info.window;
    return kNoErr;
}

const AIPanelSuite kPanel = {create, destroy, show, isShown, setTitle, getTitle, setWindow, getWindow};

}  // namespace

void registerPanelSuite(Host::Impl& h) { offerSuite(h, kAIPanelSuite, kAIPanelSuiteVersion, &kPanel); }

// Returns copies, so a list taken earlier does not follow later changes.
std::vector<PanelInfo> Host::panels() const {
    std::vector<PanelInfo> out;
    for (const auto& p : impl_->panels) out.push_back(p->info);
    return out;
}

}  // namespace arthost
