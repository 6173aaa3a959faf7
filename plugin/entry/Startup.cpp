// Start-up and shutdown of the plug-in.
#include "entry/Startup.h"
#include "core/SystemText.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "conditions/PerfCondition.h"
#include "entry/Commands.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "marks/FreeRMTool.h"
#include "toolkit/WxSuites.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// Builds the plug-in's state in the host and takes it down again. StartupPlugin places the Globals
// block in host memory, publishes it as g and in the message, and hands over to pluginStartup,
// which runs the numbered steps under QVGuard so that a failing step ends the rest and comes back
// as a code. The steps share g: registrations store their handles there, and later steps read the
// tables that earlier ones filled, so their order matters. ShutdownPlugin closes the dialogs and
// the toolkit first, then frees the tables and the block. The suite pointers must be bound before
// any of this runs.
const MenuItemSpec kMenuItems[20] = {
    {1, "Trevani About", "Trevani About Group", "<kAboutMenuText>"},
    {4, "Trevani Plot", "Trevani Plot Group", "<kPlotMenuText>"},
    {5, "Trevani Select Plot", "Trevani Plot Group", "<kSelectPlotMenuText>"},
    {2, "Trevani Setup", "Trevani Setup Group", "<kSettingMenuText>"},
    {3, "Trevani Preset", "Trevani Setup Group", "<kPresetMenuText>"},
    {6, "Trevani Filter Overlap", "Trevani Filter Group", "<kOverlapMenuText>"},
    {7, "Trevani Filter Trapping", "Trevani Filter Group", "<kTrappingMenuText>"},
    {10, "Trevani Outline", "Trevani Filter Group", "<kOutlineOffsetMenuText>"},
    {11, "Trevani Join Path", "Trevani Filter Group", "<kJoinPathMenuText>"},
    {8, "Trevani Make Tombo", "Trevani Tombo Group", "<kTomboMenuText>"},
    {9, "Trevani Make Layer", "Trevani Make Layer Group", "<kCreateLayerMenuText>"},
    {13, "Trevani Weed Tool", "Trevani Weed Group", "<kWeedToolMenuText>"},
    {14, "Trevani Weed Remove", "Trevani Weed Group", "<kWeedRemoveMenuText>"},
    {15, "Trevani Shadow", "Trevani Shadow Group", "<kShadowMenuText>"},
    {16, "Trevani Shadow Remove", "Trevani Shadow Group", "<kShadowRemoveMenuText>"},
    {17, "Trevani FilePlot", "Trevani FilePlot Group", "<kFilePlotMenuText>"},
    {18, "Trevani Lumivex Output", "Trevani Lumivex Group", "<kLumivexOutputMenuText>"},
    {19, "Trevani TrotecLaser Output", "Trevani Lumivex Group", "<kTrotecLaserOutputMenuText>"},
    {20, "Trevani Move to Cut Layer", "Trevani Lumivex Group", "<kMoveToCutLayerMenuText>"},
    {12, "Trevani Launcher", kToolPalettesMenuGroup, "<kLauncherDlgCaption>"},
};

