// Marks written by the mark builder are found again in the saved and reopened
// document, on every shipped model that reads them: the rectangle through
// their reference points, their size and shape. Also the other sources (free
// marks, the designated layer, the host's own trim marks) and their failures.
#include "MarksFixture.h"
#include "conditions/ModelInformation.h"
#include "core/ErrorCodes.h"
#include "core/SettingPredicates.h"
#include "plot/TomboTags.h"
#include "plot/ArtControl.h"
#include "plot/TomboRecognition.h"

#include <AIDocument.h>
#include <AINotifier.h>
#include <AIPathConstruction.h>
#include <AIRealBezier.h>
#include <AIUser.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class MarkRecognition : public MarksFixture {
  protected:
    void SetUp() override {
        MarksFixture::SetUp();
        more_ = {sAIDocument, sAINotifier, sAIUser, sAIRealBezier, sAIPathConstruction};
        sAIDocument = host_->suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
        sAINotifier = host_->suiteAs<AINotifierSuite>(kAINotifierSuite, kAINotifierSuiteVersion);
        sAIUser = host_->suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        sAIRealBezier = host_->suite(kAIRealBezierSuite, kAIRealBezierSuiteVersion);
        sAIPathConstruction = host_->suite(kAIPathConstructionSuite, kAIPathConstructionSuiteVersion);
        g->HostMajorVersion = 29;
        gTomboRecog = TomboRecognitionState{};
    }
    void TearDown() override {
        DisposePathHandle();
        sAIDocument = more_.document;
        sAINotifier = more_.notifier;
        sAIUser = more_.user;
        sAIRealBezier = more_.bezier;
        sAIPathConstruction = more_.construction;
        MarksFixture::TearDown();
    }
    // The model's capabilities, the mark settings kept.
    void UseModel(const std::string& id) {
        QVMachineInformation m{};
        const fs::path file = fs::path(TRV_DATA_DIR) / "plugin/QVInfo" / (id + "MachineInfo.json");
        ASSERT_EQ(ReadMachineInformation(file.c_str(), &m), kInfoReadOK) << id;
        SetGlobalMachineInfo(&m);
    }
    // The last collection's tables and work layers go while their document is
    // still open: a layer of the next document can get the same address.
    void NewDocument() {
        DisposePathHandle();
        host_->newDocument();
    }
    // Saved, reopened and collected into the layer table.
    void Reopen() {
        std::string error;
        const fs::path file = home_->path() / "marked.svg";
        DisposePathHandle();
        ASSERT_TRUE(host_->saveDocument(file, error)) << error;
        ASSERT_TRUE(host_->openDocument(file, error)) << error;
        g->Separation = 1;
        ASSERT_EQ(MakePathSet(), 0);
    }
    int32_t Recognise(AIRealRect& rect, int32_t& size) {
        rect = AIRealRect{};
        size = -1;
        return GetTomboBoundsAndSize(&rect, &size);
    }
    // A closed path through the points, filled with the spot colour of kind.
    AIArtHandle Piece(const char* kind, const std::vector<AIRealPoint>& points) {
        AIArtHandle art = nullptr;
        AIArtHandle root = nullptr;
        AILayerHandle layer = nullptr;
        EXPECT_EQ(sAILayer->GetNthLayer(0, &layer), kNoErr);
        EXPECT_EQ(sAIArt->GetFirstArtOfLayer(layer, &root), kNoErr);
        EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, root, &art), kNoErr);
        std::vector<AIPathSegment> s;
        for (const AIRealPoint& p : points) s.push_back(AIPathSegment{p, p, p, 1});
        EXPECT_EQ(sAIPath->InsertPathSegments(art, 0, static_cast<int32_t>(s.size()), s.data()), kNoErr);
        EXPECT_EQ(sAIPath->SetPathClosed(art, true), kNoErr);
        Paint(art, kind, true);
        return art;
    }
    void Paint(AIArtHandle art, const char* spot, bool fill) {
        const auto* colors = static_cast<const AICustomColorSuite*>(sAICustomColor);
        AICustomColorHandle c = nullptr;
        if (colors->FindCustomColor(spot, &c) != kNoErr || c == nullptr) {
            AICustomColor def{};
            def.kind = kCustomFourColor;
            def.c.f.black = 1;
            ASSERT_EQ(colors->NewCustomColor(&def, spot, &c), kNoErr);
        }
        AIPathStyle style{};
        const auto* styles = static_cast<const AIPathStyleSuite*>(sAIPathStyle);
        ASSERT_EQ(styles->GetPathStyle(art, &style), kNoErr);
        AIColor color{};
        color.kind = kCustomColor;
        color.c.c.color = c;
        color.c.c.tint = 0;
        style.fillPaint = fill;
        style.strokePaint = !fill;
        if (fill) style.fill.color = color;
        else style.stroke.color = color, style.stroke.width = 0.3f;
        ASSERT_EQ(styles->SetPathStyle(art, &style), kNoErr);
    }
    // A square of side d (points) centred on (x, y).
    static std::vector<AIRealPoint> Square(double x, double y, double w, double h) {
        return {{static_cast<AIReal>(x - w / 2), static_cast<AIReal>(y + h / 2)},
                {static_cast<AIReal>(x - w / 2), static_cast<AIReal>(y - h / 2)},
                {static_cast<AIReal>(x + w / 2), static_cast<AIReal>(y - h / 2)},
                {static_cast<AIReal>(x + w / 2), static_cast<AIReal>(y + h / 2)}};
    }
    struct More {
        const AIDocumentSuite* document;
        const AINotifierSuite* notifier;
        const AIUserSuite* user;
        const void *bezier, *construction;
    } more_{};
};

