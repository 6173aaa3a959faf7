// The host's document model: layers, an art tree, path segments and styles,
// tags and spot colours. Handles given to plug-ins are the addresses of the
// records below; records are never freed while the document lives (disposed
// ones are marked dead and let go of their data, which undo keeps), so undo
// can bring them back and a stale handle is recognised instead of followed.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "AIArt.h"
#include "AICustomColor.h"
#include "AIDocument.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"

namespace arthost {

struct LayerRecord;
struct ArtRecord;

/** A definition of the file that is not art of its own (gradients, patterns,
    symbols, masks, filters, other editors' data): kept as it was written and
    written back unchanged. Gradient and pattern paints point at theirs. */
struct DefRecord {
    std::string id;
    std::string name;  // the element's local name
    std::string xml;   // the element as written, namespaces declared on it
};

/** A symbol of the document: its art (a group outside every layer) in the
    symbol's own coordinates, which instances place by their matrix. */
struct SymbolDef {
    std::string name;
    ArtRecord* art = nullptr;
};

/** One run of a text: its characters and where and in which font they go
    (text space: x right, y down, the baseline at y). A run without its own
    position continues after the one before. */
struct TextRun {
    std::string text;  // UTF-8
    double x = 0, y = 0;
    bool hasX = false, hasY = false;
    std::string family = "sans-serif";
    double size = 12;
    int weight = 400;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

using ArtMatrix = std::array<double, 6>;  // a b c d e f, as SVG writes it

/** The data few art records have, kept apart so that the many others do not
    carry it. */
struct ArtExtra {
    // Text frames, images and symbol instances: their own space to artwork.
    ArtMatrix matrix{1, 0, 0, 1, 0, 0};
    std::vector<TextRun> runs;  // text frame
    int16_t textAnchor = 0;     // 0 start, 1 middle, 2 end
    std::string href;           // image, as the file gave it (never fetched)
    double imageWidth = 0, imageHeight = 0;
    std::string imageAspect;      // preserveAspectRatio as written
    SymbolDef* symbol = nullptr;  // symbol instance
    std::string foreignXml;       // unknown art: the element as written
    std::string foreignAttrs;     // attributes the host does not hold, as written
    // Blend style: most art is opaque and normal.
    double opacity = 1.0;
    int32_t blendMode = 0;
    bool isolated = false;
    bool operator==(const ArtExtra&) const = default;
};
using ArtTags = std::map<std::string, std::string>;

/** What an art record holds beside its own fields when it holds any of it. */
struct ArtMore {
    ArtTags tags;
    ArtExtra extra;
};

/** A value shared between a record and its copies (duplicates, undo's copy)
    until one of them writes it: reading gives the shared value, `edit()` makes
    the writer's own copy first, as the drawing host's duplicate does not copy a
    path's data before either is changed. Unset reads as the default. */
template <class T>
class Shared {
    friend class StyleAndMore;  // lends the word to a record's own block