namespace {

// Stands in as the error when the host reports success for the sub-menu but hands back no group, a
// case that has no host code to pass on.
constexpr int32_t kMissingSubMenuErr = SP_FOURCC('>', 'M', 'I', 'T');
// A copy outside Globals, so the text stays readable after the settings block is freed.
char gSavedLocale[256] = {};

// Gives null before the settings block exists; the registrations below pass the result to the host
// as the owner of what they add.
SPPluginRef Self() { return g ? static_cast<SPPluginRef>(g->PluginRef) : nullptr; }

// Turns an unbound suite pointer into an exception, so the lines after it may call through the
// pointer without a test of their own.
template <class Suite>
void RequireSuite(const Suite* suite) {
    if (!suite) QVException(kSPSuiteNotFoundError);
}

// Last to first, as the host may hold an older item of the same key.
AIMenuItemHandle FindMenuItemFromLast(const char* key) {
    // With a count of 3 the loop visits 2, 1, 0; with a count of 0 it does not run. A failed count
    // also gives null, which callers treat as "no such item".
    int32_t count = 0;
    if (sAIMenu->CountMenuItems(&count) != kNoErr) return nullptr;
    for (int32_t i = count - 1; i >= 0; --i) {
        AIMenuItemHandle item = nullptr;
        const char* name = nullptr;
        // An item that cannot be fetched or named is passed over, so one bad entry does not hide a
        // match further down.
        if (sAIMenu->GetNthMenuItem(i, &item) != kNoErr || !item) continue;
        if (sAIMenu->GetItemKeyName(item, &name) == kNoErr && name && std::strcmp(name, key) == 0) return item;
    }
    return nullptr;
}

// The version information used when the shipped file cannot be read: just
// enough to load a language and say so.
void BuiltInVersionInformation(QVVerInformation& ver) {
    // Rows not filled below stay empty strings. The two lists chain: en_US gives ENGLISH, and
    // ENGLISH gives English.tfd.
    std::memset(&ver, 0, sizeof ver);
    std::snprintf(ver.LanguageList[0].Key, sizeof ver.LanguageList[0].Key, "ENGLISH");
    std::snprintf(ver.LanguageList[0].Value, sizeof ver.LanguageList[0].Value, "English.tfd");
    std::snprintf(ver.LanguageList[1].Key, sizeof ver.LanguageList[1].Key, "JAPANESE");
    std::snprintf(ver.LanguageList[1].Value, sizeof ver.LanguageList[1].Value, "Japanese.tfd");
    std::snprintf(ver.LanguageIDList[0].Key, sizeof ver.LanguageIDList[0].Key, "en_US");
    std::snprintf(ver.LanguageIDList[0].Value, sizeof ver.LanguageIDList[0].Value, "ENGLISH");
    std::snprintf(ver.LanguageIDList[1].Key, sizeof ver.LanguageIDList[1].Key, "ja_JP");
    std::snprintf(ver.LanguageIDList[1].Value, sizeof ver.LanguageIDList[1].Value, "JAPANESE");
    std::snprintf(ver.MacConvertLangList[0], sizeof ver.MacConvertLangList[0], "ENGLISH");
}

// Reads the current model's file; 0, or the reader's result (1, 2) or a path error.
int ReadCurrentMachineInformation(QVMachineInformation& info) {
    // Cleared before the name and path lookups, so an early return leaves zeros and not the values
    // of a model read before. The lookup takes no model argument; step 12 changes g->Plotter
    // before it calls this again.
    std::memset(&info, 0, sizeof info);
    char name[kTextSize];
    char path[kPathSize];
    if (int err = GetMachineInfoFileName(name, sizeof name)) return err;
    if (int err = GetInfoPath(name, path, sizeof path)) return err;
    return ReadMachineInformation(path, &info);
}

// An empty name is refused at once, and empty table rows are skipped, so unused rows cannot match.
// The comparison is exact, including case.
bool IsKnownModel(const char* model) {
    if (!model[0]) return false;
    for (const auto& name : g->ModelNameTable)
        if (name[0] && std::strcmp(name, model) == 0) return true;
    return false;
}

// Takes the field by reference to get its size N from the type. Text that is too long is cut to N
// - 1 characters and still terminated, and the "%s" keeps percent signs in the text from being
// read as formats.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// Runs inside QVGuard: a nonzero code given to QVException leaves the function at that point, and
// the remaining steps do not run.
void StartupSteps(SPInterfaceMessage* message) {
    // 1. Identity and host version.
    g->PluginRef = message->d.self;
    RequireSuite(sAIRuntime);
    int32_t osMajor = 0, osMinor = 0, osBugfix = 0;
    // A failed query counts like a major version below 10: both give 1, while 10 and above give 2.
    if (sAIRuntime->GetSystemVersion(&osMajor, &osMinor, &osBugfix) != kNoErr || osMajor < 10) g->OSCode = 1;
    else g->OSCode = 2;
    int32_t major = 0, minor = 0;
    QVException(sAIRuntime->GetAppMajorVersion(&major));
    QVException(sAIRuntime->GetAppMinorVersion(&minor));
    g->HostMajorVersion = static_cast<float>(major);
    g->HostMinorVersion = static_cast<float>(minor);
    // This code is the one that pluginStartup does not report, so on a host below version 14 the
    // start-up ends without an alert.
    if (major < 14) QVException(kQVUserCanceledErr);

    // 2. Version information and language.
    static QVVerInformation ver;
    // The record is static and would otherwise still hold the values of an earlier start in the
    // same process.
    std::memset(&ver, 0, sizeof ver);
    char path[kPathSize];
    bool verRead = GetInfoPath("QVVerInfo.json", path, sizeof path) == 0 && ReadVerInformation(path, &ver) == 0;
    if (!verRead) {
        // The start-up fails in this branch in any case. The language is loaded first so that the
        // alert shown by pluginStartup has its texts.
        BuiltInVersionInformation(ver);
        QVException(LoadLanguage(ver));
        QVException(kQVJsonFileReadErr);
    }
    QVException(LoadLanguage(ver));

    // 3. The dialog toolkit. Without a display the plug-in still runs; its
    // dialogs then refuse to open.
    StartWxWidgetsApp();

    // 4. Layout scale and locale: everything the plug-in formats is "C".
    g->LayoutScale = 1.0;
    // The returned string belongs to the C library and may be overwritten by the next setlocale
    // call, so it is copied before the switch to "C".
    const char* current = std::setlocale(LC_ALL, nullptr);
    SetText(g->SavedLocale, current ? current : "C");
    SetText(gSavedLocale, g->SavedLocale);
    // From here on numbers are written and parsed with a decimal point: 1.5 does not become "1,5"
    // under a locale that uses the comma.
    std::setlocale(LC_ALL, "C");

    // 5. Registrations.
    QVException(CreateMenu(message));
    // The Create functions catch their own exceptions and return a code; QVException throws it
    // again so that these steps stop too.
    QVException(CreateTool(message));
    QVException(CreateAnnotator(message));
    QVException(AddToolNotifiers(message));

    // 6. Factory values and version information.
    InitGlobal(*g);
    // Must come before step 7, which checks the stored model against the table in g. The factory
    // values are set after the menus were registered, so InitGlobal has to leave the handles in
    // g->MenuItems alone; SetPluginName reads them later.
    SetGlobalVerInfo(&ver);

    // 7. The stored model; an unknown one is replaced by the default.
    GetStringPreference("Plotter", g->Plotter);
    // Kept in a variable because g->Plotter is overwritten just below, while step 9 still needs to
    // know how the stored name fared.
    const bool knownModel = IsKnownModel(g->Plotter);
    if (!knownModel) {
        SetText(g->Plotter, g->DefaultMachine);
        // Written before GetPreference runs, so that the preferences already name the default
        // model when they are read.
        QVException(PutStringPreference("Plotter", g->Plotter));
        GetPreference();
    }

    // 8. The model information, then (9) the preferences over its defaults.
    static QVMachineInformation info;
    int modelFailed = ReadCurrentMachineInformation(info);
    if (modelFailed == 0) {
        // A file that reads well but fails this check is still put into force here; the nonzero
        // result then leads step 12 to replace it with the default model.
        modelFailed = CheckMachineInfoVer(&info);
        SetGlobalMachineInfo(&info);
        SetPluginName();
    }
    // For a replaced model the preferences were read in step 7, before the model file, so there
    // the model's own values are applied last.
    if (knownModel) GetPreference();

    // 10. A new version asks for the setup again.
    char stored[sizeof g->VersionText] = {};
    GetStringPreference("VersionNumber", stored);
    // Tests for any difference, not for a higher number: going back to an earlier version also
    // clears the Setup flag.
    if (std::strcmp(stored, g->VersionText) != 0) {
        QVException(PutStringPreference("VersionNumber", g->VersionText));
        g->Setup = false;
        QVException(PutBooleanPreference("Setup", false));
    }

    // 11.
    QVException(PutStringPreference("Language", g->UILanguage));

    // 12. Fall back to the default model.
    if (modelFailed != 0) {
        // When the default model is the one that failed there is nothing left to fall back to, so
        // the start-up ends.
        if (std::strcmp(g->Plotter, g->DefaultMachine) == 0) QVException(kQVJsonFileReadErr);
        // Changes the model in memory only; this step does not write the "Plotter" preference.
        // modelFailed also keeps its value, which is what triggers the message in step 16.
        SetText(g->Plotter, g->DefaultMachine);
        if (ReadCurrentMachineInformation(info) != 0) QVException(kQVJsonFileReadErr);
        SetGlobalMachineInfo(&info);
        SetPluginName();
    }

    // 13. Condition files of every type of the version file; a name outside the
    // table stands for the type of the name before it.
    int16_t type = -1;
    // The first empty name ends the table.
    for (const auto& pair : g->ModelTypeTable) {
        if (!pair.TypeName[0]) break;
        int found = ConditionTypeFromKey(pair.TypeName);
        if (found >= 0) type = static_cast<int16_t>(found);
        // Names outside the table that come before the first known one have no type to inherit and
        // are skipped.
        if (type < 0) continue;
        // A type without a readable file starts with no conditions.
        ReadMediaFile(type);
    }

    // 14.
    QVException(ReadPerfFile());
    QVException(ReadFavoriteFile(17));

    // 15.
    RequireSuite(sAINotifier);
    // Received in a typed local and then stored in g.
    AINotifierHandle opened = nullptr;
    QVException(sAINotifier->AddNotifier(Self(), "Trevani Open Document", kAIDocumentOpenedNotifier, &opened));
    g->DocOpenedNotifier = opened;

    // 16.
    if (modelFailed != 0) Message(kJsonFileReadingErrMsg);
}

}  // namespace

