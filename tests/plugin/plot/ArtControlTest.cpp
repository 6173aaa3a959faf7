// Colour equality and titles, and the plot bounds of the collected tables
// that the plot matrices start from.
#include "plot/ArtControl.h"

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "plot/Matrix.h"

#include <AIArt.h>
#include <AICustomColor.h>
#include <ArtworkSuites.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

// Checks colour titles, colour equality, RGB conversion and plot bounds against fake host suites.
// The fixture puts its own suite and Globals behind the global pointers in SetUp and puts the
// earlier ones back in TearDown, so a test may change them freely. The fakes' callbacks are
// captureless lambdas held as function pointers, so they reach their data through gSpots and
// gGroupBounds, which have to be set before the tested code calls a suite. The builders make an
// AIColor of one kind each, and tables of cases pass them to MakeColorTitle, IsEqualColor and
// AIColorToRGB.
AIColor Gray(double v) {
    AIColor c{};
    c.kind = kGrayColor;
    c.c.g.gray = v;
    return c;
}
AIColor Cmyk(double c_, double m, double y, double k) {
    AIColor c{};
    c.kind = kFourColor;
    c.c.f = {c_, m, y, k};
    return c;
}
AIColor Rgb(double r, double g_, double b) {
    AIColor c{};
    c.kind = kThreeColor;
    c.c.rgb = {r, g_, b};
    return c;
}
// Sets the kind and no colour value, for cases decided by the kind alone. It takes a bare number
// so that a case can also use a kind such as 7.
AIColor Kind(int16_t kind) {
    AIColor c{};
    c.kind = kind;
    return c;
}

// Spot colours of the fake custom-colour suite: handle -> (name, definition).
struct Spot {
    std::string name;
    AICustomColor definition;
};
// Points at the running test's spots_, which the fixture owns, and is null between tests.
std::map<AICustomColorHandle, Spot>* gSpots = nullptr;

// The fakes use a handle only as a map key and never dereference it, so a small number is enough.
AICustomColorHandle SpotHandle(int n) { return reinterpret_cast<AICustomColorHandle>(static_cast<intptr_t>(n)); }

// Tint counts away from full strength: 0 is the full spot colour and 0.5 is half of it, as the
// cases of EveryKind show.
AIColor SpotColor(int n, double tint) {
    AIColor c{};
    c.kind = kCustomColor;
    c.c.c.color = SpotHandle(n);
    c.c.c.tint = tint;
    return c;
}

// Only the two calls assigned here can be used. The other members stay null, so tested code that
// starts calling another one needs a fake for it here.
AICustomColorSuite MakeFakeCustomColorSuite() {
    AICustomColorSuite s{};
    s.GetCustomColor = [](AICustomColorHandle h, AICustomColor* out) -> SPErr {
        auto it = gSpots->find(h);
        if (it == gSpots->end()) return kBadHandleErr;
        *out = it->second.definition;
        return kNoErr;
    };
    s.GetCustomColorName = [](AICustomColorHandle h, char* name, size_t len) -> SPErr {
        auto it = gSpots->find(h);
        if (it == gSpots->end()) return kBadHandleErr;
        // snprintf cuts the name to the caller's len and terminates it. The bytes go out as
        // stored, so a UTF-8 name reaches the tested code as UTF-8.
        std::snprintf(name, len, "%s", it->second.name.c_str());
        return kNoErr;
    };
    return s;
}

