/*
 * Reads the processor's features from CPUID and sets the index that dispatch uses. vkInit takes
 * the feature mask from vkGetCpuFeatures, turns it into an index with vkCpuIndexForFeatures and
 * stores it in vkCpuIndex, together with the wide-vector choice. vkInitForCpu and vkForceCpuIndex
 * store an index without looking at the features. The mask is computed once and cached, while the
 * single-feature queries go through Leaf on each call.
 */
#include "vectorkit/dispatch/vkCpu.h"

#include "vectorkit/dispatch/vkIndex.h"

#include <x86intrin.h>

#include <array>
#include <cstring>

std::atomic<int32_t> vkCpuIndex{vkIndexX87};
std::atomic<int32_t> vkWideVectorForm{1};

namespace {

// Ties one bit of the feature mask to its CPUID leaf-1 bit, in EDX when `inEdx` is set and in ECX
// otherwise.
struct FeatureBit {
    uint64_t feature;
    bool inEdx;
    int bit;
};

constexpr std::array kLeaf1Features{
    FeatureBit{vkFeatureMmx, true, 23},       FeatureBit{vkFeatureSse, true, 25},
    FeatureBit{vkFeatureSse2, true, 26},      FeatureBit{vkFeatureSse3, false, 0},
    FeatureBit{vkFeatureSsse3, false, 9},     FeatureBit{vkFeatureMovbe, false, 22},
    FeatureBit{vkFeatureSse41, false, 19},    FeatureBit{vkFeatureSse42, false, 20},
    FeatureBit{vkFeatureAvx, false, 28},      FeatureBit{vkFeatureAes, false, 25},
    FeatureBit{vkFeaturePclmulqdq, false, 1},
};

// Bit 27 says that the operating system has enabled XGETBV, bit 28 that the processor has AVX.
constexpr uint32_t kOsxsaveAndAvx = 1u << 27 | 1u << 28;
// XCR0 bits 1 and 2: the SSE and AVX register state.
constexpr uint64_t kXcr0AvxState = 0x6;

// Bits 12 to 63 are always zero, so the mask fits one 32-bit word, with bit 31 marking it computed.
std::atomic<uint32_t> gFeatureMask{0};
// Without the mark, a processor with none of the features would store 0 and be queried again on
// every call.
constexpr uint32_t kMaskComputed = 1u << 31;

int Bit(uint32_t word, int bit) noexcept {
    return static_cast<int>(word >> bit & 1u);
}

// Gives all zeros without CPUID or for a leaf above the highest one. A processor may answer such a
// request with another leaf's data, which the bit tests would take for features.
VkCpuidRegisters Leaf(uint32_t leaf, uint32_t subleaf = 0) noexcept {
    VkCpuidRegisters regs{};
    if (vkHasCpuid() != 0 && vkCpuMaxLeaf() >= leaf)
        vkCpuid(&regs, leaf, subleaf);
    return regs;
}

// Extended leaves have their own highest number, returned in EAX by leaf 80000000h. The registers
// are cleared after that query so that an absent leaf reads as zeros.
VkCpuidRegisters ExtendedLeaf(uint32_t leaf) noexcept {
    VkCpuidRegisters regs{};
    if (vkHasCpuid() == 0)
        return regs;
    vkCpuid(&regs, 0x80000000u, 0);
    const uint32_t highest = regs.eax;
    regs = {};
    if (highest >= leaf)
        vkCpuid(&regs, leaf, 0);
    return regs;
}

// Only the first `count` codes are valid. The rest of the array is zero-filled, and 0 is itself a
// listed code, so a search must stop at `count`.
struct KindRow {
    int32_t index;
    std::array<int32_t, 10> codes;
    int count;
};

// The processor-kind codes of vkInitForCpu and the index each selects.
constexpr std::array kKindTable{
    KindRow{vkIndexX87, {0, 1, 2, 3, 4, 5, 16, 64, 96, -1}, 10},
    KindRow{vkIndexSse2, {6, 7, 9, 17, 65}, 5},
    KindRow{vkIndexSse3, {8, 10, 11, 32, 66}, 5},
    KindRow{vkIndexSsse3, {33, 34, 36, 67}, 4},
    KindRow{vkIndexSse41, {35, 37, 38, 68, 69}, 5},
    KindRow{vkIndexAvx, {70}, 1},
};

constexpr std::array<const char*, vkIndexCount> kSuffixes{"X87", "Sse2", "Sse3", "Ssse3", "Sse41", "Avx"};

} // namespace

