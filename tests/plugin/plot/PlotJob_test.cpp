// One plot job from collected artwork to the output file, and every way out
// of it leaving the document and the folders as they were.
#include "PlotJob_fixture.h"
#include "plot/ArtControl.h"
#include "plot/PlotJob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PlotJobTest : public PlotJobFixture {
 protected:
  void SetUp() override {
    PlotJobFixture::SetUp();
    g->Separation = 1;
    g->PlotSelectedOnly = true;
    std::strcpy(g->Command, "<ZRL-IIc>");
    gPlotJob.FileOutput = true;
    out_ = home_->path() / "QVCommand.dat";
  }
  void TearDown() override {
    DisposePathHandle();
    PlotJobFixture::TearDown();
  }
  void OpenSquare() {
    std::string error;
    ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/square10.svg", error)) << error;
    host_->selectAll(true);
  }
  // Collects the art as the plot dialog does and runs the job.
  int32_t Run(bool cancel = false) {
    EXPECT_EQ(MakePathSet(), 0);
    layersBefore_ = LayerCount();
    host_->setCancelRequested(cancel);
    return PlotProc(nullptr);
  }
  void ExpectNothingLeft() {
    EXPECT_EQ(LayerCount(), layersBefore_) << "the work layer stayed";
    EXPECT_EQ(GetWorkLayer(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(TempFolder() / "TrevaniSpool.tmp"));
    EXPECT_TRUE(sSortData.empty());
    // Nor the half-written output beside the chosen file.
    const std::string prefix = out_.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(out_.parent_path()))
      EXPECT_NE(entry.path().filename().string().rfind(prefix, 0), 0u) << entry.path();
  }
  std::filesystem::path out_;
  int32_t layersBefore_ = 0;
};

TEST_F(PlotJobTest, SquareToFile) {
  OpenSquare();
  host_->queueFileDialog(out_.string());
  ASSERT_EQ(Run(), 0);
  ExpectNothingLeft();
  const std::string text = ReadFile(out_);
  EXPECT_EQ(text.rfind("IN;IP0,0,1,1;", 0), 0u) << text;
  const size_t up = text.find_first_of("0123456789", text.find("PU")) - 2;
  ASSERT_NE(up, std::string::npos) << text;
  // One pen-up move, four draws back to the start, then the pen goes up.
  EXPECT_EQ(text.find("PD", 0), text.find("\nPD", up) + 1);
  size_t draws = 0;
  for (size_t at = text.find("\nPD"); at != std::string::npos; at = text.find("\nPD", at + 1)) ++draws;
  EXPECT_EQ(draws, 4u);
  const std::string start = text.substr(up + 2, text.find(';', up) - up - 2);
  const size_t lastDraw = text.rfind("\nPD");
  EXPECT_EQ(text.substr(lastDraw + 3, start.size()), start);
  EXPECT_NE(text.find("\nPU;\n", lastDraw), std::string::npos);
}

TEST_F(PlotJobTest, NothingSelectedEndsWithNoData) {
  host_->queueFileDialog(out_.string());
  EXPECT_EQ(Run(), 28692);
  ExpectNothingLeft();
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(PlotJobTest, UnwritableOutputLeavesNoFile) {
  OpenSquare();
  const std::filesystem::path bad = home_->path() / "no-such-folder" / "o.dat";
  host_->queueFileDialog(bad.string());
  EXPECT_EQ(Run(), 28682);
  ExpectNothingLeft();
  EXPECT_FALSE(std::filesystem::exists(bad.parent_path()));
}

TEST_F(PlotJobTest, CancelKeepsDocumentAndFolderAsTheyWere) {
  OpenSquare();
  AIArtHandle root = Root(0), path = nullptr;
  ASSERT_EQ(sAIArt->GetArtFirstChild(root, &path), kNoErr);
  const AIRealPoint first = Anchor(path, 0);
  std::ofstream(out_) << "previous job";
  host_->queueFileDialog(out_.string());
  EXPECT_EQ(Run(true), 28679);
  ExpectNothingLeft();
  EXPECT_EQ(ReadFile(out_), "previous job");
  EXPECT_EQ(Anchor(path, 0).h, first.h);
  EXPECT_EQ(Anchor(path, 0).v, first.v);
}

TEST_F(PlotJobTest, CancelWhileSortingLeavesNothingAndTheDocumentAlone) {
  std::string error;
  ASSERT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plot/two-squares.svg", error)) << error;
  host_->selectAll(true);
  g->ChangeCutStart = true;  // the sort would turn the starts of the copies
  std::vector<AIRealPoint> before;
  for (AIArtHandle art = nullptr;;) {
    if (art == nullptr)
      ASSERT_EQ(sAIArt->GetArtFirstChild(Root(0), &art), kNoErr);
    else
      ASSERT_EQ(sAIArt->GetArtSibling(art, &art), kNoErr);
    if (art == nullptr) break;
    before.push_back(Anchor(art, 0));
  }
  ASSERT_EQ(before.size(), 2u);
  host_->queueFileDialog(out_.string());
  EXPECT_EQ(Run(true), 28679);
  ExpectNothingLeft();
  EXPECT_FALSE(std::filesystem::exists(out_));
  AIArtHandle art = nullptr;
  ASSERT_EQ(sAIArt->GetArtFirstChild(Root(0), &art), kNoErr);
  for (const AIRealPoint& p : before) {
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(Anchor(art, 0).h, p.h);
    EXPECT_EQ(Anchor(art, 0).v, p.v);
    ASSERT_EQ(sAIArt->GetArtSibling(art, &art), kNoErr);
  }
}

TEST_F(PlotJobTest, SettingsOfLaterWorkAreRefusedNotWrittenWrong) {
  const struct {
    const char* name;
    void (*set)(Globals&);
  } cases[] = {
      {"tile separation", [](Globals& b) { b.Separation = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InitGlobal(*g);
    g->Separation = 1;
    g->PlotSelectedOnly = true;
    OpenSquare();
    c.set(*g);
    host_->queueFileDialog(out_.string());
    EXPECT_EQ(Run(), 28713);
    ExpectNothingLeft();
    EXPECT_FALSE(std::filesystem::exists(out_));
    DisposePathHandle();
  }
}

}  // namespace