class ArtControlTest : public testing::Test {
  protected:
    void SetUp() override {
        savedCustom_ = sAICustomColor;
        savedArt_ = sAIArt;
        savedGlobals_ = g;
        AICustomColor cyan{};
        cyan.kind = kCustomFourColor;
        cyan.c.f = {1, 0, 0, 0};
        AICustomColor rgb{};
        rgb.kind = kCustomThreeColor;
        rgb.c.rgb = {1, 0, 0};
        // Spots 2 to 4 each differ from spot 1 in one respect: the handle, the name or the
        // definition. A failing equality case thus points at a single comparison.
        spots_ = {{SpotHandle(1), {"Cut Contour", cyan}},
                  {SpotHandle(2), {"Cut Contour", cyan}},
                  {SpotHandle(3), {"Crease", cyan}},
                  {SpotHandle(4), {"Cut Contour", rgb}}};
        // The fake reads the map through this pointer at each call, so a spot a test adds later,
        // such as number 5, is found too.
        gSpots = &spots_;
        customSuite_ = MakeFakeCustomColorSuite();
        sAICustomColor = &customSuite_;
        // Each test gets fresh settings and tables. The bounds test stores pointers to its local
        // arrays in them, and these go away with the object instead of reaching the next test.
        globals_ = std::make_unique<Globals>();
        g = globals_.get();
    }
    // The globals are restored here, before the fixture's members are destroyed, so none of them
    // is left pointing into a dead fixture.
    void TearDown() override {
        sAICustomColor = savedCustom_;
        sAIArt = savedArt_;
        g = savedGlobals_;
        gSpots = nullptr;
    }
    std::map<AICustomColorHandle, Spot> spots_;
    AICustomColorSuite customSuite_{};
    const void* savedCustom_ = nullptr;
    const AIArtSuite* savedArt_ = nullptr;
    Globals* savedGlobals_ = nullptr;
    std::unique_ptr<Globals> globals_;
};

TEST_F(ArtControlTest, ColorTitles) {
    const struct {
        uint8_t paint;
        AIColor color;
        const char* title;
    } cases[] = {
        {1, Cmyk(0.1, 0.2, 0.3, 0.4), "C=10 M=20 Y=30 K=40"},
        {1, Cmyk(0, 0, 0, 1), "C=0 M=0 Y=0 K=100"},
        {1, Gray(0.5), "Gray=50"},
        {1, Rgb(1, 0.5, 0), "R=255 G=128 B=0"},
        {1, Kind(kPattern), "Pattern"},
        {1, Kind(kGradient), "Gradient"},
        {1, SpotColor(3, 0.2), "Crease"},
        {0, Cmyk(0.1, 0.2, 0.3, 0.4), "<kNoneMsg>"},  // unpainted: the none text (the tag without a language file)
    };
    for (const auto& c : cases) {
        ColorTableFormat entry;
        entry.fillPaint = c.paint;
        entry.fill = c.color;
        // The stroke stays painted with one colour in every case, which shows that its title does
        // not depend on the fill, even an unpainted one.
        entry.strokePaint = 1;
        entry.stroke = Gray(1);
        MakeColorTitle(entry);
        EXPECT_STREQ(entry.fillTitle, c.title);
        EXPECT_STREQ(entry.strokeTitle, "Gray=100");
    }
    // Kind none leaves the title as it was.
    ColorTableFormat entry;
    // A known text tells a title that was left alone from one that was emptied.
    std::strcpy(entry.fillTitle, "before");
    entry.fillPaint = 1;
    entry.fill = Kind(kNoneColor);
    MakeColorTitle(entry);
    EXPECT_STREQ(entry.fillTitle, "before");
}

TEST_F(ArtControlTest, SpotNamesAreKeptInTheSystemEncoding) {
    // 120 times "é": 240 bytes of UTF-8, 120 of Mac Roman, cut to the field's 100.
    std::string name;
    for (int i = 0; i < 120; ++i) name += "\xC3\xA9";
    spots_[SpotHandle(5)] = {name, spots_[SpotHandle(1)].definition};
    ColorTableFormat entry;
    entry.fillPaint = 1;
    entry.fill = SpotColor(5, 0);
    MakeColorTitle(entry);
    // 0x8E is "é" in Mac Roman. The name has to be converted before it is cut: cutting the UTF-8
    // at 100 bytes first would leave only 50 characters.
    EXPECT_EQ(std::string(entry.fillTitle), std::string(100, '\x8E'));
}

