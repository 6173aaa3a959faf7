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
#include "support/ReadFile.h"
#include "support/TempDir.h"

using arthost::ArtRecord;
using arthost::Document;

namespace {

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
    for (const ArtRecord* a : everything(doc)) {
        clipped |= a->d.clipped;
        gradient |= a->d.style->fill.color.kind == kGradient;
        pattern |= a->d.style->fill.color.kind == kPattern;
        dashed |= a->d.style->stroke.dash.length == 2 && a->d.style->stroke.dash.offset == 1;
        translucent |= a->d.opacity == 0.5;
    }
    EXPECT_TRUE(clipped && gradient && pattern && dashed && translucent);
    // What the host cannot hold is named once each.
    for (const char* kind :
         {"foreignObject elements", "mask definitions", "mask properties", "fill-opacity properties"}) {
        EXPECT_NE(said.find(kind), std::string::npos) << kind << "\n" << said;
        EXPECT_EQ(said.find(kind), said.rfind(kind)) << kind;
    }

    const auto first = home.path() / "first.svg", second = home.path() / "second.svg";
    ASSERT_TRUE(host.saveDocument(first, error)) << error;
    arthost::Host again;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(again.openDocument(first, error)) << error;
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(again.saveDocument(second, error)) << error;
    const std::string text = trvtest::ReadFile(first);
    EXPECT_EQ(text, trvtest::ReadFile(second));
    for (const char* kept : {"<mask", "mask=\"url(#fade)\"", "fill-opacity=\"0.7\"", "<foreignObject", "url(#sky)",
                             "url(#dots)", "stroke-dasharray=\"6 3\"", "missing-photo.png", "data:image/png", ">ABC<"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

TEST(ArtKinds, BadReferencesAreRefusedWithoutCrashOrHang) {
    trvtest::TempHome home;
    std::string chain;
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
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                            << " xmlns:ah=\"" << arthost::kArtHostNamespace << "\">" << c.body << "</svg>";
        arthost::Host host;
        std::string error;
        testing::internal::CaptureStderr();
        const bool opened = host.openDocument(file, error);
        testing::internal::GetCapturedStderr();
        if (c.reason) {
            EXPECT_FALSE(opened);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(opened) << error;
        const Document& doc = *host.document();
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

TEST(ArtKinds, TextOutlinesUseTheFontOrFontconfigsFallbackAndSaySo) {
    arthost::Document doc(200, 100);
    ArtRecord* text = doc.newArt(kTextFrameArt);
    arthost::TextRun run;
    run.text = "ABC";
    run.family = "DejaVu Sans Mono";
    run.size = 40;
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
    EXPECT_GT(maxX, 60);
    EXPECT_LT(maxX, 3 * 0.602 * 40);

    text->d.extraForWrite().runs[0].family = "No Such Font Family 42";
    glyphs = arthost::textGlyphs(text->d, &warnings);
    EXPECT_EQ(glyphs.size(), 3u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"No Such Font Family 42\" is not on this machine"), std::string::npos) << warnings[0];
}

}  // namespace
