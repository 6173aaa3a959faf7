// Small services shared by many commands: text encodings of the UI language,
// path building, file and folder operations, zip archives, starting another
// program without blocking the host, the process list, time stamps and simple
// colour conversions. Not for anything that knows about documents or dialogs.
//
// Every function that can fail returns an error code (0 success); callers raise
// it in their own error frame. Nothing here raises.
#pragma once

#include "core/ErrorCodes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Paths are POSIX paths in UTF-8; a buffer for one holds this many bytes.
inline constexpr std::size_t kPathCapacity = 1024;
// Conversions never produce more than this many bytes (terminator included).
inline constexpr std::size_t kConvertCapacity = 10240;

// ---- Text encodings ----------------------------------------------------------

// The iconv name of the legacy text encoding that texts of the given UI language
// are held in inside the plug-in (Mac Roman unless the language says otherwise).
const char* SystemEncodingForLanguage(const char* uiLanguage);
// The character set in which CountTextChars counts for the given UI language.
const char* CountCharsetForLanguage(const char* uiLanguage);
// The UI language the conversions follow: the one in Globals once start-up has
// chosen it, "ENGLISH" before that.
const char* CurrentUILanguage();

// Whole-text conversion with iconv. On failure `out` is left unchanged and
// kQVUnknownErr returned; a result longer than the capacity is an error too.
int ConvertTextEncoding(const char* fromEncoding, const char* toEncoding, const std::string& in, std::string& out,
                        std::size_t capacity = kConvertCapacity);

// From the system encoding of the current UI language to UTF-8 and back.
int ConvertMacRomanToUtf8(const char* text, std::string& out);
int ConvertUtf8ToMacRoman(const char* text, std::string& out);
// Into a fixed field: cut to capacity - 1 bytes on a character boundary, always
// terminated. On failure the field is left unchanged.
int ConvertMacRomanToUtf8(const char* text, char* out, std::size_t capacity);
int ConvertUtf8ToMacRoman(const char* text, char* out, std::size_t capacity);

// Texts are UTF-8 already; these keep the callers' shape.
const char* SjisToUtf8(const char* text);
const char* Utf8ToSjis(const char* text);

bool IsAllWhitespace(const char* text);
// Characters of the text in the UI language's character set; -1 when the text
// cannot be converted, which callers treat as invalid.
int CountTextChars(const char* text);
int CountTextCharsInCharset(const char* text, const char* charset);

// Length of the longest prefix of `text` (at most `maxBytes` bytes) that does not
// split a character of the given encoding (UTF-8, or a legacy double-byte set).
// A byte alone cannot say whether it starts a character in those sets (their
// trail bytes overlap the lead bytes), so there is no byte-wise IsMultiByteChar:
// a cut is found from the text's start.
std::size_t CharBoundaryPrefix(const char* text, std::size_t maxBytes, const char* encoding = "UTF-8");
// Bounded copy into a fixed field, cut on a character boundary, always terminated.
void CopyTextField(char* field, std::size_t capacity, const char* text, const char* encoding = "UTF-8");

// Pascal strings (length byte first).
std::size_t SUstrlen(const char* text);
void SUmemmove(void* destination, const void* source, std::size_t count);
// In place; returns false and leaves the text unchanged when it is longer than 255.
bool SUctopstr(char* text);
void SUptocstr(unsigned char* pascal);
void SUpstrcpy(unsigned char* destination, const unsigned char* pascal);

// ---- Paths, files and folders ------------------------------------------------

// The folder that holds the plug-in bundle, with a trailing "/".
int GetPluginFolderPath(char* out, std::size_t capacity = kPathCapacity);
// That folder followed by `name` (a relative path below it); kQVUnknownErr
// when the result does not fit.
int32_t GetFullPathFromPluginFolderAndName(const char* name, char* path, std::size_t capacity = kPathCapacity);
// "<home>/Tavoro/Trevani/AI<host major>/<UI language>", no trailing "/".
int GetWorkFolderPath(char* out, std::size_t capacity = kPathCapacity);
int BuildWorkFolderPath(const char* home, int hostMajor, const char* uiLanguage, char* out,
                        std::size_t capacity = kPathCapacity);

int JoinPathAndFileName(const char* folder, const char* name, char* out, std::size_t capacity = kPathCapacity);
int JoinPathAndFolderName(const char* folder, const char* name, char* out, std::size_t capacity = kPathCapacity);
// `extension` includes its dot. In place; fails when the result would not fit.
int ReplaceExtension(char* path, const char* extension, std::size_t capacity = kPathCapacity);

