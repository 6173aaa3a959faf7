// Reading, decoding, strict parsing and whole-file replacement of the JSON files.
#include "JsonAccess/JsonAccessor.h"

#include "Common/LogOut.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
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

    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = (dir / ("." + name + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                      std::to_string(rd() & 0xFFFFFu)))
                  .string();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), ErrnoText("cannot create a file beside", path, errno));

    auto fail = [&](const char* what) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw std::system_error(err, std::generic_category(), ErrnoText(what, path, err));
    };

    // Keep the permissions of the file being replaced.
    if (exists && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);

    WriteAll(fd, text, fail);
    if (::fsync(fd) != 0) fail("cannot flush");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("cannot close");
    if (::rename(tmp.c_str(), target.c_str()) != 0) fail("cannot replace");
}

}  // namespace JsonAccess
