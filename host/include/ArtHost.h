// The stand-in drawing host as a C++ object, for tests and for the arthost
// program. It loads plug-in modules, sends them messages as the real host
// does, offers the suites of host/include/, keeps one document, a preference
// store, menus, notifiers, tools and annotators, and records what it showed.
//
// One Host may exist at a time in a process: the suites (plain C functions)
// reach it through a process-wide pointer that the constructor sets and the
// destructor clears. Modules stay mapped until the process ends, because a
// plug-in's globals point into its own module across Unload/Reload.
//
// Typical test:
//   trvtest::TempHome home;
//   arthost::Host host;                       // host version 29
//   std::string err;
//   SPPluginRef p = host.loadPluginVersion(29, err);
//   ASSERT_EQ(host.startup(p), kNoErr);
//   host.notify(kAIApplicationStartedNotifier);
//   host.openDocument("art.svg", err);
//   host.runMenu("Trevani Plot");
//   host.alerts();  host.preferenceWrites();  host.menuTree();
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SPTypes.h"

namespace arthost {

/** One alert the host showed (or would have shown). kind: "error", "message", "yesno". */
struct AlertRecord {
    std::string kind;
    std::string text;
    bool operator==(const AlertRecord&) const = default;
};

/** One change of the preference store, in the order made. op: "put" or "remove";
    kind: "boolean", "integer", "real", "string", "rect", "block" ("" for remove);
    value: the stored text form (strings as given, blocks as hex, rects "l,t,r,b"). */
struct PreferenceWrite {
    std::string op, section, key, kind, value;
    bool operator==(const PreferenceWrite&) const = default;
};

/** A menu item as the host holds it. */
struct MenuItemInfo {
    std::string keyName, text, group;
    std::string submenu;  // name of the group the item opens, or ""
    bool enabled = true, checked = false;
    char cmdChar = 0;
    int16_t cmdModifiers = 0;
    int32_t options = 0;
};

/** A menu group: `nearGroup` is the group it sits beside (in the same menu),
    `ownerItem` the key of the item whose submenu it is ("" for none). */
struct MenuGroupInfo {
    std::string name, nearGroup, ownerItem;
};

/** A panel as the host holds it. */
struct PanelInfo {
    std::string id, title;
    int32_t states = 0, minWidth = 0, minHeight = 0;
    bool resizable = false, flyoutMenu = false, shown = false;
    void* window = nullptr;  // the plug-in's window in it
};

class Document;

/** What a person at the host sees of its alerts, questions, file choosers and
    progress: windows of a program with a display (arthost's document window).
    Without one the host answers as scripted (see Host::queueYesNo). */
class PersonInterface {
  public:
    virtual ~PersonInterface() = default;
    /** kind: "error" or "message"; shown until the person closes it. */
    virtual void alert(const std::string& kind, const std::string& text) = 0;
    virtual bool askYesNo(const std::string& text) = 0;
    enum class FileKind {
        open,
        save,
        folder
    };
    struct FileRequest {
        FileKind kind = FileKind::open;
        std::string title, filterName, filterPattern, proposedName;
    };
    /** The absolute path chosen, or nullopt when the person cancelled. */
    virtual std::optional<std::string> chooseFile(const FileRequest& request) = 0;
    virtual void progressText(const std::string& text) = 0;
    virtual void progressUpdate(int32_t current, int32_t maximum) = 0;
    /** True once the person pressed the progress window's Cancel. */
    virtual bool progressCancelled() = 0;
    virtual void progressClose() = 0;
    /** A plug-in asked for the view to be drawn again (its annotations changed). */
    virtual void viewChanged() {}
};

/** A plug-in tool as the palette shows it. */
struct ToolInfo {
    std::string title, tooltip, toolName;
    std::string bundle;  // the folder of the plug-in that added it
    int32_t icon = 0, darkIcon = 0;
};

class Host {
  public:
    struct Options {
        int hostVersion = 29;  // reported by the Runtime suite
        int hostMinorVersion = 0;
        int hostRevision = 0;
        std::string systemVersion = "14.0.0";  // macOS-like, compared by plug-ins
        std::string uiLanguage = "en_US";
        bool interactive = false;           // a person may be asked (terminal, or `person`)
        PersonInterface* person = nullptr;  // windows for alerts and choosers; not owned
        std::string answersFile;            // exposed through the automation suite
        std::filesystem::path prefsFile;    // empty: $XDG_CONFIG_HOME/arthost/AI<ver>/Preferences.ini
        bool prefsThrowaway = false;        // prefsFile is a copy for one run: written without file syncs
        bool epsTiffPreview = false;        // EPS files are written as DOS EPS with a TIFF preview
        bool keepProgressLog = true;        // progress calls go into progressLog(); a batch run reads none
    };

