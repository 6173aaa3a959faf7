// The host object: suite offers and acquisition counts, module loading, the
// messages sent to plug-ins, menu commands with their undo, and the records
// tests read. The suites themselves live in the *Suites.cpp files.
#include "HostImpl.h"
#include "DocumentCheck.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string_view>

#include "AINotifier.h"

namespace arthost {

namespace {

// Ties plug-ins, the open document and the undo history together around one current host, which
// the C suite callbacks reach through two globals. Messages to plug-ins pass through send, which
// fills the common header, and dispatch, which tracks nesting, holds preference writes and
// announces a changed selection once the outermost call is over. Menu choices, mouse gestures and
// top-level notifications are bracketed by beginCommand and endCommand, which turn the document
// changes between them into one undo step. Replacing or closing the document drops that history
// and any command still open.
Host::Impl* gHost = nullptr;
Host* gHostObject = nullptr;

// The version must match exactly; a newer or older one counts as not found. The output is cleared
// first, so a failed call never leaves an old pointer in it. A success raises two counts: open,
// which basicRelease lowers again, and total, which only grows.
SPErr basicAcquire(const char* name, int32_t version, const void** suite) {
    if (suite) *suite = nullptr;
    Host::Impl* h = currentHost();
    if (!h || !name || !suite) return kBadParameterErr;
    auto it = h->suites.find(name);
    if (it == h->suites.end() || it->second.version != version) return kSPSuiteNotFoundError;
    *suite = it->second.table;
    h->open[{name, version}]++;
    h->total[name]++;
    return kNoErr;
}

// Looks only at the open count for this name and version, not at the offered suites, so a suite
// withdrawn in the meantime can still be released. Releasing more often than acquiring is reported
// and does not take the count below zero.
SPErr basicRelease(const char* name, int32_t version) {
    Host::Impl* h = currentHost();
    if (!h || !name) return kBadParameterErr;
    auto it = h->open.find({name, version});
    if (it == h->open.end() || it->second <= 0) return kSPSuiteNotAcquiredError;
    it->second--;
    return kNoErr;
}

// Null equals only null; strcmp must not see it.
AIBoolean basicIsEqual(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

// The block comes zeroed. Size 0 is raised to 1, so that a null result means only that memory ran
// out.
SPErr basicAllocate(size_t size, void** block) {
    if (!block) return kBadParameterErr;
    *block = std::calloc(1, size ? size : 1);
    return *block ? kNoErr : kSPOutOfMemoryError;
}

SPErr basicFree(void* block) {
    std::free(block);
    return kNoErr;
}

// Bytes gained by growing are not zeroed, unlike those of basicAllocate. On failure the output is
// null while the old block stays valid and still belongs to the caller. A null block makes this a
// plain allocation.
SPErr basicRealloc(void* block, size_t size, void** newblock) {
    if (!newblock) return kBadParameterErr;
    void* p = std::realloc(block, size ? size : 1);
    *newblock = p;
    return p ? kNoErr : kSPOutOfMemoryError;
}

// send puts the address of this table into each message, and the constructor also offers it as a
// suite by name.
const SPBasicSuite kBasic = {basicAcquire, basicRelease, basicIsEqual, basicAllocate, basicFree, basicRealloc};

std::filesystem::path programDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

Host::Impl* currentHost() { return gHost; }

SPErr notNotifyImpl(const char* type, void* data) {
    if (!gHostObject || !type) return kBadParameterErr;
    return gHostObject->notify(type, data);
}

// Only the pointer is kept, so the table must outlive the host. A name has one offer at a time:
// offering it again replaces both table and version.
void offerSuite(Host::Impl& h, const char* name, int32_t version, const void* table) {
    h.suites[name] = Host::Impl::Offer{table, version};
}

bool Host::Impl::isPlugin(const void* p) const { return p && (contains(plugins, p) || contains(builtins, p)); }
SPErr Host::Impl::dispatch(SPPlugin* plugin, const char* caller, const char* selector, void* message) {
    // A command stores tens of settings, one call each: the file is written
    // once, when the outermost call returns, instead of once a key.
    prefs->holdWrites();
    // The stack of plug-ins now running, innermost last. It is how notify and the end of this
    // function tell a nested call from an outermost one.
    calling.push_back(plugin);
    SPErr result = plugin->main(caller, selector, message);
    calling.pop_back();
    releasePreferenceWrites();
    // The plug-in may have set or changed its globals during the call. They are copied out of the
    // message here and put into the next one by send, which is how they last from call to call.
    plugin->globals = static_cast<SPMessageData*>(message)->globals;
    // Waiting for the outermost call means that a command which changes the selection many times
    // causes one notification.
    if (calling.empty()) announceSelection();
    return result;
}
// Compares the document and its selection epoch with those last noted, and notifies only when one
// differs. The notification itself goes through dispatch, which calls back in here; the
// announcingSelection flag stops that recursion.
void Host::Impl::announceSelection() {
    if (announcingSelection || !doc || !gHostObject) return;
    if (notedDoc == doc.get() && notedEpoch == doc->selectionEpoch()) return;
    announcingSelection = true;
    gHostObject->notify(kAIArtSelectionChangedNotifier);
    // What the notified plug-ins select in answer is part of this announcement.
    if (doc) forgetSelection();
    announcingSelection = false;
}
// Marks the present selection as already announced. A new, opened or closed document uses this so
// that its initial state is not reported as a change.
void Host::Impl::forgetSelection() {
    notedDoc = doc.get();
    notedEpoch = doc ? doc->selectionEpoch() : 0;
}
bool Host::Impl::isMenuItem(const void* p) const {
    return p && std::find(menuItems.begin(), menuItems.end(), p) != menuItems.end();
}
MenuGroupRec* Host::Impl::findGroup(const std::string& name) const {
    for (const auto& g : groups)
        if (g->name == name) return g.get();
    return nullptr;
}

// The alert is recorded whether or not it is shown, with null text stored as empty. Showing goes
// to the person object if there is one, and to stderr only in interactive mode without one.
void Host::Impl::recordAlert(const char* kind, const char* text) {
    alerts.push_back({kind, text ? text : ""});
    if (options.person) {
        // A question is shown by the one who asks it.
        if (std::string_view(kind) != "yesno") options.person->alert(kind, text ? text : "");
    } else if (options.interactive) {
        std::fprintf(stderr, "[%s] %s\n", kind, text ? text : "");
    }
}

Host::Host() : Host(Options{}) {}

Host::Host(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    // The globals are set before the suites register, so currentHost already answers. A host made
    // later takes over as the current one.
    gHost = impl_.get();
    gHostObject = this;
    offerSuite(*impl_, kSPBasicSuite, kSPBasicSuiteVersion, &kBasic);
    registerPluginSuites(*impl_);
    registerUserSuites(*impl_);
    registerDocumentSuites(*impl_);
    registerArtworkSuites(*impl_);
    registerMathSuites(*impl_);
    registerEditSuites(*impl_);
    registerViewSuites(*impl_);
    registerShapeSuites(*impl_);
    registerArtKindSuites(*impl_);
    registerDrawArtSuites(*impl_);
    registerFileFormatSuite(*impl_);
    registerPreferenceSuite(*impl_);
    registerHostCommands(*impl_);
    registerPanelSuite(*impl_);
    // The host's own menu groups.
    for (const char* g : {"Export Document", "Tool Palettes"}) {
        auto rec = std::make_unique<MenuGroupRec>();
        rec->name = g;
        impl_->groups.push_back(std::move(rec));
    }
    std::filesystem::path prefs = impl_->options.prefsFile;
    if (prefs.empty()) prefs = userPreferencesFile(impl_->options.hostVersion);
    // The store comes last, and dispatch uses it without a check, so no plug-in may be called
    // before this line.
    impl_->prefs = std::make_unique<PreferenceStore>(prefs, !impl_->options.prefsThrowaway);
}

// An empty XDG_CONFIG_HOME counts as unset. With HOME as /home/u and version 29 the result is
// /home/u/.config/arthost/AI29/Preferences.ini; without HOME the .config folder is taken relative
// to the working directory.
std::filesystem::path Host::userPreferencesFile(int hostVersion) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base =
        xdg && *xdg ? std::filesystem::path(xdg) : std::filesystem::path(home ? home : ".") / ".config";
    return base / "arthost" / ("AI" + std::to_string(hostVersion)) / "Preferences.ini";
}

Host::~Host() {
    // What a failed write kept is tried once more: nothing stored is lost at a normal end.
    if (impl_->prefs) impl_->prefs->writePending();
    for (auto& [block, size] : impl_->blocks) std::free(block);
    // Cleared only if this host is still the current one, so destroying an older host does not cut
    // off a newer one.
    if (gHost == impl_.get()) {
        gHost = nullptr;
        gHostObject = nullptr;
    }
    // Modules are loaded with RTLD_NODELETE: they stay mapped for the process.
}

const Host::Options& Host::options() const { return impl_->options; }

// An empty root means the plugins folder beside the program's own directory. The normalising step
// removes the ".." from the path, so version 29 is looked up in plugins/AI29.
std::filesystem::path Host::bundleForVersion(int version, const std::filesystem::path& pluginRoot) {
    std::filesystem::path root = pluginRoot.empty() ? programDir() / ".." / "plugins" : pluginRoot;
    std::string v = std::to_string(version);
    return (root / ("AI" + v) / ("TrevaniAI" + v + ".aip")).lexically_normal();
}

SPPluginRef Host::loadPluginVersion(int version, std::string& error, const std::filesystem::path& pluginRoot) {
    return loadPlugin(bundleForVersion(version, pluginRoot), error);
}

// Finds the shared object inside the bundle, loads it and records the plug-in, but sends it no
// message; startup is a separate call. On failure it returns null with the reason in error, and
// nothing has been recorded.
SPPluginRef Host::loadPlugin(const std::filesystem::path& bundleDir, std::string& error) {
    std::error_code ec;
    std::filesystem::path bundle = std::filesystem::absolute(bundleDir, ec).lexically_normal();
    // With a trailing slash the path would have an empty last part, and stem() below would yield
    // no name. A lone "/" is kept.
    std::string b = bundle.string();
    while (b.size() > 1 && b.back() == '/') b.pop_back();
    bundle = b;
    std::string stem = bundle.stem().string();
    std::filesystem::path so = bundle / "Contents" / "MacOS" / (stem + ".so");
    if (!std::filesystem::is_regular_file(so, ec)) {
        error = "cannot load plug-in " + bundle.string() + ": " + so.string() + " does not exist";
        return nullptr;
    }
    // Clears any older error, so that the text read after a failure belongs to this load.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here and not in the middle of a later call.
    // RTLD_LOCAL keeps the symbols of one plug-in from being picked up by another loaded after it.
    void* dl = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!dl) {
        const char* e = dlerror();
        error = std::string("cannot load plug-in: ") + (e ? e : so.string());
        return nullptr;
    }
    auto main = reinterpret_cast<SPPluginMainProc>(dlsym(dl, kSPPluginMainName));
    if (!main) {
        const char* e = dlerror();
        error = std::string("plug-in ") + so.string() + " exports no PluginMain" + (e ? std::string(": ") + e : "");
        return nullptr;
    }
    auto rec = std::make_unique<SPPlugin>();
    rec->bundle = bundle.string();
    rec->soPath = so.string();
    rec->dl = dl;
    rec->main = main;
    // The reference points at the heap record, so it stays good when the list of plug-ins grows.
    SPPluginRef ref = rec.get();
    impl_->plugins.push_back(std::move(rec));
    auto access = std::make_unique<SPAccess>();
    access->plugin = ref;
    impl_->accesses.push_back(std::move(access));
    return ref;
}

// Registers a plug-in whose entry point is already in the process. The bundle path is only
// recorded and need not exist; no module handle or file path is set.
SPPluginRef Host::addPlugin(const std::filesystem::path& bundleDir, SPPluginMainProc main) {
    if (!main) return nullptr;
    auto rec = std::make_unique<SPPlugin>();
    rec->bundle = std::filesystem::absolute(bundleDir).lexically_normal().string();
    while (rec->bundle.size() > 1 && rec->bundle.back() == '/') rec->bundle.pop_back();
    rec->main = main;
    SPPluginRef ref = rec.get();
    impl_->plugins.push_back(std::move(rec));
    auto access = std::make_unique<SPAccess>();
    access->plugin = ref;
    impl_->accesses.push_back(std::move(access));
    return ref;
}

std::vector<SPPluginRef> Host::plugins() const {
    std::vector<SPPluginRef> out;
    for (const auto& p : impl_->plugins) out.push_back(p.get());
    return out;
}

// The message must begin with SPMessageData, because the header is filled through a cast. The
// plug-in reference is looked up before it is followed, so an unknown one gives an error.
SPErr Host::send(SPPluginRef plugin, const char* caller, const char* selector, void* message) {
    if (!impl_->isPlugin(plugin) || !message) return kBadParameterErr;
    auto* d = static_cast<SPMessageData*>(message);
    d->SPCheck = kSPValidSPMessageData;
    d->self = plugin;
    d->globals = plugin->globals;
    d->basic = &kBasic;
    return impl_->dispatch(plugin, caller, selector, message);
}

namespace {
// The lifecycle messages carry nothing beyond the common header.
template <class Message>
SPErr sendBare(Host& host, SPPluginRef plugin, const char* caller, const char* selector) {
    // Value-initialised, so fields beyond those that send fills are zero.
    Message m{};
    return host.send(plugin, caller, selector, &m);
}
}  // namespace

SPErr Host::startup(SPPluginRef plugin) {
    return sendBare<SPInterfaceMessage>(*this, plugin, kSPInterfaceCaller, kSPInterfaceStartupSelector);
}
SPErr Host::shutdown(SPPluginRef plugin) {
    return sendBare<SPInterfaceMessage>(*this, plugin, kSPInterfaceCaller, kSPInterfaceShutdownSelector);
}
SPErr Host::about(SPPluginRef plugin) {
    return sendBare<SPInterfaceMessage>(*this, plugin, kSPInterfaceCaller, kSPInterfaceAboutSelector);
}
SPErr Host::unload(SPPluginRef plugin) {
    return sendBare<SPAccessMessage>(*this, plugin, kSPAccessCaller, kSPAccessUnloadSelector);
}
SPErr Host::reload(SPPluginRef plugin) {
    return sendBare<SPAccessMessage>(*this, plugin, kSPAccessCaller, kSPAccessReloadSelector);
}
void* Host::pluginGlobals(SPPluginRef plugin) const { return impl_->isPlugin(plugin) ? plugin->globals : nullptr; }

// Notifies the active notifiers of this type in order of registration. An error does not stop the
// round; the first one is returned at the end.
SPErr Host::notify(const char* type, void* notifyData) {
    SPErr first = kNoErr;
    // Only a notification from outside any plug-in call makes an undo step of its own. One sent
    // during a command belongs to that command, and a selection announcement opens none.
    const bool command = impl_->calling.empty() && !impl_->announcingSelection && impl_->beginCommand();
    // Index loop: a handler may register more notifiers.
    for (size_t i = 0; i < impl_->notifiers.size(); ++i) {
        // Growth of the list moves the owning pointers but not the records, so this pointer
        // survives a handler that registers another notifier.
        NotifierRec* n = impl_->notifiers[i].get();
        if (!n->active || n->type != type) continue;
        AINotifierMessage m{};
        m.notifier = reinterpret_cast<AINotifierHandle>(n);
        m.type = type;
        m.notifyData = notifyData;
        SPErr e = send(n->plugin, kCallerAINotify, kSelectorAINotify, &m);
        if (e != kNoErr && first == kNoErr) first = e;
    }
    if (command) impl_->endCommand();
    return first;
}

static MenuItemRec* findItem(Host::Impl& h, const std::string& key) {
    for (MenuItemRec* m : h.menuItems)
        if (m->key == key) return m;
    return nullptr;
}

// Returns true only to the caller that really opened the step, and that caller alone must call
// endCommand. Nested attempts get false and their changes join the step already open.
bool Host::Impl::beginCommand() {
    if (!doc || commandStep) return false;
    commandStep = std::make_unique<UndoStep>();
    doc->beginUndoStep(*commandStep);
    commandBeganAt = doc->changeCount();
    return true;
}

// Keeps the step if the document differs from its start and throws it away otherwise. Redo steps
// go before the new step is added, since they describe a future that no longer follows.
void Host::Impl::endCommand() {
    if (!commandStep) return;  // the document went away during the command
    if (doc && doc->changedSince(*commandStep)) {
        forgetRedo();
        // The UndoStep stays at the same heap address when its owner moves, so pointers handed to
        // recordUndoInto remain good as the list grows.
        undoSteps.push_back(DoneStep{std::move(commandStep), ++lastStepId});
        doc->modified = true;
        // Also when the change went past the writers that count (the page size).
        doc->noteChange();
    } else if (doc) {
        // Writing what was there (a layer's flag put back) changes nothing.
        doc->modified = commandStep->modified;
        // Nor is there anything new to show, unless the selection moved.
        if (!doc->selectionChangedSince(*commandStep)) doc->settleChangeCount(commandBeganAt);
    }
    commandStep.reset();
    // With the command over, the recorder is pointed at the newest finished step, or at none when
    // the history is empty.
    if (doc) doc->recordUndoInto(undoSteps.empty() ? nullptr : undoSteps.back().undo.get());
}

// The document is detached from its step first, because the clearing below destroys the steps it
// may be recording into. Dropping commandStep as well is what makes a later endCommand return at
// once.
void Host::Impl::forgetUndo() {
    if (doc) doc->recordUndoInto(nullptr);
    undoSteps.clear();
    redoSteps.clear();
    commandStep.reset();
    savedAt = 0;
}

// If the saved state is among the steps dropped here, no undo or redo can reach it again. Save at
// step 3, undo it and run a new command: step 3 is gone, and undoing back must not show the
// document as saved.
void Host::Impl::forgetRedo() {
    for (const UndoneStep& r : redoSteps)
        if (r.done.id == savedAt) savedAt = kSavedStateGone;
    redoSteps.clear();
}

// Runs after a step has changed lists and needs an open document, which canUndo and canRedo
// ensure. Modified is worked out by step id, so undoing past the save marks the document and
// redoing up to it clears the mark.
void Host::Impl::stepMoved() {
    doc->recordUndoInto(undoSteps.empty() ? nullptr : undoSteps.back().undo.get());
    doc->modified = lastDoneId() != savedAt;
}

namespace {
// For timing what a command's dialog takes to open (ARTHOST_LOG_DIALOGS): the
// menu choice on the clocks the dialog toolkit logs its first event with.
void logMenuChoice(const std::string& keyName) {
    // Read once, at the first menu choice; changing the variable later in the process has no
    // effect.
    static const bool log = std::getenv("ARTHOST_LOG_DIALOGS") != nullptr;
    if (!log) return;
    timespec wall{}, cpu{};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "arthost: menu \"%s\" chosen at %ld.%09ld s, cpu %ld.%09ld s\n", keyName.c_str(),
                 static_cast<long>(wall.tv_sec), wall.tv_nsec, static_cast<long>(cpu.tv_sec), cpu.tv_nsec);
}
}  // namespace

