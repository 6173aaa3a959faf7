// Layers, arts, placements, walking, colours, tags and the compound conversion.
#include "GeoTestSupport.h"
#include "ZrInternal.h"

#include <string>

namespace {
using geotest::Code;
using geotest::Corner;

class LayersArts : public geotest::GeoDocTest {
  protected:
    std::string LayerName(void* layer) {
        char name[64] = {};
        EXPECT_EQ(ZrGiGetLayerName(layer, name, sizeof name), 0u);
        return name;
    }
    std::vector<void*> Children(void* art) {
        std::vector<void*> out;
        void* child = nullptr;
        EXPECT_EQ(ZrGiGetArtFirstChild(art, &child), 0u);
        while (child) {
            out.push_back(child);
            void* next = nullptr;
            EXPECT_EQ(ZrGiGetArtSibling(child, &next), 0u);
            child = next;
        }
        return out;
    }
    int16_t Type(void* art) {
        int16_t type = -1;
        EXPECT_EQ(ZrGiGetArtType(art, &type), 0u);
        return type;
    }
};

TEST_F(LayersArts, NewLayersAreNamedByCountAndColouredBlack) {
    EXPECT_EQ(LayerName(layer_), "Layer1");
    char colour[32] = {};
    EXPECT_EQ(ZrGiGetLayerColorName(layer_, colour, sizeof colour), 0u);
    EXPECT_STREQ(colour, "R=0,G=0,B=0");
    ZRCOLOR c;
    int32_t present = 0;
    EXPECT_EQ(ZrGiGetLayerColor(layer_, &c, &present), 0u);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(c.kind, 1);

    void* second = nullptr;
    ASSERT_EQ(ZrGiCreateLayer(0, nullptr, &second), 0u);
    EXPECT_EQ(LayerName(second), "Layer2");
    void* first = nullptr;
    ASSERT_EQ(ZrGiGetLayer(&first, 0), 0u);
    EXPECT_EQ(first, second);
    // New arts without a reference go into the current layer: the new one.
    void* path = nullptr;
    ASSERT_EQ(ZrGiCreateArt(4, 0, nullptr, &path), 0u);
    void* parent = nullptr;
    ASSERT_EQ(ZrGiGetArtParent(path, &parent), 0u);
    EXPECT_EQ(parent, second);

    void* found = nullptr;
    EXPECT_EQ(ZrGiGetLayerFromName(&found, "Layer1"), 0u);
    EXPECT_EQ(found, layer_);
    found = layer_;
    EXPECT_EQ(ZrGiGetLayerFromName(&found, "nobody"), 0u);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ZrGiGetLayer(&found, 2), Code(3, 6));
    EXPECT_EQ(ZrGiGetLayer(&found, -1), Code(3, 6));
}

TEST_F(LayersArts, LayerCommandsRefuseWhatIsNotALayer) {
    void* path = MakePath({Corner(0, 0)});
    void* created = nullptr;
    int16_t before = 0, after = 0;
    ZrGiGetLayerCount(&before);
    EXPECT_EQ(ZrGiCreateLayer(2, path, &created), Code(3, 13));
    ZrGiGetLayerCount(&after);
    EXPECT_EQ(after, before);
    char name[16];
    EXPECT_EQ(ZrGiGetLayerName(path, name, sizeof name), Code(3, 14));
    EXPECT_EQ(ZrGiGetLayerName(nullptr, name, sizeof name), Code(3, 16));
    EXPECT_EQ(ZrGiDeleteLayer(path), Code(3, 14));
    ZRCOLOR c;
    int32_t present = 0;
    EXPECT_EQ(ZrGiGetLayerColor(path, &c, &present), Code(3, 7));
    EXPECT_EQ(ZrGiGetLayerColor(nullptr, &c, &present), Code(6, 16));
    EXPECT_EQ(ZrGiSetLayerColor(path, &c, "x"), Code(3, 7));
}

