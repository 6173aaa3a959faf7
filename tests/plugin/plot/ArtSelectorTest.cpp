// Selection helpers and the nesting-aware direction control, on a document
// of the stand-in host.
#include "plot/ArtSelector.h"

#include "plot/PathControl.h"
#include "PlotHostFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Exercises the selection, tree walk and direction helpers on art built in a document of the host
// fixture. New and Rect create the objects below root_, Set and Has write and read one attribute,
// and Contents lists an art set in its own order. New art is placed on top inside its parent, so
// the tree runs opposite to the order of creation, and the expected lists depend on that. Sets
// filled by the tested functions belong to the test, which hands them back through DisposeArtSet.
class ArtSelectorTest : public PlotHostFixture {
  protected:
    void SetUp() override {
        PlotHostFixture::SetUp();
        root_ = Root(0);
    }

    AIArtHandle New(int16_t type, AIArtHandle parent) {
        AIArtHandle art = nullptr;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one. After a failure the handle may still be null.
        EXPECT_EQ(sAIArt->NewArt(type, kPlaceInsideOnTop, parent, &art), kNoErr);
        return art;
    }
    // Rectangle, clockwise in y-up coordinates.
    AIArtHandle Rect(AIArtHandle parent, double l, double b, double r, double t) {
        AIArtHandle art = New(kPathArt, parent);
        // Each segment has its in and out handles on the anchor, which makes all four sides
        // straight.
        const AIPathSegment s[4] = {{{l, b}, {l, b}, {l, b}, 1},
                                    {{l, t}, {l, t}, {l, t}, 1},
                                    {{r, t}, {r, t}, {r, t}, 1},
                                    {{r, b}, {r, b}, {r, b}, 1}};
        EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, 4, s), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(art, true), kNoErr);
        return art;
    }
    // The attribute serves as mask and value, so other attributes keep their state. A failed
    // ASSERT leaves only this helper, and the calling test runs on.
    void Set(AIArtHandle art, int32_t attr, bool on) {
        ASSERT_EQ(sAIArt->SetArtUserAttr(art, attr, on ? attr : 0), kNoErr);
    }
    bool Has(AIArtHandle art, int32_t attr) {
        int32_t v = 0;
        EXPECT_EQ(sAIArt->GetArtUserAttr(art, attr, &v), kNoErr);
        return (v & attr) != 0;
    }
    std::vector<AIArtHandle> Contents(AIArtSet set) {
        const auto* s = static_cast<const AIArtSetSuite*>(sAIArtSet);
        size_t n = 0;
        EXPECT_EQ(s->CountArtSet(set, &n), kNoErr);
        std::vector<AIArtHandle> out(n);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(s->IndexArtSet(set, i, &out[i]), kNoErr);
        return out;
    }

    AIArtHandle root_ = nullptr;
};

