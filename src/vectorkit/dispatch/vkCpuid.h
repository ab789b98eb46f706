#pragma once

#include <cstdint>

/// The four registers of one CPUID query, in the order the instruction defines them.
struct VkCpuidRegisters {
    uint32_t eax;
    uint32_t ebx;
    uint32_t ecx;
    uint32_t edx;
};

/// 1 when the processor has the CPUID instruction (bit 21 of EFLAGS can be toggled), else 0.
int vkHasCpuid() noexcept;

/// Runs CPUID with `leaf` in EAX and `subleaf` in ECX and stores the four result registers in `out`.
/// The caller makes sure that the processor has CPUID (`vkHasCpuid`).
void vkCpuid(VkCpuidRegisters* out, uint32_t leaf, uint32_t subleaf) noexcept;

/// The highest standard leaf: EAX of CPUID leaf 0. 0 without CPUID.
uint32_t vkCpuMaxLeaf() noexcept;

/// The extended control register `index` as XGETBV reads it (0: XCR0, the register state the operating
/// system saves). The caller makes sure that CPUID leaf 1 reports OSXSAVE (ECX bit 27).
uint64_t vkXgetbv(uint32_t index) noexcept;

/// 1 when CPUID leaf 0 names the vendor "GenuineIntel" (EBX, EDX, ECX), else 0; 0 without CPUID.
int vkIsIntelCpu() noexcept;
