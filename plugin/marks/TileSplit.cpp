// Splitting the collected artwork into one group of pieces per tile with the
// host's knife command: for each tile a divide path of the tile's frame cuts
// a copy of the switched-on work groups on a layer of its own, and the pieces
// inside the frame go into the tile's group on the tile layer. The user's
// layers are locked meanwhile so that the knife reaches only that copy. Not
// here: the tile geometry (plot/TileLines.cpp) and freeing the tiles (DisposeTile).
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
#include "plot/Matrix.h"
#include "plot/PlotDialogState.h"

#include <AIArt.h>
#include <AIArtSet.h>
#include <AILayer.h>
#include <AIPath.h>
#include <AIPathStyle.h>
#include <AITag.h>

#include <algorithm>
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

bool IsInsidePath(AIArtHandle art, const TileFrameInfo& frame) {
    AIArtHandle divide = nullptr;
    QVException(CreateDividePath(frame, &divide));
    AIRealRect bounds{};
    const int32_t code = Art().GetArtBounds(divide, &bounds);
    QVException(Art().DisposeArt(divide));
    QVException(code);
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
void SplitTile(int32_t col, int32_t row, const std::vector<EntryView>& entries, TemporaryLayer& temporary,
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
    const AIArtHandle root = RootOf(temporary.layer);
    bool hit = false;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        AIArtHandle copy = nullptr;
        QVException(Art().DuplicateArt(e->group, kPlaceInsideOnTop, root, &copy));
        for (int32_t p = 0; !hit && p < e->pathCount; ++p) {
            AIRealRect b{};
            QVException(Art().GetArtBounds(e->paths[p].art, &b));
            hit = Overlaps(b, tile);
        }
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
            if (!IsInsidePath(art, frame)) continue;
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
        const std::vector<EntryView> entries = SwitchedOnEntries();
        for (const EntryView& e : entries)
            for (int32_t p = 0; p < e.pathCount; ++p) {
                QVException(Styles().SetPathStyle(e.paths[p].art, &PathStyleOf(e.styles, e.styleCount, e.paths[p])));
                AIBoolean closed = false;
                QVException(sAIPath->GetPathClosed(e.paths[p].art, &closed));
                if (!closed) QVException(kQVTillingErr);
            }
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
