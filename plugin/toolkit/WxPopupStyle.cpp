// How a popup list and a check box look: GTK's combo button is taller than
// the 20 to 24 pixel popups of the layouts, which cuts its text at the
// bottom, and its check mark with its padding is taller than the 16 pixel check boxes. One
// style for the screen, matched by widget names that only our controls
// carry, so the host's own widgets keep their theme. Not for other controls.
#include "toolkit/WxPopupStyle.h"

#include <wx/window.h>

#include <dlfcn.h>

#include <cstring>

namespace {

constexpr const char* kPopupName = "trv-popup";
constexpr const char* kPopupStyle =
    "#trv-popup button { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
    "#trv-popup button cellview { min-height: 0; }\n"
    "#trv-check check { min-height: 12px; min-width: 12px; }\n";
constexpr const char* kCheckName = "trv-check";
constexpr unsigned kApplicationPriority = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION

// GLib's list, as gtk_cell_layout_get_cells hands it out.
struct GList {
    void* data;
    GList* next;
    GList* prev;
};

// wx links GTK; the plug-in has no GTK headers of its own, so it asks for the
// few calls by name.
template <class F>
F GtkCall(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

bool InstallPopupStyle() {
    const auto newProvider = GtkCall<void* (*)()>("gtk_css_provider_new");
    const auto load = GtkCall<int (*)(void*, const char*, long, void**)>("gtk_css_provider_load_from_data");
    const auto screen = GtkCall<void* (*)()>("gdk_screen_get_default");
    const auto add = GtkCall<void (*)(void*, void*, unsigned)>("gtk_style_context_add_provider_for_screen");
    if (!newProvider || !load || !screen || !add || !screen()) return false;
    void* provider = newProvider();
    if (!provider || !load(provider, kPopupStyle, static_cast<long>(std::strlen(kPopupStyle)), nullptr)) return false;
    // The screen keeps its reference for as long as the process runs.
    add(screen(), provider, kApplicationPriority);
    return true;
}

}  // namespace

void CompactPopup(wxWindow* popup) {
    static const bool installed = InstallPopupStyle();
    static const auto setName = GtkCall<void (*)(void*, const char*)>("gtk_widget_set_name");
    static const auto cells = GtkCall<GList* (*)(void*)>("gtk_cell_layout_get_cells");
    static const auto freeList = GtkCall<void (*)(GList*)>("g_list_free");
    static const auto setProperty = GtkCall<void (*)(void*, const char*, ...)>("g_object_set");
    if (!installed || !setName || !popup || !popup->GetHandle()) return;
    setName(popup->GetHandle(), kPopupName);
    // The text cell's own two pixels above and below are what a Japanese
    // line lacks in a 20 pixel popup.
    if (cells && freeList && setProperty) {
        GList* list = cells(popup->GetHandle());
        for (GList* l = list; l; l = l->next) setProperty(l->data, "ypad", 0, nullptr);
        freeList(list);
    }
    popup->InvalidateBestSize();
}

void CompactCheckBox(wxWindow* check) {
    static const bool installed = InstallPopupStyle();
    static const auto setName = GtkCall<void (*)(void*, const char*)>("gtk_widget_set_name");
    if (!installed || !setName || !check || !check->GetHandle()) return;
    setName(check->GetHandle(), kCheckName);
    check->InvalidateBestSize();
}
