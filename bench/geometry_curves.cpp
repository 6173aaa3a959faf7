// Curve conversion and path boxes: the hot paths of hatching and arc output.
#include <benchmark/benchmark.h>

#include "../geometry/src/ZrInternal.h"

#include <cmath>

namespace {

ZRBEZIERPOINT Point(ZRPOINT anchor, ZRPOINT in, ZRPOINT out) {
    ZRBEZIERPOINT p;
    p.anchor = anchor;
    p.in = in;
    p.out = out;
    return p;
}

void BM_FlattenWave(benchmark::State& state) {
    std::vector<ZRBEZIERPOINT> run;
    // Anchors step 20 to the right and swing between -15 and 15, with level handles 8 long. For i
    // = 1 the anchor is (20, 15), in is (12, 15) and out is (28, 15), so 100 points give 99
    // S-shaped curves.
    for (int i = 0; i < 100; ++i) {
        double x = i * 20.0, y = (i % 2) ? 15.0 : -15.0;
        run.push_back(Point({x, y}, {x - 8, y}, {x + 8, y}));
    }
    for (auto _ : state) {
        ZRAPPROXIMATION* records = nullptr;
        int64_t count = 0;
        // The benchmark argument is in thousandths: 10 passes 0.01 and 100 passes 0.1.
        ZrMiCurvesToPoints(run.data(), static_cast<int64_t>(run.size()), &records, &count, 1, 2.0,
                           static_cast<double>(state.range(0)) / 1000.0);
        benchmark::DoNotOptimize(count);
        ZrMiFreePoints(records);
    }
}
BENCHMARK(BM_FlattenWave)->Arg(10)->Arg(100);

void BM_CurvesToArcQuarter(benchmark::State& state) {
    // Handle length that makes one cubic curve follow a quarter circle of radius 100, about 55.23.
    // The outer handles of the two end points lie on their anchors, as no curve continues there.
    const double k = 100 * 0.5522847498;
    for (auto _ : state) {
        ZRBEZIERPOINT run[2] = {Point({100, 0}, {100, 0}, {100, k}), Point({0, 100}, {k, 100}, {0, 100})};
        ZRAPPROXIMATION* records = nullptr;
        int64_t count = 0;
        ZrMiCurvesToArc(run, 2, &records, &count, 31000, 0.05, 1.0);
        benchmark::DoNotOptimize(count);
        ZrMiFreePoints(records);
    }
}
BENCHMARK(BM_CurvesToArcQuarter);

void BM_PathBoundsOfArcs(benchmark::State& state) {
    CZrPath path;
    auto* arc = new CZrArc;
    for (int i = 0; i < state.range(0); ++i) {
        ZRARCPOINT r;
        // Each arc starts where the one before ended, 0.01 radian further round a circle of radius
        // 50. With 1000 arcs the path covers 10 radians, more than one full turn.
        double a0 = i * 0.01, a1 = (i + 1) * 0.01;
        r.center = {0, 0};
        r.start = {50 * std::cos(a0), 50 * std::sin(a0)};
        r.end = {50 * std::cos(a1), 50 * std::sin(a1)};
        r.direction = 1;
        arc->AddPoint(&r);
    }
    path.AddChild(1, arc);
    for (auto _ : state) {
        ZRRECT box;
        benchmark::DoNotOptimize(path.CalculateBoudingBox(&box));
    }
}
BENCHMARK(BM_PathBoundsOfArcs)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
