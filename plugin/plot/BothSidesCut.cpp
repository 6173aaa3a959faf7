// Both-sides cut of closed paths: the inside/outside classification of a
// pass's paths, the corner marks and split anchors on the work copies, and
// the open pieces a marked path is cut as. The user's artwork is never
// touched. Not here: writing the pieces' commands (ToolPass, SpoolFile).
#include "plot/BothSidesCut.h"

#include "conditions/CutConditionDB.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/PerfCondition.h"
#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/SettingPredicates.h"
#include "plot/PathControl.h"
#include "core/PlotProgress.h"
#include "core/Units.h"

#include <AIArt.h>
#include <AIRealBezier.h>
#include <AITag.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kPi = 3.1415927410125732f;
// A turn of more than this many degrees makes an anchor a corner.
constexpr double kCornerTurn = 1.0;
constexpr const char* kInsidePathTag = "TavoroTrevaniInsidePathTag";
constexpr const char* kInToOutTag = "TavoroTrevaniInToOutTag";
constexpr const char* kBothSidesCutTag = "TavoroTrevaniBothSidesCutTag";
constexpr const char* kIdCutDummyTag = "TavoroTrevaniIdCutDummyTag";
// The condition item that holds the cut's values.
constexpr int16_t kDivideCutItem = 18;

uint8_t sBothSidesCutFlag = 0;

template <class Suite>
const Suite& Need(const void* suite) {
    if (suite == nullptr) QVException(kSPSuiteNotFoundError);
    return *static_cast<const Suite*>(suite);
}
const AIRealBezierSuite& Bezier() { return Need<AIRealBezierSuite>(sAIRealBezier); }
const AITagSuite& Tags() { return Need<AITagSuite>(sAITag); }

bool Tagged(AIArtHandle art, const char* tag) { return sAITag != nullptr && Tags().TestTag(art, tag) == kNoErr; }
void Tag(AIArtHandle art, const char* tag) { QVException(Tags().SetTag(art, tag, "string", "")); }

std::vector<AIPathSegment> Segments(AIArtHandle path) {
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(path, &count));
    SegmentCount16(count);
    std::vector<AIPathSegment> s(static_cast<size_t>(count));
    if (count > 0) QVException(sAIPath->GetPathSegments(path, 0, count, s.data()));
    return s;
}

// The segment from anchor k to its successor, mapped by the matrix.
AIRealBezier MappedBezier(const std::vector<AIPathSegment>& s, size_t k, const AIRealMatrix& matrix) {
    const AIPathSegment& a = s[k];
    const AIPathSegment& b = s[(k + 1) % s.size()];
    AIRealBezier bezier{a.p, a.out, b.in, b.p};
    Bezier().BezierTransform(&bezier, &matrix);
    return bezier;
}

float BezierLength(const AIRealBezier& bezier) {
    AIRealBezier b = bezier;
    return static_cast<float>(Bezier().BezierLength(&b, static_cast<double>(0.01f)));
}

// The condition's "DivideCut" values as stored (lengths in millimetres); a
// condition without the item reads as the item's defaults.
struct DivideCutItem {
    bool available = false;
    char direction[12] = "0";
    float limit = 30.0f;
    float angle = 30.0f;
    char position[12] = "0";
    float length = 10.0f;
};

DivideCutItem ReadDivideCut(const char* conditionName, bool available) {
    DivideCutItem item;
    item.available = available;
    const int16_t type = GetCutConditionType();
    const int32_t n = GetIndexFromCutConditionName(type, conditionName);
    const int32_t code = GetDivideConditionItemValue(type, n, 0, kDivideCutItem, &item.available, item.direction,
                                                     &item.limit, &item.angle, item.position, &item.length);
    if (code == kDOMNotFoundErr) return DivideCutItem{};
    QVException(code);
    return item;
}

AIArtHandle NewPiece(AIArtHandle path) {
    AIArtHandle piece = nullptr;
    QVException(sAIArt->NewArt(kPathArt, kPlaceAbove, path, &piece));
    return piece;
}

void Append(AIArtHandle piece, const AIPathSegment& segment) {
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(piece, &count));
    QVException(sAIPath->InsertPathSegments(piece, count, 1, &segment));
}

