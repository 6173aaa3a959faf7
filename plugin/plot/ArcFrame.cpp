// The arc rewrite of a finished spool, the frame writer and the tile marks.
#include "plot/ArcFrame.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "plot/CutConditionCommand.h"
#include "plot/TileLines.h"
#include "plot/JobState.h"
#include "plot/Matrix.h"
#include "plot/PlotCommand.h"
#include "core/SettingPredicates.h"
#include "plot/SpoolFile.h"
#include "plot/PlotDialogState.h"

#include <AIFolders.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Produces plot commands as text from a command table, in which the row picks the command and the
// column the command set. JoinArcCommand copies a finished spool record by record into a second
// one, turning arc records into arc commands, and then puts the new spool in place of the old.
// WriteFrameCommand and WriteTileMarkCommand append to the plot data instead, each beginning with
// the cut condition; they return 0 without writing when their setting is off.
constexpr size_t kChunk = 2048;

// An empty cell gives empty text, so a column without the command writes nothing. The arguments
// must match the cell's conversions in number and type, hence the casts in the callers. The column
// is an int because va_start does not allow a last named parameter that is widened on passing, as
// a short is.
std::string FormatCell(short row, int column, ...) {
    const std::string_view cell = CommandTblCell(row, column);
    if (cell.empty()) return {};
    va_list args, copy;
    va_start(args, column);
    // The first attempt reads the copy, so args is still unread for the second one. A text of 255
    // characters fits in small with its end mark; one of 256 is formatted again into 257 bytes.
    va_copy(copy, args);
    char small[256];
    const int n = vsprintf_loc(small, sizeof small, cell.data(), copy);
    va_end(copy);
    std::string text;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        vsprintf_loc(big.data(), big.size(), cell.data(), args);
        text.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return text;
}

// Nine values of an arc record, and nothing else in it.
bool ParseArcRecord(const std::string& record, short column, long* n, ArcPoint p[4]) {
    const std::string_view cell = CommandTblCell(42, column);
    if (cell.empty()) return false;
    // The %n tells how far the scan came and is not counted in the result, so 9 means all values
    // were read. Comparing it with the record's length turns down trailing text; -1 remains when
    // the scan stops early.
    const std::string format = std::string(cell) + "%n";
    int direction = 0, consumed = -1;
    const int got = sscanf_loc(record.c_str(), format.c_str(), &direction, &p[0].x, &p[0].y, &p[1].x, &p[1].y, &p[2].x,
                               &p[2].y, &p[3].x, &p[3].y, &consumed);
    if (got != 9 || consumed != static_cast<int>(record.size())) return false;
    *n = direction;
    return true;
}

struct HeldArc {
    bool held = false;
    long n = 0;
    ArcPoint p[4];
};

void WriteAll(FILE* stream, const std::string& text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) QVException(-1);
}

FILE* OpenSecondSpool(std::string& path) {
    char folder[kPathSize] = {};
    if (sAIFolders == nullptr || sAIFolders->GetFolderPath(kAITemporaryFolderType, folder, sizeof folder) != kNoErr)
        QVException(kQVUnknownErr);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return OpenSpoolScratch(folder, kSpoolFileName2, path);
}

}  // namespace

void MakeArcCommand(short column, std::string& out, long n, ArcPoint start, ArcPoint middle, ArcPoint end,
                    ArcPoint centre) {
    // In the other columns an arc whose ends coincide exactly needs its own command, as middle and
    // end no longer fix the circle: start and end at (100, 50) around (80, 50) give 80, 50 and
    // 360.0. Row 29 takes seven values for kCommandZRL1c and four otherwise, so its cells must
    // differ accordingly.
    if (column == kCommandZRL1c)
        out += FormatCell(29, column, static_cast<int>(n), start.x, start.y, end.x, end.y, centre.x, centre.y);
    else if (start.x == end.x && start.y == end.y) out += FormatCell(40, column, centre.x, centre.y, 360.0);
    else out += FormatCell(29, column, middle.x, middle.y, end.x, end.y);
}

