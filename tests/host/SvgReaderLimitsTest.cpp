// Documents at the edge of what the SVG reader can hold: arcs whose radii the
// conversion cannot take, numbers that are not finite, spot colour flags out
// of range, and the save that must never write a number it cannot read back.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "AILayer.h"
#include "AIPath.h"
#include "ArtHost.h"
#include "ArtHostDocument.h"
#include "SvgData.h"
#include "SvgParse.h"

#include <libxml/xmlmemory.h>
#include <zlib.h>
#include "support/TempDir.h"

namespace {

using arthost::ArtRecord;
using arthost::Document;

// Each test writes its document as a real file into a temporary directory and reads it from there,
// so file access, XML parsing and conversion to artwork are exercised together. GoogleTest builds
// a fresh fixture for each test, so one test's files are not seen by another.
class SvgLimits : public ::testing::Test {
  protected:
    // Wraps the body in a 100 by 100 root element, with rootAttrs pasted into the root's tag, and
    // reads the result. A null return means the document was refused, with the reason left in
    // error.
    std::unique_ptr<Document> read(const std::string& rootAttrs, const std::string& body, std::string& error) {
        const auto file = dir_ / "doc.svg";
        // The stream is a temporary, so it is flushed and closed at the end of this statement. A
        // named stream still open at the read below could leave part of the text unwritten.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ah=\"urn:trevani:arthost:1\" "
                               "width=\"100\" height=\"100\" "
                            << rootAttrs << ">" << body << "</svg>\n";
        // Callers reuse one string over several reads, so a reason left by an earlier read must
        // not pass for this one's.
        error.clear();
        return arthost::readSvgDocument(file.string(), error);
    }
    // The path data goes into a double-quoted attribute without escaping, so d must hold no double
    // quote, ampersand or less-than sign.
    std::unique_ptr<Document> readPath(const std::string& d, std::string& error) {
        return read("", "<path d=\"" + d + "\" fill=\"none\" stroke=\"black\"/>", error);
    }
    trvtest::TempDir dir_;
};

// The one path of a document.
const ArtRecord* onlyPath(const Document& doc) {
    // Searches the document's whole art list rather than assuming where the path sits. Null comes
    // back when there is no path, which is why callers assert on the result before using it.
    std::vector<ArtRecord*> arts = doc.allArt();
    const ArtRecord* found = nullptr;
    for (const ArtRecord* a : arts)
        if (a->d.type == kPathArt) {
            // An EXPECT rather than an ASSERT, because ASSERT returns void and cannot be used in a
            // function with a result. On a second path the test is marked failed, the loop goes on
            // and the last path found is returned.
            EXPECT_EQ(found, nullptr) << "more than one path";
            found = a;
        }
    return found;
}

bool finite(const AIRealPoint& p) { return std::isfinite(p.h) && std::isfinite(p.v); }

// The flags and radii vary while the ends stay the same, so one set of checks serves the whole
// table: finite points, a bounded segment count and exact ends.
TEST_F(SvgLimits, ArcsWithRadiiTheConversionCannotTakeEndAtTheirEndPoint) {
    // Artwork v runs up from the page bottom: SVG (50, 50) is (50, 50), (20, 20) is (20, 80).
    struct Case {
        const char* d;
        // For the false cases the arc may be split into any count of segments from 2 to 6; for the
        // true ones exactly the two ends must remain.
        bool straight;  // SVG: a zero radius is a line; an immeasurably large one is its chord
    } cases[] = {
        {"M 20 20 A 0 0 0 1 1 50 50", true},
        {"M 20 20 A 0 15 0 0 1 50 50", true},
        {"M 20 20 A 1e308 1e308 0 0 1 50 50", true},
        {"M 20 20 A 1e308 1e308 0 1 1 50 50", true},
        {"M 20 20 A 2147483648 2147483648 0 0 1 50 50", false},
        {"M 20 20 A 2147483648 2147483648 0 1 1 50 50", false},
        {"M 20 20 A 1 1 1e300 0 1 50 50", false},  // radii grow to reach the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        std::string error;
        auto doc = readPath(c.d, error);
        ASSERT_TRUE(doc) << error;
        const ArtRecord* p = onlyPath(*doc);
        ASSERT_NE(p, nullptr);
        const auto& s = p->d.segments();
        // Asserted, not expected, because front() and back() below are undefined on an empty list.
        ASSERT_GE(s.size(), 2u);
        EXPECT_LE(s.size(), 6u);  // at most a turn in quarter turns
        // The handles are checked along with the anchor: a division by a zero radius or an
        // overflow could spoil in or out while the anchors still look right.
        for (const AIPathSegment& seg : s) EXPECT_TRUE(finite(seg.p) && finite(seg.in) && finite(seg.out));
        // The ends are compared exactly, with no tolerance. An end recomputed from a centre, a
        // radius and an angle could miss by a rounding error, which matters most with very large
        // radii.
        EXPECT_EQ(s.front().p.h, 20);
        EXPECT_EQ(s.front().p.v, 80);
        EXPECT_EQ(s.back().p.h, 50);
        EXPECT_EQ(s.back().p.v, 50);
        if (c.straight) {
            EXPECT_EQ(s.size(), 2u);
        }
    }
}

TEST_F(SvgLimits, AnOrdinaryArcLiesOnItsCircle) {
    std::string error;
    // Absolute and relative forms of the same half circle around SVG (50, 50).
    for (const char* d : {"M 40 50 A 10 10 0 0 1 60 50", "M 40 50 a 10 10 0 0 1 20 0"}) {
        SCOPED_TRACE(d);
        auto doc = readPath(d, error);
        ASSERT_TRUE(doc) << error;
        const ArtRecord* p = onlyPath(*doc);
        ASSERT_NE(p, nullptr);
        // At least one anchor between the ends is needed. Both ends lie on the circle whatever the
        // conversion does, so with two segments the distance check below would prove nothing.
        ASSERT_GE(p->d.segments().size(), 3u);
        // Starting from 0 is enough: both ends have v = 50, so top becomes at least 50. A half
        // circle bulging the wrong way would leave it at 50 and fail the check for more than 55.
        double top = 0;
        for (const AIPathSegment& seg : p->d.segments()) {
            EXPECT_NEAR(std::hypot(seg.p.h - 50, seg.p.v - 50), 10, 1e-9);
            top = std::max(top, seg.p.v);
        }
        // The sweep flag's side: through the top of the page, artwork v above 50.
        EXPECT_GT(top, 55);
    }
}

// The arc's end equals its start, so it must add no segment. What remains is the start at SVG (20,
// 20) and the line's end at (30, 20), which makes two; a full circle drawn here would add more.
TEST_F(SvgLimits, AnArcBetweenEqualEndsDrawsNothing) {
    std::string error;
    auto doc = readPath("M 20 20 A 10 10 0 1 1 20 20 L 30 20", error);
    ASSERT_TRUE(doc) << error;
    const ArtRecord* p = onlyPath(*doc);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->d.segments().size(), 2u);
}

