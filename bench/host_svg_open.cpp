// Opening and saving large SVG documents in the host stand-in (target: a
// 100,000-shape file opens in well under a second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ArtHost.h"

namespace {

std::filesystem::path makeShapes(int count) {
    auto file = std::filesystem::temp_directory_path() / ("arthost-bench-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(count) + ".svg");
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\"><g>\n";
    for (int i = 0; i < count; ++i) {
        int x = i % 1000, y = (i / 1000) % 1000;
        if (i % 2)
            out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"0.8\" height=\"0.8\" fill=\"#ff0000\"/>\n";
        else
            out << "<path d=\"M" << x << " " << y << " c 0.2 0.5 0.5 0.5 0.8 0 z\" stroke=\"#000\"/>\n";
    }
    out << "</g></svg>\n";
    return file;
}

void BM_OpenSvg(benchmark::State& state) {
    auto file = makeShapes(static_cast<int>(state.range(0)));
    arthost::Host::Options o;
    o.prefsFile = file.string() + ".prefs";
    arthost::Host host(o);
    std::string error;
    for (auto _ : state) {
        if (!host.openDocument(file, error)) state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(file);
}
BENCHMARK(BM_OpenSvg)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
    arthost::Host::Options o;
    o.prefsFile = file.string() + ".prefs";
    arthost::Host host(o);
    std::string error;
    for (auto _ : state) {
        if (!host.openDocument(file, error)) state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(file);
}
BENCHMARK(BM_OpenLongPath)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SaveSvg(benchmark::State& state) {
    auto file = makeShapes(static_cast<int>(state.range(0)));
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
