// The preference store: typed values that survive a restart, missing keys,
// kind conversions, the order of writes and the atomic rewrite of the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "AIPreference.h"
#include "ArtHost.h"
#include "PreferenceStore.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"

namespace {

// Each test that goes through the plug-in interface fetches it here, so the type, the suite's name
// and its version are asked for together in one place.
const AIPreferenceSuite* prefs(arthost::Host& host) {
    return host.suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
}

TEST(PreferenceStore, TypedValuesSurviveARestartOfTheHost) {
    // Declared before the hosts so that it outlives them: a host looks for its file under this
    // home and can still write there when it ends.
    trvtest::TempHome home;
    // A zero byte, 0xff, an equals sign and a line feed cannot stand raw in a file of
    // key=kind:text lines, so the block must come back through some encoding. The array has no
    // terminator; its size is exactly 6.
    const char blockBytes[6] = {'\x01', '\0', '\xff', '\x7f', '=', '\n'};
    // Uses the file format's own signs as content. The double backslash gives a backslash followed
    // by the letter n, not a line feed, so a reader that undoes escapes without the writer having
    // escaped backslashes would turn it into a line break. The space after \x8e ends the hex
    // escape.
    const std::string oddString = "Mac \x8e text = [x]\\n\t#";
    {
        // The inner block ends this host before the next one starts, so the values read below can
        // come only from the file.
        arthost::Host host;
        auto* p = prefs(host);
        ASSERT_EQ(p->PutBooleanPreference("Trevani51", "Setup", true), kNoErr);
        ASSERT_EQ(p->PutIntegerPreference("Trevani51", "Port", -42), kNoErr);
        // The sum is 0.30000000000000004 as a double. Written with 15 significant digits it would
        // come back as 0.3 and fail the exact comparison below; 17 digits are enough for any
        // double.
        ASSERT_EQ(p->PutRealPreference("Trevani51", "StepSize", 0.1 + 0.2), kNoErr);
        ASSERT_EQ(p->PutStringPreference("Trevani51", "Plotter", oddString.c_str()), kNoErr);
        // The fields are left, top, right and bottom in that order, as the checks below read them.
        // Bottom lies below zero and top above, so a store that sorted or clamped the edges would
        // be noticed.
        AIRect r{-1, 2, 300, -400};
        ASSERT_EQ(p->PutRectPreference("Trevani51", "DialogBounds", &r), kNoErr);
        ASSERT_EQ(p->PutBlockPreference("Trevani51", "ShadowColor", blockBytes, sizeof blockBytes), kNoErr);
        // The same key in another section must stay a separate value: -42 and 7 are both read
        // back.
        ASSERT_EQ(p->PutIntegerPreference("Other", "Port", 7), kNoErr);
        // Section and key names need the same care as values: brackets, a leading # and an equals
        // sign would otherwise be read as a section line, a comment or the end of the key.
        ASSERT_EQ(p->PutIntegerPreference("[Odd] section", "#key = x", 8), kNoErr);
    }
    arthost::Host host;
    auto* p = prefs(host);
    AIBoolean b = false;
    EXPECT_EQ(p->GetBooleanPreference("Trevani51", "Setup", &b), kNoErr);
    EXPECT_TRUE(b);
    int32_t i = 0;
    EXPECT_EQ(p->GetIntegerPreference("Trevani51", "Port", &i), kNoErr);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(p->GetIntegerPreference("Other", "Port", &i), kNoErr);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(p->GetIntegerPreference("[Odd] section", "#key = x", &i), kNoErr);
    EXPECT_EQ(i, 8);
    AIReal d = 0;
    EXPECT_EQ(p->GetRealPreference("Trevani51", "StepSize", &d), kNoErr);
    EXPECT_EQ(d, 0.1 + 0.2);
    char s[64];
    EXPECT_EQ(p->GetStringPreference("Trevani51", "Plotter", s, sizeof s), kNoErr);
    EXPECT_EQ(std::string(s), oddString);
    AIRect r{};
    EXPECT_EQ(p->GetRectPreference("Trevani51", "DialogBounds", &r), kNoErr);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, -400);
    char block[16];
    size_t stored = 0;
    EXPECT_EQ(p->GetBlockPreference("Trevani51", "ShadowColor", block, sizeof block, &stored), kNoErr);
    // An assertion rather than an expectation, because the count is the length of the next
    // comparison and a wrong one could run past the six source bytes.
    ASSERT_EQ(stored, sizeof blockBytes);
    EXPECT_EQ(std::memcmp(block, blockBytes, stored), 0);
}

