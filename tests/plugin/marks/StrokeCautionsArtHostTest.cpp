// The question asked before weeding or trapping stroked artwork, in arthost
// on the sign in both languages: it asks (ends with a question mark) and
// speaks of the command that asks it.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first yes/no question the command asked, as the alert record keeps it.
std::string FirstQuestion(const char* menu, const char* language) {
    trvtest::TempDir dir;
    const fs::path alerts = dir / "alerts.txt";
    EXPECT_TRUE(
        trvtest::SpawnAndWait({trvtest::ArtHostProgram(), "--language", language, "--alerts", alerts.string(), "--pref",
                               "VersionNumber=\"5.10\"", "--pref", "Setup=true", "--open",
                               std::string(TRV_SOURCE_DIR) + "/examples/sign.svg", "--select", "all", "--menu", menu},
                              dir / "output.txt", dir / "home"));
    const std::string text = trvtest::Slurp(alerts);
    const size_t at = text.find("yesno: ");
    if (at == std::string::npos) return {};
    return text.substr(at + 7, text.find('\n', at) - at - 7);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(StrokeCautions, AskAboutTheirOwnCommand) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    const struct {
        const char* menu;
        const char* language;
        const char* says;     // what the question speaks of
        const char* notSays;  // what it must not
        const char* mark;
    } cases[] = {
        {"Trevani Weed Tool", "en", "weeding", "trapped", "?"},
        {"Trevani Weed Tool", "ja", "\xE3\x82\xAB\xE3\x82\xB9\xE5\x8F\x96\xE3\x82\x8A",  // カス取り
         "\xE3\x83\x88\xE3\x83\xA9\xE3\x83\x83\xE3\x83\x94\xE3\x83\xB3\xE3\x82\xB0", "\xEF\xBC\x9F"},
        {"Trevani Filter Trapping", "en", "trapped", "weeding", "?"},
        {"Trevani Filter Trapping", "ja", "\xE3\x83\x88\xE3\x83\xA9\xE3\x83\x83\xE3\x83\x94\xE3\x83\xB3\xE3\x82\xB0",
         "\xE3\x82\xAB\xE3\x82\xB9\xE5\x8F\x96\xE3\x82\x8A", "\xEF\xBC\x9F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.language);
        const std::string question = FirstQuestion(c.menu, c.language);
        EXPECT_TRUE(EndsWith(question, c.mark)) << question;
        EXPECT_NE(question.find(c.says), std::string::npos) << question;
        EXPECT_EQ(question.find(c.notSays), std::string::npos) << question;
    }
}

}  // namespace
