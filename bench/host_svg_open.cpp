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
