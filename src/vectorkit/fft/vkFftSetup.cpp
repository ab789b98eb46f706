// The layout routine and the builder of a real-FFT specification. The block holds the record, then for
// complex orders from 6 the permutation table and the complex transform's tables, then the two split
// tables; orders up to the small-order limit hold the record alone. Real orders above 10 compute their
// base sine table into a scratch block that also holds index 0's level-builder rows.

#include "vectorkit/dispatch/vkMemory.h"
#include "vectorkit/fft/vkFftSpec.h"
#include "vectorkit/fft/vkFftTables.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Both the size computation and BuildTables start the tables at this offset, so the two have to
// keep using the same constant.
constexpr int64_t kHeaderBytes = vkFftRound32(sizeof(VkFftSpec));

/// The block and scratch bytes of the large-size tables of one level and everything inside it.
struct LevelSizes {
    int64_t spec;
    int64_t setup;
};

// Order g splits into an outer part and an inner order c, and the recursion adds every level's
// tables until c fits a leaf. Above the leaf limit outerOrder must be nonzero, or c would equal g
// and the recursion would not end.
LevelSizes VectorLevelSizes(const VkFftPlan& plan, int32_t g) noexcept {
    const int32_t c = g - plan.outerOrder[g];
    const int64_t inner = c <= plan.leafLimit ? vkFftTwiddleReserve(c) : VectorLevelSizes(plan, c).spec;
    return {inner + vkFftLevelReserve(g), 0};
}

LevelSizes PlainLevelSizes(const VkFftPlan& plan, int32_t g) noexcept {
    const int32_t b = plan.outerOrder[g];
    // An outer order of 0 ends the recursion: the level is counted as one order-10 twiddle table
    // plus the combine table.
    if (b == 0)
        return {vkFftTwiddleReserve(10) + vkFftCombineReserve(g), 0};
    const int32_t c = g - b;
    const LevelSizes inner =
        c <= plan.leafLimit ? LevelSizes{vkFftTwiddleReserve(c), 0} : PlainLevelSizes(plan, c);
    // Table bytes add up because all levels stay in the block, while scratch is the maximum over
    // the levels, so levels must reuse it in turn.
    return {inner.spec + vkFftTwiddleReserve(b) + vkFftLevelReserve(g),
            std::max(inner.setup, vkFftLevelScratchReserve(b))};
}

// Sizing and building both decide by this test; if they differed, the tables could outgrow the
// block.
bool IsLarge(const VkFftPlan& plan, int32_t m) noexcept {
    return m >= plan.firstLargeOrder;
}

// Order 4 gives n = 16: flags 1 and 2 store 1/16 = 0.0625 for one direction, flag 4 stores 1/4 =
// 0.25 for both. Other flags leave the fields as initialised.
void SetScale(VkFftSpec* spec, int32_t order, int32_t flag) noexcept {
    const double n = std::ldexp(1.0, order);
    switch (flag) {
    case 1:
        spec->scaleForward = 1;
        spec->scale = static_cast<float>(1.0 / n);
        break;
    case 2:
        spec->scaleInverse = 1;
        spec->scale = static_cast<float>(1.0 / n);
        break;
    case 4:
        spec->scaleForward = 1;
        spec->scaleInverse = 1;
        spec->scale = static_cast<float>(1.0 / std::sqrt(n));
        break;
    default:
        break;
    }
}

/// The complex transform's tables of order m from `tables` on; returns where the split tables start.
void* BuildComplexTables(const VkFftPlan& plan, VkFftSpec* spec, int32_t m, const VkFftSines& sines,
                         void* tables, void* scratch) noexcept {
    // The permutation table comes first on either path, which is why large tables start one
    // bit-reverse reserve further on.
    auto* permutation = static_cast<int32_t*>(tables);
    spec->bitReverse = permutation;
    if (IsLarge(plan, m)) {
        void* levels = static_cast<unsigned char*>(tables) + vkFftBitReverseReserve(m);
        return vkFftInitLargeTables(plan, spec, m, sines, levels, scratch);
    }
    const bool plain = plan.format == VkFftTableFormat::Plain;
    auto* twiddles = static_cast<float*>(plain ? vkFftInitSwapPairTable(m, permutation)
                                               : vkFftInitBitReverseTable(m, permutation));
    spec->radix4Twiddles = twiddles;
    if (plain)
        return vkFftInitTwiddlesX87(m, sines, twiddles);
    // Eight bytes, one complex float, per point: order 6 gives 8 << 6 = 512. The plain format has
    // returned by now and leaves this field alone.
    spec->workBufferSize = static_cast<int32_t>(vkFftRound32(int64_t{8} << m));
    return vkFftInitRadix4Twiddles(plan.format, m, sines, twiddles);
}