// Keeps "the processor has AVX" apart from "AVX can be used": with bit 28 set but the register
// state not enabled, the mask has vkFeatureAvx without vkFeatureAvxEnabled.
uint64_t vkFeatureMaskFromLeaf1(const VkCpuidRegisters& leaf1, bool avxStateEnabled) noexcept {
    uint64_t mask = 0;
    for (const FeatureBit& row : kLeaf1Features) {
        if (Bit(row.inEdx ? leaf1.edx : leaf1.ecx, row.bit) != 0)
            mask |= row.feature;
    }
    if ((leaf1.ecx & kOsxsaveAndAvx) == kOsxsaveAndAvx && avxStateEnabled)
        mask |= vkFeatureAvxEnabled;
    return mask;
}

// Returns 1 on success; 0 for a null `mask` or without CPUID, leaving the output untouched and
// caching nothing.
int vkQueryFeatureMask(uint64_t* mask) noexcept {
    if (mask == nullptr)
        return 0;
    // Relaxed order is enough, since the word carries the whole result and publishes no other
    // data.
    uint32_t cached = gFeatureMask.load(std::memory_order_relaxed);
    if (cached == 0) {
        if (vkHasCpuid() == 0)
            return 0;
        VkCpuidRegisters leaf1;
        vkCpuid(&leaf1, 1, 0);
        // Two threads that get here at once store the same value.
        cached =
            static_cast<uint32_t>(vkFeatureMaskFromLeaf1(leaf1, vkCpuHasUsableAvx() != 0)) | kMaskComputed;
        gFeatureMask.store(cached, std::memory_order_relaxed);
    }
    *mask = cached & ~kMaskComputed;
    return 1;
}

// The processor is checked before the pointer, so without CPUID even a null `mask` gives
// vkErrCpuNotSupported. `record` may be null.
VkStatus vkGetCpuFeatures(uint64_t* mask, VkCpuidRegisters* record) noexcept {
    uint64_t features = 0;
    if (vkQueryFeatureMask(&features) == 0)
        return vkErrCpuNotSupported;
    if (mask == nullptr)
        return vkErrNullPointer;
    // The mask is also an input: if it holds vkCpuidRecordTag on entry, the record's EAX and ECX
    // name the leaf and subleaf to read, otherwise leaf 1 is read. It must therefore be set before
    // the call, and read here before it is overwritten.
    uint64_t before = 0;
    std::memcpy(&before, mask, sizeof before);
    *mask = features;
    if (record != nullptr) {
        if (before == vkCpuidRecordTag)
            vkCpuid(record, record->eax, record->ecx);
        else
            vkCpuid(record, 1, 0);
    }
    return vkOk;
}

// Tests from the highest index down, so the best supported one wins: SSE2, SSE3 and SSSE3 together
// give vkIndexSsse3. AVX needs both of its bits; with only one, the choice falls to the SSE tests.
int32_t vkCpuIndexForFeatures(uint64_t mask) noexcept {
    const uint64_t avx = vkFeatureAvx | vkFeatureAvxEnabled;
    if ((mask & avx) == avx)
        return vkIndexAvx;
    if ((mask & vkFeatureSse41) != 0)
        return vkIndexSse41;
    if ((mask & vkFeatureSsse3) != 0)
        return vkIndexSsse3;
    if ((mask & vkFeatureSse3) != 0)
        return vkIndexSse3;
    if ((mask & vkFeatureSse2) != 0)
        return vkIndexSse2;
    return vkIndexX87;
}

// The result -1 means an unlisted kind. As an argument, -1 is a listed code and selects the x87
// index.
int32_t vkCpuIndexForKind(int32_t kind) noexcept {
    for (const KindRow& row : kKindTable) {
        for (int i = 0; i < row.count; ++i) {
            if (row.codes[i] == kind)
                return row.index;
        }
    }
    return -1;
}

