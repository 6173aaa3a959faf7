// Whether an art is a registration mark: by an older document's tag of a mark
// kind, or by the custom colour that paints it. The per-art question must give
// what asking kind by kind gives.
#include "MarksFixture.h"
#include "plot/TomboTags.h"

#include <cstring>

namespace {

using TomboTags = MarksFixture;

struct Case {
    const char* what;
    const char* tag;    // a tag of this name, or null
    const char* color;  // the custom colour's name, or null for a grey fill
    bool stroked;       // the colour paints the stroke, not the fill
    int anchors;
    bool mark;
};

TEST_F(TomboTags, AnArtIsAMarkExactlyWhenSomeKindMatchesIt) {
    const Case cases[] = {
        {"grey path", nullptr, nullptr, false, 4, false},
        {"older document's tag", kTomboTag, nullptr, false, 3, true},
        {"tag of a kind with no spot colour", kCircleTomboTag, nullptr, false, 4, true},
        {"mark colour with options", nullptr, "TavoroQVRM opt", false, 3, true},
        {"engraver colour", nullptr, "TavoroQVCirBRM", false, 4, true},
        {"free mark colour on the stroke", nullptr, "TavoroQVFreOrgRM", true, 5, true},
        {"a longer name is another colour", nullptr, "TavoroQVRMx", false, 4, false},
        {"another colour", nullptr, "Cut Contour", false, 4, false},
        {"blanks before the name", nullptr, " TavoroQVRM", false, 4, false},
    };
    const auto* art = static_cast<const AIArtSuite*>(sAIArt);
    const auto* path = static_cast<const AIPathSuite*>(sAIPath);
    const auto* styles = static_cast<const AIPathStyleSuite*>(sAIPathStyle);
    const auto* tags = static_cast<const AITagSuite*>(sAITag);
    const auto* colors = static_cast<const AICustomColorSuite*>(sAICustomColor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIArtHandle a = nullptr;
        ASSERT_EQ(art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &a), kNoErr);
        for (int i = 0; i < c.anchors; ++i) {
            const AIPathSegment s{
                {double(i), double(i % 2)}, {double(i), double(i % 2)}, {double(i), double(i % 2)}, 1};
            ASSERT_EQ(path->InsertPathSegments(a, i, 1, &s), kNoErr);
        }
        AIPathStyle st{};
        ASSERT_EQ(styles->GetPathStyle(a, &st), kNoErr);
        st.fillPaint = true;
        st.fill.color.kind = kGrayColor;
        if (c.color) {
            AICustomColor def{};
            def.kind = kCustomFourColor;
            def.flags = kCustomSpotColor;
            AICustomColorHandle h = nullptr;
            if (colors->FindCustomColor(c.color, &h) != kNoErr) {
                ASSERT_EQ(colors->NewCustomColor(&def, c.color, &h), kNoErr);
            }
            AIColor& painted = c.stroked ? st.stroke.color : st.fill.color;
            if (c.stroked) st.fillPaint = false, st.fill.color.kind = kNoneColor, st.strokePaint = true;
            painted.kind = kCustomColor;
            painted.c.c.color = h;
        }
        ASSERT_EQ(styles->SetPathStyle(a, &st), kNoErr);
        if (c.tag) {
            ASSERT_EQ(tags->SetTag(a, c.tag, kTagString, "opts"), kNoErr);
        }

        bool anyKind = false;
        for (const TomboConvertName& row : sTomboConvertNameTable) anyKind = anyKind || MatchTomboName(a, row.kind);
        sOldTombo = false;
        EXPECT_EQ(IsTomboArt(a, false), c.mark);
        EXPECT_EQ(anyKind, c.mark);
        EXPECT_EQ(sOldTombo, c.tag != nullptr) << "the tag form is what it was found by";
    }
}

// The per-art question takes each kind's spot colour from its own row: that
// holds only while no two kinds share a name.
TEST(TomboKinds, EachKindNamesItsOwnRow) {
    for (const TomboConvertName& row : sTomboConvertNameTable) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(TomboTagToSpotName(row.kind), row.spotName);
    }
}

}  // namespace
