// Drawing a large document into an art-view-sized port through the host's
// draw-art service, whole and zoomed in. The plot dialog redraws its view
// in one such call per separation entry and copy: a 100,000-path document
// must draw in well under a second so the dialog never blocks longer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "AIDrawArt.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "host_shapes.h"

namespace {

// Each path: one curve and its closing line
const char* const kPathTail = "c 0.2 0.5 0.5 0.5 0.8 0 z";

void BM_DrawArtIntoPort(benchmark::State& state) {
    const auto file = makeShapes(static_cast<int>(state.range(0)), "drawart", kPathTail);
    arthost::Host::Options o;
    o.prefsFile = file.string() + ".prefs";
    arthost::Host host(o);
    std::string error;
    if (!host.openDocument(file, error)) state.SkipWithError(error.c_str());
    const auto* suite = host.suiteAs<AIDrawArtSuite>(kAIDrawArtSuite, kAIDrawArtSuiteVersion);
    AIDrawArtPortRef port = nullptr;
    suite->NewPort(484, 400, &port);
    const double zoom = state.range(1) / 100.0;
    AIDrawArtData data{};
    data.version = kAIDrawArtVersion;
    data.type = kAIDrawArtPortOutput;
    data.port = port;
    data.art = reinterpret_cast<AIArtHandle>(host.document()->layers().front()->d.root);
    data.matrix = AIRealMatrix{zoom * 0.4, 0, 0, zoom * 0.4, 0, 400};
    for (auto _ : state) {
        suite->BeginDrawArt(&data, kAIDrawArtDisplayConversion);
        suite->DrawArt(&data);
        suite->EndDrawArt(&data);
        const unsigned char* pixels = nullptr;
        int32_t rowBytes = 0;
        suite->GetPortPixels(port, &pixels, &rowBytes);
        benchmark::DoNotOptimize(pixels);
    }
    suite->DisposePort(port);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(file);
}
BENCHMARK(BM_DrawArtIntoPort)
    ->Args({1000, 100})
    ->Args({100000, 100})
    ->Args({100000, 6400})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
