// Both-sides cut on work copies in a stand-in host document: the inside and
// outside classification, the corner marks and split anchors a condition
// asks for, the open pieces a split path is cut as, and the moves a plot job
// writes for them.
#include "plot/BothSidesCut.h"

#include "ShippedConditions_fixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "plot/ArtControl.h"
#include "plot/JobState.h"
#include "plot/PathControl.h"
#include "plot/PlotJob.h"

#include <AIPreference.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// One millimetre is 72 / 25.4 points, so a condition's 10 mm length comes to about 28.35 points.
// Lengths in the condition texts are in mm while art coordinates are in points, so expected
// anchors go through Mm() before they are compared.
constexpr double kPt = 2.834645669291339;  // points per mm
const AIRealMatrix kIdentity{1, 0, 0, 1, 0, 0};
constexpr const char* kBoard = "Board";
// The item number under which the "DivideCut" text is stored. Both fixtures write through it, so
// it has to agree with the number the condition code reads.
constexpr int16_t kDivideCutItem = 18;

using Points = std::vector<AIRealPoint>;

// Millimetres to points.
Points Mm(std::initializer_list<std::pair<double, double>> mm) {
    Points p;
    for (const auto& [x, y] : mm) p.push_back({x * kPt, y * kPt});
    return p;
}

// Clockwise with y up; its one concave corner is (50, 50), anchor 2.
const Points kLShape = Mm({{0, 100}, {50, 100}, {50, 50}, {100, 50}, {100, 0}, {0, 0}});

class BothSidesCutTest : public PlotHostFixture {
  protected:
    // The base sets up the host first, then the model settings are written over whatever it left.
    // The condition type 1 chosen here has to match the type that Condition() builds its document
    // for, and LineDivideCut has to be on, or no path is split at all.
    void SetUp() override {
        PlotHostFixture::SetUp();
        g->Model.Function.LineDivideCut = true;
        g->Model.CurrentConditionType = 1;
        g->Model.ConditionDialogType = 1;
        g->Model.CutConditionFileVer = 5;
    }
    // Conditions live in documents outside the fixture object, so they are deleted here; otherwise
    // one test's "Board" would still be there for the next.
    void TearDown() override {
        DeleteAllConditionDocuments();
        PlotHostFixture::TearDown();
    }

    // One condition "Board" whose pass holds the given "DivideCut" text.
    void Condition(const std::string& divideCut) {
        // The document comes first, then the condition at index 0, then the item inside it; each
        // call needs the one before. A failing ASSERT leaves only this helper and marks the test
        // as failed, but the calling test still runs on.
        ASSERT_EQ(DOMTreeInitialize(1), 0);
        ASSERT_EQ(AddConditionItemValue(1, 0, 0, kBoard), 0);
        ASSERT_EQ(SetConditionItemValue(1, 0, 0, kDivideCutItem, divideCut.c_str()), 0);
    }

    // Each anchor gets both handles on itself and the corner value 1, so all sides are straight.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value. An
    // empty list gives a path without anchors, which some tests want. Whoever calls it disposes of
    // the path.
    AIArtHandle NewPath(const Points& points, bool closed = true) {
        AIArtHandle path = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, Root(0), &path), kNoErr);
        std::vector<AIPathSegment> s;
        for (const AIRealPoint& p : points) s.push_back({p, p, p, 1});
        EXPECT_EQ(sAIPath->InsertPathSegments(path, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(path, closed), kNoErr);
        return path;
    }
    // Takes whole segments, so the caller sets handles and corner values itself; the path is
    // always closed.
    AIArtHandle NewCurvedPath(const std::vector<AIPathSegment>& s) {
        AIArtHandle path = nullptr;
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, Root(0), &path), kNoErr);
        EXPECT_EQ(sAIPath->InsertPathSegments(path, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(path, true), kNoErr);
        return path;
    }
    // Returns a copy. A test that changes marks or handles in it has to write them back with
    // SetPathSegments before they take effect. A path without anchors gives an empty vector and
    // skips the second call.
    static std::vector<AIPathSegment> SegmentsOf(AIArtHandle path) {
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(path, &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        if (n > 0) sAIPath->GetPathSegments(path, 0, n, s.data());
        return s;
    }
    static Points AnchorsOf(AIArtHandle path) {
        Points p;
        for (const AIPathSegment& s : SegmentsOf(path)) p.push_back(s.p);
        return p;
    }
    static bool HasTag(AIArtHandle art, const char* tag) {
        return static_cast<const AITagSuite*>(sAITag)->TestTag(art, tag) == kNoErr;
    }
    // All records share one condition name. Passing nullptr gives records without a condition,
    // which WhatIsNeverSplit uses.
    static SortList ListOf(std::initializer_list<AIArtHandle> paths, const char* condition = kBoard) {
        SortList list;
        for (AIArtHandle a : paths) {
            SortData d;
            d.art = a;
            d.conditionName = condition;
            list.push_back(d);
        }
        return list;
    }
};

// Split anchors lie within a point of their length along the path.
void ExpectPoints(const Points& expected, const Points& actual) {
    // The sizes are asserted first so that the loop cannot index past the shorter list. The
    // tolerance of 1 point used below is about 0.35 mm, far less than the 10 mm by which the
    // splits are set off.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(expected[i].h, actual[i].h, 1.0);
        EXPECT_NEAR(expected[i].v, actual[i].v, 1.0);
    }
}

