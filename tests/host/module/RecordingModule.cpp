// A tiny plug-in module for the host's own tests: it registers a menu group,
// items and notifiers, reads seeded preferences, shows alerts, changes the
// document on command and keeps a counter in a host block across
// Unload/Reload. Every message it receives is appended to a log that the
// tests read through RecordingModuleLog().
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "AIArt.h"
#include "AIDocument.h"
#include "AILayer.h"
#include "AIMenu.h"
#include "AINotifier.h"
#include "AIPath.h"
#include "AIPreference.h"
#include "AIUndo.h"
#include "AIUser.h"
#include "SPBasic.h"
#include "SPBlocks.h"

namespace {

// The one state that outlives an unload. It sits in a block from the host, and PluginMain passes
// its address through the message's globals field. The block is released with FreeBlock and no
// destructor runs, so members should stay plain data; a std::string here would lose its memory.
struct Globals {
    int commands = 0;
    AIMenuItemHandle check = nullptr;
    AINotifierHandle started = nullptr;
    AINotifierHandle opened = nullptr;
    AINotifierHandle selection = nullptr;
    char glAtStartup[32] = "";  // GDK_GL as the start-up saw it
};

// Null until startup has its block, between Unload and Reload, and after Shutdown. PluginMain
// tests it before menu and notifier messages, so menuGo may use it unchecked.
Globals* g = nullptr;
// Kept outside Globals, so the log also covers messages that arrive while there is no block.
std::string gLog;

// Returns null when the host refuses the suite. After a success the caller owes one ReleaseSuite
// with the same name and version.
template <class T>
const T* acquire(const SPBasicSuite* basic, const char* name, int32_t version) {
    const void* s = nullptr;
    if (basic->AcquireSuite(name, version, &s) != kNoErr) return nullptr;
    return static_cast<const T*>(s);
}

// Takes and returns the user suite by itself, so it works at any point, even without globals. When
// the suite can't be had the text is dropped without an error.
void alert(const SPBasicSuite* basic, const std::string& text) {
    if (auto* user = acquire<AIUserSuite>(basic, kAIUserSuite, kAIUserSuiteVersion)) {
        user->MessageAlert(text.c_str());
        basic->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
    }
}

// Runs in three stages: preferences and alerts, then the globals block, then menus and notifiers.
// The later stages need the block, because they store handles in it.
SPErr startup(SPMessageData* d) {
    const SPBasicSuite* basic = d->basic;
    auto* prefs = acquire<AIPreferenceSuite>(basic, kAIPreferenceSuite, kAIPreferenceSuiteVersion);
    if (!prefs) return kSPSuiteNotFoundError;
    AIBoolean fail = false;
    // The flag is read first but acted on after the preference suite is released. A start-up told
    // to fail therefore still shows its alerts and writes "Started".
    prefs->GetBooleanPreference("Trevani51", "FailStartup", &fail);
    char greeting[64] = "";
    if (prefs->GetStringPreference("Trevani51", "Greeting", greeting, sizeof greeting) == kNoErr)
        alert(basic, std::string("greeting: ") + greeting);
    // The alert depends on the return code and not on this -1, so a stored count of -1 would be
    // shown too.
    int32_t count = -1;
    if (prefs->GetIntegerPreference("Trevani51", "Count", &count) == kNoErr)
        alert(basic, "count: " + std::to_string(count));
    prefs->PutIntegerPreference("Trevani51", "Started", 1);
    // A host opens the document of its command line only after its plug-ins started.
    if (auto* docs = acquire<AIDocumentSuite>(basic, kAIDocumentSuite, kAIDocumentSuiteVersion)) {
        AIDocumentHandle doc = nullptr;
        if (docs->GetDocument(&doc) == kNoErr) alert(basic, "a document is open at start-up");
        basic->ReleaseSuite(kAIDocumentSuite, kAIDocumentSuiteVersion);
    }
    basic->ReleaseSuite(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
    // Leaves before the block is allocated, so g stays null and no menu item or notifier is
    // registered.
    if (fail) return 28679;

    auto* blocks = acquire<SPBlocksSuite>(basic, kSPBlocksSuite, kSPBlocksSuiteVersion);
    void* block = nullptr;
    if (!blocks || blocks->AllocateBlock(sizeof(Globals), "globals", &block)) return kSPOutOfMemoryError;
    basic->ReleaseSuite(kSPBlocksSuite, kSPBlocksSuiteVersion);
    // The host's block is raw memory. Placement new runs the member initializers, which set the
    // counter to 0 and the handles to null.
    g = new (block) Globals();
    const char* gl = std::getenv("GDK_GL");
    // Copies the value, since the environment may change later. Up to 31 characters fit before the
    // terminator; a missing variable is stored as "unset", an empty one as an empty text.
    std::snprintf(g->glAtStartup, sizeof g->glAtStartup, "%s", gl ? gl : "unset");
    // Gives the host the address as well; Unload stores it here again and Reload reads it back.
    d->globals = g;

    auto* menu = acquire<AIMenuSuite>(basic, kAIMenuSuite, kAIMenuSuiteVersion);
    AIMenuGroup group = nullptr;
    SPErr e = menu->AddMenuGroup("Test Group", 0, kExportDocumentMenuGroup, &group);
    AIMenuItemHandle item = nullptr;
    // Pairs of key name and visible title. menuGo compares the key name, so a changed first text
    // needs the same change there.
    const char* items[][2] = {{"Test Alert", "Show Alert"},    {"Test Fail", "Fail"},
                              {"Test Modify", "Modify"},       {"Test Half Done", "Half Done"},
                              {"Test Work Copy", "Work Copy"}, {"Test Environment", "Environment"}};
    // From here e carries the first error, and the steps after it are skipped.
    for (auto& it : items)
        if (!e) e = menu->AddMenuItem(d->self, it[0], "Test Group", it[1], 0, &item);
    if (!e) e = menu->AddMenuItem(d->self, "Test Check", kToolPalettesMenuGroup, "Check Me", 1, &g->check);
    if (!e) e = menu->SetItemCmd(g->check, 'F', 2);
    // Reuses item, so the handle disabled on the next line is this one and not one from the loop.
    if (!e) e = menu->AddMenuItem(d->self, "Test Disabled", "Test Group", "Never", 0, &item);
    if (!e) e = menu->DisableItem(item);
    // Released before the error is looked at, so a failed registration gives the suite back too.
    basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion);
    if (e) return e;

    auto* notifier = acquire<AINotifierSuite>(basic, kAINotifierSuite, kAINotifierSuiteVersion);
    // The handles are stored because PluginMain tells the three notifiers apart by handle, not by
    // name.
    e = notifier->AddNotifier(d->self, "notifierName", kAIApplicationStartedNotifier, &g->started);
    if (!e) e = notifier->AddNotifier(d->self, "Test Open Document", kAIDocumentOpenedNotifier, &g->opened);
    if (!e) e = notifier->AddNotifier(d->self, "Test Selection", kAIArtSelectionChangedNotifier, &g->selection);
    basic->ReleaseSuite(kAINotifierSuite, kAINotifierSuiteVersion);
    return e;
}

// Renames the first layer, adds one above it and draws a path there. The first error stops the
// later steps, but changes already made stay in the document; all three suites are released either
// way.
SPErr modify(const SPBasicSuite* basic) {
    auto* layers = acquire<AILayerSuite>(basic, kAILayerSuite, kAILayerSuiteVersion);
    auto* art = acquire<AIArtSuite>(basic, kAIArtSuite, kAIArtSuiteVersion);
    auto* path = acquire<AIPathSuite>(basic, kAIPathSuite, kAIPathSuiteVersion);
    AILayerHandle first = nullptr, added = nullptr;
    SPErr e = layers->GetNthLayer(0, &first);
    if (!e) e = layers->SetLayerTitle(first, "Renamed");
    if (!e) e = layers->InsertLayer(first, kPlaceAbove, &added);
    if (!e) e = layers->SetLayerTitle(added, "Added");
    AIArtHandle root = nullptr, p = nullptr;
    if (!e) e = art->GetFirstArtOfLayer(added, &root);
    if (!e) e = art->NewArt(kPathArt, kPlaceInsideOnTop, root, &p);
    // Both handles of each point lie on its anchor, so the path is a straight line from (0,0) to
    // (5,5).
    AIPathSegment segs[2] = {{{0, 0}, {0, 0}, {0, 0}, true}, {{5, 5}, {5, 5}, {5, 5}, true}};
    if (!e) e = path->InsertPathSegments(p, 0, 2, segs);
    basic->ReleaseSuite(kAILayerSuite, kAILayerSuiteVersion);
    basic->ReleaseSuite(kAIArtSuite, kAIArtSuiteVersion);
    basic->ReleaseSuite(kAIPathSuite, kAIPathSuiteVersion);
    return e;
}

// As a plot does: copies of all art on a work layer, then the command's own undo.
SPErr workCopy(const SPBasicSuite* basic) {
    auto* layers = acquire<AILayerSuite>(basic, kAILayerSuite, kAILayerSuiteVersion);
    auto* art = acquire<AIArtSuite>(basic, kAIArtSuite, kAIArtSuiteVersion);
    auto* undo = acquire<AIUndoSuite>(basic, kAIUndoSuite, kAIUndoSuiteVersion);
    int32_t count = 0;
    // Counted before the work layer exists. With 3 layers the loop visits 0 to 2, and the work
    // layer, placed below all, doesn't shift those indexes or get copied into itself.
    SPErr e = layers->CountLayers(&count);
    AILayerHandle work = nullptr;
    if (!e) e = layers->InsertLayer(nullptr, kPlaceBelowAll, &work);
    AIArtHandle workRoot = nullptr;
    if (!e) e = art->GetFirstArtOfLayer(work, &workRoot);
    for (int32_t i = 0; !e && i < count; ++i) {
        AILayerHandle layer = nullptr;
        AIArtHandle root = nullptr, child = nullptr;
        if (!e) e = layers->GetNthLayer(i, &layer);
        if (!e) e = art->GetFirstArtOfLayer(layer, &root);
        if (!e) e = art->GetArtFirstChild(root, &child);
        // Each copy goes to the bottom of the work root, so the copies keep the order in which the
        // originals are walked.
        for (; !e && child; e = art->GetArtSibling(child, &child)) {
            AIArtHandle copy = nullptr;
            e = art->DuplicateArt(child, kPlaceInsideOnBottom, workRoot, &copy);
        }
    }
    // Takes back the work layer and its copies together. The command then reports success with the
    // document as it was before.
    if (!e) e = undo->UndoChanges();
    basic->ReleaseSuite(kAILayerSuite, kAILayerSuiteVersion);
    basic->ReleaseSuite(kAIArtSuite, kAIArtSuiteVersion);
    basic->ReleaseSuite(kAIUndoSuite, kAIUndoSuiteVersion);
    return e;
}

// Finds the command by the item's key name, so no handles are needed for most items. The result
// goes back to the host as the plug-in's answer.
SPErr menuGo(AIMenuMessage* m) {
    const SPBasicSuite* basic = m->d.basic;
    auto* menu = acquire<AIMenuSuite>(basic, kAIMenuSuite, kAIMenuSuiteVersion);
    const char* key = "";
    menu->GetItemKeyName(m->menuItem, &key);
    SPErr result = kNoErr;
    // Counts before the command is known, so failing commands count too. "Test Alert" shows the
    // number, which goes on after a Reload.
    g->commands++;
    std::string k = key;
    if (k == "Test Alert") {
        alert(basic, "command " + std::to_string(g->commands));
    } else if (k == "Test Fail") {
        result = 1234;
    } else if (k == "Test Modify") {
        result = modify(basic);
    } else if (k == "Test Half Done") {
        // Changes the document, then fails: the host takes the changes back.
        result = modify(basic);
        // An error from modify itself is passed on unchanged; this code stands in when the changes
        // succeeded.
        if (!result) result = 1234;
    } else if (k == "Test Work Copy") {
        result = workCopy(basic);
    } else if (k == "Test Environment") {
        const char* gl = std::getenv("GDK_GL");
        // Shows the value copied at start-up beside the present one, so a change made between the
        // two is visible.
        alert(basic, std::string("GDK_GL at start-up: ") + g->glAtStartup + ", now: " + (gl ? gl : "unset"));
    } else if (k == "Test Check") {
        AIBoolean checked = false;
        menu->IsItemChecked(m->menuItem, &checked);
        menu->CheckItem(m->menuItem, !checked);
    }
    basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion);
    return result;
}

}  // namespace

