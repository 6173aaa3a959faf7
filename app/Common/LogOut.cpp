// The process-wide logging entry point; nothing it does reaches its caller as a failure.
#include "Common/LogOut.h"

namespace Common {

LogOut& LogOut::Instance() {
    static LogOut instance;  // thread-safe first use
    return instance;
}

Logger& LogOut::CurrentLogger() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!logger_) logger_ = std::make_shared<Logger>();
    return *logger_;
}

void LogOut::UseLogDir(const std::string& logDir) {
    // Built before the lock is taken, so that creating the folder and cleaning it up do not hold
    // up threads that are logging.
    auto fresh = std::make_shared<Logger>(logDir);
    std::lock_guard<std::mutex> lock(mutex_);
    logger_ = std::move(fresh);
}

std::string LogOut::LogDir() { return CurrentLogger().LogDir(); }

void LogOut::Write(LogLevel level, const std::string& message, const std::exception* exception) {
    // Creating the first logger can throw as well as writing, so both steps are inside the block.
    try {
        std::shared_ptr<Logger> logger;
        {
            // Creates the logger if there is none. It locks the mutex itself, which is not
            // recursive, so it must run before the lock below. The copied pointer then keeps this
            // logger alive if UseLogDir replaces it during the write, and the entry is written
            // without holding the mutex.
            CurrentLogger();
            std::lock_guard<std::mutex> lock(mutex_);
            logger = logger_;
        }
        logger->Log(level, message, exception);
    } catch (...) {
        // logging never fails its caller
    }
}

void LogOut::LogDebug(const std::string& message) { Write(LogLevel::Debug, message, nullptr); }
void LogOut::LogInfo(const std::string& message) { Write(LogLevel::Information, message, nullptr); }
void LogOut::LogWarn(const std::string& message) { Write(LogLevel::Warning, message, nullptr); }
void LogOut::LogError(const std::string& message) { Write(LogLevel::Error, message, nullptr); }
void LogOut::LogError(const std::exception& exception) { Write(LogLevel::Error, ErrorMessage, &exception); }
void LogOut::LogError(const std::string& message, const std::exception& exception) {
    Write(LogLevel::Error, message, &exception);
}

}  // namespace Common
