// Nearest-first order of one run of the sort list while every step's nearest
// start is the only one at that distance.
//
// The selection scan picks, at each step, the first record in place order
// among those nearest to the position. When only one record is nearest, that
// record is picked whatever the places are, so the order is plain greedy
// nearest-first and needs no places at all: a k-d tree over the starts with
// removal gives each step in logarithmic expected time. When two records are
// equally near, the places decide: the caller has NearestStartRun, which
// follows the scan's exchanges, pick the record and takes it out (Take).
#pragma once

#include <SPTypes.h>

#include <cstdint>
#include <vector>

class UniqueNearestRun {
  public:
    explicit UniqueNearestRun(const std::vector<AIRealPoint>& starts);
    // Records of several points each (the anchors a moved start can take): the
    // points of record r are points[first[r], first[r + 1]); a record's
    // distance is that of its nearest point.
    UniqueNearestRun(const std::vector<AIRealPoint>& points, const std::vector<int32_t>& first);

    // The record (index into starts) whose start is nearest to position, taken
    // out of the run; -1 when two or more starts are equally nearest (nothing
    // is taken) or the run is empty.
    int32_t TakeNearest(const AIRealPoint& position);
    // Takes out a record that the places picked among equally near ones.
    void Take(int32_t record);
    bool Taken(int32_t record) const { return taken_[static_cast<size_t>(record)] != 0; }

  private:
    struct Node {
        float minX, minY, maxX, maxY;
        int32_t first, last;  // items_[first, last)
        int32_t left, right, parent;
        int32_t alive;  // records below not yet taken
    };
    int32_t Build(int32_t first, int32_t last, int32_t parent);
    struct Query {
        const AIRealPoint* position;
        // The head as the distance rounds it; held in single precision, since
        // a rounding kept only in a double may be left out by the compiler,
        // and a box that holds a start at distance 0 must measure 0 from it.
        float px, py;
    };
    struct Best {
        int32_t record;
        bool tie;  // another record found at exactly the best distance
        float distance;
        double reach2;
    };
    void Init();
    void Search(int32_t node, const Query& query, Best& best) const;

    std::vector<AIRealPoint> starts_;  // points
    std::vector<int32_t> owner_;       // point -> record
    std::vector<int32_t> first_;       // record -> its first point
    std::vector<float> x_, y_;
    std::vector<int32_t> items_;
    std::vector<int32_t> leafOf_;  // point -> leaf
    std::vector<char> taken_;      // per record
    std::vector<Node> nodes_;
};
