// Language files: line ends, sections, escapes, bad lines, the Latin-1 step,
// the choice of file with its English fallback, lookups and locale-free numbers.
#include "core/Language.h"

#include "conditions/ModelInformation.h"
#include "core/ErrorAlert.h"
#include "core/Globals.h"
#include "core/Utilities.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A Globals block of its own for each test; the language table lives in it.
class LanguageTest : public ::testing::Test {
  protected:
    // The code under test reaches its data through the global g, so the test's own block is put in
    // its place and the former pointer is kept for TearDown.
    void SetUp() override {
        saved_ = g;
        block_ = std::make_unique<Globals>();
        g = block_.get();
    }
    void TearDown() override {
        // Must run while g still points to this test's block, since the table belongs to that
        // block. After the next line it would act on the saved one.
        FreeLanguageTable();
        g = saved_;
    }
    // Binary mode keeps the line ends exactly as given, which the CR and CRLF cases depend on. The
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before its path is returned.
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    trvtest::TempDir dir_;
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
};

struct LineEndCase {
    const char* name;
    const char* eol;
};

class LanguageLineEnds : public LanguageTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LanguageLineEnds, EveryLineIsReadWithoutItsLineEnd) {
    const std::string e = GetParam().eol;
    // Six lines that give three entries: the comment and the two section lines store nothing
    // themselves. Each entry must carry the section line that came before it. A stray "\r" left
    // over from CRLF would show at the end of a text, as in "Alpha\r".
    const std::string text = "<!-- comment" + e + "[SETUP_DIALOG]" + e + "<kA>=Alpha" + e + "<kB>=Beta" + e +
                             "[OTHER]" + e + "<kC>=Gamma" + e;
    std::vector<LanguageEntry> entries;
    ASSERT_EQ(0, ReadLanguageFile(Write("f.tfd", text).c_str(), false, entries));
    ASSERT_EQ(3u, entries.size());
    EXPECT_STREQ("<kA>", entries[0].Tag);
    EXPECT_STREQ("Alpha", entries[0].Text);
    EXPECT_STREQ("[SETUP_DIALOG]", entries[0].Section);
    EXPECT_STREQ("<kB>", entries[1].Tag);
    EXPECT_STREQ("Beta", entries[1].Text);
    EXPECT_STREQ("[OTHER]", entries[2].Section);
    EXPECT_STREQ("Gamma", entries[2].Text);
}

