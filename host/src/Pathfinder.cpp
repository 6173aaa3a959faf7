// The pathfinder (unite, trim, merge) and offset-path operations on the selected
// shapes, with Clipper; trim also cuts open paths by the filled shapes above
// them. Curves are flattened to 0.05 pt before Clipper sees them (it works on
// integer polygons: 1/1000 pt units); results are polygons. Trim and merge
// cut each shape by the union of the shapes above it, kept in parts in a box
// index so that a shape meets only the parts near it.
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "ArtKinds.h"
#include "BoxIndex.h"
#include "ClipperShapes.h"
#include "CompoundStyle.h"
#include "HostImpl.h"
#include "SweepStarts.h"

namespace arthost {
namespace {

using namespace ClipperLib;
constexpr double kUnits = 1000.0;   // Clipper units per point
constexpr double kFlatness = 0.05;  // points

IntPoint toInt(const AIRealPoint& p) { return IntPoint(std::llround(p.h * kUnits), std::llround(p.v * kUnits)); }

void flattenSegment(const AIPathSegment& a, const AIPathSegment& b, Path& out) {
    const bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
    if (!straight) {
        const double hull = std::hypot(a.out.h - a.p.h, a.out.v - a.p.v) +
                            std::hypot(b.in.h - a.out.h, b.in.v - a.out.v) + std::hypot(b.p.h - b.in.h, b.p.v - b.in.v);
        const int n = std::clamp(static_cast<int>(std::sqrt(hull / kFlatness)), 2, 200);
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n, u = 1 - t;
            const double x = u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h;
            const double y = u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v;
            out.push_back(toInt({x, y}));
        }
    }
    out.push_back(toInt(b.p));
}

Path flatten(const ArtData& d, bool close) {
    Path out;
    const auto& s = d.segments();
    if (s.empty()) return out;
    out.push_back(toInt(s[0].p));
    for (size_t i = 1; i < s.size(); ++i) flattenSegment(s[i - 1], s[i], out);
    if (close && s.size() > 1) {
        flattenSegment(s.back(), s.front(), out);
        out.pop_back();  // the start again
    }
    return out;
}

// The area of a path or compound path, as its fill rule paints it.
Paths region(const ArtRecord* a) {
    Paths raw;
    if (a->d.type == kPathArt) raw.push_back(flatten(a->d, true));
    else
        for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
            if (c->d.alive && c->d.type == kPathArt) raw.push_back(flatten(c->d, true));
    Paths out;
    SimplifyPolygons(raw, out, paintedStyle(a).evenodd ? pftEvenOdd : pftNonZero);
    return out;
}

Paths clipOp(const Paths& subject, const Paths& clip, ClipType op) {
    Clipper c;
    c.AddPaths(subject, ptSubject, true);
    c.AddPaths(clip, ptClip, true);
    Paths out;
    c.Execute(op, out, pftNonZero, pftNonZero);
    return out;
}

// The sweep's stops within the box's height that polygons left out of an
// operation would make (`apart`: their corner heights, ascending); with
// `operation[0]` set, only those where two edges of the operation may cross.
Path stopsOfApart(const IntRect& box, const std::vector<const Paths*>& operation,
                  const std::vector<const std::vector<cInt>*>& apart, cInt right) {
    std::vector<cInt> heights{box.top, box.bottom};
    const bool onlyCrossings = !operation.empty() && operation.front();
    const std::vector<std::pair<cInt, cInt>> crossings =
        onlyCrossings ? crossingHeights(operation) : std::vector<std::pair<cInt, cInt>>{};
    for (const std::vector<cInt>* h : apart)
        for (auto at = std::lower_bound(h->begin(), h->end(), box.top); at != h->end() && *at <= box.bottom; ++at)
            if (!onlyCrossings || withinHeights(crossings, *at)) heights.push_back(*at);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    return sweepStops(heights, right);
}

// The places of a join's level starts, as the cut on the whole sheet orders
// them: the sweep must meet exactly the starts `taken` (indexes into
// `starts`), which take the places `sorted` gives them; where it meets
// others, `expected` turns false and no places are given.
LevelStartsClipper::Places takenPlaces(const std::vector<cInt>& starts, const std::vector<size_t>& taken,
                                       const StartPlaces& sorted, bool& expected) {
    return [&starts, &taken, &sorted, &expected](const std::vector<cInt>& made) {
        std::vector<size_t> places;
        expected = made.size() == taken.size();
        for (size_t k = 0; expected && k < made.size(); ++k) {
            expected = made[k] == starts[taken[k]];
            places.push_back(sorted.place(taken[k]));
        }
        return expected ? places : std::vector<size_t>{};
    };
}

// Whether two rings come within two units of each other: there the sweep
// meets both at once, and where and when a join begins either may depend on
// the other.
bool ringsClose(const Path& a, const Path& b) {
    // Only corners and edges within two units of both boxes can be that close.
    const IntRect ba = boxOf({a}), bb = boxOf({b});
    const IntRect both{std::max(ba.left, bb.left) - 2, std::max(ba.top, bb.top) - 2, std::min(ba.right, bb.right) + 2,
                       std::min(ba.bottom, bb.bottom) + 2};
    if (both.left > both.right || both.top > both.bottom) return false;
    const auto near = [&](const Path& points, const Path& ring) {
        std::vector<std::pair<IntPoint, IntPoint>> edges;
        for (size_t i = 0; i < ring.size(); ++i) {
            const IntPoint &u = ring[i], &v = ring[(i + 1) % ring.size()];
            if (boxesMeet({std::min(u.X, v.X), std::min(u.Y, v.Y), std::max(u.X, v.X), std::max(u.Y, v.Y)}, both))
                edges.push_back({u, v});
        }
        for (const IntPoint& p : points) {
            if (p.X < both.left || p.X > both.right || p.Y < both.top || p.Y > both.bottom) continue;
            for (const auto& [u, v] : edges) {
                const double dx = double(v.X - u.X), dy = double(v.Y - u.Y);
                const double px = double(p.X - u.X), py = double(p.Y - u.Y);
                const double length = dx * dx + dy * dy;
                const double t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0, 1.0) : 0.0;
                const double ex = px - t * dx, ey = py - t * dy;
                if (ex * ex + ey * ey <= 4.0) return true;
            }
        }
        return false;
    };
    return near(a, b) || near(b, a);
}

