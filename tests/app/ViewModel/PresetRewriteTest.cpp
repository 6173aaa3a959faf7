// Every preset and replot output setting the plug-in writes, through every way this
// application rewrites a preset file: each key the plug-in wrote is still there with
// its value (parsed JSON compared), also the keys the application has no member for.
// Only what the way is meant to change differs: the name (rename), the id and a
// unique name (copy, import); the editor always stores the plot edge's corner type
// as its one choice, rebuilds the favourite rows from its table (layer rows with
// colours made by the colour record's constructor) and so keeps only rows whose layer
// is in the layer list: a replot job's rows, which name their layers by name, are gone.
#include <gtest/gtest.h>

#include "support/RavlinRewrite.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ravlinrewrite::Way;

// The plug-in's file as a rewrite must hold it: favourite rows completed to the
// application's six keys (empty texts, absent colours).
nlohmann::json Expected(nlohmann::json in, Way way, const ravlinrewrite::Folder::Result& r) {
    for (auto& row : in["favorite"]["favoriteList"]) {
        for (const char* text : {"layerId", "layerName", "tool", "condition"})
            if (!row.contains(text)) row[text] = "";
        for (const char* color : {"fillColor", "strokeColor"})
            if (!row.contains(color)) row[color] = nullptr;
    }
    if (way != Way::EditorSave) {
        in["preset"]["presetId"] = r.id;
        in["preset"]["presetName"] = r.name;
    } else {
        in["plotOption"]["plotEdge"]["plotEdgeCornerType"] = 1;
        if (in["preset"]["favoriteType"] == 2) {
            auto& rows = in["favorite"]["favoriteList"];
            if (in["preset"]["isJob"] == true) rows = nlohmann::json::array();
            const auto blank = nlohmann::json::parse(
                R"({"noneColor": false, "colorC": 0, "colorM": 0, "colorY": 0, "colorK": 0, "colorR": 0,
                    "colorG": 0, "colorB": 0, "isCustomColor": false, "colorName": ""})");
            for (auto& row : rows)
                for (const char* color : {"fillColor", "strokeColor"}) row[color] = blank;
        }
    }
    return in;
}

// The keys (as JSON pointers) where two documents differ, for a readable failure.
void Differences(const nlohmann::json& a, const nlohmann::json& b, const std::string& at,
                 std::vector<std::string>& out) {
    if (a.is_object() && b.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key())) out.push_back(at + "/" + it.key() + " (gone)");
            else Differences(it.value(), b.at(it.key()), at + "/" + it.key(), out);
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key())) out.push_back(at + "/" + it.key() + " (added)");
        return;
    }
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i) Differences(a[i], b[i], at + "/" + std::to_string(i), out);
        return;
    }
    if (a != b) out.push_back(at + ": " + a.dump() + " became " + b.dump());
}

class PresetRewriteTest : public ::testing::Test {
  protected:
    trvtest::TempHome home_;
    trvtest::TempDir root_;
};

TEST_F(PresetRewriteTest, EveryWayKeepsEveryKeyAndValueThePluginWrote) {
    for (const Way way : ravlinrewrite::kWays) {
        for (const auto& file : ravlinrewrite::kPluginFiles) {
            SCOPED_TRACE(std::string(ravlinrewrite::Name(way)) + " of " + file.fixture);
            ravlinrewrite::Folder folder(root_.path() / (std::string(file.id) + "-" + std::to_string(int(way))));
            const auto original =
                nlohmann::json::parse(ravlinrewrite::ReadText(ravlinrewrite::SharedFixture(file.fixture)));
            const auto r = folder.Rewrite(way, file.id);
            ASSERT_FALSE(r.file.empty()) << r.error;
            const auto rewritten = nlohmann::json::parse(ravlinrewrite::ReadText(r.file));
            std::vector<std::string> diffs;
            Differences(Expected(original, way, r), rewritten, "", diffs);
            EXPECT_TRUE(diffs.empty()) << ::testing::PrintToString(diffs);

            switch (way) {
                case Way::Rename: EXPECT_EQ(r.name, std::string("Renamed ") + file.id); break;
                case Way::Copy: EXPECT_EQ(r.name, std::string("Copy of ") + file.id); [[fallthrough]];
                case Way::Import: EXPECT_NE(r.id, file.id); break;
                case Way::EditorSave: EXPECT_EQ(r.id, file.id); break;
            }
            // The plug-in-only settings in particular, at their places.
            for (const char* key :
                 {"/cutSetting/tombo/mediaFlipType", "/plotOption/isPrevMisCrct", "/plotOption/isCutRangeCheck",
                  "/plotOption/cutRangeCheckType", "/plotOption/isFluteDirection", "/plotOption/fluteDirectionType"}) {
                const nlohmann::json::json_pointer p(key);
                ASSERT_TRUE(rewritten.contains(p)) << key;
                EXPECT_EQ(rewritten.at(p), original.at(p)) << key;
            }
        }
    }
}

