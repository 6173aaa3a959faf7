// The values art records share with their copies until one writes: a path's
// segment array (its writes checked against a plain vector doing the same on
// generated edits) and a style, and the one-word holders of a record that
// carry them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ArtHostDocument.h"

namespace {

using Segments = arthost::SharedVector<AIPathSegment>;

AIPathSegment Seg(double x) {
    return AIPathSegment{{x, -x}, {x + 1, x}, {x - 1, x}, static_cast<uint8_t>(static_cast<int>(x) & 1)};
}

void ExpectSegment(const AIPathSegment& got, const AIPathSegment& want, size_t i) {
    ASSERT_EQ(got.p.h, want.p.h) << i;
    ASSERT_EQ(got.in.h, want.in.h) << i;
    ASSERT_EQ(got.out.h, want.out.h) << i;
    ASSERT_EQ(got.corner, want.corner) << i;
}

// Read through copyOut, which leaves a reversed array reading its shared block.
void ExpectSame(const Segments& s, const std::vector<AIPathSegment>& ref) {
    ASSERT_EQ(s.size(), ref.size());
    EXPECT_EQ(s.empty(), ref.empty());
    std::vector<AIPathSegment> got(s.size());
    s.copyOut(0, got.size(), got.data());
    for (size_t i = 0; i < ref.size(); ++i) ExpectSegment(got[i], ref[i], i);
}

// As a closed path is reversed: the first stays, the others turn round, each
// with its handles swapped.
void ReverseClosed(std::vector<AIPathSegment>& v) {
    if (v.empty()) return;
    std::reverse(v.begin() + 1, v.end());
    for (AIPathSegment& x : v) std::swap(x.in, x.out);
}

TEST(SharedSegments, EditsDoWhatAVectorDoes) {
    Segments s;
    std::vector<AIPathSegment> ref;
    Segments copy;  // taken now and then, so that some writes find the array shared
    std::vector<AIPathSegment> copyRef;
    uint64_t x = 88172645463325252ull;
    auto next = [&x](uint64_t n) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return n ? x % n : 0;
    };
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const double v = static_cast<double>(step);
        switch (next(9)) {
            case 0:
                s.edit().push_back(Seg(v));
                ref.push_back(Seg(v));
                break;
            case 1: {
                const size_t at = next(ref.size() + 1), n = next(5);
                std::vector<AIPathSegment> in;
                for (size_t i = 0; i < n; ++i) in.push_back(Seg(v + 0.25 * static_cast<double>(i)));
                auto e = s.edit();
                e.insert(e.begin() + at, in.data(), in.data() + n);
                ref.insert(ref.begin() + static_cast<std::ptrdiff_t>(at), in.begin(), in.end());
                break;
            }
            case 2: {
                // Elements of the array itself put back into it.
                const size_t from = next(ref.size() + 1), n = next(ref.size() - from + 1), at = next(ref.size() + 1);
                auto e = s.edit();
                e.insert(e.begin() + at, e.begin() + from, e.begin() + from + n);
                const std::vector<AIPathSegment> in(ref.begin() + static_cast<std::ptrdiff_t>(from),
                                                    ref.begin() + static_cast<std::ptrdiff_t>(from + n));
                ref.insert(ref.begin() + static_cast<std::ptrdiff_t>(at), in.begin(), in.end());
                break;
            }
            case 3: {
                const size_t from = next(ref.size() + 1), n = next(ref.size() - from + 1);
                auto e = s.edit();
                e.erase(e.begin() + from, e.begin() + from + n);
                ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(from),
                          ref.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            case 4:
                if (!ref.empty()) {
                    const size_t at = next(ref.size());
                    s.edit()[at] = Seg(-v);
                    ref[at] = Seg(-v);
                }
                break;
            case 5:
                copy = s;
                copyRef = ref;
                break;
            case 6:
                s.reverseClosed();
                ReverseClosed(ref);
                break;
            case 7: {
                // The reading that gives a reversed array its own elements.
                ASSERT_EQ(s.size(), ref.size());
                for (size_t i = 0; i < ref.size(); ++i) ExpectSegment(s[i], ref[i], i);
                EXPECT_FALSE(s.readsReversed());
                break;
            }
            case 8:
                if (!ref.empty()) {
                    const size_t from = next(ref.size()), n = next(ref.size() - from + 1);
                    std::vector<AIPathSegment> got(n);
                    s.copyOut(from, n, got.data());
                    for (size_t i = 0; i < n; ++i) ExpectSegment(got[i], ref[from + i], from + i);
                    std::vector<AIPathSegment> turned = ref;
                    ReverseClosed(turned);
                    EXPECT_EQ(s.isClosedReversal(turned.data(), turned.size()), ref.size() >= 2);
                    EXPECT_FALSE(s.isClosedReversal(ref.data(), ref.size()));  // handles swapped at least
                }
                break;
        }
        ExpectSame(s, ref);
        ExpectSame(copy, copyRef);
        if (ref.size() > 40) {  // whole assignments, which start a value of its own
            ref.resize(next(8));
            s = ref;
        }
    }
}

