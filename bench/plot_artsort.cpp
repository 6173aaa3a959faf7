// Cutting order of one pass (roll cutter, sorting on) for n collected paths:
// spread over the sheet (many small blocks), or packed into one block (one
// nearest-first run over every path, the selection's worst case).
#include "plot_pipeline_env.h"

#include "plot/ArtSort.h"
#include "plot/PassCollection.h"
#include "plot/PlotJob.h"

#include <benchmark/benchmark.h>

#include <string>

#include <vector>

static void SortBench(benchmark::State& state, bool packed, bool flatBed = false) {
  PlotBenchEnvironment env;
  if (!env.CollectSquares(static_cast<int>(state.range(0)), packed)) {
    state.SkipWithError("the document was not built");
    return;
  }
  g->SortFlg = true;
  g->Model.OutputOption.Sort = true;
  AILayerHandle work = nullptr;
  sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &work);
  SetWorkLayer(work);
  AIRealMatrix m{1, 0, 0, 1, 0, 0};
  if (SetSortData(&m) != 0) {
    state.SkipWithError("no sort list");
    return;
  }
  const std::vector<SortData> collected = sSortData;
  ArtSortSettings settings = ArtSortSettingsFromGlobals();
  // A flatbed sorts the whole list as one run, closed squares side by side.
  if (flatBed) settings.flatBed = true;
  for (auto _ : state) {
    state.PauseTiming();
    sSortData = collected;
    state.ResumeTiming();
    uint8_t cancelled = 0;
    SortRecords(&m, settings, AIRealPoint{0, 0}, &cancelled);
    benchmark::DoNotOptimize(sSortData.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DisposeSortMemory();
  sAILayer->DeleteLayer(work);
  SetWorkLayer(nullptr);
}
static void BM_ArtSort(benchmark::State& state) { SortBench(state, false); }
static void BM_ArtSortPacked(benchmark::State& state) { SortBench(state, true); }
static void BM_ArtSortFlatbed(benchmark::State& state) { SortBench(state, false, true); }
BENCHMARK(BM_ArtSort)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortPacked)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortFlatbed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
