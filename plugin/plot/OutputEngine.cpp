// Write buffer, spool replay with copies and offsets, job-end moves, whole
// file sending and the sheet cut after a tile.
#include "plot/OutputEngine.h"

#include "conditions/ConditionDocuments.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/ConditionTypes.h"
#include "core/Units.h"
#include "core/Language.h"
#include "plot/ArtControl.h"
#include "plot/CommandText.h"
#include "plot/FileOutput.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/PlotCommand.h"
#include "plot/PlotPipeline.h"
#include "core/SettingPredicates.h"
#include "core/PlotProgress.h"
#include "plot/SpoolFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Bytes held back by buffered calls to PlotDataOut until a full block can be written. The first
// sWriteBufferPoint bytes are the held ones, and that count stays between 0 and
// WriteBufferCapacity(), which may be smaller than the array.
char sWriteBuffer[kWriteBufferSize];
int32_t sWriteBufferPoint = 0;
// Tool unit of the last ZRL-IIIc tool record; outlives a replay.
int16_t sSaveKTWUnit = 0;

// SpoolReader asks for this many bytes at a time, tops its buffer up once fewer than
// kRefillThreshold are unread, and ReplayCopies sends its gathered lines once they reach
// kOutputBlock.
constexpr size_t kReplayChunk = 64 * 1024;
constexpr size_t kRefillThreshold = 128;
constexpr size_t kOutputBlock = 65536;

// Counts the conversions of a printf or scanf pattern, which decides whether a try can use the row
// at all. A doubled percent sign is literal text and is stepped over as a pair, so "A%d%%" counts
// 1 and "A%f,%f;" counts 2.
int ConversionCount(const char* pattern) {
    int count = 0;
    for (const char* p = pattern; *p != '\0'; ++p)
        if (*p == '%') {
            if (p[1] == '%') ++p;
            else ++count;
        }
    return count;
}

// These overloads tag a pointer with its type, so that Scan can turn its list of typed arguments
// into one array for ScanCommandText. A value of another type needs its own overload here and a
// matching kind in ScanTarget.
inline ScanTarget ScanTargetOf(float* v) { return {ScanTarget::kFloat, v}; }
inline ScanTarget ScanTargetOf(double* v) { return {ScanTarget::kDouble, v}; }
inline ScanTarget ScanTargetOf(int* v) { return {ScanTarget::kInt, v}; }
inline ScanTarget ScanTargetOf(int16_t* v) { return {ScanTarget::kShort, v}; }

// The tries of a record, in this order: the row and the conversions its
// pattern must hold to be tried (0: the row's text is a prefix of the record).
// Replay::Dispatch has one case for each, by its place here.
struct Try {
    short row;
    int8_t want;
};
// A row may stand here twice with different counts, as rows 30 and 20 do: a dialect's cell has one
// count, so at most one of the two applies to it. Inserting or moving an entry shifts the place of
// those after it, and the case labels and the Scan and Prefix numbers in Dispatch must move with
// them. Places are stored as uint8_t, so the list must stay within 256 entries.
constexpr Try kTries[] = {{5, 2},  {7, 2},  {106, 2}, {30, 7}, {30, 4},  {41, 3},  {31, 0},  {32, 0}, {20, 2}, {21, 2},
                          {20, 1}, {23, 2}, {75, 2},  {25, 2}, {51, 2},  {27, 1},  {45, 6},  {47, 1}, {52, 0}, {55, 1},
                          {54, 1}, {57, 1}, {59, 1},  {62, 2}, {63, 0},  {65, 1},  {113, 1}, {78, 1}, {80, 1}, {82, 1},
                          {34, 2}, {86, 0}, {88, 1},  {90, 1}, {101, 1}, {104, 5}, {95, 1},  {97, 1}, {99, 1}};
constexpr int kTryCount = static_cast<int>(sizeof kTries / sizeof kTries[0]);

// One row of a dialect, read once for every record tried on it or written
// with it: the conversions of its pattern (-1 for an empty cell), the literal
// text before its first conversion or space, which a record must begin with
// to match at all (scanning stops at the first byte that differs), the rest
// of the pattern compiled, and the cell parsed as an output format.
struct DialectRow {
    std::string_view cell;
    std::string_view head;
    int conversions = -1;
    ScanPattern rest;
    CommandFormat format;
};

// A dialect's rows, and for each first byte of a record the tries that can
// match it, in their order: the others would refuse it at its first byte or
// by their shape.
struct DialectRows {
    DialectRow rows[kCommandRowCount];
    std::vector<uint8_t> tries[256];
};

const DialectRows& RowsOf(short column) {
    // Built for all columns on the first call and kept for the rest of the process, so the
    // references and string views handed out stay usable while a Replay holds them.
    static const auto all = [] {
        std::vector<DialectRows> tables(kCommandColumnCount);
        for (short c = 0; c < kCommandColumnCount; ++c) {
            DialectRows& table = tables[static_cast<size_t>(c)];
            for (short r = 0; r < kCommandRowCount; ++r) {
                DialectRow& row = table.rows[r];
                row.cell = CommandTblCell(r, c);
                if (row.cell.empty()) continue;
                row.conversions = ConversionCount(row.cell.data());
                // With no conversion or space in the cell, find_first_of gives npos and the
                // minimum makes the whole cell the head. For "SP%d;" the head is "SP" and the
                // compiled rest is "%d;". A space ends the head because in a scan pattern it
                // stands for any run of white space, which a plain comparison would not honour.
                row.head = row.cell.substr(0, std::min(row.cell.find_first_of("% \t\n\v\f\r"), row.cell.size()));
                CompileScanPattern(row.cell.data() + row.head.size(), row.rest);
                ParseCommandFormat(row.cell.data(), row.format);
            }
            for (int t = 0; t < kTryCount; ++t) {
                const DialectRow& row = table.rows[kTries[t].row];
                // A row whose count differs from the try's is left out here, so it is not even
                // looked at during a replay. Tries with a count of 0 take any non-empty cell,
                // since they compare its text and convert nothing.
                if (row.cell.empty() || (kTries[t].want > 0 && row.conversions != kTries[t].want)) continue;
                const std::string_view lead = kTries[t].want == 0 ? row.cell : row.head;
                // An empty lead means the pattern starts with a conversion or a space, so no first
                // byte rules it out and the try is listed under all 256. Since t rises in the
                // outer loop, each list keeps the order of kTries.
                for (int byte = 0; byte < 256; ++byte)
                    if (lead.empty() || static_cast<unsigned char>(lead[0]) == byte)
                        table.tries[byte].push_back(static_cast<uint8_t>(t));
            }
        }
        return tables;
    }();
    // A column outside the table is clamped to the nearest one rather than read out of bounds.
    return all[static_cast<size_t>(std::clamp<short>(column, 0, kCommandColumnCount - 1))];
}

// The formatted row appended through its parsed format; what that does not
// format (a number that is not finite) goes to the spool's writer, which
// hands it to the C library, as every row written through it.
bool AppendParsed(std::string& out, const CommandFormat& format, ...) {
    va_list args;
    va_start(args, format);
    const bool done = AppendCommandText(out, format, args);
    va_end(args);
    return done;
}

bool IsZRL() {
    const short c = GetCommandIndex();
    return c == kCommandZRL2c || c == kCommandZRL3c || c == kCommandZRL1c;
}