// The pointer belongs to gLog and holds until the next message or reset changes the log; a caller
// who needs the text longer must copy it.
extern "C" __attribute__((visibility("default"))) const char* RecordingModuleLog() { return gLog.c_str(); }
// Forgets the block without freeing it. Until the next start-up or Reload, menu and notifier
// messages are then refused.
extern "C" __attribute__((visibility("default"))) void RecordingModuleReset() {
    gLog.clear();
    g = nullptr;
}

// Access messages come first, then interface messages, then those that need g. Reload has to be
// handled ahead of the null test, as g is null at that moment.
extern "C" __attribute__((visibility("default"))) SPErr PluginMain(const char* caller, const char* selector,
                                                                   void* message) {
    auto* d = static_cast<SPMessageData*>(message);
    // Logged before any dispatch, so refused and failing messages appear as well. An entry reads
    // caller, slash, selector, semicolon.
    gLog += std::string(caller) + "/" + selector + ";";
    const SPBasicSuite* basic = d->basic;
    if (basic->IsEqual(caller, kSPAccessCaller)) {
        if (basic->IsEqual(selector, kSPAccessUnloadSelector)) {
            // The block itself stays allocated; the address travels with the host until Reload
            // hands it back.
            d->globals = g;
            g = nullptr;
        } else if (basic->IsEqual(selector, kSPAccessReloadSelector)) {
            g = static_cast<Globals*>(d->globals);
        }
        return kNoErr;
    }
    if (basic->IsEqual(caller, kSPInterfaceCaller)) {
        if (basic->IsEqual(selector, kSPInterfaceStartupSelector)) return startup(d);
        if (basic->IsEqual(selector, kSPInterfaceShutdownSelector)) {
            alert(basic, "shutdown");
            if (auto* blocks = acquire<SPBlocksSuite>(basic, kSPBlocksSuite, kSPBlocksSuiteVersion)) {
                // g is null here when start-up failed before its block was allocated.
                if (g) blocks->FreeBlock(g);
                basic->ReleaseSuite(kSPBlocksSuite, kSPBlocksSuiteVersion);
            }
            g = nullptr;
            // Keeps the host from holding the address of a freed block.
            d->globals = nullptr;
        }
        return kNoErr;
    }
    if (!g) return kBadParameterErr;  // a message before Startup or after Unload
    if (basic->IsEqual(caller, kCallerAIMenu) && basic->IsEqual(selector, kSelectorAIGoMenuItem))
        return menuGo(static_cast<AIMenuMessage*>(message));
    if (basic->IsEqual(caller, kCallerAINotify)) {
        // The larger message type may be assumed only after the caller has been checked.
        auto* n = static_cast<AINotifierMessage*>(message);
        if (n->notifier == g->started) alert(basic, "application started");
        if (n->notifier == g->opened) alert(basic, "document opened");
        if (n->notifier == g->selection) alert(basic, "selection changed");
    }
    return kNoErr;
}
