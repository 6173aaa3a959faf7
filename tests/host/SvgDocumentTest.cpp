// Opening and saving SVG documents: what the host keeps, and the errors it gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <utility>

#include "AIDocument.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "support/TempDir.h"

namespace {

using arthost::ArtRecord;
using arthost::Document;

// Opens SVG files, from the fixtures or written by the test itself, and checks the layers, art,
// styles and tags the host builds from them. Round trips save the document and open the result in
// a second Host, so that nothing but the file can carry the values over. The host holds children
// top-down while the file writes the bottom one first, so the tests reach art through inFileOrder
// and child. Failures are judged by the returned bool and the error text, and things left out of
// an opened file by what is captured from standard error. Each test makes its TempHome before its
// first Host.
std::string fixture(const char* name) { return std::string(TRV_FIXTURES_DIR) + "/host/" + name; }

// Children in the order the file writes them: bottom art first (the host holds them top-down).
std::vector<ArtRecord*> inFileOrder(const ArtRecord* art) {
    // A vector of its own, so reversing it leaves the order in the record as it was.
    std::vector<ArtRecord*> out = arthost::childrenOf(art);
    std::reverse(out.begin(), out.end());
    return out;
}

// The call to at() throws when the child is missing, so a short list fails the test instead of
// being read past its end.
const ArtRecord* child(const arthost::LayerRecord* l, size_t i) { return inFileOrder(l->d.root).at(i); }

// What the two-layer fixture holds; checked on the file and again after a save and reopen.
void expectTwoLayerContent(const Document& doc) {
    // A failed ASSERT returns from this helper alone and the caller runs on. The size checks are
    // ASSERTs because the lines after them index into what they counted.
    ASSERT_EQ(doc.layers().size(), 2u);
    EXPECT_EQ(doc.rulerUnits, kMillimetersUnits);
    EXPECT_EQ(doc.colorModel, kDocCMYKColor);
    EXPECT_DOUBLE_EQ(doc.width, 200);
    EXPECT_DOUBLE_EQ(doc.height, 100);

    const auto* cut = doc.layers()[0];  // topmost: the last <g> in the file
    const auto* print = doc.layers()[1];
    EXPECT_EQ(cut->d.title, "Cut");
    EXPECT_EQ(print->d.title, "Print");
    EXPECT_FALSE(print->d.editable);
    EXPECT_TRUE(cut->d.editable);
    // Layer colours have 16-bit channels, so full red is 0xffff; the paint colours further down
    // run from 0 to 1.
    EXPECT_EQ(print->d.color.red, 0xffff);
    EXPECT_EQ(print->d.color.green, 0);

    ASSERT_EQ(inFileOrder(print->d.root).size(), 3u);
    const ArtRecord* triangle = child(print, 0);
    ASSERT_EQ(triangle->d.type, kPathArt);
    EXPECT_TRUE(triangle->d.closed);
    ASSERT_EQ(triangle->d.segments().size(), 3u);
    // SVG y runs down, artwork v up from the page bottom.
    EXPECT_DOUBLE_EQ(triangle->d.segments()[1].p.h, 60);
    // The page is 100 high, so a v of 90 lies 10 below its top edge.
    EXPECT_DOUBLE_EQ(triangle->d.segments()[1].p.v, 90);
    EXPECT_EQ(triangle->d.style->fill.color.kind, kFourColor);
    EXPECT_DOUBLE_EQ(triangle->d.style->fill.color.c.f.cyan, 1);
    EXPECT_DOUBLE_EQ(triangle->d.style->fill.color.c.f.magenta, 0.09);
    EXPECT_DOUBLE_EQ(triangle->d.style->fill.color.c.f.yellow, 0.25);
    EXPECT_DOUBLE_EQ(triangle->d.style->fill.color.c.f.black, 0.1);
    EXPECT_FALSE(triangle->d.style->strokePaint);

    const ArtRecord* curve = child(print, 1);
    ASSERT_EQ(curve->d.segments().size(), 2u);
    EXPECT_FALSE(curve->d.closed);
    EXPECT_FALSE(curve->d.style->fillPaint);
    EXPECT_EQ(curve->d.style->stroke.color.kind, kThreeColor);
    EXPECT_DOUBLE_EQ(curve->d.style->stroke.color.c.rgb.red, 1);
    EXPECT_DOUBLE_EQ(curve->d.style->stroke.width, 2.5);
    // On an open path of two points, the first one's outgoing handle and the second one's incoming
    // handle are the two that shape the curve.
    EXPECT_DOUBLE_EQ(curve->d.segments()[0].out.h, 80);
    EXPECT_DOUBLE_EQ(curve->d.segments()[0].out.v, 100);
    EXPECT_DOUBLE_EQ(curve->d.segments()[1].in.h, 90);

    const ArtRecord* rect = child(print, 2);
    // Four segments are enough for four sides: the closed flag draws the last one, with no fifth
    // segment repeating the start.
    EXPECT_EQ(rect->d.segments().size(), 4u);
    EXPECT_TRUE(rect->d.closed);
    EXPECT_EQ(rect->d.style->fill.color.kind, kGrayColor);
    EXPECT_DOUBLE_EQ(rect->d.style->fill.color.c.g.gray, 0.5);

    ASSERT_EQ(inFileOrder(cut->d.root).size(), 1u);
    const ArtRecord* contour = child(cut, 0);
    EXPECT_EQ(contour->d.style->stroke.color.kind, kCustomColor);
    EXPECT_DOUBLE_EQ(contour->d.style->stroke.color.c.c.tint, 0.25);
    // The custom colour carries just a handle, which in this host is the address of a SpotColor.
    // The tint is held in the style's colour beside that handle, not in the spot's own definition.
    auto* spot = reinterpret_cast<const arthost::SpotColor*>(contour->d.style->stroke.color.c.c.color);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->name, "CutContour");
    EXPECT_DOUBLE_EQ(spot->def.c.f.magenta, 1);
    EXPECT_EQ(spot->def.flags, kCustomSpotColor);
    EXPECT_EQ(contour->d.tags().at("Trevani=Mark"), "start");
    EXPECT_EQ(contour->d.tags().at("kind"), "contour");
}

