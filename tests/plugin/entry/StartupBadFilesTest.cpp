// Start-up with shipped information files that no parser should survive
// unguarded: a number beyond the double range, objects nested 300,000 deep.
// Start-up stops with its error and alert, and a failed start-up leaves the
// language table freed, since no shutdown follows it. The user's own
// condition files nested 100,000 deep are no condition files: start-up sets
// each aside and goes on.
#include "core/Globals.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

#include "ArtHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The first number of a JSON text replaced by 1e999.
std::string WithHugeNumber(std::string text) {
    const auto at = text.find_first_of("0123456789", text.find(':'));
    const auto end = text.find_first_not_of("0123456789.", at);
    return text.replace(at, end - at, "1e999");
}

std::string DeepObjects(const std::string&) {
    std::string text;
    for (int i = 0; i < 300000; ++i) text += "{\"a\":";
    text += "1";
    text.append(300000, '}');
    return text;
}

struct BadFile {
    const char* name;
    const char* file;  // in QVInfo
    std::string (*change)(const std::string&);
};

const BadFile kBadFiles[] = {
    {"ModelNumberBeyondDouble", "VRSeriesMachineInfo.json", [](const std::string& t) { return WithHugeNumber(t); }},
    {"ModelDeepObjects", "VRSeriesMachineInfo.json", DeepObjects},
    {"VersionNumberBeyondDouble", "QVVerInfo.json",
     [](const std::string& t) {
         // The version file has no number of its own: add one.
         std::string text = t;
         text.insert(text.find('{') + 1, "\"Extra\": 1e999,");
         return text;
     }},
    {"VersionDeepObjects", "QVVerInfo.json", DeepObjects},
};

class StartupBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(StartupBadFileTest, StartUpStopsWithItsErrorAndFreesTheLanguageTable) {
    trvtest::TempHome home;
    trvtest::TempDir folder;
    const fs::path copy = folder / "AI29";
    fs::copy(fs::path(TRV_PLUGIN_ROOT) / "AI29", copy, fs::copy_options::recursive);
    const fs::path file = copy / "QVInfo" / GetParam().file;
    const std::string text = GetParam().change(trvtest::ReadFile(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    arthost::Host host;
    std::string error;
    SPPluginRef plugin = host.loadPlugin(copy / "TrevaniAI29.aip", error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_EQ(host.startup(plugin), 28723);
    ASSERT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.alerts()[0].kind, "error");
    const auto* globals = static_cast<const Globals*>(host.pluginGlobals(plugin));
    ASSERT_NE(globals, nullptr);
    EXPECT_EQ(globals->LanguageTable, nullptr);
    EXPECT_EQ(globals->LanguageCount, 0);
    EXPECT_EQ(host.shutdown(plugin), kNoErr);
}

INSTANTIATE_TEST_SUITE_P(Files, StartupBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

struct DeepUserFile {
    const char* name;
    const char* file;  // in the user's work folder
    const char* root;
};

const DeepUserFile kDeepUserFiles[] = {
    {"CutConditions", "CurrentVRCutCondition.xml", "VRCutConditionList"},
    {"Perforation", "CurrentPerfCondition.xml", "PerfConditionList"},
    {"Favourites", "VRFavoriteCondition.xml", "FavoriteConditionList"},
};

class StartupDeepUserFileTest : public ::testing::TestWithParam<DeepUserFile> {};

TEST_P(StartupDeepUserFileTest, StartUpSetsTheFileAsideAndGoesOn) {
    trvtest::TempHome home;
    const fs::path work = home.path() / "Tavoro/Trevani/AI29/ENGLISH";
    fs::create_directories(work);
    std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<" + std::string(GetParam().root) +
                       " version=\"5.00\">\r";
    for (int i = 0; i < 100000; ++i) text += "<A>";
    for (int i = 0; i < 100000; ++i) text += "</A>";
    text += "\r</" + std::string(GetParam().root) + ">\r";
    std::ofstream(work / GetParam().file, std::ios::binary) << text;

    arthost::Host host;
    std::string error;
    SPPluginRef plugin = host.loadPlugin(fs::path(TRV_PLUGIN_ROOT) / "AI29" / "TrevaniAI29.aip", error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_EQ(host.startup(plugin), kNoErr);
    EXPECT_TRUE(host.alerts().empty());
    EXPECT_EQ(trvtest::ReadFile(work / (std::string(GetParam().file) + ".bak")), text);
    EXPECT_EQ(host.shutdown(plugin), kNoErr);
}

INSTANTIATE_TEST_SUITE_P(Files, StartupDeepUserFileTest, ::testing::ValuesIn(kDeepUserFiles),
                         [](const ::testing::TestParamInfo<DeepUserFile>& info) { return info.param.name; });

}  // namespace
