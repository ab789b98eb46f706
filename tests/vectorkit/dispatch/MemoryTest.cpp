/*
 * Checks the kit's aligned allocation by putting a recording allocator into vkAllocatorTable. The
 * fixture saves the table, installs the recorder with empty logs and puts the saved table back
 * after the test. A request passes from vkAlloc or vkMemAlloc to the recorder with its overhead
 * added, and a release must come back with the address the recorder handed out, not the aligned
 * one the caller held.
 */
#include "vectorkit/dispatch/vkMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

/// Records what the kit asks of its allocator; `refuse` makes every allocation fail.
struct RecordingAllocator {
    // Static because the table holds plain function pointers, which carry no object. The lists
    // therefore outlive a test, and SetUp has to empty them.
    static inline std::vector<size_t> requests;
    static inline std::vector<void*> handedOut;
    static inline std::vector<void*> released;
    static inline bool refuse = false;

    static void* Allocate(size_t size) {
        requests.push_back(size);
        void* block = refuse ? nullptr : std::malloc(size);
        // A refused request appears in requests but not here, so the first entry of handedOut is a
        // real block.
        if (block != nullptr)
            handedOut.push_back(block);
        return block;
    }
    static void Release(void* block) {
        released.push_back(block);
        std::free(block);
    }
};

class KitMemory : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = vkAllocatorTable;
        vkAllocatorTable.allocate = &RecordingAllocator::Allocate;
        vkAllocatorTable.release = &RecordingAllocator::Release;
        RecordingAllocator::requests.clear();
        RecordingAllocator::handedOut.clear();
        RecordingAllocator::released.clear();
        RecordingAllocator::refuse = false;
    }
    void TearDown() override { vkAllocatorTable = saved_; }

private:
    VkAllocatorTable saved_{};
};

TEST_F(KitMemory, BlocksAreAlignedTo32AndReleaseTheAllocatorsAddress) {
    // The sizes lie on both sides of the 32-byte alignment and include the smallest one.
    for (const int32_t size : {1, 2, 3, 4, 31, 32, 33, 1000, 65536}) {
        RecordingAllocator::handedOut.clear();
        RecordingAllocator::released.clear();
        auto* block = static_cast<unsigned char*>(vkAlloc(size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u) << size;
        auto* raw = static_cast<unsigned char*>(RecordingAllocator::handedOut.at(0));
        // At least a pointer's room must lie between the start of the raw block and the aligned
        // one, and the next check keeps the aligned block's end inside the bytes that were
        // requested.
        EXPECT_GE(block - raw, static_cast<ptrdiff_t>(sizeof(void*))) << size;
        EXPECT_LE(block + size, raw + size + vkAllocOverhead) << size;
        // Writing the first and last byte lets a memory checker catch a block that is too short;
        // for size 1 both are the same byte.
        block[0] = 1;
        block[size - 1] = 2;
        vkFree(block);
        ASSERT_EQ(RecordingAllocator::released.size(), 1u);
        EXPECT_EQ(RecordingAllocator::released[0], raw);
    }
    // The loop clears the other two lists but not this one, so its last entry belongs to size
    // 65536.
    EXPECT_EQ(RecordingAllocator::requests.back(), 65536 + vkAllocOverhead);
}

TEST_F(KitMemory, EmptyNegativeAndRefusedSizesGiveNull) {
    EXPECT_EQ(vkAlloc(0), nullptr);
    EXPECT_EQ(vkAlloc(-1), nullptr);
    EXPECT_EQ(vkAlloc(std::numeric_limits<int32_t>::min()), nullptr);
    EXPECT_EQ(vkMemAlloc(0), nullptr);
    EXPECT_EQ(vkMemAlloc(-5), nullptr);
    // Sizes of zero or less must be turned away before the allocator is asked.
    EXPECT_TRUE(RecordingAllocator::requests.empty());
    RecordingAllocator::refuse = true;
    EXPECT_EQ(vkAlloc(64), nullptr);
    EXPECT_EQ(vkMemAlloc(64), nullptr);
    vkFree(nullptr);
    vkMemFree(nullptr);
    // Releasing null must not reach the allocator either.
    EXPECT_TRUE(RecordingAllocator::released.empty());
}

TEST_F(KitMemory, LargestSizeAsksForItsOverheadWithoutWrapping) {
    // In 32-bit signed arithmetic size + 36 wraps to a negative size; in size_t it is exact.
    RecordingAllocator::refuse = true;
    EXPECT_EQ(vkAlloc(std::numeric_limits<int32_t>::max()), nullptr);
    ASSERT_EQ(RecordingAllocator::requests.size(), 1u);
    EXPECT_EQ(RecordingAllocator::requests[0],
              static_cast<size_t>(std::numeric_limits<int32_t>::max()) + vkAllocOverhead);
}

TEST_F(KitMemory, KitBlocksComeFromTheAlignedAllocation) {
    void* block = vkMemAlloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
    EXPECT_EQ(RecordingAllocator::requests.at(0), 100 + vkAllocOverhead);
    vkMemFree(block);
    EXPECT_EQ(RecordingAllocator::released.size(), 1u);
}

} // namespace