// Heads are a few bytes: compared in place rather than through memcmp.
inline __attribute__((always_inline)) bool StartsWith(std::string_view text, std::string_view head) {
    if (text.size() < head.size()) return false;
    for (size_t i = 0; i < head.size(); ++i)
        if (text[i] != head[i]) return false;
    return true;
}

// State of one replay (all copies). The dialect and the settings read here
// stay as they are while a job replays.
struct Replay {
    // Read when the Replay is constructed, so the dialect and model must be settled before one is
    // made.
    const DialectRows& dialect = RowsOf(GetCommandIndex());
    const bool zrl = IsZRL();
    const bool trotec = IsGlobalValueTrotecHPGL(), gCode = IsGlobalValueG_Code(), coating = IsModelCoating();
    // Offsets are in output units and are added to coordinates as they are written. They are set
    // for each copy from outside, while the pen state and modes below carry over from one copy to
    // the next.
    float offsetX = 0, offsetY = 0;
    // pendingDown is set when a pen-down record follows a raised pen. On a coating model in fill
    // mode 1, Move then writes the row 32 text just before the first move, after the nozzle angle.
    bool penUp = false, pendingDown = false;
    // Moves written since the last row 86 text, counted for the Trotec dialect.
    int32_t moves = 0;
    // The last point as the record gave it, without the offset, so that Move can add the current
    // offset to both ends of a line.
    float lastX = 0, lastY = 0;
    // Speed and feed are remembered from their own records, because later pen and move records
    // have to write them again.
    float trotecSpeed = 0, feed = 0, constantMoveOffset = 0;
    int16_t fillMode = 0, nozzleRotation = 0;
    // A cut-range run only measures: its text would go to a file that is
    // deleted unread, so none is made.
    bool cutRange = false;
    size_t lineStart = 0;  // where the line of the record being replayed begins in out

    // Widens the job's measured range to take in a point that already includes the offset. The
    // first point sets both the minimum and the maximum. A range that is still marked valid from
    // before is widened, not started anew, so the flag has to be cleared before a fresh
    // measurement.
    void GrowCutRange(float x, float y) {
        if (!cutRange) return;
        PlotJobOptions& o = gPlotJob;
        if (!o.CutRangeValid) {
            o.CutRangeValid = true;
            o.CutRangeMinX = o.CutRangeMaxX = x;
            o.CutRangeMinY = o.CutRangeMaxY = y;
            return;
        }
        o.CutRangeMinX = std::min(o.CutRangeMinX, x);
        o.CutRangeMinY = std::min(o.CutRangeMinY, y);
        o.CutRangeMaxX = std::max(o.CutRangeMaxX, x);
        o.CutRangeMaxY = std::max(o.CutRangeMaxY, y);
    }

    const char* Text(short row) const { return dialect.rows[row].cell.data(); }

    // Matches the whole record against the pattern of try k when it has as
    // many conversions as values are given (the tries table lists it only
    // then); a pattern of another shape is no match and is never handed
    // pointers it does not describe. The record is followed by a NUL.
    template <int k, class... T>
    bool Scan(std::string_view record, T*... values) const {
        // The number of values passed must equal the count listed for the try, so a case label
        // that drifts from kTries in its count fails to compile.
        static_assert(k < kTryCount && kTries[k].want == static_cast<int>(sizeof...(T)));
        const DialectRow& pattern = dialect.rows[kTries[k].row];
        if (pattern.conversions != kTries[k].want || !StartsWith(record, pattern.head)) return false;
        int consumed = -1;
        const ScanTarget targets[] = {ScanTargetOf(values)...};
        const int want = static_cast<int>(sizeof...(T));
        const size_t head = pattern.head.size();
        // The head has been compared already, so the scan starts behind it. The consumed count is
        // therefore relative to that point, and the head's length is added back below before it is
        // compared with the whole record.
        int got = ScanCommandText(record.data() + head, pattern.rest, targets, want, &consumed);
        // Input the quick scanner declines goes to the C library with the full cell. The appended
        // %n is reached only if all the text before it matched, so consumed is put back to -1
        // first to tell a complete match from one that stopped early.
        if (got == kScanNeedsLibrary) {
            const std::string format = std::string(pattern.cell) + "%n";
            consumed = -1;
            got = sscanf_loc(record.data(), format.c_str(), values..., &consumed);
        } else if (consumed >= 0) {
            consumed += static_cast<int>(head);
        }
        // The right number of values is not enough. For "A%f,%f;" the record "A1,2" converts both
        // numbers but fails at the semicolon, and "A1,2;x" leaves a byte over; both are refused,
        // so the next try gets its turn.
        return got == want && consumed >= 0 && static_cast<size_t>(consumed) == record.size();
    }

    template <int k>
    bool Prefix(std::string_view record) const {
        // Unlike Scan, this accepts a record that goes on after the cell's text. An empty cell is
        // refused, since as a prefix it would match any record.
        static_assert(k < kTryCount && kTries[k].want == 0);
        const std::string_view p = dialect.rows[kTries[k].row].cell;
        return !p.empty() && StartsWith(record, p);
    }

    // The row's text with values appended to the line (nothing for an empty
    // cell); Set makes the line that text alone, Put makes it text.
    template <class... A>
    void Append(std::string& out, short row, A... values) const {
        const DialectRow& r = dialect.rows[row];
        // A measuring run leaves before any formatting, so Append, Set, Put and Add all leave the
        // output without text while the state in Replay still advances.
        if (cutRange || r.cell.empty()) return;
        if constexpr (sizeof...(A) > 0 && (std::is_floating_point_v<A> && ...)) {
            // Numbers alone (every pen move) skip the va_list, which the
            // formatter would otherwise read back as soon as it was written.
            const double numbers[] = {static_cast<double>(values)...};
            if (AppendCommandNumbers(out, r.format, numbers, sizeof...(A))) return;
        }
        // Both quick paths report false for what they cannot format, and the line then gets its
        // text from AppendCommand, which looks the row up again by number.
        if (!AppendParsed(out, r.format, values...)) AppendCommand(out, row, values...);
    }
    template <class... A>
    void Set(std::string& out, short row, A... values) const {
        // Cuts back to the start of this record's line and not to an empty string, because in a
        // gathered block the lines of earlier records stand before it.
        out.resize(lineStart);
        Append(out, row, values...);
    }
    void Put(std::string& out, const char* text) const {
        out.resize(lineStart);
        Add(out, text);
    }
    void Add(std::string& out, const char* text) const {
        if (!cutRange) out += text;
    }

