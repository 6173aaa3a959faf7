// The host's "AI Art Set Suite" over the open document, and the registration
// of the artwork suites (art sets, Bézier arithmetic, curve flattening,
// colour conversion).
#include "HostImpl.h"

#include "../include/AIArtSet.h"
#include "../include/ArtworkSuites.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

using arthost::ArtRecord;

// The handles are borrowed: dropping a set frees the list, not the art in it.
struct ArtSetRecord {
    std::vector<AIArtHandle> arts;
};

// Live sets; a handle not in here is refused rather than followed.
std::unordered_map<const void*, std::unique_ptr<ArtSetRecord>>& Sets() {
    // Keyed by the record's own address, which is also the handle given out. The unique_ptr keeps
    // that address fixed when the map rehashes.
    static std::unordered_map<const void*, std::unique_ptr<ArtSetRecord>> sets;
    return sets;
}

// Looks the handle up by value without dereferencing it, so a disposed or null one simply gives
// nullptr.
ArtSetRecord* Find(AIArtSet set) {
    auto it = Sets().find(set);
    return it == Sets().end() ? nullptr : it->second.get();
}

arthost::Document* CurrentDocument() {
    arthost::Host::Impl* h = arthost::currentHost();
    return h ? h->doc.get() : nullptr;
}

AIArtHandle Handle(ArtRecord* a) { return reinterpret_cast<AIArtHandle>(a); }

// Replaces the set's content with the art that keep accepts, in the order of allArt(). Both checks
// come before the clear, so a failed call leaves the old content.
template <class Keep>
SPErr Fill(AIArtSet set, Keep keep) {
    ArtSetRecord* rec = Find(set);
    if (rec == nullptr) return kBadHandleErr;
    arthost::Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    rec->arts.clear();
    // Art without a parent is passed over before keep is asked.
    for (ArtRecord* a : doc->allArt())
        if (a->d.parent != nullptr && keep(*a)) rec->arts.push_back(Handle(a));
    return kNoErr;
}

SPErr NewArtSet(AIArtSet* set) {
    if (set == nullptr) return kBadParameterErr;
    auto rec = std::make_unique<ArtSetRecord>();
    *set = reinterpret_cast<AIArtSet>(rec.get());
    // std::move is only a cast here, so rec.get() still yields the address for the key; ownership
    // passes inside emplace.
    Sets().emplace(rec.get(), std::move(rec));
    return kNoErr;
}

SPErr DisposeArtSet(AIArtSet* set) {
    if (set == nullptr) return kBadParameterErr;
    if (*set == nullptr) return kNoErr;
    // Erasing destroys the record too. The caller's handle is nulled afterwards, so disposing
    // through the same variable again is a harmless kNoErr.
    if (Sets().erase(*set) == 0) return kBadHandleErr;
    *set = nullptr;
    return kNoErr;
}

SPErr CountArtSet(AIArtSet set, size_t* count) {
    ArtSetRecord* rec = Find(set);
    // A bad set is reported ahead of a null count.
    if (rec == nullptr || count == nullptr) return rec ? kBadParameterErr : kBadHandleErr;
    *count = rec->arts.size();
    return kNoErr;
}

SPErr IndexArtSet(AIArtSet set, size_t index, AIArtHandle* art) {
    ArtSetRecord* rec = Find(set);
    if (rec == nullptr) return kBadHandleErr;
    // Indexes start at 0: a set of three takes 0 to 2, and an empty set refuses every index.
    if (art == nullptr || index >= rec->arts.size()) return kBadParameterErr;
    *art = rec->arts[index];
    return kNoErr;
}

SPErr AddArtToArtSet(AIArtSet set, AIArtHandle art) {
    ArtSetRecord* rec = Find(set);
    if (rec == nullptr) return kBadHandleErr;
    // Art already in the set is not added twice, and the call still succeeds. The search is linear
    // in the set's size.
    if (std::find(rec->arts.begin(), rec->arts.end(), art) == rec->arts.end()) rec->arts.push_back(art);
    return kNoErr;
}

SPErr RemoveArtFromArtSet(AIArtSet set, AIArtHandle art) {
    ArtSetRecord* rec = Find(set);
    if (rec == nullptr) return kBadHandleErr;
    // Closes the gap and keeps the order of the rest, so later indexes shift down by one. Art that
    // is not in the set changes nothing.
    rec->arts.erase(std::remove(rec->arts.begin(), rec->arts.end(), art), rec->arts.end());
    return kNoErr;
}

SPErr SelectedArtSet(AIArtSet set) {
    ArtSetRecord* rec = Find(set);
    if (rec == nullptr) return kBadHandleErr;
    arthost::Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    rec->arts.clear();
    for (ArtRecord* a : doc->artWithSelectionBit()) rec->arts.push_back(Handle(a));
    return kNoErr;
}

// An art is taken once if at least one spec fits it. A count of 0 is valid, even with null specs,
// and empties the set.
SPErr MatchingArtSet(const AIArtSpec* specs, int16_t count, AIArtSet set) {
    if (count < 0 || (count > 0 && specs == nullptr)) return kBadParameterErr;
    return Fill(set, [&](const ArtRecord& a) {
        for (int16_t i = 0; i < count; ++i) {
            const AIArtSpec& s = specs[i];
            // whichAttr picks the bits to compare and attr gives their wanted values: whichAttr 6
            // with attr 2 needs bit 2 set and bit 4 clear. Both 0 accept any attributes.
            if ((s.type == kAnyArtType || s.type == a.d.type) && (a.d.attrs & s.whichAttr) == s.attr) return true;
        }
        return false;
    });
}

SPErr LayerArtSet(AILayerHandle layer, AIArtSet set) {
    arthost::Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    // Must come before the cast below, since the handle is followed as a LayerRecord from there
    // on.
    if (!doc->isLiveLayer(layer)) return kBadHandleErr;
    const auto* record = reinterpret_cast<const arthost::LayerRecord*>(layer);
    ArtSetRecord* rec = Find(set);
    if (rec == nullptr) return kBadHandleErr;
    // The layer's own tree, not the whole document's: a plot's work layers
    // are asked for one by one while the document holds three copies of
    // every path. Every art in that tree is of this layer.
    rec->arts.clear();
    for (ArtRecord* a : doc->artOfLayer(record)) rec->arts.push_back(Handle(a));
    return kNoErr;
}

// Filled by position, so the order has to match the members of AIArtSetSuite.
const AIArtSetSuite kArtSetSuite = {NewArtSet,           DisposeArtSet,  CountArtSet,    IndexArtSet, AddArtToArtSet,
                                    RemoveArtFromArtSet, SelectedArtSet, MatchingArtSet, LayerArtSet};

}  // namespace

namespace arthost {

void registerArtworkSuites(Host::Impl& h) {
    offerSuite(h, kAIArtSetSuite, kAIArtSetSuiteVersion, &kArtSetSuite);
    offerSuite(h, kAIRealBezierSuite, kAIRealBezierSuiteVersion, ArtworkRealBezierSuite());
    offerSuite(h, kAIPathConstructionSuite, kAIPathConstructionSuiteVersion, ArtworkPathConstructionSuite());
    offerSuite(h, kAIColorConversionSuite, kAIColorConversionSuiteVersion, ArtworkColorConversionSuite());
}

}  // namespace arthost
