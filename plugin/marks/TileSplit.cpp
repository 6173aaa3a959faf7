// Splitting the collected artwork into one group of pieces per tile with the
// host's knife command: for each tile a divide path of the tile's frame cuts
// a copy of the switched-on work groups on a layer of its own, and the pieces
// inside the frame go into the tile's group on the tile layer. The user's
// layers are locked meanwhile so that the knife reaches only that copy. Only
// the members a tile's frame can cut are copied for it: the pieces come out
// the same as from a copy of the whole group, at the cost of the tile's own
// art. Not here: the tile geometry (plot/TileLines.cpp) and freeing the tiles
// (DisposeTile).
#include "marks/TileSplit.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostMemory.h"
#include "core/HostSuites.h"
#include "core/Language.h"
#include "core/SettingPredicates.h"
#include "plot/PathOperations.h"
#include "plot/TileLines.h"
#include "plot/ArtControl.h"
#include "plot/ArtSelector.h"
#include "plot/GridCells.h"
#include "plot/Matrix.h"
#include "plot/PlotDialogState.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AITag.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* kTileTag = "TavoroTrevaniTileTag";
constexpr const char* kKnifeCommand = "Knife Tool2";
constexpr double kInsideSlack = 0.1;  // points around the frame a piece may reach

const AIArtSuite& Art() {
    if (!sAIArt) QVException(kSPSuiteNotFoundError);
    return *sAIArt;
}
const AILayerSuite& Layers() {
    if (!sAILayer) QVException(kSPSuiteNotFoundError);
    return *sAILayer;
}
const AITagSuite& Tags() {
    if (!sAITag) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AITagSuite*>(sAITag);
}
const AIPathStyleSuite& Styles() {
    if (!sAIPathStyle) QVException(kSPSuiteNotFoundError);
    return *static_cast<const AIPathStyleSuite*>(sAIPathStyle);
}

AIArtHandle RootOf(AILayerHandle layer) {
    AIArtHandle root = nullptr;
    QVException(Art().GetFirstArtOfLayer(layer, &root));
    return root;
}

int16_t TypeOf(AIArtHandle art) {
    int16_t type = kUnknownArt;
    QVException(Art().GetArtType(art, &type));
    return type;
}

AIArtHandle ParentOf(AIArtHandle art) {
    AIArtHandle parent = nullptr;
    QVException(Art().GetArtParent(art, &parent));
    return parent;
}

bool Overlaps(const AIRealRect& a, const AIRealRect& b) {
    return a.left <= b.right && a.right >= b.left && a.bottom <= b.top && a.top >= b.bottom;
}

void SetEditable(const void* layer, bool on) {
    if (layer) QVException(Layers().SetLayerEditable(static_cast<AILayerHandle>(const_cast<void*>(layer)), on));
}

// The work layers the tiling must not let the knife reach.
void SetWorkLayersEditable(bool on) {
    SetEditable(g->LayerWorkLayer, on);
    SetEditable(g->ColorWorkLayer, on);
    SetEditable(gPlotDlg.TileLayer, on);
}

bool IsLayerOfDocument(const void* layer) {
    int32_t n = 0;
    QVException(Layers().CountLayers(&n));
    for (int32_t i = 0; i < n; ++i) {
        AILayerHandle l = nullptr;
        QVException(Layers().GetNthLayer(i, &l));
        if (l == layer) return true;
    }
    return false;
}

// The switched-on entries of the separation table in use, as (group, paths, styles).
struct EntryView {
    AIArtHandle group;
    PathTableFormat* paths;
    int32_t pathCount;
    const AIPathStyle* styles;
    int32_t styleCount;
};
std::vector<EntryView> SwitchedOnEntries() {
    std::vector<EntryView> out;
    if (IsGlobalValueLayerList()) {
        for (int16_t i = 0; g->LayerTable && i < g->LayerTableCount; ++i)
            if (g->LayerTable[i].on)
                out.push_back({g->LayerTable[i].group, g->LayerTable[i].paths, g->LayerTable[i].pathCount,
                               g->LayerTable[i].styles, g->LayerTable[i].styleCount});
    } else {
        for (int16_t i = 0; g->ColorTable && i < g->ColorTableCount; ++i)
            if (g->ColorTable[i].on)
                out.push_back({g->ColorTable[i].group, g->ColorTable[i].paths, g->ColorTable[i].pathCount,
                               g->ColorTable[i].styles, g->ColorTable[i].styleCount});
    }
    return out;
}