// Kinds are compared before values, so black as gray and black as RGB differ. Values must match
// exactly, without a tolerance, and an unknown kind such as 7 is unequal even to itself.
TEST_F(ArtControlTest, ColorEquality) {
    const struct {
        AIColor a, b;
        uint8_t equal;
    } cases[] = {
        {Gray(0.3), Gray(0.3), 1},
        {Gray(0.3), Gray(0.30000001), 0},
        {Gray(0), Rgb(0, 0, 0), 0},
        {Cmyk(0.1, 0.2, 0.3, 0.4), Cmyk(0.1, 0.2, 0.3, 0.4), 1},
        {Cmyk(0.1, 0.2, 0.3, 0.4), Cmyk(0.1, 0.2, 0.3, 0.5), 0},
        {Rgb(1, 0.5, 0), Rgb(1, 0.5, 0), 1},
        {Rgb(1, 0.5, 0), Rgb(1, 0.5, 0.1), 0},
        {Kind(kGradient), Kind(kGradient), 1},
        {Kind(kPattern), Kind(kPattern), 1},
        {Kind(kNoneColor), Kind(kNoneColor), 1},
        {Kind(7), Kind(7), 0},
        {SpotColor(1, 0), SpotColor(2, 0), 1},    // same name and definition, other handle
        {SpotColor(1, 0), SpotColor(1, 0.5), 0},  // other tint
        {SpotColor(1, 0), SpotColor(3, 0), 0},    // other name
        {SpotColor(1, 0), SpotColor(4, 0), 0},    // other definition kind
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(IsEqualColor(cases[i].a, cases[i].b), cases[i].equal) << i;
}

// Groups of the fake art suite are rectangles keyed by handle.
std::map<AIArtHandle, AIRealRect>* gGroupBounds = nullptr;

AIArtHandle GroupHandle(int n) { return reinterpret_cast<AIArtHandle>(static_cast<intptr_t>(n)); }

// Separation chooses the table: 1 takes the bounds from the layers, 0 from the colours. The
// far-off group 3 belongs to the layer that is off and to the only colour, so a left edge of -500
// shows that one of these was counted.
TEST_F(ArtControlTest, PlotBoundsOfTheEntriesThatAreOn) {
    std::map<AIArtHandle, AIRealRect> bounds = {{GroupHandle(1), {10, 50, 40, 20}},
                                                {GroupHandle(2), {30, 90, 100, 60}},
                                                {GroupHandle(3), {-500, 500, -400, 400}}};
    gGroupBounds = &bounds;
    AIArtSuite art{};
    art.GetArtBounds = [](AIArtHandle h, AIRealRect* r) -> SPErr {
        auto it = gGroupBounds->find(h);
        if (it == gGroupBounds->end()) return kBadHandleErr;
        *r = it->second;
        return kNoErr;
    };
    sAIArt = &art;

    LayerTableFormat layers[3];
    for (int i = 0; i < 3; ++i) {
        layers[i].group = GroupHandle(i + 1);
        layers[i].on = i < 2;
    }
    ColorTableFormat colors[1];
    colors[0].group = GroupHandle(3);
    colors[0].on = 1;
    g->LayerTable = layers;
    g->LayerTableCount = 3;
    g->ColorTable = colors;
    g->ColorTableCount = 1;

    AIRealRect r;
    g->Separation = 1;
    ASSERT_EQ(GetPlotArtBounds(&r), 1);
    // The union of groups 1 and 2 with y pointing up: left min(10, 30), top max(50, 90), right
    // max(40, 100), bottom min(20, 60).
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 20);
    g->OriginLock = true;  // every entry counts
    ASSERT_EQ(GetPlotArtBounds(&r), 1);
    EXPECT_EQ(r.left, -500);
    EXPECT_EQ(r.top, 500);
    g->OriginLock = false;

    g->Separation = 0;
    ASSERT_EQ(GetPlotArtBounds(&r), 1);
    EXPECT_EQ(r.left, -500);
    colors[0].on = 0;
    // With no entry on, the result is 0 and the rectangle is cleared. It still held -500 from the
    // call before, so the zeros must have been written.
    EXPECT_EQ(GetPlotArtBounds(&r), 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);

    // The document -> sheet matrix starts from these bounds and the settings.
    g->Separation = 1;
    g->Rotation = 90;
    g->ObjectHOrigin = 5;
    AIRealMatrix m;
    // Success is 0 here, while GetPlotArtBounds returns 1 when it found bounds.
    ASSERT_EQ(MakeMatrix(&m, &r), 0);
    EXPECT_EQ(r.left, 10);
    // The corner lies at the origin of the bounds. The quarter turn carries it to v = 100 - 10 =
    // 90, and ObjectHOrigin moves h from 0 to 5.
    const AIRealPoint p = MatrixXformPoint(m, AIRealPoint{10, 20});  // left-bottom corner
    EXPECT_NEAR(p.h, 5, 1e-4);
    EXPECT_NEAR(p.v, 90, 1e-4);  // W = 90

    // A host failure reaches the caller.
    layers[0].group = GroupHandle(9);
    EXPECT_EQ(MakeMatrix(&m, &r), kBadHandleErr);
    gGroupBounds = nullptr;
}

}  // namespace

