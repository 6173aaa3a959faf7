// The order of the hatching lines: three candidate orders are measured by the
// head travel between lines, the cheapest is applied, and a short sort log is
// appended. The areas that some orders walk are built in ZrHatchingArea.cpp.
#include "ZrHatching.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace {

// Orders hatching lines so that the head jumps as little as possible between them.
// SortHatchingLine runs SetSortData once per candidate type on a copy of the list, CalcHeadMove
// prices each result, and the cheapest type is then sorted again and swapped into the caller's
// list. The area sorts split the lines into boxes or mesh cells and hand each group to
// SortOnSameLine, passing on the point where the previous group ended. The bounds and info members
// must be filled beforehand, since the start corner, offsets and log folder come from them. The
// trials share origin, candidates and the area members, so they run one after another.
const char* const kSortNames[] = {"0_kNoSort",
                                  "1_HeadMoveShortest",
                                  "2_OnSameLine",
                                  "3_MeshArea",
                                  "4_BoundingBox",
                                  "5_MeshAndBoundingBox",
                                  "6_kTangentAndBoundingBox"};
constexpr size_t kLogPathMax = 1023;
// Both limits are bytes. OpenHatchingLogFile checks them before writing, so a file may pass the
// full mark by the entry that is appended last.
constexpr long kLogFull = 100000;
constexpr long kLogHalf = 50001;
const char* const kLogName1 = "HatchingLogFile.txt";
const char* const kLogName2 = "HatchingLogFile2.txt";

// printf's "%f" without the process locale: the log is read by people on any machine.
std::string Fixed6(double v) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so the conversion cannot run out of room and its error code needs no
    // check.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

void Turn(ZRHATCHINGLINE& l) { std::swap(l.start, l.end); }

// Consecutive lines with equal start y, as [first, last) index pairs.
template <class F>
void ForEachRow(ZrHatchingLines& lines, F&& row) {
    // Rows are found by comparing neighbours exactly, so the list must already be grouped by y.
    // Start y values 1, 1, 2 give the pairs (0, 2) and (2, 3). The end of a row is fixed before
    // the callback runs, which lets the callback turn or reorder lines within it.
    size_t i = 0;
    while (i < lines.size()) {
        size_t j = i + 1;
        while (j < lines.size() && lines[j].start.y == lines[i].start.y) ++j;
        row(i, j);
        i = j;
    }
}

void SortRowByStartX(ZrHatchingLines& lines, size_t first, size_t last, bool ascending) {
    std::stable_sort(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(last),
                     [ascending](const ZRHATCHINGLINE& a, const ZRHATCHINGLINE& b) {
                         return ascending ? a.start.x < b.start.x : a.start.x > b.start.x;
                     });
}

// Append mode creates a missing file, which then counts as size 0. The flag is only ever cleared
// here, so the caller sets it to true once and can check several files with it.
long FileSize(const std::string& path, bool* ok) {
    std::FILE* f = std::fopen(path.c_str(), "a+b");
    if (!f) {
        *ok = false;
        return 0;
    }
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

}  // namespace

// Picks the type with the least travel; on equal travel the earlier candidate stays, so 120, 95,
// 95 chooses index 1. An empty list returns at once, without a log entry.
uint64_t CZrHatching::SortHatchingLine(ZrHatchingLines& list) {
    return ZrFramed([&] {
        if (list.empty()) return;
        candidates.clear();
        for (int16_t type : {kZrSortMeshAndBoundingBox, kZrSortBoundingBox, kZrSortTangentAndBoundingBox})
            Exception(SetSortData(list, type, 0));
        chosen = 0;
        double best = candidates[0].travel;
        for (size_t i = 1; i < candidates.size(); ++i) {
            const double t = candidates[i].travel;
            // A travel of -1 means that order left nothing to draw. It must not compete as a
            // number, because it would beat every real distance.
            if (t == -1) continue;
            if (t < best || best == -1) {
                chosen = static_cast<int32_t>(i);
                best = t;
            }
        }
        // If no candidate had anything to draw, the type falls to the default case in SetSortData
        // and the list keeps its order.
        const int16_t type = best == -1 ? int16_t{kZrSortNone} : candidates[static_cast<size_t>(chosen)].type;
        // The trials kept only their travel, not their sorted lines, so the winner is sorted anew
        // from the untouched list. The log has to follow before candidates is cleared, as it
        // prints them.
        Exception(SetSortData(list, type, 1));
        Exception(OutputHatchingSortLog());
        candidates.clear();
        boxAreas.clear();
        tangents.clear();
    });
}

