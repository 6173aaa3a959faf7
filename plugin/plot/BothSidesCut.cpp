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
#include <cstring>
#include <functional>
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
// rejects), so such boxes are answered always and kept out of the tree. Boxes
// take part once activated, in the order of their indices, and are met latest
// first, so that a search can stop at the first box that answers; a point
// held by few boxes has them listed without activating.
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
        leaf_.assign(boxes.size(), -1);
        if (inTree_ > 0) {
            nodes_.reserve(2 * items_.size() / kLeafSize + 2);
            nodes_.emplace_back();
            Build(0, 0, inTree_, -1);
        }
        // The boxes kept out of the tree follow its members.
        for (int32_t k : always_) items_.push_back(Item{boxes[static_cast<size_t>(k)], k});
        place_.assign(boxes.size(), -1);
        for (size_t j = 0; j < items_.size(); ++j)
            place_[static_cast<size_t>(items_[j].index)] = static_cast<int32_t>(j);
    }

    const AIRealRect& BoxOf(int32_t k) const { return items_[static_cast<size_t>(place_[static_cast<size_t>(k)])].box; }
    // The boxes in tree order, near ones after each other: the index of the
    // box in place j.
    int32_t Places() const { return static_cast<int32_t>(items_.size()); }
    int32_t IndexAt(int32_t j) const { return items_[static_cast<size_t>(j)].index; }

    // Whether any box below `below` holds p, whether activated or not.
    bool AnyHolding(const AIRealPoint& p, int32_t below) const {
        thread_local std::vector<int32_t> none;
        none.clear();
        return !Holding(p, below, 0, none);
    }

    // Appends the indices below `below` of the boxes that hold p, activated
    // or not; false as soon as there are more than `most`.
    bool Holding(const AIRealPoint& p, int32_t below, size_t most, std::vector<int32_t>& out) const {
        for (int32_t k : always_) {
            if (k >= below) break;
            out.push_back(k);
            if (out.size() > most) return false;
        }
        if (nodes_.empty()) return true;
        stack_.clear();
        stack_.push_back(0);
        while (!stack_.empty()) {
            const Node& node = nodes_[static_cast<size_t>(stack_.back())];
            stack_.pop_back();
            if (node.first >= below || OutsideBox(p, node.box)) continue;
            if (node.kids < 0) {
                for (int32_t j = node.lo; j < node.hi; ++j) {
                    const Item& item = items_[static_cast<size_t>(j)];
                    if (item.index < below && !OutsideBox(p, item.box)) {
                        out.push_back(item.index);
                        if (out.size() > most) return false;
                    }
                }
                continue;
            }
            stack_.push_back(node.kids);
            stack_.push_back(node.kids + 1);
        }
        return true;
    }

    // The boxes below `end` take part from now on. An ancestor's latest
    // index is never below its descendants', so a walk up ends where it is
    // reached; the walks go in tree order, near boxes after each other.
    void ActivateBelow(int32_t end) {
        if (end <= active_) return;
        pending_.clear();
        for (int32_t k = active_; k < end; ++k)
            if (leaf_[static_cast<size_t>(k)] >= 0) pending_.push_back(k);
        if (pending_.size() > static_cast<size_t>(kLeafSize))
            std::sort(pending_.begin(), pending_.end(), [this](int32_t a, int32_t b) {
                return leaf_[static_cast<size_t>(a)] < leaf_[static_cast<size_t>(b)];
            });
        for (int32_t k : pending_)
            for (int32_t at = leaf_[static_cast<size_t>(k)]; at >= 0 && nodes_[static_cast<size_t>(at)].latest < k;
                 at = nodes_[static_cast<size_t>(at)].parent)
                nodes_[static_cast<size_t>(at)].latest = k;
        active_ = end;
    }

    // Meets the active boxes that hold p, highest index first, until meet
    // returns true.
    template <class Meet>
    void LatestHolding(const AIRealPoint& p, Meet&& meet) const {
        // Entries: (index or a group's latest index, ~item or node).
        heap_.clear();
        for (int32_t k : always_)
            if (k < active_) heap_.emplace_back(k, ~k);
        if (!nodes_.empty() && nodes_[0].latest >= 0 && !OutsideBox(p, nodes_[0].box))
            heap_.emplace_back(nodes_[0].latest, 0);
        std::make_heap(heap_.begin(), heap_.end());
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end());
            const auto [key, what] = heap_.back();
            heap_.pop_back();
            if (what < 0) {
                if (meet(key)) return;
                continue;
            }
            const Node& node = nodes_[static_cast<size_t>(what)];
            auto add = [&](int32_t index, int32_t entry) {
                heap_.emplace_back(index, entry);
                std::push_heap(heap_.begin(), heap_.end());
            };
            if (node.kids < 0) {
                for (int32_t j = node.lo; j < node.hi; ++j) {
                    const Item& item = items_[static_cast<size_t>(j)];
                    if (item.index < active_ && !OutsideBox(p, item.box)) add(item.index, ~item.index);
                }
                continue;
            }
            for (int32_t kid = node.kids; kid < node.kids + 2; ++kid) {
                const Node& k = nodes_[static_cast<size_t>(kid)];
                if (k.latest >= 0 && !OutsideBox(p, k.box)) add(k.latest, kid);
            }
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
        int32_t parent = -1;
        int32_t latest = -1;  // the highest active index below
        int32_t first = 0;    // the lowest index below
    };

    void Build(int32_t at, int32_t lo, int32_t hi, int32_t parent) {
        AIRealRect box = items_[static_cast<size_t>(lo)].box;
        for (int32_t j = lo + 1; j < hi; ++j) {
            const AIRealRect& b = items_[static_cast<size_t>(j)].box;
            box.left = std::min(box.left, b.left), box.right = std::max(box.right, b.right);
            box.bottom = std::min(box.bottom, b.bottom), box.top = std::max(box.top, b.top);
        }
        nodes_[static_cast<size_t>(at)].box = box;
        nodes_[static_cast<size_t>(at)].lo = lo;
        nodes_[static_cast<size_t>(at)].hi = hi;
        nodes_[static_cast<size_t>(at)].parent = parent;
        if (hi - lo <= kLeafSize) {
            int32_t first = items_[static_cast<size_t>(lo)].index;
            for (int32_t j = lo; j < hi; ++j) {
                leaf_[static_cast<size_t>(items_[static_cast<size_t>(j)].index)] = at;
                first = std::min(first, items_[static_cast<size_t>(j)].index);
            }
            nodes_[static_cast<size_t>(at)].first = first;
            return;
        }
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
        Build(kids, lo, mid, at);
        Build(kids + 1, mid, hi, at);
        nodes_[static_cast<size_t>(at)].first =
            std::min(nodes_[static_cast<size_t>(kids)].first, nodes_[static_cast<size_t>(kids) + 1].first);
    }

    // Tree members in tree order, then the boxes kept out of the tree: the
    // index's boxes are the pass's only copy of them.
    std::vector<Item> items_;
    std::vector<int32_t> always_, place_, leaf_;
    int32_t inTree_ = 0;
    int32_t active_ = 0;  // boxes below this index take part
    std::vector<Node> nodes_;
    std::vector<int32_t> pending_;
    mutable std::vector<int32_t> stack_;
    mutable std::vector<std::pair<int32_t, int32_t>> heap_;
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

