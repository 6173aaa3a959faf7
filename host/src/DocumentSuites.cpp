// Suites over the current document: AI Document, AI Layer, AI Art, AI Path,
// AI Path Style, AI Custom Color and AI Tag. Each call checks that a document
// is open and that every handle is a live record of it.
#include <algorithm>
#include <cmath>

#include "AITag.h"
#include "CompoundStyle.h"
#include "HostImpl.h"

namespace arthost {
namespace {

// Implements the function tables through which a caller reads and edits the current document. The
// macros open nearly every call: they fetch the host and document, check the handle, cast it to
// its record and leave h, doc and a, l or s in scope for the body. Results go out through
// pointers, and the return value is an error code. Edits to an art record's attributes, segments
// and tags call doc.willChange before the write, while edits to document settings, layer fields
// and spot definitions call doc.noteChange after it. registerDocumentSuites hands the finished
// tables to the host.
#define DOC_OR_FAIL()                   \
    HOST_OR_FAIL();                     \
    if (!h->doc) return kNoDocumentErr; \
    Document& doc = *h->doc

// Expands to several statements and declares names in the caller's scope, so it must stand at the
// top of a function body and not under an if without braces. The cast comes after the isLiveArt
// test, so a stale handle is refused before its record is read.
#define ART_OR_FAIL(handle)                           \
    DOC_OR_FAIL();                                    \
    if (!doc.isLiveArt(handle)) return kBadHandleErr; \
    ArtRecord* a = reinterpret_cast<ArtRecord*>(handle)

#define LAYER_OR_FAIL(handle)                           \
    DOC_OR_FAIL();                                      \
    if (!doc.isLiveLayer(handle)) return kBadHandleErr; \
    LayerRecord* l = reinterpret_cast<LayerRecord*>(handle)

// A handle is the record's own address in another type, so a null record becomes a null handle.
// Calls such as artParent and artSibling rely on this to report "none" with kNoErr.
AIArtHandle artHandle(ArtRecord* a) { return reinterpret_cast<AIArtHandle>(a); }
AILayerHandle layerHandle(LayerRecord* l) { return reinterpret_cast<AILayerHandle>(l); }

// --- AI Document ------------------------------------------------------------------
SPErr docGet(AIDocumentHandle* d) {
    DOC_OR_FAIL();
    if (!d) return kBadParameterErr;
    *d = reinterpret_cast<AIDocumentHandle>(&doc);
    return kNoErr;
}
SPErr docGetUnits(int16_t* units) {
    DOC_OR_FAIL();
    if (!units) return kBadParameterErr;
    *units = doc.rulerUnits;
    return kNoErr;
}
SPErr docSetUnits(int16_t units) {
    DOC_OR_FAIL();
    // Takes both ends of the range and whatever lies between them, so the unit constants must stay
    // consecutive for this test to hold.
    if (units < kInchesUnits || units > kQUnits) return kBadParameterErr;
    doc.rulerUnits = units;
    doc.noteChange();
    return kNoErr;
}
SPErr docColorModel(int16_t* model) {
    DOC_OR_FAIL();
    if (!model) return kBadParameterErr;
    *model = doc.colorModel;
    return kNoErr;
}
SPErr docSetColorModel(int16_t model) {
    DOC_OR_FAIL();
    if (model < kDocGrayColor || model > kDocCMYKColor) return kBadParameterErr;
    doc.colorModel = model;
    doc.noteChange();
    return kNoErr;
}
SPErr docFileSpec(char* path, size_t len) {
    DOC_OR_FAIL();
    return copyOut(doc.filePath, path, len);
}
SPErr docIsSaved(AIBoolean* saved) {
    DOC_OR_FAIL();
    // A document counts as saved only when it has a file path and no pending change: a new one
    // without a path reports false even if nothing was edited.
    if (!saved) return kBadParameterErr;
    *saved = !doc.filePath.empty() && !doc.modified;
    return kNoErr;
}
SPErr docArtboard(AIRealRect* r) {
    DOC_OR_FAIL();
    // The top edge is the page height and the bottom edge is 0, so y grows upwards: a page 200
    // wide and 100 high gives {0, 100, 200, 0}.
    if (!r) return kBadParameterErr;
    *r = AIRealRect{0, doc.height, doc.width, 0};
    return kNoErr;
}
SPErr docRedraw() {
    // There is nothing to draw here, so the call only reports whether a document is open. The cast
    // to void keeps the unused doc from raising a warning.
    DOC_OR_FAIL();
    (void)doc;
    return kNoErr;
}
// Entries are matched to the suite's members by position. docGetUnits and docColorModel have the
// same signature, so swapping them would compile and answer the wrong question; the same care
// applies to the other tables below.
const AIDocumentSuite kDocument = {docGet,      docGetUnits, docSetUnits, docColorModel, docSetColorModel,
                                   docFileSpec, docIsSaved,  docArtboard, docRedraw};

// --- AI Layer ---------------------------------------------------------------------
SPErr layCount(int32_t* n) {
    DOC_OR_FAIL();
    if (!n) return kBadParameterErr;
    *n = static_cast<int32_t>(doc.layers().size());
    return kNoErr;
}
SPErr layNth(int32_t i, AILayerHandle* out) {
    DOC_OR_FAIL();
    if (!out) return kBadParameterErr;
    // The sign is tested before the cast, since -1 as a size_t would become a huge number. With 3
    // layers, 0 to 2 are valid and 3 gives kNotFoundErr.
    if (i < 0 || static_cast<size_t>(i) >= doc.layers().size()) return kNotFoundErr;
    *out = layerHandle(doc.layers()[static_cast<size_t>(i)]);
    return kNoErr;
}
SPErr layCurrent(AILayerHandle* out) {
    DOC_OR_FAIL();
    if (!out) return kBadParameterErr;
    if (!doc.currentLayer()) return kNotFoundErr;
    *out = layerHandle(doc.currentLayer());
    return kNoErr;
}
SPErr laySetCurrent(AILayerHandle handle) {
    LAYER_OR_FAIL(handle);
    doc.setCurrentLayer(l);
    return kNoErr;
}
SPErr layByTitle(const char* title, AILayerHandle* out) {
    DOC_OR_FAIL();
    if (!title || !out) return kBadParameterErr;
    // Titles need not be unique: the first match in list order wins, which is the layer nearest
    // the top.
    for (LayerRecord* l : doc.layers())
        if (l->d.title == title) {
            *out = layerHandle(l);
            return kNoErr;
        }
    return kNotFoundErr;
}
SPErr layInsert(AILayerHandle ref, int16_t order, AILayerHandle* out) {
    DOC_OR_FAIL();
    if (!out) return kBadParameterErr;
    // Index 0 is the top of the layer list and size() is just past the bottom. The reference
    // handle is looked at only for kPlaceAbove and kPlaceBelow, so the other two orders accept a
    // null one.
    size_t index = 0;
    if (order == kPlaceAboveAll) {
        index = 0;
    } else if (order == kPlaceBelowAll) {
        index = doc.layers().size();
    } else if (order == kPlaceAbove || order == kPlaceBelow) {
        if (!doc.isLiveLayer(ref)) return kBadHandleErr;
        int i = doc.layerIndex(reinterpret_cast<LayerRecord*>(ref));
        if (i < 0) return kBadHandleErr;
        // A new layer takes the index of the one it pushes down. With the reference at index 2,
        // above gives 2, moving the reference to 3, and below gives 3.
        index = static_cast<size_t>(i) + (order == kPlaceBelow ? 1 : 0);
    } else {
        return kBadParameterErr;
    }
    *out = layerHandle(doc.insertLayer(index, ""));
    doc.modified = true;
    return kNoErr;
}
SPErr layDelete(AILayerHandle handle) {
    LAYER_OR_FAIL(handle);
    // The last layer cannot be deleted through this call, so a document that has a layer keeps at
    // least one.
    if (doc.layers().size() <= 1) return kBadParameterErr;
    doc.deleteLayer(l);
    doc.modified = true;
    return kNoErr;
}
SPErr layGetTitle(AILayerHandle handle, char* title, size_t len) {
    LAYER_OR_FAIL(handle);
    return copyOut(l->d.title, title, len);
}
SPErr laySetTitle(AILayerHandle handle, const char* title) {
    LAYER_OR_FAIL(handle);
    if (!title) return kBadParameterErr;
    l->d.title = title;
    doc.noteChange();
    doc.modified = true;
    return kNoErr;
}
SPErr layGetColor(AILayerHandle handle, AIRGBColor* c) {
    LAYER_OR_FAIL(handle);
    if (!c) return kBadParameterErr;
    *c = l->d.color;
    return kNoErr;
}
SPErr laySetColor(AILayerHandle handle, const AIRGBColor* c) {
    LAYER_OR_FAIL(handle);
    if (!c) return kBadParameterErr;
    l->d.color = *c;
    doc.noteChange();
    doc.modified = true;
    return kNoErr;
}
// `after` runs once the flag is stored.
#define LAYER_FLAG(Name, field, after)                       \
    SPErr layGet##Name(AILayerHandle handle, AIBoolean* v) { \
        LAYER_OR_FAIL(handle);                               \
        if (!v) return kBadParameterErr;                     \
        *v = l->d.field;                                     \
        return kNoErr;                                       \
    }                                                        \
    SPErr laySet##Name(AILayerHandle handle, AIBoolean v) {  \
        LAYER_OR_FAIL(handle);                               \
        l->d.field = v;                                      \
        doc.noteChange();                                    \
        after;                                               \
        doc.modified = true;                                 \
        return kNoErr;                                       \
    }
