#pragma once

#include "vectorkit/dispatch/vkCpuid.h"
#include "vectorkit/dispatch/vkStatus.h"

#include <cstdint>

/// Bits of the kit's feature mask; bits 12 to 63 are always zero. All come from CPUID leaf 1 except
/// `vkFeatureAvxEnabled`.
enum VkFeature : uint64_t {
    vkFeatureMmx = 1u << 0,   ///< EDX bit 23
    vkFeatureSse = 1u << 1,   ///< EDX bit 25
    vkFeatureSse2 = 1u << 2,  ///< EDX bit 26
    vkFeatureSse3 = 1u << 3,  ///< ECX bit 0
    vkFeatureSsse3 = 1u << 4, ///< ECX bit 9
    vkFeatureMovbe = 1u << 5, ///< ECX bit 22
    vkFeatureSse41 = 1u << 6, ///< ECX bit 19
    vkFeatureSse42 = 1u << 7, ///< ECX bit 20
    vkFeatureAvx = 1u << 8,   ///< ECX bit 28
    /// The operating system saves the AVX register state: ECX bits 27 (OSXSAVE) and 28 set, and XCR0 with
    /// bits 1 and 2 set.
    vkFeatureAvxEnabled = 1u << 9,
    vkFeatureAes = 1u << 10,       ///< ECX bit 25
    vkFeaturePclmulqdq = 1u << 11, ///< ECX bit 1
};

/// The feature mask that CPUID leaf 1 and the AVX state support describe.
uint64_t vkFeatureMaskFromLeaf1(const VkCpuidRegisters& leaf1, bool avxStateEnabled) noexcept;

/// Copies the processor's feature mask, computed once per process, to `mask`. 1 when the mask was written;
/// 0 when the processor has no CPUID (a later call tries again) or `mask` is null.
int vkQueryFeatureMask(uint64_t* mask) noexcept;

/// The eight bytes that, found in the mask buffer of `vkGetCpuFeatures`, make it run CPUID with the leaf
/// and subleaf that the caller put into the record's EAX and ECX ("VKCPUID!" in memory order).
inline constexpr uint64_t vkCpuidRecordTag = 0x214449555043'4B56ull;

/// Stores the feature mask in `*mask` (which may hold `vkCpuidRecordTag` on the way in) and, when `record`
/// is not null, the registers of CPUID leaf 1 subleaf 0, or of the record's own leaf and subleaf when the
/// mask buffer held the tag. 0; -8 for a null `mask`; 36 (`vkErrCpuNotSupported`) without CPUID, with
/// nothing written.
VkStatus vkGetCpuFeatures(uint64_t* mask, VkCpuidRegisters* record) noexcept;

/// The processor index that a feature mask earns: 5 for AVX with its state enabled, 4 for SSE4.1, 3 for
/// SSSE3, 2 for SSE3, 1 for SSE2, else 0. SSE4.2, MOVBE, AES and PCLMULQDQ do not count.
int32_t vkCpuIndexForFeatures(uint64_t mask) noexcept;

/// The processor index of a processor-kind code of `vkInitForCpu`, or -1 for a code outside its table.
int32_t vkCpuIndexForKind(int32_t kind) noexcept;

/// Sets `vkCpuIndex` from the processor's features. 0, or 20 (`vkWarnUnexpectedCpu`) when the processor
/// has no CPUID or another vendor than the expected one; the index is set either way (0 without CPUID).
VkStatus vkInit() noexcept;

/// Sets `vkCpuIndex` from a processor-kind code, without testing the processor: the caller vouches for it.
/// 0, or 21 (`vkErrBadCpuKind`) for an unknown code, with the index unchanged.
VkStatus vkInitForCpu(int32_t kind) noexcept;

/// 1 when the processor that leaves `leaf0` and `leaf1` runs a 32-byte vector operation as two 16-byte
/// halves: AMD families 15h and 16h, family 17h below model 30h (the first two generations of its cores)
/// and Hygon's family 18h, which derives from them. 0 for every other vendor, family and model.
int vkSplitsWideVectors(const VkCpuidRegisters& leaf0, const VkCpuidRegisters& leaf1) noexcept;

/// Processor queries; without CPUID every flag is 0.
int vkCpuHasTsc() noexcept;   ///< leaf 1 EDX bit 4
int vkCpuHasMmx() noexcept;   ///< leaf 1 EDX bit 23
int vkCpuHasSse() noexcept;   ///< leaf 1 EDX bit 25
int vkCpuHasSse2() noexcept;  ///< leaf 1 EDX bit 26
int vkCpuHasSse3() noexcept;  ///< leaf 1 ECX bit 0
int vkCpuHasSsse3() noexcept; ///< leaf 1 ECX bit 9
int vkCpuHasSse41() noexcept; ///< leaf 1 ECX bit 19
int vkCpuHasSse42() noexcept; ///< leaf 1 ECX bit 20
int vkCpuHasMovbe() noexcept; ///< leaf 1 ECX bit 22
/// Leaf 1 EDX bit 28 set and more than one logical processor in EBX bits 16-23.
int vkCpuHasHyperThreading() noexcept;
/// Leaf 1 ECX bits 27 and 28 set, and XCR0 bits 1 and 2 set.
int vkCpuHasUsableAvx() noexcept;
/// `vkSplitsWideVectors` of this processor.
int vkCpuSplitsWideVectors() noexcept;
/// Leaf 4 subleaf 0 EAX bits 26-31 plus 1 when the highest standard leaf is 4 or more, else 1.
int vkCpuCoresPerPackage() noexcept;
/// Extended leaf 0x80000001 EDX bit 29 when the highest extended leaf reaches it, else 0.
int vkCpuHasLongMode() noexcept;

/// What `vkGetCpuInfo` reports, all 32-bit words; flags are 0 or 1.
struct VkCpuInfo {
    uint32_t family;        ///< leaf 1 EAX bits 8-11
    uint32_t stepping;      ///< bits 0-3
    uint32_t model;         ///< bits 4-7
    uint32_t processorType; ///< bits 12-13
    uint32_t leaf1Edx;
    uint32_t leaf2Eax;
    uint32_t leaf2Edx;
    uint32_t mmx;
    uint32_t sse;
    uint32_t sse2;
    uint32_t hyperThreading; ///< as `vkCpuHasHyperThreading`
    uint32_t sse3;
    uint32_t longMode; ///< as `vkCpuHasLongMode`
    uint32_t ssse3;
    uint32_t coresPerPackage; ///< as `vkCpuCoresPerPackage`
    uint32_t sse41;
    uint32_t sse42;
    uint32_t extendedFamily; ///< leaf 1 EAX bits 20-27
    uint32_t extendedModel;  ///< bits 16-19
    uint32_t movbe;
    uint32_t avx;     ///< ECX bit 28
    uint32_t osxsave; ///< ECX bit 27
};

/// Fills `info` (not null); all zero but `coresPerPackage` = 1 without CPUID.
void vkGetCpuInfo(VkCpuInfo* info) noexcept;

/// The 64-bit time-stamp counter.
uint64_t vkReadTimeStamp() noexcept;