int32_t JudgeInsideOutsidePath(const SortList& list) {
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
        // A path's possible containers are the larger paths whose box holds
        // its first tested point. Every larger path has its final side by then.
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
        // Met largest first, a path turns its side at each container of its
        // own side and keeps it at each of the other: after every container
        // its side is the other's opposite. So the last container alone
        // decides, and the containers are met latest first, up to the first
        // that holds the path. A path whose outline and first point repeat an
        // earlier one's lies in the same containers below that one: met after
        // the later ones, it takes that one's last container.
        std::vector<int32_t> container(store.size(), -1);
        std::vector<AIRealPoint> firsts(store.size());
        std::vector<uint8_t> tested(store.size());
        auto same = [&](int32_t i, int32_t b) {
            if (tested[static_cast<size_t>(i)] != tested[static_cast<size_t>(b)]) return false;
            const AIRealPoint &p = firsts[static_cast<size_t>(i)], &q = firsts[static_cast<size_t>(b)];
            const AIRealRect &x = index->BoxOf(i), &y = index->BoxOf(b);
            if (tested[static_cast<size_t>(i)] && std::memcmp(&p, &q, sizeof p) != 0) return false;
            if (std::memcmp(&x, &y, sizeof x) != 0) return false;
            Classified &u = store[static_cast<size_t>(i)], &v = store[static_cast<size_t>(b)];
            flatten(u);
            flatten(v);
            return u.count == v.count &&
                   (u.count == 0 || std::memcmp(u.outline, v.outline, u.count * sizeof(AIRealPoint)) == 0);
        };
        for (int32_t i = 0; i < n; ++i)
            tested[static_cast<size_t>(i)] =
                firstPointOf(store[static_cast<size_t>(i)], firsts[static_cast<size_t>(i)]);
        // Most paths of a large pass start in no larger path's box; those are
        // found in the index's order, near paths after each other.
        std::vector<uint8_t> met(store.size(), 1);
        for (int32_t j = 0; j < index->Places(); ++j) {
            const int32_t i = index->IndexAt(j);
            if (tested[static_cast<size_t>(i)] && !index->AnyHolding(firsts[static_cast<size_t>(i)], i))
                met[static_cast<size_t>(i)] = 0;
        }
        // Few possible containers are listed and met latest first; many are
        // met through the index.
        constexpr size_t kListed = 32;
        std::vector<int32_t> candidates;
        for (int32_t i = 1; i < n; ++i) {
            progress(i - 1);
            if (!met[static_cast<size_t>(i)]) continue;
            Classified& path = store[static_cast<size_t>(i)];
            const AIRealPoint point = firsts[static_cast<size_t>(i)];
            const bool has = tested[static_cast<size_t>(i)] != 0;
            int32_t& last = container[static_cast<size_t>(i)];
            // Whether container b ends the search.
            auto meet = [&](int32_t b) {
                if (inside(path, has ? &point : nullptr, b)) {
                    last = b;
                    return true;
                }
                if (!same(i, b)) return false;
                last = container[static_cast<size_t>(b)];
                return true;
            };
            candidates.clear();
            if (has && index->Holding(point, i, kListed, candidates)) {
                std::sort(candidates.begin(), candidates.end(), std::greater<int32_t>());
                for (const int32_t b : candidates)
                    if (meet(b)) break;
            } else if (has) {
                index->ActivateBelow(i);
                index->LatestHolding(point, meet);
            } else {
                for (int32_t b = i - 1; b >= 0; --b)
                    if (meet(b)) break;
            }
            if (last >= 0) path.inside = store[static_cast<size_t>(last)].inside ^ 1;
        }
        // The sides are all that is left to write.
        index.reset();
        outlines.reset();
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
        // The classification tags the paths it finds inside and the cut
        // marks, turns and splits its paths: each record gets its own.
        QVException(OwnRecordArts(list));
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