    Host();
    explicit Host(Options options);
    /** The user-interface language of the user's locale (LC_ALL, LC_MESSAGES, LANG),
        as "ll_CC"; "en_US" for the C locale, an unset one or one the host does not know. */
    static std::string languageFromLocale();
    /** The user's preference store of a host major version, where a host with no
        prefsFile keeps it: $XDG_CONFIG_HOME (or ~/.config)/arthost/AI<ver>/Preferences.ini. */
    static std::filesystem::path userPreferencesFile(int hostVersion);
    /** "ja" -> "ja_JP", "ja_JP" and "ja-JP" -> "ja_JP"; false for anything else. */
    static bool normalizeLanguage(const std::string& code, std::string& out);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const Options& options() const;

    // --- modules -------------------------------------------------------------
    /** Load the module of a bundle dir (".../X.aip": Contents/MacOS/X.so). Null and
        the loader's error text in `error` when it fails. */
    SPPluginRef loadPlugin(const std::filesystem::path& bundleDir, std::string& error);
    /** Register a plug-in linked into this program (development tools): `main` is its
        PluginMain, `bundleDir` the folder it reports as its own. */
    SPPluginRef addPlugin(const std::filesystem::path& bundleDir, SPPluginMainProc main);
    /** The bundle of host version `version` beside this build: TRV plug-in root
        (`pluginRoot`, default "<dir of program>/../plugins") /AI<v>/TrevaniAI<v>.aip. */
    SPPluginRef loadPluginVersion(int version, std::string& error, const std::filesystem::path& pluginRoot = {});
    static std::filesystem::path bundleForVersion(int version, const std::filesystem::path& pluginRoot = {});
    std::vector<SPPluginRef> plugins() const;

    // --- messages (each answers the plug-in's result) -------------------------
    /** Send any message; `message` starts with an SPMessageData the host fills. */
    SPErr send(SPPluginRef plugin, const char* caller, const char* selector, void* message);
    SPErr startup(SPPluginRef plugin);
    SPErr shutdown(SPPluginRef plugin);
    SPErr about(SPPluginRef plugin);
    /** "SP Access"/"Unload": the host keeps what the plug-in writes into globals. */
    SPErr unload(SPPluginRef plugin);
    /** "SP Access"/"Reload": hands the kept globals back. */
    SPErr reload(SPPluginRef plugin);
    /** The globals the host keeps for a plug-in. */
    void* pluginGlobals(SPPluginRef plugin) const;
    /** Send "AI Notifier"/"AI Notify" to every active notifier of `type`; the first
        non-zero result (later notifiers still run). Sent from outside the plug-in,
        a notification is a command of its own for undo. */
    SPErr notify(const char* type, void* notifyData = nullptr);
    /** Run a menu command by key name inside an undo transaction ("AI Go"); the
        "AI Undo Suite" takes the document back to its state before the command.
        It ends what Redo could bring back. kNotFoundErr when no item has that
        key, kSPBadParameterError when disabled. */
    SPErr runMenu(const std::string& keyName);
    /** "AI Menu"/"AI Update" for one item. */
    SPErr updateMenu(const std::string& keyName);
    /** Undo the document changes of the last command not yet undone (each command
        that changed the document is one step, in order); false when there is
        nothing to undo. The document counts as changed unless it is back where
        it was last opened or saved. */
    bool undo();
    bool canUndo() const;
    /** Bring back the step undone last; a later command ends what Redo can
        bring back. False when there is nothing to redo. */
    bool redo();
    bool canRedo() const;
    /** How many steps Undo can take back. */
    size_t undoCount() const;
    /** What Redo could bring back goes. */
    void forgetRedo();
    /** Tell the plug-ins that the selection changed, when it did (after the host's own
        selection edits, as after a click of the selection tool). */
    void announceSelection();
    /** Make the tool with this tool name current (kSelectTool or a plug-in tool's
        toolName), sending "AI Deselect" to the tool that was and "AI Select" to the
        new one. kNotFoundErr when there is none. */
    SPErr chooseTool(const std::string& toolName);
    /** Send an "AI Tool" message (Track Cursor, Mouse Down, Mouse Up) to the current
        plug-in tool; kNoErr when a host tool is current. A press and its release are
        one command for undo. */
    SPErr sendToolEvent(const char* selector, double h, double v, int32_t modifiers, int32_t clickCount);