// The whole union of the regions joined so far, ring for ring and in the
// order the whole-sheet merge holds it (each region joined into all of it),
// made by joining each region with only the rings near it. Clipper lists a
// union's rings in the order it begins them, and begins a ring that meets
// nothing at its first start in the sweep; the rings a join splits off come
// last. So a ring apart from the region comes back as a join of it alone
// gives it (settle), and takes its place by where its first start falls
// among all the sweep's starts (SweepStarts.h); those that start within the
// heights of the join are stood in for by a small triangle each, right of
// the sheet, whose start takes the ring's place, so that the join puts them
// among its own rings; one more triangle above the join marks where the
// rings that start above it go. Where rings apart come close to others, or
// the join's starts are not the ones expected, the region is joined into all
// the rings instead.
class WholeUnion {
  public:
    WholeUnion(const IntRect& sheet, size_t shapes) : sheet_(sheet), shapes_(shapes), index_(sheet, shapes) {}
    size_t size() const { return order_.size(); }
    const Paths& rings(size_t id) const { return rings_[id].rings; }
    const std::vector<cInt>& heights(size_t id) const { return rings_[id].heights; }

    // The rings whose boxes meet `box`, in the union's order.
    std::vector<size_t> meeting(const IntRect& box) const {
        std::vector<size_t> out = index_.meeting(box, [&](size_t i) { return alive_[i]; });
        std::sort(out.begin(), out.end(), [&](size_t a, size_t b) { return rank_[a] < rank_[b]; });
        return out;
    }
    // The same in the order of their ids.
    std::vector<size_t> meetingById(const IntRect& box) const {
        return index_.meeting(box, [&](size_t i) { return alive_[i]; });
    }

    // All rings, in order.
    Paths all() const {
        Paths out;
        out.reserve(order_.size());
        for (size_t id : order_) out.push_back(rings_[id].rings.front());
        return out;
    }

    // What the region leaves uncovered by the union, as the cut on the whole
    // sheet gives it: cut by the rings near it, its starts and theirs in the
    // whole cut's order. The rings apart make no points in a cut; where one
    // comes close to a near ring, the region is cut by all the rings.
    Paths cut(const Paths& region) const {
        const IntRect box = boxOf(region);
        const std::vector<size_t> near = meeting(widened(box));
        const Marks isNear(marks_, near);
        for (size_t id : near)
            for (size_t other : rings_[id].closeTo)
                if (!isNear[other]) return clipOp(region, all(), ctDifference);
        std::vector<cInt> starts = startHeights(region);
        std::vector<size_t> taken(starts.size());
        for (size_t k = 0; k < taken.size(); ++k) taken[k] = k;
        std::vector<size_t> from(order_.size());  // by place in order_
        for (size_t id : order_) {
            from[rank_[id]] = starts.size();
            starts.insert(starts.end(), rings_[id].starts.begin(), rings_[id].starts.end());
        }
        for (size_t id : near)
            for (size_t k = 0; k < rings_[id].starts.size(); ++k) taken.push_back(from[rank_[id]] + k);
        const StartPlaces sorted(starts);
        bool expected = true;
        LevelStartsClipper c(takenPlaces(starts, taken, sorted, expected));
        c.AddPaths(region, ptSubject, true);
        std::vector<const Paths*> operation{&region};
        for (size_t id : near) {
            c.AddPaths(rings_[id].rings, ptClip, true);
            operation.push_back(&rings_[id].rings);
        }
        std::vector<const std::vector<cInt>*> apart;
        for (size_t id : meetingById(bandOf(box)))
            if (!isNear[id]) apart.push_back(&rings_[id].heights);
        const Path stops = stopsOfApart(box, operation, apart, std::max(sheet_.right, box.right));
        if (!stops.empty()) c.addStandIn(stops, ptClip);
        Paths left;
        c.Execute(ctDifference, left, pftNonZero, pftNonZero);
        return expected ? left : clipOp(region, all(), ctDifference);
    }

