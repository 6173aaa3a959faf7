// The data-access singleton: owns the documents (indices never reused while
// the library lives), knows the active one, and carries out the property
// records, the colour shorthands and the path walk itself.
#include "ZrInternal.h"

CZrDataAccess::~CZrDataAccess() { DeleteAllDocuments(); }

CZrDataAccess* CZrDataAccess::CreateInstance() {
    // Never destroyed: arts may die during static destruction of other objects.
    static CZrDataAccess* instance = new CZrDataAccess;
    return instance;
}

// Each output pointer may be null, so a caller can ask for just one part of the number.
void CZrDataAccess::_GetLibVersion(int16_t* major, int16_t* minor, int16_t* revision) const {
    if (major) *major = 1;
    if (minor) *minor = 3;
    if (revision) *revision = 0;
}

void CZrDataAccess::_SetUseLibVersion(int16_t major, int16_t minor) {
    useMajor_ = major;
    useMinor_ = minor;
}

void CZrDataAccess::_GetUseLibVersion(int16_t* major, int16_t* minor) const {
    if (major) *major = useMajor_;
    if (minor) *minor = useMinor_;
}

uint64_t CZrDataAccess::SetProgressFunction(ZrProgress1 a, ZrProgress2 b, ZrProgress3 c, ZrProgress4 d, ZrProgress5 e) {
    progress1_ = a;
    progress2_ = b;
    progress3_ = c;
    progress4_ = d;
    progress5_ = e;
    return 0;
}

// The new document becomes the active one at once; the previous one stays in the list and can be
// reached again through SetActivateDocument. A non-zero mode is refused before anything is
// changed.
uint64_t CZrDataAccess::CreateDocument(int16_t mode, int16_t* index) {
    return ZrFramed([&] {
        if (mode != 0) Exception(ZrCode(2, 28));
        // Slots emptied by DeleteActiveDocument still count towards this limit, because only
        // DeleteAllDocuments shrinks the list. The highest index handed out is 32766.
        if (documents_.size() >= 0x7FFF) Exception(kZrErrNoMemory);  // the index would not fit its 16 bits
        documents_.push_back(std::make_unique<CZrKIFMemoryData>());
        active_ = static_cast<int16_t>(documents_.size() - 1);
        *index = active_;
        mode_ = mode;
    });
}

CZrKIFMemoryData* CZrDataAccess::ActiveDocument() const {
    // An active_ of -1 means that no document is active, so the sign is tested before the cast to
    // an unsigned type.
    if (active_ < 0 || static_cast<size_t>(active_) >= documents_.size()) return nullptr;
    return static_cast<CZrKIFMemoryData*>(documents_[active_].get());
}

CZrKIFMemoryData& CZrDataAccess::RequireActiveDocument() const {
    CZrKIFMemoryData* doc = ActiveDocument();
    if (!doc) Exception(ZrCode(9, 29));
    return *doc;
}

// The layer may belong to a document that is not active, so every slot is searched, skipping the
// emptied ones. DeleteLayer takes the pointer out of the layer list without freeing the layer, and
// does nothing if it is not listed.
void CZrDataAccess::UnlistLayer(CZrArt* layer) {
    for (auto& doc : documents_)
        if (doc) static_cast<CZrKIFMemoryData*>(doc.get())->DeleteLayer(layer);
}

uint64_t CZrDataAccess::SetActivateDocument(int16_t index) {
    return ZrFramed([&] {
        // The null test comes last because it indexes the vector. It rejects the index of a
        // deleted document, and on failure the active document stays as it was.
        if (index < 0 || static_cast<size_t>(index) >= documents_.size() || !documents_[index])
            Exception(ZrCode(9, 29));
        active_ = index;
    });
}

void CZrDataAccess::DeleteActiveDocument() {
    if (!ActiveDocument()) return;
    int16_t old = active_;
    // Unlinked arts the dying document frees must not land in it again.
    active_ = -1;
    // The slot is emptied rather than erased, so the indices of later documents stay valid. After
    // deleting document 1 of 0, 1 and 2, index 2 still names the same document.
    documents_[old].reset();
    // Only lower indices are tried. With 0, 1 and 2 open and 1 active, deleting makes 0 active;
    // deleting again leaves none active although 2 still exists, and SetActivateDocument(2) is
    // needed to go on with it.
    for (int16_t i = old - 1; i >= 0; --i)
        if (documents_[i]) {
            active_ = i;
            break;
        }
}