    // Writes a move to a point and remembers it. Coating models in fill mode 0 get a complete line
    // with both ends and the feed (row 92), and nothing while the pen is up. The other cases get
    // the end point alone (row 33).
    void Move(float px, float py, std::string& out) {
        if (cutRange) {
            // The moves of the HP-GL and G-code dialects are their pen moves.
            GrowCutRange(px + offsetX, py + offsetY);
            lastX = px;
            lastY = py;
            return;
        }
        const float sx = lastX + offsetX, sy = lastY + offsetY;
        float ex = px + offsetX, ey = py + offsetY;
        if (!penUp && coating) {
            float angle = 0;
            // The nozzle is turned before the pen goes down and before the move. CalcTheta
            // declines when both ends are the same point, so no angle row is written for a move
            // without a direction.
            if (nozzleRotation != 0 && CalcTheta(sx, sy, ex, ey, &angle)) Append(out, 91, static_cast<double>(angle));
            if (fillMode == 1 && pendingDown) {
                Add(out, Text(32));
                pendingDown = false;
            }
        }
        if (!coating || fillMode != 0) {
            bool rejected = false;
            if (coating) {
                // Only the end point is written here, so the start is clipped in copies that are
                // thrown away. A move that leaves the field ends at its border, and one that
                // misses the field writes no move at all.
                float cx = sx, cy = sy;
                AvoidOffscaleForDkt(&cx, &cy, &ex, &ey, &rejected);
            }
            if (!rejected) Append(out, 33, static_cast<double>(ex), static_cast<double>(ey));
        } else if (!penUp) {
            float x1 = sx, y1 = sy, x2 = ex, y2 = ey;
            // Lengthening comes before clipping, since it moves both ends outwards and could push
            // one over the border again.
            ExtendShortLine(&x1, &y1, &x2, &y2);
            bool rejected = false;
            AvoidOffscaleForDkt(&x1, &y1, &x2, &y2, &rejected);
            if (!rejected)
                Append(out, 92, static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                       static_cast<double>(y2), static_cast<double>(feed));
        }
        if (trotec) {
            // The count is tested before it is raised: fifty moves bring it from 0 to 50, and the
            // 51st finds it above 49, adds row 86 behind its own text and starts again at 0.
            if (moves > 49) {
                Add(out, Text(86));
                moves = 0;
            } else {
                ++moves;
            }
        }
        // Updated even when the move was clipped or wrote nothing, so that the next line starts
        // from the true point of the path.
        lastX = px;
        lastY = py;
    }

    // The output line of one record, appended to out; false (nothing
    // appended) when no pattern matches it. The record is tried on the rows
    // that can match its first byte, in the order of kTries; a case that does
    // not match goes on to the next try.
    bool Dispatch(std::string_view r, std::string& out) {
        // In a gathered block out already holds earlier lines. This mark is what Set and Put cut
        // back to, so it must be taken before a case writes anything.
        lineStart = out.size();
        const float ox = offsetX, oy = offsetY;
        float a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        int n = 0;
        int16_t h1 = 0, h2 = 0, h3 = 0, h4 = 0, h5 = 0;
        // An empty record uses the list for byte 0, so the index is valid for it too.
        const unsigned char first = r.empty() ? 0 : static_cast<unsigned char>(r[0]);
        for (const uint8_t t : dialect.tries[first]) {
            switch (t) {
                case 0:
                    if (!Scan<0>(r, &a, &b)) break;
                    // Reading and writing use separate rows: what row 5 matched is written by row
                    // 4 with the offset added. With a = 100 and an offset of 40 the output says
                    // 140, while lastX keeps 100 so that the next move does not count the offset
                    // twice.
                    Set(out, 4, a + ox, b + oy);
                    penUp = true;
                    lastX = a, lastY = b;
                    GrowCutRange(a + offsetX, b + offsetY);
                    return true;
                case 1:
                    if (!Scan<1>(r, &a, &b)) break;
                    Set(out, 6, a + ox, b + oy);
                    penUp = false;
                    lastX = a, lastY = b;
                    GrowCutRange(a + offsetX, b + offsetY);
                    return true;
                case 2:
                    if (!Scan<2>(r, &a, &b)) break;
                    Set(out, 105, a + ox, b + oy);
                    penUp = false;
                    lastX = a, lastY = b;
                    GrowCutRange(a + offsetX, b + offsetY);
                    return true;
                case 3:
                    if (!Scan<3>(r, &n, &a, &b, &c, &d, &e, &f)) break;
                    // All three points get the offset and n is passed through. The second point is
                    // the one kept as the last position.
                    Set(out, 29, n, a + ox, b + oy, c + ox, d + oy, e + ox, f + oy);
                    lastX = c, lastY = d;
                    return true;
                case 4:
                    if (!Scan<4>(r, &a, &b, &c, &d)) break;
                    Set(out, 29, a + ox, b + oy, c + ox, d + oy);
                    lastX = c, lastY = d;
                    return true;
                case 5:
                    if (!Scan<5>(r, &a, &b, &c)) break;
                    // The third value is not a coordinate, so it goes out without an offset, and
                    // the last position stays where it was.
                    Set(out, 40, a + ox, b + oy, static_cast<double>(c));
                    return true;
                case 6:
                    // Pen up. ZRL dialects repeat the command each time, while the Trotec and
                    // G-code branches write it only if the pen was down. A record that needs no
                    // text still counts as matched and leaves an empty line in the output.
                    if (!Prefix<6>(r)) break;
                    if (zrl) {
                        Put(out, Text(31));
                    } else if (!penUp && trotec) {
                        // The speed goes out before the pen command, so the travel that follows
                        // runs at the full value: 100 percent gives 707000. The cutting speed
                        // stays in trotecSpeed for the next pen down.
                        Set(out, 77, static_cast<double>(CalcTrotecSpeedCommandValue(100)));
                        Add(out, Text(31));
                    } else if (!penUp && gCode) {
                        // The pen command belongs to fill mode 1 alone, but the row 87 value is
                        // written in the other modes too. Append keeps what Put may just have
                        // written, where Set would drop it.
                        if (fillMode == 1) Put(out, Text(31));
                        Append(out, 87, 18000.0);
                    }
                    penUp = true;
                    pendingDown = false;
                    return true;
                case 7:
                    // Pen down, the counterpart of the case above: it brings back the remembered
                    // speed or feed that the pen-up record replaced.
                    if (!Prefix<7>(r)) break;
                    if (zrl) {
                        Put(out, Text(32));
                    } else if (penUp && trotec) {
                        Set(out, 77, static_cast<double>(trotecSpeed));
                        Add(out, Text(32));
                    } else if (penUp && gCode && fillMode == 1) {
                        Put(out, Text(32));
                        Append(out, 87, static_cast<double>(feed));
                    }
                    // Must read penUp before the next line clears it. A second pen-down record in
                    // a row therefore leaves pendingDown false.
                    pendingDown = penUp;
                    penUp = false;
                    return true;
                case 8:
                    if (!Scan<8>(r, &h1, &h2)) break;
                    if (IsStateTrace()) Set(out, 19, 19, 20);
                    else Set(out, 19, static_cast<int>(h1), static_cast<int>(h2));
                    // Keeps the record's own second value even when tracing writes fixed ones,
                    // because the row 25 case decides by it how to write its line.
                    sSaveKTWUnit = h2;
                    return true;
                case 9:
                    if (!Scan<9>(r, &h1, &h2)) break;
                    Set(out, 21, static_cast<int>(h1), static_cast<int>(h2));
                    return true;
                case 10:
                    if (!Scan<10>(r, &h1)) break;
                    Set(out, 19, static_cast<int>(h1));
                    return true;
                case 11:
                    if (!Scan<11>(r, &h1, &h2)) break;
                    Set(out, 22, static_cast<int>(h1), static_cast<int>(h2));
                    return true;
                case 12:
                    // The model is asked first. Without decimal speed this try counts as not
                    // matching, and the record goes on to later tries such as row 25.
                    if (!IsModelDecimalSpeed() || !Scan<12>(r, &a, &h1)) break;
                    Set(out, 74, static_cast<double>(a), static_cast<int>(h1));
                    return true;
                case 13:
                    if (!Scan<13>(r, &h1, &h2)) break;
                    // Tool unit 1 on this cutter takes a fixed command text instead of row 24. It
                    // is built by hand, so it needs its own test for a measuring run, which the
                    // other writers get from Append.
                    if (!cutRange && GetCutConditionType() == kKTWCutType && sSaveKTWUnit == 1) {
                        char text[64];
                        out.resize(lineStart);
                        // A negative result from the formatter counts as length 0. The longest
                        // text is 13 characters, with h1 at -32768, so the 64 bytes hold it.
                        out.append(text, static_cast<size_t>(
                                             std::max(0, sprintf_loc(text, "JG2;ZF%d;", static_cast<int>(h1)))));
                    } else {
                        Set(out, 24, static_cast<int>(h1), static_cast<int>(h2));
                    }
                    return true;
                case 14:
                    if (!Scan<14>(r, &a, &h1)) break;
                    Set(out, 50, static_cast<double>(a), static_cast<int>(h1));
                    return true;
                case 15:
                    if (!Scan<15>(r, &a)) break;
                    Set(out, 26, static_cast<double>(a));
                    return true;
                case 16:
                    if (!Scan<16>(r, &a, &b, &c, &d, &e, &f)) break;
                    Set(out, 44, a + ox, b + oy, c + ox, d + oy, e + ox, f + oy);
                    lastX = c, lastY = d;
                    return true;
                case 17:
                    if (!Scan<17>(r, &a)) break;
                    Set(out, 46, static_cast<double>(a));
                    return true;
                case 18:
                    if (!Prefix<18>(r)) break;
                    Put(out, Text(52));
                    return true;
                case 19:
                    // The unit prefix comes back with the command that follows it.
                    if (!Scan<19>(r, &h1)) break;
                    return true;
                case 20:
                    if (!Scan<20>(r, &h1)) break;
                    Set(out, 53, static_cast<int>(h1));
                    return true;
                case 21:
                    if (!Scan<21>(r, &h1)) break;
                    Set(out, 56, static_cast<int>(h1));
                    return true;
                case 22:
                    if (!Scan<22>(r, &h1)) break;
                    Set(out, 58, static_cast<int>(h1));
                    return true;
                case 23:
                    if (!Scan<23>(r, &a, &h1)) break;
                    Set(out, 61, static_cast<double>(a), static_cast<int>(h1));
                    return true;
                case 24:
                    if (!Prefix<24>(r)) break;
                    Put(out, Text(63));
                    return true;
                case 25:
                    if (!Scan<25>(r, &h1)) break;
                    Set(out, 64, static_cast<int>(h1));
                    return true;
                case 26:
                    if (!Scan<26>(r, &n)) break;
                    // While tracing the record is accepted but its text is left out; failing the
                    // match instead would end the job as an unknown record.
                    if (!IsStateTrace()) Set(out, 113, n);
                    return true;
                case 27:
                    if (!Scan<27>(r, &a)) break;
                    Set(out, 77, static_cast<double>(a));
                    // Remembered for the pen-down case. The pen also counts as down from here, so
                    // in the Trotec dialect a pen-down record right after this one adds no text.
                    trotecSpeed = a;
                    penUp = false;
                    return true;
                case 28:
                    if (!Scan<28>(r, &a)) break;
                    Set(out, 79, static_cast<double>(a));
                    return true;
                case 29:
                    if (!Scan<29>(r, &h1)) break;
                    Set(out, 81, static_cast<int>(h1));
                    return true;
                case 30:
                    if (!Scan<30>(r, &a, &b)) break;
                    Move(a, b, out);
                    return true;
                case 31:
                    if (!Prefix<31>(r)) break;
                    Put(out, Text(86));
                    return true;
                case 32:
                    if (!Scan<32>(r, &a)) break;
                    // Writes nothing itself. The value goes out later, in the pen-down case for
                    // G-code and with each row 92 line.
                    feed = a;
                    return true;
                case 33:
                    if (!Scan<33>(r, &a)) break;
                    Set(out, 89, static_cast<double>(a));
                    return true;
                case 34:
                    if (!Scan<34>(r, &a)) break;
                    Set(out, 100, static_cast<double>(a));
                    return true;
                case 35:
                    if (!Scan<35>(r, &h1, &h2, &h3, &h4, &h5)) break;
                    Set(out, 103, static_cast<int>(h1), static_cast<int>(h2), static_cast<int>(h3),
                        static_cast<int>(h4), static_cast<int>(h5));
                    return true;
                case 36:
                    if (!Scan<36>(r, &h1)) break;
                    // Consumed here without output; Move and the pen cases read the mode from now
                    // on, across later copies as well.
                    fillMode = h1;
                    return true;
                case 37:
                    if (!Scan<37>(r, &a)) break;
                    constantMoveOffset = a;
                    return true;
                case 38:
                    if (!Scan<38>(r, &h1)) break;
                    nozzleRotation = h1;
                    return true;
                default: break;
            }
        }
        // Reached when no listed try matched, or the list for this byte is empty. The callers
        // treat it as an error and stop the job.
        return false;
    }
};

