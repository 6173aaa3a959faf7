// Replay of a spool into the output file (roll cutter, ZRL-IIc and G-code): n
// records of pen moves as the path writer leaves them, read back, shifted by
// the copy offset, formatted and written. The spool of a 10,000-path grid
// holds about 200,000 records (ZRL-IIc) or 400,000 (G-code: the pen's own
// records apart from its moves).
#include "plot_pipeline_env.h"

#include "core/Exception.h"
#include "plot/FileOutput.h"
#include "plot/JobState.h"
#include "plot/OutputEngine.h"
#include "plot/SpoolFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

static void ReplaySpool(benchmark::State& state, bool gCode) {
    PlotBenchEnvironment env;
    std::strcpy(g->Command, gCode ? "<G_Code>" : "<ZRL-IIc>");
    std::mt19937 random(13);
    std::uniform_real_distribution<double> coordinate(0, 40000);
    std::string spool;
    for (int64_t i = 0; i < state.range(0); ++i) {
        char record[64];
        const float x = static_cast<float>(coordinate(random)), y = static_cast<float>(coordinate(random));
        if (gCode) {
            std::snprintf(record, sizeof record, "G01 X%f Y%f\n", static_cast<double>(x), static_cast<double>(y));
            if (i % 20 == 0) spool += "M09\n";
            spool += record;
            if (i % 20 == 0) spool += "M08\n";
            continue;
        }
        std::snprintf(record, sizeof record, i % 20 == 0 ? "PU%f,%f;" : "PD%f,%f;", static_cast<double>(x),
                      static_cast<double>(y));
        spool += record;
        if (i % 20 == 19) spool += "PU;";
    }
    if (OpenSpoolFile() != 0 || WritePlotData(spool.data(), static_cast<int64_t>(spool.size())) != 0) {
        state.SkipWithError("no spool");
        return;
    }
    const std::string out = (env.folder() / "QVCommand.dat").string();
    gPlotJob = PlotJobOptions{};
    gPlotJob.FileOutput = true;
    for (auto _ : state) {
        state.PauseTiming();
        env.host().queueFileDialog(out);
        const bool opened = OpenFileOutFile(nullptr) == 0;
        state.ResumeTiming();
        if (!opened || QVGuard([] { PlotPlot(); }) != 0) {
            state.SkipWithError("the replay failed");
            break;
        }
        state.PauseTiming();
        CloseFileOutFile();
        state.ResumeTiming();
    }
    CloseSpoolFile();
    gPlotJob = PlotJobOptions{};
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
static void BM_ReplaySpool(benchmark::State& state) { ReplaySpool(state, false); }
static void BM_ReplaySpoolGCode(benchmark::State& state) { ReplaySpool(state, true); }
// 20,000,000 records: the spool of a 1,000,000-path grid.
BENCHMARK(BM_ReplaySpool)->Arg(20000)->Arg(200000)->Arg(20000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaySpoolGCode)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
