// The XML document store: what it accepts, the exact bytes it writes, the
// element operations, and that a failed save leaves the old file as it was.
#include "conditions/DOMTree.h"

#include "ConditionsFixture.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

using condtest::ReadBytes;
using condtest::WriteBytes;
namespace fs = std::filesystem;

const std::string kBOM = "\xEF\xBB\xBF";
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A root holding elements `levels` deep in all, the root's level included.
std::string Nested(std::size_t levels) {
    // The root counts as the first level, so both loops start at 1: Nested(3) gives R holding A
    // holding A holding "x", and Nested(1) is the root alone with its text.
    std::string text = kDecl + "\r<R version=\"5.00\">";
    for (std::size_t i = 1; i < levels; ++i) text += "<A>";
    text += "x";
    for (std::size_t i = 1; i < levels; ++i) text += "</A>";
    return text + "</R>\r";
}

class DOMTreeTest : public condtest::ConditionsTest {
  protected:
    // Each call takes the next number for its file name, so a test that loads several texts never
    // writes over an earlier one.
    fs::path File(const std::string& content) {
        const fs::path p = home_->path() / ("doc" + std::to_string(counter_++) + ".xml");
        WriteBytes(p, content);
        return p;
    }
    // Initialize comes first because Load on a tree that was not initialized answers
    // kDOMNotInitializedErr, and because one tree_ serves many loads in a loop. The temporary path
    // lives until the full expression ends, so the pointer stays valid during Load.
    int32_t LoadText(const std::string& content) {
        tree_.Initialize();
        return tree_.Load(File(content).c_str());
    }
    // EXPECT is used here because ASSERT returns without a value and cannot stand in a function
    // that returns one. The same holds for Saved.
    DOMElement Root() {
        DOMElement root = nullptr;
        EXPECT_EQ(0, tree_.GetDocumentElement(&root));
        return root;
    }
    // Serializes to memory only. The number becomes the root's version attribute with two
    // decimals: 5 is written as "5.00" and 1 as "1.00".
    std::string Saved(int32_t version = 5) {
        std::string out;
        EXPECT_EQ(0, tree_.Serialize(version, out));
        return out;
    }
    DOMTree tree_;
    int counter_ = 0;
};

TEST_F(DOMTreeTest, EveryLineEndLoads) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string e = end;
        // The line end is reported as a number, since the character itself would not show in the
        // message: 10 for LF, 13 for both CR LF and CR.
        ASSERT_EQ(0, LoadText(kDecl + e + "<R version=\"5.00\">" + e + "\t<A>one</A>" + e + "</R>" + e)) << int(end[0]);
        EXPECT_EQ("one", DOMTree::FirstChild(Root(), "A")->value.Text());
    }
}

TEST_F(DOMTreeTest, RefusedFilesLeaveTheTreeEmpty) {
    // Several texts hold a well-formed <A> before the fault, so a reader that kept what it had
    // read so far would be noticed. The two nested cases differ in purpose: one sits just past the
    // limit, the other is deep enough to exhaust the stack of a recursive reader that checked the
    // depth too late.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"one line without a line end", kDecl + "<R version=\"5.00\"></R>"},
        {"no declaration", "<R version=\"5.00\">\r</R>\r"},
        {"not XML", "hello\rworld\r"},
        {"truncated", kDecl + "\r<R version=\"5.00\">\r\t<A>one</A>\r\t<B>tw"},
        {"unclosed root", kDecl + "\r<R version=\"5.00\">\r\t<A>one</A>\r"},
        {"mismatched close", kDecl + "\r<R version=\"5.00\">\r\t<A>one</B>\r</R>\r"},
        {"attribute below the root", kDecl + "\r<R version=\"5.00\">\r\t<A x=\"1\">one</A>\r</R>\r"},
        {"a second root", kDecl + "\r<R version=\"5.00\"></R>\r<S></S>\r"},
        {"no root", kDecl + "\r"},
        {"root without a version", kDecl + "\r<R>\r</R>\r"},
        {"version without a number", kDecl + "\r<R version=\"new\">\r</R>\r"},
        {"text beyond its limit", kDecl + "\r<R version=\"5.00\"><A>" + std::string(520, 'x') + "</A></R>\r"},
        {"tag beyond its limit",
         kDecl + "\r<R version=\"5.00\"><" + std::string(128, 'T') + "></" + std::string(128, 'T') + "></R>\r"},
        {"nested one level past the limit", Nested(kDOMDepthLimit + 1)},
        {"nested 100,000 deep", Nested(100000)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kXMLFileReadingErr, LoadText(c.text)) << c.what;
        DOMElement root = nullptr;
        // A refused load must leave no root behind, not merely report the error.
        EXPECT_EQ(kDOMNullElementErr, tree_.GetDocumentElement(&root)) << c.what;
    }
    tree_.Initialize();
    EXPECT_EQ(kXMLFileReadingErr, tree_.Load((home_->path() / "missing.xml").c_str()));
    DOMTree fresh;
    // The same missing file gives a different answer on a tree that was never initialized, so that
    // state is reported ahead of the missing file.
    EXPECT_EQ(kDOMNotInitializedErr, fresh.Load((home_->path() / "missing.xml").c_str()));
}