void BuildTables(const VkFftPlan& plan, VkFftSpec* spec, void* setup) noexcept {
    const int32_t order = spec->order;
    // The built-in table serves real orders up to 10. Above that the sines are computed into the
    // setup block, and the pointer returned by that step becomes the level scratch.
    VkFftSines sines{vkFftSineTable1024, 10};
    void* scratch = nullptr;
    if (order > 10) {
        auto* computed = static_cast<float*>(setup);
        scratch = vkFftInitSineTable(order, computed);
        sines = {computed, order};
    }
    void* tables = reinterpret_cast<unsigned char*>(spec) + kHeaderBytes;
    // Real order 7 is the first with complex tables; below it the split tables directly follow the
    // record. The bound must match the one in vkFftSizesOf.
    if (order - 1 >= 6)
        tables = BuildComplexTables(plan, spec, order - 1, sines, tables, scratch);
    auto* forward = static_cast<float*>(tables);
    spec->forwardSplit = forward;
    // Each builder returns where the next table begins, so the forward split table has to be built
    // before the inverse one can be placed.
    auto* inverse = static_cast<float*>(vkFftInitForwardSplitTwiddles(plan.format, order, sines, forward));
    spec->inverseSplit = inverse;
    vkFftInitInverseSplitTwiddles(plan.format, order, sines, inverse);
}

} // namespace

VkFftSizes vkFftSizesOf(int32_t index, int32_t order) noexcept {
    const VkFftPlan& plan = vkFftPlans[index];
    int64_t spec = kHeaderBytes;
    int64_t setup = 0;
    // Mirrors BuildTables piece by piece: a table added there needs its reserve here. The factor 2
    // covers the forward and inverse split tables.
    if (order > plan.smallOrderLimit) {
        spec += 2 * vkFftSplitReserve(order);
        const int32_t m = order - 1;
        if (m >= 6) {
            spec += vkFftBitReverseReserve(m);
            if (!IsLarge(plan, m)) {
                spec += vkFftTwiddleReserve(m);
            } else {
                const LevelSizes large = plan.format == VkFftTableFormat::Plain ? PlainLevelSizes(plan, m)
                                                                                : VectorLevelSizes(plan, m);
                spec += large.spec;
                setup += large.setup;
            }
        }
        if (order > 10)
            setup += vkFftSineReserve(order);
    }
    // The sums run in 64 bits, but the result is narrowed, so an order is usable only while both
    // totals fit 32 bits.
    return {static_cast<int32_t>(spec), static_cast<int32_t>(setup)};
}

VkStatus vkFftBuild(int32_t index, VkFftSpec** out, int32_t order, int32_t flag, int32_t hint) noexcept {
    const VkFftPlan& plan = vkFftPlans[index];
    const VkFftSizes sizes = vkFftSizesOf(index, order);
    void* block = vkMemAlloc(sizes.specBytes);
    if (block == nullptr)
        return vkErrMemory;
    void* setup = nullptr;
    // Many small orders need no scratch and skip this allocation. If it fails, the block is
    // released first, and *out stays untouched on either failure.
    if (sizes.setupBytes > 0) {
        setup = vkMemAlloc(sizes.setupBytes);
        if (setup == nullptr) {
            vkMemFree(block);
            return vkErrMemory;
        }
    }
    // Value-initialises the record in the raw block. The order must be stored before BuildTables,
    // which reads it from the record.
    auto* spec = new (block) VkFftSpec{};
    spec->order = order;
    spec->hint = hint;
    SetScale(spec, order, flag);
    spec->header.kind = vkKindFftSpec;
    if (order > plan.smallOrderLimit)
        BuildTables(plan, spec, setup);
    // The sines and level scratch serve only the build; the finished tables live in the block.
    vkMemFree(setup);
    spec->header.owned = 1;
    *out = spec;
    return vkOk;
}
