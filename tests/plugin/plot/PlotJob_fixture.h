// The stand-in host of PlotHostFixture with what the plot pipeline needs on
// top: the folders suite, factory settings, a clean job state and progress
// window, and helpers that build paths and read the files a job leaves behind.
#pragma once

#include "PlotHostFixture.h"
#include "plot/ArtSort.h"
#include "plot/FileOutput.h"
#include "plot/JobState.h"
#include "core/PlotProgress.h"
#include "plot/SpoolFile.h"

#include <AIFolders.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs each plot test from a known global state. SetUp builds the base host first, because the
// folders suite is fetched from it, then resets the globals and job options that the helpers and
// the plot code share. TearDown undoes this in reverse, with the base last. A derived fixture
// should call this SetUp before changing any setting, or its changes are overwritten.
class PlotJobFixture : public PlotHostFixture {
  protected:
    void SetUp() override {
        PlotHostFixture::SetUp();
        // The suite pointer is global, so the earlier value is kept for TearDown to put back.
        savedFolders_ = sAIFolders;
        sAIFolders = host_->suiteAs<AIFoldersSuite>(kAIFoldersSuite, kAIFoldersSuiteVersion);
        ASSERT_NE(sAIFolders, nullptr);
        InitGlobal(*g);
        g->HostMajorVersion = 29;
        gPlotJob = PlotJobOptions{};
        gPlotJob.SheetWidth = 3685.0393f;
        gPlotJob.SheetHeight = 5669.2915f;
        SetPlotterOrigin(AIRealPoint{0, 0});
        ResetPlotProgress();
    }
    void TearDown() override {
        // A test may end with the spool or output still open, so both are closed before the job
        // options are reset.
        CloseSpoolFile();
        AbortFileOutFile();
        gPlotJob = PlotJobOptions{};
        sAIFolders = savedFolders_;
        PlotHostFixture::TearDown();
    }

    // A path of straight segments in the first layer.
    AIArtHandle MakePath(const std::vector<AIRealPoint>& points, bool closed) {
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, Root(0), &art), kNoErr);
        std::vector<AIPathSegment> segments;
        // Both direction points sit on the anchor, which makes every segment straight.
        for (const AIRealPoint& p : points) segments.push_back(AIPathSegment{p, p, p, 1});
        EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, static_cast<int32_t>(segments.size()), segments.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(art, closed), kNoErr);
        return art;
    }
    AIArtHandle MakeSquare(double left, double bottom, double size) {
        // Corners run counterclockwise from the lower left: (10, 20) with size 5 gives (10,20),
        // (15,20), (15,25), (10,25), and closing adds the fourth side.
        return MakePath({{left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}},
                        true);
    }
    AIRealPoint Anchor(AIArtHandle art, int32_t segment) {
        AIPathSegment s{};
        EXPECT_EQ(sAIPath->GetPathSegments(art, segment, 1, &s), kNoErr);
        return s.p;
    }

    std::filesystem::path TempFolder() const { return home_->path() / "tmp" / "arthost"; }
    static std::string ReadFile(const std::filesystem::path& path) {
        // Binary mode keeps line ends byte for byte. A file that can't be opened reads as an empty
        // string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int32_t LayerCount() {
        int32_t count = 0;
        sAILayer->CountLayers(&count);
        return count;
    }

    static AIRealMatrix Identity() { return AIRealMatrix{1, 0, 0, 1, 0, 0}; }

    const AIFoldersSuite* savedFolders_ = nullptr;
};
