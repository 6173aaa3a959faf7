// Language files: choosing the file for the host's UI language, parsing it
// into the table in Globals, and the tag lookups every dialog and alert uses.
#include "core/Language.h"

#include "core/VersionRecords.h"
#include "core/Utilities.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <locale.h>

namespace {

// Mac Roman bytes of the Latin-1 characters 0xA0..0xFF; a character Mac Roman
// lacks keeps its byte, and 0xA5 stays 0xA5.
const unsigned char kLatin1ToMacRoman[96] = {
    0xCA, 0xC1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0xAD, 0xA8, 0xF8,
    0xA1, 0xB1, 0xB2, 0xB3, 0xAB, 0xB5, 0xA6, 0xE1, 0xFC, 0xB9, 0xBC, 0xC8, 0xBC, 0xBD, 0xBE, 0xC0,
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,
    0xD0, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0xD7, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0xDD, 0xDE, 0xA7,
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
    0xF0, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0xFD, 0xFE, 0xD8,
};

// True when text[i] starts a character of two bytes in the encoding.
bool StartsTwoByteChar(const std::string& text, std::size_t i, const char* encoding) {
    const char* p = text.c_str() + i;
    return i + 1 < text.size() && CharBoundaryPrefix(p, 1, encoding) == 0 && CharBoundaryPrefix(p, 2, encoding) == 2;
}

// Resolves the two escapes of the format: backslash-n a CR, backslash-t a TAB.
// In a double-byte encoding the second byte of a character may be 0x5C; it is
// part of that character, not a backslash.
std::string ResolveEscapes(const std::string& text, const char* encoding) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (StartsTwoByteChar(text, i, encoding)) {
            out.append(text, i, 2);
            ++i;
            continue;
        }
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
            out += text[i + 1] == 'n' ? '\r' : '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// One line of the file; false when it makes the file invalid.
bool ParseLine(const std::string& line, const char* encoding, std::string& section,
               std::vector<LanguageEntry>& entries) {
    if (StartsWith(line, "<!--")) return true;
    if (StartsWith(line, "[")) {
        const auto close = line.find(']');
        section = close == std::string::npos ? line : line.substr(0, close + 1);
        return true;
    }
    if (!StartsWith(line, "<")) return true;
    const auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string tag = line.substr(0, eq);
    const std::string text = ResolveEscapes(line.substr(eq + 1), encoding);
    if (text.empty()) return true;
    LanguageEntry entry{};
    // A tag that does not fit could only be stored cut, where it might equal
    // another tag; leave it out so that it shows as itself.
    if (tag.size() >= sizeof entry.Tag) return true;
    std::memcpy(entry.Tag, tag.c_str(), tag.size() + 1);
    // A section too long for the field cannot match any section a dialog asks for.
    CopyTextField(entry.Section, sizeof entry.Section, section.c_str(), "");
    CopyTextField(entry.Text, sizeof entry.Text, text.c_str(), encoding);
    entries.push_back(entry);
    return true;
}

}  // namespace

void ConvertLatin1ToMacRoman(std::string& line) {
    for (char& c : line) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0xA0) c = static_cast<char>(kLatin1ToMacRoman[b - 0xA0]);
    }
}

int ReadLanguageFile(const char* path, bool convertLatin1, std::vector<LanguageEntry>& entries, const char* encoding) {
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) return kQVLanguageFileErr;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return kQVLanguageFileErr;
    const auto firstEnd = data.find_first_of("\r\n");
    if (firstEnd == std::string::npos) return kQVLanguageFileErr;
    const char lineEnd = data[firstEnd];

    std::vector<LanguageEntry> parsed;
    std::string section;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const auto end = data.find(lineEnd, pos);
        const bool terminated = end != std::string::npos;
        std::string line = data.substr(pos, (terminated ? end : data.size()) - pos);
        pos = terminated ? end + 1 : data.size();
        // The second half of a CR LF pair starts the next line; drop it.
        if (!line.empty() && line[0] == '\n' && lineEnd == '\r') line.erase(0, 1);
        // A line longer than the limit is read in pieces; an unterminated last
        // piece (the file's last line without a line end) is not read.
        std::size_t start = 0;
        for (;;) {
            const std::size_t left = line.size() - start;
            const bool lastPiece = left <= kLanguageLineMax;
            if (lastPiece && !terminated) break;
            std::string piece = line.substr(start, std::min(left, kLanguageLineMax));
            if (convertLatin1) ConvertLatin1ToMacRoman(piece);
            if (!ParseLine(piece, encoding, section, parsed)) return kQVLanguageFileErr;
            if (lastPiece) break;
            start += kLanguageLineMax;
        }
    }
    entries = std::move(parsed);
    return 0;
}

void FreeLanguageTable() {
    if (!g) return;
    std::free(g->LanguageTable);
    g->LanguageTable = nullptr;
    g->LanguageCount = 0;
}

int SetLanguageTable(const std::vector<LanguageEntry>& entries) {
    if (!g) return 0;
    FreeLanguageTable();
    if (entries.empty()) return 0;
    // The entries, then their texts; a section is kept once for a run of
    // entries in it, as a file lists them.
    std::size_t bytes = entries.size() * sizeof(LanguageLine);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LanguageEntry& e = entries[i];
        if (i == 0 || std::strcmp(e.Section, entries[i - 1].Section) != 0) bytes += std::strlen(e.Section) + 1;
        bytes += std::strlen(e.Tag) + 1 + std::strlen(e.Text) + 1;
    }
    auto* table = static_cast<LanguageLine*>(std::malloc(bytes));
    if (!table) return kQVOutOfMemoryErr;
    char* texts = reinterpret_cast<char*>(table + entries.size());
    auto keep = [&texts](const char* text) {
        const std::size_t n = std::strlen(text) + 1;
        std::memcpy(texts, text, n);
        return std::exchange(texts, texts + n);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LanguageEntry& e = entries[i];
        const bool sameSection = i > 0 && std::strcmp(e.Section, entries[i - 1].Section) == 0;
        table[i].Section = sameSection ? table[i - 1].Section : keep(e.Section);
        table[i].Tag = keep(e.Tag);
        table[i].Text = keep(e.Text);
    }
    g->LanguageTable = table;
    g->LanguageCount = static_cast<int32_t>(entries.size());
    return 0;
}

