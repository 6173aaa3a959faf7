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

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

uint8_t gVCutMode = 0;

namespace {

FILE* sSpoolStream = nullptr;
std::string sSpoolPath;
// Lines not yet handed to the stream: a spool is written in a few hundred
// thousand short lines, and one stream call per line costs more than the
// line's text. Written out before the spool is read, measured, swapped or
// when it fills. A plain buffer with room for one more number line past
// kPendingSize, so that a curve's points are formatted in place.
constexpr size_t kPendingSize = 64 * 1024;
struct PendingLines {
    std::vector<char> bytes;
    size_t used = 0;
    char* End() {
        if (bytes.empty()) bytes.resize(kPendingSize + kNumberLineRoom);
        return bytes.data() + used;
    }
};
PendingLines sPending;
// The spool set aside for a later pass (it keeps the spool's name).
FILE* sAsideStream = nullptr;
std::string sAsidePath;

bool FlushPending();

// A row of the current dialect: its text and that text parsed, each cell of
// the table parsed once, when first written (a large job writes the same few
// rows millions of times).
struct RowFormat {
    const char* text;  // "" for an empty cell
    const CommandFormat* parsed;
};

void VAppendRow(std::string& out, const RowFormat& row, va_list args);
void AppendRow(std::string& out, const RowFormat& row, ...) {
    va_list args;
    va_start(args, row);
    VAppendRow(out, row, args);
    va_end(args);
}

// While a pass's spool is made, the points of its curves are turned into
// text and written out by a second thread, so that walking the paths does not
// wait for either. Lines go to it in batches: text as it is, and points, each
// at its place in the text; the spool gets the very bytes the lines would
// have been written as one by one. A write that fails is told as a held-back
// line's is: by the next write out, at the latest before the spool is read.
struct LineBatch {
    struct Point {
        size_t at;  // where in the text it goes
        RowFormat row;
        double x, y;
    };
    std::string text;
    std::vector<Point> points;
    bool empty() const { return text.empty() && points.empty(); }
    void clear() {
        text.clear();
        points.clear();
    }
    void swap(LineBatch& o) noexcept {
        text.swap(o.text);
        points.swap(o.points);
    }
    // About as much spool as the lines held back otherwise: two batches and
    // their text are well under a megabyte.
    bool full() const { return text.size() + points.size() * 20 >= kPendingSize; }
};

// The batch's bytes, written out; false when they did not all go.
bool WriteBatch(const LineBatch& batch, FILE* stream, std::vector<char>& out) {
    size_t used = 0;
    const auto room = [&](size_t n) {
        if (out.size() < used + n) out.resize(std::max(out.size() * 2, used + n + kNumberLineRoom));
        return out.data() + used;
    };
    const auto append = [&](const char* text, size_t n) {
        if (n == 0) return;
        std::memcpy(room(n), text, n);
        used += n;
    };
    size_t from = 0;
    std::string slow;
    for (const LineBatch::Point& p : batch.points) {
        append(batch.text.data() + from, p.at - from);
        from = p.at;
        const double xy[2] = {p.x, p.y};
        char* const at = room(kNumberLineRoom);
        if (char* const end = WriteNumberLine(at, *p.row.parsed, xy)) {
            used += static_cast<size_t>(end - at);
            continue;
        }
        slow.clear();
        AppendRow(slow, p.row, p.x, p.y);
        append(slow.data(), slow.size());
    }
    append(batch.text.data() + from, batch.text.size() - from);
    return stream != nullptr && std::fwrite(out.data(), 1, used, stream) == used;
}

class SpoolLineThread {
  public:
    SpoolLineThread() : thread_([this] { Run(); }) {}
    ~SpoolLineThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            changed_.notify_all();
        }
        thread_.join();
    }
    SpoolLineThread(const SpoolLineThread&) = delete;
    SpoolLineThread& operator=(const SpoolLineThread&) = delete;

    // Hands the batch over (it comes back empty) once the one before it is
    // written; false when a batch before it failed.
    bool Hand(LineBatch& batch, FILE* stream) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        work_.swap(batch);
        batch.clear();
        stream_ = stream;
        busy_ = true;
        changed_.notify_all();
        return !std::exchange(failed_, false);
    }
    // Once every batch is written: false when one failed.
    bool Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        return !std::exchange(failed_, false);
    }

  private:
    void Run() {
        std::vector<char> out;
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return busy_ || stop_; });
            if (!busy_) return;
            lock.unlock();
            bool ok = false;
            try {
                ok = WriteBatch(work_, stream_, out);
            } catch (...) {
                ok = false;  // out of memory: the lines are lost, and told so
            }
            lock.lock();
            if (!ok) failed_ = true;
            busy_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    LineBatch work_;
    FILE* stream_ = nullptr;
    bool busy_ = false, stop_ = false, failed_ = false;
    std::thread thread_;
};