TEST(SvgDocument, OpensTwoLayersWithColoursAndTags) {
    trvtest::TempHome home;
    arthost::Host host;
    std::string error;
    ASSERT_TRUE(host.openDocument(fixture("two-layers.svg"), error)) << error;
    expectTwoLayerContent(*host.document());
}

TEST(SvgDocument, SaveAndReopenKeepsEverything) {
    trvtest::TempHome home;
    arthost::Host host;
    std::string error;
    ASSERT_TRUE(host.openDocument(fixture("two-layers.svg"), error)) << error;
    // Host data beyond the fixture: flags, corners, attributes, odd bytes in names.
    Document& doc = *host.document();
    doc.layers()[0]->d.visible = false;
    // The byte E9 would begin a three-byte UTF-8 sequence, but nothing follows to complete it. The
    // quotes, ampersand and angle brackets also have a meaning in XML, so the title cannot be
    // written out as it stands.
    doc.layers()[0]->d.title = "Cut \"A\" & <B>\xE9";  // not UTF-8: must still survive
    ArtRecord* curve = inFileOrder(doc.layers()[1]->d.root)[1];
    curve->d.segmentsForWrite().edit()[1].corner = false;
    curve->d.attrs = kArtSelected | kArtLocked;
    curve->d.segmentsForWrite().edit()[0].p.h = 0.1 + 0.2;  // a value with no short decimal form
    curve->d.style.edit().stroke.width = 0.1 + 0.7;
    curve->d.style.edit().clip = true;
    curve->d.setOpacity(0.25);
    // Tag text holding the characters the attribute's own syntax uses.
    inFileOrder(doc.layers()[0]->d.root)[0]->d.tagsForWrite()["odd;name=%"] = "a;b=c%41\n<&>\"";
    auto file = home.path() / "saved.svg";
    ASSERT_TRUE(host.saveDocument(file, error)) << error;

    arthost::Host again;
    ASSERT_TRUE(again.openDocument(file, error)) << error;
    Document& back = *again.document();
    ASSERT_EQ(back.layers().size(), 2u);
    EXPECT_FALSE(back.layers()[0]->d.visible);
    EXPECT_EQ(back.layers()[0]->d.title, "Cut \"A\" & <B>\xE9");
    ArtRecord* c = inFileOrder(back.layers()[1]->d.root)[1];
    EXPECT_FALSE(c->d.segments()[1].corner);
    EXPECT_EQ(c->d.attrs, kArtSelected | kArtLocked);
    // Compared exactly, without a tolerance: 0.1 + 0.2 is 0.30000000000000004, which takes 17
    // significant digits to write, and a shorter form would come back as 0.3.
    EXPECT_EQ(c->d.segments()[0].p.h, 0.1 + 0.2);
    EXPECT_EQ(c->d.style->stroke.width, 0.1 + 0.7);
    EXPECT_TRUE(c->d.style->clip);
    EXPECT_EQ(c->d.opacity(), 0.25);
    // The %41 in the value is literal text and must come back as those three characters; undoing
    // an escape that was not written as one would turn it into A.
    EXPECT_EQ(inFileOrder(back.layers()[0]->d.root).at(0)->d.tags().at("odd;name=%"), "a;b=c%41\n<&>\"");
    inFileOrder(back.layers()[0]->d.root).at(0)->d.tagsForWrite().erase("odd;name=%");
    // The shared check expects a width of 2.5 and the title "Cut", so both have to be put back
    // before it runs. The moved point, clip flag, attributes and opacity may stay changed, since
    // it does not look at them.
    c->d.style.edit().stroke.width = 2.5;
    back.layers()[0]->d.visible = true;
    back.layers()[0]->d.title = "Cut";
    expectTwoLayerContent(back);
    // The path is expected in absolute form, with any dot parts resolved by text alone.
    EXPECT_EQ(back.filePath, std::filesystem::absolute(file).lexically_normal().string());
}

