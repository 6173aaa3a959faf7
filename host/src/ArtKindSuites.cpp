// AI Group, AI Text Frame, AI Symbol, AI Expand and AI Pathfinder (AIArtKinds.h).
#include <cstdio>
#include <set>

#include "AIArtKinds.h"
#include "ArtKinds.h"
#include "HostImpl.h"

namespace arthost {
namespace {

// Declares `doc` and `a` in the calling function and returns from it on failure, so it stands
// once, as a statement of its own, before any use of them. The handle is cast only after isLiveArt
// has accepted it.
#define ART_OR_FAIL(handle)                           \
    HOST_OR_FAIL();                                   \
    if (!h->doc) return kNoDocumentErr;               \
    Document& doc = *h->doc;                          \
    if (!doc.isLiveArt(handle)) return kBadHandleErr; \
    ArtRecord* a = reinterpret_cast<ArtRecord*>(handle)

SPErr groupClipped(AIArtHandle handle, AIBoolean* clipped) {
    ART_OR_FAIL(handle);
    if (!clipped) return kBadParameterErr;
    if (a->d.type != kGroupArt) return kWrongArtTypeErr;
    *clipped = a->d.clipped;
    return kNoErr;
}
SPErr setGroupClipped(AIArtHandle handle, AIBoolean clipped) {
    ART_OR_FAIL(handle);
    // A group without a parent can be read by groupClipped but not changed here; it gets the same
    // error as art that is no group.
    if (a->d.type != kGroupArt || !a->d.parent) return kWrongArtTypeErr;
    // Announced before the flag is written, so the document still meets the old state.
    doc.willChange(a);
    a->d.clipped = clipped;
    doc.modified = true;
    return kNoErr;
}
// Filled by position: the functions must keep the order of the suite's members, here and in the
// tables below.
const AIGroupSuite kGroup = {groupClipped, setGroupClipped};

SPErr textGet(AIArtHandle handle, char* text, size_t len) {
    ART_OR_FAIL(handle);
    if (a->d.type != kTextFrameArt) return kWrongArtTypeErr;
    std::string all;
    for (const TextRun& r : a->d.extra().runs) all += r.text;
    return copyOut(all, text, len);
}
// Builds a group directly above the frame, with one compound path per glyph and one closed path
// per contour. The frame itself stays. Each piece goes in at the bottom, so for glyphs A, B the A
// ends up above B.
SPErr textOutline(AIArtHandle handle, AIArtHandle* outline) {
    ART_OR_FAIL(handle);
    if (!outline) return kBadParameterErr;
    if (a->d.type != kTextFrameArt) return kWrongArtTypeErr;
    std::vector<std::string> warnings;
    auto glyphs = textGlyphs(a->d, &warnings);
    // Lives as long as the process, so a warning repeated by later calls is printed once.
    static std::set<std::string> said;
    for (const std::string& w : warnings)
        if (said.insert(w).second) std::fprintf(stderr, "arthost: %s\n", w.c_str());
    ArtRecord* group = doc.newArt(kGroupArt);
    if (!doc.placeArt(group, kPlaceAbove, a)) return kBadParameterErr;
    // A copy, so clearing the clip flag and setting even-odd leave the frame's own style alone.
    AIPathStyle style = a->d.style;
    style.clip = false;
    // Fonts differ in the direction of their counters; even-odd keeps every counter open.
    style.evenodd = true;
    for (auto& glyph : glyphs) {
        ArtRecord* compound = doc.newArt(kCompoundPathArt);
        doc.placeArt(compound, kPlaceInsideOnBottom, group);
        for (Contour& c : glyph) {
            ArtRecord* p = doc.newArt(kPathArt);
            p->d.segmentsForWrite() = std::move(c);
            p->d.closed = true;
            p->d.style = style;
            doc.placeArt(p, kPlaceInsideOnBottom, compound);
        }
    }
    // The paths get no opacity of their own from here; the group carries it for the whole text.
    group->d.setOpacity(a->d.opacity());
    doc.modified = true;
    *outline = reinterpret_cast<AIArtHandle>(group);
    return kNoErr;
}
const AITextFrameSuite kTextFrame = {textGet, textOutline};

// Finds the art that an order refers to. Without `ref` only the two "all" orders make sense, and
// they mean the current layer's root; with `ref` the order is left for placeArt to judge.
SPErr resolve(Document& doc, int16_t order, AIArtHandle ref, ArtRecord*& out) {
    if (ref) {
        if (!doc.isLiveArt(ref)) return kBadHandleErr;
        out = reinterpret_cast<ArtRecord*>(ref);
        return kNoErr;
    }
    if (order != kPlaceAboveAll && order != kPlaceBelowAll) return kBadParameterErr;
    if (!doc.currentLayer()) return kNotFoundErr;
    out = doc.currentLayer()->d.root;
    return kNoErr;
}
SPErr breakLink(AIArtHandle handle, int16_t order, AIArtHandle ref, AIArtHandle* group) {
    ART_OR_FAIL(handle);
    if (!group) return kBadParameterErr;
    if (a->d.type != kSymbolArt) return kWrongArtTypeErr;
    ArtRecord* r = nullptr;
    // Settled before the instance is expanded, so a bad destination returns with no new art made.
    if (SPErr e = resolve(doc, order, ref, r)) return e;
    ArtRecord* g = expandSymbolInstance(doc, a);
    if (!g) return kBadParameterErr;
    // The "all" orders become places inside `r`: kPlaceAboveAll with a null `ref` puts the group
    // on top inside the current layer's root.
    if (!doc.placeArt(g,
                      order == kPlaceAboveAll   ? int16_t(kPlaceInsideOnTop)
                      : order == kPlaceBelowAll ? int16_t(kPlaceInsideOnBottom)
                                                : order,
                      r)) {
        doc.disposeArt(g);
        return kBadParameterErr;
    }
    doc.modified = true;
    *group = reinterpret_cast<AIArtHandle>(g);
    return kNoErr;
}
const AISymbolSuite kSymbol = {breakLink};

// Expands symbol instances inside `a` (and `a` itself) in place.
int expandInstances(Document& doc, ArtRecord* a, int depth) {
    // Each level of nesting counts, groups as well as symbols: depths 0 to 64 are handled and 65
    // fails. This ends the recursion for a symbol that contains itself, but instances replaced
    // before the error stay replaced.
    if (depth > 64) return kBadParameterErr;
    if (a->d.type == kSymbolArt) {
        ArtRecord* g = expandSymbolInstance(doc, a);
        if (!g) return kBadParameterErr;
        doc.placeArt(g, kPlaceAbove, a);
        // Read while `a` still exists; the group then takes over both its place and its selection.
        const bool selected = doc.isSelected(a);
        doc.disposeArt(a);
        if (selected) doc.setSelected(g, true);
        a = g;
    }
    for (ArtRecord* c = a->d.firstChild(); c;) {
        // Fetched first, because the call disposes `c` when it is a symbol instance.
        ArtRecord* next = c->d.next;
        if (int e = expandInstances(doc, c, depth + 1)) return e;
        c = next;
    }
    return kNoErr;
}
// When the handle is itself a symbol instance, expanding disposes it, and the caller must not use
// it afterwards.
SPErr expand(AIArtHandle handle, int32_t flags, int32_t) {
    ART_OR_FAIL(handle);
    if (flags & kExpandSymbolInstances)
        if (SPErr e = expandInstances(doc, a, 0)) return e;
    doc.modified = true;
    return kNoErr;
}
const AIExpandSuite kExpand = {expand};

SPErr playPathfinder(int16_t kind, const AIPathfinderParams* params) {
    HOST_OR_FAIL();
    if (!h->doc) return kNoDocumentErr;
    // Shown in the progress the command opened, and stopped by its Cancel.
    const OperationProgress progress = [h](size_t done, size_t total) { return h->operationStep(done, total); };
    // Null `params` means a trap thickness of 0; the other kinds do not read `params`.
    if (kind == kTrapKind) return trapSelection(*h->doc, params ? params->trapThickness : 0, progress);
    return pathfinder(*h->doc, kind, progress);
}
const AIPathfinderSuite kPathfinder = {playPathfinder};

}  // namespace

void registerArtKindSuites(Host::Impl& h) {
    offerSuite(h, kAIGroupSuite, kAIGroupSuiteVersion, &kGroup);
    offerSuite(h, kAITextFrameSuite, kAITextFrameSuiteVersion, &kTextFrame);
    offerSuite(h, kAISymbolSuite, kAISymbolSuiteVersion, &kSymbol);
    offerSuite(h, kAIExpandSuite, kAIExpandSuiteVersion, &kExpand);
    offerSuite(h, kAIPathfinderSuite, kAIPathfinderSuiteVersion, &kPathfinder);
}

}  // namespace arthost
