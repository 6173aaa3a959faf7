// The dialog toolkit of the plot runner, which seldom shows a dialog: its wx
// code lies in a module beside the program (ToolkitModule.cpp) that is loaded
// the first time a job needs any of it, so that a run without a dialog never
// maps wx's window library and the GTK libraries under it (about 12 MB
// resident before the document is read). Until then the suites handed out
// hold forwarding entries that load the module and then call its own; after,
// they hold the module's entries themselves. What start-up and shutdown ask of
// the toolkit before that is answered here as the toolkit would answer it
// with no dialog made: the launcher is made only by the module.
#include "ToolkitEntries.h"

#include "core/ErrorCodes.h"
#include "entry/Commands.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxAnswers.h"
#include "toolkit/WxSuites.h"

#include <boost/preprocessor/repetition/enum_params.hpp>
#include <boost/preprocessor/repetition/repeat_from_to.hpp>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

const ToolkitEntries* gModule = nullptr;
bool gOnDemand = false;
bool gStartWanted = false;  // start-up asked for the toolkit before the module was loaded

void RefreshSuites();

const ToolkitEntries& Module() {
    if (gModule) return *gModule;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string file = (self.parent_path() / TRV_PLOTRUN_TOOLKIT_MODULE).string();
    void* handle = ec ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* entries =
        handle ? reinterpret_cast<const ToolkitEntries* (*)()>(dlsym(handle, kToolkitEntriesSymbol)) : nullptr;
    if (!entries) {
        // Built and laid out with the program: without it the build is broken.
        std::fprintf(stderr, "trevani-plotrun: cannot load the dialog toolkit %s: %s\n", file.c_str(),
                     handle ? "no entry table" : dlerror());
        std::exit(2);
    }
    gModule = entries();
    gModule->startToolkitOnDemand(gOnDemand);
    if (gStartWanted) gModule->startWxWidgetsApp();
    RefreshSuites();
    return *gModule;
}

// A suite's entries by position, typed: a suite is a plain table of
// function pointers, and its binding below fails to compile if its count is wrong.
template <size_t N>
struct Fields;
#define TRV_TIE_FIELDS(z, n, unused)                     \
    template <>                                          \
    struct Fields<n> {                                   \
        template <class Suite>                           \
        static auto Tie(Suite& s) {                      \
            auto& [BOOST_PP_ENUM_PARAMS(n, f)] = s;      \
            return std::tie(BOOST_PP_ENUM_PARAMS(n, f)); \
        }                                                \
    };
BOOST_PP_REPEAT_FROM_TO(1, 96, TRV_TIE_FIELDS, ~)
#undef TRV_TIE_FIELDS

template <class Suite>
constexpr size_t kEntryCount = sizeof(Suite) / sizeof(void*);

// The table this program's suite pointer points at.
template <class Suite>
Suite gTable{};

template <class Suite>
auto EntriesOf(Suite& s) {
    static_assert(sizeof(Suite) % sizeof(void*) == 0);
    return Fields<kEntryCount<Suite>>::Tie(s);
}

template <class Suite, size_t I, class F>
struct Forward;
template <class Suite, size_t I, class R, class... A>
struct Forward<Suite, I, R (*)(A...)> {
    static R Call(A... a) {
        Module();  // fills gTable with the module's entries
        return std::get<I>(EntriesOf(gTable<Suite>))(a...);
    }
};

// Entries that are no function (the reserved word of an empty suite) stay null.
template <class Suite, size_t I>
void FillOne(Suite& table) {
    auto& entry = std::get<I>(EntriesOf(table));
    using Entry = std::remove_reference_t<decltype(entry)>;
    if constexpr (std::is_function_v<std::remove_pointer_t<Entry>>) entry = &Forward<Suite, I, Entry>::Call;
}

template <class Suite, size_t... I>
void FillForwarding(std::index_sequence<I...>) {
    (FillOne<Suite, I>(gTable<Suite>), ...);
}

struct SuiteRow {
    const char* name;
    int32_t version;
    void* table;
    size_t size;
    void (*fillForwarding)();
    bool handedOut;
};