// The batch being filled and the thread that writes it, while a pass's spool is made.
struct SpoolLines {
    LineBatch batch;
    std::unique_ptr<SpoolLineThread> thread;
};
SpoolLines sLines;
bool sLinesLost = false;  // a batch that failed, not yet told

bool HandLines() {
    const bool ok = sLines.thread->Hand(sLines.batch, sSpoolStream);
    if (!ok) sLinesLost = true;
    return ok;
}

bool FlushPending() {
    if (sLines.thread) {
        if (!sLines.batch.empty()) HandLines();
        if (!sLines.thread->Wait()) sLinesLost = true;
        return !std::exchange(sLinesLost, false);
    }
    if (sPending.used == 0) return !std::exchange(sLinesLost, false);
    const bool ok =
        sSpoolStream != nullptr && std::fwrite(sPending.bytes.data(), 1, sPending.used, sSpoolStream) == sPending.used;
    sPending.used = 0;
    return ok && !std::exchange(sLinesLost, false);
}

// The lines of a pass's spool go through the second thread while it lives;
// every line is written out by the time it ends.
class SpoolLinesThreaded {
  public:
    SpoolLinesThreaded() {
        if (sSpoolStream == nullptr || sLines.thread) return;
        try {
            sLines.thread = std::make_unique<SpoolLineThread>();
        } catch (const std::system_error&) {
            return;  // no thread to be had: the lines are written as they come
        }
        own_ = true;
        // What is held back already comes first.
        sLines.batch.text.assign(sPending.bytes.data(), sPending.used);
        sPending.used = 0;
    }
    ~SpoolLinesThreaded() {
        if (!own_) return;
        if (!sLines.batch.empty()) HandLines();
        if (!sLines.thread->Wait()) sLinesLost = true;
        sLines.thread.reset();
        sLines.batch.clear();
    }
    SpoolLinesThreaded(const SpoolLinesThreaded&) = delete;
    SpoolLinesThreaded& operator=(const SpoolLinesThreaded&) = delete;

