// The order of level sweep starts of SweepStarts.h.
#include "SweepStarts.h"

#include <algorithm>
#include <string_view>

// Clipper's header names its list of starts but keeps the entry to itself;
// this is the entry of the packaged version, whose sort it stands on.
static_assert(std::string_view(CLIPPER_VERSION) == "6.4.2", "the start entry below is Clipper 6.4.2's");
namespace ClipperLib {
struct LocalMinimum {
    cInt Y;
    TEdge* LeftBound;
    TEdge* RightBound;
};
}  // namespace ClipperLib

namespace arthost {

using namespace ClipperLib;

namespace {
// Its starts are made as the polygons are added; nothing is clipped.
class StartList : public ClipperBase {
  public:
    std::vector<cInt> heights(const Paths& polys) {
        AddPaths(polys, ptSubject, true);
        std::vector<cInt> out;
        out.reserve(m_MinimaList.size());
        for (const LocalMinimum& m : m_MinimaList) out.push_back(m.Y);
        return out;
    }
};

// Clipper's own comparison of starts: the lowest on the page (largest y) first.
template <class Start>
bool startsBefore(const Start& a, const Start& b) {
    return b.Y < a.Y;
}
}  // namespace

std::vector<cInt> startHeights(const Paths& polys) { return StartList().heights(polys); }

std::vector<size_t> sortedPlaces(const std::vector<cInt>& heights) {
    struct Start {
        cInt Y;
        size_t made;
    };
    std::vector<Start> starts;
    starts.reserve(heights.size());
    for (size_t i = 0; i < heights.size(); ++i) starts.push_back({heights[i], i});
    // The same unstable sort as Clipper's, on the same heights: the same order.
    std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return startsBefore(a, b); });
    std::vector<size_t> places(heights.size());
    for (size_t i = 0; i < starts.size(); ++i) places[starts[i].made] = i;
    return places;
}

std::vector<size_t> placesAmong(const std::vector<cInt>& all, const std::vector<size_t>& taken,
                                const std::vector<cInt>& made) {
    if (taken.size() != made.size()) return {};
    const std::vector<size_t> sorted = sortedPlaces(all);
    std::vector<size_t> places;
    places.reserve(taken.size());
    for (size_t k = 0; k < taken.size(); ++k) {
        if (made[k] != all[taken[k]]) return {};
        places.push_back(sorted[taken[k]]);
    }
    return places;
}

void LevelStartsClipper::addStandIn(const Path& path, PolyType type) {
    const size_t before = m_MinimaList.size();
    AddPath(path, type, true);
    standIns_ += m_MinimaList.size() - before;
}

void LevelStartsClipper::Reset() {
    const MinimaList made = m_MinimaList;
    ClipperBase::Reset();  // sorts the starts; the rest it does is the same in any order
    if (!places_ || made.size() < standIns_) return;
    std::vector<cInt> heights;
    heights.reserve(made.size());
    for (size_t i = 0; i + standIns_ < made.size(); ++i) heights.push_back(made[i].Y);
    std::vector<cInt> level = heights;
    std::sort(level.begin(), level.end());
    if (std::adjacent_find(level.begin(), level.end()) == level.end()) return;
    std::vector<size_t> places = places_(heights);
    if (places.size() != heights.size()) return;
    places.resize(made.size(), static_cast<size_t>(-1));  // the stand-ins' come last
    std::vector<size_t> order(made.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (made[a].Y != made[b].Y) return startsBefore(made[a], made[b]);
        return places[a] < places[b];
    });
    for (size_t i = 0; i < order.size(); ++i) m_MinimaList[i] = made[order[i]];
    m_CurrentLM = m_MinimaList.begin();
}

}  // namespace arthost
