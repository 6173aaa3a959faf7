// The trapping command in the arthost program on documents of each colour
// model: the host traps only a CMYK document, so the command works in CMYK
// and the document keeps the model it had.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAnswers = fs::path(TRV_FIXTURES_DIR) / "marks" / "answers-trapping.json";

// Three stacked squares, cyan under magenta under black, in the given model.
std::string Stacked(const std::string& model) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1"
     width="300pt" height="200pt" viewBox="0 0 300 200" ah:colorModel=")" +
           model + R"(">
  <g ah:layer="1" ah:title="Layer 1">
    <rect x="0" y="50" width="100" height="100" fill="#00ffff"/>
    <rect x="60" y="50" width="100" height="100" fill="#ff00ff"/>
    <rect x="120" y="50" width="100" height="100" fill="#000000"/>
  </g>
</svg>
)";
}

// arthost on `open` with everything selected, the menus run with the answers,
// saved to `save`; the alerts it showed.
std::string RunArtHost(const trvtest::TempDir& dir, const fs::path& open, const std::vector<std::string>& menus,
                       const fs::path& save) {
    const fs::path alerts = dir / "alerts.txt";
    std::vector<std::string> args = {trvtest::ArtHostProgram(),
                                     "--alerts",
                                     alerts.string(),
                                     "--pref",
                                     "VersionNumber=string:5.10",
                                     "--pref",
                                     "Setup=true",
                                     "--open",
                                     open.string(),
                                     "--select",
                                     "all"};
    for (const std::string& m : menus) args.insert(args.end(), {"--menu", m});
    if (!menus.empty()) args.insert(args.end(), {"--answers", kAnswers.string()});
    args.insert(args.end(), {"--save", save.string()});
    EXPECT_TRUE(trvtest::SpawnAndWait(std::move(args), dir / "output.txt", dir / "home"));
    return trvtest::Slurp(alerts);
}

TEST(TrappingArtHost, TrapsInEveryColourModelAndKeepsTheDocumentsModel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (trvtest::ArtHostProgram().empty()) GTEST_SKIP() << "build arthost";
    for (const char* model : {"cmyk", "rgb", "gray"}) {
        SCOPED_TRACE(model);
        trvtest::TempDir dir;
        const fs::path doc = dir / "stacked.svg", original = dir / "original.svg", trapped = dir / "trapped.svg";
        std::ofstream(doc) << Stacked(model);
        ASSERT_EQ(RunArtHost(dir, doc, {}, original), "");
        EXPECT_EQ(RunArtHost(dir, doc, {"Trevani Filter Trapping"}, trapped), "") << trvtest::Slurp(dir / "output.txt");
        const std::string saved = trvtest::Slurp(trapped);
        EXPECT_NE(saved, trvtest::Slurp(original)) << "the colours grew under each other";
        EXPECT_NE(saved.find(std::string("ah:colorModel=\"") + model + "\""), std::string::npos) << saved;
    }
}

// The stacked squares with a cut line around them: a stroked shape without a fill.
std::string WithCutLine() {
    std::string doc = Stacked("cmyk");
    doc.insert(doc.find("  </g>"), R"(    <rect x="-10" y="40" width="240" height="120" fill="none" stroke="#ff00ff"/>
)");
    return doc;
}

// Trapping on `open` with these answers, in the home folder `home`; the alerts.
std::string Trap(const trvtest::TempDir& dir, const fs::path& home, const fs::path& open, const std::string& answers,
                 const fs::path& save) {
    const fs::path alerts = dir / "alerts.txt", answersFile = dir / "answers.json";
    std::ofstream(answersFile) << R"({"dialogs": [{"question": "<kTrapStrokeCautionMsg>", "answer": "yes"}, )"
                               << answers << "]}";
    std::vector<std::string> args = {trvtest::ArtHostProgram(),
                                     "--alerts",
                                     alerts.string(),
                                     "--pref",
                                     "VersionNumber=string:5.10",
                                     "--pref",
                                     "Setup=true",
                                     "--open",
                                     open.string(),
                                     "--select",
                                     "all",
                                     "--menu",
                                     "Trevani Filter Trapping",
                                     "--answers",
                                     answersFile.string(),
                                     "--save",
                                     save.string()};
    EXPECT_TRUE(trvtest::SpawnAndWait(std::move(args), dir / "output.txt", home));
    return trvtest::Slurp(alerts);
}

// Trapping deletes the shapes without a fill: a caution says so first, its
// Cancel leaves the document as it was, and once its box is ticked it is
// not shown again.
TEST(TrappingArtHost, TellsBeforeItDeletesShapesWithoutAFill) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (trvtest::ArtHostProgram().empty()) GTEST_SKIP() << "build arthost";
    trvtest::TempDir dir;
    const fs::path doc = dir / "cut-line.svg", original = dir / "original.svg", out = dir / "out.svg";
    std::ofstream(doc) << WithCutLine();
    ASSERT_EQ(RunArtHost(dir, doc, {}, original), "");
    const std::string kCaution = R"({"dialog": "Trevani Caution2 Dialog", "id": 16057, )";
    const std::string kTrapping = R"({"dialog": "Trevani Trapping Dialog", "id": 16062, "end": 1})";

    const fs::path cancelled = dir / "home-cancelled";
    EXPECT_EQ(Trap(dir, cancelled, doc, kCaution + R"("end": 2})", out), "") << trvtest::Slurp(dir / "output.txt");
    EXPECT_EQ(trvtest::Slurp(out), trvtest::Slurp(original)) << "nothing deleted, nothing trapped";

    const fs::path ticked = dir / "home-ticked";
    EXPECT_EQ(
        Trap(dir, ticked, doc, kCaution + R"("items": [{"item": 4, "checked": true}], "end": 1}, )" + kTrapping, out),
        "")
        << trvtest::Slurp(dir / "output.txt");
    const std::string trapped = trvtest::Slurp(out);
    EXPECT_NE(trapped, trvtest::Slurp(original));
    EXPECT_EQ(trapped.find("fill=\"none\""), std::string::npos) << "the cut line went, as the caution said";
    // Not asked again: an answer for it would now meet the trapping dialog.
    EXPECT_EQ(Trap(dir, ticked, doc, kTrapping, out), "") << trvtest::Slurp(dir / "output.txt");
}

}  // namespace
