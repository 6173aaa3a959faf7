// Suites about plug-ins and their registrations: SP Access, SP Blocks,
// SP Interface, SP Plug-ins, AI Plugin, AI Menu, AI Notifier, AI Tool and
// AI Annotator. Every handle is checked against the host's registries.
#include <algorithm>
#include <cstdlib>

#include "AIAnnotator.h"
#include "AIMenu.h"
#include "AINotifier.h"
#include "AIPlugin.h"
#include "AITool.h"
#include "HostImpl.h"
#include "SPAccess.h"
#include "SPBlocks.h"
#include "SPInterface.h"
#include "SPPlugins.h"

namespace arthost {
namespace {

// --- SP Access -------------------------------------------------------------
SPErr accessCurrent(SPPluginRef* plugin) {
    HOST_OR_FAIL();
    if (!plugin) return kBadParameterErr;
    // The calls form a stack whose last entry is the plug-in running now. Outside any plug-in call
    // there is no current one.
    if (h->calling.empty()) return kNotFoundErr;
    *plugin = h->calling.back();
    return kNoErr;
}
// The access record stays owned by h->accesses; the caller gets a borrowed pointer. A registered
// plug-in without such a record is also answered with kBadHandleErr.
SPErr accessOf(SPPluginRef plugin, SPAccessRef* access) {
    HOST_OR_FAIL();
    if (!access || !h->isPlugin(plugin)) return kBadHandleErr;
    for (const auto& a : h->accesses)
        if (a->plugin == plugin) {
            *access = a.get();
            return kNoErr;
        }
    return kBadHandleErr;
}
SPErr accessPlugin(SPAccessRef access, SPPluginRef* plugin) {
    HOST_OR_FAIL();
    // The handle is looked up among the host's records before it is dereferenced.
    if (!plugin || !Host::Impl::contains(h->accesses, access)) return kBadHandleErr;
    *plugin = access->plugin;
    return kNoErr;
}
// The suite tables in this file are filled by position, so the functions must stand in the order
// of the suite struct's members.
const SPAccessSuite kAccess = {accessCurrent, accessOf, accessPlugin};

// --- SP Blocks ---------------------------------------------------------------
SPErr blocksAllocate(size_t size, const char*, void** block) { return allocateHostBlock(size, block); }
SPErr blocksFree(void* block) { return freeHostBlock(block); }
// The unnamed string argument is ignored here and in blocksAllocate.
SPErr blocksRealloc(void* block, size_t size, const char*, void** newblock) {
    return reallocHostBlock(block, size, newblock);
}
const SPBlocksSuite kBlocks = {blocksAllocate, blocksFree, blocksRealloc};

// --- SP Interface ------------------------------------------------------------
SPErr ifSetup(SPPluginRef target, SPMessageData* data) {
    // Prepares the message header for a call. The usual order is ifSetup, then ifSend, then
    // ifEmpty, which takes the globals back from the same data.
    HOST_OR_FAIL();
    if (!data) return kBadParameterErr;
    if (!h->isPlugin(target)) return kBadHandleErr;
    data->SPCheck = kSPValidSPMessageData;
    data->self = target;
    data->globals = target->globals;
    data->basic = static_cast<const SPBasicSuite*>(h->suites[kSPBasicSuite].table);
    return kNoErr;
}
// Two results are kept apart: the return value says whether the message could be dispatched, and
// *result holds what dispatch answered. A plug-in that answers kBadParameterErr therefore still
// gives kNoErr here. A caller that does not want the answer may pass a null result.
SPErr ifSend(SPPluginRef target, const char* caller, const char* selector, void* message, SPErr* result) {
    HOST_OR_FAIL();
    if (!message || !caller || !selector) return kBadParameterErr;
    if (!h->isPlugin(target)) return kBadHandleErr;
    SPErr r = h->dispatch(target, caller, selector, message);
    if (result) *result = r;
    return kNoErr;
}
SPErr ifEmpty(SPPluginRef target, SPMessageData* data) {
    HOST_OR_FAIL();
    if (!data) return kBadParameterErr;
    // The globals pointer the plug-in may have changed is stored for its next call. This happens
    // only if the target is still registered and the data was set up for it; otherwise the data is
    // just cleared and the call still succeeds.
    if (h->isPlugin(target) && data->self == target) target->globals = data->globals;
    *data = SPMessageData{};
    return kNoErr;
}
const SPInterfaceSuite kInterface = {ifSetup, ifSend, ifEmpty};

// --- SP Plug-ins -------------------------------------------------------------
SPErr pluginsFileSpec(SPPluginRef plugin, char* path, size_t len) {
    HOST_OR_FAIL();
    if (!h->isPlugin(plugin)) return kBadHandleErr;
    return copyOut(plugin->bundle, path, len);
}
const SPPluginsSuite kPlugins = {pluginsFileSpec};

// --- AI Plugin ---------------------------------------------------------------
SPErr plSetName(SPPluginRef p, const char* name) {
    HOST_OR_FAIL();
    // A null name is reported as kBadHandleErr too, not as a bad parameter.
    if (!h->isPlugin(p) || !name) return kBadHandleErr;
    p->name = name;
    return kNoErr;
}
SPErr plGetName(SPPluginRef p, char* name, size_t len) {
    HOST_OR_FAIL();
    if (!h->isPlugin(p)) return kBadHandleErr;
    return copyOut(p->name, name, len);
}
SPErr plSetOptions(SPPluginRef p, int32_t options) {
    HOST_OR_FAIL();
    if (!h->isPlugin(p)) return kBadHandleErr;
    p->options = options;
    return kNoErr;
}
SPErr plGetOptions(SPPluginRef p, int32_t* options) {
    HOST_OR_FAIL();
    if (!h->isPlugin(p) || !options) return kBadHandleErr;
    *options = p->options;
    return kNoErr;
}
const AIPluginSuite kAIPlugin = {plSetName, plGetName, plSetOptions, plGetOptions};

// --- AI Menu -----------------------------------------------------------------
MenuItemRec* item(Host::Impl* h, AIMenuItemHandle handle) {
    // A menu handle is the address of its MenuItemRec, so it is checked with isMenuItem before the
    // cast result may be used.
    return h->isMenuItem(handle) ? reinterpret_cast<MenuItemRec*>(handle) : nullptr;
}

SPErr menuAddItem(SPPluginRef plugin, const char* key, const char* group, const char* text, int32_t options,
                  AIMenuItemHandle* out) {
    HOST_OR_FAIL();
    if (!key || !group || !out) return kBadParameterErr;
    // The group has to exist already; an item does not create one.
    if (!h->findGroup(group)) return kNotFoundErr;
    auto rec = std::make_unique<MenuItemRec>();
    rec->key = key;
    rec->group = group;
    rec->text = text ? text : "";
    rec->options = options;
    // An unknown or null plug-in is not an error here, unlike for notifiers, tools and annotators.
    // The item is kept without an owner, and menuPlugin then reports null.
    rec->plugin = h->isPlugin(plugin) ? plugin : nullptr;
    // menuItems lists the items in menu order by plain pointer, while menuPool owns the records.
    // The pointer is taken before rec is moved into the pool; moving a unique_ptr leaves the
    // record at its address.
    h->menuItems.push_back(rec.get());
    *out = reinterpret_cast<AIMenuItemHandle>(rec.get());
    h->menuPool.push_back(std::move(rec));
    return kNoErr;
}
// Asking for a name that exists returns that group unchanged, ignoring options and nearGroup. Only
// a new group needs nearGroup to exist.
SPErr menuAddGroup(const char* name, int32_t options, const char* nearGroup, AIMenuGroup* out) {
    HOST_OR_FAIL();
    if (!name || !nearGroup || !out) return kBadParameterErr;
    if (MenuGroupRec* g = h->findGroup(name)) {
        *out = reinterpret_cast<AIMenuGroup>(g);
        return kNoErr;
    }
    if (!h->findGroup(nearGroup)) return kNotFoundErr;
    auto rec = std::make_unique<MenuGroupRec>();
    rec->name = name;
    rec->nearGroup = nearGroup;
    rec->options = options;
    *out = reinterpret_cast<AIMenuGroup>(rec.get());
    h->groups.push_back(std::move(rec));
    return kNoErr;
}
// Makes the named group the submenu of the item, creating it if needed. A group that exists keeps
// its options, and a new one gets no nearGroup.
SPErr menuAddSubMenu(const char* name, int32_t options, AIMenuItemHandle handle, AIMenuGroup* out) {
    HOST_OR_FAIL();
    MenuItemRec* it = item(h, handle);
    if (!it) return kBadHandleErr;
    if (!name || !out) return kBadParameterErr;
    MenuGroupRec* g = h->findGroup(name);
    if (!g) {
        auto rec = std::make_unique<MenuGroupRec>();
        rec->name = name;
        rec->options = options;
        g = rec.get();
        h->groups.push_back(std::move(rec));
    }
    // The link is kept both ways: the group points to its item, and the item holds the group's
    // name. menuGetSubMenu and menuRemove find the group through that name.
    g->ownerItem = it;
    it->submenu = name;
    *out = reinterpret_cast<AIMenuGroup>(g);
    return kNoErr;
}
// An item without a submenu is not an error: the group comes back null with kNoErr.
SPErr menuGetSubMenu(AIMenuItemHandle handle, AIMenuGroup* out) {
    HOST_OR_FAIL();
    MenuItemRec* it = item(h, handle);
    if (!it || !out) return kBadHandleErr;
    *out = it->submenu.empty() ? nullptr : reinterpret_cast<AIMenuGroup>(h->findGroup(it->submenu));
    return kNoErr;
}
SPErr menuGroupByName(const char* name, AIMenuGroup* out) {
    HOST_OR_FAIL();
    if (!name || !out) return kBadParameterErr;
    MenuGroupRec* g = h->findGroup(name);
    if (!g) return kNotFoundErr;
    *out = reinterpret_cast<AIMenuGroup>(g);
    return kNoErr;
}
// Declares h and it in the calling function and needs a parameter named handle. It expands to
// several statements, so it must stand on its own line in a function body, not as the branch of an
// if. The missing last semicolon is supplied at the place of use.
#define ITEM_OR_FAIL()                 \
    HOST_OR_FAIL();                    \
    MenuItemRec* it = item(h, handle); \
    if (!it) return kBadHandleErr
SPErr menuEnable(AIMenuItemHandle handle) {
    ITEM_OR_FAIL();
    it->enabled = true;
    return kNoErr;
}
SPErr menuDisable(AIMenuItemHandle handle) {
    ITEM_OR_FAIL();
    it->enabled = false;
    return kNoErr;
}
SPErr menuIsEnabled(AIMenuItemHandle handle, AIBoolean* enabled) {
    ITEM_OR_FAIL();
    if (!enabled) return kBadParameterErr;
    *enabled = it->enabled;
    return kNoErr;
}
// A null text clears the label, as it does in menuAddItem.
SPErr menuSetText(AIMenuItemHandle handle, const char* text) {
    ITEM_OR_FAIL();
    it->text = text ? text : "";
    return kNoErr;
}
SPErr menuGetText(AIMenuItemHandle handle, char* text, size_t len) {
    ITEM_OR_FAIL();
    return copyOut(it->text, text, len);
}
SPErr menuCheck(AIMenuItemHandle handle, AIBoolean checked) {
    ITEM_OR_FAIL();
    it->checked = checked;
    return kNoErr;
}
SPErr menuIsChecked(AIMenuItemHandle handle, AIBoolean* checked) {
    ITEM_OR_FAIL();
    if (!checked) return kBadParameterErr;
    *checked = it->checked;
    return kNoErr;
}
SPErr menuSetCmd(AIMenuItemHandle handle, char cmd, int16_t mods) {
    ITEM_OR_FAIL();
    it->cmd = cmd;
    it->mods = mods;
    return kNoErr;
}
// Either output may be null when the caller wants just the other.
SPErr menuGetCmd(AIMenuItemHandle handle, char* cmd, int16_t* mods) {
    ITEM_OR_FAIL();
    if (cmd) *cmd = it->cmd;
    if (mods) *mods = it->mods;
    return kNoErr;
}
// Together with menuNth this walks the menu. Removed items are not counted, and removal moves
// later items down one index, so a caller that removes while walking should go from the end.
SPErr menuCount(int32_t* count) {
    HOST_OR_FAIL();
    if (!count) return kBadParameterErr;
    *count = static_cast<int32_t>(h->menuItems.size());
    return kNoErr;
}
SPErr menuNth(int32_t n, AIMenuItemHandle* out) {
    HOST_OR_FAIL();
    if (!out) return kBadParameterErr;
    // The negative test comes first because the cast would turn -1 into a huge index. With three
    // items, 0 to 2 are valid.
    if (n < 0 || static_cast<size_t>(n) >= h->menuItems.size()) return kNotFoundErr;
    *out = reinterpret_cast<AIMenuItemHandle>(h->menuItems[static_cast<size_t>(n)]);
    return kNoErr;
}
// The returned text belongs to the item's record and is not a copy, so the caller must not free
// it.
SPErr menuKeyName(AIMenuItemHandle handle, const char** key) {
    ITEM_OR_FAIL();
    if (!key) return kBadParameterErr;
    *key = it->key.c_str();
    return kNoErr;
}
SPErr menuPlugin(AIMenuItemHandle handle, SPPluginRef* plugin) {
    ITEM_OR_FAIL();
    if (!plugin) return kBadParameterErr;
    *plugin = it->plugin;
    return kNoErr;
}
SPErr menuRemove(AIMenuItemHandle handle) {
    ITEM_OR_FAIL();
    // This takes the item off the list but leaves its record in menuPool, so reading it->submenu
    // below is still valid. The erase needs the item to be in menuItems, since find would
    // otherwise return the end iterator.
    h->menuItems.erase(std::find(h->menuItems.begin(), h->menuItems.end(), it));
    if (!it->submenu.empty())
        if (MenuGroupRec* g = h->findGroup(it->submenu)) {
            // Items of the submenu go with it.
            std::erase_if(h->menuItems, [&](MenuItemRec* m) { return m->group == g->name; });
            // The group goes last because the erase above compares against g->name, and g dangles
            // once its record is destroyed.
            std::erase_if(h->groups, [&](const auto& p) { return p.get() == g; });
        }
    return kNoErr;
}
const AIMenuSuite kMenu = {menuAddItem, menuAddGroup,  menuAddSubMenu, menuGetSubMenu, menuGroupByName,
                           menuEnable,  menuDisable,   menuIsEnabled,  menuSetText,    menuGetText,
                           menuCheck,   menuIsChecked, menuSetCmd,     menuGetCmd,     menuCount,
                           menuNth,     menuKeyName,   menuPlugin,     menuRemove};

// --- AI Notifier ---------------------------------------------------------------
SPErr notAdd(SPPluginRef plugin, const char* name, const char* type, AINotifierHandle* out) {
    HOST_OR_FAIL();
    if (!name || !type || !out) return kBadParameterErr;
    // The plug-in must be registered, because the record keeps its pointer.
    if (!h->isPlugin(plugin)) return kBadHandleErr;
    auto rec = std::make_unique<NotifierRec>();
    rec->plugin = plugin;
    rec->name = name;
    rec->type = type;
    *out = reinterpret_cast<AINotifierHandle>(rec.get());
    // The list holds unique_ptrs, so its growth moves the pointers and not the records, and the
    // handle given out above stays valid.
    h->notifiers.push_back(std::move(rec));
    return kNoErr;
}
SPErr notSetActive(AINotifierHandle n, AIBoolean active) {
    HOST_OR_FAIL();
    if (!Host::Impl::contains(h->notifiers, n)) return kBadHandleErr;
    reinterpret_cast<NotifierRec*>(n)->active = active;
    return kNoErr;
}
SPErr notIsActive(AINotifierHandle n, AIBoolean* active) {
    HOST_OR_FAIL();
    // A null output is answered like a bad handle, with kBadHandleErr.
    if (!Host::Impl::contains(h->notifiers, n) || !active) return kBadHandleErr;
    *active = reinterpret_cast<NotifierRec*>(n)->active;
    return kNoErr;
}
// Declared ahead so that the table below can take its address; the body comes after notNotifyImpl
// has been declared.
SPErr notNotify(const char*, void*);
const AINotifierSuite kNotifier = {notAdd, notSetActive, notIsActive, notNotify};

// --- AI Tool ---------------------------------------------------------------------
SPErr toolAdd(SPPluginRef plugin, const char* name, const AIAddToolData* data, int32_t options, AIToolHandle* out) {
    HOST_OR_FAIL();
    if (!name || !data || !out) return kBadParameterErr;
    if (!h->isPlugin(plugin)) return kBadHandleErr;
    auto rec = std::make_unique<ToolRec>();
    rec->plugin = plugin;
    rec->name = name;
    rec->title = data->title ? data->title : "";
    rec->tooltip = data->tooltip ? data->tooltip : "";
    // Without a toolName of its own the tool is selected by the name it was added under.
    rec->toolName = data->toolName ? data->toolName : name;
    rec->icon = data->iconId;
    rec->darkIcon = data->darkIconId;
    rec->sameGroup = data->sameGroupAs;
    rec->sameToolset = data->sameToolsetAs;
    rec->options = options;
    // Numbers follow the order of adding: the first tool gets 1, the third 3. They stay unique as
    // long as no tool is taken out of the list.
    rec->number = static_cast<AIToolType>(h->tools.size() + 1);  // host tools use 0
    *out = reinterpret_cast<AIToolHandle>(rec.get());
    h->tools.push_back(std::move(rec));
    return kNoErr;
}
// Matches the tool's title, whereas toolSelectByName matches its toolName. An unknown title is not
// an error: the number is kNoTool with kNoErr. If several tools share a title, the last one added
// wins, because the loop does not stop at a match.
SPErr toolNumberFromName(const char* title, AIToolType* number) {
    HOST_OR_FAIL();
    if (!title || !number) return kBadParameterErr;
    *number = kNoTool;
    for (const auto& t : h->tools)
        if (t->title == title) *number = t->number;
    // The host's select tool has no record in h->tools, so it is recognised by name and given 0,
    // after the plug-in tools have been tried.
    if (*number == kNoTool && std::string(title) == kSelectTool) *number = 0;
    return kNoErr;
}
SPErr toolNumberFromHandle(AIToolHandle tool, AIToolType* number) {
    HOST_OR_FAIL();
    if (!Host::Impl::contains(h->tools, tool) || !number) return kBadHandleErr;
    *number = reinterpret_cast<ToolRec*>(tool)->number;
    return kNoErr;
}
// The selection is stored as a name, not a handle. An unknown name leaves the current selection as
// it is and returns kNotFoundErr.
SPErr toolSelectByName(const char* toolName) {
    HOST_OR_FAIL();
    if (!toolName) return kBadParameterErr;
    if (std::string(toolName) == kSelectTool) {
        h->selectedTool = toolName;
        return kNoErr;
    }
    for (const auto& t : h->tools)
        if (t->toolName == toolName) {
            h->selectedTool = toolName;
            return kNoErr;
        }
    return kNotFoundErr;
}
// Looks the stored name up among the added tools. The handle stays null with kNoErr when none
// matches, as for a select tool that exists by name alone.
SPErr toolSelected(AIToolHandle* tool) {
    HOST_OR_FAIL();
    if (!tool) return kBadParameterErr;
    *tool = nullptr;
    for (const auto& t : h->tools)
        if (t->toolName == h->selectedTool) *tool = reinterpret_cast<AIToolHandle>(t.get());
    return kNoErr;
}
const AIToolSuite kTool = {toolAdd, toolNumberFromName, toolNumberFromHandle, toolSelectByName, toolSelected};

// --- AI Annotator -------------------------------------------------------------------
SPErr annAdd(SPPluginRef plugin, const char* name, AIAnnotatorHandle* out) {
    HOST_OR_FAIL();
    if (!name || !out) return kBadParameterErr;
    // As with notifiers, the plug-in must be registered and the new record's address serves as the
    // handle.
    if (!h->isPlugin(plugin)) return kBadHandleErr;
    auto rec = std::make_unique<AnnotatorRec>();
    rec->plugin = plugin;
    rec->name = name;
    *out = reinterpret_cast<AIAnnotatorHandle>(rec.get());
    h->annotators.push_back(std::move(rec));
    return kNoErr;
}
SPErr annSetActive(AIAnnotatorHandle a, AIBoolean active) {
    HOST_OR_FAIL();
    // The handle is looked up in h->annotators before the cast, so one from another registry is
    // refused.
    if (!Host::Impl::contains(h->annotators, a)) return kBadHandleErr;
    reinterpret_cast<AnnotatorRec*>(a)->active = active;
    return kNoErr;
}
SPErr annIsActive(AIAnnotatorHandle a, AIBoolean* active) {
    HOST_OR_FAIL();
    if (!Host::Impl::contains(h->annotators, a) || !active) return kBadHandleErr;
    *active = reinterpret_cast<AnnotatorRec*>(a)->active;
    return kNoErr;
}
// The view and rectangle are ignored: whatever area is named, the person object is told that the
// view changed. Without such an object the call does nothing and still succeeds.
SPErr annInval(AIDocumentViewHandle, const AIRect*) {
    HOST_OR_FAIL();
    if (h->options.person) h->options.person->viewChanged();
    return kNoErr;
}
const AIAnnotatorSuite kAnnotator = {annAdd, annSetActive, annIsActive, annInval};

}  // namespace

// Needs the Host object, which the suite only reaches through the process-wide pointer.
SPErr notNotifyImpl(const char* type, void* data);

namespace {
// This reopens the same unnamed namespace, so it defines the function declared above the notifier
// table. The Impl function is declared outside that namespace to give it external linkage.
SPErr notNotify(const char* type, void* data) { return notNotifyImpl(type, data); }
}  // namespace

// The tables are passed by address. They are constants at namespace scope, so those addresses stay
// valid until the program ends. A new suite in this file needs its own line here to be offered.
void registerPluginSuites(Host::Impl& h) {
    offerSuite(h, kSPAccessSuite, kSPAccessSuiteVersion, &kAccess);
    offerSuite(h, kSPBlocksSuite, kSPBlocksSuiteVersion, &kBlocks);
    offerSuite(h, kSPInterfaceSuite, kSPInterfaceSuiteVersion, &kInterface);
    offerSuite(h, kSPPluginsSuite, kSPPluginsSuiteVersion, &kPlugins);
    offerSuite(h, kAIPluginSuite, kAIPluginSuiteVersion, &kAIPlugin);
    offerSuite(h, kAIMenuSuite, kAIMenuSuiteVersion, &kMenu);
    offerSuite(h, kAINotifierSuite, kAINotifierSuiteVersion, &kNotifier);
    offerSuite(h, kAIToolSuite, kAIToolSuiteVersion, &kTool);
    offerSuite(h, kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, &kAnnotator);
}

}  // namespace arthost
