// Join path through its tolerance dialog on a live stand-in host: OK stores
// the tolerance and joins, Cancel changes nothing, and the dialog is looked at
// in English and Japanese (build/screenshots/join-path-dialog-*.png).
#include "ArtworkToolFixture.h"

#include "core/Exception.h"
#include "entry/Commands.h"

namespace {

using namespace artworktool;

// Drives the join command through its dialog. Each test draws selected paths, puts into Body() the
// steps to take while the dialog is up, and only then calls JoinPath(), which runs them. The steps
// reach dialog items by number: 4 is the tolerance, 1 is OK and 2 is Cancel. The outcome is read
// afterwards from g->JoinPathErrRange and from the paths themselves.
class JoinPathDialog : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        OwnDialogItem() = 4;  // the tolerance: no caution has it
    }
    AIArtHandle OpenPath(std::initializer_list<AIRealPoint> points) {
        AIArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art), kNoErr);
        std::vector<AIPathSegment> s;
        // The point doubles as both of its handles, so all sides are straight.
        for (const AIRealPoint& p : points) s.push_back({p, p, p, 1});
        EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected), kNoErr);
        return art;
    }
    static bool Closed(AIArtHandle path) {
        AIBoolean closed = false;
        sAIPath->GetPathClosed(path, &closed);
        return closed;
    }
};

TEST_F(JoinPathDialog, OKStoresTheToleranceAndJoinsWithinIt) {
    struct Case {
        // The ends of the path below lie 0.2 pt apart: 0.283 pt (0.1 mm) spans that gap and the
        // path closes, 0.142 pt (0.05 mm) does not and it stays open.
        float tolerance;  // points, as the item holds it
        bool closed;
    } cases[] = {{0.28346458f, true}, {0.14173229f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        AIArtHandle path = OpenPath({{0, 0}, {50, 0}, {50, 50}, {0.2, 0}});
        Body() = [&](ADMDialogRef d) {
            Type(d, 4, c.tolerance);
            sADMItem->SendNotify(sADMDialog->GetItem(d, 1), nullptr);
        };
        EXPECT_EQ(JoinPath(), kQVNoErr);
        // Holds for the pass that joins nothing too: a gap wider than the tolerance is passed over
        // silently.
        EXPECT_TRUE(toolkittest::Alerts().empty());
        EXPECT_NEAR(g->JoinPathErrRange, c.tolerance, 1e-6);
        EXPECT_EQ(Closed(path), c.closed);
        // The path is still selected, so it must go before the next pass draws its own.
        sAIArt->DisposeArt(path);
    }
}

TEST_F(JoinPathDialog, CancelChangesNothing) {
    g->JoinPathErrRange = 0.14173229f;
    // The 0.1 pt gap is within both the stored 0.142 and the typed 2.0, so a join with either
    // value would close the path.
    AIArtHandle path = OpenPath({{0, 0}, {50, 0}, {50, 50}, {0.1, 0}});
    Body() = [&](ADMDialogRef d) {
        Type(d, 4, 2.0f);
        sADMItem->SendNotify(sADMDialog->GetItem(d, 2), nullptr);
    };
    // Cancel returns the same code as OK, so only the two checks below tell them apart.
    EXPECT_EQ(JoinPath(), kQVNoErr);
    EXPECT_FLOAT_EQ(g->JoinPathErrRange, 0.14173229f);
    EXPECT_FALSE(Closed(path));
}

TEST_F(JoinPathDialog, TheDialogIsLaidOutInEachLanguage) {
    struct Case {
        const char* language;
        const char* file;
        const char* shot;
    } cases[] = {{"ENGLISH", "MacEnglish.tfd", "join-path-dialog-en"},
                 {"JAPANESE", "MacJapanese.tfd", "join-path-dialog-ja"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language, c.file);
        OpenPath({{0, 0}, {50, 0}});
        g->JoinPathErrRange = 0.14173229f;
        // Starts at a value the check below rejects, so a dialog that never opens fails the test.
        float shown = 0;
        Body() = [&](ADMDialogRef d) {
            toolkittest::WaitUntilPainted(ToWxDialog(d));
            const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
            EXPECT_FALSE(toolkittest::SaveScreenshot(shot, c.shot).empty());
            shown = sADMItem->GetFloatValue(sADMDialog->GetItem(d, 4));
            sADMItem->SendNotify(sADMDialog->GetItem(d, 2), nullptr);
        };
        EXPECT_EQ(JoinPath(), kQVNoErr);
        EXPECT_NEAR(shown, 0.14173229f, 1e-6);
    }
}

TEST_F(JoinPathDialog, ToleranceBelowTheMinimumIsNotTaken) {
    // The two paths meet at (50, 0), so no tolerance is too small to join them.
    AIArtHandle a = OpenPath({{0, 0}, {50, 0}});
    AIArtHandle b = OpenPath({{50, 0}, {50, 50}});
    for (float typed : {0.0f, -1.0f}) {
        SCOPED_TRACE(typed);
        g->JoinPathErrRange = 0.14173229f;
        float kept = 0;
        Body() = [&](ADMDialogRef d) {
            Type(d, 4, typed);
            // Read after typing but before Cancel, while the item still exists.
            kept = sADMItem->GetFloatValue(sADMDialog->GetItem(d, 4));
            sADMItem->SendNotify(sADMDialog->GetItem(d, 2), nullptr);
        };
        EXPECT_EQ(JoinPath(), kQVNoErr);
        // The field holds 0.01 mm at the least.
        EXPECT_NEAR(kept, 0.028346457f, 1e-6);
    }
    // Both passes were cancelled, so the second path must still exist and the first must still be
    // open.
    AIBoolean valid = false;
    EXPECT_EQ(sAIArt->ValidArt(b, &valid), kNoErr);
    EXPECT_TRUE(valid);
    EXPECT_FALSE(Closed(a));
}

}  // namespace
