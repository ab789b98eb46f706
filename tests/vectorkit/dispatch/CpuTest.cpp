/*
 * Checks the choice of a processor index and the feature queries behind it. Made-up masks, leaf 1
 * registers and vendor names go through the pure functions, where exact results can be stated. The
 * queries of the running processor are compared with a direct vkCpuid read, because their values
 * depend on the machine. Tests that force or initialise the index build a VkForcedCpuIndex from
 * the current one first, since a forced index stays in effect after the call that set it.
 */
#include "vectorkit/VectorKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The smallest set that earns the SSE2 index: the second case below has MMX and SSE without SSE2
// and stays at x87.
constexpr uint64_t kSse = vkFeatureMmx | vkFeatureSse | vkFeatureSse2;

TEST(CpuIndex, FeaturesEarnTheHighestIndexWhoseRuleHolds) {
    struct Case {
        uint64_t mask;
        int32_t index;
    };
    // SSE4.2, AES and PCLMULQDQ do not lift a processor above SSE4.1. The last case shows that the
    // AVX rule looks at its own two bits and does not ask for the SSE ones.
    const std::vector<Case> cases{
        {0, vkIndexX87},
        {vkFeatureMmx | vkFeatureSse, vkIndexX87},
        {kSse, vkIndexSse2},
        {kSse | vkFeatureSse3, vkIndexSse3},
        {kSse | vkFeatureSse3 | vkFeatureSsse3 | vkFeatureMovbe, vkIndexSsse3},
        {kSse | vkFeatureSse3 | vkFeatureSsse3 | vkFeatureSse41, vkIndexSse41},
        {kSse | vkFeatureSse3 | vkFeatureSsse3 | vkFeatureSse41 | vkFeatureSse42 | vkFeatureAes |
             vkFeaturePclmulqdq,
         vkIndexSse41},
        // AVX without the operating system's support falls through to the SSE4.1 rule.
        {kSse | vkFeatureSse3 | vkFeatureSsse3 | vkFeatureSse41 | vkFeatureAvx, vkIndexSse41},
        {kSse | vkFeatureSse3 | vkFeatureSsse3 | vkFeatureSse41 | vkFeatureAvx | vkFeatureAvxEnabled,
         vkIndexAvx},
        {vkFeatureAvx | vkFeatureAvxEnabled, vkIndexAvx},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vkCpuIndexForFeatures(c.mask), c.index) << std::hex << c.mask;
}

TEST(CpuIndex, FeatureMaskTakesLeaf1BitsAndAvxStateOnlyWithOsxsave) {
    VkCpuidRegisters leaf1{};
    // The 0xFF00FFFF part sets bits that have no place in the mask, to show that they are dropped.
    // Three feature bits here and eight in ECX make the eleven ones of 0xDFF; the gap at bit 9 is
    // the AVX state bit, which fills in to 0xFFF once OSXSAVE is set and the second argument is
    // true.
    leaf1.edx = 1u << 23 | 1u << 25 | 1u << 26 | 0xFF00FFFFu;
    leaf1.ecx = 1u << 0 | 1u << 9 | 1u << 22 | 1u << 19 | 1u << 20 | 1u << 28 | 1u << 25 | 1u << 1;
    EXPECT_EQ(vkFeatureMaskFromLeaf1(leaf1, true), 0xDFFu) << "no OSXSAVE, no AVX state";
    leaf1.ecx |= 1u << 27;
    EXPECT_EQ(vkFeatureMaskFromLeaf1(leaf1, true), 0xFFFu);
    EXPECT_EQ(vkFeatureMaskFromLeaf1(leaf1, false), 0xDFFu);
    EXPECT_EQ(vkFeatureMaskFromLeaf1(VkCpuidRegisters{}, true), 0u);
}

TEST(CpuIndex, KindCodesSelectTheirIndexAndUnknownCodesChangeNothing) {
    const VkForcedCpuIndex restore(vkCurrentCpuIndex());
    const std::vector<std::pair<std::vector<int32_t>, int32_t>> table{
        {{0, 1, 2, 3, 4, 5, 16, 64, 96, -1}, vkIndexX87},
        {{6, 7, 9, 17, 65}, vkIndexSse2},
        {{8, 10, 11, 32, 66}, vkIndexSse3},
        {{33, 34, 36, 67}, vkIndexSsse3},
        {{35, 37, 38, 68, 69}, vkIndexSse41},
        {{70}, vkIndexAvx},
    };
    for (const auto& [codes, index] : table) {
        for (const int32_t code : codes) {
            // Starts from an index other than the expected one, so that an initialisation that did
            // nothing would fail the comparison.
            vkForceCpuIndex(index == vkIndexAvx ? vkIndexX87 : vkIndexAvx);
            EXPECT_EQ(vkInitForCpu(code), vkOk) << code;
            EXPECT_EQ(vkCurrentCpuIndex(), index) << code;
        }
    }
    for (const int32_t code : {12, -2, 39, 71, 97, 1000}) {
        vkForceCpuIndex(vkIndexSsse3);
        EXPECT_EQ(vkInitForCpu(code), vkErrBadCpuKind) << code;
        EXPECT_EQ(vkCurrentCpuIndex(), vkIndexSsse3) << code;
    }
    // A refused index must leave the earlier choice in place, here the SSSE3 index from the last
    // pass of the loop.
    EXPECT_EQ(vkForceCpuIndex(6), vkErrBadCpuKind);
    EXPECT_EQ(vkForceCpuIndex(-1), vkErrBadCpuKind);
    EXPECT_EQ(vkCurrentCpuIndex(), vkIndexSsse3);
}

