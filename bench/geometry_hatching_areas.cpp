// Merging the bounding boxes of a page's shapes into the areas the hatching
// orders walk: the cost grows with the boxes, not with their pairs. And the
// tangent scan of shapes in one area as wide as a 1 m panel: the cost a shape
// grows with the shape, not with the area.
#include <benchmark/benchmark.h>

#include "ZrHatching.h"

#include <cmath>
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

// Circles of 8 mm in a row across one area of 1 m by 10 mm, 48 points each.
void BM_TangentsInAPanelWideArea(benchmark::State& state) {
    const int shapes = static_cast<int>(state.range(0));
    CZrHatching* engine = CZrHatching::CreateInstance();
    ZRHATCHINGINGO info;
    ZrInitializeHatchingInfo(&info);
    engine->SetHatchingInfo(&info);
    constexpr double kMm = 2.834645669291339;
    engine->boxAreas = {ZRRECT{10 * kMm, 0, 1000 * kMm, 0}};
    std::vector<std::vector<ZRAPPROXIMATION>> outlines(static_cast<size_t>(shapes));
    for (int i = 0; i < shapes; ++i) {
        const double cx = (5 + (i * 10) % 990) * kMm, cy = 5 * kMm;
        for (int k = 0; k <= 48; ++k) {
            ZRAPPROXIMATION a{};
            a.pt1 = {cx + 4 * kMm * std::cos(k * M_PI / 24), cy + 4 * kMm * std::sin(k * M_PI / 24)};
            outlines[static_cast<size_t>(i)].push_back(a);
        }
    }
    for (auto _ : state) {
        for (const std::vector<ZRAPPROXIMATION>& o : outlines) {
            std::vector<TANGENTDATA> list;
            benchmark::DoNotOptimize(engine->AddTangentLineData(o.data(), static_cast<long>(o.size()), 0, list));
        }
    }
    state.SetItemsProcessed(state.iterations() * shapes);
}
BENCHMARK(BM_TangentsInAPanelWideArea)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
