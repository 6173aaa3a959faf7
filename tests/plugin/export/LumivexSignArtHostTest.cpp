// The RIP export of the example sign in the arthost program, on the shipped
// print-and-cut model: the sign's cut contour stands on a non-printing layer
// of its own, which the export's preparation empties, and still the print
// and the cut file declare one box, the job's output bounds, so the workflow
// lays one over the other.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string BoxOf(const std::string& eps) {
    const size_t at = eps.find("\n%%HiResBoundingBox: ");
    if (at == std::string::npos) return {};
    const size_t from = at + 21;
    return eps.substr(from, eps.find('\n', from) - from);
}

TEST(LumivexSignArtHost, ThePrintAndTheCutFileDeclareTheJobsBounds) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (trvtest::ArtHostProgram().empty()) GTEST_SKIP() << "build arthost";
    trvtest::TempDir dir;
    const fs::path hot = dir / "hot", answers = dir / "answers.json", alerts = dir / "alerts.txt";
    fs::create_directory(hot);
    std::ofstream(answers) << R"({"dialogs": [{"dialog": "Trevani Lumivex Output Dialog", "id": 16073,
        "items": [{"item": 8, "text": ")"
                           << hot.string() << R"("}], "end": 4}]})";
    // The print-and-cut model is offered in Japanese only.
    std::vector<std::string> args = {trvtest::ArtHostProgram(),
                                     "--language",
                                     "ja",
                                     "--alerts",
                                     alerts.string(),
                                     "--pref",
                                     "VersionNumber=string:5.10",
                                     "--pref",
                                     "Setup=true",
                                     "--pref",
                                     "Plotter=string:<kVR4Series>",
                                     "--pref",
                                     "Command=string:<ZRL-IIc>",
                                     "--open",
                                     std::string(TRV_SOURCE_DIR) + "/examples/sign.svg",
                                     "--answers",
                                     answers.string(),
                                     "--menu",
                                     "Trevani Lumivex Output"};
    ASSERT_TRUE(trvtest::SpawnAndWait(std::move(args), dir / "output.txt", dir / "home"));
    EXPECT_EQ(trvtest::Slurp(alerts), "") << trvtest::Slurp(dir / "output.txt");
    std::string print, cut, names;
    for (const auto& e : fs::directory_iterator(hot)) {
        names += e.path().filename().string() + " ";
        if (e.path().extension() == ".tvrpps") print = trvtest::Slurp(e.path());
        if (e.path().extension() == ".tvrcps") cut = trvtest::Slurp(e.path());
    }
    ASSERT_FALSE(print.empty()) << trvtest::Slurp(dir / "output.txt");
    ASSERT_FALSE(cut.empty()) << names << trvtest::Slurp(dir / "output.txt");
    // The panel's print bounds and the contour's cut bounds, each half a
    // millimetre round: the contour reaches furthest on every side.
    EXPECT_EQ(BoxOf(print), "6.5827 6.5827 393.4173 193.4173") << print.substr(0, 600);
    EXPECT_EQ(BoxOf(cut), BoxOf(print)) << cut.substr(0, 600);
}

}  // namespace