  public:
    Shared() = default;
    Shared(const T& v) : rep_(new Rep(v)) {}  // NOLINT: reads as the value
    Shared(const Shared& o) noexcept : rep_(o.rep_) {
        if (rep_) rep_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Shared(Shared&& o) noexcept : rep_(std::exchange(o.rep_, nullptr)) {}
    Shared& operator=(const Shared& o) noexcept {
        Shared(o).swap(*this);
        return *this;
    }
    Shared& operator=(Shared&& o) noexcept {
        Shared(std::move(o)).swap(*this);
        return *this;
    }
    Shared& operator=(const T& v) {
        Shared(v).swap(*this);
        return *this;
    }
    ~Shared() { release(rep_); }
    void swap(Shared& o) noexcept { std::swap(rep_, o.rep_); }
    const T& get() const {
        static const T none{};
        return rep_ ? rep_->value : none;
    }
    operator const T&() const { return get(); }  // NOLINT: reads as the value
    const T* operator->() const { return &get(); }
    const T& operator*() const { return get(); }
    T& edit() {
        if (!rep_) rep_ = new Rep(T{});
        else if (rep_->refs.load(std::memory_order_acquire) > 1) release(std::exchange(rep_, new Rep(rep_->value)));
        return rep_->value;
    }
    /** Whether both hold the very same value (for tests of the sharing). */
    bool sharedWith(const Shared& o) const { return rep_ && rep_ == o.rep_; }

  private:
    // The count beside the value, so that a record holds one pointer.
    struct Rep {
        explicit Rep(const T& v) : value(v) {}
        std::atomic<uint32_t> refs{1};
        T value;
    };
    static void release(Rep* r) noexcept {
        if (r && r->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete r;
    }
    Rep* rep_ = nullptr;
};

/** A segment with its handles swapped: what it is read as on a path reversed. */
inline AIPathSegment swappedHandles(AIPathSegment s) {
    std::swap(s.in, s.out);
    return s;
}

/** A path's segments, shared as `Shared` is (a copy shares them until one of
    the two writes them), held in one block together with the box kept for
    them: a path costs one allocation and its record one pointer. Reads as a
    const array; `edit()` writes. A closed path's reversal (`reverseClosed()`)
    is a way of reading the same block: the first element stays first, the
    others come last to second, each with its handles swapped. Copies keep
    sharing the block either way round; `data()` and `edit()` first give a
    reversed array its own elements in that order, `copyOut()` reads them
    without. */
template <class T>
class SharedVector {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");
    friend class SegmentsOrChild;  // lends the word to a container's first child

  public:
    using value_type = T;
    using const_iterator = const T*;
    /** A box worked out from these elements with the path's closed flag (the
        host's bounds of a path), kept until the elements are written; a copy
        keeps it with the elements it shares. `backwards`: worked out from the
        elements read reversed (the order matters to the last bit of a curve's
        extremes). */
    struct KeptBox {
        AIRealRect r{0, 0, 0, 0};
        // Bits of one byte: the block's counts follow it.
        bool closed : 1 = false;
        bool valid : 1 = false;
        bool backwards : 1 = false;
        KeptBox() = default;
        KeptBox(const AIRealRect& rect, bool isClosed, bool isValid, bool isBackwards = false)
            : r(rect), closed(isClosed), valid(isValid), backwards(isBackwards) {}
        KeptBox(const KeptBox&) = default;
        // Field by field, never the bytes after the flags: in the block they
        // hold its counts (a path's block is 16 bytes shorter so).
        KeptBox& operator=(const KeptBox& o) {
            r = o.r;
            closed = o.closed;
            valid = o.valid;
            backwards = o.backwards;
            return *this;
        }
    };

    SharedVector() = default;
    SharedVector(const std::vector<T>& v) { assign(v.data(), v.size()); }  // NOLINT: reads as the value
    /** Shares o's block; past the most copies one block counts, a copy of it. */
    SharedVector(const SharedVector& o) : tagged_(o.tagged_) {
        if (Rep* r = rep(); r && !share(r)) tagged_ = reinterpret_cast<uintptr_t>(clone(r)) | (tagged_ & kBackwards);
    }
    SharedVector(SharedVector&& o) noexcept : tagged_(std::exchange(o.tagged_, 0)) {}
    SharedVector& operator=(const SharedVector& o) {
        SharedVector(o).swap(*this);
        return *this;
    }
    SharedVector& operator=(SharedVector&& o) noexcept {
        SharedVector(std::move(o)).swap(*this);
        return *this;
    }
    /** Assigning gives the record a value of its own (the kept box goes). */
    SharedVector& operator=(const std::vector<T>& v) {
        assign(v.data(), v.size());
        return *this;
    }
    ~SharedVector() { release(rep()); }
    void swap(SharedVector& o) noexcept { std::swap(tagged_, o.tagged_); }

    size_t size() const { return rep() ? rep()->size : 0; }
    bool empty() const { return size() == 0; }
    const T* data() const {
        if (backwards()) settle();
        return rep() ? rep()->items() : nullptr;
    }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const T& operator[](size_t i) const { return data()[i]; }
    const T& front() const { return data()[0]; }
    const T& back() const { return data()[size() - 1]; }
    bool operator==(const std::vector<T>& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }
    explicit operator std::vector<T>() const {
        std::vector<T> v(size());
        copyOut(0, v.size(), v.data());
        return v;
    }
    /** Whether both hold the very same elements, read the same way round. */
    bool sharedWith(const SharedVector& o) const { return rep() && tagged_ == o.tagged_; }
    /** Whether both read one block, either way round (for tests of the sharing). */
    bool sharesBlockWith(const SharedVector& o) const { return rep() && rep() == o.rep(); }
    /** Whether another copy reads the same block. */
    bool isShared() const { return rep() && rep()->refs.load(std::memory_order_acquire) > 1; }
    /** Whether the block is read reversed. */
    bool readsReversed() const { return backwards(); }
    /** Whether both read as the same elements. */
    bool sameElements(const SharedVector& o) const {
        const size_t n = size();
        if (n != o.size()) return false;
        if (n == 0 || sharedWith(o)) return true;
        if (!backwards() && !o.backwards()) return std::memcmp(rep()->items(), o.rep()->items(), n * sizeof(T)) == 0;
        for (size_t i = 0; i < n; ++i) {
            T x, y;
            copyOut(i, 1, &x);
            o.copyOut(i, 1, &y);
            if (!sameBits(x, y)) return false;
        }
        return true;
    }
    /** The kept box of a non-empty array. */
    KeptBox& keptBox() const { return rep()->box; }

    /** Elements [first, first + n) as they read, into `out`, without giving a
        reversed array elements of its own. */
    void copyOut(size_t first, size_t n, T* out) const {
        const Rep* r = rep();
        if (!n) return;
        if (!backwards()) {
            std::memcpy(static_cast<void*>(out), r->items() + first, n * sizeof(T));
            return;
        }
        const T* items = r->items();
        for (size_t i = 0; i < n; ++i) {
            const size_t k = first + i;
            out[i] = swappedHandles(items[k == 0 ? 0 : r->size - k]);
        }
    }
    /** Whether `in` (n elements) is these elements reversed as a closed path is;
        field by field, bit for bit. */
    bool isClosedReversal(const T* in, size_t n) const {
        if (n != size() || n < 2) return false;
        const T* items = rep()->items();
        // Reversing a reversed array reads the block as it lies.
        if (backwards()) {
            for (size_t i = 0; i < n; ++i)
                if (!sameBits(in[i], items[i])) return false;
            return true;
        }
        if (!sameBits(in[0], swappedHandles(items[0]))) return false;
        for (size_t i = 1; i < n; ++i)
            if (!sameBits(in[i], swappedHandles(items[n - i]))) return false;
        return true;
    }
    /** Reverses the elements as a closed path is reversed, sharing the block:
        reversing twice reads them as before. */
    void reverseClosed() {
        if (rep()) tagged_ ^= kBackwards;
    }

    /** Writes to the elements, made the writer's own by `edit()`; pointers
        from it last until the next insertion. */
    class Editor {
      public:
        explicit Editor(SharedVector& v) : v_(v) {}
        T* begin() const { return v_.rep() ? v_.rep()->items() : nullptr; }
        T* end() const { return begin() + size(); }
        T* data() const { return begin(); }
        size_t size() const { return v_.size(); }
        bool empty() const { return size() == 0; }
        T& operator[](size_t i) const { return begin()[i]; }
        void push_back(const T& x) { *v_.makeRoom(size(), 1) = x; }
        void insert(const T* at, const T* first, const T* last) {
            const auto n = static_cast<size_t>(last - first);
            if (!n) return;
            const auto index = static_cast<size_t>(at - begin());
            if (first >= begin() && first < end()) {  // from these very elements: copy them out first
                const std::vector<T> from(first, last);
                std::memcpy(static_cast<void*>(v_.makeRoom(index, n)), from.data(), n * sizeof(T));
            } else {
                std::memcpy(static_cast<void*>(v_.makeRoom(index, n)), first, n * sizeof(T));
            }
        }
        void erase(const T* first, const T* last) {
            const auto n = static_cast<size_t>(last - first);
            if (!n) return;
            T* from = begin() + (first - begin());
            T* const stop = end();
            // Only a tail after the erased ones moves (which also keeps the size the compiler sees positive).
            if (from + n < stop)
                std::memmove(static_cast<void*>(from), from + n, static_cast<size_t>(stop - (from + n)) * sizeof(T));
            Rep* r = v_.rep();
            r->size -= static_cast<uint32_t>(n);
            r->slack = static_cast<uint8_t>(std::min<size_t>(size_t{r->slack} + n, kMostSlack));
        }

      private:
        SharedVector& v_;
    };
    /** Every write goes through here (or an assignment), which drops the kept box. */
    Editor edit() {
        if (backwards()) settle();
        Rep* r = rep();
        if (r && r->refs.load(std::memory_order_acquire) > 1) {
            Rep* own = make(r->size, r->size);
            std::memcpy(static_cast<void*>(own->items()), r->items(), r->size * sizeof(T));
            release(r);
            tagged_ = reinterpret_cast<uintptr_t>(own);
        }
        if (rep()) rep()->box.valid = false;
        return Editor(*this);
    }

  private:
    struct Rep {
        // The counts go into the box's tail padding: the room beyond the
        // size (at most kMostSlack told; a block may have more), the copies
        // that read the block, the size.
        [[no_unique_address]] KeptBox box;
        uint8_t slack = 0;
        std::atomic<uint16_t> refs{1};
        uint32_t size = 0;
        size_t capacity() const { return size_t{size} + slack; }
        T* items() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + kItems); }
        const T* items() const { return reinterpret_cast<const T*>(reinterpret_cast<const char*>(this) + kItems); }
    };
    // 40, not 48: most paths of four segments take an allocator's size class less.
    static_assert(sizeof(void*) != 8 || sizeof(Rep) <= 40, "a path's block grew");
    static constexpr size_t kMostSlack = UINT8_MAX;
    static constexpr uint16_t kMostRefs = UINT16_MAX;
    static constexpr size_t kItems = (sizeof(Rep) + alignof(T) - 1) / alignof(T) * alignof(T);
    // The low bit of the block's address, which its alignment leaves free.
    static constexpr uintptr_t kBackwards = 1;
    static_assert(alignof(Rep) > 1);
    static bool sameBits(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, AIPathSegment>) {
            // Padding takes no part.
            auto same = [](const AIRealPoint& x, const AIRealPoint& y) {
                return std::memcmp(&x.h, &y.h, sizeof x.h) == 0 && std::memcmp(&x.v, &y.v, sizeof x.v) == 0;
            };
            return same(a.p, b.p) && same(a.in, b.in) && same(a.out, b.out) && a.corner == b.corner;
        } else {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }
    }
    Rep* rep() const { return reinterpret_cast<Rep*>(tagged_ & ~kBackwards); }
    bool backwards() const { return (tagged_ & kBackwards) != 0; }
    // A reversed array made to read forwards: its own elements, reversed in
    // place when no copy shares them (its kept box turns with them).
    void settle() const {
        Rep* r = rep();
        if (r->refs.load(std::memory_order_acquire) == 1) {
            T* items = r->items();
            std::reverse(items + std::min<size_t>(1, r->size), items + r->size);
            for (size_t i = 0; i < r->size; ++i) items[i] = swappedHandles(items[i]);
            r->box.backwards = !r->box.backwards;
            tagged_ = reinterpret_cast<uintptr_t>(r);
            return;
        }
        Rep* own = make(r->size, r->size);
        copyOut(0, r->size, own->items());
        release(r);
        tagged_ = reinterpret_cast<uintptr_t>(own);
    }
    // A block of room for `capacity` elements, `size` of them in use.
    static Rep* make(size_t capacity, size_t size) {
        if (capacity > UINT32_MAX) throw std::bad_alloc();
        Rep* r = new (::operator new(kItems + capacity * sizeof(T))) Rep;
        r->size = static_cast<uint32_t>(size);
        r->slack = static_cast<uint8_t>(std::min(capacity - size, kMostSlack));
        return r;
    }
    // One copy more of r counted, unless r counts the most it can.
    static bool share(Rep* r) noexcept {
        uint16_t n = r->refs.load(std::memory_order_relaxed);
        do {
            if (n == kMostRefs) return false;
        } while (!r->refs.compare_exchange_weak(n, static_cast<uint16_t>(n + 1), std::memory_order_relaxed));
        return true;
    }
    // A block of its own with r's elements as they lie, and r's box.
    static Rep* clone(const Rep* r) {
        Rep* own = make(r->size, r->size);
        std::memcpy(static_cast<void*>(own->items()), r->items(), r->size * sizeof(T));
        own->box = r->box;
        return own;
    }
    static void release(Rep* r) noexcept {
        if (r && r->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            r->~Rep();
            ::operator delete(r);
        }
    }
    void assign(const T* from, size_t n) {
        Rep* r = nullptr;
        if (n) {
            r = make(n, n);
            std::memcpy(static_cast<void*>(r->items()), from, n * sizeof(T));
        }
        release(rep());
        tagged_ = reinterpret_cast<uintptr_t>(r);
    }
    // Room for n elements at index (of an unshared array read forwards), returned.
    T* makeRoom(size_t index, size_t n) {
        Rep* old = rep();
        const size_t size = this->size();
        if (old && size + n <= old->capacity()) {
            std::memmove(static_cast<void*>(old->items() + index + n), old->items() + index,
                         (size - index) * sizeof(T));
            old->size = static_cast<uint32_t>(size + n);
            old->slack = static_cast<uint8_t>(old->slack - n);
            return old->items() + index;
        }
        Rep* r = make(std::max(size + n, old ? old->capacity() * 2 : size_t{0}), size + n);
        if (old) {
            std::memcpy(static_cast<void*>(r->items()), old->items(), index * sizeof(T));
            std::memcpy(static_cast<void*>(r->items() + index + n), old->items() + index, (size - index) * sizeof(T));
        }
        release(old);
        tagged_ = reinterpret_cast<uintptr_t>(r);
        return r->items() + index;
    }
    // The block's address, its low bit set when it reads reversed; settled
    // (made to read forwards) by const readers, hence mutable.
    mutable uintptr_t tagged_ = 0;
};

/** A path's segments or a container's first child, in one word: a path never
    has children and a group or compound path never has segments. A child is
    kept as its address with the second bit set, which no block of segments
    has (blocks and records are aligned to 8). */
class SegmentsOrChild {
  public:
    using Segments = SharedVector<AIPathSegment>;
    SegmentsOrChild() = default;
    SegmentsOrChild(const SegmentsOrChild& o) {
        if (o.holdsChild()) segments_.tagged_ = o.segments_.tagged_;
        else segments_ = o.segments_;
    }
    SegmentsOrChild(SegmentsOrChild&& o) noexcept : segments_(std::move(o.segments_)) {}
    SegmentsOrChild& operator=(const SegmentsOrChild& o) {
        SegmentsOrChild(o).swap(*this);
        return *this;
    }
    SegmentsOrChild& operator=(SegmentsOrChild&& o) noexcept {
        SegmentsOrChild(std::move(o)).swap(*this);
        return *this;
    }
    ~SegmentsOrChild() {
        if (holdsChild()) segments_.tagged_ = 0;
    }
    void swap(SegmentsOrChild& o) noexcept { segments_.swap(o.segments_); }