// The item's plug-in runs inside one command, so all it changes is undone together. An unknown key
// and a disabled item give different errors.
SPErr Host::runMenu(const std::string& keyName) {
    MenuItemRec* item = findItem(*impl_, keyName);
    if (!item) return kNotFoundErr;
    if (!item->enabled) return kSPBadParameterError;
    if (!item->plugin) return kNoErr;  // host items do nothing here
    logMenuChoice(keyName);
    const bool command = impl_->beginCommand();
    AIMenuMessage m{};
    m.menuItem = reinterpret_cast<AIMenuItemHandle>(item);
    const SPErr e = send(item->plugin, kCallerAIMenu, kSelectorAIGoMenuItem, &m);
    if (command) impl_->endCommand();
    // Redo brings back what was undone just before, not past a command.
    if (command) impl_->forgetRedo();
    return e;
}

// Sent without opening a command, so it adds no undo step, and sent to disabled items too, which
// gives the plug-in the chance to enable them.
SPErr Host::updateMenu(const std::string& keyName) {
    MenuItemRec* item = findItem(*impl_, keyName);
    if (!item) return kNotFoundErr;
    if (!item->plugin) return kNoErr;
    AIMenuMessage m{};
    m.menuItem = reinterpret_cast<AIMenuItemHandle>(item);
    return send(item->plugin, kCallerAIMenu, kSelectorAIUpdateMenuItem, &m);
}

