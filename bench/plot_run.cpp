// One whole plot job from a collected document to the output file (roll
// cutter, ZRL-IIc, sorting on) for n paths; and the job after a cut-range
// measurement, which sends the measurement's pass again.
#include "plot_pipeline_env.h"

#include "plot/JobState.h"
#include "plot/MeasuredPass.h"
#include "plot/PlotJob.h"
#include "plotdialogs/PlotParamDialog.h"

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

// Timed: the plot alone, after the measurement (not timed) kept its pass.
static void BM_PlotAfterMeasurement(benchmark::State& state) {
    PlotBenchEnvironment env;
    if (!env.CollectSquares(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the document was not built");
        return;
    }
    g->SortFlg = true;
    g->Model.OutputOption.Sort = true;
    const std::string out = (env.folder() / "QVCommand.dat").string();
    for (auto _ : state) {
        state.PauseTiming();
        gPlotJob = PlotJobOptions{};
        gPlotJob.FileOutput = true;
        CalcCutRangeCheck(nullptr);
        if (!gPlotJob.CutRangeValid || !HasMeasuredPass()) {
            state.SkipWithError("the measurement kept nothing");
            break;
        }
        env.host().queueFileDialog(out);
        state.ResumeTiming();
        if (PlotProc(nullptr) != 0) {
            state.SkipWithError("the job failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    gPlotJob = PlotJobOptions{};
}
BENCHMARK(BM_PlotAfterMeasurement)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
