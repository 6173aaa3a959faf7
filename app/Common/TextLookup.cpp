/*
 * Holds one process-wide text source behind a mutex and answers a key from it, or with the key
 * itself when none is set.
 */
#include "Common/TextLookup.h"

#include <mutex>
#include <utility>

namespace Common {

namespace {
std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}
TextLookup::Source& source() {
    static TextLookup::Source s;
    return s;
}
}  // namespace

std::string TextLookup::GetString(const std::string& key) {
    // Copied under the lock but called after it, so a source may itself use this class.
    Source s;
    {
        std::lock_guard lock(sourceMutex());
        s = source();
    }
    return s ? s(key) : key;
}

std::string TextLookup::LineBreak() { return "\n"; }

void TextLookup::SetSource(Source s) {
    std::lock_guard lock(sourceMutex());
    source() = std::move(s);
}

}  // namespace Common