TEST(PreferenceStore, FailedReadsLeaveTheCallersValue) {
    trvtest::TempHome home;
    arthost::Host host;
    auto* p = prefs(host);
    ASSERT_EQ(p->PutStringPreference("Trevani51", "Name", "0123456789"), kNoErr);
    ASSERT_EQ(p->PutBlockPreference("Trevani51", "Block", "abcdef", 6), kNoErr);

    // One marker value serves three failing reads: a missing key, a missing section and a wrong
    // kind. It is checked once after them, so a write by any of the three shows.
    int32_t i = 99;
    EXPECT_EQ(p->GetIntegerPreference("Trevani51", "Missing", &i), kAIPreferenceKeyNotFoundErr);
    EXPECT_EQ(p->GetIntegerPreference("Missing Section", "Name", &i), kAIPreferenceKeyNotFoundErr);
    // The stored text consists of digits only, yet it was put as a string, and a string is not
    // converted to a number.
    EXPECT_EQ(p->GetIntegerPreference("Trevani51", "Name", &i), kAIPreferenceTypeErr);
    EXPECT_EQ(i, 99);
    // The buffer holds four characters and a terminator, while the stored string needs eleven
    // bytes. The read must fail without copying a shortened part.
    char small[5] = "keep";
    EXPECT_EQ(p->GetStringPreference("Trevani51", "Name", small, sizeof small), kBufferTooSmallErr);
    EXPECT_STREQ(small, "keep");
    char block[4] = {'k', 'e', 'e', 'p'};
    // Six bytes do not fit into four, and nothing may be copied. The null last argument shows that
    // a caller may leave out the stored size.
    EXPECT_EQ(p->GetBlockPreference("Trevani51", "Block", block, sizeof block, nullptr), kBufferTooSmallErr);
    EXPECT_EQ(std::string(block, 4), "keep");
    AIRect r{1, 2, 3, 4};
    EXPECT_EQ(p->GetRectPreference("Trevani51", "Name", &r), kAIPreferenceTypeErr);
    EXPECT_EQ(r.right, 3);

    EXPECT_EQ(p->RemovePreference("Trevani51", "Name"), kNoErr);
    // The buffer is still too small for the old string, so a value left in place would give
    // kBufferTooSmallErr; the not-found result therefore proves the removal.
    EXPECT_EQ(p->GetStringPreference("Trevani51", "Name", small, sizeof small), kAIPreferenceKeyNotFoundErr);
    EXPECT_EQ(p->RemovePreference("Trevani51", "Name"), kAIPreferenceKeyNotFoundErr);
}

// Values seeded as text (arthost --pref) and read as the kind the plug-in asks for.
TEST(PreferenceStore, SeededTextIsTypedByItsFormAndReadAcrossKinds) {
    // One seeded text, the kind it must be stored as, and the result of reading it as each kind.
    // An empty optional means that the read must fail. For example, 2.0 is a real that reads as
    // the integer 2, while 5.10 has no integer; 99999999999 exceeds the int32_t limit of
    // 2147483647 and so becomes a real.
    struct Case {
        const char* text;
        const char* kind;
        std::optional<bool> asBool;
        std::optional<int32_t> asInt;
        std::optional<double> asReal;
        // Filled in for every row, since any kind can be read as a string. The text comes back as
        // seeded, so 5.10 keeps its last zero; only the quotes that force 42 to be a string are
        // dropped. An empty string here is a successful read, unlike an empty optional.
        std::optional<std::string> asString;
    } cases[] = {
        {"true", "boolean", true, 1, 1.0, "true"},
        {"false", "boolean", false, 0, 0.0, "false"},
        {"1", "integer", true, 1, 1.0, "1"},
        {"-17", "integer", std::nullopt, -17, -17.0, "-17"},
        {"5.10", "real", std::nullopt, std::nullopt, 5.1, "5.10"},
        {"2.0", "real", std::nullopt, 2, 2.0, "2.0"},
        {"CE7000-60", "string", std::nullopt, std::nullopt, std::nullopt, "CE7000-60"},
        {"\"42\"", "string", std::nullopt, std::nullopt, std::nullopt, "42"},
        {"192.168.0.1", "string", std::nullopt, std::nullopt, std::nullopt, "192.168.0.1"},
        {"", "string", std::nullopt, std::nullopt, std::nullopt, ""},
        {"99999999999", "real", std::nullopt, std::nullopt, 99999999999.0, "99999999999"},
    };
    trvtest::TempHome home;
    arthost::Host host;
    auto* p = prefs(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every pass stores over the same key, so the new kind must replace the one from the pass
        // before.
        ASSERT_EQ(host.putPreferenceFromText("Trevani51", "K", c.text), kNoErr);
        EXPECT_EQ(host.preferenceWrites().back().kind, c.kind);
        AIBoolean b = false;
        // Compares success with whether a value is expected, so each row checks the refused
        // conversions as well as the allowed ones. Which error a refusal gives is not fixed here.
        EXPECT_EQ(p->GetBooleanPreference("Trevani51", "K", &b) == kNoErr, c.asBool.has_value());
        if (c.asBool) {
            EXPECT_EQ(b, *c.asBool);
        }
        int32_t i = 0;
        EXPECT_EQ(p->GetIntegerPreference("Trevani51", "K", &i) == kNoErr, c.asInt.has_value());
        if (c.asInt) {
            EXPECT_EQ(i, *c.asInt);
        }
        AIReal d = 0;
        EXPECT_EQ(p->GetRealPreference("Trevani51", "K", &d) == kNoErr, c.asReal.has_value());
        if (c.asReal) {
            EXPECT_DOUBLE_EQ(d, *c.asReal);
        }
        char s[64] = "";
        EXPECT_EQ(p->GetStringPreference("Trevani51", "K", s, sizeof s) == kNoErr, c.asString.has_value());
        if (c.asString) {
            EXPECT_EQ(std::string(s), *c.asString);
        }
    }
}

