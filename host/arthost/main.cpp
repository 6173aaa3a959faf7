// arthost: runs the plug-in the way the drawing host would. Scripted (any of
// --answers, --menu, --file-dialog, --cancel-after, --list-menus, --save, --alerts, or no
// display) it runs whole commands without a person (tests, the README's job);
// otherwise it opens the document window for a person.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "AINotifier.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "ArtHostStartMemory.h"
#include "../gui/HostGui.h"
#include "../gui/PersonWindows.h"
#include "../src/PreferenceStore.h"

namespace {

const char* kUsage =
    "usage: arthost [--host-version 27|28|29 | --plugin BUNDLE.aip] [--os-version X.Y.Z]\n"
    "               [--language ll[_CC]] [--pref Key=[kind:]Value]... [--open FILE.svg]\n"
    "               [--select all|none]\n"
    "               [--menu KEY]... [--save FILE.svg] [--alerts FILE] [--answers FILE] [--list-menus]\n"
    "               [--file-dialog PATH]... [--cancel-after N] [--eps-preview]\n";

enum Exit {
    kOk = 0,
    kPluginError = 1,
    kLoadError = 2,
    kDocumentError = 3,
    kUnansweredError = 4,  // a dialog of the run failed for want of an answer
    kUsageError = 64
};

// Before the toolkit's libraries start: they end the process on a failed allocation.
void checkStartMemory(int, char**, char**) {
    if (!arthost::startMemoryLeft())
        arthost::endForWantOfMemory("arthost: There is not enough memory.\n", kPluginError);
}
[[gnu::section(".preinit_array"), gnu::used]] void (*kCheckStartMemory)(int, char**, char**) = checkStartMemory;

// No window of the host or the plug-in draws with OpenGL, yet GTK's start
// loads and asks the GL driver (a tenth of a second and 50 MB). Turned off
// for the toolkit's start only, and only when the user has not chosen: the
// programs the host starts later (a document's viewer) keep their GL. The
// variable goes again only while no other thread could be reading the
// environment; otherwise it stays for the run, which is harmless.
class NoGlAtToolkitStart {
  public:
    NoGlAtToolkitStart() : set_(!std::getenv("GDK_GL") && ::setenv("GDK_GL", "disable", 0) == 0) {}
    ~NoGlAtToolkitStart() { end(); }
    NoGlAtToolkitStart(const NoGlAtToolkitStart&) = delete;
    NoGlAtToolkitStart& operator=(const NoGlAtToolkitStart&) = delete;
    void end() {
        if (set_ && onlyThread()) ::unsetenv("GDK_GL");
        set_ = false;
    }

