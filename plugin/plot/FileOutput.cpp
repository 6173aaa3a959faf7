// Output file of a plot job and the shared file helpers.
#include "plot/FileOutput.h"
#include "core/SystemText.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"
#include "plot/JobState.h"
#include "core/PlotProgress.h"
#include "ports/PortTicks.h"

#include <AIDocument.h>
#include <AIFolders.h>
#include <AIUser.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FILE* sFileOutStream = nullptr;
std::string sFileOutPath;  // final name, UTF-8
std::string sFileOutTemp;  // what is written until the job succeeds; empty when written directly
std::string sFileOutName;  // as the user named it, for the message of a failed write
int sFileOutMode = -1;     // permission bits of the file being replaced, or -1 for a new file
// A temporary file goes to disk before it is renamed; its bytes are sent on
// their way as they come, so that the wait at the end is for the last few
// only and not for a whole large job.
constexpr int64_t kWritebackStep = 2 * 1024 * 1024;
int64_t sFileOutWritten = 0;  // bytes handed to the stream
int64_t sFileOutStarted = 0;  // bytes whose writing to disk was asked for
char outputCutCmdFilePath[kPathSize] = {};

std::string TempFolder() {
    char folder[kPathSize] = {};
    if (sAIFolders == nullptr || sAIFolders->GetFolderPath(kAITemporaryFolderType, folder, sizeof folder) != kNoErr)
        return {};
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

const char* SystemEncoding() { return SystemEncodingForLanguage(CurrentUILanguage()); }

// The host's answer of a save dialog as it names the file. A Linux name is
// bytes: it need not be UTF-8.
// The plot file is named after the document it is plotted from.
std::string DefaultOutputFileName() {
    char path[kPathSize] = {};
    if (sAIDocument == nullptr || sAIDocument->GetDocumentFileSpecification(path, sizeof path) != kNoErr)
        return kDefaultOutputFileName;
    const std::string stem = std::filesystem::path(path).stem().string();
    return stem.empty() ? std::string(kDefaultOutputFileName) : stem + ".dat";
}

bool PutFileDialogHostPath(const char* prompt, const char* defaultName, std::string& hostPath) {
    if (sAIUser == nullptr) return false;
    char chosen[kPathSize] = {};
    if (sAIUser->PutFileDialog(SystemTextForHost(prompt).c_str(), nullptr, nullptr, defaultName, chosen,
                               sizeof chosen) != kNoErr)
        return false;
    hostPath = std::filesystem::path(chosen).lexically_normal().string();
    return true;
}

// The chosen path as the host named it: the file system takes those bytes,
// and the system encoding cannot hold every name.
bool CopyHostPath(const std::string& chosen, char* path, size_t capacity) {
    if (chosen.empty() || chosen.size() + 1 > capacity) return false;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}

constexpr int64_t kFifoReaderWaitTicks = 300;  // 5 s, the plotter's own wait for an answer

// A FIFO opens for writing only once it has a reader: wait for one in short
// steps that the job's cancel and a time-out end, not in a blocking open().
// Other devices open as they are.
int OpenSpecial(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))
        return open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    const int64_t deadline = TickCount() + kFifoReaderWaitTicks;
    for (;;) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            // Writes wait for the reader as they would on any pipe.
            const int flags = fcntl(fd, F_GETFL);
            if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
                close(fd);
                QVException(kQVUnknownErr);
            }
            return fd;
        }
        if (errno != ENXIO) return -1;
        if (PlotProgressCancelled()) QVException(kQVUserCanceledErr);
        if (TickCount() >= deadline) QVException(kQVTimeoutErr);
        WaitTicks(3);
    }
}

void StartWriteback() {
    if (sFileOutTemp.empty() || sFileOutWritten - sFileOutStarted < kWritebackStep) return;
    // What the stream still buffers goes with the next step. Only a request:
    // the fsync before the rename is what the file's safety rests on.
    const int fd = fileno(sFileOutStream);
    if (fd >= 0) sync_file_range(fd, sFileOutStarted, 0, SYNC_FILE_RANGE_WRITE);
    sFileOutStarted = sFileOutWritten;
}

