// Suites about the user and the platform: AI User (alerts, progress, file
// choosers, language), AI Folders, AI Unicode String (iconv), AI File Path,
// AI Runtime and the automation suite of arthost.
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "AIFilePath.h"
#include "AIFolders.h"
#include "AIRuntime.h"
#include "AIUnicodeString.h"
#include "AIUser.h"
#include "ArtHostAutomationSuite.h"
#include "HostImpl.h"

namespace arthost {
namespace {

// --- AI User -------------------------------------------------------------------
SPErr errorAlert(const char* text) {
    HOST_OR_FAIL();
    h->recordAlert("error", text);
    return kNoErr;
}
SPErr messageAlert(const char* text) {
    HOST_OR_FAIL();
    h->recordAlert("message", text);
    return kNoErr;
}
SPErr yesNoAlert(const char* text, AIBoolean* yes) {
    HOST_OR_FAIL();
    // A null pointer is turned down before anything is recorded, so such a call leaves no log
    // entry and uses up no queued answer.
    if (!yes) return kBadParameterErr;
    h->recordAlert("yesno", text);
    // The answer comes from the first source there is: the scripted queue, the person, the
    // terminal when interactive, and otherwise a plain yes, so that an unattended run goes on.
    if (!h->yesNoAnswers.empty()) {
        *yes = h->yesNoAnswers.front();
        // Each queued answer serves one question. With yes and no queued, the first call gets yes,
        // the second no, and the third falls through to the other sources.
        h->yesNoAnswers.erase(h->yesNoAnswers.begin());
    } else if (h->options.person) {
        *yes = h->options.person->askYesNo(text ? text : "");
    } else if (h->options.interactive) {
        std::fprintf(stderr, "[y/n]? ");
        // End of input and an empty line both count as no; only a line beginning with y or Y is a
        // yes.
        std::string line;
        *yes = std::getline(std::cin, line) && !line.empty() && (line[0] == 'y' || line[0] == 'Y');
    } else {
        *yes = true;
    }
    return kNoErr;
}
SPErr uiLanguage(char* code, size_t len) {
    HOST_OR_FAIL();
    return copyOut(h->options.uiLanguage, code, len);
}
// A long job sends a text and an update per record: the log keeps the first
// ones only, the display (which shows the latest) needs no history.
constexpr size_t kProgressLogLimit = 10000;
// The log is a record for tests: where memory has run out an entry is left
// out instead of an exception leaving the suite. A job that ran out closes its
// progress as it unwinds, from a destructor.
template <class Entry>
void logProgress(Host::Impl* h, Entry&& entry) noexcept {
    // The entry comes as a callable, not as a finished string: with the log switched off its text
    // is never built, and with it on the building happens inside the try, where running out of
    // memory is caught as well.
    if (!h->options.keepProgressLog) return;
    try {
        h->progress.push_back(entry());
    } catch (const std::bad_alloc&) {}
}
// For the checks that read what the progress display is given, from a run of
// the program: its texts, its closing and the scripted Cancel on the error output.
bool printProgress() {
    // The environment is read at the first call only; setting the variable later in the run
    // changes nothing.
    static const bool log = std::getenv("ARTHOST_LOG_PROGRESS") != nullptr;
    return log;
}
SPErr progressText(const char* text) {
    HOST_OR_FAIL();
    // An open progress is what lets operationStep report and ask for a Cancel; progressClose ends
    // that.
    h->progressOpen = true;
    // The limit counts the whole list, which also holds the file dialogs. An entry is still taken
    // at a size of 9999 and left out at 10000; the person is told either way.
    if (h->progress.size() < kProgressLogLimit)
        logProgress(h, [&] { return std::string("text:") + (text ? text : ""); });
    if (printProgress())
        std::fprintf(stderr, "arthost: progress text after %llu cancel queries: %s\n",
                     static_cast<unsigned long long>(h->cancelQueries), text ? text : "");
    if (h->options.person) h->options.person->progressText(text ? text : "");
    return kNoErr;
}
SPErr progressUpdate(int32_t current, int32_t maximum) {
    HOST_OR_FAIL();
    h->progressOpen = true;
    if (h->progress.size() < kProgressLogLimit)
        logProgress(h, [&] { return "update:" + std::to_string(current) + "/" + std::to_string(maximum); });
    if (h->options.person) h->options.person->progressUpdate(current, maximum);
    return kNoErr;
}
SPErr progressCancel(AIBoolean* cancelled) {
    HOST_OR_FAIL();
    // Checked before askCancel, because every query there is counted and may use up a step of the
    // scripted countdown.
    if (!cancelled) return kBadParameterErr;
    *cancelled = h->askCancel();
    return kNoErr;
}
SPErr progressClose() {
    HOST_OR_FAIL();
    h->progressOpen = false;
    // There is no limit check here, so the closing is still logged after a long job has filled the
    // list with texts and updates.
    logProgress(h, [] { return std::string("close"); });
    if (printProgress())
        std::fprintf(stderr, "arthost: progress closed after %llu cancel queries\n",
                     static_cast<unsigned long long>(h->cancelQueries));
    if (h->options.person) h->options.person->progressClose();
    return kNoErr;
}
// A queued answer first (tests), then the person; nobody to ask is a cancel.
SPErr nextFileAnswer(Host::Impl* h, const char* kind, const PersonInterface::FileRequest& request, char* path,
                     size_t len) {
    // The request is put down directly, not through logProgress, so it is in the list whatever
    // keepProgressLog says and however full the list is.
    h->progress.push_back(std::string(kind) + ":" + request.title);
    std::optional<std::string> a;
    if (!h->fileAnswers.empty()) {
        a = h->fileAnswers.front();
        // The answer leaves the queue before it is copied out, so a call that fails in copyOut has
        // still used it up.
        h->fileAnswers.erase(h->fileAnswers.begin());
    } else if (h->options.person) {
        a = h->options.person->chooseFile(request);
    }
    // No value means that neither the queue nor the person gave a path; the caller's buffer is
    // then left untouched.
    if (!a) return kCanceledErr;
    return copyOut(*a, path, len);
}
// Text pointers from a plug-in may be null, and building a std::string from a null pointer is
// undefined.
std::string orEmpty(const char* s) { return s ? s : ""; }
SPErr getFileDialog(const char* title, const char* filterName, const char* filterPattern, char* path, size_t len) {
    HOST_OR_FAIL();
    return nextFileAnswer(
        h, "open-dialog",
        {PersonInterface::FileKind::open, orEmpty(title), orEmpty(filterName), orEmpty(filterPattern), ""}, path, len);
}
SPErr putFileDialog(const char* title, const char* filterName, const char* filterPattern, const char* proposedName,
                    char* path, size_t len) {
    HOST_OR_FAIL();
    return nextFileAnswer(h, "save-dialog",
                          {PersonInterface::FileKind::save, orEmpty(title), orEmpty(filterName), orEmpty(filterPattern),
                           orEmpty(proposedName)},
                          path, len);
}
SPErr dirDialog(const char* title, char* path, size_t len) {
    HOST_OR_FAIL();
    return nextFileAnswer(h, "folder-dialog", {PersonInterface::FileKind::folder, orEmpty(title), "", "", ""}, path,
                          len);
}
const AIUserSuite kUser = {errorAlert,     messageAlert,  yesNoAlert,    uiLanguage,    progressText, progressUpdate,
                           progressCancel, progressClose, getFileDialog, putFileDialog, dirDialog};

}  // namespace

// A countdown of n lets n queries pass and cancels at the next one. With 2, the first query leaves
// 1, the second leaves 0, and the third finds 0 and sets cancelRequested. Nothing here clears that
// flag, so later queries are answered with a cancel too.
bool Host::Impl::askCancel() {
    ++cancelQueries;
    if (cancelCountdown) {
        if (*cancelCountdown == 0) {
            // A job that stops at the Cancel asks no more.
            if (printProgress())
                std::fputs(cancelRequested ? "arthost: progress: asked after the Cancel\n"
                                           : "arthost: progress: Cancel pressed\n",
                           stderr);
            cancelRequested = true;
        } else {
            --*cancelCountdown;
        }
    }
    // The scripted Cancel is looked at first; once it is set the person is no longer asked.
    return cancelRequested || (options.person && options.person->progressCancelled());
}

// Returns true when the operation should stop. The caller is expected to call it with done rising
// from 0 to total.
bool Host::Impl::operationStep(size_t done, size_t total) {
    // With no progress open the step is neither logged nor counted as a cancel query, so a
    // scripted countdown stays where it is.
    if (!progressOpen) return false;
    // The display takes 32-bit numbers; larger counts are held at INT32_MAX instead of wrapping to
    // negative ones.
    const auto clamped = [](size_t n) { return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)); };
    // The log takes a step a percent: a merge of thousands of shapes would fill it.
    const int percent = total > 0 ? static_cast<int>(std::min(done, total) * 100 / total) : 0;
    // A new operation begins at 0. The value -1 equals no percentage, so its first step is logged
    // even if the operation before it also stopped at 0 percent.
    if (done == 0) operationPercentLogged = -1;
    // With a total of 1000, steps 0 to 9 are all 0 percent and give one entry; step 10 gives the
    // next. A done beyond total counts as 100 percent, and a total of zero as 0.
    if (percent != operationPercentLogged && progress.size() < kProgressLogLimit) {
        operationPercentLogged = percent;
        logProgress(this, [&] { return "update:" + std::to_string(done) + "/" + std::to_string(total); });
    }
    // The window redraws at most ten times a second however often it is told.
    if (options.person) options.person->progressUpdate(clamped(done), clamped(total));
    // Asked at every step, logged or not, so each one takes its turn in the scripted countdown.
    return askCancel();
}

