// One redraw of the plot dialog's art view over a large document: every work
// path gets its preview style, the host draws every copy into the view's
// port, and every path gets its own style back. The dialog redraws the view
// in one such call, so it must stay well under a second for a document of
// 100,000 paths: whole in the view, at 100 % and zoomed far in, alone and in
// three copies across. The direct tool's band over all of it stays as short.
#include "plot_pipeline_env.h"

#include "plot/Matrix.h"
#include "plotdialogs/ArtView.h"
#include "plot/PlotDialogState.h"

#include <AIBlendStyle.h>
#include <AIDrawArt.h>

#include <benchmark/benchmark.h>

namespace {

// The view under the test display: the dialog opens at workspace size.
constexpr int32_t kViewWidth = 1074, kViewHeight = 1000;

void BM_ArtViewRedraw(benchmark::State& state) {
    PlotBenchEnvironment env;
    const int n = static_cast<int>(state.range(0));
    if (!env.CollectSquares(n)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    sAIDrawArt = env.host().suite(kAIDrawArtSuite, kAIDrawArtSuiteVersion);
    sAIBlendStyle = env.host().suite(kAIBlendStyleSuite, kAIBlendStyleSuiteVersion);
    // Filled and stroked squares: the preview page draws both.
    AIPathStyle style{};
    style.fillPaint = true;
    style.fill.color.kind = kThreeColor;
    style.fill.color.c.rgb = AIThreeColorStyle{0.9f, 0.2f, 0.1f};
    style.strokePaint = true;
    style.stroke.color.kind = kGrayColor;
    style.stroke.color.c.g.gray = 1.0f;
    style.stroke.width = 1;
    style.stroke.miterLimit = 4;
    g->LayerTable[0].styles = &style;
    g->LayerTable[0].styleCount = 1;
    for (int i = 0; i < n; ++i) {
        PathTableFormat& p = g->LayerTable[0].paths[i];
        p.styleIndex = 0;
        p.opacity = 1;
    }
    g->PlotDlgListTab = 0;
    g->PreviewWidth = kViewWidth;
    g->PreviewHeight = kViewHeight;
    g->PreviewZoom = state.range(1) / 1000.0;
    g->Model.OriginCorner = 1;
    g->ObjectHScale = g->ObjectVScale = 100;
    gPlotDlg.WidthCopyCount = static_cast<int32_t>(state.range(2));
    gPlotDlg.HeightCopyCount = 1;
    AIRealMatrix p2s{}, m{};
    AIRealRect A{};
    if (MakePath2ScreenMatrix(&p2s, &A) != 0) {
        state.SkipWithError("no view matrix");
        return;
    }
    MakeDrawArtMatrixOver(A, &m);  // as the view does, over the bounds just read
    const double f[6] = {p2s.a, p2s.b, p2s.c, p2s.d, p2s.tx, p2s.ty};
    for (int k = 0; k < 6; ++k) g->PreviewPath2Screen[k] = f[k];
    const auto* draw = static_cast<const AIDrawArtSuite*>(sAIDrawArt);
    AIDrawArtPortRef port = nullptr;
    draw->NewPort(kViewWidth, kViewHeight, &port);
    const double step = (A.right - A.left) * g->PreviewZoom + 10;
    for (auto _ : state) {
        if (DrawArt(m, step, 0, port) != 0) {
            state.SkipWithError("the view did not draw");
            break;
        }
        const unsigned char* pixels = nullptr;
        int32_t rowBytes = 0;
        draw->GetPortPixels(port, &pixels, &rowBytes);
        benchmark::DoNotOptimize(pixels);
    }
    // The squares are on the view: some pixels are painted.
    const unsigned char* pixels = nullptr;
    int32_t rowBytes = 0;
    draw->GetPortPixels(port, &pixels, &rowBytes);
    int64_t painted = 0;
    for (int32_t y = 0; y < kViewHeight; ++y)
        for (int32_t x = 0; x < kViewWidth; ++x) painted += pixels[static_cast<size_t>(y) * rowBytes + 4 * x] != 0;
    state.counters["painted"] = static_cast<double>(painted);
    draw->DisposePort(port);
    sAIDrawArt = sAIBlendStyle = nullptr;
    state.SetItemsProcessed(state.iterations() * n * state.range(2));
}
// Arguments: paths, zoom in thousandths, copies across. 0.2 shows the whole
// 1000 x 1500 mm document in the view.
BENCHMARK(BM_ArtViewRedraw)
    ->Args({1000, 200, 1})
    ->Args({100000, 200, 1})
    ->Args({100000, 1000, 1})
    ->Args({100000, 64000, 1})
    ->Args({100000, 200, 3})
    ->Unit(benchmark::kMillisecond);

// The direct-selection tool's band over the whole document: every piece's
// bounds are read and every piece is picked, with its twin looked up.
void BM_DirectToolBandOverEverything(benchmark::State& state) {
    PlotBenchEnvironment env;
    const int n = static_cast<int>(state.range(0));
    if (!env.CollectSquares(n)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    for (auto _ : state) {
        ResetHitInfo();
        if (SetHitArtByRange(AIRealRect{0, 5000, 5000, 0}) != 0) {
            state.SkipWithError("the band failed");
            break;
        }
    }
    if (!g->LayerTable[0].paths[n - 1].highlight) state.SkipWithError("the band picked nothing");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DirectToolBandOverEverything)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
