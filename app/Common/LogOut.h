// The one logging entry point of the application. Every operation writes exactly
// one entry and never raises a failure to its caller; messages are written as they
// are (braces are not expanded).
#pragma once

#include "Common/Logger.h"

#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace Common {

class LogOut {
  public:
    // Fixed message of LogError(exception).
    static constexpr const char* ErrorMessage = "An error occurred.";

    static LogOut& Instance();

    void LogDebug(const std::string& message);
    void LogInfo(const std::string& message);
    void LogWarn(const std::string& message);
    void LogError(const std::string& message);
    void LogError(const std::exception& exception);
    void LogError(const std::string& message, const std::exception& exception);

    // Replaces the logger by one writing into `logDir` (runs its clean-up); for tests
    // and for a start-up that knows its folder before the first entry.
    void UseLogDir(const std::string& logDir);
    std::string LogDir();

  private:
    LogOut() = default;
    void Write(LogLevel level, const std::string& message, const std::exception* exception);
    Logger& CurrentLogger();

    std::mutex mutex_;  // guards logger_ replacement only
    std::shared_ptr<Logger> logger_;
};

}  // namespace Common
