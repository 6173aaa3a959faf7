// The output file of a plot job: where it goes, and that only a finished job
// leaves one.
#include "PlotJob_fixture.h"
#include "plot/FileOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FileOutputTest : public PlotJobFixture {
 protected:
  size_t FilesIn(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
  }
};

TEST_F(FileOutputTest, ChosenFileAppearsWhenTheJobFinishes) {
  const std::filesystem::path folder = home_->path() / "out";
  std::filesystem::create_directories(folder);
  const std::filesystem::path out = folder / "QVCommand.dat";
  host_->queueFileDialog(out.string());
  ASSERT_EQ(OpenFileOutFile(nullptr), 0);
  EXPECT_EQ(WriteFileOutFile(4, "IN;\n"), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  ASSERT_EQ(CloseFileOutFile(), 0);
  EXPECT_EQ(ReadFile(out), "IN;\n");
  EXPECT_EQ(FilesIn(folder), 1u);
  EXPECT_EQ(WriteFileOutFile(1, "x"), 28682);
}

TEST_F(FileOutputTest, AbortedJobKeepsTheOldFile) {
  const std::filesystem::path out = home_->path() / "QVCommand.dat";
  std::ofstream(out) << "old";
  host_->queueFileDialog(out.string());
  ASSERT_EQ(OpenFileOutFile(nullptr), 0);
  EXPECT_EQ(WriteFileOutFile(3, "new"), 0);
  AbortFileOutFile();
  EXPECT_EQ(ReadFile(out), "old");
  for (const auto& e : std::filesystem::directory_iterator(home_->path()))
    EXPECT_EQ(e.path().filename().string().find("QVCommand.dat."), std::string::npos) << e.path();
}

TEST_F(FileOutputTest, FailuresOfOpening) {
  // No folder of that name: nothing is created anywhere.
  host_->queueFileDialog((home_->path() / "missing" / "o.dat").string());
  EXPECT_EQ(OpenFileOutFile(nullptr), 28682);
  EXPECT_FALSE(std::filesystem::exists(home_->path() / "missing"));
  EXPECT_FALSE(IsFileOutOpen());
  // The save dialog cancelled.
  EXPECT_EQ(OpenFileOutFile(nullptr), 28679);
}

TEST_F(FileOutputTest, PreviewGoesToTheTemporaryFolder) {
  gPlotJob.CutPreview = true;
  ASSERT_EQ(OpenFileOutFile(nullptr), 0);
  EXPECT_EQ(WriteFileOutFile(2, "PU"), 0);
  ASSERT_EQ(CloseFileOutFile(), 0);
  const std::filesystem::path preview = TempFolder() / "TrevaniPreviewSpool.tmp";
  EXPECT_EQ(std::filesystem::path(gPlotJob.OutputPath), preview);
  EXPECT_EQ(ReadFile(preview), "PU");
}

TEST_F(FileOutputTest, IdCutPathOnlyOnModelsWithIdCutAndOnlyOnce) {
  const std::filesystem::path idcut = home_->path() / "job.tvrzrl";
  const std::filesystem::path chosen = home_->path() / "chosen.dat";
  ASSERT_EQ(SetOutputCutCmdFilePath(idcut.c_str()), 0);
  host_->queueFileDialog(chosen.string());
  ASSERT_EQ(OpenFileOutFile(nullptr), 0);  // no ID cut on this model: the dialog
  ASSERT_EQ(CloseFileOutFile(), 0);
  EXPECT_TRUE(std::filesystem::exists(chosen));

  g->Model.Function.IDCut = true;
  ASSERT_EQ(SetOutputCutCmdFilePath(idcut.c_str()), 0);
  ASSERT_EQ(OpenFileOutFile(nullptr), 0);
  ASSERT_EQ(CloseFileOutFile(), 0);
  EXPECT_TRUE(std::filesystem::exists(idcut));
  EXPECT_STREQ(GetOutputCutCmdFilePath(), "");
  // The next job asks again.
  EXPECT_EQ(OpenFileOutFile(nullptr), 28679);
}

TEST_F(FileOutputTest, OverlongIdCutPathIsRefusedNotCut) {
  const std::string longPath(2000, 'a');
  EXPECT_EQ(SetOutputCutCmdFilePath(longPath.c_str()), 28682);
  EXPECT_STREQ(GetOutputCutCmdFilePath(), "");
}

}  // namespace
