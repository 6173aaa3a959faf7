// Text encodings, Pascal strings, paths, files and folders, time stamps and
// colour conversions. Archives and processes live in UtilArchive.cpp and
// UtilProcess.cpp; what needs the host or Globals lives in UtilHost.cpp.
#include "core/Utilities.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ---- Text encodings ----------------------------------------------------------

const char* SystemEncodingForLanguage(const char* uiLanguage) {
    // A null language becomes an empty string, matches no case and falls through to the Mac Roman
    // default. The comparison is exact, so "Japanese" would fall through as well.
    const std::string lang = uiLanguage ? uiLanguage : "";
    // glibc has no Mac Japanese or Mac Chinese; these are their closest sets.
    if (lang == "JAPANESE") return "CP932";
    if (lang == "RUSSIAN") return "MAC-CYRILLIC";
    if (lang == "SIMPLIFIEDCHINESE") return "EUC-CN";
    if (lang == "TRADITIONALCHINESE") return "BIG5";
    return "MACINTOSH";
}

// These sets differ from the ones SystemEncodingForLanguage returns: Russian has no case here and
// counts in UTF-8, while its system encoding is MAC-CYRILLIC. Don't use one function in place of
// the other.
const char* CountCharsetForLanguage(const char* uiLanguage) {
    const std::string lang = uiLanguage ? uiLanguage : "";
    if (lang == "JAPANESE") return "SHIFT-JIS";
    if (lang == "FRENCH" || lang == "GERMAN" || lang == "SPANISH" || lang == "ITALIAN" || lang == "PORTUGUESE")
        return "CP1252";
    if (lang == "SIMPLIFIEDCHINESE") return "GB18030";
    if (lang == "TRADITIONALCHINESE") return "Big5";
    return "UTF-8";
}

// Works on a private buffer and moves it into `out` as the last step, so every earlier return
// leaves the caller's text as it was.
int ConvertTextEncoding(const char* fromEncoding, const char* toEncoding, const std::string& in, std::string& out,
                        std::size_t capacity) {
    // iconv_open takes the target encoding first and the source second, the reverse of this
    // function's parameters.
    iconv_t cd = iconv_open(toEncoding, fromEncoding);
    if (cd == reinterpret_cast<iconv_t>(-1)) return kQVUnknownErr;
    std::string result;
    // Only a first guess: 10 input bytes get 56 bytes of room. The E2BIG branch below enlarges the
    // buffer when that is not enough.
    result.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = result.data();
    std::size_t dstLeft = result.size();
    int err = 0;
    // Each iconv call moves src and dst forward and lowers both counts, so a repeated call resumes
    // where the last one stopped. Empty input skips the loop and only goes through the final
    // flush.
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            // The output position is kept as an offset because resize may move the storage and
            // leave dst dangling. With 56 bytes and 3 left, used is 53; after doubling to 112, dst
            // points at byte 53 and 59 bytes are free.
            const std::size_t used = result.size() - dstLeft;
            result.resize(result.size() * 2);
            dst = result.data() + used;
            dstLeft = result.size() - used;
            continue;
        }
        err = kQVUnknownErr;  // invalid or incomplete sequence
        break;
    }
    // The call without input writes whatever closing sequence a stateful target encoding needs. It
    // has to come after all the input and before the length is worked out.
    if (!err && iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) err = kQVUnknownErr;
    iconv_close(cd);
    if (err) return err;
    result.resize(result.size() - dstLeft);
    // The extra byte stands for the terminator, so the default capacity of 10240 accepts at most
    // 10239 bytes of text.
    if (result.size() + 1 > capacity) return kQVUnknownErr;
    out = std::move(result);
    return 0;
}

// The source encoding is looked up on each call and follows the current UI language, so under
// Japanese the same bytes are read as CP932 and not as Mac Roman. Null text converts to an empty
// string.
int ConvertMacRomanToUtf8(const char* text, std::string& out) {
    return ConvertTextEncoding(SystemEncodingForLanguage(CurrentUILanguage()), "UTF-8", text ? text : "", out);
}