// Saving what was read and reading it again changes nothing: the second save
// gives the same bytes as the first.
TEST(SvgDocument, SecondSaveEqualsTheFirst) {
    const std::string files[] = {fixture("two-layers.svg"), fixture("inkscape-shapes.svg"),
                                 std::string(TRV_SOURCE_DIR) + "/examples/sign.svg"};
    trvtest::TempHome home;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        std::string error;
        arthost::Host first;
        ASSERT_TRUE(first.openDocument(f, error)) << error;
        auto once = home.path() / "once.svg", twice = home.path() / "twice.svg";
        ASSERT_TRUE(first.saveDocument(once, error)) << error;
        arthost::Host second;
        ASSERT_TRUE(second.openDocument(once, error)) << error;
        ASSERT_TRUE(second.saveDocument(twice, error)) << error;
        std::ifstream a(once), b(twice);
        // Stream buffer iterators take every byte as it comes; formatted reading would skip white
        // space and hide a difference in it.
        std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
        // The source file is not part of the comparison, because the first save may write the same
        // content in another form. Just the saved form has to be stable.
        EXPECT_EQ(sa, sb);
        // Equal bytes would not show a layer lost by the first save, since both files would then
        // lack it. Comparing the first document in memory with the reread one does.
        EXPECT_EQ(first.document()->layers().size(), second.document()->layers().size());
    }
}

