// The bounding box line order on pages where most areas hold no line: the
// cost grows with the areas, not with their square.
#include <benchmark/benchmark.h>

#include "ZrHatching.h"

#include <vector>

namespace {

// Shapes 6 mm square in rows of 200; only the last tenth of the page and one
// shape in fifty elsewhere are hatched.
struct Page {
    std::vector<ZRRECT> areas;
    ZrHatchingLines lines;
};

Page MostlyEmpty(int shapes) {
    Page page;
    for (int i = 0; i < shapes; ++i) {
        const double x = (i % 200) * 10.0, y = (i / 200) * 10.0;
        page.areas.push_back({y + 6, x, x + 6, y});
        if (i < shapes - shapes / 10 && i % 50 != 0) continue;
        for (double row : {y + 1, y + 3, y + 5}) {
            ZRHATCHINGLINE line;
            line.start = {x + 0.5, row};
            line.end = {x + 5.5, row};
            page.lines.push_back(line);
        }
    }
    return page;
}

void BM_SortBoundingBoxMostlyEmpty(benchmark::State& state) {
    const int shapes = static_cast<int>(state.range(0));
    CZrHatching* engine = CZrHatching::CreateInstance();
    ZRHATCHINGINGO info;
    ZrInitializeHatchingInfo(&info);
    engine->SetHatchingInfo(&info);
    const Page page = MostlyEmpty(shapes);
    engine->boxAreas = page.areas;
    for (auto _ : state) {
        state.PauseTiming();
        ZrHatchingLines lines = page.lines;
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine->SortBoundingBox(lines, kZrSortBoundingBox));
    }
    state.SetComplexityN(shapes);
}
BENCHMARK(BM_SortBoundingBoxMostlyEmpty)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