// Whether a point falls outside a box; a NaN on either side never does.
bool OutsideBox(const AIRealPoint& p, const AIRealRect& box) {
    return p.h < box.left || p.h > box.right || p.v < box.bottom || p.v > box.top;
}

// The boxes of a pass in a tree of nested groups, each group with the box
// around its members, so that the boxes holding a point are found without
// testing every box. A box with a NaN holds every point (OutsideBox never
// rejects), so such boxes are answered always and kept out of the tree. The
// boxes are kept in tree order, so that a group's members lie together.
class BoxIndex {
  public:
    explicit BoxIndex(const std::vector<AIRealRect>& boxes) {
        items_.reserve(boxes.size());
        for (size_t k = 0; k < boxes.size(); ++k) {
            const AIRealRect& b = boxes[k];
            if (std::isnan(b.left) || std::isnan(b.right) || std::isnan(b.bottom) || std::isnan(b.top))
                always_.push_back(static_cast<int32_t>(k));
            else items_.push_back(Item{b, static_cast<int32_t>(k)});
        }
        inTree_ = static_cast<int32_t>(items_.size());
        if (inTree_ > 0) {
            nodes_.reserve(2 * items_.size() / kLeafSize + 2);
            nodes_.emplace_back();
            Build(0, 0, inTree_);
        }
        // The boxes kept out of the tree follow its members.
        for (int32_t k : always_) items_.push_back(Item{boxes[static_cast<size_t>(k)], k});
        place_.assign(boxes.size(), -1);
        for (size_t j = 0; j < items_.size(); ++j)
            place_[static_cast<size_t>(items_[j].index)] = static_cast<int32_t>(j);
    }

    // Where box k lies in the tree's order (-1: kept out of the tree).
    int32_t PlaceOf(int32_t k) const {
        const int32_t at = place_[static_cast<size_t>(k)];
        return at < inTree_ ? at : -1;
    }
    const AIRealRect& BoxOf(int32_t k) const { return items_[static_cast<size_t>(place_[static_cast<size_t>(k)])].box; }

    // Appends the indices below `below` of the boxes that hold p.
    void Holding(const AIRealPoint& p, int32_t below, std::vector<int32_t>& out) const {
        for (int32_t k : always_)
            if (k < below) out.push_back(k);
        if (nodes_.empty()) return;
        stack_.clear();
        stack_.push_back(0);
        while (!stack_.empty()) {
            const Node& node = nodes_[static_cast<size_t>(stack_.back())];
            stack_.pop_back();
            if (OutsideBox(p, node.box)) continue;
            if (node.kids < 0) {
                for (int32_t j = node.lo; j < node.hi; ++j) {
                    const Item& item = items_[static_cast<size_t>(j)];
                    if (item.index < below && !OutsideBox(p, item.box)) out.push_back(item.index);
                }
                continue;
            }
            stack_.push_back(node.kids);
            stack_.push_back(node.kids + 1);
        }
    }

  private:
    static constexpr int32_t kLeafSize = 8;
    struct Item {
        AIRealRect box;
        int32_t index;
    };
    struct Node {
        AIRealRect box{};
        int32_t lo = 0, hi = 0, kids = -1;  // kids: the first of two children
    };

    void Build(int32_t at, int32_t lo, int32_t hi) {
        AIRealRect box = items_[static_cast<size_t>(lo)].box;
        for (int32_t j = lo + 1; j < hi; ++j) {
            const AIRealRect& b = items_[static_cast<size_t>(j)].box;
            box.left = std::min(box.left, b.left), box.right = std::max(box.right, b.right);
            box.bottom = std::min(box.bottom, b.bottom), box.top = std::max(box.top, b.top);
        }
        nodes_[static_cast<size_t>(at)].box = box;
        nodes_[static_cast<size_t>(at)].lo = lo;
        nodes_[static_cast<size_t>(at)].hi = hi;
        if (hi - lo <= kLeafSize) return;
        // Halved across the group's longer side, by the boxes' centres.
        const bool across = box.right - box.left >= box.top - box.bottom;
        const int32_t mid = lo + (hi - lo) / 2;
        std::nth_element(items_.begin() + lo, items_.begin() + mid, items_.begin() + hi,
                         [across](const Item& a, const Item& b) {
                             return across ? a.box.left + a.box.right < b.box.left + b.box.right
                                           : a.box.bottom + a.box.top < b.box.bottom + b.box.top;
                         });
        const int32_t kids = static_cast<int32_t>(nodes_.size());
        nodes_[static_cast<size_t>(at)].kids = kids;
        nodes_.emplace_back();
        nodes_.emplace_back();
        Build(kids, lo, mid);
        Build(kids + 1, mid, hi);
    }

