// Perforation conditions: default and user files merged, stored forms,
// display names, the both-sides-cut rule and the split of a path.
#include "conditions/PerfCondition.h"

#include "ConditionsFixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/MediaFile.h"
#include "core/Language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using condtest::ReadBytes;
using condtest::WriteBytes;
namespace fs = std::filesystem;

constexpr double kPt = 2.834645669291339;

class PerfConditionTest : public condtest::ConditionsTest {};

TEST_F(PerfConditionTest, UserFileMergesAfterTheDefaults) {
    ASSERT_EQ(0, ReadPerfFile());
    ASSERT_EQ(3, GetPerfInfoCount());
    AddPerfCondition(3, PerfLineParams{1, 20, 0, 4.0f});
    AddPerfCondition(4, PerfLineParams{2, 8, 2, 1.5f});
    ASSERT_EQ(0, WritePerfFile());
    ASSERT_EQ(0, ReadPerfFile());
    ASSERT_EQ(5, GetPerfInfoCount());  // each once
    char name[64];
    ASSERT_EQ(0, GetPerfConditionName(0, name, sizeof name));
    EXPECT_EQ("Default_" + std::string(Tag2Msg("<kPerfCutLineTypeDash>")) + "-10-5.0", name);
    ASSERT_EQ(0, GetPerfConditionName(4, name, sizeof name));
    EXPECT_EQ(std::string(Tag2Msg("<kPerfCutLineTypeDashDot>")) + "-8-2-1.5", name);
    // A default the user deleted comes back.
    DeletePerfCondition(1);
    ASSERT_EQ(0, WritePerfFile());
    ASSERT_EQ(0, ReadPerfFile());
    EXPECT_EQ(5, GetPerfInfoCount());
}

TEST_F(PerfConditionTest, StoredForms) {
    ASSERT_EQ(0, PerfDOMTreeInitialize());
    ASSERT_EQ(0, AddPerfCondition(0, PerfLineParams{1, 7.6f, 0, 5.0f}));
    const fs::path p = home_->path() / "perf.xml";
    ASSERT_EQ(0, WriteDOMTree2PerfXMLFile(p.c_str()));
    EXPECT_NE(std::string::npos, ReadBytes(p).find("<PerfConditionList version=\"1.00\">\r\t<PerfCondition>\r"
                                                   "\t\t<PerfLineType>1</PerfLineType>\r\t\t<A_Length>8</A_Length>\r"
                                                   "\t\t<B_Length>0</B_Length>\r\t\t<Spacing>5.0</Spacing>\r"));
    EXPECT_EQ(0, FindSamePerfCondition(PerfLineParams{1, 8, 0, 5.0f}));
    EXPECT_EQ(-1, FindSamePerfCondition(PerfLineParams{2, 8, 0, 5.0f}));
    // A user file that is no perforation file is set aside beside itself,
    // and the defaults stand.
    fs::create_directories(WorkFolder());
    WriteBytes(WorkFolder() / "CurrentPerfCondition.xml", "broken\n");
    EXPECT_EQ(0, ReadPerfFile());
    EXPECT_EQ(3, GetPerfInfoCount());
    EXPECT_EQ("broken\n", ReadBytes(WorkFolder() / "CurrentPerfCondition.xml.bak"));
    DeletePerfDOMTree();
    EXPECT_EQ(kDOMNotFoundErr, WriteDOMTree2PerfXMLFile(p.c_str()));
}

// A straight open path of the given length (mm) along x, in points.
std::vector<ZRBEZIERPOINT> Line(double mm) {
    ZRBEZIERPOINT a, b;
    a.anchor = a.in = a.out = ZRPOINT{0, 0};
    b.anchor = b.in = b.out = ZRPOINT{mm * kPt, 0};
    return {a, b};
}