// Empty until step 4 has run. The buffer is static, so callers must not free it.
const char* StartupSavedLocale() { return gSavedLocale; }

// Works from the outside in: the "Trevani" item, its sub-menu, the groups inside it, then the
// commands. Each level names the one above by its key, so the order cannot be changed. Returns 0
// or the code of the first failing call.
int32_t CreateMenu(SPInterfaceMessage*) {
    return QVGuard([] {
        RequireSuite(sAIMenu);
        RequireSuite(sAINotifier);
        // If the host already holds the item it is reused, and its sub-menu is taken to exist as
        // well; only a new item gets one.
        AIMenuItemHandle group = FindMenuItemFromLast("Trevani Group");
        if (!group) {
            QVException(sAIMenu->AddMenuItem(Self(), "Trevani Group", kExportDocumentMenuGroup, "Trevani", 0, &group));
            AIMenuGroup sub = nullptr;
            QVException(sAIMenu->AddMenuGroupAsSubMenu("Trevani Group", 0, group, &sub));
            if (!sub) QVException(kMissingSubMenuErr);
        }
        g->MenuItems[0] = group;

        static const char* const kGroups[] = {
            "Trevani About Group",    "Trevani Plot Group",       "Trevani Setup Group", "Trevani Filter Group",
            "Trevani Tombo Group",    "Trevani Make Layer Group", "Trevani Weed Group",  "Trevani Shadow Group",
            "Trevani FilePlot Group", "Trevani Lumivex Group"};
        // These names must match the group column of kMenuItems. The launcher is the exception, as
        // it goes into a group of the host.
        for (const char* name : kGroups) {
            AIMenuGroup added = nullptr;
            int32_t option = std::strcmp(name, "Trevani About Group") == 0 ? 0 : 2;
            QVException(sAIMenu->AddMenuGroup(name, option, "Trevani Group", &added));
        }

        for (const MenuItemSpec& spec : kMenuItems) {
            AIMenuItemHandle item = nullptr;
            int32_t option = spec.slot == kLauncherSlot ? 1 : 0;
            // The converted text is a temporary that lives until the end of this statement, long
            // enough for the call but not beyond it.
            QVException(sAIMenu->AddMenuItem(Self(), spec.key, spec.group, SystemTextForHost(Tag2Msg(spec.tag)).c_str(),
                                             option, &item));
            // Filed by slot, not by table position: the fourth row is Setup and lands in index 2.
            // Index 0 holds the parent item.
            g->MenuItems[spec.slot] = item;
            if (spec.slot == 4) QVException(sAIMenu->SetItemCmd(item, 'F', 2));
            QVException(sAIMenu->EnableItem(item));
        }

        // Done after the real commands are in place; having no such item is not an error.
        if (AIMenuItemHandle dummy = FindMenuItemFromLast("Trevani Dummy Menu"))
            QVException(sAIMenu->RemoveMenuItem(dummy));

        AINotifierHandle started = nullptr;
        QVException(sAINotifier->AddNotifier(Self(), "notifierName", kAIApplicationStartedNotifier, &started));
        g->AppStartedNotifier = started;
    });
}

