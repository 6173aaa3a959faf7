// The application's file logger: one log file per local calendar day in the log
// folder, "Log_YYYYMMDD.log", each entry "YYYY-MM-DD HH:MM:SS.mmm [Level] message",
// appended under one process-wide lock. At construction it creates the folder and
// deletes log files created more than ten days earlier. Built on spdlog.
#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace spdlog {
class logger;
}

namespace Common {

enum class LogLevel {
    Debug,
    Information,
    Warning,
    Error
};

// "Debug", "Information", "Warning", "Error".
const char* LogLevelName(LogLevel level);

// The per-user application-data folder: an absolute $XDG_DATA_HOME, else ~/.local/share.
std::string DataHomeDir();

// The default log folder: DataHomeDir() joined with "Trevani/Ravlin/Logs".
std::string DefaultLogDir();

// Full description of an exception: its kind, its message and its nested causes.
std::string DescribeException(const std::exception& e);

class Logger {
  public:
    static constexpr const char* FilePrefix = "Log_";
    static constexpr const char* FileSuffix = ".log";
    // The 12 characters between an entry's message and its exception.
    static constexpr const char* ExceptionSeparator = " Exception: ";

    Logger();                             // DefaultLogDir()
    explicit Logger(std::string logDir);  // a given folder (tests)
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    const std::string& LogDir() const { return logDir_; }

    // One entry: time, level, message and, when given, the exception.
    void Log(LogLevel level, const std::string& message, const std::exception* exception = nullptr);

    // Path of the log file for the current local time (or the given one).
    std::string GetLogFilePath() const;
    std::string GetLogFilePath(std::chrono::system_clock::time_point when) const;

    // Appends text and a line break to the current log file under the lock.
    void WriteLog(const std::string& text);

    // Creates the folder and deletes matching files created strictly before
    // `now` - 240 h. Failures end the clean-up silently.
    void CleanupOldLogs();
    void CleanupOldLogs(std::chrono::system_clock::time_point now);

    // A file's creation (birth) time; its last-write time where the file system
    // keeps no birth time.
    static std::optional<std::chrono::system_clock::time_point> FileCreationTime(const std::filesystem::path& path);
    // Whether a file name is one the logger gives its files.
    static bool IsLogFileName(const std::string& name);

  private:
    std::string logDir_;
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace Common