TEST(SvgDocument, ReadsForeignLayersShapesTransformsAndCompoundPaths) {
    trvtest::TempHome home;
    arthost::Host host;
    std::string error;
    ASSERT_TRUE(host.openDocument(fixture("inkscape-shapes.svg"), error)) << error;
    Document& doc = *host.document();
    ASSERT_EQ(doc.layers().size(), 1u);
    const auto* layer = doc.layers()[0];
    EXPECT_EQ(layer->d.title, "Shapes");
    // The page is 100 mm wide and the host measures in points, 72 to the inch of 25.4 mm: about
    // 283.46.
    EXPECT_NEAR(doc.width, 100 * 72 / 25.4, 1e-9);
    ASSERT_EQ(inFileOrder(layer->d.root).size(), 3u);

    const ArtRecord* group = inFileOrder(layer->d.root)[0];
    ASSERT_EQ(group->d.type, kGroupArt);
    const ArtRecord* rect = inFileOrder(group).at(0);
    ASSERT_EQ(rect->d.segments().size(), 4u);
    const double mm = 72 / 25.4;
    // translate(10 5) applied; v measured from the bottom (50 mm).
    EXPECT_NEAR(rect->d.segments()[0].p.h, 10 * mm, 1e-9);
    // With about 2.8346 points to the millimetre, h is about 28.35 and v, 45 mm above the bottom,
    // about 127.56.
    EXPECT_NEAR(rect->d.segments()[0].p.v, (50 - 5) * mm, 1e-9);
    EXPECT_EQ(rect->d.style->fill.color.kind, kThreeColor);  // inherited from the layer
    EXPECT_DOUBLE_EQ(rect->d.style->fill.color.c.rgb.blue, 1);

    const ArtRecord* circle = inFileOrder(layer->d.root)[1];
    EXPECT_EQ(circle->d.type, kPathArt);
    EXPECT_TRUE(circle->d.closed);
    // The circle is turned into curves. The test asks for at least four segments and leaves the
    // exact number to the reader.
    EXPECT_GE(circle->d.segments().size(), 4u);
    EXPECT_TRUE(circle->d.style->strokePaint);
    // A circle has no corners, so each joint has to be marked smooth, the one where the path
    // closes included.
    for (const auto& s : circle->d.segments()) EXPECT_FALSE(s.corner);

    const ArtRecord* ring = inFileOrder(layer->d.root)[2];
    ASSERT_EQ(ring->d.type, kCompoundPathArt);
    ASSERT_EQ(inFileOrder(ring).size(), 2u);
    // The fill rule is looked for in the style of each member path, not on the compound path that
    // holds them.
    for (const ArtRecord* member : inFileOrder(ring)) EXPECT_TRUE(member->d.style->evenodd);
    EXPECT_EQ(inFileOrder(ring)[1]->d.segments().size(), 4u);
    // Here 72 is a position in millimetres, not the points of an inch: 72 times 2.8346 is about
    // 204.09.
    EXPECT_NEAR(inFileOrder(ring)[1]->d.segments()[0].p.h, 72 * mm, 1e-9);
}

TEST(SvgDocument, OtherEditorsHiddenAndLockedFlagsAndScaledStrokes) {
    trvtest::TempHome home;
    arthost::Host host;
    std::string error;
    // The capture has to begin before the file is opened, and fetching the text ends it, so what
    // is compared later is what was said in between.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(host.openDocument(fixture("foreign-flags.svg"), error)) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    const Document& doc = *host.document();
    ASSERT_EQ(doc.layers().size(), 4u);
    // Hiding and locking are separate flags: the locked layer stays visible and the two hidden
    // ones stay editable. The rows follow the host's order, topmost layer first.
    const struct {
        const char* title;
        bool visible, editable;
    } layers[] = {{"Open", true, true}, {"Locked", true, false}, {"Invisible", false, true}, {"Hidden", false, true}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(layers[i].title);
        EXPECT_EQ(doc.layers()[i]->d.title, layers[i].title);
        EXPECT_EQ(doc.layers()[i]->d.visible, layers[i].visible);
        EXPECT_EQ(doc.layers()[i]->d.editable, layers[i].editable);
    }
    const std::vector<ArtRecord*> open = inFileOrder(doc.layers()[0]->d.root);
    ASSERT_EQ(open.size(), 6u);
    // 0.5 units under scale(4) in a 100 mm / 100-unit viewBox: 2 mm.
    const ArtRecord* scaled = inFileOrder(open[0]).at(0);
    EXPECT_NEAR(scaled->d.style->stroke.width, 2 * 72 / 25.4, 1e-9);
    // The same width as a plain decimal, 5.669 rounded, so that a slip in the formula above could
    // not pass unnoticed.
    EXPECT_NEAR(scaled->d.style->stroke.width, 5.67, 0.005);
    // Masked, because the record may carry other attribute bits that this check has no say about.
    EXPECT_EQ(open[1]->d.attrs & kArtHidden, kArtHidden);
    EXPECT_EQ(open[2]->d.attrs & kArtLocked, kArtLocked);
    // Text, gradients, dashes and opacity are held: nothing to name.
    EXPECT_EQ(open[2]->d.style->stroke.dash.length, 2);
    EXPECT_EQ(open[3]->d.type, kTextFrameArt);
    EXPECT_EQ(open[5]->d.style->fill.color.kind, kGradient);
    EXPECT_DOUBLE_EQ(open[5]->d.opacity(), 0.5);
    EXPECT_EQ(said, "");
    // Our own file says the same in its own words and reads back silently.
    auto file = home.path() / "again.svg";
    ASSERT_TRUE(host.saveDocument(file, error)) << error;
    arthost::Host again;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(again.openDocument(file, error)) << error;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(again.document()->layers()[3]->d.visible);
    EXPECT_FALSE(again.document()->layers()[1]->d.editable);
    // The tolerance is a thousand times tighter than after the first reading: saving and reading
    // back may add next to nothing to the width.
    EXPECT_NEAR(inFileOrder(inFileOrder(again.document()->layers()[0]->d.root)[0]).at(0)->d.style->stroke.width,
                2 * 72 / 25.4, 1e-12);
}

