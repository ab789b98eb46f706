/*
 * Checks the raw CPUID helpers against direct reads of leaves 0 and 1 on the running processor.
 */
#include "vectorkit/dispatch/vkCpuid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Cpuid, ProbeAnswersOnEverySupportedProcessor) {
    ASSERT_EQ(vkHasCpuid(), 1);
    VkCpuidRegisters leaf0;
    vkCpuid(&leaf0, 0, 0);
    EXPECT_EQ(vkCpuMaxLeaf(), leaf0.eax);
    EXPECT_GE(leaf0.eax, 1u);

    // The product needs SSE2, so every processor it runs on reports it in leaf 1.
    VkCpuidRegisters leaf1;
    vkCpuid(&leaf1, 1, 0);
    EXPECT_NE(leaf1.edx & (1u << 26), 0u);
}

TEST(Cpuid, VendorTestReadsEbxEdxEcxInThatOrder) {
    VkCpuidRegisters leaf0;
    vkCpuid(&leaf0, 0, 0);
    // One byte more than the twelve copied, so the zero at the end terminates the string for the
    // comparison and the failure message.
    char vendor[13] = {};
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    EXPECT_EQ(vkIsIntelCpu(), std::string(vendor) == "GenuineIntel" ? 1 : 0) << vendor;
}
