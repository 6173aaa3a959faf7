// Reading SVG element by element: what is not kept is freed as the parse goes
// on, and references read the same whether they come before or after what
// they name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AIArt.h"
#include "ArtHostDocument.h"
#include "SvgParse.h"
#include "support/TempDir.h"

namespace {

using arthost::ArtRecord;

const std::string kOpen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:ah=\"urn:trevani:arthost:1\" xmlns:x=\"urn:x\" width=\"100\" height=\"100\">";

class SvgStream : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const std::string& text) {
        const std::string file = (dir_ / name).string();
        std::ofstream(file) << text;
        return file;
    }
    std::unique_ptr<arthost::Document> read(const std::string& body, std::string& error,
                                            const std::string& prolog = "") {
        error.clear();
        return arthost::readSvgDocument(write("doc.svg", prolog + kOpen + body + "</svg>\n"), error);
    }
    trvtest::TempDir dir_;
};

size_t elementChildren(const xmlNode* n) {
    size_t count = 0;
    for (const xmlNode* c = n->children; c; c = c->next) count += c->type == XML_ELEMENT_NODE;
    return count;
}
size_t allChildren(const xmlNode* n) {
    size_t count = 0;
    for (const xmlNode* c = n->children; c; c = c->next) ++count;
    return count;
}

// Keeps the content of texts only; records what is there when each element ends.
struct Recorder : arthost::SvgStreamHandler {
    size_t ended = 0;
    size_t mostSiblings = 0;  // nodes beside an ended rect, itself included
    std::vector<size_t> textContent;
    bool start(xmlNode* n) override { return std::string(reinterpret_cast<const char*>(n->name)) == "text"; }
    void end(xmlNode* n) override {
        ++ended;
        if (std::string(reinterpret_cast<const char*>(n->name)) == "rect")
            mostSiblings = std::max(mostSiblings, allChildren(n->parent));
        if (std::string(reinterpret_cast<const char*>(n->name)) == "text") textContent.push_back(elementChildren(n));
    }
};

TEST_F(SvgStream, AnElementNotKeptIsFreedOnceItHasEnded) {
    std::string body = "<g>\n";
    for (int i = 0; i < 200; ++i) body += "  <rect x=\"" + std::to_string(i) + "\" width=\"1\" height=\"1\"/>\n";
    body += "  <text>a<tspan>b</tspan><tspan>c</tspan></text>\n</g>\n";
    const std::string file = write("many.svg", kOpen + body + "</svg>\n");
    Recorder r;
    std::string reason;
    ASSERT_TRUE(arthost::streamSvgFile(file, r, reason)) << reason;
    EXPECT_EQ(r.ended, 200u + 5u);  // the rects, the text and its two spans, the group, the root
    // Every earlier sibling is gone when an element ends, the blanks between them never made.
    EXPECT_EQ(r.mostSiblings, 1u);
    // What is kept is whole when it ends.
    EXPECT_EQ(r.textContent, std::vector<size_t>{2});
    // A handler's exception stops the parse and goes up.
    struct Refuses : arthost::SvgStreamHandler {
        bool start(xmlNode*) override { return false; }
        void end(xmlNode*) override { throw std::runtime_error("refused"); }
    } refuses;
    EXPECT_THROW(arthost::streamSvgFile(file, refuses, reason), std::runtime_error);
}

// "path(4)" for a path of four segments, "group(...)" with the children in file order.
std::string shape(const ArtRecord* a) {
    switch (a->d.type) {
        case kPathArt: return "path(" + std::to_string(a->d.segments().size()) + ")";
        case kUnknownArt: return "kept";
        case kGroupArt: {
            std::string out = "group(";
            std::vector<ArtRecord*> children = arthost::childrenOf(a);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                out += (it == children.rbegin() ? "" : ",") + shape(*it);
            return out + ")";
        }
        default: return "art" + std::to_string(a->d.type);
    }
}

