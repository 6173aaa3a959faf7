// Condition files of every version: each fixture and shipped default
// round-trips exactly, old versions load with their upgrades (per field), and
// imports rename colliding conditions without touching existing ones.
#include "conditions/ConditionFileVersion.h"

#include "ConditionsFixture.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/MediaFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using condtest::Fixture;
using condtest::ReadBytes;
namespace fs = std::filesystem;

// Every condition as text: name, level-1 items and every pass's items, in order.
std::string Dump(int16_t type) {
    std::string out;
    DOMTree* doc = GetConditionDocument(type);
    DOMElement root = nullptr;
    if (!doc || doc->GetDocumentElement(&root) != 0) return "<none>";
    // A std::function, because the lambda has to call itself by name; a lambda stored in an auto
    // variable couldn't.
    std::function<void(DOMElement, int)> walk = [&](DOMElement e, int depth) {
        out += std::string(depth, ' ') + e->value.Tag() + "=" + (e->children.empty() ? e->value.Text() : "") + "\n";
        for (const auto& c : e->children) walk(c.get(), depth + 1);
    };
    walk(root, 0);
    return out;
}

// The condition n and the pass m count from 0. The return code is not looked at: "<missing>" stays
// in the buffer if the lookup writes nothing, and the comparison then shows it.
std::string PassItem(int16_t type, int32_t n, int32_t m, const char* tag) {
    char text[256] = "<missing>";
    GetTagValue(type, n, m, 2, tag, text);
    return text;
}

// Returns -1 when the condition or the pass doesn't exist, so that can't be taken for a pass
// without the item, which gives 0. The type must have a document, because the pointer is used
// unchecked.
int CountInPass(int16_t type, int32_t n, int32_t m, const char* tag) {
    DOMTree* doc = GetConditionDocument(type);
    DOMElement root = nullptr, c = nullptr, p = nullptr;
    doc->GetDocumentElement(&root);
    // A result other than 0 means not found. The second lookup runs only if the first one set c.
    if (doc->GetNthElement(root, "CutCondition", n, &c) || doc->GetNthElement(c, "Condition", m, &p)) return -1;
    int32_t count = 0;
    doc->GetElementCount(p, tag, &count);
    return count;
}

// One file with the three values that UseType needs before it can be loaded.
struct RoundTrip {
    const char* file;  // fixture name, or a path below data/plugin/Media
    int16_t type, dialog, version;
};

// Shipped defaults and older fixtures together. The "Media/" prefix does two jobs: it selects the
// folder in Source, and it asks the round-trip test for equality with the file itself.
const RoundTrip kFiles[] = {
    {"Media/DefaultVRCutCondition.xml", 0, 0, 5},
    {"Media/DefaultVR4CutCondition.xml", 5, 5, 5},
    {"Media/DefaultPZNCutCondition.xml", 4, 4, 5},
    {"Media/DefaultKTWCutCutCondition.xml", 16, 16, 5},
    {"Media/DefaultKTWPCutCondition.xml", 15, 15, 2},
    {"Media/DefaultDKTCutCondition.xml", 13, 13, 5},
    {"Media/DefaultBOSWCutCondition.xml", 11, 11, 5},
    {"vr-v4.xml", 0, 0, 5},
    {"kt-v1.xml", 1, 1, 5},
    {"kt-v2.xml", 1, 1, 5},
    {"dkt-v2.xml", 13, 13, 5},
    {"ktwcut-v2.xml", 16, 16, 5},
    {"ktwcut-v1-seven.xml", 16, 16, 5},
    {"vr4-oldfamily.xml", 5, 5, 5},
    {"kt6cut-ktroot-v2.xml", 2, 2, 5},
};

class ConditionFileTest : public condtest::ConditionsTest {
  protected:
    // Searching backwards from position 0 can match at the start alone, so this tests for the
    // prefix.
    fs::path Source(const RoundTrip& r) {
        const std::string f = r.file;
        return f.rfind("Media/", 0) == 0 ? PluginFolder() / f : Fixture(f);
    }
};

