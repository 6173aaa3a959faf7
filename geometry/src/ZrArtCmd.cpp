// Art commands: create, copy, unlink, move and walk arts; matrices, boxes,
// tags and colours; bounds over a reference map; the mark-piece check and the
// compound-to-group conversion.
#include "ZrInternal.h"

namespace {
// The cast from void* checks nothing, so the handle must have come from a CZrArt pointer. A null
// handle raises the code the caller chose, and whatever comes after the call can use the art
// without a test.
CZrArt* ArtOr(void* handle, uint64_t code) {
    auto* art = static_cast<CZrArt*>(handle);
    if (!art) Exception(code);
    return art;
}

// No active document: (9, 29); no layer in it: (3, 6).
CZrKIFMemoryData* CommonChecks() {
    CZrKIFMemoryData& doc = CZrDataAccess::CreateInstance()->RequireActiveDocument();
    if (doc.Layers().empty()) Exception(ZrCode(3, 6));
    return &doc;
}

template <class T>
T* CopyAs(CZrArt* source) {
    // The class is checked at run time, so asking for type 2 with a source that is no CZrBezier
    // ends in (6, 13) instead of a copy of the wrong shape. What is duplicated is up to T's copy
    // constructor.
    auto* typed = dynamic_cast<T*>(source);
    if (!typed) Exception(ZrCode(6, 13));  // the source is not of the class to copy it as
    return new T(*typed);
}
}  // namespace

// Shared by CreateArt and CopyAs's caller. The handle is written to out before the placing, so the
// caller holds the new art even when ZrPlaceArt answers an error and this raises.
void ZrAdoptArt(CZrKIFMemoryData& doc, CZrArt* created, short placement, void* reference, void** out) {
    doc.Detach(created);
    *out = created;
    Exception(ZrPlaceArt(placement, static_cast<CZrArt*>(reference), created));
}

uint64_t CZrArtCmd::CreateArt(short type, short placement, void* reference, void** art) {
    return ZrFramed([&] {
        CZrKIFMemoryData* doc = CommonChecks();
        CZrArt* created = nullptr;
        // The numbers choose the class. Types 5 and 6 can be created here but have no case in
        // CopyArt, which refuses them with (6, 13).
        switch (type) {
            case 1: created = new CZrGroup; break;
            case 2: created = new CZrBezier; break;
            case 3: created = new CZrCompound; break;
            case 4: created = new CZrPath; break;
            case 5: created = new CZrArc; break;
            case 6: created = new CZrSpline; break;
            default: Exception(ZrCode(6, 13));
        }
        if (created) ZrAdoptArt(*doc, created, placement, reference, art);
    });
}

// Here type names the class to copy the source as, not a conversion: it has to fit what the source
// already is. A null source and a type without a case give the same (6, 13).
uint64_t CZrArtCmd::CopyArt(short type, short placement, void* reference, void* source, void** copy) {
    return ZrFramed([&] {
        CZrKIFMemoryData* doc = CommonChecks();
        auto* src = static_cast<CZrArt*>(source);
        if (!src) Exception(ZrCode(6, 13));
        CZrArt* created = nullptr;
        switch (type) {
            case 1: created = CopyAs<CZrGroup>(src); break;
            case 2: created = CopyAs<CZrBezier>(src); break;
            case 3: created = CopyAs<CZrCompound>(src); break;
            case 4: created = CopyAs<CZrPath>(src); break;
            default: Exception(ZrCode(6, 13));
        }
        if (created) ZrAdoptArt(*doc, created, placement, reference, copy);
    });
}

// Takes the address of the handle; a null address, a null handle and an art without a parent share
// the code (6, 16). The removal goes through the parent's child list, which is why a loose art is
// refused. The caller's handle variable keeps its value.
uint64_t CZrArtCmd::DeleteArt(void** art) {
    return ZrFramed([&] {
        CZrArt* a = ArtOr(art ? *art : nullptr, ZrCode(6, 16));
        CZrArt* parent = a->GetParent();
        if (!parent) Exception(ZrCode(6, 16));
        parent->DeleteChild(parent->GetArtIterator(a));
    });
}

