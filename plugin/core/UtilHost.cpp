// The utility services that ask the host or the settings block: the plug-in
// folder, the work folder, the UI language the conversions follow and the
// operating-system version. Suites are acquired here for the length of one
// call through the basic suite kept in Globals, so these work from any caller.
#include "core/Globals.h"
#include "core/HostVersion.h"
#include "core/ScopedSuite.h"
#include "core/Utilities.h"

#include "AIRuntime.h"
#include "AIUser.h"
#include "SPBasic.h"
#include "SPPlugins.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {

// Each query here either reads the settings block through g or borrows a host suite for one call.
// The suite-based ones write the caller's buffer only after their host calls have succeeded, so a
// failure leaves it as it was. The language and the major version have fallbacks and yield a value
// even before g is set. The work folder path is built from these two and the home folder.
const SPBasicSuite* HostBasic() { return g ? static_cast<const SPBasicSuite*>(g->BasicSuite) : nullptr; }

std::string HomeFolder() {
    // An empty HOME counts as unset, so the user database is asked next; with neither, the result
    // is an empty string.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

const char* CurrentUILanguage() {
    // The pointer leads into the settings block itself, so the text behind it changes when the
    // language does.
    if (g && g->UILanguage[0]) return g->UILanguage;
    return "ENGLISH";
}

int GetPluginFolderPath(char* out, std::size_t capacity) {
    if (!out || capacity == 0) return kQVUnknownErr;
    ScopedSuite<SPPluginsSuite> plugins(HostBasic(), kSPPluginsSuite, kSPPluginsSuiteVersion);
    if (!plugins) return kSPSuiteNotFoundError;
    char bundle[kPathCapacity] = {};
    const SPErr err =
        plugins->GetPluginFileSpecification(static_cast<SPPluginRef>(g->PluginRef), bundle, sizeof bundle);
    if (err) return err;
    char* slash = std::strrchr(bundle, '/');
    if (!slash) return kQVUnknownErr;
    // Cutting after the last slash keeps the slash: "/A/B.aip" becomes "/A/".
    slash[1] = '\0';
    // The terminator counts too, so "/A/" needs a capacity of 4. A path that does not fit is
    // refused, since a shortened one would name another folder.
    if (std::strlen(bundle) + 1 > capacity) return kQVUnknownErr;
    std::memcpy(out, bundle, std::strlen(bundle) + 1);
    return 0;
}

int GetHostMajorVersion() {
    // Zero or less means not set, and the version the plug-in was built for stands in.
    if (g && g->HostMajorVersion > 0) return static_cast<int>(g->HostMajorVersion);
    return PluginBuildHostVersion();
}

int GetWorkFolderPath(char* out, std::size_t capacity) {
    const std::string home = HomeFolder();
    return BuildWorkFolderPath(home.c_str(), GetHostMajorVersion(), CurrentUILanguage(), out, capacity);
}

bool GetOSVersionString(char* out, std::size_t capacity) {
    if (!out || capacity == 0) return false;
    ScopedSuite<AIRuntimeSuite> runtime(HostBasic(), kAIRuntimeSuite, kAIRuntimeSuiteVersion);
    if (!runtime) return false;
    int32_t major = 0, minor = 0, bugfix = 0;
    if (runtime->GetSystemVersion(&major, &minor, &bugfix) != kNoErr) return false;
    char text[64];
    // Three 32-bit numbers of at most 11 characters, two dots and the terminator make 36, so 64 is
    // enough.
    const int n = std::snprintf(text, sizeof text, "%ld.%ld.%ld", static_cast<long>(major), static_cast<long>(minor),
                                static_cast<long>(bugfix));
    if (n <= 0) return false;
    CopyTextField(out, capacity, text, "UTF-8");
    return true;
}

int GetHostVersionText(char* out, std::size_t capacity) {
    if (!out || capacity == 0) return kQVUnknownErr;
    ScopedSuite<AIRuntimeSuite> runtime(HostBasic(), kAIRuntimeSuite, kAIRuntimeSuiteVersion);
    if (!runtime) return kSPSuiteNotFoundError;
    int32_t major = 0, minor = 0, revision = 0;
    // Unlike GetHostMajorVersion, this asks the host each time and passes its error on instead of
    // falling back.
    if (SPErr err = runtime->GetAppMajorVersion(&major)) return err;
    if (SPErr err = runtime->GetAppMinorVersion(&minor)) return err;
    if (SPErr err = runtime->GetAppRevisionVersion(&revision)) return err;
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d", static_cast<int>(major), static_cast<int>(minor),
                  static_cast<int>(revision));
    CopyTextField(out, capacity, text, "UTF-8");
    return 0;
}

int GetUILanguageCode(char* out, std::size_t capacity) {
    if (!out || capacity == 0) return kQVUnknownErr;
    ScopedSuite<AIUserSuite> user(HostBasic(), kAIUserSuite, kAIUserSuiteVersion);
    if (!user) return kSPSuiteNotFoundError;
    char code[64] = {};
    if (SPErr err = user->GetUILanguageCode(code, sizeof code)) return err;
    CopyTextField(out, capacity, code, "UTF-8");
    return 0;
}