TEST_F(PerfConditionTest, SplitsAStraightPathIntoPieces) {
    std::vector<ZRBEZIERPOINT> points = Line(30);
    std::vector<uint8_t> marks;
    ASSERT_EQ(0, PerforationCutExecute(points, false, PerfLineParams{1, 10, 0, 5}, marks));
    const double expected[] = {5, 5, 10, 5, 5};
    const uint8_t expectedMarks[] = {kPerfMarkCut, kPerfMarkUncut, kPerfMarkCut, kPerfMarkUncut, kPerfMarkCut};
    ASSERT_EQ(6u, points.size());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(expected[i], (points[i + 1].anchor.x - points[i].anchor.x) / kPt, 0.05) << i;
        EXPECT_EQ(expectedMarks[i], marks[i]) << i;
    }
    // A rest under 0.25 mm is not split off.
    points = Line(5.2);
    ASSERT_EQ(0, PerforationCutExecute(points, false, PerfLineParams{1, 10, 0, 5}, marks));
    EXPECT_EQ(2u, points.size());
    EXPECT_EQ(kPerfMarkCut, marks[0]);
}

// Pieces shorter than the split tolerance are not split off: a pattern of zero
// lengths, as a hostile or empty file gives, ends instead of splitting at one
// point for ever.
TEST_F(PerfConditionTest, APatternOfZeroLengthsEnds) {
    for (const PerfLineParams& params : {PerfLineParams{0, 0, 0, 0}, PerfLineParams{1, 0, 0, 0},
                                         PerfLineParams{2, 0, 0, 0}, PerfLineParams{0, 5, 0, 0}}) {
        SCOPED_TRACE(params.lineType);
        std::vector<ZRBEZIERPOINT> points = Line(30);
        std::vector<uint8_t> marks;
        ASSERT_EQ(0, PerforationCutExecute(points, false, params, marks));
        EXPECT_LE(points.size(), 2u);
    }
}

// The segment's length (points) as a sum of 20,000 chords.
double DenseLength(const ZRBEZIERPOINT& p, const ZRBEZIERPOINT& q) {
    auto at = [&](double t) {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return ZRPOINT{a * p.anchor.x + b * p.out.x + c * q.in.x + d * q.anchor.x,
                       a * p.anchor.y + b * p.out.y + c * q.in.y + d * q.anchor.y};
    };
    constexpr int kSteps = 20000;
    double sum = 0;
    ZRPOINT last = p.anchor;
    for (int i = 1; i <= kSteps; ++i) {
        const ZRPOINT next = at(static_cast<double>(i) / kSteps);
        sum += std::hypot(next.x - last.x, next.y - last.y);
        last = next;
    }
    return sum;
}

ZRBEZIERPOINT PointMM(double x, double y, double inX, double inY, double outX, double outY) {
    ZRBEZIERPOINT p;
    p.anchor = ZRPOINT{x * kPt, y * kPt};
    p.in = ZRPOINT{inX * kPt, inY * kPt};
    p.out = ZRPOINT{outX * kPt, outY * kPt};
    return p;
}
ZRBEZIERPOINT CornerMM(double x, double y) { return PointMM(x, y, x, y, x, y); }

