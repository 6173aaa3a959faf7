// The selection scan of one run of the sort list (records of one block and
// group), done as the scan does it but on arrays kept in place order.
//
// The scan walks the run from the current record and exchanges it with every
// later record whose start is strictly nearer: the first nearest record ends
// in front, and each record passed over as a candidate moves into the place
// of the next one, which decides later ties. In a packed run the exchanges
// grow almost as fast as the run's square (the walk leaves the list close to
// farthest first), so no search saves the walk; what it does save is the
// work per place: starts are read once as single-precision coordinates, and a
// vector test passes over every place whose record cannot be exchanged. Nor
// does a smaller record than the places decide a later tie: a record carried
// past a later one that is not nearer ends behind it, so even two copies of
// one shape change order whenever one is carried past the other, and on a
// grid of equal starts such changes grow faster than the run's square.
//
// On a flatbed the scan also exchanges a closed record for a later one whose
// bounds lie inside its own (SetNesting).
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

    // Bounds and closed flags per record, for the inner-shape exchange; before
    // the first step.
    void SetNesting(const std::vector<AIRealRect>& bounds, const std::vector<char>& closed);

    // One selection step for place h (the first place still in the run) from
    // position: applies the scan's exchanges to the place order and returns it.
    // After the call place h is out of the run.
    void Select(int32_t h, const AIRealPoint& position);

    // Record (index into starts) now in place k.
    int32_t RecordAt(int32_t k) const { return record_[static_cast<size_t>(k)]; }

  private:
    // Records of up to this many points are held by their points, more by
    // their box.
    static constexpr int32_t kHeldPoints = 8;
    void Init(const std::vector<AIRealPoint>& points);
    // The squared distance the nearest of a record's points is the root of,
    // and that point's distance.
    float RecordSquare(int32_t record, const AIRealPoint& position, float& distance) const;
    // One step with kStride points held per place (0: boxes).
    template <int kStride, bool kNesting>
    void SelectWith(int32_t h, const AIRealPoint& position);

    std::vector<int32_t> first_;      // record -> its first point
    std::vector<float> x_, y_;        // points as the distance sees them
    int32_t stride_ = 1;              // points held per place, 0: boxes
    std::vector<AIRealRect> bounds_;  // per record, with nesting
    std::vector<char> closed_;
    int32_t live_ = 0;  // records still in the run
    int32_t places_ = 0;
    // Per place; the held points (or box sides) one array after another.
    std::vector<int32_t> record_;
    std::vector<float> px_, py_;
    std::vector<float> left_, bottom_, right_, top_;
};
