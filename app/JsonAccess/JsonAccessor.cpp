// Reading, decoding, strict parsing and whole-file replacement of the JSON files.
#include "JsonAccess/JsonAccessor.h"

#include "Common/LogOut.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace JsonAccess {

namespace {

constexpr const char* kReadStartText = "Read JSON file: ";
constexpr const char* kReadDoneText = "Read JSON file completed.";
constexpr const char* kWriteStartText = "Write JSON file: ";
constexpr const char* kWriteDoneText = "Write JSON file completed.";

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Valid UTF-8 passes unchanged; each maximal invalid subpart becomes U+FFFD.
std::string SanitizeUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    const std::size_t n = in.size();
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
    while (i < n) {
        const unsigned char b = byte(i);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b == 0xE0) {
            len = 3;
            lo = 0xA0;
        } else if (b >= 0xE1 && b <= 0xEC) len = 3;
        else if (b == 0xED) {
            len = 3;
            hi = 0x9F;
        } else if (b >= 0xEE && b <= 0xEF) len = 3;
        else if (b == 0xF0) {
            len = 4;
            lo = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) len = 4;
        else if (b == 0xF4) {
            len = 4;
            hi = 0x8F;
        }
        if (len == 0) {
            AppendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        std::size_t k = 1;
        bool ok = true;
        for (; k < static_cast<std::size_t>(len); ++k) {
            if (i + k >= n) {
                ok = false;
                break;
            }
            const unsigned char c = byte(i + k);
            const unsigned char l = (k == 1) ? lo : 0x80;
            const unsigned char h = (k == 1) ? hi : 0xBF;
            if (c < l || c > h) {
                ok = false;
                break;
            }
        }
        if (ok) {
            out.append(in.substr(i, static_cast<std::size_t>(len)));
            i += static_cast<std::size_t>(len);
        } else {
            AppendUtf8(out, kReplacement);
            i += k;
        }
    }
    return out;
}

std::string DecodeUtf16(std::string_view in, bool bigEndian) {
    std::string out;
    out.reserve(in.size());
    auto unit = [&](std::size_t k) -> char32_t {
        const auto a = static_cast<unsigned char>(in[k]);
        const auto b = static_cast<unsigned char>(in[k + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    std::size_t i = 0;
    while (i + 1 < in.size()) {
        const char32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < in.size()) {
                const char32_t v = unit(i);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    i += 2;
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                    continue;
                }
            }
            AppendUtf8(out, kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (i < in.size()) AppendUtf8(out, kReplacement);  // odd final byte
    return out;
}

std::string DecodeUtf32(std::string_view in, bool bigEndian) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    for (; i + 3 < in.size(); i += 4) {
        std::uint32_t cp = 0;
        for (int k = 0; k < 4; ++k) {
            const auto b = static_cast<unsigned char>(in[i + static_cast<std::size_t>(bigEndian ? k : 3 - k)]);
            cp = (cp << 8) | b;
        }
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) AppendUtf8(out, kReplacement);
        else AppendUtf8(out, static_cast<char32_t>(cp));
    }
    if (i < in.size()) AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
    return what + " \"" + path + "\": " + std::generic_category().message(err);
}

// Every byte, retrying interrupted and short writes; `fail` is called (and throws) on an error.
template <class Fail>
void WriteAll(int fd, const std::string& text, Fail&& fail) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string DecodeFileBytes(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return SanitizeUtf8(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return DecodeUtf32(bytes.substr(4), false);
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return DecodeUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, "\xFF\xFE"sv)) return DecodeUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return DecodeUtf16(bytes.substr(2), true);
    return SanitizeUtf8(bytes);
}

Json ParseJsonText(const std::string& text) {
    // The callback sees each container before it is entered; depth counts the
    // containers already open, so the root object is at 0.
    Json::parser_callback_t guard = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= MaxNestingDepth)
            throw JsonReadError("nesting deeper than " + std::to_string(MaxNestingDepth) + " levels");
        return true;
    };
    return Json::parse(text, guard, /*allow_exceptions=*/true, /*ignore_comments=*/false);
}

bool JsonAccessor::BeginRead(const std::string& path) {
    Common::LogOut::Instance().LogInfo(std::string(kReadStartText) + path);
    if (path.empty()) return false;
    std::error_code ec;
    // A folder or anything but a plain file counts as "no file" (and a pipe would block).
    return std::filesystem::is_regular_file(path, ec);
}

Json JsonAccessor::LoadAndParse(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::system_error(errno, std::generic_category(), "cannot open \"" + path + "\"");
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) throw std::system_error(errno, std::generic_category(), "cannot read \"" + path + "\"");
    return ParseJsonText(DecodeFileBytes(buf.str()));
}

void JsonAccessor::EndRead() { Common::LogOut::Instance().LogInfo(kReadDoneText); }

void JsonAccessor::ReadFailed(const std::exception& e) { Common::LogOut::Instance().LogError(e); }

void JsonAccessor::CheckContext(const JsonContext* context, const std::type_info& type) {
    if (!context) throw JsonReadError("no serializer description given");
    if (context->RootType() != type)
        throw JsonReadError(std::string("the serializer description has no type ") + type.name());
}

