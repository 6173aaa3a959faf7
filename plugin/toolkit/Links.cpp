/*
 * Starts https addresses, documents and programs, and drives dialog items whose own text is the
 * target. LaunchTheFile picks a branch by the target's prefix and by whether arguments were given,
 * finds what to run through FindOnPath or ProgramOf, wraps the one argument with Quoted and hands
 * both to MyRunProsessAsync. Failures come back as kQV codes, which JumpURLNotifyProc shows with
 * ErrorAlert. The two item procedures call through sADMItem, sADMNotifier and sADMDrawer, so those
 * pointers must be filled before a dialog uses them.
 */
#include "toolkit/Links.h"

#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Globals.h"
#include "core/Utilities.h"
#include "toolkit/WxSuites.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The desktop's opener for addresses and documents, found on PATH.
std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry, as in "/bin::/usr/bin", is skipped; joined with "/" it would search the
        // root folder.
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
    // Quotes inside the text are dropped, since one would end the quoted run early and let a later
    // space split the argument: a" b becomes "a b".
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
    // With no slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name stays.
    // "/opt/Tool.app/" gives "Tool.app" here and "Tool" after the next step.
    name = name.substr(name.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".app") == 0) name.resize(name.size() - 4);
    return target + "/Contents/MacOS/" + name;
}

}  // namespace

int32_t LaunchTheFile(const char* target, const char* arguments) {
    if (!target || !*target) return kQVFileNotFoundErr;
    if (std::strncmp(target, "https:", 6) == 0) {
        const std::string opener = FindOnPath("xdg-open");
        if (opener.empty()) return kQVOpenerNotFoundErr;
        return MyRunProsessAsync(opener.c_str(), Quoted(target).c_str()) == 0 ? 0 : kQVInternetConnectErr;
    }
    // Only https targets get past this without Globals and OSCode 2; for the others 0 can mean
    // that nothing was started.
    if (!g || g->OSCode != 2) return 0;
    if (::access(target, F_OK) != 0) return kQVFileNotFoundErr;
    // The test is for null, not for empty: "" still selects the program branch and is passed on as
    // one empty argument.
    if (arguments) {
        const std::string program = ProgramOf(target);
        if (program.empty() || ::access(program.c_str(), X_OK) != 0) return kQVFileNotFoundErr;
        return MyRunProsessAsync(program.c_str(), Quoted(arguments).c_str()) == 0 ? 0 : kQVFileNotFoundErr;
    }
    const std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) return kQVOpenerNotFoundErr;
    return MyRunProsessAsync(opener.c_str(), Quoted(target).c_str()) == 0 ? 0 : kQVFileNotFoundErr;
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
    // The underline is as long as the measured text, not the item, and lies 2 above the bottom
    // edge.
    const ADMPoint from{r.left, r.bottom - 2}, to{r.left + width, r.bottom - 2};
    sADMDrawer->DrawLine(drawer, &from, &to);
}
