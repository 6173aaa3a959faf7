// The document model's bookkeeping: placement in the tree, disposal, copies,
// handle checks and the snapshots that undo restores. No file formats here.
#include "ArtHostDocument.h"

#include <algorithm>

namespace arthost {

Document::Document(double widthPt, double heightPt) : width(widthPt), height(heightPt) {}

LayerRecord* Document::insertLayer(size_t index, const std::string& title) {
    auto layer = std::make_unique<LayerRecord>();
    layer->d.title = title;
    ArtRecord* root = newArt(kGroupArt);
    root->d.layer = layer.get();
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
    order_.erase(it);
    layer->d.alive = false;
    if (layer->d.root) {
        for (ArtRecord* child : std::vector<ArtRecord*>(layer->d.root->d.children)) disposeArt(child);
        layer->d.root->d.alive = false;
    }
    if (current_ == layer) current_ = order_.empty() ? nullptr : order_.front();
}

int Document::layerIndex(const LayerRecord* layer) const {
    auto it = std::find(order_.begin(), order_.end(), layer);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

ArtRecord* Document::newArt(int16_t type) {
    auto art = std::make_unique<ArtRecord>();
    art->d.type = type;
    art->d.style.fill.color.kind = kNoneColor;
    art->d.style.stroke.color.kind = kNoneColor;
    art->d.style.stroke.width = 1.0;
    art->d.style.stroke.miterLimit = 4.0;
    ArtRecord* raw = art.get();
    arts_.push_back(std::move(art));
    artSet_.insert(raw);
    return raw;
}

static void setLayerDeep(ArtRecord* art, LayerRecord* layer) {
    art->d.layer = layer;
    for (ArtRecord* c : art->d.children) setLayerDeep(c, layer);
}

static bool isInside(const ArtRecord* art, const ArtRecord* maybeAncestor) {
    for (const ArtRecord* a = art; a; a = a->d.parent)
        if (a == maybeAncestor) return true;
    return false;
}

size_t childIndex(const ArtRecord* parent, const ArtRecord* art) {
    const auto& ch = parent->d.children;
    const size_t hint = art->indexHint;
    // The art itself, or one place off after a neighbour was placed or removed.
    for (size_t i : {hint, hint + 1, hint - 1})
        if (i < ch.size() && ch[i] == art) return art->indexHint = i;
    const auto it = std::find(ch.begin(), ch.end(), art);
    const size_t i = static_cast<size_t>(it - ch.begin());
    if (i < ch.size()) art->indexHint = i;
    return i;
}

bool Document::placeArt(ArtRecord* art, int16_t paintOrder, ArtRecord* ref) {
    ArtRecord* parent = nullptr;
    size_t pos = 0;
    switch (paintOrder) {
    case kPlaceAboveAll:
    case kPlaceBelowAll:
        if (!current_ || !current_->d.root) return false;
        parent = current_->d.root;
        pos = paintOrder == kPlaceAboveAll ? parent->d.children.size() : 0;
        break;
    case kPlaceInsideOnTop:
    case kPlaceInsideOnBottom:
        if (!ref || (ref->d.type != kGroupArt && ref->d.type != kCompoundPathArt)) return false;
        parent = ref;
        pos = paintOrder == kPlaceInsideOnTop ? parent->d.children.size() : 0;
        break;
    case kPlaceAbove:
    case kPlaceBelow: {
        if (!ref || !ref->d.parent) return false;
        parent = ref->d.parent;
        const size_t at = childIndex(parent, ref);
        if (at == parent->d.children.size()) return false;
        pos = at + (paintOrder == kPlaceAbove ? 1 : 0);
        break;
    }
    default:
        return false;
    }
    // A compound path holds paths only; art never goes inside itself.
    if (parent->d.type == kCompoundPathArt && art->d.type != kPathArt) return false;
    if (isInside(parent, art)) return false;
    art->d.parent = parent;
    parent->d.children.insert(parent->d.children.begin() + static_cast<std::ptrdiff_t>(pos), art);
    art->indexHint = pos;
    setLayerDeep(art, parent->d.layer);
    return true;
}

void Document::detachArt(ArtRecord* art) {
    if (ArtRecord* p = art->d.parent) {
        auto& ch = p->d.children;
        const size_t at = childIndex(p, art);
        if (at < ch.size()) ch.erase(ch.begin() + static_cast<std::ptrdiff_t>(at));
    }
    art->d.parent = nullptr;
}

static void markDead(ArtRecord* art) {
    art->d.alive = false;
    for (ArtRecord* c : art->d.children) markDead(c);
}

void Document::disposeArt(ArtRecord* art) {
    detachArt(art);
    markDead(art);
}

ArtRecord* Document::duplicateArt(const ArtRecord* art) {
    ArtRecord* copy = newArt(art->d.type);
    ArtData d = art->d;
    d.parent = nullptr;
    d.children.clear();
    copy->d = d;
    for (const ArtRecord* c : art->d.children) {
        ArtRecord* cc = duplicateArt(c);
        cc->d.parent = copy;
        copy->d.children.push_back(cc);
    }
    return copy;
}

bool Document::isLiveArt(const void* handle) const {
    return handle && artSet_.count(handle) && static_cast<const ArtRecord*>(handle)->d.alive;
}

bool Document::isLiveLayer(const void* handle) const {
    return handle && layerSet_.count(handle) && static_cast<const LayerRecord*>(handle)->d.alive;
}

bool Document::isSpot(const void* handle) const {
    for (const auto& s : spots_)
        if (s.get() == handle) return true;
    return false;
}

void Document::collect(ArtRecord* art, std::vector<ArtRecord*>& out) const {
    for (ArtRecord* c : art->d.children) {
        out.push_back(c);
        collect(c, out);
    }
}

std::vector<ArtRecord*> Document::allArt() const {
    std::vector<ArtRecord*> out;
    for (LayerRecord* l : order_)
        if (l->d.root) collect(l->d.root, out);
    return out;
}

SpotColor* Document::addSpot(const std::string& name, const AICustomColor& def) {
    spots_.push_back(std::make_unique<SpotColor>(SpotColor{name, def}));
    return spots_.back().get();
}

SpotColor* Document::findSpot(const std::string& name) const {
    for (const auto& s : spots_)
        if (s->name == name) return s.get();
    return nullptr;
}

DocumentSnapshot Document::snapshot() const {
    DocumentSnapshot s;
    s.arts.reserve(arts_.size());
    for (const auto& a : arts_) s.arts.push_back(a->d);
    for (const auto& l : layerPool_) s.layers.push_back(l->d);
    s.order = order_;
    s.current = current_;
    for (const auto& sp : spots_) s.spotDefs.push_back(sp->def);
    s.spotCount = spots_.size();
    s.modified = modified;
    return s;
}

void Document::restore(const DocumentSnapshot& s) {
    // Records made after the snapshot stay allocated (their handles stay
    // recognisable) but are dead.
    for (size_t i = 0; i < arts_.size(); ++i) {
        if (i < s.arts.size())
            arts_[i]->d = s.arts[i];
        else {
            arts_[i]->d = ArtData{};
            arts_[i]->d.alive = false;
        }
    }
    for (size_t i = 0; i < layerPool_.size(); ++i) {
        if (i < s.layers.size())
            layerPool_[i]->d = s.layers[i];
        else {
            layerPool_[i]->d = LayerData{};
            layerPool_[i]->d.alive = false;
        }
    }
    order_ = s.order;
    current_ = s.current;
    for (size_t i = 0; i < spots_.size() && i < s.spotDefs.size(); ++i) spots_[i]->def = s.spotDefs[i];
    modified = s.modified;
}

}  // namespace arthost
