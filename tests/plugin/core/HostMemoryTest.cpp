// Growable arrays in host memory.
#include "core/HostMemory.h"

#include "core/HostSuites.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A basic suite whose blocks are plain heap memory.
SPErr Realloc(void* block, size_t size, void** out) {
    *out = std::realloc(block, size);
    return *out ? kNoErr : kSPOutOfMemoryError;
}
SPErr Free(void* block) {
    std::free(block);
    return kNoErr;
}
// Filled by position: Free and Realloc take the last two slots. The first four are null, so code
// under test that called one of them would crash.
const SPBasicSuite kHeapBasic = {nullptr, nullptr, nullptr, nullptr, Free, Realloc};

class HostMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = sSPBasic;
        sSPBasic = &kHeapBasic;
    }
    void TearDown() override {
        // The block came from the heap suite, so it must be released before the old suite is put
        // back.
        MyDisposePtr(block_);
        sSPBasic = saved_;
    }
    void* block_ = nullptr;
    const SPBasicSuite* saved_ = nullptr;
};

TEST_F(HostMemoryTest, GrowsByFiveRecordsAtATime) {
    // Five records of 640 bytes make 3200. Index 4 already brings 6400 and index 9 brings 9600, so
    // growth comes one record before the space is full.
    struct Step {
        int32_t index;
        size_t size;
    } steps[] = {{0, 3200}, {3, 3200}, {4, 6400}, {5, 6400}, {9, 9600}};
    std::vector<char> record(640);
    for (const Step& s : steps) {
        std::memset(record.data(), 'a' + s.index, record.size());
        ASSERT_EQ(SetMemory(record.data(), &block_, record.size(), s.index), 0) << s.index;
        EXPECT_EQ(GetMemorySize(block_), s.size) << s.index;
    }
    // Reads the last byte of each record, at 4 * 640 + 639 = 3199 for index 4, to show that
    // records survive later growth.
    for (int32_t i : {0, 3, 4, 5, 9}) EXPECT_EQ(static_cast<char*>(block_)[i * 640 + 639], 'a' + i) << i;
}

TEST_F(HostMemoryTest, FarIndexStillFits) {
    int32_t value = 42;
    ASSERT_EQ(SetMemory(&value, &block_, sizeof value, 100), 0);
    EXPECT_GT(GetMemorySize(block_), 100 * sizeof value);
    EXPECT_EQ(static_cast<int32_t*>(block_)[100], 42);
    // The skipped records must read as zero.
    EXPECT_EQ(static_cast<int32_t*>(block_)[99], 0);
}

TEST_F(HostMemoryTest, BadArgumentsAreAnError) {
    int32_t value = 1;
    EXPECT_NE(SetMemory(&value, &block_, sizeof value, -1), 0);
    EXPECT_NE(SetMemory(nullptr, &block_, sizeof value, 0), 0);
    // Refused calls must not allocate.
    EXPECT_EQ(block_, nullptr);
}

}  // namespace