TEST_F(ArtSelectorTest, NothingSelected) {
    Rect(root_, 0, 0, 10, 10);
    AIArtSet set = nullptr;
    // Starts at -1 so that the 0 below must have been written by the call. An empty selection
    // still yields a real set, which has to be disposed of.
    int32_t count = -1;
    ASSERT_EQ(GetSelectedArt(&set, &count), 0);
    EXPECT_NE(set, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(DisposeArtSet(&set), 0);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(DisposeArtSet(&set), 0);  // a null set is no error
    EXPECT_EQ(GetSelectedPathCount(), 0);
}

TEST_F(ArtSelectorTest, SelectedPathsAndCompounds) {
    AIArtHandle group = New(kGroupArt, root_);
    AIArtHandle loose = Rect(group, 0, 0, 10, 10);
    // Placed inside on top: the last one made is each compound's first member.
    AIArtHandle selectedCompound = New(kCompoundPathArt, root_);
    Rect(selectedCompound, 10, 10, 20, 20);
    AIArtHandle first = Rect(selectedCompound, 0, 0, 50, 50);
    AIArtHandle otherCompound = New(kCompoundPathArt, root_);
    AIArtHandle second = Rect(otherCompound, 1, 1, 2, 2);
    // Made after second, so this unselected path is the compound's first member. The compound is
    // therefore not reported, although second inside it is selected.
    Rect(otherCompound, 0, 0, 5, 5);
    for (AIArtHandle a : {loose, first, second}) Set(a, kArtSelected, true);

    AIArtSet set = nullptr;
    int32_t count = 0;
    ASSERT_EQ(GetSelectedPath(&set, &count), 0);
    // Tree order, top-down: the compounds above the group, the later one on top.
    EXPECT_EQ(Contents(set), (std::vector<AIArtHandle>{second, first, loose}));
    EXPECT_EQ(count, 3);
    DisposeArtSet(&set);
    EXPECT_EQ(GetSelectedPathCount(), 3);

    // Only the compound whose first member is selected.
    ASSERT_EQ(GetSelectedCompound(&set, &count), 0);
    EXPECT_EQ(Contents(set), (std::vector<AIArtHandle>{selectedCompound}));
    EXPECT_EQ(count, 1);
    DisposeArtSet(&set);

    std::vector<AIArtHandle> paths;
    ASSERT_EQ(GetSelectedPathVector(paths), 0);
    EXPECT_EQ(paths.size(), 3u);
}

TEST_F(ArtSelectorTest, DeepSelectSkipsLockedAndHidden) {
    AIArtHandle group = New(kGroupArt, root_);
    AIArtHandle a = Rect(group, 0, 0, 1, 1);
    AIArtHandle locked = Rect(group, 2, 2, 3, 3);
    AIArtHandle inner = New(kGroupArt, group);
    AIArtHandle hidden = Rect(inner, 4, 4, 5, 5);
    AIArtHandle b = Rect(inner, 6, 6, 7, 7);
    Set(locked, kArtLocked, true);
    Set(hidden, kArtHidden, true);
    // The call covers the group itself and everything below it, entering inner. Locked and hidden
    // paths are passed over without ending the walk, so b is reached after its hidden sibling.
    ASSERT_EQ(SetDeepAttr(group, kArtSelected, kArtSelected), 0);
    EXPECT_TRUE(Has(group, kArtSelected));
    EXPECT_TRUE(Has(a, kArtSelected));
    EXPECT_TRUE(Has(inner, kArtSelected));
    EXPECT_TRUE(Has(b, kArtSelected));
    EXPECT_FALSE(Has(locked, kArtSelected));
    EXPECT_FALSE(Has(hidden, kArtSelected));
    // Other attributes reach every object.
    ASSERT_EQ(SetVectorArtAttr({group}, kArtLocked, 0), 0);
    // Clearing a lock has to reach the locked object itself. If the skipping used for selection
    // applied here, the path would stay locked.
    EXPECT_FALSE(Has(locked, kArtLocked));
}

TEST_F(ArtSelectorTest, PreOrderWalkOfAGroup) {
    AIArtHandle empty = New(kGroupArt, root_);
    // A non-null start value, so that null must come from the call: an empty group ends its walk
    // at once.
    AIArtHandle next = reinterpret_cast<AIArtHandle>(1);
    ASSERT_EQ(NextArtInGroup(empty, empty, &next), 0);
    EXPECT_EQ(next, nullptr);

    AIArtHandle group = New(kGroupArt, root_);
    AIArtHandle a = Rect(group, 0, 0, 1, 1);
    AIArtHandle inner = New(kGroupArt, group);
    AIArtHandle b = Rect(inner, 0, 0, 1, 1);
    AIArtHandle c = Rect(group, 0, 0, 1, 1);
    Rect(root_, 0, 0, 1, 1);  // outside the walked group
    std::vector<AIArtHandle> order;
    // The walk starts at the group and feeds each result back in. From b, the last child of inner,
    // it climbs back to a, and after a it gives null instead of moving on to a sibling of the
    // group.
    for (AIArtHandle cur = group; cur != nullptr;) {
        order.push_back(cur);
        ASSERT_EQ(NextArtInGroup(group, cur, &next), 0);
        cur = next;
    }
    // Children top-down: the last placed on top comes first.
    EXPECT_EQ(order, (std::vector<AIArtHandle>{group, c, inner, b, a}));
}

TEST_F(ArtSelectorTest, SaveDeselectAndReselect) {
    AIArtHandle a = Rect(root_, 0, 0, 1, 1);
    AIArtHandle b = Rect(root_, 2, 2, 3, 3);
    AIArtHandle gone = Rect(root_, 4, 4, 5, 5);
    for (AIArtHandle x : {a, b, gone}) Set(x, kArtSelected, true);
    AIArtSet saved = nullptr;
    int32_t count = 0;
    // The set keeps the three handles independently of their selected state, so it can bring the
    // selection back after DeselectAll.
    ASSERT_EQ(GetSelectedArt(&saved, &count), 0);
    ASSERT_EQ(count, 3);

    ASSERT_EQ(DeselectAll(), 0);
    EXPECT_EQ(GetSelectedPathCount(), 0);

    Set(b, kArtHidden, true);                     // hidden since: not reselected
    ASSERT_EQ(sAIArt->DisposeArt(gone), kNoErr);  // disposed since: skipped
    ASSERT_EQ(RenewalSelectState(), 0);
    // The hidden and the disposed member are passed over and do not turn the result into an error.
    ASSERT_EQ(ReselectArt(saved), 0);
    EXPECT_TRUE(Has(a, kArtSelected));
    EXPECT_FALSE(Has(b, kArtSelected));
    DisposeArtSet(&saved);

    std::vector<AIArtHandle> arts;
    ASSERT_EQ(GetSelectedArtVector(arts), 0);
    EXPECT_EQ(arts, (std::vector<AIArtHandle>{a}));
}

// Direction follows nesting depth: outer and apart have depth 0, middle 1, inner 2. Argument 0
// makes even depths clockwise, and argument 1 reverses that. The paths are not created in nesting
// order, so the depth has to come from their geometry.
TEST_F(ArtSelectorTest, NestedPathsAlternateDirection) {
    AIArtHandle inner = Rect(root_, 40, 40, 60, 60);
    AIArtHandle outer = Rect(root_, 0, 0, 100, 100);
    AIArtHandle middle = Rect(root_, 20, 20, 80, 80);
    AIArtHandle apart = Rect(root_, 200, 0, 230, 30);
    for (AIArtHandle x : {inner, outer, middle, apart}) Set(x, kArtSelected, true);
    ASSERT_EQ(ReverseClosedPath(middle), 0);  // start with mixed directions

    ASSERT_EQ(InsideOutsideTurnControl(0), 0);
    EXPECT_EQ(IsClockwisePath(outer), 1);
    EXPECT_EQ(IsClockwisePath(middle), 0);
    EXPECT_EQ(IsClockwisePath(inner), 1);
    EXPECT_EQ(IsClockwisePath(apart), 1);

    // Starting from the result of the first call, all four paths have to turn.
    ASSERT_EQ(InsideOutsideTurnControl(1), 0);
    EXPECT_EQ(IsClockwisePath(outer), 0);
    EXPECT_EQ(IsClockwisePath(middle), 1);
    EXPECT_EQ(IsClockwisePath(inner), 0);
    EXPECT_EQ(IsClockwisePath(apart), 0);
}

// Without the suite the call reports an error and leaves the set null, so the caller has nothing
// to dispose of.
TEST_F(ArtSelectorTest, MissingArtSetSuiteIsAnError) {
    sAIArtSet = nullptr;
    AIArtSet set = nullptr;
    int32_t count = 0;
    EXPECT_NE(GetSelectedArt(&set, &count), 0);
    EXPECT_EQ(set, nullptr);
}

}  // namespace