// Records of the spool, read in chunks; a record is never split, however long.
class SpoolReader {
  public:
    explicit SpoolReader(char terminator) : terminator_(terminator) {}
    // Drops what is buffered but does not move the spool itself, so RewindSpoolFile has to go with
    // it. The covered byte is forgotten first, as its place no longer exists once the chunk is
    // cleared.
    void Reset() {
        coveredAt_ = kNone;
        chunk_.clear();
        offset_ = 0;
        consumed_ = 0;
        end_ = false;
    }
    int64_t consumed() const { return consumed_; }
    // Next record, read in place: valid until the next call, and followed by a
    // NUL for the scanners (the byte it stands on is put back on the next call).
    // False at the end of the spool.
    bool Next(std::string_view& record) {
        // Has to come before anything else: the covered byte is the first byte of this record, and
        // Refill shifts the chunk, after which coveredAt_ would point at the wrong place.
        PutBack();
        if (Unread() < kRefillThreshold) Refill(kReplayChunk);
        // One search per record: the terminator found is the record's end.
        const char* stop = FindTerminator();
        // A record longer than what is buffered makes the request grow until its terminator turns
        // up or the spool ends. Growth by doubling keeps the repeated searching and copying in
        // proportion to the record's length.
        while (stop == nullptr && !end_) {
            Refill(chunk_.size() * 2);
            stop = FindTerminator();
        }
        if (Unread() == 0) return false;
        const char* start = chunk_.data() + offset_;
        // The terminator belongs to the record, hence the +1. A last record without one is handed
        // out as it stands.
        const size_t length = stop != nullptr ? static_cast<size_t>(stop - start) + 1 : Unread();
        record = std::string_view(start, length);
        offset_ += length;
        consumed_ += static_cast<int64_t>(length);
        // The chunk's own terminating NUL follows its last record.
        if (offset_ < chunk_.size()) {
            covered_ = chunk_[offset_];
            chunk_[offset_] = '\0';
            coveredAt_ = offset_;
        }
        return true;
    }

