// The About dialog with its five buttons and the maker's link, the start of
// the online-information program, and LaunchTheFile. Targets are started
// with posix_spawn (through MyRunProsessAsync), never through a shell, so a
// text from a language or version file cannot become a command.
#include "entry/About.h"

#include "entry/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"
#include "plot/FWUpdateDialog.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kFAQAddress = "https://www.tavoro.example/support/trevani/faq/";

// The desktop's opener for addresses and documents, found on PATH.
std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// One argument for MyRunProsessAsync, which splits at spaces outside quotes.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        if (c != '"') out += c;
    return out + "\"";
}

// A bundle folder "<name>.app" runs its "Contents/MacOS/<name>"; a program runs itself.
std::string ProgramOf(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return {};
    if (!S_ISDIR(st.st_mode)) return target;
    std::string name = target;
    while (!name.empty() && name.back() == '/') name.pop_back();
    name = name.substr(name.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".app") == 0) name.resize(name.size() - 4);
    return target + "/Contents/MacOS/" + name;
}

bool SystemBelow104() {
    char version[64] = {};
    if (!GetOSVersionString(version, sizeof version)) return false;
    int major = 0, minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) < 1) return false;
    return major < 10 || (major == 10 && minor < 4);
}

}  // namespace

int32_t LaunchTheFile(const char* target, const char* arguments) {
    if (!target || !*target) return kQVFileNotFoundErr;
    if (std::strncmp(target, "https:", 6) == 0) {
        const std::string opener = FindOnPath("xdg-open");
        if (opener.empty()) return kQVOpenerNotFoundErr;
        return MyRunProsessAsync(opener.c_str(), Quoted(target).c_str()) == 0 ? 0 : kQVInternetConnectErr;
    }
    if (!g || g->OSCode != 2) return 0;
    if (::access(target, F_OK) != 0) return kQVFileNotFoundErr;
    if (arguments) {
        const std::string program = ProgramOf(target);
        if (program.empty() || ::access(program.c_str(), X_OK) != 0) return kQVFileNotFoundErr;
        return MyRunProsessAsync(program.c_str(), Quoted(arguments).c_str()) == 0 ? 0 : kQVFileNotFoundErr;
    }
    const std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) return kQVOpenerNotFoundErr;
    return MyRunProsessAsync(opener.c_str(), Quoted(target).c_str()) == 0 ? 0 : kQVFileNotFoundErr;
}

std::string OnlineInfoArguments(bool atApplicationStart) {
    const char* language = g && g->UILanguage[0] ? g->UILanguage : "ENGLISH";
    char product[128];
    std::snprintf(product, sizeof product, "Trevani:AI%d:%s", GetHostMajorVersion(), language);
    const char* code = std::strcmp(language, "JAPANESE") == 0 ? "0002" : "0003";
    const char* version = g ? g->QVOnlineVer : "";
    char text[512];
    std::snprintf(text, sizeof text, atApplicationStart ? "-N\t-P:%s\t-S:%s\t-V:%s" : "-P:%s\t-S:%s\t-V:%s", code,
                  product, version);
    return text;
}

int32_t CallOnlineInfo(bool atApplicationStart) {
    if (SystemBelow104()) return 0;
    char folder[kPathCapacity], path[kPathCapacity];
    if (GetPluginFolderPath(folder) != 0 || JoinPathAndFileName(folder, "QVOnlineInfo.app", path) != 0)
        return kQVUnknownErr;
    return LaunchTheFile(path, OnlineInfoArguments(atApplicationStart).c_str());
}

void JumpURLNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    char address[512] = {};
    sADMItem->GetText(item, address, sizeof address);
    if (int32_t err = LaunchTheFile(address, nullptr)) ErrorAlert(err, false);
}

void JumpURLDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    char text[512] = {};
    sADMItem->GetText(item, text, sizeof text);
    ADMRect r{};
    sADMDrawer->GetBoundsRect(drawer, &r);
    const ADMRGBColor link{0x0000, 0x5A00, 0xC800};
    sADMDrawer->SetRGBColor(drawer, &link);
    sADMDrawer->DrawTextLeft(drawer, text, &r);
    const int32_t width = sADMDrawer->GetTextWidth(drawer, text);
    const ADMPoint from{r.left, r.bottom - 2}, to{r.left + width, r.bottom - 2};
    sADMDrawer->DrawLine(drawer, &from, &to);
}

void ButtonNotifyProc(ADMItemRef item, ADMNotifierRef notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    const int32_t code = QVGuard([&]() -> int32_t {
        switch (sADMItem->GetID(item)) {
            case 6: return LaunchTheFile(LayoutText("<kAboutManualURL>"), nullptr);
            case 7: return CallOnlineInfo(false);
            case 8: return LaunchTheFile(kFAQAddress, nullptr);
            case 9:
                if (Caution(kFWUpdateCautionMsg)) FWUpdateDialog();
                return 0;
            case 10: {
                char folder[kPathCapacity], path[kPathCapacity];
                if (GetPluginFolderPath(folder) != 0 || JoinPathAndFileName(folder, "Lisence/OSS.html", path) != 0)
                    return kQVUnknownErr;
                return LaunchTheFile(path, nullptr);
            }
            default: return 0;
        }
    });
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

ADMErr AboutPluginInitProc(ADMDialogRef dialog) {
    return QVGuard([&] {
        MakeDialog(dialog, 19);
        std::string version = LayoutText("<kAboutVersionLabel>");
        if (g) version += std::string(" ") + g->VersionText;
        sADMItem->SetText(sADMDialog->GetItem(dialog, 3), version.c_str());
        if (!IsGlobalValueJapanese()) sADMItem->Show(sADMDialog->GetItem(dialog, 8), false);
        if (SystemBelow104()) sADMItem->Enable(sADMDialog->GetItem(dialog, 7), false);
        if (ADMItemRef link = sADMDialog->GetItem(dialog, 12)) {
            ADMRect r{};
            sADMItem->GetBoundsRect(link, &r);
            r.right += static_cast<int32_t>(10 * (g ? g->LayoutScale : 1.0));
            sADMItem->SetBoundsRect(link, &r);
            sADMItem->SetNotifyProc(link, JumpURLNotifyProc);
            sADMItem->SetDrawProc(link, JumpURLDrawProc);
        }
        for (int32_t id = 6; id <= 10; ++id) sADMItem->SetNotifyProc(sADMDialog->GetItem(dialog, id), ButtonNotifyProc);
    });
}

int32_t goAbout() {
    if (!sADMDialog || !sADMDialog->Modal) return 0;
    sADMDialog->Modal(g ? g->PluginRef : nullptr, "About Dialog", 16050, 0, AboutPluginInitProc, nullptr, 0);
    return 0;
}
