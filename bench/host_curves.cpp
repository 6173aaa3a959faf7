// The host's curve flattening over many different curves, as a plot asks for
// it: each curve alone at the path writer's settings, whole closed runs at
// the clockwise test's, and curve lengths. Shapes of the scaling artwork
// (ellipse quarters, waves, drops) at random sizes and places, so that no
// branch learns one curve's pattern. Not the geometry library's flattening.
#include <benchmark/benchmark.h>

#include <ArtworkSuites.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Random {
    uint64_t state = 31;
    double next() {  // [0, 1)
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

// Closed runs of four curves each (the last segment repeats the first), at
// sizes of 2 to 30 units: a shape of the artwork at a tenth of plotter scale.
std::vector<std::vector<AIPathSegment>> Shapes(int count) {
    Random random;
    std::vector<std::vector<AIPathSegment>> shapes;
    const double k = 0.5522847498;
    for (int i = 0; i < count; ++i) {
        const double x = random.next() * 1000, y = random.next() * 1000;
        const double w = 2 + 28 * random.next(), h = 2 + 28 * random.next();
        std::vector<AIPathSegment> s;
        switch (i % 3) {
            case 0:  // ellipse
                s = {{{x + w, y}, {x + w, y - h * k}, {x + w, y + h * k}, 0},
                     {{x, y + h}, {x + w * k, y + h}, {x - w * k, y + h}, 0},
                     {{x - w, y}, {x - w, y + h * k}, {x - w, y - h * k}, 0},
                     {{x, y - h}, {x - w * k, y - h}, {x + w * k, y - h}, 0}};
                break;
            case 1:  // wave
                s = {{{x, y}, {x, y}, {x + w / 4, y - h}, 1},
                     {{x + w / 2, y}, {x + w / 4, y + h}, {x + w * 3 / 4, y - h}, 0},
                     {{x + w, y}, {x + w, y + h}, {x + w * 1.2, y - h / 2}, 0},
                     {{x + w * 1.5, y + h}, {x + w * 1.5, y}, {x + w * 1.5, y + h}, 1}};
                break;
            default:  // drop
                s = {{{x, y + h}, {x, y + h * 1.3}, {x, y}, 1},
                     {{x + w, y + h}, {x + w, y}, {x + w, y + h * 1.3}, 1},
                     {{x + w / 2, y + h * 1.6}, {x + w, y + h * 1.5}, {x, y + h * 1.5}, 0},
                     {{x, y + h}, {x, y + h * 1.3}, {x, y}, 1}};
        }
        s.push_back(s.front());
        shapes.push_back(s);
    }
    return shapes;
}

constexpr int kShapes = 10000;

// One call per curve, as the path writer flattens (greatest distance 10000, flatness 0.01).
void BM_HostFlattenEachCurve(benchmark::State& state) {
    const auto shapes = Shapes(kShapes);
    const AIPathConstructionSuite* suite = ArtworkPathConstructionSuite();
    int64_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const auto& s : shapes)
            for (size_t i = 0; i + 1 < s.size(); ++i) {
                int32_t n = 0;
                AIRealPoint* out = nullptr;
                suite->CurvesToPoints(2, &s[i], 10000, 0.01, &n, &out, std::malloc, std::free);
                points += n;
                std::free(out);
            }
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetItemsProcessed(state.iterations() * kShapes * 4);
}
BENCHMARK(BM_HostFlattenEachCurve)->Unit(benchmark::kMillisecond);

// One call per closed run, as the clockwise test flattens for its area (flatness 1).
void BM_HostFlattenClosedRuns(benchmark::State& state) {
    const auto shapes = Shapes(kShapes);
    const AIPathConstructionSuite* suite = ArtworkPathConstructionSuite();
    int64_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const auto& s : shapes) {
            int32_t n = 0;
            AIRealPoint* out = nullptr;
            suite->CurvesToPoints(static_cast<int32_t>(s.size()), s.data(), 10000, 1.0, &n, &out, std::malloc,
                                  std::free);
            points += n;
            std::free(out);
        }
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_HostFlattenClosedRuns)->Unit(benchmark::kMillisecond);

// The length of every curve at flatness 0.01.
void BM_HostCurveLengths(benchmark::State& state) {
    const auto shapes = Shapes(kShapes);
    const AIRealBezierSuite* suite = ArtworkRealBezierSuite();
    for (auto _ : state) {
        double total = 0;
        for (const auto& s : shapes)
            for (size_t i = 0; i + 1 < s.size(); ++i) {
                const AIRealBezier b{s[i].p, s[i].out, s[i + 1].in, s[i + 1].p};
                total += suite->BezierLength(&b, 0.01);
            }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kShapes * 4);
}
BENCHMARK(BM_HostCurveLengths)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