// With apply at 0 the list stays as it is and one measurement is appended to candidates; otherwise
// the sorted copy replaces the list and nothing is measured. SortOnSameLine and SortMeshArea take
// their start point as an argument, so origin is refreshed before those calls, while the other
// sorts do it themselves.
uint64_t CZrHatching::SetSortData(ZrHatchingLines& list, int16_t type, int apply) {
    return ZrFramed([&] {
        ZrHatchingLines work = list;
        switch (type) {
            case kZrSortHeadMoveShortest: Exception(SortHeadMoveShortest(work)); break;
            case kZrSortOnSameLine:
                CheckHatchingOrigin();
                Exception(SortOnSameLine(work, &origin));
                break;
            case kZrSortMeshArea:
                CheckHatchingOrigin();
                Exception(SortMeshArea(work, bounds, &origin, kZrSortMeshArea));
                break;
            case kZrSortBoundingBox:
            case kZrSortMeshAndBoundingBox:
            case kZrSortTangentAndBoundingBox: Exception(SortBoundingBox(work, type)); break;
            default: break;
        }
        if (apply) {
            list.swap(work);
            return;
        }
        SORTDATA measured;
        measured.type = type;
        Exception(CalcHeadMove(work, measured.travel));
        candidates.push_back(measured);
    });
}

// Adds up the jumps from the end of one line to the start of the next, beginning at origin; the
// length of the lines themselves is not counted. With no offsets or run-up, origin (0,0) and lines
// (1,0) to (5,0) and (5,1) to (1,1) give 1 + 1 = 2.
uint64_t CZrHatching::CalcHeadMove(const ZrHatchingLines& order, double& travel) {
    return ZrFramed([&] {
        ZrHatchingLines copy;
        for (const ZRHATCHINGLINE& l : order)
            if (!ZrIsEmptyLine(l)) copy.push_back(l);
        // The order carries its offsets only when they are kept on the output.
        if (!info.keepStartEndOffset) AddStartEndOffset(copy);
        AddAccelDecelDist(copy);
        CheckHatchingOrigin();
        // A line the offsets emptied is not drawn, so it costs no travel.
        copy.erase(std::remove_if(copy.begin(), copy.end(), ZrIsEmptyLine), copy.end());
        if (copy.empty()) {
            travel = -1;
            return;
        }
        travel = 0;
        // A single line costs 0; even the way from origin to it is left out.
        if (copy.size() == 1) return;
        ZRPOINT at = origin;
        for (const ZRHATCHINGLINE& l : copy) {
            travel += ZrMiPointLength(&at, &l.start);
            at = l.end;
        }
    });
}

// Either setting alone moves the start corner to the right, and both together move it to the top
// right. With neither it is the bottom left.
void CZrHatching::CheckHatchingOrigin() {
    const bool right = info.mirror != 0 || info.angle != 0;
    const bool top = info.mirror != 0 && info.angle != 0;
    origin = {right ? bounds.right : bounds.left, top ? bounds.top : bounds.bottom};
}

// Joins lines with the same start y that overlap or lie closer than connectGap, growing one and
// emptying the other. With a gap of 0.5, a line from 0 to 10 and one from 10.3 to 20 become 0 to
// 20. The comparison is strict, so a second line starting at exactly 10.5 stays separate.
void CZrHatching::CheckHatchingLineConnect(ZrHatchingLines& list) const {
    const double g = info.connectGap;
    for (size_t i = 0; i < list.size(); ++i) {
        ZRHATCHINGLINE& a = list[i];
        if (ZrIsEmptyLine(a)) continue;
        for (size_t j = 0; j < list.size(); ++j) {
            if (j == i) continue;
            ZRHATCHINGLINE& b = list[j];
            if (ZrIsEmptyLine(b) || b.start.y != a.start.y) continue;
            // Read again for each partner, because an earlier match may have lengthened line a and
            // brought further lines within reach.
            const double s = a.start.x, c = a.end.x, e = b.start.x, f = b.end.x;
            double lo, hi;
            const bool ltr = ZrRunsLeftToRight(a);
            // The gap widens the window only on the side where b lies: past the right end if b
            // starts to the right of a's start, otherwise past the left end.
            if (ltr) {
                lo = e > s ? s : s - g;
                hi = e > s ? c + g : c;
            } else {
                lo = e > s ? c : c - g;
                hi = e > s ? s + g : s;
            }
            const bool inside = (lo < e && e < hi) || (lo < f && f < hi);
            if (!inside) continue;
            if (ltr) {
                a.start.x = std::min(s, e);
                a.end.x = std::max(c, f);
            } else {
                a.start.x = std::max(s, e);
                a.end.x = std::min(c, f);
            }
            ZrEmptyLine(b);
        }
    }
    // Joined lines are only emptied inside the loops, which keeps both indexes valid; they are
    // removed here in one pass.
    list.erase(std::remove_if(list.begin(), list.end(), ZrIsEmptyLine), list.end());
}

