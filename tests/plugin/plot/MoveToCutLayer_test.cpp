// Move to cut layer in a stand-in host document: what moves onto the new
// layer, the numbering of successive cut layers, and the refusals.
#include "entry/Commands.h"

#include "PlotHostFixture.h"
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <AIPreference.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class MoveToCutLayerTest : public PlotHostFixture {
  protected:
    void SetUp() override {
        PlotHostFixture::SetUp();
        savedPreference_ = sAIPreference;
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        g->MoveToCutLayerCaution = false;
    }
    void TearDown() override {
        sAIPreference = savedPreference_;
        PlotHostFixture::TearDown();
    }
    const AIPreferenceSuite* savedPreference_ = nullptr;
    AIArtHandle NewArt(int16_t type, AIArtHandle parent) {
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(type, kPlaceInsideOnBottom, parent, &art), kNoErr);
        if (type == kPathArt) {
            const AIPathSegment s[2] = {{{0, 0}, {0, 0}, {0, 0}, 1}, {{10, 0}, {10, 0}, {10, 0}, 1}};
            EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, 2, s), kNoErr);
        }
        return art;
    }
    static void Select(AIArtHandle art) { EXPECT_EQ(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected), kNoErr); }
    static int32_t LayerCount() {
        int32_t n = 0;
        EXPECT_EQ(sAILayer->CountLayers(&n), kNoErr);
        return n;
    }
    static std::string TitleOf(AILayerHandle layer) {
        char title[256] = {};
        EXPECT_EQ(sAILayer->GetLayerTitle(layer, title, sizeof title), kNoErr);
        return title;
    }
    static AILayerHandle LayerOf(AIArtHandle art) {
        AILayerHandle layer = nullptr;
        EXPECT_EQ(sAIArt->GetLayerOfArt(art, &layer), kNoErr);
        return layer;
    }
    static AIArtHandle ParentOf(AIArtHandle art) {
        AIArtHandle parent = nullptr;
        EXPECT_EQ(sAIArt->GetArtParent(art, &parent), kNoErr);
        return parent;
    }
};

TEST_F(MoveToCutLayerTest, NothingSelectedSaysSoAndMakesNoLayer) {
    NewArt(kPathArt, Root(0));
    const int32_t before = LayerCount();
    EXPECT_EQ(MoveToCutLayer(), 0);
    EXPECT_EQ(LayerCount(), before);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].text, "<kPathNotSelectMsg>");
}

TEST_F(MoveToCutLayerTest, WholeGroupsMoveAndPartlySelectedOnesGiveUpTheirMembers) {
    AILayerHandle print = Layer(0);
    AIArtHandle whole = NewArt(kGroupArt, Root(0));
    AIArtHandle inWhole = NewArt(kPathArt, whole);
    AIArtHandle partly = NewArt(kGroupArt, Root(0));
    AIArtHandle chosen = NewArt(kPathArt, partly);
    AIArtHandle left = NewArt(kPathArt, partly);
    AIArtHandle loose = NewArt(kPathArt, Root(0));
    AIArtHandle unselected = NewArt(kPathArt, Root(0));
    Select(inWhole);
    Select(whole);
    Select(chosen);
    Select(loose);

    ASSERT_EQ(MoveToCutLayer(), 0);
    EXPECT_TRUE(host_->alerts().empty());
    AILayerHandle cut = LayerOf(whole);
    ASSERT_NE(cut, print);
    EXPECT_EQ(TitleOf(cut), "<kCutLayerName>1");
    EXPECT_EQ(ParentOf(inWhole), whole);
    EXPECT_EQ(LayerOf(chosen), cut);
    EXPECT_EQ(LayerOf(loose), cut);
    EXPECT_EQ(LayerOf(partly), print);
    EXPECT_EQ(ParentOf(left), partly);
    EXPECT_EQ(LayerOf(unselected), print);
    AIBoolean printed = true;
    ASSERT_EQ(sAILayer->GetLayerPrinted(cut, &printed), kNoErr);
    EXPECT_FALSE(printed);

    // A second run makes the next cut layer.
    Select(unselected);
    ASSERT_EQ(MoveToCutLayer(), 0);
    AILayerHandle next = LayerOf(unselected);
    EXPECT_NE(next, cut);
    EXPECT_EQ(TitleOf(next), "<kCutLayerName>2");
}