TEST(PreferenceStore, WritesAreListedInOrderAndTheFileIsReplacedWhole) {
    trvtest::TempHome home;
    arthost::Host host;
    auto* p = prefs(host);
    ASSERT_EQ(p->PutIntegerPreference("Trevani51", "A", 1), kNoErr);
    ASSERT_EQ(p->PutBooleanPreference("Trevani51", "B", false), kNoErr);
    ASSERT_EQ(p->RemovePreference("Trevani51", "A"), kNoErr);
    ASSERT_EQ(p->PutStringPreference("Trevani51", "C", "x"), kNoErr);
    // Each entry holds the action, section, key, kind and text. A removal has no kind or text, and
    // the earlier put of A stays listed after A is removed.
    std::vector<arthost::PreferenceWrite> expected = {
        {"put", "Trevani51", "A", "integer", "1"},
        {"put", "Trevani51", "B", "boolean", "false"},
        {"remove", "Trevani51", "A", "", ""},
        {"put", "Trevani51", "C", "string", "x"},
    };
    EXPECT_EQ(host.preferenceWrites(), expected);

    auto file = host.preferencesFile();
    EXPECT_EQ(file, home.path() / ".config/arthost/AI29/Preferences.ini");
    struct stat before {};
    // The inode number identifies the file behind the name. A replacement is written while the old
    // file still exists, so the two cannot share a number, whereas rewriting in place would keep
    // it.
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_EQ(p->PutIntegerPreference("Trevani51", "D", 4), kNoErr);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "the file must be replaced by rename, not rewritten in place";
    // Any temporary file left by the four writes and the removal would show up in this listing.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "Preferences.ini") << "left behind: " << entry.path();
}

TEST(PreferenceStore, UnwritableStoreIsReportedButKeepsTheValueForThisRun) {
    trvtest::TempHome home;
    // A path that runs through a regular file fails for every user, while a folder without write
    // permission would not stop root.
    std::ofstream(home.path() / "blocker") << "x";  // a file where the folder should be
    arthost::Host::Options o;
    o.prefsFile = home.path() / "blocker" / "Preferences.ini";
    arthost::Host host(o);
    EXPECT_EQ(prefs(host)->PutIntegerPreference("Trevani51", "A", 2), kFileErr);
    int32_t v = 0;
    EXPECT_EQ(prefs(host)->GetIntegerPreference("Trevani51", "A", &v), kNoErr);
    EXPECT_EQ(v, 2);
    // Skipping unchanged values has to go by what the file holds, not by what is in memory. Memory
    // already has 2 here, and comparing with that would wrongly report success.
    EXPECT_EQ(prefs(host)->PutIntegerPreference("Trevani51", "A", 2), kFileErr) << "the same value, still not written";
}

