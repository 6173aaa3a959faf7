// Job header and trailer of one pass, sent into the output file.
#include "PlotJob_fixture.h"
#include "plot/JobSend.h"
#include "plot/PlotCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class JobSendTest : public PlotJobFixture {
 protected:
  // The bytes of one pass without paths, sent with the settings set.
  std::string Sent() {
    gPlotJob.FileOutput = true;
    const std::filesystem::path out = home_->path() / "pass.dat";
    host_->queueFileDialog(out.string());
    EXPECT_EQ(OpenFileOutFile(nullptr), 0);
    sNumberOfPath = 0;
    const AIRealMatrix m = Identity();
    EXPECT_EQ(PlotArt(&m), 0);
    EXPECT_EQ(CloseFileOutFile(), 0);
    return ReadFile(out);
  }
};

TEST_F(JobSendTest, HeaderAndTrailerRows) {
  using namespace std::literals;
  const struct {
    const char* name;
    void (*set)(Globals&);
    std::string expected;
  } cases[] = {
      {"plain roll cutter", [](Globals&) {}, "IN;IP0,0,1,1;"},
      {"print-and-cut start and end around the job",
       [](Globals& b) { b.Model.Attribute.PrintCut = true; },
       "GT\x01\x80"s "IN;IP0,0,1,1;" "GT\x01\x00"s},
      {"auto remote before the initialisation",
       [](Globals& b) { b.Model.Attribute.AutoRemote = true; },
       std::string(commandTbl[68 * 5].data(), commandTbl[68 * 5].size()) + "IN;IP0,0,1,1;"},
      {"auto cut switches and end",
       [](Globals& b) {
         b.Model.OutputOption.AutoCut = true;
         b.Model.OutputOption.DetailCut = true;
         b.AutoCut = true;
         b.AutoCutLineCut = true;
       },
       "IN;IP0,0,1,1;JA1,1;JE;"},
      {"sheet feed by the object's height and position",
       [](Globals& b) {
         b.Model.OutputOption.SheetFeed = true;
         b.SheetFeed = true;
         b.ObjectVOrigin = 28.346457f;  // 10 mm
       },
       "IN;IP0,0,1,1;ZX20.00;"},
      {"vacuum on and off on the flatbed dialect",
       [](Globals& b) {
         std::strcpy(b.Command, "<ZRL-IIIc>");
         b.BeforeVacuumOn = true;
         b.AfterVacuumOff = true;
       },
       "IN;IP0,0,1,1;VC1,1;VC0,0;"},
      {"G-code program end", [](Globals& b) { std::strcpy(b.Command, "<G_Code>"); },
       "%\nT1\nG01 X0 Y0\nG04 P1.0\nM30\n%\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *g = Globals{};
    InitGlobal(*g);
    gPlotJob.ObjectHeight = 10 * 2.834645669f;  // 10 mm
    c.set(*g);
    EXPECT_EQ(Sent(), c.expected);
  }
}

TEST_F(JobSendTest, RegistrationMarksAreRefused) {
  g->PlotMode = 1;
  gPlotJob.FileOutput = true;
  host_->queueFileDialog((home_->path() / "marks.dat").string());
  ASSERT_EQ(OpenFileOutFile(nullptr), 0);
  const AIRealMatrix m = Identity();
  EXPECT_EQ(PlotArt(&m), 28713);
}

}  // namespace
