// Ravlin's unpacking of a preset archive from another machine. Whether it
// unpacks or refuses, nothing may land beside the target folder; an archive
// refused by its entry list writes nothing at all; an archive that unpacks
// gives only plain files and folders inside it, no more bytes than the
// limit allows.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

#include "Common/ZipFolder.h"
#include "FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// A private folder per process; the archive is unpacked to "x" inside it.
const fs::path& Scratch() { return trvfuzz::ScratchFolder("ravlinzip"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = Scratch();
    const fs::path target = root / "x";
    std::error_code ec;
    fs::remove_all(target, ec);
    fs::create_directories(target);
    const std::string archive = trvfuzz::WriteScratchFile("import.zip", data, size);
    // Small limits keep a run fast; the checks are the same at any limit.
    Common::ZipLimits limits;
    limits.MaxEntries = 200;
    limits.MaxTotalBytes = 4u << 20;
    bool unpacked = true;
    bool refusedUnread = false;  // refused by the checks of the entry list, before any data was read
    try {
        Common::ExtractZipToFolder(archive, target.string(), limits);
    } catch (const std::runtime_error& e) {  // also the file system's errors
        unpacked = false;
        const std::string what = e.what();
        refusedUnread = what.find("damaged entry") == std::string::npos &&
                        what.find("than it says") == std::string::npos && what.find("cannot") == std::string::npos;
    }
    if (refusedUnread && !fs::is_empty(target)) trvfuzz::Fail("a refused archive left files behind");
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path() != target) trvfuzz::Fail("unpacking wrote beside its folder");
    std::uintmax_t bytes = 0;
    for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it) {
        const fs::file_status st = it->symlink_status();
        if (!fs::is_regular_file(st) && !fs::is_directory(st)) trvfuzz::Fail("unpacking made a link or device");
        if (fs::is_regular_file(st)) bytes += it->file_size();
    }
    if (unpacked && bytes > limits.MaxTotalBytes) trvfuzz::Fail("unpacking wrote more than the limit");
    fs::remove_all(target, ec);
    return 0;
}
