// The document model's bookkeeping: placement in the tree, disposal, copies,
// handle checks and the snapshots that undo restores. No file formats here.
#include "ArtHostDocument.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>

namespace arthost {

namespace {

// Bits a record, by its index in the document (recordIndex).
bool hasBit(const std::vector<uint64_t>& bits, size_t i) {
    return i < bits.size() * 64 && (bits[i / 64] >> (i % 64) & 1) != 0;
}

// False when the bit was set already, or lies past the bits.
bool setBit(std::vector<uint64_t>& bits, size_t i) {
    if (i >= bits.size() * 64) return false;
    uint64_t& word = bits[i / 64];
    const uint64_t bit = uint64_t{1} << (i % 64);
    if (word & bit) return false;
    word |= bit;
    return true;
}

}  // namespace

Document::Document(double widthPt, double heightPt) : width(widthPt), height(heightPt) {}

Document::~Document() {
    for (ArtBlock& b : artBlocks_) {
        std::destroy_n(b.first, b.used);
        ::operator delete(b.first);
    }
}

LayerRecord* Document::insertLayer(size_t index, const std::string& title) {
    noteChange();
    auto layer = std::make_unique<LayerRecord>();
    layer->d.title = title;
    ArtRecord* root = newArt(kGroupArt);
    root->d.layerRoot = true;
    root->d.rootLayer = layer.get();
    layer->d.root = root;
    LayerRecord* raw = layer.get();
    layerPool_.push_back(std::move(layer));
    layerSet_.insert(raw);
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(std::min(index, order_.size())), raw);
    if (!current_) current_ = raw;
    return raw;
}

void Document::deleteLayer(LayerRecord* layer) {
    auto it = std::find(order_.begin(), order_.end(), layer);
    if (it == order_.end()) return;
    noteChange();
    order_.erase(it);
    layer->d.alive = false;
    if (layer->d.root) {
        for (ArtRecord* child : childrenOf(layer->d.root)) disposeArt(child);
        willChange(layer->d.root);
        layer->d.root->d.alive = false;
    }
    if (current_ == layer) current_ = order_.empty() ? nullptr : order_.front();
}