void CZrDataAccess::DeleteAllDocuments() {
    active_ = -1;
    // The list is moved to a local first, so code reached from the documents' destructors finds no
    // active document and an empty list instead of one being torn down. Numbering starts again at
    // 0 afterwards.
    auto dying = std::move(documents_);
    documents_.clear();
    dying.clear();
}

namespace {
// The art's element record, or raise "no record".
ZrPATHELEMENT& RequireElement(ZrPATHELEMENT* e) {
    if (!e) Exception(ZrCode(6, 16));
    return *e;
}
}  // namespace

uint64_t CZrDataAccess::SetDocumentBoundingBox(const ZRRECT* r) {
    return ZrFramed([&] { RequireActiveDocument().SetBoundingBox(r); });
}

uint64_t CZrDataAccess::GetDocumentBoundingBox(ZRRECT* r) {
    return ZrFramed([&] { *r = RequireActiveDocument().GetBoundingBox(); });
}

uint64_t CZrDataAccess::SetArtsBoundingBox(const ZRRECT* r) {
    return ZrFramed([&] { RequireActiveDocument().SetArtsBoundingBox(r); });
}

uint64_t CZrDataAccess::GetArtsBoundingBox(ZRRECT* r) {
    return ZrFramed([&] { *r = RequireActiveDocument().GetArtsBoundingBox(); });
}

// Having no active document is not an error here, unlike in the bounding box calls: the count is 0
// and the call succeeds.
uint64_t CZrDataAccess::GetLayerCount(int16_t* count) {
    CZrKIFMemoryData* doc = ActiveDocument();
    short n = 0;
    if (doc) doc->GetLayerCount(&n);
    *count = n;
    return 0;
}

// ---------------------------------------------------------------- property records

ZrPATHPROP* CZrDataAccess::PropOf(void* art, bool create) {
    // The handle must have been made from a CZrArt pointer; a void pointer taken straight from a
    // derived class need not hold the same address.
    auto* a = static_cast<CZrArt*>(art);
    if (!a) Exception(ZrCode(6, 16));
    if (ZrPATHPROP* prop = a->OwnedProp()) return prop;
    // Readers pass false and get null for an art without a record, so that asking for a value
    // never allocates one.
    if (!create) return nullptr;
    auto prop = std::make_unique<ZrPATHPROP>();
    a->SetArtInfo(static_cast<int64_t>(reinterpret_cast<intptr_t>(prop.get())));
    a->SetMemFlag();
    // Ownership leaves the unique_ptr here, so the record outlives this call, with its address
    // kept in the art info set above.
    return prop.release();
}

// With create set, both levels are made as needed and the result is never null, which the setters
// rely on. Without it, null means that either the property record or its element is missing.
ZrPATHELEMENT* CZrDataAccess::ElementOf(void* art, bool create) {
    ZrPATHPROP* prop = PropOf(art, create);
    if (!prop) return nullptr;
    if (!prop->element && create) prop->element = std::make_unique<ZrPATHELEMENT>();
    return prop->element.get();
}

uint64_t CZrDataAccess::GetPathAttrFlag(void* art, uint8_t* flags) {
    return ZrFramed([&] {
        ZrPATHPROP* prop = PropOf(art, false);
        *flags = prop ? static_cast<uint8_t>(prop->attribute & 0xFF) : 0;
    });
}

uint64_t CZrDataAccess::GetPathAttribute(void* art, int16_t* attribute) {
    return ZrFramed([&] {
        ZrPATHPROP* prop = PropOf(art, false);
        *attribute = prop ? prop->attribute : 0;
    });
}

uint64_t CZrDataAccess::SetPathAttrFlag(void* art, uint8_t flags) {
    return ZrFramed([&] {
        ZrPATHPROP* prop = PropOf(art, true);
        // This replaces the whole attribute, high byte included: 0x0105 set to flag 0x02 becomes
        // 0x0002.
        prop->attribute = flags;
        prop->startSegment = 0;
    });
}

uint64_t CZrDataAccess::SetPathAttribute(void* art, int16_t bits) {
    return ZrFramed([&] {
        ZrPATHPROP* prop = PropOf(art, true);
        // Bits are only added, so 0x01 with 0x04 gives 0x05; clearing one takes SetPathAttrFlag.
        prop->attribute = static_cast<int16_t>(prop->attribute | bits);
        // A negative value has the top bit set, and it also overwrites the start segment, so a
        // specific segment has to be set after this call.
        if (bits < 0) prop->startSegment = -1;
    });
}

uint64_t CZrDataAccess::SetPathStartSegment(void* art, int16_t segment) {
    return ZrFramed([&] { PropOf(art, true)->startSegment = segment; });
}