namespace {

// --- AI Folders ----------------------------------------------------------------------
std::filesystem::path envDir(const char* var, const std::filesystem::path& fallback) {
    const char* v = std::getenv(var);
    // A variable that is set but empty is treated like one that is not set.
    return v && *v ? std::filesystem::path(v) : fallback;
}
SPErr folderPath(int32_t type, char* path, size_t len) {
    HOST_OR_FAIL();
    const char* homeEnv = std::getenv("HOME");
    // Without a usable HOME the root directory stands in, and the support folder's fallback is
    // then built below it.
    std::filesystem::path home = homeEnv && *homeEnv ? homeEnv : "/";
    std::filesystem::path p;
    bool create = false;
    // The error_code forms of the filesystem calls report failure through this variable, so that
    // no filesystem exception leaves the suite.
    std::error_code ec;
    switch (type) {
        // On Linux this link leads to the running program, and its parent is the folder the
        // program lies in.
        case kAIApplicationFolderType: p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path(); break;
        case kAIPluginsFolderType:
            // The folder is taken from the first loaded plug-in, so with none loaded there is
            // nothing to derive it from.
            if (h->plugins.empty()) return kNotFoundErr;
            p = std::filesystem::path(h->plugins.front()->bundle).parent_path();
            break;
        case kAIUserHomeFolderType: p = home; break;
        case kAIUserSupportFolderType:
            // With XDG_DATA_HOME unset and HOME at /home/u this gives
            // /home/u/.local/share/arthost.
            p = envDir("XDG_DATA_HOME", home / ".local/share") / "arthost";
            create = true;
            break;
        case kAIPreferencesFolderType:
            p = h->prefs->file().parent_path();
            create = true;
            break;
        case kAITemporaryFolderType:
            p = envDir("TMPDIR", "/tmp") / "arthost";
            create = true;
            break;
        default: return kBadParameterErr;
    }
    if (create) {
        // A directory that is already there is not an error, so repeated calls succeed.
        std::filesystem::create_directories(p, ec);
        if (ec) return kFileErr;
    }
    // Normalizing keeps a trailing slash, so /opt/plugins/ would stay as it is; the loop takes it
    // off. The size test leaves the root as a single slash instead of an empty string.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return copyOut(s, path, len);
}
const AIFoldersSuite kFolders = {folderPath};

// --- AI Unicode String ------------------------------------------------------------------
std::string platformEncoding(const std::string& lang) {
    // A search by rfind from position 0 is a prefix test: both ja and ja_JP match.
    if (lang.rfind("ja", 0) == 0) return "CP932";
    if (lang.rfind("ru", 0) == 0) return "MAC-CYRILLIC";
    // These two must come before the general zh test, which would match them as well and give the
    // wrong character set.
    if (lang == "zh_TW" || lang == "zh_HK") return "BIG5";
    if (lang.rfind("zh", 0) == 0) return "EUC-CN";
    return "MACINTOSH";
}
SPErr convert(const char* from, const char* to, const char* in, size_t inLen, char* out, size_t outLen,
              size_t* written) {
    // A null input is accepted with a length of zero, which converts to an empty string.
    if (!from || !to || (!in && inLen) || !out) return kBadParameterErr;
    // iconv_open takes the target encoding first and the source second, the reverse of this
    // function's parameters.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return kBadParameterErr;
    std::string result;
    char buf[1024];
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    SPErr err = kNoErr;
    // The output is gathered in pieces of up to 1024 bytes; iconv moves src and left forward
    // itself, so each round goes on where the last one ended.
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        result.append(buf, static_cast<size_t>(dst - buf));
        // E2BIG only says that buf is full, and the next round continues. Other errors, such as an
        // invalid sequence or a character cut off at the end of the input, end the conversion.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            err = kConversionErr;
            break;
        }
    }
    if (!err) {
        // A call without input writes the bytes that bring a stateful encoding back to its initial
        // state; without it such output could end in a shifted state.
        char* dst = buf;
        size_t room = sizeof buf;
        iconv(cd, nullptr, nullptr, &dst, &room);
        result.append(buf, static_cast<size_t>(dst - buf));
    }
    iconv_close(cd);
    if (err) return err;
    // One byte is kept for the terminating zero: a result of 5 bytes needs an outLen of at least
    // 6.
    if (result.size() + 1 > outLen) return kBufferTooSmallErr;
    SPErr e = copyOut(result, out, outLen);
    // The count leaves out the terminating zero and is set only on success; written may be null.
    if (!e && written) *written = result.size();
    return e;
}
SPErr getEncoding(char* name, size_t len) {
    HOST_OR_FAIL();
    return copyOut(platformEncoding(h->options.uiLanguage), name, len);
}
SPErr platformToUtf8(const char* in, size_t inLen, char* out, size_t outLen, size_t* written) {
    HOST_OR_FAIL();
    return convert(platformEncoding(h->options.uiLanguage).c_str(), "UTF-8", in, inLen, out, outLen, written);
}
SPErr utf8ToPlatform(const char* in, size_t inLen, char* out, size_t outLen, size_t* written) {
    HOST_OR_FAIL();
    return convert("UTF-8", platformEncoding(h->options.uiLanguage).c_str(), in, inLen, out, outLen, written);
}
const AIUnicodeStringSuite kUnicode = {getEncoding, platformToUtf8, utf8ToPlatform, convert};

