// The host's pathfinder on a sheet of filled shapes (squares, ellipses and
// closed curves on a grid, four process colours in turn), as the artwork
// commands use it: trim of the shapes over weeding lines across the sheet
// (Weed Tool), merge of the shapes' grey shadows, moved aside (Shadow),
// and the trap among the colours (Filter Trapping, three times the paths).
// Each run opens the sheet afresh, untimed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "AIArtKinds.h"
#include "ArtHost.h"

namespace {

constexpr int kTrim = 7, kMerge = 8, kTrap = 12;

// `count` shapes on a grid of 20 pt; with `shadows` grey copies of them
// moved by 3 pt instead, with `lines` weeding lines run below them all.
std::filesystem::path makeSheet(int count, bool shadows, bool lines) {
    auto file = std::filesystem::temp_directory_path() /
                ("arthost-pathfinder-" + std::to_string(::getpid()) + "-" + std::to_string(count) + ".svg");
    std::ofstream out(file);
    int side = 1;
    while (side * side < count) ++side;
    const double extent = side * 20.0 + 20;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ah=\"urn:trevani:arthost:1\" width=\"" << extent
        << "pt\" height=\"" << extent << "pt\" viewBox=\"0 0 " << extent << " " << extent
        << "\" ah:colorModel=\"cmyk\"><g ah:layer=\"1\" ah:title=\"Layer 1\">\n";
    const char* const fills[4] = {"cmyk 1 0 0 0", "cmyk 0 1 0 0", "cmyk 0 0 0 1", "cmyk 0 0 1 0"};
    if (lines)
        for (int k = 1; k < side; ++k) {
            const double at = 10 + k * 20.0 - 3;
            out << "<path d=\"M 0 " << at << " H " << extent << "\" fill=\"none\" stroke=\"#000\"/>\n<path d=\"M " << at
                << " 0 V " << extent << "\" fill=\"none\" stroke=\"#000\"/>\n";
        }
    for (int k = 0; k < count; ++k) {
        // Sizes and places vary with k, the same for every run.
        const double x = 10 + (k % side) * 20.0 + std::fmod(k * 0.37, 1.0) * 4,
                     y = 10 + (k / side) * 20.0 + std::fmod(k * 0.61, 1.0) * 4;
        const double w = 8 + std::fmod(k * 0.23, 1.0) * 6, h = 8 + std::fmod(k * 0.41, 1.0) * 6;
        auto shape = [&](double dx, double dy, const char* fill) {
            const double l = x + dx, t = y + dy;
            out << "<";
            switch (k % 3) {
                case 0:
                    out << "rect x=\"" << l << "\" y=\"" << t << "\" width=\"" << w << "\" height=\"" << h << "\"";
                    break;
                case 1:
                    out << "ellipse cx=\"" << l + w / 2 << "\" cy=\"" << t + h / 2 << "\" rx=\"" << w / 2 << "\" ry=\""
                        << h / 2 << "\"";
                    break;
                default:
                    out << "path d=\"M " << l << " " << t + h << " C " << l << " " << t << " " << l + w << " " << t
                        << " " << l + w << " " << t + h << " C " << l + w << " " << t + h * 1.3 << " " << l << " "
                        << t + h * 1.3 << " " << l << " " << t + h << " Z\"";
            }
            out << " fill=\"#000\" ah:fill=\"" << fill << "\"/>\n";
        };
        if (shadows) shape(3, 3, "cmyk 0 0 0 0.5");
        else shape(0, 0, fills[k % 4]);
    }
    out << "</g></svg>\n";
    return file;
}

void runPathfinder(benchmark::State& state, int kind, int count, bool shadows, bool lines) {
    const std::filesystem::path file = makeSheet(count, shadows, lines);
    arthost::Host::Options options;
    options.prefsFile = file.string() + ".prefs";
    arthost::Host host(options);
    const auto* pathfinder = host.suiteAs<AIPathfinderSuite>(kAIPathfinderSuite, kAIPathfinderSuiteVersion);
    AIPathfinderParams params{};
    params.trapThickness = 0.5;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        if (!host.openDocument(file, error)) return state.SkipWithError(error.c_str());
        host.selectAll(true);
        state.ResumeTiming();
        if (pathfinder->PlayPathfinder(static_cast<int16_t>(kind), &params) != kNoErr)
            return state.SkipWithError("the pathfinder failed");
    }
    state.SetItemsProcessed(state.iterations() * count);
    std::filesystem::remove(file);
    std::filesystem::remove(options.prefsFile);
}

void BM_WeedTrim(benchmark::State& state) { runPathfinder(state, kTrim, int(state.range(0)), false, true); }
BENCHMARK(BM_WeedTrim)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ShadowMerge(benchmark::State& state) { runPathfinder(state, kMerge, int(state.range(0)), true, false); }
BENCHMARK(BM_ShadowMerge)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Trap(benchmark::State& state) { runPathfinder(state, kTrap, int(state.range(0)), false, false); }
BENCHMARK(BM_Trap)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