// Every dash and gap but the last (the rest of the path) has its length to a
// thousandth of a millimetre, on lines and curves, also where it spans
// segments; no piece boundary of these paths falls within 0.25 mm of an anchor.
TEST_F(PerfConditionTest, EveryPieceHasItsLengthToAThousandthOfAMillimetre) {
    const double k = 10 * 0.5522847498307936;  // the handle of a quarter circle of radius 10
    const struct {
        const char* name;
        std::vector<ZRBEZIERPOINT> points;
        bool closed;
        PerfLineParams params;
        std::vector<double> pattern;  // piece lengths (mm), repeated after the first two
    } cases[] = {
        {"line of 30", {CornerMM(0, 0), CornerMM(30, 0)}, false, PerfLineParams{1, 10, 0, 5}, {5, 5, 10, 5}},
        {"slanted line, handles at the thirds",
         {PointMM(0, 0, 0, 0, 8, 6), PointMM(24, 18, 16, 12, 24, 18)},
         false,
         PerfLineParams{1, 3, 0, 1.3f},
         {1.3f, 1.3f, 3, 1.3f}},
        {"corners",
         {CornerMM(0, 0), CornerMM(7.6, 0), CornerMM(7.6, 12.3), CornerMM(20.7, 12.3)},
         false,
         PerfLineParams{1, 4, 0, 1.5f},
         {1.5f, 1.5f, 4, 1.5f}},
        {"circle of radius 10",
         {PointMM(10, 0, 10, -k, 10, k), PointMM(0, 10, k, 10, -k, 10), PointMM(-10, 0, -10, k, -10, -k),
          PointMM(0, -10, -k, -10, k, -10)},
         true,
         PerfLineParams{2, 6, 2, 1},
         {1, 1, 2, 1, 6, 1}},
        {"S curve and arch",
         {PointMM(0, 0, 0, 0, 40, 30), PointMM(40, 0, 0, -30, 50, 20), PointMM(90, 0, 90, 20, 90, 0)},
         false,
         PerfLineParams{2, 7, 3, 2.5f},
         {2.5f, 2.5f, 3, 2.5f, 7, 2.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZRBEZIERPOINT> points = c.points;
        std::vector<uint8_t> marks;
        ASSERT_EQ(0, PerforationCutExecute(points, c.closed, c.params, marks));
        // Consecutive segments of one mark form one piece.
        const std::size_t segments = c.closed ? points.size() : points.size() - 1;
        std::vector<double> pieces;
        std::vector<uint8_t> pieceMarks;
        for (std::size_t m = 0; m < segments; ++m) {
            const double length = DenseLength(points[m], points[(m + 1) % points.size()]) / kPt;
            if (pieces.empty() || marks[m] != pieceMarks.back()) {
                pieces.push_back(0);
                pieceMarks.push_back(marks[m]);
            }
            pieces.back() += length;
        }
        ASSERT_GE(pieces.size(), 4u);
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            const std::size_t repeat = c.pattern.size() - 2;
            const double want = i < 2 ? c.pattern[i] : c.pattern[2 + (i - 2) % repeat];
            EXPECT_NEAR(pieces[i], want, 0.001) << "piece " << i;
            EXPECT_EQ(pieceMarks[i], i % 2 == 0 ? kPerfMarkCut : kPerfMarkUncut) << "piece " << i;
        }
    }
}

TEST_F(PerfConditionTest, BothSidesCutRule) {
    UseType(16, 16, 5);
    g->Model.ToolList[0] = {"<kMediaKTWToolRoller16ZText>", 3};
    g->Model.ToolList[1] = {"<kMediaKTWToolVCut45Text>", 2};
    ASSERT_EQ(0, DOMTreeInitialize(16));
    ASSERT_EQ(0, AddConditionItemValue(16, 0, 0, "Roller"));
    SetTagValue(16, 0, 0, 2, "Tool", "3");
    SetTagValue(16, 0, 0, 2, "PerfCut", "Available=1,[1][10][0][5.0]");
    ASSERT_EQ(0, AddConditionItemValue(16, 1, 0, "VCut"));
    SetTagValue(16, 1, 0, 2, "Tool", "2");
    ASSERT_EQ(0, AddConditionItemValue(16, 2, 0, "Perforated"));
    SetTagValue(16, 2, 0, 2, "PerfCut", "Available=1,[2][10][3][2.0]");
    EXPECT_FALSE(IsDiableBothSidesCut("Roller"));
    EXPECT_TRUE(IsDiableBothSidesCut("VCut"));
    EXPECT_TRUE(IsDiableBothSidesCut("Perforated"));
    uint8_t on = 0;
    PerfLineParams params;
    ASSERT_EQ(0, GetPerforationCut("Perforated", 0, &on, &params));
    EXPECT_EQ(1, on);
    EXPECT_EQ(2, params.lineType);
    EXPECT_FLOAT_EQ(3.0f, params.b);
}

}  // namespace
