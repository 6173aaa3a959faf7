// Opening the plot dialog from the Plot menu on a document of n stroked
// squares, with the real plug-in started in the stand-in host: the time from
// the menu command until the dialog handles its first event (the part of the
// collection that must come before the dialog, and the dialog's making,
// included; the rest of the collection and the view's drawing follow), and
// the whole command
// with the dialog ended at once; open_cpu_ms is the processor time of the
// opening.
// Needs a display (xvfb-run).
#include "core/HostSuites.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"

#include <ArtHost.h>
#include <SPTypes.h>

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point gFirstEvent;
double gFirstEventCpu = 0;
int gDialogs = 0;

// Processor time of the whole process: on a shared machine the steadier
// figure, and it leaves out the waits for the X server.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The first event the first dialog's loop handles: the dialog is on the
// screen, what its set-up leaves for later not done yet.
void FirstEvent(ADMDialogRef) {
    if (gDialogs > 0) return;
    gFirstEvent = Clock::now();
    gFirstEventCpu = CpuSeconds();
}

// Ends every dialog the command opens; the plot dialog by its End button.
void EndAtOnce(ADMDialogRef dialog) {
    ++gDialogs;
    if (ADMItemRef end = sADMDialog->GetItem(dialog, 14); end && sADMDialog->GetItem(dialog, 224))
        sADMItem->SendNotify(end, nullptr);
    else sADMDialog->EndModal(dialog, 1, false);
}

void WriteSquares(const std::filesystem::path& file, int n) {
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ah=\"urn:trevani:arthost:1\" width=\"2900pt\" "
           "height=\"4300pt\" viewBox=\"0 0 2900 4300\" ah:colorModel=\"cmyk\">\n<g ah:layer=\"1\" ah:title=\"L\">\n";
    int side = 1;
    while (side * side < n) ++side;
    char line[256];
    for (int i = 0; i < n; ++i) {
        const int x = 10 + (i % side) * 2800 / side, y = 10 + (i / side) * 4200 / side;
        std::snprintf(line, sizeof line,
                      "<path d=\"M %d %d L %d %d L %d %d L %d %d Z\" fill=\"none\" stroke=\"#000000\" "
                      "ah:stroke=\"gray 1\"/>\n",
                      x, y, x + 5, y, x + 5, y + 5, x, y + 5);
        out << line;
    }
    out << "</g>\n</svg>\n";
}

void BM_PlotDialogFirstEvent(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("the dialog needs a display (xvfb-run)");
        return;
    }
    char templ[] = "/tmp/trvbench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(templ);
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) setenv(v, folder.c_str(), 1);
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    std::filesystem::create_directories(folder / "tmp");
    const std::filesystem::path svg = folder / "squares.svg";
    WriteSquares(svg, static_cast<int>(state.range(0)));
    {
        auto host = std::make_unique<arthost::Host>();
        for (const char* p :
             {"Setup=true", "VersionNumber=\"5.10\"", "OpenPath=false", "LineWidth=false", "OtherCheck=false"}) {
            const std::string s = p;
            host->putPreferenceFromText("Trevani51", s.substr(0, s.find('=')), s.substr(s.find('=') + 1));
        }
        SPPluginRef plugin = host->addPlugin(arthost::Host::bundleForVersion(29), PluginMain);
        std::string error;
        if (host->startup(plugin) != kNoErr || !host->openDocument(svg, error)) {
            state.SkipWithError(("the plug-in or the document did not start: " + error).c_str());
        } else {
            WxSetModalDriver(EndAtOnce);
            WxSetModalShownHook(FirstEvent);
            double opened = 0, openedCpu = 0;
            for (auto _ : state) {
                gDialogs = 0;
                const double startCpu = CpuSeconds();
                const Clock::time_point start = Clock::now();
                const SPErr e = host->runMenu("Trevani Plot");
                const Clock::time_point end = Clock::now();
                if (e != kNoErr || gDialogs != 1) {
                    state.SkipWithError("the plot dialog did not open and end alone");
                    break;
                }
                opened = std::chrono::duration<double>(gFirstEvent - start).count();
                openedCpu = gFirstEventCpu - startCpu;
                state.SetIterationTime(opened);
                state.counters["whole_ms"] = std::chrono::duration<double, std::milli>(end - start).count();
            }
            state.counters["open_ms"] = opened * 1000;
            state.counters["open_cpu_ms"] = openedCpu * 1000;
            WxSetModalDriver(nullptr);
            WxSetModalShownHook(nullptr);
        }
        host->shutdown(plugin);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
// Timed: menu command to the dialog's first event.
BENCHMARK(BM_PlotDialogFirstEvent)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