// The block's counts lie in the bytes after the kept box's flags: writing
// the box, whole or flag by flag, on a block two copies share leaves its
// elements, their number and the sharing as they were.
TEST(SharedSegments, WritingTheKeptBoxLeavesTheBlocksCounts) {
    Segments a = std::vector<AIPathSegment>{Seg(1), Seg(2), Seg(3), Seg(4), Seg(5)};
    Segments b = a;
    for (const bool backwards : {false, true}) {
        a.keptBox() = {{-1, 8, 7, -2}, true, true, backwards};
        b.keptBox().backwards = !backwards;
        ASSERT_EQ(a.size(), 5u);
        ASSERT_TRUE(a.isShared());
        ASSERT_TRUE(b.sharedWith(a));
        EXPECT_EQ(a.keptBox().r.right, 7);
        EXPECT_EQ(a.keptBox().backwards, !backwards);
    }
    // The copy that writes gets its own block; the other is alone with its box.
    b.edit()[4] = Seg(9);
    EXPECT_FALSE(a.isShared());
    EXPECT_TRUE(a.keptBox().valid);
    EXPECT_EQ(a.size(), 5u);
    EXPECT_EQ(a[4].p.h, 5);
    EXPECT_EQ(b[4].p.h, 9);
}

// Large insertions and erasures leave more room beyond the size than the
// block tells (it tells at most a byte's worth): what it does not tell is
// never written to, and what it tells is used before a new block is made.
TEST(SharedSegments, RoomBeyondWhatTheBlockTellsIsNeverOverrun) {
    struct Step {
        const char* name;
        int insertAt;  // -1: at the end
        size_t insert, eraseFirst, erase;
    };
    const Step steps[] = {
        {"a thousand into nothing", -1, 1000, 0, 0}, {"most erased", -1, 0, 50, 900},
        {"room told, then more", 10, 400, 0, 0},     {"one by one past it", -1, 1, 0, 0},
        {"all but one erased", -1, 0, 1, 1199},      {"three hundred at the head", 0, 300, 0, 0},
    };
    Segments s;
    std::vector<AIPathSegment> ref;
    double v = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const size_t times = std::string(step.name) == "one by one past it" ? 700 : 1;
        for (size_t t = 0; t < times; ++t) {
            std::vector<AIPathSegment> in;
            for (size_t i = 0; i < step.insert; ++i) in.push_back(Seg(v += 1));
            const size_t at = step.insertAt < 0 ? ref.size() : static_cast<size_t>(step.insertAt);
            auto e = s.edit();
            e.insert(e.begin() + at, in.data(), in.data() + in.size());
            ref.insert(ref.begin() + static_cast<std::ptrdiff_t>(at), in.begin(), in.end());
            if (step.erase) {
                e.erase(e.begin() + step.eraseFirst, e.begin() + step.eraseFirst + step.erase);
                ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(step.eraseFirst),
                          ref.begin() + static_cast<std::ptrdiff_t>(step.eraseFirst + step.erase));
            }
        }
        ExpectSame(s, ref);
        // A copy taken now shares the block and reads the same.
        const Segments copy = s;
        EXPECT_TRUE(copy.sharedWith(s));
        ExpectSame(copy, ref);
    }
}

// A block counts its copies in 16 bits: a copy past the most it counts gets
// a block of its own with the same elements, way round and box, and every
// copy goes on reading and writing as a value of its own.
TEST(SharedSegments, CopiesPastTheMostABlockCountsAreValuesOfTheirOwn) {
    const std::vector<AIPathSegment> forward = {Seg(1), Seg(2), Seg(3), Seg(4)};
    std::vector<AIPathSegment> backward = forward;
    ReverseClosed(backward);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        Segments a = forward;
        if (reversed) a.reverseClosed();
        a.keptBox() = {{-1, 8, 7, -2}, true, true, reversed};
        const std::vector<AIPathSegment>& reads = reversed ? backward : forward;
        std::vector<Segments> copies;
        copies.reserve(70000);
        for (int i = 0; i < 70000; ++i) copies.push_back(i % 2 ? copies.back() : a);
        EXPECT_TRUE(copies.front().sharedWith(a));
        EXPECT_FALSE(copies.back().sharesBlockWith(a));
        EXPECT_TRUE(copies.back().sharedWith(copies[copies.size() - 2]));  // a new block shares again
        for (const Segments* c : {&copies.front(), &copies[65534], &copies[65535], &copies.back()}) {
            ExpectSame(*c, reads);
            EXPECT_EQ(c->readsReversed(), reversed);
            EXPECT_TRUE(c->keptBox().valid && c->keptBox().closed);
            EXPECT_EQ(c->keptBox().backwards, reversed);
            EXPECT_EQ(c->keptBox().r.right, 7);
        }
        copies.back().edit()[0] = Seg(9);
        copies.front().edit()[1] = Seg(8);
        EXPECT_EQ(copies.back()[0].p.h, 9);
        EXPECT_EQ(copies.front()[1].p.h, 8);
        ExpectSame(copies[copies.size() - 2], reads);
        ExpectSame(a, reads);
        // Every copy gone, the first block is a's alone again: its count came
        // back down as it went up.
        copies.clear();
        EXPECT_FALSE(a.isShared());
        ExpectSame(a, reads);
    }
}

