// Path commands: component records, the closed and clockwise flags, reversing
// and re-starting Bézier runs, copying paths and components, path boxes and
// the selection flag of groups.
#include "ZrInternal.h"

namespace {
template <class T>
T* ComponentOf(void* art) {
    // The cast of a null pointer gives null as well, so art itself is tested next to tell the two
    // cases apart: null raises one code, an object of another type a different one.
    auto* typed = dynamic_cast<T*>(static_cast<CZrArt*>(art));
    if (!art) Exception(ZrCode(5, 13));
    if (!typed) Exception(ZrCode(5, 14));
    return typed;
}

CZrPath* PathOf(void* art) { return ComponentOf<CZrPath>(art); }
}  // namespace

// Never returns null: a null or foreign object raises. Callers therefore need a frame around the
// call.
CZrBezier* ZrBezierOf(void* art) { return ComponentOf<CZrBezier>(art); }

uint64_t CZrPathCmd::GetBezierPoint(void* bezier, long index, ZRBEZIERPOINT* p) {
    return ZrFramed([&] { Exception(ZrBezierOf(bezier)->GetPoint(index, p)); });
}

uint64_t CZrPathCmd::SetBezierPoint(void* bezier, const ZRBEZIERPOINT* p) {
    return ZrFramed([&] { ZrBezierOf(bezier)->AddPoint(p); });
}

uint64_t CZrPathCmd::SetBezierPoint(void* bezier, long index, const ZRBEZIERPOINT* p) {
    return ZrFramed([&] {
        CZrBezier* b = ZrBezierOf(bezier);
        // An index equal to the count is allowed and appends. A negative index passes too and is
        // clamped by AddPoint: with 3 points, 3 appends, -2 inserts at the front and 4 raises.
        if (index > b->GetSegmentCount()) Exception(kZrErrIndexRange);
        b->AddPoint(index, p);
    });
}

uint64_t CZrPathCmd::ReplaceBezierPoint(void* bezier, long index, const ZRBEZIERPOINT* p) {
    return ZrFramed([&] {
        CZrBezier* b = ZrBezierOf(bezier);
        // A negative index is checked as 0, matching what ReplaceBezier does with it; on an empty
        // run even that raises. Without the check an index past the end would be ignored silently.
        ZrCheckIndex(index < 0 ? 0 : index, b->GetSegmentCount());
        b->ReplaceBezier(index, p);
    });
}

// Reports by value instead of raising: null or an object of another type gives -1. An empty run
// gives -1 as well when n is below 1.
long CZrPathCmd::GetBezierPreSegmentNo(void* bezier, long n) {
    auto* b = dynamic_cast<CZrBezier*>(static_cast<CZrArt*>(bezier));
    return b ? b->GetPreSegmentNumber(n) : -1;
}

long CZrPathCmd::GetBezierNextSegmentNo(void* bezier, long n) {
    auto* b = dynamic_cast<CZrBezier*>(static_cast<CZrArt*>(bezier));
    return b ? b->GetNextSegmentNumber(n) : -1;
}

uint64_t CZrPathCmd::GetSplinePoint(void* spline, long index, ZRPOINT* p) {
    return ZrFramed([&] { Exception(ComponentOf<CZrSpline>(spline)->GetPoint(index, p)); });
}

uint64_t CZrPathCmd::SetSplinePoint(void* spline, const ZRPOINT* p) {
    return ZrFramed([&] { ComponentOf<CZrSpline>(spline)->AddPoint(p); });
}

uint64_t CZrPathCmd::GetArcPoint(void* arc, long index, ZRARCPOINT* r) {
    return ZrFramed([&] { Exception(ComponentOf<CZrArc>(arc)->GetPoint(index, r)); });
}

uint64_t CZrPathCmd::SetArcPoint(void* arc, const ZRARCPOINT* r) {
    return ZrFramed([&] { ComponentOf<CZrArc>(arc)->AddPoint(r); });
}

// Accepts a single component or a whole path, where the counts of the children are added up. Null
// fails both casts and ends in the same error as any other type.
uint64_t CZrPathCmd::GetPathSegmentCount(void* art, long* count) {
    return ZrFramed([&] {
        auto* a = static_cast<CZrArt*>(art);
        if (auto* component = dynamic_cast<CZrPathComponent*>(a)) *count = component->GetSegmentCount();
        else if (auto* path = dynamic_cast<CZrPath*>(a)) Exception(path->GetSegmentCount(count));
        else Exception(ZrCode(6, 14));
    });
}

uint64_t CZrPathCmd::GetPathClosed(void* art, int* closed) {
    return ZrFramed([&] { *closed = PathOf(art)->closed; });
}