  private:
    void PutBack() {
        if (coveredAt_ != kNone) chunk_[coveredAt_] = covered_;
        coveredAt_ = kNone;
    }
    size_t Unread() const { return chunk_.size() - offset_; }
    const char* FindTerminator() const {
        return static_cast<const char*>(std::memchr(chunk_.data() + offset_, terminator_, Unread()));
    }
    // Moves the unread bytes to the front and reads more behind them until the chunk has the asked
    // size. Views handed out earlier are invalid afterwards.
    void Refill(size_t size) {
        chunk_.erase(0, offset_);
        offset_ = 0;
        if (end_) return;
        const size_t have = chunk_.size();
        // The asked size may not exceed what is already unread, for instance 0 from doubling an
        // empty chunk. A full chunk is then added, so each call makes progress.
        if (size <= have) size = have + kReplayChunk;
        chunk_.resize(size);
        int64_t count = 0;
        ReadPlotData(chunk_.data() + have, static_cast<int64_t>(size - have), &count);
        chunk_.resize(have + static_cast<size_t>(count));
        // Fewer bytes than asked for is taken as the end of the spool. Without this mark the loop
        // in Next would not stop on a last record that lacks its terminator.
        if (have + static_cast<size_t>(count) < size) end_ = true;
    }
    static constexpr size_t kNone = static_cast<size_t>(-1);
    char terminator_;
    std::string chunk_;
    size_t coveredAt_ = kNone;
    char covered_ = 0;
    size_t offset_ = 0;
    int64_t consumed_ = 0;
    bool end_ = false;
};

// The first byte of the terminator command is what splits the spool into records. The whole
// command is sent separately after each row of copies.
char Terminator() {
    const char* t = CommandTbl(kCommandTerminator);
    return t[0];
}

// Carries a cancel out of PlotPlot, which returns nothing and does not throw for it.
bool sReplayCancelled = false;

// Lets a job run as a single copy and puts the real counts back when the scope ends, also when an
// exception leaves it. The counts are saved at construction, so the guard must be made before
// anything changes them.
struct CopyCountGuard {
    int32_t across = gPlotJob.WidthCopyCount, down = gPlotJob.HeightCopyCount;
    bool active = false;
    void Ones() {
        active = true;
        gPlotJob.WidthCopyCount = gPlotJob.HeightCopyCount = 1;
    }
    ~CopyCountGuard() {
        if (active) {
            gPlotJob.WidthCopyCount = across;
            gPlotJob.HeightCopyCount = down;
        }
    }
};

struct ProgressGuard {
    ~ProgressGuard() { PlotProgressClose(); }
};

void SendRow(short row, uint8_t buffered, double x) { QVException(PlotTextOut(FormatCommand(row, x), buffered)); }

// Replays the spool; false when the user cancelled.
bool ReplayCopies(bool cutRange, float pitchAcross, float pitchDown) {
    const int32_t across = gPlotJob.WidthCopyCount, down = gPlotJob.HeightCopyCount;
    int64_t spoolSize = 0;
    // Lines that never reached the spool would go out as a shorter job.
    QVException(GetSpoolSize(&spoolSize));
    // Multiplied as doubles, so a large spool with many copies does not overflow an integer.
    const double total = static_cast<double>(spoolSize) * across * down;
    // One Replay serves all copies: pen state, speed, feed and fill mode carry over, and only the
    // offsets and the move count are set anew for each.
    Replay replay;
    replay.cutRange = cutRange;
    SpoolReader reader(Terminator());
    const char* tag = cutRange ? "<kCutRangeCalcMsg>" : "<kPlottingMsg>";
    std::string_view record;
    std::string line;
    // Lines go out in large blocks where the device never sees where one write
    // ends (the output file, or the write buffer's own full blocks); a port
    // without buffering gets each line as its own write.
    const bool gather = gPlotJob.FileOutput || IsStateBuffering();
    std::string block;
    // Sending an empty block does nothing, since PlotTextOut returns at once for empty text. It
    // can therefore be called at each exit, with or without gathered lines.
    const auto sendBlock = [&] {
        QVException(PlotTextOut(block, 1));
        block.clear();
    };
    // The host already shows these values (shown[0] is never a copy number).
    int32_t shown[3] = {0, 0, 0};
    for (int32_t i = 0; i < down; ++i) {
        // Cuts the sheet between two rows of copies, in the middle of the gap. With a pitch of
        // 100, of which 10 is spacing, and no origin, the first row ends at 90, the second starts
        // at 100 and the cut falls at 95. The first row has nothing before it to cut off.
        if (!cutRange && IsStateAutoCut() && g->AutoCut && !IsGlobalValueTileList() && IsModelDetailCut() &&
            g->AutoCutLineCut && i > 0)
            SendRow(37, 1, ConvPlotUnit(i * pitchDown + g->ObjectVOrigin - g->VerticalSpace * 0.5f));
        for (int32_t k = 0; k < across; ++k) {
            float rowTerm = ConvPlotUnit(i * pitchDown);
            float columnTerm = ConvPlotUnit(k * pitchAcross);
            // Jobs with register marks (tombo) or an ID cut skip the shift below and keep the
            // plain copy offsets.
            if (!IsGlobalValueTombo() && !gPlotJob.IDCutOutput) {
                if (IsGlobalValueTrotecHPGL()) {
                    rowTerm += ConvPlotUnit(g->OriginAdjustHeight);
                    columnTerm += ConvPlotUnit(g->OriginAdjustWidth);
                } else if (IsModelCoating()) {
                    rowTerm += ConvPlotUnit(g->DKTOriginAdjustHeight);
                    columnTerm += ConvPlotUnit(g->DKTOriginAdjustWidth);
                } else {
                    rowTerm += ConvPlotUnit(MillimetresF(0.1));
                    columnTerm += ConvPlotUnit(MillimetresF(0.1));
                }
            }
            replay.offsetX = columnTerm;
            replay.offsetY = rowTerm;
            // The swap comes after both sums are complete, so the origin adjustments change axes
            // together with the copy offsets.
            if (IsGlobalValueRightBottomOrigin()) std::swap(replay.offsetX, replay.offsetY);
            // Each copy reads the whole spool again. The file position and the reader's buffer
            // have to go back together, or bytes of the previous copy would be replayed first.
            QVException(RewindSpoolFile());
            reader.Reset();
            replay.moves = 0;
            // The job's share done once `consumed` bytes of this copy are replayed.
            const auto percentAt = [&](int64_t consumed) {
                return total > 0
                           ? static_cast<int32_t>(static_cast<float>((consumed + static_cast<double>(spoolSize) * k +
                                                                      static_cast<double>(across) * spoolSize * i) /
                                                                     total * 100.0))
                           : 100;
            };
            // The share grows with the bytes replayed and never falls, so it is
            // worked out again only at the first byte count where it changes
            // (found by halving), not at every record: the division was a good
            // part of a record's time.
            const auto nextChange = [&](int64_t consumed) {
                const int32_t now = percentAt(consumed);
                int64_t same = consumed, step = 1;
                // Steps of doubling size find a range that holds the change, then halving narrows
                // it. For one copy of 1000 bytes at byte 10, the share is still 1 at byte 18 and
                // is 2 at byte 26; halving between them gives 20.
                while (step < (int64_t{1} << 62) && percentAt(consumed + step) == now) {
                    same = consumed + step;
                    step *= 2;
                }
                // The share may not change at all, as with an empty total. The bound ends the
                // search before the sum can overflow, and the result then puts the next update out
                // of reach.
                if (step >= (int64_t{1} << 62)) return std::numeric_limits<int64_t>::max();
                int64_t changed = consumed + step;
                while (changed - same > 1) {
                    const int64_t middle = same + (changed - same) / 2;
                    (percentAt(middle) == now ? same : changed) = middle;
                }
                return changed;
            };
            // Zero makes the first record of each copy report, since the copy number has changed
            // even where the percentage has not.
            int64_t percentChanges = 0;
            while (true) {
                // Asked before each record. Lines already replayed still go out, but the
                // terminator for this row of copies does not.
                if (PlotProgressCancelled()) {
                    sendBlock();
                    return false;
                }
                if (!reader.Next(record)) break;
                if (reader.consumed() >= percentChanges) {
                    // Copies are numbered across first, then down: with 3 across, the first copy
                    // of the second row is number 4.
                    const int32_t values[3] = {across * i + k + 1, across * down, percentAt(reader.consumed())};
                    if (!std::equal(values, values + 3, shown)) {
                        PlotProgressText(tag, 3, values);
                        std::copy(values, values + 3, shown);
                    }
                    percentChanges = nextChange(reader.consumed());
                }
                std::string& out = gather ? block : line;
                line.clear();
                if (!replay.Dispatch(record, out)) {
                    // The lines before the unknown record are sent before the error is raised, so
                    // what was replayed up to there is not lost.
                    sendBlock();
                    QVException(kQVUnknownErr);
                }
                // A measuring run adds no line end either, so the block stays empty.
                if (cutRange) continue;
                out += '\n';
                if (!gather) {
                    QVException(PlotTextOut(line, 1));
                    continue;
                }
                if (block.size() >= kOutputBlock) sendBlock();
            }
        }
        // The gathered lines must leave before the terminator, which would otherwise overtake
        // them. Passing 0 for buffered also empties the write buffer behind it, so a row of copies
        // is handed over completely before the next one starts.
        sendBlock();
        QVException(PlotDataOut(static_cast<int64_t>(CommandTblBytes(kCommandTerminator).size()),
                                CommandTbl(kCommandTerminator), 0));
    }
    return true;
}