    void join(const Paths& region) {
        // The starts of the whole-sheet join, in the order it makes them:
        // the rings', then the region's; and each ring's first in the sweep.
        std::vector<cInt> starts;
        std::vector<size_t> from(order_.size());  // by place in order_
        for (size_t id : order_) {
            from[rank_[id]] = starts.size();
            starts.insert(starts.end(), rings_[id].starts.begin(), rings_[id].starts.end());
        }
        const size_t regionFrom = starts.size();
        const std::vector<cInt> regionStarts = startHeights(region);
        starts.insert(starts.end(), regionStarts.begin(), regionStarts.end());
        // Sorted only where starts at one height must be ordered.
        const StartPlaces sorted(starts);
        std::vector<size_t> first(order_.size());  // in `starts`, by place in order_
        for (size_t id : order_) {
            const Ring& r = rings_[id];
            if (r.starts.empty()) return joinIntoAll(region);
            size_t at = from[rank_[id]];
            for (size_t k = 1; k < r.starts.size(); ++k)
                if (sorted.before(from[rank_[id]] + k, at)) at = from[rank_[id]] + k;
            first[rank_[id]] = at;
        }
        const auto sweepOrder = [&](size_t a, size_t b) { return sorted.before(first[rank_[a]], first[rank_[b]]); };
        // Mostly the rings keep their order from one join to the next.
        const auto sortInSweepOrder = [&](std::vector<size_t>& ids) {
            if (!std::is_sorted(ids.begin(), ids.end(), sweepOrder)) std::sort(ids.begin(), ids.end(), sweepOrder);
        };
        // Whether a ring's starts, from `at` in `starts`, come in `order` in this sweep.
        const auto inOrder = [&](const std::vector<size_t>& order, size_t at) {
            for (size_t k = 1; k < order.size(); ++k)
                if (!sorted.before(at + order[k - 1], at + order[k])) return false;
            return true;
        };
        // The rings apart as this join gives them back, kept aside until it is
        // sure that the join on near rings stands for the whole one.
        struct Settled {
            size_t id;
            Path ring;
            std::vector<size_t> startOrder;
        };
        std::vector<Settled> settledApart;
        const auto settleApart = [&](size_t id) {
            const Ring& r = rings_[id];
            if (!r.closeTo.empty()) return false;
            if (r.settled && r.starts.size() == 1) return true;
            if (r.settled && inOrder(r.startOrder, from[rank_[id]])) return true;
            std::vector<size_t> order(r.starts.size());
            for (size_t k = 0; k < order.size(); ++k) order[k] = k;
            std::sort(order.begin(), order.end(),
                      [&](size_t a, size_t b) { return sorted.before(from[rank_[id]] + a, from[rank_[id]] + b); });
            // Only the order of its own starts bears on the ring alone.
            std::vector<size_t> places(r.starts.size());
            for (size_t k = 0; k < order.size(); ++k) places[order[k]] = k;
            Path again;
            if (!settle(r, places, again)) return false;
            settledApart.push_back({id, std::move(again), std::move(order)});
            return true;
        };
        const auto keepSettled = [&] {
            for (Settled& s : settledApart) {
                Ring& r = rings_[s.id];
                r.rings.front().swap(s.ring);
                r.starts = startHeights(r.rings);  // they are made from another corner now
                r.startOrder = std::move(s.startOrder);
                r.settled = true;
            }
        };
        if (region.empty()) {
            for (size_t id : order_)
                if (!rings_[id].closeTo.empty()) return joinIntoAll(region);
            for (size_t id : order_)
                if (!settleApart(id)) return joinIntoAll(region);
            keepSettled();
            sortInSweepOrder(order_);
            rerank();
            return;
        }

        const IntRect box = boxOf(region);
        const std::vector<size_t> near = meeting(widened(box));
        cInt top = box.top, bottom = box.bottom;
        const Marks isNear(marks_, near);
        for (size_t id : near) {
            top = std::min(top, rings_[id].box.top);
            bottom = std::max(bottom, rings_[id].box.bottom);
        }
        // The rings apart: those that start below the join, within it, above it.
        std::vector<size_t> below, within, above;
        for (size_t id : order_) {
            if (isNear[id]) continue;
            const cInt y = rings_[id].box.bottom;  // a ring's first start is its lowest corner
            (y > bottom ? below : y < top ? above : within).push_back(id);
        }
        for (size_t id : order_)
            if (!isNear[id] && !rings_[id].closeTo.empty()) return joinIntoAll(region);
        for (const std::vector<size_t>* apart : {&below, &within, &above})
            for (size_t id : *apart)
                if (!settleApart(id)) return joinIntoAll(region);
        sortInSweepOrder(below);
        sortInSweepOrder(above);

        // The join's starts in the order it makes them, as indexes into `starts`.
        std::vector<size_t> taken;
        for (size_t id : near)
            for (size_t k = 0; k < rings_[id].starts.size(); ++k) taken.push_back(from[rank_[id]] + k);
        for (size_t k = 0; k < regionStarts.size(); ++k) taken.push_back(regionFrom + k);
        for (size_t id : within) {
            if (rings_[id].heights.size() < 2) return joinIntoAll(region);
            taken.push_back(first[rank_[id]]);
        }
        bool expected = true;
        LevelStartsClipper c(takenPlaces(starts, taken, sorted, expected));
        std::vector<const Paths*> operation{&region};
        for (size_t id : near) {
            c.AddPaths(rings_[id].rings, ptSubject, true);
            operation.push_back(&rings_[id].rings);
        }
        c.AddPaths(region, ptClip, true);
        const cInt aboveMark = sheet_.right + 150, firstMark = sheet_.right + 200;
        for (size_t k = 0; k < within.size(); ++k) {
            const Ring& r = rings_[within[k]];
            const cInt x = firstMark + 4 * cInt(k), low = r.box.bottom, high = r.heights[r.heights.size() - 2];
            c.AddPath({IntPoint(x, low), IntPoint(x + 1, high), IntPoint(x - 1, high)}, ptSubject, true);
        }
        std::vector<const std::vector<cInt>*> apart;
        for (size_t id : index_.meeting(bandOf(box), [&](size_t i) { return alive_[i]; }))
            if (!isNear[id]) apart.push_back(&rings_[id].heights);
        const Path stops = stopsOfApart(box, operation, apart, std::max(sheet_.right, box.right));
        if (!stops.empty()) c.addStandIn(stops, ptSubject);
        c.addStandIn({IntPoint(aboveMark, top - 1), IntPoint(aboveMark + 1, top - 2), IntPoint(aboveMark - 1, top - 2)},
                     ptSubject);
        Paths joined;
        c.Execute(ctUnion, joined, pftNonZero, pftNonZero);
        if (!expected) return joinIntoAll(region);

        std::vector<size_t> order = below;
        std::vector<Path> made;
        std::vector<size_t> madeAt;  // where each made ring goes in `order`
        size_t marks = 0;
        bool aboveSeen = false;
        for (Path& ring : joined) {
            const cInt x = ring.front().X;
            if (x <= sheet_.right) {
                madeAt.push_back(order.size());
                order.push_back(0);
                made.push_back(std::move(ring));
            } else if (x >= firstMark - 1) {
                const size_t k = static_cast<size_t>(x - firstMark + 1) / 4;
                if (k >= within.size()) return joinIntoAll(region);
                order.push_back(within[k]);
                ++marks;
            } else if (x >= aboveMark - 1 && x <= aboveMark + 1) {
                order.insert(order.end(), above.begin(), above.end());
                aboveSeen = true;
            }
        }
        if (marks != within.size() || !aboveSeen) return joinIntoAll(region);
        keepSettled();
        for (size_t id : near) retire(id);
        for (size_t k = 0; k < made.size(); ++k) order[madeAt[k]] = addRing(std::move(made[k]));
        order_.swap(order);
        rerank();
    }

