// Making 10 x 10 tiles of a document of 10,000 and 100,000 squares: the split through the
// host's knife that a user waits for after pressing "Make tiles".
#include "plot_pipeline_env.h"

#include "plot/TileLines.h"
#include "marks/TileSplit.h"
#include "plot/PlotDialogState.h"

#include <AIMenu.h>
#include <SPInterface.h>

#include <benchmark/benchmark.h>

static void BM_SeparateTileImage(benchmark::State& state) {
    PlotBenchEnvironment env;
    sAIMenu = env.host().suiteAs<AIMenuSuite>(kAIMenuSuite, kAIMenuSuiteVersion);
    sSPInterface = env.host().suiteAs<SPInterfaceSuite>(kSPInterfaceSuite, kSPInterfaceSuiteVersion);
    const int n = static_cast<int>(state.range(0));
    if (!env.CollectSquares(n)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    // Sheet and document coordinates alike; the layout is the squares' area.
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    std::copy(identity, identity + 6, g->PreviewPath2Screen);
    std::copy(identity, identity + 6, g->PreviewSheet2Screen);
    g->Model.OriginCorner = 1;
    g->ObjectHOrigin = 0;
    g->ObjectVOrigin = 0;
    gPlotDlg.ObjectWidth = 2820;
    gPlotDlg.ObjectHeight = 4220;
    g->TilOverlap = 10;
    MakeTileLineAll(282, 422);
    for (auto _ : state) {
        const int32_t code = SeparateTileImage();
        state.PauseTiming();
        const bool made = code == 0 && g->TileCount == 100;
        DisposeTile();
        state.ResumeTiming();
        if (!made) {
            state.SkipWithError("the tiles were not made");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    sAIMenu = nullptr;
    sSPInterface = nullptr;
}
BENCHMARK(BM_SeparateTileImage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
