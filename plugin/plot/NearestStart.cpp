#include "plot/NearestStart.h"

#include "plot/ArtSort.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int32_t kNone = INT32_MAX;
constexpr int32_t kLeafSize = 8;
// Rough cost of one nearest search against one step of the scan.
constexpr int64_t kSearchCost = 64;
// The single-precision distance differs from the exact one by a few units in
// the last place; boxes are only pruned or taken whole outside this margin.
constexpr double kMargin = 1e-5;

}  // namespace

NearestStartRun::NearestStartRun(const std::vector<AIRealPoint>& starts)
    : starts_(starts), owner_(starts.size()), first_(starts.size() + 1) {
  for (size_t k = 0; k < starts.size(); ++k) owner_[k] = first_[k] = static_cast<int32_t>(k);
  first_[starts.size()] = static_cast<int32_t>(starts.size());
  Init();
}

NearestStartRun::NearestStartRun(const std::vector<AIRealPoint>& points, const std::vector<int32_t>& first)
    : starts_(points), owner_(points.size()), first_(first) {
  for (size_t r = 0; r + 1 < first_.size(); ++r)
    for (int32_t k = first_[r]; k < first_[r + 1]; ++k) owner_[static_cast<size_t>(k)] = static_cast<int32_t>(r);
  Init();
}

void NearestStartRun::Init() {
  const int32_t points = static_cast<int32_t>(starts_.size());
  const int32_t records = first_.empty() ? 0 : static_cast<int32_t>(first_.size()) - 1;
  x_.resize(starts_.size());
  y_.resize(starts_.size());
  items_.resize(starts_.size());
  leafOf_.resize(starts_.size());
  place_.resize(static_cast<size_t>(records));
  atPlace_.resize(static_cast<size_t>(records));
  for (int32_t k = 0; k < points; ++k) {
    x_[static_cast<size_t>(k)] = static_cast<float>(starts_[static_cast<size_t>(k)].h);
    y_[static_cast<size_t>(k)] = static_cast<float>(starts_[static_cast<size_t>(k)].v);
    items_[static_cast<size_t>(k)] = k;
  }
  for (int32_t r = 0; r < records; ++r) {
    place_[static_cast<size_t>(r)] = r;
    atPlace_[static_cast<size_t>(r)] = r;
  }
  live_ = static_cast<size_t>(records);
  nodes_.reserve(static_cast<size_t>(2 * (points / kLeafSize + 1)));
  if (points > 0) Build(0, points, -1, 0);
}

float NearestStartRun::RecordDistance(int32_t record, const AIRealPoint& position) const {
  float best = INFINITY;
  for (int32_t k = first_[static_cast<size_t>(record)]; k < first_[static_cast<size_t>(record) + 1]; ++k)
    best = std::min(best, Distance(starts_[static_cast<size_t>(k)], position));
  return best;
}

int32_t NearestStartRun::Build(int32_t first, int32_t last, int32_t parent, int depth) {
  const int32_t index = static_cast<int32_t>(nodes_.size());
  nodes_.push_back(Node{});
  Node node{};
  node.first = first;
  node.last = last;
  node.parent = parent;
  node.minX = node.minY = INFINITY;
  node.maxX = node.maxY = -INFINITY;
  node.minPlace = kNone;
  for (int32_t k = first; k < last; ++k) {
    const int32_t r = items_[static_cast<size_t>(k)];
    node.minX = std::min(node.minX, x_[static_cast<size_t>(r)]);
    node.maxX = std::max(node.maxX, x_[static_cast<size_t>(r)]);
    node.minY = std::min(node.minY, y_[static_cast<size_t>(r)]);
    node.maxY = std::max(node.maxY, y_[static_cast<size_t>(r)]);
    node.minPlace = std::min(node.minPlace, place_[static_cast<size_t>(owner_[static_cast<size_t>(r)])]);
  }
  if (last - first <= kLeafSize) {
    for (int32_t k = first; k < last; ++k) leafOf_[static_cast<size_t>(items_[static_cast<size_t>(k)])] = index;
    nodes_[static_cast<size_t>(index)] = node;
    return index;
  }
  // Split the wider side at the median.
  const bool byX = (node.maxX - node.minX) >= (node.maxY - node.minY);
  const int32_t middle = first + (last - first) / 2;
  std::nth_element(items_.begin() + first, items_.begin() + middle, items_.begin() + last,
                   [&](int32_t a, int32_t b) {
                     return byX ? x_[static_cast<size_t>(a)] < x_[static_cast<size_t>(b)]
                                : y_[static_cast<size_t>(a)] < y_[static_cast<size_t>(b)];
                   });
  node.left = Build(first, middle, index, depth + 1);
  node.right = Build(middle, last, index, depth + 1);
  nodes_[static_cast<size_t>(index)] = node;
  return index;
}

int32_t NearestStartRun::NodeMin(const Node& node) const {
  if (node.left < 0) {
    int32_t m = kNone;
    for (int32_t k = node.first; k < node.last; ++k)
      m = std::min(m, place_[static_cast<size_t>(owner_[static_cast<size_t>(items_[static_cast<size_t>(k)])])]);
    return m;
  }
  return std::min(nodes_[static_cast<size_t>(node.left)].minPlace, nodes_[static_cast<size_t>(node.right)].minPlace);
}