TEST_F(DOMTreeTest, NestedToTheLimitLoadsAndSavesBack) {
    // The deepest nesting accepted, the counterpart of the kDOMDepthLimit + 1 case above. The
    // first save is compared with the second and not with the input, because saving adds the byte
    // order mark and its own layout.
    ASSERT_EQ(0, LoadText(Nested(kDOMDepthLimit)));
    const std::string once = Saved();
    ASSERT_EQ(0, LoadText(once));
    EXPECT_EQ(once, Saved());
}

TEST_F(DOMTreeTest, ByteOrderMarkAndVersions) {
    ASSERT_EQ(0, LoadText(kBOM + kDecl + "\r<R version=\"5.00\">\r</R>\r"));
    // Loading sets the global gFileVersion to the whole number in the root's version. "12.00"
    // checks that both digits before the point are taken.
    EXPECT_EQ(5, gFileVersion);
    ASSERT_EQ(0, LoadText(kDecl + "\r<R version=\"12.00\">\r</R>\r"));
    EXPECT_EQ(12, gFileVersion);
    long v = 0;
    EXPECT_EQ(0, tree_.SetAttribute(Root(), "version", 3));
    // The attribute name plays no part in the answer: "anything" is not on the root, yet the call
    // succeeds and gives the file's version.
    EXPECT_EQ(0, tree_.GetAttribute(Root(), "anything", &v));
    EXPECT_EQ(12, v);  // the loaded file's, whatever was set
}

TEST_F(DOMTreeTest, WritesTheExactForm) {
    tree_.Initialize();
    DOMElement root = nullptr, c = nullptr, p = nullptr;
    ASSERT_EQ(0, tree_.CreateDocElement("VRCutConditionList", &root));
    // CutCondition gets children below, so its own text is dropped on writing. Condition is
    // likewise opened up by its children, while Empty has neither text nor children and stays on
    // one line.
    tree_.AppendChildByText(root, "CutCondition", "inner texts are not written", &c);
    tree_.AppendChildByText(c, "Name", "Paper", nullptr);
    tree_.AppendChildByText(c, "Condition", "", &p);
    tree_.AppendChildByText(p, "Tool", "<kToolText>", nullptr);
    tree_.AppendChildByText(p, "Empty", "", nullptr);
    tree_.AppendChildByText(root, "Last", "x", nullptr);
    // The form being pinned: byte order mark, declaration, CR line ends, one tab per level below
    // the root. A leaf stands on one line, and an element with children has its closing tag on a
    // line of its own at its own depth.
    EXPECT_EQ(kBOM + kDecl +
                  "\r<VRCutConditionList version=\"5.00\">\r\t<CutCondition>\r\t\t<Name>Paper</Name>\r"
                  "\t\t<Condition>\r\t\t\t<Tool>&lt;kToolText&gt;</Tool>\r\t\t\t<Empty></Empty>\r"
                  "\t\t</Condition>\r\t</CutCondition>\r\t<Last>x</Last>\r</VRCutConditionList>\r",
              Saved());
    // A root without children opens and closes on the same line. The null second argument shows
    // that a caller need not take the new element.
    DOMTree lone;
    lone.Initialize();
    lone.CreateDocElement("CutConditionList", nullptr);
    std::string out;
    lone.Serialize(1, out);
    EXPECT_EQ(kBOM + kDecl + "\r<CutConditionList version=\"1.00\"></CutConditionList>\r", out);
}

TEST_F(DOMTreeTest, TextsWithXmlSpecialsRoundTrip) {
    // "&lt;kept&gt;" is the awkward one: its ampersands must be escaped on saving, or it would
    // load as "<kept>", just as an escaped <kTag> in a file loads with real brackets.
    const char* const texts[] = {"<kMediaUpCutText>", "A & B",      "a<b",    "x > y", "<a<b>",
                                 "&lt;kept&gt;",      "  spaced  ", "Caf\x8E"};  // Mac Roman e-acute
    tree_.Initialize();
    DOMElement root = nullptr;
    tree_.CreateDocElement("R", &root);
    for (const char* t : texts) {
        DOMElement e = nullptr;
        tree_.AppendChildByText(root, "T", "", &e);
        e->value.SetText(t);  // stored as given, not through the bracket rule
    }
    const fs::path p = home_->path() / "specials.xml";
    ASSERT_EQ(0, tree_.Save(5, p.c_str()));
    // Needs xmllint on the path. An outside parser judges the file, so a mistake shared by Save
    // and Load cannot hide in the round trip.
    EXPECT_EQ(0, std::system(("xmllint --noout '" + p.string() + "'").c_str()));
    DOMTree back;
    back.Initialize();
    ASSERT_EQ(0, back.Load(p.c_str()));
    DOMElement r = nullptr;
    back.GetDocumentElement(&r);
    // Fatal, because the loop below indexes the children by the position in texts.
    ASSERT_EQ(std::size(texts), r->children.size());
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const std::string expected = std::string(texts[i]) == "&lt;kept&gt;" ? "&lt;kept&gt;" : texts[i];
        EXPECT_EQ(expected, r->children[i]->value.Text()) << i;
    }
    // The stored byte 8E becomes C3 A9 in the file, and the loop above has shown it coming back as
    // 8E, so the conversion is checked both ways.
    EXPECT_NE(std::string::npos, ReadBytes(p).find("Caf\xC3\xA9"));  // UTF-8 in the file
}

