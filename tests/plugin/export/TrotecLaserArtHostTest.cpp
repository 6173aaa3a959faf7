// The laser export in the arthost program, on the shipped laser model: in
// laser mode the cut file is written from the document in RGB (its process
// colours as RGB), and the document keeps its own colour model.
#include "ExportDocuments.h"
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the export in a separate process, so everything is judged from what that process leaves
// behind: the alerts file, the UniDrive folder and the saved copy of the document.
TEST(TrotecLaserArtHost, TheCutFileIsWrittenInRgbAndTheDocumentKeepsItsModel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (trvtest::ArtHostProgram().empty()) GTEST_SKIP() << "build arthost";
    trvtest::TempDir dir;
    const fs::path doc = exporttest::WriteExportDocument(dir.path(), "laser.svg");
    const fs::path uniDrive = dir / "unidrive", saved = dir / "saved.svg", answers = dir / "answers.json";
    fs::create_directory(uniDrive);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program is started and reads it. Item 12 is the UniDrive folder's field and 4 the
    // Output button, the same numbers the fixture tests of this export use.
    std::ofstream(answers) << R"({"dialogs": [{"dialog": "TrotecLaser Output Dialog", "id": 16080,
        "items": [{"item": 12, "text": ")"
                           << uniDrive.string() << R"("}], "end": 4}]})";
    const fs::path alerts = dir / "alerts.txt";
    std::vector<std::string> args = {trvtest::ArtHostProgram(),
                                     "--alerts",
                                     alerts.string(),
                                     "--pref",
                                     "VersionNumber=string:5.10",
                                     "--pref",
                                     "Setup=true",
                                     "--pref",
                                     "Plotter=string:<kBOSWSeries>",
                                     "--pref",
                                     "Command=string:<Trotec_HP-GL>",
                                     "--open",
                                     doc.string(),
                                     "--answers",
                                     answers.string(),
                                     "--menu",
                                     "Trevani TrotecLaser Output",
                                     "--save",
                                     saved.string()};
    ASSERT_TRUE(trvtest::SpawnAndWait(std::move(args), dir / "output.txt", dir / "home"));
    EXPECT_EQ(trvtest::Slurp(alerts), "") << trvtest::Slurp(dir / "output.txt");
    // All files are collected, so that a second one fails the count, and the assertion on the size
    // must stand before `files[0]` is read.
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(uniDrive)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << trvtest::Slurp(dir / "output.txt");
    const std::string cut = trvtest::Slurp(files[0]);
    // One four-colour operator anywhere would mean that some colour escaped the conversion. The
    // path checked next shows the conversion at work: with all four components at 0 there is no
    // ink, which is white, "1 1 1" in RGB.
    EXPECT_EQ(cut.find("setcmykcolor"), std::string::npos) << cut;
    // The job's bounds, four-colour with all components 0, as RGB.
    EXPECT_NE(cut.find("20 80 m\n20 160 l\n250 160 l\n250 80 l\n20 80 l\nh\n0.002 setlinewidth 0 setlinecap 0 "
                       "setlinejoin 4 setmiterlimit [] 0 setdash\n1 1 1 setrgbcolor\nstroke\n"),
              std::string::npos)
        << cut;
    // Read from the copy saved by the program, this shows that RGB was only used for the writing
    // of the cut file and did not stay in the document.
    EXPECT_NE(trvtest::Slurp(saved).find("ah:colorModel=\"cmyk\""), std::string::npos);
}

}  // namespace