// The index i ties a tool's tag, icon, title and place in g->Tools together, so the arrays here
// must keep the same order.
int32_t CreateTool(SPInterfaceMessage*) {
    return QVGuard([] {
        RequireSuite(sAITool);
        struct ToolSpec {
            const char* tag;
            int32_t icon;
        };
        static const ToolSpec kTools[kToolCount] = {
            {"<kToolSetStartPlotTip>", 467}, {"<kToolSetCutDirectionTip>", 473}, {"<kToolSetFreeRMTip>", 568}};
        // The tool data below holds bare pointers into these strings, so they must outlive each
        // AddTool call.
        std::string titles[kToolCount];
        for (int i = 0; i < kToolCount; ++i) titles[i] = SystemTextForHost(Tag2Msg(kTools[i].tag));

        // The later tools join the first tool's palette slot; its number is
        // looked up before any tool exists, as the host expects.
        AIToolType firstNumber = kNoTool;
        QVException(sAITool->GetToolNumberFromName(titles[0].c_str(), &firstNumber));
        // The first tool joins nothing and so opens the group; the second and third name its
        // number.
        const AIToolType sameGroup[kToolCount] = {kNoTool, firstNumber, firstNumber};
        const AIToolType sameToolset[kToolCount] = {kNoTool, kNoTool, kNoTool};

        for (int i = 0; i < kToolCount; ++i) {
            AIAddToolData data{};
            data.title = titles[i].c_str();
            data.tooltip = titles[i].c_str();
            data.toolName = titles[i].c_str();
            data.iconId = kTools[i].icon;
            data.darkIconId = kTools[i].icon;
            data.sameGroupAs = sameGroup[i];
            data.sameToolsetAs = sameToolset[i];
            AIToolHandle tool = nullptr;
            QVException(sAITool->AddTool(Self(), titles[i].c_str(), &data, 1, &tool));
            g->Tools[i] = tool;
        }
    });
}

