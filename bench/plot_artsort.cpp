// Cutting order of one pass (roll cutter, sorting on) for n collected paths:
// spread over the sheet (many small blocks), or packed into one block (one
// nearest-first run over every path, the selection's worst case). The shape
// cases build their records directly: packed drops (a closed path whose last
// anchor repeats its first), loops, squares and lines with starts moved toward
// the head, on a roll and on a flatbed, also with one shape drawn twice; equal squares on an aligned grid in one
// block (starts at exactly equal distances); outlines each holding a smaller
// square on a flatbed; on a flatbed, the drops with a frame round them all
// (the rectangle an ID-cut output adds). Beside the time, the heap the sort holds at most above
// the list (peak_B_per_path).
#include "plot_pipeline_env.h"

#include "plot/ArtSort.h"
#include "plot/PassCollection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot_heap_peak.h"

static void SortBench(benchmark::State& state, bool packed, bool flatBed = false) {
    PlotBenchEnvironment env;
    if (!env.CollectSquares(static_cast<int>(state.range(0)), packed)) {
        state.SkipWithError("the document was not built");
        return;
    }
    g->SortFlg = true;
    g->Model.OutputOption.Sort = true;
    const AIRealMatrix m{1, 0, 0, 1, 0, 0};
    if (!env.ListSortData(m)) {
        state.SkipWithError("no sort list");
        return;
    }
    SortList& list = env.sortList();
    const std::vector<SortData> collected = list;
    ArtSortSettings settings = ArtSortSettingsFromGlobals();
    // A flatbed sorts the whole list as one run, closed squares side by side.
    if (flatBed) settings.flatBed = true;
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list = collected;
        state.ResumeTiming();
        uint8_t cancelled = 0;
        peak = std::max(peak, plot_heap_peak::PeakAbove([&] {
                            SortRecords(&m, list, settings, AIRealPoint{0, 0}, &cancelled);
                        }));
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Beside the list the sort orders: what it holds at most while it orders.
    state.counters["peak_B_per_path"] = static_cast<double>(peak) / static_cast<double>(state.range(0));
}
enum class Shapes {
    kDrops,
    kDropsRepeated,  // the same, one shape drawn twice (its two copies equally near when reached)
    kAligned,
    kNested,
    kFramed  // the drops, and a closed frame round them all
};

// n shapes of one kind on the first layer, listed in list.
static bool BuildRecords(int n, Shapes shapes, bool flatBed, SortList& list) {
    AILayerHandle layer = nullptr;
    AIArtHandle root = nullptr, group = nullptr;
    if (sAILayer->GetNthLayer(0, &layer) != kNoErr || sAIArt->GetFirstArtOfLayer(layer, &root) != kNoErr ||
        sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, root, &group) != kNoErr)
        return false;
    int side = 1;
    while (side * side < n) ++side;
    // Packed into one block (0.5 .. 140.5 pt) but for the nested outlines, 20 pt apart.
    const double pitch = shapes == Shapes::kNested ? 20.0 : 140.0 / side;
    uint64_t seed = 31;
    auto random = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    const AIRealMatrix m{1, 0, 0, 1, 0, 0};
    list.clear();
    std::vector<std::vector<AIRealPoint>> drawn;
    std::vector<char> drawnClosed;
    auto add = [&](std::vector<AIRealPoint> points, bool closed) {
        drawn.push_back(points);
        drawnClosed.push_back(closed);
        std::vector<AIPathSegment> segments;
        for (const AIRealPoint& p : points) segments.push_back(AIPathSegment{p, p, p, 1});
        AIArtHandle art = nullptr;
        if (sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &art) != kNoErr ||
            sAIPath->InsertPathSegments(art, 0, static_cast<int32_t>(segments.size()), segments.data()) != kNoErr ||
            sAIPath->SetPathClosed(art, closed) != kNoErr)
            return false;
        SortData r;
        r.art = art;
        r.sortBlock = GetSortBlockNumberFor(&m, art, flatBed, false, AIRealPoint{0, 0}, 4000);
        list.push_back(r);
        return true;
    };
    auto square = [](double x, double y, double w) {
        return std::vector<AIRealPoint>{{x, y}, {x + w, y}, {x + w, y + w}, {x, y + w}};
    };
    for (int i = 0; i < n; ++i) {
        const int k = static_cast<int>((static_cast<long long>(i) * 7919) % n);
        const double x = 0.5 + (k % side) * pitch, y = 0.5 + (k / side) * pitch;
        bool made = true;
        if (shapes == Shapes::kAligned) {
            made = add(square(x, y, pitch * 0.7), true);
        } else if (shapes == Shapes::kNested) {
            made = add(square(x, y, 14), true) && add(square(x + 4, y + 4, 6), true);
            ++i;
        } else if (shapes == Shapes::kDropsRepeated && i == n / 2 && i > 0) {
            made = add(drawn[static_cast<size_t>(n / 4)], drawnClosed[static_cast<size_t>(n / 4)] != 0);
        } else {
            const double w = pitch * (0.3 + 0.4 * random()), jx = x + random() * (pitch - w),
                         jy = y + random() * (pitch - w);
            const double pick = random();
            if (pick < 0.4) made = add({{jx, jy}, {jx + w, jy}, {jx + w / 2, jy + w}, {jx, jy}}, true);
            else if (pick < 0.6) made = add({{jx, jy}, {jx + w, jy + w / 2}, {jx, jy + w}, {jx, jy}}, false);
            else if (pick < 0.8) made = add(square(jx, jy, w), true);
            else made = add({{jx, jy}, {jx + w, jy + w / 3}}, false);
        }
        if (!made) return false;
    }
    return shapes != Shapes::kFramed || add(square(0, 0, 141), true);
}

