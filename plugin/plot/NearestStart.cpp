#include "plot/NearestStart.h"

#include "plot/ArtSort.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int32_t kNone = INT32_MAX;
constexpr int32_t kLeafSize = 8;
// The single-precision distance differs from the exact one by a few units in
// the last place; boxes are only pruned or taken whole outside this margin.
constexpr double kMargin = 1e-5;

}  // namespace

NearestStartRun::NearestStartRun(const std::vector<AIRealPoint>& starts) : starts_(starts) {
  const int32_t n = static_cast<int32_t>(starts_.size());
  x_.resize(starts_.size());
  y_.resize(starts_.size());
  place_.resize(starts_.size());
  atPlace_.resize(starts_.size());
  items_.resize(starts_.size());
  leafOf_.resize(starts_.size());
  for (int32_t k = 0; k < n; ++k) {
    x_[static_cast<size_t>(k)] = static_cast<float>(starts_[static_cast<size_t>(k)].h);
    y_[static_cast<size_t>(k)] = static_cast<float>(starts_[static_cast<size_t>(k)].v);
    place_[static_cast<size_t>(k)] = k;
    atPlace_[static_cast<size_t>(k)] = k;
    items_[static_cast<size_t>(k)] = k;
  }
  nodes_.reserve(static_cast<size_t>(2 * (n / kLeafSize + 1)));
  if (n > 0) Build(0, n, -1, 0);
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
    node.minPlace = std::min(node.minPlace, place_[static_cast<size_t>(r)]);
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
      m = std::min(m, place_[static_cast<size_t>(items_[static_cast<size_t>(k)])]);
    return m;
  }
  return std::min(nodes_[static_cast<size_t>(node.left)].minPlace, nodes_[static_cast<size_t>(node.right)].minPlace);
}

void NearestStartRun::Refresh(int32_t record) {
  for (int32_t n = leafOf_[static_cast<size_t>(record)]; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) {
    Node& node = nodes_[static_cast<size_t>(n)];
    const int32_t m = NodeMin(node);
    if (m == node.minPlace && n != leafOf_[static_cast<size_t>(record)]) break;
    node.minPlace = m;
  }
}

void NearestStartRun::Search(int32_t index, const AIRealPoint& position, float limit, int32_t& bestPlace) const {
  const Node& node = nodes_[static_cast<size_t>(index)];
  if (node.minPlace >= bestPlace) return;
  const double px = static_cast<float>(position.h), py = static_cast<float>(position.v);
  const double nx = std::max({static_cast<double>(node.minX) - px, 0.0, px - static_cast<double>(node.maxX)});
  const double ny = std::max({static_cast<double>(node.minY) - py, 0.0, py - static_cast<double>(node.maxY)});
  const double near = std::sqrt(nx * nx + ny * ny);
  if (near > static_cast<double>(limit) * (1 + kMargin)) return;
  const double fx = std::max(std::abs(static_cast<double>(node.minX) - px), std::abs(static_cast<double>(node.maxX) - px));
  const double fy = std::max(std::abs(static_cast<double>(node.minY) - py), std::abs(static_cast<double>(node.maxY) - py));
  if (std::sqrt(fx * fx + fy * fy) < static_cast<double>(limit) * (1 - kMargin)) {
    bestPlace = node.minPlace;  // every start below is nearer
    return;
  }
  if (node.left < 0) {
    for (int32_t k = node.first; k < node.last; ++k) {
      const int32_t r = items_[static_cast<size_t>(k)];
      const int32_t p = place_[static_cast<size_t>(r)];
      if (p < bestPlace && Distance(starts_[static_cast<size_t>(r)], position) < limit) bestPlace = p;
    }
    return;
  }
  int32_t a = node.left, b = node.right;
  if (nodes_[static_cast<size_t>(b)].minPlace < nodes_[static_cast<size_t>(a)].minPlace) std::swap(a, b);
  Search(a, position, limit, bestPlace);
  Search(b, position, limit, bestPlace);
}

int32_t NearestStartRun::EarliestNearer(const AIRealPoint& position, float limit) const {
  if (nodes_.empty() || !(limit > 0)) return -1;
  int32_t bestPlace = kNone;
  Search(0, position, limit, bestPlace);
  return bestPlace == kNone ? -1 : atPlace_[static_cast<size_t>(bestPlace)];
}

void NearestStartRun::Select(int32_t h, const AIRealPoint& position) {
  // The candidate sits in place h; each nearer record found later takes its
  // place and leaves the previous candidate in its own.
  int32_t candidate = atPlace_[static_cast<size_t>(h)];
  float limit = Distance(starts_[static_cast<size_t>(candidate)], position);
  for (;;) {
    const int32_t next = EarliestNearer(position, limit);
    if (next < 0) break;
    const int32_t nextPlace = place_[static_cast<size_t>(next)];
    // The passed-over candidate moves into the place of the nearer record.
    place_[static_cast<size_t>(candidate)] = nextPlace;
    atPlace_[static_cast<size_t>(nextPlace)] = candidate;
    Refresh(candidate);
    candidate = next;
    limit = Distance(starts_[static_cast<size_t>(candidate)], position);
  }
  atPlace_[static_cast<size_t>(h)] = candidate;
  place_[static_cast<size_t>(candidate)] = kNone;
  Refresh(candidate);
}
