// The host's preference store: typed values by section and key in one file
// per host major version, rewritten whole (temporary file + rename), merged
// with what other processes wrote to it meanwhile. A change is written at
// once, or, while writes are held (a plug-in call is running), with the
// others of that call when the hold ends. Values are kept as kind + text so
// any byte string survives.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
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
    /** Loads `file` when it exists; a damaged file is kept aside (".bad") and the store starts empty.
        A store that is not `durable` (a copy thrown away after the run) is written without a file sync. */
    explicit PreferenceStore(std::filesystem::path file, bool durable = true);

    const PreferenceValue* find(const std::string& section, const std::string& key) const;
    /** Store and write the file; kFileErr when the file cannot be written (the value
        is still kept in memory for this run, and written with the next change).
        The file is read again first, under a lock on its folder, and gets this
        process's changes only: what another process stored meanwhile stays.
        A value this process already holds is not written again. */
    SPErr put(const std::string& section, const std::string& key, PreferenceValue value);
    SPErr remove(const std::string& section, const std::string& key);

    /** While held (holds nest), put and remove keep their changes for one write
        when the outermost hold is released; they answer kNoErr meanwhile. */
    void holdWrites() { ++held_; }
    /** Ends a hold; the outermost writes what was kept: kFileErr when it cannot
        (the changes stay for the next write, saveError says why). */
    SPErr releaseWrites();
    /** Writes what a hold or a failed write kept; kNoErr when nothing waits. */
    SPErr writePending();
    bool hasPending() const { return !pending_.empty(); }

    const std::vector<PreferenceWrite>& writes() const { return writes_; }
    const std::filesystem::path& file() const { return file_; }
    const std::string& loadWarning() const { return loadWarning_; }
    /** Why the last write of the file failed (naming the file), or empty after a good one. */
    const std::string& saveError() const { return saveError_; }

    static std::string serialize(const std::map<std::string, std::map<std::string, PreferenceValue>>& data);
    static bool parse(const std::string& text, std::map<std::string, std::map<std::string, PreferenceValue>>& data);

  private:
    using Data = std::map<std::string, std::map<std::string, PreferenceValue>>;
    struct Change {
        std::string section, key;
        std::optional<PreferenceValue> value;  // none: removed
    };
    SPErr save();
    // The file into `data` (empty when there is none); false, with why, when it cannot be read.
    bool readFile(Data& data, std::string& error);
    std::filesystem::path file_;
    bool durable_ = true;
    Data data_;                    // as this process sees it: the file as read, with its own changes
    std::vector<Change> pending_;  // this process's changes the file does not hold yet
    int held_ = 0;
    std::vector<PreferenceWrite> writes_;
    std::string loadWarning_;
    std::string saveError_;
};

/** Atomically replace `file` with `bytes` (temporary file in the same folder, then
    rename). The file keeps its mode (a new one gets 0666 under the umask); a
    read-only file is a failed write; a symbolic link is followed and its target
    written; a device or FIFO is written directly. The temporary's name is short
    whatever the file's; temporaries of the same file that a killed run left
    (old, and no writer holds their lock) are removed first. Without `sync` the
    file is not synced to the disk before it replaces the old one. */
bool writeFileAtomically(const std::filesystem::path& file, const std::string& bytes, std::string& error,
                         bool sync = true);

}  // namespace arthost