// Boxes by the cells of a grid laid over them all, so that a tile's frame
// finds the few boxes it may meet among many. A box over many cells is kept
// aside and offered to every search.
class BoxIndex {
  public:
    explicit BoxIndex(const std::vector<AIRealRect>& boxes) : boxes_(boxes), seen_(boxes.size(), 0) {
        if (boxes.empty()) return;
        double left = boxes[0].left, right = boxes[0].right, bottom = boxes[0].bottom, top = boxes[0].top;
        for (const AIRealRect& b : boxes) {
            left = std::min<double>(left, b.left), right = std::max<double>(right, b.right);
            bottom = std::min<double>(bottom, b.bottom), top = std::max<double>(top, b.top);
        }
        grid_ = GridCells(left, bottom, right, top, boxes.size(), 1e-3);
        // Each cell's boxes lie in one array, counted first and then filled.
        first_.assign(grid_.Count() + 1, 0);
        std::vector<size_t> fill;
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < boxes.size(); ++i) {
                const AIRealRect& b = boxes[i];
                const int32_t x0 = grid_.Column(b.left), x1 = grid_.Column(b.right), y0 = grid_.Row(b.bottom),
                              y1 = grid_.Row(b.top);
                if (GridCells::Wide(x0, x1, y0, y1)) {
                    if (pass == 0) large_.push_back(static_cast<int32_t>(i));
                    continue;
                }
                for (int32_t y = y0; y <= y1; ++y)
                    for (int32_t x = x0; x <= x1; ++x) {
                        const size_t cell = grid_.Index(x, y);
                        if (pass == 0) ++first_[cell + 1];
                        else members_[fill[cell]++] = static_cast<int32_t>(i);
                    }
            }
            if (pass == 0) {
                for (size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
                members_.resize(first_.back());
                fill.assign(first_.begin(), first_.end() - 1);
            }
        }
    }

    // The boxes that meet r (edges touching count), in the order given.
    std::vector<int32_t> Meeting(const AIRealRect& r) {
        std::vector<int32_t> out;
        if (first_.empty()) return out;
        ++stamp_;
        auto offer = [&](int32_t i) {
            if (seen_[static_cast<size_t>(i)] == stamp_) return;
            seen_[static_cast<size_t>(i)] = stamp_;
            if (Overlaps(boxes_[static_cast<size_t>(i)], r)) out.push_back(i);
        };
        for (int32_t i : large_) offer(i);
        for (int32_t y = grid_.Row(r.bottom); y <= grid_.Row(r.top); ++y)
            for (int32_t x = grid_.Column(r.left); x <= grid_.Column(r.right); ++x)
                for (size_t k = first_[grid_.Index(x, y)]; k < first_[grid_.Index(x, y) + 1]; ++k) offer(members_[k]);
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    std::vector<AIRealRect> boxes_;
    GridCells grid_;
    std::vector<size_t> first_;  // cell c's boxes: members_[first_[c]] up to members_[first_[c + 1]]
    std::vector<int32_t> members_;
    std::vector<int32_t> large_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

// The box of the anchors and handles of every path in art (what holds its
// curves, the box the knife looks at); false when art holds no path.
bool GrowHull(AIArtHandle art, AIRealRect& hull, bool any) {
    if (TypeOf(art) == kPathArt) {
        int32_t n = 0;
        QVException(sAIPath->GetPathSegmentCount(art, &n));
        std::vector<AIPathSegment> segments(static_cast<size_t>(std::max(n, 0)));
        if (n > 0) QVException(sAIPath->GetPathSegments(art, 0, n, segments.data()));
        for (const AIPathSegment& s : segments)
            for (const AIRealPoint& p : {s.p, s.in, s.out}) {
                if (!any) hull = AIRealRect{p.h, p.v, p.h, p.v};
                any = true;
                hull.left = std::min(hull.left, p.h), hull.right = std::max(hull.right, p.h);
                hull.bottom = std::min(hull.bottom, p.v), hull.top = std::max(hull.top, p.v);
            }
    }
    AIArtHandle child = nullptr;
    QVException(Art().GetArtFirstChild(art, &child));
    for (; child; QVException(Art().GetArtSibling(child, &child))) any = GrowHull(child, hull, any);
    return any;
}

AIRealRect Grown(AIRealRect r, AIReal by) {
    r.left -= by, r.right += by;
    r.bottom -= by, r.top += by;
    return r;
}

// A switched-on entry as the tiles search it: the members of its group that
// hold paths, by the box of their curves' points, and the bounds of its
// listed paths, which tell whether a tile has any artwork at all.
struct EntrySearch {
    std::vector<AIArtHandle> members;  // in the group's order
    BoxIndex memberHulls;
    BoxIndex pathBounds;

    static std::vector<AIRealRect> HullsOf(const EntryView& e, std::vector<AIArtHandle>& members) {
        std::vector<AIRealRect> hulls;
        // A hidden or locked group gives the knife nothing to cut.
        int32_t attrs = 0;
        QVException(Art().GetArtUserAttr(e.group, kArtHidden | kArtLocked, &attrs));
        if (attrs & (kArtHidden | kArtLocked)) return hulls;
        AIArtHandle child = nullptr;
        QVException(Art().GetArtFirstChild(e.group, &child));
        for (; child; QVException(Art().GetArtSibling(child, &child))) {
            AIRealRect hull{};
            if (!GrowHull(child, hull, false)) continue;
            members.push_back(child);
            hulls.push_back(hull);
        }
        return hulls;
    }
    static std::vector<AIRealRect> BoundsOf(const EntryView& e) {
        std::vector<AIRealRect> bounds(static_cast<size_t>(std::max(e.pathCount, 0)));
        for (int32_t p = 0; p < e.pathCount; ++p)
            QVException(Art().GetArtBounds(e.paths[p].art, &bounds[static_cast<size_t>(p)]));
        return bounds;
    }
    explicit EntrySearch(const EntryView& e) : memberHulls(HullsOf(e, members)), pathBounds(BoundsOf(e)) {}
};

// The tile's name: the language's text with its "%d" replaced by the number.
// The text is data, so it never reaches printf as a format.
void TileName(char (&name)[101], int32_t number) {
    std::string text = Tag2Msg("<kTileIDText>");
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    const size_t n = std::min(text.size(), sizeof name - 1);
    std::memcpy(name, text.data(), n);
    name[n] = '\0';
}

// The temporary layer of the tile being split, deleted however the tile ends.
struct TemporaryLayer {
    AILayerHandle layer = nullptr;
    ~TemporaryLayer() {
        if (layer && sAILayer) sAILayer->DeleteLayer(layer);
    }
};

}  // namespace