int MyMakeSureDirectoryPathExists(const char* path);
// Copies through a temporary file beside the destination, renamed over it at the end.
int MyCopyFile(const char* source, const char* destination);
// Writes every byte, retrying interrupted and short writes.
bool WriteAllBytes(int fd, const void* data, std::size_t size);
// Where a write to a path lands. A symbolic link is followed to the file it
// names (which may not exist yet); `path` is that file.
struct WriteTarget {
    enum class Kind {
        Missing,
        Regular,
        Directory,
        Special
    } kind = Kind::Missing;
    std::string path;
    unsigned mode = 0;  // permission bits of an existing file
};
// False (errno set) when the links loop or a part of the path cannot be read.
bool ResolveWriteTarget(const char* path, WriteTarget& target);
// Makes the temporary file of a whole-file write of `target` (a resolved
// path, see ResolveWriteTarget) in the target's folder: its name is short
// whatever the target's length, made from the target's name, so temporaries
// a killed run left for the same target (and no process still has open) are
// removed first; other files are never touched. The file is 0600 and stays
// locked while `fd` is open. -1 (errno set) when it cannot be made.
int CreateTemporaryBeside(const std::string& target, std::string& temp);
// Replaces `path` whole: `fill` writes the content to a temporary file beside it,
// which is given `mode` (unless negative; an existing file keeps its own),
// flushed and renamed over `path` only when every step succeeded; otherwise it
// is removed and `path` is untouched. A link is followed and its target
// replaced; a file we may not write (read-only) is a failure; a device or FIFO
// is written directly.
bool ReplaceFileWith(const char* path, int mode, const std::function<bool(int fd)>& fill);
// As ReplaceFileWith, but for a new file at exactly `path`: anything already
// there (a file, a folder, a link even to nowhere) is a failure and stays, and
// a link is never followed, so a name in one folder never writes elsewhere.
// The file appears whole, under its name only.
bool CreateNewFileWith(const char* path, int mode, const std::function<bool(int fd)>& fill);
bool ExistFile(const char* path);
bool ExistDirectory(const char* path);
// 0 also when the folder does not exist; kQVFileNotFoundErr when something stays.
int DeleteDirectory(const char* path);
int CopyFolderRecursive(const char* source, const char* destination);

// ---- Archives ----------------------------------------------------------------

// A trailing "/" of `folder` is removed in place. Entry names start with the
// folder's own name. Any file that cannot be added fails the whole archive.
int ZipDirectory(char* folder, const char* archivePath);
// Entries that would land outside `folder` are skipped; an entry that cannot be
// extracted fails the call.
int UnzipToDirectory(const char* archivePath, const char* folder);
// 0 when the archive is whole (not truncated, every entry's data matches its
// size and checksum) and every entry could be unpacked safely: a relative
// name without ".." parts, no link, device or FIFO, not encrypted, no name
// twice, at most `maxEntries` entries and `maxTotalBytes` bytes unpacked.
int CheckArchive(const char* archivePath, std::uint64_t maxEntries = 10000,
                 std::uint64_t maxTotalBytes = 512ull * 1024 * 1024);

// ---- Processes ---------------------------------------------------------------

// Starts the program with the arguments (split by SplitArguments) and returns at
// once; it is never waited for. Fails when the program is missing, not
// executable, a text is too long, or the start itself fails.
int MyRunProsessAsync(const char* applicationPath, const char* arguments);
// The same; `onExit` runs on the launch thread with the program's exit status
// (128 + signal when a signal ended it) once it has ended. Never on the caller's thread.
int MyRunProsessAsync(const char* applicationPath, const char* arguments, std::function<void(int)> onExit);
// The same with the arguments as they are, no splitting: a blank or a quote in
// one stays inside it.
int MyRunProsessAsync(const char* applicationPath, const std::vector<std::string>& arguments,
                      std::function<void(int)> onExit);
std::vector<std::string> SplitArguments(const char* text);
// Any process (other than this one) that runs the program file `executable`,
// in this desktop session: the same user and display as this process. What
// the process runs is its executable, not a text of its command line.
bool IsProgramRunning(const char* executable);

// ---- Time and system ---------------------------------------------------------

// 17 digits of local time, milliseconds last; `out` holds at least 18 bytes.
void GetFormattedTime(char* out);
void GetCurrentDateTime(int16_t& year, int16_t& month, int16_t& day, int16_t& hour, int16_t& minute, int16_t& second,
                        int16_t& millisecond);
bool GetOSVersionString(char* out, std::size_t capacity);
// The running host: its major version (Globals once known, else the build's),
// "major.minor.revision", and the UI language code such as "en_US".
int GetHostMajorVersion();
int GetHostVersionText(char* out, std::size_t capacity);
int GetUILanguageCode(char* out, std::size_t capacity);

// ---- Colour ------------------------------------------------------------------

void ConvertCmykToRgb(const double cmyk[4], double rgb[3]);
void ConvertGrayToRgb(double gray, double rgb[3]);
