// The user and platform suites: scripted alerts and file choosers, text
// conversion to and from the platform encoding, versions and folders.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "AIFolders.h"
#include "AIRuntime.h"
#include "AIUnicodeString.h"
#include "AIUser.h"
#include "ArtHost.h"
#include "ArtHostAutomationSuite.h"
#include "support/TempDir.h"

namespace {

// The Cancel call answers no until the host is told the user cancelled.
void ExpectCancelOnlyOnceRequested(arthost::Host& host, const AIUserSuite& user) {
    // Starts as the opposite of the expected answer, so the check fails if the call leaves it
    // unwritten.
    AIBoolean cancelled = true;
    EXPECT_EQ(user.Cancel(&cancelled), kNoErr);
    EXPECT_FALSE(cancelled);
    // The request stays set on the host after this helper returns, so whatever the caller does
    // next runs on a cancelled host.
    host.setCancelRequested(true);
    EXPECT_EQ(user.Cancel(&cancelled), kNoErr);
    EXPECT_TRUE(cancelled);
}

TEST(UserSuites, AlertsAreRecordedAndYesNoTakesTheScriptedThenDefaultAnswer) {
    trvtest::TempHome home;
    arthost::Host host;
    auto* user = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
    // One answer is queued for two questions: the first takes it, the second finds the queue empty
    // and gets the default, yes. The error alert in between uses up no answer.
    host.queueYesNo(false);
    AIBoolean yes = true;
    ASSERT_EQ(user->ErrorAlert("bad"), kNoErr);
    ASSERT_EQ(user->YesNoAlert("sure?", &yes), kNoErr);
    EXPECT_FALSE(yes);
    ASSERT_EQ(user->YesNoAlert("again?", &yes), kNoErr);
    EXPECT_TRUE(yes);
    ASSERT_EQ(user->MessageAlert("done"), kNoErr);
    // The record holds every alert in the order of the calls, whatever was answered.
    std::vector<arthost::AlertRecord> expected = {
        {"error", "bad"}, {"yesno", "sure?"}, {"yesno", "again?"}, {"message", "done"}};
    EXPECT_EQ(host.alerts(), expected);

    // The open, save and folder choosers draw on one queue: the first takes the path, the second
    // the nullopt, which stands for a cancel, and the third finds nothing left. A cancelled
    // chooser leaves the buffer as it was, so the first path is still there at the end.
    char path[256] = "untouched";
    host.queueFileDialog("/tmp/chosen.json");
    host.queueFileDialog(std::nullopt);
    EXPECT_EQ(user->GetFileDialog("Open", "JSON Files", "*.json", path, sizeof path), kNoErr);
    EXPECT_STREQ(path, "/tmp/chosen.json");
    EXPECT_EQ(user->PutFileDialog("Save", nullptr, nullptr, "a.json", path, sizeof path), kCanceledErr);
    EXPECT_EQ(user->GetDirectoryDialog("Folder", path, sizeof path), kCanceledErr) << "nothing queued: cancelled";
    EXPECT_STREQ(path, "/tmp/chosen.json");

    ExpectCancelOnlyOnceRequested(host, *user);
}

// A job that ran out of memory closes its progress as it unwinds, from a
// destructor: the progress calls answer without throwing even when no memory
// is left for their record. Run in a child whose address space is used up.
TEST(UserSuites, ProgressCallsAnswerWhenNoMemoryIsLeft) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
    trvtest::TempHome home;
    arthost::Host host;
    // Fetched before the fork, while there is still memory for whatever the lookup needs.
    auto* user = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
    ASSERT_TRUE(user);
    // Longer than a string holds without allocating.
    const std::string text(200, 'x');
    // The limit and the used-up heap stay in the child; the parent keeps its memory and can report
    // the result.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Room for a little more than is mapped now, then all of it taken.
        std::vector<void*>* kept = new std::vector<void*>();
        // Reserved before memory runs out. The loop below stops at the capacity, so push_back
        // never has to allocate.
        kept->reserve(1 << 20);
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        long pages = 0;
        // The first number in statm is the size of the address space in pages, the same measure
        // that RLIMIT_AS limits.
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        // What is mapped now plus 32 MiB: 50000 pages of 4096 bytes would give 204800000 +
        // 33554432 = 238354432 bytes.
        const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (32u << 20);
        limit.rlim_cur = bytes;
        // Code 3 tells a failed setup from a failed call, which gives 4. _exit leaves without
        // running the destructors and exit handlers copied from the parent.
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        // From large to small: each size is taken until malloc fails, then the next fills the gaps
        // that were too small for the one before.
        for (size_t size : {size_t{1} << 20, size_t{4096}, size_t{64}, size_t{16}})
            while (kept->size() < kept->capacity())
                if (void* p = std::malloc(size)) kept->push_back(p);
                else break;
        // The text of 200 characters cannot be stored without an allocation, so recording it fails
        // here; the call must still return kNoErr.
        const bool answered = user->SetProgressText(text.c_str()) == kNoErr && user->UpdateProgress(1, 2) == kNoErr &&
                              user->CloseProgress() == kNoErr;
        ::_exit(answered ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // An exception that escapes ends the child through std::terminate, by a signal, and so shows
    // up here and not as an exit code.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A batch run keeps no record of its progress (a long job sends a text and
// an update per path), yet every call answers and the Cancel is still heard.
TEST(UserSuites, AHostWithoutTheProgressLogStillAnswersAndHearsTheCancel) {
    trvtest::TempHome home;
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "log kept" : "no log");
        arthost::Host::Options o;
        o.keepProgressLog = keep;
        arthost::Host host(o);
        auto* user = host.suiteAs<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->SetProgressText("Sorting..."), kNoErr);
        EXPECT_EQ(user->UpdateProgress(1, 2), kNoErr);
        // Leaves the cancel requested, so CloseProgress below is also checked on a cancelled host.
        ExpectCancelOnlyOnceRequested(host, *user);
        EXPECT_EQ(user->CloseProgress(), kNoErr);
        // Cancel calls leave no entry: only the text, the update and the close are logged, in that
        // order.
        const std::vector<std::string> kept = {"text:Sorting...", "update:1/2", "close"};
        EXPECT_EQ(host.progressLog(), keep ? kept : std::vector<std::string>{});
    }
}