TEST_F(LayersArts, TextOutBuffersMustHoldTheText) {
    char tiny[6] = "keep";
    EXPECT_EQ(ZrGiGetLayerName(layer_, tiny, sizeof tiny), kZrErrTextSize);  // "Layer1" needs 7
    EXPECT_STREQ(tiny, "keep");
    char exact[7];
    EXPECT_EQ(ZrGiGetLayerName(layer_, exact, sizeof exact), 0u);
    EXPECT_STREQ(exact, "Layer1");
    void* path = MakePath({Corner(0, 0)});
    const std::string longValue(300, 'v');
    EXPECT_EQ(ZrGiSetArtTag(path, "k", longValue.c_str()), 0u);
    std::vector<char> small(100, 'x');
    EXPECT_EQ(ZrGiGetArtTag(path, "k", small.data(), small.size()), kZrErrTextSize);
    std::vector<char> big(301);
    EXPECT_EQ(ZrGiGetArtTag(path, "k", big.data(), big.size()), 0u);
    EXPECT_EQ(std::string(big.data()), longValue);
    EXPECT_EQ(ZrGiGetArtTag(path, "absent", big.data(), big.size()), Code(6, 26));
}

struct PlacementCase {
    const char* name;
    int16_t type;
    int16_t placement;
    int reference;  // 0 none, 1 a placed path, 2 a group, 3 a compound, 4 a path
    uint64_t code;
    int parent;   // expected parent: 0 none, 9 the layer, or the reference kind
    bool listed;  // whether the parent lists it
};

TEST_F(LayersArts, PlacementTable) {
    const PlacementCase cases[] = {
        {"path first in layer", 4, 0, 0, 0, 9, true},
        {"reference given for 0", 4, 0, 1, Code(3, 13), 0, false},
        {"last in layer", 1, 3, 0, 0, 9, true},
        {"before a placed art", 1, 1, 1, 0, 9, true},
        {"after a placed art", 1, 2, 1, 0, 9, true},
        {"before nothing", 1, 1, 0, Code(3, 13), 0, false},
        {"Bézier last in path", 2, 5, 4, 0, 4, true},
        {"Bézier last in group", 2, 5, 2, 0, 2, true},
        {"group into compound is refused", 1, 5, 3, 0, 3, false},
        {"into nothing", 1, 4, 0, Code(3, 13), 0, false},
        {"unplaced", 1, 9, 0, 0, 0, false},
        {"type 7", 7, 0, 0, Code(6, 13), -1, false},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        void* placed = MakePath({Corner(0, 0)});
        void* group = nullptr;
        void* compound = nullptr;
        void* emptyPath = nullptr;
        ASSERT_EQ(ZrGiCreateArt(1, 0, nullptr, &group), 0u);
        ASSERT_EQ(ZrGiCreateArt(3, 0, nullptr, &compound), 0u);
        ASSERT_EQ(ZrGiCreateArt(4, 0, nullptr, &emptyPath), 0u);
        void* refs[] = {nullptr, placed, group, compound, emptyPath};
        void* art = nullptr;
        EXPECT_EQ(ZrGiCreateArt(c.type, c.placement, refs[c.reference], &art), c.code);
        if (c.parent < 0) {
            EXPECT_EQ(art, nullptr);
            continue;
        }
        ASSERT_NE(art, nullptr);  // created even when its placement fails
        void* parent = reinterpret_cast<void*>(1);
        ASSERT_EQ(ZrGiGetArtParent(art, &parent), 0u);
        void* expected = c.parent == 0 ? nullptr : c.parent == 9 ? layer_ : refs[c.parent];
        EXPECT_EQ(parent, expected);
        if (parent) {
            auto kids = Children(parent);
            EXPECT_EQ(std::count(kids.begin(), kids.end(), art), c.listed ? 1 : 0);
        }
    }
}