// Loads a file, writes it, loads the result and writes again. Equal dumps show that the content
// survives, and equal bytes show that the output is stable.
TEST_F(ConditionFileTest, EveryFileRoundTripsExactly) {
    for (const RoundTrip& r : kFiles) {
        SCOPED_TRACE(r.file);
        UseType(r.type, r.dialog, r.version);
        ASSERT_EQ(0, ReadDOMTreeFromXMLFile(r.type, Source(r).c_str()));
        // Taken after loading, so it already contains the upgrades of an old file.
        const std::string loaded = Dump(r.type);
        // Two empty documents would also be equal, so there must be something to compare.
        ASSERT_GT(GetCutConditionCount(r.type), 0);
        const fs::path first = home_->path() / "first.xml", second = home_->path() / "second.xml";
        ASSERT_EQ(0, WriteDOMTree2XMLFile(r.type, first.c_str()));
        // Lets an outside parser judge whether the output is well-formed. The machine needs
        // xmllint, and the quotes protect a path with spaces.
        EXPECT_EQ(0, std::system(("xmllint --noout '" + first.string() + "'").c_str()));
        ASSERT_EQ(0, ReadDOMTreeFromXMLFile(r.type, first.c_str()));
        EXPECT_EQ(loaded, Dump(r.type));  // nothing lost, nothing upgraded twice
        ASSERT_EQ(0, WriteDOMTree2XMLFile(r.type, second.c_str()));
        EXPECT_EQ(ReadBytes(first), ReadBytes(second));
        // A shipped default must come out byte for byte as it went in. The older fixtures can't,
        // since loading changes them.
        if (std::string(r.file).rfind("Media/", 0) == 0) {
            EXPECT_EQ(ReadBytes(Source(r)), ReadBytes(first));
        }
    }
}

TEST_F(ConditionFileTest, RollCutterVersion4GainsPerforation) {
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(0, Fixture("vr-v4.xml").c_str()));
    // The perforation arrives switched off ("Available=0") with its preset figures, so an old
    // condition gains the item without cutting differently.
    EXPECT_EQ("Available=0,[1][10][0][5.0]", PassItem(0, 1, 1, "PerfCut"));
    EXPECT_EQ(1, CountInPass(0, 0, 0, "PerfCut"));
    // Saved with the model's version, so the next load adds nothing.
    const fs::path p = home_->path() / "v5.xml";
    ASSERT_EQ(0, WriteDOMTree2XMLFile(0, p.c_str()));
    // The version in the root element is what a later load goes by; the file came in as version 4
    // and leaves as 5.00.
    EXPECT_NE(std::string::npos, ReadBytes(p).find("<VRCutConditionList version=\"5.00\">"));
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(0, p.c_str()));
    EXPECT_EQ(1, CountInPass(0, 0, 0, "PerfCut"));
}

// Version 1 gains the divided cut but no perforation. Version 2 has a divided cut already and
// gains the perforation.
TEST_F(ConditionFileTest, CutterVersions1And2) {
    UseType(1, 1, 5);
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(1, Fixture("kt-v1.xml").c_str()));
    EXPECT_EQ("Available=0,[0][30.0][30.0][0][10.0]", PassItem(1, 1, 1, "DivideCut"));
    EXPECT_EQ(0, CountInPass(1, 0, 0, "PerfCut"));
    // Its perforation reads as off rather than failing.
    uint8_t on = 7;
    PerfLineParams params;
    // The call has to succeed without the item and still write the flag. The 7 set before shows
    // that the 0 comes from the call.
    EXPECT_EQ(0, GetPerforationCut("Board", 0, &on, &params));
    EXPECT_EQ(0, on);

    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(1, Fixture("kt-v2.xml").c_str()));
    EXPECT_EQ(1, CountInPass(1, 0, 0, "DivideCut"));
    // The user's own figures are kept. An upgrade that put its presets in their place would give
    // the text expected above for version 1.
    EXPECT_EQ("Available=1,[2][40.0][25.0][1][8.0]", PassItem(1, 0, 0, "DivideCut"));
    EXPECT_EQ("Available=0,[1][10][0][5.0]", PassItem(1, 0, 0, "PerfCut"));
}