// When inside and clockwise differ the turn has to be positive, and when they are equal it has to
// be negative; its size must also exceed the angle strictly. With both flags 1 and an angle of 30,
// a turn of -31 counts, -30 does not, and +90 fails for its sign.
TEST(BothSidesCutLine, TheTurnMustGoTheWayOfThePathsSide) {
    struct Case {
        float deviation, angle;
        uint8_t inside, clockwise;
        bool expected;
    } cases[] = {
        {90, 30, 0, 1, true},  {30, 30, 0, 1, false},  {-90, 30, 0, 1, false}, {90, 30, 1, 0, true},
        {-90, 30, 0, 0, true}, {-30, 30, 1, 1, false}, {-31, 30, 1, 1, true},  {90, 30, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.deviation) + " " + std::to_string(c.inside) + std::to_string(c.clockwise));
        EXPECT_EQ(c.expected, IsBothSidesCutLine(c.deviation, c.angle, c.inside, c.clockwise));
    }
}

// Records that read a table's paths in place each get their own copy before
// the classification tags and the marks, turns and splits are written: the
// table's paths keep their segments and carry no tag.
TEST_F(BothSidesCutTest, SharedRecordsAreMarkedOnTheirOwnCopies) {
    AILayerHandle work = nullptr;
    ASSERT_EQ(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &work), kNoErr);
    SetWorkLayer(work);
    Condition("Available=1,[1][30.0][30.0][1][10.0]");
    AIArtHandle outline = NewPath(kLShape);
    AIArtHandle inner = NewPath(Mm({{10, 10}, {20, 10}, {20, 20}, {10, 20}}));
    const std::vector<AIPathSegment> before = SegmentsOf(outline);
    SortList list = ListOf({outline, inner});
    // The flag marks a record as reading the table's path in place. After the call it has to be 0
    // and art has to name another path, so that later writes go to the copy.
    for (SortData& r : list) r.sharedArt = 1;
    ASSERT_EQ(ChangeBothSidesCutData(&kIdentity, list), 0);
    EXPECT_EQ(GetBothSidesCutFlag(), 1);
    for (const SortData& r : list) {
        EXPECT_EQ(r.sharedArt, 0);
        EXPECT_NE(r.art, outline);
        EXPECT_NE(r.art, inner);
    }
    EXPECT_TRUE(HasTag(list[0].art, "TavoroTrevaniBothSidesCutTag"));
    const std::vector<AIPathSegment> after = SegmentsOf(outline);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].p.h, before[i].p.h);
        EXPECT_EQ(after[i].p.v, before[i].p.v);
        // The marks and splits are bits in the corner value, so comparing anchors alone would not
        // show a mark written to the table's path.
        EXPECT_EQ(after[i].corner, before[i].corner);
    }
    for (AIArtHandle table : {outline, inner})
        for (const char* tag :
             {"TavoroTrevaniBothSidesCutTag", "TavoroTrevaniInToOutTag", "TavoroTrevaniInsidePathTag"})
            EXPECT_FALSE(HasTag(table, tag)) << tag;
    // The layer goes first, then the work layer setting is cleared, so that no handle to a deleted
    // layer stays behind for the next test.
    sAILayer->DeleteLayer(work);
    SetWorkLayer(nullptr);
}

