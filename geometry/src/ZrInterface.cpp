// The ZrGi interface: thin frame-guarded wrappers that marshal texts and hand
// each call to the data access, a command object or the reference table.
#include "ZrInternal.h"

#include <cstring>

namespace {
// Each wrapper fetches the instance again at the moment of use. Nothing here stores the pointer or
// releases it, so ownership stays outside this interface.
CZrDataAccess* Access() { return CZrDataAccess::CreateInstance(); }
CZrRefTable* Table() { return CZrRefTable::ReferInstance(); }

// Constructing std::string from a null pointer is undefined, so null is turned into an empty text
// first. After that, a null argument and "" can no longer be told apart, and every wrapper that
// uses Text treats them alike.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// Copies text with its terminating zero, only when it fits.
void CopyOut(const std::string& text, char* buffer, size_t size) {
    // The extra 1 is the terminating zero: "Cut" needs a size of at least 4, and an empty text
    // still needs 1, so a size of 0 always fails. The copy below relies on Exception not returning
    // for this code.
    if (!buffer || text.size() + 1 > size) Exception(kZrErrTextSize);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// Functions that answer a value instead of a code.
template <class T, class F>
T Unframed(T onError, F&& body) {
    // Holds the answer because the frame itself returns only a code. If body raises, the
    // assignment never happens and onError is returned, so onError must be a value that no
    // successful call can give.
    T result = onError;
    if (ZrFramed([&] { result = body(); }) != 0) return onError;
    return result;
}

// Reports a failed lookup through Exception instead of returning a code, so it must be called from
// inside a ZrFramed body, as its callers here do.
short TypeOf(void* art) {
    short type = 0;
    Exception(CZrArtCmd().GetArtType(art, &type));
    return type;
}
}  // namespace

// ---------------------------------------------------------------- version, documents

void ZrGiGetLibVersion(int16_t* major, int16_t* minor, int16_t* revision) {
    // Runs without a frame and has no code to return, so the caller gets no sign of success beyond
    // the three values.
    Access()->_GetLibVersion(major, minor, revision);
}

void ZrGiSetUseLibVersion(int16_t major, int16_t minor) { Access()->_SetUseLibVersion(major, minor); }

uint64_t ZrGiSetProgressFunction(ZrProgress1 a, ZrProgress2 b, ZrProgress3 c, ZrProgress4 d, ZrProgress5 e) {
    // The five callbacks are set together in one call. There is no wrapper here for changing just
    // one, so a caller must pass all five each time.
    return ZrFramed([&] { Exception(Access()->SetProgressFunction(a, b, c, d, e)); });
}

uint64_t ZrGiCreateDocument(int16_t mode, int16_t* index) {
    return ZrFramed([&] {
        // The new index goes to a local first and reaches the caller only after Exception has
        // accepted the code. On failure *index keeps its old value.
        int16_t created = -1;
        Exception(Access()->CreateDocument(mode, &created));
        // The index is optional here: a caller may pass null and still create the document. The
        // other output pointers in this interface are mostly written without such a test and must
        // be valid.
        if (index) *index = created;
    });
}

uint64_t ZrGiGetActiveDocumentIndex(int16_t* index) {
    return ZrFramed([&] { *index = Access()->GetActiveDocumentIndex(); });
}

uint64_t ZrGiSetActiveDocument(int16_t index) {
    return ZrFramed([&] { Exception(Access()->SetActivateDocument(index)); });
}

uint64_t ZrGiDeleteActiveDocument() {
    // No code is passed to Exception here, so only an error raised inside the call itself can
    // become a non-zero result. The same holds for deleting all documents.
    return ZrFramed([&] { Access()->DeleteActiveDocument(); });
}

uint64_t ZrGiDeleteAllDocuments() {
    return ZrFramed([&] { Access()->DeleteAllDocuments(); });
}

uint64_t ZrGiGetDocBoundBox(ZRRECT* rect) {
    return ZrFramed([&] { Exception(Access()->GetDocumentBoundingBox(rect)); });
}

uint64_t ZrGiSetDocBoundingBox(const ZRRECT* rect) {
    return ZrFramed([&] { Exception(Access()->SetDocumentBoundingBox(rect)); });
}

// ---------------------------------------------------------------- layers

uint64_t ZrGiCreateLayer(int16_t placement, void* reference, void** layer) {
    // The command object is a temporary that lives for this one call, so no command state carries
    // over from one interface call to the next. The command writes straight to the caller's layer
    // pointer.
    return ZrFramed([&] { Exception(CZrLayerCmd().CreateLayer(placement, reference, layer)); });
}

uint64_t ZrGiDeleteLayer(void* layer) {
    return ZrFramed([&] { Exception(CZrLayerCmd().DeleteLayer(layer)); });
}

uint64_t ZrGiGetLayerCount(int16_t* count) {
    return ZrFramed([&] { Exception(Access()->GetLayerCount(count)); });
}

uint64_t ZrGiGetLayer(void** layer, int16_t index) {
    return ZrFramed([&] {
        // The command fills a local, so a failed lookup leaves the caller's *layer as it was. The
        // interface takes the output first and the index second, while the command takes them the
        // other way round.
        void* found = nullptr;
        Exception(CZrLayerCmd().GetLayer(index, &found));
        *layer = found;
    });
}

uint64_t ZrGiGetLayerFromName(void** layer, const char* name) {
    return ZrFramed([&] {
        void* found = nullptr;
        // Passing a std::string selects the lookup by name instead of the one by index. A null
        // name is looked up as an empty one.
        Exception(CZrLayerCmd().GetLayer(Text(name), &found));
        *layer = found;
    });
}

uint64_t ZrGiGetLayerName(void* layer, char* name, size_t size) {
    return ZrFramed([&] {
        std::string text;
        Exception(CZrLayerCmd().GetLayerName(layer, &text));
        // The name is fetched in full before its length is compared with size. A buffer that is
        // too short gives kZrErrTextSize and is left unwritten, never a shortened name.
        CopyOut(text, name, size);
    });
}

uint64_t ZrGiSetLayerName(void* layer, const char* name) {
    return ZrFramed([&] { Exception(CZrLayerCmd().SetLayerName(layer, Text(name))); });
}

uint64_t ZrGiGetLayerColor(void* layer, ZRCOLOR* colour, int32_t* present) {
    return ZrFramed([&] {
        // The colour commands below take an art handle and a slot, so this test is what limits the
        // function to layers. It comes before the colour is read, and any other type ends the call
        // with ZrCode(3, 7) and no output written.
        if (TypeOf(layer) != kZrLayer) Exception(ZrCode(3, 7));
        ZRCOLOR c;
        int p = 0;
        // A layer's colour is read through the general art colour command, with slot 0. The slot
        // comes before the handle here, whereas SetArtColor takes the handle first.
        Exception(CZrArtCmd().GetArtColor(0, layer, &c, &p));
        colour->kind = c.kind;
        std::memcpy(colour->component, c.component, sizeof c.component);
        *present = p;
    });
}

uint64_t ZrGiGetLayerColorName(void* layer, char* name, size_t size) {
    return ZrFramed([&] {
        if (TypeOf(layer) != kZrLayer) Exception(ZrCode(3, 7));
        std::string text;
        Exception(CZrArtCmd().GetArtColorName(0, layer, &text));
        CopyOut(text, name, size);
    });
}

uint64_t ZrGiSetLayerColor(void* layer, const ZRCOLOR* colour, const char* name) {
    return ZrFramed([&] {
        std::string text = Text(name);
        if (TypeOf(layer) != kZrLayer) Exception(ZrCode(3, 7));
        // The type has been checked by now, so a handle that is not a layer is refused before
        // anything is changed. The name travels with the colour, and a null name arrives as an
        // empty text.
        Exception(CZrArtCmd().SetArtColor(layer, 0, colour, text));
    });
}

// ---------------------------------------------------------------- arts

uint64_t ZrGiCreateArt(int16_t type, int16_t placement, void* reference, void** art) {
    return ZrFramed([&] { Exception(CZrArtCmd().CreateArt(type, placement, reference, art)); });
}

uint64_t ZrGiCopyArt(int16_t type, int16_t placement, void* reference, void* source, void** copy) {
    return ZrFramed([&] { Exception(CZrArtCmd().CopyArt(type, placement, reference, source, copy)); });
}

uint64_t ZrGiDeleteArt(void** art) {
    // Passes on the address of the caller's handle, not the handle itself, so the command is able
    // to change that variable. Other copies of the handle held by the caller are not reached this
    // way.
    return ZrFramed([&] { Exception(CZrArtCmd().DeleteArt(art)); });
}

uint64_t ZrGiConvertCompoundToGroup(void* group, void* compound) {
    return ZrFramed([&] { Exception(CZrArtCmd().ConvertCompoundToGroup(group, compound)); });
}

uint64_t ZrGiGetArtType(void* art, int16_t* type) {
    // TypeOf raises on failure before the assignment takes place, so *type changes only when the
    // lookup succeeds.
    return ZrFramed([&] { *type = TypeOf(art); });
}

uint64_t ZrGiGetArtParent(void* art, void** parent) {
    return ZrFramed([&] {
        void* found = nullptr;
        Exception(CZrArtCmd().GetArtParent(art, &found));
        *parent = found;
    });
}

uint64_t ZrGiGetArtFirstChild(void* art, void** child) {
    return ZrFramed([&] {
        void* found = nullptr;
        Exception(CZrArtCmd().GetArtFirstChild(art, &found));
        *child = found;
    });
}

uint64_t ZrGiGetArtSibling(void* art, void** next) {
    // Unlike the parent and first child lookups, this one and the previous sibling lookup give the
    // caller's pointer directly to the command. What it holds after a failure is therefore up to
    // the command.
    return ZrFramed([&] { Exception(CZrArtCmd().GetArtSibling(art, next)); });
}

uint64_t ZrGiGetArtPreSibling(void* art, void** previous) {
    return ZrFramed([&] { Exception(CZrArtCmd().GetArtPreSibling(art, previous)); });
}

uint64_t ZrGiGetArtMatrix(void* art, ZRKIFMATRIX* matrix) {
    return ZrFramed([&] { Exception(CZrArtCmd().GetArtMatrix(art, matrix)); });
}

uint64_t ZrGiSetArtMatrix(void* art, const ZRKIFMATRIX* matrix) {
    return ZrFramed([&] { Exception(CZrArtCmd().SetArtMatrix(art, matrix)); });
}

uint64_t ZrGiGetArtBounds(void* art, ZRRECT* bounds) {
    return ZrFramed([&] { Exception(CZrArtCmd().GetBoundingBox(art, bounds)); });
}

uint64_t ZrGiSetBoundingBox(void* art, const ZRRECT* bounds) {
    return ZrFramed([&] { Exception(CZrArtCmd().SetBoundingBox(art, bounds)); });
}

uint64_t ZrGiGetArtsBoundsByFlag(ZRRECT* bounds, uint8_t flags, int32_t all) {
    return ZrFramed([&] { Exception(CZrArtCmd().GetArtsBoundsByFlag(bounds, flags, all)); });
}

uint64_t ZrGiGetArtsBoundsByKey(ZRRECT* bounds, const char* key) {
    return ZrFramed([&] {
        // The command takes a C string. Going through Text means it receives a valid,
        // zero-terminated pointer even when the caller passes null.
        std::string k = Text(key);
        Exception(CZrArtCmd().GetArtsBoundsByKey(bounds, k.c_str()));
    });
}

uint64_t ZrGiGetArtTag(void* art, const char* key, char* value, size_t size) {
    return ZrFramed([&] {
        std::string k = Text(key), text;
        Exception(CZrArtCmd().GetArtTag(art, k.c_str(), &text));
        // The value is copied only after the tag has been read successfully. The buffer must hold
        // the value plus its terminating zero, so a value of 10 characters needs a size of at
        // least 11.
        CopyOut(text, value, size);
    });
}

uint64_t ZrGiSetArtTag(void* art, const char* key, const char* value) {
    return ZrFramed([&] {
        std::string k = Text(key), v = Text(value);
        Exception(CZrArtCmd().SetArtTag(art, k.c_str(), v.c_str()));
    });
}

uint64_t ZrGiTracePath(void* root, uint8_t mask, void* data, ZrVisitor visitor) {
    return ZrFramed([&] { Exception(Access()->TracePath(root, mask, data, visitor)); });
}

uint64_t ZrGiCheckTombo(int16_t map) {
    // The detailed code is dropped: every failure is folded into one value with all 64 bits set,
    // which reads as -1 when taken as signed. Callers can tell only success from failure.
    uint64_t code = ZrFramed([&] { Exception(CZrArtCmd().CheckTombo(map)); });
    return code == 0 ? 0 : ~uint64_t{0};
}

// ---------------------------------------------------------------- paths and components

uint64_t ZrGiCopyPath(void* source, int16_t placement, void* reference, void** copy) {
    return ZrFramed([&] { Exception(CZrPathCmd().CopyPath(source, placement, reference, copy)); });
}

uint64_t ZrGiGetPathSegmentCount(void* art, int64_t* count) {
    return ZrFramed([&] {
        // The command expects a pointer to long, which is not the same type as int64_t on every
        // platform and is 32 bits wide on Windows. The local gives it the right type, and the
        // result is then widened.
        long n = 0;
        Exception(CZrPathCmd().GetPathSegmentCount(art, &n));
        *count = n;
    });
}

// The untyped record must point to the struct that matches the component: ZRPOINT for a spline,
// ZRARCPOINT for an arc, ZRBEZIERPOINT for a bezier. Nothing here can check that, so a caller that
// does not know the type should ask ZrGiGetArtType first.
uint64_t ZrGiGetPathSegment(void* component, int64_t index, void* record) {
    return ZrFramed([&] {
        CZrPathCmd cmd;
        // The type is read from the component itself and decides both the command used and the
        // size of what is written to record. Each case reads into a typed local first, so a failed
        // read, for example from a bad index, leaves record untouched.
        switch (TypeOf(component)) {
            case kZrSplineType: {
                ZRPOINT p;
                Exception(cmd.GetSplinePoint(component, static_cast<long>(index), &p));
                *static_cast<ZRPOINT*>(record) = p;
                break;
            }
            case kZrArcType: {
                ZRARCPOINT r;
                Exception(cmd.GetArcPoint(component, static_cast<long>(index), &r));
                *static_cast<ZRARCPOINT*>(record) = r;
                break;
            }
            case kZrBezierType: {
                ZRBEZIERPOINT p;
                Exception(cmd.GetBezierPoint(component, static_cast<long>(index), &p));
                *static_cast<ZRBEZIERPOINT*>(record) = p;
                break;
            }
            // Only the three component types carry points that can be read here. Any other art
            // ends with ZrCode(5, 14) and record is not written.
            default: Exception(ZrCode(5, 14));
        }
    });
}

uint64_t ZrGiGetBezierPoint(void* bezier, int64_t index, ZRBEZIERPOINT* point) {
    // The index is narrowed to long for the command, so it must fit that type, which means at most
    // 2147483647 where long has 32 bits. The other indexed point functions share this limit.
    return ZrFramed([&] { Exception(CZrPathCmd().GetBezierPoint(bezier, static_cast<long>(index), point)); });
}

// This overload gives no index and leaves the position to the command, while the next one names
// it. Because the two share a name, they cannot both have C linkage.
uint64_t ZrGiSetBezierPoint(void* bezier, const ZRBEZIERPOINT* point) {
    return ZrFramed([&] { Exception(CZrPathCmd().SetBezierPoint(bezier, point)); });
}

uint64_t ZrGiSetBezierPoint(void* bezier, int64_t index, const ZRBEZIERPOINT* point) {
    return ZrFramed([&] { Exception(CZrPathCmd().SetBezierPoint(bezier, static_cast<long>(index), point)); });
}

uint64_t ZrGiReplaceBezierPoint(void* bezier, int64_t index, const ZRBEZIERPOINT* point) {
    return ZrFramed([&] { Exception(CZrPathCmd().ReplaceBezierPoint(bezier, static_cast<long>(index), point)); });
}

uint64_t ZrGiGetArcPoint(void* arc, int64_t index, ZRARCPOINT* record) {
    return ZrFramed([&] { Exception(CZrPathCmd().GetArcPoint(arc, static_cast<long>(index), record)); });
}

uint64_t ZrGiGetPathClosed(void* path, int32_t* closed) {
    return ZrFramed([&] {
        // The command works with an int pointer and the interface with int32_t. The local bridges
        // the two and also keeps *closed unchanged when the command fails.
        int c = 0;
        Exception(CZrPathCmd().GetPathClosed(path, &c));
        *closed = c;
    });
}

uint64_t ZrGiSetPathClosed(void* path, int32_t closed) {
    return ZrFramed([&] { Exception(CZrPathCmd().SetPathClosed(path, closed)); });
}

uint64_t ZrGiGetPathClockWise(void* path, int32_t* clockwise) {
    return ZrFramed([&] {
        int c = 0;
        Exception(CZrPathCmd().GetPathClockWise(path, &c));
        *clockwise = c;
    });
}

uint64_t ZrGiSetPathClockWise(void* path, int32_t clockwise) {
    return ZrFramed([&] { Exception(CZrPathCmd().SetPathClockWise(path, clockwise)); });
}

uint64_t ZrGiReverseBezierPoint(void* bezier) {
    return ZrFramed([&] { Exception(CZrPathCmd().ReverseBezierPoint(bezier)); });
}

uint64_t ZrGiSortBezierPoint(void* bezier, int64_t index, int32_t closed) {
    return ZrFramed([&] { Exception(CZrPathCmd().SortBezierPoint(bezier, static_cast<long>(index), closed)); });
}

uint64_t ZrGiRotateBezierPoint(void* bezier, int64_t index, int32_t unused) {
    // Despite its name, the last argument is forwarded to the command, so callers should pass a
    // definite value.
    return ZrFramed([&] { Exception(CZrPathCmd().RotateBezierPoint(bezier, static_cast<long>(index), unused)); });
}

uint64_t ZrGiSetBezierStartInPoint(void* bezier, ZRPOINT point) {
    return ZrFramed([&] { Exception(CZrPathCmd().SetBezierStartInPoint(bezier, point)); });
}

uint64_t ZrGiSetSelect(void* group, int32_t selected) {
    return ZrFramed([&] { CZrPathCmd().SetSelect(group, selected); });
}

uint64_t ZrGiGetSelect(void* group, int32_t* selected) {
    return ZrFramed([&] {
        // The local starts from the caller's own value, so *selected must be initialised before
        // the call. If GetSelect leaves the local alone, the caller gets the same value back.
        int s = *selected;
        CZrPathCmd().GetSelect(group, &s);
        *selected = s;
    });
}

// ---------------------------------------------------------------- colours

uint64_t ZrGiGetPathColor(int16_t slot, void* art, ZRCOLOR* colour, int32_t* present) {
    return ZrFramed([&] {
        ZRCOLOR c;
        int p = 0;
        Exception(CZrArtCmd().GetArtColor(slot, art, &c, &p));
        *present = p;
        // The colour is written only when one is present. With *present at 0 the code is still 0
        // and the caller's colour keeps its old content, so callers must test *present before
        // using it.
        if (p) {
            colour->kind = c.kind;
            std::memcpy(colour->component, c.component, sizeof c.component);
        }
    });
}

uint64_t ZrGiGetPathColorName(int16_t slot, void* art, char* name, size_t size) {
    return ZrFramed([&] {
        std::string text;
        Exception(CZrArtCmd().GetArtColorName(slot, art, &text));
        CopyOut(text, name, size);
    });
}

uint64_t ZrGiSetPathColor(int16_t slot, void* art, const ZRCOLOR* colour, const char* name) {
    // The interface takes the slot first and SetArtColor takes the art first, so the two are
    // exchanged here. SetArtColorName below keeps the interface's order.
    return ZrFramed([&] { Exception(CZrArtCmd().SetArtColor(art, slot, colour, Text(name))); });
}

uint64_t ZrGiSetPathColorName(int16_t slot, void* art, const char* name) {
    return ZrFramed([&] { Exception(CZrArtCmd().SetArtColorName(slot, art, Text(name))); });
}

// ---------------------------------------------------------------- path properties

uint64_t ZrGiGetPathAttrFlag(void* art, uint8_t* flags) {
    return ZrFramed([&] { Exception(Access()->GetPathAttrFlag(art, flags)); });
}

uint64_t ZrGiSetPathAttrFlag(void* art, uint8_t flags) {
    return ZrFramed([&] { Exception(Access()->SetPathAttrFlag(art, flags)); });
}

uint64_t ZrGiSetPathProp(void* art, int16_t bits) {
    return ZrFramed([&] { Exception(Access()->SetPathAttribute(art, bits)); });
}

uint64_t ZrGiGetPathStartSegment(void* art, int16_t* segment) {
    return ZrFramed([&] { Exception(Access()->GetPathStartSegment(art, segment)); });
}

uint64_t ZrGiSetPathStartSegment(void* art, int16_t segment) {
    return ZrFramed([&] { Exception(Access()->SetPathStartSegment(art, segment)); });
}

uint64_t ZrGiGetPathPatternID(void* art, int64_t* id) {
    return ZrFramed([&] {
        // The value is seeded from *id, so the caller must initialise it. The local's int64_t type
        // also picks the GetPathElement overload; the plot information below uses the one with an
        // int32_t and a text.
        int64_t value = *id;
        Exception(Access()->GetPathElement(art, value));
        *id = value;
    });
}

uint64_t ZrGiSetPathPatternID(void* art, int64_t id) {
    // The argument list selects the overload: a single int64_t sets the pattern ID, while a number
    // with a text sets the plot information. Changing the type of id could pick another function.
    return ZrFramed([&] { Exception(Access()->SetPathElement(art, id)); });
}

uint64_t ZrGiGetPathPlotInfo(void* art, int32_t* number, char* name, size_t size) {
    return ZrFramed([&] {
        int32_t n = *number;
        std::string text;
        Exception(Access()->GetPathElement(art, n, text));
        // The copy comes before *number is assigned, so the two outputs change together or not at
        // all. With the name "P12" and a size of 3, the call fails and the caller keeps both the
        // old number and the old buffer.
        CopyOut(text, name, size);
        *number = n;
    });
}

uint64_t ZrGiSetPathPlotInfo(void* art, int32_t number, const char* name) {
    return ZrFramed([&] { Exception(Access()->SetPathElement(art, number, Text(name))); });
}

uint64_t ZrGiGetPathElementAtVCut(void* art, int16_t* first, int16_t* second) {
    return ZrFramed([&] {
        // Both values are read from the caller first, so both must be initialised. They are
        // written back only after the command succeeds, which keeps the pair consistent.
        int16_t a = *first, b = *second;
        Exception(Access()->GetPathElementAtVCut(art, a, b));
        *first = a;
        *second = b;
    });
}

uint64_t ZrGiSetPathElementAtVCut(void* art, int16_t first, int16_t second) {
    return ZrFramed([&] { Exception(Access()->SetPathElementAtVCut(art, first, second)); });
}

uint64_t ZrGiGetPathElementAtFluteDirection(void* art, int16_t* direction) {
    return ZrFramed([&] {
        int16_t d = *direction;
        Exception(Access()->GetPathElementAtFluteDirection(art, d));
        *direction = d;
    });
}

uint64_t ZrGiSetPathElementAtFluteDirection(void* art, int16_t direction) {
    return ZrFramed([&] { Exception(Access()->SetPathElementAtFluteDirection(art, direction)); });
}

// ---------------------------------------------------------------- reference maps

uint64_t ZrGiCreateRefMapTable(int16_t* map) {
    return ZrFramed([&] {
        // The result of CreateRefMap is not checked through Exception. If it sets no index, the
        // caller receives -1 along with a code of 0, so the index is worth testing as well.
        int16_t created = -1;
        Table()->CreateRefMap(&created);
        *map = created;
    });
}

uint64_t ZrGiAddRefMapData(int16_t map, const char* key, uint8_t flag, void* art) {
    // The void pointer is cast without any check, so art must be a handle to a CZrArt. A null key
    // is stored under the empty text.
    return ZrFramed([&] { Table()->AddRefMapData(map, Text(key), flag, static_cast<CZrArt*>(art)); });
}

uint64_t ZrGiFindRefMapInfo(int16_t map, const char* key, uint8_t* flag) {
    return ZrFramed([&] { *flag = Table()->FindRefMapInfo(map, Text(key)); });
}

uint64_t ZrGiSetRefMapInfo(int16_t map, const char* key, uint8_t flag) {
    return ZrFramed([&] { Table()->SetRefMapInfo(map, Text(key), flag); });
}

uint64_t ZrGiGetRefMapUserInfo(int16_t map, const char* key, int64_t* field) {
    // The stored value is returned as a number. Going through intptr_t first keeps the conversion
    // at pointer width, and widening then fills the full 64 bits, so a stored value of 5 comes
    // back as 5 on 32-bit and 64-bit builds alike.
    return ZrFramed(
        [&] { *field = static_cast<int64_t>(reinterpret_cast<intptr_t>(Table()->GetRefMapUserInfo(map, Text(key)))); });
}

uint64_t ZrGiSetRefMapUserInfo(int16_t map, const char* key, int16_t kind, const void* pointer) {
    return ZrFramed([&] { Table()->SetRefMapUserInfo(map, Text(key), kind, pointer); });
}

uint64_t ZrGiSetAllRefMapUserInfo(int16_t map, int16_t kind, const void* pointer) {
    // Takes no key: one kind and one pointer are handed over for the whole map, where the function
    // above addresses a single key.
    return ZrFramed([&] { Table()->SetAllRefMapUserInfo(map, kind, pointer); });
}

int32_t ZrGiGetRefMapArtCount(int16_t map) {
    // The count and the error share one return value. A result of 0 is a real count, while -1
    // means that the call raised an error.
    return Unframed<int32_t>(-1, [&] { return Table()->GetRefMapArtCount(map); });
}

uint64_t ZrGiDeleteSpecificRefMapTable(int16_t map) {
    // Clears the one map that is named. ZrGiDeleteRefMapTable takes no index and calls
    // ClearRefTable instead, so the two are not interchangeable.
    return ZrFramed([&] { Table()->ClearSpecificRefTable(map); });
}

uint64_t ZrGiDeleteRefMapTable() {
    return ZrFramed([&] { Table()->ClearRefTable(); });
}

uint64_t ZrGiRefMapTablePathTrace(int16_t map, uint8_t mask, void* data, ZrVisitor visitor) {
    // The mask, data and visitor are passed through unread, as in the other traces. A non-zero
    // code from the table's trace goes through Exception and becomes the result of this call.
    return ZrFramed([&] { Exception(Table()->RefMapTablePathTrace(map, mask, data, visitor)); });
}

uint64_t ZrGiRefMapTableTrace(int16_t map, uint8_t mask, void* data, ZrVisitor visitor, int32_t expand) {
    return ZrFramed([&] { Exception(Table()->RefMapTableTrace(map, mask, data, visitor, expand)); });
}

uint64_t ZrGiRefMapTableTraceWithInfo(int16_t map, uint8_t mask, void* data, ZrVisitorWithInfo visitor,
                                      int32_t expand) {
    return ZrFramed([&] { Exception(Table()->RefMapTableTraceWithInfo(map, mask, data, visitor, expand)); });
}

uint64_t ZrGiRefMapTableUniqTrace(int16_t map, void* data, ZrVisitor visitor) {
    return ZrFramed([&] { Exception(Table()->RefMapTableUniqTrace(map, data, visitor)); });
}

uint64_t ZrGiRefMapTableMatchTrace(int16_t map, const char* key, uint8_t mask, void* data, ZrVisitor visitor,
                                   int32_t expand) {
    return ZrFramed([&] { Exception(Table()->RefMapTableMatchTrace(map, Text(key), mask, data, visitor, expand)); });
}

uint64_t ZrGiRefMapTableOrderTrace(int16_t map, uint8_t mask, int16_t* state, void* data, ZrVisitor visitor,
                                   int32_t expand) {
    // The state is dereferenced here before the table is called, so unlike data it can never be
    // null, and it must hold a defined value on entry.
    return ZrFramed([&] { Exception(Table()->RefMapTableOrderTrace(map, mask, *state, data, visitor, expand)); });
}

uint64_t ZrGiSetRefMapIndex(int16_t map) {
    // This and the setters that follow each tell the table which map index to use for one role.
    // They create no map, so the index should come from ZrGiCreateRefMapTable.
    return ZrFramed([&] { Table()->SetThisIndexNo(map); });
}
uint64_t ZrGiSetRefMapLayerIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetLayerIndexNo(map); });
}
uint64_t ZrGiSetRefMapColorIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetColorIndexNo(map); });
}
uint64_t ZrGiSetRefMapTileIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetTileIndexNo(map); });
}
uint64_t ZrGiSetRefMapRouterOffsetSIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetRouterOffsetSIndexNo(map); });
}
uint64_t ZrGiSetRefMapRouterOffsetEIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetRouterOffsetEIndexNo(map); });
}
uint64_t ZrGiSetRefMapRouterPlotIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetRouterPlotIndexNo(map); });
}
// The getters for these indices return the table's value directly, without a frame, so there is no
// separate error value to test for.
int16_t ZrGiGetRefMapRouterPlotIndex() { return Table()->GetRouterPlotIndexNo(); }
uint64_t ZrGiSetRefMapPlotConditionIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetPlotConditionIndexNo(map); });
}
int16_t ZrGiGetRefMapPlotConditionIndex() { return Table()->GetPlotConditionIndexNo(); }
uint64_t ZrGiSetRefMapHatchingSIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetHatchingSIndexNo(map); });
}
uint64_t ZrGiSetRefMapHatchingEIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetHatchingEIndexNo(map); });
}
uint64_t ZrGiSetRefMapHatchingPlotIndex(int16_t map) {
    return ZrFramed([&] { Table()->SetHatchingPlotIndexNo(map); });
}
int16_t ZrGiGetRefMapHatchingPlotIndex() { return Table()->GetHatchingPlotIndexNo(); }