  private:
    struct Ring {
        Paths rings;                // the one ring, as a cut takes it
        std::vector<cInt> heights;  // of its corners, ascending
        std::vector<cInt> starts;   // heights of the sweep's starts on it, in the order made
        IntRect box;
        bool settled = false;            // as a join that meets it nowhere gives it back
        std::vector<size_t> startOrder;  // of its starts, in the sweep that settled it
        std::vector<size_t> closeTo;     // the rings it comes close to (ringsClose)
    };

    static IntRect widened(IntRect b) { return {b.left - 2, b.top - 2, b.right + 2, b.bottom + 2}; }

    // The rings of `ids` marked for as long as it lives, in one mark per ring
    // ever made: those outnumber the live rings many times over, and a fresh
    // vector of them for each join and cut would grow with all of them.
    class Marks {
      public:
        Marks(std::vector<char>& marks, const std::vector<size_t>& ids) : marks_(marks), ids_(ids) {
            for (size_t id : ids_) marks_[id] = 1;
        }
        ~Marks() {
            for (size_t id : ids_) marks_[id] = 0;
        }
        Marks(const Marks&) = delete;
        Marks& operator=(const Marks&) = delete;
        bool operator[](size_t id) const { return marks_[id] != 0; }

      private:
        std::vector<char>& marks_;
        const std::vector<size_t>& ids_;
    };

    // The ring as a join that meets it nowhere gives it: a join begins a
    // ring at another corner than the one where the join that made it began
    // it. Its starts come in the order `places` gives; a hole is joined
    // within a square, as within its outline. False where the join makes
    // other starts or rings than expected.
    static bool settle(const Ring& r, const std::vector<size_t>& places, Path& out) {
        bool expected = true;
        LevelStartsClipper c([&](const std::vector<cInt>& made) {
            expected = made == r.starts;
            return expected ? places : std::vector<size_t>{};
        });
        c.AddPaths(r.rings, ptSubject, true);
        const bool hole = !Orientation(r.rings.front());
        const IntRect& b = r.box;
        if (hole)
            c.addStandIn({IntPoint(b.left - 10, b.top - 10), IntPoint(b.right + 10, b.top - 10),
                          IntPoint(b.right + 10, b.bottom + 10), IntPoint(b.left - 10, b.bottom + 10)},
                         ptSubject);
        Paths made;
        c.Execute(ctUnion, made, pftNonZero, pftNonZero);
        if (!expected || made.size() != (hole ? 2u : 1u)) return false;
        for (Path& ring : made)
            if (!hole || (ring.front().X >= b.left && ring.front().X <= b.right)) {
                out.swap(ring);
                return out.size() == r.rings.front().size();
            }
        return false;
    }

    // The join on all the rings, as the whole-sheet merge makes it.
    void joinIntoAll(const Paths& region) {
        const Paths grown = clipOp(all(), region, ctUnion);
        // A ring that comes back as it was keeps what is known of it.
        const auto hashOf = [](const Path& ring) {
            size_t h = ring.size();
            for (const IntPoint& p : ring) h = h * 1000003u ^ std::hash<cInt>()(p.X) ^ (std::hash<cInt>()(p.Y) << 1);
            return h;
        };
        std::unordered_multimap<size_t, size_t> byHash;
        for (size_t id : order_) byHash.emplace(hashOf(rings_[id].rings.front()), id);
        constexpr size_t kNew = static_cast<size_t>(-1);
        std::vector<char> kept(rings_.size(), 0);
        std::vector<size_t> order;
        order.reserve(grown.size());
        for (const Path& ring : grown) {
            size_t found = kNew;
            const auto [from, to] = byHash.equal_range(hashOf(ring));
            for (auto it = from; it != to && found == kNew; ++it)
                if (!kept[it->second] && rings_[it->second].rings.front() == ring) found = it->second;
            if (found != kNew) kept[found] = 1;
            order.push_back(found);
        }
        for (size_t id : order_)
            if (!kept[id]) retire(id);
        for (size_t k = 0; k < grown.size(); ++k)
            if (order[k] == kNew) order[k] = addRing(grown[k]);
        order_.swap(order);
        rerank();
    }

