// The pattern ID's rows: which of the 18 positions carry a line for an ID
// and an edge, the tags that carry the ID back, and the ID history.
#include "MarksFixture.h"

#include "plot/TomboTags.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <set>

namespace {

using PatternID = MarksFixture;

// The positions along the row (0 ... 17) at which lines were drawn.
std::vector<int> Positions(AIArtHandle group, double x, double y, int angle, std::string* tag) {
    // The result comes from geometry alone: each tagged path's first anchor is measured from the
    // corner (x, y) along the row and turned back into a position number.
    std::vector<AIArtHandle> paths;
    MarksFixture::Paths(group, paths);
    std::vector<int> out;
    // Both are in points: the pitch is 2.3 mm and the first line starts 5.25 mm from the corner.
    // Position 2 thus lies at 14.88 + 2 * 6.52 = 27.92 points.
    const double pitch = 6.51968503937008, lead = 14.88188976377953;
    for (AIArtHandle p : paths) {
        char value[64] = {};
        // A nonzero result means the path has no ID tag, so it is no line of the row. Of several
        // tagged paths the last one read sets *tag; with none, *tag keeps what the caller passed.
        if (static_cast<const AITagSuite*>(sAITag)->GetTag(p, kTomboIDTag, value, sizeof value)) continue;
        *tag = value;
        const auto s = MarksFixture::Segments(p);
        double along = 0;
        // The row runs away from the corner in a different direction for each angle: left for 0,
        // down for 90, right for 180 and up for 270. The signs make the distance positive in each
        // case.
        switch (angle) {
            case 0: along = x - s[0].p.h; break;
            case 90: along = y - s[0].p.v; break;
            case 180: along = s[0].p.h - x; break;
            default: along = s[0].p.v - y; break;
        }
        out.push_back(static_cast<int>(std::lround((along - lead) / pitch)));
    }
    // Paths come in stacking order, so they are sorted to compare with the ascending lists of the
    // cases.
    std::sort(out.begin(), out.end());
    return out;
}

// Positions 0, 1 and 17 are drawn in each case. Bit k of the ID goes to position 2 + k, 14 and 15
// tell the angle, and 16 is the parity line. ID 1 at 270 draws 2, 14 and 15, an odd count, so 16
// is added.
TEST_F(PatternID, RowsCarryStartIDOrientationParityAndEndLines) {
    g->Tombo.TomboShape = 1;
    struct Case {
        int32_t id;
        int angle;
        std::vector<int> positions;
    };
    // 4094 has bits 1 to 11 set and bit 0 clear, so position 2 stays empty and 3 to 13 are filled.
    // At 90 the angle adds 14, which makes twelve lines and leaves 16 out.
    std::vector<int> all4094{0, 1};
    for (int k = 3; k <= 13; ++k) all4094.push_back(k);
    all4094.push_back(14);
    all4094.push_back(17);
    const Case cases[] = {
        {1, 0, {0, 1, 2, 16, 17}},            // one ID line: odd, parity drawn
        {1, 270, {0, 1, 2, 14, 15, 16, 17}},  // three lines: odd, parity drawn
        {4094, 90, all4094},                  // twelve lines: even, no parity
        {4094, 180, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.angle);
        AIArtHandle group = nullptr;
        // A group of its own for each case keeps the lines of earlier rows out of the count.
        ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
        ASSERT_EQ(MakePatternInfoLine(group, 100, 100, c.id, c.angle), 0);
        std::string tag;
        EXPECT_EQ(Positions(group, 100, 100, c.angle, &tag), c.positions);
        EXPECT_EQ(tag, std::to_string(c.id) + "_" + std::to_string(c.angle));
        EXPECT_EQ(ColorName([&] {
                      std::vector<AIArtHandle> p;
                      Paths(group, p);
                      return p.front();
                  }()),
                  "Tavoro Register Mark");
    }
}

// With shape 0 the first line starts at 15.25 mm instead of 5.25 mm, and its far end lies 10 mm
// above the corner's y of 0.
TEST_F(PatternID, InsideMarksStartFurtherInAndPointIntoTheRectangle) {
    g->Tombo.TomboShape = 0;
    AIArtHandle group = nullptr;
    ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
    ASSERT_EQ(MakePatternInfoLine(group, 100 * kMM, 0, 1, 0), 0);
    std::vector<AIArtHandle> paths;
    Paths(group, paths);
    ASSERT_FALSE(paths.empty());
    // Top-down: the first row line (position 0) was placed first, so it is last.
    const auto s = Segments(paths.back());
    EXPECT_NEAR(s[0].p.h / kMM, 100 - 15.25, 1e-6);
    EXPECT_NEAR(s[1].p.v / kMM, 10, 1e-6);
}

TEST_F(PatternID, ANewIDAvoidsTheLastTwentyAndPushesTheOldestOut) {
    // Slot 0 holds the newest ID and slot 19 the oldest. The history starts full of distinct
    // values; after twenty rounds these are all pushed out and the later rounds run against IDs
    // the function made itself.
    for (int i = 0; i < 20; ++i) g->Tombo.TomboPastPatternID[i] = i + 1;
    for (int round = 0; round < 50; ++round) {
        int32_t before[20];
        // CreatePatternID shifts the array in place, so the old state has to be copied before the
        // call.
        std::memcpy(before, g->Tombo.TomboPastPatternID, sizeof before);
        int32_t id = 0;
        ASSERT_EQ(CreatePatternID(&id), 0);
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 4094);
        for (int32_t old : before) EXPECT_NE(id, old);
        EXPECT_EQ(g->Tombo.TomboPastPatternID[0], id);
        for (int i = 1; i < 20; ++i) EXPECT_EQ(g->Tombo.TomboPastPatternID[i], before[i - 1]);
    }
}

TEST_F(PatternID, EveryLineOfOneSetCarriesTheSameID) {
    g->Model.TomboFunction.PatternTombo = true;
    std::strcpy(g->Command, "<ZRL-IIc>");
    g->Tombo.TomboShape = 1;
    g->Tombo.TomboPatternInfo = true;
    AIArtHandle group = Build(TomboRect{0, 0, 200 * kMM, 200 * kMM});
    std::vector<AIArtHandle> paths;
    Paths(group, paths);
    std::set<std::string> ids, angles;
    for (AIArtHandle p : paths) {
        char value[64] = {};
        if (static_cast<const AITagSuite*>(sAITag)->GetTag(p, kTomboIDTag, value, sizeof value)) continue;
        const std::string v = value;
        // The tag is split at the underscore: "12_90" gives the ID "12" and the angle "90". Sets
        // drop the repeats, so one ID on all lines leaves a single entry.
        ids.insert(v.substr(0, v.find('_')));
        angles.insert(v.substr(v.find('_') + 1));
    }
    EXPECT_EQ(ids.size(), 1u);
    // The shared ID must also be the newest in the history, which ties the drawn lines to the ID
    // that was recorded.
    EXPECT_EQ(ids.count(std::to_string(g->Tombo.TomboPastPatternID[0])), 1u);
    EXPECT_EQ(angles, (std::set<std::string>{"0", "90", "180", "270"}));
}

}  // namespace