// Art on a hidden or locked layer cannot stay selected.
#define DESELECT_WHEN_OFF \
    if (!v && l->d.root) doc.setSelected(l->d.root, false)
// Each line creates a getter and a setter. The third argument is pasted into the setter as a
// statement, so it can use that function's v, l and doc; flags that need no extra step pass
// (void)0 to fill the place. Turning visible or editable off deselects the layer's root art.
LAYER_FLAG(Visible, visible, DESELECT_WHEN_OFF)
LAYER_FLAG(Editable, editable, DESELECT_WHEN_OFF)
LAYER_FLAG(Printed, printed, (void)0)
LAYER_FLAG(Preview, preview, (void)0)
LAYER_FLAG(Template, isTemplate, (void)0)
const AILayerSuite kLayer = {layCount,      layNth,         layCurrent,     laySetCurrent, layByTitle,    layInsert,
                             layDelete,     layGetTitle,    laySetTitle,    layGetColor,   laySetColor,   layGetVisible,
                             laySetVisible, layGetEditable, laySetEditable, layGetPrinted, laySetPrinted, layGetPreview,
                             laySetPreview, layGetTemplate, laySetTemplate};

// --- AI Art ---------------------------------------------------------------------------
SPErr resolveRef(Document& doc, int16_t order, AIArtHandle ref, ArtRecord*& out) {
    // The two orders that place art relative to everything need no reference, so ref is ignored
    // and out stays null with kNoErr. Any other order must come with live art, though whether the
    // order suits that art is left to doc.placeArt.
    out = nullptr;
    if (order == kPlaceAboveAll || order == kPlaceBelowAll) return kNoErr;
    if (!doc.isLiveArt(ref)) return kBadHandleErr;
    out = reinterpret_cast<ArtRecord*>(ref);
    return kNoErr;
}
SPErr artNew(int16_t type, int16_t order, AIArtHandle ref, AIArtHandle* out) {
    DOC_OR_FAIL();
    if (!out || (type != kGroupArt && type != kPathArt && type != kCompoundPathArt)) return kBadParameterErr;
    ArtRecord* r = nullptr;
    if (SPErr e = resolveRef(doc, order, ref, r)) return e;
    ArtRecord* a = doc.newArt(type);
    // The record exists before it has a place in the tree. If placeArt refuses the position, the
    // record is marked dead and *out is left unwritten, so the caller gets no handle to unplaced
    // art.
    if (!doc.placeArt(a, order, r)) {
        a->d.alive = false;
        return kBadParameterErr;
    }
    doc.modified = true;
    *out = artHandle(a);
    return kNoErr;
}
SPErr artDispose(AIArtHandle handle) {
    ART_OR_FAIL(handle);
    if (!a->d.parent) return kBadParameterErr;  // a layer's root
    doc.disposeArt(a);
    doc.modified = true;
    return kNoErr;
}
SPErr artDuplicate(AIArtHandle handle, int16_t order, AIArtHandle ref, AIArtHandle* out) {
    ART_OR_FAIL(handle);
    if (!out) return kBadParameterErr;
    ArtRecord* r = nullptr;
    if (SPErr e = resolveRef(doc, order, ref, r)) return e;
    ArtRecord* copy = doc.duplicateArt(a);
    // The copy is complete before it is placed, so a refused position means disposing of the copy;
    // the original is not touched and modified is not set.
    if (!doc.placeArt(copy, order, r)) {
        doc.disposeArt(copy);
        return kBadParameterErr;
    }
    doc.modified = true;
    *out = artHandle(copy);
    return kNoErr;
}
SPErr artReorder(AIArtHandle handle, int16_t order, AIArtHandle ref) {
    ART_OR_FAIL(handle);
    // Art without a parent is a layer's root, which has to stay where it is.
    if (!a->d.parent) return kBadParameterErr;
    ArtRecord* r = nullptr;
    if (SPErr e = resolveRef(doc, order, ref, r)) return e;
    // Art cannot be placed relative to itself: once detached it would no longer have a position to
    // refer to.
    if (r == a) return kBadParameterErr;
    // The old position must be read before detachArt takes the art out of its list. If the new
    // place is refused, these two restore it: in a stack A, B, C, B goes back above C, while C,
    // with nothing below it, goes back to the bottom of its parent.
    ArtRecord* oldParent = a->d.parent;
    ArtRecord* oldBelow = a->d.next;
    doc.detachArt(a);
    if (!doc.placeArt(a, order, r)) {
        // Put it back where it was.
        if (oldBelow) doc.placeArt(a, kPlaceAbove, oldBelow);
        else doc.placeArt(a, kPlaceInsideOnBottom, oldParent);
        return kBadParameterErr;
    }
    doc.modified = true;
    return kNoErr;
}
SPErr artType(AIArtHandle handle, int16_t* type) {
    ART_OR_FAIL(handle);
    if (!type) return kBadParameterErr;
    *type = a->d.type;
    return kNoErr;
}
SPErr artFirstOfLayer(AILayerHandle handle, AIArtHandle* out) {
    // What comes back is the layer's root art, not the first visible object. The caller goes on
    // with artFirstChild to reach the layer's contents.
    LAYER_OR_FAIL(handle);
    if (!out) return kBadParameterErr;
    *out = artHandle(l->d.root);
    return kNoErr;
}
SPErr artLayer(AIArtHandle handle, AILayerHandle* out) {
    ART_OR_FAIL(handle);
    if (!out) return kBadParameterErr;
    *out = layerHandle(a->d.layer());
    return kNoErr;
}
SPErr artParent(AIArtHandle handle, AIArtHandle* out) {
    ART_OR_FAIL(handle);
    if (!out) return kBadParameterErr;
    *out = artHandle(a->d.parent);
    return kNoErr;
}
SPErr artFirstChild(AIArtHandle handle, AIArtHandle* out) {
    ART_OR_FAIL(handle);
    if (!out) return kBadParameterErr;
    *out = artHandle(a->d.firstChild());
    return kNoErr;
}
SPErr artSibling(AIArtHandle handle, AIArtHandle* out) {
    ART_OR_FAIL(handle);
    if (!out) return kBadParameterErr;
    *out = artHandle(a->d.next);
    return kNoErr;
}
SPErr artPrior(AIArtHandle handle, AIArtHandle* out) {
    ART_OR_FAIL(handle);
    if (!out) return kBadParameterErr;
    *out = artHandle(a->d.prior());
    return kNoErr;
}
// The selection bits of a group walk its members: only when asked for.
int32_t derivedAttrs(const Document& doc, const ArtRecord* a, int32_t which) {
    // Selection bits in the stored attributes are dropped first, so the two returned here come
    // only from asking the document. A caller that leaves them out of which is spared the walk,
    // but must not read their absence as "not selected".
    int32_t attrs = a->d.attrs & ~(kArtSelected | kArtFullySelected);
    if ((which & kArtSelected) && doc.isSelected(a)) attrs |= kArtSelected;
    if ((which & kArtFullySelected) && doc.isFullySelected(a)) attrs |= kArtFullySelected;
    return attrs;
}
SPErr artGetAttr(AIArtHandle handle, int32_t which, int32_t* attr) {
    ART_OR_FAIL(handle);
    // derivedAttrs also returns stored bits that were not asked for, so the result is masked with
    // which once more.
    if (!attr) return kBadParameterErr;
    *attr = derivedAttrs(doc, a, which) & which;
    return kNoErr;
}
SPErr artSetAttr(AIArtHandle handle, int32_t which, int32_t attr) {
    ART_OR_FAIL(handle);
    constexpr int32_t kSelection = kArtSelected | kArtFullySelected;
    // Selection is not kept in attrs, so its two bits are split off and handled at the end through
    // setSelected.
    const int32_t stored = which & ~kSelection;
    if (stored) {
        // Only bits named in stored may change. With attrs 5, stored 6 and attr 2, bits 2 and 4
        // are cleared to leave 1, then 2 is added, giving 3.
        const int32_t after = (a->d.attrs & ~stored) | (attr & stored);
        if (after != a->d.attrs) {
            // willChange has to come before the assignment, while the record still holds its old
            // attributes. Setting the same value again skips both and does not mark the document
            // modified.
            doc.willChange(a);
            a->d.attrs = after;
            doc.modified = true;
        }
        // Hidden or locked art cannot stay selected.
        if (a->d.attrs & (kArtHidden | kArtLocked)) doc.setSelected(a, false);
    }
    // Either selection bit, if set in both attr and which, selects the art; if neither is, the art
    // is deselected. Without a selection bit in which, this step is skipped.
    if (which & kSelection) doc.setSelected(a, (attr & which & kSelection) != 0);
    return kNoErr;
}
SPErr artBounds(AIArtHandle handle, AIRealRect* bounds) {
    ART_OR_FAIL(handle);
    if (!bounds) return kBadParameterErr;
    // growArtBounds widens this rectangle from the art it is given. The flag is not passed on to
    // the caller, who gets kNoErr either way.
    AIRealRect r{0, 0, 0, 0};
    bool any = false;
    growArtBounds(a, r, any);
    *bounds = r;
    return kNoErr;
}
SPErr artValid(AIArtHandle handle, AIBoolean* valid) {
    // Does without the usual macros because a missing host, a missing document or a dead handle is
    // an answer here, not an error: each gives false with kNoErr.
    Host::Impl* h = currentHost();
    if (!valid) return kBadParameterErr;
    *valid = h && h->doc && h->doc->isLiveArt(handle);
    return kNoErr;
}
SPErr artSelected(AIArtHandle** arts, int32_t* count) {
    DOC_OR_FAIL();
    if (!arts || !count) return kBadParameterErr;
    // The array handed out belongs to the host, and the caller must not free it. The next call
    // refills the same cache, so a caller that needs the list for longer, or changes the selection
    // and asks again, should copy it first.
    h->selectionCache.clear();
    for (ArtRecord* a : doc.selectedArt()) h->selectionCache.push_back(artHandle(a));
    *arts = h->selectionCache.data();
    *count = static_cast<int32_t>(h->selectionCache.size());
    return kNoErr;
}
const AIArtSuite kArt = {artNew,     artDispose, artDuplicate,  artReorder, artType,  artFirstOfLayer,
                         artLayer,   artParent,  artFirstChild, artSibling, artPrior, artGetAttr,
                         artSetAttr, artBounds,  artValid,      artSelected};