    /** A container's are empty. */
    const Segments& segments() const { return holdsChild() ? kNone : segments_; }
    /** A container with children has no segments to write: what is written
        to them goes to a scratch array, dropped at the next write. */
    Segments& segmentsForWrite() {
        if (!holdsChild()) return segments_;
        thread_local Segments scratch;
        scratch = Segments();
        return scratch;
    }
    ArtRecord* firstChild() const {
        return holdsChild() ? reinterpret_cast<ArtRecord*>(segments_.tagged_ & ~kChild) : nullptr;
    }
    /** Only containers take children (a path's segments would go). */
    void setFirstChild(ArtRecord* child) {
        if (!holdsChild()) segments_ = Segments();
        segments_.tagged_ = child ? reinterpret_cast<uintptr_t>(child) | kChild : 0;
    }
    /** The same segments, or the same first child. */
    bool sameAs(const SegmentsOrChild& o) const {
        if (holdsChild() || o.holdsChild()) return segments_.tagged_ == o.segments_.tagged_;
        return segments_.sameElements(o.segments_);
    }

  private:
    static constexpr uintptr_t kChild = 2;
    static inline const Segments kNone{};
    bool holdsChild() const { return (segments_.tagged_ & kChild) != 0; }
    Segments segments_;
};

/** An art record's style and, for the few records that have any, its tags
    and extra data, in one word: the style as `Shared` holds it, or, with the
    low bit set, a block of the record's own holding both. Reads and writes as
    the style does; a copy shares the style and copies the rest. */
class StyleAndMore {
  public:
    using Style = Shared<AIPathStyle>;
    StyleAndMore() = default;
    StyleAndMore(const StyleAndMore& o) {
        if (const Block* b = o.block()) setBlock(new Block(*b));
        else style_ = o.style_;
    }
    StyleAndMore(StyleAndMore&& o) noexcept : style_(std::move(o.style_)) {}
    StyleAndMore& operator=(const StyleAndMore& o) {
        StyleAndMore(o).swap(*this);
        return *this;
    }
    StyleAndMore& operator=(StyleAndMore&& o) noexcept {
        StyleAndMore(std::move(o)).swap(*this);
        return *this;
    }
    ~StyleAndMore() {
        if (Block* b = block()) {
            style_.rep_ = nullptr;
            delete b;
        }
    }
    void swap(StyleAndMore& o) noexcept { style_.swap(o.style_); }