TEST_F(SvgStream, AReferenceReadsTheSameBeforeAndAfterWhatItNames) {
    struct Case {
        const char* name;
        std::string art;
        std::string named;
    } cases[] = {
        {"symbol", "<use xlink:href=\"#s\" x=\"5\"/>",
         "<defs><symbol id=\"s\"><rect width=\"10\" height=\"10\"/><circle r=\"2\"/></symbol></defs>"},
        {"clip path", "<g clip-path=\"url(#c)\"><rect width=\"50\" height=\"50\"/></g>",
         "<clipPath id=\"c\"><circle cx=\"10\" cy=\"10\" r=\"8\"/></clipPath>"},
        {"clip path in a style", "<rect style=\"clip-path: url(#c)\" width=\"50\" height=\"50\"/>",
         "<defs><clipPath id=\"c\"><rect width=\"20\" height=\"20\"/></clipPath></defs>"},
        {"gradient", "<rect width=\"10\" height=\"10\" fill=\"url(#gr)\"/>",
         "<linearGradient id=\"gr\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient>"},
        {"spot colour", "<rect width=\"10\" height=\"10\" ah:fill=\"spot 0.5 Red%20Spot\"/>",
         "<metadata><ah:swatches><ah:spot name=\"Red%20Spot\" color=\"cmyk 0 1 1 0 1\"/></ah:swatches></metadata>"},
        {"other editors' data", "<rect width=\"10\" height=\"10\"/>", "<metadata><x:data a=\"1\"/></metadata>"},
        {"nested instances", "<use xlink:href=\"#outer\"/>",
         "<defs><g id=\"outer\"><use xlink:href=\"#inner\" x=\"3\"/></g><g id=\"inner\"><rect width=\"3\" "
         "height=\"3\"/></g></defs>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto after = read(c.art + c.named, error);
        ASSERT_TRUE(after) << error;
        auto before = read(c.named + c.art, error);
        ASSERT_TRUE(before) << error;
        EXPECT_EQ(arthost::writeSvgDocument(*after), arthost::writeSvgDocument(*before));
    }
}

// A plain document (nothing foreign in it) has its art read in the one parse
// that looks for foreign content; what is wrong with a file is still told as
// two parses tell it, after art already read, and none of that art is kept.
TEST_F(SvgStream, AFaultAfterTheArtIsToldAsTheWholeFileTellsIt) {
    std::string art;
    for (int i = 0; i < 50; ++i) art += "<rect x=\"" + std::to_string(i) + "\" width=\"1\" height=\"1\"/>\n";
    const struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"unclosed at the end", kOpen + "\n" + art + "<g>\n", "Premature end of data in tag g line 52"},
        {"an end tag too many", kOpen + "\n" + art + "</g></svg>\n", "Extra content at the end of the document"},
        // The art refuses a value before the parse finds the file cut short: the file's fault is told.
        {"a bad value, then cut short", kOpen + "\n" + art + "<rect width=\"abc\" height=\"1\"/>\n<g>\n",
         "Premature end of data in tag g line 53"},
        {"a bad value", kOpen + art + "<rect width=\"abc\" height=\"1\"/></svg>\n",
         "Invalid value of SVG attribute (or property) \"width\": \"abc\""},
        {"a reference to nothing", kOpen + art + "<use xlink:href=\"#none\"/></svg>\n",
         "a <use> refers to \"#none\", which the file does not have"},
        {"a viewBox out of range",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 1e-310 1\">" + art +
             "</svg>\n",
         "the viewBox is out of range"},
        {"not an svg root", "<svgx xmlns=\"http://www.w3.org/2000/svg\">" + art + "</svgx>\n",
         "not an SVG document (the root is not an svg element)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::string file = write("fault.svg", c.text);
        EXPECT_FALSE(arthost::readSvgDocument(file, error));
        EXPECT_NE(error.find("cannot open " + file + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    auto doc = read(art, error);
    ASSERT_TRUE(doc) << error;
    const std::string saved = arthost::writeSvgDocument(*doc);
    size_t paths = 0;
    for (size_t at = saved.find("<path"); at != std::string::npos; at = saved.find("<path", at + 1)) ++paths;
    EXPECT_EQ(paths, 50u);
}

TEST_F(SvgStream, AnIdNamesTheFirstElementWithItAsDrawn) {
    struct Case {
        const char* name;
        std::string body;
        std::string symbol;  // the first symbol's art, or
        std::string error;   // a part of the error
        std::string prolog = "";
    } cases[] = {
        {"the first of two", "<use xlink:href=\"#a\"/><rect id=\"a\" width=\"1\" height=\"1\"/><line id=\"a\"/>",
         "group(path(4))", ""},
        {"the first, not the one after the reference",
         "<rect id=\"a\" width=\"1\" height=\"1\"/><use xlink:href=\"#a\"/><line id=\"a\"/>", "group(path(4))", ""},
        {"a group drawn later, kept content in its place",
         "<use xlink:href=\"#g1\"/><g id=\"g1\"><rect width=\"5\" height=\"5\"/><switch><rect width=\"1\" "
         "height=\"1\"/></switch></g>",
         "group(group(path(4),kept))", ""},
        {"inside content kept as written: nothing, not the next one",
         "<use xlink:href=\"#r\"/><switch><rect id=\"r\" width=\"1\" height=\"1\"/></switch><rect id=\"r\" "
         "width=\"3\" height=\"3\"/>",
         "", "a <use> refers to \"#r\", which the file does not have"},
        {"inside what it shows", "<g id=\"A\"><rect width=\"2\" height=\"2\"/><use xlink:href=\"#A\"/></g>", "",
         "a <use> refers to itself"},
        {"a clip path that is an enclosing group",
         "<g id=\"q\"><rect clip-path=\"url(#q)\" width=\"1\" height=\"1\"/></g>", "",
         "a clip-path refers to \"url(#q)\", which is not a clip path of the file"},
        {"an entity of the DTD in a later element",
         "<use xlink:href=\"#r\"/><rect id=\"r\" width=\"&w;\" height=\"10\"/>", "group(path(4))", "",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY w \"30\"> ]>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto doc = read(c.body, error, c.prolog);
        if (!c.error.empty()) {
            EXPECT_FALSE(doc);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(doc) << error;
        ASSERT_FALSE(doc->symbols.empty());
        EXPECT_EQ(shape(doc->symbols.front()->art), c.symbol);
    }
    // Our kept content inside a group drawn before the instance: kept in both places.
    {
        std::string error;
        auto doc = read(
            "<g id=\"g1\"><rect width=\"5\" height=\"5\"/><g ah:type=\"foreign\"><x:thing/></g></g>"
            "<use xlink:href=\"#g1\"/>",
            error);
        ASSERT_TRUE(doc) << error;
        ASSERT_FALSE(doc->symbols.empty());
        EXPECT_EQ(shape(doc->symbols.front()->art), "group(group(path(4),kept))");
        const std::string saved = arthost::writeSvgDocument(*doc);
        size_t things = 0;
        for (size_t at = saved.find("<x:thing"); at != std::string::npos; at = saved.find("<x:thing", at + 1)) ++things;
        EXPECT_EQ(things, 2u) << saved;
    }
    // The entity's value is the rect's width.
    std::string error;
    auto doc = read("<use xlink:href=\"#r\"/><rect id=\"r\" width=\"&w;\" height=\"10\"/>", error,
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY w \"30\"> ]>\n");
    ASSERT_TRUE(doc) << error;
    const ArtRecord* rect = arthost::childrenOf(doc->symbols.front()->art).front();
    EXPECT_DOUBLE_EQ(rect->d.segments()[1].p.h - rect->d.segments()[0].p.h, 30);
}

// What an id names inherits from the elements around it, a shape among them,
// also where the first reading meets the reference inside that shape.
TEST_F(SvgStream, ANamedElementInsideAShapeInheritsTheShapesProperties) {
    struct Case {
        const char* name;
        std::string shapeOpen, shapeClose;
    } cases[] = {
        {"path", "<path d=\"M 0 0 L 1 1\" font-size=\"30\" font-family=\"Serif\">", "</path>"},
        {"circle", "<circle r=\"1\" font-family=\"Serif\" font-size=\"30\">", "</circle>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto doc = read(c.shapeOpen + "<metadata><use xlink:href=\"#t\"/><text id=\"t\">hi</text></metadata>" +
                            c.shapeClose + "<use xlink:href=\"#t\" x=\"20\"/>",
                        error);
        ASSERT_TRUE(doc) << error;
        ASSERT_FALSE(doc->symbols.empty());
        const std::vector<ArtRecord*> art = arthost::childrenOf(doc->symbols.front()->art);
        ASSERT_EQ(art.size(), 1u);
        const std::vector<arthost::TextRun>& runs = art.front()->d.extra().runs;
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs.front().size, 30);
        EXPECT_EQ(runs.front().family, "Serif");
    }
}

}  // namespace

namespace {

// An element kept as written that uses an entity of the document's DTD: the
// saved document has no DTD, so the entity's text must stand in its place.
TEST_F(SvgStream, AnEntityInAnElementKeptAsWrittenIsSavedAsItsText) {
    for (const char* body : {"<pect width=\"&w;\" height=\"10\"/>",
                             "<use xlink:href=\"#r\"/><pect id=\"r\" width=\"&w;\"/>", "<x:note>a&w;b</x:note>"}) {
        SCOPED_TRACE(body);
        std::string error;
        auto doc = read(body, error, "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY w \"30\"> ]>\n");
        ASSERT_TRUE(doc) << error;
        const std::string saved = arthost::writeSvgDocument(*doc);
        EXPECT_EQ(saved.find("&w;"), std::string::npos) << saved;
        EXPECT_NE(saved.find("30"), std::string::npos) << saved;
        EXPECT_TRUE(arthost::readSvgDocument(write("saved.svg", saved), error)) << error;
    }
}

}  // namespace