TEST_F(LayersArts, BeforeAndAfterKeepOrderAndSiblingsEndAtTheEnds) {
    void* b = MakePath({Corner(0, 0)});
    void* a = nullptr;
    void* c = nullptr;
    ASSERT_EQ(ZrGiCreateArt(1, 1, b, &a), 0u);
    ASSERT_EQ(ZrGiCreateArt(1, 2, b, &c), 0u);
    EXPECT_EQ(Children(layer_), (std::vector<void*>{a, b, c}));
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(ZrGiGetArtPreSibling(a, &none), 0u);
    EXPECT_EQ(none, nullptr);
    void* previous = nullptr;
    EXPECT_EQ(ZrGiGetArtPreSibling(c, &previous), 0u);
    EXPECT_EQ(previous, b);

    // Unlinking keeps the handle alive; the layer no longer lists it.
    EXPECT_EQ(ZrGiDeleteArt(&b), 0u);
    EXPECT_EQ(Children(layer_), (std::vector<void*>{a, c}));
    EXPECT_EQ(Type(b), 4);
    void* layer = layer_;
    EXPECT_EQ(ZrGiDeleteArt(&layer), Code(6, 16));
}

TEST_F(LayersArts, CopiesAreShallowForContainersAndKeepPathAttributes) {
    void* bezier = nullptr;
    void* path = MakePath({Corner(0, 0), Corner(5, 5)}, 1, &bezier);
    ZRCOLOR red;
    red.kind = 1;
    red.component[0] = 255;
    ASSERT_EQ(ZrGiSetPathColor(1, path, &red, "red"), 0u);
    ZrGiSetPathClockWise(path, 1);
    ZrGiSetArtTag(path, "t", "v");

    void* copy = nullptr;
    ASSERT_EQ(ZrGiCopyArt(4, 3, nullptr, path, &copy), 0u);
    int64_t count = -1;
    EXPECT_EQ(ZrGiGetPathSegmentCount(copy, &count), 0u);
    EXPECT_EQ(count, 0);  // components are not copied
    int32_t closed = 0, clockwise = 0, present = 0;
    ZrGiGetPathClosed(copy, &closed);
    ZrGiGetPathClockWise(copy, &clockwise);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(clockwise, 1);
    ZRCOLOR back;
    EXPECT_EQ(ZrGiGetPathColor(1, copy, &back, &present), 0u);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(back.component[0], 255);
    char name[16];
    EXPECT_EQ(ZrGiGetPathColorName(1, copy, name, sizeof name), 0u);
    EXPECT_STREQ(name, "red");
    EXPECT_EQ(ZrGiGetArtTag(copy, "t", name, sizeof name), Code(6, 26));  // no tags

    // Copying a component into the copied path rebuilds it.
    void* componentCopy = nullptr;
    ASSERT_EQ(ZrGiCopyPath(bezier, 5, copy, &componentCopy), 0u);
    EXPECT_EQ(ZrGiGetPathSegmentCount(copy, &count), 0u);
    EXPECT_EQ(count, 2);

    // A source that is not of the class to copy it as is refused.
    void* wrong = nullptr;
    EXPECT_EQ(ZrGiCopyArt(1, 3, nullptr, path, &wrong), Code(6, 13));
    EXPECT_EQ(wrong, nullptr);
    EXPECT_EQ(ZrGiCopyPath(layer_, 3, nullptr, &wrong), Code(6, 13));
    EXPECT_EQ(wrong, nullptr);
    EXPECT_EQ(ZrGiCopyPath(nullptr, 3, nullptr, &wrong), Code(5, 13));
}