// Thickness and pressure are checked in several passes, because the upgrade works on each pass by
// itself: the results 15, 30 and 10 differ from one to the next.
TEST_F(ConditionFileTest, CoatingVersion2) {
    UseType(13, 13, 5);
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(13, Fixture("dkt-v2.xml").c_str()));
    EXPECT_EQ("15", PassItem(13, 0, 0, "CoatingThickness"));
    EXPECT_EQ("0.10", PassItem(13, 0, 0, "AtomizationPress"));
    EXPECT_EQ("30", PassItem(13, 1, 0, "CoatingThickness"));
    EXPECT_EQ("10", PassItem(13, 1, 1, "CoatingThickness"));
}

// The press figures are converted pass by pass, depending on the unit of the pass, and three items
// are checked beside them.
TEST_F(ConditionFileTest, FlatbedVersion2) {
    UseType(16, 16, 5);
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(16, Fixture("ktwcut-v2.xml").c_str()));
    EXPECT_EQ("200", PassItem(16, 0, 0, "Press"));  // unit 1, level 15
    EXPECT_EQ("15", PassItem(16, 0, 1, "Press"));   // unit 0 keeps its value
    EXPECT_EQ("20", PassItem(16, 1, 0, "Press"));
    EXPECT_EQ("1000", PassItem(16, 1, 1, "Press"));
    EXPECT_EQ("40", PassItem(16, 1, 2, "Press"));  // outside the table
    EXPECT_EQ("Available=1,[0.5][1.0][0.4][0.4][0.2][0.1][0.0]", PassItem(16, 0, 0, "Theta"));
    // The second figure equals the converted press of the same pass: 200 here, and 150 in the
    // version-1 file below. The press therefore has to be converted before the flute is made.
    EXPECT_EQ("Available=1,[-0.5][200][45]", PassItem(16, 0, 0, "Flute"));
    EXPECT_EQ("Available=0,[1][10][0][5.0]", PassItem(16, 0, 0, "PerfCut"));
    DOMTree* doc = GetConditionDocument(16);
    DOMElement root = nullptr, c = nullptr, p = nullptr;
    doc->GetDocumentElement(&root);
    doc->GetNthElement(root, "CutCondition", 0, &c);
    doc->GetNthElement(c, "Condition", 0, &p);
    // Collects the tags in file order, which a lookup by name can't show: the flute must stand
    // directly before "VCutType".
    std::vector<std::string> tags;
    for (const auto& e : p->children) tags.push_back(e->value.Tag());
    const auto flute = std::find(tags.begin(), tags.end(), "Flute");
    // An assertion, because the next line steps on from this position and must not start at the
    // end.
    ASSERT_NE(flute, tags.end());
    EXPECT_EQ("VCutType", *(flute + 1));

    // A version-1 file with seven bands only gets the flute.
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(16, Fixture("ktwcut-v1-seven.xml").c_str()));
    // This file is version 1, but its press and its seven bands come through as they are expected
    // for the current version.
    EXPECT_EQ("150", PassItem(16, 0, 0, "Press"));
    EXPECT_EQ("Available=1,[0.5][1.0][0.4][0.4][0.2][0.1][0.0]", PassItem(16, 0, 0, "Theta"));
    EXPECT_EQ("Available=1,[-0.5][150][45]", PassItem(16, 0, 0, "Flute"));
}

