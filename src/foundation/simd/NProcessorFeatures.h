#pragma once

#include <cstdint>

/// The feature word ECX of the processor's identification function 1 (CPUID leaf 1); 0 without CPUID.
uint32_t NCPUIDFeaturesECX() noexcept;
/// The feature word EDX of CPUID leaf 1; 0 without CPUID.
uint32_t NCPUIDFeaturesEDX() noexcept;

/// The library's processor-feature flags. The float-array wrappers of the signal code call the SSE
/// routines only when `sse` is set, the envelope computer uses its SSE2 items only when `sse2` is set.
/// Separate from the vector kit's own dispatch index.
struct NProcessorFeatureFlags {
    bool sse = false;   ///< EDX bit 25
    bool sse2 = false;  ///< EDX bit 26
    bool sse3 = false;  ///< ECX bit 0
    bool ssse3 = false; ///< ECX bit 9
    bool sse41 = false; ///< ECX bit 19
    bool sse42 = false; ///< ECX bit 20
};

/// All false until `NDetectProcessorFeatures` runs; written once before other threads exist, only read
/// afterwards.
extern NProcessorFeatureFlags NProcessorFeatures;

/// Sets `NProcessorFeatures` from CPUID leaf 1. The library entry calls it first on process attach;
/// it cannot fail.
void NDetectProcessorFeatures() noexcept;
