#include "plot/NearestStart.h"

#include "plot/NestedBounds.h"
#include "plot/StartDistance.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Squares below the carried one's by more than this factor have roots below
// its root after rounding (two roundings of a root move it by at most 2^-23
// relative; the factor leaves 2^-20), for squares in the normal range.
constexpr double kClearlyBelow = 1 - 1.0 / (1 << 20);
constexpr float kSmallestClear = 1e-30f;

}  // namespace

NearestStartRun::NearestStartRun(const std::vector<AIRealPoint>& starts) : first_(starts.size() + 1) {
    for (size_t k = 0; k <= starts.size(); ++k) first_[k] = static_cast<int32_t>(k);
    Init(starts);
}

NearestStartRun::NearestStartRun(const std::vector<AIRealPoint>& points, const std::vector<int32_t>& first)
    : first_(first) {
    if (first_.empty()) first_.push_back(0);
    Init(points);
}

void NearestStartRun::Init(const std::vector<AIRealPoint>& points) {
    x_.resize(points.size());
    y_.resize(points.size());
    for (size_t k = 0; k < points.size(); ++k) {
        x_[k] = static_cast<float>(points[k].h);
        y_[k] = static_cast<float>(points[k].v);
    }
    places_ = static_cast<int32_t>(first_.size()) - 1;
    int32_t most = 1;
    for (int32_t r = 0; r < places_; ++r)
        most = std::max(most, first_[static_cast<size_t>(r) + 1] - first_[static_cast<size_t>(r)]);
    stride_ = most <= kHeldPoints ? most : 0;
    const size_t places = static_cast<size_t>(places_);
    record_.resize(places);
    px_.resize(places * static_cast<size_t>(stride_ > 0 ? stride_ : 2));
    py_.resize(px_.size());
    auto x = [&](int32_t j, int32_t r) -> float& {
        return px_[static_cast<size_t>(j) * places + static_cast<size_t>(r)];
    };
    auto y = [&](int32_t j, int32_t r) -> float& {
        return py_[static_cast<size_t>(j) * places + static_cast<size_t>(r)];
    };
    for (int32_t r = 0; r < places_; ++r) {
        record_[static_cast<size_t>(r)] = r;
        const int32_t from = first_[static_cast<size_t>(r)], to = first_[static_cast<size_t>(r) + 1];
        if (stride_ > 0) {
            // Short records repeat their first point, which leaves their nearest as it is.
            for (int32_t j = 0; j < stride_; ++j) {
                const size_t k = static_cast<size_t>(from + j < to ? from + j : from);
                x(j, r) = from < to ? x_[k] : INFINITY;
                y(j, r) = from < to ? y_[k] : INFINITY;
            }
        } else {
            x(0, r) = y(0, r) = INFINITY;
            x(1, r) = y(1, r) = -INFINITY;
            for (int32_t k = from; k < to; ++k) {
                x(0, r) = std::min(x(0, r), x_[static_cast<size_t>(k)]);
                y(0, r) = std::min(y(0, r), y_[static_cast<size_t>(k)]);
                x(1, r) = std::max(x(1, r), x_[static_cast<size_t>(k)]);
                y(1, r) = std::max(y(1, r), y_[static_cast<size_t>(k)]);
            }
        }
    }
    live_ = places_;
}

void NearestStartRun::SetNesting(const std::vector<AIRealRect>& bounds, const std::vector<char>& closed) {
    bounds_ = bounds;
    closed_ = closed;
    left_.resize(bounds.size());
    bottom_.resize(bounds.size());
    right_.resize(bounds.size());
    top_.resize(bounds.size());
    for (size_t k = 0; k < record_.size(); ++k) {
        const AIRealRect& b = bounds_[static_cast<size_t>(record_[k])];
        left_[k] = static_cast<float>(b.left);
        bottom_[k] = static_cast<float>(b.bottom);
        right_[k] = static_cast<float>(b.right);
        top_[k] = static_cast<float>(b.top);
    }
}

// The distance of a point held in single precision, as Distance computes it
// (the conversions there are exact for it).
inline float PointDistance(float x, float y, const AIRealPoint& position) {
    return Distance(AIRealPoint{x, y}, position);
}

float NearestStartRun::RecordSquare(int32_t record, const AIRealPoint& position, float& distance) const {
    const float px = static_cast<float>(position.h), py = static_cast<float>(position.v);
    float best = INFINITY;
    size_t nearest = static_cast<size_t>(first_[static_cast<size_t>(record)]);
    for (int32_t k = first_[static_cast<size_t>(record)]; k < first_[static_cast<size_t>(record) + 1]; ++k) {
        const float dx = x_[static_cast<size_t>(k)] - px, dy = y_[static_cast<size_t>(k)] - py;
        const float square = dx * dx + dy * dy;
        if (square < best) {
            best = square;
            nearest = static_cast<size_t>(k);
        }
    }
    // A record without points is never nearer.
    const bool none = first_[static_cast<size_t>(record)] == first_[static_cast<size_t>(record) + 1];
    distance = none ? INFINITY : PointDistance(x_[nearest], y_[nearest], position);
    return best;
}

