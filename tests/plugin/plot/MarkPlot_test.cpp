// A document with registration marks made by "Trevani Make Tombo" (the real
// plug-in in the stand-in host, the dialog answered from a file), plotted in
// registration-mark mode into a file by the plot runner, in every dialect.
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include <AIArt.h>
#include <AILayer.h>
#include <AICustomColor.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <ArtHost.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRunner = fs::path(TRV_BINARY_DIR) / "bin" / "trevani-plotrun";
// The dialog answers of the runs: square marks, then outside marks.
const char* const kKinds[] = {R"({"item": 7, "click": true})", R"({"item": 8, "click": true})"};

class MarkPlot : public testing::Test {
  protected:
    // The sign with a 320 x 120 pt rectangle round its panel, marked by the
    // command with the answers given (the default model unless plotter is set).
    fs::path MarkedDocument(const char* plotter, const std::string& items) {
        host_.reset();
        home_.reset();
        home_ = std::make_unique<trvtest::TempHome>();
        // The loaded plug-in keeps its place in the answers for the life of the
        // process, so every run gets the same file of all dialogs, in run order.
        (void)items;
        std::string all;
        for (const char* kind : kKinds)
            all += std::string(all.empty() ? "" : ",") +
                   R"({"dialog": "Trevani Tombo Dialog", "id": 16064, "items": [)" + kind + R"(], "end": 1})";
        const fs::path answers = dir_.path() / "answers.json";
        std::ofstream(answers) << R"({"dialogs": [)" + all + "]}";
        arthost::Host::Options options;
        options.hostVersion = 29;
        options.answersFile = answers.string();
        host_ = std::make_unique<arthost::Host>(options);
        if (plotter) {
            EXPECT_EQ(host_->putPreferenceFromText("Trevani51", "Plotter", plotter), kNoErr);
        }
        std::string error;
        SPPluginRef plugin = host_->loadPluginVersion(29, error, TRV_PLUGIN_ROOT);
        EXPECT_NE(plugin, nullptr) << error;
        if (!plugin) return {};
        EXPECT_EQ(host_->startup(plugin), kNoErr);
        EXPECT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
        const auto* art = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        const auto* path = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        host_->selectAll(false);
        AIArtHandle rect = nullptr;
        EXPECT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &rect), kNoErr);
        AIPathSegment s[4] = {};
        const AIRealPoint p[4] = {{40, 160}, {40, 40}, {360, 40}, {360, 160}};
        for (int i = 0; i < 4; ++i) {
            s[i].p = s[i].in = s[i].out = p[i];
            s[i].corner = 1;
        }
        EXPECT_EQ(path->InsertPathSegments(rect, 0, 4, s), kNoErr);
        EXPECT_EQ(path->SetPathClosed(rect, true), kNoErr);
        EXPECT_EQ(art->SetArtUserAttr(rect, kArtSelected, kArtSelected), kNoErr);
        EXPECT_EQ(host_->runMenu("Trevani Make Tombo"), kNoErr);
        const fs::path saved = dir_.path() / "marked.svg";
        EXPECT_TRUE(host_->saveDocument(saved, error)) << error;
        // Shut down, so that what the plug-in holds is freed with the host.
        EXPECT_EQ(host_->shutdown(plugin), kNoErr);
        host_.reset();
        return saved;
    }
    // The sign with an origin mark and three free marks of 5 mm, drawn
    // through the host's suites and saved.
    fs::path FreeMarkedDocument() {
        host_.reset();
        home_ = std::make_unique<trvtest::TempHome>();
        host_ = std::make_unique<arthost::Host>();
        std::string error;
        EXPECT_TRUE(host_->openDocument(std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", error)) << error;
        const auto* art = host_->suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
        const auto* path = host_->suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
        const auto* styles =
            static_cast<const AIPathStyleSuite*>(host_->suite(kAIPathStyleSuite, kAIPathStyleSuiteVersion));
        const auto* colors =
            static_cast<const AICustomColorSuite*>(host_->suite(kAICustomColorSuite, kAICustomColorSuiteVersion));
        const double d = 5 * 72 / 25.4;
        auto mark = [&](const char* spot, double x, double y) {
            AICustomColorHandle c = nullptr;
            if (colors->FindCustomColor(spot, &c) != kNoErr || !c) {
                AICustomColor def{};
                def.kind = kCustomFourColor;
                def.c.f.black = 1;
                EXPECT_EQ(colors->NewCustomColor(&def, spot, &c), kNoErr);
            }
            AIArtHandle a = nullptr;
            EXPECT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &a), kNoErr);
            AIPathSegment s[4] = {};
            const AIRealPoint p[4] = {{static_cast<AIReal>(x - d / 2), static_cast<AIReal>(y + d / 2)},
                                      {static_cast<AIReal>(x - d / 2), static_cast<AIReal>(y - d / 2)},
                                      {static_cast<AIReal>(x + d / 2), static_cast<AIReal>(y - d / 2)},
                                      {static_cast<AIReal>(x + d / 2), static_cast<AIReal>(y + d / 2)}};
            for (int i = 0; i < 4; ++i) s[i].p = s[i].in = s[i].out = p[i], s[i].corner = 1;
            EXPECT_EQ(path->InsertPathSegments(a, 0, 4, s), kNoErr);
            EXPECT_EQ(path->SetPathClosed(a, true), kNoErr);
            AIPathStyle style{};
            EXPECT_EQ(styles->GetPathStyle(a, &style), kNoErr);
            style.fillPaint = true;
            style.strokePaint = false;
            style.fill.color.kind = kCustomColor;
            style.fill.color.c.c.color = c;
            style.fill.color.c.c.tint = 0;
            EXPECT_EQ(styles->SetPathStyle(a, &style), kNoErr);
        };
        mark("TavoroQVFreOrgRM", 20, 20);
        mark("TavoroQVFreRM", 380, 20);
        mark("TavoroQVFreRM", 380, 180);
        mark("TavoroQVFreRM", 20, 180);
        const fs::path saved = dir_.path() / "free.svg";
        EXPECT_TRUE(host_->saveDocument(saved, error)) << error;
        host_.reset();
        return saved;
    }
    // The runner's exit status; the output in out_, stderr in log_.
    int Plot(const fs::path& document, const std::string& prefs) {
        const fs::path out = dir_.path() / "o.dat", log = dir_.path() / "run.log";
        fs::remove(out);
        const std::string line = "timeout 120 '" + kRunner.string() + "' --open '" + document.string() + "' --marks " +
                                 prefs + " --out '" + out.string() + "' </dev/null >'" + log.string() + "' 2>&1";
        const int status = std::system(line.c_str());
        out_ = trvtest::ReadFile(out);
        log_ = trvtest::ReadFile(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    trvtest::TempDir dir_;
    std::unique_ptr<trvtest::TempHome> home_;
    std::unique_ptr<arthost::Host> host_;
    std::string out_, log_;
};

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Square marks round 320 x 120 pt on the default roll cutter (square marks,
// size adjustment, roll repeat): 112.89 x 42.33 mm between the mark centres,
// 0.025 mm steps. Then outside L marks round the same rectangle.
TEST_F(MarkPlot, MarksMadeByTheCommandGiveTheMarkRowsOfEachDialect) {
    if (!fs::exists(kRunner)) GTEST_SKIP() << "build the trevani-plotrun target first";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    const fs::path doc = MarkedDocument(nullptr, kKinds[0]);
    ASSERT_FALSE(doc.empty());
    const struct {
        const char* dialect;
        std::string head, tail;  // "" for no mark rows at all
    } cases[] = {
        {"<ZRL-IIc>", "IN;IP0,0,1,1;ZB1;JS4516,1693,1;JD5,3;JA0,0;", ";JR0,1,1;JE;"},
        {"<ZRL-IIIc>", "IN;IP0,0,1,1;ZB1;JF0,2,10,5,5,0,0,1,0,0,4515.56,1693.33;",
         ";JR0,1,1,1693.33,4515.56,800.00,800.00;"},
        {"<ZRL-Ic>", "", ""},
        {"<Trotec_HP-GL>", "", ""},
        {"<G_Code>", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialect);
        ASSERT_EQ(Plot(doc, std::string("--pref 'Command=") + c.dialect + "'"), 0) << log_;
        ASSERT_FALSE(out_.empty());
        if (c.head.empty()) {
            for (const char* row : {"JS", "JD", "JF", "JR", "JY", "JI"})
                EXPECT_EQ(out_.find(row), std::string::npos) << row;
        } else {
            EXPECT_TRUE(StartsWith(out_, c.head)) << out_.substr(0, 120);
            EXPECT_TRUE(EndsWith(out_, c.tail)) << out_.substr(out_.size() > 120 ? out_.size() - 120 : 0);
        }
    }
    // The flatbed: its own search type twice.
    ASSERT_EQ(Plot(doc, "--pref 'Command=<ZRL-IIc>' --pref 'Plotter=<kKTWCutSeries>'"), 0) << log_;
    EXPECT_NE(out_.find("IN;IP0,0,1,1;JS4516,1693,1;JD5,5;PU"), std::string::npos) << out_.substr(0, 120);
    EXPECT_TRUE(EndsWith(out_, ";JR1,1,0;")) << out_.substr(out_.size() - 60);  // its repeat type is hazai

    // Outside L marks: the recognition command names their orientation, and
    // the repeat margins grow by twice the mark size.
    const fs::path outside = MarkedDocument(nullptr, kKinds[1]);
    ASSERT_EQ(Plot(outside, "--pref 'Command=<ZRL-IIIc>'"), 0) << log_;
    EXPECT_TRUE(StartsWith(out_, "IN;IP0,0,1,1;ZB1;JF0,0,10,5,5,0,0,1,0,0,4515.56,1693.33;")) << out_.substr(0, 120);
    EXPECT_TRUE(EndsWith(out_, ";JR0,1,1,1693.33,4515.56,1200.00,1200.00;")) << out_.substr(out_.size() - 60);
}

// Mark mode on a document without marks: on this model the search goes on to
// the host's own trim marks and finds none either; nothing is written.
TEST_F(MarkPlot, NoMarksNoJob) {
    if (!fs::exists(kRunner)) GTEST_SKIP() << "build the trevani-plotrun target first";
    EXPECT_EQ(Plot(fs::path(TRV_SOURCE_DIR) / "examples" / "sign.svg", "--pref 'Command=<ZRL-IIc>'"), 28684 % 256)
        << log_;
    EXPECT_TRUE(out_.empty());
}

// Free marks on the model that reads them: the mark command of ZRL-IIIc
// lists every mark's centre in plotter steps, the origin mark first.
TEST_F(MarkPlot, FreeMarksSendTheirPointList) {
    if (!fs::exists(kRunner)) GTEST_SKIP() << "build the trevani-plotrun target first";
    const fs::path doc = FreeMarkedDocument();
    ASSERT_EQ(Plot(doc, "--pref 'Plotter=<kKTWCutSeries>' --pref 'Command=<ZRL-IIIc>'"), 0) << log_;
    // The rectangle spans every path of the sign (height, then width); the
    // origin mark comes first and the others follow round the centre.
    // The file opens with the model's binary header.
    EXPECT_NE(out_.find("IN;IP0,0,1,1;JF1,4,5,4,4,0,0,1,0,0,2596.44,5418.67,169.33,2427.11,5249.33,2427.11,"
                        "5249.33,169.33,169.33,169.33;PU"),
              std::string::npos)
        << out_.substr(0, 300);
}

}  // namespace