void DropStream() {
    sFileOutWritten = sFileOutStarted = 0;
    if (sFileOutStream != nullptr) {
        std::fclose(sFileOutStream);
        sFileOutStream = nullptr;
        if (!sFileOutTemp.empty()) std::remove(sFileOutTemp.c_str());
    }
    sFileOutTemp.clear();
    sFileOutPath.clear();
    sFileOutName.clear();
    sFileOutMode = -1;
}

// The output file could not be written: the alert names it and says why.
int32_t WriteFailure(const std::string& path, int error) {
    SetFileWriteFailure(path, error);
    return kQVFileWriteErr;
}

}  // namespace

int32_t ConvertText(int32_t direction, const std::string& input, std::string& output) {
    const char* from = direction == 1 ? SystemEncoding() : "UTF-8";
    const char* to = direction == 1 ? "UTF-8" : SystemEncoding();
    if (std::strcmp(from, to) == 0) {
        output = input;
        return 0;
    }
    return ConvertTextEncoding(from, to, input, output) == 0 ? 0 : kQVUnknownErr;
}

int32_t SetOutputCutCmdFilePath(const char* path) {
    outputCutCmdFilePath[0] = '\0';
    if (path == nullptr) return 0;
    if (std::strlen(path) >= sizeof outputCutCmdFilePath) return kQVUnknownErr;
    std::strcpy(outputCutCmdFilePath, path);
    return 0;
}

const char* GetOutputCutCmdFilePath() { return outputCutCmdFilePath; }

bool IsFileOutOpen() { return sFileOutStream != nullptr; }

int32_t OpenFileOutFile(void*) {
    const int32_t result = QVGuard([&] {
        DropStream();
        std::string name;  // as the file system is given it
        if (gPlotJob.CutPreview || gPlotJob.CutRangeCheck) {
            const std::string folder = TempFolder();
            if (folder.empty()) QVException(kQVUnknownErr);
            name = folder + "/" + kPreviewSpoolFileName;
            gPlotJob.OutputPath = name;
        } else if (IsModelIDCut() && outputCutCmdFilePath[0] != '\0') {
            if (ConvertText(1, outputCutCmdFilePath, name) != 0) QVException(kQVUnknownErr);
        } else {
            // The chosen name is used as the host gave it, not through the
            // system encoding, which cannot hold every name.
            if (!PutFileDialogHostPath(Tag2Msg("<kFileOutMsg>"), DefaultOutputFileName().c_str(), name))
                QVException(kQVUserCanceledErr);
        }
        if (name.empty()) QVException(kQVUnknownErr);
        WriteTarget target;
        if (!ResolveWriteTarget(name.c_str(), target)) QVException(WriteFailure(name, errno));
        if (target.kind == WriteTarget::Kind::Special) {
            // A port or pipe the user named is written as it is, not replaced.
            const int fd = OpenSpecial(target.path);
            if (fd < 0) QVException(WriteFailure(name, errno));
            FILE* stream = fdopen(fd, "wb");
            if (stream == nullptr) {
                const int error = errno;
                close(fd);
                QVException(WriteFailure(name, error));
            }
            sFileOutStream = stream;
            sFileOutPath = target.path;
            sFileOutName = name;
            return;
        }
        // Renaming over a read-only file would replace what the user protected.
        if (target.kind == WriteTarget::Kind::Regular && access(target.path.c_str(), W_OK) != 0)
            QVException(WriteFailure(name, errno));
        std::string temp;
        const int fd = CreateTemporaryBeside(target.path, temp);
        if (fd < 0) QVException(WriteFailure(name, errno));
        FILE* stream = fdopen(fd, "w+b");
        if (stream == nullptr) {
            const int error = errno;
            close(fd);
            std::remove(temp.c_str());
            QVException(WriteFailure(name, error));
        }
        sFileOutStream = stream;
        sFileOutPath = target.path;
        sFileOutName = name;
        sFileOutTemp = temp;
        sFileOutMode = target.kind == WriteTarget::Kind::Regular ? static_cast<int>(target.mode) : -1;
    });
    if (result != 0) {
        AbortFileOutFile();
        outputCutCmdFilePath[0] = '\0';
    }
    return result;
}

