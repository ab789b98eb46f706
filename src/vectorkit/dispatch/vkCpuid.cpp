/*
 * Wraps the CPUID and XGETBV instructions. vkCpuid and vkXgetbv execute theirs without any test,
 * so the presence check has to come first; vkCpuMaxLeaf and vkIsIntelCpu make it themselves and
 * answer 0 when it fails. Nothing is cached, so a repeated query executes CPUID again.
 */
#include "vectorkit/dispatch/vkCpuid.h"

#include <cpuid.h>

#include <cstring>

int vkHasCpuid() noexcept {
#if defined(__x86_64__)
    // Every 64-bit processor has CPUID.
    return 1;
#else
    // Try to flip the ID bit of EFLAGS; only processors with CPUID let it change.
    uint32_t before = 0;
    uint32_t after = 0;
    // The first push keeps the original flags for the last popfl, so the flipped bit does not
    // outlive the test.
    __asm__ volatile("pushfl\n\t"
                     "pushfl\n\t"
                     "popl %0\n\t"
                     "movl %0, %1\n\t"
                     "xorl $0x200000, %1\n\t"
                     "pushl %1\n\t"
                     "popfl\n\t"
                     "pushfl\n\t"
                     "popl %1\n\t"
                     "popfl"
                     : "=&r"(before), "=&r"(after)
                     :
                     : "cc");
    return ((before ^ after) & 0x200000u) != 0 ? 1 : 0;
#endif
}

void vkCpuid(VkCpuidRegisters* out, uint32_t leaf, uint32_t subleaf) noexcept {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
    __cpuid_count(leaf, subleaf, eax, ebx, ecx, edx);
    out->eax = eax;
    out->ebx = ebx;
    out->ecx = ecx;
    out->edx = edx;
}

uint64_t vkXgetbv(uint32_t index) noexcept {
    uint32_t eax = 0;
    uint32_t edx = 0;
    // In assembly, since the compiler's intrinsic is reserved to units built for XSAVE.
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(index));
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
    return static_cast<uint64_t>(edx) << 32 | eax;
}

uint32_t vkCpuMaxLeaf() noexcept {
    if (vkHasCpuid() == 0) {
        return 0;
    }
    VkCpuidRegisters regs;
    vkCpuid(&regs, 0, 0);
    return regs.eax;
}

int vkIsIntelCpu() noexcept {
    if (vkHasCpuid() == 0) {
        return 0;
    }
    VkCpuidRegisters regs;
    vkCpuid(&regs, 0, 0);
    // Holds no terminator, hence memcmp over twelve bytes: "Genu" from EBX, "ineI" from EDX,
    // "ntel" from ECX.
    char vendor[12];
    std::memcpy(vendor, &regs.ebx, 4);
    std::memcpy(vendor + 4, &regs.edx, 4);
    std::memcpy(vendor + 8, &regs.ecx, 4);
    return std::memcmp(vendor, "GenuineIntel", 12) == 0 ? 1 : 0;
}