int Document::layerIndex(const LayerRecord* layer) const {
    auto it = std::find(order_.begin(), order_.end(), layer);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

void* Document::recordRoom() {
    if (artBlocks_.empty() || artBlocks_.back().used == artBlocks_.back().capacity) {
        ArtBlock b;
        b.capacity = artBlocks_.empty() ? 64 : std::min(artBlocks_.back().capacity * 2, kMaxArtBlock);
        b.firstIndex = artCount_;  // the blocks before are full
        b.first = static_cast<ArtRecord*>(::operator new(b.capacity * sizeof(ArtRecord)));
        artBlocks_.push_back(b);
        const auto byAddress = [this](size_t x, size_t y) {
            return std::less<const ArtRecord*>()(artBlocks_[x].first, artBlocks_[y].first);
        };
        const size_t made = artBlocks_.size() - 1;
        blockOrder_.insert(std::upper_bound(blockOrder_.begin(), blockOrder_.end(), made, byAddress), made);
    }
    return artBlocks_.back().first + artBlocks_.back().used;
}

void Document::recordMade() {
    ++artBlocks_.back().used;
    ++artCount_;
}

ArtRecord* Document::newArt(int16_t type) {
    ArtRecord* art = new (recordRoom()) ArtRecord();
    recordMade();
    art->d.type = type;
    // Every new art starts with the same style, one shared value (a duplicate
    // replaces it at once).
    static const Shared<AIPathStyle> kNewArtStyle = [] {
        AIPathStyle st{};
        st.fill.color.kind = kNoneColor;
        st.stroke.color.kind = kNoneColor;
        st.stroke.width = 1.0;
        st.stroke.miterLimit = 4.0;
        return Shared<AIPathStyle>(st);
    }();
    art->d.style = kNewArtStyle;
    return art;
}

const Shared<AIPathStyle>& Document::sharedStyle(const AIPathStyle& style) {
    // A plot restyles every art of its work layers alike: one value for the
    // run, not one per art. Equal bytes are equal styles.
    if (std::memcmp(&*lastStyle_, &style, sizeof style) != 0) lastStyle_ = style;
    return lastStyle_;
}

static bool isInside(const ArtRecord* art, const ArtRecord* maybeAncestor) {
    for (const ArtRecord* a = art; a; a = a->d.parent)
        if (a == maybeAncestor) return true;
    return false;
}

std::vector<ArtRecord*> childrenOf(const ArtRecord* art) {
    std::vector<ArtRecord*> out;
    for (ArtRecord* c = art->d.firstChild(); c; c = c->d.next) out.push_back(c);
    return out;
}

// Link detached `art` into `parent` just above `below` (null: at the bottom).
static void linkAbove(Document& doc, ArtRecord* parent, ArtRecord* art, ArtRecord* below) {
    ArtRecord* first = parent->d.firstChild();
    ArtRecord* above = below ? below->d.prior() : parent->d.lastChild();
    // Art at the bottom becomes the last child, which the first child's link holds.
    ArtRecord* holder = below ? nullptr : first;
    for (ArtRecord* r : {parent, art, above, below, holder})
        if (r) doc.willChange(r);
    art->d.parent = parent;
    art->d.next = below;
    if (!first) {
        art->d.priorLink = art;
        parent->d.body.setFirstChild(art);
        return;
    }
    art->d.priorLink = below ? below->d.priorLink : first->d.priorLink;
    (below ? below : first)->d.priorLink = art;
    if (below == first) parent->d.body.setFirstChild(art);
    else above->d.next = art;
}

bool Document::placeArt(ArtRecord* art, int16_t paintOrder, ArtRecord* ref) {
    ArtRecord* parent = nullptr;
    ArtRecord* below = nullptr;  // the art goes just above this one (null: at the bottom)
    switch (paintOrder) {
        case kPlaceAboveAll:
        case kPlaceBelowAll:
            if (!current_ || !current_->d.root) return false;
            parent = current_->d.root;
            below = paintOrder == kPlaceAboveAll ? parent->d.firstChild() : nullptr;
            break;
        case kPlaceInsideOnTop:
        case kPlaceInsideOnBottom:
            if (!ref || (ref->d.type != kGroupArt && ref->d.type != kCompoundPathArt)) return false;
            parent = ref;
            below = paintOrder == kPlaceInsideOnTop ? parent->d.firstChild() : nullptr;
            break;
        case kPlaceAbove:
        case kPlaceBelow:
            if (!ref || !ref->d.parent) return false;
            parent = ref->d.parent;
            below = paintOrder == kPlaceAbove ? ref : ref->d.next;
            break;
        default: return false;
    }
    // A compound path holds paths only; art never goes inside itself.
    if (parent->d.type == kCompoundPathArt && art->d.type != kPathArt) return false;
    if (isInside(parent, art)) return false;
    linkAbove(*this, parent, art, below);
    if (isSelected(art)) selectionChanged();
    return true;
}

void Document::detachArt(ArtRecord* art) {
    if (ArtRecord* p = art->d.parent) {
        ArtRecord* first = p->d.firstChild();
        ArtRecord* above = art->d.prior();
        ArtRecord* below = art->d.next;
        // The last child going changes the first child's link.
        for (ArtRecord* r : {p, art, above, below, below ? nullptr : first})
            if (r) willChange(r);
        if (art == first) {
            p->d.body.setFirstChild(below);
            if (below) below->d.priorLink = art->d.priorLink;
        } else {
            above->d.next = below;
            (below ? below : first)->d.priorLink = above;
        }
        if (isSelected(art)) selectionChanged();
    }
    if (art->d.parent || art->d.next) {
        willChange(art);
        art->d.parent = nullptr;
        art->d.next = nullptr;
        art->d.priorLink = nullptr;
    }
}

static void markDead(Document& doc, ArtRecord* art) {
    doc.willChange(art);
    art->d.alive = false;
    // No handle reaches a dead record's data, and undo and snapshots hold their
    // own copies: only its links stay, for the walk over a dead group.
    if (!art->d.firstChild()) art->d.body = SegmentsOrChild();
    art->d.style = StyleAndMore();
    for (ArtRecord* c = art->d.firstChild(); c; c = c->d.next) markDead(doc, c);
}

void Document::disposeArt(ArtRecord* art) {
    detachArt(art);
    markDead(*this, art);
}

ArtRecord* Document::duplicateArt(const ArtRecord* art) {
    // Made from the original at once: a new art's style, taken and given
    // back, would cost a plot two shared counts a copy of every path.
    ArtRecord* copy = new (recordRoom()) ArtRecord{art->d};
    recordMade();
    noteSelectionBit(copy);
    copy->d.parent = copy->d.next = copy->d.priorLink = nullptr;
    copy->d.layerRoot = false;
    if (copy->d.firstChild()) copy->d.body.setFirstChild(nullptr);
    for (const ArtRecord* c = art->d.firstChild(); c; c = c->d.next) linkAbove(*this, copy, duplicateArt(c), nullptr);
    return copy;
}

const Document::ArtBlock* Document::blockOf(const void* handle) const {
    if (!handle || artBlocks_.empty()) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(handle);
    // Unsigned: a handle below the block wraps around past its bytes.
    const auto inRange = [at](std::uintptr_t first, std::uintptr_t bytes) {
        const std::uintptr_t offset = at - first;
        return offset < bytes && offset % sizeof(ArtRecord) == 0;
    };
    const auto inBlock = [&inRange](const ArtBlock& b) {
        return inRange(reinterpret_cast<std::uintptr_t>(b.first), b.used * sizeof(ArtRecord));
    };
    for (const SeenBlock& s : seen_)
        if (inRange(s.first, s.bytes)) return &artBlocks_[s.block];
    // New art is checked as soon as it is made, in the block that grows.
    const ArtBlock& newest = artBlocks_.back();
    if (inBlock(newest)) return &newest;
    auto it = std::upper_bound(blockOrder_.begin(), blockOrder_.end(), at, [this](std::uintptr_t a, size_t b) {
        return a < reinterpret_cast<std::uintptr_t>(artBlocks_[b].first);
    });
    if (it == blockOrder_.begin()) return nullptr;
    const size_t index = *(it - 1);
    const ArtBlock& b = artBlocks_[index];
    if (!inBlock(b)) return nullptr;
    seen_[1] = seen_[0];
    seen_[0] = SeenBlock{reinterpret_cast<std::uintptr_t>(b.first), b.used * sizeof(ArtRecord), index};
    return &b;
}

bool Document::isLiveArt(const void* handle) const {
    return blockOf(handle) != nullptr && static_cast<const ArtRecord*>(handle)->d.alive;
}

size_t Document::recordIndex(const ArtRecord* art) const {
    const ArtBlock* b = blockOf(art);
    return b ? b->firstIndex + static_cast<size_t>(art - b->first) : SIZE_MAX;
}

bool Document::isLiveLayer(const void* handle) const {
    return handle && layerSet_.count(handle) && static_cast<const LayerRecord*>(handle)->d.alive;
}

bool Document::isSpot(const void* handle) const {
    for (const auto& s : spots_)
        if (s.get() == handle) return s->alive;
    return false;
}

void Document::collect(ArtRecord* art, std::vector<ArtRecord*>& out) const {
    for (ArtRecord* c = art->d.firstChild(); c; c = c->d.next) {
        out.push_back(c);
        collect(c, out);
    }
}

std::vector<ArtRecord*> Document::allArt() const {
    std::vector<ArtRecord*> out;
    out.reserve(artCount_);  // the live art is rarely much less than every record made
    for (LayerRecord* l : order_)
        if (l->d.root) collect(l->d.root, out);
    return out;
}

std::vector<ArtRecord*> Document::artOfLayer(const LayerRecord* layer) const {
    std::vector<ArtRecord*> out;
    if (layer->d.root && layerIndex(layer) >= 0) collect(layer->d.root, out);
    return out;
}

static bool isContainer(const ArtRecord* art) { return art->d.firstChild() != nullptr; }

bool Document::isSelected(const ArtRecord* art) const {
    if (!isContainer(art)) return (art->d.attrs & kArtSelected) != 0;
    for (const ArtRecord* c = art->d.firstChild(); c; c = c->d.next)
        if (isSelected(c)) return true;
    return false;
}

bool Document::isFullySelected(const ArtRecord* art) const {
    if (!isContainer(art)) return (art->d.attrs & kArtSelected) != 0;
    bool any = false;
    for (const ArtRecord* c = art->d.firstChild(); c; c = c->d.next) {
        // Hidden or locked members can never be selected, so they do not count.
        if (c->d.attrs & (kArtHidden | kArtLocked)) continue;
        if (!isFullySelected(c)) return false;
        any = true;
    }
    return any;
}

bool Document::isSelectable(const ArtRecord* art) const {
    for (const ArtRecord* a = art; a; a = a->d.parent)
        if (a->d.attrs & (kArtHidden | kArtLocked)) return false;
    const LayerRecord* l = art->d.layer();
    return l && l->d.visible && l->d.editable;
}

void Document::setSelected(ArtRecord* art, bool selected) {
    if (selected && !isSelectable(art)) return;
    if (!selected && isContainer(art)) {
        deselectBranch(art);
        return;
    }
    const bool before = (art->d.attrs & kArtSelected) != 0;
    if (selected && isContainer(art)) {
        if (art->d.attrs & (kArtSelected | kArtFullySelected)) {
            willChange(art);
            art->d.attrs &= ~(kArtSelected | kArtFullySelected);
        }
        for (ArtRecord* c = art->d.firstChild(); c; c = c->d.next)
            if (!(c->d.attrs & (kArtHidden | kArtLocked))) setSelected(c, true);
        return;
    }
    const int32_t attrs = selected ? art->d.attrs | kArtSelected : art->d.attrs & ~(kArtSelected | kArtFullySelected);
    if (attrs != art->d.attrs) {
        willChange(art);
        art->d.attrs = attrs;
        noteSelectionBit(art);
    }
    if (before != selected) selectionChanged();
    if (!selected)
        for (ArtRecord* c = art->d.firstChild(); c; c = c->d.next) setSelected(c, false);
}

static bool holdsBit(const ArtRecord* a, int32_t bits) { return a->d.alive && (a->d.attrs & bits) != 0; }

void Document::compactBitHolders() const {
    // Dead records stay out: only undo and redo bring one back, and they make
    // the list again.
    std::sort(bitHolders_.begin(), bitHolders_.end(), std::less<ArtRecord*>());
    bitHolders_.erase(std::unique(bitHolders_.begin(), bitHolders_.end()), bitHolders_.end());
    bitHolders_.erase(std::remove_if(bitHolders_.begin(), bitHolders_.end(),
                                     [](const ArtRecord* a) { return !holdsBit(a, kArtSelected | kArtFullySelected); }),
                      bitHolders_.end());
    compactedHolders_ = bitHolders_.size();
}

const std::vector<ArtRecord*>& Document::bitHolders() const {
    if (!bitHoldersKnown_) {
        bitHolders_.clear();
        forEachRecordFrom(0, [this](ArtRecord* a) {
            if (holdsBit(a, kArtSelected | kArtFullySelected)) bitHolders_.push_back(a);
        });
        compactedHolders_ = bitHolders_.size();
        bitHoldersKnown_ = true;
    }
    return bitHolders_;
}

void Document::deselectBranch(ArtRecord* top) {
    bool had = false;
    const auto clear = [&](ArtRecord* a) {
        if (!(a->d.attrs & (kArtSelected | kArtFullySelected))) return;
        had = had || (a->d.attrs & kArtSelected) != 0;
        willChange(a);
        a->d.attrs &= ~(kArtSelected | kArtFullySelected);
    };
    // A small branch is walked; a large one (a layer being locked) is
    // reached through the few records that hold a bit, when they are fewer.
    const std::vector<ArtRecord*>& holders = bitHolders();
    const size_t most = 4 * holders.size() + 64;
    std::vector<ArtRecord*> branch{top};
    bool walked = true;
    for (size_t i = 0; walked && i < branch.size(); ++i) {
        for (ArtRecord* c = branch[i]->d.firstChild(); c; c = c->d.next) branch.push_back(c);
        walked = branch.size() <= most || !top->d.alive;
    }
    if (walked) {
        for (ArtRecord* a : branch) clear(a);
    } else {
        for (ArtRecord* a : holders) {
            if (!holdsBit(a, kArtSelected | kArtFullySelected)) continue;
            const ArtRecord* up = a;
            while (up && up != top) up = up->d.parent;
            if (up) clear(a);
        }
    }
    if (had) selectionChanged();
}

std::vector<ArtRecord*> Document::inTreeOrder(const std::vector<ArtRecord*>& wanted, bool withGroups) const {
    // A bit per record rather than sets of records: a plot's selection is
    // every path of the document and of its work copies.
    std::vector<uint64_t> want((artCount_ + 63) / 64, 0), branch(want.size(), 0);
    for (const ArtRecord* w : wanted) {
        setBit(want, recordIndex(w));
        for (const ArtRecord* a = w; a; a = a->d.parent) {
            const size_t i = recordIndex(a);
            if (!setBit(branch, i)) break;
            if (withGroups) setBit(want, i);
        }
    }
    std::vector<ArtRecord*> out;
    out.reserve(wanted.size());
    // The walk of allArt(), entering only the branches that hold a wanted record.
    const auto walk = [&](const ArtRecord* group, const auto& self) -> void {
        for (ArtRecord* c = group->d.firstChild(); c; c = c->d.next) {
            const size_t i = recordIndex(c);
            if (!hasBit(branch, i)) continue;
            if (hasBit(want, i)) out.push_back(c);
            self(c, self);
        }
    };
    for (const LayerRecord* l : order_)
        if (l->d.root && hasBit(branch, recordIndex(l->d.root))) walk(l->d.root, walk);
    return out;
}

std::vector<ArtRecord*> Document::artWithSelectionBit() const {
    std::vector<ArtRecord*> held;
    for (ArtRecord* a : bitHolders())
        if (holdsBit(a, kArtSelected)) held.push_back(a);
    return inTreeOrder(held, false);
}

std::vector<ArtRecord*> Document::selectedArt() const {
    // A group is selected when a member is: the art without members that
    // carry the bit, and every group around them.
    std::vector<ArtRecord*> leaves;
    for (ArtRecord* a : bitHolders())
        if (holdsBit(a, kArtSelected) && !isContainer(a)) leaves.push_back(a);
    return inTreeOrder(leaves, true);
}

SpotColor* Document::addSpot(const std::string& name, const AICustomColor& def) {
    noteChange();
    spots_.push_back(std::make_unique<SpotColor>(SpotColor{name, def, true}));
    return spots_.back().get();
}

SpotColor* Document::findSpot(const std::string& name) const {
    for (const auto& s : spots_)
        if (s->alive && s->name == name) return s.get();
    return nullptr;
}

std::vector<SpotColor*> Document::spots() const {
    std::vector<SpotColor*> out;
    for (const auto& s : spots_)
        if (s->alive) out.push_back(s.get());
    return out;
}

bool SpotState::operator==(const SpotState& o) const {
    return alive == o.alive && def.kind == o.def.kind && def.flags == o.def.flags &&
           std::memcmp(&def.c, &o.def.c, sizeof def.c) == 0;
}

DocumentHeader Document::header() const {
    DocumentHeader h;
    h.width = width;
    h.height = height;
    h.rulerUnits = rulerUnits;
    h.colorModel = colorModel;
    h.layers.reserve(layerPool_.size());
    for (const auto& l : layerPool_) h.layers.push_back(l->d);
    h.order = order_;
    h.current = current_;
    h.spots.reserve(spots_.size());
    for (const auto& sp : spots_) h.spots.push_back(SpotState{sp->def, sp->alive});
    return h;
}

void Document::restoreHeader(const DocumentHeader& h) {
    noteChange();
    width = h.width;
    height = h.height;
    rulerUnits = h.rulerUnits;
    colorModel = h.colorModel;
    // Layers and spot colours made since stay allocated (their handles stay
    // recognisable) but are dead.
    for (size_t i = 0; i < layerPool_.size(); ++i) {
        if (i < h.layers.size()) layerPool_[i]->d = h.layers[i];
        else {
            layerPool_[i]->d = LayerData{};
            layerPool_[i]->d.alive = false;
        }
    }
    order_ = h.order;
    current_ = h.current;
    for (size_t i = 0; i < spots_.size(); ++i) {
        if (i < h.spots.size()) {
            spots_[i]->def = h.spots[i].def;
            spots_[i]->alive = h.spots[i].alive;
        } else {
            spots_[i]->alive = false;
        }
    }
}

DocumentSnapshot Document::snapshot() const {
    DocumentSnapshot s;
    s.arts.reserve(artCount_);
    forEachRecordFrom(0, [&s](const ArtRecord* a) { s.arts.push_back(a->d); });
    s.header = header();
    s.modified = modified;
    return s;
}

void Document::restore(const DocumentSnapshot& s) {
    // Records made after the snapshot stay allocated (their handles stay
    // recognisable) but are dead.
    size_t i = 0;
    forEachRecordFrom(0, [&](ArtRecord* a) {
        if (i < s.arts.size()) a->d = s.arts[i];
        else {
            a->d = ArtData{};
            a->d.alive = false;
        }
        ++i;
    });
    restoreHeader(s.header);
    modified = s.modified;
    forgetBitHolders();
    selectionChanged();
}

void Document::beginUndoStep(UndoStep& step) {
    step = UndoStep{};
    step.artCount = artCount_;
    step.header = header();
    step.modified = modified;
    recording_ = &step;
    markKept();
}

void Document::recordUndoInto(UndoStep* step) {
    recording_ = step;
    markKept();
}

void Document::markKept() {
    keptBits_.assign(recording_ ? (recording_->artCount + 63) / 64 : 0, 0);
    if (!recording_) return;
    for (const auto& kept : recording_->arts) {
        const size_t index = recordIndex(kept.first);
        if (index < recording_->artCount) setBit(keptBits_, index);
    }
}

void Document::keepForUndo(ArtRecord* art) {
    const size_t index = recordIndex(art);
    // Made since the step began: undo kills it, nothing to keep.
    if (index >= recording_->artCount || !setBit(keptBits_, index)) return;
    recording_->arts.emplace_back(art, art->d);
    ++undoCopies_;
}

// The same art as far as the document goes: which art is selected is no part of it.
static bool sameArt(const ArtData& x, const ArtData& y) {
    constexpr int32_t kSelection = kArtSelected | kArtFullySelected;
    if (x.alive != y.alive) return false;
    if (!x.alive) return true;  // a dead record's data is let go
    return x.closed == y.closed && x.guide == y.guide && x.clipped == y.clipped && x.type == y.type &&
           (x.attrs & ~kSelection) == (y.attrs & ~kSelection) && x.layerRoot == y.layerRoot && x.parent == y.parent &&
           x.next == y.next && x.priorLink == y.priorLink && x.body.sameAs(y.body) &&
           (x.style.sharedWith(y.style) || std::memcmp(&*x.style, &*y.style, sizeof(AIPathStyle)) == 0) &&
           x.tags() == y.tags() && x.extra() == y.extra();
}

bool Document::changedSince(const UndoStep& step) const {
    if (header() != step.header) return true;
    for (const auto& [art, was] : step.arts)
        if (!sameArt(art->d, was)) return true;
    bool made = false;
    forEachRecordFrom(step.artCount, [&made](const ArtRecord* a) { made = made || a->d.alive; });
    return made;
}

bool Document::selectionChangedSince(const UndoStep& step) const {
    constexpr int32_t kSelection = kArtSelected | kArtFullySelected;
    for (const auto& [art, was] : step.arts)
        if (art->d.alive && (art->d.attrs & kSelection) != (was.attrs & kSelection)) return true;
    return false;
}

void Document::undoTo(UndoStep& step) {
    // Latest first, so a record kept twice ends at its earliest state.
    for (auto it = step.arts.rbegin(); it != step.arts.rend(); ++it) it->first->d = std::move(it->second);
    // Records made after the step began stay allocated (their handles stay
    // recognisable) but are dead.
    forEachRecordFrom(step.artCount, [](ArtRecord* a) {
        a->d = ArtData{};
        a->d.alive = false;
    });
    restoreHeader(step.header);
    modified = step.modified;
    // The step goes on from here: what it kept is the document now, and the
    // next change of each record is kept again.
    step.arts.clear();
    step.arts.shrink_to_fit();
    step.artCount = artCount_;
    step.header = header();
    if (recording_ == &step) markKept();
    forgetBitHolders();
    selectionChanged();
}

void Document::takeBack(const UndoStep& step, RedoStep& redo) {
    redo = RedoStep{};
    redo.arts.reserve(step.arts.size());
    for (const auto& kept : step.arts) redo.arts.emplace_back(kept.first, kept.first->d);
    forEachRecordFrom(step.artCount, [&redo](ArtRecord* a) { redo.arts.emplace_back(a, a->d); });
    redo.header = header();
    // Latest first, so a record kept twice ends at its earliest state.
    for (auto it = step.arts.rbegin(); it != step.arts.rend(); ++it) it->first->d = it->second;
    forEachRecordFrom(step.artCount, [](ArtRecord* a) {
        a->d = ArtData{};
        a->d.alive = false;
    });
    restoreHeader(step.header);
    forgetBitHolders();
    selectionChanged();
}

void Document::bringBack(const RedoStep& redo) {
    for (const auto& [art, data] : redo.arts) art->d = data;
    restoreHeader(redo.header);
    forgetBitHolders();
    selectionChanged();
}

}  // namespace arthost

namespace arthost {

DefRecord* Document::findDef(const std::string& id) const {
    for (const auto& d : defs)
        if (d->id == id) return d.get();
    return nullptr;
}

bool Document::isDef(const void* handle) const {
    for (const auto& d : defs)
        if (d.get() == handle) return true;
    return false;
}

bool Document::isSymbol(const void* handle) const {
    for (const auto& s : symbols)
        if (s.get() == handle) return true;
    return false;
}

}  // namespace arthost
