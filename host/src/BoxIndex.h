// A grid of boxes over a sheet, for the pathfinder and the trap: which of the
// shapes so far have a box that meets a given box, so that a shape is clipped
// only against those. Boxes in Clipper units; the grid does no clipping.
#pragma once

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace arthost {

/** For tests: clip each shape against every other shape of the sheet, not
    only against those whose boxes meet its own, as the index's results must
    equal. Also on when ARTHOST_WHOLE_SHEET_CLIPPING is set to 1. */
void setWholeSheetClipping(bool on);
bool wholeSheetClipping();

/** The box of polygons (all zero for none). */
ClipperLib::IntRect boxOf(const ClipperLib::Paths& polys);

/** The box as tall as `b` and as wide as any sheet. */
inline ClipperLib::IntRect bandOf(ClipperLib::IntRect b) {
    b.left = -(ClipperLib::cInt(1) << 40);
    b.right = ClipperLib::cInt(1) << 40;
    return b;
}

/** The heights of the corners of polygons, ascending, each once. */
std::vector<ClipperLib::cInt> cornerHeights(const ClipperLib::Paths& polys);

/** Where Clipper stops its sweep decides how it rounds the crossing of two
    nearly parallel edges, and it stops at the height of every corner of every
    polygon in the operation. This thin polygon right of `right` has a corner
    at each of `heights` (ascending, each once) and meets nothing: in place of
    shapes left out of an operation it keeps the sweep's stops of the whole
    sheet. Empty for fewer than two heights. */
ClipperLib::Path sweepStops(const std::vector<ClipperLib::cInt>& heights, ClipperLib::cInt right);

/** Clipper begins a bound of the sweep at each bottom of a polygon (a corner
    or a flat run whose neighbours both lie higher on the page, at a larger
    y), and sorts these starts by height with an unstable sort: starts at one
    height come in an order that depends on every polygon in the operation,
    and where shapes meet, that order decides which edge lies left of which
    and so the points made. Whether two bottoms of the polygons, those within
    `top` to `bottom`, lie at one height. */
bool bottomsLevel(const std::vector<const ClipperLib::Paths*>& polys, ClipperLib::cInt top, ClipperLib::cInt bottom);

/** The heights, as closed ranges, where Clipper may find two edges of the
    polygons out of order and so round a crossing: the heights both edges
    span, for each two edges that come within two units of each other
    there. Only stops of the sweep within these ranges bear on the points
    made; the others may be left out. Sorted, each range apart from the next. */
std::vector<std::pair<ClipperLib::cInt, ClipperLib::cInt>> crossingHeights(
    const std::vector<const ClipperLib::Paths*>& polys);

/** Whether `y` lies in one of the ranges (as crossingHeights gives them). */
bool withinHeights(const std::vector<std::pair<ClipperLib::cInt, ClipperLib::cInt>>& ranges, ClipperLib::cInt y);

/** Whether two shapes overlap or touch. Where shapes meet, their edges run
    close or along each other, and Clipper rounds their crossings by where
    its sweep stops: only an operation on the whole sheet gives the results
    it gives there. */
bool inContact(const ClipperLib::Paths& a, const ClipperLib::Paths& b);

/** Whether two boxes meet; touching counts, as touching shapes join. */
inline bool boxesMeet(const ClipperLib::IntRect& a, const ClipperLib::IntRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

class BoxIndex {
  public:
    /** Cells sized for `extent` (the sheet's box) and about `count` boxes. */
    BoxIndex(const ClipperLib::IntRect& extent, size_t count);
    /** Adds the box as entry `id` (ids are the caller's, small and dense). */
    void add(size_t id, const ClipperLib::IntRect& box);
    /** Takes entry `id` out of its cells: a sheet whose parts are joined
        again and again would otherwise fill them with the dead. */
    void remove(size_t id);
    /** The ids added whose boxes meet `box`, each once, in increasing order;
        `alive` says which ids still count. */
    template <class Alive>
    std::vector<size_t> meeting(const ClipperLib::IntRect& box, Alive alive) const {
        std::vector<size_t> out;
        if (boxes_.empty()) return out;
        forCells(box, used_, [&](int64_t key) {
            auto it = cells_.find(key);
            if (it == cells_.end()) return;
            for (size_t id : it->second)
                if (boxesMeet(boxes_[id], box) && alive(id)) out.push_back(id);
        });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

  private:
    struct CellRange {
        int64_t x0, y0, x1, y1;
    };
    // The cells of the box within `within`: a search need not visit cells
    // that no box was ever added to (a band across the sheet would visit a
    // whole row of the grid's most cells).
    template <class F>
    void forCells(const ClipperLib::IntRect& box, const CellRange& within, F f) const {
        const CellRange c = cells(box);
        for (int64_t y = std::max(c.y0, within.y0); y <= std::min(c.y1, within.y1); ++y)
            for (int64_t x = std::max(c.x0, within.x0); x <= std::min(c.x1, within.x1); ++x) f(y * kRow + x);
    }
    CellRange cells(const ClipperLib::IntRect& box) const {
        return {cell(box.left, extent_.left), cell(box.top, extent_.top), cell(box.right, extent_.left),
                cell(box.bottom, extent_.top)};
    }
    int64_t cell(ClipperLib::cInt v, ClipperLib::cInt origin) const;

    static constexpr int64_t kRow = int64_t(1) << 32;
    static constexpr int64_t kCellsAcross = 1024;  // at most, either way
    static constexpr CellRange kAllCells{0, 0, kCellsAcross, kCellsAcross};
    ClipperLib::IntRect extent_;
    ClipperLib::cInt size_ = 1;
    std::vector<ClipperLib::IntRect> boxes_;
    CellRange used_{kCellsAcross, kCellsAcross, 0, 0};  // the cells any box was added to, as one range
    std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

}  // namespace arthost