    size_t addRing(Path ring) {
        Ring r{{std::move(ring)}, {}, {}, {}, false, {}, {}};
        r.heights = cornerHeights(r.rings);
        r.starts = startHeights(r.rings);
        r.box = boxOf(r.rings);
        const size_t id = rings_.size();
        for (size_t other : meetingById(widened(r.box)))
            if (ringsClose(r.rings.front(), rings_[other].rings.front())) {
                r.closeTo.push_back(other);
                rings_[other].closeTo.push_back(id);
            }
        index_.add(id, r.box);
        rings_.push_back(std::move(r));
        alive_.push_back(true);
        marks_.push_back(0);
        return id;
    }

    void retire(size_t id) {
        alive_[id] = false;
        index_.remove(id);
        for (size_t other : rings_[id].closeTo) {
            std::vector<size_t>& back = rings_[other].closeTo;
            back.erase(std::remove(back.begin(), back.end(), id), back.end());
        }
        rings_[id] = Ring{};
    }

    void rerank() {
        rank_.resize(rings_.size());
        for (size_t i = 0; i < order_.size(); ++i) rank_[order_[i]] = i;
    }

    IntRect sheet_;
    size_t shapes_;
    std::vector<Ring> rings_;
    std::vector<bool> alive_;
    std::vector<size_t> order_;        // the live rings' ids, in the union's order
    std::vector<size_t> rank_;         // each live ring's place in order_
    mutable std::vector<char> marks_;  // for Marks, one per ring ever made
    BoxIndex index_;
};

// The union of the filled shapes above the one at hand, as its separate
// rings (outlines and holes: the parts), each in the box index. A hole lies
// within its outline's box, so a box that meets a hole meets its outline too.
// A shape is cut by, and joins, only the parts whose boxes meet its box: the
// other parts are the same polygons either way, as Clipper never joins them,
// and those level with the shape are stood in for by their corner heights
// (sweepStops), so that Clipper rounds as with all of them. Where a shape
// overlaps or touches the parts near it and has a bottom level with one of
// theirs (startsLevel), the order of the sweep's starts, and so the points,
// depend on every polygon in the operation and on the order of the rings of
// the whole union, which joins on near parts do not keep. Such a shape is cut
// by, and joins, the whole union made as the whole-sheet merge makes it (the
// shapes before it joined into it one by one), and its rings become the
// parts. A join on near parts also rounds a crossing otherwise now and then,
// so from that shape on every shape joins the whole union; a sheet with no
// such shape keeps the near joins.
class CoveredArea {
  public:
    CoveredArea(const IntRect& sheet, size_t shapes, bool whole)
        : whole_(whole), sheet_(sheet), index_(sheet, shapes), union_(sheet, shapes) {}
    bool empty() const { return partsAreWholeUnion_ ? union_.size() == 0 : live_ == 0; }

    // The parts that may meet `box`, in the order a cut takes them, and the
    // stand-in of those level with it; with the other polygons of the
    // operation (`with`), the stand-in stops only where Clipper may round a
    // crossing.
    Paths near(const IntRect& box, const Paths* with = nullptr) const {
        if (whole_) return parts_.empty() ? Paths{} : parts_.front().rings;
        Paths out;
        std::vector<size_t> meeting = meetingParts(box);
        for (size_t id : meeting) out.insert(out.end(), partRings(id).begin(), partRings(id).end());
        const Path stops = levelStops(box, meeting, with);
        if (!stops.empty()) out.push_back(stops);
        return out;
    }

    // Whether the region must be cut by, and join, the whole union: it
    // overlaps or touches the parts near it, and a bottom of it or of them
    // lies level with another.
    bool startsLevel(const Paths& region) const {
        if (whole_ || region.empty()) return false;
        const IntRect box = boxOf(region);
        std::vector<const Paths*> polys{&region};
        Paths nearby;
        for (size_t id : meetingParts(box)) {
            polys.push_back(&partRings(id));
            nearby.insert(nearby.end(), partRings(id).begin(), partRings(id).end());
        }
        return !nearby.empty() && bottomsLevel(polys, box.top, box.bottom) && inContact(region, nearby);
    }

    // What the region leaves uncovered; with `wholeUnion` cut by the whole union.
    Paths uncovered(const Paths& region, bool wholeUnion) {
        if (whole_ || !wholeUnion) return clipOp(region, near(boxOf(region), &region), ctDifference);
        return upToDateUnion().cut(region);
    }

    // Joins the region into the parts near it; with `wholeUnion` into the
    // whole union, whose rings become the parts. `region` must outlive this.
    void add(const Paths& region, bool wholeUnion = false) {
        if (whole_) {
            if (parts_.empty()) parts_.emplace_back();
            Paths grown = clipOp(parts_.front().rings, region, ctUnion);
            parts_.front().rings.swap(grown);
            live_ = parts_.front().rings.empty() ? 0 : 1;
            return;
        }
        joined_.push_back(&region);
        // Joins on near parts make other points now and then than the join
        // on the whole union: once a shape has needed the whole union, the
        // parts stay its rings.
        if (wholeUnion || partsAreWholeUnion_) {
            partsAreWholeUnion_ = true;
            upToDateUnion();
            return;
        }
        if (region.empty()) return;
        const IntRect box = boxOf(region);
        const std::vector<size_t> meeting = meetingParts(box);
        const Path stops = levelStops(box, meeting, &region);
        Clipper c;
        for (size_t id : meeting) c.AddPaths(parts_[id].rings, ptSubject, true);
        if (!stops.empty()) c.AddPath(stops, ptSubject, true);
        c.AddPaths(region, ptClip, true);
        Paths joined;
        c.Execute(ctUnion, joined, pftNonZero, pftNonZero);
        for (size_t id : meeting) retire(id);
        for (Path& ring : joined) {
            if (!stops.empty() && ring.front().X > sheet_.right) continue;
            addPart(std::move(ring));
        }
    }

