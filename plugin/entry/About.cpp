// The About dialog with its five buttons and the maker's link, and the start
// of the online-information program (through LaunchTheFile, toolkit/Links.h).
#include "entry/About.h"

#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"
#include "device/FWUpdateDialog.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Shows the About dialog and opens what its buttons stand for. goAbout runs the dialog, whose init
// procedure writes the version text, adapts the buttons to the language and system, and attaches
// ButtonNotifyProc to items 6 to 10. That procedure opens a page, a document, the firmware dialog
// or the companion program. CallOnlineInfo builds the companion's path and arguments, and can also
// be called without the dialog, at application start.
constexpr const char* kFAQAddress = "https://www.tavoro.example/support/trevani/faq/";

// Major and minor are compared as separate numbers: "10.3.9" gives 10 and 3 and is below, while
// "10.15" gives 15 and is not. A version that cannot be read counts as new enough.
bool SystemBelow104() {
    char version[64] = {};
    if (!GetOSVersionString(version, sizeof version)) return false;
    int major = 0, minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) < 1) return false;
    return major < 10 || (major == 10 && minor < 4);
}

}  // namespace

// The parts are separated by tabs. With host version 24 and English, the text is -P:0003,
// -S:Trevani:AI24:ENGLISH and -V: with the version; at application start -N comes first. A
// language other than JAPANESE gets the code 0003.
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
    // An old system is reported as success, so the caller shows no error for a program that was
    // not started.
    if (SystemBelow104()) return 0;
    char folder[kPathCapacity], path[kPathCapacity];
    if (GetPluginFolderPath(folder) != 0 || JoinPathAndFileName(folder, "QVOnlineInfo.app", path) != 0)
        return kQVUnknownErr;
    return LaunchTheFile(path, OnlineInfoArguments(atApplicationStart).c_str());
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
    // A cancel inside one of the commands also arrives as a code, but it gets no alert.
    if (code != 0 && code != kQVUserCanceledErr) ErrorAlert(code, true);
}

ADMErr AboutPluginInitProc(ADMDialogRef dialog) {
    return QVGuard([&] {
        MakeDialog(dialog, 19);
        std::string version = LayoutText("<kAboutVersionLabel>");
        if (g) version += std::string(" ") + g->VersionText;
        sADMItem->SetText(sADMDialog->GetItem(dialog, 3), version.c_str());
        if (!IsGlobalValueJapanese()) sADMItem->Show(sADMDialog->GetItem(dialog, 8), false);
        // Matches the check in CallOnlineInfo, which would do nothing on such a system.
        if (SystemBelow104()) sADMItem->Enable(sADMDialog->GetItem(dialog, 7), false);
        if (ADMItemRef link = sADMDialog->GetItem(dialog, 12)) {
            ADMRect r{};
            sADMItem->GetBoundsRect(link, &r);
            // Widens the link to the right by 10 layout units; at a scale of 1.5 that is 15.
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