// Uses the same order as CreateTool, so index i in g->Annotators belongs to the tool at index i in
// g->Tools.
int32_t CreateAnnotator(SPInterfaceMessage*) {
    return QVGuard([] {
        RequireSuite(sAIAnnotator);
        static const char* const kNames[kToolCount] = {"SetStartPlot Annotator", "SetCutDirection Annotator",
                                                       "FreeRM Annotator"};
        for (int i = 0; i < kToolCount; ++i) {
            AIAnnotatorHandle annotator = nullptr;
            QVException(sAIAnnotator->AddAnnotator(Self(), kNames[i], &annotator));
            g->Annotators[i] = annotator;
            // The tools switch them on while they are selected.
            QVException(sAIAnnotator->SetAnnotatorActive(annotator, false));
        }
    });
}

// Can run repeatedly, at start-up and after a model change, and does nothing before g and the menu
// suite exist. Host results are ignored, so a failed rename does not stop the caller.
void SetPluginName() {
    if (!g || !sAIMenu) return;
    auto item = [](int slot) { return static_cast<AIMenuItemHandle>(g->MenuItems[slot]); };
    if (item(0)) sAIMenu->SetItemText(item(0), SystemTextForHost(g->ProductName).c_str());
    if (item(kLauncherSlot))
        sAIMenu->SetItemText(item(kLauncherSlot),
                             SystemTextForHost((std::string("Tavoro ") + g->ProductName).c_str()).c_str());
    // The coating product has no weeding, shadow, exports or trapping.
    const bool coating = std::strcmp(g->ProductName, "Glazvik") == 0;
    // The enabling branch matters when the model changes from the coating product to another one:
    // without it the items would stay grey.
    for (int slot : {13, 14, 15, 16, 18, 19, 7}) {
        if (!item(slot)) continue;
        if (coating) sAIMenu->DisableItem(item(slot));
        else sAIMenu->EnableItem(item(slot));
    }
    ChangeLauncherName();
}