    const Style& style() const { return block() ? block()->style : style_; }
    Style& style() { return block() ? block()->style : style_; }
    const AIPathStyle& get() const { return style().get(); }
    operator const AIPathStyle&() const { return get(); }  // NOLINT: reads as the value
    const AIPathStyle* operator->() const { return &get(); }
    const AIPathStyle& operator*() const { return get(); }
    AIPathStyle& edit() { return style().edit(); }
    StyleAndMore& operator=(const Style& v) {
        style() = v;
        return *this;
    }
    StyleAndMore& operator=(const AIPathStyle& v) {
        style() = v;
        return *this;
    }
    bool sharedWith(const StyleAndMore& o) const { return style().sharedWith(o.style()); }
    bool sharedWith(const Style& o) const { return style().sharedWith(o); }

    const ArtMore& more() const {
        static const ArtMore none{};
        return block() ? block()->more : none;
    }
    ArtMore& moreForWrite() {
        if (!block()) setBlock(new Block{std::move(style_), {}});
        return block()->more;
    }

  private:
    struct Block {
        Style style;
        ArtMore more;
    };
    static constexpr uintptr_t kBlock = 1;
    Block* block() const {
        const auto word = reinterpret_cast<uintptr_t>(style_.rep_);
        return word & kBlock ? reinterpret_cast<Block*>(word & ~kBlock) : nullptr;
    }
    // Into an empty word (the style, if any, moved into the block).
    void setBlock(Block* b) { style_.rep_ = reinterpret_cast<Style::Rep*>(reinterpret_cast<uintptr_t>(b) | kBlock); }
    Style style_;
};

// The small fields share one word (a record per path, many times over in a
// plot); what few records hold lives in the extra data. What the links can
// tell is not kept twice: a container's last child is its first child's
// `prior` link (a first child has no prior), and an art's layer is that of
// the root group at the top of its parents, which holds it in place of the
// `prior` it never has. The links are written by the document alone.
struct ArtData {
    bool alive : 1 = true;
    bool closed : 1 = false;
    bool guide : 1 = false;
    bool clipped : 1 = false;    // a group whose clipping paths cut its content
    bool layerRoot : 1 = false;  // a layer's root group
    int16_t type = kPathArt;
    int32_t attrs = 0;
    struct ArtRecord* parent = nullptr;  // null for a layer's root group
    // Children form a doubly linked list, top-down: the first child is the
    // topmost art, `next` is the sibling below, `prior()` the one above.
    struct ArtRecord* next = nullptr;
    // The one above; for a first child the last child; for a root its layer.
    union {
        struct ArtRecord* priorLink = nullptr;
        LayerRecord* rootLayer;
    };
    SegmentsOrChild body;  // segments shared with duplicates until written
    // The style, shared the same way, and the tags and extra data, which most
    // art has none of, in one word: a plot holds several records a path.
    StyleAndMore style;

