// Merging the bounding boxes of a page's shapes into the areas the hatching
// orders walk: the cost grows with the boxes, not with their pairs.
#include <benchmark/benchmark.h>

#include "ZrHatching.h"

#include <vector>

namespace {

// Letters 8 mm x 10 mm in rows of 40, every fourth one touching the next.
std::vector<ZRRECT> Page(int letters) {
    std::vector<ZRRECT> boxes;
    for (int i = 0; i < letters; ++i) {
        const double x = (i % 40) * 10.0 - (i % 4 == 1 ? 2.0 : 0.0), y = (i / 40) * 12.0;
        boxes.push_back({y + 10, x, x + 8, y});
    }
    return boxes;
}

void BM_RoundBoundingBoxAreaData(benchmark::State& state) {
    const int letters = static_cast<int>(state.range(0));
    CZrHatching* engine = CZrHatching::CreateInstance();
    ZRHATCHINGINGO info;
    ZrInitializeHatchingInfo(&info);
    engine->SetHatchingInfo(&info);
    const std::vector<ZRRECT> page = Page(letters);
    for (auto _ : state) {
        state.PauseTiming();
        engine->boxAreas = page;
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine->RoundBoundingBoxAreaData());
    }
    state.SetComplexityN(letters);
}
BENCHMARK(BM_RoundBoundingBoxAreaData)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