TEST(UserSuites, PlatformEncodingFollowsTheLanguage) {
    struct Case {
        const char* language;
        const char* encoding;
        std::string platform;
        std::string utf8;
    } cases[] = {
        {"en_US", "MACINTOSH", "Caf\x8e \xa5", "Caf\xc3\xa9 \xe2\x80\xa2"},
        {"ja_JP", "CP932", "\x82\xa0", "\xe3\x81\x82"},
        {"ru_RU", "MAC-CYRILLIC", "\x80", "\xd0\x90"},
        {"zh_CN", "EUC-CN", "\xc4\xe3", "\xe4\xbd\xa0"},
        {"zh_TW", "BIG5", "\xa7\x41", "\xe4\xbd\xa0"},
    };
    trvtest::TempHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        arthost::Host::Options o;
        o.uiLanguage = c.language;
        // The language is given as the host is built, so each case needs a host of its own.
        arthost::Host host(o);
        auto* u = host.suiteAs<AIUnicodeStringSuite>(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
        char name[32];
        ASSERT_EQ(u->GetPlatformEncoding(name, sizeof name), kNoErr);
        EXPECT_STREQ(name, c.encoding);
        char out[64];
        size_t n = 0;
        ASSERT_EQ(u->PlatformToUTF8(c.platform.data(), c.platform.size(), out, sizeof out, &n), kNoErr);
        // Compared by the returned length, so the check does not depend on a terminating zero.
        EXPECT_EQ(std::string(out, n), c.utf8);
        ASSERT_EQ(u->UTF8ToPlatform(c.utf8.data(), c.utf8.size(), out, sizeof out, &n), kNoErr);
        EXPECT_EQ(std::string(out, n), c.platform);
    }
}

