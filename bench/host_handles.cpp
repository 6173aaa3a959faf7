// The handle check every host suite call makes, over documents of many art
// records (the plot runs check a handle on every call).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AIArt.h"
#include "ArtHostDocument.h"

namespace {

void BM_IsLiveArt(benchmark::State& state) {
    arthost::Document doc(1000, 1000);
    std::vector<const void*> handles;
    for (int64_t i = 0; i < state.range(0); ++i) handles.push_back(doc.newArt(kPathArt));
    // Visit the handles in a scattered order, as a run's alternating calls do.
    uint64_t x = 88172645463325252ull;
    std::vector<const void*> order;
    for (size_t i = 0; i < 4096; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        order.push_back(handles[x % handles.size()]);
    }
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.isLiveArt(order[k++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsLiveArt)->Arg(1000)->Arg(100000)->Arg(1000000);

// An art and then its copy, as a plot's collection checks them: two runs of
// records far apart, each walked in order.
void BM_IsLiveArtByTurns(benchmark::State& state) {
    arthost::Document doc(1000, 1000);
    std::vector<const void*> arts, copies;
    for (int64_t i = 0; i < state.range(0); ++i) arts.push_back(doc.newArt(kPathArt));
    for (int64_t i = 0; i < state.range(0); ++i) copies.push_back(doc.newArt(kPathArt));
    std::vector<const void*> order;
    for (size_t i = 0; i < arts.size(); ++i) {
        order.push_back(arts[i]);
        order.push_back(copies[i]);
    }
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.isLiveArt(order[k]));
        if (++k == order.size()) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsLiveArtByTurns)->Arg(100000)->Arg(1000000);

void BM_NewArt(benchmark::State& state) {
    for (auto _ : state) {
        arthost::Document doc(1000, 1000);
        for (int64_t i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(doc.newArt(kPathArt));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewArt)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