int32_t WriteFileOutFile(int64_t length, const char* data) {
    if (length <= 0) return 0;
    if (sFileOutStream == nullptr) return kQVUnknownErr;
    errno = 0;
    if (std::fwrite(data, 1, static_cast<size_t>(length), sFileOutStream) == static_cast<size_t>(length)) {
        sFileOutWritten += length;
        StartWriteback();
        return 0;
    }
    return WriteFailure(sFileOutName, errno);
}

int32_t CloseFileOutFile() {
    outputCutCmdFilePath[0] = '\0';
    if (sFileOutStream == nullptr) return 0;
    const bool direct = sFileOutTemp.empty();
    // The first step that fails says why.
    int error = 0;
    const auto step = [&error](bool done) {
        if (!done && error == 0) error = errno != 0 ? errno : EIO;
        return done;
    };
    errno = 0;
    bool ok = step(std::fflush(sFileOutStream) == 0 && std::ferror(sFileOutStream) == 0);
    // On disk before it takes the old file's place, or a crash leaves an empty one.
    if (!direct) ok = ok && step(fsync(fileno(sFileOutStream)) == 0);
    ok = step(std::fclose(sFileOutStream) == 0) && ok;
    sFileOutStream = nullptr;
    sFileOutWritten = sFileOutStarted = 0;
    if (ok && !direct) {
        // The temporary file is private to us (0600): a replaced file keeps its
        // mode, a new one gets the usual mode.
        mode_t mode = static_cast<mode_t>(sFileOutMode);
        if (sFileOutMode < 0) {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        ok = step(chmod(sFileOutTemp.c_str(), mode) == 0);
        ok = ok && step(std::rename(sFileOutTemp.c_str(), sFileOutPath.c_str()) == 0);
    }
    if (!ok && !direct) std::remove(sFileOutTemp.c_str());
    const std::string name = sFileOutName;
    sFileOutTemp.clear();
    sFileOutPath.clear();
    sFileOutName.clear();
    sFileOutMode = -1;
    return ok ? 0 : WriteFailure(name, error);
}

void AbortFileOutFile() {
    outputCutCmdFilePath[0] = '\0';
    DropStream();
}

bool PutFileDialog(void*, const char* prompt, const char* defaultName, char* path, size_t capacity) {
    std::string chosen;
    return PutFileDialogHostPath(prompt, defaultName, chosen) && CopyHostPath(chosen, path, capacity);
}

bool GetFileDialog(void*, const char* prompt, char* path, size_t capacity, int32_t kind) {
    if (sAIUser == nullptr) return false;
    char chosen[kPathSize] = {};
    const char* name = kind == 1 ? "JSON Files" : "*.*";
    const char* pattern = kind == 1 ? "*.json" : "*";
    if (sAIUser->GetFileDialog(SystemTextForHost(prompt).c_str(), name, pattern, chosen, sizeof chosen) != kNoErr)
        return false;
    return CopyHostPath(std::filesystem::path(chosen).lexically_normal().string(), path, capacity);
}

bool GetDirectoryDialog(void*, const char* prompt, const char* startFolder, char* path, size_t capacity) {
    if (sAIUser == nullptr) return false;
    char chosen[kPathSize] = {};
    if (startFolder != nullptr) {
        std::string utf8;
        if (ConvertText(1, startFolder, utf8) == 0 && utf8.size() < sizeof chosen)
            std::memcpy(chosen, utf8.c_str(), utf8.size() + 1);
    }
    if (sAIUser->GetDirectoryDialog(SystemTextForHost(prompt).c_str(), chosen, sizeof chosen) != kNoErr) return false;
    return CopyHostPath(std::filesystem::path(chosen).lexically_normal().string(), path, capacity);
}

int32_t GetUserFolderPath(std::string& path) {
    char folder[kPathSize] = {};
    if (GetWorkFolderPath(folder, sizeof folder) != 0) return kQVUnknownErr;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return kQVUnknownErr;
    path = std::string(folder) + "/";
    return 0;
}