// takeBack fills the redo part while it reverts, and the pair moves to the redo list. stepMoved
// must follow the move because it reads the new end of undoSteps.
bool Host::undo() {
    if (!canUndo()) return false;
    Impl::UndoneStep undone{std::move(impl_->undoSteps.back()), RedoStep{}};
    impl_->undoSteps.pop_back();
    impl_->doc->takeBack(*undone.done.undo, undone.redo);
    impl_->redoSteps.push_back(std::move(undone));
    impl_->stepMoved();
    impl_->announceSelection();
    return true;
}

// Refused while a command is open, for example between mouse down and mouse up.
bool Host::canUndo() const { return impl_->doc && !impl_->undoSteps.empty() && !impl_->commandStep; }

// The finished step returns to the undo list with its old id, which lets stepMoved recognise the
// saved state again.
bool Host::redo() {
    if (!canRedo()) return false;
    Impl::UndoneStep undone = std::move(impl_->redoSteps.back());
    impl_->redoSteps.pop_back();
    impl_->doc->bringBack(undone.redo);
    impl_->undoSteps.push_back(std::move(undone.done));
    impl_->stepMoved();
    impl_->announceSelection();
    return true;
}

bool Host::canRedo() const { return impl_->doc && !impl_->redoSteps.empty() && !impl_->commandStep; }

