// The host's private state, shared by the suite implementations. Only host/src
// includes this.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AITool.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "PreferenceStore.h"
#include "SPBasic.h"

struct SPPlugin {
    std::string bundle;  // the bundle dir: what SP Plug-ins reports
    std::string soPath;
    void* dl = nullptr;
    SPPluginMainProc main = nullptr;
    void* globals = nullptr;
    std::string name;
    int32_t options = 0;
};
struct SPAccess {
    SPPlugin* plugin = nullptr;
};

namespace arthost {

struct MenuItemRec {
    std::string key, text, group, submenu;
    SPPlugin* plugin = nullptr;
    bool enabled = true, checked = false;
    char cmd = 0;
    int16_t mods = 0;
    int32_t options = 0;
};
struct MenuGroupRec {
    std::string name, nearGroup;
    int32_t options = 0;
    MenuItemRec* ownerItem = nullptr;
};
struct NotifierRec {
    SPPlugin* plugin = nullptr;
    std::string name, type;
    bool active = true;
};
struct ToolRec {
    SPPlugin* plugin = nullptr;
    std::string name, title, tooltip, toolName;
    int32_t icon = 0, darkIcon = 0, options = 0;
    AIToolType number = kNoTool, sameGroup = kNoTool, sameToolset = kNoTool;
};
struct AnnotatorRec {
    SPPlugin* plugin = nullptr;
    std::string name;
    bool active = true;
};

struct PanelRec {
    SPPlugin* plugin = nullptr;
    PanelInfo info;
};

struct Host::Impl {
    Options options;
    // Suites: one offered version per name.
    struct Offer {
        const void* table = nullptr;
        int32_t version = 0;
    };
    std::map<std::string, Offer> suites;
    std::map<std::pair<std::string, int32_t>, int> open;
    std::map<std::string, int> total;

    std::vector<std::unique_ptr<SPPlugin>> plugins;
    std::vector<std::unique_ptr<SPAccess>> accesses;
    std::vector<SPPlugin*> calling;                   // plug-ins inside PluginMain, innermost last
    std::vector<std::unique_ptr<SPPlugin>> builtins;  // the host's own command plug-ins

    std::vector<std::unique_ptr<MenuItemRec>> menuPool;
    std::vector<MenuItemRec*> menuItems;  // adding order, live only
    std::vector<std::unique_ptr<MenuGroupRec>> groups;
    std::vector<std::unique_ptr<NotifierRec>> notifiers;
    std::vector<std::unique_ptr<ToolRec>> tools;
    std::string selectedTool = kSelectTool;
    std::vector<std::unique_ptr<AnnotatorRec>> annotators;
    std::map<void*, size_t> blocks;
    std::vector<std::unique_ptr<PanelRec>> panels;

    std::unique_ptr<Document> doc;
    // Every command that changed the document, in order (Host::undo takes back
    // the last), those undone since (Host::redo brings back the last undone),
    // and the one running now, recorded as it goes. Each done step has an id
    // of its own: the document is as saved when the last done step is the one
    // that was last when it was saved (0: none).
    struct DoneStep {
        std::unique_ptr<UndoStep> undo;
        uint64_t id = 0;
    };
    struct UndoneStep {
        DoneStep done;
        RedoStep redo;
    };
    std::vector<DoneStep> undoSteps;
    std::vector<UndoneStep> redoSteps;
    std::unique_ptr<UndoStep> commandStep;
    uint64_t commandBeganAt = 0;  // the document's change count when it began
    uint64_t lastStepId = 0;
    static constexpr uint64_t kSavedStateGone = UINT64_MAX;  // no undo or redo comes back to it
    uint64_t savedAt = 0;
    bool toolCommand = false;  // a tool's press began the running command
    /** A command begins: its changes go into a step of their own. False (and
        nothing begun) without a document or inside a running command. */
    bool beginCommand();
    /** The command begun last ends: a step when it changed something (what
        Redo could bring back goes); otherwise the document stays as saved or
        changed as it was. */
    void endCommand();
    void forgetUndo();
    void forgetRedo();
    uint64_t lastDoneId() const { return undoSteps.empty() ? 0 : undoSteps.back().id; }
    /** After an undo or redo: changes go into the last done step, and the
        document is changed unless it is back where it was saved. */
    void stepMoved();

