// The preference store (a small typed INI file) and the "AI Preference Suite"
// over it. Lines are `key=kind:value`; bytes outside printable ASCII, and the
// characters that carry meaning, are written as \xHH so any string survives.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AIPreference.h"
#include "HostImpl.h"

namespace arthost {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

std::string escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7f || c == '\\' || c == '=' || c == '[' || c == ']' || c == ' ' || c == '#') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (i + 3 >= s.size() || s[i + 1] != 'x') return false;
        unsigned v = 0;
        auto r = std::from_chars(s.data() + i + 2, s.data() + i + 4, v, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + i + 4) return false;
        out += static_cast<char>(v);
        i += 3;
    }
    return true;
}

std::string realText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
bool parseNumber(const std::string& s, T& v) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a path names once symbolic links are followed (a dangling link
// names the file it would create).
std::filesystem::path followLinks(std::filesystem::path file) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(file, ec); ++hops) {
        std::filesystem::path to = std::filesystem::read_symlink(file, ec);
        if (ec) break;
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return file;
}

// ".<up to 32 bytes of the name>~<hash of the whole name>.tmp": short beside a
// name near the file system's limit, and its own for each target name.
std::string temporaryStem(const std::string& name) {
    constexpr size_t kShownBytes = 32;
    size_t shown = std::min(name.size(), kShownBytes);
    while (shown > 0 && shown < name.size() && (static_cast<unsigned char>(name[shown]) & 0xC0) == 0x80) --shown;
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return "." + name.substr(0, shown) + "~" + hex + ".tmp";
}

constexpr size_t kTemporaryRandomBytes = 6;  // mkstemp's "XXXXXX"

// A temporary younger than this may be one another writer has just made and
// not yet locked, or closed and not yet renamed: never stale.
constexpr time_t kStaleSeconds = 600;