size_t Host::undoCount() const { return impl_->undoSteps.size(); }

void Host::forgetRedo() { impl_->forgetRedo(); }

void Host::announceSelection() { impl_->announceSelection(); }

SPErr Host::chooseTool(const std::string& toolName) {
    ToolRec* next = nullptr;
    for (const auto& t : impl_->tools)
        if (t->toolName == toolName) next = t.get();
    // The host's own select tool is a valid choice without a record; it then receives no message
    // itself.
    if (!next && toolName != kSelectTool) return kNotFoundErr;
    ToolRec* old = nullptr;
    for (const auto& t : impl_->tools)
        if (t->toolName == impl_->selectedTool) old = t.get();
    // Choosing the tool already in use sends only a reselect, with no deselect and select around
    // it.
    if (old == next && old) {
        AIToolMessage m{};
        m.tool = reinterpret_cast<AIToolHandle>(next);
        return send(next->plugin, kCallerAITool, kSelectorAIReselectTool, &m);
    }
    SPErr first = kNoErr;
    if (old) {
        AIToolMessage m{};
        m.tool = reinterpret_cast<AIToolHandle>(old);
        first = send(old->plugin, kCallerAITool, kSelectorAIDeselectTool, &m);
    }
    // Changed between the two messages: during the deselect the old name is still the selected
    // one, during the select the new one is. An error from the first does not stop the second.
    impl_->selectedTool = toolName;
    if (next) {
        AIToolMessage m{};
        m.tool = reinterpret_cast<AIToolHandle>(next);
        const SPErr e = send(next->plugin, kCallerAITool, kSelectorAISelectTool, &m);
        if (first == kNoErr) first = e;
    }
    return first;
}

