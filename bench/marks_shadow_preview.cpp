// One update of the shadow dialog's preview for 1,000 letters: the user typed
// a new offset, so the shadow is recoloured and moved (with the side faces of
// a box shadow) and the host draws shadow, faces and artwork into the
// preview's port. A user types into the dialog, so one update must stay far
// below a visible stall (about a tenth of a second).
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "marks/ShadowTool.h"

#include <AIArt.h>
#include <AIBlendStyle.h>
#include <AIColorConversion.h>
#include <AIDocument.h>
#include <AIDrawArt.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AITransformArt.h>
#include <ArtHost.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int32_t kPreviewWidth = 554, kPreviewHeight = 434;

// A letter-sized shape with straight and curved sides, 12 x 16 pt, at (x, y).
void AddLetter(AIArtHandle group, double x, double y) {
    AIArtHandle path = nullptr;
    sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, group, &path);
    const AIPathSegment s[4] = {{{x, y}, {x, y}, {x, y}, 1},
                                {{x + 12, y}, {x + 12, y}, {x + 18, y + 4}, 0},
                                {{x + 12, y + 16}, {x + 18, y + 12}, {x + 12, y + 16}, 0},
                                {{x, y + 16}, {x, y + 16}, {x, y + 16}, 1}};
    sAIPath->InsertPathSegments(path, 0, 4, s);
    sAIPath->SetPathClosed(path, true);
    AIPathStyle style{};
    style.fillPaint = true;
    style.fill.color.kind = kThreeColor;
    style.fill.color.c.rgb = AIThreeColorStyle{0.8f, 0.1f, 0.1f};
    style.stroke.color.kind = kNoneColor;
    static_cast<const AIPathStyleSuite*>(sAIPathStyle)->SetPathStyle(path, &style);
}

void BM_ShadowPreviewUpdate(benchmark::State& state) {
    char templ[] = "/tmp/trvbench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(templ);
    setenv("HOME", folder.c_str(), 1);
    auto host = std::make_unique<arthost::Host>();
    host->newDocument(2000, 2000);
    sSPBasic = host->basicSuite();
    sAIArt = host->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    sAIPath = host->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
    sAIDocument = host->suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
    sAIPathStyle = host->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
    sAITransformArt = host->suite(kAITransformArtSuite, kAITransformArtSuiteVersion);
    sAIColorConversion = host->suite(kAIColorConversionSuite, kAIColorConversionSuiteVersion);
    sAIBlendStyle = host->suite(kAIBlendStyleSuite, kAIBlendStyleSuiteVersion);
    sAIDrawArt = host->suite(kAIDrawArtSuite, kAIDrawArtSuiteVersion);
    auto globals = std::make_unique<Globals>();
    g = globals.get();
    InitGlobal(*g);
    g->ShadowFunction = static_cast<int32_t>(state.range(0));

    AIArtHandle object = nullptr;
    sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &object);
    for (int i = 0; i < 1000; ++i) AddLetter(object, 20 * (i % 50), 20 * (i / 50));
    gShadow = ShadowCommandState{};
    if (BuildShadowGroups(object) != 0) {
        state.SkipWithError("the shadow groups could not be made");
        return;
    }
    sAIArt->GetArtBounds(object, &gShadow.originalBounds);
    const PreviewPlacement place =
        PreviewPlacementFor(gShadow.originalBounds, kPreviewWidth - 1, kPreviewHeight - 1, 0.4f);
    const auto* draw = static_cast<const AIDrawArtSuite*>(sAIDrawArt);
    AIDrawArtPortRef port = nullptr;
    draw->NewPort(kPreviewWidth, kPreviewHeight, &port);
    float offset = 0;
    for (auto _ : state) {
        offset += 1;  // each keystroke a new value
        g->ShadowWidthOffset = g->ShadowHeightOffset = offset;
        if (MoveShadow() != 0) {
            state.SkipWithError("the shadow did not move");
            break;
        }
        AIDrawArtData data{};
        data.version = kAIDrawArtVersion;
        data.flags = kAIDrawArtPreviewMask;
        data.type = kAIDrawArtPortOutput;
        data.port = port;
        data.matrix = PreviewDrawMatrix(place, gShadow.originalBounds);
        draw->BeginDrawArt(&data, kAIDrawArtDisplayConversion);
        for (AIArtHandle a : {gShadow.shadowGroupArt, gShadow.persGroupArt, object}) {
            data.art = a;
            draw->DrawArt(&data);
        }
        draw->EndDrawArt(&data);
        const unsigned char* pixels = nullptr;
        int32_t rowBytes = 0;
        draw->GetPortPixels(port, &pixels, &rowBytes);
        benchmark::DoNotOptimize(pixels);
    }
    draw->DisposePort(port);
    gShadow = ShadowCommandState{};
    host.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace

// Drop shadow (the outline moved) and box shadow (with 1,000 x 12 side faces).
BENCHMARK(BM_ShadowPreviewUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