TEST(SvgDocument, AttributesMadeOfEntitiesAndDtdDefaultsReadAsLibxmlGivesThem) {
    trvtest::TempHome home;
    const auto file = home.path() / "entities.svg";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the host opens it.
    std::ofstream(file) << R"(<?xml version="1.0"?>
<!DOCTYPE svg [
  <!ENTITY cut "Cut">
  <!ATTLIST image preserveAspectRatio CDATA "xMinYMin">
]>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ah="urn:trevani:arthost:1" width="100pt" height="100pt" viewBox="0 0 100 100">
  <g ah:layer="1" ah:title="&cut; Layer"><image width="5" height="5" xlink:href="a.png" xmlns:xlink="http://www.w3.org/1999/xlink"/></g>
</svg>)";
    arthost::Host host;
    std::string error;
    ASSERT_TRUE(host.openDocument(file, error)) << error;
    const Document& doc = *host.document();
    ASSERT_EQ(doc.layers().size(), 1u);
    // The title is an entity reference followed by plain text. A reader that took just one of the
    // two pieces would give "Cut" or " Layer".
    EXPECT_EQ(doc.layers()[0]->d.title, "Cut Layer");
    const std::vector<ArtRecord*> art = inFileOrder(doc.layers()[0]->d.root);
    ASSERT_EQ(art.size(), 1u);
    // The image element writes no preserveAspectRatio, so this value can come from nowhere but the
    // ATTLIST declaration.
    EXPECT_EQ(art[0]->d.extra().imageAspect, "xMinYMin") << "the DTD's default";
    // The xlink prefix is declared after its use, on the same element; a declaration holds for the
    // whole start tag, whatever the order.
    EXPECT_EQ(art[0]->d.extra().href, "a.png");
}