TEST(PreferenceStore, TheValueTheFileHoldsIsNotWrittenAgain) {
    trvtest::TempHome home;
    std::filesystem::path file;
    {
        arthost::Host host;
        ASSERT_EQ(prefs(host)->PutIntegerPreference("Trevani51", "A", 1), kNoErr);
        file = host.preferencesFile();
    }
    arthost::Host host;  // a second start reads the file and stores the same settings again
    auto* p = prefs(host);
    // Uses an expectation because a fatal gtest assertion returns nothing and cannot stand in a
    // function that returns a value.
    const auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st.st_ino;
    };
    const auto first = inode();
    ASSERT_EQ(p->PutIntegerPreference("Trevani51", "A", 1), kNoErr);
    EXPECT_EQ(inode(), first) << "unchanged: not rewritten";
    // The list belongs to one host's run: the first host's put is not in it, and the skipped write
    // does not keep this put out.
    EXPECT_EQ(host.preferenceWrites().size(), 1u) << "the put is still listed";
    // The text is 1 both times and only the kind differs, so a comparison of texts alone would
    // miss this change.
    ASSERT_EQ(p->PutStringPreference("Trevani51", "A", "1"), kNoErr);
    EXPECT_NE(inode(), first) << "another kind is another value";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("A=string:1"), std::string::npos) << text.str();
}

// Two stores on one file, as two hosts on one home: each write puts in only
// what its own process changed, over what the file holds by then.
TEST(PreferenceStore, TwoStoresOnOneFileKeepEachOthersChanges) {
    using arthost::PreferenceStore;
    using arthost::PreferenceValue;
    trvtest::TempDir dir;
    const std::filesystem::path file = dir / "Preferences.ini";
    // The steps below point to these two values, so they must outlive the table of cases.
    const PreferenceValue one{"integer", "1"}, two{"integer", "2"};
    struct Step {
        int store;  // 0 or 1
        const char* key;
        const PreferenceValue* value;  // null: removed
    };
    // In the second case store 0 writes A=1 and store 1 then changes it to 2. Store 0 putting 1
    // again is no change of its own, so its later write of B leaves the 2. In the third case store
    // 0 has never held A, so its 1 is a change and replaces the 2.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string expected;  // the file's lines after the header
    } cases[] = {
        {"each stores its own key",
         {{0, "A", &one}, {1, "B", &two}, {0, "C", &one}},
         "[S]\nA=integer:1\nB=integer:2\nC=integer:1\n"},
        {"the other's newer value stays when one stores its unchanged value again",
         {{0, "A", &one}, {1, "A", &one}, {1, "A", &two}, {0, "A", &one}, {0, "B", &one}},
         "[S]\nA=integer:2\nB=integer:1\n"},
        {"a change of one's own goes over the other's", {{1, "A", &two}, {0, "A", &one}}, "[S]\nA=integer:1\n"},
        {"a removed key does not come back with the other's next write",
         {{0, "A", &one}, {1, "A", &one}, {1, "B", &one}, {0, "A", nullptr}, {1, "C", &two}},
         "[S]\nB=integer:1\nC=integer:2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the last case's file before the stores are built. On the first pass there is
        // none, which remove reports by returning false and not as an error.
        std::filesystem::remove(file);
        // Both stores open before the first step, so neither has seen the other's values at its
        // start.
        PreferenceStore first(file), second(file);
        PreferenceStore* stores[2] = {&first, &second};
        for (const Step& s : c.steps) {
            const SPErr e = s.value ? stores[s.store]->put("S", s.key, *s.value) : stores[s.store]->remove("S", s.key);
            ASSERT_EQ(e, kNoErr) << stores[s.store]->saveError();
        }
        // Compares the whole file, which also fixes the header, the order of the lines and the
        // absence of anything extra.
        EXPECT_EQ(trvtest::ReadFile(file), "# arthost preferences\n" + c.expected);
    }
}

// A value that could not be written goes into the file with the next write
// that can be made, still over what others stored meanwhile.
TEST(PreferenceStore, AValueThatCouldNotBeWrittenGoesWithTheNextWrite) {
    trvtest::TempDir dir;
    const std::filesystem::path folder = dir / "prefs", file = folder / "Preferences.ini";
    std::ofstream(folder.string()) << "in the way";  // a file where the folder should be
    arthost::PreferenceStore store(file);
    EXPECT_EQ(store.put("S", "A", {"integer", "1"}), kFileErr);
    EXPECT_NE(store.saveError().find(file.string()), std::string::npos) << store.saveError();
    // Only the obstacle is removed; the folder is not created here, so the next write has to do
    // that.
    std::filesystem::remove(folder);
    {
        arthost::PreferenceStore other(file);
        ASSERT_EQ(other.put("S", "B", {"integer", "2"}), kNoErr);
    }
    // This put names only C, but the write must also carry A, kept since the failure, and leave
    // the other store's B in place.
    ASSERT_EQ(store.put("S", "C", {"integer", "3"}), kNoErr) << store.saveError();
    EXPECT_EQ(store.saveError(), "");
    EXPECT_EQ(trvtest::ReadFile(file), "# arthost preferences\n[S]\nA=integer:1\nB=integer:2\nC=integer:3\n");
}

