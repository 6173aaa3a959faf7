/*
 * Makes identifiers from the clock, finds names and identifiers in loaded lists, and builds free
 * preset names and a version message. Preset and layer identifiers draw on the same mutex-guarded
 * last value, so neither kind repeats the other's digits within a run. The four list searches
 * share lookUp and differ only in the list and in which field is the key and which the result.
 * GetOriginalPresetName uses one of them to test its candidates.
 */
#include "Common/PresetUtility.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "Common/Const.h"
#include "Common/TextLookup.h"
#include "JsonAccess/ApplicationInfo.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetNameListJson.h"

namespace Common {

namespace {

// The fields are zero-padded to fixed widths, 4+2+2+2+2+2+3 = 17 digits, so comparing two stamps
// as text also orders them by local time.
std::string localStamp(std::chrono::system_clock::time_point now) {
    // Seconds and milliseconds are both taken from this one count, so they belong to the same
    // instant.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buf[72];  // room for any int in every field, so no cut is possible
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms % 1000));
    return buf;
}

// The next 17-digit number after `id`, for the rare call that would not move past the last one.
std::string successor(const std::string& id) {
    std::uint64_t value = 0;
    for (char c : id) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    char buf[32];
    std::snprintf(buf, sizeof buf, "%017llu", static_cast<unsigned long long>(value + 1));
    return buf;
}

template <class Entries, class Key, class Out>
bool lookUp(const Entries* entries, const std::string& key, std::string& out, Key keyOf, Out outOf) {
    // Cleared first, so a failed search leaves an empty result; key and out must therefore be
    // different strings. Null entries and entries without the key field are skipped, and the first
    // match wins. A match whose result field is missing still returns true, with an empty text.
    out.clear();
    if (!entries) return false;
    for (const auto& entry : *entries) {
        if (!entry) continue;
        const auto& k = keyOf(*entry);
        if (k && *k == key) {
            out = outOf(*entry).value_or(std::string());
            return true;
        }
    }
    return false;
}

}  // namespace

std::string PresetUtility::MakeDateIDString() {
    static std::mutex mutex;
    static std::string last;
    std::lock_guard lock(mutex);
    std::string id = localStamp(std::chrono::system_clock::now());
    // If the last identifier ends in 123 and the clock gives the same or an earlier time, the next
    // one ends in 124, and counting goes on until the clock has passed it. Comparing as text works
    // because both have 17 digits.
    if (!last.empty() && id <= last) id = successor(last);
    last = id;
    return id;
}

// One letter and 17 digits make 18 characters, which stays within Const::MaxIdLength.
std::string PresetUtility::MakeLayerIDString() { return std::string(Const::LayerIdPrefix) + MakeDateIDString(); }

bool PresetUtility::GetLayerNameById(const std::string& id, std::string& name,
                                     const JsonAccess::Data::LayerListJson* list) {
    using JsonAccess::Data::LayerList;
    return lookUp(
        list ? list->LayerLists.get() : nullptr, id, name, [](const LayerList& l) -> const auto& { return l.LayerId; },
        [](const LayerList& l) -> const auto& { return l.LayerName; });
}

bool PresetUtility::GetLayerIDByName(const std::string& name, std::string& id,
                                     const JsonAccess::Data::LayerListJson* list) {
    using JsonAccess::Data::LayerList;
    return lookUp(
        list ? list->LayerLists.get() : nullptr, name, id,
        [](const LayerList& l) -> const auto& { return l.LayerName; },
        [](const LayerList& l) -> const auto& { return l.LayerId; });
}

bool PresetUtility::GetPresetNameByID(const std::string& id, std::string& name,
                                      const JsonAccess::Data::PresetNameListJson* list) {
    using JsonAccess::Data::PresetListInfo;
    return lookUp(
        list ? list->PresetLists.get() : nullptr, id, name,
        [](const PresetListInfo& p) -> const auto& { return p.PresetID; },
        [](const PresetListInfo& p) -> const auto& { return p.PresetName; });
}

bool PresetUtility::GetPresetIDByName(const std::string& name, std::string& id,
                                      const JsonAccess::Data::PresetNameListJson* list) {
    using JsonAccess::Data::PresetListInfo;
    return lookUp(
        list ? list->PresetLists.get() : nullptr, name, id,
        [](const PresetListInfo& p) -> const auto& { return p.PresetName; },
        [](const PresetListInfo& p) -> const auto& { return p.PresetID; });
}

bool PresetUtility::GetOriginalPresetName(std::string& name, const JsonAccess::Data::PresetNameListJson* list) {
    std::string id;
    // With "Cut" and "Cut-1" taken, the result is "Cut-2". The name is changed only once a free
    // candidate is found; without a list, the name itself counts as free.
    for (int n = 0; n <= 99; ++n) {
        const std::string candidate = n == 0 ? name : name + std::string(Const::EmptyValue) + std::to_string(n);
        if (!GetPresetIDByName(candidate, id, list)) {
            name = candidate;
            return true;
        }
    }
    return false;
}

std::string PresetUtility::GetFileVersionErrMsg(const JsonAccess::Data::ApplicationInfo* application) {
    std::string message = TextLookup::GetString("M_JsonFileVersionErr");
    if (!application) return message;
    const std::string lineBreak = TextLookup::LineBreak();
    return message + lineBreak + lineBreak + TextLookup::GetString("M_FileCreateTrevaniVer") +
           application->MajorVersion.value_or(std::string()) + "." + application->MinorVersion.value_or(std::string());
}

// The limit counts bytes, so a name with multi-byte UTF-8 characters reaches it sooner. Only the
// two exact dot names are refused; "..a" passes.
bool PresetUtility::IsPlainFileStem(const std::string& id) {
    if (id.empty() || id.size() > Const::MaxIdLength) return false;
    if (id == "." || id == "..") return false;
    for (char c : id)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

}  // namespace Common