SPErr Host::sendToolEvent(const char* selector, double h, double v, int32_t modifiers, int32_t clickCount) {
    ToolRec* tool = nullptr;
    for (const auto& t : impl_->tools)
        if (t->toolName == impl_->selectedTool) tool = t.get();
    if (!tool) return kNoErr;
    const std::string_view sel = selector ? selector : "";
    // The step opened at mouse down stays open over the drags and is closed at mouse up, so a
    // whole gesture is undone at once. The flag is set only if this call opened the step, so that
    // mouse up does not close a command begun elsewhere.
    if (sel == kSelectorAIToolMouseDown && !impl_->toolCommand) impl_->toolCommand = impl_->beginCommand();
    AIToolMessage m{};
    m.tool = reinterpret_cast<AIToolHandle>(tool);
    m.cursor = AIRealPoint{h, v};
    m.pressure = 1;
    m.modifiers = modifiers;
    m.clickCount = clickCount;
    const SPErr e = send(tool->plugin, kCallerAITool, selector, &m);
    if (sel == kSelectorAIToolMouseUp && impl_->toolCommand) {
        impl_->toolCommand = false;
        impl_->endCommand();
    }
    return e;
}

std::vector<MenuGroupInfo> Host::menuGroups() const {
    std::vector<MenuGroupInfo> out;
    for (const auto& g : impl_->groups)
        out.push_back({g->name, g->nearGroup, g->ownerItem ? g->ownerItem->key : std::string()});
    return out;
}