// The bracketed fields are direction, limit, angle, position and length. Direction 0 splits the
// side that runs into the concave corner, (50, 100) to (50, 50), and 1 the side that leaves it,
// (50, 50) to (100, 50). Position 0 measures the 10 mm back from the side's end, and 1 forward
// from its start. So [0] with [0] gives (50, 60), and [1] with [1] gives (60, 50).
TEST_F(BothSidesCutTest, TheConcaveCornerIsSplitWhereTheConditionSays) {
    // Limit 30 mm, angle 30 degrees, length 10 mm; direction and position vary.
    struct Case {
        const char* name;
        const char* divideCut;
        Points anchors;  // after the marks, in the path's own order
        // Index of the split anchor in the marked path. Inserting it pushes the later anchors up
        // by one: a split at (50, 60) takes index 2, and the concave corner moves from 2 to 3.
        size_t split;
        bool inToOut;
        // The middle piece is the stretch between corner and split, cut against the path's
        // direction. With direction 0 it runs from the corner back to the split, and with
        // direction 1 from the split back to the corner. The last piece starts where the middle
        // one started and returns to the path's first anchor, which closes the contour.
        std::vector<Points> pieces;
    } cases[] = {
        {"before the corner",
         "Available=1,[0][30.0][30.0][0][10.0]",
         Mm({{0, 100}, {50, 100}, {50, 60}, {50, 50}, {100, 50}, {100, 0}, {0, 0}}),
         2,
         false,
         {Mm({{0, 100}, {50, 100}, {50, 60}}), Mm({{50, 50}, {50, 60}}),
          Mm({{50, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 100}})}},
        {"after the corner before",
         "Available=1,[0][30.0][30.0][1][10.0]",
         Mm({{0, 100}, {50, 100}, {50, 90}, {50, 50}, {100, 50}, {100, 0}, {0, 0}}),
         2,
         false,
         {Mm({{0, 100}, {50, 100}, {50, 90}}), Mm({{50, 50}, {50, 90}}),
          Mm({{50, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 100}})}},
        {"reversed, after the corner before",
         "Available=1,[1][30.0][30.0][1][10.0]",
         Mm({{0, 100}, {50, 100}, {50, 50}, {60, 50}, {100, 50}, {100, 0}, {0, 0}}),
         3,
         true,
         {Mm({{0, 100}, {50, 100}, {50, 50}}), Mm({{60, 50}, {50, 50}}),
          Mm({{60, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 100}})}},
        {"reversed, before the corner",
         "Available=1,[1][30.0][30.0][0][10.0]",
         Mm({{0, 100}, {50, 100}, {50, 50}, {90, 50}, {100, 50}, {100, 0}, {0, 0}}),
         3,
         true,
         {Mm({{0, 100}, {50, 100}, {50, 50}}), Mm({{90, 50}, {50, 50}}),
          Mm({{90, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 100}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Condition(c.divideCut);
        AIArtHandle path = NewPath(kLShape);
        SortList list = ListOf({path});
        ASSERT_EQ(ChangeBothSidesCutData(&kIdentity, list), 0);
        EXPECT_EQ(GetBothSidesCutFlag(), 1);
        // This record is not flagged as shared, so the marks are written to the path itself and
        // can be read back through the same handle.
        ExpectPoints(c.anchors, AnchorsOf(path));
        const std::vector<AIPathSegment> s = SegmentsOf(path);
        for (size_t i = 0; i < s.size(); ++i) {
            SCOPED_TRACE(i);
            // Exactly one anchor may carry the split bit, so a second split elsewhere on the L
            // would fail here as well as in the anchor count.
            EXPECT_EQ((s[i].corner & kBothSidesSplit) != 0, i == c.split);
            // Every anchor of the L turns by 90 degrees; the split lies on a side.
            EXPECT_EQ((s[i].corner & kBothSidesCorner) != 0, i != c.split);
        }
        EXPECT_TRUE(HasTag(path, "TavoroTrevaniBothSidesCutTag"));
        EXPECT_EQ(HasTag(path, "TavoroTrevaniInToOutTag"), c.inToOut);
        EXPECT_FALSE(HasTag(path, "TavoroTrevaniInsidePathTag"));

        std::vector<AIArtHandle> pieces;
        ASSERT_EQ(BothSidesCutExecute(path, pieces), 0);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t k = 0; k < pieces.size(); ++k) {
            SCOPED_TRACE("piece " + std::to_string(k));
            ExpectPoints(c.pieces[k], AnchorsOf(pieces[k]));
            // Starts as true so that a failing GetPathClosed cannot pass for an open piece.
            AIBoolean closed = true;
            sAIPath->GetPathClosed(pieces[k], &closed);
            EXPECT_FALSE(closed);
        }
        // The path itself stays as it was marked.
        ExpectPoints(c.anchors, AnchorsOf(path));
        // The pieces are new art that the caller has to dispose of. Path and documents go too,
        // because the next case builds its own "Board" and its own L.
        for (AIArtHandle piece : pieces) sAIArt->DisposeArt(piece);
        sAIArt->DisposeArt(path);
        DeleteAllConditionDocuments();
    }
}

// Each case changes one thing in the setting that otherwise splits the L at (50, 60). The sides at
// the concave corner are 50 mm long, so a limit or a length of 60 mm rules them out, and the 90
// degree turn does not reach an angle of 95.
TEST_F(BothSidesCutTest, WhatIsNeverSplit) {
    struct Case {
        const char* name;
        const char* divideCut;
        bool closed;
        const char* condition;
    } cases[] = {
        {"stretch shorter than the limit", "Available=1,[0][60.0][30.0][0][10.0]", true, kBoard},
        {"stretch shorter than the length", "Available=1,[0][30.0][30.0][0][60.0]", true, kBoard},
        {"turn not sharper than the angle", "Available=1,[0][30.0][95.0][0][10.0]", true, kBoard},
        {"cut off in the condition", "Available=0,[0][30.0][30.0][0][10.0]", true, kBoard},
        {"open path", "Available=1,[0][30.0][30.0][0][10.0]", false, kBoard},
        {"no condition name", "Available=1,[0][30.0][30.0][0][10.0]", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Condition(c.divideCut);
        AIArtHandle path = NewPath(kLShape, c.closed);
        SortList list = ListOf({path}, c.condition);
        ASSERT_EQ(ChangeBothSidesCutData(&kIdentity, list), 0);
        ExpectPoints(kLShape, AnchorsOf(path));
        // Only the split bit has to be clear. Corner bits are left unchecked, since a turn may be
        // marked even where no split follows.
        for (const AIPathSegment& s : SegmentsOf(path)) EXPECT_EQ(s.corner & kBothSidesSplit, 0);
        EXPECT_FALSE(HasTag(path, "TavoroTrevaniBothSidesCutTag"));
        sAIArt->DisposeArt(path);
        DeleteAllConditionDocuments();
    }
}

// The squares share the centre (50, 50), so the 90 mm one is outside, the 50 mm one in it is
// inside, and the 20 mm one is outside again. JudgeInsideOutsidePath is called directly here, so
// the condition's Available=0 does not keep it from running.
TEST_F(BothSidesCutTest, NestedPathsAlternateInsideAndOutside) {
    Condition("Available=0,[0][30.0][30.0][0][10.0]");
    auto square = [](double side) {
        const double a = 50 - side / 2, b = 50 + side / 2;
        return Mm({{a, b}, {b, b}, {b, a}, {a, a}});
    };
    struct Case {
        const char* name;
        bool modelReverses, reverseSetting;
        bool innerInside, middleInside, outerInside;
    } cases[] = {
        {"plain", false, false, false, true, false},
        {"reversed on a model that offers it", true, true, true, false, true},
        {"setting on a model that does not offer it", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sides are exchanged only when the model offers it and the setting is on; the third
        // case has the setting alone and keeps the plain result.
        g->Model.OutputOption.UseOutside = c.modelReverses;
        g->ReverseInOutSide = c.reverseSetting;
        // Listed smallest first: the classification orders them by area.
        AIArtHandle inner = NewPath(square(20)), middle = NewPath(square(50)), outer = NewPath(square(90));
        SortList list = ListOf({inner, middle, outer});
        ASSERT_EQ(JudgeInsideOutsidePath(list), 0);
        EXPECT_EQ(HasTag(inner, "TavoroTrevaniInsidePathTag"), c.innerInside);
        EXPECT_EQ(HasTag(middle, "TavoroTrevaniInsidePathTag"), c.middleInside);
        EXPECT_EQ(HasTag(outer, "TavoroTrevaniInsidePathTag"), c.outerInside);
        for (AIArtHandle a : {inner, middle, outer}) sAIArt->DisposeArt(a);
    }
}

// The sides are read by the both-sides split alone: a job whose conditions
// cut no path on both sides classifies nothing (on nested or repeated paths
// the classification is the job's costliest step).
TEST_F(BothSidesCutTest, NoPathIsClassifiedWhenNoConditionCutsBothSides) {
    auto square = [](double side) {
        const double a = 50 - side / 2, b = 50 + side / 2;
        return Mm({{a, b}, {b, b}, {b, a}, {a, a}});
    };
    for (const auto& [condition, classified] :
         {std::pair<const char*, bool>{"Available=0,[0][30.0][30.0][0][10.0]", false},
          {"Available=1,[0][30.0][30.0][0][10.0]", true}}) {
        SCOPED_TRACE(condition);
        Condition(condition);
        AIArtHandle inner = NewPath(square(20)), middle = NewPath(square(50)), outer = NewPath(square(90));
        SortList list = ListOf({inner, middle, outer});
        ASSERT_EQ(ChangeBothSidesCutData(&kIdentity, list), 0);
        // Only the middle square is checked because it alone gets the inside tag in plain nesting;
        // the other two would be untagged whether or not the classification ran.
        EXPECT_EQ(HasTag(middle, "TavoroTrevaniInsidePathTag"), classified);
        for (AIArtHandle a : {inner, middle, outer}) sAIArt->DisposeArt(a);
    }
}

// The classification as a plain scan: every path against every larger one,
// largest first, each turning its side where it lies in one of its own side.
std::vector<bool> ReferenceInsideSides(const std::vector<AIArtHandle>& paths) {
    struct Entry {
        // Position in the caller's list. The entries are sorted by area below, and the result has
        // to go back in the caller's order.
        size_t at;
        float area;
        AIRealRect box;
        std::vector<AIRealPoint> outline;
        bool inside = false;
    };
    std::vector<Entry> e;
    for (size_t k = 0; k < paths.size(); ++k) {
        Entry x{k, 0, {}, {}};
        GetPathArea(paths[k], &x.area);
        // The sign of an area depends on the direction the path runs in, and only the size matters
        // for which path can hold another.
        x.area = std::fabs(x.area);
        sAIArt->GetArtBounds(paths[k], &x.box);
        int32_t n = 0;
        sAIPath->GetPathSegmentCount(paths[k], &n);
        std::vector<AIPathSegment> s(static_cast<size_t>(n));
        if (n > 0) sAIPath->GetPathSegments(paths[k], 0, n, s.data());
        FlattenOutline(s, x.outline);
        e.push_back(x);
    }
    // The sort is stable, so paths of equal area keep their list order and the earlier of two
    // copies is tried as the container of the later one.
    std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) { return a.area > b.area; });
    // A path lies in another when every tested point is within its box and its outline. The last
    // outline point is not tested, and writing k + 1 < size keeps an empty outline from wrapping
    // below zero. With no point to test the answer is true. A coordinate that is not a number
    // passes the box comparisons, so IsPointInsideOutline decides.
    auto lies = [](const Entry& p, const Entry& c) {
        for (size_t k = 0; k + 1 < p.outline.size(); ++k) {
            const AIRealPoint& q = p.outline[k];
            if (q.h < c.box.left || q.h > c.box.right || q.v < c.box.bottom || q.v > c.box.top) return false;
            if (!IsPointInsideOutline(c.outline, q)) return false;
        }
        return true;
    };
    // By the time entry b is used as a container its own side is final, since only earlier entries
    // can turn it. After meeting a container an entry is always on the opposite side, so the last
    // one it lies in decides. For squares of 90, 50 and 20 mm, the first turns both others to
    // inside, and the second turns the smallest back to outside.
    for (size_t b = 0; b < e.size(); ++b)
        for (size_t i = b + 1; i < e.size(); ++i)
            if (e[i].inside == e[b].inside && lies(e[i], e[b])) e[i].inside = !e[i].inside;
    std::vector<bool> out(paths.size());
    for (const Entry& x : e) out[x.at] = x.inside;
    return out;
}

// Classifies `paths` and checks every side against the plain scan's; returns
// those sides.
std::vector<bool> ExpectSidesAsThePlainScan(const std::vector<AIArtHandle>& paths) {
    SortList list;
    for (AIArtHandle a : paths) {
        SortData d;
        d.art = a;
        list.push_back(d);
    }
    const std::vector<bool> expected = ReferenceInsideSides(paths);
    // Clears a tag left from earlier, so that a tag found afterwards comes from this run.
    for (AIArtHandle a : paths) static_cast<const AITagSuite*>(sAITag)->RemoveTag(a, "TavoroTrevaniInsidePathTag");
    const int32_t code = JudgeInsideOutsidePath(list);
    EXPECT_EQ(code, 0);
    // After a failed call the tags mean nothing, so comparing them would only bury the one useful
    // failure.
    if (code != 0) return expected;
    for (size_t k = 0; k < paths.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(static_cast<const AITagSuite*>(sAITag)->TestTag(paths[k], "TavoroTrevaniInsidePathTag") == kNoErr,
                  expected[k]);
    }
    return expected;
}

TEST_F(BothSidesCutTest, SidesAsThePlainScanOfEveryLargerPath) {
    struct Case {
        const char* name;
        int count;
        double spread, largest;  // mm: where the shapes lie, their largest side
        bool nested;             // many lie inside others
    } cases[] = {
        {"nested deep in one place", 160, 20, 100, true},
        {"overlapping over a sheet", 300, 300, 60, true},
        {"small and apart", 300, 1000, 8, false},
    };
    // The fixed seed makes each run draw the same shapes, so a failure can be repeated. The state
    // carries on from case to case, so changing the count of one case also changes the shapes of
    // those after it.
    uint64_t seed = 7;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves the upper 53 bits, and the divisor is 2 to the power of 53, so the
        // result is at least 0 and below 1 and fits a double exactly.
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AIArtHandle> paths;
        for (int k = 0; k < c.count; ++k) {
            // The half side r runs from 5% to 55% of the largest size, 5 to 55 mm for the first
            // case, so no shape shrinks to nothing. All three numbers are drawn for each k, even
            // where the shape does not use them.
            const double x = next() * c.spread, y = next() * c.spread, r = (0.1 + next()) * c.largest / 2;
            switch (k % 5) {
                case 0:  // a diamond
                    paths.push_back(NewPath(Mm({{x, y + r}, {x + r, y}, {x, y - r}, {x - r, y}})));
                    break;
                case 1:  // the square before it again: an equal area in the same place
                    // paths.back() is the diamond that case 0 has just added, so this case has to
                    // come straight after it.
                    paths.push_back(NewPath(AnchorsOf(paths.back())));
                    break;
                case 2:  // a triangle, listed the other way round
                    paths.push_back(NewPath(Mm({{x - r, y - r}, {x, y + r}, {x + r, y - r}})));
                    break;
                // These run counterclockwise with y up, while the diamonds and triangles run
                // clockwise, so both directions occur in one list.
                default: paths.push_back(NewPath(Mm({{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}})));
            }
        }
        // A path without anchors: its outline has no point to test, so it lies in everything.
        paths.push_back(NewPath({}));
        const std::vector<bool> expected = ExpectSidesAsThePlainScan(paths);
        // As it lies in every larger path, it ends opposite to the smallest of them. The fixed
        // seed has to leave that one outside for this to hold.
        EXPECT_TRUE(expected.back());
        if (c.nested) {
            // The path without anchors is left out of the count. More than a tenth on the inside,
            // over 16 of 160 in the first case, shows that the shapes really do nest and the
            // comparison is not between lists of mostly false.
            EXPECT_GT(std::count(expected.begin(), expected.end() - 1, true), c.count / 10);
        }
        for (AIArtHandle a : paths) sAIArt->DisposeArt(a);
    }
}

// Paths whose outline is more than their anchors, or whose first tested
// point is odd, against the plain scan: each path's points are taken from its
// flattened outline there.
TEST_F(BothSidesCutTest, SidesAsThePlainScanForCurvesAndOddAnchors) {
    const double nan = std::nan("");
    // A circle of four curves in mm, its first anchor at `start` degrees.
    auto circle = [&](double x, double y, double r, double start) {
        std::vector<AIPathSegment> s;
        for (int k = 0; k < 4; ++k) {
            // 0.5523 times the radius is the usual handle length for drawing a quarter circle as
            // one cubic curve. The start angle moves the first anchor round the rim, which changes
            // the point that is tested first.
            const double t = (start + 90.0 * k) * 3.14159265358979 / 180, h = 0.5523 * r;
            const AIRealPoint p{(x + r * std::cos(t)) * kPt, (y + r * std::sin(t)) * kPt};
            const AIRealPoint d{-std::sin(t) * h * kPt, std::cos(t) * h * kPt};
            s.push_back({p, {p.h - d.h, p.v - d.v}, {p.h + d.h, p.v + d.v}, 0});
        }
        return NewCurvedPath(s);
    };
    // One anchor whose curve runs out and back to it: a teardrop above (x, y).
    auto loop = [&](double x, double y, double r) {
        const AIRealPoint p{x * kPt, y * kPt};
        return NewCurvedPath({{p, {(x - r) * kPt, (y + 2 * r) * kPt}, {(x + r) * kPt, (y + 2 * r) * kPt}, 0}});
    };
    auto square = [&](double x, double y, double r) {
        return NewPath(Mm({{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}}));
    };
    struct Case {
        const char* name;
        // A function, so that the paths are made only when their case runs; made in the table, the
        // art of all cases would be in the document together.
        std::function<std::vector<AIArtHandle>()> make;
    } cases[] = {
        {"curves three deep, each starting inside a curve",
         [&] {
             // The circle at (14, 14) is within the 10 to 90 mm box of the 40 mm circle, but its
             // centre is about 51 mm from (50, 50). The last circle starts at (50, 62), 12 mm from
             // the centre and so inside the 25 mm circle, but its top at (50, 78) is 28 mm away.
             return std::vector<AIArtHandle>{circle(50, 50, 10, 10), circle(50, 50, 40, 30), circle(50, 50, 25, 75),
                                             // In the outer circle's box but outside it, and across its rim.
                                             circle(14, 14, 3, 200), square(60, 60, 30),
                                             // Starting inside the middle circle, running out of it.
                                             circle(50, 70, 8, 270)};
         }},
        {"one-anchor loops",
         [&] {
             return std::vector<AIArtHandle>{loop(50, 40, 5), circle(50, 50, 40, 45), loop(200, 200, 5),
                                             loop(50, 20, 15), square(50, 40, 2)};
         }},
        {"an anchor not a number",
         [&] {
             AIArtHandle first = square(50, 50, 5), later = square(40, 40, 5);
             std::vector<AIPathSegment> s = SegmentsOf(first);
             // One path has the odd number in its first anchor, the other in its third, so it is
             // met both at the start of the point test and after points that are good. Only the
             // anchor changes; the handles keep their numbers.
             s[0].p = {nan, s[0].p.v};
             sAIPath->SetPathSegments(first, 0, 1, s.data());
             s = SegmentsOf(later);
             s[2].p = {s[2].p.h, nan};
             sAIPath->SetPathSegments(later, 2, 1, s.data() + 2);
             return std::vector<AIArtHandle>{circle(50, 50, 40, 0), first, later, square(55, 55, 2)};
         }},
        {"one container met by many",
         [&] {
             // The small circles are 7 mm wide at a spacing of 8.4 mm, so they do not touch each
             // other. Those at the grid's corners fall outside the large circle, and every third
             // place holds a square within its circle, so the sides vary.
             std::vector<AIArtHandle> paths{circle(50, 50, 50, 5)};
             for (int row = 0; row < 12; ++row)
                 for (int col = 0; col < 12; ++col) {
                     const double x = 4 + col * 8.4, y = 4 + row * 8.4;
                     paths.push_back(circle(x, y, 3.5, 37.0 * (row * 12 + col)));
                     if ((row + col) % 3 == 0) paths.push_back(square(x, y, 1));
                 }
             return paths;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<AIArtHandle> paths = c.make();
        const std::vector<bool> expected = ExpectSidesAsThePlainScan(paths);
        // At least one path has to be inside, or a classification that tags nothing would pass.
        EXPECT_GT(std::count(expected.begin(), expected.end(), true), 0);
        for (AIArtHandle a : paths) sAIArt->DisposeArt(a);
    }
}

// Deep nesting and repeated paths, where each path has many possible
// containers: the sides as the plain scan gives them.
TEST_F(BothSidesCutTest, SidesAsThePlainScanForDeepNestingAndRepeats) {
    auto square = [&](double x, double y, double r) {
        return NewPath(Mm({{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}}));
    };
    // A concave outline: its copies meet at its one inward corner.
    auto ell = [&](double x, double y, double r) {
        return NewPath(
            Mm({{x, y + 2 * r}, {x + r, y + 2 * r}, {x + r, y + r}, {x + 2 * r, y + r}, {x + 2 * r, y}, {x, y}}));
    };
    struct Case {
        const char* name;
        std::function<std::vector<AIArtHandle>()> make;
    } cases[] = {
        {"concentric squares listed smallest first",
         [&] {
             std::vector<AIArtHandle> paths;
             // The half sides grow from 1 to 60.5 mm, so the list order is the reverse of the
             // order by area, and the smallest square lies in 119 others.
             for (int k = 0; k < 120; ++k) paths.push_back(square(100, 100, 1 + k * 0.5));
             return paths;
         }},
        {"copies of one square",
         [&] {
             std::vector<AIArtHandle> paths;
             // The anchors of each copy lie on the outlines of the others, so the sides depend on
             // how a point on the border counts. The test fixes no result of its own and takes the
             // plain scan's.
             for (int k = 0; k < 120; ++k) paths.push_back(square(50, 50, 10));
             return paths;
         }},
        {"copies of nested pairs inside one outline, shuffled",
         [&] {
             std::vector<AIArtHandle> paths;
             for (int k = 0; k < 60; ++k) {
                 // k * 7 % 3 equals k % 3, so x is 20, 50 or 80. Size goes by odd and even, so
                 // each place gets ten squares of each size, mixed in the list.
                 const double x = 20 + (k * 7 % 3) * 30;
                 paths.push_back(square(x, 50, k % 2 ? 4 : 10));
             }
             paths.push_back(square(50, 50, 45));
             paths.push_back(square(50, 50, 45));
             return paths;
         }},
        {"copies of a concave outline, and one moved a little",
         [&] {
             std::vector<AIArtHandle> paths;
             for (int k = 0; k < 40; ++k) paths.push_back(ell(10, 10, 20));
             // Moved by 0.001 mm between two runs of equal copies: close enough to be taken for
             // one of them, but with its own outline.
             paths.push_back(ell(10.001, 10, 20));
             for (int k = 0; k < 40; ++k) paths.push_back(ell(10, 10, 20));
             // Centred on the inward corner of the copies at (30, 30), so one of its corners, (32,
             // 32), lies outside them while its box is within theirs.
             paths.push_back(square(30, 30, 2));
             return paths;
         }},
        {"copies with a path without anchors between them",
         [&] {
             std::vector<AIArtHandle> paths;
             // The paths without anchors come at 5, 15 and 25, among squares that repeat in three
             // sizes.
             for (int k = 0; k < 30; ++k) paths.push_back(k % 10 == 5 ? NewPath({}) : square(60, 60, 5 + k % 3));
             return paths;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<AIArtHandle> paths = c.make();
        ExpectSidesAsThePlainScan(paths);
        for (AIArtHandle a : paths) sAIArt->DisposeArt(a);
    }
}

TEST_F(BothSidesCutTest, NothingHappensWhereTheModelCannotCutBothSides) {
    Condition("Available=1,[0][30.0][30.0][0][10.0]");
    // The condition is the one that splits the L at (50, 60), so the model's setting is the only
    // thing that stops it.
    g->Model.Function.LineDivideCut = false;
    AIArtHandle path = NewPath(kLShape);
    SortList list = ListOf({path});
    ASSERT_EQ(ChangeBothSidesCutData(&kIdentity, list), 0);
    ExpectPoints(kLShape, AnchorsOf(path));
    EXPECT_FALSE(HasTag(path, "TavoroTrevaniBothSidesCutTag"));
    EXPECT_FALSE(HasTag(path, "TavoroTrevaniInsidePathTag"));
}

TEST_F(BothSidesCutTest, ACornerAtTheStartLeavesNoOneAnchorPiece) {
    // Split at 3 before a both-sides corner at anchor 0.
    AIArtHandle path = NewPath(Mm({{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
    std::vector<AIPathSegment> s = SegmentsOf(path);
    // The marks are set by hand, so that BothSidesCutExecute is tested apart from the code that
    // chooses corners and splits.
    s[0].corner |= kBothSidesCorner | kBothSidesCutCorner;
    s[3].corner |= kBothSidesSplit;
    ASSERT_EQ(sAIPath->SetPathSegments(path, 0, 4, s.data()), kNoErr);
    std::vector<AIArtHandle> pieces;
    ASSERT_EQ(BothSidesCutExecute(path, pieces), 0);
    // The first piece runs forward to the split, and the second from the corner at anchor 0 back
    // to it. Going on from the corner would give a third piece holding anchor 0 alone, and that
    // one must not appear.
    ASSERT_EQ(pieces.size(), 2u);
    ExpectPoints(Mm({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), AnchorsOf(pieces[0]));
    ExpectPoints(Mm({{0, 0}, {30, 0}}), AnchorsOf(pieces[1]));
}

TEST_F(BothSidesCutTest, TheBackwardPieceRunsItsCurvesBackwards) {
    AIArtHandle path = NewPath(Mm({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}));
    std::vector<AIPathSegment> s = SegmentsOf(path);
    // Anchor 0 has the corner bit without kBothSidesCutCorner, and no piece begins there. The
    // pieces come from the split at 1 and the cut corner at 2.
    s[0].corner |= kBothSidesCorner;
    s[1].corner |= kBothSidesSplit;
    s[2].corner |= kBothSidesCorner | kBothSidesCutCorner;
    // The two handles lie on different sides of the anchor, at 5 and 15 mm, so an exchange shows
    // in the values.
    s[1].in = {5 * kPt, 1 * kPt};
    s[1].out = {15 * kPt, -1 * kPt};
    ASSERT_EQ(sAIPath->SetPathSegments(path, 0, 5, s.data()), kNoErr);
    std::vector<AIArtHandle> pieces;
    ASSERT_EQ(BothSidesCutExecute(path, pieces), 0);
    ASSERT_EQ(pieces.size(), 3u);
    const std::vector<AIPathSegment> back = SegmentsOf(pieces[1]);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_DOUBLE_EQ(back[1].p.h, 10 * kPt);
    // The split anchor's handles are exchanged, so the curve into it runs backwards.
    EXPECT_DOUBLE_EQ(back[1].in.h, 15 * kPt);
    EXPECT_DOUBLE_EQ(back[1].out.h, 5 * kPt);
    ExpectPoints(Mm({{20, 0}, {30, 0}, {40, 0}, {0, 0}}), AnchorsOf(pieces[2]));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The flatbed cutter as shipped (it cuts both sides), its first condition by
// name; the job goes to a file.
class BothSidesCutJobTest : public ShippedConditionsJobFixture {
  protected:
    // The model has to be chosen before the condition is looked up, since the name is that of the
    // first condition for its type. The buffer then names the condition both for the job, through
    // g, and for DivideCut().
    void SetUp() override {
        ShippedConditionsJobFixture::SetUp();
        UseModel("KTWCutSeries", "<ZRL-IIIc>");
        ASSERT_TRUE(g->Model.Function.LineDivideCut);
        ASSERT_NE(GetCutConditionName(GetCutConditionType(), 0, condition_, sizeof condition_), nullptr);
        ASSERT_NE(condition_[0], '\0');
        g->CutConditionType = 1;
        std::strcpy(g->CutConditionName, condition_);
    }
    // The text stays in the condition until it is written again, so each Plot() runs with the last
    // one set.
    void DivideCut(const char* text) {
        const int16_t type = GetCutConditionType();
        ASSERT_EQ(0,
                  SetConditionItemValue(type, GetIndexFromCutConditionName(type, condition_), 0, kDivideCutItem, text));
    }
    // The pen moves of the job on the fixture, in plotter steps.
    struct Move {
        bool down;
        double x, y;
    };
    // The path set is built from the selection before the job and released after it. The file name
    // is queued before PlotProc so that the job's file dialog finds its answer. The written text
    // is then read for PU and PD commands with one coordinate pair; everything else in it is
    // passed over.
    std::vector<Move> Plot(const char* fixture) {
        std::string error;
        EXPECT_TRUE(host_->openDocument(std::string(TRV_FIXTURES_DIR) + "/plot/" + fixture, error)) << error;
        host_->selectAll(true);
        g->PlotSelectedOnly = true;
        EXPECT_EQ(MakePathSet(), 0);
        host_->queueFileDialog(out_.string());
        EXPECT_EQ(PlotProc(nullptr), 0);
        DisposePathHandle();
        const std::string text = ReadFile(out_);
        std::vector<Move> moves;
        const std::regex move("P([UD])(-?[0-9.]+),(-?[0-9.]+);");
        for (auto m = std::sregex_iterator(text.begin(), text.end(), move); m != std::sregex_iterator(); ++m)
            moves.push_back({(*m)[1] == "D", std::stod((*m)[2]), std::stod((*m)[3])});
        return moves;
    }

    char condition_[256] = {};
};

// Whether segment a-b lies on the line p-q, between its ends (within a step).
bool OnEdge(const AIRealPoint& a, const AIRealPoint& b, const AIRealPoint& p, const AIRealPoint& q) {
    // Each point is split into a distance along the edge and one across it. On an edge from (0, 0)
    // to (100, 0), the point (50, 0.5) is 50 along and 0.5 across and passes, while (101.5, 0) is
    // past the end by more than a step. The edge must have a length, as both distances are divided
    // by it. The direction of a-b does not matter.
    const double ex = q.h - p.h, ey = q.v - p.v, length = std::hypot(ex, ey);
    auto near = [&](const AIRealPoint& c) {
        const double along = ((c.h - p.h) * ex + (c.v - p.v) * ey) / length;
        const double across = ((c.h - p.h) * ey - (c.v - p.v) * ex) / length;
        return std::fabs(across) < 1 && along > -1 && along < length + 1;
    };
    return near(a) && near(b);
}

// A star of ten lines whose five points are cut from both sides: pieces of
// lines, none of no length or shorter than a step, on the star's own edges
// and covering them, in whichever direction and at whichever end of the
// stretch the condition puts the split.
TEST_F(BothSidesCutJobTest, TheStarIsCutInPiecesOfItsOwnLinesWithoutMovesOfNoLength) {
    // The star is plotted uncut first, and its own moves serve as the edges that the cut plots are
    // measured against, already in plotter steps.
    DivideCut("Available=0,[0][30.0][30.0][0][10.0]");
    const std::vector<Move> plain = Plot("star10.svg");
    // A lift to the first point and the ten lines.
    ASSERT_EQ(plain.size(), 11u);
    std::vector<AIRealPoint> star;
    // The lift is entry 0, so edge e runs from star[e] to star[e + 1], and the asserted 11 entries
    // make that valid up to e = 9.
    for (const Move& m : plain) star.push_back({m.x, m.y});
    const struct {
        const char* name;
        const char* divideCut;
    } cases[] = {
        {"before the corner", "Available=1,[0][30.0][30.0][0][10.0]"},
        {"after the corner before", "Available=1,[0][30.0][30.0][1][10.0]"},
        {"reversed, before the corner", "Available=1,[1][30.0][30.0][0][10.0]"},
        {"reversed, after the corner before", "Available=1,[1][30.0][30.0][1][10.0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DivideCut(c.divideCut);
        const std::vector<Move> moves = Plot("star10.svg");
        // Five points split: ten pieces, each a lift and its lines; the
        // forward pieces hold the ten edges less the five stretches that are
        // cut back from the points.
        EXPECT_EQ(moves.size(), 25u);
        std::vector<double> covered(10, 0);
        // Starts at 1 because each move begins where the one before it ended. Lifts are measured
        // too, so a lift to the place where the pen already stands fails the length check.
        for (size_t k = 1; k < moves.size(); ++k) {
            SCOPED_TRACE(k);
            const AIRealPoint a{moves[k - 1].x, moves[k - 1].y}, b{moves[k].x, moves[k].y};
            const double length = std::hypot(b.h - a.h, b.v - a.v);
            // A step is one plotter unit.
            EXPECT_GE(length, 1.0) << (moves[k].down ? "PD " : "PU ") << b.h << "," << b.v;
            if (!moves[k].down) continue;
            int edge = -1;
            // The first edge that fits is taken, so a line is counted once even if it is so near a
            // corner that two edges would accept it.
            for (int e = 0; e < 10 && edge < 0; ++e)
                if (OnEdge(a, b, star[static_cast<size_t>(e)], star[static_cast<size_t>(e + 1)])) edge = e;
            ASSERT_GE(edge, 0) << a.h << "," << a.v << " - " << b.h << "," << b.v;
            covered[static_cast<size_t>(edge)] += length;
        }
        for (int e = 0; e < 10; ++e) {
            const AIRealPoint p = star[static_cast<size_t>(e)], q = star[static_cast<size_t>(e + 1)];
            // The line lengths on an edge have to add up to the edge. A gap makes the sum too
            // small and a stretch cut twice makes it too large; a stretch cut backwards counts
            // like any other.
            EXPECT_NEAR(covered[static_cast<size_t>(e)], std::hypot(q.h - p.h, q.v - p.v), 1.0) << e;
        }
    }
}

}  // namespace