// While writes are held, the file stays as it was; the end of the outermost
// hold writes every change kept meanwhile in one replacement of the file,
// over what another store wrote meanwhile, and a failed one keeps them all
// for the next write.
TEST(PreferenceStore, HeldChangesGoIntoTheFileInOneWriteWhenTheHoldEnds) {
    using arthost::PreferenceStore;
    trvtest::TempDir dir;
    const std::filesystem::path folder = dir / "prefs", file = folder / "Preferences.ini";
    // Gives 0 when there is no file, without failing the test.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    PreferenceStore store(file), other(file);
    // Written before the hold so that the later removal has a line in the file to take out.
    ASSERT_EQ(store.put("S", "Gone", {"integer", "0"}), kNoErr);

    // Holds are counted: two are taken, so two releases are needed before anything is written.
    store.holdWrites();
    store.holdWrites();
    ASSERT_EQ(store.put("S", "A", {"integer", "1"}), kNoErr);
    ASSERT_EQ(store.put("S", "A", {"integer", "2"}), kNoErr);
    ASSERT_EQ(store.remove("S", "Gone"), kNoErr);
    // A hold belongs to one store object, not to the file, so this write goes through at once.
    ASSERT_EQ(other.put("S", "B", {"string", "theirs"}), kNoErr);
    // Taken after the other store's write, so any later change of the number comes from the held
    // store.
    const auto theirs = inode();
    ASSERT_EQ(store.put("S", "C", {"boolean", "true"}), kNoErr);
    EXPECT_EQ(store.releaseWrites(), kNoErr);
    EXPECT_EQ(inode(), theirs) << "an inner hold's end writes nothing";
    ASSERT_NE(store.find("S", "A"), nullptr);
    EXPECT_EQ(store.find("S", "A")->text, "2") << "read back before the write";
    EXPECT_EQ(store.releaseWrites(), kNoErr);
    EXPECT_NE(inode(), theirs);
    // A has only its last value, Gone is out, and B survives although the held store never put it.
    EXPECT_EQ(trvtest::ReadFile(file), "# arthost preferences\n[S]\nA=integer:2\nB=string:theirs\nC=boolean:true\n");

    // The folder gone and a file in its way: the held changes stay for the next write.
    std::filesystem::remove_all(folder);
    std::ofstream(folder.string()) << "in the way";
    store.holdWrites();
    // Under a hold the put succeeds even though the file cannot be written; the failure comes out
    // only at the release.
    ASSERT_EQ(store.put("S", "D", {"integer", "4"}), kNoErr);
    EXPECT_EQ(store.releaseWrites(), kFileErr);
    EXPECT_NE(store.saveError().find(file.string()), std::string::npos) << store.saveError();
    std::filesystem::remove(folder);
    // Writes the kept change without needing another put.
    EXPECT_EQ(store.writePending(), kNoErr) << store.saveError();
    // Only D was waiting. A, B and C had already been written and were lost with the folder; the
    // store does not put them back from memory.
    EXPECT_EQ(trvtest::ReadFile(file), "# arthost preferences\n[S]\nD=integer:4\n");
    EXPECT_EQ(store.writePending(), kNoErr) << "nothing waits";
}