void Host::clearAnnotationLog() { impl_->annotationLog.clear(); }

std::vector<ToolInfo> Host::tools() const {
    std::vector<ToolInfo> out;
    for (const auto& t : impl_->tools)
        out.push_back({t->title, t->tooltip, t->toolName, t->plugin ? t->plugin->bundle : "", t->icon, t->darkIcon});
    return out;
}

// The file is read completely before the current document is replaced, so a failed read leaves
// that one open with its history.
bool Host::openDocument(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<Document> doc = readSvgDocument(file.string(), error);
    if (!doc) return false;
    adoptDocument(std::move(doc), file);
    return true;
}

// Takes ownership of a document that must not be null. The old one is destroyed, and its undo
// steps go with it, since they describe objects of that document.
void Host::adoptDocument(std::unique_ptr<Document> doc, const std::filesystem::path& file) {
    std::error_code ec;
    doc->filePath = std::filesystem::absolute(file, ec).lexically_normal().string();
    doc->modified = false;
    impl_->doc = std::move(doc);
    impl_->forgetUndo();
    impl_->forgetSelection();
}

// The document starts with one layer, and with no history or pending selection announcement.
void Host::newDocument(double widthPt, double heightPt) {
    impl_->doc = std::make_unique<Document>(widthPt, heightPt);
    impl_->doc->insertLayer(0, "Layer 1");
    impl_->forgetUndo();
    impl_->forgetSelection();
}