TEST_F(SvgLimits, NumbersThatAreNotFiniteRefuseTheDocument) {
    // Some cases are finite as written and overflow on the way. Fitting a viewBox of 1e-320 to 100
    // units needs a factor of 1e322, beyond the double range of about 1.8e308. A point at 10
    // scaled by 1e308 gives 1e309, and two nested scales of 1e200 multiply to 1e400 even though
    // the path's own points are 0.
    struct Case {
        const char* rootAttrs;
        const char* body;
    } cases[] = {
        {"viewBox=\"nan 0 100 100\"", "<path d=\"M 20 20 L 50 80\"/>"},
        {"viewBox=\"0 0 inf 100\"", "<path d=\"M 20 20 L 50 80\"/>"},
        {"viewBox=\"0 0 1e-320 1e-320\"", "<path d=\"M 0 0 L 1e-320 1e-320\"/>"},
        {"", "<path d=\"M 1e300 0 L 1e300 1e300\" transform=\"scale(1e300)\"/>"},
        {"", "<g transform=\"matrix(1e308 0 0 1e308 0 0)\"><path d=\"M 10 10 L 20 20\"/></g>"},
        // Past the double range reads as infinity; products of two large ones overflow.
        {"", "<g transform=\"matrix(2e308 0 0 1 0 0)\"><path d=\"M 10 10 L 20 20\"/></g>"},
        {"", "<g transform=\"scale(1e200)\"><g transform=\"scale(1e200)\"><path d=\"M 0 0 L 0 0\"/></g></g>"},
        {"", "<g transform=\"matrix(2e308 0 0 1e308 0 0)\"><pauh d=\"M 10 10 L 20 20\"/></g>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rootAttrs) + c.body);
        std::string error;
        EXPECT_FALSE(read(c.rootAttrs, c.body, error));
        // The wording is checked as well as the refusal, so a document turned down for another
        // reason, such as malformed XML, does not count as a pass.
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
}

// Path data of `count` line segments, each written in 28 bytes.
std::string longPathData(int count) {
    // The fixed width is what makes the length predictable: a space, the L, a space, 12
    // characters, a space and 12 more are 28 bytes. With the 5 bytes of the opening move, 360000
    // lines come to 10080005 bytes.
    std::string d = "M 0 0";
    d.reserve(static_cast<size_t>(count) * 30 + 8);
    char buf[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(buf, sizeof buf, " L %012.6f %012.6f", i % 1000 + 0.5, i / 1000 + 0.25);
        d += buf;
    }
    return d;
}

// libxml2 stops at values over 10 MB unless its guards are lifted all at once.
TEST_F(SvgLimits, APathOverTenMegabytesReadsWholeFromADocumentWithoutADtd) {
    const int count = 360'000;  // 10.08 MB of path data
    const auto file = dir_ / "long.svg";
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n<path d=\""
                        << longPathData(count) << "\" fill=\"none\" stroke=\"black\"/>\n</svg>\n";
    std::string error;
    auto doc = arthost::readSvgDocument(file.string(), error);
    ASSERT_TRUE(doc) << error;
    const ArtRecord* p = onlyPath(*doc);
    ASSERT_NE(p, nullptr);
    // One segment for the opening move and one for each line. A value cut short at 10 MB would
    // give fewer.
    ASSERT_EQ(p->d.segments().size(), static_cast<size_t>(count) + 1);
    // The page is 1000 high and v runs upwards, so an SVG y of 0.25 becomes 1000 - 0.25. Quarters
    // and halves are exact in binary, which allows comparison without a tolerance.
    EXPECT_EQ(p->d.segments()[1].p.h, 1.5);
    EXPECT_EQ(p->d.segments()[1].p.v, 1000 - 0.25);
    // The last point is checked too, since a loss at the tail of the value would not show in the
    // first one.
    EXPECT_EQ(p->d.segments().back().p.h, 0.5);
    EXPECT_EQ(p->d.segments().back().p.v, 1000 - 360.25);
}

// A file far larger than memory could hold as a tree: refused before a byte is
// parsed (the file is sparse, so it takes no disk).
TEST_F(SvgLimits, AFileOverTheSizeLimitIsRefusedByItsSizeUnread) {
    const auto file = dir_ / "huge.svg";
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<path d=\"M 0 0 L 1 1\"/>\n";
    // Growing the file adds zero bytes after the text, and the root element is never closed.
    // Parsing it would end in a different error, so the exact message below shows that the size
    // was what stopped it.
    std::filesystem::resize_file(file, 10'000'000'000ULL);
    std::string error;
    EXPECT_FALSE(arthost::readSvgDocument(file.string(), error));
    // readSvgDocument puts "cannot open", the path and a colon before the reason; parseSvgFile,
    // called directly below, gives the reason alone.
    EXPECT_EQ(error, "cannot open " + file.string() +
                         ": the file is 10000000000 bytes long; the host reads documents of up to 1000000000 bytes");
    // The bound is the caller's.
    arthost::SvgParseLimits limits;
    // One byte less than the file's length. The same file is then read with a bound of 42, which
    // shows that the bound is inclusive: a file exactly as long as the limit is accepted.
    limits.maxFileBytes = 41;
    const auto small = dir_ / "small.svg";
    std::ofstream(small) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";  // 42 bytes
    std::string reason;
    EXPECT_EQ(arthost::parseSvgFile(small.string(), reason, limits), nullptr);
    EXPECT_EQ(reason, "the file is 42 bytes long; the host reads documents of up to 41 bytes");
    limits.maxFileBytes = 42;
    xmlDocPtr doc = arthost::parseSvgFile(small.string(), reason, limits);
    EXPECT_NE(doc, nullptr) << reason;
    // The tree belongs to the caller and must be released with xmlFreeDoc. The test for null is
    // needed because EXPECT_NE lets the test run on after a failure.
    if (doc) xmlFreeDoc(doc);
}

// A compressed file is small on disk whatever it unpacks to: the size and
// depth bounds hold for what it unpacks to, read as a stream.
TEST_F(SvgLimits, ACompressedFileIsHeldToTheBoundsAsItUnpacks) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<g>";
    deep += "<path d=\"M 0 0 L 1 1\"/>";
    for (int i = 0; i < 40; ++i) deep += "</g>";
    // Used with a bound of its own length and with one byte less, to pin down the exact edge. The
    // long run of one letter packs so well that the compressed file stays under both bounds.
    const std::string exact = svg + "<!-- " + std::string(1000, 'x') + " -->\n</svg>\n";
    struct Case {
        const char* name;
        std::string text;
        size_t maxFileBytes;
        int maxDepth;
        std::string message;  // empty: the file reads
    } cases[] = {
        {"unpacks past the size", svg + "<!-- " + std::string(1'000'000, 'x') + " -->\n</svg>\n", 100'000, 256,
         "the file unpacks to more than 100000 bytes; the host reads documents of up to 100000 bytes"},
        {"unpacks to the size", exact, exact.size(), 256, ""},
        {"unpacks one byte past the size", exact, exact.size() - 1, 256,
         "the file unpacks to more than " + std::to_string(exact.size() - 1) +
             " bytes; the host reads documents of up to " + std::to_string(exact.size() - 1) + " bytes"},
        {"nested past the depth", svg + deep + "</svg>\n", 1'000'000, 41,
         "line 2: elements are nested more than 41 deep"},
        {"nested to the depth", svg + deep + "</svg>\n", 1'000'000, 42, ""},  // the root, 40 groups, the path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir_ / "doc.svgz";
        // Mode wb truncates, so the cases can share one file name; the 9 asks for the strongest
        // compression.
        gzFile out = gzopen(file.c_str(), "wb9");
        ASSERT_NE(out, nullptr);
        // gzwrite returns the count of uncompressed bytes taken and 0 on an error, so comparing
        // with the text's size catches a failed write.
        ASSERT_EQ(gzwrite(out, c.text.data(), static_cast<unsigned>(c.text.size())), static_cast<int>(c.text.size()));
        // The closing call writes out what zlib still buffers, so it must come before the file is
        // measured or read.
        ASSERT_EQ(gzclose(out), Z_OK);
        // Guards the test itself: with a packed file already over the bound, a plain check of the
        // size on disk would refuse it and the count of unpacked bytes would go untested.
        ASSERT_LT(std::filesystem::file_size(file), c.maxFileBytes);
        arthost::SvgParseLimits limits;
        limits.maxFileBytes = c.maxFileBytes;
        limits.maxDepth = c.maxDepth;
        std::string reason;
        xmlDocPtr doc = arthost::parseSvgFile(file.string(), reason, limits);
        if (c.message.empty()) {
            EXPECT_NE(doc, nullptr) << reason;
        } else {
            EXPECT_EQ(doc, nullptr);
            EXPECT_EQ(reason, c.message);
        }
        if (doc) xmlFreeDoc(doc);
    }
}

// libxml2's allocations through a counter: from the limit on, each fails.
size_t gXmlAllocations = 0;
// Globals, because libxml2 takes plain function pointers that carry no context. One count is
// shared by the three functions below, and frees do not lower it, so the limit is on calls made
// and not on memory in use.
size_t gXmlAllocationLimit = 0;
// The count is raised before it is compared, so a limit of 0 fails the very first call and a limit
// of 200 grants 200 calls and fails the 201st.
void* limitedMalloc(size_t n) { return ++gXmlAllocations > gXmlAllocationLimit ? nullptr : std::malloc(n); }
// On refusal the old block is left untouched and still belongs to the caller, as with a realloc
// that fails by itself.
void* limitedRealloc(void* p, size_t n) {
    return ++gXmlAllocations > gXmlAllocationLimit ? nullptr : std::realloc(p, n);
}
char* limitedStrdup(const char* t) {
    return ++gXmlAllocations > gXmlAllocationLimit ? nullptr : ::strdup(t);  // NOLINT: libxml2 frees it with free
}

// A document libxml2 cannot hold is out of memory, not a file that cannot be
// read: the reader's caller tells the user so.
TEST_F(SvgLimits, LibxmlRunningOutOfMemoryIsNotEnoughMemoryNotAnUnreadableFile) {
    const auto file = dir_ / "grid.svg";
    {
        // The inner block closes the stream, so the whole grid is on disk before it is read.
        std::ofstream out(file);
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n";
        // The number of paths matters: reading the file must take more than 5000 allocations, or
        // the largest limit below would never be reached.
        for (int i = 0; i < 2000; ++i) out << "<path d=\"M " << i % 900 << " 10 l 5 0 0 5 z\" stroke=\"black\"/>\n";
        out << "</svg>\n";
    }
    xmlFreeFunc savedFree;
    xmlMallocFunc savedMalloc;
    xmlReallocFunc savedRealloc;
    xmlStrdupFunc savedStrdup;
    // libxml2's allocators are global to the process, so the current ones are kept here to be put
    // back after each round.
    ASSERT_EQ(xmlMemGet(&savedFree, &savedMalloc, &savedRealloc, &savedStrdup), 0);
    // The limits make memory run out at different stages: at the first allocation, early on, and
    // after thousands have succeeded.
    for (size_t limit : {size_t{0}, size_t{200}, size_t{5000}}) {
        SCOPED_TRACE(limit);
        gXmlAllocations = 0;
        gXmlAllocationLimit = limit;
        ASSERT_EQ(xmlMemSetup(std::free, limitedMalloc, limitedRealloc, limitedStrdup), 0);
        std::string error;
        bool outOfMemory = false;
        try {
            // The result is ignored on purpose. A normal return, even with a reason in error,
            // leaves outOfMemory false and fails the check below, which then prints that reason.
            arthost::readSvgDocument(file.string(), error);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        // Restored before the check and before the next round, so that neither the final read nor
        // later tests run with the failing allocators.
        xmlMemSetup(savedFree, savedMalloc, savedRealloc, savedStrdup);
        EXPECT_TRUE(outOfMemory) << error;
    }
    // With memory enough, the same file reads.
    std::string error;
    EXPECT_TRUE(arthost::readSvgDocument(file.string(), error)) << error;
}

TEST_F(SvgLimits, WhatTheLiftedGuardsWouldLetThroughStopsWithItsLineAndSize) {
    const std::string d = longPathData(360'000);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    std::string deep;
    // With the root and the path these 300 groups nest 302 deep, past the bound of 256 that stays
    // at its default here.
    for (int i = 0; i < 300; ++i) deep += "<g>";
    deep += "<path d=\"M 0 0 L 1 1\"/>";
    for (int i = 0; i < 300; ++i) deep += "</g>";
    // Each case isolates one bound. The dtd case allows values of 100000000 bytes, so the 10000000
    // in its message is not the caller's limit. The value case sets 10050000, just under the
    // 10080005 bytes of the path data. The depth case puts a comment of over 10 MB before the
    // groups, so the nesting is still bounded in a document that large.
    struct Case {
        const char* name;
        std::string text;
        size_t maxValueBytes;
        std::string message;
    } cases[] = {
        // A DTD may declare entities that expand without end: libxml2's guards stay.
        {"dtd",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY e \"x\"> ]>\n" + svg + "<path d=\"" + d + "\"/>\n</svg>\n",
         100'000'000, "line 4: an attribute value is longer than 10000000 bytes"},
        {"value", svg + "<g>\n<path d=\"" + d + "\"/></g>\n</svg>\n", 10'050'000,
         "line 3: the d attribute of a path element is " + std::to_string(d.size()) +
             " bytes long; the host reads values of up to 10050000 bytes"},
        {"depth", svg + "<!-- " + std::string(10'100'000, 'x') + " -->\n" + deep + "</svg>\n", 100'000'000,
         "line 3: elements are nested more than 256 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir_ / (std::string(c.name) + ".svg");
        std::ofstream(file) << c.text;
        arthost::SvgParseLimits limits;
        limits.maxValueBytes = c.maxValueBytes;
        std::string reason;
        xmlDocPtr doc = arthost::parseSvgFile(file.string(), reason, limits);
        EXPECT_EQ(doc, nullptr);
        if (doc) xmlFreeDoc(doc);
        EXPECT_NE(reason.find(c.message), std::string::npos) << reason;
    }
    // The reader says so, naming the file.
    std::string error;
    // Reads the file the loop left behind, this time through the reader and with its default
    // limits.
    EXPECT_FALSE(arthost::readSvgDocument((dir_ / "dtd.svg").string(), error));
    // rfind with position 0 matches only at the very start, so a result of 0 means that the
    // message begins with this text.
    EXPECT_EQ(error.rfind("cannot open " + (dir_ / "dtd.svg").string() + ": line 4: an attribute value is longer", 0),
              0u)
        << error;
}

// An element made without the attributes its reader does not ask for still has
// each of them measured, as made, with the same reason.
TEST_F(SvgLimits, AValueOverTheBoundIsToldAlsoWhereItsAttributeIsNotMade) {
    // The path data is 10080005 bytes against a bound of 10050000. The short d of the first path
    // on the same line must not be the one reported.
    const std::string d = longPathData(360'000);
    const auto file = dir_ / "value.svg";
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n<path id=\"p\" d=\"M 0 0\"/>"
                        << "<path stroke=\"red\" d=\"" << d << "\" fill=\"none\"/></g>\n</svg>\n";
    // A handler that asks for lean elements throughout and keeps none of their attributes, so the
    // long d is never wanted by anyone. The bound must hold even so.
    struct Lean : arthost::SvgStreamHandler {
        bool start(xmlNode*) override { return false; }
        void end(xmlNode*) override {}
        bool lean(const xmlChar*, const xmlChar*, int, const xmlChar**) override { return true; }
        bool leanKeeps(const xmlChar*) override { return false; }
    } lean;
    arthost::SvgParseLimits limits;
    limits.maxValueBytes = 10'050'000;
    std::string whole, leaned;
    EXPECT_EQ(arthost::parseSvgFile(file.string(), whole, limits), nullptr);
    EXPECT_FALSE(arthost::streamSvgFile(file.string(), lean, leaned, limits));
    // The tree parser's reason is checked word for word first; the streaming one is then compared
    // with it, so the two ways of reading cannot drift apart in what they tell the user.
    EXPECT_EQ(whole, "line 3: the d attribute of a path element is " + std::to_string(d.size()) +
                         " bytes long; the host reads values of up to 10050000 bytes");
    EXPECT_EQ(leaned, whole);
}

// The last number in the text is the flags, after four components for cmyk and three for rgb. The
// lowest int32_t, -2147483648, is still accepted, while 2147483648 is one past the highest and is
// refused.
TEST(SvgData, SpotColourFlagsOutsideTheirIntegerRangeAreNoColour) {
    AICustomColor c{};
    EXPECT_TRUE(arthost::parseCustomColor("cmyk 0 0.5 1 0 1", c));
    EXPECT_EQ(c.flags, 1);
    EXPECT_TRUE(arthost::parseCustomColor("rgb 1 0 0 -2147483648", c));
    EXPECT_EQ(c.flags, std::numeric_limits<int32_t>::min());
    for (const char* text : {"cmyk 0 0.5 1 0 1e30", "rgb 1 0 0 -1e30", "cmyk 0 0 0 1 2147483648"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(arthost::parseCustomColor(text, c));
    }
}

// Symbols each using the one below twice, `levels` deep, the top one used
// once: 2 * 2^levels - 2 objects more once expanded.
std::string DoublingUses(int levels) {
    // The text grows by one symbol a level while its expansion doubles, so a small file can stand
    // for a huge drawing. With levels at 0 the loop does not run and the last use points straight
    // at s0.
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" "
        "height=\"100\"><defs>"
        "<symbol id=\"s0\"><path d=\"M 0 0 L 1 1\" stroke=\"black\"/></symbol>";
    for (int i = 1; i <= levels; ++i)
        svg += "<symbol id=\"s" + std::to_string(i) + "\"><use xlink:href=\"#s" + std::to_string(i - 1) +
               "\"/><use xlink:href=\"#s" + std::to_string(i - 1) + "\" x=\"1\"/></symbol>";
    return svg + "</defs><use xlink:href=\"#s" + std::to_string(levels) + "\"/></svg>\n";
}

// What the <use> elements expand to is counted before anything expands them,
// and a document past the bound is refused with the bound.
TEST_F(SvgLimits, UsesThatExpandPastTheBoundAreRefusedBeforeTheyExpand) {
    // The bounds are met exactly and then missed by one. For two levels, 10 fits the 2 uses in s2,
    // the 4 uses reached in s1 and the 4 paths at the bottom: 2 + 4 + 4. Three uses of a symbol
    // holding one path come to 3. Thirty levels would mean 2^30 paths, over a billion, so that
    // case can finish only if the refusal comes before any expansion.
    struct Case {
        const char* name;
        std::string svg;
        uint64_t bound;
        bool reads;
    } cases[] = {
        {"two levels, to the bound", DoublingUses(2), 10, true},
        {"two levels, one past the bound", DoublingUses(2), 9, false},
        {"one symbol used often, to the bound",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><defs><symbol "
         "id=\"a\"><path d=\"M 0 0 L 1 1\"/></symbol></defs>" +
             std::string("<use xlink:href=\"#a\"/><use xlink:href=\"#a\"/><use xlink:href=\"#a\"/></svg>\n"),
         3, true},
        {"one symbol used often, past the bound",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><defs><symbol "
         "id=\"a\"><path d=\"M 0 0 L 1 1\"/></symbol></defs>" +
             std::string("<use xlink:href=\"#a\"/><use xlink:href=\"#a\"/><use xlink:href=\"#a\"/></svg>\n"),
         2, false},
        {"thirty levels, the host's bound", DoublingUses(30), arthost::SvgParseLimits{}.maxUseExpansion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir_ / "uses.svg";
        std::ofstream(file) << c.svg;
        arthost::SvgParseLimits limits;
        limits.maxUseExpansion = c.bound;
        std::string error;
        const std::unique_ptr<Document> doc = arthost::readSvgDocument(file.string(), error, limits);
        EXPECT_EQ(doc != nullptr, c.reads) << error;
        if (!c.reads) {
            // The bound appears twice in the message, once as what was passed and once as what the
            // host accepts; the true total is not given.
            EXPECT_EQ(error, "cannot open " + file.string() + ": its <use> elements expand to more than " +
                                 std::to_string(c.bound) +
                                 " objects; the host reads documents whose <use> elements expand to up to " +
                                 std::to_string(c.bound));
        }
    }
}

// Builds the bad path directly in memory, because the SVG reader refuses such numbers and could
// not supply one.
TEST(HostSave, ADocumentWithANumberThatIsNotFiniteIsNotSaved) {
    trvtest::TempDir dir;
    arthost::Host host;
    host.newDocument(100, 100);
    Document* doc = host.document();
    ArtRecord* path = doc->newArt(kPathArt);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the horizontal coordinate of the second segment is bad, so a check that looked at the
    // first segment or at v alone would miss it.
    path->d.segmentsForWrite() = std::vector<AIPathSegment>{AIPathSegment{{0, 0}, {0, 0}, {0, 0}, 1},
                                                            AIPathSegment{{nan, 80}, {nan, 80}, {nan, 80}, 1}};
    ASSERT_TRUE(doc->placeArt(path, kPlaceInsideOnTop, doc->layers().front()->d.root));
    std::string error;
    const auto file = dir / "out.svg";
    EXPECT_FALSE(host.saveDocument(file, error));
    EXPECT_NE(error.find("not a finite number"), std::string::npos) << error;
    // A refused save must leave nothing behind under the target name, not even a partly written
    // file.
    EXPECT_FALSE(std::filesystem::exists(file));

    // The refused save must leave the document usable: the same path is mended in place by
    // replacing its second segment, and nothing else changes. The save that follows then shows
    // that the one number was the cause.
    path->d.segmentsForWrite().edit()[1] = AIPathSegment{{50, 80}, {50, 80}, {50, 80}, 1};
    EXPECT_TRUE(host.saveDocument(file, error)) << error;
    // Opening the saved file closes the circle: what the host writes, it can also read.
    EXPECT_TRUE(host.openDocument(file, error)) << error;
}

}  // namespace