TEST(SharedSegments, ACopySharesTheElementsAndTheirBoxUntilOneWrites) {
    Segments a = std::vector<AIPathSegment>{Seg(1), Seg(2), Seg(3)};
    a.keptBox() = {{0, 9, 9, 0}, true, true};
    Segments b = a;
    ASSERT_TRUE(b.sharedWith(a));
    EXPECT_TRUE(b.keptBox().valid);  // a copy keeps the box of the elements it shares
    b.edit()[0] = Seg(7);
    EXPECT_FALSE(b.sharedWith(a));
    EXPECT_FALSE(b.keptBox().valid);  // a write drops its own box
    EXPECT_TRUE(a.keptBox().valid);   // and leaves the other's
    EXPECT_EQ(a[0].p.h, 1);
    EXPECT_EQ(b[0].p.h, 7);
    // A moved-from array is empty; assigning nothing leaves nothing.
    Segments c = std::move(b);
    EXPECT_EQ(c.size(), 3u);
    EXPECT_TRUE(b.empty());  // NOLINT: moved from on purpose
    c = std::vector<AIPathSegment>{};
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.begin(), c.end());
    EXPECT_FALSE(c.sharedWith(b));
    // Writes to an array shared three ways leave the two others alone.
    Segments d = a, e = a;
    auto w = d.edit();
    w.erase(w.begin(), w.begin() + 1);
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_TRUE(e.sharedWith(a));
}

// A reversed copy reads the block it shares backwards, its box kept apart
// from the other way round's; the first write or plain read gives it elements
// of its own in that order, and leaves the original as it was.
TEST(SharedSegments, AReversedCopySharesTheBlockUntilItIsWrittenOrReadWhole) {
    const std::vector<AIPathSegment> forward = {Seg(1), Seg(2), Seg(3), Seg(4)};
    for (const char* how : {"written", "read whole", "written alone", "read whole alone"}) {
        SCOPED_TRACE(how);
        std::vector<AIPathSegment> backward = forward;
        ReverseClosed(backward);
        const bool alone = std::string(how).find("alone") != std::string::npos;
        const bool write = std::string(how).rfind("written", 0) == 0;
        Segments a = forward;
        a.keptBox() = {{0, 9, 9, 0}, true, true};
        Segments b = a;
        b.reverseClosed();
        EXPECT_TRUE(b.sharesBlockWith(a));
        EXPECT_FALSE(b.sharedWith(a));  // not the same elements
        EXPECT_TRUE(b.readsReversed());
        EXPECT_FALSE(b.sameElements(a));
        EXPECT_TRUE(b.sameElements(Segments(backward)));
        EXPECT_FALSE(b.keptBox().backwards);  // the box is still the forward reading's
        ExpectSame(b, backward);
        ExpectSame(a, forward);
        EXPECT_EQ(static_cast<std::vector<AIPathSegment>>(b).size(), backward.size());
        if (alone) a = Segments();
        if (write) {
            b.edit()[3] = Seg(9);
            backward[3] = Seg(9);
        } else {
            ASSERT_EQ(b.data()[1].p.h, backward[1].p.h);
        }
        EXPECT_FALSE(b.readsReversed());
        EXPECT_FALSE(b.sharesBlockWith(a));
        ExpectSame(b, backward);
        if (!alone) ExpectSame(a, forward);
        // Read whole alone, the block turned round in place and its box with it.
        if (alone && !write) {
            EXPECT_TRUE(b.keptBox().valid && b.keptBox().backwards);
        }
    }
}