    // --- document ------------------------------------------------------------
    /** Open an SVG file as the document (replacing any). On failure the old document
        stays and `error` names the file and the reason. Fires no notifier. */
    bool openDocument(const std::filesystem::path& file, std::string& error);
    /** Make an already read document (readSvgDocument) the document, as opened from
        `file`; fires no notifier. */
    void adoptDocument(std::unique_ptr<Document> doc, const std::filesystem::path& file);
    /** Start an empty document with one layer "Layer 1" (CMYK, points). */
    void newDocument(double widthPt = 595.0, double heightPt = 842.0);
    /** Save the document as SVG (atomically); it becomes the document's file. */
    bool saveDocument(const std::filesystem::path& file, std::string& error);
    void closeDocument();
    Document* document();
    /** Select every art that can be selected (not hidden or locked, nor inside
        hidden or locked art or layers), or deselect everything. A change of the
        selection is announced to the selection-changed notifiers. */
    void selectAll(bool select);
    /** Redraw the view: every active annotator gets "AI Annotation"/"AI Draw" with
        a drawer; the first non-zero result. kNoDocumentErr without a document. */
    SPErr drawAnnotations();
    /** What annotators drew, in order: "annotator <name>", "color r,g,b",
        "line h,v h,v", "rect l,t,r,b", "fill-rect ...", "ellipse ...", "fill-ellipse ...". */
    const std::vector<std::string>& annotationLog() const;
    void clearAnnotationLog();

    // --- suites ----------------------------------------------------------------
    /** The suite table offered under name/version, or null. Not counted as an acquisition. */
    const void* suite(const char* name, int32_t version) const;
    template <class T>
    const T* suiteAs(const char* name, int32_t version) const {
        return static_cast<const T*>(suite(name, version));
    }
    /** Offer a suite only under `version` (tests of the one-lower fallback). */
    void offerSuiteAt(const char* name, int32_t version);
    /** Stop offering a suite at all. */
    void withdrawSuite(const char* name);
    /** Open acquisitions of a suite under that version (acquired minus released). */
    int openAcquisitions(const char* name, int32_t version) const;
    /** Every successful acquisition ever made of the suite, under any version. */
    int totalAcquisitions(const char* name) const;
    const SPBasicSuite* basicSuite() const;

    // --- registries and records ------------------------------------------------
    std::vector<MenuItemInfo> menuItems() const;
    std::vector<MenuGroupInfo> menuGroups() const;
    /** The live panels in creation order (PanelSuite.cpp). */
    std::vector<PanelInfo> panels() const;
    /** The menu tree as text: groups with their items (key name, text, flags). */
    std::string menuTree() const;
    const std::vector<AlertRecord>& alerts() const;
    void clearAlerts();
    const std::vector<PreferenceWrite>& preferenceWrites() const;
    std::filesystem::path preferencesFile() const;
    /** Non-empty when the stored preferences could not be read and were set aside. */
    std::string preferencesWarning() const;
    /** Why the last write of the preferences failed (the file and the reason); empty after a good one. */
    std::string preferencesSaveError() const;
    /** Put a typed value from text. "kind:value" with kind string, integer, real or
        boolean stores that kind (kAIPreferenceTypeErr when the value is not one);
        otherwise the kind is guessed: true/false -> boolean, integer, real, else
        string (surrounding quotes stripped; a quoted value stays a string). */
    SPErr putPreferenceFromText(const std::string& section, const std::string& key, const std::string& text);
    /** Preference writes are held until the matching release (holds nest; every
        call into a plug-in holds them too): the file is written once for all the
        changes, when the outermost hold ends. The release answers kFileErr when
        that write fails (preferencesSaveError says why; the values stay for the
        run); the caller tells the user. */
    void holdPreferenceWrites();
    SPErr releasePreferenceWrites();
    /** Names of the notifiers, tools and annotators registered so far. */
    std::vector<std::string> notifierNames() const;
    std::vector<std::string> toolTitles() const;
    std::vector<std::string> annotatorNames() const;
    std::string selectedToolName() const;
    std::vector<ToolInfo> tools() const;
    /** Progress calls and file choosers in order: "text:..", "update:c/m", "close",
        "open-dialog:<title>", "save-dialog:<title>", "folder-dialog:<title>". Texts and
        updates are kept while the log holds fewer than 10,000 entries. */
    const std::vector<std::string>& progressLog() const;

    // --- scripted answers --------------------------------------------------------
    /** Answers of the next YesNo alerts, in order; when empty the default (yes) is taken. */
    void queueYesNo(bool yes);
    /** Answers of the next file dialogs: a path, or nullopt for "cancelled". When
        none is queued the dialog is cancelled. */
    void queueFileDialog(std::optional<std::string> path);
    /** The cancel query answers true from now on. */
    void setCancelRequested(bool cancel);
    /** The cancel query answers false `askings` more times, then true from then
        on, as if the person pressed Cancel there (0: at its next asking). */
    void cancelAfter(uint64_t askings);
    /** Texts of the dialogs that failed because nobody could answer them (reported by
        the plug-in's dialog toolkit through the automation suite), in order. */
    const std::vector<std::string>& unansweredDialogs() const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace arthost