// Moves an art by unlinking it from its present parent and placing it again. The art is still used
// after DeleteChild, so this depends on DeleteChild taking it off the list without destroying it.
// A loose art skips the unlinking and is simply placed.
uint64_t CZrArtCmd::ReOrderArt(short placement, void* reference, void* art) {
    return ZrFramed([&] {
        CommonChecks();
        CZrArt* a = ArtOr(art, ZrCode(6, 16));
        if (CZrArt* parent = a->GetParent()) parent->DeleteChild(parent->GetArtIterator(a));
        // Cleared before the placing, so ZrPlaceArt receives an art without a parent whichever way
        // it got here.
        a->SetParent(nullptr);
        Exception(ZrPlaceArt(placement, static_cast<CZrArt*>(reference), a));
    });
}

uint64_t CZrArtCmd::GetArtParent(void* art, void** parent) {
    return ZrFramed([&] { *parent = ArtOr(art, ZrCode(6, 16))->GetParent(); });
}

uint64_t CZrArtCmd::GetArtFirstChild(void* art, void** child) {
    return ZrFramed([&] { *child = ArtOr(art, ZrCode(6, 16))->GetChild(0); });
}

// The parent's list does the stepping: GetChild with 2 and the art's own iterator gives the next
// one, with 3 (in GetArtPreSibling) the one before. A null handle or a loose art answers null
// without an error, whereas GetArtParent raises (6, 16) for a null handle.
uint64_t CZrArtCmd::GetArtSibling(void* art, void** next) {
    return ZrFramed([&] {
        auto* a = static_cast<CZrArt*>(art);
        CZrArt* parent = a ? a->GetParent() : nullptr;
        *next = parent ? parent->GetChild(2, parent->GetArtIterator(a)) : nullptr;
    });
}

uint64_t CZrArtCmd::GetArtPreSibling(void* art, void** previous) {
    return ZrFramed([&] {
        auto* a = static_cast<CZrArt*>(art);
        CZrArt* parent = a ? a->GetParent() : nullptr;
        *previous = parent ? parent->GetChild(3, parent->GetArtIterator(a)) : nullptr;
    });
}

uint64_t CZrArtCmd::GetArtType(void* art, short* type) {
    return ZrFramed([&] { *type = ArtOr(art, ZrCode(6, 16))->GetArtType(); });
}

uint64_t CZrArtCmd::GetArtMatrix(void* art, ZRKIFMATRIX* m) {
    return ZrFramed([&] { ArtOr(art, ZrCode(6, 16))->GetArtMatrix(m); });
}

uint64_t CZrArtCmd::SetArtMatrix(void* art, const ZRKIFMATRIX* m) {
    return ZrFramed([&] { ArtOr(art, ZrCode(6, 16))->SetArtMatrix(m); });
}

uint64_t CZrArtCmd::GetBoundingBox(void* art, ZRRECT* box) {
    return ZrFramed([&] { Exception(ArtOr(art, ZrCode(6, 16))->GetBoundingBox(box)); });
}

uint64_t CZrArtCmd::SetBoundingBox(void* art, const ZRRECT* box) {
    return ZrFramed([&] { ArtOr(art, ZrCode(6, 16))->SetBoundingBox(box); });
}

// Grows rect_ by one box. The first box is copied, not united, because rect_ starts as zeros and
// would bring the origin in: a box from x 10 to 20 could come out as 0 to 20. AccumulateBounds has
// to reset found_ before a trace.
void CZrArtCmd::Take(void* art) {
    ZRRECT box;
    static_cast<CZrArt*>(art)->GetBoundingBox(&box);
    if (!found_) {
        rect_ = box;
        found_ = 1;
    } else {
        ZrRectUnion(&rect_, &box, &rect_);
    }
}

namespace {
// Takes the art's box into the command's union when its flags carry 0x02 and none of skip.
template <class TakeBox>
uint64_t TakeFlagged(void* art, uint8_t skip, TakeBox&& take) {
    uint8_t flags = 0;
    // A failing flag read is handed back to the trace as its own code, and the art is not
    // measured.
    if (uint64_t code = CZrDataAccess::CreateInstance()->GetPathAttrFlag(art, &flags)) return code;
    // With flags 0x12, a skip of 0 takes the art and a skip of 0x10 passes over it. Both cases
    // answer 0, so a skipped art is no error.
    if ((flags & 0x02) && !(flags & skip)) take();
    return 0;
}
}  // namespace