    // Tree members in tree order, then the boxes kept out of the tree: the
    // index's boxes are the pass's only copy of them.
    std::vector<Item> items_;
    std::vector<int32_t> always_, place_;
    int32_t inTree_ = 0;
    std::vector<Node> nodes_;
    mutable std::vector<int32_t> stack_;
};

// The flattened outlines of a pass, in blocks that are filled one after the
// other and never moved, so that an outline stays where it was put and no
// block is copied as the store grows. Blocks grow to a limit, so that a small
// pass takes little room and a large one wastes at most the end of a block.
class OutlineStore {
  public:
    const AIRealPoint* Add(const std::vector<AIRealPoint>& points) {
        if (points.empty()) return nullptr;
        if (points.size() > room_) {
            const size_t size = std::max(points.size(), block_);
            block_ = std::min(block_ * 2, kLargestBlock);
            blocks_.push_back(std::make_unique<AIRealPoint[]>(size));
            next_ = blocks_.back().get();
            room_ = size;
        }
        AIRealPoint* at = next_;
        std::copy(points.begin(), points.end(), at);
        next_ += points.size();
        room_ -= points.size();
        return at;
    }

  private:
    static constexpr size_t kLargestBlock = size_t{1} << 15;  // points
    size_t block_ = 256;
    std::vector<std::unique_ptr<AIRealPoint[]>> blocks_;
    AIRealPoint* next_ = nullptr;
    size_t room_ = 0;
};

// A line whose handles lie on its anchors. Split as a curve, its halves
// would get handles along the line, and a line written as such a curve comes
// out as a run of moves that bunch up at its ends, many of them of no length.
bool IsPlainLine(const std::vector<AIPathSegment>& s, size_t k) {
    const AIPathSegment& a = s[k];
    const AIPathSegment& b = s[(k + 1) % s.size()];
    return a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
}

// The two lines either side of the anchor just inserted after k, as plain lines.
void KeepPlainLines(AIArtHandle path, int16_t k, int16_t n) {
    const int16_t joint = NextSegmentNumber(k, n), after = NextSegmentNumber(joint, n);
    AIPathSegment s{};
    QVException(sAIPath->GetPathSegments(path, k, 1, &s));
    s.out = s.p;
    QVException(sAIPath->SetPathSegments(path, k, 1, &s));
    QVException(sAIPath->GetPathSegments(path, joint, 1, &s));
    s.in = s.out = s.p;
    QVException(sAIPath->SetPathSegments(path, joint, 1, &s));
    QVException(sAIPath->GetPathSegments(path, after, 1, &s));
    s.in = s.p;
    QVException(sAIPath->SetPathSegments(path, after, 1, &s));
}

AIPathSegment Backwards(AIPathSegment s) {
    std::swap(s.in, s.out);
    return s;
}

}  // namespace

uint8_t GetBothSidesCutFlag() { return sBothSidesCutFlag; }
void ClearBothSidesCutFlag() { sBothSidesCutFlag = 0; }

bool IsBothSidesCutLine(float deviation, float angle, uint8_t inside, uint8_t clockwise) {
    return inside != clockwise ? deviation > angle : deviation < -angle;
}

int32_t GetBothSidesCut(const char* conditionName, uint8_t* available) {
    *available = 1;
    return QVGuard([&] { *available = ReadDivideCut(conditionName, true).available ? 1 : 0; });
}