namespace {
// Runs while the module's statics are initialised and hands SetPluginName to the setter. The bool
// exists only to give that call a place.
[[maybe_unused]] const bool sRenamesForTheSetup = (SetPluginNameSetter(SetPluginName), true);
}  // namespace

// The alert needs the language table, so the table is freed after it. A cancelled start shows no
// alert but frees the table all the same.
int32_t pluginStartup(SPInterfaceMessage* message) {
    int32_t code = QVGuard([message] { StartupSteps(message); });
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
    // A host sends no shutdown to a plug-in whose start-up failed; the alert
    // above was the table's last use.
    if (code != 0) FreeLanguageTable();
    return code;
}

// Needs the blocks suite already bound. The block comes from the host and the object is built in
// it with placement new, so ShutdownPlugin must call the destructor itself and return the memory
// with FreeBlock.
SPErr StartupPlugin(SPInterfaceMessage* message) {
    if (!sSPBlocks) return kSPSuiteNotFoundError;
    void* block = nullptr;
    SPErr err = sSPBlocks->AllocateBlock(sizeof(Globals), "globals", &block);
    if (err != kNoErr) return err;
    if (!block) return kSPOutOfMemoryError;
    g = new (block) Globals();
    message->d.globals = g;
    g->BasicSuite = message->d.basic;

    SPPluginRef self = message->d.self;
    if (sSPAccess) {
        SPPluginRef current = nullptr;
        // The message's own reference stays in use when the host names no current plug-in.
        if (sSPAccess->GetCurrentPlugin(&current) == kNoErr && current) self = current;
        SPAccessRef access = nullptr;
        if (sSPAccess->GetPluginAccess(self, &access) == kNoErr) g->AccessRef = access;
    }
    g->PluginRef = self;
    // Written back because the first start-up step copies the message's reference into
    // g->PluginRef again.
    message->d.self = self;
    if (sAIPlugin) {
        sAIPlugin->SetPluginOptions(self, 2);
        if ((err = sAIPlugin->SetPluginName(self, "TrevaniAI")) != kNoErr) return err;
    }
    return pluginStartup(message);
}

// The dialogs are destroyed while the toolkit still runs, and both tests read g, so this must come
// before the settings block is freed.
void pluginShutdown() {
    if (g && g->LauncherPanel) DestroyLauncherDialog();
    if (g && g->FreeRM.FreeRMPalette) DestroyFreeRMDialog();
    EndWxWidgetsApp();
}

// Acquires the blocks suite afresh from the message and does not rely on the import table. If that
// fails, g is left allocated and the error is returned, but the message's globals pointer is
// cleared either way.
SPErr ShutdownPlugin(SPInterfaceMessage* message) {
    pluginShutdown();
    const SPBasicSuite* basic = message->d.basic;
    const void* suite = nullptr;
    SPErr err = basic ? basic->AcquireSuite(kSPBlocksSuite, kSPBlocksSuiteVersion, &suite) : kSPSuiteNotFoundError;
    if (err == kNoErr && suite) {
        const SPBlocksSuite* blocks = static_cast<const SPBlocksSuite*>(suite);
        if (g) {
            // The three tables are released while g still points to the settings.
            FreeLanguageTable();
            DeleteAllConditionDocuments();
            DeletePerfDOMTree();
            // g is cleared before the destructor runs, so code reached from there finds null and
            // not a half-destroyed object.
            Globals* block = g;
            g = nullptr;
            block->~Globals();
            blocks->FreeBlock(block);
        }
        basic->ReleaseSuite(kSPBlocksSuite, kSPBlocksSuiteVersion);
    } else if (err == kNoErr) {
        // Success without a suite pointer is reported as a missing suite.
        err = kSPSuiteNotFoundError;
    }
    message->d.globals = nullptr;
    return err;
}