// The name becomes part of the test's name, so it has to be made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, LanguageLineEnds,
                         ::testing::Values(LineEndCase{"LF", "\n"}, LineEndCase{"CR", "\r"},
                                           LineEndCase{"CRLF", "\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    const char* line;  // one line of the file, before "\n"
    const char* tag;   // expected stored tag, or null for nothing stored
    const char* text;
};

class LanguageLines : public LanguageTest, public ::testing::WithParamInterface<LineCase> {};

// Writes the case's line beneath a section line, so a stored entry comes from that line alone. A
// null tag means the line must be skipped without making the file fail, which is why the result is
// checked before the entry count.
TEST_P(LanguageLines, OneLineStoresWhatTheFormatSays) {
    const LineCase& c = GetParam();
    std::vector<LanguageEntry> entries;
    ASSERT_EQ(0, ReadLanguageFile(Write("f.tfd", std::string("[S]\n") + c.line + "\n").c_str(), false, entries));
    if (!c.tag) {
        EXPECT_TRUE(entries.empty());
        return;
    }
    ASSERT_EQ(1u, entries.size());
    EXPECT_STREQ(c.tag, entries[0].Tag);
    EXPECT_STREQ(c.text, entries[0].Text);
}

// In these literals "\\n" is a backslash and an n in the file, which the reader turns into a
// carriage return, not a line feed. The last two cases sit on either side of the tag limit: 63
// characters with brackets fit beside the terminating zero, while 64 do not, and such a tag is
// dropped rather than cut.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageLines,
    ::testing::Values(LineCase{"Plain", "<kOK>=OK", "<kOK>", "OK"},
                      LineCase{"EmptyTextStoresNothing", "<kEmpty>=", nullptr, nullptr},
                      LineCase{"NewlineEscapeBecomesCR", "<kTwo>=first\\nsecond", "<kTwo>", "first\rsecond"},
                      LineCase{"TabEscape", "<kTab>=a\\tb", "<kTab>", "a\tb"},
                      LineCase{"OtherBackslashesStay", "<kPath>=C:\\x\\", "<kPath>", "C:\\x\\"},
                      LineCase{"TextMayHoldEquals", "<kEq>=a=b", "<kEq>", "a=b"},
                      LineCase{"CommentIgnored", "<!-- <kNo>=x -->", nullptr, nullptr},
                      LineCase{"OtherLinesIgnored", "kNo=x", nullptr, nullptr},
                      LineCase{"TagTooLongForItsFieldIsLeftOut",
                               "<k1234567890123456789012345678901234567890123456789012345678901>=x", nullptr, nullptr},
                      LineCase{"TagThatFitsExactly",
                               "<k123456789012345678901234567890123456789012345678901234567890>=x",
                               "<k123456789012345678901234567890123456789012345678901234567890>", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three ways to fail as a whole: the file is missing, it holds no finished line at all, or a tag
// line has no equals sign. In the last case the good line before it does not save the file.
TEST_F(LanguageTest, BadFilesFail) {
    std::vector<LanguageEntry> entries;
    EXPECT_EQ(kQVLanguageFileErr, ReadLanguageFile((dir_ / "missing.tfd").c_str(), false, entries));
    EXPECT_EQ(kQVLanguageFileErr, ReadLanguageFile(Write("noend.tfd", "<kA>=x").c_str(), false, entries));
    EXPECT_EQ(kQVLanguageFileErr, ReadLanguageFile(Write("noeq.tfd", "<kA>=x\n<kB>\n").c_str(), false, entries));
}

TEST_F(LanguageTest, SecondByteOfAJapaneseCharacterIsNoBackslash) {
    // 0x95 0x5C is one CP932 character: the "n" after it stays text; the real escape after it still counts.
    std::vector<LanguageEntry> entries;
    // The bytes after the equals sign are 95 5C, n, 5C, n, 83 5C. The encoding name lets the
    // reader pair 95 with 5C and 83 with 5C, so just the 5C in the middle starts an escape and the
    // result holds a single carriage return.
    ASSERT_EQ(0, ReadLanguageFile(Write("ja.tfd", "<kX>=\x95\x5Cn\\n\x83\x5C\n").c_str(), false, entries, "CP932"));
    ASSERT_EQ(1u, entries.size());
    EXPECT_STREQ("\x95\x5Cn\r\x83\x5C", entries[0].Text);
}

TEST_F(LanguageTest, LastLineWithoutLineEndIsNotRead) {
    std::vector<LanguageEntry> entries;
    // The unfinished last line is dropped and the call still succeeds, because a complete line
    // came before it. With no complete line the file is an error, as BadFilesFail shows.
    ASSERT_EQ(0, ReadLanguageFile(Write("f.tfd", "<kA>=x\n<kB>=y").c_str(), false, entries));
    ASSERT_EQ(1u, entries.size());
    EXPECT_STREQ("<kA>", entries[0].Tag);
}

TEST_F(LanguageTest, LongLineIsCutAndItsRestReadAsTheNextLine) {
    // 576 characters, then "<kRest>=r": the rest is a line of its own.
    std::string first = "<kLong>=" + std::string(kLanguageLineMax - 8, 'a');
    std::vector<LanguageEntry> entries;
    // "<kLong>=" takes 8 characters and the rest of the 576 are 568 letters. The reader stops at
    // the line limit and goes on from there, so "<kRest>=r" is parsed as a tag line although no
    // line end comes before it.
    ASSERT_EQ(0, ReadLanguageFile(Write("f.tfd", first + "<kRest>=r\n").c_str(), false, entries));
    ASSERT_EQ(2u, entries.size());
    EXPECT_STREQ("<kLong>", entries[0].Tag);
    // Of the 568 letters, 57 are lost. They must not spill into the next entry.
    EXPECT_EQ(511u, std::strlen(entries[0].Text));  // the text field keeps 511 characters
    EXPECT_STREQ("<kRest>", entries[1].Tag);
    EXPECT_STREQ("r", entries[1].Text);
}

TEST_F(LanguageTest, Latin1IsConvertedToMacRomanWhenAsked) {
    // e-acute, 0xA5 (kept as is), 0x85 (C1 range, kept), a-grave.
    const std::string line = "<kX>=\xE9\xA5\x85\xE0\n";
    // The same bytes are read twice, with just the conversion flag changed. With it on, E9 becomes
    // 8E and E0 becomes 88, while A5 and 85 pass through.
    std::vector<LanguageEntry> plain, converted;
    ASSERT_EQ(0, ReadLanguageFile(Write("f.tfd", line).c_str(), false, plain));
    ASSERT_EQ(0, ReadLanguageFile(Write("f.tfd", line).c_str(), true, converted));
    EXPECT_STREQ("\xE9\xA5\x85\xE0", plain[0].Text);
    EXPECT_STREQ("\x8E\xA5\x85\x88", converted[0].Text);
}

TEST_F(LanguageTest, LookupsFollowFileOrderAndFallBackToTheirInput) {
    std::vector<LanguageEntry> entries;
    // Tag <kT> and text "same" each appear in both sections, so the lookups below have to choose.
    ASSERT_EQ(0, ReadLanguageFile(Write("f.tfd", "[A]\n<kT>=first\n<kU>=same\n[B]\n<kT>=second\n<kV>=same\n").c_str(),
                                  false, entries));
    SetLanguageTable(entries);
    // A tag lookup takes no section, so the first <kT> in file order wins over the one in [B].
    EXPECT_STREQ("first", Tag2Msg("<kT>"));
    EXPECT_STREQ("<kMissing>", Tag2Msg("<kMissing>"));
    // The reverse lookup is limited to a section: "same" leads to <kU> in [A] and to <kV> in [B].
    // A text that is not found comes back unchanged.
    EXPECT_STREQ("<kU>", Msg2Tag("[A]", "same"));
    EXPECT_STREQ("<kV>", Msg2Tag("[B]", "same"));
    EXPECT_STREQ("unknown", Msg2Tag("[A]", "unknown"));
    // Compares the texts behind the tags, not the tags: both stand for "same".
    EXPECT_EQ(0, CnvStrCmp("<kU>", "<kV>"));
    EXPECT_NE(0, CnvStrCmp("<kT>", "<kU>"));
    // Four bytes hold three characters and the terminating zero, so "first" is cut to "fir".
    char out[4];
    CnvStrCpy(out, sizeof out, "<kT>");
    EXPECT_STREQ("fir", out);
}

// The table holds its own copy of every text at its length: full-length
// fields whole, a section that comes back after another found again, and
// nothing read from the entries it was made from once they are gone.
TEST_F(LanguageTest, TheTableKeepsEachTextWholeWithItsSection) {
    {
        std::vector<LanguageEntry> entries(5);
        // One character less than the field, the longest text that still leaves room for its
        // terminating zero.
        const std::string longText(sizeof entries[0].Text - 1, 'w');
        // The two brackets and the terminating zero account for the 3, which leaves 61 letters.
        const std::string longSection = "[" + std::string(sizeof entries[0].Section - 3, 's') + "]";
        // [A] returns after [B], and "two" occurs in entries 1, 2 and 3. Looking it up in [A] must
        // give entry 1, the first match, and in [B] entry 2.
        const char* sections[] = {"[A]", "[A]", "[B]", "[A]", longSection.c_str()};
        const char* texts[] = {"one", "two", "two", "two", longText.c_str()};
        for (size_t i = 0; i < entries.size(); ++i) {
            std::strcpy(entries[i].Section, sections[i]);
            std::snprintf(entries[i].Tag, sizeof entries[i].Tag, "<k%zu>", i);
            std::strcpy(entries[i].Text, texts[i]);
        }
        ASSERT_EQ(0, SetLanguageTable(entries));
        // Overwrites the entries, terminating zeros included, before they are freed, so a table
        // that still pointed into them would return rubbish instead of passing by luck.
        std::memset(entries.data(), 'x', entries.size() * sizeof entries[0]);
    }
    EXPECT_STREQ("one", Tag2Msg("<k0>"));
    EXPECT_STREQ("<k1>", Msg2Tag("[A]", "two"));
    EXPECT_STREQ("<k2>", Msg2Tag("[B]", "two"));
    // The long names are built again from their lengths, 61 and 511, because the originals ended
    // with the block above.
    EXPECT_STREQ("<k4>", Msg2Tag(("[" + std::string(61, 's') + "]").c_str(), std::string(511, 'w').c_str()));
    EXPECT_EQ(std::string(511, 'w'), Tag2Msg("<k4>"));
    ASSERT_EQ(5, g->LanguageCount);
    EXPECT_STREQ("[A]", g->LanguageTable[3].Section);
    EXPECT_STREQ("<k3>", g->LanguageTable[3].Tag);
}

// A table that cannot be made for lack of memory is an error, not an empty
// table the plug-in would run on, and the memory message still reads as text.
TEST_F(LanguageTest, ATableThatFindsNoMemoryFailsAndTheMemoryMessageStaysText) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
    // The memory limit applies to the whole process, so it is set in a child and the tests that
    // follow keep their memory.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, since a failed expectation in it would not reach
    // the parent. Codes 10 to 13 tell which step failed. _exit skips the cleanup that belongs to
    // the parent.
    if (child == 0) {
        // Texts of full length: the table keeps each at its length, and needs
        // more than the room left.
        LanguageEntry full{"[S]", "<kMemFullErrMsg>", ""};
        std::memset(full.Text, 'x', sizeof full.Text - 1);
        // 65536 entries with 511 characters of text each come to more than 32 MB. They are
        // allocated before the limit is worked out, so they count as memory already in use.
        const std::vector<LanguageEntry> entries(64 * 1024, full);
        std::ifstream statm("/proc/self/statm");
        long pages = 0;
        // The first number in statm is the total size of the process in pages, the same quantity
        // that RLIMIT_AS limits.
        statm >> pages;
        // Room for small allocations, none for a second copy of the entries.
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (8 << 20);
        // 8 << 20 leaves 8 MB above the present size, far less than a second copy of the texts
        // needs.
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_AS, &r) != 0) _exit(10);
        if (SetLanguageTable(entries) != kQVOutOfMemoryErr) _exit(11);
        // A failed call must leave a null table and a count of zero that agree with each other.
        if (g->LanguageTable != nullptr || g->LanguageCount != 0) _exit(12);
        char text[256];
        ErrorAlertText(kQVOutOfMemoryErr, text, sizeof text);
        // With no table, the message must come out as readable text and not as the tag
        // <kMemFullErrMsg>.
        _exit(std::strcmp(text, "There is not enough memory.") == 0 ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // A child killed by a signal has no exit code, so this separates a crash from a failed step.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// The version record the shipped file gives, reduced to what the loader reads.
QVVerInformation TwoLanguages() {
    // The braces zero the record, so list slots not filled below read as empty text.
    QVVerInformation v{};
    std::strcpy(v.LanguageList[0].Key, "ENGLISH");
    std::strcpy(v.LanguageList[0].Value, "English.tfd");
    std::strcpy(v.LanguageList[1].Key, "JAPANESE");
    std::strcpy(v.LanguageList[1].Value, "Japanese.tfd");
    // The choice takes two steps: the code ja_JP gives the language JAPANESE, and that gives
    // Japanese.tfd. The test writes these files with "Mac" in front of the name.
    std::strcpy(v.LanguageIDList[0].Key, "en_US");
    std::strcpy(v.LanguageIDList[0].Value, "ENGLISH");
    std::strcpy(v.LanguageIDList[1].Key, "ja_JP");
    std::strcpy(v.LanguageIDList[1].Value, "JAPANESE");
    std::strcpy(v.MacConvertLangList[0], "ENGLISH");
    return v;
}

struct ChoiceCase {
    const char* name;
    const char* code;
    // False writes a tag line without an equals sign, which the reader rejects, so the file exists
    // but cannot be loaded.
    bool japaneseFileGood;
    bool englishFilePresent;
    int result;
    const char* language;  // UI language afterwards
    const char* okText;
};

class LanguageChoice : public LanguageTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, PicksTheFileAndFallsBackToEnglishOnce) {
    const ChoiceCase& c = GetParam();
    if (c.englishFilePresent) Write("MacEnglish.tfd", "[S]\n<kOK>=OK\n");
    Write("MacJapanese.tfd", c.japaneseFileGood ? "[S]\n<kOK>=JA\n" : "[S]\n<kOK>\n");
    // A leftover value, so the check below shows that the loader sets the language itself. In the
    // failing cases it must be emptied, not left as "STALE".
    std::strcpy(g->UILanguage, "STALE");
    EXPECT_EQ(c.result, LoadLanguageFrom(TwoLanguages(), c.code, dir_.str().c_str()));
    EXPECT_STREQ(c.language, g->UILanguage);
    // When loading fails the lookup returns the tag itself, which shows that no table is in use.
    EXPECT_STREQ(c.okText, Tag2Msg("<kOK>"));
}

// The fallback goes one way. A bad Japanese file leads to English, but a missing English file is
// an error even when a good Japanese file is there.
INSTANTIATE_TEST_SUITE_P(
    Choices, LanguageChoice,
    ::testing::Values(ChoiceCase{"English", "en_US", true, true, 0, "ENGLISH", "OK"},
                      ChoiceCase{"Japanese", "ja_JP", true, true, 0, "JAPANESE", "JA"},
                      ChoiceCase{"UnknownCodeGivesEnglish", "fr_FR", true, true, 0, "ENGLISH", "OK"},
                      ChoiceCase{"BadJapaneseLineFallsBackToEnglish", "ja_JP", false, true, 0, "ENGLISH", "OK"},
                      ChoiceCase{"NoEnglishFileFails", "en_US", true, false, kQVLanguageFileErr, "", "<kOK>"},
                      ChoiceCase{"BadJapaneseAndNoEnglishFails", "ja_JP", false, false, kQVLanguageFileErr, "",
                                 "<kOK>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both shipped files know the same tags, and every format has the same conversions.
TEST_F(LanguageTest, ShippedFilesHoldTheSameTagsAndFormats) {
    const std::string folder = std::string(TRV_DATA_DIR) + "/plugin/Language/";
    std::vector<LanguageEntry> en, ja;
    ASSERT_EQ(0, ReadLanguageFile((folder + "MacEnglish.tfd").c_str(), true, en));
    ASSERT_EQ(0, ReadLanguageFile((folder + "MacJapanese.tfd").c_str(), false, ja));
    // ASSERT, because the loop below uses one index for both lists. The tags must match in order
    // as well as in number.
    ASSERT_EQ(en.size(), ja.size());
    // Collects the character after each percent sign, so "%d of %s" gives "ds". Stepping past that
    // character keeps the second sign of "%%" from being read as the start of another conversion.
    // For a format such as "%.1f" just the full stop is kept.
    auto conversions = [](const char* s) {
        std::string out;
        for (const char* p = s; *p; ++p)
            if (*p == '%' && p[1]) out += *++p;
        return out;
    };
    for (std::size_t i = 0; i < en.size(); ++i) {
        EXPECT_STREQ(en[i].Tag, ja[i].Tag);
        EXPECT_STREQ(en[i].Section, ja[i].Section);
        EXPECT_EQ(conversions(en[i].Text), conversions(ja[i].Text)) << en[i].Tag;
    }
    SetLanguageTable(en);
    EXPECT_NE(nullptr, std::strstr(Tag2Msg("<kErrorMsg>"), "%d"));
    // A round trip: the text of a setting's tag must lead back to the same tag within its section.
    EXPECT_STREQ("<kVRSeries>", Msg2Tag("[SETUP_DIALOG]", Tag2Msg("<kVRSeries>")));
}

// The stroke caution is raised for any stroked path, a hairline too, so its
// text must not speak of thick strokes: it says that the cut follows the path.
TEST_F(LanguageTest, TheStrokeCautionSaysTheCutFollowsThePathNotTheStroke) {
    struct Case {
        const char* file;
        const char* encoding;
        const char* says;     // UTF-8
        const char* saysNot;  // UTF-8
    } cases[] = {
        {"MacEnglish.tfd", "MACINTOSH", "The cut follows each path itself, not the width of its stroke.", "thick"},
        {"MacJapanese.tfd", "CP932", "カットは線幅ではなく、パスそのものに沿って行われます。", "太い"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<LanguageEntry> entries;
        // The Latin-1 step is off here so that the text keeps the file's own encoding, which is
        // then converted to UTF-8 to be compared with the phrases above.
        ASSERT_EQ(0, ReadLanguageFile((std::string(TRV_DATA_DIR) + "/plugin/Language/" + c.file).c_str(), false,
                                      entries, c.encoding));
        SetLanguageTable(entries);
        std::string text;
        ASSERT_EQ(0, ConvertTextEncoding(c.encoding, "UTF-8", Tag2Msg("<kLineWidthMsg>"), text));
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(c.saysNot), std::string::npos) << text;
    }
}

// Numbers never follow a comma-decimal locale.
TEST(LocaleFreeNumbers, FormatAndScanUseAFullStopUnderAGermanLocale) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
    // Shows that the German locale is really in force. If it were not, the results below would
    // pass without proving anything.
    const bool localeActive = std::string(buffer) == "2,5";
    sprintf_loc(buffer, "%.1f", 2.5);
    const std::string formatted = buffer;
    double scanned = 0;
    // Under a comma-decimal locale a plain sscanf would stop at the full stop and give 12.
    const int fields = sscanf_loc("12.75", "%lf", &scanned);
    const std::string after = std::setlocale(LC_ALL, nullptr);
    // The results were collected first, so the old locale is back before any of them is checked.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(localeActive);
    EXPECT_EQ("2.5", formatted);
    EXPECT_EQ(1, fields);
    EXPECT_DOUBLE_EQ(12.75, scanned);
    EXPECT_NE(std::string::npos, after.find("de_DE"));  // the process locale was left alone
}

}  // namespace