bool Host::saveDocument(const std::filesystem::path& file, std::string& error) {
    if (!impl_->doc) {
        error = "no document to save";
        return false;
    }
    // A file with "nan" or "inf" in it could not be opened again.
    if (std::string what = firstNonFiniteNumber(*impl_->doc); !what.empty()) {
        error = "cannot save " + file.string() + ": " + what + " is not a finite number";
        return false;
    }
    // The path, the modified flag and the saved step change only after the write has succeeded, so
    // a failed save leaves the document marked as it was.
    if (!writeFileAtomically(file, writeSvgDocument(*impl_->doc), error)) return false;
    std::error_code ec;
    impl_->doc->filePath = std::filesystem::absolute(file, ec).lexically_normal().string();
    impl_->doc->modified = false;
    impl_->savedAt = impl_->lastDoneId();
    return true;
}

void Host::closeDocument() {
    impl_->doc.reset();
    impl_->forgetUndo();
    impl_->forgetSelection();
}

Document* Host::document() { return impl_->doc.get(); }

// Goes through the layer roots, skipping layers without one, and announces once at the end instead
// of once per layer.
void Host::selectAll(bool select) {
    if (!impl_->doc) return;
    for (LayerRecord* l : impl_->doc->layers())
        if (l->d.root) impl_->doc->setSelected(l->d.root, select);
    impl_->announceSelection();
}

SPErr Host::drawAnnotations() { return sendAnnotations(*this, *impl_); }
const std::vector<std::string>& Host::annotationLog() const { return impl_->annotationLog; }

// A look at the offer without an acquisition: the counts stay as they are. The version must match
// here too.
const void* Host::suite(const char* name, int32_t version) const {
    auto it = impl_->suites.find(name ? name : "");
    return it != impl_->suites.end() && it->second.version == version ? it->second.table : nullptr;
}

// Changes only the version and keeps the table, so requests for the former version fail from then
// on. A name not on offer is left alone.
void Host::offerSuiteAt(const char* name, int32_t version) {
    auto it = impl_->suites.find(name);
    if (it != impl_->suites.end()) it->second.version = version;
}

