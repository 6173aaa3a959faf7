// The replot archive check and unpacking. An archive that CheckArchive passes
// must unpack, and unpacking must put only plain files and folders inside the
// target folder: nothing beside it, no link.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "FuzzSupport.h"
#include "core/Utilities.h"

namespace fs = std::filesystem;

namespace {

// A private folder per process; the archive is unpacked to "x" inside it.
const fs::path& Scratch() { return trvfuzz::ScratchFolder("archive"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = Scratch();
    const std::string archive = trvfuzz::WriteScratchFile("archive.krp", data, size);
    // Small limits keep a run fast; the checks are the same at any limit.
    if (CheckArchive(archive.c_str(), 200, 4u << 20) != 0) return 0;
    const fs::path target = root / "x";
    std::error_code ec;
    fs::remove_all(target, ec);
    if (UnzipToDirectory(archive.c_str(), target.c_str()) != 0) trvfuzz::Fail("a checked archive does not unpack");
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path() != target) trvfuzz::Fail("unpacking wrote beside its folder");
    if (fs::exists(target))
        for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it) {
            const fs::file_status st = it->symlink_status();
            if (!fs::is_regular_file(st) && !fs::is_directory(st)) trvfuzz::Fail("unpacking made a link or device");
        }
    fs::remove_all(target, ec);
    return 0;
}