void NearestStartRun::Refresh(int32_t record) {
  for (int32_t point = first_[static_cast<size_t>(record)]; point < first_[static_cast<size_t>(record) + 1]; ++point) {
    const int32_t leaf = leafOf_[static_cast<size_t>(point)];
    for (int32_t n = leaf; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) {
      Node& node = nodes_[static_cast<size_t>(n)];
      const int32_t m = NodeMin(node);
      if (m == node.minPlace && n != leaf) break;
      node.minPlace = m;
    }
  }
}

namespace {

// Squared distance from (px, py) to the node's box.
inline double BoxDistance2(float minX, float minY, float maxX, float maxY, double px, double py) {
  const double nx = px < minX ? minX - px : (px > maxX ? px - maxX : 0.0);
  const double ny = py < minY ? minY - py : (py > maxY ? py - maxY : 0.0);
  return nx * nx + ny * ny;
}

}  // namespace

void NearestStartRun::Search(int32_t index, const Query& q, Best& best) const {
  const Node& node = nodes_[static_cast<size_t>(index)];
  if (node.minPlace >= q.beforePlace) return;
  if (node.left < 0) {
    for (int32_t k = node.first; k < node.last; ++k) {
      const int32_t point = items_[static_cast<size_t>(k)];
      const int32_t r = owner_[static_cast<size_t>(point)];
      const int32_t p = place_[static_cast<size_t>(r)];
      if (p >= q.beforePlace || r == q.exclude) continue;
      const float d = Distance(starts_[static_cast<size_t>(point)], *q.position);
      if (best.record < 0 || d < best.distance || (d == best.distance && p < best.place)) {
        best = Best{r, p, d, 0};
        const double reach = static_cast<double>(d) * (1 + kMargin);
        best.reach2 = reach * reach;
      }
    }
    return;
  }
  const Node& l = nodes_[static_cast<size_t>(node.left)];
  const Node& r = nodes_[static_cast<size_t>(node.right)];
  const double dl = BoxDistance2(l.minX, l.minY, l.maxX, l.maxY, q.px, q.py);
  const double dr = BoxDistance2(r.minX, r.minY, r.maxX, r.maxY, q.px, q.py);
  // Boxes farther than the best found so far (with the rounding margin) hold nothing nearer.
  if (dl <= dr) {
    if (best.record < 0 || dl <= best.reach2) Search(node.left, q, best);
    if (best.record < 0 || dr <= best.reach2) Search(node.right, q, best);
  } else {
    if (best.record < 0 || dr <= best.reach2) Search(node.right, q, best);
    if (best.record < 0 || dl <= best.reach2) Search(node.left, q, best);
  }
}

NearestStartRun::Best NearestStartRun::Nearest(const AIRealPoint& position, int32_t beforePlace,
                                               int32_t exclude) const {
  Best best{-1, kNone, 0, 0};
  const Query q{&position, static_cast<float>(position.h), static_cast<float>(position.v), beforePlace, exclude};
  if (!nodes_.empty()) Search(0, q, best);
  return best;
}

void NearestStartRun::Select(int32_t h, const AIRealPoint& position) {
  // The scan ends on the first nearest record. The records it held as
  // candidates on the way are the earlier ones each nearer than all before
  // it: found backward, each the first nearest before the one after it.
  const int32_t first = atPlace_[static_cast<size_t>(h)];
  const float firstDistance = RecordDistance(first, position);
  std::vector<int32_t>& chain = chain_;
  chain.clear();
  const Best selected = Nearest(position, kNone, -1);
  bool scan = false;
  if (selected.record >= 0 && selected.record != first) {
    chain.push_back(selected.record);
    for (;;) {
      // A long chain is found sooner by walking the places once.
      if (static_cast<int64_t>(chain.size()) * kSearchCost > static_cast<int64_t>(live_)) {
        scan = true;
        break;
      }
      const Best before = Nearest(position, place_[static_cast<size_t>(chain.back())], first);
      if (before.record < 0 || !(before.distance < firstDistance)) break;
      chain.push_back(before.record);
    }
  }
  if (scan) {
    chain.clear();
    float limit = firstDistance;
    const int32_t end = h + static_cast<int32_t>(live_);
    for (int32_t k = h + 1; k < end; ++k) {
      const int32_t r = atPlace_[static_cast<size_t>(k)];
      const float d = RecordDistance(r, position);
      if (d < limit) {
        chain.push_back(r);
        limit = d;
      }
    }
    std::reverse(chain.begin(), chain.end());
  }
  --live_;
  // Each candidate passed over takes the place of the record that replaced it.
  int32_t moving = first;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const int32_t into = place_[static_cast<size_t>(*it)];
    place_[static_cast<size_t>(moving)] = into;
    atPlace_[static_cast<size_t>(into)] = moving;
    Refresh(moving);
    moving = *it;
  }
  atPlace_[static_cast<size_t>(h)] = moving;
  place_[static_cast<size_t>(moving)] = kNone;
  Refresh(moving);
}
