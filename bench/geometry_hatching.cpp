// Hatching a page of letters at pitch 1 mm: the strokes grow with the
// letters, and so should the time.
#include <benchmark/benchmark.h>

#include <ZrGeometry.h>

#include <vector>

namespace {

// Needs at least one point, since the index is taken modulo the size.
void AddContour(void* parent, const std::vector<ZRPOINT>& pts) {
    void* path = nullptr;
    void* bezier = nullptr;
    ZrGiCreateArt(4, 5, parent, &path);
    ZrGiCreateArt(2, 5, path, &bezier);
    // Runs one step past the end so that the first point is repeated: four corners give five
    // points, the last from index 4 % 4 = 0. Handles equal to the anchor make the sides straight.
    for (size_t i = 0; i <= pts.size(); ++i) {
        ZRBEZIERPOINT p;
        p.anchor = p.in = p.out = pts[i % pts.size()];
        ZrGiSetBezierPoint(bezier, &p);
    }
    ZrGiSetPathClosed(path, 1);
    ZrGiSetPathAttrFlag(path, 7);
}

// An "O" (a ring) and an "L" in turn, 8 mm wide and 10 mm high, 2 mm apart.
void BuildPage(int letters) {
    int16_t doc = -1;
    void* layer = nullptr;
    ZrGiCreateDocument(0, &doc);
    ZrGiCreateLayer(0, nullptr, &layer);
    ZrGiSetLayerName(layer, "Tavoro_HatchingWorkLayer");
    int16_t map = -1;
    ZrGiCreateRefMapTable(&map);
    ZrGiSetRefMapIndex(map);
    ZrGiSetRefMapHatchingPlotIndex(map);
    for (int i = 0; i < letters; ++i) {
        const double x = (i % 40) * 10.0, y = (i / 40) * 12.0;
        if (i % 2 == 0) {
            void* compound = nullptr;
            ZrGiCreateArt(3, 5, layer, &compound);
            ZrGiSetPathAttrFlag(compound, 7);
            AddContour(compound, {{x, y}, {x, y + 10}, {x + 8, y + 10}, {x + 8, y}});
            // Leaves a ring 2 wide around a 4 by 6 opening. This contour winds the same way as the
            // outer one, so the opening counts as a hole under the even-odd rule but not under a
            // non-zero winding rule.
            AddContour(compound, {{x + 2, y + 2}, {x + 2, y + 8}, {x + 6, y + 8}, {x + 6, y + 2}});
        } else {
            AddContour(layer, {{x, y}, {x, y + 10}, {x + 2, y + 10}, {x + 2, y + 2}, {x + 8, y + 2}, {x + 8, y}});
        }
    }
}

void BM_HatchLetters(benchmark::State& state) {
    const int letters = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration hatches a newly built page, not one that an earlier iteration has already
        // hatched. Clearing and building stay outside the measured time.
        ZrGiDeleteAllDocuments();
        ZrGiDeleteRefMapTable();
        BuildPage(letters);
        ZRHATCHINGINGO info;
        ZrInitializeHatchingInfo(&info);
        info.pitch = 1.0;
        info.evenOdd = 1;
        int16_t doc = 0;
        // BuildPage keeps its document index to itself, so the index is asked for here.
        ZrGiGetActiveDocumentIndex(&doc);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ZrCreateHatching(&doc, &info));
    }
    state.SetComplexityN(letters);
    // The loop clears only before it builds, so the last page is still there when it ends.
    ZrGiDeleteAllDocuments();
    ZrGiDeleteRefMapTable();
}
BENCHMARK(BM_HatchLetters)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