// Unlike GetPathClosed, which raises for anything but a path, the setter ignores such objects and
// reports success.
uint64_t CZrPathCmd::SetPathClosed(void* art, int closed) {
    return ZrFramed([&] {
        if (auto* path = dynamic_cast<CZrPath*>(static_cast<CZrArt*>(art))) path->closed = closed;
    });
}

// Reads the flag stored by SetPathClockWise; the outline is not examined, so after a reversal the
// flag is whatever was last set.
uint64_t CZrPathCmd::GetPathClockWise(void* art, int* clockwise) {
    return ZrFramed([&] { *clockwise = PathOf(art)->clockwise; });
}

uint64_t CZrPathCmd::SetPathClockWise(void* art, int clockwise) {
    return ZrFramed([&] {
        if (auto* path = dynamic_cast<CZrPath*>(static_cast<CZrArt*>(art))) path->clockwise = clockwise;
    });
}

uint64_t CZrPathCmd::ReverseBezierPoint(void* art) {
    return ZrFramed([&] { ZrBezierOf(art)->ReversePoint(); });
}

uint64_t CZrPathCmd::SortBezierPoint(void* art, long index, int closed) {
    return ZrFramed([&] {
        CZrBezier* b = ZrBezierOf(art);
        // Index 0 passes and leaves the run as it is, except on an empty run, where it raises.
        // SortPoint on its own would skip most bad indexes without an error.
        ZrCheckIndex(index, b->GetSegmentCount());
        b->SortPoint(index, closed);
    });
}

uint64_t CZrPathCmd::RotateBezierPoint(void* art, long index, int unused) {
    return ZrFramed([&] {
        CZrBezier* b = ZrBezierOf(art);
        // An index equal to the count is a full turn: it is let through, and RotatePoint then
        // changes nothing. This also makes index 0 on an empty run succeed.
        if (index != b->GetSegmentCount()) ZrCheckIndex(index, b->GetSegmentCount());
        b->RotatePoint(index, unused);
    });
}

uint64_t CZrPathCmd::SetBezierStartInPoint(void* art, ZRPOINT p) {
    return ZrFramed([&] { ZrBezierOf(art)->SetStartInPoint(p); });
}

// Works for any art object, not just paths. The inner call returns its code, and Exception raises
// it again so that this frame returns it.
uint64_t CZrPathCmd::CalculateBoudingBox(void* art, ZRRECT* box) {
    return ZrFramed([&] {
        auto* a = static_cast<CZrArt*>(art);
        if (!a) Exception(ZrCode(6, 16));
        Exception(a->CalculateBoudingBox(box));
    });
}

// No frame of their own: the null check raises into the caller's frame.
uint64_t CZrPathCmd::SetSelect(void* art, int selected) {
    if (!art) Exception(ZrCode(6, 13));
    // Objects that are not groups are passed over and the call still gives 0.
    if (auto* group = dynamic_cast<CZrGroup*>(static_cast<CZrArt*>(art))) group->selected = selected;
    return 0;
}

uint64_t CZrPathCmd::GetSelect(void* art, int* selected) {
    if (!art) Exception(ZrCode(6, 13));
    // For an object that is not a group, *selected is not written, so the caller should set it
    // beforehand.
    if (auto* group = dynamic_cast<CZrGroup*>(static_cast<CZrArt*>(art))) *selected = group->selected;
    return 0;
}

// Duplicates a path or a single component and hands the duplicate to ZrAdoptArt with the active
// document, the placement and the reference object.
uint64_t CZrPathCmd::CopyPath(void* source, short placement, void* reference, void** copy) {
    return ZrFramed([&] {
        auto* src = static_cast<CZrArt*>(source);
        if (!src) Exception(ZrCode(5, 13));
        CZrDataAccess* access = CZrDataAccess::CreateInstance();
        // The checks on the source, the document, the extract attribute and the layers come before
        // the allocation, so a refusal there leaves nothing to free.
        CZrKIFMemoryData& doc = access->RequireActiveDocument();
        if (access->GetKIFExtractAttr() != 0) Exception(ZrCode(5, 13));
        if (doc.Layers().empty()) Exception(ZrCode(5, 6));
        CZrArt* created = nullptr;
        // The type code picks the copy constructor, and the casts below are unchecked, so
        // GetArtType must agree with the object's real class. Other types, groups among them,
        // raise.
        switch (src->GetArtType()) {
            case kZrBezierType: created = new CZrBezier(*static_cast<CZrBezier*>(src)); break;
            case kZrPathType: created = new CZrPath(*static_cast<CZrPath*>(src)); break;
            case kZrArcType: created = new CZrArc(*static_cast<CZrArc*>(src)); break;
            case kZrSplineType: created = new CZrSpline(*static_cast<CZrSpline*>(src)); break;
            default: Exception(ZrCode(6, 13));
        }
        if (created) ZrAdoptArt(doc, created, placement, reference, copy);
    });
}
