// Collection of a document of n stroked squares into the layer and colour
// tables, twins linked, as the plot command does before the job.
#include "plot_pipeline_env.h"

#include "core/HostMemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

// Bytes the path lists of a table and their styles hold, what a table costs per path.
template <class Entry>
static double PathListBytes(const Entry* table, int16_t count) {
    // A null table adds nothing and gives 0, because the loop condition tests the pointer before
    // any entry is read.
    double bytes = 0;
    for (int16_t i = 0; table != nullptr && i < count; ++i)
        bytes += GetMemorySize(table[i].paths) + GetMemorySize(table[i].styles);
    return bytes;
}

// The squares selected and the selection plotted, or the whole document
// unselected, as the plot runner collects it.
static void MakePathSetOfSquares(benchmark::State& state, bool selectedOnly) {
    PlotBenchEnvironment env;
    const int n = static_cast<int>(state.range(0));
    const std::filesystem::path svg = env.folder() / "squares.svg";
    {
        std::ofstream out(svg);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ah=\"urn:trevani:arthost:1\" width=\"2900pt\" "
               "height=\"4300pt\" viewBox=\"0 0 2900 4300\" ah:colorModel=\"cmyk\">\n<g ah:layer=\"1\" "
               "ah:title=\"L\">\n";
        // Smallest grid side whose square holds n: 1,000 squares give side 32, since 31 x 31 is
        // only 961.
        int side = 1;
        while (side * side < n) ++side;
        char line[256];
        for (int i = 0; i < n; ++i) {
            // Multiplying before the integer division spreads the rounding instead of repeating it
            // in each step: with side 32 the columns start at x = 10, 97, 185, about 87.5 pt
            // apart. At 1,000,000 squares the columns are 2.8 pt apart, so the 5 pt squares
            // overlap but no two start at the same point.
            const int x = 10 + (i % side) * 2800 / side, y = 10 + (i / side) * 4200 / side;
            std::snprintf(line, sizeof line,
                          "<path d=\"M %d %d L %d %d L %d %d L %d %d Z\" fill=\"none\" stroke=\"#000000\" "
                          "ah:stroke=\"gray 1\"/>\n",
                          x, y, x + 5, y, x + 5, y + 5, x, y + 5);
            out << line;
        }
        // The stream's scope ends here, so the file is flushed and closed before the host opens
        // it.
        out << "</g>\n</svg>\n";
    }
    double tableBytes = 0;
    for (auto _ : state) {
        // Opening and selecting stay outside the measured time; only MakePathSet is timed.
        state.PauseTiming();
        std::string error;
        if (!env.host().openDocument(svg.string(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (selectedOnly) env.host().selectAll(true);
        g->PlotSelectedOnly = selectedOnly;
        state.ResumeTiming();
        const int32_t code = MakePathSet();
        state.PauseTiming();
        // The result and the table sizes must be read before DisposePathHandle. The count test
        // comes first, so entry 0 is read only when there is exactly one layer.
        const bool collected = code == 0 && g->LayerTableCount == 1 && g->LayerTable[0].pathCount == n;
        tableBytes =
            PathListBytes(g->LayerTable, g->LayerTableCount) + PathListBytes(g->ColorTable, g->ColorTableCount);
        DisposePathHandle();
        state.ResumeTiming();
        // Tested after the disposal, so a failed collection is also released before the loop is
        // left.
        if (!collected) {
            state.SkipWithError("the collection failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Layer and colour tables together, from the last collection rather than a sum over
    // iterations.
    state.counters["table_B/path"] = tableBytes / n;
}
static void BM_MakePathSet(benchmark::State& state) { MakePathSetOfSquares(state, true); }
BENCHMARK(BM_MakePathSet)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

static void BM_MakePathSetUnselected(benchmark::State& state) { MakePathSetOfSquares(state, false); }
BENCHMARK(BM_MakePathSetUnselected)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
