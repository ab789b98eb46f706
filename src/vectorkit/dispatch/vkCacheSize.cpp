/*
 * Measures the largest data or unified cache with CPUID and remembers the answer. vkGetCacheSize
 * runs vkMeasureCacheSize on the real processor until a result is stored; that routine picks
 * between the leaf-4 walk and the leaf-2 descriptor lookup. The rule reads the processor only
 * through VkCpuidSource, so it gives the same answer for a described processor as for a real one.
 */
#include "vectorkit/dispatch/vkCacheSize.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

constexpr int32_t KiB = 1024;
constexpr int32_t MiB = 1024 * 1024;

class ThisCpu final : public VkCpuidSource {
public:
    bool HasCpuid() const noexcept override { return vkHasCpuid() != 0; }
    bool IsIntel() const noexcept override { return vkIsIntelCpu() != 0; }
    VkCpuidRegisters Query(uint32_t leaf, uint32_t subleaf) const noexcept override {
        VkCpuidRegisters regs;
        vkCpuid(&regs, leaf, subleaf);
        return regs;
    }
};

const ThisCpu kThisCpu;

// Differs from the 0, 36 and 37 that a measurement can return, so a stored failure counts as
// computed too.
constexpr VkStatus kNotComputed = static_cast<VkStatus>(1);
// The size is stored before the status that publishes it.
std::atomic<int32_t> gCacheSize{0};
std::atomic<int32_t> gCacheStatus{kNotComputed};

// Gives 0 when no data or unified cache is listed. The walk ends at the first subleaf of type 0;
// the limit of 32 ends it for a source that never reports one.
int32_t LargestCacheFromLeaf4(const VkCpuidSource& cpu) noexcept {
    constexpr uint32_t kInstructionCache = 2;
    int64_t largest = 0;
    for (uint32_t subleaf = 0; subleaf < 32; ++subleaf) {
        const VkCpuidRegisters regs = cpu.Query(4, subleaf);
        const uint32_t type = regs.eax & 0x1Fu;
        if (type == 0)
            break;
        if (type == kInstructionCache)
            continue;
        // The four fields hold their value minus one: 7, 0, 63 and sets 63 mean 8 × 1 × 64 × 64 =
        // 32768 bytes.
        const int64_t ways = (regs.ebx >> 22 & 0x3FFu) + 1;
        const int64_t partitions = (regs.ebx >> 12 & 0x3FFu) + 1;
        const int64_t lineSize = (regs.ebx & 0xFFFu) + 1;
        const int64_t sets = static_cast<int64_t>(regs.ecx) + 1;
        largest = std::max(largest, ways * partitions * lineSize * sets);
    }
    // A size of 2^31 or more would not fit the result and could turn negative, so it is capped at
    // 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(largest, std::numeric_limits<int32_t>::max()));
}

} // namespace

// A new row must go in by size, because the lookup returns the first match, and the array length
// must grow with it.
const std::array<VkCacheDescriptor, 56> vkCacheDescriptorTable{{
    {0xEC, 24 * MiB},  {0xEB, 18 * MiB},  {0x4D, 16 * MiB},  {0xEA, 12 * MiB},  {0x4C, 12 * MiB},
    {0xE4, 8 * MiB},   {0xDE, 8 * MiB},   {0x4B, 8 * MiB},   {0x47, 8 * MiB},   {0x4E, 6 * MiB},
    {0x4A, 6 * MiB},   {0xE3, 4 * MiB},   {0xDD, 4 * MiB},   {0xD8, 4 * MiB},   {0x49, 4 * MiB},
    {0x29, 4 * MiB},   {0x46, 4 * MiB},   {0x48, 3 * MiB},   {0xE2, 2 * MiB},   {0xDC, 2 * MiB},
    {0xD7, 2 * MiB},   {0xD2, 2 * MiB},   {0x25, 2 * MiB},   {0x7D, 2 * MiB},   {0x85, 2 * MiB},
    {0x45, 2 * MiB},   {0xD6, 1 * MiB},   {0xD1, 1 * MiB},   {0x23, 1 * MiB},   {0x87, 1 * MiB},
    {0x7C, 1 * MiB},   {0x78, 1 * MiB},   {0x84, 1 * MiB},   {0x44, 1 * MiB},   {0xD0, 512 * KiB},
    {0x22, 512 * KiB}, {0x7B, 512 * KiB}, {0x80, 512 * KiB}, {0x86, 512 * KiB}, {0x3E, 512 * KiB},
    {0x7F, 512 * KiB}, {0x83, 512 * KiB}, {0x43, 512 * KiB}, {0x3D, 384 * KiB}, {0x21, 256 * KiB},
    {0x7A, 256 * KiB}, {0x82, 256 * KiB}, {0x3C, 256 * KiB}, {0x3F, 256 * KiB}, {0x42, 256 * KiB},
    {0x3A, 192 * KiB}, {0x79, 128 * KiB}, {0x39, 128 * KiB}, {0x3B, 128 * KiB}, {0x41, 128 * KiB},
    {0x00, 0},
}};