// --- AI Path ----------------------------------------------------------------------------
#define PATH_ART_OR_FAIL(handle) \
    ART_OR_FAIL(handle);         \
    if (a->d.type != kPathArt) return kWrongArtTypeErr

// Adds the segment list as segs. Calls that touch only the closed or guide flag stop at
// PATH_ART_OR_FAIL, as they need no segments.
#define PATH_OR_FAIL(handle)  \
    PATH_ART_OR_FAIL(handle); \
    auto& segs = a->d.segmentsForWrite()

SPErr pathCount(AIArtHandle handle, int32_t* n) {
    PATH_OR_FAIL(handle);
    if (!n) return kBadParameterErr;
    *n = static_cast<int32_t>(segs.size());
    return kNoErr;
}
bool inRange(size_t size, int32_t first, int32_t count) {
    // Negative values are refused before the casts, and adding as size_t keeps two large int32_t
    // values from overflowing. For 4 segments, first 2 with count 2 fits (4 <= 4), first 3 with
    // count 2 does not, and first 4 with count 0 is a valid empty range.
    return first >= 0 && count >= 0 && static_cast<size_t>(first) + static_cast<size_t>(count) <= size;
}
SPErr pathGet(AIArtHandle handle, int32_t first, int32_t count, AIPathSegment* out) {
    PATH_OR_FAIL(handle);
    // A null buffer is accepted when count is 0, since nothing is copied.
    if (!inRange(segs.size(), first, count) || (count && !out)) return kBadParameterErr;
    segs.copyOut(static_cast<size_t>(first), static_cast<size_t>(count), out);
    return kNoErr;
}
SPErr pathSet(AIArtHandle handle, int32_t first, int32_t count, const AIPathSegment* in) {
    PATH_OR_FAIL(handle);
    // Overwrites existing segments only: the range must already be there, and pathInsert is the
    // call that makes a path longer.
    if (!inRange(segs.size(), first, count) || (count && !in)) return kBadParameterErr;
    doc.willChange(a);
    // A copy reversed (the plot turns every clockwise path round) reads the
    // block it shares the other way round instead of taking a copy of it.
    if (first == 0 && segs.isShared() && segs.isClosedReversal(in, static_cast<size_t>(count))) segs.reverseClosed();
    else std::copy_n(in, count, segs.edit().begin() + first);
    doc.modified = true;
    return kNoErr;
}
SPErr pathInsert(AIArtHandle handle, int32_t before, int32_t count, const AIPathSegment* in) {
    PATH_OR_FAIL(handle);
    // before may equal the segment count, which appends. With 4 segments, before 2 and count 3,
    // the new ones take indices 2 to 4 and the old segment 2 moves to 5.
    if (before < 0 || static_cast<size_t>(before) > segs.size() || count < 0 || (count && !in)) return kBadParameterErr;
    doc.willChange(a);
    auto v = segs.edit();
    v.insert(v.begin() + before, in, in + count);
    doc.modified = true;
    return kNoErr;
}
SPErr pathDelete(AIArtHandle handle, int32_t first, int32_t count) {
    PATH_OR_FAIL(handle);
    if (!inRange(segs.size(), first, count)) return kBadParameterErr;
    doc.willChange(a);
    auto v = segs.edit();
    // The end of the erased range is exclusive: first 1 and count 2 on five segments remove 1 and
    // 2 and keep 0, 3 and 4.
    v.erase(v.begin() + first, v.begin() + first + count);
    doc.modified = true;
    return kNoErr;
}
SPErr pathGetClosed(AIArtHandle handle, AIBoolean* closed) {
    PATH_ART_OR_FAIL(handle);
    if (!closed) return kBadParameterErr;
    *closed = a->d.closed;
    return kNoErr;
}
SPErr pathSetClosed(AIArtHandle handle, AIBoolean closed) {
    PATH_ART_OR_FAIL(handle);
    doc.willChange(a);
    a->d.closed = closed;
    doc.modified = true;
    return kNoErr;
}
SPErr pathGetGuide(AIArtHandle handle, AIBoolean* guide) {
    PATH_ART_OR_FAIL(handle);
    if (!guide) return kBadParameterErr;
    *guide = a->d.guide;
    return kNoErr;
}
SPErr pathSetGuide(AIArtHandle handle, AIBoolean guide) {
    PATH_ART_OR_FAIL(handle);
    doc.willChange(a);
    a->d.guide = guide;
    doc.modified = true;
    return kNoErr;
}
SPErr pathReverse(AIArtHandle handle) {
    PATH_OR_FAIL(handle);
    doc.willChange(a);
    auto v = segs.edit();
    std::reverse(v.begin(), v.end());
    // Reversing the order alone would bend the curves wrongly. Travelled the other way, the handle
    // that led into a point now leads out of it, so each segment's two handles trade places.
    for (AIPathSegment& s : v) std::swap(s.in, s.out);
    doc.modified = true;
    return kNoErr;
}
const AIPathSuite kPath = {pathCount,     pathGet,       pathSet,      pathInsert,   pathDelete,
                           pathGetClosed, pathSetClosed, pathGetGuide, pathSetGuide, pathReverse};