// Greedy search: from the current point, the line with the nearest start comes next, in either
// direction. Run-up and offsets are added first so that distances are measured between the points
// the head really leaves and reaches, and are taken off again afterwards. Lines emptied by the
// offsets are never picked and so drop out.
uint64_t CZrHatching::SortHeadMoveShortest(ZrHatchingLines& list) {
    return ZrFramed([&] {
        CheckHatchingOrigin();
        CheckHatchingLineConnect(list);
        ZrHatchingLines forward = list;
        ZrHatchingLines backward = list;
        ChangeHatchingDirectionRev(backward);
        for (ZrHatchingLines* copy : {&forward, &backward}) {
            AddAccelDecelDist(*copy);
            AddStartEndOffset(*copy);
        }
        SortFromStartPoint(&origin, forward, backward, list);
        if (!info.keepStartEndOffset) DelStartEndOffset(list);
        DelAccelDecelDist(list);
    });
}

// Gives index -1 when no line is left. Among equally near starts the first in the list wins.
void CZrHatching::GetClosestData(const ZRPOINT* from, const ZrHatchingLines& list, int& index, double& distance) {
    index = -1;
    distance = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (ZrIsEmptyLine(list[i])) continue;
        const double d = ZrMiPointLength(from, &list[i].start);
        if (index < 0 || d < distance) {
            index = static_cast<int>(i);
            distance = d;
        }
    }
}

// Both lists must describe the same lines at the same indexes, one of them turned; if both are
// filled but differ in size, out is left untouched. One list may be empty, and then only the other
// direction is used.
void CZrHatching::SortFromStartPoint(const ZRPOINT* from, ZrHatchingLines& forward, ZrHatchingLines& backward,
                                     ZrHatchingLines& out) {
    if (forward.empty() && backward.empty()) return;
    if (!forward.empty() && !backward.empty() && forward.size() != backward.size()) return;
    out.clear();
    ZRPOINT at = *from;
    const size_t n = std::max(forward.size(), backward.size());
    for (size_t k = 0; k < n; ++k) {
        int fi = -1, bi = -1;
        double fd = -1, bd = -1;
        GetClosestData(&at, forward, fi, fd);
        GetClosestData(&at, backward, bi, bd);
        if (fi < 0 && bi < 0) break;
        // Backward wins only if strictly nearer: distances 3 and 2 take the backward line, 2 and 2
        // the forward one.
        const bool takeBackward = fi < 0 || (bi >= 0 && fd > bd);
        const size_t index = static_cast<size_t>(takeBackward ? bi : fi);
        const ZRHATCHINGLINE taken = takeBackward ? backward[index] : forward[index];
        out.push_back(taken);
        at = taken.end;
        // The line is struck out in both directions, or it would be drawn a second time the other
        // way round.
        if (index < forward.size()) ZrEmptyLine(forward[index]);
        if (index < backward.size()) ZrEmptyLine(backward[index]);
    }
}

