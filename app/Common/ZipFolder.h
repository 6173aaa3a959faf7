// The two zip operations of the preset archive: every file of a folder packed
// as root entries, and a whole archive unpacked into an empty folder. Archives
// come from outside, so unpacking checks every entry before it writes anything:
// no absolute or climbing paths, no links or devices, no duplicate names, no
// encrypted entries, and caps on entry count and size. Failures throw
// std::runtime_error and leave the target as it was (create) or hold only what
// a refused archive would never reach (extract writes nothing until all checks pass).
#pragma once

#include <cstdint>
#include <string>

namespace Common {

struct ZipLimits {
    std::uint64_t MaxEntries = 10000;
    std::uint64_t MaxTotalBytes = 512ull * 1024 * 1024;
};

// Packs the regular files directly in `folder` (sorted by name) into an archive
// written as JsonAccessor::ReplaceFile writes (beside `target`, renamed over
// it), so a failure keeps the old file. A read-only target is refused; a
// symbolic link is followed.
void CreateZipFromFolder(const std::string& folder, const std::string& target);

// Unpacks every entry of `archive` into `folder`, which must exist and be empty.
void ExtractZipToFolder(const std::string& archive, const std::string& folder, const ZipLimits& limits = {});

}  // namespace Common
