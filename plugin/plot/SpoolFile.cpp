// Spool file of one pass: creation in the host's temporary folder, appends,
// rewinds and deletion, and the path writer that turns each path piece into
// the dialect's commands. The spool is never held in memory.
#include "plot/SpoolFile.h"
#include "conditions/ConditionDocuments.h"
#include "plot/JobState.h"
#include "core/PlotProgress.h"
#include "plot/SortList.h"
#include "plot/ToolPass.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "plot/ArcFrame.h"
#include "plot/CommandText.h"
#include "plot/CutConditionCommand.h"
#include "plot/Matrix.h"
#include "plot/PathControl.h"
#include "plot/PlotCommand.h"
#include "plot/PlotPipeline.h"
#include "plot/Router.h"
#include "core/SettingPredicates.h"
#include "core/ConditionTypes.h"

#include <AIArt.h>
#include <AIFolders.h>
#include <AITag.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

uint8_t gVCutMode = 0;

namespace {

FILE* sSpoolStream = nullptr;
std::string sSpoolPath;
// Lines not yet handed to the stream: a spool is written in a few hundred
// thousand short lines, and one stream call per line costs more than the
// line's text. Written out before the spool is read, measured, swapped or
// when it fills.
std::string sPending;
constexpr size_t kPendingSize = 64 * 1024;
// The spool set aside for a later pass (it keeps the spool's name).
FILE* sAsideStream = nullptr;
std::string sAsidePath;

bool FlushPending() {
    if (sPending.empty()) return true;
    const bool ok =
        sSpoolStream != nullptr && std::fwrite(sPending.data(), 1, sPending.size(), sSpoolStream) == sPending.size();
    sPending.clear();
    return ok;
}

// A row of the current dialect: its text and that text parsed, each cell of
// the table parsed once, when first written (a large job writes the same few
// rows millions of times).
struct RowFormat {
    const char* text;  // "" for an empty cell
    const CommandFormat* parsed;
};

// The dialect column, read again from the setting only when its text changed
// (asked for every row written).
short CurrentColumn() {
    if (g == nullptr) return GetCommandIndex();
    static char last[sizeof g->Command] = {};
    static short column = -1;
    if (column < 0 || std::memcmp(last, g->Command, sizeof last) != 0) {
        column = GetCommandIndex();
        std::memcpy(last, g->Command, sizeof last);
    }
    return column;
}

RowFormat RowFormatOf(short row) {
    static std::vector<CommandFormat> cells(static_cast<size_t>(kCommandRowCount) * kCommandColumnCount);
    static std::vector<uint8_t> parsed(cells.size());
    const short column = CurrentColumn();
    const char* text = CommandTblCell(row, column).data();
    if (text[0] == '\0') return RowFormat{text, nullptr};
    const size_t at = static_cast<size_t>(row) * kCommandColumnCount + static_cast<size_t>(column);
    if (!parsed[at]) {
        ParseCommandFormat(text, cells[at]);
        parsed[at] = 1;
    }
    return RowFormat{text, &cells[at]};
}

// Appends the row's text to out; the buffer's capacity is reused by callers
// that format one line after another.
void VAppendRow(std::string& out, const RowFormat& row, va_list args) {
    if (row.parsed == nullptr) return;
    if (AppendCommandText(out, *row.parsed, args)) return;
    const char* format = row.text;
    char small[1024];
    va_list copy;
    va_copy(copy, args);
    const int n = vsprintf_loc(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    vsprintf_loc(big.data(), big.size(), format, args);
    out.append(big.data(), static_cast<size_t>(n));
}

void VAppendCommand(std::string& out, short row, va_list args) { VAppendRow(out, RowFormatOf(row), args); }

// The spool's write result once a row's text was appended to the pending
// lines from `before` on.
int32_t RowWritten(size_t before) {
    if (sPending.size() == before) return 0;
    if (sSpoolStream == nullptr) {
        // No spool to take it (as WritePlotData answers).
        sPending.resize(before);
        return -1;
    }
    if (sPending.size() < kPendingSize) return 0;
    return FlushPending() ? 0 : -1;
}

// The row's text appended to the spool's pending lines; the spool's write result.
int32_t VWriteRow(const RowFormat& row, va_list args) {
    if (sPending.capacity() < kPendingSize) sPending.reserve(kPendingSize);
    const size_t before = sPending.size();
    VAppendRow(sPending, row, args);
    return RowWritten(before);
}

// WriteCommand with the row looked up once by the caller (a curve's lines).
int32_t WriteRow(const RowFormat& row, ...) {
    va_list args;
    va_start(args, row);
    const int32_t result = VWriteRow(row, args);
    va_end(args);
    return result;
}

// WriteRow of a row of two numbers (a point of a curve), the same text.
int32_t WritePoint(const RowFormat& row, double x, double y) {
    if (row.parsed == nullptr) return 0;
    if (sPending.capacity() < kPendingSize) sPending.reserve(kPendingSize);
    const size_t before = sPending.size();
    const double xy[2] = {x, y};
    if (!AppendCommandNumbers(sPending, *row.parsed, xy, 2)) return WriteRow(row, x, y);
    return RowWritten(before);
}

bool HasTag(AIArtHandle art, const char* tag) {
    const auto* tags = static_cast<const AITagSuite*>(sAITag);
    return tags != nullptr && tags->TestTag(art, tag) == kNoErr;
}

}  // namespace

std::string FormatCommand(int row, ...) {
    va_list args;
    va_start(args, row);
    std::string text;
    VAppendCommand(text, row, args);
    va_end(args);
    return text;
}

void AppendCommand(std::string& out, int row, ...) {
    va_list args;
    va_start(args, row);
    VAppendCommand(out, row, args);
    va_end(args);
}

void SetCommand(std::string& out, int row, ...) {
    out.clear();
    va_list args;
    va_start(args, row);
    VAppendCommand(out, row, args);
    va_end(args);
}

int32_t WriteCommand(int row, ...) {
    va_list args;
    va_start(args, row);
    const int32_t result = VWriteRow(RowFormatOf(row), args);
    va_end(args);
    return result;
}

int32_t OpenSpoolFile() {
    return QVGuard([&] {
        CloseSpoolFile();
        // Same name: opening would empty the one set aside under it.
        DeleteSpoolSetAside();
        char folder[kPathSize] = {};
        if (sAIFolders == nullptr || sAIFolders->GetFolderPath(kAITemporaryFolderType, folder, sizeof folder) != kNoErr)
            QVException(kQVUnknownErr);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string path;
        FILE* stream = OpenSpoolScratch(folder, kSpoolFileName, path);
        if (stream == nullptr) QVException(kQVUnknownErr);
        sSpoolStream = stream;
        sSpoolPath = path;
    });
}

FILE* OpenSpoolScratch(const std::string& folder, const char* name, std::string& path) {
    const std::filesystem::path plain(name);
    const std::string names[] = {plain.string(),
                                 plain.stem().string() + "-" + std::to_string(getpid()) + plain.extension().string()};
    for (const std::string& n : names) {
        path = folder + "/" + n;
        // Emptied only once it is ours: another job's spool of that name stays whole.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && ftruncate(fd, 0) == 0)
            if (FILE* stream = fdopen(fd, "w+b")) return stream;
        close(fd);
    }
    path.clear();
    return nullptr;
}

int32_t CloseSpoolFile() {
    // The file is deleted: its unwritten lines go with it. Its name goes
    // while it is still ours, so that another job's spool of that name is never removed.
    sPending.clear();
    if (sSpoolStream != nullptr) {
        std::remove(sSpoolPath.c_str());
        std::fclose(sSpoolStream);
        sSpoolStream = nullptr;
    }
    sSpoolPath.clear();
    return 0;
}

int32_t SetSpoolAside() {
    DeleteSpoolSetAside();
    if (sSpoolStream == nullptr) return 0;
    if (!FlushPending() || std::fflush(sSpoolStream) != 0) {
        CloseSpoolFile();
        return -1;
    }
    sAsideStream = std::exchange(sSpoolStream, nullptr);
    sAsidePath = std::move(sSpoolPath);
    sSpoolPath.clear();
    return 0;
}

bool ResumeSpoolSetAside() {
    if (sAsideStream == nullptr) return false;
    CloseSpoolFile();
    sSpoolStream = std::exchange(sAsideStream, nullptr);
    sSpoolPath = std::move(sAsidePath);
    sAsidePath.clear();
    return true;
}

void DeleteSpoolSetAside() {
    if (sAsideStream == nullptr) return;
    std::fclose(sAsideStream);
    sAsideStream = nullptr;
    std::remove(sAsidePath.c_str());
    sAsidePath.clear();
}

bool IsSpoolOpen() { return sSpoolStream != nullptr; }
const std::string& GetSpoolPath() { return sSpoolPath; }

int32_t WritePlotData(const char* text, int64_t length) {
    if (length <= 0) return 0;
    if (sSpoolStream == nullptr) return -1;
    const size_t n = static_cast<size_t>(length);
    if (sPending.size() + n > kPendingSize) {
        if (!FlushPending()) return -1;
        if (n >= kPendingSize) return std::fwrite(text, 1, n, sSpoolStream) == n ? 0 : -1;
    }
    if (sPending.capacity() < kPendingSize) sPending.reserve(kPendingSize);
    sPending.append(text, n);
    return 0;
}

int32_t ReadPlotData(char* buffer, int64_t length, int64_t* count) {
    *count = 0;
    if (sSpoolStream == nullptr || length <= 0) return -1;
    if (!FlushPending()) return -1;
    const size_t n = std::fread(buffer, 1, static_cast<size_t>(length), sSpoolStream);
    *count = static_cast<int64_t>(n);
    return n == 0 ? -1 : 0;
}

int32_t RewindSpoolFile() {
    if (sSpoolStream == nullptr) return 0;
    // A line that never reached the disk is an error, not a shorter spool.
    const bool pending = FlushPending();
    const bool written = std::fflush(sSpoolStream) == 0 && pending;
    std::rewind(sSpoolStream);
    return written ? 0 : -1;
}

int32_t GetSpoolSize(int64_t* size) {
    *size = 0;
    if (sSpoolStream == nullptr) return 0;
    const bool pending = FlushPending();
    const bool written = std::fflush(sSpoolStream) == 0 && pending;
    std::fseek(sSpoolStream, 0, SEEK_END);
    *size = std::ftell(sSpoolStream);
    return written ? 0 : -1;
}

void ChangeSpoolFile(FILE* stream, const std::string& path) {
    FlushPending();
    sSpoolStream = stream;
    sSpoolPath = path;
}

float GetStepSize() {
    if (g == nullptr) return 0.025f;
    // Read for every curve piece: the text is scanned again only when it changed.
    static char last[sizeof g->StepSize] = {};
    static float lastStep = 0;
    static bool known = false;
    if (known && std::memcmp(last, g->StepSize, sizeof last) == 0) return lastStep;
    float step = 0;
    if (sscanf_loc(g->StepSize, "%f", &step) != 1) step = 0.025f;
    std::memcpy(last, g->StepSize, sizeof last);
    lastStep = step;
    known = true;
    return step;
}

float ConvPlotUnit(float points) { return static_cast<float>(points * kMmPerPoint / GetStepSize()); }

int32_t SetSplineResolution() {
    if (!IsGlobalValueSplineApproximation() || !(IsGlobalValueZRL2c() || IsGlobalValueZRL3c())) return 0;
    const int32_t type = GetCutConditionType();
    double value = 0.2;
    if (type == kKTJType || type == kKT48Type) value = 0.5;
    else if (IsModelFlatBed()) value = 1.0;
    return WriteCommand(46, value);
}

int32_t ApproximationAndPlot(const AIPathSegment segments[2], const AIRealMatrix* matrix, uint8_t* first,
                             short firstRow) {
    return QVGuard([&] {
        AIPathSegment s0 = segments[0], s1 = segments[1];
        // Reused from curve to curve; count says how much of it is this curve's.
        // The room of one very long curve is not kept.
        static DrawDataBlock block;
        if (block.capacity() > 4096) DrawDataBlock().swap(block);
        int64_t count = 0;
        const float step = GetStepSize();
        // A dialect without arc or spline rows gets lines, so no curve is lost.
        const bool lines = IsGlobalValueLineApproximation() || gVCutMode;
        const bool arcs = !lines && IsGlobalValueArcApproximation() && CommandTbl(42)[0] != '\0';
        const bool splines = !lines && IsGlobalValueSplineApproximation() && CommandTbl(44)[0] != '\0';
        if (lines || (!arcs && !splines)) QVException(BezierToLine(s0, s1, *matrix, step, block, count));
        else if (arcs) QVException(BezierToArc(s0, s1, *matrix, step, block, count));
        else QVException(BezierToSpline(s0, s1, *matrix, step, block, count));
        if (count <= 0) return;
        const DrawData& e0 = block[0];
        if (e0.type != kDrawPoint && e0.type != kDrawArc && e0.type != kDrawSpline) QVException(kQVUnknownErr);
        if (*first) {
            QVException(WritePoint(RowFormatOf(firstRow), e0.x1, e0.y1));
            if (e0.type == kDrawArc) {
                const std::string_view pen = CommandTblBytes(32);
                QVException(WritePlotData(pen.data(), static_cast<int64_t>(pen.size())));
            }
            *first = 0;
        }
        const RowFormat line = RowFormatOf((gVCutMode && !IsStateTrace()) ? 105 : 6);
        for (int64_t i = 0; i < count; ++i) {
            const DrawData& e = block[static_cast<size_t>(i)];
            switch (e.type) {
                case kDrawSpline:
                    QVException(WriteCommand(32));
                    QVException(WriteCommand(44, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3));
                    break;
                case kDrawArc:
                    QVException(WriteCommand(42, static_cast<int>(e.direction), e.x1, e.y1, e.x2, e.y2, e.x3, e.y3,
                                             e.x4, e.y4));
                    break;
                case kDrawPoint:
                    if (i != 0) QVException(WritePoint(line, e.x1, e.y1));
                    break;
                default: QVException(kQVUnknownErr);
            }
        }
    });
}

int32_t MakePlotDataDetail(AIArtHandle art, const AIRealMatrix* matrix, int32_t pass, const char* conditionName,
                           uint8_t continueDown, int32_t sortIndex, AIRealPoint* lastPoint) {
    AIArtHandle duplicate = nullptr;
    const int32_t result = QVGuard([&] {
        AIBoolean closed = false;
        QVException(sAIPath->GetPathClosed(art, &closed));
        // Written from a copy only where its way out changes it (milling's start
        // and joints); otherwise the path itself is read as it stands.
        AIArtHandle path = art;
        if (closed && (IsModelMiling() || IsStateMicroJoint())) {
            QVException(sAIArt->DuplicateArt(art, kPlaceAbove, art, &duplicate));
            path = duplicate;
        }
        int32_t count = 0;
        QVException(sAIPath->GetPathSegmentCount(path, &count));
        if (count <= 0) return;
        AIPathSegment firstSegment{};
        QVException(sAIPath->GetPathSegments(path, 0, 1, &firstSegment));

        const bool upcut = IsUpcut(conditionName, pass);
        short firstRow = 4;
        if (pass > 0 && continueDown && lastPoint != nullptr && lastPoint->h == firstSegment.p.h &&
            lastPoint->v == firstSegment.p.v && upcut == IsUpcut(conditionName, pass - 1) && !gVCutMode)
            firstRow = 6;

        if (IsModelMiling() && closed) {
            if (IsStateOffsetJointLength()) QVException(InsertMillingStartPosition(path, matrix));
            if (IsStateMicroJoint()) QVException(InsertMicroJointSegment(path, matrix));
            QVException(sAIPath->GetPathSegmentCount(path, &count));
        }

        // Reused from path to path; the room of one very long path is not kept.
        static std::vector<AIPathSegment> segments;
        if (segments.capacity() > 4096) std::vector<AIPathSegment>().swap(segments);
        segments.resize(static_cast<size_t>(count));
        QVException(sAIPath->GetPathSegments(path, 0, count, segments.data()));
        const bool backward = closed && !upcut;
        uint8_t first = 1;
        int16_t current = 0;
        const int16_t n = SegmentCount16(count);
        for (int32_t k = 0; k < count && (k + 1 != count || closed || count <= 1); ++k) {
            const int16_t next = backward ? PreSegmentNumber(current, n) : NextSegmentNumber(current, n);
            AIPathSegment pair[2] = {segments[static_cast<size_t>(current)], segments[static_cast<size_t>(next)]};
            if (backward) {
                std::swap(pair[0].in, pair[0].out);
                std::swap(pair[1].in, pair[1].out);
            }
            if (IsStateMicroJoint()) {
                const uint8_t mark = segments[static_cast<size_t>(current)].corner;
                if ((upcut && (mark & 0x08)) || (!upcut && (mark & 0x10)))
                    QVException(MakeMicroJointZCommand(conditionName, pass, true));
                else if ((upcut && (mark & 0x10)) || (!upcut && (mark & 0x08)))
                    QVException(MakeMicroJointZCommand(conditionName, pass, false));
            }
            QVException(ApproximationAndPlot(pair, matrix, &first, firstRow));
            current = next;
        }
        if (IsStateMicroJoint() && closed)
            QVException(CreateMicroJointPath(conditionName, pass, path, matrix, !upcut, sortIndex));
    });
    if (duplicate != nullptr) sAIArt->DisposeArt(duplicate);
    return result;
}

int32_t MakePlotData(const AIRealMatrix* matrix, const SortList& list, uint8_t* cancelled) {
    *cancelled = 0;
    const int32_t result = QVGuard([&] {
        ClearCurrentCutCondition();
        ClearMicroJointData();
        QVException(SetSplineResolution());
        const int32_t n = static_cast<int32_t>(list.size());
        for (int32_t j = 0; j < n; ++j) {
            // One record has no share to show; it counts as done.
            const int32_t percent =
                n > 1 ? static_cast<int32_t>(static_cast<float>(j) / static_cast<float>(n - 1) * 100.0f) : 100;
            PlotProgressText("<kMakePlotDataMsg>", 1, &percent);
            PlotProgressUpdate(j, n > 1 ? n - 1 : 1);
            if (PlotProgressCancelled()) QVException(kQVUserCanceledErr);
            const SortData& record = list[static_cast<size_t>(j)];
            if (HasTag(record.art, "TavoroTrevaniIdCutDummyTag")) continue;
            QVException(MakePlotDataFromPath(matrix, record.art, record.startSegment, record.conditionName, j));
        }
        QVException(WriteTileMarkCommand(matrix, GetCommandIndex()));
        QVException(WriteFrameCommand(GetCommandIndex()));
        PlotProgressClose();
        QVException(MicroJointCut(matrix, GetPlotterOrigin()));
        ClearMicroJointData();
    });
    if (result != 0) {
        ClearMicroJointData();
        PlotProgressClose();
    }
    if (result == kQVUserCanceledErr) {
        *cancelled = 1;
        return 0;
    }
    return result;
}