// Callback for the reference map trace; data is the command object that the bounds methods pass as
// this.
uint64_t CZrArtCmd::CheckMaxBounds(void* data, void* art) {
    return TakeFlagged(art, 0, [&] { static_cast<CZrArtCmd*>(data)->Take(art); });
}

// Differs from CheckMaxBounds in leaving out arts whose flags carry 0x10.
uint64_t CZrArtCmd::CheckMaxBoundsOnlyPath(void* data, void* art) {
    return TakeFlagged(art, 0x10, [&] { static_cast<CZrArtCmd*>(data)->Take(art); });
}

// Runs one trace of the current reference map and answers the union of what it took.
template <class Trace>
uint64_t CZrArtCmd::AccumulateBounds(ZRRECT* bounds, Trace&& trace) {
    return ZrFramed([&] {
        // Does not go through CommonChecks: here a missing document gives (3, 6) as well, not (9,
        // 29).
        CZrKIFMemoryData* doc = CZrDataAccess::CreateInstance()->ActiveDocument();
        if (!doc || doc->Layers().empty()) Exception(ZrCode(3, 6));
        // The object keeps its union between calls, so both members start afresh. When the trace
        // takes nothing, the caller gets the zero rectangle and no error.
        found_ = 0;
        rect_ = ZRRECT{};
        CZrRefTable* table = CZrRefTable::ReferInstance();
        // A nonzero answer raises before the line below, and the caller's rectangle stays as it
        // was.
        Exception(trace(table, table->GetThisIndexNo()));
        *bounds = rect_;
    });
}

// The flags given select within the trace, and the callback's own test for 0x02 comes on top, so
// an art without that bit does not count whatever flags are passed.
uint64_t CZrArtCmd::GetArtsBoundsByFlag(ZRRECT* bounds, uint8_t flags, int all) {
    return AccumulateBounds(bounds, [&](CZrRefTable* table, int16_t map) {
        return table->RefMapTableTrace(map, flags, this,
                                       all ? &CZrArtCmd::CheckMaxBounds : &CZrArtCmd::CheckMaxBoundsOnlyPath, 0);
    });
}

uint64_t CZrArtCmd::GetArtsBoundsByKey(ZRRECT* bounds, const char* key) {
    return AccumulateBounds(bounds, [&](CZrRefTable* table, int16_t map) {
        return table->RefMapTableMatchTrace(map, key, 0x02, this, &CZrArtCmd::CheckMaxBounds, 1);
    });
}

uint64_t CZrArtCmd::GetArtTag(void* art, const char* key, std::string* value) {
    return ZrFramed([&] { Exception(ArtOr(art, ZrCode(6, 16))->GetArtTag(key, *value)); });
}

uint64_t CZrArtCmd::SetArtTag(void* art, const char* key, const char* value) {
    return ZrFramed([&] { Exception(ArtOr(art, ZrCode(6, 16))->SetArtTag(key, value)); });
}

namespace {
// Colours live on paths (by slot) and layers; any other art answers otherCode.
template <class OnPath, class OnLayer>
void ForColourArt(void* art, uint64_t otherCode, OnPath&& onPath, OnLayer&& onLayer) {
    // Null raises otherCode too, so a caller can't tell it from an art that has no colour. The
    // getters pass (6, 9), the setters (6, 10).
    CZrArt* a = ArtOr(art, otherCode);
    if (auto* path = dynamic_cast<CZrPath*>(a)) Exception(onPath(*path));
    else if (auto* layer = dynamic_cast<CZrLayer*>(a)) Exception(onLayer(*layer));
    else Exception(otherCode);
}
}  // namespace

uint64_t CZrArtCmd::GetArtColor(short slot, void* art, ZRCOLOR* colour, int* present) {
    return ZrFramed([&] {
        ForColourArt(
            art, ZrCode(6, 9), [&](CZrPath& p) { return p.GetColor(slot, colour, present); },
            [&](CZrLayer& l) {
                // A layer has a single colour, so slot is ignored. Success means the colour is
                // there; on failure present is left alone.
                uint64_t code = l.GetColor(colour);
                if (code == 0) *present = 1;
                return code;
            });
    });
}

uint64_t CZrArtCmd::SetArtColor(void* art, short slot, const ZRCOLOR* colour, const std::string& name) {
    return ZrFramed([&] {
        ForColourArt(
            art, ZrCode(6, 10), [&](CZrPath& p) { return p.SetColor(slot, colour, name); },
            [&](CZrLayer& l) { return l.SetColor(colour, name); });
    });
}