int32_t CreateDividePath(const TileFrameInfo& frame, AIArtHandle* art) {
    return QVGuard([&] {
        *art = nullptr;
        AIArtHandle path = nullptr;
        QVException(Art().NewArt(kPathArt, kPlaceAboveAll, nullptr, &path));
        *art = path;
        AIPathSegment segments[10];
        for (int32_t i = 0; i < 10; ++i) {
            AIRealPoint p{};
            QVException(Sheet2PathPoint(&frame.point[i], &p));
            segments[i] = AIPathSegment{p, p, p, 1};
        }
        QVException(sAIPath->InsertPathSegments(path, 0, 10, segments));
        QVException(sAIPath->SetPathClosed(path, true));
        AIPathStyle none{};
        none.fillPaint = false;
        none.strokePaint = false;
        none.fill.color.kind = kNoneColor;
        none.stroke.color.kind = kNoneColor;
        QVException(Styles().SetPathStyle(path, &none));
    });
}

namespace {

// Whether art lies within the bounds of a tile's divide path, given, and
// outside the squares at the frame's corners.
bool IsInsideFrameBounds(AIArtHandle art, AIRealRect bounds) {
    bounds.left -= kInsideSlack, bounds.right += kInsideSlack;
    bounds.top += kInsideSlack, bounds.bottom -= kInsideSlack;
    AIRealRect b{};
    QVException(Art().GetArtBounds(art, &b));
    if (b.left < bounds.left || b.right > bounds.right || b.top > bounds.top || b.bottom < bounds.bottom) return false;
    for (int32_t i = 0; i < FrameCornerCount(); ++i) {
        AIRealRect sq{};
        const AIRealRect& c = FrameCorner(i);
        QVException(Sheet2PathRect(&c, &sq));
        if (sq.left > sq.right) std::swap(sq.left, sq.right);
        if (sq.bottom > sq.top) std::swap(sq.bottom, sq.top);
        if (b.left >= sq.left && b.right <= sq.right && b.bottom >= sq.bottom && b.top <= sq.top) return false;
    }
    return true;
}

}  // namespace