  private:
    bool own_ = false;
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

// The row's text appended to the spool's pending lines; the spool's write
// result. The text is gathered in a string of its own first: such rows are a
// few per path, against a curve's many points.
int32_t VWriteRow(const RowFormat& row, va_list args) {
    static std::string text;
    text.clear();
    VAppendRow(text, row, args);
    return WritePlotData(text.data(), static_cast<int64_t>(text.size()));
}

// WriteCommand with the row looked up once by the caller.
int32_t WriteRow(const RowFormat& row, ...) {
    va_list args;
    va_start(args, row);
    const int32_t result = VWriteRow(row, args);
    va_end(args);
    return result;
}

// WriteRow of a row of two numbers (a point of a curve), the same text,
// formatted straight into the pending lines.
int32_t WritePoint(const RowFormat& row, double x, double y) {
    if (row.parsed == nullptr) return 0;
    const double xy[2] = {x, y};
    if (row.parsed->floats != 2) return WriteRow(row, x, y);
    if (sLines.thread) {
        if (sSpoolStream == nullptr) return -1;
        sLines.batch.points.push_back({sLines.batch.text.size(), row, x, y});
        return !sLines.batch.full() || HandLines() ? 0 : -1;
    }
    char* const at = sPending.End();
    char* const end = WriteNumberLine(at, *row.parsed, xy);
    if (end == nullptr) return WriteRow(row, x, y);
    if (end == at) return 0;
    // No spool to take it (as WritePlotData answers).
    if (sSpoolStream == nullptr) return -1;
    sPending.used += static_cast<size_t>(end - at);
    if (sPending.used < kPendingSize) return 0;
    return FlushPending() ? 0 : -1;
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
    sPending.used = 0;
    if (sLines.thread) {
        sLines.batch.clear();
        sLines.thread->Wait();
    }
    sLinesLost = false;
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
    if (sLines.thread) {
        sLines.batch.text.append(text, n);
        return !sLines.batch.full() || HandLines() ? 0 : -1;
    }
    if (sPending.used + n > kPendingSize) {
        if (!FlushPending()) return -1;
        if (n >= kPendingSize) return std::fwrite(text, 1, n, sSpoolStream) == n ? 0 : -1;
    }
    std::memcpy(sPending.End(), text, n);
    sPending.used += n;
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

namespace {

// How curves are written, from the settings: read once for all the curves of
// a path, which leave them as they are.
struct CurveSettings {
    float step = 0;
    bool lines = false;  // else arcs or splines
    bool arcs = false;
    RowFormat line{};  // the row of a line's end point
};

CurveSettings CurveSettingsNow() {
    CurveSettings c;
    c.step = GetStepSize();
    // A dialect without arc or spline rows gets lines, so no curve is lost.
    const bool lines = IsGlobalValueLineApproximation() || gVCutMode;
    c.arcs = !lines && IsGlobalValueArcApproximation() && CommandTbl(42)[0] != '\0';
    const bool splines = !lines && IsGlobalValueSplineApproximation() && CommandTbl(44)[0] != '\0';
    c.lines = lines || (!c.arcs && !splines);
    c.line = RowFormatOf((gVCutMode && !IsStateTrace()) ? 105 : 6);
    return c;
}

// ApproximationAndPlot with the settings read.
void WriteCurve(const CurveSettings& c, AIPathSegment s0, AIPathSegment s1, const AIRealMatrix* matrix, uint8_t* first,
                short firstRow) {
    // Reused from curve to curve; count says how much of it is this curve's.
    // The room of one very long curve is not kept.
    static DrawDataBlock block;
    if (block.capacity() > 4096) DrawDataBlock().swap(block);
    int64_t count = 0;
    if (c.lines) QVException(BezierToLine(s0, s1, *matrix, c.step, block, count));
    else if (c.arcs) QVException(BezierToArc(s0, s1, *matrix, c.step, block, count));
    else QVException(BezierToSpline(s0, s1, *matrix, c.step, block, count));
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
    for (int64_t i = 0; i < count; ++i) {
        const DrawData& e = block[static_cast<size_t>(i)];
        switch (e.type) {
            case kDrawSpline:
                QVException(WriteCommand(32));
                QVException(WriteCommand(44, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3));
                break;
            case kDrawArc:
                QVException(
                    WriteCommand(42, static_cast<int>(e.direction), e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4));
                break;
            case kDrawPoint:
                if (i != 0) QVException(WritePoint(c.line, e.x1, e.y1));
                break;
            default: QVException(kQVUnknownErr);
        }
    }
}

// The lines of the curve from s0 to s1, both already in the plotter space
// (PlotterSpaceSegment): what WriteCurve writes for them, without the
// elements between the points and the text.
void WriteLineCurve(const CurveSettings& c, const AIPathSegment& s0, const AIPathSegment& s1, uint8_t* first,
                    short firstRow) {
    const std::vector<AIRealPoint>* points = nullptr;
    QVException(PlotterCurveLinePoints(s0, s1, &points));
    const size_t n = points->size();
    if (n == 0) return;
    const AIRealPoint* p = points->data();
    if (*first) {
        QVException(WritePoint(RowFormatOf(firstRow), PlotterSteps(p[0].h, c.step), PlotterSteps(p[0].v, c.step)));
        *first = 0;
    }
    for (size_t i = 1; i < n; ++i)
        QVException(WritePoint(c.line, PlotterSteps(p[i].h, c.step), PlotterSteps(p[i].v, c.step)));
}

}  // namespace

int32_t ApproximationAndPlot(const AIPathSegment segments[2], const AIRealMatrix* matrix, uint8_t* first,
                             short firstRow) {
    return QVGuard([&] { WriteCurve(CurveSettingsNow(), segments[0], segments[1], matrix, first, firstRow); });
}

int32_t MakePlotDataDetail(AIArtHandle art, const AIRealMatrix* matrix, int32_t pass, const char* conditionName,
                           uint8_t continueDown, int32_t sortIndex, AIRealPoint* lastPoint, bool turned) {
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
        // A turned closed path keeps its first anchor and runs the others the
        // other way: walking it is walking the path the other way round.
        const bool backward = closed && (turned ? upcut : !upcut);
        // The segment as a curve of the walk takes it: reversed on a backward walk.
        auto walked = [&](int16_t i) {
            AIPathSegment s = segments[static_cast<size_t>(i)];
            if (backward) std::swap(s.in, s.out);
            return s;
        };
        uint8_t first = 1;
        int16_t current = 0;
        const int16_t n = SegmentCount16(count);
        const bool microJoint = IsStateMicroJoint();
        const CurveSettings curves = CurveSettingsNow();
        if (curves.lines && !microJoint) {
            // Each anchor is brought into the plotter space once, for the
            // curves on both sides of it.
            AIPathSegment from = walked(0);
            QVException(PlotterSpaceSegment(from, *matrix, curves.step));
            for (int32_t k = 0; k < count && (k + 1 != count || closed || count <= 1); ++k) {
                const int16_t next = backward ? PreSegmentNumber(current, n) : NextSegmentNumber(current, n);
                AIPathSegment to = walked(next);
                QVException(PlotterSpaceSegment(to, *matrix, curves.step));
                WriteLineCurve(curves, from, to, &first, firstRow);
                from = to;
                current = next;
            }
            return;
        }
        for (int32_t k = 0; k < count && (k + 1 != count || closed || count <= 1); ++k) {
            const int16_t next = backward ? PreSegmentNumber(current, n) : NextSegmentNumber(current, n);
            const AIPathSegment s0 = walked(current), s1 = walked(next);
            if (microJoint) {
                const uint8_t mark = segments[static_cast<size_t>(current)].corner;
                if ((upcut && (mark & 0x08)) || (!upcut && (mark & 0x10)))
                    QVException(MakeMicroJointZCommand(conditionName, pass, true));
                else if ((upcut && (mark & 0x10)) || (!upcut && (mark & 0x08)))
                    QVException(MakeMicroJointZCommand(conditionName, pass, false));
            }
            // The joint's rows come between the curves: each curve reads the settings again.
            if (microJoint) WriteCurve(CurveSettingsNow(), s0, s1, matrix, &first, firstRow);
            else WriteCurve(curves, s0, s1, matrix, &first, firstRow);
            current = next;
        }
        if (microJoint && closed)
            QVException(CreateMicroJointPath(conditionName, pass, path, matrix, !upcut, sortIndex));
    });
    if (duplicate != nullptr) sAIArt->DisposeArt(duplicate);
    return result;
}

int32_t MakePlotData(const AIRealMatrix* matrix, SortList& list, uint8_t* cancelled) {
    *cancelled = 0;
    const int32_t result = QVGuard([&] {
        const SpoolLinesThreaded threaded;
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
            SortData& record = list[static_cast<size_t>(j)];
            if (HasTag(record.art, "TavoroTrevaniIdCutDummyTag")) continue;
            // The path's way out turns its start, a both-sides cut makes its
            // pieces beside it, and a way out that copies or marks the path
            // needs it turned: none of it on a table's copy.
            if (record.sharedArt && (record.startSegment != 0 || HasTag(record.art, "TavoroTrevaniBothSidesCutTag") ||
                                     (record.readTurned && !CanWalkPathTurned())))
                QVException(OwnRecordArt(record));
            QVException(MakePlotDataFromPath(matrix, record.art, record.startSegment, record.conditionName, j,
                                             record.readTurned != 0));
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
