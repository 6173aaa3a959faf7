// Bézier, arc and spline components: their records and the point operations
// with their rules at the ends (reverse, re-start, rotate, marks).
#include "ZrInternal.h"

#include <algorithm>

namespace {
// The sign is tested before the cast; otherwise -1 would turn into a huge unsigned number.
bool InRange(long index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Returns a code instead of raising, so it works without a frame; on failure *out is untouched.
template <class T>
uint64_t RecordAt(const std::vector<T>& records, long index, T* out) {
    if (!InRange(index, records.size())) return kZrErrIndexRange;
    *out = records[index];
    return 0;
}
}  // namespace

// Raises, so it has to run inside a frame. An index equal to the count is refused, and so is every
// index when the count is 0.
void ZrCheckIndex(long index, long count) {
    if (index < 0 || index >= count) Exception(kZrErrIndexRange);
}

void CZrBezier::AddPoint(long index, const ZRBEZIERPOINT* p) {
    // Out-of-range indexes are moved to the nearest end, so an insertion is never refused here.
    index = std::clamp<long>(index, 0, static_cast<long>(points.size()));
    points.insert(points.begin() + index, *p);
}

uint64_t CZrBezier::GetPoint(long index, ZRBEZIERPOINT* p) const { return RecordAt(points, index, p); }

void CZrBezier::ReplaceBezier(long index, const ZRBEZIERPOINT* p) {
    if (index < 0) index = 0;
    if (index < GetSegmentCount()) points[index] = *p;
}

// Treats the run as a ring: before 0 comes the last index, so with 5 points 0 gives 4. An empty
// run gives -1.
long CZrBezier::GetPreSegmentNumber(long n) const { return n >= 1 ? n - 1 : GetSegmentCount() - 1; }

long CZrBezier::GetNextSegmentNumber(long n) const { return n + 1 == GetSegmentCount() ? 0 : n + 1; }

// Adds bits to those already set, whereas InitMark replaces the whole value.
uint64_t CZrBezier::SetMark(long index, uint8_t bits) {
    if (!InRange(index, points.size())) return kZrErrIndexRange;
    points[index].mark |= bits;
    return 0;
}

uint64_t CZrBezier::InitMark(long index, uint8_t value) {
    if (!InRange(index, points.size())) return kZrErrIndexRange;
    points[index].mark = value;
    return 0;
}

uint64_t CZrBezier::GetMark(long index, uint8_t* value) const {
    ZRBEZIERPOINT p;
    if (uint64_t code = GetPoint(index, &p)) return code;
    *value = p.mark;
    return 0;
}

void CZrBezier::ReversePoint() {
    if (points.size() < 2) return;
    // The first reversal records the front point's out handle, before the handles are swapped
    // below. Later reversals just exchange startIn and saved, so reversing twice restores startIn.
    if (savedFlag == 0) {
        saved = points.front().out;
        savedFlag = 1;
    }
    std::swap(startIn, saved);
    std::reverse(points.begin(), points.end());
    // Travelling backwards, the handle that led into an anchor now leads out of it.
    for (ZRBEZIERPOINT& p : points) std::swap(p.in, p.out);
}

void CZrBezier::RotatePoint(long index, int) {
    long n = GetSegmentCount();
    // Index 0 and indexes out of range leave the run alone. Otherwise the indexed point comes
    // first: A B C D with index 1 becomes B C D A.
    if (index <= 0 || index >= n) return;
    std::rotate(points.begin(), points.begin() + index, points.end());
}

// In the closed form the last point repeats the first. A B C A with index 2 loses its closing A,
// turns into C A B, and gets a new closing C.
void CZrBezier::SortPoint(long index, int closed) {
    long n = GetSegmentCount();
    if (index == 0) return;
    if (!closed) {
        RotatePoint(index, 0);
        return;
    }
    if (n < 2 || index < 0 || index >= n) return;
    // The real in handle of the start is kept in startIn, since the front point's own was
    // collapsed on to its anchor; it must be restored before that point moves inside the run.
    points.front().in = startIn;
    points.pop_back();
    // Index n - 1 names the closing point, which is the same place as the first, so no rotation is
    // needed.
    if (index < n - 1) std::rotate(points.begin(), points.begin() + index, points.end());
    ZRBEZIERPOINT& first = points.front();
    // The new start's in handle is saved here, and copied into the closing point, before the last
    // line collapses it.
    startIn = first.in;
    ZRBEZIERPOINT closing = first;
    closing.out = closing.anchor;
    points.push_back(closing);
    points.front().in = points.front().anchor;
}

uint64_t CZrArc::GetPoint(long index, ZRARCPOINT* r) const { return RecordAt(records, index, r); }

uint64_t CZrSpline::GetPoint(long index, ZRPOINT* p) const { return RecordAt(points, index, p); }
