// Router offsets of n closed squares held in one compound path (one work
// group of a milling pass), apart or in rows close enough for their offsets
// to merge into one outline a row (the outlines every start's search meets), beside the host's offset action alone and the
// plain sort-list collection of the same squares on a cutter: the offset is
// the milling job's added cost.
#include "plot_pipeline_env.h"

#include "plot/PathOperations.h"
#include "plot/ArtSelector.h"
#include "plot/Router.h"

#include <AIActionManager.h>
#include <AIRealMath.h>
#include <AITransformArt.h>

#include <benchmark/benchmark.h>

namespace {

const AIRealMatrix kIdentity{1, 0, 0, 1, 0, 0};

void BindRouterSuites(PlotBenchEnvironment& env) {
    sAIRealMath = env.host().suite(kAIRealMathSuite, kAIRealMathSuiteVersion);
    sAITransformArt = env.host().suiteAs<AITransformArtSuite>(kAITransformArtSuite, kAITransformArtSuiteVersion);
    sAIActionManager = env.host().suite(kAIActionManagerSuite, kAIActionManagerSuiteVersion);
}

// A work group whose compound path holds n 5-pt squares on a grid; merged:
// 1 pt apart along rows of 100.
AIArtHandle SquaresInCompound(int n, bool merged = false) {
    AILayerHandle layer = nullptr;
    AIArtHandle root = nullptr, group = nullptr, compound = nullptr;
    if (sAILayer->GetNthLayer(0, &layer) != kNoErr || sAIArt->GetFirstArtOfLayer(layer, &root) != kNoErr ||
        sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, root, &group) != kNoErr ||
        sAIArt->NewArt(kCompoundPathArt, kPlaceInsideOnTop, group, &compound) != kNoErr)
        return nullptr;
    int side = 1;
    while (side * side < n) ++side;
    for (int i = 0; i < n; ++i) {
        const double x = merged ? 10 + (i % 100) * 6.0 : 10 + (i % side) * 2800.0 / side;
        const double y = merged ? 10 + (i / 100) * 20.0 : 10 + (i / side) * 4200.0 / side;
        const AIRealPoint corners[4] = {{x, y + 5}, {x + 5, y + 5}, {x + 5, y}, {x, y}};
        AIPathSegment segments[4];
        for (int c = 0; c < 4; ++c) segments[c] = AIPathSegment{corners[c], corners[c], corners[c], 1};
        AIArtHandle art = nullptr;
        if (sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, compound, &art) != kNoErr ||
            sAIPath->InsertPathSegments(art, 0, 4, segments) != kNoErr || sAIPath->SetPathClosed(art, true) != kNoErr)
            return nullptr;
    }
    return group;
}

}  // namespace

static void RouterOffsetBench(benchmark::State& state, bool merged) {
    PlotBenchEnvironment env;
    BindRouterSuites(env);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AIArtHandle group = SquaresInCompound(n, merged);
        if (group == nullptr) {
            state.SkipWithError("the squares were not built");
            break;
        }
        state.ResumeTiming();
        const int32_t code = RouterOffset(group, &kIdentity, 0.5f, false, false);
        state.PauseTiming();
        sAIArt->DisposeArt(group);
        state.ResumeTiming();
        if (code != 0) {
            state.SkipWithError("the offset failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
static void BM_RouterOffset(benchmark::State& state) { RouterOffsetBench(state, false); }
static void BM_RouterOffsetMerged(benchmark::State& state) { RouterOffsetBench(state, true); }
BENCHMARK(BM_RouterOffset)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RouterOffsetMerged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The host's own offset of the same compound path, which the router offset
// calls once: the share of the offset that is not the plug-in's.
static void BM_HostOffsetAction(benchmark::State& state) {
    PlotBenchEnvironment env;
    BindRouterSuites(env);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AIArtHandle group = SquaresInCompound(n);
        AIArtHandle compound = nullptr;
        if (group == nullptr || sAIArt->GetArtFirstChild(group, &compound) != kNoErr ||
            SetDeepAttr(compound, kArtSelected, 1) != 0) {
            state.SkipWithError("the squares were not built");
            break;
        }
        state.ResumeTiming();
        const int32_t code = PathOffsetAction("<kRoundJoinType>", 1.4173229f, 4.0f);
        state.PauseTiming();
        DeselectAll();
        sAIArt->DisposeArt(group);
        state.ResumeTiming();
        if (code != 0) {
            state.SkipWithError("the offset failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HostOffsetAction)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_PlainSortList(benchmark::State& state) {
    PlotBenchEnvironment env;
    if (!env.CollectSquares(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the document was not built");
        return;
    }
    for (auto _ : state)
        if (!env.ListSortData(kIdentity)) {
            state.SkipWithError("no sort list");
            break;
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainSortList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
