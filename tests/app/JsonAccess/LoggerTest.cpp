// The application log: entry layout per operation, dated file names, the lock, and
// the ten-day clean-up.
#include "Common/LogOut.h"
#include "Common/Logger.h"

#include "JsonFileTestSupport.h"

#include <ctime>
#include <regex>
#include <stdexcept>
#include <thread>

namespace {

using Common::Logger;
using Common::LogOut;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Writes entries through the shared LogOut and checks what reaches the disk, then checks file
// naming and clean-up on Logger objects of its own. Entry times vary, so lines are matched against
// patterns instead of fixed text. Where a date or an age matters, the test passes the time in, so
// nothing waits for midnight or for ten days. The base fixture gives each test an empty log, which
// the line counts rely on.
class LoggerTest : public jsontest::LoggedTest {};

// Date and time with three digits of milliseconds; the patterns appended to it start with the
// space that follows.
const std::string kTime = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})";

TEST_F(LoggerTest, EachOperationWritesOneEntryAtItsLevel) {
    // The braces show that a message is written as it stands and not treated as a format string.
    const std::runtime_error boom("disk {0} full");
    struct Case {
        std::function<void()> log;
        std::string pattern;  // after the time
    } cases[] = {
        {[] { LogOut::Instance().LogDebug("d"); }, R"( \[Debug\] d)"},
        {[] { LogOut::Instance().LogInfo("Read JSON file: /a/{b}.json"); },
         R"( \[Information\] Read JSON file: /a/\{b\}\.json)"},
        {[] { LogOut::Instance().LogWarn("w"); }, R"( \[Warning\] w)"},
        {[] { LogOut::Instance().LogError("e"); }, R"( \[Error\] e)"},
        {[] { LogOut::Instance().LogInfo(""); }, R"( \[Information\] )"},
        {[&] { LogOut::Instance().LogError(boom); },
         R"( \[Error\] An error occurred\. Exception: std::runtime_error: disk \{0\} full)"},
        {[&] { LogOut::Instance().LogError("while saving", boom); },
         R"( \[Error\] while saving Exception: std::runtime_error: disk \{0\} full)"},
    };
    for (const auto& c : cases) {
        // Counting before and after proves that the call added exactly one line, so the last line
        // is the new entry.
        const auto before = LogLines().size();
        c.log();
        const auto lines = LogLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_TRUE(std::regex_match(lines.back(), std::regex(kTime + c.pattern))) << lines.back();
    }
    EXPECT_EQ(std::string(Logger::ExceptionSeparator).size(), 12u);
}

