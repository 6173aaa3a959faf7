// In-memory documents: the layer vector, the two stored rectangles, and the
// detached set that keeps unlinked arts alive (their handles stay valid) until
// the document dies.
#include "ZrInternal.h"

#include <algorithm>

namespace {
// Arts unlinked while no document is active stay reachable here for the
// life of the process (like the library's singletons).
std::unordered_set<CZrArt*>& Orphans() {
    static auto* set = new std::unordered_set<CZrArt*>;
    return *set;
}
}  // namespace

CZrKIFMemoryData::~CZrKIFMemoryData() {
    ZrForgetBatch batch;
    for (CZrLayer* layer : layers_) delete layer;
    layers_.clear();
    auto copy = std::move(detached_);
    detached_.clear();
    for (CZrArt* art : copy) {
        art->detachedIn = nullptr;
        delete art;
    }
}

void CZrKIFMemoryData::Detach(CZrArt* art) {
    if (art->detachedIn == this) return;
    ZrAttach(art);
    art->detachedIn = this;
    detached_.insert(art);
}

void ZrAttach(CZrArt* art) {
    if (art->detachedIn) {
        art->detachedIn->detached_.erase(art);
        art->detachedIn = nullptr;
    } else {
        Orphans().erase(art);
    }
}

void ZrDetach(CZrArt* art) {
    if (CZrKIFMemoryData* doc = CZrDataAccess::CreateInstance()->ActiveDocument()) {
        doc->Detach(art);
    } else {
        ZrAttach(art);
        Orphans().insert(art);
    }
}

uint64_t CZrKIFMemoryData::GetLayerCount(short* count) const {
    *count = static_cast<short>(layers_.size());
    return 0;
}

uint64_t CZrKIFMemoryData::GetLayer(short index, void** layer) const {
    if (index < 0 || static_cast<size_t>(index) >= layers_.size()) return ZrCode(3, 6);
    *layer = static_cast<CZrArt*>(layers_[index]);
    return 0;
}

uint64_t CZrKIFMemoryData::SetLayer(short code, CZrArt* reference, CZrLayer* layer) {
    if ((code == 2 || code == 3) && !reference) return ZrCode(3, 13);
    auto where = std::find(layers_.begin(), layers_.end(), reference);
    switch (code) {
        case 0: where = layers_.begin(); break;
        case 1: where = layers_.end(); break;
        case 2:
            // a reference that is not a layer of this document puts it at the end
            where = where == layers_.end() ? layers_.end() : std::next(where);
            break;
        case 3: break;
        default: return 0;  // left out of the document
    }
    where = layers_.insert(where, layer);
    ZrAttach(layer);
    currentLayer_ = static_cast<short>(where - layers_.begin());
    return 0;
}

uint64_t CZrKIFMemoryData::DeleteLayer(void* layer) {
    auto it = std::find(layers_.begin(), layers_.end(), static_cast<CZrArt*>(layer));
    if (it != layers_.end()) layers_.erase(it);
    return 0;
}