const VkCpuidSource& vkThisCpu() noexcept {
    return kThisCpu;
}

int32_t vkCacheSizeFromDescriptors(const VkCpuidSource& cpu) noexcept {
    const VkCpuidRegisters leaf2 = cpu.Query(2, 0);
    if ((leaf2.eax & 0xFFu) != 1)
        return -1;
    // Up to 15 descriptor bytes: EAX without its call count, then EBX, ECX, EDX. A register with bit 31
    // set carries none.
    std::array<uint8_t, 15> bytes{};
    int count = 0;
    const uint32_t registers[] = {leaf2.eax & ~0xFFu, leaf2.ebx, leaf2.ecx, leaf2.edx};
    for (const uint32_t word : registers) {
        if ((word & 0x80000000u) != 0 || word == 0)
            continue;
        for (int shift = 0; shift < 32; shift += 8) {
            const auto byte = static_cast<uint8_t>(word >> shift);
            if (byte != 0)
                bytes[count++] = byte;
        }
    }
    // The table, not the bytes, drives the search, so the largest named cache wins whatever the
    // register order: bytes 43h and 7Dh give 2 MiB, not 512 KiB.
    for (const VkCacheDescriptor& entry : vkCacheDescriptorTable) {
        if (entry.descriptor == 0)
            break;
        if (std::find(bytes.begin(), bytes.begin() + count, entry.descriptor) != bytes.begin() + count)
            return entry.bytes;
    }
    return -1;
}

VkStatus vkMeasureCacheSize(const VkCpuidSource& cpu, int32_t* size) noexcept {
    *size = 0;
    if (!cpu.HasCpuid())
        return vkErrCpuNotSupported;
    const uint32_t maxLeaf = cpu.Query(0, 0).eax;
    if (maxLeaf < 2 || !cpu.IsIntel())
        return vkErrCpuNotSupported;
    const int32_t bytes = maxLeaf < 4 ? vkCacheSizeFromDescriptors(cpu) : LargestCacheFromLeaf4(cpu);
    // Catches both failure values, -1 from the descriptors and 0 from leaf 4.
    if (bytes <= 0)
        return vkErrCacheSizeUnknown;
    *size = bytes;
    return vkOk;
}

VkStatus vkGetCacheSize(int32_t* size) noexcept {
    if (size == nullptr)
        return vkErrNullPointer;
    // Pairs with the release store below: a thread that sees a computed status also sees its size,
    // so the size itself can be loaded relaxed. Threads that arrive together before that may each
    // measure, and store the same result.
    auto status = static_cast<VkStatus>(gCacheStatus.load(std::memory_order_acquire));
    if (status == kNotComputed) {
        int32_t bytes = 0;
        status = vkMeasureCacheSize(kThisCpu, &bytes);
        gCacheSize.store(bytes, std::memory_order_relaxed);
        gCacheStatus.store(status, std::memory_order_release);
    }
    *size = gCacheSize.load(std::memory_order_relaxed);
    return status;
}