int32_t JoinArcCommand() {
    FILE* next = nullptr;
    std::string nextPath;
    const int32_t result = QVGuard([&] {
        const short column = GetCommandIndex();
        const std::string_view terminatorCell = CommandTblCell(kCommandTerminator, column);
        const char terminator = terminatorCell.empty() ? ';' : terminatorCell[0];
        next = OpenSecondSpool(nextPath);
        if (next == nullptr) QVException(kQVUnknownErr);
        QVException(RewindSpoolFile());

        // One arc waits here until the next record or the end of the spool; writing it before
        // anything else keeps the records in order.
        HeldArc held;
        auto flush = [&] {
            if (!held.held) return;
            std::string text;
            MakeArcCommand(column, text, held.n, held.p[0], held.p[1], held.p[2], held.p[3]);
            WriteAll(next, text);
            held.held = false;
        };
        auto handle = [&](const std::string& record) {
            HeldArc arc;
            if (ParseArcRecord(record, column, &arc.n, arc.p)) {
                flush();
                arc.held = true;
                held = arc;
            } else {
                flush();
                WriteAll(next, record);
            }
        };

        // Holds the piece of a record that a chunk cut off. A 30-byte record starting at offset
        // 2040 has 8 bytes in a first chunk of 2048 and 22 in the next, and is handled once its
        // terminator arrives.
        std::string pending;
        std::vector<char> chunk(kChunk);
        bool end = false;
        while (!end || !pending.empty()) {
            if (!end) {
                int64_t count = 0;
                if (ReadPlotData(chunk.data(), static_cast<int64_t>(chunk.size()), &count) != 0 || count <= 0)
                    end = true;
                else pending.append(chunk.data(), static_cast<size_t>(count));
            }
            size_t at = 0;
            for (size_t stop; (stop = pending.find(terminator, at)) != std::string::npos; at = stop + 1)
                handle(pending.substr(at, stop + 1 - at));
            pending.erase(0, at);
            if (end && !pending.empty()) {
                // A last record without its terminator is copied as it stands.
                handle(pending);
                pending.clear();
            }
        }
        flush();
        // Flushed before the old spool is closed, so that a late write error shows before the
        // exchange.
        if (std::fflush(next) != 0) QVException(-1);
        CloseSpoolFile();
        ChangeSpoolFile(next, nextPath);
        // The stream now belongs to the spool; clearing next keeps the clean-up below from closing
        // it and removing its file.
        next = nullptr;
    });
    if (next != nullptr) {
        std::remove(nextPath.c_str());
        std::fclose(next);
    }
    return result;
}