TEST(CpuIndex, InitChoosesWhatThisProcessorEarnsAndWarnsForAnotherVendor) {
    const VkForcedCpuIndex restore(vkCurrentCpuIndex());
    // Begins at the lowest choice, so that reaching SSE2 or better below is the work of vkInit.
    // Another vendor gets a warning status but still the index its features earn.
    vkForceCpuIndex(vkIndexX87);
    const VkStatus status = vkInit();
    EXPECT_EQ(status, vkIsIntelCpu() != 0 ? vkOk : vkWarnUnexpectedCpu);
    uint64_t mask = 0;
    ASSERT_EQ(vkQueryFeatureMask(&mask), 1);
    EXPECT_EQ(vkCurrentCpuIndex(), vkCpuIndexForFeatures(mask));
    EXPECT_EQ(vkCurrentCpuIndex(), vkSupportedCpuIndex());
    // The library needs SSE2.
    EXPECT_GE(vkCurrentCpuIndex(), vkIndexSse2);
    EXPECT_EQ(vkUsesWideVectorForm(), vkCpuSplitsWideVectors() == 0);
}

/// Leaf 0 of a vendor: its name in EBX, EDX, ECX.
VkCpuidRegisters VendorLeaf(const char (&name)[13]) {
    VkCpuidRegisters leaf{};
    std::memcpy(&leaf.ebx, name, 4);
    std::memcpy(&leaf.edx, name + 4, 4);
    std::memcpy(&leaf.ecx, name + 8, 4);
    return leaf;
}

TEST(CpuIndex, ProcessorsThatRunWideVectorsAsTwoHalvesAreKnownByVendorFamilyAndModel) {
    struct Case {
        const char* what;
        bool amd;
        uint32_t leaf1Eax; ///< family, model and stepping as CPUID leaf 1 gives them
        int splits;
    };
    // When the base family is F, the extended family is added to it and the extended model becomes
    // the high digit of the model. 0x00830F10 has family F + 8 = 17h and model 31h, which does not
    // split, while 0x00820FF0 is the same family with model 2Fh, which does.
    const Case cases[] = {
        {"family 15h", true, 0x00600F20, 1},           {"family 16h", true, 0x00700F01, 1},
        {"family 17h model 01h", true, 0x00800F12, 1}, {"family 17h model 2Fh", true, 0x00820FF0, 1},
        {"family 17h model 31h", true, 0x00830F10, 0}, {"family 19h", true, 0x00A20F10, 0},
        {"family 10h", true, 0x00100F42, 0},           {"an Intel family 6", false, 0x000906EA, 0},
    };
    for (const Case& c : cases) {
        const VkCpuidRegisters vendor = VendorLeaf(c.amd ? "AuthenticAMD" : "GenuineIntel");
        EXPECT_EQ(vkSplitsWideVectors(vendor, VkCpuidRegisters{c.leaf1Eax, 0, 0, 0}), c.splits) << c.what;
    }
    const VkCpuidRegisters hygon = VendorLeaf("HygonGenuine");
    EXPECT_EQ(vkSplitsWideVectors(hygon, VkCpuidRegisters{0x00900F01, 0, 0, 0}), 1);
    // The same leaf 1 value splits under the AMD name, so the zero result here comes from the
    // vendor check.
    EXPECT_EQ(vkSplitsWideVectors(VkCpuidRegisters{}, VkCpuidRegisters{0x00800F12, 0, 0, 0}), 0)
        << "no vendor";
}