// Reading a file of the older family does more than load it: root and tool names are converted,
// and the result is saved to the work folder at once.
TEST_F(ConditionFileTest, OlderFamilyOfType5IsConvertedAndWritten) {
    UseType(5, 5, 5);
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(5, Fixture("vr4-oldfamily.xml").c_str()));
    char root[128];
    GetConditionRootName(5, root, sizeof root);
    DOMElement r = nullptr;
    GetConditionDocument(5)->GetDocumentElement(&r);
    // The document must carry the root name of type 5 after loading, not that of the older family.
    EXPECT_EQ(root, r->value.Tag());
    const char* const tools[] = {"CT4", "CT5", "CT6", "CT7", "CT1"};
    // Five conditions, one for each renamed tool, looked at in their first pass.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tools[i], PassItem(5, i, 0, "Tool")) << i;
    EXPECT_EQ("PIN", PassItem(5, 0, 1, "Tool"));  // only the first pass is renamed
    // In memory the perforation is there; the checks below show that the saved file lacks it.
    EXPECT_EQ(1, CountInPass(5, 0, 0, "PerfCut"));
    // The user's file was written before the perforation item was added in memory.
    const std::string written = ReadBytes(WorkFolder() / "CurrentVR4CutCondition.xml");
    EXPECT_NE(std::string::npos, written.find("<VR4CutConditionList version=\"5.00\">"));
    EXPECT_NE(std::string::npos, written.find("<Tool>CT4</Tool>"));
    EXPECT_EQ(std::string::npos, written.find("PerfCut"));
}

// Imports the same file that is already loaded, so each name collides and each imported condition
// needs a new one.
TEST_F(ConditionFileTest, ImportRenamesCollisionsAndKeepsExisting) {
    UseType(0, 0, 5);
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(0, (PluginFolder() / "Media/DefaultVRCutCondition.xml").c_str()));
    const std::string before = Dump(0);
    const int32_t count = GetCutConditionCount(0);
    ASSERT_EQ(0, ImportDOMTree(0, (PluginFolder() / "Media/DefaultVRCutCondition.xml").c_str()));
    // Collisions are added under another name, not merged or skipped, so the count doubles.
    ASSERT_EQ(2 * count, GetCutConditionCount(0));
    // The new dump has to begin with the old one, apart from its last characters: imported
    // conditions go to the end and leave those before them alone.
    EXPECT_EQ(0, Dump(0).compare(0, before.size() - std::string("</VRCutConditionList>\n").size(), before, 0,
                                 before.size() - std::string("</VRCutConditionList>\n").size()));
    char name[256];
    // The first imported condition has the index count, the last one 2 * count - 1.
    EXPECT_STREQ("Vinyl-1", GetCutConditionName(0, count, name, sizeof name));
    EXPECT_STREQ("Stencil Dash-1", GetCutConditionName(0, 2 * count - 1, name, sizeof name));
    for (int32_t i = 0; i < count; ++i) {
        char original[256];
        GetCutConditionName(0, i, original, sizeof original);
        // The import keeps the order, so the copy of condition i is found at count + i.
        EXPECT_EQ(std::string(original) + "-1", GetCutConditionName(0, count + i, name, sizeof name));
    }
    // An older file's conditions get the perforation item as they come in.
    ASSERT_EQ(0, ImportDOMTree(0, Fixture("vr-v4.xml").c_str()));
    // After the first import the list holds 2 * count conditions, so this is the first one from
    // the older file.
    EXPECT_EQ(1, CountInPass(0, 2 * count, 0, "PerfCut"));
}