namespace {

// Adds a colour conversion suite to the base fixture, whose fake spots are still needed for the
// custom colours. Its SetUp runs after the base's and its TearDown undoes the steps in reverse.
class ColorToRGBTest : public ArtControlTest {
  protected:
    void SetUp() override {
        ArtControlTest::SetUp();
        savedConversion_ = sAIColorConversion;
        sAIColorConversion = ArtworkColorConversionSuite();
    }
    void TearDown() override {
        sAIColorConversion = savedConversion_;
        ArtControlTest::TearDown();
    }
    const void* savedConversion_ = nullptr;
};

// Components are scaled to 65535 and cut, not rounded: 0.5 gives 32767.5 and is stored as 32767.
TEST_F(ColorToRGBTest, EveryKind) {
    const struct {
        AIColor color;
        uint8_t converted;
        uint16_t r, g, b;
    } cases[] = {
        {Rgb(1, 0.5, 0), 1, 65535, 32767, 0},
        {Gray(1), 1, 0, 0, 0},  // gray is ink: 1 is black
        {Gray(0), 1, 65535, 65535, 65535},
        {Cmyk(0, 0, 0, 0), 1, 65535, 65535, 65535},
        {Cmyk(1, 0, 0, 0), 1, 0, 65535, 65535},
        {SpotColor(1, 0), 1, 0, 65535, 65535},        // cyan spot at full strength
        {SpotColor(1, 0.5), 1, 32767, 65535, 65535},  // half of it
        {SpotColor(4, 0), 1, 65535, 0, 0},            // an RGB-defined spot
        {Kind(kGradient), 0, 0, 0, 0},
        {Kind(kPattern), 0, 0, 0, 0},
        {Kind(kNoneColor), 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Values that no case expects, so the zeros of the kinds that cannot be converted prove
        // that the colour is written even when the result is 0.
        AIRGBColor rgb{1, 2, 3};
        EXPECT_EQ(AIColorToRGB(cases[i].color, &rgb), cases[i].converted) << i;
        EXPECT_EQ(rgb.red, cases[i].r) << i;
        EXPECT_EQ(rgb.green, cases[i].g) << i;
        EXPECT_EQ(rgb.blue, cases[i].b) << i;
    }
    // Without the host's conversion a CMYK colour cannot be converted.
    sAIColorConversion = nullptr;
    AIRGBColor rgb{};
    EXPECT_EQ(AIColorToRGB(Cmyk(0, 0, 0, 0), &rgb), 0);
}

}  // namespace