TEST(CpuFeatures, MaskMatchesLeaf1AndTheRecordFollowsTheTag) {
    VkCpuidRegisters leaf1;
    vkCpuid(&leaf1, 1, 0);
    uint64_t mask = 0;
    EXPECT_EQ(vkGetCpuFeatures(&mask, nullptr), vkOk);
    EXPECT_EQ(mask, vkFeatureMaskFromLeaf1(leaf1, vkCpuHasUsableAvx() != 0));
    EXPECT_EQ(mask >> 12, 0u);
    // The record may be null, as in the call above, but the mask may not.
    EXPECT_EQ(vkGetCpuFeatures(nullptr, &leaf1), vkErrNullPointer);

    // Without the tag in the mask, what the record holds on entry does not matter: leaf 1 is
    // written over it. EBX is left out of the comparison because it carries the number of the
    // logical processor that ran the instruction.
    VkCpuidRegisters record{0xDEAD, 0, 0xBEEF, 0};
    mask = 0;
    EXPECT_EQ(vkGetCpuFeatures(&mask, &record), vkOk);
    EXPECT_EQ(record.eax, leaf1.eax);
    EXPECT_EQ(record.ecx, leaf1.ecx);

    if (vkCpuMaxLeaf() >= 4) {
        VkCpuidRegisters leaf4;
        vkCpuid(&leaf4, 4, 1);
        // With the tag set, EAX and ECX of the record are inputs that name leaf 4, subleaf 1. The
        // call replaces the tag with the feature mask, so a caller must set it again before each
        // such request.
        record = {4, 0, 1, 0};
        mask = vkCpuidRecordTag;
        EXPECT_EQ(vkGetCpuFeatures(&mask, &record), vkOk);
        EXPECT_EQ(mask, vkFeatureMaskFromLeaf1(leaf1, vkCpuHasUsableAvx() != 0));
        EXPECT_EQ(record.eax, leaf4.eax);
        EXPECT_EQ(record.ebx, leaf4.ebx);
        EXPECT_EQ(record.ecx, leaf4.ecx);
        EXPECT_EQ(record.edx, leaf4.edx);
    }
}

TEST(CpuFeatures, QueriesAndInfoRecordAgreeWithLeaf1) {
    VkCpuidRegisters leaf1;
    vkCpuid(&leaf1, 1, 0);
    VkCpuInfo info;
    vkGetCpuInfo(&info);
    const auto bit = [](uint32_t word, int n) { return word >> n & 1u; };
    // These are the raw fields, not the combined family and model: for 0x000906EA family is 6,
    // model is E, stepping is A and the extended model is 9.
    EXPECT_EQ(info.family, leaf1.eax >> 8 & 0xFu);
    EXPECT_EQ(info.model, leaf1.eax >> 4 & 0xFu);
    EXPECT_EQ(info.stepping, leaf1.eax & 0xFu);
    EXPECT_EQ(info.extendedFamily, leaf1.eax >> 20 & 0xFFu);
    EXPECT_EQ(info.extendedModel, leaf1.eax >> 16 & 0xFu);
    EXPECT_EQ(info.leaf1Edx, leaf1.edx);
    const std::vector<std::pair<int, uint32_t>> flags{
        {vkCpuHasTsc(), bit(leaf1.edx, 4)},
        {vkCpuHasMmx(), bit(leaf1.edx, 23)},
        {vkCpuHasSse(), bit(leaf1.edx, 25)},
        {vkCpuHasSse2(), bit(leaf1.edx, 26)},
        {vkCpuHasSse3(), bit(leaf1.ecx, 0)},
        {vkCpuHasSsse3(), bit(leaf1.ecx, 9)},
        {vkCpuHasSse41(), bit(leaf1.ecx, 19)},
        {vkCpuHasSse42(), bit(leaf1.ecx, 20)},
        {vkCpuHasMovbe(), bit(leaf1.ecx, 22)},
        {static_cast<int>(info.mmx), bit(leaf1.edx, 23)},
        {static_cast<int>(info.sse41), bit(leaf1.ecx, 19)},
        {static_cast<int>(info.avx), bit(leaf1.ecx, 28)},
        {static_cast<int>(info.osxsave), bit(leaf1.ecx, 27)},
    };
    for (size_t i = 0; i < flags.size(); ++i)
        EXPECT_EQ(static_cast<uint32_t>(flags[i].first), flags[i].second) << "flag " << i;
    EXPECT_EQ(static_cast<int>(info.hyperThreading), vkCpuHasHyperThreading());
    EXPECT_EQ(static_cast<int>(info.coresPerPackage), vkCpuCoresPerPackage());
    EXPECT_GE(vkCpuCoresPerPackage(), 1);
    EXPECT_EQ(static_cast<int>(info.longMode), vkCpuHasLongMode());
    // A 64-bit build can only run in long mode, so there the answer is known; a 32-bit build may
    // find either value.
    if constexpr (sizeof(void*) == 8) {
        EXPECT_EQ(vkCpuHasLongMode(), 1);
    }
    const uint64_t first = vkReadTimeStamp();
    EXPECT_GT(vkReadTimeStamp(), first);
}

} // namespace
