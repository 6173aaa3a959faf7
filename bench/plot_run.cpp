// One whole plot job from a collected document to the output file (roll
// cutter, ZRL-IIc, sorting on) for n paths.
#include "plot_pipeline_env.h"

#include "plot/JobState.h"
#include "plot/PlotJob.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_PlotToFile(benchmark::State& state) {
    PlotBenchEnvironment env;
    if (!env.CollectSquares(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the document was not built");
        return;
    }
    g->SortFlg = true;
    g->Model.OutputOption.Sort = true;
    const std::string out = (env.folder() / "QVCommand.dat").string();
    for (auto _ : state) {
        gPlotJob = PlotJobOptions{};
        gPlotJob.FileOutput = true;
        env.host().queueFileDialog(out);
        if (PlotProc(nullptr) != 0) {
            state.SkipWithError("the job failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    gPlotJob = PlotJobOptions{};
}
BENCHMARK(BM_PlotToFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