uint64_t CZrArtCmd::GetArtColorName(short slot, void* art, std::string* name) {
    return ZrFramed([&] {
        ForColourArt(
            art, ZrCode(6, 9), [&](CZrPath& p) { return p.GetColorName(slot, name); },
            [&](CZrLayer& l) { return l.GetColorName(name); });
    });
}

uint64_t CZrArtCmd::SetArtColorName(short slot, void* art, const std::string& name) {
    return ZrFramed([&] {
        ForColourArt(
            art, ZrCode(6, 10), [&](CZrPath& p) { return p.SetColorName(slot, name); },
            [&](CZrLayer& l) { return l.SetColorName(name); });
    });
}

uint64_t CZrArtCmd::GetArtInfo(void* art, int64_t* info) {
    return ZrFramed([&] { ArtOr(art, ZrCode(6, 16))->GetArtInfo(info); });
}

uint64_t CZrArtCmd::SetArtInfo(void* art, int64_t info) {
    return ZrFramed([&] { ArtOr(art, ZrCode(6, 16))->SetArtInfo(info); });
}

uint64_t CZrArtCmd::SetMemFlag(void* art) {
    return ZrFramed([&] { ArtOr(art, ZrCode(6, 16))->SetMemFlag(); });
}

// Answers the flag itself instead of a code, so there is no way to report a null handle other than
// 0.
int CZrArtCmd::GetMemFlag(void* art) {
    auto* a = static_cast<CZrArt*>(art);
    return a ? a->GetMemFlag() : 0;
}

// Trace callback that answers 0 for an open path directly in a group, with no colour in slot 1 and
// exactly three segments, and all bits set otherwise. A getter that fails counts as a failed test.
// Nothing is written to the art.
uint64_t CZrArtCmd::JudgeTomboAndSetTag(void*, void* art) {
    CZrPathCmd paths;
    int closed = 1;
    if (paths.GetPathClosed(art, &closed) || closed) return ~uint64_t{0};
    auto* a = static_cast<CZrArt*>(art);
    if (!a->GetParent() || a->GetParent()->GetArtType() != kZrGroup) return ~uint64_t{0};
    ZRCOLOR colour;
    int present = 0;
    // The cast is unchecked and leans on GetPathClosed above having accepted the art as a path, so
    // keep that test first.
    if (static_cast<CZrPath*>(a)->GetColor(1, &colour, &present) || present) return ~uint64_t{0};
    long count = 0;
    if (paths.GetPathSegmentCount(art, &count) || count != 3) return ~uint64_t{0};
    return 0;
}

uint64_t CZrArtCmd::CheckTombo(short map) {
    return ZrFramed([&] {
        // The callback ignores its data pointer, hence the null. A nonzero answer of the trace
        // becomes this method's code.
        Exception(
            CZrRefTable::ReferInstance()->RefMapTableTrace(map, 0x02, nullptr, &CZrArtCmd::JudgeTomboAndSetTag, 1));
    });
}

uint64_t CZrArtCmd::ConvertCompoundToGroup(void* group, void* compound) {
    return ZrFramed([&] {
        auto* g = dynamic_cast<CZrGroup*>(static_cast<CZrArt*>(group));
        auto* c = dynamic_cast<CZrCompound*>(static_cast<CZrArt*>(compound));
        // dynamic_cast turns null into null, so g and c cover both a missing art and one of the
        // wrong class.
        if (!group || !compound || !g || !c) Exception(ZrCode(6, 13));
        ZRRECT box;
        // Read while the compound still holds its paths; the group takes over the same box.
        c->GetBoundingBox(&box);
        g->SetBoundingBox(&box);
        g->selected = 0;
        // The compound's list is left as it is during the walk and emptied afterwards, so the loop
        // does not change what it iterates over.
        for (CZrArt* path : c->Children()) {
            g->AddChild(0, path);
            path->SetParent(g);
        }
        // The paths belong to the group now; the compound must not destroy them.
        c->ReleaseChildren();
        // The compound is unlinked, not deleted, and the group is not placed here: its position is
        // the caller's business.
        if (CZrArt* parent = c->GetParent()) parent->DeleteChild(parent->GetArtIterator(c));
    });
}