void ExpectRect(const AIRealRect& r, double left, double top, double right, double bottom) {
    EXPECT_NEAR(r.left, left, 1e-3);
    EXPECT_NEAR(r.top, top, 1e-3);
    EXPECT_NEAR(r.right, right, 1e-3);
    EXPECT_NEAR(r.bottom, bottom, 1e-3);
}

// Every mark kind the builder writes, on every shipped model that reads it.
TEST_F(MarkRecognition, EveryKindTheBuilderWritesIsFoundOnEveryModelThatReadsIt) {
    const struct Kind {
        const char* name;
        int16_t shape;
        int32_t recognisedShape;  // the code the search leaves
        int32_t size;             // mm, from the reference piece
    } kinds[] = {
        {"inside", 0, 0, 10},   {"outside", 1, 1, 10},         {"square", 2, 2, 10},
        {"engraver", 3, 3, 10}, {"engraver camera", 4, 4, 10},
    };
    const struct Model {
        const char* id;
        std::vector<int16_t> shapes;  // the kinds this model reads
    } models[] = {
        {"VRSeries", {0, 1, 2}},        {"VR4Series", {0, 1, 2}}, {"KTWCutSeries", {2}}, {"KTWPSeries", {0, 1}},
        {"DKTSeries", {0, 1, 2, 3, 4}}, {"BOSWSeries", {3, 4}},   {"PZNSeries", {3}},
    };
    const TomboRect r{40, 40, 360, 160};
    for (const Model& m : models) {
        for (int16_t shape : m.shapes) {
            const Kind& k = kinds[shape];
            SCOPED_TRACE(std::string(m.id) + ", " + k.name);
            NewDocument();
            UseModel(m.id);
            g->Tombo.TomboShape = shape;
            g->Tombo.TomboSize = g->Tombo.TomboSquareSize = static_cast<float>(10 * kMM);
            gTomboRecog = TomboRecognitionState{};
            Build(r);
            Reopen();
            AIRealRect rect{};
            int32_t size = 0;
            ASSERT_EQ(Recognise(rect, size), 0);
            ExpectRect(rect, r.minX, r.maxY, r.maxX, r.minY);
            EXPECT_EQ(size, k.size);
            EXPECT_EQ(gTomboRecog.TomboRecogShape, k.recognisedShape);
            EXPECT_FALSE(IsTrimMarkResult());
        }
    }
}

