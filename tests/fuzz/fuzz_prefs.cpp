// The host's preference store. A file that parses must write and parse back
// to the same values; a damaged one is set aside and the store starts empty.
// Every stored key is then read with every typed getter of the preference
// suite, into fields of the sizes the plug-in uses.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "AIPreference.h"
#include "ArtHost.h"
#include "FuzzSupport.h"
#include "PreferenceStore.h"
#include "SPBasic.h"

namespace {

using Data = std::map<std::string, std::map<std::string, arthost::PreferenceValue>>;

void ReadEveryKey(const Data& data, const std::string& file) {
    arthost::Host::Options options;
    options.prefsFile = file;
    arthost::Host host(options);
    const void* table = nullptr;
    if (host.basicSuite()->AcquireSuite(kAIPreferenceSuite, kAIPreferenceSuiteVersion, &table) != 0 || !table)
        trvfuzz::Fail("no preference suite");
    const auto* prefs = static_cast<const AIPreferenceSuite*>(table);
    for (const auto& [section, keys] : data)
        for (const auto& [key, value] : keys) {
            const char* p = section.c_str();
            const char* k = key.c_str();
            AIBoolean b;
            int32_t i;
            AIReal r;
            char text[1024];
            size_t length = 0;
            AIRect rect;
            unsigned char block[80];
            size_t stored = 0;
            prefs->GetBooleanPreference(p, k, &b);
            prefs->GetIntegerPreference(p, k, &i);
            prefs->GetRealPreference(p, k, &r);
            if (prefs->GetStringPreference(p, k, text, sizeof text) == 0 && !std::memchr(text, 0, sizeof text))
                trvfuzz::Fail("a string preference is not terminated");
            prefs->GetStringPreferenceLength(p, k, &length);
            prefs->GetRectPreference(p, k, &rect);
            if (prefs->GetBlockPreference(p, k, block, sizeof block, &stored) == 0 && stored > sizeof block)
                trvfuzz::Fail("a block larger than its buffer");
        }
    host.basicSuite()->ReleaseSuite(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Data parsed;
    if (arthost::PreferenceStore::parse(text, parsed)) {
        Data back;
        if (!arthost::PreferenceStore::parse(arthost::PreferenceStore::serialize(parsed), back) || back != parsed)
            trvfuzz::Fail("the written store reads back as other values");
    }
    const std::string file = trvfuzz::WriteScratchFile("Preferences.ini", data, size);
    ReadEveryKey(parsed, file);
    std::error_code ec;
    std::filesystem::remove(file + ".bad", ec);
    return 0;
}