    const SharedVector<AIPathSegment>& segments() const { return body.segments(); }
    SharedVector<AIPathSegment>& segmentsForWrite() { return body.segmentsForWrite(); }
    struct ArtRecord* firstChild() const {
        return body.firstChild();
    }
    inline struct ArtRecord* lastChild() const;
    inline struct ArtRecord* prior() const;
    /** Null for art outside every layer (detached, or a symbol's). */
    inline LayerRecord* layer() const;
    const ArtTags& tags() const { return style.more().tags; }
    ArtTags& tagsForWrite() { return style.moreForWrite().tags; }
    /** What text frames, images, symbol instances and foreign art hold (defaults
        for the paths and groups that make up most documents, which carry none). */
    const ArtExtra& extra() const { return style.more().extra; }
    ArtExtra& extraForWrite() { return style.moreForWrite().extra; }
    double opacity() const { return extra().opacity; }
    int32_t blendMode() const { return extra().blendMode; }
    bool isolated() const { return extra().isolated; }
    // Writing the value held makes no extra data (a file may spell out the defaults).
    void setOpacity(double v) {
        if (std::memcmp(&v, &extra().opacity, sizeof v) != 0) extraForWrite().opacity = v;
    }
    void setBlendMode(int32_t v) {
        if (v != blendMode()) extraForWrite().blendMode = v;
    }
    void setIsolated(bool v) {
        if (v != isolated()) extraForWrite().isolated = v;
    }
};
// Which records the undo step being recorded already holds is kept by the
// document, a bit per record, not in the records.
struct ArtRecord {
    ArtData d;
};
// A plot holds three records a path (the document's and two work copies).
static_assert(sizeof(void*) != 8 || sizeof(ArtRecord) <= 48, "an art record grew");

inline ArtRecord* ArtData::lastChild() const {
    const ArtRecord* first = firstChild();
    return first ? first->d.priorLink : nullptr;
}
inline ArtRecord* ArtData::prior() const {
    // A first child's link is the last child, which has no next.
    return !layerRoot && priorLink && priorLink->d.next ? priorLink : nullptr;
}
inline LayerRecord* ArtData::layer() const {
    const ArtData* top = this;
    while (top->parent) top = &top->parent->d;
    return top->layerRoot ? top->rootLayer : nullptr;
}

/** The children of `art`, top-down (first = topmost). */
std::vector<ArtRecord*> childrenOf(const ArtRecord* art);

// The C struct has no comparison of its own; layers compare by every channel.
inline bool operator==(const AIRGBColor& x, const AIRGBColor& y) {
    return x.red == y.red && x.green == y.green && x.blue == y.blue;
}

struct LayerData {
    bool alive = true;
    std::string title;
    AIRGBColor color{0x4f4f, 0x8080, 0xffff};
    bool visible = true, editable = true, printed = true, preview = true, isTemplate = false;
    ArtRecord* root = nullptr;
    bool operator==(const LayerData&) const = default;
};
struct LayerRecord {
    LayerData d;
};

struct SpotColor {
    std::string name;
    AICustomColor def{};
    bool alive = true;  // false once undo took back the command that made it
};

/** A spot colour as undo keeps it (names never change). */
struct SpotState {
    AICustomColor def{};
    bool alive = true;
    /** The definition's colour compared byte by byte, whichever member of the
        union it was written as. */
    bool operator==(const SpotState& o) const;
};

/** The document apart from its art: page, ruler units, colour model, layers and
    spot colours. Undo takes it and puts it back whole. Layers and spot colours
    are listed by record, in the order made (dead ones too), so that their
    records, the plug-ins' handles, stay and only their data goes back. The
    modified flag stays out: a command that only sets it changed nothing. */
struct DocumentHeader {
    double width = 0, height = 0;
    int16_t rulerUnits = 0, colorModel = 0;
    std::vector<LayerData> layers;
    std::vector<LayerRecord*> order;
    LayerRecord* current = nullptr;
    std::vector<SpotState> spots;
    bool operator==(const DocumentHeader&) const = default;
};

/** Everything undo restores. */
struct DocumentSnapshot {
    std::vector<ArtData> arts;
    DocumentHeader header;
    bool modified = false;
};

/** One command's undo step, recorded as the command changes the document: the
    state of each art record before its first change (records made during the
    step are simply dead after undo), and the header whole, as it was when the
    step began. */
struct UndoStep {
    size_t artCount = 0;  // records made before the step began (or went on from where undo left it)
    std::vector<std::pair<ArtRecord*, ArtData>> arts;
    DocumentHeader header;
    bool modified = false;
};

/** What an undone step took back, to bring it back again: each record the
    step had kept (and each made since it began) as it was before the undo,
    and the header. */
struct RedoStep {
    std::vector<std::pair<ArtRecord*, ArtData>> arts;
    DocumentHeader header;
};

class Document {
  public:
    Document(double widthPt, double heightPt);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Page and settings.
    double width = 595.0, height = 842.0;  // points; artwork v runs 0 (bottom) .. height
    int16_t rulerUnits = kPointsUnits;
    int16_t colorModel = kDocCMYKColor;
    std::string filePath;  // "" until opened from or saved to a file
    bool modified = false;

