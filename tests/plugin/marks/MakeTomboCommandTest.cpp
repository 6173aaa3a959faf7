// "Trevani Make Tombo" as a user runs it: the real plug-in in the stand-in
// host, a rectangle drawn round the example sign, the dialog answered from an
// answers file. The marks survive saving and reopening, undo gives back the
// very same file, and each mark kind is rendered from the saved SVG into
// build/screenshots/ for a look.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <AIArt.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AITag.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using trvtest::Slurp;

struct Run {
    std::string alerts;
    std::string saved;  // the SVG after the command
};

class MakeTombo : public ::testing::Test {
  protected:
    void TearDown() override { Stop(); }
    // Shut down, so that what the plug-in holds is freed with the host.
    void Stop() {
        if (host_ && plugin_) {
            EXPECT_EQ(host_->shutdown(plugin_), kNoErr);
        }
        plugin_ = nullptr;
        host_.reset();
    }
    void Start(const char* plotter, const std::string& answers, const std::string& language = "en_US") {
        Stop();
        home_.reset();
        home_ = std::make_unique<trvtest::TempHome>();
        arthost::Host::Options options;
        options.hostVersion = 29;
        options.uiLanguage = language;
        // The loaded plug-in keeps its place in the answers for the life of the
        // process, so one test gives every host the same file of all its dialogs.
        const fs::path file = dir_ / "answers.json";
        std::ofstream(file) << answers;
        options.answersFile = file.string();
        host_ = std::make_unique<arthost::Host>(options);
        if (plotter) {
            ASSERT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", plotter), kNoErr);
        }
        std::string error;
        SPPluginRef plugin = host_->loadPluginVersion(29, error, TRV_PLUGIN_ROOT);
        ASSERT_NE(plugin, nullptr) << error;
        ASSERT_EQ(host_->startup(plugin), kNoErr);
        plugin_ = plugin;
        host_->clearAlerts();
        ASSERT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
    }
    // A rectangle round the sign's panel, selected alone.
    void DrawFrame(double left = 40, double bottom = 40, double right = 360, double top = 160) {
        const auto* art = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        const auto* path = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        host_->selectAll(false);
        AIArtHandle rect = nullptr;
        ASSERT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &rect), kNoErr);
        AIPathSegment s[4] = {};
        const AIRealPoint p[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
        for (int i = 0; i < 4; ++i) {
            s[i].p = s[i].in = s[i].out = p[i];
            s[i].corner = 1;
        }
        ASSERT_EQ(path->InsertPathSegments(rect, 0, 4, s), kNoErr);
        ASSERT_EQ(path->SetPathClosed(rect, true), kNoErr);
        ASSERT_EQ(art->SetArtUserAttr(rect, kArtSelected, kArtSelected), kNoErr);
    }
    std::string Save(const char* name) {
        std::string error;
        EXPECT_TRUE(host_->saveDocument(dir_ / name, error)) << error;
        return Slurp(dir_ / name);
    }
    std::string Alerts() const {
        std::string text;
        for (const auto& a : host_->alerts()) text += a.text + "\n";
        return text;
    }
    // Renders a saved file with room round the page for the marks.
    void Render(const std::string& svg, const std::string& name) {
        if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is missing";
        std::string wide =
            std::regex_replace(svg, std::regex("width=\"400pt\" height=\"200pt\" viewBox=\"0 0 400 200\""),
                               "width=\"560pt\" height=\"360pt\" viewBox=\"-80 -80 560 360\"");
        const fs::path in = dir_ / (name + ".svg");
        std::ofstream(in) << "" << wide;
        const fs::path out = fs::path(TRV_BINARY_DIR) / "screenshots";
        fs::create_directories(out);
        const std::string command =
            "rsvg-convert -b white -z 2 -o '" + (out / (name + ".png")).string() + "' '" + in.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }

    trvtest::TempDir dir_;
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    SPPluginRef plugin_ = nullptr;
};