// A processor from another vendor still gets the index its features allow; only the returned
// status differs. When the features cannot be read, the index falls back to x87 and the
// wide-vector choice stays as it was.
VkStatus vkInit() noexcept {
    uint64_t mask = 0;
    VkCpuidRegisters record{};
    if (vkGetCpuFeatures(&mask, &record) != vkOk) {
        vkCpuIndex.store(vkIndexX87, std::memory_order_relaxed);
        return vkWarnUnexpectedCpu;
    }
    vkCpuIndex.store(vkCpuIndexForFeatures(mask), std::memory_order_relaxed);
    vkForceWideVectorForm(vkCpuSplitsWideVectors() == 0);
    return vkIsIntelCpu() != 0 ? vkOk : vkWarnUnexpectedCpu;
}

// The features are not consulted, so the caller must name a kind whose instructions this processor
// can run. An unlisted kind leaves the current index in place, and the wide-vector choice is not
// touched in either case.
VkStatus vkInitForCpu(int32_t kind) noexcept {
    const int32_t index = vkCpuIndexForKind(kind);
    if (index < 0)
        return vkErrBadCpuKind;
    vkCpuIndex.store(index, std::memory_order_relaxed);
    return vkOk;
}

const char* vkCpuIndexSuffix(int32_t index) noexcept {
    return index >= 0 && index < vkIndexCount ? kSuffixes[index] : "";
}

// Reports the index that the features allow without changing the one in use.
int32_t vkSupportedCpuIndex() noexcept {
    uint64_t mask = 0;
    return vkQueryFeatureMask(&mask) != 0 ? vkCpuIndexForFeatures(mask) : vkIndexX87;
}

VkStatus vkForceCpuIndex(int32_t index) noexcept {
    if (index < 0 || index >= vkIndexCount)
        return vkErrBadCpuKind;
    vkCpuIndex.store(index, std::memory_order_relaxed);
    return vkOk;
}

void vkForceWideVectorForm(bool wide) noexcept {
    vkWideVectorForm.store(wide ? 1 : 0, std::memory_order_relaxed);
}

// Returns 1 for the AMD and Hygon families listed below and 0 for other vendors. It works only on
// the registers passed in.
int vkSplitsWideVectors(const VkCpuidRegisters& leaf0, const VkCpuidRegisters& leaf1) noexcept {
    char vendor[12];
    // CPUID spells the vendor name in the order EBX, EDX, ECX.
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    const bool amd = std::memcmp(vendor, "AuthenticAMD", 12) == 0;
    const bool hygon = std::memcmp(vendor, "HygonGenuine", 12) == 0;
    if (!amd && !hygon)
        return 0;
    // The displayed family and model: the extended fields count only from base family 0Fh.
    const uint32_t baseFamily = leaf1.eax >> 8 & 0xFu;
    // EAX 00800F11h has base family 0Fh and extended family 8, so family 17h, model 01h, and gives
    // 1 for AMD. EAX 00870F10h is family 17h, model 71h, and gives 0.
    const bool extended = baseFamily == 0xFu;
    const uint32_t family = baseFamily + (extended ? (leaf1.eax >> 20 & 0xFFu) : 0u);
    const uint32_t model = (leaf1.eax >> 4 & 0xFu) | (extended ? (leaf1.eax >> 16 & 0xFu) << 4 : 0u);
    if (hygon)
        return family == 0x18u ? 1 : 0;
    return family == 0x15u || family == 0x16u || (family == 0x17u && model < 0x30u) ? 1 : 0;
}

int vkCpuSplitsWideVectors() noexcept {
    return vkSplitsWideVectors(Leaf(0), Leaf(1));
}

