// Art kinds beside paths: read from SVG into their own kinds, written back
// unchanged, turned into paths by the host's services; bad references refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AIArtKinds.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "ArtKinds.h"
#include "HostImpl.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

using arthost::ArtRecord;
using arthost::Document;

namespace {

// Checks how art other than paths gets through the host, comparing records by kind, count, style
// and bounds. SVG comes from a fixture in the source tree or from text a test writes into its
// temporary home, and is read by a Host or by readSvgDocument; the text test builds its record in
// memory instead. Records are then found by walking allArt(), directly or through the two helpers
// here. Standard error is captured around reads, since the host reports there what it cannot hold,
// and each capture must end before the next one begins.
std::string fixture(const char* name) { return std::string(TRV_FIXTURES_DIR) + "/host/" + name; }
std::vector<const ArtRecord*> everything(const Document& doc) {
    std::vector<const ArtRecord*> out;
    for (ArtRecord* a : doc.allArt()) out.push_back(a);
    return out;
}
int count(const Document& doc, int16_t type) {
    int n = 0;
    for (const ArtRecord* a : everything(doc)) n += a->d.type == type;
    return n;
}

// The saved text is compared with a second save of itself, not with the fixture: the host may
// write the document in its own form, but reading that form and writing it again must change
// nothing.
TEST(ArtKinds, EveryKindSurvivesOpenAndSaveAndASecondSaveEqualsTheFirst) {
    trvtest::TempHome home;
    std::string error;
    arthost::Host host;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(host.openDocument(fixture("art-kinds.svg"), error)) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    const Document& doc = *host.document();
    EXPECT_EQ(count(doc, kTextFrameArt), 1);
    EXPECT_EQ(count(doc, kSymbolArt), 2);
    EXPECT_EQ(count(doc, kPlacedArt), 1);
    EXPECT_EQ(count(doc, kRasterArt), 1);
    EXPECT_EQ(count(doc, kUnknownArt), 1);  // the foreignObject
    bool clipped = false, gradient = false, pattern = false, dashed = false, translucent = false;
    // Each flag is gathered over all the art, so one record with the feature is enough, and the
    // features may sit on different records.
    for (const ArtRecord* a : everything(doc)) {
        clipped |= a->d.clipped;
        gradient |= a->d.style->fill.color.kind == kGradient;
        pattern |= a->d.style->fill.color.kind == kPattern;
        // dash.length counts the entries of the dash array and is not a distance: the "6 3" looked
        // for in the save below has two.
        dashed |= a->d.style->stroke.dash.length == 2 && a->d.style->stroke.dash.offset == 1;
        translucent |= a->d.opacity() == 0.5;
    }
    EXPECT_TRUE(clipped && gradient && pattern && dashed && translucent);
    // What the host cannot hold is named once each.
    for (const char* kind :
         {"foreignObject elements", "mask definitions", "mask properties", "fill-opacity properties"}) {
        EXPECT_NE(said.find(kind), std::string::npos) << kind << "\n" << said;
        // Equal first and last positions mean a single occurrence. The check before it is needed
        // as well, since both searches return npos for a missing text and would then be equal too.
        EXPECT_EQ(said.find(kind), said.rfind(kind)) << kind;
    }

    const auto first = home.path() / "first.svg", second = home.path() / "second.svg";
    ASSERT_TRUE(host.saveDocument(first, error)) << error;
    arthost::Host again;
    // Reading the saved file again may print the same reports; they are captured and dropped here,
    // as the first read has already checked them.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(again.openDocument(first, error)) << error;
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(again.saveDocument(second, error)) << error;
    const std::string text = trvtest::ReadFile(first);
    EXPECT_EQ(text, trvtest::ReadFile(second));
    // These are plain substring searches, so they also fix the writer's quotes and spacing. They
    // cover both what the host holds, such as the dashes, and what it reported above as not held,
    // such as the mask.
    for (const char* kept : {"<mask", "mask=\"url(#fade)\"", "fill-opacity=\"0.7\"", "<foreignObject", "url(#sky)",
                             "url(#dots)", "stroke-dasharray=\"6 3\"", "missing-photo.png", "data:image/png", ">ABC<"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

TEST(ArtKinds, BadReferencesAreRefusedWithoutCrashOrHang) {
    trvtest::TempHome home;
    std::string chain;
    // u0 refers to u1 and so on up to u9999, which refers to the rect u10000 added after the loop.
    // Every reference is thus good and the chain ends, so its depth alone can be the reason for
    // the refusal.
    for (int i = 0; i < 10000; ++i)
        chain += "<use id=\"u" + std::to_string(i) + "\" xlink:href=\"#u" + std::to_string(i + 1) + "\"/>";
    chain += "<rect id=\"u10000\" width=\"1\" height=\"1\"/>";
    const struct {
        const char* name;
        std::string body;
        const char* reason;
    } cases[] = {
        {"clip to nothing", "<rect width=\"5\" height=\"5\" clip-path=\"url(#none)\"/>", "not a clip path"},
        {"use of itself", "<use id=\"me\" xlink:href=\"#me\"/>", "refers to itself"},
        {"use of nothing", "<use xlink:href=\"#gone\"/>", "does not have"},
        {"10,000 deep", chain, "nested more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = home.path() / "bad.svg";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the host opens it. Opening it also empties what the case before wrote.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                            << c.body << "</svg>";
        arthost::Host host;
        std::string error;
        EXPECT_FALSE(host.openDocument(file, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Elements the host cannot hold are replaced before reading: a <use> of one
// shows what stands in its place; an id inside one names nothing any more.
TEST(ArtKinds, AUseOfAReplacedElementShowsItsStandInAndOfAnElementInsideOneIsRefused) {
    trvtest::TempHome home;
    const struct {
        const char* name;
        const char* body;
        const char* reason;  // null: the document opens
    } cases[] = {
        {"use of a foreignObject", "<foreignObject id=\"f\" width=\"9\" height=\"9\"/><use xlink:href=\"#f\"/>",
         nullptr},
        {"use of a switch", "<switch id=\"s\"><rect width=\"5\" height=\"5\"/></switch><use xlink:href=\"#s\"/>",
         nullptr},
        {"use of our own kept element",
         "<g ah:type=\"foreign\"><foreignObject id=\"f\" width=\"9\" height=\"9\"/></g><use xlink:href=\"#f\"/>",
         nullptr},
        {"use of a rect in a switch",
         "<switch><rect id=\"r\" width=\"5\" height=\"5\"/></switch><use xlink:href=\"#r\"/>", "does not have"},
        {"use of a rect in a kept element",
         "<g ah:type=\"foreign\"><switch><rect id=\"r\" width=\"5\" height=\"5\"/></switch></g><use "
         "xlink:href=\"#r\"/>",
         "does not have"},
        {"clip by a clip path in a switch",
         "<switch><clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath></switch>"
         "<rect width=\"5\" height=\"5\" clip-path=\"url(#c)\"/>",
         "not a clip path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = home.path() / "replaced.svg";
        // The ah prefix must be bound to the host's namespace here, or the ah:type attributes in
        // the bodies would not mark an element as one the host itself kept.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                            << " xmlns:ah=\"" << arthost::kArtHostNamespace << "\">" << c.body << "</svg>";
        arthost::Host host;
        std::string error;
        testing::internal::CaptureStderr();
        const bool opened = host.openDocument(file, error);
        // The capture ends before the result is looked at, so refused and opened cases both leave
        // it closed for the next round.
        testing::internal::GetCapturedStderr();
        if (c.reason) {
            EXPECT_FALSE(opened);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(opened) << error;
        const Document& doc = *host.document();
        // One is expected although the content of the symbol, checked below, is unknown art as
        // well.
        EXPECT_EQ(count(doc, kUnknownArt), 1);
        ASSERT_EQ(count(doc, kSymbolArt), 1);
        ASSERT_EQ(doc.symbols.size(), 1u);
        const std::vector<ArtRecord*> shown = arthost::childrenOf(doc.symbols[0]->art);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->d.type, kUnknownArt);
        const auto saved = home.path() / "saved.svg";
        ASSERT_TRUE(host.saveDocument(saved, error)) << error;
        arthost::Host again;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(again.openDocument(saved, error)) << error;
        testing::internal::GetCapturedStderr();
    }
}

// A symbol instance expanded is its content moved by the instance: each
// placed image, embedded image, text and instance inside lies where the same
// content drawn in a group with the instance's transform lies. Each kind has
// its own matrix, which the instance's must follow, not precede.
TEST(ArtKinds, ExpandedInstanceContentLiesWhereTheSameContentInAGroupLies) {
    trvtest::TempHome home;
    // Every item has an offset of its own, so a wrong order of matrices shows. Under "translate(40
    // 60) scale(2 3)" an offset of 3 across must land at 40 + 2 * 3 = 46; applied the other way
    // round the two would give 40 + 3 = 43.
    const std::string content =
        "<image x=\"3\" y=\"5\" width=\"8\" height=\"6\" xlink:href=\"missing-photo.png\"/>"
        "<image x=\"20\" y=\"4\" width=\"4\" height=\"5\" xlink:href=\"data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==\"/>"
        "<text transform=\"translate(5 2) scale(1.5)\" x=\"2\" y=\"30\" font-family=\"DejaVu Sans\" "
        "font-size=\"10\">AB</text>"
        "<use xlink:href=\"#inner\" x=\"30\" y=\"20\"/>";
    // The defs element is left open on purpose: the instance file adds the "content" symbol before
    // closing it, the group file closes it at once.
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"300\" "
        "height=\"200\"><defs><symbol id=\"inner\"><path d=\"M 0 0 H 4 V 2 H 0 Z\"/></symbol>";
    // The last matrix mirrors because its determinant is negative: -1 * 1.5 - 0.5 * 0.25 = -1.625.
    const struct {
        const char* name;
        const char* transform;
    } cases[] = {
        {"moved and scaled", "translate(40 60) scale(2 3)"},
        {"rotated", "translate(100 20) rotate(30)"},
        {"skewed and mirrored", "matrix(-1 0.5 0.25 1.5 150 40)"},
    };
    // SVG paints later elements over earlier ones, so this is the order of `content` reversed, its
    // closing <use> first.
    const int16_t kinds[] = {kSymbolArt, kTextFrameArt, kRasterArt, kPlacedArt};  // top down
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto instance = home.path() / "instance.svg", group = home.path() / "group.svg";
        std::ofstream(instance) << head << "<symbol id=\"content\">" << content << "</symbol></defs>"
                                << "<use xlink:href=\"#content\" transform=\"" << c.transform << "\"/></svg>";
        std::ofstream(group) << head << "</defs><g transform=\"" << c.transform << "\">" << content << "</g></svg>";
        std::string error;
        testing::internal::CaptureStderr();
        auto expanded = arthost::readSvgDocument(instance.string(), error);
        auto drawn = arthost::readSvgDocument(group.string(), error);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(expanded && drawn) << error;
        ArtRecord* use = nullptr;
        // The name tells this instance from one of the "inner" symbol, which is symbol art too.
        for (ArtRecord* a : expanded->allArt())
            if (a->d.type == kSymbolArt && a->d.extra().symbol && a->d.extra().symbol->name == "content") use = a;
        ASSERT_NE(use, nullptr);
        ArtRecord* copy = arthost::expandSymbolInstance(*expanded, use);
        ASSERT_NE(copy, nullptr);
        const ArtRecord* g = nullptr;
        // The group is recognised by its number of children alone, so an element added to
        // `content` needs an entry in `kinds` as well, or no group is found.
        for (ArtRecord* a : drawn->allArt())
            if (a->d.type == kGroupArt && arthost::childrenOf(a).size() == std::size(kinds)) g = a;
        ASSERT_NE(g, nullptr);
        const std::vector<ArtRecord*> got = arthost::childrenOf(copy), want = arthost::childrenOf(g);
        ASSERT_EQ(got.size(), std::size(kinds));
        ASSERT_EQ(want.size(), std::size(kinds));
        for (size_t i = 0; i < std::size(kinds); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(got[i]->d.type, kinds[i]);
            ASSERT_EQ(want[i]->d.type, kinds[i]);
            // The zero boxes are not measurements: the false flags mark them as still empty. Both
            // flags must come back true, or two boxes that were never grown would compare as
            // equal.
            AIRealRect a{0, 0, 0, 0}, b{0, 0, 0, 0};
            bool someA = false, someB = false;
            arthost::growArtBounds(got[i], a, someA);
            arthost::growArtBounds(want[i], b, someB);
            ASSERT_TRUE(someA && someB);
            EXPECT_NEAR(a.left, b.left, 1e-6);
            EXPECT_NEAR(a.top, b.top, 1e-6);
            EXPECT_NEAR(a.right, b.right, 1e-6);
            EXPECT_NEAR(a.bottom, b.bottom, 1e-6);
        }
        expanded->disposeArt(copy);
    }
}

// DejaVu Sans Mono has to be installed where this runs, as a missing family adds a warning and the
// first call must give none.
TEST(ArtKinds, TextOutlinesUseTheFontOrFontconfigsFallbackAndSaySo) {
    arthost::Document doc(200, 100);
    ArtRecord* text = doc.newArt(kTextFrameArt);
    arthost::TextRun run;
    run.text = "ABC";
    run.family = "DejaVu Sans Mono";
    run.size = 40;
    // Only the flags are set, no position; the limits on maxX below hold for a run that starts at
    // 0.
    run.hasX = run.hasY = true;
    text->d.extraForWrite().runs = {run};
    std::vector<std::string> warnings;
    auto glyphs = arthost::textGlyphs(text->d, &warnings);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_TRUE(warnings.empty());
    // Three advances of 0.602 em: C ends just before 72.24 pt.
    double maxX = 0;
    for (const auto& g : glyphs)
        for (const auto& c : g)
            for (const auto& s : c) maxX = std::max(maxX, s.p.h);
    // Two advances end at 2 * 0.602 * 40 = 48.16, so an anchor beyond 60 shows that the third
    // glyph was set after the others and not on top of them.
    EXPECT_GT(maxX, 60);
    EXPECT_LT(maxX, 3 * 0.602 * 40);

    text->d.extraForWrite().runs[0].family = "No Such Font Family 42";
    // The same vector is passed again, so the single warning expected below also relies on the
    // first call having left it empty. The fallback font must still give a glyph for each letter.
    glyphs = arthost::textGlyphs(text->d, &warnings);
    EXPECT_EQ(glyphs.size(), 3u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"No Such Font Family 42\" is not on this machine"), std::string::npos) << warnings[0];
}

}  // namespace
