// The plug-in's language files. The first byte chooses the UI language (so
// the encoding the texts are cut in) and whether Latin-1 is converted; a file
// that reads must give terminated entries that the tag lookups can use.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Utilities.h"

namespace {

bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static Globals* globals = [] {
        auto* b = new Globals();
        InitGlobal(*b);
        g = b;
        return b;
    }();
    static const char* const kLanguages[] = {"ENGLISH", "JAPANESE", "RUSSIAN", "SIMPLIFIEDCHINESE",
                                             "TRADITIONALCHINESE"};
    const char* language = kLanguages[(data[0] >> 1) % 5];
    const bool convert = data[0] & 1;
    const std::string path = trvfuzz::WriteScratchFile("language.tfd", data + 1, size - 1);
    std::vector<LanguageEntry> entries;
    if (ReadLanguageFile(path.c_str(), convert, entries, SystemEncodingForLanguage(language)) != 0) return 0;
    for (const LanguageEntry& e : entries)
        if (!Terminated(e.Section, sizeof e.Section) || !Terminated(e.Tag, sizeof e.Tag) ||
            !Terminated(e.Text, sizeof e.Text))
            trvfuzz::Fail("a language entry is not terminated");
    SetLanguageTable(entries);
    for (const LanguageEntry& e : entries) {
        if (std::strlen(Tag2Msg(e.Tag)) >= sizeof e.Text) trvfuzz::Fail("a text longer than its field");
        Msg2Tag(e.Section, e.Text);
    }
    FreeLanguageTable();
    if (globals->LanguageTable) trvfuzz::Fail("the table outlived FreeLanguageTable");
    return 0;
}