int32_t GetBothSidesCutParams(const char* conditionName, BothSidesCutParams* params) {
    return QVGuard([&] {
        const DivideCutItem item = ReadDivideCut(conditionName, true);
        params->direction = static_cast<uint8_t>(std::atoi(item.direction));
        params->limit = static_cast<float>(item.limit * kPointsPerMillimetre);
        params->angle = item.angle;
        params->position = static_cast<uint8_t>(std::atoi(item.position));
        params->length = static_cast<float>(item.length * kPointsPerMillimetre);
    });
}

int32_t JudgeInsideOutsidePath(const SortList& list, size_t pairBudget) {
    // A path as the classification keeps it, largest first: its outline (in
    // the store, once flattened) and its side so far.
    struct Classified {
        AIArtHandle path;
        const AIRealPoint* outline;
        uint32_t count;
        uint8_t inside, flattened;
    };
    std::vector<Classified> store;
    const int32_t code = QVGuard([&] {
        store.reserve(list.size());
        for (const SortData& record : list)
            if (!Tagged(record.art, kIdCutDummyTag)) store.push_back({record.art, nullptr, 0, 0, 0});
        if (store.empty()) return;
        const int32_t n = static_cast<int32_t>(store.size());
        auto progress = [&](int32_t index) {
            const int32_t percent =
                n > 1 ? static_cast<int32_t>(static_cast<float>(index) * 100.0f / static_cast<float>(n - 1)) : 100;
            PlotProgressText("<kMakePlotDataMsg>", 1, &percent);
            PlotProgressUpdate(index, n > 1 ? n - 1 : 1);
            if (PlotProgressCancelled()) QVException(kQVUserCanceledErr);
        };
        std::vector<AIRealRect> boxes;
        {
            std::vector<float> areas(store.size());
            std::vector<AIRealRect> listBoxes(store.size());
            for (size_t k = 0; k < store.size(); ++k) {
                QVException(GetPathArea(store[k].path, &areas[k]));
                areas[k] = std::fabs(areas[k]);
                QVException(sAIArt->GetArtBounds(store[k].path, &listBoxes[k]));
            }
            progress(0);
            // Largest first; equal areas keep their order.
            std::vector<int32_t> order(store.size());
            for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int32_t>(k);
            std::stable_sort(order.begin(), order.end(), [&areas](int32_t a, int32_t b) {
                return areas[static_cast<size_t>(a)] > areas[static_cast<size_t>(b)];
            });
            std::vector<AIArtHandle> arts(store.size());
            for (size_t k = 0; k < arts.size(); ++k) arts[k] = store[k].path;
            boxes.resize(store.size());
            for (size_t j = 0; j < order.size(); ++j) {
                const size_t k = static_cast<size_t>(order[j]);
                store[j].path = arts[k];
                boxes[j] = listBoxes[k];
            }
        }
        // Each path meets its possible containers largest first, as in a
        // scan of every larger path, but only those whose box holds its first
        // tested point. Every larger path has its final side by then.
        auto index = std::make_unique<BoxIndex>(boxes);
        std::vector<AIRealRect>().swap(boxes);
        // A path's outline is made when first needed: in a large pass most
        // paths neither start inside a larger path's box nor have a smaller
        // path start inside theirs.
        auto outlines = std::make_unique<OutlineStore>();
        thread_local std::vector<AIPathSegment> s;
        thread_local std::vector<AIRealPoint> outline;
        struct KeepNoLongRoom {
            // The room of one very long path is not kept.
            ~KeepNoLongRoom() {
                if (s.capacity() > 4096) std::vector<AIPathSegment>().swap(s);
                if (outline.capacity() > 4096) std::vector<AIRealPoint>().swap(outline);
            }
        } keepNoLongRoom;
        auto flatten = [&](Classified& entry) {
            if (entry.flattened) return;
            int32_t count = 0;
            QVException(sAIPath->GetPathSegmentCount(entry.path, &count));
            s.resize(static_cast<size_t>(count));
            if (count > 0) QVException(sAIPath->GetPathSegments(entry.path, 0, count, s.data()));
            QVException(FlattenOutline(s, outline));
            entry.outline = outlines->Add(outline);
            entry.count = static_cast<uint32_t>(outline.size());
            entry.flattened = 1;
        };
        // A path's first tested point, if it has one. The host's flattening
        // starts on the first anchor itself and gives a point per segment at
        // least, so a path with anchors has it without being flattened.
        auto firstPointOf = [&](Classified& entry, AIRealPoint& point) {
            if (!entry.flattened) {
                int32_t count = 0;
                QVException(sAIPath->GetPathSegmentCount(entry.path, &count));
                if (count > 0) {
                    AIPathSegment first{};
                    QVException(sAIPath->GetPathSegments(entry.path, 0, 1, &first));
                    point = first.p;
                    return !std::isnan(point.h) && !std::isnan(point.v);
                }
                flatten(entry);
            }
            if (entry.count < 2 || std::isnan(entry.outline[0].h) || std::isnan(entry.outline[0].v)) return false;
            point = entry.outline[0];
            return true;
        };
        // A path lies in another when every point of its outline but the
        // closing one does; a point outside the container's box cannot. The
        // first point is tested before the path is flattened, as it mostly
        // decides.
        auto inside = [&](Classified& path, const AIRealPoint* first, int32_t c) {
            Classified& container = store[static_cast<size_t>(c)];
            const AIRealRect& box = index->BoxOf(c);
            uint32_t k = 0;
            if (!path.flattened && first != nullptr) {
                if (OutsideBox(*first, box)) return false;
                flatten(container);
                if (!IsPointInsideOutline(container.outline, container.count, *first)) return false;
                k = 1;
            }
            flatten(path);
            for (; k + 1 < path.count; ++k) {
                const AIRealPoint& p = path.outline[k];
                if (OutsideBox(p, box)) return false;
                flatten(container);
                if (!IsPointInsideOutline(container.outline, container.count, p)) return false;
            }
            return true;
        };
        auto meet = [&](int32_t i, const AIRealPoint* point, const int32_t* first, const int32_t* last) {
            Classified& path = store[static_cast<size_t>(i)];
            for (const int32_t* b = first; b != last; ++b) {
                if (path.inside == store[static_cast<size_t>(*b)].inside && inside(path, point, *b)) path.inside ^= 1;
            }
        };
        std::vector<int32_t> candidates;
        // A path's first tested point and its box's place, read in the list's
        // order, so that the lookups in the index's order do not jump about
        // the paths and their outlines.
        struct Query {
            AIRealPoint point;
            int32_t place, path;
        };
        std::vector<Query> queries;
        // The first tested points of a run's paths, read once for both the
        // lookups and the meetings.
        struct FirstPoint {
            AIRealPoint point;
            bool tested;
        };
        std::vector<FirstPoint> firsts;
        // The containers of a run of paths are looked up in the order their
        // boxes lie in the index, near ones after each other, and met in the
        // list's order afterwards; the run shortens where its pairs would
        // take too much memory, and is then met path by path.
        constexpr int32_t kLongestRun = 1 << 16;
        std::vector<uint64_t> pairs;
        int32_t run = 1;
        for (int32_t lo = 1; lo < n;) {
            const int32_t hi = std::min(n, lo + run);
            queries.clear();
            firsts.resize(static_cast<size_t>(hi - lo));
            for (int32_t i = lo; i < hi; ++i) {
                FirstPoint& f = firsts[static_cast<size_t>(i - lo)];
                f.tested = firstPointOf(store[static_cast<size_t>(i)], f.point);
                if (f.tested) queries.push_back(Query{f.point, index->PlaceOf(i), i});
            }
            std::sort(queries.begin(), queries.end(), [](const Query& a, const Query& b) { return a.place < b.place; });
            pairs.clear();
            bool overflow = false;
            for (const Query& q : queries) {
                const int32_t i = q.path;
                candidates.clear();
                index->Holding(q.point, i, candidates);
                for (int32_t b : candidates)
                    pairs.push_back(uint64_t{static_cast<uint32_t>(i)} << 32 | static_cast<uint32_t>(b));
                if (pairs.size() > pairBudget) {
                    overflow = true;
                    break;
                }
            }
            if (!overflow) std::sort(pairs.begin(), pairs.end());
            size_t next = 0;
            for (int32_t i = lo; i < hi; ++i) {
                progress(i - 1);
                candidates.clear();
                const FirstPoint& f = firsts[static_cast<size_t>(i - lo)];
                if (!f.tested) {
                    for (int32_t b = 0; b < i; ++b) candidates.push_back(b);
                } else if (overflow) {
                    index->Holding(f.point, i, candidates);
                    std::sort(candidates.begin(), candidates.end());
                } else {
                    for (; next < pairs.size() && static_cast<int32_t>(pairs[next] >> 32) == i; ++next)
                        candidates.push_back(static_cast<int32_t>(pairs[next] & 0xffffffffu));
                }
                meet(i, f.tested ? &f.point : nullptr, candidates.data(), candidates.data() + candidates.size());
            }
            lo = hi;
            if (overflow) run = std::max(1, run / 2);
            else if (pairs.size() < pairBudget / 4) run = std::min(kLongestRun, run * 2);
        }
        // The sides are all that is left to write.
        index.reset();
        outlines.reset();
        std::vector<uint64_t>().swap(pairs);
        if (IsModelReverseInOutSide() && g->ReverseInOutSide)
            for (Classified& entry : store) entry.inside ^= 1;
        for (const Classified& entry : store)
            if (entry.inside) Tag(entry.path, kInsidePathTag);
    });
    if (!store.empty()) PlotProgressClose();
    return code;
}

