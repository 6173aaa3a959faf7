// Language files and message tags: choosing and loading the language file of
// the host's UI language into the table in Globals, turning tags into texts and
// back, and number formatting and scanning that never follows the user's
// locale. Not for the texts of the preset application, which has its own.
#pragma once

#include "core/ErrorCodes.h"
#include "core/Globals.h"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

struct QVVerInformation;

// Longest line of a language file; a longer one is cut and its rest read as the next line.
inline constexpr std::size_t kLanguageLineMax = 576;

// Chooses the language from the host's UI language code and loads its file from
// "<plug-in folder>/Language/"; 0 or kQVLanguageFileErr. Sets Globals' UI language.
int LoadLanguage(const QVVerInformation& versionInformation);
// The same with the code and the folder given (start-up passes the host's).
int LoadLanguageFrom(const QVVerInformation& versionInformation, const char* localeCode, const char* languageFolder);

// Parses one language file into entries. 0, or kQVLanguageFileErr when the file
// does not open, has no line end, or holds an entry line without "=".
// `convertLatin1` turns each line from Latin-1 into Mac Roman first; `encoding`
// is the text encoding of the file (its language's system encoding), so that
// the second byte of a double-byte character is never taken for a backslash.
int ReadLanguageFile(const char* path, bool convertLatin1, std::vector<LanguageEntry>& entries,
                     const char* encoding = "MACINTOSH");
// The byte conversion of the Latin-1 language files, in place.
void ConvertLatin1ToMacRoman(std::string& line);

// Replaces the table in Globals by these entries; FreeLanguageTable empties it.
// kQVOutOfMemoryErr when the table could not be made (the old one is gone).
int SetLanguageTable(const std::vector<LanguageEntry>& entries);
void FreeLanguageTable();

// The text of the first entry with this tag; the tag itself when none has it.
const char* Tag2Msg(const char* tag);
// The tag of the first entry of the section with this text; the text itself when none.
const char* Msg2Tag(const char* section, const char* text);
int CnvStrCmp(const char* tagA, const char* tagB);
void CnvStrCpy(char* destination, std::size_t capacity, const char* tag);
void GetOSLanguage(char* destination, std::size_t capacity);

// printf and scanf with the "C" numeric conventions for this call only (the
// process locale is not touched, so other threads are not disturbed).
int sprintf_loc(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int sscanf_loc(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
int vsprintf_loc(char* buffer, std::size_t size, const char* format, va_list args);
int vsscanf_loc(const char* text, const char* format, va_list args);

template <std::size_t N, class... Args>
int sprintf_loc(char (&buffer)[N], const char* format, Args... args) {
    return sprintf_loc(buffer, N, format, args...);
}
