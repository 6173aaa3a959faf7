// The shadow and weeding commands in the arthost program, driven by answers
// files: the made art is saved tagged, a plot of the saved document cuts it,
// and the removal command gives back the document as it was, byte for byte;
// on generated sheets each command makes what it makes when the host cuts
// every shape against every other.
#include "ArtworkToolDocuments.h"
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Weeding the two-colour sign, whose cut lines lie on a layer of their own,
// puts the print artwork on the cut layer: a caution says so first, its
// Cancel leaves the document as it was, and once its box is ticked it is
// not shown again.
TEST(ArtworkToolsArtHost, WeedingTellsBeforeItMovesArtworkToAnotherLayer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (trvtest::ArtHostProgram().empty()) GTEST_SKIP() << "build arthost";
    trvtest::TempDir dir;
    const fs::path sign = fs::path(TRV_SOURCE_DIR) / "examples" / "sign-two-colours.svg";
    const fs::path original = dir / "original.svg", out = dir / "out.svg", answers = dir / "answers.json";
    ASSERT_EQ(RunArtHost(dir, sign, {}, "", original), "");
    auto weed = [&](const fs::path& home, const std::string& dialogs) {
        std::ofstream(answers) << R"({"dialogs": [)" << dialogs << "]}";
        const fs::path alerts = dir / "alerts.txt";
        EXPECT_TRUE(trvtest::SpawnAndWait(
            {trvtest::ArtHostProgram(), "--alerts", alerts.string(), "--pref", "VersionNumber=\"5.10\"", "--pref",
             "Setup=true", "--open", sign.string(), "--select", "all", "--menu", "Trevani Weed Tool", "--answers",
             answers.string(), "--save", out.string()},
            dir / "output.txt", home));
        return trvtest::Slurp(alerts);
    };
    const std::string kCaution = R"({"dialog": "Trevani Caution2 Dialog", "id": 16057, )";
    const std::string kWeed = R"({"question": "<kTrapStrokeCautionMsg>", "answer": "yes"},
                                 {"dialog": "Trevani Weed Tool Dialog", "id": 16069, "end": 3})";
    EXPECT_EQ(weed(dir / "home-cancelled", kCaution + R"("end": 2})"), "") << trvtest::Slurp(dir / "output.txt");
    EXPECT_EQ(trvtest::Slurp(out), trvtest::Slurp(original));
    EXPECT_EQ(weed(dir / "home-ticked", kCaution + R"("items": [{"item": 4, "checked": true}], "end": 1}, )" + kWeed),
              "")
        << trvtest::Slurp(dir / "output.txt");
    EXPECT_NE(trvtest::Slurp(out).find("TavoroTrevaniWeedTag"), std::string::npos);
    EXPECT_EQ(weed(dir / "home-ticked", kWeed), "") << trvtest::Slurp(dir / "output.txt");
}

// Weed Tool, Shadow (moved, and as a box with side faces) and Filter
// Trapping on sheets of filled shapes apart and overlapping: the saved
// document is the same, byte for byte, as with the host's plain clipping.
TEST(ArtworkToolsArtHost, OnGeneratedSheetsEachCommandMakesWhatThePlainClippingMakes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    const fs::path gridart = fs::path(TRV_BINARY_DIR) / "bin" / "trevani-gridart";
    if (trvtest::ArtHostProgram().empty() || !fs::exists(gridart)) GTEST_SKIP() << "build arthost and gridart";
    trvtest::TempDir dir;
    std::ofstream(dir / "answers-shadow-moved.json")
        << R"({"dialogs": [{"dialog": "Trevani Shadow Dialog", "id": 16070, "end": 3}]})";
    struct Command {
        const char* name;
        const char* menu;
        fs::path answers;
        // The box shadow's faces all touch: its plain clipping takes 11 s at
        // 100 shapes, too near a run's limit under the sanitizers.
        int mostShapes;
    };
    const Command commands[] = {
        {"weeding", "Trevani Weed Tool", kFixtures / "answers-weed-divide.json", 150},
        {"moved shadow", "Trevani Shadow", dir / "answers-shadow-moved.json", 150},
        {"box shadow", "Trevani Shadow", kFixtures / "answers-shadow-box.json", 49},
        {"trapping", "Trevani Filter Trapping", kFixtures / "answers-trapping.json", 150},
    };
    // The second overlapping sheet: traps reach darker shapes that meet each
    // other with bottoms at one height. On the sheet of seed 20 side faces
    // touch the union above them with bottoms at one height: joined into the
    // parts near them alone, in Clipper's own order of those bottoms, the box
    // shadow comes out otherwise than with the whole union. (Sheets where
    // the rings' order decides are merged in the host's own tests: their
    // plain clipping takes too long for a run here.)
    const std::vector<std::vector<std::string>> sheets = {{"150", "--filled"},
                                                          {"49", "--filled", "--seed", "5"},
                                                          {"49", "--filled", "--seed", "20"},
                                                          {"49", "--filled", "--overlap"},
                                                          {"49", "--filled", "--overlap", "--seed", "3"},
                                                          {"100", "--filled", "--seed", "9"}};
    for (const std::vector<std::string>& sheet : sheets) {
        const fs::path doc = dir / "sheet.svg";
        std::vector<std::string> generate = {gridart.string()};
        generate.insert(generate.end(), sheet.begin(), sheet.end());
        ASSERT_TRUE(trvtest::SpawnAndWait(generate, doc, dir / "home"));
        const fs::path opened = dir / "opened.svg";
        ASSERT_EQ(RunArtHost(dir, doc, {}, "", opened), "");
        for (const Command& c : commands) {
            if (std::stoi(sheet[0]) > c.mostShapes) continue;
            SCOPED_TRACE(testing::Message() << c.name << " on " << sheet[0] << " shapes " << sheet[1]
                                            << (sheet.size() > 2 ? " " + sheet[2] : ""));
            auto made = [&](const char* plain, const fs::path& save) {
                setenv("ARTHOST_WHOLE_SHEET_CLIPPING", plain, 1);
                const fs::path alerts = dir / "alerts.txt";
                EXPECT_TRUE(trvtest::SpawnAndWait(
                    {trvtest::ArtHostProgram(), "--alerts", alerts.string(), "--pref", "VersionNumber=\"5.10\"",
                     "--pref", "Setup=true", "--open", doc.string(), "--select", "all", "--menu", c.menu, "--answers",
                     c.answers.string(), "--save", save.string()},
                    dir / "output.txt", dir / "home"))
                    << trvtest::Slurp(dir / "output.txt");
                unsetenv("ARTHOST_WHOLE_SHEET_CLIPPING");
                EXPECT_EQ(trvtest::Slurp(alerts), "");
                return trvtest::Slurp(save);
            };
            const std::string near = made("0", dir / "near.svg"), plain = made("1", dir / "plain.svg");
            EXPECT_NE(near, trvtest::Slurp(opened)) << "the command made its art";
            EXPECT_TRUE(near == plain) << "the documents differ";
        }
    }
}

