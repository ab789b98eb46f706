/*
 * Computes how much memory each IIR filter kind needs and carves one block into its header and
 * regions. A kind and count become a table of element counts, which is summed into a block size
 * and then walked again to hand out region pointers. Both walks round each region to 32 bytes in
 * the same way, so the size covers exactly what placement uses. The tap and delay-line values are
 * left to the caller, apart from the zero that ends a direct form's delay line.
 */
#include "vectorkit/iir/vkIirState.h"

#include <cstddef>

namespace {

constexpr int64_t kAlignment = 32;

// Rounds up to a multiple of 32: 33 gives 64, 32 stays 32, and 0 stays 0, so an absent region
// takes no space.
constexpr int64_t RoundUp(int64_t bytes) {
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

/// The header, rounded so that the first region starts aligned.
constexpr int64_t kHeaderBytes = RoundUp(sizeof(VkIirState));

/// The regions in block order, as pointers to their counts in a layout.
constexpr int64_t VkIirLayout::*kCounts[] = {&VkIirLayout::taps,         &VkIirLayout::delayLine,
                                             &VkIirLayout::feedForward,  &VkIirLayout::sectionTable,
                                             &VkIirLayout::blockHistory, &VkIirLayout::blockMatrix,
                                             &VkIirLayout::work,         &VkIirLayout::work2};

template <class E> using Region = E* VkIirRegions<E>::*;

// Must keep the order of kCounts, because Place uses one index for both arrays; a mismatch would
// give a region another one's size.
template <class E>
constexpr Region<E> kRegions[] = {&VkIirRegions<E>::taps,         &VkIirRegions<E>::delayLine,
                                  &VkIirRegions<E>::feedForward,  &VkIirRegions<E>::sectionTable,
                                  &VkIirRegions<E>::blockHistory, &VkIirRegions<E>::blockMatrix,
                                  &VkIirRegions<E>::work,         &VkIirRegions<E>::work2};

VkIirLayout Biquad(int32_t elementBytes, int64_t n) {
    VkIirLayout layout{};
    layout.elementBytes = elementBytes;
    layout.sectionCount = static_cast<int32_t>(n);
    layout.delayLength = static_cast<int32_t>(2 * n);
    layout.taps = 5 * n;
    layout.delayLine = 2 * n;
    layout.work = vkIirBlockLength;
    layout.work2 = vkIirBlockLength;
    return layout;
}

// Order 3 gives 7 taps (b0 to b3, a1 to a3) and 4 delay elements, the last being the constant
// zero.
VkIirLayout Direct(int32_t elementBytes, int64_t m) {
    VkIirLayout layout{};
    layout.elementBytes = elementBytes;
    layout.delayLength = static_cast<int32_t>(m);
    layout.taps = 2 * m + 1;
    layout.delayLine = m + 1;
    layout.work = vkIirBlockLength;
    layout.work2 = vkIirBlockLength;
    return layout;
}

/// Complex taps and delay line: two elements of the tap type per complex value; the work buffers hold
/// one block of complex values.
VkIirLayout ComplexDirect(int32_t elementBytes, int64_t m) {
    VkIirLayout layout = Direct(elementBytes, m);
    layout.taps = 2 * (2 * m + 1);
    layout.delayLine = 2 * (m + 1);
    layout.work = 2 * vkIirBlockLength;
    layout.work2 = 2 * vkIirBlockLength;
    return layout;
}

// Needs a 32-byte aligned `at`; every step is a multiple of 32, so each region starts aligned too.
template <class E> void Place(VkIirRegions<E>& regions, const VkIirLayout& layout, unsigned char* at) {
    regions = VkIirRegions<E>{};
    for (size_t r = 0; r < sizeof kCounts / sizeof kCounts[0]; ++r) {
        const int64_t count = layout.*kCounts[r];
        if (count > 0) {
            regions.*kRegions<E>[r] = reinterpret_cast<E*>(at);
            at += RoundUp(count * layout.elementBytes);
        }
    }
    // The two look-ahead tables come last in the block, after the regions listed in kCounts.
    for (int d = 0; d < 2; ++d) {
        if (layout.feedback[d] > 0) {
            regions.feedback[d] = reinterpret_cast<E*>(at);
            at += RoundUp(layout.feedback[d] * layout.elementBytes);
        }
    }
}

} // namespace

VkIirLayout vkIirLayoutOf(VkObjectKind kind, int32_t count) noexcept {
    // Widened so that the products below are formed in 64 bits and vkIirCreateState can compare
    // the true size with INT32_MAX.
    const int64_t n = count;
    VkIirLayout layout{};
    switch (kind) {
    case IirKindBiquad:
        layout = Biquad(4, n);
        // Three numerator taps in four lanes make 12 per section; five rows of four make the 20 of
        // each look-ahead table.
        layout.feedForward = 12 * n;
        layout.feedback[0] = 20 * n;
        layout.feedback[1] = 20 * n;
        layout.sectionTable = 8 * n;
        layout.blockHistory = 4;
        layout.blockMatrix = 32 * n;
        break;
    case IirKindBiquadDf1:
        layout = Biquad(4, n);
        layout.delayLength = static_cast<int32_t>(4 * n);
        layout.delayLine = 4 * n;
        // FloatSectionTables fills only the matrix for this kind, so the other tables keep a count
        // of 0.
        layout.blockMatrix = 32 * n;
        layout.work = 0;
        layout.work2 = 0;
        break;
    case IirKindDirect:
        layout = Direct(4, n);
        layout.feedForward = 4 * (n + 1);
        // DirectFeedback writes m + 3 rows of four: order 2 needs 20 elements.
        layout.feedback[0] = 4 * n + 12;
        layout.feedback[1] = 4 * n + 12;
        break;
    case IirKindBiquad64:
    case IirKindOther64A:
    case IirKindOther64B:
        layout = Biquad(8, n);
        layout.feedForward = 6 * n;
        // The double kinds fill only the form with 1 on the diagonal, so feedback[0] stays null.
        layout.feedback[1] = 20 * n;
        layout.sectionTable = 6 * n;
        if (kind == IirKindOther64B)
            layout.work2 = 0;
        break;
    case IirKindDirect64:
        layout = Direct(8, n);
        layout.feedForward = 2 * (n + 1);
        layout.feedback[1] = 4 * n + 12;
        break;
    case IirKindComplexDirect:
        layout = ComplexDirect(4, n);
        // An odd order is rounded up to a pair: orders 3 and 4 both give 36.
        layout.sectionTable = 4 + 16 * ((n + 1) / 2);
        layout.feedForward = 8 * (n + 1);
        layout.feedback[0] = 16 * (n + 1);
        break;
    case IirKindComplexBiquad:
    case IirKindComplexBiquad64:
        layout = Biquad(kind == IirKindComplexBiquad ? 4 : 8, n);
        layout.taps = 10 * n;
        layout.delayLine = 4 * n;
        layout.sectionTable = 20 * n;
        layout.work = 0;
        layout.work2 = 0;
        break;
    case IirKindComplexDirect64:
        layout = ComplexDirect(8, n);
        layout.sectionTable = 4 + 8 * n;
        layout.feedForward = 4 * (n + 1);
        layout.feedback[0] = 16 * n;
        layout.work = 0;
        layout.work2 = 0;
        break;
    default:
        break;
    }
    return layout;
}

// One float biquad section takes 320 bytes for the first six regions, 8192 for the work buffers
// and 192 for the look-ahead tables: 8704 after the header.
int64_t vkIirStateBytes(const VkIirLayout& layout) noexcept {
    int64_t bytes = kHeaderBytes;
    for (const auto count : kCounts)
        bytes += RoundUp((layout.*count) * layout.elementBytes);
    for (const int64_t count : layout.feedback)
        bytes += RoundUp(count * layout.elementBytes);
    return bytes;
}

VkIirState* vkIirLayOut(void* block, const VkIirLayout& layout, VkObjectKind kind) noexcept {
    auto* state = static_cast<VkIirState*>(block);
    // Ownership starts at 0; vkIirCreateState sets it to 1 only once the taps are accepted.
    state->header = VkObjectHeader{kind, 0};
    state->delayLength = layout.delayLength;
    state->sectionCount = layout.sectionCount;
    unsigned char* const regions = static_cast<unsigned char*>(block) + kHeaderBytes;
    // The element after a direct form's delay line: one value, or both parts of a complex one.
    const bool complex = kind == IirKindComplexDirect || kind == IirKindComplexDirect64;
    // delayLength counts complex values here, so order 3 puts the two zeros at elements 6 and 7.
    const int32_t last = complex ? 2 * layout.delayLength : layout.delayLength;
    const int32_t lastCount = kind == IirKindDirect || kind == IirKindDirect64 ? 1 : complex ? 2 : 0;
    // The tap width picks the union member, which must be the one the kernels of this kind read.
    if (layout.elementBytes == 8) {
        Place(state->d, layout, regions);
        for (int32_t i = 0; i < lastCount; ++i)
            state->d.delayLine[last + i] = 0.0;
    } else {
        Place(state->f, layout, regions);
        for (int32_t i = 0; i < lastCount; ++i)
            state->f.delayLine[last + i] = 0.0f;
    }
    return state;
}
