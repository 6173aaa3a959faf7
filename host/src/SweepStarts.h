// The order of Clipper's sweep starts at one height, for a cut made on the
// polygons near a shape in place of one on the whole sheet. Clipper begins a
// bound at each bottom of a polygon and sorts these starts by height with an
// unstable sort, so starts at one height come in an order that depends on
// every polygon of the operation; where they meet, that order decides the
// points made. Not here: which polygons are near (BoxIndex.h).
#pragma once

#include <polyclipping/clipper.hpp>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace arthost {

/** The heights of the starts Clipper makes for closed polygons, in the
    order it makes them (a flat bottom or a repeated corner is one start). */
std::vector<ClipperLib::cInt> startHeights(const ClipperLib::Paths& polys);

/** For starts of these heights, in the order made, the place of each in
    the order Clipper's sort gives them. */
std::vector<size_t> sortedPlaces(const std::vector<ClipperLib::cInt>& heights);

/** The places sortedPlaces gives starts of these heights, sorted only when
    asked to order two starts at one height: starts of different heights
    come in the order of their heights whatever the sort does with ties. */
class StartPlaces {
  public:
    explicit StartPlaces(const std::vector<ClipperLib::cInt>& heights) : heights_(heights) {}
    /** Whether start `a` comes before start `b` (indexes in the order made). */
    bool before(size_t a, size_t b) const {
        return heights_[a] != heights_[b] ? heights_[b] < heights_[a] : place(a) < place(b);
    }
    size_t place(size_t i) const {
        if (sorted_.size() != heights_.size()) sorted_ = sortedPlaces(heights_);
        return sorted_[i];
    }

  private:
    const std::vector<ClipperLib::cInt>& heights_;
    mutable std::vector<size_t> sorted_;
};

/** For a cut on fewer polygons: `all` holds the heights of the starts of the
    larger operation in the order it makes them, `taken` the indexes into
    `all` of the starts the cut adds, in the order it adds them. The place of
    each taken start among the larger operation's sorted starts; empty when
    the cut `made` other starts than those. */
std::vector<size_t> placesAmong(const std::vector<ClipperLib::cInt>& all, const std::vector<size_t>& taken,
                                const std::vector<ClipperLib::cInt>& made);

/** A Clipper whose starts at one height come in the order they take in a
    larger operation (the whole sheet's), so that a cut on fewer polygons
    makes the larger one's points. `places` gets the heights of this
    operation's starts in the order made, but for the stand-ins', and gives
    each its place among the larger operation's sorted starts; it is asked
    only where two of them lie at one height, and an answer of another size
    keeps Clipper's own order. */
class LevelStartsClipper : public ClipperLib::Clipper {
  public:
    using Places = std::function<std::vector<size_t>(const std::vector<ClipperLib::cInt>&)>;
    explicit LevelStartsClipper(Places places) : places_(std::move(places)) {}
    /** Adds, after all other polygons, one that stands in for polygons left
        out (sweepStops): the larger operation lacks its starts, and they
        come after the others at their heights. */
    void addStandIn(const ClipperLib::Path& path, ClipperLib::PolyType type);

  protected:
    void Reset() override;

  private:
    Places places_;
    size_t standIns_ = 0;  // the starts last made, the stand-ins'
};

}  // namespace arthost