TEST_F(LoggerTest, NestedCausesAreDescribed) {
    try {
        try {
            throw std::out_of_range("inner cause");
        } catch (...) {
            // throw_with_nested captures the exception being handled, so it has to be called
            // inside the catch block.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& e) {
        LogOut::Instance().LogError(e);
    }
    // The lines are joined so that the search does not depend on which line holds the inner cause.
    std::string all;
    for (const auto& line : LogLines()) all += line + "\n";
    EXPECT_NE(all.find("outer"), std::string::npos);
    EXPECT_NE(all.find("std::out_of_range: inner cause"), std::string::npos);
}

std::chrono::system_clock::time_point LocalTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from zero, so December 2026 is stored as 126 and
    // 11.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    // mktime knows whole seconds only, so the milliseconds are added afterwards.
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

TEST_F(LoggerTest, FileNameCarriesTheLocalDateAndChangesAtMidnight) {
    Logger logger(logDir_.string());
    // The two times are one millisecond apart, the last of one day and the first of the next.
    EXPECT_EQ(logger.GetLogFilePath(LocalTime(2026, 12, 18, 23, 59, 59, 999)), (logDir_ / "Log_20261218.log").string());
    EXPECT_EQ(logger.GetLogFilePath(LocalTime(2026, 12, 19, 0, 0, 0, 0)), (logDir_ / "Log_20261219.log").string());
    // Log_ and .log have four characters each.
    EXPECT_EQ(std::string(Logger::FilePrefix).size() + std::string(Logger::FileSuffix).size(), 8u);
    LogOut::Instance().LogInfo("x");
    EXPECT_TRUE(fs::exists(logger.GetLogFilePath()));
}

TEST_F(LoggerTest, MissingFolderIsCreatedAndTheFirstEntryCreatesTheFile) {
    const fs::path dir = Work("a/b/Logs");
    LogOut::Instance().UseLogDir(dir.string());
    // Choosing the folder creates it with its missing parents, but the file waits for the first
    // entry.
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    LogOut::Instance().LogInfo("first");
    EXPECT_EQ(jsontest::ReadBytes(Logger(dir.string()).GetLogFilePath()).back(), '\n');
}

TEST_F(LoggerTest, EntriesFromTwoThreadsNeverInterleave) {
    // Each text is one unbroken run of a single letter, so a line mixing both threads cannot match
    // the pattern below, and the final counts show that no entry was lost.
    const std::string a(300, 'a'), b(300, 'b');
    auto writer = [](const std::string& text) {
        for (int i = 0; i < 200; ++i) LogOut::Instance().LogInfo(text);
    };
    std::thread t1(writer, a), t2(writer, b);
    t1.join();
    t2.join();
    int as = 0, bs = 0;
    for (const auto& line : LogLines()) {
        ASSERT_TRUE(std::regex_match(line, std::regex(kTime + R"( \[Information\] (a{300}|b{300}))"))) << line;
        (line.back() == 'a' ? as : bs)++;
    }
    EXPECT_EQ(as, 200);
    EXPECT_EQ(bs, 200);
}

TEST_F(LoggerTest, CleanupDeletesOnlyLogFilesCreatedMoreThanTenDaysEarlier) {
    fs::create_directories(logDir_ / "sub");
    const fs::path old = logDir_ / "Log_20261101.log";
    // These names must survive: one lacks the prefix and date, one has seven digits, one has
    // another suffix, and one fits but lies in a subfolder.
    const std::pair<fs::path, bool> kept[] = {
        {logDir_ / "notes.log", true},
        {logDir_ / "Log_2026110.log", true},
        {logDir_ / "Log_20261101.txt", true},
        {logDir_ / "sub" / "Log_20261101.log", true},
    };
    jsontest::WriteBytes(old, "x\n");
    for (const auto& [path, _] : kept) jsontest::WriteBytes(path, "x\n");
    // Instead of ageing the file, the test moves the current time forward from the real creation
    // time. The date in the name is not used for this.
    const auto created = Logger::FileCreationTime(old);
    ASSERT_TRUE(created.has_value());

    Logger logger(logDir_.string());
    logger.CleanupOldLogs(*created + 240h);  // exactly ten days: stays
    EXPECT_TRUE(fs::exists(old));
    logger.CleanupOldLogs(*created + 240h + 1s);  // a second more: deleted
    EXPECT_FALSE(fs::exists(old));
    for (const auto& [path, _] : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

TEST_F(LoggerTest, LogFileNamePattern) {
    // A match needs the exact case, exactly eight digits and nothing after the suffix.
    const std::pair<const char*, bool> cases[] = {
        {"Log_20261218.log", true},  {"Log_2026121a.log", false},  {"Log_20261218.log.1", false},
        {"log_20261218.log", false}, {"Log_202612180.log", false}, {"Log_.log", false},
    };
    for (const auto& [name, matches] : cases) EXPECT_EQ(Logger::IsLogFileName(name), matches) << name;
}

}  // namespace

namespace {

TEST_F(LoggerTest, DefaultFolderLiesBelowTheDataHome) {
    // The expected path starts at the temporary home, so the default has to follow the HOME in
    // force during the test.
    EXPECT_EQ(Common::DefaultLogDir(), (home_.path() / ".local/share/Trevani/Ravlin/Logs").string());
}

}  // namespace