    std::unique_ptr<PreferenceStore> prefs;
    bool prefsUnsavedSaid = false;  // the user was told the preferences file cannot be written
    /** Ends a hold of the preference writes (Preferences.cpp); the outermost
        writes what the hold kept, and a failure is told as a put's would be. */
    SPErr releasePreferenceWrites();
    std::vector<AlertRecord> alerts;
    std::vector<bool> yesNoAnswers;
    std::vector<std::optional<std::string>> fileAnswers;
    bool cancelRequested = false;
    // The cancel query's askings left before the scripted Cancel (Host::cancelAfter).
    std::optional<uint64_t> cancelCountdown;
    uint64_t cancelQueries = 0;  // how often the cancel query was asked, for the progress log
    // A progress display is up: its first text or update came, no close since.
    bool progressOpen = false;
    // The percentage of the host operation's progress last logged.
    int operationPercentLogged = -1;
    std::vector<std::string> unanswered;
    std::vector<std::string> progress;
    std::vector<AIArtHandle> selectionCache;
    std::vector<std::string> annotationLog;
    // The selection last announced: which document and its selection epoch.
    const Document* notedDoc = nullptr;
    uint64_t notedEpoch = 0;
    bool announcingSelection = false;

    bool isPlugin(const void* p) const;
    bool isMenuItem(const void* p) const;
    MenuGroupRec* findGroup(const std::string& name) const;
    template <class T>
    static bool contains(const std::vector<std::unique_ptr<T>>& v, const void* p) {
        for (const auto& e : v)
            if (e.get() == p) return true;
        return false;
    }
    void recordAlert(const char* kind, const char* text);
    /** The cancel query: the scripted Cancel, else the person's. */
    bool askCancel();
    /** A long operation of the host's own (the pathfinder) has done `done` of
        `total` steps: shown in the progress display the command opened, with
        its Cancel asked; outside one the operation runs unseen (false). */
    bool operationStep(size_t done, size_t total);
    /** Call the plug-in's main with `message` already set up; keeps its globals.
        When the outermost call returns, a changed selection is announced. */
    SPErr dispatch(SPPlugin* plugin, const char* caller, const char* selector, void* message);
    /** Send "AI Art Selection Changed Notifier" when the selection changed since
        it was last announced (as the host does once a plug-in call returns). */
    void announceSelection();
    /** The current selection counts as announced (a new or reopened document). */
    void forgetSelection();
};

/** The host the suites serve; null when none exists. */
Host::Impl* currentHost();

// Opens a suite function: `h` is the current host.
#define HOST_OR_FAIL()             \
    Host::Impl* h = currentHost(); \
    if (!h) return kBadParameterErr

/** Copy `s` with its NUL into buf; kBufferTooSmallErr (nothing written) when it does not fit. */
inline SPErr copyOut(const std::string& s, char* buf, size_t len) {
    if (!buf) return kBadParameterErr;
    if (s.size() + 1 > len) return kBufferTooSmallErr;
    std::memcpy(buf, s.data(), s.size());
    buf[s.size()] = '\0';
    return kNoErr;
}

// Each file of suites registers its tables.
void registerPluginSuites(Host::Impl& h);
void registerUserSuites(Host::Impl& h);
void registerDocumentSuites(Host::Impl& h);
void registerPreferenceSuite(Host::Impl& h);
void registerArtworkSuites(Host::Impl& h);  // ArtworkArtSet.cpp: art sets, Bézier, flattening
void registerMathSuites(Host::Impl& h);     // MathSuites.cpp: real math
void registerEditSuites(Host::Impl& h);     // EditSuites.cpp: transform, undo, actions, blend style, blocks
void registerViewSuites(Host::Impl& h);     // ViewSuites.cpp: hit test, annotator drawer, document view
void registerShapeSuites(Host::Impl& h);    // ShapeSuites.cpp: rectangles, ovals, polygons
void registerArtKindSuites(Host::Impl& h);  // ArtKindSuites.cpp: groups, text, symbols, expand, pathfinder
void registerDrawArtSuites(Host::Impl& h);  // DrawArt.cpp: offscreen ports, art drawn with cairo
void registerHostCommands(Host::Impl& h);
void registerPanelSuite(
    Host::Impl&
        h);  // PanelSuite.cpp: panels holding a plug-in's window   // HostCommands.cpp: the host's own menu commands (outline stroke)

// FileFormatSuite.cpp: the EPS and PDF writers.
void registerFileFormatSuite(Host::Impl& h);

/** Grow `r` by the curves of `art` and its children (ArtBounds.cpp); `any` tells
    whether `r` holds a point yet. */
void growArtBounds(const ArtRecord* art, AIRealRect& r, bool& any);

/** Memory blocks of the SP Blocks and AI Block suites (EditSuites.cpp): zeroed on
    allocation, known to the host until freed; a block the host did not hand out is
    kBadParameterErr. A null block reallocates as a new one; freeing null is no error. */
SPErr allocateHostBlock(size_t size, void** block);
SPErr freeHostBlock(void* block);
SPErr reallocHostBlock(void* block, size_t size, void** newBlock);

/** Send "AI Annotation"/"AI Draw" to every active annotator (ViewSuites.cpp). */
SPErr sendAnnotations(Host& host, Host::Impl& h);

/** Offer `table` under name/version. */
void offerSuite(Host::Impl& h, const char* name, int32_t version, const void* table);

}  // namespace arthost