// The host reads no file a document names: an external entity in a text is
// left out, and opening says so; the text's own words stay, and the saved
// copy reads back silently.
TEST(SvgDocument, AnExternalEntityInATextIsNamedAsLeftOut) {
    trvtest::TempHome home;
    const auto file = home.path() / "external.svg";
    // The file really exists, so a reader that followed the entity would find it and its word
    // would turn up in the text.
    std::ofstream(home.path() / "secret.txt") << "outside";
    std::ofstream(file) << R"(<?xml version="1.0"?>
<!DOCTYPE svg [
  <!ENTITY outside SYSTEM "secret.txt">
]>
<svg xmlns="http://www.w3.org/2000/svg" width="100pt" height="100pt" viewBox="0 0 100 100">
  <text x="10" y="20">Before &outside; after</text>
</svg>)";
    arthost::Host host;
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(host.openDocument(file, error)) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file.string() + ": the external entity &outside; in a text left out"), std::string::npos)
        << said;
    const std::vector<ArtRecord*> art = inFileOrder(host.document()->layers()[0]->d.root);
    ASSERT_EQ(art.size(), 1u);
    std::string text;
    // The text may be held in several runs, so they are joined before searching; a word cut
    // between two runs would otherwise be missed.
    for (const arthost::TextRun& r : art[0]->d.extra().runs) text += r.text;
    // The entity and the file's content share this word, so the search catches the file's text as
    // well as a raw reference kept in place.
    EXPECT_EQ(text.find("outside"), std::string::npos) << "the host read another file: " << text;
    EXPECT_NE(text.find("Before"), std::string::npos) << text;
    const auto saved = home.path() / "saved.svg";
    ASSERT_TRUE(host.saveDocument(saved, error)) << error;
    arthost::Host again;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(again.openDocument(saved, error)) << error;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SvgDocument, PaintInEveryFormReadsAsItsColour) {
    // Channels are 8-bit values divided by 255. A three-digit colour doubles each digit: #F80
    // stands for #ff8800, whose green is 0x88, or 136, while #ff8000 has 0x80, or 128.
    const struct {
        const char* paint;  // attributes of a rect
        int16_t kind;
        double red, green, blue;
    } cases[] = {
        {"fill=\"none\"", kNoneColor, 0, 0, 0},
        {"fill=\"#ff8000\"", kThreeColor, 1, 128 / 255.0, 0},
        {"fill=\"#F80\"", kThreeColor, 1, 136 / 255.0, 0},
        {"fill=\"#ABCDEF\"", kThreeColor, 0xab / 255.0, 0xcd / 255.0, 0xef / 255.0},
        {"fill=\"red\"", kThreeColor, 1, 0, 0},
        {"fill=\"rgb(0, 0, 255)\"", kThreeColor, 0, 0, 1},
        {"fill=\" none\"", -1, 0, 0, 0},  // -1: the file is refused
        {"fill=\"#ff000\"", -1, 0, 0, 0},
        {"fill=\"#ff00000\"", -1, 0, 0, 0},
        {"fill=\"#gg0000\"", -1, 0, 0, 0},
        {"fill=\"None\"", -1, 0, 0, 0},
        {"style=\"fill:None\"", kNoneColor, 0, 0, 0},  // CSS keywords: any case
        {"fill=\"currentColor\"", kThreeColor, 0, 0, 0},
        {"style=\"fill:#00ff00\" fill=\"red\"", kThreeColor, 0, 1, 0},
        {"fill=\"red\" style=\"fill:#00ff00\"", kThreeColor, 0, 1, 0},  // style wins in either order
        {"style=\"stroke:red; fill:#0000ff\" fill=\"red\"", kThreeColor, 0, 0, 1},
        {"style=\"fill:none\"", kNoneColor, 0, 0, 0},
        {"fill=\"url(#nowhere)\"", kNoneColor, 0, 0, 0},  // a paint server that is not there
    };
    trvtest::TempHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paint);
        const auto file = home.path() / "paint.svg";
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100pt\" height=\"100pt\" "
                               "viewBox=\"0 0 100 100\"><rect x=\"1\" y=\"1\" width=\"5\" height=\"5\" "
                            << c.paint << "/></svg>";
        arthost::Host host;
        std::string error;
        const bool opened = host.openDocument(file, error);
        // The colour kinds in the table are not negative, which leaves -1 free to mark the rows
        // that must be refused.
        ASSERT_EQ(opened, c.kind >= 0) << error;
        if (!opened) {
            // A refusal has to name the attribute at fault, in quotes.
            EXPECT_NE(error.find("\"fill\""), std::string::npos) << error;
            continue;
        }
        // The rect stands directly under the svg element, in no layer of the file, and still has
        // to arrive in a layer of the document.
        const ArtRecord* rect = inFileOrder(host.document()->layers().at(0)->d.root).at(0);
        const AIFillStyle& fill = rect->d.style->fill;
        EXPECT_EQ(fill.color.kind, c.kind);
        // The flag and the colour kind have to agree: a fill of no colour is also a fill that is
        // not painted.
        EXPECT_EQ(rect->d.style->fillPaint, c.kind != kNoneColor);
        // The rgb members are compared for this kind alone; the zeros in the other rows are
        // fillers, not expected values.
        if (c.kind == kThreeColor) {
            EXPECT_DOUBLE_EQ(fill.color.c.rgb.red, c.red);
            EXPECT_DOUBLE_EQ(fill.color.c.rgb.green, c.green);
            EXPECT_DOUBLE_EQ(fill.color.c.rgb.blue, c.blue);
        }
    }
}

