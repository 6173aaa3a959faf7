// Identifiers, look-ups, unique names, the version message and the file-stem check.
#include <gtest/gtest.h>

#include <set>

#include "Common/PresetUtility.h"
#include "Common/TextLookup.h"
#include "JsonAccess/ApplicationInfo.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetNameListJson.h"

using Common::PresetUtility;
using JsonAccess::Data::PresetNameListJson;

namespace {

// Keeps the entries in the order given and allows duplicate names, which the first-match test
// depends on.
std::shared_ptr<PresetNameListJson> listOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    auto list = std::make_shared<PresetNameListJson>();
    for (const auto& [id, name] : entries) {
        auto entry = std::make_shared<JsonAccess::Data::PresetListInfo>();
        entry->PresetID = id;
        entry->PresetName = name;
        list->PresetLists->push_back(entry);
    }
    return list;
}

// The identifiers have a fixed length of 17 digits, so comparing them as strings orders them as
// numbers. The loop calls without a pause, so each one must exceed the last even if the clock has
// not moved on.
TEST(PresetUtility, IdentifiersNeverRepeatWithinARun) {
    std::set<std::string> seen;
    std::string last;
    for (int i = 0; i < 2000; ++i) {
        const std::string id = PresetUtility::MakeDateIDString();
        ASSERT_EQ(id.size(), 17u);
        ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        ASSERT_GT(id, last);
        last = id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000u);
    const std::string layer = PresetUtility::MakeLayerIDString();
    EXPECT_EQ(layer.size(), 18u);
    EXPECT_EQ(layer[0], 'L');
    // Without its 'L' the layer identifier continues the same rising order as the preset
    // identifiers.
    EXPECT_GT(layer.substr(1), last);
}

// "Vinyl" occurs under 1 and 3 and gives 1; "vinyl" and "Vinyl " with a trailing space are
// different names. A failed look-up empties the output, which the "stale" value makes visible.
TEST(PresetUtility, LookupsAreExactAndFirstWins) {
    auto list = listOf({{"1", "Vinyl"}, {"2", "vinyl"}, {"3", "Vinyl"}});
    std::string out = "stale";
    EXPECT_TRUE(PresetUtility::GetPresetIDByName("Vinyl", out, list.get()));
    EXPECT_EQ(out, "1");
    EXPECT_TRUE(PresetUtility::GetPresetNameByID("2", out, list.get()));
    EXPECT_EQ(out, "vinyl");
    EXPECT_FALSE(PresetUtility::GetPresetIDByName("Vinyl ", out, list.get()));
    EXPECT_EQ(out, "");
    out = "stale";
    EXPECT_FALSE(PresetUtility::GetPresetIDByName("Vinyl", out, nullptr));
    EXPECT_EQ(out, "");

    JsonAccess::Data::LayerListJson layers;
    auto layer = std::make_shared<JsonAccess::Data::LayerList>();
    layer->LayerId = "L1";
    layer->LayerName = "Cut";
    layers.LayerLists->push_back(layer);
    EXPECT_TRUE(PresetUtility::GetLayerNameById("L1", out, &layers));
    EXPECT_EQ(out, "Cut");
    EXPECT_TRUE(PresetUtility::GetLayerIDByName("Cut", out, &layers));
    EXPECT_EQ(out, "L1");
    EXPECT_FALSE(PresetUtility::GetLayerIDByName("cut", out, &layers));
    // The list pointer itself may be null inside an existing object, and that counts as not found.
    layers.LayerLists = nullptr;
    EXPECT_FALSE(PresetUtility::GetLayerNameById("L1", out, &layers));
}

// A free name is kept; otherwise the first free suffix from -1 to -99 is added. {"N", "N-2"}
// therefore gives N-1, filling the gap, and {"N-1"} leaves N as it is. With all 100 names taken
// the result is false and the name is unchanged.
TEST(PresetUtility, OriginalPresetName) {
    struct Case {
        std::vector<std::string> taken;
        std::string name;
        bool found;
        std::string result;
    };
    std::vector<std::string> all{"N"};
    for (int n = 1; n <= 99; ++n) all.push_back("N-" + std::to_string(n));
    const Case cases[] = {
        {{}, "N", true, "N"},      {{"N", "N-1"}, "N", true, "N-2"},
        {{"N-1"}, "N", true, "N"}, {{"N", "N-2"}, "N", true, "N-1"},
        {all, "N", false, "N"},
    };
    for (const auto& t : cases) {
        auto list = std::make_shared<PresetNameListJson>();
        for (const auto& name : t.taken) {
            auto entry = std::make_shared<JsonAccess::Data::PresetListInfo>();
            entry->PresetName = name;
            list->PresetLists->push_back(entry);
        }
        // The call rewrites its argument, so it gets a copy of the case's name.
        std::string name = t.name;
        EXPECT_EQ(PresetUtility::GetOriginalPresetName(name, list.get()), t.found) << t.taken.size();
        EXPECT_EQ(name, t.result);
    }
}

// Without application information only the error text appears. The version parts are joined as
// text, so minor "05" stays 1.05 and does not become 1.5.
TEST(PresetUtility, FileVersionMessage) {
    Common::TextLookup::SetSource([](const std::string& key) { return "<" + key + ">"; });
    EXPECT_EQ(PresetUtility::GetFileVersionErrMsg(nullptr), "<M_JsonFileVersionErr>");
    JsonAccess::Data::ApplicationInfo app;
    app.MajorVersion = "1";
    app.MinorVersion = "05";
    EXPECT_EQ(PresetUtility::GetFileVersionErrMsg(&app), "<M_JsonFileVersionErr>\n\n<M_FileCreateTrevaniVer>1.05");
    // The text source is shared by the whole process and must be removed before other tests run.
    Common::TextLookup::SetSource(nullptr);
}

// Dots are fine inside a stem, but "." and "..", both kinds of slash and the empty string are
// refused. Length counts too: 18 characters pass and 20 do not.
TEST(PresetUtility, PlainFileStems) {
    const std::pair<const char*, bool> cases[] = {
        {"20261218103015123", true},
        {"L20261218103015123", true},
        {"a..b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"/etc/passwd", false},
        {"12345678901234567890", false},
    };
    for (const auto& [id, ok] : cases) EXPECT_EQ(PresetUtility::IsPlainFileStem(id), ok) << id;
    // The explicit length keeps the zero byte in the string; built from the literal alone it would
    // end at "ab" and test nothing special.
    EXPECT_FALSE(PresetUtility::IsPlainFileStem(std::string("ab\0c", 4)));
}

}  // namespace