// --- AI Path Style ------------------------------------------------------------------------
#define STYLED_OR_FAIL(handle) \
    ART_OR_FAIL(handle);       \
    if (a->d.type != kPathArt && a->d.type != kCompoundPathArt) return kWrongArtTypeErr

SPErr styleGet(AIArtHandle handle, AIPathStyle* style) {
    STYLED_OR_FAIL(handle);
    // Reads through paintedStyle instead of a->d.style, and styleSet writes through
    // setPaintedStyle; keep the two as a pair so that a style set here reads back the same way.
    if (!style) return kBadParameterErr;
    *style = paintedStyle(a);
    return kNoErr;
}
bool colorOk(const Document& doc, const AIColor& c) {
    // The kinds from kGrayColor to kNoneColor are taken as one unbroken range. A custom colour
    // must also point to a spot of this document, so a handle that isSpot does not recognise is
    // refused.
    if (c.kind < kGrayColor || c.kind > kNoneColor) return false;
    return c.kind != kCustomColor || doc.isSpot(c.c.c.color);
}
SPErr styleSet(AIArtHandle handle, const AIPathStyle* style) {
    STYLED_OR_FAIL(handle);
    if (!style) return kBadParameterErr;
    // Both colours are checked before anything is written, so a bad stroke colour cannot leave a
    // new fill behind. An unknown kind gives kBadHandleErr too.
    if (!colorOk(doc, style->fill.color) || !colorOk(doc, style->stroke.color)) return kBadHandleErr;
    setPaintedStyle(doc, a, *style);
    doc.modified = true;
    return kNoErr;
}
const AIPathStyleSuite kPathStyle = {styleGet, styleSet};

