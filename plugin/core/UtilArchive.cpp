// Zipping a folder into an archive and unpacking an archive into a folder
// (replot job export and import). Not a general archive tool: regular files and
// folders only, no links, no permissions beyond the defaults.
#include "core/Utilities.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

// Adds every regular file below `dir` with names "<prefix><relative path>".
bool AddFolder(zip_t* za, const fs::path& dir, const std::string& prefix) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (const auto& e : fs::directory_iterator(dir, ec)) entries.push_back(e);
    if (ec) return false;
    // A stable order makes archives of the same folder identical.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& e : entries) {
        const std::string name = prefix + e.path().filename().string();
        const auto st = e.symlink_status(ec);
        if (ec) return false;
        if (fs::is_directory(st)) {
            if (!AddFolder(za, e.path(), name + "/")) return false;
        } else if (fs::is_regular_file(st)) {
            zip_source_t* src = zip_source_file(za, e.path().c_str(), 0, -1);
            if (!src) return false;
            const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0) {
                zip_source_free(src);
                return false;
            }
            if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0) return false;
        }
    }
    return true;
}

// True when the entry name stays inside the target: relative, no ".." component.
bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// True when `p`'s existing part resolves inside `root` (no link leads out).
bool StaysInside(const fs::path& root, const fs::path& p) {
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path q = fs::weakly_canonical(p, ec);
    if (ec) return false;
    auto [ri, qi] = std::mismatch(r.begin(), r.end(), q.begin(), q.end());
    return ri == r.end();
}

bool ExtractEntry(zip_t* za, zip_uint64_t index, const fs::path& target) {
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf) return false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        zip_fclose(zf);
        return false;
    }
    bool ok = true;
    char buffer[16384];
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAllBytes(fd, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ok = zip_fclose(zf) == 0 && ok;  // also reports a CRC mismatch
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The whole content of a closed in-memory archive.
bool ReadSource(zip_source_t* source, std::string& bytes) {
    if (zip_source_open(source) != 0) return false;
    bool ok = true;
    char buffer[16384];
    for (;;) {
        const zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    zip_source_close(source);
    return ok;
}

}  // namespace

int ZipDirectory(char* folder, const char* archivePath) {
    if (!folder || !archivePath) return kQVUnknownErr;
    std::size_t len = std::strlen(folder);
    while (len > 1 && folder[len - 1] == '/') folder[--len] = '\0';
    if (!ExistDirectory(folder)) return kQVUnknownErr;

    // The archive is made in memory and written as every other whole file is:
    // libzip's own temporary name (the archive's name and a suffix) is too
    // long beside a name near the file system's limit.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* za = memory ? zip_open_from_source(memory, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!za) {
        if (memory) zip_source_free(memory);
        return kQVUnknownErr;
    }
    zip_source_keep(memory);  // read back once the archive is closed
    const fs::path dir(folder);
    const std::string prefix = dir.filename().string() + "/";
    std::string bytes;
    bool ok = AddFolder(za, dir, prefix);
    if (ok && zip_get_num_entries(za, 0) == 0) {
        // libzip writes nothing for an empty archive; an empty job folder is still an archive.
        zip_discard(za);
        static const char kEmptyZip[22] = {0x50, 0x4b, 0x05, 0x06};
        bytes.assign(kEmptyZip, sizeof kEmptyZip);
    } else if (!ok || zip_close(za) != 0) {
        zip_discard(za);
        ok = false;
    } else {
        ok = ReadSource(memory, bytes);
    }
    zip_source_free(memory);
    if (!ok) return kQVUnknownErr;
    // A new archive gets the usual mode, as libzip gave it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const int mode = static_cast<int>(0666 & ~mask);
    return ReplaceFileWith(archivePath, mode,
                           [&bytes](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); })
               ? 0
               : kQVUnknownErr;
}

int UnzipToDirectory(const char* archivePath, const char* folder) {
    if (!archivePath || !folder || !*folder || !ExistFile(archivePath)) return kQVUnknownErr;
    int zerr = 0;
    // Opened as CheckArchive opens it: an archive with several directory
    // records reads as another archive without the consistency check.
    zip_t* za = zip_open(archivePath, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!za) return kQVUnknownErr;
    if (MyMakeSureDirectoryPathExists(folder) != 0) {
        zip_discard(za);
        return kQVUnknownErr;
    }
    const fs::path root(folder);
    int result = 0;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count && result == 0; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        const std::string name = st.name;
        if (!IsSafeEntryName(name)) continue;  // would land outside the folder
        const bool isFolder = name.back() == '/';
        const fs::path target = root / fs::path(name).relative_path();
        std::error_code ec;
        const fs::path parent = isFolder ? target : target.parent_path();
        fs::create_directories(parent, ec);
        if (ec || !StaysInside(root, parent)) {
            result = kQVUnknownErr;
            break;
        }
        if (isFolder) continue;
        if (!ExtractEntry(za, static_cast<zip_uint64_t>(i), target)) result = kQVUnknownErr;
    }
    zip_discard(za);
    return result;
}

int CheckArchive(const char* archivePath, std::uint64_t maxEntries, std::uint64_t maxTotalBytes) {
    if (!archivePath || !ExistFile(archivePath)) return kQVUnknownErr;
    int zerr = 0;
    // The consistency check refuses a truncated archive or one whose
    // directory does not match its entries.
    zip_t* za = zip_open(archivePath, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!za) return kQVUnknownErr;
    int result = 0;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > maxEntries) result = kQVUnknownErr;
    std::set<std::string> names;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count && result == 0; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            result = kQVUnknownErr;
            break;
        }
        std::string name = st.name;
        if (!IsSafeEntryName(name)) result = kQVUnknownErr;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) result = kQVUnknownErr;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, index, 0, &system, &attributes) != 0) result = kQVUnknownErr;
        const bool directory = !name.empty() && name.back() == '/';
        if (system == ZIP_OPSYS_UNIX) {
            // Links, devices and FIFOs are no part of a job archive.
            const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && !(directory && type == S_IFDIR)) result = kQVUnknownErr;
        }
        if (directory) name.pop_back();
        if (!names.insert(name).second) result = kQVUnknownErr;
        const std::uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        if (size > maxTotalBytes || total + size > maxTotalBytes) result = kQVUnknownErr;
        total += size;
        if (result != 0 || directory) continue;
        // Reading each entry through checks its data against its size and CRC.
        zip_file_t* zf = zip_fopen_index(za, index, 0);
        if (!zf) {
            result = kQVUnknownErr;
            break;
        }
        char buffer[16384];
        std::uint64_t read = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
            if (n < 0) result = kQVUnknownErr;
            if (n <= 0) break;
            read += static_cast<std::uint64_t>(n);
            if (read > size) {
                result = kQVUnknownErr;
                break;
            }
        }
        if (zip_fclose(zf) != 0 || read != size) result = kQVUnknownErr;
    }
    // A name that is a file in one entry and a folder in another.
    for (auto it = names.begin(); it != names.end() && result == 0; ++it) {
        const auto next = std::next(it);
        if (next != names.end() && next->rfind(*it + "/", 0) == 0) {
            // Fine when *it is a folder; only its file form clashes. Both forms
            // share one set entry, so look the file form up in the archive.
            zip_int64_t asFile = zip_name_locate(za, it->c_str(), 0);
            if (asFile >= 0) result = kQVUnknownErr;
        }
    }
    zip_discard(za);
    return result;
}