// --- AI File Path ---------------------------------------------------------------------------
SPErr fullPath(const char* path, char* full, size_t len) {
    if (!path) return kBadParameterErr;
    std::error_code ec;
    // A relative path is resolved against the current directory. The normalizing after it works on
    // the text alone: a/../b becomes b even if a is a symbolic link to somewhere else.
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) return kFileErr;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return copyOut(s, full, len);
}
SPErr fileName(const char* path, char* name, size_t len) {
    if (!path) return kBadParameterErr;
    // Trailing slashes must go first: filename() of a/b/ is empty, while that of a/b is b.
    std::string s = path;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return copyOut(std::filesystem::path(s).filename().string(), name, len);
}
SPErr parentPath(const char* path, char* parent, size_t len) {
    if (!path) return kBadParameterErr;
    // Without the stripping, the parent of /a/b/ would come out as /a/b instead of /a. A bare name
    // has an empty parent.
    std::string s = path;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return copyOut(std::filesystem::path(s).parent_path().string(), parent, len);
}
SPErr exists(const char* path, AIBoolean* ex, AIBoolean* isFolder) {
    if (!path) return kBadParameterErr;
    std::error_code ec;
    // A missing path is an answer, not an error: both results are false and the call succeeds.
    // Links are followed, so a link whose target is gone counts as missing. Either result pointer
    // may be null.
    auto st = std::filesystem::status(path, ec);
    if (ex) *ex = std::filesystem::exists(st);
    if (isFolder) *isFolder = std::filesystem::is_directory(st);
    return kNoErr;
}
const AIFilePathSuite kFilePath = {fullPath, fileName, parentPath, exists};