// --- AI Custom Color ------------------------------------------------------------------------
#define SPOT_OR_FAIL(handle)                       \
    DOC_OR_FAIL();                                 \
    if (!doc.isSpot(handle)) return kBadHandleErr; \
    SpotColor* s = reinterpret_cast<SpotColor*>(handle)

SPErr ccNew(const AICustomColor* color, const char* name, AICustomColorHandle* out) {
    DOC_OR_FAIL();
    // Names identify spot colours, so one already in use is refused instead of returning the
    // existing spot; ccFind gets that one.
    if (!color || !name || !out || doc.findSpot(name)) return kBadParameterErr;
    *out = reinterpret_cast<AICustomColorHandle>(doc.addSpot(name, *color));
    return kNoErr;
}
SPErr ccGet(AICustomColorHandle handle, AICustomColor* color) {
    SPOT_OR_FAIL(handle);
    if (!color) return kBadParameterErr;
    *color = s->def;
    return kNoErr;
}
SPErr ccSet(AICustomColorHandle handle, const AICustomColor* color) {
    SPOT_OR_FAIL(handle);
    if (!color) return kBadParameterErr;
    // Replaces the definition inside the existing record, so its handle and name stay the same and
    // art that refers to the spot keeps its reference.
    s->def = *color;
    doc.noteChange();
    doc.modified = true;
    return kNoErr;
}
SPErr ccName(AICustomColorHandle handle, char* name, size_t len) {
    SPOT_OR_FAIL(handle);
    return copyOut(s->name, name, len);
}
SPErr ccFind(const char* name, AICustomColorHandle* out) {
    DOC_OR_FAIL();
    if (!name || !out) return kBadParameterErr;
    SpotColor* s = doc.findSpot(name);
    if (!s) return kNotFoundErr;
    *out = reinterpret_cast<AICustomColorHandle>(s);
    return kNoErr;
}
SPErr ccCount(int32_t* n) {
    DOC_OR_FAIL();
    if (!n) return kBadParameterErr;
    *n = static_cast<int32_t>(doc.spots().size());
    return kNoErr;
}
SPErr ccNth(int32_t i, AICustomColorHandle* out) {
    DOC_OR_FAIL();
    if (!out) return kBadParameterErr;
    // Indices start at 0 and run to one less than ccCount reports; anything outside gives
    // kNotFoundErr, as layNth does.
    if (i < 0 || static_cast<size_t>(i) >= doc.spots().size()) return kNotFoundErr;
    *out = reinterpret_cast<AICustomColorHandle>(doc.spots()[static_cast<size_t>(i)]);
    return kNoErr;
}
// From here on this name means the table. colorOk stands above it and so still compares with the
// colour kind of the same name; moving that function below this line would change what it refers
// to.
const AICustomColorSuite kCustomColor = {ccNew, ccGet, ccSet, ccName, ccFind, ccCount, ccNth};