int64_t ZrGiChangeCutOrder(int16_t map, const char* key, int32_t position) {
    // A result of -1 can mean that an error was raised, since the frame's own code is not passed
    // on. Null and empty keys reach the table as the same text.
    return Unframed<int64_t>(-1, [&] { return Table()->ChangeRefMapCutOrder(map, Text(key), position); });
}

uint64_t ZrGiRegistTileCutOrder(const char* prefix, int32_t count) {
    // Starts as a failure, so only a result of 0 written by the table can count as success. An
    // error raised in the frame returns its own code; a table result such as -1 returns normally
    // and is turned into all 64 bits set.
    int64_t result = -1;
    uint64_t code = ZrFramed([&] { result = Table()->RegistRefMapTileOrder(Text(prefix), count); });
    if (code) return code;
    return result == 0 ? 0 : ~uint64_t{0};  // no tile map is a failure, not a success
}

void ZrGiInitializeCutOrder() {
    // The code from the frame is discarded and the function returns nothing, so a caller cannot
    // learn whether the initialisation succeeded.
    ZrFramed([&] { Table()->InitializeRefMapCutOrder(); });
}

int32_t ZrGiReverseRefMapCurOrder(int16_t map) {
    return Unframed<int32_t>(-1, [&] { return Table()->ReverseRefMapCurOrder(map); });
}

void ZrGiGetInfoAtCutOrder(int16_t map, int16_t position, char* key, size_t keySize, char* text, size_t textSize) {
    // There is no return value, and a missing entry or a short buffer simply leaves both buffers
    // untouched. A caller that needs to notice this should put a known content, such as an empty
    // text, into them first.
    ZrFramed([&] {
        std::string k, t;
        bool hasText = false;
        if (!Table()->GetInfoAtCutOrder(map, position, &k, &t, &hasText)) return;
        // Both sizes are checked before either copy, so the caller never gets a key without its
        // text. With the key "A1", a keySize of 3 is enough, but a text "cut" with a textSize of 3
        // stops both copies. When the entry has no text, the text buffer may be null.
        if (!key || k.size() + 1 > keySize || (hasText && (!text || t.size() + 1 > textSize))) return;
        std::memcpy(key, k.c_str(), k.size() + 1);
        if (hasText) std::memcpy(text, t.c_str(), t.size() + 1);
    });
}