int vkCpuHasTsc() noexcept {
    return Bit(Leaf(1).edx, 4);
}
int vkCpuHasMmx() noexcept {
    return Bit(Leaf(1).edx, 23);
}
int vkCpuHasSse() noexcept {
    return Bit(Leaf(1).edx, 25);
}
int vkCpuHasSse2() noexcept {
    return Bit(Leaf(1).edx, 26);
}
int vkCpuHasSse3() noexcept {
    return Bit(Leaf(1).ecx, 0);
}
int vkCpuHasSsse3() noexcept {
    return Bit(Leaf(1).ecx, 9);
}
int vkCpuHasSse41() noexcept {
    return Bit(Leaf(1).ecx, 19);
}
int vkCpuHasSse42() noexcept {
    return Bit(Leaf(1).ecx, 20);
}
int vkCpuHasMovbe() noexcept {
    return Bit(Leaf(1).ecx, 22);
}

// The flag alone does not prove more than one logical processor, so the count in EBX bits 16 to 23
// must also exceed 1.
int vkCpuHasHyperThreading() noexcept {
    const VkCpuidRegisters leaf1 = Leaf(1);
    return Bit(leaf1.edx, 28) != 0 && (leaf1.ebx >> 16 & 0xFFu) > 1 ? 1 : 0;
}

// The leaf-1 test must come first: XGETBV raises an invalid-opcode exception where the operating
// system has not enabled it.
int vkCpuHasUsableAvx() noexcept {
    if ((Leaf(1).ecx & kOsxsaveAndAvx) != kOsxsaveAndAvx)
        return 0;
    // Both state bits are required. With only the SSE state enabled (2h), the upper halves of the
    // AVX registers are not available.
    return (vkXgetbv(0) & kXcr0AvxState) == kXcr0AvxState ? 1 : 0;
}

// EAX bits 26 to 31 of leaf 4 hold the count minus one, so 3 means 4 cores. Without that leaf the
// answer is 1.
int vkCpuCoresPerPackage() noexcept {
    if (vkHasCpuid() == 0 || vkCpuMaxLeaf() < 4)
        return 1;
    return static_cast<int>(Leaf(4).eax >> 26) + 1;
}

int vkCpuHasLongMode() noexcept {
    return Bit(ExtendedLeaf(0x80000001u).edx, 29);
}

// Family and model are the raw base fields, with the extended ones kept apart: EAX 00800F11h gives
// family 15 and extendedFamily 8, not 17h. Values from an absent leaf are 0.
void vkGetCpuInfo(VkCpuInfo* info) noexcept {
    const VkCpuidRegisters leaf1 = Leaf(1);
    const VkCpuidRegisters leaf2 = Leaf(2);
    *info = VkCpuInfo{};
    info->family = leaf1.eax >> 8 & 0xFu;
    info->stepping = leaf1.eax & 0xFu;
    info->model = leaf1.eax >> 4 & 0xFu;
    info->processorType = leaf1.eax >> 12 & 0x3u;
    info->leaf1Edx = leaf1.edx;
    info->leaf2Eax = leaf2.eax;
    info->leaf2Edx = leaf2.edx;
    info->mmx = Bit(leaf1.edx, 23);
    info->sse = Bit(leaf1.edx, 25);
    info->sse2 = Bit(leaf1.edx, 26);
    info->hyperThreading = vkCpuHasHyperThreading();
    info->sse3 = Bit(leaf1.ecx, 0);
    info->longMode = vkCpuHasLongMode();
    info->ssse3 = Bit(leaf1.ecx, 9);
    info->coresPerPackage = vkCpuCoresPerPackage();
    info->sse41 = Bit(leaf1.ecx, 19);
    info->sse42 = Bit(leaf1.ecx, 20);
    info->extendedFamily = leaf1.eax >> 20 & 0xFFu;
    info->extendedModel = leaf1.eax >> 16 & 0xFu;
    info->movbe = Bit(leaf1.ecx, 22);
    // This is the processor's bit alone; whether AVX can be used also depends on the operating
    // system, which vkCpuHasUsableAvx checks.
    info->avx = Bit(leaf1.ecx, 28);
    info->osxsave = Bit(leaf1.ecx, 27);
}

// RDTSC does not wait for earlier instructions to finish, so very short measurements can include
// or miss neighbouring work.
uint64_t vkReadTimeStamp() noexcept {
    return __rdtsc();
}
