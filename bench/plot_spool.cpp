// Spool writing of one pass (roll cutter, ZRL-IIc) for n collected paths:
// every other square's sides bowed into curves, so the run both flattens
// curves and formats their lines, as a drawing of shapes does.
#include "plot_pipeline_env.h"

#include "plot/ArtSort.h"
#include "plot/PassCollection.h"
#include "plot/PlotJob.h"
#include "plot/SpoolFile.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Pulls each side's handles out by a third of the side: four curved sides.
bool BowSides(AIArtHandle art) {
  AIPathSegment s[4];
  if (sAIPath->GetPathSegments(art, 0, 4, s) != kNoErr) return false;
  for (int c = 0; c < 4; ++c) {
    const AIRealPoint& before = s[(c + 3) % 4].p;
    const AIRealPoint& after = s[(c + 1) % 4].p;
    s[c].in = AIRealPoint{s[c].p.h + (before.h - after.h) / 3, s[c].p.v + (before.v - after.v) / 3};
    s[c].out = AIRealPoint{s[c].p.h - (before.h - after.h) / 3, s[c].p.v - (before.v - after.v) / 3};
    s[c].corner = 0;
  }
  return sAIPath->SetPathSegments(art, 0, 4, s) == kNoErr;
}

void BM_MakePlotData(benchmark::State& state) {
  PlotBenchEnvironment env;
  const int n = static_cast<int>(state.range(0));
  if (!env.CollectSquares(n)) {
    state.SkipWithError("the document was not built");
    return;
  }
  std::strcpy(g->Command, "<ZRL-IIc>");
  AILayerHandle work = nullptr;
  sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &work);
  SetWorkLayer(work);
  AIRealMatrix m{1, 0, 0, 1, 0, 0};
  if (SetSortData(&m) != 0) {
    state.SkipWithError("no sort list");
    return;
  }
  for (size_t i = 0; i < sSortData.size(); i += 2)
    if (!BowSides(sSortData[i].art)) {
      state.SkipWithError("a path was not bowed");
      return;
    }
  int64_t bytes = 0;
  for (auto _ : state) {
    OpenSpoolFile();
    uint8_t cancelled = 0;
    if (MakePlotData(&m, &cancelled) != 0) state.SkipWithError("the spool was not written");
    GetSpoolSize(&bytes);
    CloseSpoolFile();
  }
  state.counters["spool_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * n);
  DisposeSortMemory();
  sAILayer->DeleteLayer(work);
  SetWorkLayer(nullptr);
}
BENCHMARK(BM_MakePlotData)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
