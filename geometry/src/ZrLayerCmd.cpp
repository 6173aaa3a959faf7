// Layer commands and the placement codes every creating or moving command
// shares (0/3 current layer, 1/2 beside the reference, 4/5 into it).
#include "ZrInternal.h"

#include <string>

namespace {
CZrArt* CurrentLayer() {
    CZrKIFMemoryData& doc = CZrDataAccess::CreateInstance()->RequireActiveDocument();
    void* layer = nullptr;
    // Raises whatever code the lookup returned, so the cast below is reached only with a layer in
    // hand. This needs a frame, which ZrPlaceArt provides.
    Exception(doc.GetLayer(doc.CurrentLayerIndex(), &layer));
    return static_cast<CZrArt*>(layer);
}

// The handle as a layer: null (3, 16), another art (3, 14).
CZrLayer* LayerOf(void* layer) {
    auto* art = static_cast<CZrArt*>(layer);
    if (!art) Exception(ZrCode(3, 16));
    // Guards the static_cast below, which checks nothing itself.
    if (art->GetArtType() != kZrLayer) Exception(ZrCode(3, 14));
    return static_cast<CZrLayer*>(art);
}

void PlaceInto(CZrArt* container, short code, CZrArt* art) {
    // Adding comes first: if it raises, the parent pointer stays as it was.
    container->AddChild(code, art);
    art->SetParent(container);
}
}  // namespace

// Runs in its own frame, so errors come back as the result and a caller must raise them again.
// Placement codes map to AddChild codes as 0 to 0, 3 to 1, 1 to 3, 2 to 2, 4 to 0 and 5 to 1.
uint64_t ZrPlaceArt(short placement, CZrArt* reference, CZrArt* art) {
    return ZrFramed([&] {
        switch (placement) {
            case 0:
            case 3:
                if (reference) Exception(ZrCode(3, 13));
                PlaceInto(CurrentLayer(), placement == 0 ? 0 : 1, art);
                break;
            case 1:
            case 2: {
                if (!reference) Exception(ZrCode(3, 13));
                CZrArt* parent = reference->GetParent();
                // Without a parent there is no sibling list to insert into.
                if (!parent) Exception(ZrCode(3, 16));
                parent->AddChild(placement == 1 ? 3 : 2, parent->GetArtIterator(reference), art);
                art->SetParent(parent);
                break;
            }
            case 4:
            case 5:
                if (!reference) Exception(ZrCode(3, 13));
                PlaceInto(reference, placement == 4 ? 0 : 1, art);
                break;
            // Another code places nothing and still returns 0.
            default: break;
        }
    });
}

uint64_t CZrLayerCmd::CreateLayer(short code, void* reference, void** layer) {
    return ZrFramed([&] {
        auto* ref = static_cast<CZrArt*>(reference);
        if (ref && ref->GetArtType() != kZrLayer) Exception(ZrCode(3, 13));
        CZrKIFMemoryData& doc = CZrDataAccess::CreateInstance()->RequireActiveDocument();
        auto* created = new CZrLayer;
        // Given to the document before SetLayer can raise, so a failed insertion leaves the layer
        // with an owner.
        doc.Detach(created);
        *layer = static_cast<CZrArt*>(created);
        Exception(doc.SetLayer(code, ref, created));
        short count = 0;
        doc.GetLayerCount(&count);
        // Counted after insertion: with two layers present, the new one becomes "Layer3".
        created->SetLayerName("Layer" + std::to_string(count));
        ZRCOLOR rgb;
        rgb.kind = 1;
        created->SetColor(&rgb, "R=0,G=0,B=0");
    });
}

uint64_t CZrLayerCmd::DeleteLayer(void* layer) {
    return ZrFramed([&] {
        CZrArt* art = LayerOf(layer);
        // Unlisted before deletion, so that no document keeps a pointer to a dead layer.
        CZrDataAccess::CreateInstance()->UnlistLayer(art);
        ZrAttach(art);  // out of any detached set before it dies
        // Declared before the delete, so it closes after it and the maps forget the layer's
        // registered arts in one pass.
        ZrForgetBatch batch;
        delete art;
    });
}

uint64_t CZrLayerCmd::GetLayerName(void* layer, std::string* name) {
    return ZrFramed([&] { *name = LayerOf(layer)->GetLayerName(); });
}

uint64_t CZrLayerCmd::GetLayer(short index, void** layer) {
    return ZrFramed([&] {
        CZrKIFMemoryData* doc = CZrDataAccess::CreateInstance()->ActiveDocument();
        // Tested here because RequireActiveDocument would raise (9, 29) instead.
        if (!doc) Exception(ZrCode(3, 6));
        Exception(doc->GetLayer(index, layer));
    });
}

uint64_t CZrLayerCmd::GetLayer(const std::string& name, void** layer) {
    return ZrFramed([&] {
        *layer = nullptr;
        CZrKIFMemoryData* doc = CZrDataAccess::CreateInstance()->ActiveDocument();
        if (!doc) return;
        // The first match in layer order wins. A miss returns 0 as well, so callers must check the
        // handle for null.
        for (CZrLayer* l : doc->Layers())
            if (l->GetLayerName() == name) {
                *layer = static_cast<CZrArt*>(l);
                return;
            }
    });
}

uint64_t CZrLayerCmd::SetLayerName(void* layer, const std::string& name) {
    return ZrFramed([&] {
        auto* art = static_cast<CZrArt*>(layer);
        if (!art) Exception(ZrCode(6, 16));
        // An art of another type is passed over and the call returns 0, whereas GetLayerName
        // raises (3, 14).
        if (auto* l = dynamic_cast<CZrLayer*>(art)) l->SetLayerName(name);
    });
}