// The distance from one copy to the next: the scaled artwork, the spacing and, with a frame, its
// margin on both sides. A width of 200 at 50 percent with spacing 10 and frame margin 5 gives 100
// + 10 + 10 = 120. The last copy's trailing spacing is included, so callers that need the true end
// subtract it once.
void Pitches(float* across, float* down) {
    AIRealRect bounds{};
    GetPlotArtBounds(&bounds);
    const float width = static_cast<float>(bounds.right - bounds.left);
    const float height = static_cast<float>(bounds.top - bounds.bottom);
    *across = width * g->ObjectHScale / 100 + g->HorizontalSpace;
    *down = height * g->ObjectVScale / 100 + g->VerticalSpace;
    if (g->Frame) {
        *across += 2 * g->FrameMarginWidth;
        *down += 2 * g->FrameMarginHeight;
    }
}

// Sends an absolute position given in points. The axes are swapped here for a right-bottom origin,
// so callers pass x and y in their usual order. It goes out unbuffered, behind anything still
// held.
void SendPoint(float x, float y) {
    if (IsGlobalValueRightBottomOrigin()) std::swap(x, y);
    QVException(
        PlotTextOut(FormatCommand(4, static_cast<double>(ConvPlotUnit(x)), static_cast<double>(ConvPlotUnit(y))), 0));
}

}  // namespace

int32_t WriteBufferCapacity() {
    // These two cutter types get blocks of at most 500 bytes over a LAN port. PlotDataOut asks
    // again at each call, so the type must not change while bytes are held.
    const int32_t type = GetCutConditionType();
    return ((type == kKTWPType || type == kKTWCutType) && IsGlobalValueLANPortType()) ? 500 : kWriteBufferSize;
}

// Discards held bytes without sending them. A new job calls this once its port is open, so that
// leftovers of an aborted one do not go out first.
void WriteBufferClear() { sWriteBufferPoint = 0; }

int32_t PlotDataOut(int64_t len, const char* data, uint8_t buffered) {
    // Output to a file bypasses the write buffer, and the buffered flag has no effect on it.
    if (gPlotJob.FileOutput) return WriteFileOutFile(len, data);
    return QVGuard([&] {
        // A call with length 0 still has work to do when bytes are held: unbuffered, it is the way
        // to flush them.
        if (len < 1 && sWriteBufferPoint == 0) return;
        const int32_t capacity = WriteBufferCapacity();
        if (buffered && IsStateBuffering()) {
            // Fills the buffer to the brim and writes it as one full block for as long as the data
            // does not fit. With a capacity of 500, 450 held and 120 new bytes, 50 are copied, 500
            // are written and 70 stay behind. Data that fits exactly is kept until the next call.
            while (len > capacity - sWriteBufferPoint) {
                const int64_t part = capacity - sWriteBufferPoint;
                std::memcpy(sWriteBuffer + sWriteBufferPoint, data, static_cast<size_t>(part));
                QVException(PortWrite(sWriteBuffer, capacity));
                sWriteBufferPoint = 0;
                data += part;
                len -= part;
            }
            if (len > 0) std::memcpy(sWriteBuffer + sWriteBufferPoint, data, static_cast<size_t>(len));
            sWriteBufferPoint += static_cast<int32_t>(std::max<int64_t>(len, 0));
            return;
        }
        // Held bytes are older than the new data and must reach the device first. The count is
        // cleared before the write, so a failed write does not leave them to be sent a second
        // time.
        if (sWriteBufferPoint > 0) {
            const int32_t held = sWriteBufferPoint;
            sWriteBufferPoint = 0;
            QVException(PortWrite(sWriteBuffer, held));
        }
        if (len > 0) QVException(PortWrite(data, len));
    });
}

int32_t PlotTextOut(const std::string& text, uint8_t buffered) {
    // Empty text is no flush, unlike PlotDataOut with length 0.
    if (text.empty()) return 0;
    return PlotDataOut(static_cast<int64_t>(text.size()), text.data(), buffered);
}

// Reading the mark also clears it, so a second call reports false until another replay is
// cancelled.
bool TakePlotPlotCancel() { return std::exchange(sReplayCancelled, false); }