// Bit 2 of corner starts at the highest y, and bit 1 makes the lines run right to left. So 0 is
// bottom left, 1 bottom right, 2 top left and 3 top right.
void CZrHatching::SortNearBase(ZrHatchingLines& list, int16_t corner) {
    const bool fromTop = (corner & 2) != 0;
    const bool rightToLeft = (corner & 1) != 0;
    std::stable_sort(list.begin(), list.end(), [fromTop](const ZRHATCHINGLINE& a, const ZRHATCHINGLINE& b) {
        return fromTop ? a.start.y > b.start.y : a.start.y < b.start.y;
    });
    ForEachRow(list, [&](size_t first, size_t last) {
        // Turning must come before the row is sorted, because it changes which end is the start
        // that the sort compares.
        for (size_t i = first; i < last; ++i)
            if (ZrRunsLeftToRight(list[i]) == rightToLeft) Turn(list[i]);
        SortRowByStartX(list, first, last, !rightToLeft);
    });
}

// Makes rows alternate in direction, starting with whichever end of the first line is nearer to
// the given point. Lines on one y share a direction: rows at y 0, 0, 1, 2 run right, right, left,
// right if the first runs right. Only ends are swapped here, so the order inside a turned row is
// left to the caller.
void CZrHatching::ChangeHatchingDirectionBi(ZrHatchingLines& list, const ZRPOINT* from) {
    if (list.empty()) return;
    if (ZrMiPointLength(from, &list[0].start) > ZrMiPointLength(from, &list[0].end)) Turn(list[0]);
    bool ltr = ZrRunsLeftToRight(list[0]);
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i].start.y != list[i - 1].start.y) ltr = !ltr;
        if (ZrRunsLeftToRight(list[i]) != ltr) Turn(list[i]);
    }
}

void CZrHatching::ChangeHatchingDirectionRev(ZrHatchingLines& list) {
    for (ZRHATCHINGLINE& l : list) Turn(l);
}

// Both ends shift against the running direction, so a start offset lengthens the line and an end
// offset shortens it. With offsets 1 and 2, a line from 0 to 10 becomes -1 to 8.
void CZrHatching::AddStartEndOffset(ZrHatchingLines& list) const {
    for (ZRHATCHINGLINE& l : list) {
        if (ZrIsEmptyLine(l)) continue;
        const bool ltr = ZrRunsLeftToRight(l);
        const double sign = ltr ? -1.0 : 1.0;
        const double s = l.start.x + sign * info.startOffset;
        const double e = l.end.x + sign * info.endOffset;
        // Shifted past itself, the line has nothing left to draw.
        if (ltr ? e > s : s > e) {
            l.start.x = s;
            l.end.x = e;
        } else {
            ZrEmptyLine(l);
        }
    }
}

// Undoes AddStartEndOffset. The sign can be read from the shifted line because lines that kept a
// length also kept their direction; emptied lines cannot be brought back.
void CZrHatching::DelStartEndOffset(ZrHatchingLines& list) const {
    for (ZRHATCHINGLINE& l : list) {
        if (ZrIsEmptyLine(l)) continue;
        const double sign = ZrRunsLeftToRight(l) ? 1.0 : -1.0;
        l.start.x += sign * info.startOffset;
        l.end.x += sign * info.endOffset;
    }
}

// Moves both ends outward along the running direction: with distances 2 and 1, a line from 0 to 10
// becomes -2 to 11.
void CZrHatching::AddAccelDecelDist(ZrHatchingLines& list) const {
    for (ZRHATCHINGLINE& l : list) {
        if (ZrIsEmptyLine(l)) continue;
        const double sign = ZrRunsLeftToRight(l) ? 1.0 : -1.0;
        l.start.x -= sign * info.accelDistance;
        l.end.x += sign * info.decelDistance;
    }
}

// Does not test for empty lines, so the list must hold none. SortHeadMoveShortest meets this
// because SortFromStartPoint outputs only lines that are not empty.
void CZrHatching::DelAccelDecelDist(ZrHatchingLines& list) const {
    for (ZRHATCHINGLINE& l : list) {
        const double sign = ZrRunsLeftToRight(l) ? 1.0 : -1.0;
        l.start.x += sign * info.accelDistance;
        l.end.x -= sign * info.decelDistance;
    }
}