int32_t WriteFrameCommand(int16_t column) {
    if (g == nullptr || !g->Frame) return 0;
    return QVGuard([&] {
        std::string condition;
        QVException(MakeCutConditionCommand(nullptr, 0, condition));
        QVException(WritePlotData(condition.data(), static_cast<int64_t>(condition.size())));

        const float left = GetPlotterOriginH() + g->ObjectHOrigin;
        const float bottom = GetPlotterOriginV() + g->ObjectVOrigin;
        // The frame spans the objects plus a margin on both sides: left 10, ObjectWidth 200 and
        // FrameMarginWidth 5 give right 220.
        const float right = left + gPlotJob.ObjectWidth + 2 * g->FrameMarginWidth;
        const float top = bottom + gPlotJob.ObjectHeight + 2 * g->FrameMarginHeight;
        float xMin = left, xMax = right, yMin = bottom, yMax = top;
        // With this origin the axes change places, so the vertical extent becomes x; marks and
        // frame are laid out on the exchanged limits.
        if (IsGlobalValueRightBottomOrigin()) {
            xMin = bottom, xMax = top;
            yMin = left, yMax = right;
        }
        const float m = g->MarkSize;
        std::string text;
        auto pu = [&](float x, float y) {
            text += FormatCell(4, column, static_cast<double>(ConvPlotUnit(x)), static_cast<double>(ConvPlotUnit(y)));
        };
        auto pd = [&](float x, float y) {
            text += FormatCell(6, column, static_cast<double>(ConvPlotUnit(x)), static_cast<double>(ConvPlotUnit(y)));
        };
        const bool marks = !IsGlobalValueTileList();
        const bool centre = marks && g->CenterMark, corner = marks && g->CornerMark;
        const bool heightFits = g->FrameMarginHeight >= m, widthFits = g->FrameMarginWidth >= m;
        const bool bothFit = heightFits && widthFits;
        const float my = yMin + (yMax - yMin) / 2, mx = xMin + (xMax - xMin) / 2;
        if (centre && heightFits) {
            // A centre mark is a triangle with its tip on the frame and its base m further in:
            // xMax 220, my 50 and m 5 give (220, 50), (215, 45), (215, 55) and back.
            pu(xMax, my), pd(xMax - m, my - m), pd(xMax - m, my + m), pd(xMax, my);
        }
        if (corner && bothFit) {
            pu(xMax - m, yMax), pd(xMax - m, yMax - m), pd(xMax, yMax - m);
        }
        if (centre && widthFits) {
            pu(mx, yMax), pd(mx - m, yMax - m), pd(mx + m, yMax - m), pd(mx, yMax);
        }
        if (corner && bothFit) {
            pu(xMin, yMax - m), pd(xMin + m, yMax - m), pd(xMin + m, yMax);
        }
        if (centre && heightFits) {
            pu(xMin, my), pd(xMin + m, my - m), pd(xMin + m, my + m), pd(xMin, my);
        }
        if (corner && bothFit) {
            pu(xMin, yMin + m), pd(xMin + m, yMin + m), pd(xMin + m, yMin);
        }
        if (centre && widthFits) {
            pu(mx, yMin), pd(mx - m, yMin + m), pd(mx + m, yMin + m), pd(mx, yMin);
        }
        if (corner && bothFit) {
            pu(xMax - m, yMin), pd(xMax - m, yMin + m), pd(xMax, yMin + m);
        }
        pu(xMax, yMin), pd(xMax, yMax), pd(xMin, yMax), pd(xMin, yMin), pd(xMax, yMin), pu(xMax, yMin);
        QVException(WritePlotData(text.data(), static_cast<int64_t>(text.size())));
    });
}

int32_t WriteTileMarkCommand(const AIRealMatrix* matrix, int16_t column) {
    if (g == nullptr || !IsGlobalValueTileList() || !g->TilMark) return 0;
    return QVGuard([&] {
        std::string text;
        QVException(MakeCutConditionCommand(nullptr, 0, text));
        const int32_t t = gPlotDlg.CurrentTile;
        // Without a table or with a tile index out of range no marks are added, but the cut
        // condition and the text of row 31 are still written.
        if (g->TileTable != nullptr && t >= 0 && t < g->TileCount) {
            for (const AIDoubleRect& mark : g->TileTable[t].marks.mark) {
                if (!HaveTileMark(mark)) continue;
                AIRealRect square{}, r{};
                GetTileMarkRect(mark, square);
                MatrixXformRect(*matrix, square, r);
                auto at = [&](short row, AIReal x, AIReal y) {
                    text += FormatCell(row, column, static_cast<double>(ConvPlotUnit(static_cast<float>(x))),
                                       static_cast<double>(ConvPlotUnit(static_cast<float>(y))));
                };
                at(4, r.left, r.top);
                at(6, r.right, r.top);
                at(6, r.right, r.bottom);
                at(6, r.left, r.bottom);
                at(6, r.left, r.top);
            }
        }
        text += std::string(CommandTblCell(31, column));
        QVException(WritePlotData(text.data(), static_cast<int64_t>(text.size())));
    });
}