bool IsInsidePath(AIArtHandle art, const TileFrameInfo& frame) {
    AIArtHandle divide = nullptr;
    QVException(CreateDividePath(frame, &divide));
    AIRealRect bounds{};
    const int32_t code = Art().GetArtBounds(divide, &bounds);
    QVException(Art().DisposeArt(divide));
    QVException(code);
    return IsInsideFrameBounds(art, bounds);
}

int32_t MenuExecute() { return OtherPluginCall(kKnifeCommand, "AI Menu", "AI Go"); }

int32_t LockAllLayer() {
    return QVGuard([&] {
        int32_t n = 0;
        QVException(Layers().CountLayers(&n));
        for (int32_t i = 0; i < n; ++i) {
            AILayerHandle layer = nullptr;
            QVException(Layers().GetNthLayer(i, &layer));
            if (layer == g->LayerWorkLayer || layer == g->ColorWorkLayer) continue;
            AIBoolean editable = false;
            QVException(Layers().GetLayerEditable(layer, &editable));
            if (!editable) continue;
            QVException(Tags().SetTag(RootOf(layer), kTileTag, "string", ""));
            QVException(Layers().SetLayerEditable(layer, false));
        }
    });
}

int32_t UnlockAllLayer() {
    return QVGuard([&] {
        int32_t n = 0;
        QVException(Layers().CountLayers(&n));
        for (int32_t i = 0; i < n; ++i) {
            AILayerHandle layer = nullptr;
            QVException(Layers().GetNthLayer(i, &layer));
            const AIArtHandle root = RootOf(layer);
            if (Tags().TestTag(root, kTileTag) != kNoErr) continue;
            QVException(Tags().RemoveTag(root, kTileTag));
            QVException(Layers().SetLayerEditable(layer, true));
        }
    });
}

int32_t GetSelectedPathAll(AIArtHandle** list, int32_t* count) {
    return QVGuard([&] {
        *list = nullptr;
        *count = 0;
        std::vector<AIArtHandle> arts;
        QVException(GetSelectedArtVector(arts));
        void* block = nullptr;
        for (size_t i = 0; i < arts.size(); ++i)
            QVException(SetMemory(&arts[i], &block, sizeof(AIArtHandle), static_cast<int32_t>(i)));
        *list = static_cast<AIArtHandle*>(block);
        *count = static_cast<int32_t>(arts.size());
    });
}