TEST(UserSuites, FailedConversionsLeaveTheOutputAlone) {
    trvtest::TempHome home;
    arthost::Host host;
    auto* u = host.suiteAs<AIUnicodeStringSuite>(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
    char out[8] = "keep";
    const std::string kanji = "\xe6\xbc\xa2";  // not in Mac Roman
    EXPECT_EQ(u->UTF8ToPlatform(kanji.data(), kanji.size(), out, sizeof out, nullptr), kConversionErr);
    EXPECT_STREQ(out, "keep");
    // The "ab" before the cut would convert and fit into the buffer, yet the call must fail as a
    // whole and write none of it.
    const std::string broken = "ab\xc3";  // cut in the middle of a character
    EXPECT_EQ(u->Convert("UTF-8", "UTF-16LE", broken.data(), broken.size(), out, sizeof out, nullptr), kConversionErr);
    EXPECT_STREQ(out, "keep");
    // Every character converts, but 20 bytes do not fit into 8: the call reports the size and does
    // not cut the text short.
    const std::string longText(20, 'x');
    EXPECT_EQ(u->UTF8ToPlatform(longText.data(), longText.size(), out, sizeof out, nullptr), kBufferTooSmallErr);
    EXPECT_STREQ(out, "keep");
    // An unknown encoding name is a wrong parameter, not a failed conversion.
    EXPECT_EQ(u->Convert("NO-SUCH-ENCODING", "UTF-8", "a", 1, out, sizeof out, nullptr), kBadParameterErr);
}

TEST(UserSuites, RuntimeReportsHostAndMacLikeSystemVersions) {
    trvtest::TempHome home;
    arthost::Host::Options o;
    o.hostVersion = 27;
    o.systemVersion = "13.6.1";
    o.answersFile = "/tmp/answers.json";
    arthost::Host host(o);
    auto* rt = host.suiteAs<AIRuntimeSuite>(kAIRuntimeSuite, kAIRuntimeSuiteVersion);
    // The starting values differ from every expected one, so a value left unwritten is noticed.
    int32_t major = 0, minor = -1, bugfix = -1;
    ASSERT_EQ(rt->GetAppMajorVersion(&major), kNoErr);
    EXPECT_EQ(major, 27);
    char text[16];
    ASSERT_EQ(rt->GetAppVersionText(text, sizeof text), kNoErr);
    EXPECT_STREQ(text, "27.0.0");
    // `major` still holds the 27 of the host here; the system's 13 must replace it.
    ASSERT_EQ(rt->GetSystemVersion(&major, &minor, &bugfix), kNoErr);
    EXPECT_EQ(major, 13);
    EXPECT_EQ(minor, 6);
    EXPECT_EQ(bugfix, 1);

    auto* automation = host.suiteAs<ArtHostAutomationSuite>(kArtHostAutomationSuite, kArtHostAutomationSuiteVersion);
    char answers[64];
    ASSERT_EQ(automation->GetAnswersFilePath(answers, sizeof answers), kNoErr);
    EXPECT_STREQ(answers, "/tmp/answers.json");
    // Starts true, so the false below must come from the call: a host with these options is not
    // interactive.
    bool interactive = true;
    ASSERT_EQ(automation->IsInteractive(&interactive), kNoErr);
    EXPECT_FALSE(interactive);
}

TEST(UserSuites, FoldersLieUnderTheUsersXdgFoldersAndAreCreated) {
    trvtest::TempHome home;
    arthost::Host host;
    auto* folders = host.suiteAs<AIFoldersSuite>(kAIFoldersSuite, kAIFoldersSuiteVersion);
    struct Case {
        int32_t type;
        std::filesystem::path expected;
    } cases[] = {
        {kAIUserHomeFolderType, home.path()},
        {kAIUserSupportFolderType, home.path() / ".local/share/arthost"},
        {kAIPreferencesFolderType, home.path() / ".config/arthost/AI29"},
        {kAITemporaryFolderType, home.path() / "tmp/arthost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        char path[1024];
        ASSERT_EQ(folders->GetFolderPath(c.type, path, sizeof path), kNoErr);
        EXPECT_EQ(std::filesystem::path(path), c.expected.lexically_normal());
        // Nothing here makes the folders, so they must exist by the time the call has returned
        // their paths.
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
    char path[16];
    // A type the suite does not know is a bad parameter; a known type whose folder cannot be told
    // yet is reported as not found.
    EXPECT_EQ(folders->GetFolderPath(99, path, sizeof path), kBadParameterErr);
    EXPECT_EQ(folders->GetFolderPath(kAIPluginsFolderType, path, sizeof path), kNotFoundErr) << "no plug-in loaded";
}

}  // namespace