// Filter Trapping and the box shadow show their progress while the host
// cuts shape by shape, and its Cancel, pressed at any point of the command
// (after ever more askings of the cancel query), leaves the saved sheet as
// it was, without a word; pressed after the last asking, or never, the
// command makes the same document.
TEST(ArtworkToolsArtHost, ACancelInTheProgressLeavesTheSheetAsItWas) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    const fs::path gridart = fs::path(TRV_BINARY_DIR) / "bin" / "trevani-gridart";
    if (trvtest::ArtHostProgram().empty() || !fs::exists(gridart)) GTEST_SKIP() << "build arthost and gridart";
    struct Command {
        const char* name;
        const char* menu;
        const char* answers;
        std::vector<std::string> sheet;
    };
    const Command commands[] = {
        {"trapping", "Trevani Filter Trapping", "answers-trapping.json", {"60", "--filled", "--overlap"}},
        {"box shadow", "Trevani Shadow", "answers-shadow-box.json", {"12", "--filled"}},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        trvtest::TempDir dir;
        const fs::path doc = dir / "sheet.svg";
        std::vector<std::string> generate = {gridart.string()};
        generate.insert(generate.end(), c.sheet.begin(), c.sheet.end());
        ASSERT_TRUE(trvtest::SpawnAndWait(generate, doc, dir / "home"));
        const fs::path opened = dir / "opened.svg", made = dir / "made.svg", out = dir / "out.svg";
        ASSERT_EQ(RunArtHost(dir, doc, {}, "", opened), "");
        ASSERT_EQ(RunArtHost(dir, doc, {c.menu}, c.answers, made), "");
        const std::string original = trvtest::Slurp(opened), whole = trvtest::Slurp(made);
        ASSERT_NE(whole, original) << "the command made its art";
        auto cancelledAfter = [&](uint64_t askings) {
            const fs::path alerts = dir / "alerts.txt";
            EXPECT_TRUE(trvtest::SpawnAndWait(
                {trvtest::ArtHostProgram(), "--alerts", alerts.string(), "--pref", "VersionNumber=\"5.10\"", "--pref",
                 "Setup=true", "--open", doc.string(), "--select", "all", "--menu", c.menu, "--answers",
                 (kFixtures / c.answers).string(), "--cancel-after", std::to_string(askings), "--save", out.string()},
                dir / "output.txt", dir / "home"))
                << trvtest::Slurp(dir / "output.txt");
            EXPECT_EQ(trvtest::Slurp(alerts), "") << "a cancel is no error";
            return trvtest::Slurp(out);
        };
        // Askings 0, 1, 3, 7, ...: the first ones stop the command before the
        // host's long part, later ones inside it, until the Cancel comes too late.
        int cancelled = 0;
        bool finished = false;
        for (uint64_t askings = 0; askings < (uint64_t{1} << 20) && !finished; askings = 2 * askings + 1) {
            SCOPED_TRACE(testing::Message() << "cancelled after " << askings << " askings");
            const std::string saved = cancelledAfter(askings);
            if (saved == original) {
                ++cancelled;
                continue;
            }
            EXPECT_TRUE(saved == whole) << "neither the sheet as it was nor the whole command's";
            finished = true;
        }
        EXPECT_TRUE(finished) << "the command did not end asking";
        EXPECT_GE(cancelled, 6) << "the command asks too seldom to be stopped part way";
    }
}

}  // namespace