namespace {

// One tile: cut a copy of the artwork with the frame and keep what lies inside.
void SplitTile(int32_t col, int32_t row, std::vector<EntrySearch>& entries, TemporaryLayer& temporary,
               AIArtHandle*& selection) {
    const int32_t number = GetTileNumber(col, row);
    TileFrameInfo frame{};
    TileMarkInfo marks{};
    GetTileFrame(col, row, frame, marks);
    QVException(Layers().InsertLayer(nullptr, kPlaceAboveAll, &temporary.layer));
    QVException(Layers().SetCurrentLayer(temporary.layer));
    AIArtHandle divide = nullptr;
    QVException(CreateDividePath(frame, &divide));
    AIRealRect tile{};
    QVException(Art().GetArtBounds(divide, &tile));
    AIRealRect cut{};
    GrowHull(divide, cut, false);
    // The knife cuts what meets its box; a point more keeps rounding out of it.
    const AIRealRect reach = Grown(cut, 1);
    const AIArtHandle root = RootOf(temporary.layer);
    bool hit = false;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const std::vector<int32_t> near = e->memberHulls.Meeting(reach);
        if (!near.empty()) {
            AIArtHandle copy = nullptr;
            QVException(Art().NewArt(kGroupArt, kPlaceInsideOnTop, root, &copy));
            for (int32_t i : near) {
                AIArtHandle member = nullptr;
                QVException(
                    Art().DuplicateArt(e->members[static_cast<size_t>(i)], kPlaceInsideOnBottom, copy, &member));
            }
        }
        hit = hit || !e->pathBounds.Meeting(tile).empty();
    }
    QVException(DeselectAll());
    QVException(Art().ReorderArt(divide, kPlaceInsideOnTop, root));
    QVException(Art().SetArtUserAttr(divide, kArtSelected, kArtSelected));
    SetWorkLayersEditable(false);
    if (hit) QVException(MenuExecute());
    const void* firstWorkLayer = g->LayerWorkLayer ? g->LayerWorkLayer : g->ColorWorkLayer;
    if (firstWorkLayer && !IsLayerOfDocument(firstWorkLayer)) {
        gPlotDlg.TileForceExit = true;
        QVException(kQVTillingForceExitErr);
    }
    SetWorkLayersEditable(true);
    int32_t count = 0;
    MyDisposePtr(selection);
    selection = nullptr;
    QVException(GetSelectedPathAll(&selection, &count));
    if (!(count == 1 && selection[0] == divide)) {
        AIArtHandle group = nullptr;
        // A compound path is copied whole, once, whichever of its members is listed.
        std::unordered_set<AIArtHandle> copied;
        for (int32_t i = 0; i < count; ++i) {
            AIArtHandle art = selection[i];
            const int16_t type = TypeOf(art);
            if (type != kPathArt && type != kCompoundPathArt) continue;
            // The frame's divide path, made again, has the bounds of the one the knife took.
            if (!IsInsideFrameBounds(art, tile)) continue;
            if (type == kPathArt) {
                const AIArtHandle parent = ParentOf(art);
                if (parent && TypeOf(parent) == kCompoundPathArt) art = parent;
            }
            if (!copied.insert(art).second) continue;
            if (!group) {
                QVException(Art().NewArt(kGroupArt, kPlaceInsideOnBottom, RootOf(gPlotDlg.TileLayer), &group));
                TileTableFormat entry{};
                TileName(entry.name, number);
                entry.on = 1;
                entry.number = number;
                entry.group = group;
                entry.frameBounds = AIDoubleRect{tile.left, tile.top, tile.right, tile.bottom};
                entry.marks = marks;
                void* block = g->TileTable;
                QVException(SetMemory(&entry, &block, sizeof entry, g->TileCount));
                g->TileTable = static_cast<TileTableFormat*>(block);
                ++g->TileCount;
            }
            AIArtHandle copy = nullptr;
            QVException(Art().DuplicateArt(art, kPlaceInsideOnBottom, group, &copy));
        }
    }
    AILayerHandle done = temporary.layer;
    temporary.layer = nullptr;
    QVException(Layers().DeleteLayer(done));
}

}  // namespace

int32_t SeparateTileImage() {
    TemporaryLayer temporary;
    AIArtHandle* selection = nullptr;
    const int32_t code = QVGuard([&] {
        QVException(DisposeTile());
        QVException(LockAllLayer());
        g->TileCount = 0;
        AILayerHandle tiles = nullptr;
        QVException(Layers().InsertLayer(nullptr, kPlaceAboveAll, &tiles));
        gPlotDlg.TileLayer = tiles;
        const std::vector<EntryView> views = SwitchedOnEntries();
        for (const EntryView& e : views)
            for (int32_t p = 0; p < e.pathCount; ++p) {
                QVException(Styles().SetPathStyle(e.paths[p].art, &PathStyleOf(e.styles, e.styleCount, e.paths[p])));
                AIBoolean closed = false;
                QVException(sAIPath->GetPathClosed(e.paths[p].art, &closed));
                if (!closed) QVException(kQVTillingErr);
            }
        std::vector<EntrySearch> entries;
        entries.reserve(views.size());
        for (const EntryView& e : views) entries.emplace_back(e);
        for (int32_t col = -1; col <= 19; ++col) {
            if (!IsValidTileLine2(1, col)) continue;
            for (int32_t row = -1; row <= 19; ++row)
                if (IsValidTileLine2(0, row)) SplitTile(col, row, entries, temporary, selection);
        }
        QVException(UnlockAllLayer());
        QVException(SetPathInfo(2));
        const bool ascending = IsGlobalValueLeftTopOrigin();
        std::stable_sort(g->TileTable, g->TileTable + g->TileCount,
                         [ascending](const TileTableFormat& a, const TileTableFormat& b) {
                             return ascending ? a.number < b.number : a.number > b.number;
                         });
        if (g->TileCount == 0) QVException(kQVTilingDataNotFoundErr);
    });
    MyDisposePtr(selection);
    if (code == 0) return 0;
    // Every failure puts the user's layers back and leaves no tiles behind.
    UnlockAllLayer();
    if (temporary.layer && sAILayer) sAILayer->DeleteLayer(temporary.layer);
    temporary.layer = nullptr;
    DisposeTile();
    return code;
}