// Later acquisitions fail, but tables already handed out are not freed and the open counts remain.
void Host::withdrawSuite(const char* name) { impl_->suites.erase(name); }

// Zero stands both for never acquired and for all released.
int Host::openAcquisitions(const char* name, int32_t version) const {
    auto it = impl_->open.find({name, version});
    return it == impl_->open.end() ? 0 : it->second;
}

int Host::totalAcquisitions(const char* name) const {
    auto it = impl_->total.find(name);
    return it == impl_->total.end() ? 0 : it->second;
}

const SPBasicSuite* Host::basicSuite() const { return &kBasic; }

std::vector<MenuItemInfo> Host::menuItems() const {
    std::vector<MenuItemInfo> out;
    for (const MenuItemRec* m : impl_->menuItems)
        if (!Host::Impl::contains(impl_->builtins, m->plugin))  // the host's own commands are not listed
            out.push_back({m->key, m->text, m->group, m->submenu, m->enabled, m->checked, m->cmd, m->mods, m->options});
    return out;
}

// Items are listed under the group they name, in their order in menuItems. An item with a key
// reads like: item "k" text "T" enabled key X+1, where the number is the raw modifier value.
std::string Host::menuTree() const {
    std::ostringstream os;
    // Groups in creation order; a submenu group is shown under its item too.
    for (const auto& g : impl_->groups) {
        os << "group \"" << g->name << "\"";
        if (!g->nearGroup.empty()) os << " near \"" << g->nearGroup << "\"";
        if (g->ownerItem) os << " submenu of \"" << g->ownerItem->key << "\"";
        os << "\n";
        for (const MenuItemRec* m : impl_->menuItems) {
            if (m->group != g->name) continue;
            os << "  item \"" << m->key << "\" text \"" << m->text << "\"" << (m->enabled ? " enabled" : " disabled")
               << (m->checked ? " checked" : "");
            if (m->cmd) os << " key " << m->cmd << "+" << m->mods;
            if (!m->submenu.empty()) os << " opens \"" << m->submenu << "\"";
            os << "\n";
        }
    }
    return os.str();
}

const std::vector<AlertRecord>& Host::alerts() const { return impl_->alerts; }
void Host::clearAlerts() { impl_->alerts.clear(); }
const std::vector<PreferenceWrite>& Host::preferenceWrites() const { return impl_->prefs->writes(); }
// Pairs with releasePreferenceWrites, in the same way as dispatch brackets a plug-in call.
void Host::holdPreferenceWrites() { impl_->prefs->holdWrites(); }
SPErr Host::releasePreferenceWrites() { return impl_->prefs->releaseWrites(); }
std::filesystem::path Host::preferencesFile() const { return impl_->prefs->file(); }
std::string Host::preferencesWarning() const { return impl_->prefs->loadWarning(); }
std::string Host::preferencesSaveError() const { return impl_->prefs->saveError(); }

std::vector<std::string> Host::notifierNames() const {
    std::vector<std::string> out;
    for (const auto& n : impl_->notifiers) out.push_back(n->name);
    return out;
}
std::vector<std::string> Host::toolTitles() const {
    std::vector<std::string> out;
    for (const auto& t : impl_->tools) out.push_back(t->title);
    return out;
}
std::vector<std::string> Host::annotatorNames() const {
    std::vector<std::string> out;
    for (const auto& a : impl_->annotators) out.push_back(a->name);
    return out;
}
std::string Host::selectedToolName() const { return impl_->selectedTool; }
const std::vector<std::string>& Host::progressLog() const { return impl_->progress; }

void Host::queueYesNo(bool yes) { impl_->yesNoAnswers.push_back(yes); }
void Host::queueFileDialog(std::optional<std::string> path) { impl_->fileAnswers.push_back(std::move(path)); }
void Host::setCancelRequested(bool cancel) {
    impl_->cancelRequested = cancel;
    // Setting the flag directly also drops a countdown left by cancelAfter, so that it cannot act
    // later.
    impl_->cancelCountdown.reset();
}
void Host::cancelAfter(uint64_t askings) { impl_->cancelCountdown = askings; }
const std::vector<std::string>& Host::unansweredDialogs() const { return impl_->unanswered; }

}  // namespace arthost
