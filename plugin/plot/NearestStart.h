// The nearest-start selection of one run of the sort list (records of one
// block and group), without comparing every remaining record with every other.
//
// The selection scan walks the run from the current record and exchanges it
// with every later record whose start is strictly nearer; it leaves the first
// nearest record in front and moves each record it passed over as a candidate
// into the place of the next one, which decides later ties. A k-d tree over
// the starts, keeping per node the earliest place of a record below it, finds
// the first nearest record and then, backward, the candidates before it, each
// by one nearest search limited to earlier places. Distances are computed as
// the scan computes them (single precision), so ties resolve the same way.
// When the chain grows long against what is left of the run (starts packed in
// place order toward the head), the step walks the places once instead.
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <vector>

class NearestStartRun {
 public:
  // starts[k]: start point of the record in place k of the run.
  explicit NearestStartRun(const std::vector<AIRealPoint>& starts);
  // Records of several points each (the anchors a moved start can take): the
  // points of record r are points[first[r], first[r + 1]); a record's
  // distance is that of its nearest point.
  NearestStartRun(const std::vector<AIRealPoint>& points, const std::vector<int32_t>& first);

  // One selection step for place h (the first place still in the run) from
  // position: applies the scan's exchanges to the place order and returns it.
  // After the call place h is out of the run.
  void Select(int32_t h, const AIRealPoint& position);

  // Record (index into starts) now in place k.
  int32_t RecordAt(int32_t k) const { return atPlace_[static_cast<size_t>(k)]; }

 private:
  struct Node {
    float minX, minY, maxX, maxY;
    int32_t first, last;  // items_[first, last)
    int32_t left = -1, right = -1, parent = -1;
    int32_t minPlace;     // earliest place below, INT32_MAX when none
  };
  void Init();
  float RecordDistance(int32_t record, const AIRealPoint& position) const;
  int32_t Build(int32_t first, int32_t last, int32_t parent, int depth);
  void Refresh(int32_t record);
  int32_t NodeMin(const Node& node) const;
  struct Best {
    int32_t record, place;
    float distance;
    double reach2;  // squared search radius that can still hold an equal or nearer start
  };
  struct Query {
    const AIRealPoint* position;
    double px, py;  // the position as the distance sees it
    int32_t beforePlace, exclude;
  };
  // Nearest start among the records in places before beforePlace other than
  // exclude; equal distances go to the earlier place.
  Best Nearest(const AIRealPoint& position, int32_t beforePlace, int32_t exclude) const;
  void Search(int32_t node, const Query& query, Best& best) const;

  std::vector<AIRealPoint> starts_;  // points
  std::vector<int32_t> owner_;       // point -> record
  std::vector<int32_t> first_;       // record -> its first point
  std::vector<float> x_, y_;         // points as the distance sees them
  std::vector<int32_t> place_;       // record -> place, INT32_MAX when out of the run
  std::vector<int32_t> atPlace_;     // place -> record
  std::vector<int32_t> items_;       // points, grouped by leaf
  std::vector<int32_t> leafOf_;      // point -> leaf node
  std::vector<Node> nodes_;
  std::vector<int32_t> chain_;
  size_t live_ = 0;  // records still in the run
};