TEST_F(LayersArts, PathColourSlots) {
    void* path = MakePath({Corner(0, 0)});
    ZRCOLOR c;
    int32_t present = 1;
    EXPECT_EQ(ZrGiGetPathColor(2, path, &c, &present), 0u);
    EXPECT_EQ(present, 0);
    char name[16];
    EXPECT_EQ(ZrGiGetPathColorName(2, path, name, sizeof name), 0u);
    EXPECT_STREQ(name, "None");
    ZRCOLOR gradient;
    gradient.kind = 2;
    EXPECT_EQ(ZrGiSetPathColor(2, path, &gradient, "g"), Code(5, 10));
    EXPECT_EQ(ZrGiGetPathColor(2, path, &c, &present), 0u);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(ZrGiSetPathColor(1, path, &gradient, "g"), 0u);
    EXPECT_EQ(ZrGiSetPathColor(3, path, &gradient, "g"), Code(5, 10));
    EXPECT_EQ(ZrGiGetPathColor(3, path, &c, &present), Code(5, 9));
    EXPECT_EQ(ZrGiSetPathColorName(3, path, "x"), Code(6, 10));
    void* group = nullptr;
    ZrGiCreateArt(1, 0, nullptr, &group);
    EXPECT_EQ(ZrGiGetPathColor(1, group, &c, &present), Code(6, 9));
    EXPECT_EQ(ZrGiSetPathColor(1, group, &gradient, "g"), Code(6, 10));
}

TEST_F(LayersArts, ConvertCompoundToGroupMovesPathsReversedAndFreesTheCompoundOnce) {
    void* compound = nullptr;
    ASSERT_EQ(ZrGiCreateArt(3, 0, nullptr, &compound), 0u);
    ZRRECT box{10, 0, 20, 0};
    ZrGiSetBoundingBox(compound, &box);
    void* p1 = MakePath({Corner(0, 0)}, 1, nullptr, compound);
    void* p2 = MakePath({Corner(1, 1)}, 1, nullptr, compound);
    EXPECT_EQ(Children(compound), (std::vector<void*>{p1, p2}));
    void* group = nullptr;
    ASSERT_EQ(ZrGiCreateArt(1, 0, nullptr, &group), 0u);
    ASSERT_EQ(ZrGiConvertCompoundToGroup(group, compound), 0u);
    EXPECT_EQ(Children(group), (std::vector<void*>{p2, p1}));
    EXPECT_EQ(Children(compound), std::vector<void*>{});
    auto top = Children(layer_);
    EXPECT_EQ(std::count(top.begin(), top.end(), compound), 0);
    ZRRECT groupBox{};
    ZrGiGetArtBounds(group, &groupBox);
    EXPECT_EQ(groupBox, box);
    void* parent = nullptr;
    ZrGiGetArtParent(p1, &parent);
    EXPECT_EQ(parent, group);
    EXPECT_EQ(ZrGiConvertCompoundToGroup(group, nullptr), Code(6, 13));
    // TearDown destroys the document: the paths must die once (the sanitizer build checks it).
}

TEST_F(LayersArts, BoundsAreMappedThroughTheMatrixWithoutReordering) {
    void* group = nullptr;
    ZrGiCreateArt(1, 0, nullptr, &group);
    ZRRECT stored{10, 1, 5, 2};
    ZrGiSetBoundingBox(group, &stored);
    ZRRECT box{};
    ZrGiGetArtBounds(group, &box);
    EXPECT_EQ(box, stored);  // identity at construction
    ZRKIFMATRIX mirror{-1, 0, 0, 1, 0, 0};
    ZrGiSetArtMatrix(group, &mirror);
    ZrGiGetArtBounds(group, &box);
    EXPECT_EQ(box.left, -1);
    EXPECT_EQ(box.right, -5);  // left > right: not re-ordered
    EXPECT_EQ(ZrGiGetArtMatrix(nullptr, &mirror), Code(6, 16));
}