template <class Suite>
SuiteRow Row(const char* name, int32_t version) {
    return {name,
            version,
            &gTable<Suite>,
            sizeof(Suite),
            [] { FillForwarding<Suite>(std::make_index_sequence<kEntryCount<Suite>>()); },
            false};
}

// The toolkit's suites by the names and versions its registry answers to.
SuiteRow gSuites[] = {
    Row<ADMBasicSuite5>("ADM Basic Suite", 5),
    Row<ADMDialogSuite3>("ADM Dialog Suite", 3),
    Row<ADMItemSuite4>("ADM Item Suite", 4),
    Row<ADMDrawerSuite7>("ADM Drawer Suite", 7),
    Row<ADMNotifierSuite1>("ADM Notifier Suite", 1),
    Row<ADMIconSuite1>("ADM Icon Suite", 1),
    Row<ADMListSuite1>("ADM List Suite", 1),
    Row<ADMEntrySuite2>("ADM Entry Suite", 2),
    Row<ADMTrackerSuite2>("ADM Tracker Suite", 2),
    Row<ADMImageSuite1>("ADM Image Suite", 1),
    Row<ADMDialogGroupSuite1>("ADM Dialog Group Suite", 1),
    Row<ADMHostSuite6>("ADM Host Suite", 6),
};

// The module's tables copied over the ones handed out: later calls go straight to it.
void Refresh(SuiteRow& row) {
    void* own = nullptr;
    gModule->acquireWxSuite(row.name, row.version, &own);
    if (own) std::memcpy(row.table, own, row.size);
}

void RefreshSuites() {
    for (SuiteRow& row : gSuites)
        if (row.handedOut) Refresh(row);
}

}  // namespace

int32_t AcquireWxSuite(const char* name, int32_t version, void** suite) {
    if (!name || !suite) return 0;
    for (SuiteRow& row : gSuites) {
        if (std::strcmp(row.name, name) != 0 || row.version != version) continue;
        if (gModule) {
            Refresh(row);
        } else if (!row.handedOut) {
            row.fillForwarding();
        }
        row.handedOut = true;
        *suite = row.table;
        break;
    }
    return 0;
}

void WxStartToolkitOnDemand(bool onDemand) {
    gOnDemand = onDemand;
    if (gModule) gModule->startToolkitOnDemand(onDemand);
}

int32_t StartWxWidgetsApp() {
    if (!gModule && gOnDemand) {
        gStartWanted = true;
        return 0;
    }
    return Module().startWxWidgetsApp();
}

void EndWxWidgetsApp() {
    gStartWanted = false;
    if (gModule) gModule->endWxWidgetsApp();
}

bool IsWxWidgetsAppRunning() { return gModule && gModule->isWxWidgetsAppRunning(); }

int32_t CreateLauncherDialog() { return Module().createLauncherDialog(); }
int32_t ChangeLauncherName() { return gModule ? gModule->changeLauncherName() : kQVNoErr; }
int32_t ShowLauncherDialog(bool show) { return gModule ? gModule->showLauncherDialog(show) : kQVNoErr; }
void DestroyLauncherDialog() {
    if (gModule) gModule->destroyLauncherDialog();
}
bool IsLauncherDialogVisible() { return gModule && gModule->isLauncherDialogVisible(); }

bool ToolkitIsDark() { return Module().toolkitIsDark(); }
double ToolkitScaleFactor() { return Module().toolkitScaleFactor(); }
const char* ToolkitSystemEncoding() { return Module().toolkitSystemEncoding(); }
void ToolkitSetTextAlignmentHint(int32_t hint) { Module().toolkitSetTextAlignmentHint(hint); }
std::string ToolkitBundlePath(ADMPluginRef plugin) { return Module().toolkitBundlePath(plugin); }
void WxRefuseClick(ADMDialogRef dialog) { Module().refuseClick(dialog); }
void WxSetDialogReadyProc(ADMDialogRef dialog, ADMDialogInitProc proc) { Module().setDialogReadyProc(dialog, proc); }
// Asked before every caution: a scripted run's answer is its host's, no dialog.
bool WxModalCanBeAnswered() {
    if (!gModule && ToolkitNobodyToAnswer()) return false;
    return Module().modalCanBeAnswered();
}
bool WxAnswerQuestion(const char* tag, bool* yes) { return Module().answerQuestion(tag, yes); }