// No marks at all: "not found", also on models that accept host trim marks.
TEST_F(MarkRecognition, NoMarksAreNotFoundOnEveryModel) {
    for (const char* id :
         {"VRSeries", "VR4Series", "KTWCutSeries", "KTWPSeries", "DKTSeries", "BOSWSeries", "PZNSeries"}) {
        SCOPED_TRACE(id);
        NewDocument();
        UseModel(id);
        Piece("Plain", Square(100, 100, 50, 50));
        Reopen();
        AIRealRect rect{};
        int32_t size = 0;
        EXPECT_EQ(Recognise(rect, size), kQVTomboNotFoundErr);
    }
}

// Two short strokes of the registration colour at each corner of a
// 100 x 50 mm rectangle, the way the host's trim-mark command draws them.
TEST_F(MarkRecognition, HostTrimMarksGiveTheirRectangle) {
    UseModel("VRSeries");
    ASSERT_TRUE(IsModelIllustratorTombo());
    const double L = 100, B = 100, R = L + 100 * kMM, T = B + 50 * kMM, a = 20, gap = 9;
    auto stroke = [&](std::vector<AIRealPoint> p) {
        AIArtHandle art = Piece("[Registration]", p);
        ASSERT_EQ(sAIPath->SetPathClosed(art, false), kNoErr);
        Paint(art, "[Registration]", false);
    };
    const struct Corner {
        double x, y, sx, sy;
    } corners[] = {{L, T, -1, 1}, {R, T, 1, 1}, {R, B, 1, -1}, {L, B, -1, -1}};
    for (const Corner& c : corners) {
        // A horizontal stroke on the corner's y line, a vertical one on its x line.
        stroke({{static_cast<AIReal>(c.x + c.sx * gap), static_cast<AIReal>(c.y)},
                {static_cast<AIReal>(c.x + c.sx * (gap + a)), static_cast<AIReal>(c.y)}});
        stroke({{static_cast<AIReal>(c.x), static_cast<AIReal>(c.y + c.sy * gap)},
                {static_cast<AIReal>(c.x), static_cast<AIReal>(c.y + c.sy * (gap + a))}});
    }
    Reopen();
    AIRealRect rect{};
    int32_t size = -1;
    ASSERT_EQ(Recognise(rect, size), 0);
    ExpectRect(rect, L, T, R, B);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(IsTrimMarkResult());
    // A model without host trim marks does not read them.
    g->Model.CreateTomboInfo.IllustratorTombo = false;
    EXPECT_EQ(Recognise(rect, size), kQVTomboNotFoundErr);
    g->Model.CreateTomboInfo.IllustratorTombo = true;
    // A fifth corner is one too many.
    const Corner extra{L + 50, B, -1, -1};
    stroke({{static_cast<AIReal>(extra.x - gap), static_cast<AIReal>(extra.y)},
            {static_cast<AIReal>(extra.x - gap - a), static_cast<AIReal>(extra.y)}});
    stroke({{static_cast<AIReal>(extra.x), static_cast<AIReal>(extra.y - gap)},
            {static_cast<AIReal>(extra.x), static_cast<AIReal>(extra.y - gap - a)}});
    Reopen();
    EXPECT_EQ(Recognise(rect, size), kQVTooManyTomboErr);
    EXPECT_FALSE(IsTrimMarkResult());
}