TEST_F(MoveToCutLayerTest, CancelInTheCautionMakesNoLayer) {
    g->MoveToCutLayerCaution = true;
    AIArtHandle path = NewArt(kPathArt, Root(0));
    Select(path);
    const int32_t before = LayerCount();
    host_->queueYesNo(false);
    EXPECT_EQ(MoveToCutLayer(), 0);
    EXPECT_EQ(LayerCount(), before);
    EXPECT_EQ(LayerOf(path), Layer(0));
}

// The command as a user runs it in arthost, in English and in Japanese: a
// caution with a do-not-show-again box comes first, and Cancel leaves the
// document as it was; OK with the box ticked moves the sign onto a new cut
// layer named in the user's language (saved and read back whole), and from
// then on the command moves without asking.
TEST(MoveToCutLayerArtHost, CautionsFirstUntilItsBoxIsTickedInBothLanguages) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (trvtest::ArtHostProgram().empty()) GTEST_SKIP() << "build arthost";
    namespace fs = std::filesystem;
    const struct {
        const char* code;
        const char* layer;  // the cut layer's name, as the saved document holds it
    } languages[] = {{"en", "Cut Layer "}, {"ja", "\u30ab\u30c3\u30c8\u30ec\u30a4\u30e4\u30fc "}};
    const fs::path sign = fs::path(TRV_SOURCE_DIR) / "examples" / "sign.svg";
    for (const auto& l : languages) {
        SCOPED_TRACE(l.code);
        trvtest::TempDir dir;
        const fs::path answers = dir / "answers.json", alerts = dir / "alerts.txt";
        // arthost on `open` with everything selected, the command run (unless not
        // `command`) with these dialog answers, saved to `save`; the alerts it showed.
        auto run = [&](const fs::path& open, const std::string& dialogs, const fs::path& save, bool command = true) {
            std::ofstream(answers) << R"({"dialogs": [)" << dialogs << "]}";
            std::vector<std::string> args = trvtest::SetUpArtHostArgs(trvtest::ArtHostProgram(), l.code);
            for (const std::string& a : {std::string("--alerts"), alerts.string(), std::string("--open"), open.string(),
                                         std::string("--select"), std::string("all")})
                args.push_back(a);
            if (command)
                for (const std::string& a : {std::string("--menu"), std::string("Trevani Move to Cut Layer"),
                                             std::string("--answers"), answers.string()})
                    args.push_back(a);
            args.insert(args.end(), {"--save", save.string()});
            EXPECT_TRUE(trvtest::SpawnAndWait(args, dir / "output.txt", dir / "home"));
            return trvtest::Slurp(alerts);
        };
        const fs::path original = dir / "original.svg", cancelled = dir / "cancelled.svg", moved = dir / "moved.svg",
                       again = dir / "again.svg";
        ASSERT_EQ(run(sign, "", original, false), "");
        const std::string caution = R"({"dialog": "Trevani Caution2 Dialog", "id": 16057, )";
        EXPECT_EQ(run(sign, caution + R"("end": 2})", cancelled), "") << trvtest::Slurp(dir / "output.txt");
        EXPECT_EQ(trvtest::Slurp(cancelled), trvtest::Slurp(original));
        EXPECT_EQ(run(sign, caution + R"("items": [{"item": 4, "checked": true}], "end": 1})", moved), "")
            << trvtest::Slurp(dir / "output.txt");
        const std::string first = std::string("inkscape:label=\"") + l.layer + "1\"";
        EXPECT_NE(trvtest::Slurp(moved).find(first), std::string::npos) << "no layer " << first;
        // No caution now: an unanswered dialog would stop the command with an alert.
        EXPECT_EQ(run(moved, "", again), "") << trvtest::Slurp(dir / "output.txt");
        const std::string saved = trvtest::Slurp(again);
        EXPECT_NE(saved.find(first), std::string::npos);
        EXPECT_NE(saved.find(std::string("inkscape:label=\"") + l.layer + "2\""), std::string::npos)
            << "the second run's layer";
    }
}

}  // namespace