// Plots the job: replays the copies, then cuts the sheet, then moves the head. The order matters,
// because the closing commands are sent unbuffered behind the artwork and their positions depend
// on the same pitches and copy counts.
void PlotPlot() {
    sReplayCancelled = false;
    CopyCountGuard copies;
    // The counts stay at one until this function returns, so the cut and head positions below are
    // also worked out for a single copy.
    if (gPlotJob.IDCutOutput) copies.Ones();
    ProgressGuard progress;
    float pitchAcross = 0, pitchDown = 0;
    Pitches(&pitchAcross, &pitchDown);
    // After a cancel neither the cut nor the head move is sent. The caller learns of it through
    // TakePlotPlotCancel.
    if (!ReplayCopies(false, pitchAcross, pitchDown)) {
        sReplayCancelled = true;
        return;
    }

    const int32_t across = gPlotJob.WidthCopyCount, down = gPlotJob.HeightCopyCount;
    if (IsStateAutoCut() && g->AutoCut && !IsGlobalValueTileList()) {
        float position = 0;
        if (IsGlobalValueTombo()) {
            position = GetSheetHeight() + g->AutoCutPosition;
        } else if (gPlotJob.IDCutOutput) {
            // The workflow places the job by the output bounds, whatever the copies here.
            position = (gPlotJob.IDCutBoundsTop - gPlotJob.IDCutBoundsBottom) * g->ObjectVScale / 100 +
                       g->AutoCutPosition + static_cast<float>(0.2834645711530851);
        } else {
            // pitchDown times down counts the spacing once too often, behind the last row. With 3
            // rows at a pitch of 110 and spacing 10 the artwork ends at 330 - 10 = 320, and origin
            // and cut position are added to that.
            position = pitchDown * down + g->ObjectVOrigin - g->VerticalSpace + g->AutoCutPosition +
                       static_cast<float>(0.2834645711530851);
        }
        SendRow(37, 0, ConvPlotUnit(position));
    }
    const float originX = GetPlotterOriginH(), originY = GetPlotterOriginV();
    if (IsGlobalValueTrotecHPGL()) {
        QVException(PlotTextOut(FormatCommand(4, 0.0, 0.0), 0));
        // The head is moved away only behind the last tile, as the tiles before it still have
        // output to follow.
        QVException(PlotTextOut(CommandTbl(39), 0));
    } else if (IsStateHeadMove() && g->HeadMove && !IsGlobalValueTombo() && IsTileLast()) {
        const bool renewal = g->HeadMoveOriginRenewal && IsStateOriginRenewal();
        float x = originX + g->HeadMoveWidthAdder;
        // The maximum type measures from the far edge of the copies instead of the origin, again
        // without the trailing spacing, and does not go beyond what the plotter can reach. The
        // same holds for the height below.
        if (std::strcmp(g->HeadMoveWidthType, "<kHeadMoveWidthMaxType>") == 0)
            x = std::min(x + pitchAcross * across - g->HorizontalSpace + g->ObjectHOrigin, GetPlotterMaxH());
        // When the origin is renewed the head stays at its sideways origin, which overrides both
        // choices above.
        if (renewal) x = originX;
        float y = originY + g->HeadMoveHeightAdder;
        if (std::strcmp(g->HeadMoveHeightType, "<kHeadMoveHeightMaxType>") == 0)
            y = std::min(y + pitchDown * down - g->VerticalSpace + g->ObjectVOrigin, GetPlotterMaxV());
        SendPoint(x, y);
        if (renewal) {
            const float sent = ConvPlotUnit(IsGlobalValueRightBottomOrigin() ? x : y);
            // The distance sent, turned back from device steps, less the origin in the same unit.
            // Differences of up to 1 in either direction are not worth a row 9 command and are
            // skipped.
            const float feed = static_cast<float>(sent * GetStepSize() - originY * kMmPerPoint);
            if (std::fabs(feed) > 1) SendRow(9, 0, feed);
        }
    } else if (IsStateLongXDivisionCut() && g->LongXDivisionCut && g->LongXDivisionCutOriginRenewal) {
        const float y = std::min(GetPlotterMaxV(), pitchDown * down - g->VerticalSpace + g->ObjectVOrigin + originY +
                                                       g->LongXDivisionCutWidthAdder);
        SendPoint(originX, y);
    }
}

// Replays the job with its real copy counts to measure the range it covers, left in
// gPlotJob.CutRange fields. After a cancel the range covers part of the job at most, so it is
// marked invalid.
void PlotPlotCutRange() {
    ProgressGuard progress;
    float pitchAcross = 0, pitchDown = 0;
    Pitches(&pitchAcross, &pitchDown);
    if (!ReplayCopies(true, pitchAcross, pitchDown)) gPlotJob.CutRangeValid = false;
}

int32_t PlotFileData(const char* path, uint8_t flag) {
    // The file and the port flag live outside the guarded block, so the cleanup after it runs
    // whether the block finished or failed at any step.
    FILE* file = nullptr;
    bool portOpen = false;
    const int32_t result = QVGuard([&] {
        // The file is checked before the plotter is spoken to: a file that
        // cannot be sent must not leave the device waiting for a job.
        file = std::fopen(path, "rb");
        struct stat info {};
        // On POSIX systems a directory can be opened for reading, so a successful fopen alone does
        // not prove there is a file to send.
        if (file == nullptr || fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) QVException(kQVUnknownErr);
        if (std::fseek(file, 0, SEEK_END) != 0) QVException(kQVUnknownErr);
        const int64_t size = std::ftell(file);
        // An empty file (or one whose length cannot be told) has
        // nothing to send; sending nothing is not a finished file plot.
        if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0) QVException(kQVUnknownErr);
        if (flag == 1 && !IsGlobalValueJapanese() && !IsModelLaserOutput() && !IsGlobalValueG_Code() &&
            !IsGlobalValueZRL3c())
            QVException(CheckTavoroPlotter());
        QVException(PortOpen());
        portOpen = true;
        // Comes before SendStart, so that what SendStart may leave in the buffer is kept.
        WriteBufferClear();
        QVException(SendStart(1));
        const bool trotec = IsGlobalValueTrotecHPGL();
        int64_t sent = 0;
        bool firstChunk = true;
        char chunk[512];
        while (sent < size) {
            const int32_t percent = static_cast<int32_t>(static_cast<float>(sent) / static_cast<float>(size) * 100.0f);
            PlotProgressText(flag == 1 ? "<kFilePlotProgressMsg>" : "<kFWUDProgressMsg>", 1, &percent);
            if (PlotProgressCancelled()) QVException(kQVUserCanceledErr);
            // Except for Trotec, the first chunk is a single byte and the later ones hold up to
            // 512.
            const int64_t want = (firstChunk && !trotec) ? 1 : std::min<int64_t>(512, size - sent);
            firstChunk = false;
            const size_t got = std::fread(chunk, 1, static_cast<size_t>(want), file);
            if (got < 1) QVException(kQVUnknownErr);
            size_t length = got;
            // The laser takes one CR-ended command a chunk. A line longer than
            // a chunk, or a last line without its CR, goes out as read: the
            // file is sent whole, as the user wrote it.
            const char* cr = trotec ? static_cast<const char*>(std::memchr(chunk, '\r', got)) : nullptr;
            // Sends up to and including the first CR and sets the file back to the byte behind it.
            // With the CR at index 99 of a full chunk, 100 bytes go out and the next read starts
            // 100 further on, not 512. A CR in the last place needs no seek.
            if (cr != nullptr && static_cast<size_t>(cr - chunk) + 1 < got) {
                length = static_cast<size_t>(cr - chunk) + 1;
                if (std::fseek(file, static_cast<long>(sent + static_cast<int64_t>(length)), SEEK_SET) != 0)
                    QVException(kQVUnknownErr);
            }
            QVException(PlotDataOut(static_cast<int64_t>(length), chunk, 1));
            sent += static_cast<int64_t>(length);
            if (PlotProgressCancelled()) QVException(kQVUserCanceledErr);
        }
        // Flushes the bytes still held before SendEnd closes the job.
        QVException(PlotDataOut(0, nullptr, 0));
        QVException(SendEnd());
    });
    PlotProgressClose();
    // A plotter that did not take the bytes fails a job that wrote them all.
    const int32_t closed = portOpen ? PortClose() : 0;
    if (file != nullptr) std::fclose(file);
    // The first error is reported. The port's closing result counts only if the sending itself
    // went well.
    return result != 0 ? result : closed;
}