TEST(ChildProtocol, EndsAndAcceptance) {
    CZrGroup group;
    EXPECT_EQ(group.GetChild(0), nullptr);
    EXPECT_EQ(group.GetChild(2, group.GetArtIterator(nullptr)), nullptr);
    auto* a = new CZrGroup;
    auto* b = new CZrGroup;
    group.AddChild(1, a);
    group.AddChild(1, b);
    EXPECT_EQ(group.GetChild(2, group.GetArtIterator(b)), nullptr);
    EXPECT_EQ(group.GetChild(3, group.GetArtIterator(a)), nullptr);
    EXPECT_EQ(group.GetChild(2, group.GetArtIterator(a)), b);
    // The end position yields the first child forwards and the last backwards.
    EXPECT_EQ(group.GetChild(2, group.GetArtIterator(&group)), a);
    EXPECT_EQ(group.GetChild(3, group.GetArtIterator(&group)), b);
    EXPECT_EQ(group.GetChild(7), nullptr);

    CZrCompound compound;
    CZrGroup loose;
    CZrBezier bezier;
    compound.AddChild(0, &loose);
    compound.AddChild(0, &bezier);
    EXPECT_EQ(compound.GetChild(0), nullptr);
    CZrPath path;
    path.AddChild(0, &loose);
    EXPECT_EQ(path.GetChild(0), nullptr);
    ZRRECT untouched{1, 2, 3, 4};
    EXPECT_EQ(group.CalculateBoudingBox(&untouched), 0u);
    EXPECT_EQ(untouched, (ZRRECT{1, 2, 3, 4}));
}

TEST(ChildProtocol, BoundingBoxSortIsStableByPerimeter) {
    CZrCompound compound;
    auto addSquare = [&](double side, double x) {
        auto* path = new CZrPath;
        auto* bezier = new CZrBezier;
        ZRBEZIERPOINT a = Corner(x, 0), b = Corner(x + side, side);
        bezier->AddPoint(&a);
        bezier->AddPoint(&b);
        path->AddChild(1, bezier);
        compound.AddChild(1, path);
        return path;
    };
    CZrArt* big = addSquare(10, 0);
    CZrArt* small1 = addSquare(2, 50);
    CZrArt* small2 = addSquare(2, 80);
    compound.BoundingBoxSort();
    std::vector<CZrArt*> order(compound.Children().begin(), compound.Children().end());
    EXPECT_EQ(order, (std::vector<CZrArt*>{small1, small2, big}));
}

}  // namespace

namespace {

class Commands : public geotest::GeoDocTest {};

TEST_F(Commands, ReOrderMovesAndAFailedPlacementLeavesTheArtUnlinked) {
    void* a = MakePath({geotest::Corner(0, 0)});
    void* group = nullptr;
    ZrGiCreateArt(1, 3, nullptr, &group);
    CZrArtCmd cmd;
    ASSERT_EQ(cmd.ReOrderArt(5, group, a), 0u);
    void* parent = nullptr;
    ZrGiGetArtParent(a, &parent);
    EXPECT_EQ(parent, group);
    void* child = nullptr;
    ZrGiGetArtFirstChild(group, &child);
    EXPECT_EQ(child, a);
    EXPECT_EQ(cmd.ReOrderArt(1, nullptr, a), gMakeErrCode(3, 13));
    ZrGiGetArtParent(a, &parent);
    EXPECT_EQ(parent, nullptr);
    ZrGiGetArtFirstChild(group, &child);
    EXPECT_EQ(child, nullptr);
}

TEST_F(Commands, DeleteLayerDestroysItsSubtree) {
    void* second = nullptr;
    ASSERT_EQ(ZrGiCreateLayer(1, nullptr, &second), 0u);
    void* group = nullptr;
    ZrGiCreateArt(1, 4, second, &group);
    MakePath({geotest::Corner(0, 0)}, 1, nullptr, group);
    ASSERT_EQ(ZrGiDeleteLayer(second), 0u);
    int16_t count = 0;
    ZrGiGetLayerCount(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ZrGiDeleteLayer(nullptr), gMakeErrCode(3, 16));
}

TEST(UsedVersion, StoredUntilChanged) {
    CZrDataAccess* access = CZrDataAccess::CreateInstance();
    int16_t major = 0, minor = 0;
    access->_GetUseLibVersion(&major, &minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 3);
    ZrGiSetUseLibVersion(2, 7);
    access->_GetUseLibVersion(&major, &minor);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 7);
    ZrGiSetUseLibVersion(1, 3);
}

}  // namespace
