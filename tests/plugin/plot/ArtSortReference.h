// The cutting order as first built: the exchange scan of each selection step
// over every remaining record, each distance read through the host. Kept only
// here, as the reference the faster selection is compared with.
#pragma once

#include "core/Exception.h"
#include "core/HostSuites.h"
#include "plot/ArtSort.h"

#include <algorithm>
#include <vector>

namespace reference {

// Orders the records greedily: each step scans those remaining for the nearest start, swaps it
// forward, and moves the head to that record's end. BubbleSorts first brings blocks and groups
// together, which lets a step stop at the first foreign record. The swaps also move the records
// passed over, and their new places decide later ties, so the sequence of exchanges is part of the
// result. Host errors are raised through QVException and returned by QVGuard.
inline bool IsClosed(AIArtHandle art) {
    AIBoolean closed = false;
    QVException(sAIPath->GetPathClosed(art, &closed));
    return closed;
}

// Shared edges count as inside, so two equal rectangles lie inside each other.
inline bool RectInside(const AIRealRect& inner, const AIRealRect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

// Exchange sorts as written: neighbours compared and swapped.
inline void BubbleSorts(SortList& list, const ArtSortSettings& s) {
    // A signed count keeps the loop bounds valid for an empty list, where n - 1 is -1.
    const int32_t n = static_cast<int32_t>(list.size());
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t c = n - 1; c > i; --c) {
            SortData& a = list[static_cast<size_t>(c - 1)];
            SortData& b = list[static_cast<size_t>(c)];
            // Neighbours of different groups are never exchanged, so block sorting stays within
            // each run of one group.
            if (s.eachGroup && a.groupKey != b.groupKey) continue;
            // Only a strictly greater block moves, so records of one block keep their order.
            if (a.sortBlock > b.sortBlock) std::swap(a, b);
        }
    if (s.flatBed)
        for (int32_t i = 0; i + 1 < n; ++i)
            for (int32_t c = n - 1; c > i; --c) {
                SortData& a = list[static_cast<size_t>(c - 1)];
                SortData& b = list[static_cast<size_t>(c)];
                // Higher group keys come first on the flatbed. Equal keys are not exchanged, which
                // keeps the block order within a group.
                if (b.groupKey > a.groupKey) std::swap(a, b);
            }
}

inline int32_t SortRecords(const AIRealMatrix* matrix, SortList& list, const ArtSortSettings& s, AIRealPoint position,
                           uint8_t* cancelled) {
    *cancelled = 0;
    return QVGuard([&] {
        if (!s.sort) return;
        const int32_t n = static_cast<int32_t>(list.size());
        BubbleSorts(list, s);
        if (s.changeCutStart)
            for (SortData& record : list)
                if (!s.flatBed || IsClosed(record.art))
                    QVException(ChangeCutStartToShortDistance(matrix, record, position));
        for (int32_t h = 0; h + 1 < n; ++h) {
            SortData* records = list.data();
            for (int32_t i = h + 1; i < n; ++i) {
                const bool otherGroup = s.eachGroup && records[i].groupKey != records[h].groupKey;
                const bool otherBlock = !s.flatBed && records[i].sortBlock != records[h].sortBlock;
                if (otherGroup || otherBlock) {
                    // When the scan stops at its first candidate, no pair step has turned this
                    // record toward the current head, so it is done here.
                    if (s.changeCutStart) QVException(ChangeCutStartToShortDistance(matrix, records[h], position));
                    break;
                }
                if (s.changeCutStart) {
                    // Both starts are moved before measuring, so that each record competes with
                    // its best start from the current head.
                    QVException(ChangeCutStartToShortDistance(matrix, records[h], position));
                    QVException(ChangeCutStartToShortDistance(matrix, records[i], position));
                }
                // On equal distances the earlier record stays: with 9, 5, 5 the first 5 is taken.
                if (Distance(matrix, records[h], position) > Distance(matrix, records[i], position))
                    std::swap(records[h], records[i]);
                // A shape inside the closed candidate goes before it even when it starts farther
                // away. Later candidates are then measured against that inner shape.
                if (s.flatBed && IsClosed(records[h].art)) {
                    AIRealRect outer{}, inner{};
                    QVException(sAIArt->GetArtBounds(records[h].art, &outer));
                    QVException(sAIArt->GetArtBounds(records[i].art, &inner));
                    if (RectInside(inner, outer)) std::swap(records[h], records[i]);
                }
            }
            position = GetEndPoint(matrix, records[h]);
        }
        // The loop never selects for the last place, so the last record, or a single one, gets its
        // start moved here, from the final head position.
        if (s.changeCutStart && n > 0)
            QVException(ChangeCutStartToShortDistance(matrix, list[static_cast<size_t>(n - 1)], position));
    });
}

}  // namespace reference