    // Layers, index 0 = topmost.
    const std::vector<LayerRecord*>& layers() const { return order_; }
    LayerRecord* currentLayer() const { return current_; }
    void setCurrentLayer(LayerRecord* layer) { current_ = layer; }
    /** A new layer placed at `index` of the order (0 = top). */
    LayerRecord* insertLayer(size_t index, const std::string& title);
    void deleteLayer(LayerRecord* layer);
    int layerIndex(const LayerRecord* layer) const;

    // Art.
    ArtRecord* newArt(int16_t type);  // detached; place it with placeArt
    /** Put detached art at `paintOrder` relative to `ref` (see AILayer.h). False when
        the placement is impossible (the art stays detached). */
    bool placeArt(ArtRecord* art, int16_t paintOrder, ArtRecord* ref);
    void detachArt(ArtRecord* art);
    void disposeArt(ArtRecord* art);                // art and children become dead, their data let go
    ArtRecord* duplicateArt(const ArtRecord* art);  // detached deep copy
    /** The style to store for `style`: the one stored last when it is equal,
        so that runs of arts given one style share a single value. */
    const Shared<AIPathStyle>& sharedStyle(const AIPathStyle& style);
    /** The handle check every suite makes: known and alive. */
    bool isLiveArt(const void* handle) const;
    bool isLiveLayer(const void* handle) const;
    bool isSpot(const void* handle) const;
    /** Every live art in tree order (layers top to bottom, children top to bottom). */
    std::vector<ArtRecord*> allArt() const;
    /** The art of allArt() inside one layer's root group, in that order. */
    std::vector<ArtRecord*> artOfLayer(const LayerRecord* layer) const;