TEST_F(DOMTreeTest, BracketTextsAndSeveralElementsOnALine) {
    ASSERT_EQ(0, LoadText(kDecl + "\r<R version=\"5.00\"><A>&lt;kTag&gt;</A><B>b</B></R>\r"));
    EXPECT_EQ("<kTag>", DOMTree::FirstChild(Root(), "A")->value.Text());
    EXPECT_EQ("b", DOMTree::FirstChild(Root(), "B")->value.Text());
    DOMElement a = DOMTree::FirstChild(Root(), "A");
    // UpdateElementText applies the bracket rule, turning the escaped form into real brackets,
    // whereas SetText on the value keeps what it is given.
    tree_.UpdateElementText(a, "&lt;kOther&gt;");
    EXPECT_EQ("<kOther>", a->value.Text());
}

TEST_F(DOMTreeTest, ElementOperations) {
    tree_.Initialize();
    DOMElement root = nullptr, a = nullptr, b = nullptr, c = nullptr, out = nullptr;
    tree_.CreateDocElement("R", &root);
    tree_.AppendChildByText(root, "E", "a", &a);
    tree_.AppendChildByText(root, "E", "b", &b);
    tree_.AppendChildByText(root, "E", "c", &c);
    // Reads root->children anew at each call, so every check below sees the order left by the
    // operation just before it.
    auto order = [&] {
        std::string s;
        for (const auto& e : root->children) s += e->value.Text();
        return s;
    };
    int32_t count = 0;
    tree_.GetElementCount(root, "E", &count);
    EXPECT_EQ(3, count);
    // Positions count from 0, so with three elements 3 is the first one past the end.
    EXPECT_EQ(kDOMNotFoundErr, tree_.GetNthElement(root, "E", 3, &out));
    EXPECT_EQ(0, tree_.MoveElement(b, b, &out));
    EXPECT_EQ("abc", order());
    EXPECT_EQ(0, tree_.MoveElement(b, a, &out));  // already its previous sibling
    EXPECT_EQ("abc", order());
    // The second argument is moved to stand directly before the first: c goes before a, and "abc"
    // becomes "cab". InsertElement below places its new element before the given one in the same
    // way.
    EXPECT_EQ(0, tree_.MoveElement(a, c, &out));
    EXPECT_EQ("cab", order());
    EXPECT_EQ(0, tree_.CloneNodeInfo(b));  // the last child: its copy becomes the last
    EXPECT_EQ("cabb", order());
    EXPECT_EQ(0, tree_.InsertElement(a, "E", "x", &out));
    EXPECT_EQ("cxabb", order());
    EXPECT_EQ(0, tree_.DeleteElement(out));
    EXPECT_EQ("cabb", order());
    EXPECT_EQ(kDOMNullElementErr, tree_.DeleteElement(nullptr));

    char small[4];
    a->value.SetText("longer than four");
    EXPECT_EQ(0, tree_.GetElementText(a, small, sizeof small));
    EXPECT_STREQ("lon", small);  // the size bounds the copy

    DOMTree other;
    other.Initialize();
    DOMElement otherRoot = nullptr, moved = nullptr;
    other.CreateDocElement("O", &otherRoot);
    tree_.AppendChildByText(a, "Child", "k", nullptr);
    // Appending to another tree moves the element and does not copy it: a leaves tree_, whose
    // order drops to "cbb", and its child "k" goes along with it.
    EXPECT_EQ(0, other.AppendChildByElement(otherRoot, a, &moved));
    EXPECT_EQ("cbb", order());
    ASSERT_EQ(1u, otherRoot->children.size());
    EXPECT_EQ("k", DOMTree::FirstChild(otherRoot->children[0].get(), "Child")->value.Text());
}

TEST_F(DOMTreeTest, FailedSaveLeavesTheOldFileAsItWas) {
    const fs::path folder = home_->path() / "locked";
    fs::create_directories(folder);
    const fs::path p = folder / "CurrentVRCutCondition.xml";
    const std::string old = kBOM + kDecl + "\r<R version=\"5.00\"><A>old</A></R>\r";
    WriteBytes(p, old);
    tree_.Initialize();
    tree_.CreateDocElement("R", nullptr);
    ::chmod(home_->path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    // The folder allows no new entries, but root would pass over the permission bits, so the save
    // has to run unprivileged. The result is kept in a variable so that the folder is writable
    // again before any check.
    const bool refused = trvtest::HoldsUnprivileged([&] { return tree_.Save(5, p.c_str()) == kQVXMLWriteErr; });
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(refused);
    EXPECT_EQ(old, ReadBytes(p));
    // The old file is the only entry, so the failed save left no stray file beside it.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace
