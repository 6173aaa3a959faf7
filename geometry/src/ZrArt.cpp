// The art tree: the art node, the child-list protocol of the containers,
// layer and path colours and the compound's box sort. Geometry of paths is in
// ZrPathBounds.cpp; components are in ZrPathComponent.cpp.
#include "ZrInternal.h"

#include <algorithm>

// The copy names the source's parent but is in no child list; a container's AddChild has to place
// it.
CZrArt::CZrArt(const CZrArt& other)
    : parent_(other.parent_), box_(other.box_), matrix_(other.matrix_), memFlag_(other.memFlag_) {
    // No tags and a null art info: the source's property record stays its own.
}

CZrArt::~CZrArt() {
    if (refCount > 0) ZrForgetArt(this);
    // artInfo_ is an integer that holds a pointer to an owned record only while memFlag_ is 1. A
    // copy takes over the flag but not the pointer, so no record is deleted twice.
    if (memFlag_ == 1 && artInfo_ != 0) delete reinterpret_cast<ZrPATHPROP*>(static_cast<intptr_t>(artInfo_));
}

// Maps the left-top and right-bottom corners of the stored box through the matrix. With a = d = 2,
// b = c = 0, tx = 10 and ty = 0, left 1, top 5, right 4, bottom 3 becomes left 12, top 10, right
// 18, bottom 6.
uint64_t CZrArt::GetBoundingBox(ZRRECT* box) const {
    const ZRKIFMATRIX& m = matrix_;
    box->left = m.a * box_.left + m.c * box_.top + m.tx;
    box->top = m.b * box_.left + m.d * box_.top + m.ty;
    box->right = m.a * box_.right + m.c * box_.bottom + m.tx;
    box->bottom = m.b * box_.right + m.d * box_.bottom + m.ty;
    return 0;
}

// An absent key gives code (6, 26) and leaves value as it was.
uint64_t CZrArt::GetArtTag(const std::string& key, std::string& value) const {
    auto it = tags_.find(key);
    if (it == tags_.end()) return ZrCode(6, 26);
    value = it->second;
    return 0;
}

uint64_t CZrArt::SetArtTag(const std::string& key, const std::string& value) {
    tags_[key] = value;
    return 0;
}

// Applies the same test as the destructor before reading artInfo_ as a pointer. The art keeps
// ownership of the record, so callers must not delete it.
ZrPATHPROP* CZrArt::OwnedProp() const {
    if (memFlag_ != 1 || artInfo_ == 0) return nullptr;
    return reinterpret_cast<ZrPATHPROP*>(static_cast<intptr_t>(artInfo_));
}

// ---------------------------------------------------------------- containers

CZrContainer::~CZrContainer() {
    // The children are swapped out first, so children_ is already empty while DeleteArts works on
    // the local list.
    ChildList copy;
    copy.swap(children_);
    DeleteArts(copy);
}

// code 0 puts the child first, 1 last, 2 after position and 3 before it. A null child, a type that
// Accepts refuses or another code is dropped without a report, and the child is then not linked
// here.
void CZrContainer::AddChild(short code, Position position, CZrArt* child) {
    if (!child || !Accepts(child)) return;
    Position at;
    switch (code) {
        case 0: at = children_.insert(children_.begin(), child); break;
        case 1: at = children_.insert(children_.end(), child); break;
        case 2:
            // The end has no successor to step to, so "after the end" means append.
            at = children_.insert(position == children_.end() ? children_.end() : std::next(position), child);
            break;
        case 3: at = children_.insert(position, child); break;
        default: return;
    }
    // List iterators survive other insertions, removals and sorting, so the remembered position
    // stays good until this child itself is erased.
    child->listOwner = this;
    child->listPosition = at;
    ZrAttach(child);
}

void CZrContainer::AddChild(short code, CZrArt* child) {
    if (code == 0 || code == 1) AddChild(code, children_.end(), child);
}

// Code 2 steps forward and 3 backward. The end position counts as lying outside both ends: from
// it, 2 gives the first child and 3 the last, and a walk finishes with null.
CZrArt* CZrContainer::GetChild(short code, Position position) {
    if (children_.empty()) return nullptr;
    switch (code) {
        case 0: return children_.front();
        case 1: return children_.back();
        case 2: {
            if (position == children_.end()) return children_.front();
            auto next = std::next(position);
            return next == children_.end() ? nullptr : *next;
        }
        case 3:
            if (position == children_.end()) return children_.back();
            return position == children_.begin() ? nullptr : *std::prev(position);
        default: return nullptr;
    }
}

CZrArt* CZrContainer::GetChild(short code) {
    if (children_.empty()) return nullptr;
    if (code == 0) return children_.front();
    if (code == 1) return children_.back();
    return nullptr;
}

void CZrContainer::DeleteChild(Position position) {
    if (position == children_.end()) return;  // nothing to unlink; erasing the end would corrupt the list
    CZrArt* child = *position;
    // A later AddChild into another container overwrites listOwner, so it is cleared only while it
    // still names this one. Left set, it would make GetArtIterator hand out the erased position.
    if (child->listOwner == this) child->listOwner = nullptr;
    children_.erase(position);
    ZrDetach(child);
}

// Answers at once from the position AddChild stored and searches the list otherwise. An art that
// is not a child gives the end, which DeleteChild ignores.
CZrArt::Position CZrContainer::GetArtIterator(const CZrArt* child) {
    if (child != nullptr && child->listOwner == this) return child->listPosition;
    return std::find(children_.begin(), children_.end(), child);
}

// ---------------------------------------------------------------- layer

void CZrLayer::DeleteChild(Position position) {
    // Erases only a position found in this layer's own list, at the cost of a walk. The loop must
    // return straight after, because the erase invalidates the iterator.
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it == position) {
            CZrContainer::DeleteChild(position);
            return;
        }
}

uint64_t CZrLayer::SetColor(const ZRCOLOR* colour, const std::string& name) {
    if (!colour_) colour_ = std::make_unique<ZRCOLOR>();
    colour_->kind = colour->kind;
    std::copy(colour->component, colour->component + 4, colour_->component);
    colour_->name = name;
    return 0;
}

// A layer without a colour has nowhere to keep the name; it is dropped and the call still returns
// 0.
uint64_t CZrLayer::SetColorName(const std::string& name) {
    if (colour_) colour_->name = name;
    return 0;
}

// A layer without a colour is an error here, whereas CZrPath::GetColor reports it through present.
// The name is not written; GetColorName fetches it.
uint64_t CZrLayer::GetColor(ZRCOLOR* colour) const {
    if (!colour_) return ZrCode(3, 9);
    colour->kind = colour_->kind;
    std::copy(colour_->component, colour_->component + 4, colour->component);
    return 0;
}

uint64_t CZrLayer::GetColorName(std::string* name) const {
    if (!colour_) return ZrCode(3, 9);
    *name = colour_->name;
    return 0;
}

// ---------------------------------------------------------------- compound

void CZrCompound::BoundingBoxSort() {
    // y grows upwards, so the height is top minus bottom: a box 10 wide and 5 high gives 30. The
    // smallest perimeter comes first, and each comparison calculates both boxes anew.
    auto perimeter = [](CZrArt* art) {
        ZRRECT r{};
        art->CalculateBoudingBox(&r);
        return 2 * (r.right - r.left) + 2 * (r.top - r.bottom);
    };
    // list::sort is a stable merge sort: equal perimeters keep their order
    children_.sort([&](CZrArt* a, CZrArt* b) { return perimeter(a) < perimeter(b); });
}

// ---------------------------------------------------------------- path

CZrPath::CZrPath(const CZrPath& other) : CZrContainer(other), clockwise(other.clockwise), closed(other.closed) {
    // Each path owns its colour records, so they are duplicated, and recolouring the copy leaves
    // the source alone.
    if (other.slot1_) slot1_ = std::make_unique<ZRCOLOR>(*other.slot1_);
    if (other.slot2_) slot2_ = std::make_unique<ZRCOLOR>(*other.slot2_);
}

CZrPath::~CZrPath() {
    slot1_.reset();
    slot2_.reset();
}

// AddChild asks this before linking, so only Bézier, arc and spline components get into a path
// that way.
bool CZrPath::Accepts(const CZrArt* child) const {
    int16_t t = child->GetArtType();
    return t == kZrBezierType || t == kZrArcType || t == kZrSplineType;
}

// An empty slot is no error: present becomes 0, the result is 0 and colour is left untouched.
uint64_t CZrPath::GetColor(short slot, ZRCOLOR* colour, int* present) const {
    if (slot != 1 && slot != 2) return ZrCode(5, 9);
    const ZRCOLOR* record = slot == 1 ? slot1_.get() : slot2_.get();
    if (!record) {
        *present = 0;
        return 0;
    }
    *present = 1;
    colour->kind = record->kind;
    std::copy(record->component, record->component + 4, colour->component);
    return 0;
}

uint64_t CZrPath::GetColorName(short slot, std::string* name) const {
    if (slot != 1 && slot != 2) return ZrCode(5, 9);
    const ZRCOLOR* record = slot == 1 ? slot1_.get() : slot2_.get();
    *name = record ? record->name : "None";
    return 0;
}

// Makes sure the slot has a record but does not store the kind; SetColor does that afterwards.
// Slot 1 takes kinds 0 to 3, while slot 2 refuses gradient (2) and pattern (3) with code (5, 10).
uint64_t CZrPath::SetColorAttr(short slot, short kind) {
    if (slot == 1) {
        if (kind < 0 || kind > 3) return 0;
        if (!slot1_) slot1_ = std::make_unique<ZRCOLOR>();
        return 0;
    }
    if (slot == 2) {
        if (kind == 2 || kind == 3) return ZrCode(5, 10);
        if (kind < 0 || kind > 3) return 0;
        if (!slot2_) slot2_ = std::make_unique<ZRCOLOR>();
        return 0;
    }
    return ZrCode(5, 10);
}

uint64_t CZrPath::SetColor(short slot, const ZRCOLOR* colour, const std::string& name) {
    uint64_t code = SetColorAttr(slot, colour->kind);
    if (code) return code;
    // SetColorAttr has already refused slots other than 1 and 2, so anything but 1 means slot 2
    // here.
    ZRCOLOR* record = slot == 1 ? slot1_.get() : slot2_.get();
    if (!record) return 0;  // a kind outside 0 to 3 on an empty slot stores nothing
    record->kind = colour->kind;
    std::copy(colour->component, colour->component + 4, record->component);
    record->name = name;
    return 0;
}

// Renames an existing colour only; on an empty slot the name is dropped and the result is 0. A
// wrong slot gives (6, 10), not the (5, 9) of the getters.
uint64_t CZrPath::SetColorName(short slot, const std::string& name) {
    if (slot != 1 && slot != 2) return ZrCode(6, 10);
    ZRCOLOR* record = slot == 1 ? slot1_.get() : slot2_.get();
    if (record) record->name = name;
    return 0;
}