// A plug-in stores its settings from inside its calls: the host holds the
// writes for each call and writes them when it returns, and whatever a
// failed write kept goes into the file when the host ends.
TEST(PreferenceStore, TheHostWritesWhatACallKeptAndNothingIsLostAtItsEnd) {
    trvtest::TempHome home;
    std::filesystem::path file;
    {
        arthost::Host host;
        // The path is known before the file exists, and it is copied because it is needed after
        // the host has gone.
        file = host.preferencesFile();
        host.holdPreferenceWrites();
        ASSERT_EQ(prefs(host)->PutIntegerPreference("Trevani51", "A", 1), kNoErr);
        ASSERT_EQ(prefs(host)->PutStringPreference("Trevani51", "B", "b"), kNoErr);
        EXPECT_FALSE(std::filesystem::exists(file)) << "written while held";
        ASSERT_EQ(host.releasePreferenceWrites(), kNoErr);
        EXPECT_EQ(trvtest::ReadFile(file), "# arthost preferences\n[Trevani51]\nA=integer:1\nB=string:b\n");
        host.holdPreferenceWrites();
        ASSERT_EQ(prefs(host)->PutIntegerPreference("Trevani51", "C", 3), kNoErr);
        // The host ends with the hold still on: the value is not lost.
    }
    // Read outside the block, because the held value is written only while the host is being
    // destroyed.
    EXPECT_EQ(trvtest::ReadFile(file), "# arthost preferences\n[Trevani51]\nA=integer:1\nB=string:b\nC=integer:3\n");
}

TEST(PreferenceStore, HostVersionsHaveSeparateStoresAndDamagedFilesAreSetAside) {
    trvtest::TempHome home;
    {
        arthost::Host::Options o;
        o.hostVersion = 27;
        arthost::Host host(o);
        ASSERT_EQ(prefs(host)->PutIntegerPreference("Trevani51", "A", 27), kNoErr);
    }
    auto file29 = home.path() / ".config/arthost/AI29/Preferences.ini";
    std::filesystem::create_directories(file29.parent_path());
    // The section line is well formed but the next has no key=kind:text form, and that one line is
    // enough for the file to count as damaged.
    std::ofstream(file29) << "[Trevani51]\nthis is not a preference line\n";
    // With default options the host uses the AI29 folder, so it meets the damaged file and must
    // not find the 27 stored by the other version.
    arthost::Host host;
    int32_t v = 0;
    EXPECT_EQ(prefs(host)->GetIntegerPreference("Trevani51", "A", &v), kAIPreferenceKeyNotFoundErr);
    EXPECT_TRUE(std::filesystem::exists(file29.string() + ".bad"));
    EXPECT_NE(host.preferencesWarning().find(file29.string()), std::string::npos) << host.preferencesWarning();
}

TEST(PreferenceStore, EveryDamagedFileIsKeptUnderItsOwnName) {
    trvtest::TempHome home;
    const auto file = home.path() / ".config/arthost/AI29/Preferences.ini";
    std::filesystem::create_directories(file.parent_path());
    // The texts differ so that the kept files can be told apart by content.
    const std::string damaged[] = {"first damage\n", "second damage\n", "third damage\n"};
    for (const std::string& text : damaged) {
        // The previous pass moved its file aside, so this creates a new one under the original
        // name. A fixed name for the set-aside copy would lose the earlier damage.
        std::ofstream(file, std::ios::binary) << text;
        arthost::Host host;
        EXPECT_FALSE(host.preferencesWarning().empty());
    }
    // Collects contents and not file names, so the test does not depend on how the copies are
    // numbered or named.
    std::set<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        kept.insert(text.str());
    }
    for (const std::string& text : damaged) EXPECT_EQ(kept.count(text), 1u) << text;
}

TEST(PreferenceStore, CrLfLineEndsReadAsLf) {
    trvtest::TempHome home;
    const auto file = home.path() / ".config/arthost/AI29/Preferences.ini";
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the line ends exactly as given. The empty line also ends in CR LF, so it
    // must count as blank and not as damage.
    std::ofstream(file, std::ios::binary)
        << "# arthost preferences\r\n[Trevani51]\r\nPlotSpeed=integer:45\r\nBaudrate=string:19200bps\r\n"
           "\r\nSetup=boolean:true\r\n";
    arthost::Host host;
    EXPECT_EQ(host.preferencesWarning(), "");
    EXPECT_TRUE(std::filesystem::exists(file));
    int32_t speed = 0;
    EXPECT_EQ(prefs(host)->GetIntegerPreference("Trevani51", "PlotSpeed", &speed), kNoErr);
    EXPECT_EQ(speed, 45);
    char text[32] = {};
    EXPECT_EQ(prefs(host)->GetStringPreference("Trevani51", "Baudrate", text, sizeof text), kNoErr);
    // A string shows a leftover carriage return most plainly: it would be read as part of the text
    // after 19200bps.
    EXPECT_STREQ(text, "19200bps");
    AIBoolean setup = false;
    EXPECT_EQ(prefs(host)->GetBooleanPreference("Trevani51", "Setup", &setup), kNoErr);
    EXPECT_TRUE(setup);
}

}  // namespace