// Sorts the lines once from the bottom left to find the four corner points of the group, sorts
// again from the corner nearest to the given point, then lets the rows alternate in direction.
uint64_t CZrHatching::SortOnSameLine(ZrHatchingLines& list, const ZRPOINT* from) {
    return ZrFramed([&] {
        if (list.empty()) return;
        SortNearBase(list, 0);
        const ZRHATCHINGLINE& firstLine = list.front();
        const ZRHATCHINGLINE& lastLine = list.back();
        size_t topLeft = list.size() - 1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].start.y == lastLine.start.y && list[i].start.x < list[topLeft].start.x) topLeft = i;
        size_t bottomRight = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].end.y == firstLine.end.y && list[i].end.x > list[bottomRight].end.x) bottomRight = i;
        // The points are copied, since the second sort moves the lines that firstLine and lastLine
        // refer to. On equal distance the earlier entry wins, in the order 0, 3, 2, 1.
        const struct {
            int16_t corner;
            ZRPOINT at;
        } corners[] = {{0, firstLine.start}, {3, lastLine.end}, {2, list[topLeft].start}, {1, list[bottomRight].end}};
        int16_t winner = 0;
        double nearest = ZrMiPointLength(from, &corners[0].at);
        for (const auto& c : corners) {
            const double d = ZrMiPointLength(from, &c.at);
            if (d < nearest) {
                nearest = d;
                winner = c.corner;
            }
        }
        if (winner != 0) SortNearBase(list, winner);
        ChangeHatchingDirectionBi(list, from);
        // Offsets depend on the direction of a line, so they can be added only once the directions
        // are final.
        if (info.keepStartEndOffset) AddStartEndOffset(list);
        // Rows turned by the alternation still stand in their old order; each is sorted again so
        // that its lines follow one another in the direction they run.
        ForEachRow(list, [&](size_t first, size_t last) {
            SortRowByStartX(list, first, last, ZrRunsLeftToRight(list[first]));
        });
    });
}

// Visits the mesh cells in their stored order, each starting where the previous one ended; empty
// cells leave that point alone. The result is built from the cells alone, so a line stays in the
// list only if its meshArea is an index into meshCells.
uint64_t CZrHatching::SortMeshArea(ZrHatchingLines& list, const ZRRECT& area, const ZRPOINT* from, int16_t type) {
    return ZrFramed([&] {
        CheckHatchingLineConnect(list);
        Exception(SetSortAreaData(area, from, type));
        Exception(SetSortAreaNum(list, 0));
        ZrHatchingLines out;
        ZRPOINT at = *from;
        for (size_t cell = 0; cell < meshCells.size(); ++cell) {
            ZrHatchingLines inCell;
            for (const ZRHATCHINGLINE& l : list)
                if (l.meshArea == static_cast<int32_t>(cell)) inCell.push_back(l);
            if (inCell.empty()) continue;
            Exception(SortOnSameLine(inCell, &at));
            out.insert(out.end(), inCell.begin(), inCell.end());
            at = out.back().end;
        }
        list.swap(out);
    });
}

// Goes from box to box, each time to the one the finder gives for the current point. That point is
// the end of the last line sorted, so the boxes cannot be ordered in advance: sorting one decides
// where the search for the next begins.
uint64_t CZrHatching::SortBoundingBox(ZrHatchingLines& list, int16_t type) {
    return ZrFramed([&] {
        CheckHatchingOrigin();
        Exception(SetSortAreaNum(list, 1));
        ZrHatchingLines work;
        // Empties list so that it can collect the result, while work keeps the lines with their
        // area numbers.
        work.swap(list);
        std::vector<ZRRECT> areas = boxAreas;
        // The lines of each area in list order, gathered once: a page of many
        // areas must not scan every line for every area.
        std::vector<ZrHatchingLines> byArea(areas.size());
        for (const ZRHATCHINGLINE& l : work)
            if (l.boxArea >= 0 && static_cast<size_t>(l.boxArea) < byArea.size())
                byArea[static_cast<size_t>(l.boxArea)].push_back(l);
        ZRPOINT at = origin;
        // An area without lines leaves the current point where it is, so
        // taking it changes nothing but the cost: the finder would search ever
        // wider around one point. Left out, the areas with lines still come in
        // the same order.
        std::vector<ZRRECT> withLines = areas;
        for (size_t i = 0; i < withLines.size(); ++i)
            if (byArea[i].empty()) withLines[i] = ZRRECT{};
        ZrNearAreaFinder nearest(withLines);
        for (size_t k = 0; k < areas.size(); ++k) {
            const int32_t index = nearest.Take(at);
            if (index < 0) break;
            ZrHatchingLines collected;
            collected.swap(byArea[static_cast<size_t>(index)]);
            if (!collected.empty()) {
                if (type == kZrSortMeshAndBoundingBox || type == kZrSortTangentAndBoundingBox) {
                    Exception(SortMeshArea(collected, areas[static_cast<size_t>(index)], &at, type));
                } else {
                    // SortMeshArea joins lines itself, so only this branch has to do it before
                    // sorting.
                    CheckHatchingLineConnect(collected);
                    Exception(SortOnSameLine(collected, &at));
                }
                list.insert(list.end(), collected.begin(), collected.end());
                if (!list.empty()) at = list.back().end;
            }
            areas[static_cast<size_t>(index)] = ZRRECT{};
        }
    });
}

