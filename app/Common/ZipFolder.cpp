/*
 * Packs the regular files lying directly in a folder into a zip archive, and unpacks an archive
 * into a folder, using libzip. Packing builds the archive in memory and replaces the target file
 * with the finished bytes. Unpacking makes two passes: the first checks the entries and collects
 * them in a list, the second writes files from that list and holds each to its declared size.
 * Errors found here are thrown through fail, while std::filesystem calls throw their own
 * exceptions; archive handles sit in owners that release them on the way out.
 */
#include "Common/ZipFolder.h"

#include "JsonAccess/JsonAccessor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace Common {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("zip: " + what); }

// zip_open reports only a code, with no archive to ask for the message. The text belongs to the
// error object, so it is copied before zip_error_fini.
std::string zipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// zip_discard closes without writing changes, so an exception during packing drops the half-built
// archive.
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// An entry name as a path below the target: relative, no "." or ".." parts, no
// backslashes (another system's separator), no empty parts but a closing "/".
bool safeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start < name.size()) {
        // Without a further slash, find gives npos and min turns it into the end of the name. For
        // "a/b/" the parts are "a" and "b" and start then equals the size, so the closing slash
        // passes; "a//b" yields an empty part and is refused.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The name is kept without a closing slash; size is the declared unpacked size, which extraction
// enforces.
struct Entry {
    zip_uint64_t index;
    std::string name;
    bool directory;
    zip_uint64_t size;
};

// write may take only part of the data, so the loop goes on with the rest: 40000 of 65536 bytes
// written leaves 25536. A call interrupted by a signal is repeated.
void writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write " + path + ": " + std::strerror(errno));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The whole content of a closed in-memory archive.
std::string readSource(zip_source_t* source) {
    if (zip_source_open(source) != 0) fail("cannot read the archive back");
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
        if (n < 0) {
            zip_source_close(source);
            fail("cannot read the archive back");
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    zip_source_close(source);
    return bytes;
}

struct SourceFreer {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

}  // namespace

// Subfolders are not entered. is_regular_file follows links, so links need the separate test to be
// left out.
void CreateZipFromFolder(const std::string& folder, const std::string& target) {
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.is_regular_file() && !item.is_symlink()) files.push_back(item.path());
    // Directory iteration has no defined order; sorting fixes the order of the entries.
    std::sort(files.begin(), files.end());

    // An empty archive is only its end record; libzip writes nothing for it.
    std::string bytes(22, '\0');
    // The signature of the end record; the other 18 bytes stay zero, meaning no entries and no
    // comment.
    bytes[0] = 0x50, bytes[1] = 0x4b, bytes[2] = 0x05, bytes[3] = 0x06;
    if (!files.empty()) {
        // Made in memory and written as every whole file is: libzip's own
        // temporary name (the archive's name and a suffix) is too long beside a
        // name near the file system's limit.
        zip_error_t error;
        zip_error_init(&error);
        std::unique_ptr<zip_source_t, SourceFreer> memory(zip_source_buffer_create(nullptr, 0, 0, &error));
        Archive archive(memory ? zip_open_from_source(memory.get(), ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (!archive) fail("cannot create an archive for " + target + ": " + why);
        // The opened archive has taken over the one reference to the source. This adds a second
        // for the memory owner, so the source outlives zip_close; it must come after the
        // successful open.
        zip_source_keep(memory.get());  // read back once the archive is closed
        for (const auto& file : files) {
            // From offset 0 to the end of the file (-1). libzip reads the content only in
            // zip_close, so the files must stay in place until then.
            zip_source_t* source = zip_source_file(archive.get(), file.c_str(), 0, -1);
            if (!source) fail(std::string("cannot read ") + file.string() + ": " + zip_strerror(archive.get()));
            if (zip_file_add(archive.get(), file.filename().c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
                // zip_file_add takes over the source only on success.
                zip_source_free(source);
                fail(std::string("cannot add ") + file.string() + ": " + zip_strerror(archive.get()));
            }
        }
        if (zip_close(archive.get()) != 0)
            fail(std::string("cannot write ") + target + ": " + zip_strerror(archive.get()));
        // A successful zip_close has freed the archive, so the owner must let go of it. After a
        // failed one the owner still discards it.
        archive.release();
        bytes = readSource(memory.get());
    }
    try {
        JsonAccess::JsonAccessor::ReplaceFile(target, bytes);
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

// The target files must not exist yet. A failure in the writing pass leaves what was already
// written in place.
void ExtractZipToFolder(const std::string& archivePath, const std::string& folder, const ZipLimits& limits) {
    int code = 0;
    Archive archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) fail("cannot open " + archivePath + ": " + zipError(code));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) fail("cannot list " + archivePath);
    if (static_cast<zip_uint64_t>(count) > limits.MaxEntries) fail("too many entries in " + archivePath);

    // Every entry is checked before anything is written.
    std::vector<Entry> entries;
    std::set<std::string> names;
    zip_uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            fail("unreadable entry in " + archivePath);
        std::string name = st.name;
        if (!safeEntryName(name)) fail("entry outside the folder refused: \"" + name + "\"");
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            fail("encrypted entry refused: " + name);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), i, 0, &system, &attributes) != 0)
            fail("unreadable entry attributes: " + name);
        const bool directory = name.back() == '/';
        if (system == ZIP_OPSYS_UNIX) {
            // Unix archives keep the file mode in the upper 16 bits. A symbolic link (0120777) is
            // refused, a regular file (0100644) passes, and type 0 means none was recorded.
            const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && !(directory && type == S_IFDIR))
                fail("entry that is no plain file refused: " + name);
        }
        // Done after the name check and the directory test, so that "a" and "a/" count as
        // duplicates.
        if (directory) name.pop_back();
        if (!names.insert(name).second) fail("duplicate entry refused: " + name);
        // An entry without a recorded size counts as 0, so it extracts only if it is empty.
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        // The size is tested alone first because the sum could wrap: a total of 10 plus 2^64-5
        // gives 5.
        if (size > limits.MaxTotalBytes || total + size > limits.MaxTotalBytes)
            fail("archive too large: " + archivePath);
        total += size;
        entries.push_back({i, name, directory, size});
    }
    // A file name must not also be a folder of another entry.
    for (const auto& e : entries) {
        if (e.directory) continue;
        // Names below "a" start with "a/" and sort together from that point. Looking only at the
        // name after "a" could miss them, since "a-b" sorts before "a/b".
        const auto next = names.lower_bound(e.name + "/");
        if (next != names.end() && next->rfind(e.name + "/", 0) == 0) fail("entry is file and folder: " + e.name);
    }

    const fs::path root(folder);
    for (const auto& e : entries) {
        const fs::path path = root / e.name;
        if (e.directory) {
            fs::create_directories(path);
            continue;
        }
        // An archive need not list the folders its files lie in.
        fs::create_directories(path.parent_path());
        std::unique_ptr<zip_file_t, EntryCloser> in(zip_fopen_index(archive.get(), e.index, 0));
        if (!in) fail("cannot read entry " + e.name + ": " + zip_strerror(archive.get()));
        // O_EXCL refuses an existing file and O_NOFOLLOW a link in its place. Permissions come
        // from 0666 and the umask, not from the archive.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) fail("cannot create " + path.string() + ": " + std::strerror(errno));
        try {
            char buffer[65536];
            zip_uint64_t written = 0;
            for (;;) {
                const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
                if (n < 0) fail("damaged entry " + e.name + ": " + zip_file_strerror(in.get()));
                if (n == 0) break;
                written += static_cast<zip_uint64_t>(n);
                // Checked before the write, so no file grows past its declared size and the total
                // stays within MaxTotalBytes.
                if (written > e.size) fail("entry larger than it says: " + e.name);
                writeAll(fd, buffer, static_cast<std::size_t>(n), path.string());
            }
            if (written != e.size) fail("entry shorter than it says: " + e.name);
        } catch (...) {
            ::close(fd);
            throw;
        }
        // Outside the try block, so a failed close is not followed by a second one on the same
        // descriptor. close can report a write error that came late.
        if (::close(fd) != 0) fail("cannot close " + path.string());
    }
}

}  // namespace Common