  private:
    struct Part {
        Paths rings;
        std::vector<cInt> heights;  // of its corners, for sweepStops
    };

    // The whole union as the whole-sheet merge holds it: the shapes joined
    // since it was last asked for, joined into it one at a time, as there
    // (empty ones too: a join on nothing new still rewrites the rings).
    const WholeUnion& upToDateUnion() {
        for (; folded_ < joined_.size(); ++folded_) union_.join(*joined_[folded_]);
        return union_;
    }

    void addPart(Path ring) {
        Part part{{std::move(ring)}, {}};
        part.heights = cornerHeights(part.rings);
        const size_t id = parts_.size();
        index_.add(id, boxOf(part.rings));
        parts_.push_back(std::move(part));
        alive_.push_back(true);
        ++live_;
    }

    void retire(size_t id) {
        alive_[id] = false;
        --live_;
        index_.remove(id);
        parts_[id] = Part{};
    }

    // The parts: the near joins' until a shape needs the whole union, from
    // then on the whole union's rings.
    const Paths& partRings(size_t id) const { return partsAreWholeUnion_ ? union_.rings(id) : parts_[id].rings; }
    const std::vector<cInt>& partHeights(size_t id) const {
        return partsAreWholeUnion_ ? union_.heights(id) : parts_[id].heights;
    }
    // The parts whose boxes meet `box`: the near joins' oldest first, the
    // whole union's in its order.
    std::vector<size_t> meetingParts(const IntRect& box) const {
        if (partsAreWholeUnion_) return union_.meeting(box);
        return index_.meeting(box, [&](size_t i) { return alive_[i]; });
    }
    std::vector<size_t> meetingPartsById(const IntRect& box) const {
        if (partsAreWholeUnion_) return union_.meetingById(box);
        return index_.meeting(box, [&](size_t i) { return alive_[i]; });
    }

    // The sweep's stops within the box's height that the parts level with it
    // but apart from it (not in `meeting`) would make; with `with`, only
    // those where two edges of it and of the meeting parts may cross.
    Path levelStops(const IntRect& box, const std::vector<size_t>& meeting, const Paths* with = nullptr) const {
        std::vector<const Paths*> operation{with};
        for (size_t id : meeting) operation.push_back(&partRings(id));
        std::vector<size_t> taken = meeting;
        std::sort(taken.begin(), taken.end());
        std::vector<const std::vector<cInt>*> apart;
        for (size_t id : meetingPartsById(bandOf(box)))
            if (!std::binary_search(taken.begin(), taken.end(), id)) apart.push_back(&partHeights(id));
        return stopsOfApart(box, operation, apart, std::max(sheet_.right, box.right));
    }

    bool whole_;
    IntRect sheet_;
    std::vector<Part> parts_;
    std::vector<bool> alive_;
    size_t live_ = 0;
    BoxIndex index_;
    WholeUnion union_;                  // up to joined_[folded_]
    std::vector<const Paths*> joined_;  // every region joined, in order
    size_t folded_ = 0;
    bool partsAreWholeUnion_ = false;
};

bool paintedShape(const ArtRecord* a) { return a->d.type == kPathArt || a->d.type == kCompoundPathArt; }

struct Piece {
    const ArtRecord* art;
    Paths clip;  // empty with `clipped` off: no clipping
    bool clipped = false;
};

// Shapes inside `a`, top-down, each with the area its clipping groups leave it.
void collect(const ArtRecord* a, const Paths& clip, bool clipped, std::vector<Piece>& out) {
    if (!a->d.alive || (a->d.attrs & kArtHidden)) return;
    if (a->d.type == kGroupArt) {
        Paths inner = clip;
        bool innerClipped = clipped;
        if (a->d.clipped) {
            Paths mask;
            for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
                if (c->d.alive && paintedShape(c) && paintedStyle(c).clip) {
                    Paths r = region(c);
                    mask.insert(mask.end(), r.begin(), r.end());
                }
            SimplifyPolygons(mask, pftNonZero);
            inner = innerClipped ? clipOp(inner, mask, ctIntersection) : mask;
            innerClipped = true;
        }
        for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next) collect(c, inner, innerClipped, out);
        return;
    }
    if (paintedShape(a) && !paintedStyle(a).clip) out.push_back({a, clip, clipped});
}

AIRealPoint toReal(const IntPoint& p) { return {p.X / kUnits, p.Y / kUnits}; }

ArtRecord* pathOf(Document& doc, const Path& poly, bool closed, const AIPathStyle& style) {
    ArtRecord* p = doc.newArt(kPathArt);
    for (const IntPoint& q : poly) {
        const AIRealPoint r = toReal(q);
        p->d.segmentsForWrite().edit().push_back({r, r, r, 1});
    }
    p->d.closed = closed;
    p->d.style = style;
    return p;
}

// A contour thinner than the flattening: what is left where two flattenings
// of one curve meet (shapes joined along a curve), not a shape of its own.
bool sliver(const Path& p) {
    double perimeter = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const IntPoint &a = p[i], &b = p[(i + 1) % p.size()];
        perimeter += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    }
    return perimeter <= 0 || 2 * std::fabs(Area(p)) / perimeter < kFlatness * kUnits;
}

