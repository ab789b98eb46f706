/*
 * Checks how a cache size is worked out from CPUID, using processors described in memory instead
 * of the machine at hand. A test fills a map from leaf and subleaf to registers, and the measuring
 * functions read it through the VkCpuidSource interface. Leaf 4 records give the size when the
 * highest leaf reaches 4; below that, the descriptor bytes of leaf 2 are looked up in a table. The
 * last test asks the processor it runs on, so it compares answers with each other instead of
 * expecting a fixed size.
 */
#include "vectorkit/dispatch/vkCacheSize.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

/// A processor described by its CPUID answers.
class DescribedCpu final : public VkCpuidSource {
public:
    bool cpuid = true;
    bool intel = true;
    // Keyed by leaf, then subleaf. An absent key reads as four zero registers, which is how a test
    // ends the leaf 4 list: it leaves the next subleaf out.
    std::map<std::pair<uint32_t, uint32_t>, VkCpuidRegisters> leaves;

    bool HasCpuid() const noexcept override { return cpuid; }
    bool IsIntel() const noexcept override { return intel; }
    VkCpuidRegisters Query(uint32_t leaf, uint32_t subleaf) const noexcept override {
        const auto found = leaves.find({leaf, subleaf});
        return found != leaves.end() ? found->second : VkCpuidRegisters{};
    }
};

DescribedCpu WithLeaf2(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx) {
    DescribedCpu cpu;
    // EAX of leaf 0 is the highest leaf, so 2 keeps the measurement away from leaf 4.
    cpu.leaves[{0, 0}] = {2, 0, 0, 0};
    cpu.leaves[{2, 0}] = {eax, ebx, ecx, edx};
    return cpu;
}

/// A leaf-4 cache record: type, ways, partitions, line size, sets.
VkCpuidRegisters Cache(uint32_t type, uint32_t ways, uint32_t partitions, uint32_t line, uint32_t sets) {
    // The four sizes are stored as one less than their value. Cache(3, 16, 1, 64, 8192) stores 15,
    // 0, 63 and 8191, and 16 * 1 * 64 * 8192 bytes is 8 MiB.
    return {type, (ways - 1) << 22 | (partitions - 1) << 12 | (line - 1), sets - 1, 0};
}

TEST(CacheSize, DescriptorTableRunsFromTheLargestSizeDown) {
    int entries = 0;
    int32_t previous = vkCacheDescriptorTable[0].bytes;
    for (const VkCacheDescriptor& entry : vkCacheDescriptorTable) {
        if (entry.descriptor == 0)
            break;
        EXPECT_LE(entry.bytes, previous) << std::hex << int{entry.descriptor};
        previous = entry.bytes;
        ++entries;
    }
    EXPECT_EQ(entries, 55);
    EXPECT_EQ(vkCacheDescriptorTable[0].bytes, 24 * 1024 * 1024);
    EXPECT_EQ(vkCacheDescriptorTable.back().descriptor, 0);
}