// --- AI Runtime ------------------------------------------------------------------------------
SPErr rtMajor(int32_t* v) {
    HOST_OR_FAIL();
    if (!v) return kBadParameterErr;
    *v = h->options.hostVersion;
    return kNoErr;
}
SPErr rtMinor(int32_t* v) {
    HOST_OR_FAIL();
    if (!v) return kBadParameterErr;
    *v = h->options.hostMinorVersion;
    return kNoErr;
}
SPErr rtRevision(int32_t* v) {
    HOST_OR_FAIL();
    if (!v) return kBadParameterErr;
    *v = h->options.hostRevision;
    return kNoErr;
}
SPErr rtVersionText(char* text, size_t len) {
    HOST_OR_FAIL();
    return copyOut(std::to_string(h->options.hostVersion) + "." + std::to_string(h->options.hostMinorVersion) + "." +
                       std::to_string(h->options.hostRevision),
                   text, len);
}
SPErr rtName(char* name, size_t len) { return copyOut("ArtHost", name, len); }
SPErr rtSystem(int32_t* major, int32_t* minor, int32_t* bugfix) {
    HOST_OR_FAIL();
    // Parts that the version text lacks stay 0: 6.8 gives 6, 8 and 0.
    int32_t parts[3] = {0, 0, 0};
    std::string_view s = h->options.systemVersion;
    for (int i = 0; i < 3 && !s.empty(); ++i) {
        // from_chars stops at the first character that is not part of the number; the dot after it
        // is then skipped. Whatever follows the third number is ignored, so 6.8.0-generic reads as
        // 6, 8 and 0.
        auto r = std::from_chars(s.data(), s.data() + s.size(), parts[i]);
        // The results are written after the loop only, so a text that cannot be read leaves all
        // three untouched.
        if (r.ec != std::errc()) return kBadParameterErr;
        s.remove_prefix(static_cast<size_t>(r.ptr - s.data()));
        if (!s.empty() && s.front() == '.') s.remove_prefix(1);
    }
    if (major) *major = parts[0];
    if (minor) *minor = parts[1];
    if (bugfix) *bugfix = parts[2];
    return kNoErr;
}
const AIRuntimeSuite kRuntime = {rtMajor, rtMinor, rtRevision, rtVersionText, rtName, rtSystem};