static void ShapeSortBench(benchmark::State& state, Shapes shapes, bool changeCutStart, bool flatBed) {
    PlotBenchEnvironment env;
    SortList list;
    if (!BuildRecords(static_cast<int>(state.range(0)), shapes, flatBed, list)) {
        state.SkipWithError("the document was not built");
        return;
    }
    const std::vector<SortData> collected = list;
    // Moving starts rewrites the paths: each iteration starts from the same segments.
    std::vector<std::vector<AIPathSegment>> segments;
    for (const SortData& r : collected) {
        int32_t count = 0;
        sAIPath->GetPathSegmentCount(r.art, &count);
        segments.emplace_back(static_cast<size_t>(count));
        sAIPath->GetPathSegments(r.art, 0, count, segments.back().data());
    }
    const ArtSortSettings settings{true, changeCutStart, false, flatBed, false};
    const AIRealMatrix m{1, 0, 0, 1, 0, 0};
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list = collected;
        for (size_t k = 0; k < collected.size(); ++k)
            sAIPath->SetPathSegments(collected[k].art, 0, static_cast<int32_t>(segments[k].size()), segments[k].data());
        state.ResumeTiming();
        uint8_t cancelled = 0;
        peak = std::max(peak, plot_heap_peak::PeakAbove([&] {
                            SortRecords(&m, list, settings, AIRealPoint{0, 0}, &cancelled);
                        }));
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Beside the list the sort orders: what it holds at most while it orders.
    state.counters["peak_B_per_path"] = static_cast<double>(peak) / static_cast<double>(state.range(0));
}

static void BM_ArtSort(benchmark::State& state) { SortBench(state, false); }
static void BM_ArtSortPacked(benchmark::State& state) { SortBench(state, true); }
static void BM_ArtSortFlatbed(benchmark::State& state) { SortBench(state, false, true); }
static void BM_ArtSortPackedMoving(benchmark::State& state) { ShapeSortBench(state, Shapes::kDrops, true, false); }
static void BM_ArtSortFlatbedMoving(benchmark::State& state) { ShapeSortBench(state, Shapes::kDrops, true, true); }
static void BM_ArtSortPackedRepeated(benchmark::State& state) {
    ShapeSortBench(state, Shapes::kDropsRepeated, false, false);
}
static void BM_ArtSortPackedRepeatedMoving(benchmark::State& state) {
    ShapeSortBench(state, Shapes::kDropsRepeated, true, false);
}
static void BM_ArtSortAligned(benchmark::State& state) { ShapeSortBench(state, Shapes::kAligned, false, false); }
static void BM_ArtSortAlignedMoving(benchmark::State& state) { ShapeSortBench(state, Shapes::kAligned, true, false); }
static void BM_ArtSortFlatbedNested(benchmark::State& state) { ShapeSortBench(state, Shapes::kNested, false, true); }
static void BM_ArtSortFlatbedFramed(benchmark::State& state) { ShapeSortBench(state, Shapes::kFramed, false, true); }
// 1,000,000: the sort stage of a whole run at that size.
BENCHMARK(BM_ArtSort)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortPacked)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortFlatbed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortPackedMoving)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortFlatbedMoving)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// Packed drops with one pair equally near part way through the run: the place
// walk takes the steps up to that pair only.
BENCHMARK(BM_ArtSortPackedRepeated)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortPackedRepeatedMoving)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// From 1,000: each tenfold step of the runs whose equally near starts or inner
// shapes make the order follow the scan's exchanges.
BENCHMARK(BM_ArtSortAligned)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortAlignedMoving)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortFlatbedNested)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArtSortFlatbedFramed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