TEST(SharedStyle, CopiesShareTheValueUntilOneWritesAndUnsetReadsAsTheDefault) {
    AIPathStyle wide{};
    wide.stroke.width = 4;
    arthost::Shared<AIPathStyle> a = wide;
    arthost::Shared<AIPathStyle> b = a, c = a;
    ASSERT_TRUE(b.sharedWith(a));
    b.edit().stroke.width = 9;
    EXPECT_FALSE(b.sharedWith(a));
    EXPECT_TRUE(c.sharedWith(a));
    EXPECT_EQ(a->stroke.width, 4);
    EXPECT_EQ(c->stroke.width, 4);
    EXPECT_EQ(b->stroke.width, 9);
    c = b;  // c lets go of the first value, which a still holds
    EXPECT_EQ(a->stroke.width, 4);
    EXPECT_EQ(c->stroke.width, 9);
    a = *c;  // a value of its own, equal to c's
    EXPECT_FALSE(a.sharedWith(c));
    EXPECT_EQ(a->stroke.width, 9);
    arthost::Shared<AIPathStyle> moved = std::move(a);
    EXPECT_EQ(moved->stroke.width, 9);
    EXPECT_EQ(a->stroke.width, 0);  // NOLINT: moved from on purpose; unset reads as the default
    EXPECT_FALSE(a.sharedWith(arthost::Shared<AIPathStyle>()));
    a.edit().stroke.width = 2;
    EXPECT_EQ(a->stroke.width, 2);
    EXPECT_EQ(moved->stroke.width, 9);
}

// The style and a record's own tags share one word: tags written later keep
// the style shared, a copy shares the style but writes its tags apart, and
// both outlive the copies they came from.
TEST(StyleAndMore, TagsJoinAndLeaveWithoutTheStyleLettingGo) {
    AIPathStyle wide{};
    wide.stroke.width = 4;
    const arthost::Shared<AIPathStyle> shared = wide;
    arthost::StyleAndMore a;
    a = shared;
    a.moreForWrite().tags["kind"] = "cut";
    EXPECT_TRUE(a.sharedWith(shared)) << "writing tags keeps the shared style";
    EXPECT_EQ(a->stroke.width, 4);
    auto b = std::make_unique<arthost::StyleAndMore>(a);
    EXPECT_TRUE(b->sharedWith(a));
    EXPECT_EQ(b->more().tags.at("kind"), "cut");
    b->moreForWrite().tags["kind"] = "print";
    b->edit().stroke.width = 9;
    EXPECT_EQ(a.more().tags.at("kind"), "cut");
    EXPECT_EQ(a->stroke.width, 4);
    EXPECT_TRUE(a.sharedWith(shared));
    arthost::StyleAndMore c = std::move(*b);
    b.reset();
    EXPECT_EQ(c.more().tags.at("kind"), "print");
    EXPECT_EQ(c->stroke.width, 9);
    c = a;
    EXPECT_EQ(c.more().tags.at("kind"), "cut");
    c = arthost::StyleAndMore();
    EXPECT_TRUE(c.more().tags.empty());
    EXPECT_EQ(c->stroke.width, 0);
    EXPECT_TRUE(arthost::StyleAndMore().more().tags.empty());
}

// A container's first child and a path's segments share one word: each reads
// as nothing on the other kind, copies keep what they hold, and a child given
// to an empty word leaves no segments behind.
TEST(SegmentsOrChild, EachKindReadsAsNothingOnTheOther) {
    arthost::SegmentsOrChild path;
    path.segmentsForWrite() = std::vector<AIPathSegment>{Seg(1), Seg(2)};
    EXPECT_EQ(path.firstChild(), nullptr);
    arthost::SegmentsOrChild copy = path;
    EXPECT_TRUE(copy.segments().sharedWith(path.segments()));
    EXPECT_TRUE(copy.sameAs(path));

    arthost::ArtRecord child;
    arthost::SegmentsOrChild group;
    group.setFirstChild(&child);
    EXPECT_EQ(group.firstChild(), &child);
    EXPECT_TRUE(group.segments().empty());
    EXPECT_FALSE(group.sameAs(path));
    // A write to a container's segments reaches none of its links.
    group.segmentsForWrite() = std::vector<AIPathSegment>{Seg(3)};
    EXPECT_EQ(group.firstChild(), &child);
    EXPECT_TRUE(group.segments().empty());
    arthost::SegmentsOrChild other = group;
    EXPECT_EQ(other.firstChild(), &child);
    EXPECT_TRUE(other.sameAs(group));
    other.setFirstChild(nullptr);
    EXPECT_EQ(other.firstChild(), nullptr);
    EXPECT_TRUE(other.segments().empty());
    ExpectSame(copy.segments(), {Seg(1), Seg(2)});
    path = group;
    EXPECT_EQ(path.firstChild(), &child);
    ExpectSame(copy.segments(), {Seg(1), Seg(2)});
}

}  // namespace