// Polygons as paths: an outline with holes becomes a compound path; with
// `dropSlivers` contours thinner than the flattening are left out.
void placeRegion(Document& doc, const Paths& polys, const AIPathStyle& style, ArtRecord* into,
                 bool dropSlivers = false) {
    Clipper c;
    c.AddPaths(polys, ptSubject, true);
    PolyTree tree;
    c.Execute(ctUnion, tree, pftNonZero, pftNonZero);
    for (PolyNode* n = tree.GetFirst(); n; n = n->GetNext()) {
        if (n->IsHole() || (dropSlivers && sliver(n->Contour))) continue;
        std::vector<PolyNode*> holes;
        for (PolyNode* h : n->Childs)
            if (!dropSlivers || !sliver(h->Contour)) holes.push_back(h);
        if (holes.empty()) {
            doc.placeArt(pathOf(doc, n->Contour, true, style), kPlaceInsideOnBottom, into);
            continue;
        }
        ArtRecord* compound = doc.newArt(kCompoundPathArt);
        doc.placeArt(compound, kPlaceInsideOnBottom, into);
        doc.placeArt(pathOf(doc, n->Contour, true, style), kPlaceInsideOnBottom, compound);
        for (PolyNode* h : holes) doc.placeArt(pathOf(doc, h->Contour, true, style), kPlaceInsideOnBottom, compound);
    }
}

// Whether art holds locked or hidden members, which no operation may take.
bool holdsUntouchable(const ArtRecord* a) {
    for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
        if ((c->d.attrs & (kArtHidden | kArtLocked)) || holdsUntouchable(c)) return true;
    return false;
}

// Selected as a whole, and so taken as one object.
bool takenWhole(Document& doc, const ArtRecord* a) { return doc.isFullySelected(a) && !holdsUntouchable(a); }

// The selected art whose parent is not selected as a whole, top-down.
std::vector<ArtRecord*> selectedObjects(Document& doc) {
    std::vector<ArtRecord*> out;
    // Each group is asked once: asking again for every member walks the group again.
    std::unordered_map<const ArtRecord*, bool> whole;
    auto groupTakenWhole = [&](ArtRecord* p) {
        auto [at, added] = whole.try_emplace(p, false);
        if (added) at->second = takenWhole(doc, p);
        return at->second;
    };
    for (ArtRecord* a : doc.selectedArt()) {
        if (!a->d.parent) continue;
        bool inside = false;
        for (ArtRecord* p = a->d.parent; p && p->d.parent; p = p->d.parent)
            if (groupTakenWhole(p)) inside = true;
        if (!inside && (takenWhole(doc, a) || a->d.type == kPathArt)) out.push_back(a);
    }
    return out;
}

std::string colourKey(const AIPathStyle& s) {
    const AIColor& c = s.fill.color;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d %.6g %.6g %.6g %.6g %p", c.kind, c.c.f.cyan, c.c.f.magenta, c.c.f.yellow,
                  c.c.f.black, reinterpret_cast<const void*>(c.c.c.color));
    return buf;
}

}  // namespace

Path flattenedOutline(const ArtData& d, bool close) { return flatten(d, close); }
void placePolygons(Document& doc, const Paths& polys, const AIPathStyle& style, ArtRecord* into) {
    placeRegion(doc, polys, style, into);
}

