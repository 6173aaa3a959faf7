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

}  // namespace