int ConvertUtf8ToMacRoman(const char* text, std::string& out) {
    return ConvertTextEncoding("UTF-8", SystemEncodingForLanguage(CurrentUILanguage()), text ? text : "", out);
}

// Two limits apply. A result above the default conversion capacity is an error and leaves the
// field alone, while one that is merely longer than the field is cut and still returns 0.
int ConvertMacRomanToUtf8(const char* text, char* out, std::size_t capacity) {
    std::string converted;
    if (int err = ConvertMacRomanToUtf8(text, converted)) return err;
    CopyTextField(out, capacity, converted.c_str(), "UTF-8");
    return 0;
}

int ConvertUtf8ToMacRoman(const char* text, char* out, std::size_t capacity) {
    std::string converted;
    if (int err = ConvertUtf8ToMacRoman(text, converted)) return err;
    // The cut has to follow the encoding of the converted bytes. Cutting by UTF-8 rules could
    // leave half of a double-byte character at the end of the field.
    CopyTextField(out, capacity, converted.c_str(), SystemEncodingForLanguage(CurrentUILanguage()));
    return 0;
}

const char* SjisToUtf8(const char* text) { return text; }
const char* Utf8ToSjis(const char* text) { return text; }

// Null and empty text both count as all whitespace. Only the six ASCII blanks are tested, whatever
// the locale, so a full-width space makes the result false.
bool IsAllWhitespace(const char* text) {
    if (!text) return true;
    for (; *text; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) return false;
    }
    return true;
}

int CountTextCharsInCharset(const char* text, const char* charset) {
    std::string utf32;
    // The count must not be capped by the conversion limit.
    const std::string in = text ? text : "";
    // UTF-32LE uses exactly four bytes per code point and adds no byte order mark, so 12 bytes
    // mean 3 characters. A combining mark counts as a character of its own. The capacity grows
    // with the input, so a long text is not mistaken for an invalid one.
    if (ConvertTextEncoding(charset, "UTF-32LE", in, utf32, in.size() * 4 + 8) != 0) return -1;
    return static_cast<int>(utf32.size() / 4);
}

int CountTextChars(const char* text) {
    return CountTextCharsInCharset(text, CountCharsetForLanguage(CurrentUILanguage()));
}

namespace {

// The comparison is case-sensitive, so both spellings of Big5 are listed:
// SystemEncodingForLanguage returns "BIG5" and CountCharsetForLanguage returns "Big5". A
// double-byte name added to either function must be added here too, or CharBoundaryPrefix treats
// it as single-byte.
bool IsDoubleByteEncoding(const std::string& e) {
    return e == "CP932" || e == "SHIFT-JIS" || e == "SHIFT_JIS" || e == "SJIS" || e == "EUC-CN" || e == "BIG5" ||
           e == "Big5" || e == "GB18030";
}

bool IsLeadByte(const std::string& e, unsigned char c) {
    // The gap between the two ranges matters: Shift-JIS keeps its single-byte half-width katakana
    // at 0xA1 to 0xDF, and those must advance by one byte, not two.
    if (e == "CP932" || e == "SHIFT-JIS" || e == "SHIFT_JIS" || e == "SJIS")
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    return c >= 0x81 && c <= 0xFE;  // EUC-CN, Big5, GB18030 (its four-byte forms are rare here)
}

}  // namespace

std::size_t CharBoundaryPrefix(const char* text, std::size_t maxBytes, const char* encoding) {
    if (!text) return 0;
    const std::size_t len = std::strlen(text);
    if (len <= maxBytes) return len;
    const std::string enc = encoding ? encoding : "UTF-8";
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (enc == "UTF-8") {
        // s[maxBytes] can be read because the text is longer than maxBytes; it is the first byte
        // that would be cut off. For "aé" (61 C3 A9) and a limit of 2, s[2] is a continuation
        // byte, so n drops to 1 and only "a" is kept.
        std::size_t n = maxBytes;
        // Step back over continuation bytes to the start of the cut character.
        while (n > 0 && (s[n] & 0xC0) == 0x80) --n;
        return n;
    }
    if (IsDoubleByteEncoding(enc)) {
        std::size_t i = 0;
        // Characters are stepped over from the start because a trail byte can look like a lead
        // byte. For the CP932 bytes 83 5C 83 5C and a limit of 3, the first step reaches 2, the
        // next would reach 4, and 2 is returned.
        while (i < maxBytes) {
            const std::size_t step = IsLeadByte(enc, s[i]) ? 2 : 1;
            if (i + step > maxBytes) break;
            i += step;
        }
        return i;
    }
    return maxBytes;  // single-byte encodings
}

