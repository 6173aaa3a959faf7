// trevani-plotrun: opens an SVG document in the stand-in host, starts the
// plug-in linked into this program, seeds its preferences for this run only,
// collects the art as the plot command does and runs one plot job into a
// file, or without a file through the port the preferences name.
// The exit status is the plug-in's error code modulo 256 (0 on success); the
// whole code is printed on stderr.
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "entry/Suites.h"
#include "plot/ArtControl.h"
#include "plot/JobState.h"
#include "plot/PlotJob.h"
#include "toolkit/WxSuites.h"

#include <ArtHost.h>
#include <ArtHostStartMemory.h>
#include <SPTypes.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: trevani-plotrun --open DOC.svg [--pref Key=Value]... [--out FILE]\n"
                 "                       [--plugins DIR] [--marks] [--language ll[_CC]]\n");
}

// The run's own copy of the user's preference store, in a folder of its own
// that goes with the run: the run's --pref values and the plug-in's writes
// hold for this run only, and the next run starts from the store as it was.
class RunPreferences {
  public:
    RunPreferences() {
        std::error_code ec;
        std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
        if (ec) temporary = "/tmp";
        std::string folder = (temporary / "trevani-plotrun-XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        folder_ = folder;
        const std::filesystem::path user = arthost::Host::userPreferencesFile(29);
        file_ = folder_ / user.filename();
        if (std::filesystem::is_regular_file(user, ec) && !std::filesystem::copy_file(user, file_, ec)) file_.clear();
    }
    ~RunPreferences() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    RunPreferences(const RunPreferences&) = delete;
    RunPreferences& operator=(const RunPreferences&) = delete;
    // Empty when the copy could not be made.
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path folder_, file_;
};

// Before the toolkit's libraries start: they end the process on a failed allocation.
void CheckStartMemory(int, char**, char**) {
    if (!arthost::startMemoryLeft())
        arthost::endForWantOfMemory("trevani-plotrun: There is not enough memory.\n", kQVOutOfMemoryErr & 0xff);
}
[[gnu::section(".preinit_array"), gnu::used]] void (*kCheckStartMemory)(int, char**, char**) = CheckStartMemory;

int Finish(int32_t code) {
    if (code == 0) return 0;
    std::fprintf(stderr, "trevani-plotrun: plot ended with error %d\n", code);
    const int status = code & 0xff;
    return status != 0 ? status : 1;
}

int Run(int argc, char** argv) {
    std::string open, out, pluginRoot, language = "en_US";
    std::vector<std::string> prefs;
    bool marks = false;  // plot in registration-mark mode
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--open" && value(open)) {
        } else if (a == "--out" && value(out)) {
        } else if (a == "--plugins" && value(pluginRoot)) {
        } else if (a == "--language" && value(v)) {
            // The model list offered depends on it (a model only the Japanese list has).
            if (!arthost::Host::normalizeLanguage(v, language)) {
                std::fprintf(stderr, "trevani-plotrun: --language takes a language such as en or ja, not \"%s\"\n",
                             v.c_str());
                return 2;
            }
        } else if (a == "--marks") {
            marks = true;
        } else if (a == "--pref" && value(v)) {
            if (v.find('=') == std::string::npos || v.front() == '=') {
                std::fprintf(stderr, "trevani-plotrun: --pref takes Key=Value, not \"%s\"\n", v.c_str());
                return 2;
            }
            prefs.push_back(v);
        } else {
            Usage();
            return 2;
        }
    }
    if (open.empty()) {
        Usage();
        return 2;
    }
    // Without --out the job goes to the plotter on the port the preferences name.
    if (!out.empty()) out = std::filesystem::absolute(out).lexically_normal().string();

    // The host outlives main: its records (the document's art and the plot's
    // copies, hundreds of thousands in a large job) go back with the process
    // instead of being freed one by one. Still reachable through this pointer,
    // so leak checkers do not count them.
    const RunPreferences runPreferences;
    if (runPreferences.file().empty()) {
        std::fprintf(stderr, "trevani-plotrun: cannot copy the preferences of %s for this run\n",
                     arthost::Host::userPreferencesFile(29).c_str());
        return 2;
    }
    arthost::Host::Options options;
    options.prefsFile = runPreferences.file();
    options.prefsThrowaway = true;
    options.keepProgressLog = false;
    options.uiLanguage = language;
    static arthost::Host* const kHost = new arthost::Host(options);
    arthost::Host& host = *kHost;
    for (const std::string& p : prefs) {
        const size_t eq = p.find('=');
        if (host.putPreferenceFromText("Trevani51", p.substr(0, eq), p.substr(eq + 1)) != kNoErr) {
            const std::string why = host.preferencesSaveError();
            std::fprintf(stderr, "trevani-plotrun: cannot store preference %s%s%s\n", p.c_str(),
                         why.empty() ? "" : ": ", why.c_str());
            return 2;
        }
    }
    // A run shows a dialog only when a job asks a question: the toolkit starts then, if ever.
    WxStartToolkitOnDemand(true);
    SPPluginRef plugin = host.addPlugin(arthost::Host::bundleForVersion(29, pluginRoot), PluginMain);
    if (const SPErr e = host.startup(plugin); e != kNoErr) {
        if (e == kQVOutOfMemoryErr) {
            char text[1024];
            ErrorAlertText(e, text, sizeof text);
            std::fprintf(stderr, "trevani-plotrun: the plug-in did not start: %s\n", text);
        } else {
            std::fprintf(stderr, "trevani-plotrun: the plug-in did not start (error %d)\n", static_cast<int>(e));
        }
        return Finish(e);
    }
    std::string error;
    bool opened = false;
    try {
        opened = host.openDocument(open, error);
    } catch (const std::bad_alloc&) {
        // A document too large for the memory left: said so, not an abort.
        char text[1024];
        ErrorAlertText(kQVOutOfMemoryErr, text, sizeof text);
        error = "cannot open " + open + ": " + text;
    }
    if (!opened) {
        std::fprintf(stderr, "trevani-plotrun: %s\n", error.c_str());
        host.shutdown(plugin);
        return 2;
    }
    // The plot runs as the plot command would, with the suites bound: all art of
    // the document, not a selection (hidden layers too unless DispLayerOnly is on).
    int32_t code = acquireSuites(host.basicSuite());
    if (code == 0) {
        g->PlotSelectedOnly = false;
        if (marks) g->PlotMode = 1;
        code = MakePathSet();
        if (code == 0) {
            gPlotJob.FileOutput = !out.empty();
            if (!out.empty()) host.queueFileDialog(out);
            code = PlotProc(nullptr);
            gPlotJob = PlotJobOptions{};
        }
        DisposePathHandle();
        if (code != 0 && code != kQVUserCanceledErr) {
            char text[1024];
            ErrorAlertText(code, text, sizeof text);
            std::fprintf(stderr, "trevani-plotrun: %s\n", text);
            ErrorAlert(code, false);
        }
        releaseSuites(host.basicSuite());
    }
    host.shutdown(plugin);
    return Finish(code);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Wherever the memory ends outside the job's own guards: said so, not an abort.
        char text[1024];
        ErrorAlertText(kQVOutOfMemoryErr, text, sizeof text);
        std::fprintf(stderr, "trevani-plotrun: %s\n", text);
        return Finish(kQVOutOfMemoryErr);
    }
}