namespace {

const char* LookUp(const QVTextPair* pairs, const char* key) {
    for (int i = 0; i < kVerPairCount && pairs[i].Key[0]; ++i)
        if (std::strcmp(pairs[i].Key, key) == 0) return pairs[i].Value;
    return nullptr;
}

bool IsConverted(const QVVerInformation& ver, const char* language) {
    for (int i = 0; i < kVerPairCount && ver.MacConvertLangList[i][0]; ++i)
        if (std::strcmp(ver.MacConvertLangList[i], language) == 0) return true;
    return false;
}

int LoadOne(const QVVerInformation& ver, const char* languageFolder, std::string& candidate) {
    const char* fileName = LookUp(ver.LanguageList, candidate.c_str());
    if (!fileName) {
        candidate = "ENGLISH";
        fileName = LookUp(ver.LanguageList, candidate.c_str());
        if (!fileName) return kQVLanguageFileErr;
    }
    const std::string name = std::string("Mac") + fileName;
    char path[kPathCapacity];
    if (JoinPathAndFileName(languageFolder, name.c_str(), path) != 0) return kQVLanguageFileErr;
    std::vector<LanguageEntry> entries;
    if (ReadLanguageFile(path, IsConverted(ver, candidate.c_str()), entries,
                         SystemEncodingForLanguage(candidate.c_str())) != 0)
        return kQVLanguageFileErr;
    return SetLanguageTable(entries);
}

}  // namespace

int LoadLanguageFrom(const QVVerInformation& ver, const char* localeCode, const char* languageFolder) {
    const char* named = LookUp(ver.LanguageIDList, localeCode ? localeCode : "");
    std::string candidate = named ? named : "ENGLISH";
    int e = LoadOne(ver, languageFolder, candidate);
    // Out of memory, English would fail as well.
    if (e != 0 && e != kQVOutOfMemoryErr && candidate != "ENGLISH") {
        candidate = "ENGLISH";
        e = LoadOne(ver, languageFolder, candidate);
    }
    if (e != 0) {
        FreeLanguageTable();
        if (g) g->UILanguage[0] = '\0';
        return e == kQVOutOfMemoryErr ? e : kQVLanguageFileErr;
    }
    if (g) CopyTextField(g->UILanguage, sizeof g->UILanguage, candidate.c_str());
    return 0;
}

int LoadLanguage(const QVVerInformation& ver) {
    char code[64] = {};
    if (GetUILanguageCode(code, sizeof code) != 0) code[0] = '\0';  // unknown: English
    char pluginFolder[kPathCapacity];
    char languageFolder[kPathCapacity];
    if (GetPluginFolderPath(pluginFolder) != 0 || JoinPathAndFileName(pluginFolder, "Language", languageFolder) != 0) {
        FreeLanguageTable();
        if (g) g->UILanguage[0] = '\0';
        return kQVLanguageFileErr;
    }
    return LoadLanguageFrom(ver, code, languageFolder);
}

const char* Tag2Msg(const char* tag) {
    if (!tag || !g || !g->LanguageTable) return tag;
    for (int32_t i = 0; i < g->LanguageCount; ++i)
        if (std::strcmp(g->LanguageTable[i].Tag, tag) == 0) return g->LanguageTable[i].Text;
    return tag;
}

const char* Msg2Tag(const char* section, const char* text) {
    if (!text || !section || !g || !g->LanguageTable) return text;
    for (int32_t i = 0; i < g->LanguageCount; ++i) {
        const LanguageLine& e = g->LanguageTable[i];
        if (std::strcmp(e.Section, section) == 0 && std::strcmp(e.Text, text) == 0) return e.Tag;
    }
    return text;
}

int CnvStrCmp(const char* tagA, const char* tagB) {
    const char* a = Tag2Msg(tagA ? tagA : "");
    const char* b = Tag2Msg(tagB ? tagB : "");
    return std::strcmp(a, b);
}

void CnvStrCpy(char* destination, std::size_t capacity, const char* tag) {
    CopyTextField(destination, capacity, Tag2Msg(tag ? tag : ""), SystemEncodingForLanguage(CurrentUILanguage()));
}

void GetOSLanguage(char* destination, std::size_t capacity) {
    CopyTextField(destination, capacity, g ? g->UILanguage : "", "UTF-8");
}

// ---- Locale-free formatting ----------------------------------------------------

namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Switches this thread to the "C" locale for one call.
class ThreadCLocale {
  public:
    ThreadCLocale() : previous_(uselocale(CLocale())) {}
    ~ThreadCLocale() { uselocale(previous_); }
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

  private:
    locale_t previous_;
};

}  // namespace

int vsprintf_loc(char* buffer, std::size_t size, const char* format, va_list args) {
    ThreadCLocale c;
    return std::vsnprintf(buffer, size, format, args);
}

int vsscanf_loc(const char* text, const char* format, va_list args) {
    ThreadCLocale c;
    return std::vsscanf(text, format, args);
}

int sprintf_loc(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsprintf_loc(buffer, size, format, args);
    va_end(args);
    return n;
}

int sscanf_loc(const char* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsscanf_loc(text, format, args);
    va_end(args);
    return n;
}