int32_t EntryBothSidesCutInfo(const char* conditionName, const AIRealMatrix* matrix, SortData& record) {
    return QVGuard([&] {
        BothSidesCutParams params;
        QVException(GetBothSidesCutParams(conditionName, &params));
        AIArtHandle path = record.art;
        QVException(RotateStartSegment(path, record.startSegment));
        record.startSegment = 0;
        const bool inToOut = params.direction == 1;
        if (inToOut) {
            QVException(ReverseClosedPath(path));
            params.position = params.position == 1 ? 0 : 1;
            Tag(path, kInToOutTag);
        }
        const uint8_t inside = Tagged(path, kInsidePathTag) ? 1 : 0;
        const uint8_t clockwise = IsClockwisePathMirrorCare(path);
        QVException(SetMarkToSegment(path, 0, kBothSidesCorner));

        // Corners, and the ones to cut from both sides.
        std::vector<AIPathSegment> s = Segments(path);
        int16_t n = SegmentCount16(static_cast<int32_t>(s.size()));
        float carry = 0;
        for (int16_t i = 0; i < n; ++i) {
            const int16_t next = NextSegmentNumber(i, n);
            const AIRealBezier first = MappedBezier(s, static_cast<size_t>(i), *matrix);
            const AIRealBezier second = MappedBezier(s, static_cast<size_t>(next), *matrix);
            const float stretch = carry + BezierLength(first);
            const double deviation =
                (CalcAngleOfBezier(first, second) - static_cast<double>(kPi)) * 180.0 / static_cast<double>(kPi);
            if (stretch >= params.limit && stretch > params.length &&
                IsBothSidesCutLine(static_cast<float>(deviation), params.angle, inside, clockwise))
                QVException(SetMarkToSegment(path, next, kBothSidesCutCorner));
            if (std::fabs(deviation) > kCornerTurn) {
                QVException(SetMarkToSegment(path, next, kBothSidesCorner));
                carry = 0;
            } else {
                carry = stretch;
            }
        }

        // Split anchors "Length" after the corner before, or before the corner.
        bool tagged = false;
        s = Segments(path);
        for (int16_t a = 0; a < n;) {
            if (!(s[static_cast<size_t>(a)].corner & kBothSidesCorner)) {
                ++a;
                continue;
            }
            int16_t b = NextSegmentNumber(a, n);
            while (!(s[static_cast<size_t>(b)].corner & kBothSidesCorner)) b = NextSegmentNumber(b, n);
            if (!(s[static_cast<size_t>(b)].corner & kBothSidesCutCorner)) {
                ++a;
                continue;
            }
            const bool forwards = params.position == 1;
            int16_t m = forwards ? a : PreSegmentNumber(b, n);
            // The walk stays between the two corners, whose stretch is longer than "Length".
            const int16_t stop = forwards ? b : PreSegmentNumber(a, n);
            float sum = 0, u = 0;
            bool found = false;
            for (;;) {
                u = BezierLength(MappedBezier(s, static_cast<size_t>(m), *matrix));
                sum += u;
                if (sum >= params.length) {
                    found = true;
                    break;
                }
                m = forwards ? NextSegmentNumber(m, n) : PreSegmentNumber(m, n);
                if (m == stop) break;
            }
            if (found) {
                const float over = sum - params.length;
                const float d = forwards ? u - over : over;
                const bool straight = IsPlainLine(s, static_cast<size_t>(m));
                QVException(CreateJointSegment(path, *matrix, m, MappedBezier(s, static_cast<size_t>(m), *matrix), d));
                n = static_cast<int16_t>(n + 1);
                if (straight) KeepPlainLines(path, m, n);
                QVException(SetMarkToSegment(path, NextSegmentNumber(m, n), kBothSidesSplit));
                if (!tagged) Tag(path, kBothSidesCutTag);
                tagged = true;
                s = Segments(path);
                n = SegmentCount16(static_cast<int32_t>(s.size()));
            }
            a = static_cast<int16_t>(a + 2);
        }
        if (inToOut) QVException(ReverseClosedPath(path));
    });
}