int pathfinder(Document& doc, int kind, const OperationProgress& progress) {
    if (kind != 0 && kind != 7 && kind != 8) return kSPUnimplementedError;
    std::vector<ArtRecord*> objects = selectedObjects(doc);
    if (objects.empty()) return kNoErr;
    std::vector<Piece> pieces;
    for (ArtRecord* o : objects) collect(o, {}, false, pieces);
    ArtRecord* top = objects.front();
    ArtRecord* result = doc.newArt(kGroupArt);
    if (!doc.placeArt(result, kPlaceAbove, top)) return kBadParameterErr;
    if (kind == 0) {
        Paths all;
        for (const Piece& p : pieces) {
            Paths r = region(p.art);
            if (p.clipped) r = clipOp(r, p.clip, ctIntersection);
            all.insert(all.end(), r.begin(), r.end());
        }
        if (!pieces.empty()) placeRegion(doc, all, paintedStyle(pieces.front().art), result);
    } else {
        // Top-down: each filled shape keeps what the shapes above leave of it.
        // Trim cuts an open path by the filled shapes above it; the pieces stay open paths.
        auto cutAsLine = [kind](const ArtData& d, const AIPathStyle& painted) {
            return kind == 7 && d.type == kPathArt && !d.closed && (painted.fillPaint || painted.strokePaint);
        };
        std::vector<Paths> regions(pieces.size());
        bool anyRegion = false;
        IntRect sheet{0, 0, 0, 0};
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            const AIPathStyle& painted = paintedStyle(p.art);
            if (cutAsLine(p.art->d, painted) || !painted.fillPaint) continue;
            regions[i] = region(p.art);
            if (p.clipped) regions[i] = clipOp(regions[i], p.clip, ctIntersection);
            if (regions[i].empty()) continue;
            const IntRect b = boxOf(regions[i]);
            sheet = anyRegion ? IntRect{std::min(sheet.left, b.left), std::min(sheet.top, b.top),
                                        std::max(sheet.right, b.right), std::max(sheet.bottom, b.bottom)}
                              : b;
            anyRegion = true;
        }
        CoveredArea covered(sheet, pieces.size(), wholeSheetClipping());
        std::vector<std::pair<std::string, std::pair<AIPathStyle, Paths>>> byColour;
        std::unordered_map<std::string, size_t> colourAt;  // where each key's entry is in byColour
        // Each shape is cut by all above it: the long part, and where a Cancel stops it.
        const auto stopped = [&](size_t done) {
            if (!progress || !progress(done, pieces.size())) return false;
            doc.disposeArt(result);
            return true;
        };
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (stopped(i)) return kNoErr;
            const Piece& p = pieces[i];
            const ArtData& d = p.art->d;
            const AIPathStyle& painted = paintedStyle(p.art);
            if (cutAsLine(d, painted)) {
                Paths open{flatten(d, false)};
                if (p.clipped) {
                    Clipper c;
                    c.AddPaths(open, ptSubject, false);
                    c.AddPaths(p.clip, ptClip, true);
                    PolyTree tree;
                    c.Execute(ctIntersection, tree, pftNonZero, pftNonZero);
                    OpenPathsFromPolyTree(tree, open);
                }
                Clipper cut;
                cut.AddPaths(open, ptSubject, false);
                cut.AddPaths(covered.near(boxOf(open)), ptClip, true);
                PolyTree left;
                cut.Execute(ctDifference, left, pftNonZero, pftNonZero);
                OpenPathsFromPolyTree(left, open);
                for (const Path& o : open) doc.placeArt(pathOf(doc, o, false, painted), kPlaceInsideOnBottom, result);
                continue;
            }
            if (painted.fillPaint) {
                const Paths& r = regions[i];
                const bool levelStarts = covered.startsLevel(r);
                Paths visible = covered.empty() ? r : covered.uncovered(r, levelStarts);
                covered.add(r, levelStarts);
                AIPathStyle style = painted;
                style.strokePaint = false;
                style.stroke.color.kind = kNoneColor;
                style.evenodd = false;
                // Trim keeps every shape apart; merge joins shapes of one colour.
                const std::string key = kind == 7 ? std::to_string(byColour.size()) : colourKey(style);
                auto [at, added] = colourAt.try_emplace(key, byColour.size());
                if (added) byColour.push_back({key, {style, visible}});
                else
                    byColour[at->second].second.second.insert(byColour[at->second].second.second.end(), visible.begin(),
                                                              visible.end());
            } else if (painted.strokePaint) {
                // A stroked line keeps the part its clipping leaves.
                std::vector<const ArtData*> parts;
                if (d.type == kPathArt) parts.push_back(&d);
                for (const ArtRecord* c = p.art->d.firstChild(); c; c = c->d.next)
                    if (c->d.alive && c->d.type == kPathArt) parts.push_back(&c->d);
                for (const ArtData* part : parts) {
                    Path line = flatten(*part, false);
                    if (part->closed && !line.empty()) {
                        Path closedLine = flatten(*part, true);
                        closedLine.push_back(closedLine.front());
                        line = closedLine;
                    }
                    if (!p.clipped) {
                        doc.placeArt(pathOf(doc, line, false, painted), kPlaceInsideOnBottom, result);
                        continue;
                    }
                    Clipper c;
                    c.AddPath(line, ptSubject, false);
                    c.AddPaths(p.clip, ptClip, true);
                    PolyTree tree;
                    c.Execute(ctIntersection, tree, pftNonZero, pftNonZero);
                    Paths open;
                    OpenPathsFromPolyTree(tree, open);
                    for (const Path& o : open) {
                        // A whole closed line that the clip leaves untouched stays closed.
                        const bool whole = part->closed && o.size() > 2 && o.front() == o.back();
                        Path q = o;
                        if (whole) q.pop_back();
                        doc.placeArt(pathOf(doc, q, whole, painted), kPlaceInsideOnBottom, result);
                    }
                }
            }
        }
        if (stopped(pieces.size())) return kNoErr;
        // Merge leaves no slivers where the shapes it joins met along a curve.
        for (auto& [key, entry] : byColour) placeRegion(doc, entry.second, entry.first, result, kind == 8);
    }
    for (ArtRecord* o : objects) doc.disposeArt(o);
    doc.setSelected(result, true);
    doc.modified = true;
    doc.selectionChanged();
    return kNoErr;
}

int offsetSelection(Document& doc, double distance, int join, double miterLimit) {
    std::vector<ArtRecord*> shapes;
    for (ArtRecord* a : doc.selectedArt())
        if (paintedShape(a) && (a->d.type == kCompoundPathArt || a->d.parent->d.type != kCompoundPathArt))
            shapes.push_back(a);
    std::vector<ArtRecord*> made;
    for (ArtRecord* a : shapes) {
        ClipperOffset off(std::max(miterLimit, 1.0), 0.01 * kUnits);
        const JoinType jt = join == 2 ? jtMiter : join == 1 ? jtSquare : jtRound;
        off.AddPaths(region(a), jt, etClosedPolygon);
        Paths out;
        off.Execute(out, distance * kUnits);
        if (out.empty()) continue;
        ArtRecord* holder = doc.newArt(kGroupArt);
        doc.placeArt(holder, kPlaceAbove, a);
        placeRegion(doc, out, paintedStyle(a), holder);
        // One shape in: its offset stands alone, not in a group.
        if (holder->d.firstChild() && holder->d.firstChild() == holder->d.lastChild()) {
            ArtRecord* only = holder->d.firstChild();
            doc.detachArt(only);
            doc.placeArt(only, kPlaceAbove, holder);
            doc.disposeArt(holder);
            holder = only;
        }
        made.push_back(holder);
    }
    for (ArtRecord* a : shapes) doc.setSelected(a, false);
    for (ArtRecord* m : made) doc.setSelected(m, true);
    doc.modified = true;
    doc.selectionChanged();
    return kNoErr;
}

}  // namespace arthost