  private:
    static bool onlyThread() {
        std::error_code ec;
        int threads = 0;
        for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
            ++threads;
        return !ec && threads == 1;
    }
    bool set_;
};

std::string oneLine(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

int run(int argc, char** argv) {
    arthost::Host::Options options;
    options.uiLanguage = arthost::Host::languageFromLocale();
    std::string pluginPath, openFile, saveFile, alertsFile, select;
    std::vector<std::string> prefs, menus, fileDialogs;
    bool listMenus = false;
    bool versionGiven = false;
    std::optional<uint64_t> cancelAfter;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "arthost: %s needs a value\n%s", a.c_str(), kUsage);
                std::exit(kUsageError);
            }
            out = argv[++i];
        };
        std::string v;
        if (a == "--host-version") {
            value(v);
            int n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || (n != 27 && n != 28 && n != 29)) {
                std::fprintf(stderr, "arthost: --host-version takes 27, 28 or 29, not \"%s\"\n", v.c_str());
                return kUsageError;
            }
            options.hostVersion = n;
            versionGiven = true;
        } else if (a == "--language") {
            value(v);
            if (!arthost::Host::normalizeLanguage(v, options.uiLanguage)) {
                std::fprintf(stderr, "arthost: --language takes a language such as en, ja or ja_JP, not \"%s\"\n",
                             v.c_str());
                return kUsageError;
            }
        } else if (a == "--plugin") value(pluginPath);
        else if (a == "--os-version") value(options.systemVersion);
        else if (a == "--pref") {
            value(v);
            if (v.find('=') == std::string::npos || v.front() == '=') {
                std::fprintf(stderr, "arthost: --pref takes Key=Value, not \"%s\"\n", v.c_str());
                return kUsageError;
            }
            prefs.push_back(v);
        } else if (a == "--open") value(openFile);
        else if (a == "--select") {
            value(select);
            if (select != "all" && select != "none") {
                std::fprintf(stderr, "arthost: --select takes all or none\n");
                return kUsageError;
            }
        } else if (a == "--menu") {
            value(v);
            menus.push_back(v);
        } else if (a == "--save") value(saveFile);
        else if (a == "--alerts") value(alertsFile);
        else if (a == "--answers") {
            value(v);
            std::error_code ec;
            options.answersFile = std::filesystem::absolute(v, ec).lexically_normal().string();
        } else if (a == "--file-dialog") {
            // What the user picks in the next file or folder dialog, in order.
            value(v);
            std::error_code ec;
            fileDialogs.push_back(std::filesystem::absolute(v, ec).lexically_normal().string());
        } else if (a == "--cancel-after") {
            // The progress display's Cancel, pressed once the cancel query has
            // answered N times (0: before its first answer).
            value(v);
            uint64_t n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                std::fprintf(stderr, "arthost: --cancel-after takes a count of cancel queries, not \"%s\"\n",
                             v.c_str());
                return kUsageError;
            }
            cancelAfter = n;
        } else if (a == "--list-menus") listMenus = true;
        else if (a == "--eps-preview") options.epsTiffPreview = true;
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return kOk;
        } else {
            std::fprintf(stderr, "arthost: unknown argument \"%s\"\n%s", a.c_str(), kUsage);
            return kUsageError;
        }
    }
    // A bundle named for a host version (TrevaniAI28.aip) runs as that host unless told otherwise.
    if (!pluginPath.empty() && !versionGiven) {
        std::string stem = std::filesystem::path(pluginPath).lexically_normal().filename().stem().string();
        if (stem.empty()) stem = std::filesystem::path(pluginPath).parent_path().stem().string();
        if (stem.size() >= 2) {
            std::string digits = stem.substr(stem.size() - 2);
            if (digits == "27" || digits == "28" || digits == "29") options.hostVersion = std::stoi(digits);
        }
    }
    options.interactive = isatty(STDIN_FILENO) && isatty(STDERR_FILENO) && options.answersFile.empty();
    // A person is present when the run is on a display and scripts nothing.
    // ARTHOST_SCRIPTED set (the test suite sets it) keeps every run scripted.
    const char* scriptedEnv = std::getenv("ARTHOST_SCRIPTED");
    const bool scripted = !options.answersFile.empty() || !menus.empty() || !fileDialogs.empty() || listMenus ||
                          cancelAfter || !saveFile.empty() || !alertsFile.empty() || (scriptedEnv && *scriptedEnv);
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool display = (x11 && *x11) || (wayland && *wayland);
    std::unique_ptr<arthost::WxPerson> person;
    // The toolkit starts here for a person, else with the plug-in's start-up.
    NoGlAtToolkitStart noGl;
    if (!scripted && display && arthost::startHostGui(argc, argv)) {
        person = std::make_unique<arthost::WxPerson>(options.uiLanguage);
        options.person = person.get();
        options.interactive = true;
    }

    arthost::Host host(options);
    for (const std::string& path : fileDialogs) host.queueFileDialog(path);
    if (cancelAfter) host.cancelAfter(*cancelAfter);
    if (!host.preferencesWarning().empty()) std::fprintf(stderr, "arthost: %s\n", host.preferencesWarning().c_str());
    std::string error;
    // The document is read first, so that a file that cannot be read stops the run
    // before anything is written; it is opened once the plug-in has started, as a
    // host opens the file it was launched with.
    std::unique_ptr<arthost::Document> document;
    try {
        if (!openFile.empty()) document = arthost::readSvgDocument(openFile, error);
    } catch (const std::bad_alloc&) {
        // A document too large for the memory left: said so, not an abort.
        error = "cannot open " + openFile + ": There is not enough memory.";
    }
    if (!openFile.empty() && !document) {
        std::fprintf(stderr, "arthost: %s\n", error.c_str());
        return kDocumentError;
    }
    // The seeded values go into the file in one write.
    host.holdPreferenceWrites();
    for (const std::string& p : prefs) {
        size_t eq = p.find('=');
        if (SPErr e = host.putPreferenceFromText("Trevani51", p.substr(0, eq), p.substr(eq + 1))) {
            if (e == kAIPreferenceTypeErr) {
                std::fprintf(stderr, "arthost: --pref %s: the value is not of the kind it names\n", p.c_str());
                return kUsageError;
            }
            std::fprintf(stderr, "arthost: cannot store preference %s (error %d) in %s\n", p.c_str(),
                         static_cast<int>(e), host.preferencesFile().c_str());
            return kLoadError;
        }
    }
    if (host.releasePreferenceWrites() != kNoErr) {
        std::string seeded;
        for (const std::string& p : prefs) seeded += (seeded.empty() ? "" : ", ") + p;
        std::fprintf(stderr, "arthost: cannot store %s %s: %s\n", prefs.size() == 1 ? "preference" : "preferences",
                     seeded.c_str(), host.preferencesSaveError().c_str());
        return kLoadError;
    }
    SPPluginRef plugin =
        pluginPath.empty() ? host.loadPluginVersion(options.hostVersion, error) : host.loadPlugin(pluginPath, error);
    if (!plugin) {
        std::fprintf(stderr, "arthost: %s\n", error.c_str());
        return kLoadError;
    }

    int status = kOk;
    auto check = [&](SPErr e, const std::string& what) {
        if (e == kNoErr) return true;
        std::fprintf(stderr, "arthost: %s: the plug-in answered error %d\n", what.c_str(), static_cast<int>(e));
        status = kPluginError;
        return false;
    };

    const bool started = check(host.startup(plugin), "Startup");
    noGl.end();
    if (started) {
        check(host.notify(kAIApplicationStartedNotifier), "application started notification");
        const bool opened = document != nullptr;
        if (opened) host.adoptDocument(std::move(document), openFile);
        // A person sees the document before anything a plug-in shows over it
        // (the introduction of a first start is modal over the window).
        wxFrame* window = person ? arthost::openDocumentWindow(host, *person, options.uiLanguage) : nullptr;
        if (window) arthost::showDocumentWindowNow(window);
        if (opened) check(host.notify(kAIDocumentOpenedNotifier), "document opened notification");
        if (!select.empty()) host.selectAll(select == "all");
        for (const std::string& m : menus) {
            SPErr e = host.runMenu(m);
            if (e == kNotFoundErr) {
                std::fprintf(stderr, "arthost: no menu item with the key \"%s\"\n", m.c_str());
                status = kPluginError;
            } else {
                check(e, "menu \"" + m + "\"");
            }
        }
        if (listMenus) std::fputs(host.menuTree().c_str(), stdout);
        if (window) arthost::runDocumentWindow(window);
        if (!saveFile.empty() && !host.saveDocument(saveFile, error)) {
            std::fprintf(stderr, "arthost: %s\n", error.c_str());
            if (status == kOk) status = kDocumentError;
        }
        check(host.shutdown(plugin), "Shutdown");
    }
    if (person) {
        person.reset();
        arthost::endHostGui();
    }
    for (const std::string& text : host.unansweredDialogs())
        std::fprintf(stderr, "arthost: not answered: %s\n", oneLine(text).c_str());
    if (!host.unansweredDialogs().empty() && status == kOk) status = kUnansweredError;

    if (!alertsFile.empty()) {
        std::string text;
        for (const auto& a : host.alerts()) text += a.kind + ": " + oneLine(a.text) + "\n";
        if (!arthost::writeFileAtomically(alertsFile, text, error)) {
            std::fprintf(stderr, "arthost: %s\n", error.c_str());
            if (status == kOk) status = kDocumentError;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Wherever the memory ends outside the plug-in's own guards: said so, not an abort.
        std::fputs("arthost: There is not enough memory.\n", stderr);
        return kPluginError;
    }
}
