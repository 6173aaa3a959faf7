// The values art records share with their copies until one writes: a path's
// segment array (its writes checked against a plain vector doing the same on
// generated edits) and a style.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ArtHostDocument.h"

namespace {

using Segments = arthost::SharedVector<AIPathSegment>;

AIPathSegment Seg(double x) {
    return AIPathSegment{{x, -x}, {x + 1, x}, {x - 1, x}, static_cast<uint8_t>(static_cast<int>(x) & 1)};
}

void ExpectSame(const Segments& s, const std::vector<AIPathSegment>& ref) {
    ASSERT_EQ(s.size(), ref.size());
    EXPECT_EQ(s.empty(), ref.empty());
    for (size_t i = 0; i < ref.size(); ++i) {
        ASSERT_EQ(s[i].p.h, ref[i].p.h) << i;
        ASSERT_EQ(s[i].in.h, ref[i].in.h) << i;
        ASSERT_EQ(s[i].corner, ref[i].corner) << i;
    }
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
        switch (next(6)) {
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
        }
        ExpectSame(s, ref);
        ExpectSame(copy, copyRef);
        if (ref.size() > 40) {  // whole assignments, which start a value of its own
            ref.resize(next(8));
            s = ref;
        }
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

}  // namespace
