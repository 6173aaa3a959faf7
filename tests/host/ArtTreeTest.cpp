// The art tree as the drawing host keeps it: children top-down, placement and
// walks, derived selection, whole undo and the curves' own bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AIArt.h"
#include "AIBlendStyle.h"
#include "AICustomColor.h"
#include "AIDocument.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AITag.h"
#include "AITransformArt.h"
#include "AIUndo.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "HostImpl.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace {

class ArtTree : public ::testing::Test {
  protected:
    void SetUp() override {
        host_.newDocument(200, 100);
        ASSERT_EQ(layers_->GetNthLayer(0, &layer_), kNoErr);
        ASSERT_EQ(art_->GetFirstArtOfLayer(layer_, &root_), kNoErr);
    }
    AIArtHandle make(int16_t type, int16_t order, AIArtHandle ref) {
        AIArtHandle a = nullptr;
        EXPECT_EQ(art_->NewArt(type, order, ref, &a), kNoErr);
        return a;
    }
    // A path of one anchor at (h, 0), so each path is told apart in a save.
    AIArtHandle path(int16_t order, AIArtHandle ref, double h = 0) {
        AIArtHandle p = make(kPathArt, order, ref);
        AIPathSegment s{{h, 0}, {h, 0}, {h, 0}, 1};
        EXPECT_EQ(paths_->InsertPathSegments(p, 0, 1, &s), kNoErr);
        return p;
    }
    AIRealRect bounds(AIArtHandle a) {
        AIRealRect r{};
        EXPECT_EQ(art_->GetArtBounds(a, &r), kNoErr);
        return r;
    }
    // A path's bounds measured afresh: a new record with the same segments.
    static AIRealRect freshBounds(AIArtHandle a) {
        const auto* from = reinterpret_cast<const arthost::ArtRecord*>(a);
        arthost::ArtRecord fresh;
        fresh.d.segmentsForWrite() = std::vector<AIPathSegment>(from->d.segments().begin(), from->d.segments().end());
        fresh.d.closed = from->d.closed;
        AIRealRect r{0, 0, 0, 0};
        bool any = false;
        arthost::growArtBounds(&fresh, r, any);
        return r;
    }
    static bool sameBits(const AIRealRect& a, const AIRealRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    std::vector<AIArtHandle> children(AIArtHandle parent) {
        std::vector<AIArtHandle> out;
        AIArtHandle c = nullptr;
        EXPECT_EQ(art_->GetArtFirstChild(parent, &c), kNoErr);
        while (c) {
            out.push_back(c);
            if (art_->GetArtSibling(c, &c) != kNoErr) break;
        }
        return out;
    }
    std::vector<AIArtHandle> childrenBottomUp(AIArtHandle parent) {
        std::vector<AIArtHandle> down = children(parent), out;
        if (down.empty()) return out;
        for (AIArtHandle c = down.back(); c;) {
            out.push_back(c);
            if (art_->GetArtPriorSibling(c, &c) != kNoErr) break;
        }
        return out;
    }
    int32_t attrs(AIArtHandle a, int32_t mask) {
        int32_t v = 0;
        EXPECT_EQ(art_->GetArtUserAttr(a, mask, &v), kNoErr);
        return v;
    }
    std::string saved() {
        std::string error;
        auto file = home_.path() / "doc.svg";
        EXPECT_TRUE(host_.saveDocument(file, error)) << error;
        return trvtest::ReadFile(file);
    }

    trvtest::TempHome home_;
    arthost::Host host_;
    const AIArtSuite* art_ = host_.suiteAs<AIArtSuite>(kAIArtSuite, kAIArtSuiteVersion);
    const AILayerSuite* layers_ = host_.suiteAs<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
    const AIPathSuite* paths_ = host_.suiteAs<AIPathSuite>(kAIPathSuite, kAIPathSuiteVersion);
    AILayerHandle layer_ = nullptr;
    AIArtHandle root_ = nullptr;
};

TEST_F(ArtTree, PlacementsAndWalksFollowTheTopDownOrder) {
    using V = std::vector<int>;
    // Each case places p1, p2, p3 in turn, each by `order` relative to `ref` (the
    // group, or the path placed just before), and lists the group's children
    // top-down by their number.
    const struct {
        const char* name;
        int16_t order;
        bool relativeToLast;
        V topDown;
    } cases[] = {
        {"inside on top", kPlaceInsideOnTop, false, {3, 2, 1}},
        {"inside on bottom", kPlaceInsideOnBottom, false, {1, 2, 3}},
        {"above the last", kPlaceAbove, true, {3, 2, 1}},
        {"below the last", kPlaceBelow, true, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
        AIArtHandle p[4] = {};
        p[1] = path(c.relativeToLast ? int16_t(kPlaceInsideOnTop) : c.order, group);
        for (int i = 2; i <= 3; ++i) p[i] = path(c.order, c.relativeToLast ? p[i - 1] : group);
        V got;
        for (AIArtHandle a : children(group))
            for (int i = 1; i <= 3; ++i)
                if (a == p[i]) got.push_back(i);
        EXPECT_EQ(got, c.topDown);
        std::vector<AIArtHandle> down = children(group), up = childrenBottomUp(group);
        std::reverse(up.begin(), up.end());
        EXPECT_EQ(down, up) << "prior siblings walk the same list upwards";
        AIArtHandle top = nullptr, prior = reinterpret_cast<AIArtHandle>(1);
        ASSERT_EQ(art_->GetArtFirstChild(group, &top), kNoErr);
        ASSERT_EQ(art_->GetArtPriorSibling(top, &prior), kNoErr);
        EXPECT_EQ(prior, nullptr);
    }
    // Above and below all: the current layer's top and bottom.
    AIArtHandle above = path(kPlaceAboveAll, nullptr), below = path(kPlaceBelowAll, nullptr);
    std::vector<AIArtHandle> top = children(root_);
    EXPECT_EQ(top.front(), above);
    EXPECT_EQ(top.back(), below);
}

// The last child is kept by the first child's link only: taking out art at
// any place (or making a group of one) must leave both walks whole, and undo
// must bring back every link it changed.
TEST_F(ArtTree, ArtTakenOutAnywhereLeavesBothWalksWholeAndUndoPutsItBack) {
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    ASSERT_TRUE(undo);
    for (int count = 1; count <= 4; ++count) {
        for (int gone = 0; gone < count; ++gone) {
            SCOPED_TRACE(std::to_string(gone) + " of " + std::to_string(count));
            AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
            for (int i = 0; i < count; ++i) path(kPlaceInsideOnBottom, group, i);
            const std::vector<AIArtHandle> members = children(group);
            const std::string before = saved();
            ASSERT_TRUE(host_.impl().beginCommand());
            ASSERT_EQ(art_->DisposeArt(members[static_cast<size_t>(gone)]), kNoErr);
            std::vector<AIArtHandle> left = members;
            left.erase(left.begin() + gone);
            std::vector<AIArtHandle> up = childrenBottomUp(group);
            std::reverse(up.begin(), up.end());
            EXPECT_EQ(children(group), left);
            EXPECT_EQ(up, left);
            // Art placed at the bottom afterwards goes after the last one left.
            AIArtHandle added = path(kPlaceInsideOnBottom, group, 9);
            left.push_back(added);
            up = childrenBottomUp(group);
            std::reverse(up.begin(), up.end());
            EXPECT_EQ(children(group), left);
            EXPECT_EQ(up, left);
            ASSERT_EQ(undo->UndoChanges(), kNoErr);
            host_.impl().endCommand();
            EXPECT_EQ(saved(), before);
            up = childrenBottomUp(group);
            std::reverse(up.begin(), up.end());
            EXPECT_EQ(children(group), members);
            EXPECT_EQ(up, members);
            ASSERT_EQ(art_->DisposeArt(group), kNoErr);
        }
    }
}

// An art's layer is the one its topmost group belongs to: art moved to another
// layer, with what it holds, answers that layer at once, and again the first
// after undo.
TEST_F(ArtTree, ArtMovedToAnotherLayerAnswersItsLayerAndUndoTakesItBack) {
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    ASSERT_TRUE(undo);
    AILayerHandle other = nullptr;
    ASSERT_EQ(layers_->InsertLayer(layer_, kPlaceAbove, &other), kNoErr);
    AIArtHandle otherRoot = nullptr;
    ASSERT_EQ(art_->GetFirstArtOfLayer(other, &otherRoot), kNoErr);
    AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
    AIArtHandle inner = make(kGroupArt, kPlaceInsideOnTop, group);
    AIArtHandle p = path(kPlaceInsideOnTop, inner, 1);
    const auto layerOf = [&](AIArtHandle a) {
        AILayerHandle l = nullptr;
        EXPECT_EQ(art_->GetLayerOfArt(a, &l), kNoErr);
        return l;
    };
    for (AIArtHandle a : {root_, group, inner, p}) EXPECT_EQ(layerOf(a), layer_);
    ASSERT_TRUE(host_.impl().beginCommand());
    ASSERT_EQ(art_->ReorderArt(group, kPlaceInsideOnTop, otherRoot), kNoErr);
    for (AIArtHandle a : {group, inner, p}) EXPECT_EQ(layerOf(a), other);
    EXPECT_EQ(layerOf(root_), layer_);
    EXPECT_EQ(layerOf(otherRoot), other);
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    host_.impl().endCommand();
    for (AIArtHandle a : {group, inner, p}) EXPECT_EQ(layerOf(a), layer_);
    EXPECT_EQ(layerOf(otherRoot), other);
}

TEST_F(ArtTree, UngroupingByTheFirstChildKeepsTheOrder) {
    AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
    AIArtHandle p1 = path(kPlaceInsideOnTop, group), p2 = path(kPlaceInsideOnTop, group),
                p3 = path(kPlaceInsideOnTop, group);
    ASSERT_EQ(children(group), (std::vector<AIArtHandle>{p3, p2, p1}));
    for (AIArtHandle first = nullptr; art_->GetArtFirstChild(group, &first) == kNoErr && first;)
        ASSERT_EQ(art_->ReorderArt(first, kPlaceAbove, group), kNoErr);
    EXPECT_EQ(children(root_), (std::vector<AIArtHandle>{p3, p2, p1, group}));
}

TEST_F(ArtTree, ACompoundCopiedMemberByMemberKeepsItsOrder) {
    // As the pass collection copies a compound: first child first, each copy
    // placed inside the new compound at the bottom.
    AIArtHandle compound = make(kCompoundPathArt, kPlaceInsideOnTop, root_);
    for (int i = 0; i < 3; ++i) path(kPlaceInsideOnTop, compound, i);
    AIArtHandle copy = make(kCompoundPathArt, kPlaceInsideOnTop, root_);
    for (AIArtHandle c : children(compound)) {
        AIArtHandle dup = nullptr;
        ASSERT_EQ(art_->DuplicateArt(c, kPlaceInsideOnBottom, copy, &dup), kNoErr);
    }
    auto firstAnchor = [&](AIArtHandle a) {
        AIPathSegment s{};
        EXPECT_EQ(paths_->GetPathSegments(a, 0, 1, &s), kNoErr);
        return s.p.h;
    };
    std::vector<double> original, copied;
    for (AIArtHandle c : children(compound)) original.push_back(firstAnchor(c));
    for (AIArtHandle c : children(copy)) copied.push_back(firstAnchor(c));
    EXPECT_EQ(original, (std::vector<double>{2, 1, 0}));
    EXPECT_EQ(copied, original);
}

TEST_F(ArtTree, AFailedReorderLeavesTheArtWhereItWas) {
    AIArtHandle p1 = path(kPlaceInsideOnTop, root_), p2 = path(kPlaceInsideOnTop, root_),
                p3 = path(kPlaceInsideOnTop, root_);
    // A path cannot hold art.
    EXPECT_EQ(art_->ReorderArt(p2, kPlaceInsideOnTop, p1), kBadParameterErr);
    EXPECT_EQ(children(root_), (std::vector<AIArtHandle>{p3, p2, p1}));
}

TEST_F(ArtTree, SelectionIsDerivedFromTheMembers) {
    AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
    AIArtHandle a = path(kPlaceInsideOnTop, group), b = path(kPlaceInsideOnTop, group);
    host_.selectAll(true);
    EXPECT_EQ(attrs(group, kArtSelected | kArtFullySelected), kArtSelected | kArtFullySelected);
    ASSERT_EQ(art_->SetArtUserAttr(a, kArtSelected, 0), kNoErr);
    EXPECT_EQ(attrs(a, kArtSelected | kArtFullySelected), 0);
    EXPECT_EQ(attrs(group, kArtSelected | kArtFullySelected), kArtSelected) << "partly selected";
    EXPECT_EQ(attrs(b, kArtFullySelected), kArtFullySelected);
    // Selecting the group selects its members, and so it is fully selected.
    ASSERT_EQ(art_->SetArtUserAttr(group, kArtSelected, kArtSelected), kNoErr);
    EXPECT_EQ(attrs(a, kArtSelected), kArtSelected);
    EXPECT_EQ(attrs(group, kArtFullySelected), kArtFullySelected);
    // Deselecting the group deselects everything in it.
    ASSERT_EQ(art_->SetArtUserAttr(group, kArtSelected, 0), kNoErr);
    EXPECT_EQ(attrs(b, kArtSelected), 0);
    AIArtHandle* arts = nullptr;
    int32_t count = -1;
    ASSERT_EQ(art_->GetSelectedArt(&arts, &count), kNoErr);
    EXPECT_EQ(count, 0);
}

TEST_F(ArtTree, NothingUnderAHiddenOrLockedParentIsSelectable) {
    const struct {
        const char* name;
        int32_t groupAttr;
        bool layerVisible, layerEditable;
    } cases[] = {
        {"hidden group", kArtHidden, true, true},
        {"locked group", kArtLocked, true, true},
        {"hidden and locked group", kArtHidden | kArtLocked, true, true},
        {"hidden layer", 0, false, true},
        {"locked layer", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.newDocument(200, 100);
        ASSERT_EQ(layers_->GetNthLayer(0, &layer_), kNoErr);
        ASSERT_EQ(art_->GetFirstArtOfLayer(layer_, &root_), kNoErr);
        AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
        AIArtHandle inner = make(kGroupArt, kPlaceInsideOnTop, group);
        AIArtHandle p = path(kPlaceInsideOnTop, inner);
        ASSERT_EQ(art_->SetArtUserAttr(group, kArtHidden | kArtLocked, c.groupAttr), kNoErr);
        ASSERT_EQ(layers_->SetLayerVisible(layer_, c.layerVisible), kNoErr);
        ASSERT_EQ(layers_->SetLayerEditable(layer_, c.layerEditable), kNoErr);
        host_.selectAll(true);
        ASSERT_EQ(art_->SetArtUserAttr(p, kArtSelected, kArtSelected), kNoErr);
        EXPECT_EQ(attrs(p, kArtSelected), 0);
        EXPECT_EQ(attrs(group, kArtSelected), 0);
    }
    // Hiding or locking selected art deselects it.
    host_.newDocument(200, 100);
    ASSERT_EQ(layers_->GetNthLayer(0, &layer_), kNoErr);
    ASSERT_EQ(art_->GetFirstArtOfLayer(layer_, &root_), kNoErr);
    AIArtHandle p = path(kPlaceInsideOnTop, root_), q = path(kPlaceInsideOnTop, root_);
    host_.selectAll(true);
    ASSERT_EQ(art_->SetArtUserAttr(p, kArtLocked, kArtLocked), kNoErr);
    EXPECT_EQ(attrs(p, kArtSelected), 0);
    ASSERT_EQ(layers_->SetLayerVisible(layer_, false), kNoErr);
    EXPECT_EQ(attrs(q, kArtSelected), 0);
}

TEST_F(ArtTree, UndoTakesBackSpotColoursUnitsPageAndArtWhole) {
    AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
    AIArtHandle kept = path(kPlaceInsideOnTop, group, 5);
    AIArtHandle moved = path(kPlaceInsideOnBottom, group, 6);
    AIArtHandle gone = path(kPlaceInsideOnTop, root_, 8);
    ASSERT_EQ(art_->SetArtUserAttr(gone, kArtSelected, kArtSelected), kNoErr);
    const std::string before = saved();
    auto& impl = host_.impl();
    ASSERT_TRUE(impl.beginCommand());  // as a command begins

    const auto* spots = host_.suiteAs<AICustomColorSuite>(kAICustomColorSuite, kAICustomColorSuiteVersion);
    const auto* docs = host_.suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    ASSERT_NE(undo, nullptr);
    AICustomColor cut{};
    cut.kind = kCustomFourColor;
    cut.c.f = {0, 1, 0, 0};
    cut.flags = kCustomSpotColor;
    AICustomColorHandle spot = nullptr;
    ASSERT_EQ(spots->NewCustomColor(&cut, "CutContour", &spot), kNoErr);
    ASSERT_EQ(docs->SetDocumentRulerUnits(kMillimetersUnits), kNoErr);
    host_.document()->width = 300;
    AIArtHandle added = path(kPlaceInsideOnTop, root_, 7);
    // Changes to art that was there before: each record copied once, when first changed.
    AIPathSegment s{{9, 9}, {9, 9}, {9, 9}, 1};
    ASSERT_EQ(paths_->SetPathSegments(kept, 0, 1, &s), kNoErr);
    ASSERT_EQ(paths_->InsertPathSegments(kept, 1, 1, &s), kNoErr);
    ASSERT_EQ(paths_->SetPathClosed(kept, true), kNoErr);
    ASSERT_EQ(art_->ReorderArt(moved, kPlaceAbove, kept), kNoErr);
    ASSERT_EQ(art_->DisposeArt(gone), kNoErr);
    ASSERT_EQ(art_->SetArtUserAttr(group, kArtLocked, kArtLocked), kNoErr);
    EXPECT_LE(host_.document()->undoCopies(), 6u) << "root, group, kept, moved, gone: not the whole document";
    ASSERT_NE(saved(), before);

    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(attrs(gone, kArtSelected), kArtSelected);
    EXPECT_EQ(children(group), (std::vector<AIArtHandle>{kept, moved}));
    EXPECT_EQ(childrenBottomUp(group), (std::vector<AIArtHandle>{moved, kept}));
    AICustomColorHandle found = nullptr;
    EXPECT_EQ(spots->FindCustomColor("CutContour", &found), kNotFoundErr);
    AICustomColor read{};
    EXPECT_EQ(spots->GetCustomColor(spot, &read), kBadHandleErr) << "the undone colour's handle is recognised";
    AIBoolean valid = true;
    art_->ValidArt(added, &valid);
    EXPECT_FALSE(valid);
    // The same colour can be made again after the undo.
    EXPECT_EQ(spots->NewCustomColor(&cut, "CutContour", &spot), kNoErr);
}

// Disposed art lets go of its segments, style, tags and extra data, which no
// refused handle can reach, and still comes back whole: undo inside the
// command that disposed it, undo of the command before (the dispose joins that
// step) and a snapshot's restore, for a path and for a group and its members.
TEST_F(ArtTree, DisposedArtLetsGoOfItsDataAndComesBackWhole) {
    const auto* styles = host_.suiteAs<AIPathStyleSuite>(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
    const auto* tags = host_.suiteAs<AITagSuite>(kAITagSuite, kAITagSuiteVersion);
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    ASSERT_TRUE(styles && tags && undo);
    enum class Back {
        undoInTheCommand,
        undoOfTheCommandBefore,
        snapshot
    };
    struct Case {
        const char* name;
        bool group;
        Back back;
    };
    const Case cases[] = {
        {"path, undo in the command", false, Back::undoInTheCommand},
        {"path, undo of the command before", false, Back::undoOfTheCommandBefore},
        {"path, snapshot", false, Back::snapshot},
        {"group, undo in the command", true, Back::undoInTheCommand},
        {"group, undo of the command before", true, Back::undoOfTheCommandBefore},
        {"group, snapshot", true, Back::snapshot},
    };
    const auto record = [](AIArtHandle a) { return reinterpret_cast<arthost::ArtRecord*>(a); };
    // Everything a record can hold, each art told apart by `n`.
    const auto dress = [&](AIArtHandle a, double n) {
        if (record(a)->d.type == kPathArt) {
            const AIPathSegment s{{n, 2}, {n, 3}, {n, 4}, 0};
            EXPECT_EQ(paths_->InsertPathSegments(a, 1, 1, &s), kNoErr);
            AIPathStyle st{};
            EXPECT_EQ(styles->GetPathStyle(a, &st), kNoErr);
            st.strokePaint = true;
            st.stroke.width = n;
            EXPECT_EQ(styles->SetPathStyle(a, &st), kNoErr);
        }
        const std::string value = "v" + std::to_string(n);
        EXPECT_EQ(tags->SetTag(a, "kept", kTagString, value.c_str()), kNoErr);
        record(a)->d.extraForWrite().foreignAttrs = " data-kept=\"" + value + "\"";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.newDocument(200, 100);
        ASSERT_EQ(layers_->GetNthLayer(0, &layer_), kNoErr);
        ASSERT_EQ(art_->GetFirstArtOfLayer(layer_, &root_), kNoErr);
        path(kPlaceInsideOnTop, root_, 1);  // stays
        AIArtHandle gone = nullptr;
        std::vector<AIArtHandle> held;  // gone and everything inside it
        if (c.group) {
            gone = make(kGroupArt, kPlaceInsideOnTop, root_);
            AIArtHandle inner = make(kGroupArt, kPlaceInsideOnTop, gone);
            held = {gone, path(kPlaceInsideOnTop, gone, 2), inner, path(kPlaceInsideOnTop, inner, 3)};
        } else {
            gone = path(kPlaceInsideOnTop, root_, 4);
            held = {gone};
        }
        for (size_t i = 0; i < held.size(); ++i) dress(held[i], 5.0 + static_cast<double>(i));
        std::vector<arthost::ArtData> was;
        for (AIArtHandle a : held) was.push_back(record(a)->d);
        const std::vector<AIArtHandle> members = children(gone);

        std::string before;
        arthost::DocumentSnapshot snap;
        switch (c.back) {
            case Back::undoInTheCommand:
                before = saved();
                ASSERT_TRUE(host_.impl().beginCommand());
                break;
            case Back::undoOfTheCommandBefore:
                before = saved();
                ASSERT_TRUE(host_.impl().beginCommand());
                path(kPlaceInsideOnTop, root_, 9);
                host_.impl().endCommand();
                ASSERT_TRUE(host_.canUndo());
                break;
            case Back::snapshot:
                ASSERT_EQ(host_.document()->recordingStep(), nullptr);
                before = saved();
                snap = host_.document()->snapshot();
                break;
        }
        ASSERT_EQ(art_->DisposeArt(gone), kNoErr);
        for (AIArtHandle a : held) {
            const arthost::ArtData& d = record(a)->d;
            EXPECT_FALSE(host_.document()->isLiveArt(a));
            EXPECT_TRUE(d.segments().empty());
            EXPECT_EQ(d.style->stroke.width, 0) << "the style let go";
            EXPECT_TRUE(d.tags().empty());
            EXPECT_TRUE(d.extra().foreignAttrs.empty());
        }
        switch (c.back) {
            case Back::undoInTheCommand:
                ASSERT_EQ(undo->UndoChanges(), kNoErr);
                host_.impl().endCommand();
                break;
            case Back::undoOfTheCommandBefore: ASSERT_TRUE(host_.undo()); break;
            case Back::snapshot: host_.document()->restore(snap); break;
        }
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(children(gone), members);
        for (size_t i = 0; i < held.size(); ++i) {
            const arthost::ArtData& d = record(held[i])->d;
            EXPECT_TRUE(host_.document()->isLiveArt(held[i]));
            ASSERT_EQ(d.segments().size(), was[i].segments().size());
            EXPECT_TRUE(d.segments().empty() || std::memcmp(d.segments().data(), was[i].segments().data(),
                                                            d.segments().size() * sizeof(AIPathSegment)) == 0);
            EXPECT_EQ(d.style->stroke.width, was[i].style->stroke.width);
            EXPECT_EQ(d.tags(), was[i].tags());
            EXPECT_EQ(d.extra().foreignAttrs, was[i].extra().foreignAttrs);
        }
    }
}

// Each part of the document apart from its art, changed alone by a command: that
// command is an undo step and undo puts the part back. A command that writes the
// value the part has is no step.
TEST_F(ArtTree, AnyOnePartOfTheHeaderChangedAloneIsAnUndoStep) {
    const auto* spots = host_.suiteAs<AICustomColorSuite>(kAICustomColorSuite, kAICustomColorSuiteVersion);
    const auto* docs = host_.suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
    arthost::Document& doc = *host_.document();
    AILayerHandle second = nullptr;
    ASSERT_EQ(layers_->InsertLayer(nullptr, kPlaceBelowAll, &second), kNoErr);
    ASSERT_EQ(layers_->SetLayerTitle(second, "Second"), kNoErr);
    AICustomColor cut{};
    cut.kind = kCustomFourColor;
    cut.c.f = {0, 1, 0, 0};
    cut.flags = kCustomSpotColor;
    AICustomColorHandle spot = nullptr;
    ASSERT_EQ(spots->NewCustomColor(&cut, "CutContour", &spot), kNoErr);
    AICustomColor otherCut = cut;
    otherCut.c.f.black = 0.5;
    const AIRGBColor colour{1, 2, 3}, otherColour{1, 2, 4};
    ASSERT_EQ(layers_->SetLayerColor(second, &colour), kNoErr);
    // The save shows every part but the current layer.
    const auto state = [&] { return saved() + "current layer " + std::to_string(doc.layerIndex(doc.currentLayer())); };

    using Write = std::function<SPErr()>;
    // The host's suites do not set the page size: written as the reader does.
    const auto put = [](auto& field, auto v) -> Write {
        return [&field, v] {
            field = v;
            return SPErr{kNoErr};
        };
    };
    const auto flag = [&](SPErr (*set)(AILayerHandle, AIBoolean), bool v) -> Write {
        return [=] { return set(second, v); };
    };
    const int16_t units = doc.rulerUnits, model = doc.colorModel;
    const double width = doc.width, height = doc.height;
    ASSERT_NE(units, kMillimetersUnits);
    ASSERT_NE(model, kDocRGBColor);
    const struct {
        const char* name;
        Write change, same;  // `same` is null where there is no write of the value it has
    } cases[] = {
        {"ruler units", [&] { return docs->SetDocumentRulerUnits(kMillimetersUnits); },
         [&] { return docs->SetDocumentRulerUnits(units); }},
        {"colour model", [&] { return docs->SetDocumentColorModel(kDocRGBColor); },
         [&] { return docs->SetDocumentColorModel(model); }},
        {"page width", put(doc.width, width + 100), put(doc.width, width)},
        {"page height", put(doc.height, height / 2), put(doc.height, height)},
        {"layer title", [&] { return layers_->SetLayerTitle(second, "Renamed"); },
         [&] { return layers_->SetLayerTitle(second, "Second"); }},
        {"layer colour", [&] { return layers_->SetLayerColor(second, &otherColour); },
         [&] { return layers_->SetLayerColor(second, &colour); }},
        {"layer visible", flag(layers_->SetLayerVisible, false), flag(layers_->SetLayerVisible, true)},
        {"layer editable", flag(layers_->SetLayerEditable, false), flag(layers_->SetLayerEditable, true)},
        {"layer printed", flag(layers_->SetLayerPrinted, false), flag(layers_->SetLayerPrinted, true)},
        {"layer preview", flag(layers_->SetLayerPreview, false), flag(layers_->SetLayerPreview, true)},
        {"layer template", flag(layers_->SetLayerIsTemplate, true), flag(layers_->SetLayerIsTemplate, false)},
        {"current layer", [&] { return layers_->SetCurrentLayer(second); },
         [&] { return layers_->SetCurrentLayer(layer_); }},
        {"layer added",
         [&] {
             AILayerHandle added = nullptr;
             return layers_->InsertLayer(nullptr, kPlaceAboveAll, &added);
         },
         nullptr},
        {"layer deleted", [&] { return layers_->DeleteLayer(second); }, nullptr},
        {"spot colour's definition", [&] { return spots->SetCustomColor(spot, &otherCut); },
         [&] { return spots->SetCustomColor(spot, &cut); }},
        {"spot colour added",
         [&] {
             AICustomColorHandle added = nullptr;
             return spots->NewCustomColor(&cut, "Added", &added);
         },
         nullptr},
    };
    auto& impl = host_.impl();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = state();
        ASSERT_TRUE(impl.beginCommand());
        EXPECT_EQ(c.change(), kNoErr);
        impl.endCommand();
        EXPECT_NE(state(), before);
        EXPECT_TRUE(host_.undo());
        EXPECT_EQ(state(), before);
        if (!c.same) continue;
        ASSERT_TRUE(impl.beginCommand());
        EXPECT_EQ(c.same(), kNoErr);
        impl.endCommand();
        EXPECT_FALSE(host_.undo()) << "a command that wrote the value it had";
        EXPECT_EQ(state(), before);
    }
}

// The change count a window keeps its picture by: every write of what the
// document shows moves it, inside a command or outside one, and so do undo and
// redo; a command that changed nothing, its selection included, leaves it
// where it was, and no later document reads as one read before.
TEST_F(ArtTree, TheChangeCountMovesWithEveryChangeShownAndStaysForACommandThatChangedNothing) {
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    arthost::Document& doc = *host_.document();
    auto& impl = host_.impl();
    AIArtHandle a = path(kPlaceInsideOnTop, root_, 10);
    AIArtHandle b = path(kPlaceInsideOnTop, root_, 20);
    using Write = std::function<SPErr()>;
    AIArtHandle made = nullptr;
    double round = 0;  // each pass writes other values
    // The page size has no writer of its own (the reader sets it): a command
    // that changed it is what tells.
    const struct {
        const char* name;
        Write write;
        bool inCommandOnly = false;
    } writes[] = {
        {"segments",
         [&] {
             const double v = 5 + round;
             AIPathSegment s{{v, v}, {v, v}, {v, v}, 1};
             return paths_->SetPathSegments(a, 0, 1, &s);
         }},
        {"hidden", [&] { return art_->SetArtUserAttr(b, kArtHidden, kArtHidden ^ attrs(b, kArtHidden)); }},
        {"selected", [&] { return art_->SetArtUserAttr(a, kArtSelected, kArtSelected); }},
        {"deselected", [&] { return art_->SetArtUserAttr(a, kArtSelected, 0); }},
        {"new art", [&] { return art_->NewArt(kPathArt, kPlaceAboveAll, nullptr, &made); }},
        {"art disposed", [&] { return art_->DisposeArt(made); }},
        {"layer hidden", [&] { return layers_->SetLayerVisible(layer_, false); }},
        {"layer shown", [&] { return layers_->SetLayerVisible(layer_, true); }},
        {"layer colour",
         [&] {
             const AIRGBColor colour{1, 2, static_cast<uint16_t>(3 + round)};
             return layers_->SetLayerColor(layer_, &colour);
         }},
        {"page width, past the suites",
         [&] {
             doc.width += 10;
             return SPErr{kNoErr};
         },
         true},
    };
    std::vector<uint64_t> seen = {doc.changeCount()};
    const auto isNew = [&](uint64_t n) { return std::find(seen.begin(), seen.end(), n) == seen.end(); };
    for (const bool inCommand : {false, true}) {
        round += 1;
        for (const auto& w : writes) {
            if (w.inCommandOnly && !inCommand) continue;
            SCOPED_TRACE(std::string(w.name) + (inCommand ? " in a command" : " outside a command"));
            if (inCommand) {
                ASSERT_TRUE(impl.beginCommand());
            }
            ASSERT_EQ(w.write(), kNoErr);
            if (inCommand) impl.endCommand();
            const uint64_t now = doc.changeCount();
            EXPECT_TRUE(isNew(now)) << now;
            seen.push_back(now);
        }
    }
    for (const auto& [name, step] : {std::pair<const char*, bool (arthost::Host::*)()>{"undo", &arthost::Host::undo},
                                     {"redo", &arthost::Host::redo}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE((host_.*step)());
        EXPECT_TRUE(isNew(doc.changeCount()));
        seen.push_back(doc.changeCount());
    }

    // Commands that leave the document as it was, as a plot does with its
    // work copies, and one that only selects.
    const struct {
        const char* name;
        Write run;
        bool moves;
    } commands[] = {
        {"nothing written", [] { return SPErr{kNoErr}; }, false},
        {"copies made and taken back",
         [&] {
             AIArtHandle copy = nullptr;
             SPErr e = art_->DuplicateArt(a, kPlaceAboveAll, nullptr, &copy);
             if (!e) e = art_->SetArtUserAttr(copy, kArtSelected, kArtSelected);
             seen.push_back(doc.changeCount());
             return e ? e : undo->UndoChanges();
         },
         false},
        {"a flag written and put back",
         [&] {
             SPErr e = art_->SetArtUserAttr(a, kArtLocked, kArtLocked);
             seen.push_back(doc.changeCount());
             return e ? e : art_->SetArtUserAttr(a, kArtLocked, 0);
         },
         false},
        {"only selects", [&] { return art_->SetArtUserAttr(a, kArtSelected, kArtSelected); }, true},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        const uint64_t before = doc.changeCount();
        ASSERT_TRUE(impl.beginCommand());
        ASSERT_EQ(c.run(), kNoErr);
        impl.endCommand();
        if (c.moves) {
            EXPECT_TRUE(isNew(doc.changeCount()));
            seen.push_back(doc.changeCount());
        } else {
            EXPECT_EQ(doc.changeCount(), before);
        }
        // What comes next reads as nothing read before, also not as a state
        // the command went through.
        ASSERT_EQ(art_->SetArtUserAttr(b, kArtLocked, kArtLocked ^ attrs(b, kArtLocked)), kNoErr);
        EXPECT_TRUE(isNew(doc.changeCount()));
        seen.push_back(doc.changeCount());
    }
}

// A duplicate shares its original's segments and style until either is written:
// every write, through every suite that writes them, changes only the art written,
// and undo takes back a write to an original whose duplicate still shares it.
TEST_F(ArtTree, ADuplicateSharesItsDataUntilEitherIsWritten) {
    const auto* styles = host_.suiteAs<AIPathStyleSuite>(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
    const auto* xf = host_.suiteAs<AITransformArtSuite>(kAITransformArtSuite, kAITransformArtSuiteVersion);
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    const AIPathSegment q{{3, 4}, {2, 4}, {5, 4}, 0};
    const AIRealMatrix m{2, 0, 0, 2, 1, 1};
    struct Write {
        const char* what;
        std::function<SPErr(AIArtHandle)> write;
    };
    const std::vector<Write> writes = {
        {"SetPathSegments", [&](AIArtHandle a) { return paths_->SetPathSegments(a, 0, 1, &q); }},
        {"InsertPathSegments", [&](AIArtHandle a) { return paths_->InsertPathSegments(a, 1, 1, &q); }},
        {"DeletePathSegments", [&](AIArtHandle a) { return paths_->DeletePathSegments(a, 0, 1); }},
        {"ReversePathSegments", [&](AIArtHandle a) { return paths_->ReversePathSegments(a); }},
        {"SetPathSegments, all of them turned round as a closed path is",
         [&](AIArtHandle a) {
             AIPathSegment v[2];
             paths_->GetPathSegments(a, 0, 2, v);
             std::swap(v[0].in, v[0].out);
             std::swap(v[1].in, v[1].out);
             return paths_->SetPathSegments(a, 0, 2, v);
         }},
        {"SetPathStyle",
         [&](AIArtHandle a) {
             AIPathStyle st{};
             styles->GetPathStyle(a, &st);
             st.stroke.width = 7;
             return styles->SetPathStyle(a, &st);
         }},
        {"TransformArt", [&](AIArtHandle a) { return xf->TransformArt(a, &m, 3, kTransformObjects | kScaleLines); }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        AIArtHandle original = path(kPlaceInsideOnTop, root_, 1);
        ASSERT_EQ(paths_->InsertPathSegments(original, 1, 1, &q), kNoErr);
        AIPathStyle st{};
        ASSERT_EQ(styles->GetPathStyle(original, &st), kNoErr);
        st.strokePaint = true;
        st.stroke.width = 0.5;
        ASSERT_EQ(styles->SetPathStyle(original, &st), kNoErr);
        for (bool writeTheCopy : {true, false}) {
            AIArtHandle copy = nullptr;
            ASSERT_EQ(art_->DuplicateArt(original, kPlaceAbove, original, &copy), kNoErr);
            auto* o = reinterpret_cast<arthost::ArtRecord*>(original);
            auto* c = reinterpret_cast<arthost::ArtRecord*>(copy);
            EXPECT_TRUE(c->d.segments().sharedWith(o->d.segments()));
            EXPECT_TRUE(c->d.style.sharedWith(o->d.style));
            const std::string before = saved();
            // Measured first, so each keeps a box the write must drop.
            const AIRealRect originalBefore = bounds(original), copyBefore = bounds(copy);
            const std::vector<AIPathSegment> segs(o->d.segments());
            const double width = o->d.style->stroke.width;
            ASSERT_TRUE(host_.impl().beginCommand());
            ASSERT_EQ(w.write(writeTheCopy ? copy : original), kNoErr);
            const arthost::ArtRecord* kept = writeTheCopy ? o : c;
            EXPECT_EQ(kept->d.segments().size(), segs.size());
            for (size_t i = 0; i < segs.size() && i < kept->d.segments().size(); ++i)
                EXPECT_EQ(std::make_pair(kept->d.segments()[i].p.h, kept->d.segments()[i].in.h),
                          std::make_pair(segs[i].p.h, segs[i].in.h));
            EXPECT_EQ(kept->d.style->stroke.width, width);
            EXPECT_NE(saved(), before);
            for (AIArtHandle a : {original, copy}) EXPECT_TRUE(sameBits(bounds(a), freshBounds(a)));
            ASSERT_EQ(undo->UndoChanges(), kNoErr);
            EXPECT_EQ(saved(), before) << (writeTheCopy ? "copy written" : "original written");
            EXPECT_TRUE(sameBits(bounds(original), originalBefore));
            EXPECT_TRUE(sameBits(bounds(copy), copyBefore));
            host_.impl().endCommand();
            ASSERT_EQ(art_->DisposeArt(copy), kNoErr);
        }
        ASSERT_EQ(art_->DisposeArt(original), kNoErr);
    }
}

// A closed path's copy written back turned round (as the plot turns a
// clockwise path) reads the block it shares backwards: it reads and measures
// as a path made of the reversed segments, bit for bit, also after the
// original has been measured in between; turning it again, writing it or
// undoing leaves each path as it should be.
TEST_F(ArtTree, AReversedCopyReadsAndMeasuresAsTheReversedPath) {
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    ASSERT_TRUE(undo);
    // Curved and lopsided, so the extremes lie inside segments and fall
    // differently, in the last bits, from either end.
    const std::vector<AIPathSegment> forward = {
        {{0.1, 0.3}, {-7.3, 9.1}, {7.7, -9.9}, 0},
        {{40.7, 3.3}, {33.3, -11.1}, {48.1, 17.7}, 0},
        {{37.9, 31.7}, {51.3, 30.3}, {24.4, 33.1}, 1},
        {{3.3, 29.9}, {12.1, 41.9}, {-5.5, 17.9}, 0},
    };
    std::vector<AIPathSegment> backward = forward;
    std::reverse(backward.begin() + 1, backward.end());
    for (AIPathSegment& x : backward) std::swap(x.in, x.out);
    auto made = [&](const std::vector<AIPathSegment>& v) {
        AIArtHandle p = make(kPathArt, kPlaceInsideOnTop, root_);
        EXPECT_EQ(paths_->InsertPathSegments(p, 0, static_cast<int32_t>(v.size()), v.data()), kNoErr);
        EXPECT_EQ(paths_->SetPathClosed(p, true), kNoErr);
        return p;
    };
    auto read = [&](AIArtHandle a) {
        int32_t n = 0;
        EXPECT_EQ(paths_->GetPathSegmentCount(a, &n), kNoErr);
        std::vector<AIPathSegment> v(static_cast<size_t>(n));
        EXPECT_EQ(paths_->GetPathSegments(a, 0, n, v.data()), kNoErr);
        return v;
    };
    auto same = [](const std::vector<AIPathSegment>& x, const std::vector<AIPathSegment>& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (std::memcmp(&x[i], &y[i], offsetof(AIPathSegment, corner)) != 0 || x[i].corner != y[i].corner)
                return false;
        return true;
    };
    AIArtHandle original = made(forward);
    const AIRealRect reversedBounds = bounds(made(backward));
    const AIRealRect originalBounds = bounds(original);
    ASSERT_FALSE(sameBits(originalBounds, reversedBounds)) << "the fixture measures alike either way round";
    AIArtHandle copy = nullptr;
    ASSERT_EQ(art_->DuplicateArt(original, kPlaceAbove, original, &copy), kNoErr);
    auto* o = reinterpret_cast<arthost::ArtRecord*>(original);
    auto* c = reinterpret_cast<arthost::ArtRecord*>(copy);
    const std::string before = saved();
    ASSERT_TRUE(host_.impl().beginCommand());
    ASSERT_EQ(paths_->SetPathSegments(copy, 0, 4, backward.data()), kNoErr);
    EXPECT_TRUE(c->d.segments().sharesBlockWith(o->d.segments()));
    EXPECT_TRUE(c->d.segments().readsReversed());
    for (int round = 0; round < 2; ++round) {  // the two take turns in the kept box
        EXPECT_TRUE(sameBits(bounds(copy), reversedBounds));
        EXPECT_TRUE(sameBits(bounds(original), originalBounds));
        AIRealRect group{};
        ASSERT_EQ(art_->GetArtBounds(root_, &group), kNoErr);
    }
    EXPECT_TRUE(same(read(copy), backward));
    EXPECT_TRUE(same(read(original), forward));
    EXPECT_TRUE(c->d.segments().sharesBlockWith(o->d.segments())) << "reading and measuring took no copy";
    // Turned round again: the original's reading, the block still shared.
    ASSERT_EQ(paths_->SetPathSegments(copy, 0, 4, forward.data()), kNoErr);
    EXPECT_FALSE(c->d.segments().readsReversed());
    EXPECT_TRUE(c->d.segments().sharedWith(o->d.segments()));
    EXPECT_TRUE(sameBits(bounds(copy), originalBounds));
    EXPECT_EQ(saved(), before);
    // Turned, saved (the save reads the copy whole) and then written at one
    // segment: a block of its own, in the turned order.
    ASSERT_EQ(paths_->SetPathSegments(copy, 0, 4, backward.data()), kNoErr);
    EXPECT_NE(saved(), before);
    EXPECT_TRUE(same(read(copy), backward));
    EXPECT_TRUE(sameBits(bounds(copy), reversedBounds));
    std::vector<AIPathSegment> written = backward;
    written[2].p.h += 1;
    ASSERT_EQ(paths_->SetPathSegments(copy, 2, 1, &written[2]), kNoErr);
    EXPECT_FALSE(c->d.segments().sharesBlockWith(o->d.segments()));
    EXPECT_TRUE(same(read(copy), written));
    EXPECT_TRUE(same(read(original), forward));
    EXPECT_TRUE(sameBits(bounds(copy), freshBounds(copy)));
    EXPECT_TRUE(sameBits(bounds(original), originalBounds));
    ASSERT_EQ(undo->UndoChanges(), kNoErr);
    host_.impl().endCommand();
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(same(read(copy), forward));
    // A reversed copy duplicated and saved reads as the reversed path does.
    ASSERT_EQ(paths_->SetPathSegments(copy, 0, 4, backward.data()), kNoErr);
    AIArtHandle again = nullptr;
    ASSERT_EQ(art_->DuplicateArt(copy, kPlaceAbove, copy, &again), kNoErr);
    EXPECT_TRUE(same(read(again), backward));
    EXPECT_TRUE(sameBits(bounds(again), reversedBounds));
}

// Blend style is kept apart from the record as few art has one: each value
// written reads back, a duplicate carries it and is written alone, and undo
// takes the writes back, the defaults written over other values included.
TEST_F(ArtTree, BlendStyleFollowsDuplicatesAndUndo) {
    const auto* blend = host_.suiteAs<AIBlendStyleSuite>(kAIBlendStyleSuite, kAIBlendStyleSuiteVersion);
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    ASSERT_TRUE(blend && undo);
    struct Blend {
        const char* name;
        double opacity;
        int32_t mode;
        AIBoolean isolated;
    };
    const auto readBack = [&](AIArtHandle a, const Blend& b) {
        EXPECT_EQ(blend->GetOpacity(a), b.opacity);
        EXPECT_EQ(blend->GetBlendingMode(a), b.mode);
        EXPECT_EQ(blend->GetIsolated(a) != 0, b.isolated != 0);
    };
    const Blend earlier{"earlier", 0.75, 2, true};
    const Blend cases[] = {
        {"the defaults", 1.0, kAINormalBlendingMode, false},
        {"half", 0.5, kAINormalBlendingMode, false},
        {"clear, isolated", 0.0, 1, true},
    };
    for (const Blend& c : cases) {
        SCOPED_TRACE(c.name);
        AIArtHandle a = path(kPlaceInsideOnTop, root_, 2);
        readBack(a, cases[0]);
        ASSERT_EQ(blend->SetOpacity(a, earlier.opacity), kNoErr);
        ASSERT_EQ(blend->SetBlendingMode(a, earlier.mode), kNoErr);
        ASSERT_EQ(blend->SetIsolated(a, earlier.isolated), kNoErr);
        const std::string before = saved();
        ASSERT_TRUE(host_.impl().beginCommand());
        ASSERT_EQ(blend->SetOpacity(a, c.opacity), kNoErr);
        ASSERT_EQ(blend->SetBlendingMode(a, c.mode), kNoErr);
        ASSERT_EQ(blend->SetIsolated(a, c.isolated), kNoErr);
        readBack(a, c);
        EXPECT_EQ(saved().find("opacity=\"0.75\"") == std::string::npos, c.opacity != earlier.opacity);
        AIArtHandle copy = nullptr;
        ASSERT_EQ(art_->DuplicateArt(a, kPlaceAbove, a, &copy), kNoErr);
        readBack(copy, c);
        ASSERT_EQ(blend->SetOpacity(copy, 0.25), kNoErr);
        ASSERT_EQ(blend->SetIsolated(copy, !c.isolated), kNoErr);
        readBack(a, c);
        ASSERT_EQ(undo->UndoChanges(), kNoErr);
        host_.impl().endCommand();
        readBack(a, earlier);
        EXPECT_EQ(saved(), before);
        ASSERT_EQ(art_->DisposeArt(a), kNoErr);
    }
}

// Tags and blend style live in one box of the record: a write of either,
// in either order, keeps the other, on the art and on its duplicate apart,
// and undo takes both back.
TEST_F(ArtTree, TagsAndBlendStyleChangeApart) {
    const auto* blend = host_.suiteAs<AIBlendStyleSuite>(kAIBlendStyleSuite, kAIBlendStyleSuiteVersion);
    const auto* tags = host_.suiteAs<AITagSuite>(kAITagSuite, kAITagSuiteVersion);
    const auto* undo = host_.suiteAs<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    ASSERT_TRUE(blend && tags && undo);
    const auto tagOf = [&](AIArtHandle a) {
        char value[32] = {};
        return tags->GetTag(a, "kind", value, sizeof value) == kNoErr ? std::string(value) : std::string("-");
    };
    struct Case {
        const char* name;
        bool tagFirst;
    };
    const Case cases[] = {{"tag, then blend style", true}, {"blend style, then tag", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIArtHandle a = path(kPlaceInsideOnTop, root_, 2);
        const std::string before = saved();
        ASSERT_TRUE(host_.impl().beginCommand());
        const auto tag = [&] { ASSERT_EQ(tags->SetTag(a, "kind", kTagString, "mark"), kNoErr); };
        const auto translucent = [&] { ASSERT_EQ(blend->SetOpacity(a, 0.5), kNoErr); };
        if (c.tagFirst) tag(), translucent();
        else translucent(), tag();
        EXPECT_EQ(tagOf(a), "mark");
        EXPECT_EQ(blend->GetOpacity(a), 0.5);
        AIArtHandle copy = nullptr;
        ASSERT_EQ(art_->DuplicateArt(a, kPlaceAbove, a, &copy), kNoErr);
        ASSERT_EQ(tags->RemoveTag(copy, "kind"), kNoErr);
        EXPECT_EQ(blend->GetOpacity(copy), 0.5);
        ASSERT_EQ(blend->SetBlendingMode(a, 2), kNoErr);
        EXPECT_EQ(tagOf(a), "mark");
        EXPECT_EQ(blend->GetBlendingMode(copy), kAINormalBlendingMode);
        ASSERT_EQ(blend->SetOpacity(copy, 1.0), kNoErr);
        EXPECT_EQ(tagOf(copy), "-");
        EXPECT_EQ(blend->GetOpacity(a), 0.5);
        ASSERT_EQ(undo->UndoChanges(), kNoErr);
        host_.impl().endCommand();
        EXPECT_EQ(tagOf(a), "-");
        EXPECT_EQ(blend->GetOpacity(a), 1.0);
        EXPECT_EQ(saved(), before);
        ASSERT_EQ(art_->DisposeArt(a), kNoErr);
    }
}

// Arts given equal styles one after another hold one value (a plot restyles
// every art of its work layers alike); writing one still changes it alone.
TEST_F(ArtTree, ArtsStyledAlikeShareOneStyleUntilOneIsWritten) {
    const auto* styles = host_.suiteAs<AIPathStyleSuite>(kAIPathStyleSuite, kAIPathStyleSuiteVersion);
    AIArtHandle first = path(kPlaceInsideOnTop, root_, 1), second = path(kPlaceInsideOnTop, root_, 2);
    AIPathStyle st{};
    ASSERT_EQ(styles->GetPathStyle(first, &st), kNoErr);
    st.strokePaint = true;
    st.stroke.width = 0.001;
    for (AIArtHandle a : {first, second}) ASSERT_EQ(styles->SetPathStyle(a, &st), kNoErr);
    auto* f = reinterpret_cast<arthost::ArtRecord*>(first);
    auto* s = reinterpret_cast<arthost::ArtRecord*>(second);
    EXPECT_TRUE(f->d.style.sharedWith(s->d.style));
    AIPathStyle other = st;
    other.stroke.width = 3;
    ASSERT_EQ(styles->SetPathStyle(second, &other), kNoErr);
    EXPECT_FALSE(f->d.style.sharedWith(s->d.style));
    AIPathStyle read{};
    ASSERT_EQ(styles->GetPathStyle(first, &read), kNoErr);
    EXPECT_EQ(read.stroke.width, 0.001);
    ASSERT_EQ(styles->GetPathStyle(second, &read), kNoErr);
    EXPECT_EQ(read.stroke.width, 3);
}

TEST_F(ArtTree, BoundsAreTheCurvesOwnNotTheHandles) {
    const double k = 0.5522847498307936;  // quarter-circle handle length for radius 1
    const struct {
        const char* name;
        std::vector<AIPathSegment> segments;
        bool closed;
        AIRealRect bounds;  // left, top, right, bottom
    } cases[] = {
        // An S-curve whose handles reach 100 above and below: the curve turns at ±28.87.
        {"S-curve",
         {{{0, 0}, {0, 0}, {0, 100}, 0}, {{100, 0}, {100, -100}, {100, 0}, 0}},
         false,
         {0, 100 * std::sqrt(3.0) / 6, 100, -100 * std::sqrt(3.0) / 6}},
        // A circle of radius 10 around (20, 30), its handles on the box.
        {"circle",
         {{{30, 30}, {30, 30 - 10 * k}, {30, 30 + 10 * k}, 0},
          {{20, 40}, {20 + 10 * k, 40}, {20 - 10 * k, 40}, 0},
          {{10, 30}, {10, 30 + 10 * k}, {10, 30 - 10 * k}, 0},
          {{20, 20}, {20 - 10 * k, 20}, {20 + 10 * k, 20}, 0}},
         true,
         {10, 40, 30, 20}},
        // The closing segment counts: its handle bulges left of every anchor.
        {"closing curve",
         {{{0, 0}, {-40, 0}, {0, 0}, 1},
          {{10, 0}, {10, 0}, {10, 0}, 1},
          {{10, 10}, {10, 10}, {10, 10}, 1},
          {{0, 10}, {0, 10}, {-40, 10}, 1}},
         true,
         {-30, 10, 10, 0}},
        {"one anchor", {{{4, 5}, {9, 9}, {-9, -9}, 1}}, false, {4, 5, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AIArtHandle p = make(kPathArt, kPlaceInsideOnTop, root_);
        ASSERT_EQ(paths_->InsertPathSegments(p, 0, static_cast<int32_t>(c.segments.size()), c.segments.data()), kNoErr);
        ASSERT_EQ(paths_->SetPathClosed(p, c.closed), kNoErr);
        AIRealRect r{};
        ASSERT_EQ(art_->GetArtBounds(p, &r), kNoErr);
        EXPECT_NEAR(r.left, c.bounds.left, 1e-9);
        EXPECT_NEAR(r.top, c.bounds.top, 1e-9);
        EXPECT_NEAR(r.right, c.bounds.right, 1e-9);
        EXPECT_NEAR(r.bottom, c.bounds.bottom, 1e-9);
        // A group's bounds are its members' union.
        AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
        ASSERT_EQ(art_->ReorderArt(p, kPlaceInsideOnTop, group), kNoErr);
        AIRealRect g{};
        ASSERT_EQ(art_->GetArtBounds(group, &g), kNoErr);
        EXPECT_NEAR(g.top, c.bounds.top, 1e-9);
    }
}

// A straight side's box is its anchors' box to the bit, drawn either way: the
// sort compares boxes of paths it has just reversed, and a side an ulp
// outside its anchors made a line lying on a square's edge fall outside it.
TEST_F(ArtTree, StraightSidesKeepTheirAnchorsBoxEitherWay) {
    const struct {
        AIRealPoint from, to;
    } lines[] = {
        {{150, 24}, {150 + 14 * 0.6, 24}},  // the line that came out below 24 drawn backwards
        {{0.1, 0.7}, {0.1, 33.3}},
        {{10.3, 20.9}, {-7.7, 3.1}},
    };
    for (const auto& line : lines) {
        const AIRealRect expected{std::min(line.from.h, line.to.h), std::max(line.from.v, line.to.v),
                                  std::max(line.from.h, line.to.h), std::min(line.from.v, line.to.v)};
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << line.from.h << "," << line.from.v << (reversed ? " reversed" : ""));
            const AIRealPoint a = reversed ? line.to : line.from, b = reversed ? line.from : line.to;
            AIPathSegment segments[2] = {{a, a, a, 1}, {b, b, b, 1}};
            AIArtHandle p = make(kPathArt, kPlaceInsideOnTop, root_);
            ASSERT_EQ(paths_->InsertPathSegments(p, 0, 2, segments), kNoErr);
            EXPECT_TRUE(sameBits(bounds(p), expected));
        }
    }
}

// A path's kept box follows its closed flag, and a group folds its members'
// points as one walk over them would: a member starting at a point that is
// not a number still counts its later points.
TEST_F(ArtTree, KeptBoundsFollowTheClosedFlagAndEveryPoint) {
    const std::vector<AIPathSegment> bulge = {{{0, 0}, {-40, 0}, {0, 0}, 1},
                                              {{10, 0}, {10, 0}, {10, 0}, 1},
                                              {{10, 10}, {10, 10}, {10, 10}, 1},
                                              {{0, 10}, {0, 10}, {-40, 10}, 1}};
    AIArtHandle p = make(kPathArt, kPlaceInsideOnTop, root_);
    ASSERT_EQ(paths_->InsertPathSegments(p, 0, 4, bulge.data()), kNoErr);
    EXPECT_EQ(bounds(p).left, 0);
    ASSERT_EQ(paths_->SetPathClosed(p, true), kNoErr);
    EXPECT_NEAR(bounds(p).left, -30, 1e-9);
    ASSERT_EQ(paths_->SetPathClosed(p, false), kNoErr);
    EXPECT_EQ(bounds(p).left, 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
    AIArtHandle odd = make(kPathArt, kPlaceInsideOnTop, group);  // below, so walked second
    const AIPathSegment oddSegs[2] = {{{nan, nan}, {nan, nan}, {nan, nan}, 1}, {{20, 5}, {20, 5}, {20, 5}, 1}};
    ASSERT_EQ(paths_->InsertPathSegments(odd, 0, 2, oddSegs), kNoErr);
    AIArtHandle plain = make(kPathArt, kPlaceInsideOnTop, group);
    const AIPathSegment plainSegs[2] = {{{0, 0}, {0, 0}, {0, 0}, 1}, {{10, 10}, {10, 10}, {10, 10}, 1}};
    ASSERT_EQ(paths_->InsertPathSegments(plain, 0, 2, plainSegs), kNoErr);
    EXPECT_TRUE(std::isnan(bounds(odd).left));  // kept as it is
    const AIRealRect g = bounds(group);
    EXPECT_EQ(g.left, 0);
    EXPECT_EQ(g.top, 10);
    EXPECT_EQ(g.right, 20);
    EXPECT_EQ(g.bottom, 0);
}

}  // namespace

namespace {

// Records are kept in blocks that double in size up to a largest one: every
// record made is a handle, and nothing else is — not an address inside a record, not a slot of
// a block not yet used, not memory outside the blocks — and disposed art is dead.
TEST(ArtHandles, EveryRecordMadeIsAHandleAndNothingElseIs) {
    arthost::Document doc(100, 100);
    std::vector<arthost::ArtRecord*> made;
    for (int i = 0; i < 5000; ++i) made.push_back(doc.newArt(kPathArt));
    for (arthost::ArtRecord* a : made) ASSERT_TRUE(doc.isLiveArt(a));
    const arthost::ArtRecord* last = made.back();
    EXPECT_FALSE(doc.isLiveArt(last + 1));  // the next slot of the block, unused
    for (arthost::ArtRecord* a : {made.front(), made[63], made[64], made[2000], made.back()}) {
        EXPECT_FALSE(doc.isLiveArt(reinterpret_cast<const char*>(a) + 8));
        EXPECT_FALSE(doc.isLiveArt(reinterpret_cast<const char*>(a) - 8));
    }
    int onTheStack = 0;
    EXPECT_FALSE(doc.isLiveArt(&onTheStack));
    EXPECT_FALSE(doc.isLiveArt(nullptr));
    arthost::Document other(100, 100);
    EXPECT_FALSE(other.isLiveArt(made[10]));
    doc.disposeArt(made[100]);
    EXPECT_FALSE(doc.isLiveArt(made[100]));
    EXPECT_TRUE(doc.isLiveArt(made[101]));
    // A record made later still lands in a block the check knows.
    EXPECT_TRUE(doc.isLiveArt(doc.newArt(kGroupArt)));
    // The block just checked grows: its next record is art at once, the slot
    // after it not yet.
    const arthost::ArtRecord* newest = doc.newArt(kPathArt);
    ASSERT_TRUE(doc.isLiveArt(newest - 1));
    EXPECT_FALSE(doc.isLiveArt(newest + 1));
    const arthost::ArtRecord* next = doc.newArt(kPathArt);
    ASSERT_EQ(next, newest + 1);
    EXPECT_TRUE(doc.isLiveArt(newest + 1));
}

// A run's calls go back and forth between blocks (an art, then its copy made
// far later): whichever blocks were checked just before, each answer is the
// same, and the newest block's records count as soon as they are made.
TEST(ArtHandles, ChecksByTurnsAcrossBlocksKeepTheirAnswers) {
    arthost::Document doc(100, 100);
    std::vector<arthost::ArtRecord*> made;
    for (int i = 0; i < 10000; ++i) made.push_back(doc.newArt(kPathArt));
    doc.disposeArt(made[5000]);
    const auto bytes = [](const arthost::ArtRecord* a, int by) {
        return static_cast<const void*>(reinterpret_cast<const char*>(a) + by);
    };
    int onTheStack = 0;
    const std::vector<std::pair<const void*, bool>> cases = {
        {made[0], true},
        {made[63], true},
        {made[64], true},
        {made[4000], true},
        {made[5000], false},
        {made[5001], true},
        {made[9999], true},
        {made[9999] + 1, false},
        {made.front() - 1, false},
        {bytes(made[64], 8), false},
        {bytes(made[4000], -8), false},
        {bytes(made[5001], static_cast<int>(sizeof(arthost::ArtRecord)) - 8), false},
        {&onTheStack, false},
    };
    // Every case after every other, so each is checked with each block just seen.
    for (const auto& [before, beforeLive] : cases) {
        for (const auto& [handle, live] : cases) {
            ASSERT_EQ(doc.isLiveArt(before), beforeLive);
            ASSERT_EQ(doc.isLiveArt(handle), live) << handle;
        }
    }
    // Art made now, between checks of older blocks, is a handle at once; the
    // slot after it is not.
    for (size_t i = 1; i < made.size(); i += 2) {
        ASSERT_TRUE(doc.isLiveArt(made[i]));
        const arthost::ArtRecord* copy = doc.duplicateArt(made[i]);
        ASSERT_TRUE(doc.isLiveArt(copy));
        ASSERT_FALSE(doc.isLiveArt(copy + 1));
        ASSERT_EQ(doc.isLiveArt(made[i - 1]), i - 1 != 5000);
    }
}

// Past the largest block the records go on in blocks of one size: undo and
// snapshots reach the records of every block, from the one an undo step began
// in (part way through it) to the last.
TEST(ArtHandles, UndoAndSnapshotsReachTheRecordsOfEveryBlock) {
    arthost::Document doc(100, 100);
    std::vector<arthost::ArtRecord*> before;
    for (int i = 0; i < 20000; ++i) before.push_back(doc.newArt(kPathArt));
    arthost::UndoStep step;
    doc.beginUndoStep(step);
    std::vector<arthost::ArtRecord*> later;
    for (int i = 0; i < 20000; ++i) later.push_back(doc.newArt(kGroupArt));
    const std::vector<arthost::ArtRecord*> changed = {before.front(), before[8127], before[8128], before.back()};
    for (arthost::ArtRecord* a : changed) {
        doc.willChange(a);
        a->d.attrs = kArtLocked;
    }
    ASSERT_TRUE(doc.changedSince(step));
    doc.undoTo(step);
    for (arthost::ArtRecord* a : before) {
        ASSERT_TRUE(doc.isLiveArt(a));
        ASSERT_EQ(a->d.attrs, 0);
    }
    for (arthost::ArtRecord* a : later) ASSERT_FALSE(doc.isLiveArt(a));
    EXPECT_FALSE(doc.changedSince(step));

    const arthost::DocumentSnapshot snap = doc.snapshot();
    ASSERT_EQ(snap.arts.size(), before.size() + later.size());
    std::vector<arthost::ArtRecord*> newer;
    for (int i = 0; i < 5000; ++i) newer.push_back(doc.newArt(kPathArt));
    for (arthost::ArtRecord* a : changed) doc.disposeArt(a);
    doc.restore(snap);
    for (arthost::ArtRecord* a : before) ASSERT_TRUE(doc.isLiveArt(a));
    for (arthost::ArtRecord* a : newer) ASSERT_FALSE(doc.isLiveArt(a));
}

// The document knows which records the step being recorded holds: each record
// made before the step is kept once, at its first change, wherever its block
// lies; records the step made are never kept. When recording goes back to an
// earlier step (after the later one was taken back), that step's records are
// known again, and undo brings back each record's state from before the step.
TEST(ArtHandles, AStepKeepsEachRecordMadeBeforeItOnce) {
    arthost::Document doc(100, 100);
    std::vector<arthost::ArtRecord*> made;
    for (int i = 0; i < 10000; ++i) made.push_back(doc.newArt(kPathArt));
    const auto change = [&doc](arthost::ArtRecord* a, int32_t attrs) {
        doc.willChange(a);
        a->d.attrs = attrs;
    };
    arthost::UndoStep first;
    doc.beginUndoStep(first);
    const size_t start = doc.undoCopies();
    const std::vector<size_t> places = {0, 63, 64, 4095, 4096, 8127, 8128, 9999};
    for (int round = 0; round < 3; ++round)
        for (const size_t k : places) change(made[k], kArtLocked);
    arthost::ArtRecord* madeInFirst = doc.newArt(kPathArt);
    change(madeInFirst, kArtHidden);
    EXPECT_EQ(doc.undoCopies() - start, places.size()) << "each record once, none the step made";

    arthost::UndoStep second;
    doc.beginUndoStep(second);
    change(made[0], kArtHidden);
    change(madeInFirst, kArtLocked);
    change(made[1], kArtHidden);
    EXPECT_EQ(doc.undoCopies() - start, places.size() + 3);
    arthost::RedoStep redo;
    doc.takeBack(second, redo);
    EXPECT_EQ(made[0]->d.attrs, kArtLocked);
    EXPECT_EQ(made[1]->d.attrs, 0);

    doc.recordUndoInto(&first);
    change(made[0], kArtHidden);      // the first step holds it already
    change(made[2], kArtHidden);      // not yet
    change(madeInFirst, kArtHidden);  // the first step made it
    EXPECT_EQ(doc.undoCopies() - start, places.size() + 4);
    doc.undoTo(first);
    for (arthost::ArtRecord* a : made) ASSERT_EQ(a->d.attrs, 0);
    EXPECT_FALSE(doc.isLiveArt(madeInFirst));
    // The step goes on from there: a change is kept again.
    change(made[0], kArtLocked);
    EXPECT_EQ(doc.undoCopies() - start, places.size() + 5);
    doc.undoTo(first);
    EXPECT_EQ(made[0]->d.attrs, 0);
}

// The transform suite moves what a group holds as a drag would: the placed,
// raster, text and symbol art in it keep their place relative to its paths.
TEST_F(ArtTree, TransformingAGroupMovesTheOwnMatrixOfWhatItHolds) {
    const auto* xf = host_.suiteAs<AITransformArtSuite>(kAITransformArtSuite, kAITransformArtSuiteVersion);
    arthost::Document* doc = host_.document();
    AIArtHandle group = make(kGroupArt, kPlaceInsideOnTop, root_);
    auto* groupRecord = reinterpret_cast<arthost::ArtRecord*>(group);
    const arthost::ArtMatrix own{1, 0, 0, 1, 20, 30};
    std::vector<arthost::ArtRecord*> held;
    for (int16_t type : {kPlacedArt, kRasterArt, kTextFrameArt, kSymbolArt}) {
        arthost::ArtRecord* a = doc->newArt(type);
        a->d.extraForWrite().matrix = own;
        a->d.extraForWrite().imageWidth = a->d.extraForWrite().imageHeight = 10;
        ASSERT_TRUE(doc->placeArt(a, kPlaceInsideOnTop, groupRecord));
        held.push_back(a);
    }
    const AIRealMatrix m{2, 0, 0, 2, 5, 0};
    ASSERT_EQ(xf->TransformArt(group, &m, 1, kTransformObjects), kNoErr);
    for (const arthost::ArtRecord* a : held) {
        SCOPED_TRACE(a->d.type);
        const arthost::ArtMatrix want{2, 0, 0, 2, 45, 60};
        EXPECT_EQ(a->d.extra().matrix, want);
    }
    // Line scaling alone leaves every place as it was.
    ASSERT_EQ(xf->TransformArt(group, &m, 2, kScaleLines), kNoErr);
    EXPECT_EQ(held.front()->d.extra().matrix, (arthost::ArtMatrix{2, 0, 0, 2, 45, 60}));
}

}  // namespace
