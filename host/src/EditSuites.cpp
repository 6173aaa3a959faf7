// Suites that change art as a whole or the command's state: "AI Transform Art
// Suite", "AI Undo Suite", "AI Action Manager Suite", "AI Blend Style Suite",
// and the "AI Block Suite" of memory blocks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "AIActionManager.h"
#include "ArtKinds.h"
#include "AIBlendStyle.h"
#include "AIBlock.h"
#include "AITransformArt.h"
#include "AIUndo.h"
#include "HostImpl.h"

namespace arthost {
namespace {

// Every handle that reaches the transform and blend style calls passes through here before it is
// cast. The result is null without a host, without a document or when the document does not know
// the handle, so a non-null result also proves that currentHost()->doc can be used, which the
// setters below rely on.
ArtRecord* liveArt(AIArtHandle handle) {
    Host::Impl* h = currentHost();
    if (!h || !h->doc || !h->doc->isLiveArt(handle)) return nullptr;
    return reinterpret_cast<ArtRecord*>(handle);
}

// --- AI Transform Art ------------------------------------------------------------
AIRealPoint xform(const AIRealMatrix& m, const AIRealPoint& p) {
    return AIRealPoint{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}
// Recurses through the whole subtree, so transforming a group reaches each descendant with the
// same matrix and line scale. The matrix is not accumulated on the way down, because points are
// held in document coordinates and not relative to the parent. willChange precedes the first write
// to each record.
void transformDeep(ArtRecord* a, const AIRealMatrix& m, double lineScale, bool geometry, bool lines) {
    if (geometry || lines) currentHost()->doc->willChange(a);
    if (geometry) {
        // Handles are absolute points, not offsets from the anchor, so they take the full matrix,
        // translation included.
        for (AIPathSegment& s : a->d.segmentsForWrite().edit()) {
            s.p = xform(m, s.p);
            s.in = xform(m, s.in);
            s.out = xform(m, s.out);
        }
        // Text, images and instances are placed by their own matrix, not by points.
        const int16_t t = a->d.type;
        // The new matrix is the left operand and the stored one the right; matrix products do not
        // commute, so keep this order.
        if (t == kTextFrameArt || t == kPlacedArt || t == kRasterArt || t == kSymbolArt || t == kUnknownArt)
            a->d.extraForWrite().matrix = multiplyMatrix({m.a, m.b, m.c, m.d, m.tx, m.ty}, a->d.extra().matrix);
    }
    if (lines) a->d.style.edit().stroke.width *= lineScale;
    for (ArtRecord* c = a->d.firstChild(); c; c = c->d.next) transformDeep(c, m, lineScale, geometry, lines);
}
// All arguments are checked before transformDeep runs, so a refused call leaves the art as it was.
// The document is tested before the handle because liveArt returns null for both cases and could
// not tell kNoDocumentErr from kBadHandleErr.
SPErr transformArt(AIArtHandle art, const AIRealMatrix* matrix, AIReal lineScale, int32_t flags) {
    HOST_OR_FAIL();
    if (!h->doc) return kNoDocumentErr;
    ArtRecord* a = liveArt(art);
    if (!a) return kBadHandleErr;
    if (!matrix) return kBadParameterErr;
    // One infinite or NaN entry would spread to each point of the subtree.
    for (double v : {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty})
        if (!std::isfinite(v)) return kBadParameterErr;
    const bool lines = (flags & kScaleLines) != 0;
    // lineScale counts only when kScaleLines is set; otherwise its value is ignored. Zero is
    // accepted and gives strokes of zero width.
    if (lines && !(std::isfinite(lineScale) && lineScale >= 0)) return kBadParameterErr;
    transformDeep(a, *matrix, lineScale, (flags & kTransformObjects) != 0, lines);
    h->doc->modified = true;
    return kNoErr;
}
const AITransformArtSuite kTransformArt = {transformArt};

// --- AI Undo ---------------------------------------------------------------------------
SPErr undoChanges() {
    HOST_OR_FAIL();
    if (!h->doc) return kNoDocumentErr;
    // Back to where the running command began (outside one: the last command's start).
    if (UndoStep* step = h->doc->recordingStep()) h->doc->undoTo(*step);
    return kNoErr;
}
const AIUndoSuite kUndo = {undoChanges};

// --- AI Action Manager -------------------------------------------------------------------
// The values of one parameter block, by key; only their presence matters here.
struct ActionParams {
    // Integers, reals and enumerated values all end up as text in this one map, so setting a key
    // again replaces its value whatever kind it had before.
    std::map<uint32_t, std::string> values;
};
// Addresses of the blocks made by newParams and not yet deleted. A block must be entered here on
// creation and removed on deletion, since params judges a reference by this set alone.
std::set<const void*>& liveParams() {
    static std::set<const void*> live;
    return live;
}
// Looks the address up before casting, so an unknown or deleted reference is refused without being
// read. Null is never in the set and gives null too.
ActionParams* params(AIActionParamValueRef ref) {
    return liveParams().count(ref) ? reinterpret_cast<ActionParams*>(ref) : nullptr;
}
SPErr newParams(AIActionParamValueRef* out) {
    if (!out) return kBadParameterErr;
    auto* p = new ActionParams;
    liveParams().insert(p);
    *out = reinterpret_cast<AIActionParamValueRef>(p);
    return kNoErr;
}
SPErr deleteParams(AIActionParamValueRef ref) {
    ActionParams* p = params(ref);
    if (!p) return kBadHandleErr;
    liveParams().erase(p);
    delete p;
    return kNoErr;
}
SPErr setInteger(AIActionParamValueRef ref, uint32_t key, int32_t value) {
    ActionParams* p = params(ref);
    if (!p) return kBadHandleErr;
    p->values[key] = std::to_string(value);
    return kNoErr;
}
SPErr setReal(AIActionParamValueRef ref, uint32_t key, AIReal value) {
    ActionParams* p = params(ref);
    if (!p) return kBadHandleErr;
    if (!std::isfinite(value)) return kBadParameterErr;
    char buf[32];
    // to_chars writes the shortest text that reads back as the same value and ignores the locale,
    // matching from_chars in playAction. The longest such double takes 24 characters, so the
    // buffer holds it.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    p->values[key] = std::string(buf, r.ptr);
    return kNoErr;
}
// Stored as name=value, for example "Round=1"; a null name gives "=1". playAction reads the number
// after the equals sign.
SPErr setEnumerated(AIActionParamValueRef ref, uint32_t key, const char* name, int32_t value) {
    ActionParams* p = params(ref);
    if (!p) return kBadHandleErr;
    p->values[key] = std::string(name ? name : "") + "=" + std::to_string(value);
    return kNoErr;
}
// A null ref is allowed and means that each parameter takes its default; a ref that is not null
// must be live. The event goes into the progress list before its name is examined, so an action
// that ends in kNotFoundErr is listed as well.
SPErr playAction(const char* eventName, int32_t, AIActionParamValueRef ref) {
    HOST_OR_FAIL();
    if (!eventName || (ref && !params(ref))) return kBadParameterErr;
    h->progress.push_back(std::string("action:") + eventName);
    // Offset path is the one recorded action the host plays.
    if (std::string(eventName) == "ai_plugin_offset") {
        if (!h->doc) return kNoDocumentErr;
        ActionParams* p = params(ref);
        // Reads a parameter by its four-character key, packed with the first character in the
        // highest byte: "ofst" becomes 0x6F667374. The fallback is returned when there is no
        // block, no such key, or text that does not parse as a number.
        auto real = [&](const char* key, double fallback) {
            const uint32_t k =
                (uint32_t(key[0]) << 24) | (uint32_t(key[1]) << 16) | (uint32_t(key[2]) << 8) | uint32_t(key[3]);
            if (!p || !p->values.count(k)) return fallback;
            const std::string& t = p->values[k];
            double v = fallback;
            std::from_chars(t.data(), t.data() + t.size(), v);
            return v;
        };
        int join = 0;
        if (constexpr uint32_t kJoinType = SP_FOURCC('j', 'n', 't', 'p'); p && p->values.count(kJoinType)) {
            const std::string& v = p->values[kJoinType];
            // Works for both ways of setting the key. "Round=1" yields "1"; a plain "2" from
            // setInteger has no equals sign, so find gives npos, adding 1 wraps to 0 and the whole
            // text is parsed.
            join = std::atoi(v.substr(v.find('=') + 1).c_str());
        }
        return offsetSelection(*h->doc, real("ofst", 0), join, real("mitr", 4));
    }
    return kNotFoundErr;
}
const AIActionManagerSuite kActionManager = {newParams, deleteParams, setInteger, setReal, setEnumerated, playAction};

// --- AI Blend Style ---------------------------------------------------------------------------
AIReal getOpacity(AIArtHandle art) {
    ArtRecord* a = liveArt(art);
    return a ? a->d.opacity() : 1.0;
}
SPErr setOpacity(AIArtHandle art, AIReal opacity) {
    ArtRecord* a = liveArt(art);
    if (!a) return kBadHandleErr;
    // clamp would pass NaN through unchanged, so it is refused here. Infinities and other
    // out-of-range values are clamped instead: 1.5 is stored as 1.
    if (std::isnan(opacity)) return kBadParameterErr;
    currentHost()->doc->willChange(a);
    a->d.setOpacity(std::clamp(opacity, 0.0, 1.0));
    currentHost()->doc->modified = true;
    return kNoErr;
}
int32_t getBlendingMode(AIArtHandle art) {
    ArtRecord* a = liveArt(art);
    return a ? a->d.blendMode() : kAINormalBlendingMode;
}
SPErr setBlendingMode(AIArtHandle art, int32_t mode) {
    ArtRecord* a = liveArt(art);
    if (!a) return kBadHandleErr;
    if (mode < 0) return kBadParameterErr;
    currentHost()->doc->willChange(a);
    a->d.setBlendMode(mode);
    currentHost()->doc->modified = true;
    return kNoErr;
}
AIBoolean getIsolated(AIArtHandle art) {
    ArtRecord* a = liveArt(art);
    return a && a->d.isolated();
}
SPErr setIsolated(AIArtHandle art, AIBoolean isolated) {
    ArtRecord* a = liveArt(art);
    if (!a) return kBadHandleErr;
    currentHost()->doc->willChange(a);
    a->d.setIsolated(isolated);
    currentHost()->doc->modified = true;
    return kNoErr;
}
const AIBlendStyleSuite kBlendStyle = {getOpacity,      setOpacity,  getBlendingMode,
                                       setBlendingMode, getIsolated, setIsolated};

// --- AI Block -------------------------------------------------------------------------------------
SPErr sizeOfBlock(void* block, size_t* size) {
    HOST_OR_FAIL();
    auto it = h->blocks.find(block);
    if (it == h->blocks.end() || !size) return kBadParameterErr;
    *size = it->second;
    return kNoErr;
}
const AIBlockSuite kBlock = {allocateHostBlock, freeHostBlock, reallocHostBlock, sizeOfBlock};

}  // namespace

// The block is zero-filled and entered in h->blocks, which the other block calls consult. A
// request for 0 bytes allocates one, so that success always means a distinct, non-null pointer.
SPErr allocateHostBlock(size_t size, void** block) {
    HOST_OR_FAIL();
    if (!block) return kBadParameterErr;
    *block = std::calloc(1, size ? size : 1);
    if (!*block) return kSPOutOfMemoryError;
    h->blocks[*block] = size;
    return kNoErr;
}

// Null is accepted and does nothing. An address not in h->blocks, such as one already freed, is
// refused before it reaches std::free.
SPErr freeHostBlock(void* block) {
    HOST_OR_FAIL();
    if (!block) return kNoErr;
    auto it = h->blocks.find(block);
    if (it == h->blocks.end()) return kBadParameterErr;
    h->blocks.erase(it);
    std::free(block);
    return kNoErr;
}

// A null block makes this a plain allocation. Size 0 does not free: the block shrinks to one byte
// and stays registered with size 0.
SPErr reallocHostBlock(void* block, size_t size, void** newBlock) {
    HOST_OR_FAIL();
    if (!newBlock) return kBadParameterErr;
    if (!block) return allocateHostBlock(size, newBlock);
    auto it = h->blocks.find(block);
    if (it == h->blocks.end()) return kBadParameterErr;
    void* p = std::realloc(block, size ? size : 1);
    // When realloc fails, the old block is still valid and still registered, so the caller keeps
    // it and must free it in the end.
    if (!p) {
        *newBlock = nullptr;
        return kSPOutOfMemoryError;
    }
    // Erase first, then insert: realloc may return the same address, and the other order would
    // drop the entry just written.
    h->blocks.erase(it);
    h->blocks[p] = size;
    *newBlock = p;
    return kNoErr;
}

// The tables are constants with static storage, so the addresses offered here hold for the whole
// run.
void registerEditSuites(Host::Impl& h) {
    offerSuite(h, kAITransformArtSuite, kAITransformArtSuiteVersion, &kTransformArt);
    offerSuite(h, kAIUndoSuite, kAIUndoSuiteVersion, &kUndo);
    offerSuite(h, kAIActionManagerSuite, kAIActionManagerSuiteVersion, &kActionManager);
    offerSuite(h, kAIBlendStyleSuite, kAIBlendStyleSuiteVersion, &kBlendStyle);
    offerSuite(h, kAIBlockSuite, kAIBlockSuiteVersion, &kBlock);
}

}  // namespace arthost