// The scan's walk over the places after h. A distance's square is made by
// the same operations as the distance before its root, and the root keeps
// every order of the squares it does not make equal, so a record whose square
// is not below the carried one's is not nearer; a box's square is the
// smallest of its points' (rounding keeps the orders), and float bounds keep
// every order of the exact ones. So the vector test, four places at a time,
// passes over places only where the exact comparison would not exchange.
template <int kStride, bool kNesting>
void NearestStartRun::SelectWith(int32_t h, const AIRealPoint& position) {
    constexpr int32_t kWidth = kStride > 0 ? kStride : 2;
    const float px = static_cast<float>(position.h), py = static_cast<float>(position.v);
    const size_t places = static_cast<size_t>(places_);
    float* const xs = px_.data();
    float* const ys = py_.data();
    // The square of place k (a lower bound with boxes), and the nearest held point.
    auto squareAt = [&](size_t k, int32_t& nearest) {
        if constexpr (kStride == 0) {
            const float dx = std::max(std::max(xs[k] - px, px - xs[places + k]), 0.0f);
            const float dy = std::max(std::max(ys[k] - py, py - ys[places + k]), 0.0f);
            return dx * dx + dy * dy;
        } else {
            float best = INFINITY;
            for (int32_t j = 0; j < kStride; ++j) {
                const size_t at = static_cast<size_t>(j) * places + k;
                const float dx = xs[at] - px, dy = ys[at] - py;
                const float square = dx * dx + dy * dy;
                if (square < best) {
                    best = square;
                    nearest = j;
                }
            }
            return best;
        }
    };
    const size_t front = static_cast<size_t>(h);
    int32_t carried = record_[front];
    float held[2 * kWidth];  // the carried record's points (or box), then its bounds
    float outer[4] = {0, 0, 0, 0};
    for (int32_t j = 0; j < kWidth; ++j) {
        held[2 * j] = xs[static_cast<size_t>(j) * places + front];
        held[2 * j + 1] = ys[static_cast<size_t>(j) * places + front];
    }
    if constexpr (kNesting) {
        outer[0] = left_[front];
        outer[1] = bottom_[front];
        outer[2] = right_[front];
        outer[3] = top_[front];
    }
    float limit = 0;
    float limitSquare = RecordSquare(carried, position, limit);
    bool closed = kNesting && closed_[static_cast<size_t>(carried)];
    const int32_t end = h + live_;
    // One place against the carried record, exchanged where the scan would;
    // square: the place's square as the vector test made it.
    // The carried record's distance, measured only when a comparison needs it.
    bool limitKnown = true;
    auto carriedDistance = [&] {
        if (!limitKnown) {
            if constexpr (kStride == 0) {
                RecordSquare(carried, position, limit);
            } else {
                int32_t nearest = 0;
                float best = INFINITY;
                for (int32_t j = 0; j < kStride; ++j) {
                    const float dx = held[2 * j] - px, dy = held[2 * j + 1] - py;
                    if (dx * dx + dy * dy < best) {
                        best = dx * dx + dy * dy;
                        nearest = j;
                    }
                }
                limit = PointDistance(held[2 * nearest], held[2 * nearest + 1], position);
            }
            limitKnown = true;
        }
        return limit;
    };
    auto visit = [&](size_t at, float square) __attribute__((always_inline)) {
        const bool inside = kNesting && closed && left_[at] >= outer[0] && bottom_[at] >= outer[1] &&
                            right_[at] <= outer[2] && top_[at] <= outer[3];
        if (!(square < limitSquare) && !inside) return;
        const int32_t other = record_[at];
        float toB = 0;
        bool toBKnown = false;
        if constexpr (kStride == 0) {
            square = RecordSquare(other, position, toB);
            toBKnown = true;
        }
        // Whether the other record is strictly nearer. A square below the
        // carried one's gives a distance not above it, and one clearly below
        // (more than the roundings of two roots can close) a smaller one; only
        // squares that close are compared by their distances.
        bool nearer = false;
        if (square < limitSquare) {
            if (limitSquare >= kSmallestClear &&
                static_cast<double>(square) < static_cast<double>(limitSquare) * kClearlyBelow) {
                nearer = true;
            } else {
                if (!toBKnown) {
                    int32_t nearest = 0;
                    squareAt(at, nearest);
                    toB = PointDistance(xs[static_cast<size_t>(nearest) * places + at],
                                        ys[static_cast<size_t>(nearest) * places + at], position);
                    toBKnown = true;
                }
                nearer = carriedDistance() > toB;
            }
        }
        // The scan's comparison: the nearer record is carried on, unless the
        // other lies inside it and it is closed.
        int32_t a = nearer ? other : carried, b = nearer ? carried : other;
        if (kNesting && closed_[static_cast<size_t>(a)] &&
            RectInside(bounds_[static_cast<size_t>(b)], bounds_[static_cast<size_t>(a)]))
            std::swap(a, b);
        if (a == carried) return;
        // Exchange: the carried record takes this place.
        record_[at] = carried;
        carried = other;
        for (int32_t j = 0; j < kWidth; ++j) {
            const size_t slot = static_cast<size_t>(j) * places + at;
            std::swap(xs[slot], held[2 * j]);
            std::swap(ys[slot], held[2 * j + 1]);
        }
        if constexpr (kNesting) {
            std::swap(left_[at], outer[0]);
            std::swap(bottom_[at], outer[1]);
            std::swap(right_[at], outer[2]);
            std::swap(top_[at], outer[3]);
            closed = closed_[static_cast<size_t>(carried)] != 0;
        }
        limit = toB;
        limitKnown = toBKnown;
        limitSquare = square;
    };
    int32_t k = h + 1;
#if defined(__SSE2__)
    {
        const __m128 hx = _mm_set1_ps(px), hy = _mm_set1_ps(py), zero = _mm_setzero_ps();
        __m128 bound = _mm_set1_ps(limitSquare);
        __m128 l = _mm_set1_ps(outer[0]), b = _mm_set1_ps(outer[1]), r = _mm_set1_ps(outer[2]),
               t = _mm_set1_ps(outer[3]);
        for (; k + 4 <= end; k += 4) {
            const size_t at = static_cast<size_t>(k);
            __m128 square;
            if constexpr (kStride == 0) {
                const __m128 dx = _mm_max_ps(
                    _mm_max_ps(_mm_sub_ps(_mm_loadu_ps(xs + at), hx), _mm_sub_ps(hx, _mm_loadu_ps(xs + places + at))),
                    zero);
                const __m128 dy = _mm_max_ps(
                    _mm_max_ps(_mm_sub_ps(_mm_loadu_ps(ys + at), hy), _mm_sub_ps(hy, _mm_loadu_ps(ys + places + at))),
                    zero);
                square = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            } else {
                __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + at), hx), dy = _mm_sub_ps(_mm_loadu_ps(ys + at), hy);
                square = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
                for (int32_t j = 1; j < kStride; ++j) {
                    const size_t from = static_cast<size_t>(j) * places + at;
                    dx = _mm_sub_ps(_mm_loadu_ps(xs + from), hx);
                    dy = _mm_sub_ps(_mm_loadu_ps(ys + from), hy);
                    square = _mm_min_ps(square, _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
                }
            }
            __m128 hit = _mm_cmplt_ps(square, bound);
            if (kNesting && closed) {
                const __m128 in = _mm_and_ps(
                    _mm_and_ps(_mm_cmpge_ps(_mm_loadu_ps(&left_[at]), l), _mm_cmple_ps(_mm_loadu_ps(&right_[at]), r)),
                    _mm_and_ps(_mm_cmpge_ps(_mm_loadu_ps(&bottom_[at]), b), _mm_cmple_ps(_mm_loadu_ps(&top_[at]), t)));
                hit = _mm_or_ps(hit, in);
            }
            if (_mm_movemask_ps(hit) == 0) continue;
            // A vector with a candidate, place by place against the record carried then.
            float squares[4];
            _mm_storeu_ps(squares, square);
            for (size_t lane = 0; lane < 4; ++lane)
                if (squares[lane] < limitSquare || (kNesting && closed)) visit(at + lane, squares[lane]);
            bound = _mm_set1_ps(limitSquare);
            if constexpr (kNesting) {
                l = _mm_set1_ps(outer[0]);
                b = _mm_set1_ps(outer[1]);
                r = _mm_set1_ps(outer[2]);
                t = _mm_set1_ps(outer[3]);
            }
        }
    }
