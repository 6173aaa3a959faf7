// The host's bounds of one layer's group of many paths (rectangles and
// curved paths), as the plot asks them: each path alone once, then the whole
// group again and again (a path's box is kept until its segments are written),
// and the group after every path was written (each box measured afresh).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "AIArt.h"
#include "AIPath.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "host_shapes.h"

namespace {

// Each path: two curves, closed
const char* const kPathTail = "c 0.2 0.5 0.5 0.5 0.8 0 c 0 -0.3 -0.6 -0.4 -0.8 0 z";

struct Shapes {
    explicit Shapes(int count) : file(makeShapes(count, "bounds", kPathTail)), host(options(file)) {
        std::string error;
        if (!host.openDocument(file, error)) return;
        art = host.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        paths = host.suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        group = reinterpret_cast<AIArtHandle>(host.document()->layers().front()->d.root);
        for (const arthost::ArtRecord* c = host.document()->layers().front()->d.root->d.firstChild(); c; c = c->d.next)
            for (const arthost::ArtRecord* p = c; p; p = p->d.firstChild())
                if (p->d.type == kPathArt)
                    members.push_back(reinterpret_cast<AIArtHandle>(const_cast<arthost::ArtRecord*>(p)));
    }
    ~Shapes() {
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + ".prefs");
    }
    static arthost::Host::Options options(const std::filesystem::path& file) {
        arthost::Host::Options o;
        o.prefsFile = file.string() + ".prefs";
        return o;
    }
    std::filesystem::path file;
    arthost::Host host;
    const AIArtSuite* art = nullptr;
    const AIPathSuite* paths = nullptr;
    AIArtHandle group = nullptr;
    std::vector<AIArtHandle> members;
};

void BM_GroupBoundsKept(benchmark::State& state) {
    Shapes s(static_cast<int>(state.range(0)));
    if (!s.art || s.members.empty()) return state.SkipWithError("no paths");
    AIRealRect r{};
    for (AIArtHandle p : s.members) s.art->GetArtBounds(p, &r);
    for (auto _ : state) {
        s.art->GetArtBounds(s.group, &r);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroupBoundsKept)->Arg(10000)->Arg(100000);

void BM_GroupBoundsAfterWrites(benchmark::State& state) {
    Shapes s(static_cast<int>(state.range(0)));
    if (!s.art || s.members.empty()) return state.SkipWithError("no paths");
    AIRealRect r{};
    AIPathSegment first{};
    for (auto _ : state) {
        state.PauseTiming();
        for (AIArtHandle p : s.members) {
            if (s.paths->GetPathSegments(p, 0, 1, &first) != kNoErr ||
                s.paths->SetPathSegments(p, 0, 1, &first) != kNoErr)
                return state.SkipWithError("write refused");
        }
        state.ResumeTiming();
        s.art->GetArtBounds(s.group, &r);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroupBoundsAfterWrites)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