// Cuts the sheet behind a tile as a small job of its own, with its own port session. It returns 0
// without touching the port when automatic cutting is off or the dialect is another one.
int32_t TilingAutoCut(float position) {
    if (!IsStateAutoCut() || !IsGlobalValueZRL2c()) return 0;
    bool portOpen = false;
    const int32_t result = QVGuard([&] {
        QVException(PortOpen());
        portOpen = true;
        WriteBufferClear();
        // The length must match the literal, which has 13 characters. All three commands are
        // unbuffered and go out in this order.
        QVException(PlotDataOut(13, "IN;IP0,0,1,1;", 0));
        char text[64];
        const int n = sprintf_loc(text, "JP%.2f;", static_cast<double>(ConvPlotUnit(position + g->AutoCutPosition)));
        QVException(PlotDataOut(n, text, 0));
        QVException(PlotDataOut(3, "JE;", 0));
    });
    const int32_t closed = portOpen ? PortClose() : 0;
    return result != 0 ? result : closed;
}

// Linear scale to the device's values: 100 percent is 707000 and 50 percent is 353500.
float CalcTrotecSpeedCommandValue(float percent) { return percent / 100 * 707000; }
float CalcTrotecPowerCommandValue(float percent) { return percent * 100; }

// Gives the direction of a line in degrees from 0 up to, but not including, 180, with the sign of
// atan2 reversed. Both directions along a line give the same angle: (0,0) to (1,1) is -45, then
// 315, then 135, and the way back is 135 at once. For equal points it returns false and leaves
// angle untouched.
bool CalcTheta(float x1, float y1, float x2, float y2, float* angle) {
    if (x1 == x2 && y1 == y2) return false;
    float a = std::atan2(y2 - y1, x2 - x1) * -180.0f / 3.1415927f;
    if (a < 0) a += 360;
    // The small tolerance folds an angle just under 180 to 0, so rounding does not make a level
    // line come out as half a turn. 179.9995 would become slightly negative, which the next line
    // sets to 0.
    if (a + 0.001f >= 180) {
        a -= 180;
        if (a < 0) a = 0;
    }
    *angle = a;
    return true;
}

bool IsShorterConstantMoveSizeLimit(float limit, float x1, float y1, float x2, float y2) {
    return limit > std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// Stretches a line shorter than 10 / GetStepSize() to that length, by the same amount at both
// ends, so its middle and direction stay. At a step size of 0.025 the limit is 400: a line from 0
// to 200 gets 100 at each end and runs from -100 to 300.
void ExtendShortLine(float* x1, float* y1, float* x2, float* y2) {
    const float limit = 10 / GetStepSize();
    const float length = std::sqrt((*x2 - *x1) * (*x2 - *x1) + (*y2 - *y1) * (*y2 - *y1));
    // A line of length 0 has no direction to stretch along and would divide by zero below. The
    // negated comparison also returns for a length that is not a number.
    if (!(length < limit) || length == 0) return;
    const float t = (limit - length) * 0.5f;
    // Copies are needed because each new coordinate is worked out from both old ends, and the
    // first assignment would change the input of the later ones.
    const float sx = *x1, sy = *y1, ex = *x2, ey = *y2;
    *x1 = (sx * (length + t) - ex * t) / length;
    *y1 = (sy * (length + t) - ey * t) / length;
    *x2 = (ex * (length + t) - sx * t) / length;
    *y2 = (ey * (length + t) - sy * t) / length;
}

// Finds where segment a-b crosses segment c-d; t and u are the shares of the way along each, and
// touching at an end counts. Parallel segments, also those on the same line, give false, and x and
// y are then left as they were.
bool Intersection(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, float* x, float* y) {
    const float denominator = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
    if (denominator == 0) return false;
    const float t = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / denominator;
    const float u = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / denominator;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    *x = ax + t * (bx - ax);
    *y = ay + t * (by - ay);
    return true;
}

// Clips a line to the fixed field below, changing its ends in place. A line wholly inside stays as
// it is, and one that misses the field is marked rejected with its ends unchanged.
void AvoidOffscaleForDkt(float* sx, float* sy, float* ex, float* ey, bool* rejected) {
    constexpr float kLeft = -22000, kBottom = -22000, kRight = 542000, kTop = 462000;
    auto inside = [&](float x, float y) { return x >= kLeft && x <= kRight && y >= kBottom && y <= kTop; };
    *rejected = false;
    const bool startIn = inside(*sx, *sy), endIn = inside(*ex, *ey);
    if (startIn && endIn) return;
    // All four edges are tested against the original line. Using an end that was already clipped
    // would put it exactly on a border and could change the later results.
    const float ax = *sx, ay = *sy, bx = *ex, by = *ey;
    struct Edge {
        float cx, cy, dx, dy;
        int side;  // 0 left, 1 right, 2 top, 3 bottom
    } edges[] = {{kLeft, kBottom, kLeft, kTop, 0},
                 {kRight, kBottom, kRight, kTop, 1},
                 {kLeft, kTop, kRight, kTop, 2},
                 {kLeft, kBottom, kRight, kBottom, 3}};
    auto beyond = [&](int side, float x, float y) {
        switch (side) {
            case 0: return x < kLeft;
            case 1: return x > kRight;
            case 2: return y > kTop;
            default: return y < kBottom;
        }
    };
    bool hit = false;
    for (const Edge& e : edges) {
        float x = 0, y = 0;
        if (!Intersection(ax, ay, bx, by, e.cx, e.cy, e.dx, e.dy, &x, &y)) continue;
        hit = true;
        bool replaceStart;
        // With one end inside, the outer end is the one to replace. With both outside, the edge
        // decides: for a line from -30000 to 600000 across the field, the left edge replaces the
        // start with about -22000, and the right edge, which the start is not beyond, replaces the
        // end with about 542000.
        if (startIn != endIn) replaceStart = !startIn;
        else replaceStart = beyond(e.side, ax, ay);
        if (replaceStart) {
            *sx = x, *sy = y;
        } else {
            *ex = x, *ey = y;
        }
    }
    // Reached with at least one end outside. Without any crossing, no part of the line lies in the
    // field.
    if (!hit) *rejected = true;
}

// Replays a spool held in memory once, with one offset for the whole text, and appends the lines
// to out. An unknown record gives an error code, and the lines before it remain in out.
int32_t ReplaySpoolText(const std::string& spool, float offsetX, float offsetY, std::string& out) {
    return QVGuard([&] {
        Replay replay;
        replay.offsetX = offsetX;
        replay.offsetY = offsetY;
        const char terminator = Terminator();
        size_t at = 0;
        std::string record;
        while (at < spool.size()) {
            const size_t stop = spool.find(terminator, at);
            const size_t length = stop == std::string::npos ? spool.size() - at : stop - at + 1;
            // Each record is copied into its own string so that a NUL follows it, which Dispatch
            // needs for its scanners; a view into the spool would be followed by the next record.
            record.assign(spool, at, length);
            if (!replay.Dispatch(record, out)) QVException(kQVUnknownErr);
            out += '\n';
            at += length;
        }
    });
}