#endif
    for (; k < end; ++k) {
        int32_t nearest = 0;
        visit(static_cast<size_t>(k), squareAt(static_cast<size_t>(k), nearest));
    }
    record_[front] = carried;
    for (int32_t j = 0; j < kWidth; ++j) {
        xs[static_cast<size_t>(j) * places + front] = held[2 * j];
        ys[static_cast<size_t>(j) * places + front] = held[2 * j + 1];
    }
    if constexpr (kNesting) {
        left_[front] = outer[0];
        bottom_[front] = outer[1];
        right_[front] = outer[2];
        top_[front] = outer[3];
    }
    --live_;
}

void NearestStartRun::Select(int32_t h, const AIRealPoint& position) {
    const bool nesting = !bounds_.empty();
    switch (stride_) {
#define TRV_STRIDE(n) \
    case n: return nesting ? SelectWith<n, true>(h, position) : SelectWith<n, false>(h, position);
        TRV_STRIDE(0)
        TRV_STRIDE(1)
        TRV_STRIDE(2)
        TRV_STRIDE(3)
        TRV_STRIDE(4)
        TRV_STRIDE(5)
        TRV_STRIDE(6)
        TRV_STRIDE(7)
        TRV_STRIDE(8)
#undef TRV_STRIDE
        default: break;
    }
}
