// Opening and saving large SVG documents in the host stand-in (target: a
// 100,000-shape file opens in well under a second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ArtHost.h"
#include "host_shapes.h"

namespace {

// Each path: one curve and its closing line
const char* const kPathTail = "c 0.2 0.5 0.5 0.5 0.8 0 z";

// Opens `file` once per iteration; `items` shapes or segments per open.
void OpenRepeatedly(benchmark::State& state, const std::filesystem::path& file, int64_t items) {
    arthost::Host::Options o;
    o.prefsFile = file.string() + ".prefs";
    arthost::Host host(o);
    std::string error;
    for (auto _ : state) {
        if (!host.openDocument(file, error)) state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * items);
    std::filesystem::remove(file);
}

void BM_OpenSvg(benchmark::State& state) {
    OpenRepeatedly(state, makeShapes(static_cast<int>(state.range(0)), "bench", kPathTail), state.range(0));
}
BENCHMARK(BM_OpenSvg)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Shapes as the scaling runs' grid art has them, `count` in a row on one layer:
// rectangles, ellipses and closed curves in turn, stroked, each with our own
// stroke colour; `plain`: one <path d> each and no attributes of ours, as other
// editors write them.
std::filesystem::path makeGrid(int64_t count, bool plain) {
    auto file = std::filesystem::temp_directory_path() /
                ("arthost-bench-" + std::to_string(::getpid()) + "-grid" + (plain ? "-plain" : "") + ".svg");
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return file;
    std::fprintf(out,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ah=\"urn:trevani:arthost:1\" width=\"6360pt\" "
                 "height=\"6360pt\" viewBox=\"0 0 6360 6360\"%s>\n  <g%s>\n",
                 plain ? "" : " ah:colorModel=\"cmyk\"", plain ? "" : " ah:layer=\"1\" ah:title=\"Layer 1\"");
    const char* style =
        plain ? "fill=\"none\" stroke=\"#000000\"" : "fill=\"none\" stroke=\"#000000\" ah:stroke=\"gray 1\"";
    for (int64_t k = 0; k < count; ++k) {
        const double x = 10 + static_cast<double>(k % 316) * 20 + 0.1234,
                     y = 10 + static_cast<double>(k / 316) * 20 + 0.5678;
        const double w = 11.2920, h = 9.0967;
        if (k % 3 == 0 && plain)
            std::fprintf(out, "    <path d=\"M %.4f %.4f H %.4f V %.4f H %.4f Z\" %s/>\n", x, y, x + w, y + h, x,
                         style);
        else if (k % 3 == 0)
            std::fprintf(out, "    <rect x=\"%.4f\" y=\"%.4f\" width=\"%.4f\" height=\"%.4f\" %s/>\n", x, y, w, h,
                         style);
        else if (k % 3 == 1 && !plain)
            std::fprintf(out, "    <ellipse cx=\"%.4f\" cy=\"%.4f\" rx=\"%.4f\" ry=\"%.4f\" %s/>\n", x + w / 2,
                         y + h / 2, w / 2, h / 2, style);
        else
            std::fprintf(
                out,
                "    <path d=\"M %.4f %.4f C %.4f %.4f %.4f %.4f %.4f %.4f C %.4f %.4f %.4f %.4f %.4f %.4f Z\" "
                "%s/>\n",
                x, y + h, x, y, x + w, y, x + w, y + h, x + w, y + h * 1.3, x, y + h * 1.3, x, y + h, style);
    }
    std::fprintf(out, "  </g>\n</svg>\n");
    std::fclose(out);
    return file;
}

void BM_OpenGrid(benchmark::State& state) { OpenRepeatedly(state, makeGrid(state.range(0), false), state.range(0)); }
BENCHMARK(BM_OpenGrid)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_OpenPlainPaths(benchmark::State& state) {
    OpenRepeatedly(state, makeGrid(state.range(0), true), state.range(0));
}
BENCHMARK(BM_OpenPlainPaths)->Arg(100000)->Unit(benchmark::kMillisecond);

// One path of `segments` line segments: past libxml2's 10 MB value limit from 360,000 on.
void BM_OpenLongPath(benchmark::State& state) {
    auto file = std::filesystem::temp_directory_path() / ("arthost-bench-" + std::to_string(::getpid()) + "-long.svg");
    {
        std::ofstream out(file);
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n<path d=\"M 0 0";
        char buf[64];
        for (int64_t i = 1; i <= state.range(0); ++i) {
            std::snprintf(buf, sizeof buf, " L %012.6f %012.6f", i % 1000 + 0.5, i / 1000 % 1000 + 0.25);
            out << buf;
        }
        out << "\" fill=\"none\" stroke=\"black\"/>\n</svg>\n";
    }
    OpenRepeatedly(state, file, state.range(0));
}
BENCHMARK(BM_OpenLongPath)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SaveSvg(benchmark::State& state) {
    auto file = makeShapes(static_cast<int>(state.range(0)), "bench", kPathTail);
    arthost::Host::Options o;
    o.prefsFile = file.string() + ".prefs";
    arthost::Host host(o);
    std::string error;
    host.openDocument(file, error);
    auto saved = file.string() + ".out.svg";
    for (auto _ : state) {
        if (!host.saveDocument(saved, error)) state.SkipWithError(error.c_str());
    }
    std::filesystem::remove(file);
    std::filesystem::remove(saved);
}
BENCHMARK(BM_SaveSvg)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
