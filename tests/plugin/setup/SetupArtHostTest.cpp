// "Trevani Setup" in the arthost program, answered from an answers file: a
// model chosen with OK is stored and names the menus at the next start;
// Cancel leaves the preference file as it was. arthost runs in a network
// namespace of its own (loopback only, down), so the device discovery the
// dialog runs when it opens sends nothing anywhere.
#include "support/ArtHostRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using trvtest::CanIsolate;
using trvtest::Slurp;

// Runs arthost (60 s at most) with stdin from /dev/null; its output.
bool RunArtHost(const trvtest::TempDir& dir, std::vector<std::string> args, std::string* output, std::string* alerts) {
    const std::string program = trvtest::ArtHostProgram();
    if (program.empty()) return false;
    const fs::path alertsFile = dir / "alerts.txt";
    fs::remove(alertsFile);
    args.insert(args.begin(), {"/usr/bin/unshare", "-rn", program, "--host-version", "29", "--pref",
                               "VersionNumber=\"5.10\"", "--pref", "Setup=true", "--alerts", alertsFile.string()});
    const fs::path out = dir / "output.txt";
    if (!trvtest::SpawnAndWait(std::move(args), out)) return false;
    *output = Slurp(out);
    *alerts = Slurp(alertsFile);
    return true;
}

fs::path WriteAnswers(const trvtest::TempDir& dir, const std::string& name, const std::string& items, int end) {
    const fs::path p = dir / name;
    std::ofstream(p) << R"({"dialogs": [{"dialog": "Trevani Setting Dialog", "id": 16003, "items": [)" << items
                     << R"(], "end": )" << end << "}]}";
    return p;
}

TEST(SetupArtHost, AModelChosenWithOKIsStoredAndNamesTheMenusCancelChangesNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (!CanIsolate()) GTEST_SKIP() << "needs a private network namespace (unshare -rn)";
    trvtest::TempHome home;
    trvtest::TempDir dir;
    const fs::path prefs = home.path() / ".config/arthost/AI29/Preferences.ini";
    std::string output, alerts;

    const fs::path ok = WriteAnswers(dir, "ok.json", R"({"item": 8, "text": "DKT Coater"})", 1);
    ASSERT_TRUE(RunArtHost(dir, {"--menu", "Trevani Setup", "--answers", ok.string()}, &output, &alerts));
    EXPECT_EQ(alerts, "") << output;
    const std::string stored = Slurp(prefs);
    EXPECT_NE(stored.find("<kDKTSeries>"), std::string::npos) << stored;
    EXPECT_NE(stored.find("<ZRL-IIIc>"), std::string::npos) << stored;

    // The next start names the menus after the chosen model's product.
    ASSERT_TRUE(RunArtHost(dir, {"--list-menus"}, &output, &alerts));
    EXPECT_NE(output.find("Glazvik"), std::string::npos) << output;
    const std::string before = Slurp(prefs);

    const fs::path cancel = WriteAnswers(
        dir, "cancel.json",
        R"({"item": 8, "text": "KTW Mill Series"}, {"item": 10, "text": "G-code"}, {"item": 12, "text": "0.01mm"})", 2);
    ASSERT_TRUE(
        RunArtHost(dir, {"--menu", "Trevani Setup", "--answers", cancel.string(), "--list-menus"}, &output, &alerts));
    EXPECT_EQ(alerts, "") << output;
    EXPECT_EQ(Slurp(prefs), before);
    EXPECT_NE(output.find("Glazvik"), std::string::npos) << "Cancel puts the product name back:\n" << output;
}

// A text typed into a field longer than its setting keeps whole characters
// of the interface's encoding: forty kanji (two bytes each in Shift JIS) in
// the IP address field keep 31 of them in its 64 bytes, not half of the 32nd.
TEST(SetupArtHost, ALongJapaneseTextIsStoredInWholeCharacters) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    if (!CanIsolate()) GTEST_SKIP() << "needs a private network namespace (unshare -rn)";
    trvtest::TempHome home;
    trvtest::TempDir dir;
    const fs::path prefs = home.path() / ".config/arthost/AI29/Preferences.ini";
    std::string typed, stored;
    for (int i = 0; i < 40; ++i) typed += "\xE5\x88\x87";  // U+5207
    for (int i = 0; i < 31; ++i) stored += "\\x90\\xD8";   // as the host's preference file escapes it
    // The port tab (its label where it stands in Japanese), the address
    // field enabled by a LAN port with its own address.
    const fs::path ok =
        WriteAnswers(dir, "ok.json", R"({"item": 65, "at": [70, 10]}, {"item": 45, "text": ")" + typed + R"("})", 1);
    std::string output, alerts;
    ASSERT_TRUE(RunArtHost(dir,
                           {"--language", "ja", "--pref", "PortType=integer:2", "--pref", "IPAddressCheck=boolean:true",
                            "--menu", "Trevani Setup", "--answers", ok.string()},
                           &output, &alerts));
    EXPECT_EQ(alerts, "") << output;
    EXPECT_NE(Slurp(prefs).find("\nIPAddress=string:" + stored + "\n"), std::string::npos) << Slurp(prefs);
}

}  // namespace