// Four trim-mark corners that are not the corners of one rectangle.
TEST_F(MarkRecognition, TrimMarksOffTheCornersAreNotFound) {
    UseModel("VRSeries");
    const double a = 20, gap = 9;
    auto corner = [&](double x, double y) {
        for (int vertical = 0; vertical < 2; ++vertical) {
            AIArtHandle art =
                Piece("[Registration]",
                      vertical ? std::vector<AIRealPoint>{{static_cast<AIReal>(x), static_cast<AIReal>(y - gap)},
                                                          {static_cast<AIReal>(x), static_cast<AIReal>(y - gap - a)}}
                               : std::vector<AIRealPoint>{{static_cast<AIReal>(x - gap), static_cast<AIReal>(y)},
                                                          {static_cast<AIReal>(x - gap - a), static_cast<AIReal>(y)}});
            ASSERT_EQ(sAIPath->SetPathClosed(art, false), kNoErr);
            Paint(art, "[Registration]", false);
        }
    };
    corner(100, 100);
    corner(300, 100);
    corner(300, 200);
    corner(120, 200);  // off the left edge
    Reopen();
    AIRealRect rect{};
    int32_t size = 0;
    EXPECT_EQ(Recognise(rect, size), kQVTomboNotFoundErr);
}

// Free marks: an origin mark and free marks, in every combination the
// search tells apart.
TEST_F(MarkRecognition, FreeMarksAndTheirFailures) {
    const double d = 5 * kMM;
    const struct Case {
        const char* what;
        int origins, frees;
        double originHeight;  // mm
        int32_t code;
        int32_t count;
    } cases[] = {
        {"one origin and three free marks", 1, 3, 5, 0, 4},
        {"free marks alone", 0, 3, 5, kQVCannotFoundFreeOrgRMErr, 0},
        {"two origins", 2, 3, 5, kQVTomboInvalidErr, 0},
        {"an origin alone", 1, 0, 5, kQVTomboInvalidErr, 0},
        {"an origin that is not square is no mark", 1, 3, 5.1, kQVCannotFoundFreeOrgRMErr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDocument();
        UseModel("KTWCutSeries");
        ASSERT_TRUE(IsModelFreeTombo());
        g->FreeRM = FreeRMParams{};
        for (int i = 0; i < c.origins; ++i)
            Piece(TomboTagToSpotName(kFreeOrigTomboTag), Square(50 + 30 * i, 50, d, c.originHeight * kMM));
        for (int i = 0; i < c.frees; ++i)
            Piece(TomboTagToSpotName(kFreeTomboTag), Square(200 + 40 * i, 300 - 20 * i, d, d));
        Piece("Artwork", Square(150, 150, 100, 60));
        Reopen();
        AIRealRect rect{};
        int32_t size = 0;
        EXPECT_EQ(Recognise(rect, size), c.code);
        if (c.code != 0) continue;
        EXPECT_EQ(g->FreeRM.FreeTomboCount, c.count);
        EXPECT_TRUE(g->FreeRM.FreeTomboFound);
        EXPECT_EQ(gTomboRecog.TomboRecogShape, 5);
        EXPECT_EQ(size, 5);
        // The rectangle spans every path of the table.
        ExpectRect(rect, 50 - d / 2, 300 + d / 2, 200 + 40 * (c.frees - 1) + d / 2, 50 - d / 2);
        const std::vector<AIRealPoint> points = GetFreeTomboPointArray(AIRealMatrix{1, 0, 0, 1, 0, 0}, c.count);
        ASSERT_EQ(points.size(), 4u);
        // The origin first, then the free marks, in 0.025 mm steps.
        auto steps = [](double pt) { return pt / kMM / 0.025; };
        EXPECT_NEAR(points[0].h, steps(50), 0.01);
        EXPECT_NEAR(points[0].v, steps(50), 0.01);
        std::vector<std::pair<double, double>> frees, expected;
        for (int i = 1; i < 4; ++i) frees.emplace_back(std::round(points[i].h * 100), std::round(points[i].v * 100));
        for (int i = 0; i < 3; ++i)
            expected.emplace_back(std::round(steps(200 + 40 * i) * 100), std::round(steps(300 - 20 * i) * 100));
        std::sort(frees.begin(), frees.end());
        EXPECT_EQ(frees, expected);
    }
}

// On a model that does not read free marks, free marks beside printed marks
// leave the job a printed-mark job.
TEST_F(MarkRecognition, FreeMarksOnAModelWithoutThemAreNotUsed) {
    UseModel("VRSeries");
    ASSERT_FALSE(IsModelFreeTombo());
    g->Tombo.TomboShape = 2;
    Build(TomboRect{40, 40, 360, 160});
    const double d = 5 * kMM;
    Piece(TomboTagToSpotName(kFreeOrigTomboTag), Square(50, 50, d, d));
    for (int i = 0; i < 3; ++i) Piece(TomboTagToSpotName(kFreeTomboTag), Square(200 + 40 * i, 100, d, d));
    Reopen();
    AIRealRect rect{};
    int32_t size = 0;
    ASSERT_EQ(Recognise(rect, size), 0);
    ExpectRect(rect, 40, 160, 360, 40);
    EXPECT_FALSE(g->FreeRM.FreeTomboFound);
    EXPECT_EQ(g->FreeRM.FreeTomboCount, 0);
}

// The designated layer: round filled marks drawn by the user on one layer.
TEST_F(MarkRecognition, DesignatedLayerMarksAndTheirFailures) {
    const struct Case {
        const char* what;
        double w, h;  // mm
        bool curved;
        int marks;
        const char* layer;
        int32_t code;
    } cases[] = {
        {"three round marks of 5 mm", 5, 5, true, 3, "Marks", 0},
        {"marks of 2.5 mm", 2.5, 2.5, true, 3, "Marks", kQVTomboLayerSizeOrFewErr},
        {"an ellipse", 5, 5.2, true, 3, "Marks", kQVRoundRegisterMarkErr},
        {"a rectangle", 5, 5, false, 3, "Marks", kQVRoundRegisterMarkErr},
        {"one mark only", 5, 5, true, 1, "Marks", kQVTomboLayerSizeOrFewErr},
        {"a layer of another name", 5, 5, true, 3, "Other", kQVTomboLayerSizeOrFewErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDocument();
        UseModel("KTWCutSeries");
        ASSERT_TRUE(IsModelDesignatedLayerTombo());
        g->DesignatedLayerMode = true;
        std::strcpy(g->DesignatedLayerName, "Marks");
        AILayerHandle layer = nullptr;
        ASSERT_EQ(sAILayer->GetNthLayer(0, &layer), kNoErr);
        ASSERT_EQ(sAILayer->SetLayerTitle(layer, c.layer), kNoErr);
        const auto* shapes = static_cast<const AIShapeConstructionSuite*>(sAIShapeConstruction);
        for (int i = 0; i < c.marks; ++i) {
            const AIRealPoint centre{static_cast<AIReal>(100 + 200 * i), static_cast<AIReal>(100 + 50 * i)};
            AIArtHandle art = nullptr;
            if (c.curved) ASSERT_EQ(shapes->NewPointSizeOval(centre, c.w * kMM, c.h * kMM, true, false, &art), kNoErr);
            else ASSERT_EQ(shapes->NewPointSizeRect(centre, c.w * kMM, c.h * kMM, true, false, &art), kNoErr);
            Paint(art, "Black", true);
        }
        Reopen();
        AIRealRect rect{};
        int32_t size = 0;
        EXPECT_EQ(Recognise(rect, size), c.code);
        if (c.code != 0) continue;
        EXPECT_EQ(size, 5);
        EXPECT_EQ(gTomboRecog.DesignatedLayerTomboCount, c.marks);
        EXPECT_NE(gTomboRecog.DesignatedLayerOriginTombo, nullptr);
    }
}

// Separation points in two rows make the separated areas between
// neighbouring pairs, ordered along the row; anything else is refused.
TEST_F(MarkRecognition, SeparationPointsInTwoRowsMakeTheSeparatedAreas) {
    const struct Case {
        const char* what;
        std::vector<AIRealPoint> points;
        int32_t code, areas;
        int16_t direction;
    } cases[] = {
        {"four corners: no separation", {{0, 100}, {0, 0}, {300, 100}, {300, 0}}, 0, 0, 0},
        {"no point at all: no separation", {}, 0, 0, 0},
        {"two rows of three along x", {{0, 100}, {0, 0}, {300, 100}, {300, 0}, {150, 100}, {150, 0}}, 0, 2, 2},
        {"two rows of three along y", {{0, 300}, {100, 300}, {0, 0}, {100, 0}, {0, 150}, {100, 150}}, 0, 2, 1},
        {"five points", {{0, 100}, {0, 0}, {300, 100}, {300, 0}, {150, 100}}, kQVTomboInvalidErr, 0, 0},
        {"six points out of line",
         {{0, 100}, {0, 0}, {300, 100}, {300, 0}, {150, 90}, {160, 0}},
         kQVTomboInvalidErr,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDocument();
        Piece(kSquareTomboTag, Square(100, 100, 10 * kMM, 10 * kMM));
        Reopen();
        g->Tombo.TomboSepAreaCount = -1;
        std::vector<AIRealPoint> points = c.points;
        EXPECT_EQ(GetTomboSepBounds(points.data(), static_cast<int32_t>(points.size())), c.code);
        if (c.code != 0) continue;
        EXPECT_EQ(g->Tombo.TomboSepAreaCount, c.areas);
        EXPECT_EQ(gTomboRecog.TomboSepAreaDirection, c.direction);
    }
    // Along x the areas run from left to right, each between two pairs.
    std::vector<AIRealPoint> row = {{300, 100}, {300, 0}, {0, 100}, {0, 0}, {150, 100}, {150, 0}};
    ASSERT_EQ(GetTomboSepBounds(row.data(), 6), 0);
    ExpectRect(gTomboRecog.TomboSepAreaRect[0], 0, 100, 150, 0);
    ExpectRect(gTomboRecog.TomboSepAreaRect[1], 150, 100, 300, 0);
}

// Square marks made with separation: the corners and the division marks
// (one spot colour) give the areas between neighbouring pairs; more
// division marks than the point list holds are too many.
TEST_F(MarkRecognition, SeparatedMarksMadeByTheBuilderGiveTheirAreas) {
    const TomboRect r{40, 40, 340, 160};
    const struct Case {
        int32_t divisions;
        int32_t code, areas;
    } cases[] = {{2, 0, 2}, {5, 0, 5}, {6, kQVTooManyTomboErr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        NewDocument();
        UseModel("KTWCutSeries");
        ASSERT_TRUE(IsModelSeparationTombo());
        g->Tombo.TomboShape = 2;
        g->Tombo.TomboSize = g->Tombo.TomboSquareSize = static_cast<float>(5 * kMM);
        g->Tombo.TomboSeparation = true;
        g->Tombo.TomboSepDirection = true;
        g->Tombo.TomboSeparationCount = c.divisions;
        Build(r);
        Reopen();
        AIRealRect rect{};
        int32_t size = 0;
        ASSERT_EQ(GetTagTomboBoundsAndSize(&rect, &size), 0);
        gTomboRecog.TomboRect = rect;
        sOldTombo = false;
        EXPECT_EQ(GetSepTomboInfo(), c.code);
        if (c.code != 0) continue;
        EXPECT_EQ(g->Tombo.TomboSepAreaCount, c.areas);
        EXPECT_EQ(gTomboRecog.TomboSepAreaDirection, 2);
        const double step = (r.maxX - r.minX) / c.divisions;
        for (int32_t i = 0; i < c.areas; ++i)
            ExpectRect(gTomboRecog.TomboSepAreaRect[i], r.minX + i * step, r.maxY, r.minX + (i + 1) * step, r.minY);
    }
}

}  // namespace