void CopyTextField(char* field, std::size_t capacity, const char* text, const char* encoding) {
    if (!field || capacity == 0) return;
    // One byte is held back for the terminator, so a field of capacity 1 always becomes empty.
    // Null text gives n = 0, which also skips the copy from a null pointer below.
    const std::size_t n = CharBoundaryPrefix(text ? text : "", capacity - 1, encoding);
    // memmove allows `text` to lie inside the field itself, for instance when a field is shortened
    // in place.
    if (n) std::memmove(field, text, n);
    field[n] = '\0';
}

std::size_t SUstrlen(const char* text) { return text ? std::strlen(text) : 0; }

void SUmemmove(void* destination, const void* source, std::size_t count) { std::memmove(destination, source, count); }

// The length byte takes the place of the terminator: "abc" plus NUL becomes 3, 'a', 'b', 'c' in
// the same four bytes. The result is no longer a C string until SUptocstr turns it back.
bool SUctopstr(char* text) {
    const std::size_t len = SUstrlen(text);
    if (!text || len > 255) return false;
    std::memmove(text + 1, text, len);
    text[0] = static_cast<char>(static_cast<unsigned char>(len));
    return true;
}

void SUptocstr(unsigned char* pascal) {
    if (!pascal) return;
    // The length must be read before the move, which overwrites the byte that holds it. The text
    // and its new terminator then fill the same len + 1 bytes.
    const std::size_t len = pascal[0];
    std::memmove(pascal, pascal + 1, len);
    pascal[len] = '\0';
}

void SUpstrcpy(unsigned char* destination, const unsigned char* pascal) {
    if (!destination || !pascal) return;
    // The length byte is copied along with the text, so the destination may need up to 256 bytes.
    // No terminator is added.
    std::memmove(destination, pascal, static_cast<std::size_t>(pascal[0]) + 1);
}

// ---- Paths -------------------------------------------------------------------

int BuildWorkFolderPath(const char* home, int hostMajor, const char* uiLanguage, char* out, std::size_t capacity) {
    if (!home || !*home || !out) return kQVUnknownErr;
    const int n =
        std::snprintf(out, capacity, "%s/Tavoro/Trevani/AI%d/%s", home, hostMajor, uiLanguage ? uiLanguage : "");
    // snprintf returns the length the whole path would have had, so a value at or above the
    // capacity means it was cut. The buffer is then emptied so that a shortened path is not
    // mistaken for a real folder.
    if (n < 0 || static_cast<std::size_t>(n) >= capacity || static_cast<std::size_t>(n) >= kPathCapacity) {
        out[0] = '\0';
        return kQVUnknownErr;
    }
    return 0;
}

int32_t GetFullPathFromPluginFolderAndName(const char* name, char* path, std::size_t capacity) {
    char folder[kPathCapacity];
    if (int err = GetPluginFolderPath(folder, sizeof folder)) return err;
    // No separator is added, because the plug-in folder already ends in "/". When the result does
    // not fit, `path` holds the cut text, so the return code must be checked before it is used.
    const int n = std::snprintf(path, capacity, "%s%s", folder, name ? name : "");
    return (n < 0 || static_cast<std::size_t>(n) >= capacity) ? kQVUnknownErr : 0;
}

