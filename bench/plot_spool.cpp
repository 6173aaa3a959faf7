// Spool writing of one pass (roll cutter, ZRL-IIc) for n collected paths:
// every other square's sides bowed into curves, so the run both flattens
// curves and formats their lines, as a drawing of shapes does.
#include "plot_pipeline_env.h"

#include "plot/ArtSort.h"
#include "plot/PassCollection.h"
#include "plot/SpoolFile.h"

#include <benchmark/benchmark.h>

#include <ArtworkSuites.h>

#include <cstdlib>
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
    const AIRealMatrix m{1, 0, 0, 1, 0, 0};
    if (!env.ListSortData(m)) {
        state.SkipWithError("no sort list");
        return;
    }
    SortList& list = env.sortList();
    for (size_t i = 0; i < list.size(); i += 2)
        if (!BowSides(list[i].art)) {
            state.SkipWithError("a path was not bowed");
            return;
        }
    int64_t bytes = 0;
    for (auto _ : state) {
        OpenSpoolFile();
        uint8_t cancelled = 0;
        if (MakePlotData(&m, list, &cancelled) != 0) state.SkipWithError("the spool was not written");
        GetSpoolSize(&bytes);
        CloseSpoolFile();
    }
    state.counters["spool_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MakePlotData)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The host's flattening of one curve as the path writer asks for it (a
// tenth of the scale, flatness 0.01): a quarter circle of 1 to 1,000 points.
void BM_HostFlattenCurve(benchmark::State& state) {
    const double r = static_cast<double>(state.range(0)) * 0.1, k = r * 0.5522847498;
    const AIPathSegment pair[2] = {{{r, 0}, {r, 0}, {r, k}, 0}, {{0, r}, {k, r}, {0, r}, 0}};
    const AIPathConstructionSuite* suite = ArtworkPathConstructionSuite();
    int32_t points = 0;
    for (auto _ : state) {
        AIRealPoint* out = nullptr;
        suite->CurvesToPoints(2, pair, 10000, 0.01, &points, &out, std::malloc, std::free);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    state.counters["points"] = points;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostFlattenCurve)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
