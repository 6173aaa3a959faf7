// The shadow and weeding commands in the arthost program, driven by answers
// files: the made art is saved tagged, a plot of the saved document cuts it,
// and the removal command gives back the document as it was, byte for byte.
#include "ArtworkToolDocuments.h"
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(TRV_FIXTURES_DIR) / "marks";
const fs::path kRunner = fs::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";

// arthost on `open` with everything selected, the menus run, saved to `save`;
// the alerts it showed.
std::string RunArtHost(const trvtest::TempDir& dir, const fs::path& open, std::vector<std::string> menus,
                       const std::string& answers, const fs::path& save) {
    const fs::path alerts = dir / "alerts.txt";
    std::vector<std::string> args = {trvtest::ArtHostProgram(),
                                     "--alerts",
                                     alerts.string(),
                                     "--pref",
                                     "VersionNumber=\"5.10\"",
                                     "--pref",
                                     "Setup=true",
                                     "--open",
                                     open.string(),
                                     "--select",
                                     "all"};
    for (const std::string& m : menus) args.insert(args.end(), {"--menu", m});
    if (!answers.empty()) args.insert(args.end(), {"--answers", (kFixtures / answers).string()});
    args.insert(args.end(), {"--save", save.string()});
    EXPECT_TRUE(trvtest::SpawnAndWait(std::move(args), dir / "output.txt", dir / "home"));
    return trvtest::Slurp(alerts);
}

// The cut strokes of a plot of the document: each begins with a pen-up move to a point.
int CutStrokes(const trvtest::TempDir& dir, const fs::path& doc) {
    const fs::path out = dir / "plot.dat";
    EXPECT_TRUE(trvtest::SpawnAndWait({kRunner.string(), "--open", doc.string(), "--out", out.string()},
                                      dir / "plot-log.txt", dir / "home"));
    const std::string text = trvtest::Slurp(out);
    int strokes = 0;
    for (size_t at = text.find("PU"); at != std::string::npos; at = text.find("PU", at + 2))
        if (at + 2 < text.size() && text[at + 2] != ';') ++strokes;
    return strokes;
}

TEST(ArtworkToolsArtHost, EachCommandIsCutAndItsRemovalGivesTheDocumentBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (trvtest::ArtHostProgram().empty() || !fs::exists(kRunner)) GTEST_SKIP() << "build arthost and plotrun";
    struct Case {
        const char* name;
        const char* make;
        const char* remove;
        const char* answers;
        const char* tag;
    };
    const Case cases[] = {
        {"box shadow", "Trevani Shadow", "Trevani Shadow Remove", "answers-shadow-box.json", "TavoroTrevaniShadowTag"},
        {"weeding by division", "Trevani Weed Tool", "Trevani Weed Remove", "answers-weed-divide.json",
         "TavoroTrevaniWeedTag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trvtest::TempDir dir;
        const fs::path original = dir / "original.svg", made = dir / "made.svg", back = dir / "back.svg";
        const fs::path letters = artworktool::WriteDocument(dir.path(), "ab-letters.svg");
        EXPECT_EQ(RunArtHost(dir, letters, {}, "", original), "");
        EXPECT_EQ(RunArtHost(dir, letters, {c.make}, c.answers, made), "");
        const std::string saved = trvtest::Slurp(made);
        EXPECT_NE(saved.find(c.tag), std::string::npos) << "the made art keeps its tag in the file";
        EXPECT_GT(CutStrokes(dir, made), CutStrokes(dir, original)) << "the plot cuts the new art";
        EXPECT_EQ(RunArtHost(dir, made, {c.remove}, "", back), "");
        EXPECT_EQ(trvtest::Slurp(back), trvtest::Slurp(original));
        // A second removal finds nothing and says so; the document stays.
        const fs::path again = dir / "again.svg";
        EXPECT_NE(RunArtHost(dir, back, {c.remove}, "", again), "");
        EXPECT_EQ(trvtest::Slurp(again), trvtest::Slurp(original));
    }
}

}  // namespace