    // Selection, derived as the drawing host does: a path carries its own bit;
    // a group or compound path is selected when any child is and fully
    // selected when every selectable child is. Nothing under a hidden or
    // locked art or layer can be selected.
    bool isSelected(const ArtRecord* art) const;
    bool isFullySelected(const ArtRecord* art) const;
    /** False when the art or anything above it (art or layer) is hidden or locked. */
    bool isSelectable(const ArtRecord* art) const;
    /** Select the art and everything selectable inside it, or deselect it whole. */
    void setSelected(ArtRecord* art, bool selected);
    /** Changes whenever the set of selected art may have changed. */
    uint64_t selectionEpoch() const { return selectionEpoch_; }
    void selectionChanged() {
        ++selectionEpoch_;
        noteChange();
    }
    /** The art of allArt() whose own selection bit is set, in that order. */
    std::vector<ArtRecord*> artWithSelectionBit() const;
    /** The art of allArt() that isSelected(), in that order. */
    std::vector<ArtRecord*> selectedArt() const;
    /** Tell the document of a selection bit written past setSelected (the
        model's own writers and a new document need no telling). */
    void noteSelectionBit(ArtRecord* art) {
        if (!(art->d.attrs & (kArtSelected | kArtFullySelected))) return;
        bitHolders_.push_back(art);
        if (bitHolders_.size() > 2 * compactedHolders_ + 64) compactBitHolders();
    }

    // Spot colours (removed only by undo).
    SpotColor* addSpot(const std::string& name, const AICustomColor& def);
    SpotColor* findSpot(const std::string& name) const;
    /** The live spot colours in the order they were made. */
    std::vector<SpotColor*> spots() const;

    // Definitions and symbols (read from the file, never removed).
    std::vector<std::unique_ptr<DefRecord>> defs;
    DefRecord* findDef(const std::string& id) const;
    bool isDef(const void* handle) const;
    std::vector<std::unique_ptr<SymbolDef>> symbols;
    bool isSymbol(const void* handle) const;

    /** Moves with every change of what the document shows: each write of an
        art record, a layer, the page or a spot colour, each change of the
        selection, undo and redo. While it stays, the document is the same, so
        a window may keep the picture it drew. Never counts back on its own. */
    uint64_t changeCount() const { return changeCount_; }
    void noteChange() { changeCount_ = ++changes_; }
    /** The document is again exactly what it was when changeCount() read
        `earlier` (a command that changed nothing, the selection included): it
        reads so again. Later changes still take numbers never read before. */
    void settleChangeCount(uint64_t earlier) { changeCount_ = earlier; }

    // Undo. A whole copy of the document:
    DocumentSnapshot snapshot() const;
    void restore(const DocumentSnapshot& s);
    // Or recorded as it changes: every write to an existing art record goes
    // through willChange first, which copies the record once per step.
    /** Start `step` at the document as it is now and record into it. */
    void beginUndoStep(UndoStep& step);
    /** Record into `step` (begun earlier on this document), or nothing when null. */
    void recordUndoInto(UndoStep* step);
    UndoStep* recordingStep() const { return recording_; }
    void willChange(ArtRecord* art) {
        noteChange();
        if (recording_) keepForUndo(art);
    }
    /** False when the document is as it was when `step` began: every record
        the step kept holds what it held then (the selection aside), records
        made since are dead, the header is the same. */
    bool changedSince(const UndoStep& step) const;
    /** Whether a record the step kept is selected otherwise than when it was
        kept (with changedSince false: whether the selection changed). */
    bool selectionChangedSince(const UndoStep& step) const;
    /** Take the document back to where `step` began; the step goes on from there. */
    void undoTo(UndoStep& step);
    /** Take the document back to where a finished `step` began, leaving the
        step as it is (it is taken back again after a redo); `redo` gets what
        brings the document forward again. Records nothing. */
    void takeBack(const UndoStep& step, RedoStep& redo);
    /** Bring back what `takeBack` took back. Records nothing. */
    void bringBack(const RedoStep& redo);
    /** How many art records undo steps have copied (for tests and measuring). */
    size_t undoCopies() const { return undoCopies_; }

