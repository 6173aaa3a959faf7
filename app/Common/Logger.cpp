// File logger on spdlog: the entry text is built before the lock; the sink works out
// the dated path under spdlog's sink lock and opens, appends and closes the file per
// entry, so an entry is on disk when the call returns and a new day starts a new file.
#include "Common/Logger.h"

#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace Common {

namespace {

std::tm LocalTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    // The reentrant form fills a local struct; std::localtime would share one static buffer
    // between threads.
    localtime_r(&t, &tm);
    return tm;
}

std::string FormatLineTime(std::chrono::system_clock::time_point when) {
    const std::tm tm = LocalTime(when);
    // A time before the epoch gives a negative remainder; the 1000 added below keeps the field
    // within 000 to 999.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms < 0 ? ms + 1000 : ms));
    return buf;
}

// Appends each entry to the file for the current date; spdlog holds the lock.
class DatedFileSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    // The sink refers back to the Logger that holds it through logger_, so that Logger must stay
    // at its address; its copy operations are deleted.
    explicit DatedFileSink(const Logger& owner) : owner_(owner) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string path = owner_.GetLogFilePath();
        // Append mode creates the day's file with its first entry and leaves earlier entries in
        // place.
        std::FILE* f = std::fopen(path.c_str(), "ab");
        if (!f) return;  // nothing in the application depends on an entry being written
        std::fwrite(msg.payload.data(), 1, msg.payload.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
    // Nothing is left to flush between entries, since sink_it_ closes the file each time.
    void flush_() override {}

  private:
    const Logger& owner_;
};

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Information: return "Information";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Information";
}

// A relative or empty XDG_DATA_HOME is passed over. With HOME=/home/u the result is
// /home/u/.local/share; with HOME unset or empty it is /tmp/.local/share.
std::string DataHomeDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

std::string DefaultLogDir() { return DataHomeDir() + "/Trevani/Ravlin/Logs"; }

std::string DescribeException(const std::exception& e) {
    int status = 0;
    const char* mangled = typeid(e).name();
    // The demangled text comes from malloc and must be released with free. On failure the pointer
    // is null, which free accepts, and the mangled name is used instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string text = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    text += ": ";
    text += e.what();
    try {
        // Does nothing when the exception carries no nested one. Otherwise the cause is thrown
        // again and caught here, and the recursion adds the causes in order, from the outermost
        // inwards.
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        text += "\n ---> " + DescribeException(inner);
    } catch (...) {
        text += "\n ---> unknown error";
    }
    return text;
}

Logger::Logger() : Logger(DefaultLogDir()) {}

Logger::Logger(std::string logDir) : logDir_(std::move(logDir)) {
    // The sink only stores the reference here; logDir_ is already set, and no entry can reach the
    // sink before logger_ is built.
    auto sink = std::make_shared<DatedFileSink>(*this);
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v", spdlog::pattern_time_type::local, ""));
    logger_ = std::make_shared<spdlog::logger>("Ravlin", std::move(sink));
    logger_->set_level(spdlog::level::trace);
    CleanupOldLogs();
}

Logger::~Logger() = default;

std::string Logger::GetLogFilePath() const { return GetLogFilePath(std::chrono::system_clock::now()); }

std::string Logger::GetLogFilePath(std::chrono::system_clock::time_point when) const {
    const std::tm tm = LocalTime(when);
    char stamp[48];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The padding gives the eight
    // digits that IsLogFileName expects.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return (std::filesystem::path(logDir_) / (std::string(FilePrefix) + stamp + FileSuffix)).string();
}

void Logger::Log(LogLevel level, const std::string& message, const std::exception* exception) {
    std::string text = FormatLineTime(std::chrono::system_clock::now());
    text += " [";
    text += LogLevelName(level);
    text += "] ";
    text += message;
    if (exception) {
        text += ExceptionSeparator;
        text += DescribeException(*exception);
    }
    WriteLog(text);
}

// Each entry goes to spdlog at info level, because the real level is already part of the text.
void Logger::WriteLog(const std::string& text) {
    // The plain string_view overload: the text is not a format string.
    logger_->log(spdlog::level::info, spdlog::string_view_t(text.data(), text.size()));
}

bool Logger::IsLogFileName(const std::string& name) {
    const std::string prefix = FilePrefix, suffix = FileSuffix;
    // The length must be 4 + 8 + 4 = 16, and checking it first keeps the offsets below in range.
    // The middle eight characters need only be digits, so Log_99999999.log passes too.
    if (name.size() != prefix.size() + 8 + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + 8; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

std::optional<std::chrono::system_clock::time_point> Logger::FileCreationTime(const std::filesystem::path& path) {
    struct statx stx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &stx) != 0) return std::nullopt;
    // statx can succeed without supplying a birth time, so the returned mask decides which of the
    // two times is used.
    const struct statx_timestamp ts = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime;
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
}

void Logger::CleanupOldLogs() { CleanupOldLogs(std::chrono::system_clock::now()); }

void Logger::CleanupOldLogs(std::chrono::system_clock::time_point now) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(logDir_, ec);
    if (ec) return;
    // 240 hours are ten days; a file created exactly at the limit is kept.
    const auto limit = now - std::chrono::hours(240);
    fs::directory_iterator it(logDir_, ec);
    if (ec) return;
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(ec) || ec) {
            if (ec) return;
            continue;
        }
        if (!IsLogFileName(entry.path().filename().string())) continue;
        const auto created = FileCreationTime(entry.path());
        if (!created) return;
        // An unreadable creation time or a file that could not be removed ends the whole clean-up;
        // the files not yet visited stay until a later call.
        if (*created < limit && !fs::remove(entry.path(), ec)) return;
    }
}

}  // namespace Common