// A colliding name near the 64-byte limit is cut to make room for its
// number, and keeps every byte up to the limit.
TEST_F(ConditionFileTest, ImportRenamesANameNearTheLimitToExactlyTheLimit) {
    UseType(0, 0, 5);
    const std::string file = ReadBytes(PluginFolder() / "Media/DefaultVRCutCondition.xml");
    const std::size_t at = file.find("<Name>Vinyl</Name>");
    ASSERT_NE(std::string::npos, at);
    // 64 different characters, as many as the limit allows, so a name cut at the wrong place can't
    // look right.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+=";
    // The suffix "-1" takes 2 bytes. Lengths 61 and 62 become 63 and 64 and fit uncut; 63 and 64
    // are first cut to 62 and also end at 64.
    const struct {
        std::size_t length;
        std::string renamed;
    } cases[] = {
        {61, letters.substr(0, 61) + "-1"},
        {62, letters.substr(0, 62) + "-1"},
        {63, letters.substr(0, 62) + "-1"},
        {64, letters.substr(0, 62) + "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Starts from the unchanged text in each round, because the position found above holds for
        // that text alone.
        std::string changed = file;
        changed.replace(at, std::string("<Name>Vinyl</Name>").size(),
                        "<Name>" + letters.substr(0, c.length) + "</Name>");
        const fs::path source = home_->path() / "long-name.xml";
        condtest::WriteBytes(source, changed);
        ASSERT_EQ(0, ReadDOMTreeFromXMLFile(0, source.c_str()));
        const int32_t count = GetCutConditionCount(0);
        // Importing the file just loaded makes the long name collide with itself.
        ASSERT_EQ(0, ImportDOMTree(0, source.c_str()));
        char name[256];
        // The condition that was there first keeps its full name, even at 64 bytes; the cut
        // applies to the newcomer.
        EXPECT_EQ(letters.substr(0, c.length), GetCutConditionName(0, 0, name, sizeof name));
        EXPECT_EQ(c.renamed, GetCutConditionName(0, count, name, sizeof name));
    }
}

// Three ways to fail with three codes: the root of another type, a file that isn't there, and a
// type without a document.
TEST_F(ConditionFileTest, ImportOfAnotherTypeFailsAndChangesNothing) {
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(0, (PluginFolder() / "Media/DefaultVRCutCondition.xml").c_str()));
    const std::string before = Dump(0);
    EXPECT_EQ(kQVCutConditionFormatErr,
              ImportDOMTree(0, (PluginFolder() / "Media/DefaultBOSWCutCondition.xml").c_str()));
    EXPECT_EQ(kXMLFileReadingErr, ImportDOMTree(0, (home_->path() / "missing.xml").c_str()));
    // Compared after both failures, so neither may leave a partly imported condition behind.
    EXPECT_EQ(before, Dump(0));
    // Makes sure that type 3 has no document. Importing needs an existing one to add to and
    // doesn't create it.
    DeleteDOMTree(3);
    EXPECT_EQ(kDOMNotFoundErr, ImportDOMTree(3, (PluginFolder() / "Media/DefaultVRCutCondition.xml").c_str()));
}

// Loading and importing have to accept the old root alike, so the same file goes through both.
TEST_F(ConditionFileTest, TypeTwoAcceptsTheOldRoot) {
    UseType(2, 2, 5);
    ASSERT_EQ(0, ReadDOMTreeFromXMLFile(2, Fixture("kt6cut-ktroot-v2.xml").c_str()));
    ASSERT_EQ(0, ImportDOMTree(2, Fixture("kt6cut-ktroot-v2.xml").c_str()));
    char name[256];
    // The file holds one condition, so the imported copy is at index 1.
    EXPECT_STREQ("Mill A-1", GetCutConditionName(2, 1, name, sizeof name));
    // The imported condition has the same preset divided cut that a version-1 cutter file gets on
    // loading.
    EXPECT_EQ("Available=0,[0][30.0][30.0][0][10.0]", PassItem(2, 1, 0, "DivideCut"));
}

// After a failed load the type has no document at all rather than an empty or partial one, and the
// calls that need one have to cope with that.
TEST_F(ConditionFileTest, FailedLoadLeavesNoDocument) {
    const fs::path bad = home_->path() / "bad.xml";
    condtest::WriteBytes(bad, "not xml at all\n");
    EXPECT_EQ(kXMLFileReadingErr, ReadDOMTreeFromXMLFile(0, bad.c_str()));
    EXPECT_EQ(nullptr, GetConditionDocument(0));
    // Counting without a document gives 0 instead of an error code.
    EXPECT_EQ(0, GetCutConditionCount(0));
    EXPECT_EQ(kDOMNotFoundErr, WriteDOMTree2XMLFile(0, bad.c_str()));
    // The write was refused before the target was opened, so the file still has its old content.
    // Otherwise a failed load followed by a save would wipe the user's file.
    EXPECT_EQ("not xml at all\n", ReadBytes(bad));
}

}  // namespace
