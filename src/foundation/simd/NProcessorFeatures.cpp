/*
 * Reads the CPUID feature words and spreads single bits of them into the global flags, which the
 * rest of the library can then test cheaply.
 */
#include "foundation/simd/NProcessorFeatures.h"

#include "vectorkit/dispatch/vkCpuid.h"

NProcessorFeatureFlags NProcessorFeatures;

namespace {

VkCpuidRegisters FeatureWords() noexcept {
    // Zeroed first, so a processor without CPUID yields zero words and thus all flags false.
    VkCpuidRegisters regs{};
    if (vkHasCpuid() != 0)
        vkCpuid(&regs, 1, 0);
    return regs;
}

bool Bit(uint32_t word, int bit) noexcept {
    // The shift binds tighter than the mask: 0x04000000 with bit 26 gives 1.
    return (word >> bit & 1u) != 0;
}

} // namespace

uint32_t NCPUIDFeaturesECX() noexcept {
    return FeatureWords().ecx;
}

uint32_t NCPUIDFeaturesEDX() noexcept {
    return FeatureWords().edx;
}

void NDetectProcessorFeatures() noexcept {
    const uint32_t ecx = NCPUIDFeaturesECX();
    const uint32_t edx = NCPUIDFeaturesEDX();
    NProcessorFeatures.sse = Bit(edx, 25);
    NProcessorFeatures.sse2 = Bit(edx, 26);
    NProcessorFeatures.sse3 = Bit(ecx, 0);
    NProcessorFeatures.ssse3 = Bit(ecx, 9);
    NProcessorFeatures.sse41 = Bit(ecx, 19);
    NProcessorFeatures.sse42 = Bit(ecx, 20);
}