namespace {

// The result is built in a string of its own and copied at the end, so `out` may be the same
// buffer as `folder` or `name`, and a failure leaves it unchanged.
int JoinInto(const char* folder, const char* name, bool closeWithSlash, char* out, std::size_t capacity) {
    const std::string f = folder ? folder : "";
    const std::string n = name ? name : "";
    if (f.size() + n.size() + 1 >= kPathCapacity) return kQVUnknownErr;
    std::string joined = f;
    // An empty folder adds no slash, so a relative name stays relative instead of becoming a path
    // from the root. "/a" and "/a/" both join with "b" to "/a/b", or to "/a/b/" when
    // closeWithSlash is set.
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += n;
    if (closeWithSlash && !n.empty() && n.back() != '/') joined += '/';
    if (joined.size() + 1 > capacity || joined.size() + 1 > kPathCapacity) return kQVUnknownErr;
    std::memcpy(out, joined.c_str(), joined.size() + 1);
    return 0;
}

}  // namespace

int JoinPathAndFileName(const char* folder, const char* name, char* out, std::size_t capacity) {
    return JoinInto(folder, name, false, out, capacity);
}

int JoinPathAndFolderName(const char* folder, const char* name, char* out, std::size_t capacity) {
    return JoinInto(folder, name, true, out, capacity);
}

int ReplaceExtension(char* path, const char* extension, std::size_t capacity) {
    if (!path) return kQVUnknownErr;
    std::string p = path;
    const auto dot = p.rfind('.');
    const auto slash = p.rfind('/');
    // A dot counts only after the last slash. With ".txt", "/a/c.jpg" becomes "/a/c.txt", while
    // "/a.b/c" keeps its folder name and becomes "/a.b/c.txt". A null extension just removes the
    // old one.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
    p += extension ? extension : "";
    if (p.size() + 1 > capacity || p.size() + 1 > kPathCapacity) return kQVUnknownErr;
    std::memcpy(path, p.c_str(), p.size() + 1);
    return 0;
}

// ---- Files and folders -------------------------------------------------------

int MyMakeSureDirectoryPathExists(const char* path) {
    if (!path || !*path) return kQVUnknownErr;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The outcome is judged by what exists afterwards, not by the error of the creation. A folder
    // that was already there, or that another process made meanwhile, is a success; a plain file
    // at that path is a failure.
    return fs::is_directory(path, ec) ? 0 : kQVUnknownErr;
}

// True for anything at the path, a folder included. stat follows links, so a link whose target is
// gone counts as absent.
bool ExistFile(const char* path) {
    struct stat st;
    return path && ::stat(path, &st) == 0;
}

bool ExistDirectory(const char* path) {
    struct stat st;
    return path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAllBytes(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that accepts nothing is treated as a failure; retrying it could loop forever
        // without shrinking `size`.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ResolveWriteTarget(const char* path, WriteTarget& target) {
    if (!path || !*path) {
        errno = ENOENT;
        return false;
    }
    std::string p = path;
    // The hop limit is what ends a cycle of links: after 40 links the loop falls out to ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) {
            // ENOENT is also what a missing parent folder gives, so Missing does not promise that
            // the file can be created there.
            if (errno != ENOENT) return false;
            target = WriteTarget{WriteTarget::Kind::Missing, p, 0};
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            // Some file systems report size 0 for a link, hence the fallback of 255. readlink adds
            // no terminator, so the string is shortened below to the count it returns.
            std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
            const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
            if (n < 0) return false;
            link.resize(static_cast<std::size_t>(n));
            // A relative link is read from the folder that holds it.
            p = (!link.empty() && link[0] == '/') ? link : (fs::path(p).parent_path() / link).string();
            continue;
        }
        const WriteTarget::Kind kind = S_ISREG(st.st_mode)   ? WriteTarget::Kind::Regular
                                       : S_ISDIR(st.st_mode) ? WriteTarget::Kind::Directory
                                                             : WriteTarget::Kind::Special;
        target = WriteTarget{kind, p, static_cast<unsigned>(st.st_mode & 07777)};
        return true;
    }
    errno = ELOOP;
    return false;
}