// --- automation ----------------------------------------------------------------------------------
SPErr answersPath(char* buf, size_t len) {
    HOST_OR_FAIL();
    return copyOut(h->options.answersFile, buf, len);
}
SPErr isInteractive(bool* yes) {
    HOST_OR_FAIL();
    if (!yes) return kBadParameterErr;
    *yes = h->options.interactive;
    return kNoErr;
}
SPErr reportUnanswered(const char* text) {
    HOST_OR_FAIL();
    // A null text is still recorded, as an empty one, so the number of entries matches the number
    // of reports.
    h->unanswered.push_back(text ? text : "");
    return kNoErr;
}
const ArtHostAutomationSuite kAutomation = {answersPath, isInteractive, reportUnanswered};

}  // namespace

// The tables are constants with static storage, so the pointers offered here stay valid as long as
// the program runs.
void registerUserSuites(Host::Impl& h) {
    offerSuite(h, kAIUserSuite, kAIUserSuiteVersion, &kUser);
    offerSuite(h, kAIFoldersSuite, kAIFoldersSuiteVersion, &kFolders);
    offerSuite(h, kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion, &kUnicode);
    offerSuite(h, kAIFilePathSuite, kAIFilePathSuiteVersion, &kFilePath);
    offerSuite(h, kAIRuntimeSuite, kAIRuntimeSuiteVersion, &kRuntime);
    offerSuite(h, kArtHostAutomationSuite, kArtHostAutomationSuiteVersion, &kAutomation);
}

}  // namespace arthost