// Every path of the document, in file order, compound paths' members included.
void collectPaths(const ArtRecord* art, std::vector<const ArtRecord*>& out) {
    for (const ArtRecord* c : inFileOrder(art)) {
        if (c->d.type == kPathArt) out.push_back(c);
        // Runs for each child whatever its type, so paths inside groups and compound paths are
        // reached too. A child is listed before what it contains, and art without children ends
        // the descent.
        collectPaths(c, out);
    }
}

// The reader reads the plain form of path data (absolute moves, lines and
// curves, plain numbers) itself and leaves the rest to SVG++; the first number
// with an exponent of 0 is the same data in a form it leaves to SVG++. Both
// must read to the same segments, bit for bit, or be refused alike.
TEST(SvgDocument, PlainPathDataReadsAsTheLibraryReadsIt) {
    const struct {
        const char* name;
        const char* data;  // starting with a number
        bool valid;
    } cases[] = {
        {"grid curve", "30.4666 26.1841 C 30.4666 12.2303 43.7080 12.2303 43.7080 26.1841 Z", true},
        {"lines, horizontal and vertical", "10 20 H 30.25 V 40.125 H 10 Z", true},
        {"the close ends on the start", "1 1 L 5 1 L 5 5 L 1 1 Z", true},
        {"a move's later sets are lines", "1 2 3 4 5 6", true},
        {"repeated sets, commas, no spaces", "1,2L3,4,5,6C1,2,3,4,5,6,7,8,9,10,11,12", true},
        {"signs and dots run numbers together", "1-2L.5.5-.25+7H-3V+4", true},
        {"drawing on after a close", "1 2 L 3 4 Z L 5 6 H 7 Z V 9", true},
        {"a second subpath", "1 2 L 3 4 Z M 10 20 C 11 21 12 22 13 23", true},
        {"white space of every kind", "1&#10;2&#13;L&#9;3 \n4 ", true},
        {"long fractions and leading zeros", "0.000000000000001 007.25 L 1234567890.123456 0.1", true},
        {"digits past a double's exact range", "9007199254740993 12345678901234567.5 L 1 2", true},
        {"exponents", "1 2E-1 L 3.5e+1 4", true},
        {"another editor's forms", "1 2 S 3 4 5 6 Q 1 2 3 4 T 5 6 A 5 5 0 0 1 9 9 l 1 1 z", true},
        {"a set cut short", "1 2 L 3", false},
        {"a comma before a command", "1 2, L 3 4", false},
        {"a dot without digits", "1 2 L 3. 4", false},
        {"numbers after a close", "1 2 Z 3 4", false},
        {"an unknown command", "1 2 X 3 4", false},
    };
    trvtest::TempHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const ArtRecord*> read[2];
        // Both hosts live until the end of the case, because the lists above keep pointers to
        // records owned by their documents.
        arthost::Host hosts[2];
        std::string data = c.data;
        // The exponent goes in before the first character that cannot belong to a plain number:
        // "10 20 H" becomes "10e0 20 H". Where a sign runs two numbers together it follows the
        // second, so "1-2L" becomes "1-2e0L". The insertion changes data, while c.data keeps the
        // plain form.
        const std::string unplain = data.insert(data.find_first_not_of("+-.0123456789"), "e0");
        for (int plain = 0; plain < 2; ++plain) {
            const auto file = home.path() / "path.svg";
            // The page's top at y = -100: v is -y, every bit of it.
            std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100pt\" height=\"100pt\" "
                                   "viewBox=\"0 -100 100 100\"><path d=\""
                                << "M " << (plain ? c.data : unplain) << "\" fill=\"none\" stroke=\"#000\"/></svg>";
            std::string error;
            // Index 0 is the form with the exponent and index 1 the plain one. Each is held to the
            // same expected answer, so accepting one and refusing the other fails.
            ASSERT_EQ(hosts[plain].openDocument(file, error), c.valid) << error;
            if (c.valid) collectPaths(hosts[plain].document()->layers().at(0)->d.root, read[plain]);
        }
        // A refused case leaves both lists empty, so the loops below have nothing to compare.
        ASSERT_EQ(read[0].size(), read[1].size());
        // Comparing bits is stricter than comparing doubles: 0.0 and -0.0 are equal as numbers but
        // differ here, and no rounding in the last place is let through.
        const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
        for (size_t i = 0; i < read[0].size(); ++i) {
            const auto& a = read[0][i]->d;
            const auto& b = read[1][i]->d;
            EXPECT_EQ(a.closed, b.closed);
            ASSERT_EQ(a.segments().size(), b.segments().size());
            for (size_t k = 0; k < a.segments().size(); ++k) {
                SCOPED_TRACE("path " + std::to_string(i) + ", segment " + std::to_string(k));
                const AIPathSegment &x = a.segments()[k], &y = b.segments()[k];
                for (auto [u, v] : {std::pair{x.p, y.p}, std::pair{x.in, y.in}, std::pair{x.out, y.out}}) {
                    EXPECT_EQ(bits(u.h), bits(v.h));
                    EXPECT_EQ(bits(u.v), bits(v.v));
                }
                EXPECT_EQ(x.corner, y.corner);
            }
        }
    }
}