uint64_t CZrDataAccess::GetPathStartSegment(void* art, int16_t* segment) {
    return ZrFramed([&] {
        ZrPATHPROP* prop = PropOf(art, false);
        *segment = prop ? prop->startSegment : 0;
    });
}

uint64_t CZrDataAccess::SetPathElement(void* art, int64_t id) {
    return ZrFramed([&] { ElementOf(art, true)->id = id; });
}

uint64_t CZrDataAccess::SetPathElement(void* art, int32_t number, const std::string& name) {
    return ZrFramed([&] {
        ZrPATHELEMENT* e = ElementOf(art, true);
        e->number = number;
        e->name = name;
    });
}

uint64_t CZrDataAccess::SetPathElementAtVCut(void* art, int16_t first, int16_t second) {
    return ZrFramed([&] {
        ZrPATHELEMENT* e = ElementOf(art, true);
        e->vcutFirst = first;
        e->vcutSecond = second;
    });
}

uint64_t CZrDataAccess::SetPathElementAtFluteDirection(void* art, int16_t direction) {
    return ZrFramed([&] { ElementOf(art, true)->fluteDirection = direction; });
}

uint64_t CZrDataAccess::GetPathElement(void* art, int64_t& id) {
    return ZrFramed([&] {
        ZrPATHELEMENT* e = ElementOf(art, false);
        // A missing element reads as -1 here, while the other element getters raise an error and
        // leave their outputs untouched.
        id = e ? e->id : -1;
    });
}

uint64_t CZrDataAccess::GetPathElement(void* art, int32_t& number, std::string& name) {
    return ZrFramed([&] {
        const ZrPATHELEMENT& e = RequireElement(ElementOf(art, false));
        number = e.number;
        name = e.name;
    });
}

uint64_t CZrDataAccess::GetPathElementAtVCut(void* art, int16_t& first, int16_t& second) {
    return ZrFramed([&] {
        const ZrPATHELEMENT& e = RequireElement(ElementOf(art, false));
        first = e.vcutFirst;
        second = e.vcutSecond;
    });
}

uint64_t CZrDataAccess::GetPathElementAtFluteDirection(void* art, int16_t& direction) {
    return ZrFramed([&] {
        const ZrPATHELEMENT& e = RequireElement(ElementOf(art, false));
        direction = e.fluteDirection;
    });
}

// ---------------------------------------------------------------- colour shorthands

namespace {
// The kind is 0 for CMYK, 1 for RGB, 2 for gradient and 3 for pattern. The last two pass zero
// components, so the name alone tells one gradient or pattern from another.
uint64_t SetKind(void* art, int16_t slot, int16_t kind, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3,
                 const std::string& name) {
    ZRCOLOR colour;
    colour.kind = kind;
    colour.component[0] = c0;
    colour.component[1] = c1;
    colour.component[2] = c2;
    colour.component[3] = c3;
    CZrArtCmd cmd;
    return cmd.SetArtColor(art, slot, &colour, name);
}
}  // namespace

uint64_t CZrDataAccess::SetCmykColor(void* art, int16_t slot, uint8_t c, uint8_t m, uint8_t y, uint8_t k,
                                     const std::string& name) {
    return SetKind(art, slot, 0, c, m, y, k, name);
}

uint64_t CZrDataAccess::SetRgbColor(void* art, int16_t slot, uint8_t r, uint8_t g, uint8_t b, const std::string& name) {
    return SetKind(art, slot, 1, r, g, b, 0, name);
}

uint64_t CZrDataAccess::SetGradientColor(void* art, int16_t slot, const std::string& name) {
    return SetKind(art, slot, 2, 0, 0, 0, 0, name);
}

uint64_t CZrDataAccess::SetPatternColor(void* art, int16_t slot, const std::string& name) {
    return SetKind(art, slot, 3, 0, 0, 0, 0, name);
}

// ---------------------------------------------------------------- path walk

uint64_t CZrDataAccess::TracePath(void* root, uint8_t mask, void* data, ZrVisitor visitor) {
    return ZrFramed([&] {
        auto* r = static_cast<CZrArt*>(root);
        if (!r) Exception(ZrCode(6, 16));
        ZrWalkPaths(r, [&](CZrArt* path) {
            uint8_t flags = 0;
            // Every result goes through Exception, so zero lets the walk go on and an error code
            // from the read or the visitor ends it.
            Exception(GetPathAttrFlag(path, &flags));
            // One shared bit is enough: flags 0x06 match mask 0x02 but not 0x01. A path without a
            // property record has flags 0 and is never visited, and a mask of 0 visits nothing.
            if (flags & mask) Exception(visitor(data, path));
        });
    });
}
