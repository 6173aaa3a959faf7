// The host's preference store: typed values by section and key in one file
// per host major version, rewritten whole (temporary file + rename) on every
// change. Values are kept as kind + text so any byte string survives.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ArtHost.h"

namespace arthost {

struct PreferenceValue {
    std::string kind;  // boolean integer real string rect block
    std::string text;  // strings: the raw bytes; blocks: hex; rect: "l,t,r,b"; numbers: C-locale text
    bool operator==(const PreferenceValue&) const = default;
};

class PreferenceStore {
  public:
    /** Loads `file` when it exists; a damaged file is kept aside (".bad") and the store starts empty. */
    explicit PreferenceStore(std::filesystem::path file);

    const PreferenceValue* find(const std::string& section, const std::string& key) const;
    /** Store and write the file; kFileErr when the file cannot be written (the value
        is still kept in memory for this run). The value the file already holds is
        not written again. */
    SPErr put(const std::string& section, const std::string& key, PreferenceValue value);
    SPErr remove(const std::string& section, const std::string& key);

    const std::vector<PreferenceWrite>& writes() const { return writes_; }
    const std::filesystem::path& file() const { return file_; }
    const std::string& loadWarning() const { return loadWarning_; }
    /** Why the last write of the file failed (naming the file), or empty after a good one. */
    const std::string& saveError() const { return saveError_; }

    static std::string serialize(const std::map<std::string, std::map<std::string, PreferenceValue>>& data);
    static bool parse(const std::string& text, std::map<std::string, std::map<std::string, PreferenceValue>>& data);

  private:
    SPErr save();
    std::filesystem::path file_;
    std::map<std::string, std::map<std::string, PreferenceValue>> data_;
    std::vector<PreferenceWrite> writes_;
    std::string loadWarning_;
    std::string saveError_;
    bool fileCurrent_ = false;  // the file holds data_ as it is now
};

/** Atomically replace `file` with `bytes` (temporary file in the same folder, then
    rename). The file keeps its mode (a new one gets 0666 under the umask); a
    read-only file is a failed write; a symbolic link is followed and its target
    written; a device or FIFO is written directly. The temporary's name is short
    whatever the file's; temporaries of the same file that a killed run left
    (no writer holds their lock) are removed first. */
bool writeFileAtomically(const std::filesystem::path& file, const std::string& bytes, std::string& error);

}  // namespace arthost