TEST(SvgDocument, UnreadableFilesGiveAnErrorNamingFileAndReason) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"does-not-exist.svg", "No such file"},
        {"broken.svg", ""},
        {"not-svg.svg", "not an SVG document"},
        {"empty.svg", "empty"},
        {".", "Is a directory"},  // the fixture folder itself
    };
    trvtest::TempHome home;
    arthost::Host host;
    // Gives the host an open document first, so that each failed open has something it could
    // wrongly replace.
    host.newDocument();
    Document* before = host.document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(host.openDocument(fixture(c.file), error));
        EXPECT_NE(error.find(fixture(c.file)), std::string::npos) << error;
        // An empty reason is found in every text, so for broken.svg the demand for an explanation
        // rests on the length check that follows.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // More than ten characters must follow the path. A bare ": empty" would add just seven and
        // fail, although it holds the expected word.
        EXPECT_GT(error.size(), fixture(c.file).size() + 10) << "no reason given: " << error;
        EXPECT_EQ(host.document(), before) << "a failed open must keep the old document";
    }
}

TEST(SvgDocument, FailedSaveIsReportedAndLeavesTheDocumentUnsaved) {
    trvtest::TempHome home;
    arthost::Host host;
    host.newDocument();
    std::ofstream(home.path() / "plain-file") << "x";  // a file where a folder should be
    std::string error;
    // A plain file cannot contain another file, so this save fails whatever rights the user
    // running the tests has.
    EXPECT_FALSE(host.saveDocument(home.path() / "plain-file" / "out.svg", error));
    EXPECT_NE(error.find("out.svg"), std::string::npos) << error;
    // The document must not take on the path of a file that was not written.
    EXPECT_EQ(host.document()->filePath, "");
    // Preset to the wrong answer, so a call that returned without setting it would fail the last
    // check.
    AIBoolean saved = true;
    // The state is asked for through the document suite, the way a plug-in would learn of it,
    // rather than read from the host's record.
    auto* docs = host.suiteAs<AIDocumentSuite>(kAIDocumentSuite, kAIDocumentSuiteVersion);
    EXPECT_EQ(docs->IsDocumentSaved(&saved), kNoErr);
    EXPECT_FALSE(saved);
}

}  // namespace