std::string JsonAccessor::BuildText(const Data::JsonDataBase& obj, const JsonContext* context) {
    if (!context) throw JsonWriteError("no serializer description given");
    JsonWriter w;
    context->WriteRoot(w, obj);
    return w.Take();
}

void JsonAccessor::WriteText(const std::string& path, const Data::JsonDataBase& obj, const JsonContext* context) {
    Common::LogOut::Instance().LogInfo(std::string(kWriteStartText) + path);
    const std::string text = BuildText(obj, context);  // fails before the file is touched
    ReplaceFile(path, text);
    Common::LogOut::Instance().LogInfo(kWriteDoneText);
}

namespace {

// ".<up to 32 bytes of the name>~<hash of the whole name>.tmp": short beside a
// name near the file system's limit, and its own for each target name.
std::string TemporaryStem(const std::string& name) {
    constexpr std::size_t kShownBytes = 32;
    std::size_t shown = std::min(name.size(), kShownBytes);
    while (shown > 0 && shown < name.size() && (static_cast<unsigned char>(name[shown]) & 0xC0) == 0x80) --shown;
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return "." + name.substr(0, shown) + "~" + hex + ".tmp";
}

constexpr std::size_t kTemporaryRandomBytes = 6;  // mkstemp's "XXXXXX"

// A temporary younger than this may be one another writer has just made and
// not yet locked, or closed and not yet renamed: never stale.
constexpr time_t kStaleSeconds = 600;

// Temporaries of this target that a killed run left: ours, old, and locked by
// no writer any more. Nothing else in the folder is touched.
void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::string& stem) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.size() != stem.size() + kTemporaryRandomBytes || name.compare(0, stem.size(), stem) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            }))
            continue;
        const std::filesystem::path file = dir / name;
        struct stat seen {};
        if (::lstat(file.c_str(), &seen) != 0 || now - seen.st_mtime < kStaleSeconds) continue;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        struct stat still {};
        // The name is checked again once locked: it may have been swept and made anew meanwhile.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime >= kStaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(file.c_str(), &still) == 0 && still.st_ino == st.st_ino && still.st_dev == st.st_dev)
            ::unlink(file.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

// A new locked temporary beside the target, or -1 with errno. A temporary
// another writer's sweep had in hand at that moment is given up for a new one.
int CreateLockedTemporary(const std::filesystem::path& dir, const std::string& stem, std::string& name) {
    for (int attempt = 0;; ++attempt) {
        name = (dir / (stem + std::string(kTemporaryRandomBytes, 'X'))).string();
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // Held while the file is written: the lock tells a live temporary from a stale one.
        struct stat mine {};
        struct stat named {};
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        int err = locked ? 0 : errno;
        // Swept before it was locked, the name may be another writer's by now.
        const bool stillOurs = ::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &named) == 0 &&
                               mine.st_ino == named.st_ino && mine.st_dev == named.st_dev;
        if (locked && stillOurs) return fd;
        if (err == 0) err = ENOENT;
        ::close(fd);
        if (stillOurs) ::unlink(name.c_str());
        if (attempt == 3 || (err != EWOULDBLOCK && err != ENOENT)) {
            errno = err;
            return -1;
        }
    }
}

}  // namespace

void JsonAccessor::ReplaceFile(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    if (path.empty()) throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "empty path");
    // Follow links to the file they name, so the link stays and its file is written.
    fs::path target(path);
    struct stat st {};
    bool exists = false;
    for (int hops = 0;; ++hops) {
        if (hops == 40) throw std::system_error(ELOOP, std::generic_category(), ErrnoText("cannot write", path, ELOOP));
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT)
                throw std::system_error(errno, std::generic_category(), ErrnoText("cannot write", path, errno));
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            break;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) throw std::system_error(ec, ErrnoText("cannot write", path, ec.value()));
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A device or FIFO cannot be replaced, only written.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) throw std::system_error(errno, std::generic_category(), ErrnoText("cannot write", path, errno));
        WriteAll(fd, text, [&](const char* what) {
            const int err = errno;
            ::close(fd);
            throw std::system_error(err, std::generic_category(), ErrnoText(what, path, err));
        });
        if (::close(fd) != 0)
            throw std::system_error(errno, std::generic_category(), ErrnoText("cannot close", path, errno));
        return;
    }
    // The rename would replace a file the user made read-only.
    if (exists && S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) != 0)
        throw std::system_error(errno, std::generic_category(), ErrnoText("cannot write", path, errno));
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string name = target.filename().string();

    const std::string stem = TemporaryStem(name);
    RemoveStaleTemporaries(dir, stem);
    std::string tmp;
    int fd = CreateLockedTemporary(dir, stem, tmp);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), ErrnoText("cannot create a file beside", path, errno));

    auto fail = [&](const char* what) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw std::system_error(err, std::generic_category(), ErrnoText(what, path, err));
    };

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    if (exists && S_ISREG(st.st_mode)) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    WriteAll(fd, text, fail);
    if (::fsync(fd) != 0) fail("cannot flush");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("cannot close");
    if (::rename(tmp.c_str(), target.c_str()) != 0) fail("cannot replace");
}

}  // namespace JsonAccess