// Temporaries of this target that a killed run left: ours, old, and locked by
// no writer any more. Nothing else in the folder is touched.
void removeStaleTemporaries(const std::filesystem::path& dir, const std::string& stem) {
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
int createLockedTemporary(const std::filesystem::path& dir, const std::string& stem, std::string& name) {
    for (int attempt = 0;; ++attempt) {
        name = (dir / (stem + std::string(kTemporaryRandomBytes, 'X'))).string();
        const int fd = mkostemp(name.data(), O_CLOEXEC);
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

bool writeFileAtomically(const std::filesystem::path& requested, const std::string& bytes, std::string& error,
                         bool sync) {
    std::error_code ec;
    auto fail = [&](const std::string& why) {
        error = "cannot write " + requested.string() + ": " + why;
        return false;
    };
    auto errnoText = [] { return std::generic_category().message(errno); };
    const std::filesystem::path file = followLinks(requested);
    std::filesystem::path dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    struct stat st {};
    const bool exists = ::stat(file.c_str(), &st) == 0;
    mode_t mode = 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a FIFO is written where it is: it cannot be replaced.
        int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return fail(errnoText());
        const bool ok = writeAll(fd, bytes);
        const std::string why = errnoText();
        if (::close(fd) != 0 || !ok) return fail(ok ? errnoText() : why);
        return true;
    }
    if (exists) {
        // A file the user made read-only stays as it is.
        if (!(st.st_mode & S_IWUSR)) return fail(std::generic_category().message(EACCES));
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create the folder " + dir.string() + ": " + ec.message());
    const std::string stem = temporaryStem(file.filename().string());
    removeStaleTemporaries(dir, stem);
    std::string templ;
    int fd = createLockedTemporary(dir, stem, templ);
    if (fd < 0) return fail(errnoText());
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || (sync && ::fsync(fd) != 0)) {
        const std::string why = errnoText();
        ::close(fd);
        ::unlink(templ.c_str());
        return fail(why);
    }
    if (::close(fd) != 0) {
        const std::string why = errnoText();
        ::unlink(templ.c_str());
        return fail(why);
    }
    std::filesystem::rename(templ, file, ec);
    if (ec) {
        ::unlink(templ.c_str());
        return fail(ec.message());
    }
    return true;
}

std::string PreferenceStore::serialize(const std::map<std::string, std::map<std::string, PreferenceValue>>& data) {
    std::string out = "# arthost preferences\n";
    for (const auto& [section, keys] : data) {
        out += "[" + escape(section) + "]\n";
        for (const auto& [key, v] : keys) out += escape(key) + "=" + v.kind + ":" + escape(v.text) + "\n";
    }
    return out;
}

bool PreferenceStore::parse(const std::string& text,
                            std::map<std::string, std::map<std::string, PreferenceValue>>& data) {
    std::istringstream in(text);
    std::string line, section;
    bool haveSection = false;
    while (std::getline(in, line)) {
        // A file edited on another system may end its lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || !unescape(std::string_view(line).substr(1, line.size() - 2), section))
                return false;
            haveSection = true;
            continue;
        }
        size_t eq = line.find('='), colon = line.find(':', eq == std::string::npos ? 0 : eq);
        if (!haveSection || eq == std::string::npos || colon == std::string::npos) return false;
        std::string key, value;
        if (!unescape(std::string_view(line).substr(0, eq), key) ||
            !unescape(std::string_view(line).substr(colon + 1), value))
            return false;
        std::string kind = line.substr(eq + 1, colon - eq - 1);
        static const std::set<std::string> kinds = {"boolean", "integer", "real", "string", "rect", "block"};
        if (!kinds.count(kind)) return false;
        data[section][key] = {kind, value};
    }
    return true;
}

PreferenceStore::PreferenceStore(std::filesystem::path file, bool durable) : file_(std::move(file)), durable_(durable) {
    std::string error;
    readFile(data_, error);
}

bool PreferenceStore::readFile(Data& data, std::string& error) {
    data.clear();
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return true;
    std::string text;
    char buffer[65536];
    ssize_t n = fd < 0 ? -1 : 0;
    while (fd >= 0 && ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (n < 0) {
        error = "cannot read " + file_.string() + ": " + std::generic_category().message(err);
        return false;
    }
    if (parse(text, data)) return true;
    // Keep the damaged file for a person to look at; start from nothing.
    data.clear();
    // Each damaged file keeps its own name: an earlier one is not replaced.
    std::error_code ec;
    std::filesystem::path aside = file_.string() + ".bad";
    for (int n = 1; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n)
        aside = file_.string() + ".bad." + std::to_string(n);
    std::filesystem::rename(file_, aside, ec);
    loadWarning_ = "preferences file " + file_.string() + " is damaged; kept as " + aside.string();
    return true;
}

const PreferenceValue* PreferenceStore::find(const std::string& section, const std::string& key) const {
    auto s = data_.find(section);
    if (s == data_.end()) return nullptr;
    auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

// Another process on the same store may have written it since this one read
// it: under the folder's lock the file is read again and only this process's
// own changes go into it, so that neither undoes the other's.
SPErr PreferenceStore::save() {
    saveError_.clear();
    auto fail = [&](const std::string& why) {
        saveError_ = "cannot write " + file_.string() + ": " + why;
        return kFileErr;
    };
    const std::filesystem::path dir = file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create the folder " + dir.string() + ": " + ec.message());
    const int lock = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0) return fail(std::generic_category().message(errno));
    while (::flock(lock, LOCK_EX) != 0)
        if (errno != EINTR) {
            const int err = errno;
            ::close(lock);
            return fail("cannot lock the folder " + dir.string() + ": " + std::generic_category().message(err));
        }
    Data merged;
    bool ok = readFile(merged, saveError_);
    if (ok) {
        for (const Change& c : pending_) {
            if (c.value) {
                merged[c.section][c.key] = *c.value;
            } else if (auto s = merged.find(c.section); s != merged.end()) {
                s->second.erase(c.key);
                if (s->second.empty()) merged.erase(s);
            }
        }
        ok = writeFileAtomically(file_, serialize(merged), saveError_, durable_);
    }
    ::close(lock);
    if (!ok) return kFileErr;
    pending_.clear();
    return kNoErr;
}

SPErr PreferenceStore::put(const std::string& section, const std::string& key, PreferenceValue value) {
    writes_.push_back({"put", section, key, value.kind, value.text});
    // A plug-in stores its settings again at every start: each rewrite costs a
    // file sync, and the file would not change. Nor does a value another
    // process changed meanwhile go back to this process's older one.
    const PreferenceValue* old = find(section, key);
    const bool same = old && *old == value;
    if (!same) {
        data_[section][key] = value;
        pending_.push_back({section, key, std::move(value)});
    }
    if (held_ > 0 || (same && pending_.empty())) return kNoErr;
    return save();
}

SPErr PreferenceStore::remove(const std::string& section, const std::string& key) {
    auto s = data_.find(section);
    if (s == data_.end() || !s->second.erase(key)) return kAIPreferenceKeyNotFoundErr;
    if (s->second.empty()) data_.erase(s);
    writes_.push_back({"remove", section, key, "", ""});
    pending_.push_back({section, key, std::nullopt});
    return held_ > 0 ? kNoErr : save();
}

SPErr PreferenceStore::releaseWrites() {
    if (held_ > 0 && --held_ > 0) return kNoErr;
    return writePending();
}

SPErr PreferenceStore::writePending() { return pending_.empty() ? kNoErr : save(); }

SPErr Host::putPreferenceFromText(const std::string& section, const std::string& key, const std::string& text) {
    PreferenceValue v;
    long long i = 0;
    double d = 0;
    // An explicit kind ("string:5.10", "integer:3") is stored as that kind.
    const size_t colon = text.find(':');
    const std::string kind = colon == std::string::npos ? "" : text.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (kind == "string") {
        v = {"string", value};
    } else if (kind == "boolean") {
        if (value != "true" && value != "false") return kAIPreferenceTypeErr;
        v = {"boolean", value};
    } else if (kind == "integer") {
        if (!parseNumber(value, i) || i < INT32_MIN || i > INT32_MAX) return kAIPreferenceTypeErr;
        v = {"integer", value};
    } else if (kind == "real") {
        if (!parseNumber(value, d) || !std::isfinite(d)) return kAIPreferenceTypeErr;
        v = {"real", value};
    } else if (text.size() >= 2 &&
               ((text.front() == '"' && text.back() == '"') || (text.front() == '\'' && text.back() == '\'')))
        v = {"string", text.substr(1, text.size() - 2)};
    else if (text == "true" || text == "false") v = {"boolean", text};
    // Numbers keep the text as given, so "5.10" still reads back as "5.10" as a string.
    else if (parseNumber(text, i) && i >= INT32_MIN && i <= INT32_MAX) v = {"integer", text};
    else if (parseNumber(text, d) && std::isfinite(d)) v = {"real", text};
    else v = {"string", text};
    return impl_->prefs->put(section, key, v);
}

namespace {

#define STORE_OR_FAIL()                                    \
    Host::Impl* h = currentHost();                         \
    if (!h || !prefix || !suffix) return kBadParameterErr; \
    PreferenceStore& store = *h->prefs

// A file that cannot be written leaves the value in memory for this run. The
// user hears it once, with the file and the reason, not at every change.
SPErr said(Host::Impl& h, SPErr e) {
    if (e == kFileErr && !h.prefsUnsavedSaid) {
        h.prefsUnsavedSaid = true;
        const std::string text = "The preferences cannot be saved (" + h.prefs->saveError() +
                                 "). Settings are kept until arthost quits; they will not be kept for the next run.";
        if (!h.options.interactive) std::fprintf(stderr, "arthost: %s\n", text.c_str());
        h.recordAlert("warning", text.c_str());
    }
    return e;
}

}  // namespace

SPErr Host::Impl::releasePreferenceWrites() { return said(*this, prefs->releaseWrites()); }

namespace {

// The value as a number, where the kinds allow it.
bool asNumber(const PreferenceValue& v, double& out) {
    if (v.kind == "boolean") {
        out = v.text == "true" ? 1 : 0;
        return true;
    }
    if (v.kind == "integer" || v.kind == "real") return parseNumber(v.text, out);
    return false;
}

SPErr getNumber(const char* prefix, const char* suffix, double& out) {
    STORE_OR_FAIL();
    const PreferenceValue* v = store.find(prefix, suffix);
    if (!v) return kAIPreferenceKeyNotFoundErr;
    return asNumber(*v, out) ? kNoErr : kAIPreferenceTypeErr;
}

SPErr getBool(const char* prefix, const char* suffix, AIBoolean* value) {
    double d;
    if (!value) return kBadParameterErr;
    SPErr e = getNumber(prefix, suffix, d);
    if (e) return e;
    if (d != 0 && d != 1) return kAIPreferenceTypeErr;
    *value = d == 1;
    return kNoErr;
}
SPErr putBool(const char* prefix, const char* suffix, AIBoolean value) {
    STORE_OR_FAIL();
    return said(*h, store.put(prefix, suffix, {"boolean", value ? "true" : "false"}));
}
SPErr getInt(const char* prefix, const char* suffix, int32_t* value) {
    double d;
    if (!value) return kBadParameterErr;
    SPErr e = getNumber(prefix, suffix, d);
    if (e) return e;
    if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return kAIPreferenceTypeErr;
    *value = static_cast<int32_t>(d);
    return kNoErr;
}
SPErr putInt(const char* prefix, const char* suffix, int32_t value) {
    STORE_OR_FAIL();
    return said(*h, store.put(prefix, suffix, {"integer", std::to_string(value)}));
}
SPErr getReal(const char* prefix, const char* suffix, AIReal* value) {
    double d;
    if (!value) return kBadParameterErr;
    SPErr e = getNumber(prefix, suffix, d);
    if (e) return e;
    *value = d;
    return kNoErr;
}
SPErr putReal(const char* prefix, const char* suffix, AIReal value) {
    STORE_OR_FAIL();
    if (!std::isfinite(value)) return kBadParameterErr;
    return said(*h, store.put(prefix, suffix, {"real", realText(value)}));
}
SPErr stringOf(const char* prefix, const char* suffix, const std::string*& out) {
    STORE_OR_FAIL();
    const PreferenceValue* v = store.find(prefix, suffix);
    if (!v) return kAIPreferenceKeyNotFoundErr;
    if (v->kind == "rect" || v->kind == "block") return kAIPreferenceTypeErr;
    out = &v->text;
    return kNoErr;
}
SPErr getString(const char* prefix, const char* suffix, char* value, size_t len) {
    const std::string* s = nullptr;
    SPErr e = stringOf(prefix, suffix, s);
    return e ? e : copyOut(*s, value, len);
}
SPErr getStringLength(const char* prefix, const char* suffix, size_t* length) {
    const std::string* s = nullptr;
    if (!length) return kBadParameterErr;
    SPErr e = stringOf(prefix, suffix, s);
    if (!e) *length = s->size();
    return e;
}
SPErr putString(const char* prefix, const char* suffix, const char* value) {
    STORE_OR_FAIL();
    if (!value) return kBadParameterErr;
    return said(*h, store.put(prefix, suffix, {"string", value}));
}
SPErr getRect(const char* prefix, const char* suffix, AIRect* value) {
    STORE_OR_FAIL();
    if (!value) return kBadParameterErr;
    const PreferenceValue* v = store.find(prefix, suffix);
    if (!v) return kAIPreferenceKeyNotFoundErr;
    if (v->kind != "rect") return kAIPreferenceTypeErr;
    int32_t n[4];
    std::string_view t = v->text;
    for (int i = 0; i < 4; ++i) {
        size_t comma = i < 3 ? t.find(',') : t.size();
        if (comma == std::string_view::npos) return kAIPreferenceTypeErr;
        auto r = std::from_chars(t.data(), t.data() + comma, n[i]);
        if (r.ec != std::errc() || r.ptr != t.data() + comma) return kAIPreferenceTypeErr;
        t.remove_prefix(std::min(comma + 1, t.size()));
    }
    *value = AIRect{n[0], n[1], n[2], n[3]};
    return kNoErr;
}
SPErr putRect(const char* prefix, const char* suffix, const AIRect* value) {
    STORE_OR_FAIL();
    if (!value) return kBadParameterErr;
    return said(*h, store.put(prefix, suffix,
                              {"rect", std::to_string(value->left) + "," + std::to_string(value->top) + "," +
                                           std::to_string(value->right) + "," + std::to_string(value->bottom)}));
}
SPErr getBlock(const char* prefix, const char* suffix, void* value, size_t len, size_t* stored) {
    STORE_OR_FAIL();
    const PreferenceValue* v = store.find(prefix, suffix);
    if (!v) return kAIPreferenceKeyNotFoundErr;
    if (v->kind != "block" || v->text.size() % 2) return kAIPreferenceTypeErr;
    size_t n = v->text.size() / 2;
    if (n > len) return kBufferTooSmallErr;
    if (n && !value) return kBadParameterErr;
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        unsigned b = 0;
        auto r = std::from_chars(v->text.data() + 2 * i, v->text.data() + 2 * i + 2, b, 16);
        if (r.ec != std::errc() || r.ptr != v->text.data() + 2 * i + 2) return kAIPreferenceTypeErr;
        bytes[i] = static_cast<char>(b);
    }
    if (n) std::memcpy(value, bytes.data(), n);
    if (stored) *stored = n;
    return kNoErr;
}
SPErr putBlock(const char* prefix, const char* suffix, const void* value, size_t len) {
    STORE_OR_FAIL();
    if (len && !value) return kBadParameterErr;
    std::string t;
    for (size_t i = 0; i < len; ++i) {
        unsigned char c = static_cast<const unsigned char*>(value)[i];
        t += kHex[c >> 4];
        t += kHex[c & 15];
    }
    return said(*h, store.put(prefix, suffix, {"block", t}));
}
SPErr removePref(const char* prefix, const char* suffix) {
    STORE_OR_FAIL();
    return said(*h, store.remove(prefix, suffix));
}

const AIPreferenceSuite kPreference = {getBool,         putBool,   getInt,  putInt,  getReal,  putReal,  getString,
                                       getStringLength, putString, getRect, putRect, getBlock, putBlock, removePref};

}  // namespace

void registerPreferenceSuite(Host::Impl& h) {
    offerSuite(h, kAIPreferenceSuite, kAIPreferenceSuiteVersion, &kPreference);
}

}  // namespace arthost
