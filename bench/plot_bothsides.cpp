// The inside/outside classification a both-sides cut makes of a pass before
// its corners are marked: n squares on a grid, each apart, and n squares
// nested around one centre, where every path lies in every larger one, and n
// copies of one square, where every path's box holds every other. Beside
// the time, the heap the classification holds at most above what was held
// before it (peak_B_per_path), from the program's own operator new.
#include "plot_pipeline_env.h"

#include "plot/BothSidesCut.h"

#include <benchmark/benchmark.h>

#include <AITag.h>

#include <algorithm>
#include <vector>

#include "plot_heap_peak.h"

namespace {

// A closed square of side 2r around (x, y), listed last in the list.
bool AddSquare(AIArtHandle root, double x, double y, double r, SortList& list) {
    const AIRealPoint c[4] = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}};
    AIPathSegment s[4];
    for (int k = 0; k < 4; ++k) s[k] = AIPathSegment{c[k], c[k], c[k], 1};
    SortData d;
    if (sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, root, &d.art) != kNoErr ||
        sAIPath->InsertPathSegments(d.art, 0, 4, s) != kNoErr || sAIPath->SetPathClosed(d.art, true) != kNoErr)
        return false;
    list.push_back(d);
    return true;
}

enum class Layout {
    kApart,
    kNested,
    kCopies
};

void ClassifyBench(benchmark::State& state, Layout layout) {
    PlotBenchEnvironment env;
    const int n = static_cast<int>(state.range(0));
    SortList list;
    AILayerHandle layer = nullptr;
    AIArtHandle root = nullptr;
    if (sAILayer->GetNthLayer(0, &layer) != kNoErr || sAIArt->GetFirstArtOfLayer(layer, &root) != kNoErr) {
        state.SkipWithError("no layer");
        return;
    }
    int side = 1;
    while (side * side < n) ++side;
    const double step = 4000.0 / side;
    for (int i = 0; i < n; ++i) {
        // Apart: a grid listed in a scrambled order, sizes growing along it, so
        // that the largest-first order is not the grid's.
        const int k = static_cast<int>((static_cast<long long>(i) * 7919) % n);
        const bool made = layout == Layout::kNested ? AddSquare(root, 1000, 1000, 2.0 + i * 0.5, list)
                          : layout == Layout::kCopies
                              ? AddSquare(root, 1000, 1000, 20, list)
                              : AddSquare(root, (k % side) * step, (k / side) * step, step * (0.2 + 0.1 * i / n), list);
        if (!made) {
            state.SkipWithError("no path");
            return;
        }
    }
    const auto* tags = static_cast<const AITagSuite*>(sAITag);
    size_t peak = 0;
    for (auto _ : state) {
        int32_t code = 0;
        peak = std::max(peak, plot_heap_peak::PeakAbove([&] { code = JudgeInsideOutsidePath(list); }));
        if (code != 0) {
            state.SkipWithError("the classification failed");
            break;
        }
        state.PauseTiming();
        for (const SortData& d : list) tags->RemoveTag(d.art, "TavoroTrevaniInsidePathTag");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_B_per_path"] = static_cast<double>(peak) / n;
}

void BM_JudgeInsideOutsideApart(benchmark::State& state) { ClassifyBench(state, Layout::kApart); }
void BM_JudgeInsideOutsideNested(benchmark::State& state) { ClassifyBench(state, Layout::kNested); }
void BM_JudgeInsideOutsideCopies(benchmark::State& state) { ClassifyBench(state, Layout::kCopies); }

}  // namespace

BENCHMARK(BM_JudgeInsideOutsideApart)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Every larger path contains each path here, and every box holds each copy.
BENCHMARK(BM_JudgeInsideOutsideNested)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_JudgeInsideOutsideCopies)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
