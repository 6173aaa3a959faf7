// The stand-in host and settings the plot benchmarks run in: a private home
// and temporary folder, the plug-in's suite pointers bound to the host, and a
// collected document of n squares spread over the sheet.
#pragma once

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/ArtControl.h"
#include "plot/ArtSort.h"
#include "plot/JobState.h"
#include "plot/PassCollection.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AICustomColor.h>
#include <AIFolders.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathConstruction.h>
#include <AIPathStyle.h>
#include <AIRealBezier.h>
#include <AITag.h>
#include <AIUser.h>
#include <ArtHost.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class PlotBenchEnvironment {
  public:
    PlotBenchEnvironment() {
        char templ[] = "/tmp/trvbench-XXXXXX";
        folder_ = mkdtemp(templ);
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(v, folder_.c_str(), 1);
        setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
        std::filesystem::create_directories(folder_ / "tmp");
        host_ = std::make_unique<arthost::Host>();
        host_->newDocument();
        sSPBasic = host_->basicSuite();
        sAIArt = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        sAILayer = host_->suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        sAIPath = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        sAIDocument = host_->suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
        sAINotifier = host_->suiteAs<AINotifierSuite>(kAINotifierSuite, kAINotifierSuiteVersion);
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        sAIFolders = host_->suiteAs<AIFoldersSuite>(kAIFoldersSuite, kAIFoldersSuiteVersion);
        sAIArtSet = host_->suite(kAIArtSetSuite, kAIArtSetSuiteVersion);
        sAIRealBezier = host_->suite(kAIRealBezierSuite, kAIRealBezierSuiteVersion);
        sAIPathConstruction = host_->suite(kAIPathConstructionSuite, kAIPathConstructionSuiteVersion);
        sAIPathStyle = host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
        sAITag = host_->suite(kAITagSuite, kAITagSuiteVersion);
        sAICustomColor = host_->suite(kAICustomColorSuite, kAICustomColorSuiteVersion);
        globals_ = std::make_unique<Globals>();
        g = globals_.get();
        InitGlobal(*g);
        g->HostMajorVersion = 29;
    }
    ~PlotBenchEnvironment() {
        if (work_ != nullptr) {
            sAILayer->DeleteLayer(work_);
            SetWorkLayer(nullptr);
        }
        g->LayerTable = nullptr;
        g->LayerTableCount = 0;
        g = nullptr;
        sSPBasic = nullptr;
        host_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The sort list of the collected document (m: document to plotter), made
    // with the work layer the plot makes; both are gone with the environment.
    bool ListSortData(const AIRealMatrix& m) {
        if (sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &work_) != kNoErr) return false;
        SetWorkLayer(work_);
        return SetSortData(&m, list_) == 0;
    }
    SortList& sortList() { return list_; }

    // A collected document: one layer entry, switched on, whose group holds n
    // 5-pt squares on a grid over 1000 x 1500 mm, listed in a scrambled order so
    // that the collection order is not the cutting order.
    // packed: n 0.5-pt squares jittered (fixed seed) into one 140-pt square, one sort block.
    bool CollectSquares(int n, bool packed = false) {
        AILayerHandle layer = nullptr;
        AIArtHandle root = nullptr, group = nullptr;
        if (sAILayer->GetNthLayer(0, &layer) != kNoErr || sAIArt->GetFirstArtOfLayer(layer, &root) != kNoErr ||
            sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, root, &group) != kNoErr)
            return false;
        int side = 1;
        while (side * side < n) ++side;
        const double stepX = packed ? 140.0 / side : 2800.0 / side, stepY = packed ? 140.0 / side : 4200.0 / side;
        const double size = packed ? stepX * 0.7 : 5;
        uint64_t seed = 31;
        auto jitter = [&] {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            return packed ? static_cast<double>(seed >> 11) / 9007199254740992.0 * (stepX - size) : 0.0;
        };
        paths_.assign(static_cast<size_t>(n), PathTableFormat{});
        for (int i = 0; i < n; ++i) {
            const int k = static_cast<int>((static_cast<long long>(i) * 7919) % n);
            const double x = 10 + (k % side) * stepX + jitter(), y = 10 + (k / side) * stepY + jitter();
            const AIRealPoint corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
            AIPathSegment segments[4];
            for (int c = 0; c < 4; ++c) segments[c] = AIPathSegment{corners[c], corners[c], corners[c], 1};
            AIArtHandle art = nullptr;
            if (sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &art) != kNoErr ||
                sAIPath->InsertPathSegments(art, 0, 4, segments) != kNoErr ||
                sAIPath->SetPathClosed(art, true) != kNoErr)
                return false;
            paths_[static_cast<size_t>(i)].art = art;
        }
        entry_.on = 1;
        entry_.group = group;
        entry_.paths = paths_.data();
        entry_.pathCount = n;
        g->LayerTable = &entry_;
        g->LayerTableCount = 1;
        g->Separation = 1;
        return true;
    }

    arthost::Host& host() { return *host_; }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<arthost::Host> host_;
    AILayerHandle work_ = nullptr;
    SortList list_;
    std::unique_ptr<Globals> globals_;
    std::vector<PathTableFormat> paths_;
    LayerTableFormat entry_;
};