int32_t ChangeBothSidesCutData(const AIRealMatrix* matrix, SortList& list) {
    if (!IsStateAvailableBothSideCut()) return 0;
    return QVGuard([&] {
        sBothSidesCutFlag = 0;
        // The closed paths whose condition cuts both sides. Only they read the
        // sides the classification gives every path, so without one it is
        // not run: it is the costliest step of a job with many nested paths.
        std::vector<std::pair<SortData*, uint8_t>> cut;
        for (SortData& record : list) {
            if (record.conditionName == nullptr || IsDiableBothSidesCut(record.conditionName) ||
                Tagged(record.art, kIdCutDummyTag))
                continue;
            AIBoolean closed = false;
            QVException(sAIPath->GetPathClosed(record.art, &closed));
            if (!closed) continue;
            uint8_t available = 0;
            QVException(GetBothSidesCut(record.conditionName, &available));
            if (available) cut.emplace_back(&record, available);
        }
        if (cut.empty()) return;
        QVException(JudgeInsideOutsidePath(list));
        for (const auto& [record, available] : cut) {
            sBothSidesCutFlag = available;
            QVException(EntryBothSidesCutInfo(record->conditionName, matrix, *record));
        }
    });
}

int32_t BothSidesCutExecute(AIArtHandle path, std::vector<AIArtHandle>& pieces) {
    return QVGuard([&] {
        const bool reversed = Tagged(path, kInToOutTag);
        auto finish = [&](AIArtHandle piece) {
            if (!reversed) {
                pieces.push_back(piece);
                return;
            }
            QVException(sAIPath->ReversePathSegments(piece));
            pieces.insert(pieces.begin(), piece);
        };
        // Read the other way round, as the marks were made; the path is not written.
        std::vector<AIPathSegment> s = Segments(path);
        AIBoolean closed = false;
        if (reversed) QVException(sAIPath->GetPathClosed(path, &closed));
        if (closed) ReverseClosedSegments(s);
        const int32_t n = static_cast<int32_t>(s.size());
        auto at = [&](int32_t k) -> const AIPathSegment& { return s[static_cast<size_t>(k % n)]; };
        AIArtHandle current = NewPiece(path);
        int32_t inCurrent = 0;
        // Positions run 0 … n, n standing for anchor 0 again; anchor 0 is
        // always a corner, so every search below ends by n.
        for (int32_t i = 0; i <= n && n > 0; ++i) {
            Append(current, at(i));
            ++inCurrent;
            if (!(at(i).corner & kBothSidesSplit)) continue;
            finish(current);
            int32_t c = i + 1;
            while (c < n && !(at(c).corner & kBothSidesCorner)) ++c;
            AIArtHandle back = NewPiece(path);
            for (int32_t k = c;; --k) {
                Append(back, Backwards(at(k)));
                if (at(k).corner & kBothSidesSplit) break;
            }
            finish(back);
            current = NewPiece(path);
            inCurrent = 0;
            i = c - 1;
        }
        if (inCurrent <= 1) QVException(sAIArt->DisposeArt(current));
        else finish(current);
    });
}