// The same answer twice: once for the run that is kept, once for the run that is undone.
std::string Answers(const std::string& items) {
    const std::string one = R"({"dialog": "Trevani Tombo Dialog", "id": 16064, "items": [)" + items + R"(], "end": 1})";
    return one + "," + one;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(MakeTombo, EachKindIsWrittenOnItsOwnLayerAndSurvivesSavingAndUndo) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    struct Case {
        const char* name;
        const char* plotter;  // null: the default model (square, outside and inside marks)
        std::string items;
        const char* colour;  // in the saved file
        size_t pieces;
    };
    const Case cases[] = {
        {"marks-square", nullptr, R"({"item": 7, "click": true})", "TavoroQVRM", 4},
        {"marks-outside", nullptr, R"({"item": 8, "click": true})", "TavoroQVRM", 4},
        {"marks-inside", nullptr, R"({"item": 6, "click": true})", "TavoroQVRM", 4},
        {"marks-engraver", "\"<kPZNSeries>\"", "", "TavoroQVCirBRM", 4},
        {"marks-engraver-camera", "\"<kBOSWSeries>\"", R"({"item": 22, "checked": true})", "TavoroQVCirARM", 4},
    };
    std::string all;
    for (const Case& c : cases) all += (all.empty() ? "" : ",") + Answers(c.items);
    all = R"({"dialogs": [)" + all + "]}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.plotter, all);
        DrawFrame();
        const std::string before = Save("before.svg");
        ASSERT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
        EXPECT_EQ(Alerts(), "");
        const std::string after = Save("after.svg");
        EXPECT_EQ(Count(after, "ah:title=\"Registration Marks 1\""), 1u);
        EXPECT_NE(after.find("name=\"" + std::string(c.colour) + "\""), std::string::npos) << "the spot colour";
        // Reopened, the marks are still there: same file again.
        std::string error;
        ASSERT_TRUE(host_->openDocument(dir_ / "after.svg", error)) << error;
        EXPECT_EQ(Save("reopened.svg"), after);
        Render(after, c.name);
        // Undo of the command gives back the document as it was, byte for byte.
        ASSERT_TRUE(host_->openDocument(dir_ / "before.svg", error)) << error;
        ASSERT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
        ASSERT_TRUE(host_->undo());
        EXPECT_EQ(Save("undone.svg"), before);
    }
}

TEST_F(MakeTombo, ASecondRunWithoutARectangleChangesNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    // The second run's message about the missing rectangle must open, or the answers fail.
    Start(nullptr, R"({"dialogs": [{"dialog": "Trevani Tombo Dialog", "end": 1},
                                   {"dialog": "Trevani Caution Dialog", "end": 1}]})");
    DrawFrame();
    ASSERT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
    const std::string once = Save("once.svg");
    // The rectangle went with the first run: the second finds nothing to mark.
    ASSERT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
    EXPECT_EQ(Alerts(), "");
    EXPECT_EQ(Save("twice.svg"), once);
    EXPECT_EQ(Count(once, "ah:title=\"Registration Marks 1\""), 1u);
    EXPECT_EQ(Count(once, "ah:title=\"Registration Marks 2\""), 0u);
}

// In English and in Japanese the marks' layer is named in the user's language
// as the saved document reads it (UTF-8); marks made again after the document
// was saved and opened again go on a layer numbered on from the saved one.
TEST_F(MakeTombo, TheLayerIsNamedInTheLanguageAndNumberedOnAfterReopening) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    const struct {
        const char* language;
        const char* title;  // without its number, as the saved document holds it
    } cases[] = {{"en_US", "Registration Marks "}, {"ja_JP", "\u30c8\u30f3\u30dc "}};
    const std::string one = R"({"dialog": "Trevani Tombo Dialog", "id": 16064, "end": 1})";
    std::string all;
    for (size_t i = 0; i < 2 * std::size(cases); ++i) all += (all.empty() ? "" : ",") + one;
    all = R"({"dialogs": [)" + all + "]}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Start(nullptr, all, c.language);
        DrawFrame();
        ASSERT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
        Save("first.svg");
        std::string error;
        ASSERT_TRUE(host_->openDocument(dir_ / "first.svg", error)) << error;
        DrawFrame();
        ASSERT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
        EXPECT_EQ(Alerts(), "");
        const std::string saved = Save("second.svg");
        const std::string label = std::string("inkscape:label=\"") + c.title;
        EXPECT_EQ(Count(saved, label + "1\""), 1u) << saved;
        EXPECT_EQ(Count(saved, label + "2\""), 1u);
        EXPECT_EQ(Count(saved, "inkscape:groupmode=\"layer\""), 4u) << "the sign's two layers and two of marks";
    }
}

TEST_F(MakeTombo, ARectangleTooSmallForTheMarksLeavesTheDocumentAlone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    Start(nullptr, R"({"dialogs": [{"dialog": "Trevani Tombo Dialog", "end": 1}]})");
    DrawFrame(100, 100, 120, 120);
    const std::string before = Save("before.svg");
    ASSERT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
    EXPECT_NE(Alerts().find("The registration marks must lie within"), std::string::npos) << Alerts();
    EXPECT_EQ(Save("after.svg"), before);
}

}  // namespace