// --- AI Tag -----------------------------------------------------------------------------------
SPErr tagTest(AIArtHandle handle, const char* name) {
    ART_OR_FAIL(handle);
    if (!name) return kBadParameterErr;
    // Most art has no tags: answer without making a key of the name.
    const ArtTags& tags = a->d.tags();
    return !tags.empty() && tags.count(name) ? kNoErr : kTagNotFoundErr;
}
SPErr tagSet(AIArtHandle handle, const char* name, const char* type, const void* value) {
    ART_OR_FAIL(handle);
    // Null pointers are ruled out before std::string is built from type, which needs a real
    // string. Only kTagString is accepted, because value is then read as zero-terminated text.
    if (!name || !*name || !value || !type || std::string(type) != kTagString) return kBadParameterErr;
    doc.willChange(a);
    // Indexing by name adds the tag if it is new and replaces the text of one already there.
    a->d.tagsForWrite()[name] = static_cast<const char*>(value);
    doc.modified = true;
    return kNoErr;
}
SPErr tagGet(AIArtHandle handle, const char* name, char* value, size_t len) {
    ART_OR_FAIL(handle);
    if (!name) return kBadParameterErr;
    const ArtTags& tags = a->d.tags();
    if (tags.empty()) return kTagNotFoundErr;
    auto it = tags.find(name);
    if (it == tags.end()) return kTagNotFoundErr;
    return copyOut(it->second, value, len);
}
SPErr tagRemove(AIArtHandle handle, const char* name) {
    ART_OR_FAIL(handle);
    if (!name) return kBadParameterErr;
    // Looks through the read-only view first, so removing a tag that is not there neither
    // announces a change nor marks the document modified.
    if (!a->d.tags().count(name)) return kTagNotFoundErr;
    doc.willChange(a);
    a->d.tagsForWrite().erase(name);
    doc.modified = true;
    return kNoErr;
}
const AITagSuite kTag = {tagTest, tagSet, tagGet, tagRemove};

}  // namespace

// The tables have static storage, so the addresses given to offerSuite stay valid for the whole
// run. A new suite needs its table above and a line here.
void registerDocumentSuites(Host::Impl& h) {
    offerSuite(h, kAIDocumentSuite, kAIDocumentSuiteVersion, &kDocument);
    offerSuite(h, kAILayerSuite, kAILayerSuiteVersion, &kLayer);
    offerSuite(h, kAIArtSuite, kAIArtSuiteVersion, &kArt);
    offerSuite(h, kAIPathSuite, kAIPathSuiteVersion, &kPath);
    offerSuite(h, kAIPathStyleSuite, kAIPathStyleSuiteVersion, &kPathStyle);
    offerSuite(h, kAICustomColorSuite, kAICustomColorSuiteVersion, &kCustomColor);
    offerSuite(h, kAITagSuite, kAITagSuiteVersion, &kTag);
}

}  // namespace arthost