TEST(CacheSize, DescriptorsGiveTheLargestListedCache) {
    struct Case {
        DescribedCpu cpu;
        int32_t bytes;
    };
    // Case 0 holds the count byte 01 and the descriptors 2C and 7D, of which 7D gives 2 MiB. In
    // case 3 the EC in EBX would give 24 MiB, but bit 31 hides it, so 79 in ECX gives 128 KiB.
    const std::vector<Case> cases{
        // 0x2C is a first-level descriptor, not in the table.
        {WithLeaf2(0x7D2C0001, 0, 0, 0), 2 * 1024 * 1024},
        {WithLeaf2(0x002C0001, 0, 0, 0), -1},
        {WithLeaf2(0x00000001, 0x00210000, 0x0000003A, 0x7C000000), 1024 * 1024},
        // A register with bit 31 set carries no descriptors.
        {WithLeaf2(0x00000001, 0x800000EC, 0x00000079, 0), 128 * 1024},
        // Leaf 2 must be needed only once.
        {WithLeaf2(0x7D2C0002, 0, 0, 0), -1},
        {WithLeaf2(0x00000001, 0, 0, 0), -1},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(vkCacheSizeFromDescriptors(cases[i].cpu), cases[i].bytes) << "case " << i;
}

TEST(CacheSize, MeasureUsesLeaf4WhenThereAndSkipsInstructionCaches) {
    DescribedCpu cpu;
    cpu.leaves[{0, 0}] = {0x16, 0, 0, 0};
    cpu.leaves[{4, 0}] = Cache(1, 8, 1, 64, 64);     // 32 KiB data
    cpu.leaves[{4, 1}] = Cache(2, 64, 1, 64, 4096);  // 16 MiB instruction: skipped
    cpu.leaves[{4, 2}] = Cache(3, 16, 1, 64, 8192);  // 8 MiB unified
    cpu.leaves[{4, 4}] = Cache(3, 16, 1, 64, 65536); // after the end marker at subleaf 3
    cpu.leaves[{2, 0}] = {0x00EC0001, 0, 0, 0};      // not read
    int32_t size = -1;
    EXPECT_EQ(vkMeasureCacheSize(cpu, &size), vkOk);
    EXPECT_EQ(size, 8 * 1024 * 1024);

    // With 3 as the highest leaf, the leaf 4 records still in the map must be ignored, and
    // descriptor EC of leaf 2 decides.
    cpu.leaves[{0, 0}] = {3, 0, 0, 0};
    EXPECT_EQ(vkMeasureCacheSize(cpu, &size), vkOk);
    EXPECT_EQ(size, 24 * 1024 * 1024);
}

TEST(CacheSize, FailuresWriteZero) {
    struct Case {
        const char* what;
        DescribedCpu cpu;
        VkStatus status;
    };
    // This processor and the next two start from a descriptor worth 2 MiB, so only the one answer
    // changed afterwards can make them fail.
    DescribedCpu noCpuid = WithLeaf2(0x7D000001, 0, 0, 0);
    noCpuid.cpuid = false;
    DescribedCpu otherVendor = WithLeaf2(0x7D000001, 0, 0, 0);
    otherVendor.intel = false;
    DescribedCpu lowLeaf = WithLeaf2(0x7D000001, 0, 0, 0);
    lowLeaf.leaves[{0, 0}] = {1, 0, 0, 0};
    DescribedCpu noDataCache;
    noDataCache.leaves[{0, 0}] = {4, 0, 0, 0};
    noDataCache.leaves[{4, 0}] = Cache(2, 8, 1, 64, 64);
    const std::vector<Case> cases{
        {"no CPUID", noCpuid, vkErrCpuNotSupported},
        {"another vendor", otherVendor, vkErrCpuNotSupported},
        {"highest leaf 1", lowLeaf, vkErrCpuNotSupported},
        {"unknown descriptors", WithLeaf2(0x002C0001, 0, 0, 0), vkErrCacheSizeUnknown},
        {"instruction cache only", noDataCache, vkErrCacheSizeUnknown},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a zero afterwards proves the failing call wrote it.
        int32_t size = -1;
        EXPECT_EQ(vkMeasureCacheSize(c.cpu, &size), c.status) << c.what;
        EXPECT_EQ(size, 0) << c.what;
    }
}

TEST(CacheSize, QueryKeepsItsFirstAnswerAndANullPointerCachesNothing) {
    EXPECT_EQ(vkGetCacheSize(nullptr), vkErrNullPointer);
    int32_t measured = -1;
    const VkStatus expected = vkMeasureCacheSize(vkThisCpu(), &measured);
    // Two different start values show that both calls write their result, even when the expected
    // status is an error.
    int32_t first = -1;
    int32_t second = -2;
    EXPECT_EQ(vkGetCacheSize(&first), expected);
    EXPECT_EQ(vkGetCacheSize(&second), expected);
    EXPECT_EQ(first, measured);
    EXPECT_EQ(second, measured);
    EXPECT_EQ(vkGetCacheSize(nullptr), vkErrNullPointer);
}

} // namespace