  private:
    DocumentHeader header() const;
    /** Put back a header taken from this document: layers and spot colours made
        since are dead. */
    void restoreHeader(const DocumentHeader& h);
    /** Keeps the record's state in the step being recorded, once, unless the
        step made it (undo kills those). */
    void keepForUndo(ArtRecord* art);
    UndoStep* recording_ = nullptr;
    // A bit per record made before recording_ began: its step holds the record.
    std::vector<uint64_t> keptBits_;
    uint64_t changes_ = 0;      // changes made, ever
    uint64_t changeCount_ = 0;  // what changeCount() reads
    size_t undoCopies_ = 0;
    void collect(ArtRecord* art, std::vector<ArtRecord*>& out) const;
    /** Room for one more record, which the caller constructs there and then
        counts with recordMade() (a copy that throws leaves no half record). */
    void* recordRoom();
    void recordMade();
    // Art records live in blocks that are never freed before the document, so
    // a handle check searches a few address ranges instead of hashing every
    // handle on every call. Blocks double up to kMaxArtBlock records and stay
    // at that size, so the room made but not yet used stays under one block.
    static constexpr size_t kMaxArtBlock = 4096;
    struct ArtBlock {
        ArtRecord* first = nullptr;
        size_t used = 0, capacity = 0;
        size_t firstIndex = 0;  // the place of its first record in the order made
    };
    /** The art block holding `handle` at a record's place, or null. */
    const ArtBlock* blockOf(const void* handle) const;
    /** The place of a record of this document in the order made. */
    size_t recordIndex(const ArtRecord* art) const;
    /** keptBits_ made again for `recording_`: cleared, then a bit for each record it holds. */
    void markKept();
    std::vector<ArtBlock> artBlocks_;  // in the order made, so also every record in the order made
    std::vector<size_t> blockOrder_;   // indexes of artBlocks_, by address
    // The two full blocks of the handles checked last, newest first: a plot's
    // calls alternate between an art and its copy, each in its own block. A
    // block is full before the next is made and never grows after, so its
    // extent stays right; the newest block, which grows, is checked apart.
    struct SeenBlock {
        std::uintptr_t first = 0, bytes = 0;
        size_t block = 0;  // its index in artBlocks_
    };
    mutable SeenBlock seen_[2];
    size_t artCount_ = 0;  // records made
    /** Call f(record) for every record made, from the `first`-th made on, in that order. */
    template <class F>
    void forEachRecordFrom(size_t first, F f) const {
        for (const ArtBlock& b : artBlocks_) {
            if (first >= b.used) {
                first -= b.used;
                continue;
            }
            for (size_t i = first; i < b.used; ++i) f(b.first + i);
            first = 0;
        }
    }
    std::vector<std::unique_ptr<LayerRecord>> layerPool_;
    std::unordered_set<const void*> layerSet_;
    std::vector<LayerRecord*> order_;
    LayerRecord* current_ = nullptr;
    std::vector<std::unique_ptr<SpotColor>> spots_;
    uint64_t selectionEpoch_ = 0;
    // The selection lists come from the records that carry a selection bit
    // of their own, kept aside so that a command that selects a few art among
    // many does not walk the document for every list. The list may hold a
    // record twice, or one whose bit has gone or that died since (readers
    // look at each), and never lacks one; after a write of whole records
    // (undo, redo, a snapshot) and in a new document it is unknown and made
    // again from every record.
    mutable std::vector<ArtRecord*> bitHolders_;
    mutable size_t compactedHolders_ = 0;
    mutable bool bitHoldersKnown_ = false;
    void forgetBitHolders() {
        bitHolders_.clear();
        compactedHolders_ = 0;
        bitHoldersKnown_ = false;
    }
    void compactBitHolders() const;
    const std::vector<ArtRecord*>& bitHolders() const;
    /** setSelected(top, false) of a group: both bits off every record of the branch. */
    void deselectBranch(ArtRecord* top);
    /** Those of `wanted` in the tree, in tree order, by a walk that enters
        only the branches holding one; with their groups too when `withGroups`. */
    std::vector<ArtRecord*> inTreeOrder(const std::vector<ArtRecord*>& wanted, bool withGroups) const;
    Shared<AIPathStyle> lastStyle_;
};

/** Read an SVG file into a new document; null and `error` (naming the file and
    the reason) on failure. */
std::unique_ptr<Document> readSvgDocument(const std::string& file, std::string& error);
/** Write a document as SVG text. */
std::string writeSvgDocument(const Document& doc);

/** The namespace of host data that SVG has no place for. */
inline constexpr const char* kArtHostNamespace = "urn:trevani:arthost:1";

}  // namespace arthost