// Alternates between two files and deletes one only when the other is at least half full, so some
// recent log remains unless both are full. From two empty files, the second is filled to 100000
// bytes, then the first; once the first reaches 50001, the second is deleted. The folder is joined
// to the names as it stands, so it must end with a separator.
int CZrHatching::OpenHatchingLogFile() {
    if (info.logFolder[0] == 0) return -1;
    const std::string folder = info.logFolder;
    const std::string path1 = folder + kLogName1;
    const std::string path2 = folder + kLogName2;
    if (path1.size() > kLogPathMax || path2.size() > kLogPathMax) return -1;
    bool ok = true;
    const long s1 = FileSize(path1, &ok);
    const long s2 = FileSize(path2, &ok);
    if (!ok) return -1;
    // Stays the choice when the first file is empty and the second not yet full, or when the first
    // is full and the second below half.
    const std::string* written = &path2;
    if (s1 >= kLogFull && s2 >= kLogFull) {
        std::remove(path1.c_str());
        std::remove(path2.c_str());
        written = &path1;
    } else if (s1 >= kLogFull && s2 >= kLogHalf) {
        std::remove(path1.c_str());
        written = &path2;
    } else if (s1 >= kLogHalf && s2 >= kLogFull) {
        std::remove(path2.c_str());
        written = &path1;
    } else if (s1 > 0 && s1 < kLogFull) {
        written = &path1;
    } else if (s1 == 0 && s2 >= kLogFull) {
        written = &path1;
    }
    logFile = std::fopen(written->c_str(), "a+b");
    return logFile ? 0 : -1;
}

// A partial write counts as a failure, and so does a call without an open log.
int CZrHatching::WriteHatchingLogData(const char* text, long length) {
    if (!logFile || length < 0) return -1;
    return std::fwrite(text, 1, static_cast<size_t>(length), logFile) < static_cast<size_t>(length) ? -1 : 0;
}

void CZrHatching::CloseHatchingLogFile() {
    if (logFile) std::fclose(logFile);
    // Clearing the pointer makes a second close do nothing and a later write return -1.
    logFile = nullptr;
}

// Without a usable log file it returns quietly, so logging does not hold up the sort. The entry is
// built as one text and written in a single call.
uint64_t CZrHatching::OutputHatchingSortLog() {
    return ZrFramed([&] {
        if (OpenHatchingLogFile() != 0) return;
        std::string text = "\n[HatchingSortLogData]" + std::string(40, '=') + "\nMaxBoundingBoxSize: ";
        char buffer[32];
        text += "B " + Fixed6(bounds.bottom) + ", T " + Fixed6(bounds.top) + ", L " + Fixed6(bounds.left) + ", R " +
                Fixed6(bounds.right) + " ";
        text += "\nSortDataSet: ";
        auto name = [&](int16_t type, bool blank) {
            // Types outside the name table are written as plain numbers. Type 4 with a travel of
            // 12.5 appears as "4_BoundingBox (12.500000), ".
            if (type >= 0 && type <= 6) {
                text += kSortNames[type];
                if (blank) text += ' ';
            } else {
                std::snprintf(buffer, sizeof buffer, blank ? "%d " : "%d", type);
                text += buffer;
            }
        };
        for (const SORTDATA& c : candidates) {
            name(c.type, true);
            text += "(" + Fixed6(c.travel) + "), ";
        }
        text += "\nMinCutOderRule: ";
        if (static_cast<size_t>(chosen) < candidates.size()) name(candidates[static_cast<size_t>(chosen)].type, false);
        WriteHatchingLogData(text.data(), static_cast<long>(text.size()));
        CloseHatchingLogFile();
    });
}