// Keys no member knows (a newer plug-in's), at every level of the file, rows and
// colour records included, come through every way with their values. (The application
// block is not among them: every writer stamps its own.)
TEST_F(PresetRewriteTest, KeysWithoutAMemberComeThroughEveryWay) {
    const nlohmann::ordered_json extra = {
        {"n", 0.10000000149011612}, {"i", 7}, {"list", {1, "two", nullptr}}, {"nested", {{"b", true}}}};
    auto places = [](const nlohmann::ordered_json& doc) {
        std::vector<std::string> at = {"",
                                       "/preset",
                                       "/favorite",
                                       "/cutSetting",
                                       "/cutSetting/tiling",
                                       "/cutSetting/tombo",
                                       "/plotCutCondition",
                                       "/plotOption",
                                       "/plotOption/headMove",
                                       "/plotOption/plotEdge",
                                       "/plotOption/autoCut",
                                       "/plotOption/longXDivitionCut"};
        const auto& rows = doc["favorite"]["favoriteList"];
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string row = "/favorite/favoriteList/" + std::to_string(i);
            at.push_back(row);
            for (const char* color : {"fillColor", "strokeColor"})
                if (rows[i].contains(color)) at.push_back(row + "/" + color);
        }
        return at;
    };
    for (const Way way : ravlinrewrite::kWays) {
        SCOPED_TRACE(ravlinrewrite::Name(way));
        ravlinrewrite::Folder folder(root_.path() / std::to_string(int(way)), [&](nlohmann::ordered_json& doc) {
            for (const auto& place : places(doc)) doc[nlohmann::ordered_json::json_pointer(place)]["zFuture"] = extra;
        });
        for (const auto& file : ravlinrewrite::kPluginFiles) {
            SCOPED_TRACE(file.fixture);
            const auto placed = nlohmann::ordered_json::parse(folder.Placed(file.id).dump());
            const auto r = folder.Rewrite(way, file.id);
            ASSERT_FALSE(r.file.empty()) << r.error;
            const auto rewritten = nlohmann::ordered_json::parse(ravlinrewrite::ReadText(r.file));
            // The editor keeps no row of a replot job by layer (see above).
            const bool rowsGone =
                way == Way::EditorSave && placed["preset"]["isJob"] == true && placed["preset"]["favoriteType"] == 2;
            for (const auto& place : places(placed)) {
                if (rowsGone && place.rfind("/favorite/favoriteList/", 0) == 0) continue;
                SCOPED_TRACE(place);
                const nlohmann::ordered_json::json_pointer p(place + "/zFuture");
                ASSERT_TRUE(rewritten.contains(p));
                EXPECT_EQ(rewritten.at(p), extra);
            }
        }
    }
}

// A second rewrite of a rewritten file changes nothing more: the kept keys are not
// doubled or moved.
TEST_F(PresetRewriteTest, RewritingTwiceGivesTheSameText) {
    ravlinrewrite::Folder folder(root_.path() / "twice");
    for (const auto& file : ravlinrewrite::kPluginFiles) {
        SCOPED_TRACE(file.fixture);
        const auto first = folder.Rewrite(Way::EditorSave, file.id);
        ASSERT_FALSE(first.file.empty());
        const std::string once = ravlinrewrite::ReadText(first.file);
        ASSERT_FALSE(folder.Rewrite(Way::EditorSave, file.id).file.empty());
        EXPECT_EQ(ravlinrewrite::ReadText(first.file), once);
    }
}

}  // namespace