namespace {

// ".<up to 32 bytes of the name>~<hash of the whole name>.tmp": a name near
// the file system's limit still leaves room, and two long names that begin
// alike still get temporaries of their own.
std::string TemporaryStem(const std::string& name) {
    constexpr std::size_t kShownBytes = 32;
    // However long the name, the stem is at most 46 bytes: a dot, 32 shown bytes, "~", 8 hex
    // digits and ".tmp". mkstemp's six characters make it 52.
    std::size_t shown = std::min(name.size(), kShownBytes);
    // Not inside a UTF-8 sequence.
    while (shown > 0 && shown < name.size() && (static_cast<unsigned char>(name[shown]) & 0xC0) == 0x80) --shown;
    // The hash must give the same value in every run, since RemoveStaleTemporaries recognises
    // leftovers by building the same stem again. Changing it would orphan temporaries that are
    // already on disk.
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return "." + name.substr(0, shown) + "~" + hex + ".tmp";
}

constexpr std::size_t kTemporaryRandomBytes = 6;  // mkstemp's "XXXXXX"

bool IsTemporaryOf(const std::string& entry, const std::string& stem) {
    // Length, stem and the six closing characters must all match, because an entry that passes may
    // be deleted by the sweep.
    if (entry.size() != stem.size() + kTemporaryRandomBytes || entry.compare(0, stem.size(), stem) != 0) return false;
    for (std::size_t i = stem.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// A temporary younger than this may be one another writer has just made and
// not yet locked, or closed and not yet renamed: never stale.
constexpr time_t kStaleSeconds = 600;

// A temporary is stale when it is old and no writer holds its lock any more.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& stem) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, stem)) continue;
        const fs::path file = folder / entry->d_name;
        struct stat seen;
        if (::lstat(file.c_str(), &seen) != 0 || now - seen.st_mtime < kStaleSeconds) continue;
        // O_NOFOLLOW refuses a link under this name, and O_NONBLOCK keeps the open from hanging if
        // the entry is a FIFO.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        // `st` describes the opened file and `still` what the name refers to once the lock is
        // held. Only when inode and device agree is the unlink sure to hit the file that was
        // checked. The lock is tried without waiting, so a temporary with a live writer is
        // skipped.
        struct stat st;
        struct stat still;
        // The name is checked again once locked: it may have been swept and made anew meanwhile.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime >= kStaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(file.c_str(), &still) == 0 && still.st_ino == st.st_ino && still.st_dev == st.st_dev)
            ::unlink(file.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

int CreateTemporaryBeside(const std::string& target, std::string& temp) {
    const fs::path path(target);
    // A bare file name has an empty parent path, which opendir could not open, so the current
    // folder is named explicitly.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string stem = TemporaryStem(path.filename().string());
    RemoveStaleTemporaries(folder, stem);
    for (int attempt = 0;; ++attempt) {
        // The pattern is rebuilt on every attempt because mkostemp overwrites the X characters in
        // place. Staying in the target's folder keeps the later rename or link within one file
        // system.
        temp = (folder / (stem + std::string(kTemporaryRandomBytes, 'X'))).string();
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // A temporary another writer's sweep had in hand at that moment is given up for a new one.
        struct stat mine;
        struct stat named;
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // errno is saved at once, since the calls that follow may change it before it is examined.
        int err = locked ? 0 : errno;
        // Swept before it was locked, the name may be another writer's by now.
        const bool stillOurs = ::fstat(fd, &mine) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
                               mine.st_ino == named.st_ino && mine.st_dev == named.st_dev;
        if (locked && stillOurs) return fd;
        // Here the lock was obtained but the name is gone or belongs to another file. ENOENT marks
        // that case as worth another try.
        if (err == 0) err = ENOENT;
        ::close(fd);
        // The name is removed only while it still refers to our file; otherwise another writer's
        // temporary would be deleted.
        if (stillOurs) ::unlink(temp.c_str());
        // Attempts run from 0 to 3, so there are at most four tries. Any error other than a held
        // lock or a lost name ends the loop at once.
        if (attempt == 3 || (err != EWOULDBLOCK && err != ENOENT)) {
            errno = err;
            return -1;
        }
    }
}

bool ReplaceFileWith(const char* path, int mode, const std::function<bool(int fd)>& fill) {
    WriteTarget target;
    if (!ResolveWriteTarget(path, target)) return false;
    if (target.kind == WriteTarget::Kind::Special) {
        // A port or pipe cannot be replaced, only written.
        const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return false;
        bool ok = fill(fd);
        // close stands first so that it runs even when `fill` failed. The same order is used for
        // the steps on the temporary file below.
        ok = ::close(fd) == 0 && ok;
        return ok;
    }
    // The rename would replace a file the user protected against writing.
    if (target.kind == WriteTarget::Kind::Regular && ::access(target.path.c_str(), W_OK) != 0) return false;
    // An existing file's own permission bits override the caller's `mode`, which therefore matters
    // only when the target is missing or a folder.
    if (target.kind == WriteTarget::Kind::Regular) mode = static_cast<int>(target.mode);
    std::string temp;
    const int fd = CreateTemporaryBeside(target.path, temp);
    if (fd < 0) return false;
    // `fill` must leave fd open: the mode change, the flush and the close below still need it, and
    // closing it also releases the lock that keeps other writers' sweeps away.
    bool ok = fill(fd);
    if (mode >= 0) ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && ok;  // mkstemp made it 0600
    // The data is flushed before the rename, so that a crash does not leave the final name on a
    // file whose content never reached the disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // A folder at the target path is caught here: renaming a file onto a folder fails, so the
    // temporary is removed and false returned.
    if (ok && ::rename(temp.c_str(), target.path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

bool CreateNewFileWith(const char* path, int mode, const std::function<bool(int fd)>& fill) {
    if (!path || !*path) return false;
    std::string temp;
    // The path goes in without ResolveWriteTarget, unlike in ReplaceFileWith, so a link at the
    // name itself is not followed and the temporary is made beside that name.
    const int fd = CreateTemporaryBeside(path, temp);
    if (fd < 0) return false;
    bool ok = fill(fd);
    ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        // A hard link never replaces and never follows what is at the name.
        if (::link(temp.c_str(), path) == 0) {
            ::unlink(temp.c_str());
            return true;
        }
        // A file system without hard links: the name is claimed exclusively
        // first, then the whole file renamed over our own claim.
        ok = errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK;
        // The claim is tried only when the link error points to missing hard link support. A name
        // already taken gives EEXIST, so `ok` is false and what is there stays. O_EXCL makes the
        // claim fail if something has appeared since.
        const int claim = ok ? ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
        ok = claim >= 0;
        if (ok) {
            ::close(claim);
            if (::rename(temp.c_str(), path) == 0) return true;
            ::unlink(path);
        }
    }
    ::unlink(temp.c_str());
    return false;
}

int MyCopyFile(const char* source, const char* destination) {
    if (!source || !destination) return kQVUnknownErr;
    const int in = ::open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) return kQVUnknownErr;
    struct stat st;
    // The check is made on the open descriptor, so it describes the very file that will be read,
    // even if the path changes meanwhile.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return kQVUnknownErr;
    }
    // The source's permission bits apply only to a new destination; an existing one keeps its own.
    // Returning false from the lambda discards the temporary, so a read error halfway leaves the
    // old destination whole.
    const bool ok = ReplaceFileWith(destination, static_cast<int>(st.st_mode & 07777), [in](int out) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            if (!WriteAllBytes(out, buffer, static_cast<std::size_t>(n))) return false;
        }
    });
    ::close(in);
    return ok ? 0 : kQVUnknownErr;
}

int DeleteDirectory(const char* path) {
    if (!path || !*path) return kQVFileNotFoundErr;
    std::error_code ec;
    const auto st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return 0;
    // symlink_status does not follow links, so a link to a folder is refused here and neither it
    // nor its target is deleted.
    if (!fs::is_directory(st)) return kQVFileNotFoundErr;
    fs::remove_all(path, ec);
    // The error from remove_all is tested first, because the second look at the path reuses `ec`
    // and overwrites it.
    return (ec || fs::exists(fs::symlink_status(path, ec))) ? kQVFileNotFoundErr : 0;
}

int CopyFolderRecursive(const char* source, const char* destination) {
    if (!ExistDirectory(source) || !destination || !*destination) return kQVUnknownErr;
    if (MyMakeSureDirectoryPathExists(destination) != 0) return kQVUnknownErr;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        // The copy merges into an existing destination: files of the same name are replaced and
        // others stay. A failure ends the whole copy, but what was copied before it is not
        // removed.
        const fs::path target = fs::path(destination) / entry.path().filename();
        // The type is that of the entry itself, so a link to a parent folder cannot send the
        // recursion round in circles.
        const auto st = entry.symlink_status(ec);
        if (ec) return kQVUnknownErr;
        if (fs::is_directory(st)) {
            if (CopyFolderRecursive(entry.path().c_str(), target.c_str()) != 0) return kQVUnknownErr;
        } else if (fs::is_regular_file(st)) {
            if (MyCopyFile(entry.path().c_str(), target.c_str()) != 0) return kQVUnknownErr;
        }
        // Links and special files are not part of any folder the plug-in copies.
    }
    // If the source cannot be opened, the iterator starts at its end, the loop body never runs,
    // and `ec` carries the failure to this line.
    return ec ? kQVUnknownErr : 0;
}

// ---- Time --------------------------------------------------------------------

namespace {

void LocalNow(std::tm& tm, int& millisecond) {
    // Seconds and milliseconds come from a single clock reading; two readings could straddle a
    // second and pair the old second with the new milliseconds.
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    const time_t secs = ts.tv_sec;
    ::localtime_r(&secs, &tm);
    millisecond = static_cast<int>(ts.tv_nsec / 1000000);
}

}  // namespace

void GetFormattedTime(char* out) {
    std::tm tm{};
    int ms = 0;
    LocalNow(tm, ms);
    char text[64];
    // Fixed widths make the 17 digits: 4 for the year, five pairs and 3 for milliseconds. 5 March
    // 2024, 07:08:09.045 becomes 20240305070809045, so the texts sort in order of local time.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", (tm.tm_year + 1900) % 10000, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms % 1000);
    std::memcpy(out, text, 17);
    out[17] = '\0';
}

void GetCurrentDateTime(int16_t& year, int16_t& month, int16_t& day, int16_t& hour, int16_t& minute, int16_t& second,
                        int16_t& millisecond) {
    std::tm tm{};
    int ms = 0;
    LocalNow(tm, ms);
    // struct tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    year = static_cast<int16_t>(tm.tm_year + 1900);
    month = static_cast<int16_t>(tm.tm_mon + 1);
    day = static_cast<int16_t>(tm.tm_mday);
    hour = static_cast<int16_t>(tm.tm_hour);
    minute = static_cast<int16_t>(tm.tm_min);
    second = static_cast<int16_t>(tm.tm_sec);
    millisecond = static_cast<int16_t>(ms);
}

// ---- Colour ------------------------------------------------------------------

namespace {
// A NaN fails both comparisons and is returned unchanged.
double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
}  // namespace

// Inks and results run from 0 to 1, with black at index 3. Each channel is what black and its own
// ink let through: cyan 0.5 with black 0.2 gives red 0.8 * 0.5 = 0.4.
void ConvertCmykToRgb(const double cmyk[4], double rgb[3]) {
    rgb[0] = Clamp01((1.0 - cmyk[3]) * (1.0 - cmyk[0]));
    rgb[1] = Clamp01((1.0 - cmyk[3]) * (1.0 - cmyk[1]));
    rgb[2] = Clamp01((1.0 - cmyk[3]) * (1.0 - cmyk[2]));
}

// `gray` is an amount of ink, not of light: 0 gives white, 1 gives black, and 0.25 sets all three
// channels to 0.75.
void ConvertGrayToRgb(double gray, double rgb[3]) { rgb[0] = rgb[1] = rgb[2] = Clamp01(1.0 - gray); }
